// TextLayer: text in "Arial" and "Consolas", laid out when queued and drawn
// over everything at present, Consolas first.
//
// Layouts are cached in shared slots by call order: the k-th QueueText of a
// frame, on either layer, uses slot k, and keeps its old layout when the text
// is the same (even at another size). Text positions are back-buffer pixels
// from the top-left corner; colours are 0xAABBGGRR.
#pragma once

#include "platform/StatusCodes.h"
#include "platform/Text.h"
#include "render/TextState.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

struct RenderContext;

inline constexpr uint32_t kTextCentred = 1;

// Where MeasureString's text lies when laid out from (0, 0).
struct TextRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

HRESULT LoadFonts(RenderContext& ctx);
inline constexpr float kNoClip = std::numeric_limits<float>::infinity();

// Queues the text at (x, y); glyphs that start at or past `clipRight` (a
// back-buffer x) are not drawn. Returns the whole text's laid-out width (0 on
// a layer without a font).
float QueueText(RenderContext& ctx, TextLayer& layer, float size, float x, std::wstring_view text, float y,
                uint32_t color, uint32_t flags, float clipRight = kNoClip);
TextRect MeasureString(TextLayer& layer, std::wstring_view text, float size);
// Texts queued from here to EndTextBlock form one block (blocks do not nest).
void BeginTextBlock(TextState& text);
// Redraws the block's image if anything in it changed, and shows it this
// frame under the layers' text.
void EndTextBlock(TextState& text);
// Empties the text queued for the frame.
void StartTextFrame(TextState& text);
// Draws the frame's text over everything: the blocks' images, then Consolas,
// then Arial.
void FinishTextFrame(TextState& text);
// The shared text-slot counter back to 0 at the end of the frame.
void ResetTextSlots(TextState& text);
void ReleaseFonts(RenderContext& ctx);

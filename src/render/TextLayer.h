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

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

struct RenderContext;

inline constexpr uint32_t kTextCentred = 1;

struct TextLayout {
    Platform::Font* font = nullptr;
    float size = 0;
    bool centred = false;
    Platform::LineExtent extent;
    std::vector<Platform::GlyphPlacement> glyphs;
};

struct TextSlot {
    uint32_t lastUse = 0;
    std::wstring text;
    std::wstring family;
    TextLayout layout;
    float x = 0, y = 0;
    float size = 0;
    uint32_t color = 0;
    float clipRight = 0;
};

// The texts queued between BeginTextBlock and EndTextBlock, drawn into an
// image of their own whenever any of them changes (text, place, size, colour,
// clip) and otherwise shown as that image: a screen of console output that
// stays as it is costs one quad a frame instead of a quad per glyph. Blocks
// are matched by call order in the frame, as slots are.
struct TextBlock {
    size_t firstSlot = 0; // its slots this frame
    size_t endSlot = 0;
    bool changed = true;
    uint32_t redraws = 0; // how many times its image was drawn
    Platform::TextImage* image = nullptr;
};

struct TextLayer {
    bool active = false;
    Platform::Font* font = nullptr;
    const wchar_t* family = L"";
    std::vector<Platform::TextVertex> geometry; // this frame's glyph quads
    std::vector<Platform::GlyphPlacement> measureScratch;
};

inline constexpr size_t kNoTextBlock = static_cast<size_t>(-1);

// The two layers, the shared slot cache and its counter, and the blocks.
struct TextState {
    TextLayer ArialText;
    TextLayer ConsolasText;
    std::vector<TextSlot> textSlots;
    size_t textSlotIndex = 0;
    std::vector<TextBlock> blocks;
    size_t textBlockIndex = 0;
    size_t openBlock = kNoTextBlock;
    std::vector<Platform::TextVertex> blockGeometry; // the last redrawn block's glyph quads
    std::vector<const Platform::TextImage*> shownImages; // this frame's blocks, drawn before the layers
};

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

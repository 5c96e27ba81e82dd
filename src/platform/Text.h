// Text: fonts found by family name, glyph runs, and text drawn from a glyph
// atlas over the frame.
//
// The engine lays out a line as a run of glyphs with their pen positions
// (advances, with kerning where the font has it), turns runs into textured
// quads in back-buffer pixels (origin top-left, y down) and draws each
// batch at the end of the frame. Drawing text leaves the engine's program,
// input layout and depth state as they were.
#pragma once

#include "platform/StatusCodes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct Font;

struct GlyphPlacement {
    uint32_t glyphIndex = 0;
    float penX = 0; // from the start of the line
};

struct LineExtent {
    float width = 0;   // pen advance of the whole line
    float ascent = 0;  // above the baseline
    float descent = 0; // below the baseline, positive
};

struct TextVertex {
    float x, y; // back-buffer pixels, origin top-left, y down
    float u, v;
    uint32_t color; // 0xAABBGGRR
};

// Opens the font the system gives for `family`; `description` names the face
// and its file.
HRESULT OpenFont(const std::string& family, Font*& font, std::string& description);
LineExtent LayOutLine(Font* font, float pixelSize, std::wstring_view text, std::vector<GlyphPlacement>& glyphs);
// Two triangles per visible glyph, pens counted from (originX, baselineY).
void AppendGlyphQuads(Font* font, float pixelSize, std::span<const GlyphPlacement> glyphs, float originX,
                      float baselineY, uint32_t color, std::vector<TextVertex>& out);
void DrawTextVertices(const std::vector<TextVertex>& vertices);
void CloseFonts();

// Text drawn once into an image of its own and then shown as one picture: a
// screen of text that stays as it is costs one quad a frame, not a quad per
// glyph.
struct TextImage;
// Draws the vertices into the image (created when null), replacing what it
// held; the image covers their bounds within the back buffer.
void RenderTextImage(TextImage*& image, const std::vector<TextVertex>& vertices);
// Blends the image over the frame where its text lies.
void DrawTextImage(const TextImage* image);
void ReleaseTextImage(TextImage*& image);

} // namespace Platform

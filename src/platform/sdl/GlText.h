// The glyph atlas and the text program, shared by the fonts and the device.
#pragma once

#include <cstdint>

namespace Platform {

struct AtlasGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texels of the atlas
    int width = 0;
    int height = 0;
    int left = 0; // bitmap offset from the pen position
    int top = 0;  // bitmap top above the baseline
};

struct GlyphBitmap {
    const uint8_t* pixels; // 8-bit coverage
    int width;
    int height;
    int pitch;
    int left;
    int top;
};

// The cached glyph for a (font, size, glyph) key, or null.
const AtlasGlyph* FindGlyph(uint64_t key);
// Copies the bitmap into the atlas and caches it under the key.
const AtlasGlyph* StoreGlyph(uint64_t key, const GlyphBitmap& bitmap);
// Releases the atlas and the text program with the device.
void ReleaseTextObjects();
int LiveTextObjects();

} // namespace Platform

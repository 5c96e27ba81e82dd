// The glyph atlas and the text program, shared by the fonts and the device.
#pragma once

#include "platform/Text.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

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
// Releases the atlas, the text program and the text images with the device.
void ReleaseTextObjects();
int LiveTextObjects();

// The atlas and the text program, made on first use.
void EnsureTextObjects();
// A linked program whose sampler reads texture unit 0; left in use.
GLuint LinkProgram(const char* vertexSource, const char* pixelSource, const char* sampler);
// Glyph quads in one draw without depth test; positions are taken from
// `origin` in a target of `width` x `height` pixels.
void DrawGlyphQuads(const std::vector<TextVertex>& vertices, float originX, float originY, int width, int height);

// The engine's program, vertex array, depth test and blend functions, put
// back when text drawing is done with them.
class EngineBindings {
public:
    EngineBindings();
    ~EngineBindings();
    EngineBindings(const EngineBindings&) = delete;
    EngineBindings& operator=(const EngineBindings&) = delete;

private:
    GLint program = 0;
    GLint vertexArray = 0;
    GLboolean depthTest = GL_FALSE;
    GLint blend[4] = {};
};

// The text images' objects (GlTextImage.cpp), released with the text objects.
void ReleaseTextImages();
int LiveTextImageObjects();

} // namespace Platform

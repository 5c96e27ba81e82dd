// GlText: the glyph atlas texture and the program that draws text quads.
//
// Glyphs are packed on shelves into one 8-bit texture. When it is full it
// doubles, its glyphs copied to the same places, so text already queued in
// the frame keeps its glyphs: texture coordinates are in texels and the shader
// divides by the atlas size. Only past the largest atlas does it start over.
// Text is drawn without depth test with the engine's blend state, after which
// the engine's program, vertex array and depth test are bound again.
#include "platform/Text.h"
#include "platform/sdl/GlDevice.h"
#include "platform/sdl/GlText.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace Platform {
namespace {

// Turns glyph bitmaps into texels of one shared texture and vertex lists into a draw call.
// StoreGlyph has Allocate pick a place, uploads the bitmap there and records its texel box under
// the key, where FindGlyph finds it until the atlas starts over. DrawGlyphQuads gives the shader
// the atlas size of that moment along with the vertices. All state sits in `text`, built on first
// use and emptied by ReleaseTextObjects; a non-zero texture name is the test for whether the rest
// exists.
constexpr int kFirstAtlasSize = 1024;
constexpr int kLargestAtlasSize = 4096;
constexpr int kPadding = 1;

// Positions count down from the top while clip space counts up, hence the flipped y: in an 800 x
// 600 target with origin (0, 0), pixel (200, 150) becomes (-0.5, 0.5).
constexpr const char* kTextVertexShader = R"(#version 330 core
uniform vec2 targetOrigin;
uniform vec2 targetSize;
uniform vec2 atlasSize;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
out vec2 atlasUv;
out vec4 textColor;
void main()
{
    vec2 p = position - targetOrigin;
    gl_Position = vec4(p.x / targetSize.x * 2.0 - 1.0, 1.0 - p.y / targetSize.y * 2.0, 0.0, 1.0);
    atlasUv = uv / atlasSize;
    textColor = color;
}
)";

// Coverage scales alpha alone, so the colour is not premultiplied and the blend function in force
// has to multiply it by source alpha.
constexpr const char* kTextPixelShader = R"(#version 330 core
uniform sampler2D atlas;
in vec2 atlasUv;
in vec4 textColor;
out vec4 pixelColor;
void main()
{
    pixelColor = vec4(textColor.rgb, textColor.a * texture(atlas, atlasUv).r);
}
)";

struct TextObjects {
    GLuint texture = 0;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLint targetOriginLocation = -1;
    GLint targetSizeLocation = -1;
    GLint atlasSizeLocation = -1;
    int atlasSize = 0;
    // The next free place: shelfX and shelfY are its corner, shelfHeight the tallest glyph on the
    // open shelf with its padding.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
};

TextObjects text;

GLuint CompileStage(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint CreateAtlasTexture(int size)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void CreateAtlas()
{
    text.atlasSize = kFirstAtlasSize;
    text.texture = CreateAtlasTexture(text.atlasSize);
}

// Twice the size, the old glyphs copied to the same texels.
void GrowAtlas()
{
    const int oldSize = text.atlasSize;
    // CreateAtlasTexture leaves the new texture bound, and the copy below writes to that binding
    // while reading the old one through the framebuffer.
    const GLuint grown = CreateAtlasTexture(oldSize * 2);
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    GLuint source = 0;
    glGenFramebuffers(1, &source);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, text.texture, 0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, oldSize, oldSize);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glDeleteFramebuffers(1, &source);
    glDeleteTextures(1, &text.texture);
    text.texture = grown;
    text.atlasSize = oldSize * 2;
}

void CreateProgram()
{
    text.program = LinkProgram(kTextVertexShader, kTextPixelShader, "atlas");
    text.targetOriginLocation = glGetUniformLocation(text.program, "targetOrigin");
    text.targetSizeLocation = glGetUniformLocation(text.program, "targetSize");
    text.atlasSizeLocation = glGetUniformLocation(text.program, "atlasSize");

    glGenVertexArrays(1, &text.vertexArray);
    glGenBuffers(1, &text.vertexBuffer);
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so both have
    // to be bound before the pointers are set.
    glBindVertexArray(text.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, text.vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(TextVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(TextVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(TextVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(TextVertex, color)));
}

// A place for a width x height bitmap on the shelves; grows the atlas when
// it is full, and starts it over only at the largest size.
bool Allocate(int width, int height, int& x, int& y)
{
    // Refused before anything changes: with the padding, the widest bitmap that fits is 4095
    // texels.
    if (width + kPadding > kLargestAtlasSize || height + kPadding > kLargestAtlasSize)
        return false;
    while (width + kPadding > text.atlasSize || height + kPadding > text.atlasSize)
        GrowAtlas();
    // A full shelf is closed and the next begins under its tallest glyph. In an atlas of 1024 with
    // shelfX at 1000, a glyph 30 wide needs 1031, so it goes to column 0 of a new shelf.
    if (text.shelfX + width + kPadding > text.atlasSize) {
        text.shelfX = 0;
        text.shelfY += text.shelfHeight;
        text.shelfHeight = 0;
    }
    // One doubling is enough: shelfY is at most the old size, and so, after the loop above, is the
    // padded height.
    if (text.shelfY + height + kPadding > text.atlasSize) {
        if (text.atlasSize < kLargestAtlasSize) {
            GrowAtlas(); // the shelves go on in the new rows below
        } else {
            // Clearing ends the life of pointers given out by FindGlyph and StoreGlyph; until then
            // they hold, as an unordered_map keeps its elements in place while it grows.
            text.glyphs.clear();
            text.shelfX = text.shelfY = text.shelfHeight = 0;
        }
    }
    x = text.shelfX;
    y = text.shelfY;
    // The padding leaves a gap of one texel: a 10 x 12 glyph at (0, 0) puts the next at x 11 and
    // makes the shelf 13 high.
    text.shelfX += width + kPadding;
    text.shelfHeight = std::max(text.shelfHeight, height + kPadding);
    return true;
}

} // namespace

GLuint LinkProgram(const char* vertexSource, const char* pixelSource, const char* sampler)
{
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource);
    const GLuint pixel = CompileStage(GL_FRAGMENT_SHADER, pixelSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, sampler), 0);
    return program;
}

void EnsureTextObjects()
{
    if (text.texture != 0)
        return;
    // CreateProgram switches program and vertex array; the destructor puts the engine's back at
    // the end of the scope.
    const EngineBindings engine;
    CreateAtlas();
    CreateProgram();
}

const AtlasGlyph* FindGlyph(uint64_t key)
{
    const auto found = text.glyphs.find(key);
    return found != text.glyphs.end() ? &found->second : nullptr;
}

const AtlasGlyph* StoreGlyph(uint64_t key, const GlyphBitmap& bitmap)
{
    if (!DeviceReady())
        return nullptr;
    EnsureTextObjects();
    int x = 0, y = 0;
    if (!Allocate(bitmap.width, bitmap.height, x, y))
        return nullptr;
    // A bitmap without pixels skips the upload but is still cached, so the next FindGlyph for its
    // key succeeds.
    if (bitmap.width > 0 && bitmap.height > 0) {
        glBindTexture(GL_TEXTURE_2D, text.texture);
        // The default alignment of 4 would round a pitch of 10 up to 12 and shear the glyph. Row
        // length counts pixels, which are single bytes here.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, bitmap.pitch);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE, bitmap.pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    AtlasGlyph glyph{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + bitmap.width),
                     static_cast<float>(y + bitmap.height), bitmap.width, bitmap.height, bitmap.left, bitmap.top};
    return &(text.glyphs[key] = glyph);
}

void DrawTextVertices(const std::vector<TextVertex>& vertices)
{
    if (vertices.empty() || !DeviceReady())
        return;
    EnsureTextObjects();
    const EngineBindings engine;
    DrawGlyphQuads(vertices, 0.0f, 0.0f, Device().width, Device().height);
}

EngineBindings::EngineBindings()
{
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blend[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &blend[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blend[3]);
}

EngineBindings::~EngineBindings()
{
    // Switching on is enough: the text code turns the depth test off, not on.
    if (depthTest == GL_TRUE)
        glEnable(GL_DEPTH_TEST);
    glBlendFuncSeparate(static_cast<GLenum>(blend[0]), static_cast<GLenum>(blend[1]), static_cast<GLenum>(blend[2]),
                        static_cast<GLenum>(blend[3]));
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
}

void DrawGlyphQuads(const std::vector<TextVertex>& vertices, float originX, float originY, int width, int height)
{
    glUseProgram(text.program);
    glUniform2f(text.targetOriginLocation, originX, originY);
    glUniform2f(text.targetSizeLocation, static_cast<float>(width), static_cast<float>(height));
    glUniform2f(text.atlasSizeLocation, static_cast<float>(text.atlasSize), static_cast<float>(text.atlasSize));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, text.texture);
    glBindVertexArray(text.vertexArray);
    // The array buffer binding is not part of the vertex array, so it is set again for the upload.
    glBindBuffer(GL_ARRAY_BUFFER, text.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

void ReleaseTextObjects()
{
    if (text.texture == 0)
        return;
    // Images need no check of their own: RenderTextImage makes the atlas before its first image,
    // so without an atlas there are none to free.
    ReleaseTextImages();
    glDeleteTextures(1, &text.texture);
    glDeleteProgram(text.program);
    glDeleteVertexArrays(1, &text.vertexArray);
    glDeleteBuffers(1, &text.vertexBuffer);
    text = TextObjects{};
}

int LiveTextObjects()
{
    // Four for the texture, program, vertex array and vertex buffer, which are made and released
    // together.
    return text.texture != 0 ? 4 + LiveTextImageObjects() : 0;
}

} // namespace Platform

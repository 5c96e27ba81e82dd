// GlTextImage: text drawn once into a texture and shown as a few quads.
//
// The image is an RGBA texture of the text's bounds, its colour premultiplied
// by coverage; blended over the frame it gives what the glyphs give drawn
// straight, within a step of 8-bit rounding. Only the bands of rows that hold
// glyphs are shown (a line of console text is one band), each as one quad,
// so the gaps between lines cost nothing. Bands never share a row: no pixel
// is blended twice.
#include "platform/Text.h"
#include "platform/sdl/GlDevice.h"
#include "platform/sdl/GlText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace Platform {

// left, top, width, height in back-buffer pixels
using PixelRect = std::array<GLint, 4>;

struct TextImage {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLuint bandBuffer = 0;  // the bands' rectangles, one per instance
    GLuint vertexArray = 0;
    int textureWidth = 0;   // the texture's size; the text fills a corner of it
    int textureHeight = 0;
    PixelRect bounds{};
    std::vector<PixelRect> bands;
};

namespace {

// One quad per band; the corners come from the vertex id, the texel from the
// pixel's place.
constexpr const char* kImageVertexShader = R"(#version 330 core
uniform vec2 targetSize;
layout(location = 0) in ivec4 band;
void main()
{
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    vec2 p = vec2(band.xy) + corner * vec2(band.zw);
    gl_Position = vec4(p.x / targetSize.x * 2.0 - 1.0, 1.0 - p.y / targetSize.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kImagePixelShader = R"(#version 330 core
uniform sampler2D image;
uniform ivec2 texelOrigin;
out vec4 pixelColor;
void main()
{
    pixelColor = texelFetch(image, ivec2(gl_FragCoord.xy) - texelOrigin, 0);
}
)";

struct ImageObjects {
    GLuint program = 0;
    GLint targetSizeLocation = -1;
    GLint texelOriginLocation = -1;
    std::vector<std::unique_ptr<TextImage>> images;
};

ImageObjects objects;

void EnsureImageProgram()
{
    if (objects.program != 0)
        return;
    objects.program = LinkProgram(kImageVertexShader, kImagePixelShader, "image");
    objects.targetSizeLocation = glGetUniformLocation(objects.program, "targetSize");
    objects.texelOriginLocation = glGetUniformLocation(objects.program, "texelOrigin");
}

// The whole pixels a box covers, within the back buffer.
PixelRect WholePixels(float left, float top, float right, float bottom)
{
    const auto width = static_cast<float>(Device().width), height = static_cast<float>(Device().height);
    const auto x0 = static_cast<GLint>(std::floor(std::clamp(left, 0.0f, width)));
    const auto y0 = static_cast<GLint>(std::floor(std::clamp(top, 0.0f, height)));
    const auto x1 = static_cast<GLint>(std::ceil(std::clamp(right, 0.0f, width)));
    const auto y1 = static_cast<GLint>(std::ceil(std::clamp(bottom, 0.0f, height)));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

GLint Bottom(const PixelRect& rect) { return rect[1] + rect[3]; }
GLint Right(const PixelRect& rect) { return rect[0] + rect[2]; }

// `into` grown to hold `rect` too.
void Enclose(PixelRect& into, const PixelRect& rect)
{
    const GLint left = std::min(into[0], rect[0]), top = std::min(into[1], rect[1]);
    const GLint right = std::max(Right(into), Right(rect)), bottom = std::max(Bottom(into), Bottom(rect));
    into = {left, top, right - left, bottom - top};
}

// Each triangle's pixels joined into bands of rows, then bands that share a
// row merged, so they cover every triangle and never overlap.
void FindBands(TextImage& image, const std::vector<TextVertex>& vertices)
{
    std::vector<PixelRect>& bands = image.bands;
    bands.clear();
    for (size_t v = 0; v + 3 <= vertices.size(); v += 3) {
        const TextVertex& a = vertices[v];
        const TextVertex& b = vertices[v + 1];
        const TextVertex& c = vertices[v + 2];
        const PixelRect rect = WholePixels(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                                           std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
        if (rect[2] == 0 || rect[3] == 0)
            continue;
        if (!bands.empty() && rect[1] < Bottom(bands.back()) && Bottom(rect) > bands.back()[1])
            Enclose(bands.back(), rect);
        else
            bands.push_back(rect);
    }
    std::sort(bands.begin(), bands.end(), [](const PixelRect& x, const PixelRect& y) { return x[1] < y[1]; });
    size_t kept = 0;
    for (size_t k = 0; k < bands.size(); ++k) {
        if (kept > 0 && bands[k][1] < Bottom(bands[kept - 1]))
            Enclose(bands[kept - 1], bands[k]);
        else
            bands[kept++] = bands[k];
    }
    bands.resize(kept);
    image.bounds = bands.empty() ? PixelRect{} : bands.front();
    for (const PixelRect& band : bands)
        Enclose(image.bounds, band);
}

// A texture (and its framebuffer) at least as large as the image's text.
void FitTexture(TextImage& image)
{
    const GLint width = image.bounds[2], height = image.bounds[3];
    if (width <= image.textureWidth && height <= image.textureHeight)
        return;
    image.textureWidth = std::max(width, image.textureWidth);
    image.textureHeight = std::max(height, image.textureHeight);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.textureWidth, image.textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, image.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image.texture, 0);
}

TextImage* CreateImage()
{
    auto image = std::make_unique<TextImage>();
    glGenTextures(1, &image->texture);
    glGenFramebuffers(1, &image->framebuffer);
    glGenBuffers(1, &image->bandBuffer);
    glGenVertexArrays(1, &image->vertexArray);
    glBindVertexArray(image->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, image->bandBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribIPointer(0, 4, GL_INT, sizeof(PixelRect), nullptr);
    glVertexAttribDivisor(0, 1);
    return objects.images.emplace_back(std::move(image)).get();
}

void DeleteImage(const TextImage& image)
{
    glDeleteFramebuffers(1, &image.framebuffer);
    glDeleteTextures(1, &image.texture);
    glDeleteBuffers(1, &image.bandBuffer);
    glDeleteVertexArrays(1, &image.vertexArray);
}

// The text drawn into the texture's corner: the bounds' top row is the
// texture's row height - 1, as rows count from the bottom.
void DrawInto(TextImage& image, const std::vector<TextVertex>& vertices)
{
    const PixelRect& bounds = image.bounds;
    glBindFramebuffer(GL_FRAMEBUFFER, image.framebuffer);
    glViewport(0, 0, bounds[2], bounds[3]);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Colour premultiplied by coverage, alpha the coverage left uncovered.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawGlyphQuads(vertices, static_cast<float>(bounds[0]), static_cast<float>(bounds[1]), bounds[2], bounds[3]);
    const GlDevice& device = Device();
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    glViewport(device.viewport[0], device.viewport[1], device.viewport[2], device.viewport[3]);
}

} // namespace

void RenderTextImage(TextImage*& image, const std::vector<TextVertex>& vertices)
{
    if (!DeviceReady())
        return;
    EnsureTextObjects();
    const EngineBindings engine;
    if (image == nullptr)
        image = CreateImage();
    FindBands(*image, vertices);
    if (image->bands.empty())
        return;
    FitTexture(*image);
    glBindBuffer(GL_ARRAY_BUFFER, image->bandBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(image->bands.size() * sizeof(PixelRect)),
                 image->bands.data(), GL_STATIC_DRAW);
    DrawInto(*image, vertices);
}

void DrawTextImage(const TextImage* image)
{
    if (image == nullptr || image->bands.empty() || !DeviceReady())
        return;
    const EngineBindings engine;
    EnsureImageProgram();
    glUseProgram(objects.program);
    glUniform2f(objects.targetSizeLocation, static_cast<float>(Device().width), static_cast<float>(Device().height));
    // Window rows count from the bottom: the bounds' last row is texel row 0.
    glUniform2i(objects.texelOriginLocation, image->bounds[0], Device().height - Bottom(image->bounds));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image->texture);
    glBindVertexArray(image->vertexArray);
    glDisable(GL_DEPTH_TEST);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(image->bands.size()));
}

void ReleaseTextImage(TextImage*& image)
{
    const auto owned = std::find_if(objects.images.begin(), objects.images.end(),
                                    [&](const std::unique_ptr<TextImage>& held) { return held.get() == image; });
    if (owned != objects.images.end()) {
        DeleteImage(**owned);
        objects.images.erase(owned);
    }
    image = nullptr;
}

void ReleaseTextImages()
{
    for (const std::unique_ptr<TextImage>& image : objects.images)
        DeleteImage(*image);
    if (objects.program != 0)
        glDeleteProgram(objects.program);
    objects = ImageObjects{};
}

int LiveTextImageObjects()
{
    return 4 * static_cast<int>(objects.images.size()) + (objects.program != 0);
}

} // namespace Platform

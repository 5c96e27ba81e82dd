// RenderFixture: the real graphics device on an offscreen window, started the
// way start-up starts it, with pixels read back from the colour target. It
// holds the renderer's records only; a test that draws a world builds one.
#pragma once

#include "render/GpuBuffers.h"
#include "render/RenderContext.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using Pixel = std::array<uint8_t, 4>;

class RenderFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window and runs the graphics steps of start-up; false when
    // one of them failed.
    bool StartGraphics(int windowWidth = 320, int windowHeight = 240, int resolutionX = 320, int resolutionY = 240);
    void ReadBack();
    Pixel At(int x, int y) const;
    // Draws triangles through `program` with the screen matrices (pixels
    // from the centre, y up) and the tint.
    void DrawScreenTriangles(ShaderProgram& program, const std::vector<ColorVertex>& vertices,
                             const Rgba& tint = kWhite);

    ScratchFolder folder;
    RendererState renderer;
    Transforms transforms;
    TextState text;
    Diagnostics diagnostics;
    Settings settings;
    RenderContext ctx{renderer, transforms, text, diagnostics, settings};
    Platform::Window* window = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// Two clockwise triangles covering [left, right) x [bottom, top) at depth z.
std::vector<ColorVertex> Quad(float left, float bottom, float right, float top, float z, const Rgba& color);

// The colour the clear leaves: (0, 0.2, 0.4). Targets keep no alpha (the
// window shows none), so alpha reads back as 255.
inline constexpr Pixel kClearPixel{0, 51, 102, 255};

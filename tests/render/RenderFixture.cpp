/*
 * Starts the real device on a window for each test, lets the test draw, and copies the colour
 * target into memory where single pixels can be checked. SetUp prepares a scratch folder and
 * redirects error boxes, but the device waits for StartGraphics, so a test can change settings or
 * shader files in between. After drawing, ReadBack must run before At, which reads the last copy
 * and not the live target.
 */
#include "render/RenderStartup.h"
#include "render/RenderFixture.h"

#include "platform/Graphics.h"
#include "render/Device.h"
#include "render/ShaderPrograms.h"
#include "render/TextLayer.h"
#include "support/EngineFixture.h"

void RenderFixture::SetUp()
{
    folder.CopyData();
    // The recorded list is shared by all tests, so messages from an earlier one must go.
    BoxRecorder::boxes.clear();
    ctx.diagnostics.showErrorBox = &BoxRecorder::Record;
}

void RenderFixture::TearDown()
{
    CleanD3D11(ctx, window);
    ReleaseFonts(ctx);
    // Counted after device and fonts are released, so a leak shows up in the test that caused it.
    EXPECT_EQ(Platform::LiveGpuObjects(), 0) << "device objects left after shutdown";
}

bool RenderFixture::StartGraphics(int windowWidth, int windowHeight, int resolutionX, int resolutionY)
{
    Settings& s = settings;
    s.WindowWidth = windowWidth;
    s.WindowHeight = windowHeight;
    s.ResolutionX = resolutionX;
    s.ResolutionY = resolutionY;
    // The aspect ratio follows the window, while the screen edges below follow the resolution: 320
    // x 240 gives -160 to 160 and 120 to -120.
    s.aspectRatio = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    s.screenLeft = -static_cast<float>(resolutionX) / 2.0f;
    s.screenRight = static_cast<float>(resolutionX) / 2.0f;
    s.screenTop = static_cast<float>(resolutionY) / 2.0f;
    s.screenBottom = -static_cast<float>(resolutionY) / 2.0f;
    Platform::WindowDesc desc;
    desc.title = "Veltrane";
    desc.width = windowWidth;
    desc.height = windowHeight;
    window = Platform::OpenWindow(desc);
    diagnostics.errorBoxOwner = window;
    Platform::ShowWindow(window);
    // Each step needs the one before it; the chain stops at the first failure.
    return !FAILED(EnumerateHardware(ctx, window)) && !FAILED(InitializeD3D11(ctx, window)) && !FAILED(LoadShaders(ctx)) &&
           !FAILED(LoadStartingGraphics(ctx));
}

void RenderFixture::ReadBack()
{
    pixels = Platform::ReadColorTarget(width, height);
}

Pixel RenderFixture::At(int x, int y) const
{
    // Rows are stored top first, four bytes a pixel.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void RenderFixture::DrawScreenTriangles(ShaderProgram& program, const std::vector<ColorVertex>& vertices,
                                        const Rgba& tint)
{
    ASSERT_TRUE(BindProgram(ctx.renderer, program));
    FillBuffer(ctx.diagnostics, program.vertexBuffer, vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(ColorVertex)));
    SetTransforms(ctx.renderer, ctx.diagnostics, ctx.transforms.WorldMatrix, ctx.transforms.ScreenViewMatrix, ctx.transforms.ScreenProjectionMatrix, tint);
    Platform::Draw(Platform::Topology::Triangles, static_cast<uint32_t>(vertices.size()));
}

std::vector<ColorVertex> Quad(float left, float bottom, float right, float top, float z, const Rgba& c)
{
    const ColorVertex bl = MakeVertex(left, bottom, z, c);
    const ColorVertex tl = MakeVertex(left, top, z, c);
    const ColorVertex tr = MakeVertex(right, top, z, c);
    const ColorVertex br = MakeVertex(right, bottom, z, c);
    return {bl, tl, tr, bl, tr, br};
}

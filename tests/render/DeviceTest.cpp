// The graphics device, programs and buffers, with pixels read back from the
// real renderer on an offscreen context.
#include "app/Engine.h"
#include "diagnostics/Log.h"
#include "platform/Graphics.h"
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/ShaderPrograms.h"
#include "support/EngineFixture.h"

#include <fstream>

namespace {

constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kGreen{0, 1, 0, 1};
// Full red at half alpha, for the blending test.
constexpr Rgba kHalfRed{1, 0, 0, 0.5f};

using Render = RenderFixture;

TEST_F(Render, ClearedFrameIsTheBackgroundColourEverywhere)
{
    ASSERT_TRUE(StartGraphics());
    BeginFrame(ctx);
    ReadBack();
    // ReadBack takes width and height from the colour target, so they are checked before they
    // bound the loops.
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; x += 5)
            ASSERT_EQ(At(x, y), kClearPixel) << x << "," << y;
}

// Without a screen nothing holds the program back at the swap: frames that
// queue up without end would take the driver's memory with them.
TEST_F(Render, ThousandsOfFramesWithoutAScreenKeepMemoryFlat)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "freed memory stays in the sanitizer's quarantine";
#endif
    ASSERT_TRUE(StartGraphics());
    ScreenshotState screenshots;
    // One whole frame, drawing included, so that each swap has real work queued behind it.
    const auto frame = [&] {
        BeginFrame(ctx);
        DrawScreenTriangles(renderer.plainProgram, Quad(-100, -100, 100, 100, 0.5f, {1, 0, 0, 1}));
        PresentFrame(ctx, screenshots);
    };
    // Warm-up: memory the driver and the renderer take once for their first frames belongs in the
    // baseline, not in the growth.
    for (int i = 0; i < 200; ++i)
        frame();
    uint64_t before = 0, after = 0;
    ASSERT_TRUE(Platform::ReadResidentSetBytes(before));
    for (int i = 0; i < 3000; ++i)
        frame();
    ASSERT_TRUE(Platform::ReadResidentSetBytes(after));
    // 64 MiB over 3000 frames allows about 22 KB a frame. The unsigned difference in the message
    // cannot wrap, as it is only printed when `after` is the larger.
    EXPECT_LT(after, before + (64ull << 20)) << (after - before) / (1 << 20) << " MB more after 3000 frames";
}

TEST_F(Render, OriginLandsAtTheCentreOfTheStartingView)
{
    ASSERT_TRUE(StartGraphics());
    // View before projection, as points multiply from the left. The centre of the view is (0, 0),
    // and a depth strictly between 0 and 1 keeps the origin off both clipping planes.
    const Float3 projected = TransformPoint({0, 0, 0}, Multiply(ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix));
    EXPECT_NEAR(projected.x, 0.0f, 1e-6f);
    EXPECT_NEAR(projected.y, 0.0f, 1e-6f);
    EXPECT_GT(projected.z, 0.0f);
    EXPECT_LT(projected.z, 1.0f);

    BeginFrame(ctx);
    const float d = 0.01f; // a small square around the origin, one unit ahead
    const std::vector<ColorVertex> square = Quad(-d, -d, d, d, 0, kRed);
    ASSERT_TRUE(BindProgram(ctx.renderer, ctx.renderer.testProgram));
    // Six vertices, because Quad spells out both triangles without sharing corners.
    FillBuffer(ctx.diagnostics, ctx.renderer.testProgram.vertexBuffer, square.data(), 6 * sizeof(ColorVertex));
    SetTransforms(ctx.renderer, ctx.diagnostics, ctx.transforms.WorldMatrix, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix, kWhite);
    Platform::Draw(Platform::Topology::Triangles, 6);
    ReadBack();
    EXPECT_EQ(At(160, 120), (Pixel{255, 0, 0, 255}));
    // Ten pixels left of the centre is already outside the small square, so the red pixel comes
    // from the square and not from a filled screen.
    EXPECT_EQ(At(150, 120), kClearPixel);
}

TEST_F(Render, ScreenQuadCoversThePixelsItsMatricesPredict)
{
    ASSERT_TRUE(StartGraphics());
    BeginFrame(ctx);
    // Left -100 becomes column 160 - 100 = 60 and right 100 becomes 260, which is excluded, so 259
    // is the last column. Top 50 becomes row 120 - 50 = 70, and bottom -50 becomes 170, excluded
    // as well. The checks below take pixels on both sides of these edges.
    DrawScreenTriangles(ctx.renderer.plainProgram, Quad(-100, -50, 100, 50, 0.5f, kGreen));
    ReadBack();
    // Screen space: origin at the centre, y up; pixel rows count from the top.
    EXPECT_EQ(At(60, 70), (Pixel{0, 255, 0, 255}));   // top-left corner inside
    EXPECT_EQ(At(259, 169), (Pixel{0, 255, 0, 255})); // bottom-right corner inside
    EXPECT_EQ(At(59, 70), kClearPixel);
    EXPECT_EQ(At(260, 169), kClearPixel);
    EXPECT_EQ(At(60, 69), kClearPixel);
    EXPECT_EQ(At(60, 170), kClearPixel);
}

TEST_F(Render, CounterClockwiseTriangleIsCulled)
{
    ASSERT_TRUE(StartGraphics());
    BeginFrame(ctx);
    std::vector<ColorVertex> quad = Quad(-100, -50, 100, 50, 0.5f, kGreen);
    // Quad lists bottom-left, top-left, top-right first; the swap reverses only that triangle. The
    // second one keeps its winding and shows that the draw itself took place.
    std::swap(quad[1], quad[2]); // first triangle now counter-clockwise on screen
    DrawScreenTriangles(ctx.renderer.plainProgram, quad);
    ReadBack();
    // Column 70, row 90 is (-90, 30) on screen, above the diagonal that the two triangles share;
    // (250, 160) is (90, -40), below it.
    EXPECT_EQ(At(70, 90), kClearPixel);                // upper-left half: culled
    EXPECT_EQ(At(250, 160), (Pixel{0, 255, 0, 255})); // lower-right half: drawn
}

TEST_F(Render, AlphaBlendsSourceOverDestination)
{
    ASSERT_TRUE(StartGraphics());
    BeginFrame(ctx);
    DrawScreenTriangles(ctx.renderer.plainProgram, Quad(-100, -50, 100, 50, 0.5f, kGreen));
    // Both quads lie at depth 0.5, so the depth test is switched off to keep it from deciding
    // whether the second one appears.
    Platform::SetDepthState(DepthOffState);
    DrawScreenTriangles(ctx.renderer.plainProgram, Quad(-100, -50, 100, 50, 0.5f, kHalfRed));
    ReadBack();
    const Pixel blended = At(160, 120);
    // Half of the source plus half of the destination: red 0.5 * 255 + 0.5 * 0 = 127.5, and green
    // the same the other way round. Either rounding is accepted.
    EXPECT_NEAR(blended[0], 128, 1);
    EXPECT_NEAR(blended[1], 128, 1);
    EXPECT_EQ(blended[2], 0);
    EXPECT_EQ(blended[3], 255); // the target keeps no alpha
}

TEST_F(Render, DepthOnKeepsTheNearerAndDepthOffDrawsOver)
{
    ASSERT_TRUE(StartGraphics());
    BeginFrame(ctx);
    // The nearer quad comes first in both halves. Drawn the other way round, the nearer one would
    // win with or without the test, and the two states would look the same.
    Platform::SetDepthState(DepthOnState);
    DrawScreenTriangles(ctx.renderer.plainProgram, Quad(-100, -50, 0, 50, 1.0f, kRed));
    DrawScreenTriangles(ctx.renderer.plainProgram, Quad(-100, -50, 0, 50, 5.0f, kGreen)); // farther: hidden
    Platform::SetDepthState(DepthOffState);
    DrawScreenTriangles(ctx.renderer.plainProgram, Quad(0, -50, 100, 50, 1.0f, kRed));
    DrawScreenTriangles(ctx.renderer.plainProgram, Quad(0, -50, 100, 50, 5.0f, kGreen)); // no test: drawn over
    ReadBack();
    EXPECT_EQ(At(110, 120), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(210, 120), (Pixel{0, 255, 0, 255}));
}

TEST_F(Render, TintMultipliesTheVertexColour)
{
    ASSERT_TRUE(StartGraphics());
    BeginFrame(ctx);
    // White times this tint gives green 127.5 and red 0. A red channel above zero would mean that
    // the tint was not multiplied in.
    const Rgba halfGreen{0, 0.5f, 0, 1};
    DrawScreenTriangles(ctx.renderer.plainProgram, Quad(-100, -50, 100, 50, 0.5f, kWhite), halfGreen);
    ReadBack();
    EXPECT_NEAR(At(160, 120)[1], 128, 1);
    EXPECT_EQ(At(160, 120)[0], 0);
}

TEST_F(Render, ResolutionDifferentFromTheWindowSizesTargetAndViewport)
{
    // The quad below is exactly as large as the 200 x 100 target, so its opposite corner pixels
    // are green only if target and viewport both follow the resolution and not the window.
    ASSERT_TRUE(StartGraphics(320, 240, 200, 100));
    BeginFrame(ctx);
    DrawScreenTriangles(ctx.renderer.plainProgram, Quad(-100, -50, 100, 50, 0.5f, kGreen));
    ReadBack();
    ASSERT_EQ(width, 200);
    ASSERT_EQ(height, 100);
    EXPECT_EQ(At(0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(199, 99), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(Platform::Present(false), S_OK); // scaled into the 320 x 240 window
}

TEST_F(Render, FillBufferUpToItsByteWidth)
{
    ASSERT_TRUE(StartGraphics());
    // One byte more than the vertex buffer holds, so even the refused call is given a source as
    // long as the size it names.
    const std::vector<uint8_t> bytes(14337, 0);
    // 14336 bytes are 512 vertices of seven floats, 28 bytes each: an exact fit is accepted, one
    // byte more is refused.
    EXPECT_EQ(FillBuffer(ctx.diagnostics, ctx.renderer.testProgram.vertexBuffer, bytes.data(), 14336), S_OK);
    EXPECT_TRUE(BoxRecorder::boxes.empty());
    EXPECT_EQ(FillBuffer(ctx.diagnostics, ctx.renderer.testProgram.vertexBuffer, bytes.data(), 14337), DISP_E_BUFFERTOOSMALL);
    const std::vector<uint32_t> indices(513, 0);
    // The index buffer holds 512 indices of four bytes, 2048 bytes in all; 513 would need 2052.
    EXPECT_EQ(FillBuffer(ctx.diagnostics, ctx.renderer.SharedIndexBuffer, indices.data(), 512 * 4), S_OK);
    EXPECT_EQ(FillBuffer(ctx.diagnostics, ctx.renderer.SharedIndexBuffer, indices.data(), 513 * 4), DISP_E_BUFFERTOOSMALL);
    // One message for each refused fill and none for the two that fitted.
    ASSERT_EQ(BoxRecorder::boxes.size(), 2u);
    EXPECT_EQ(BoxRecorder::boxes[0], "Unable to fill buffer with data.\nError code: Buffer too small. (0x80020013)");
    EXPECT_EQ(BoxRecorder::boxes[1], BoxRecorder::boxes[0]);
}

TEST_F(Render, IndexedDrawReadsTheSharedIndexBuffer)
{
    ASSERT_TRUE(StartGraphics());
    BeginFrame(ctx);
    const std::vector<ColorVertex> corners = {{-100, -50, 0.5f, 0, 0, 1, 1}, {-100, 50, 0.5f, 0, 0, 1, 1},
                                              {100, 50, 0.5f, 0, 0, 1, 1}, {100, -50, 0.5f, 0, 0, 1, 1}};
    // Both triangles run clockwise and share corners 0 and 2, so four vertices are enough.
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(BindProgram(ctx.renderer, ctx.renderer.plainProgram));
    FillBuffer(ctx.diagnostics, ctx.renderer.plainProgram.vertexBuffer, corners.data(), 4 * sizeof(ColorVertex));
    FillBuffer(ctx.diagnostics, ctx.renderer.SharedIndexBuffer, indices, sizeof indices);
    SetTransforms(ctx.renderer, ctx.diagnostics, ctx.transforms.WorldMatrix, ctx.transforms.ScreenViewMatrix, ctx.transforms.ScreenProjectionMatrix, kWhite);
    Platform::DrawIndexed(Platform::Topology::Triangles, 6);
    ReadBack();
    EXPECT_EQ(At(160, 120), (Pixel{0, 0, 255, 255}));
    // This pixel lies in the second triangle, so it is blue only if the last three indices were
    // read too.
    EXPECT_EQ(At(250, 160), (Pixel{0, 0, 255, 255}));
}

TEST_F(Render, BindProgramCachesTheCurrentProgramAndRefusesUnloaded)
{
    ASSERT_TRUE(StartGraphics());
    // Loading the programs must leave none of them bound.
    EXPECT_EQ(ctx.renderer.CurrentProgram, nullptr);
    EXPECT_TRUE(BindProgram(ctx.renderer, ctx.renderer.plainProgram));
    EXPECT_EQ(ctx.renderer.CurrentProgram, &ctx.renderer.plainProgram);
    ShaderProgram unloaded;
    EXPECT_FALSE(BindProgram(ctx.renderer, unloaded));
    // A refused bind leaves the earlier program current, so the cache still names what is really
    // bound.
    EXPECT_EQ(ctx.renderer.CurrentProgram, &ctx.renderer.plainProgram);
}

TEST_F(Render, MissingPlainShaderKeepsTheOthersAndReportsTheCompileFailure)
{
    // Goes after SetUp, which put the data into the scratch folder, and before StartGraphics,
    // which loads the shaders.
    std::filesystem::remove(folder.Path() / "Shaders" / "plain.glsl");
    OpenLogFile(ctx.diagnostics);
    EXPECT_FALSE(StartGraphics());
    // One program's failure makes start-up fail as a whole, yet the other two stay loaded.
    EXPECT_TRUE(ctx.renderer.mainProgram.loaded);
    EXPECT_TRUE(ctx.renderer.testProgram.loaded);
    EXPECT_FALSE(ctx.renderer.plainProgram.loaded);
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    EXPECT_EQ(BoxRecorder::boxes[0],
              "Unable to compile shader from file.\nError code: No such file or directory (0x80070002)");
    EXPECT_NE(folder.Read("log.txt").find("Loading shaders...ERROR: 0x80070002\n"), std::string::npos);
}

TEST_F(Render, BrokenShaderLogsTheCompilersMessage)
{
    // The temporary stream closes at the end of the statement, so the replaced file is complete
    // before the shaders are loaded.
    std::ofstream(folder.Path() / "Shaders" / "test.glsl") << "this is not GLSL\n";
    OpenLogFile(ctx.diagnostics);
    EXPECT_FALSE(StartGraphics());
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    EXPECT_EQ(BoxRecorder::boxes[0], "Unable to compile shader from file.\nError code: The shader did not compile. (0x8004A008)");
    const std::string log = folder.Read("log.txt");
    const size_t error = log.find("ERROR: 0x8004A008\n");
    ASSERT_NE(error, std::string::npos);
    // The line found is 18 characters long with its line break, so the search starts behind it. It
    // is case-sensitive and cannot be satisfied by the "ERROR" already matched.
    EXPECT_NE(log.find("error", error + 18), std::string::npos) << log; // the compiler's own words follow
}

TEST_F(Render, ShaderInputsOtherThanColorVertexFailAtTheInputLayout)
{
    // Both stages are valid GLSL with the expected entry points, but the vertex stage takes a
    // TEXCOORD where ColorVertex supplies a colour. Compiling therefore succeeds and the input
    // layout is the first thing to fail.
    std::ofstream(folder.Path() / "Shaders" / "main.glsl") << R"(
#ifdef VERTEX_STAGE
in vec3 POSITION;
in vec2 TEXCOORD;
void VShader() { gl_Position = vec4(POSITION.xy + TEXCOORD, 0.0, 1.0); }
#endif
#ifdef PIXEL_STAGE
out vec4 pixelColor;
void PShader() { pixelColor = vec4(1.0); }
#endif
)";
    EXPECT_FALSE(StartGraphics());
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    // The first 42 characters are the whole message sentence; the error code after it is left
    // unchecked.
    EXPECT_EQ(BoxRecorder::boxes[0].substr(0, 42), "Unable to create input layout from shader.");
    EXPECT_FALSE(ctx.renderer.mainProgram.loaded);
}

struct EntryCase {
    const char* name;
    const char* source;
    const char* stage; // named in the compiler line of the log
};

// Adds the parameter to the ordinary fixture, so each case starts with its own scratch folder and
// device.
class MissingEntryPoint : public Render, public testing::WithParamInterface<EntryCase> {};

TEST_P(MissingEntryPoint, FailsAtCompileWithTheStageNamed)
{
    // Overwrites only the plain program's source; the single message box expected below depends on
    // the other shaders being intact.
    std::ofstream(folder.Path() / "Shaders" / "plain.glsl") << GetParam().source;
    OpenLogFile(ctx.diagnostics);
    EXPECT_FALSE(StartGraphics());
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    EXPECT_EQ(BoxRecorder::boxes[0].substr(0, 35), "Unable to compile shader from file.");
    const std::string log = folder.Read("log.txt");
    // The message box is the same for both cases; only the log tells which stage lacked its entry
    // point.
    EXPECT_NE(log.find(GetParam().stage), std::string::npos) << log;
}

// With the vertex stage broken the input layout is never checked: the
// compile failure comes first, as the shader loading orders its checks.
INSTANTIATE_TEST_SUITE_P(
    Shaders, MissingEntryPoint,
    testing::Values(EntryCase{"vertex", R"(
#ifdef VERTEX_STAGE
in vec3 POSITION;
in vec2 TEXCOORD;
void Main() { gl_Position = vec4(POSITION.xy + TEXCOORD, 0.0, 1.0); }
#endif
#ifdef PIXEL_STAGE
out vec4 pixelColor;
void PShader() { pixelColor = vec4(1.0); }
#endif
)", "vertex stage: no entry point 'VShader'"},
                    EntryCase{"pixel", R"(
#ifdef VERTEX_STAGE
in vec3 POSITION;
in vec4 COLOR;
void VShader() { gl_Position = vec4(POSITION, 1.0) + 0.0 * COLOR; }
#endif
#ifdef PIXEL_STAGE
out vec4 pixelColor;
void PixelMain() { pixelColor = vec4(1.0); }
#endif
)", "pixel stage: no entry point 'PShader'"}),
    [](const testing::TestParamInfo<EntryCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Render, HugeResolutionFailsWithTheTargetMessage)
{
    // Only the resolution is huge; the window keeps its usual size, so the failure belongs to the
    // render targets.
    EXPECT_FALSE(StartGraphics(320, 240, 100000, 100000));
    ASSERT_FALSE(BoxRecorder::boxes.empty());
    // Only the first message is compared, since others may follow it.
    EXPECT_EQ(BoxRecorder::boxes[0].substr(0, 39), "Unable to create depth stencil texture.");
}

} // namespace

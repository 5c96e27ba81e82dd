// The sun's shadow map (ShadKind 1), read back from the real renderer: a
// resting cube darkens the ground beside it right up to its side, its lit
// faces stay even, and with ShadKind off nothing of the map is made. The
// map's size follows ShadResolution within the device's limit; its shader
// fails as any shader does.
#include "platform/Graphics.h"
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/ScenePasses.h"
#include "render/ShaderPrograms.h"
#include "render/Shadows.h"
#include "diagnostics/Log.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>

namespace {

class Shadows : public RenderFixture {
protected:
    // A cube of half extent 0.3 resting on the ground at the origin, seen
    // from above on the side its shadow falls (-x, +z: the sun shines from
    // (0.4, 1, -0.6)).
    void DrawRestingCube()
    {
        transforms.ViewMatrix = LookTo({-1.5f, 2.0f, 2.0f}, {1.5f, -2.0f, -2.0f}, {0, 1, 0});
        transforms.ProjectionMatrix = PerspectiveFov(std::numbers::pi_v<float> / 4.0f, 4.0f / 3.0f, 0.1f, 100.0f);
        const SceneBoxList cube{{Translation(0, 0.3f, 0), {0.3f, 0.3f, 0.3f}, {0.2f, 0.4f, 1.0f, 1.0f}}};
        BeginFrame(ctx);
        ShadowPass(ctx, cube, {}, {0, 0, 0});
        WorldPass(ctx, cube, {});
        ReadBack();
    }

    Pixel AtWorld(Float3 point) const
    {
        const ScreenPoint p =
            ProjectToScreen(Multiply(transforms.ViewMatrix, transforms.ProjectionMatrix), point, static_cast<float>(width),
                            static_cast<float>(height));
        return At(static_cast<int>(static_cast<float>(width) / 2.0f + p.x),
                  static_cast<int>(static_cast<float>(height) / 2.0f + p.y));
    }

    static int Brightness(Pixel p) { return p[0] + p[1] + p[2]; }
};

TEST_F(Shadows, ARestingCubeDarkensTheGroundBesideItWithNoGapAtItsSide)
{
    settings.ShadKind = 1;
    settings.ShadResolution = 1024;
    ASSERT_TRUE(StartGraphics());
    DrawRestingCube();
    const int open = Brightness(AtWorld({1.0f, 0.0f, 0.8f}));
    const int inShadow = Brightness(AtWorld({-0.25f, 0.0f, 0.45f}));
    const int atTheSide = Brightness(AtWorld({0.0f, 0.0f, 0.33f})); // 3 cm from the cube's shaded side
    EXPECT_LT(inShadow, open * 3 / 4) << "open ground " << open;
    EXPECT_LT(atTheSide, open * 3 / 4) << "a lit gap under the cube's side";
    EXPECT_EQ(Brightness(AtWorld({-0.8f, 0.0f, -0.2f})), open) << "the lit ground is even";

    // The top face, lit, is one colour: no face shadows itself.
    std::set<Pixel> topShades;
    for (float x = -0.25f; x <= 0.25f; x += 0.05f)
        for (float z = -0.25f; z <= 0.25f; z += 0.05f)
            topShades.insert(AtWorld({x, 0.6f, z}));
    EXPECT_EQ(topShades.size(), 1u);
}

// The straight edge of a cube's shadow on the ground (the shadow of its top
// face's -x side, at x = -0.54), which lies across the map's texels: along a
// line just inside it the shade changes smoothly, not in a sawtooth of lit
// and dark texel steps.
TEST_F(Shadows, AShadowsStraightEdgeIsNoSawtooth)
{
    settings.ShadKind = 1;
    settings.ShadResolution = 1024;
    ASSERT_TRUE(StartGraphics(640, 480, 640, 480));
    DrawRestingCube();
    const int open = Brightness(AtWorld({1.0f, 0.0f, 0.8f}));
    const int dark = Brightness(AtWorld({-0.25f, 0.0f, 0.45f}));
    ASSERT_LT(dark, open * 3 / 4);
    for (float inside : {0.01f, 0.02f, 0.03f}) {
        int lightest = 0, darkest = INT_MAX;
        for (float z = 0.15f; z <= 0.55f; z += 0.002f) {
            const int shade = Brightness(AtWorld({-0.54f + inside, 0.0f, z}));
            lightest = std::max(lightest, shade);
            darkest = std::min(darkest, shade);
        }
        EXPECT_LT(lightest - darkest, (open - dark) / 2) << inside << " m inside the edge";
    }
}

TEST_F(Shadows, WithShadKindOffNothingOfTheMapIsMadeAndTheGroundStaysUnshaded)
{
    settings.ShadKind = 0;
    ASSERT_TRUE(StartGraphics());
    EXPECT_EQ(renderer.shadows.size, 0);
    EXPECT_FALSE(renderer.shadows.program.loaded);
    DrawRestingCube();
    EXPECT_EQ(AtWorld({-0.25f, 0.0f, 0.45f}), kClearPixel) << "no ground is drawn without the light";
    EXPECT_EQ(AtWorld({1.0f, 0.0f, 0.8f}), kClearPixel);
}

struct ResolutionCase {
    const char* name;
    int32_t asked;
    int made;
};

class ShadowResolution : public Shadows, public testing::WithParamInterface<ResolutionCase> {};

TEST_P(ShadowResolution, TheMapSizeFollowsTheSettingWithinTheDevice)
{
    settings.ShadKind = 1;
    settings.ShadResolution = GetParam().asked;
    OpenLogFile(ctx.diagnostics);
    ASSERT_TRUE(StartGraphics());
    const int size = renderer.shadows.size;
    EXPECT_EQ(size, GetParam().made);
    const std::string line = "> Shadows: " + std::to_string(size) + "x" + std::to_string(size) + " map (" +
                             std::to_string(GetParam().asked) + " asked)";
    EXPECT_NE(folder.Read("log.txt").find(line), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Settings, ShadowResolution,
                         testing::Values(ResolutionCase{"none", 0, kDefaultShadowResolution},
                                         ResolutionCase{"negative", -5, kDefaultShadowResolution},
                                         ResolutionCase{"below_the_least", 63, kDefaultShadowResolution},
                                         ResolutionCase{"the_least", 64, 64}, ResolutionCase{"odd", 700, 700},
                                         ResolutionCase{"past_the_most", 1 << 30, kMaxShadowResolution}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Shadows, WithShadKindOffTheShadowShaderIsNeverRead)
{
    std::filesystem::remove(folder.Path() / "Shaders" / "shadow.glsl");
    settings.ShadKind = 0;
    EXPECT_TRUE(StartGraphics());
}

TEST_F(Shadows, AMissingShadowShaderFailsAsAnyShaderDoes)
{
    std::filesystem::remove(folder.Path() / "Shaders" / "shadow.glsl");
    settings.ShadKind = 1;
    EXPECT_FALSE(StartGraphics());
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    EXPECT_EQ(BoxRecorder::boxes[0],
              "Unable to compile shader from file.\nError code: No such file or directory (0x80070002)");
}

struct IncludeCase {
    const char* name;
    const char* line;  // plain.glsl's only line
    const char* code;  // the status in the failure box
};

class ShaderIncludes : public Shadows, public testing::WithParamInterface<IncludeCase> {};

// A name outside the shader folder is not followed: the line reaches the
// compiler, which rejects it. A missing file fails as a missing shader.
TEST_P(ShaderIncludes, ReachOnlyFilesOfTheShaderFolder)
{
    std::ofstream(folder.Path() / "config.glsl") << "void VShader() {}\nvoid PShader() {}\n";
    std::ofstream(folder.Path() / "Shaders" / "plain.glsl") << GetParam().line << "\n";
    EXPECT_FALSE(StartGraphics());
    ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
    EXPECT_NE(BoxRecorder::boxes[0].find(GetParam().code), std::string::npos) << BoxRecorder::boxes[0];
}

INSTANTIATE_TEST_SUITE_P(Lines, ShaderIncludes,
                         testing::Values(IncludeCase{"parent_folder", "#include \"../config.glsl\"", "0x8004A008"},
                                         IncludeCase{"absolute", "#include \"/etc/passwd.glsl\"", "0x8004A008"},
                                         IncludeCase{"missing", "#include \"nothing.glsl\"", "0x80070002"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace

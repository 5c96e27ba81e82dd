// Multisampling (AAKind 1): a slanted edge gets pixels between its colour and
// the background's; without it, or with one sample, none. Rectangles on whole
// pixels, as the 2D layers draw, come out the same either way.
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/ShaderPrograms.h"
#include "diagnostics/Log.h"
#include "platform/Graphics.h"

#include <string>

namespace {

struct SampleCase {
    const char* name;
    uint8_t aaKind;
    int aaMult;
    bool blended; // edge pixels between the two colours expected
};

class Multisampling : public RenderFixture, public testing::WithParamInterface<SampleCase> {
protected:
    // Pixels strictly between white and the clear colour in every channel.
    size_t BlendedPixels() const
    {
        size_t count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel p = At(x, y);
                count += p[0] > kClearPixel[0] && p[0] < 255 && p[1] > kClearPixel[1] && p[1] < 255 &&
                         p[2] > kClearPixel[2] && p[2] < 255;
            }
        return count;
    }

    void DrawAndRead(const std::vector<ColorVertex>& triangles)
    {
        BeginFrame(ctx);
        DrawScreenTriangles(renderer.plainProgram, triangles);
        ReadBack();
    }
};

TEST_P(Multisampling, SlantedEdgesBlendOnlyWithSeveralSamples)
{
    settings.AAKind = GetParam().aaKind;
    settings.AAMult = GetParam().aaMult;
    ASSERT_TRUE(StartGraphics());
    // A clockwise triangle with two slanted edges, white over the clear colour.
    DrawAndRead({MakeVertex(-100, -80, 0.5f, kWhite), MakeVertex(10, 90, 0.5f, kWhite), MakeVertex(120, -60, 0.5f, kWhite)});
    if (GetParam().blended)
        EXPECT_GT(BlendedPixels(), 100u);
    else
        EXPECT_EQ(BlendedPixels(), 0u);
    EXPECT_EQ(At(170, 130), (Pixel{255, 255, 255, 255})) << "inside stays white";
    EXPECT_EQ(At(5, 5), kClearPixel) << "outside stays clear";

    DrawAndRead(Quad(-100, -50, 60, 70, 0.5f, kWhite));
    EXPECT_EQ(BlendedPixels(), 0u) << "a rectangle on whole pixels is the same with any sampling";
}

INSTANTIATE_TEST_SUITE_P(Modes, Multisampling,
                         testing::Values(SampleCase{"off", 0, 4, false}, SampleCase{"one_sample", 1, 1, false},
                                         SampleCase{"four_samples", 1, 4, true}),
                         [](const testing::TestParamInfo<SampleCase>& testInfo) { return std::string(testInfo.param.name); });

// The log gives the samples per pixel the device gave, with what was asked;
// every anti-aliasing setting but the default gets a line, "off" included.
struct LogCase {
    const char* name;
    uint8_t aaKind;
    int aaMult;
    const char* line; // what follows "> Multisampling: "; null: no line; "%d": the count given
};

class MultisamplingLog : public RenderFixture, public testing::WithParamInterface<LogCase> {};

TEST_P(MultisamplingLog, SaysTheCountInUse)
{
    settings.AAKind = GetParam().aaKind;
    settings.AAMult = GetParam().aaMult;
    OpenLogFile(diagnostics);
    ASSERT_TRUE(StartGraphics());
    const std::string log = folder.Read("log.txt");
    const size_t at = log.find("> Multisampling: ");
    if (GetParam().line == nullptr) {
        EXPECT_EQ(at, std::string::npos) << log;
        return;
    }
    ASSERT_NE(at, std::string::npos) << log;
    const std::string line = log.substr(at + 17, log.find('\n', at) - at - 17);
    std::string expected = GetParam().line;
    if (const size_t count = expected.find("%d"); count != std::string::npos) {
        EXPECT_GE(Platform::SamplesPerPixel(), GetParam().aaMult);
        expected.replace(count, 2, std::to_string(Platform::SamplesPerPixel()));
    }
    EXPECT_EQ(line, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MultisamplingLog,
    testing::Values(LogCase{"default_off", 0, 4, nullptr},
                    LogCase{"two", 1, 2, "%d samples per pixel (AAKind=1, AAMult=2)"},
                    LogCase{"three", 1, 3, "%d samples per pixel (AAKind=1, AAMult=3)"},
                    LogCase{"four", 1, 4, "%d samples per pixel (AAKind=1, AAMult=4)"},
                    LogCase{"one", 1, 1, "off (AAKind=1, AAMult=1; AAKind=1 with AAMult of 2 or more turns it on)"},
                    LogCase{"negative", 1, -1, "off (AAKind=1, AAMult=-1; AAKind=1 with AAMult of 2 or more turns it on)"},
                    LogCase{"unknown_kind", 7, 4, "off (AAKind=7, AAMult=4; AAKind=1 with AAMult of 2 or more turns it on)"}),
    [](const testing::TestParamInfo<LogCase>& testInfo) { return std::string(testInfo.param.name); });

} // namespace

// Multisampling (AAKind 1): a slanted edge gets pixels between its colour and
// the background's; without it, or with one sample, none. Rectangles on whole
// pixels, as the 2D layers draw, come out the same either way.
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/ShaderPrograms.h"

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

} // namespace

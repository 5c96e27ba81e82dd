// Text blocks on the real renderer: a block shows what its glyphs show drawn
// straight, and its image is drawn again only when one of its texts changes.
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/ShaderPrograms.h"
#include "render/Shapes.h"
#include "render/TextLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// clipRight comes last and has a default, so rows that need no clip can leave it out of their
// braces.
struct QueuedText {
    std::wstring text;
    float x, y, size;
    uint32_t color;
    float clipRight = kNoClip;
};

// Lines in several colours, one half transparent, one running past its clip.
std::vector<QueuedText> SampleTexts()
{
    return {{L"spawn cube 3 1.5 2 -3", 10, 10, 12, 0xFFFFFFFF},
            {L"Spawned 3 cubes (&#0 text)", 10, 30, 12, 0xFF88FF88},
            {L"ERROR: 0x80070002 gjpq|", 10, 50, 12, 0x803333BB},
            {L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 10, 70, 12, 0xFFFFCECE, 200},
            {L"Bigger", 60, 100, 24, 0xFF9A9A9A}};
}

// The largest difference of one channel between two frames.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Frames of unequal size give 256, one more than two bytes can differ by (255 - 0), so no
    // tolerance accepts them. The loop then covers just the shared length and cannot lower that
    // value.
    int largest = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return largest;
}

class TextBlocks : public RenderFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before graphics start on it. A failed ASSERT here keeps
        // googletest from running the test body, so no test draws without a device or fonts.
        RenderFixture::SetUp();
        ASSERT_TRUE(StartGraphics(320, 240, 320, 240));
        ASSERT_EQ(LoadFonts(ctx), S_OK);
    }

    // One frame over a grey band (so the text blends over more than the
    // clear colour), the texts queued straight or as one block; its pixels.
    std::vector<uint8_t> Frame(const std::vector<QueuedText>& texts, bool asBlock)
    {
        BeginFrame(ctx);
        Platform::SetDepthState(DepthOffState);
        DrawScreenTriangles(ctx.renderer.plainProgram, Quad(-160, 0, 0, 120, 0, {0.5f, 0.5f, 0.5f, 1}));
        // Both variants make the same calls apart from this Begin and End pair, so a difference
        // between their frames comes from the block alone.
        if (asBlock)
            BeginTextBlock(ctx.text);
        for (const QueuedText& t : texts)
            QueueText(ctx, ctx.text.ConsolasText, t.size, t.x, t.text, t.y, t.color, 0, t.clipRight);
        if (asBlock)
            EndTextBlock(ctx.text);
        FinishTextFrame(ctx.text);
        ResetTextSlots(ctx.text);
        ReadBack();
        return pixels;
    }

    // A running total over the fixture's life, not a count for the last frame. at(0) throws if no
    // frame has used a block yet.
    uint32_t Redraws() const { return ctx.text.blocks.at(0).redraws; }
};

TEST_F(TextBlocks, ABlockShowsWhatItsGlyphsShowDrawnStraight)
{
    const std::vector<uint8_t> straight = Frame(SampleTexts(), false);
    const std::vector<uint8_t> block = Frame(SampleTexts(), true);
    const std::vector<uint8_t> background = Frame({}, false);
    EXPECT_LE(LargestDifference(straight, block), 1) << "a step of 8-bit rounding at most";
    // Counts channel bytes that the text changed, not pixels. Without this check, two frames that
    // both lack their text would agree and the comparison above would pass.
    size_t inked = 0;
    for (size_t i = 0; i < straight.size(); ++i)
        inked += straight[i] != background[i] ? 1 : 0;
    EXPECT_GT(inked, 2000u) << "the texts drew ink";
}

TEST_F(TextBlocks, AnUnchangedBlockShowsItsImageWithoutDrawingItAgain)
{
    const std::vector<uint8_t> first = Frame(SampleTexts(), true);
    // The first block frame has to draw the image once. The later checks expect the total to stay
    // at 1.
    ASSERT_EQ(Redraws(), 1u);
    const std::vector<uint8_t> again = Frame(SampleTexts(), true);
    EXPECT_EQ(Redraws(), 1u);
    EXPECT_EQ(again, first) << "the kept image is shown";
    // The block is neither begun nor ended here. The frame after it must still find the image from
    // before the gap.
    Frame({}, false); // a frame without the block: its slots taken by nothing
    Frame(SampleTexts(), true);
    EXPECT_EQ(Redraws(), 1u);
}

// One way to alter the sample texts. The name becomes the test's suffix, so it must be unique and
// made of letters, digits or underscores.
struct Change {
    const char* name;
    void (*apply)(std::vector<QueuedText>& texts);
};

class TextBlockChanges : public TextBlocks, public testing::WithParamInterface<Change> {};

TEST_P(TextBlockChanges, AnyChangeDrawsTheImageAgain)
{
    std::vector<QueuedText> texts = SampleTexts();
    Frame(texts, true);
    // Runs between two block frames: the first brings the total to 1, and the altered texts must
    // bring it to 2.
    GetParam().apply(texts);
    const std::vector<uint8_t> changed = Frame(texts, true);
    EXPECT_EQ(Redraws(), 2u);
    // The reference frame is drawn straight from the same altered texts, so a redraw that still
    // showed the old content would fail here.
    EXPECT_LE(LargestDifference(changed, Frame(texts, false)), 1) << "the new image shows the change";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextBlockChanges,
    testing::Values(Change{"text", [](std::vector<QueuedText>& texts) { texts[1].text = L"Spawned 4 cubes"; }},
                    Change{"x", [](std::vector<QueuedText>& texts) { texts[0].x += 7; }},
                    Change{"y", [](std::vector<QueuedText>& texts) { texts[2].y += 1; }},
                    Change{"size", [](std::vector<QueuedText>& texts) { texts[4].size = 12; }},
                    Change{"colour", [](std::vector<QueuedText>& texts) { texts[0].color = 0xFF3333BB; }},
                    Change{"clip", [](std::vector<QueuedText>& texts) { texts[3].clipRight = 100; }},
                    Change{"added", [](std::vector<QueuedText>& texts) { texts.push_back({L"new", 10, 150, 12, 0xFFFFFFFF}); }},
                    Change{"removed", [](std::vector<QueuedText>& texts) { texts.pop_back(); }}),
    [](const testing::TestParamInfo<Change>& testInfo) { return std::string(testInfo.param.name); });

} // namespace

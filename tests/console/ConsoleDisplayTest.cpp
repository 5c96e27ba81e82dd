// The console's display on the real renderer: the texts one frame queues
// (positions, sizes, colours), the slide, the view over many lines, and the
// panel's pixels read back.
#include "config/Settings.h"
#include "console/ConsoleDisplay.h"
#include "console/DevConsole.h"
#include "world/WorldState.h"
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/TextLayer.h"

#include "support/ConsoleLinks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ConsoleDisplay : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        ASSERT_TRUE(StartGraphics(640, 480, 640, 480));
        ASSERT_EQ(LoadFonts(ctx), S_OK);
        console.enabled = true;
        console.open = true;
        console.openness = 1.0f;
    }

    // One frame's console drawing; the texts it queued, in order.
    std::vector<TextSlot> Frame(double frameTime = 0.0)
    {
        BeginFrame(ctx);
        AdvanceConsole(console, frameTime, wheelDelta);
        DrawConsole(ctx, console);
        std::vector<TextSlot> queued(ctx.text.textSlots.begin(), ctx.text.textSlots.begin() + ctx.text.textSlotIndex);
        FinishTextFrame(ctx.text);
        ResetTextSlots(ctx.text);
        return queued;
    }

    // The prompt's place among the queued texts: the output lines come
    // first, then the input row from the prompt on.
    static std::ptrdiff_t PromptAt(const std::vector<TextSlot>& queued)
    {
        const auto prompt = std::find_if(queued.begin(), queued.end(), [](const TextSlot& slot) {
            return slot.text == L">" && slot.color == 0xBBFFFFFFu;
        });
        EXPECT_NE(prompt, queued.end()) << "no prompt queued";
        return prompt - queued.begin();
    }
    static std::vector<TextSlot> OutputOf(const std::vector<TextSlot>& queued)
    {
        return {queued.begin(), queued.begin() + PromptAt(queued)};
    }
    static std::vector<TextSlot> InputRowOf(const std::vector<TextSlot>& queued)
    {
        return {queued.begin() + PromptAt(queued), queued.end()};
    }

    DevConsole console;
    float wheelDelta = 0.0f; // the mouse wheel's turn this frame
};

TEST_F(ConsoleDisplay, InputRowPromptCharactersAndCaret)
{
    console.input = L"ab";
    console.cursor = 1;
    console.caretTimer = 0.9;
    const std::vector<TextSlot> queued = InputRowOf(Frame(0.1)); // the blink flips the caret on
    ASSERT_EQ(queued.size(), 4u);
    EXPECT_EQ(queued[0].text, L">");
    EXPECT_EQ(queued[0].x, 20.0f);
    EXPECT_EQ(queued[0].y, 400.0f);
    EXPECT_EQ(queued[0].color, 0xBBFFFFFFu);
    EXPECT_EQ(queued[1].text, L"a");
    EXPECT_EQ(queued[1].x, 28.0f);
    EXPECT_EQ(queued[2].text, L"b");
    EXPECT_EQ(queued[2].x, 35.0f);
    EXPECT_EQ(queued[3].text, L"|");
    EXPECT_EQ(queued[3].x, 34.0f);
    EXPECT_EQ(queued[3].y, 401.0f);
    EXPECT_EQ(queued[3].size, 10.0f);
}

TEST_F(ConsoleDisplay, SegmentsTakeTheirKindColoursSideBySide)
{
    console.AddLine(LineKind::Progress, L"Loading...");
    console.AddLine(LineKind::Completion, L" done!\n");
    console.AddLine(LineKind::Error, L"ERROR: 0x1\n");
    const std::vector<TextSlot> out = OutputOf(Frame());
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].text, L"Loading...");
    EXPECT_EQ(out[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(out[0].x, 20.0f);
    EXPECT_EQ(out[0].y, 400.0f - 45.0f); // one line above the newest
    EXPECT_EQ(out[1].text, L" done!");
    EXPECT_EQ(out[1].color, 0xFF88FF88u);
    EXPECT_EQ(out[1].x, 20.0f + 70.0f); // ten characters at the 7-pixel pitch
    EXPECT_EQ(out[1].y, out[0].y);
    EXPECT_EQ(out[2].text, L"ERROR: 0x1");
    EXPECT_EQ(out[2].color, 0xFF3333BBu);
    EXPECT_EQ(out[2].y, 400.0f - 25.0f);
}

TEST_F(ConsoleDisplay, AmpersandHashWithoutAKindDigitIsText)
{
    console.AddLine(static_cast<LineKind>(9), L"&#\n"); // a line that ends right after it
    console.AddLine(LineKind::Notable, L">> spawn &#x &#9 end&#\n");
    const std::vector<TextSlot> out = OutputOf(Frame());
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text, L"&#");
    EXPECT_EQ(out[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(out[1].text, L">> spawn &#x &#9 end&#");
    EXPECT_EQ(out[1].color, 0xFF9A9A9Au);
}

// At every step of the slide, the output and the input row are drawn inside
// their boxes: no row of the picture holds text where no box is (the text's
// rows are found by its bright pixels, the boxes' by the darkened margin left
// of the text).
TEST_F(ConsoleDisplay, TheSlideDrawsNoTextOutsideItsBoxes)
{
    for (int i = 0; i < 30; ++i)
        console.AddLine(LineKind::Progress, L"WWWWWWWWWWWWWWWWWWWW " + std::to_wstring(i) + L"\n");
    console.input = L"spawn cube";
    for (float openness = 0.05f; openness < 1.0f; openness += 0.1f) {
        console.openness = openness;
        Frame();
        ReadBack();
        for (int y = 0; y < height; ++y) {
            bool lettered = false;
            for (int x = 20; x < 200 && !lettered; ++x)
                lettered = At(x, y)[0] > 150 && At(x, y)[1] > 150 && At(x, y)[2] > 150;
            if (lettered) {
                EXPECT_NE(At(13, y), kClearPixel) << "text on row " << y << " outside the boxes at openness " << openness;
            }
        }
    }
}

TEST_F(ConsoleDisplay, SlidingOpensInATenthOfASecond)
{
    console.openness = 0.0f;
    const std::vector<TextSlot> queued = Frame(0.05);
    EXPECT_EQ(console.openness, 0.5f);
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued[0].y, 189.5f); // the prompt, in its input box half-way down (421 x 0.5, less 21)
    Frame(0.05);
    EXPECT_EQ(console.openness, 1.0f);
    console.open = false;
    EXPECT_TRUE(Frame(0.03).empty()) << "no text while closing";
    EXPECT_NEAR(console.openness, 0.7f, 1e-6f);
}

TEST_F(ConsoleDisplay, ManyLinesShowTheNewestTwentyAndScrollBack)
{
    for (int i = 0; i < 30; ++i)
        console.AddLine(LineKind::Progress, L"line " + std::to_wstring(i) + L"\n");
    std::vector<TextSlot> out = OutputOf(Frame());
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(out.front().text, L"line 10");
    EXPECT_EQ(out.front().y, 400.0f - 25.0f - 19 * 20.0f);
    EXPECT_EQ(out.back().text, L"line 29");
    EXPECT_EQ(out.back().y, 375.0f);

    console.ScrollBy(-20); // Page Up: back to the first lines
    out = OutputOf(Frame());
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(out.front().text, L"line 0");
    EXPECT_EQ(out.back().text, L"line 19");
    EXPECT_EQ(out.back().y, 375.0f);
}

TEST_F(ConsoleDisplay, ScrollPastTheEndNeverReadsPastTheList)
{
    for (int i = 0; i < 25; ++i)
        console.AddLine(LineKind::Progress, L"line\n");
    console.scroll = 1000.0f;
    const std::vector<TextSlot> out = OutputOf(Frame());
    EXPECT_EQ(out.size(), 20u);
}

TEST_F(ConsoleDisplay, AfterClsOnlyTheInputRow)
{
    console.AddLine(LineKind::Progress, L"old\n");
    WorldState world;
    MessageQueue messages;
    Settings latchedSettings = settings;
    ConsoleLinks links{console, world, messages, settings, latchedSettings};
    console.Execute(links.commands, L"cls");
    EXPECT_EQ(Frame().size(), 1u);
    console.AddLine(LineKind::Progress, L"new\n");
    const std::vector<TextSlot> out = OutputOf(Frame());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].y, 375.0f);
}

TEST_F(ConsoleDisplay, OutputIsDrawnAgainOnlyWhenTheViewChanges)
{
    for (int i = 0; i < 30; ++i)
        console.AddLine(LineKind::Progress, std::wstring(300, static_cast<wchar_t>(L'a' + i % 26)) + L"\n");
    Frame();
    const auto redraws = [&] { return ctx.text.blocks.at(0).redraws; };
    ASSERT_EQ(redraws(), 1u);
    for (int frame = 0; frame < 10; ++frame) { // typing and the caret's blink
        console.input += L'x';
        console.cursor = static_cast<int32_t>(console.input.size());
        Frame(0.4);
    }
    EXPECT_EQ(redraws(), 1u);
    console.AddLine(LineKind::Error, L"new\n");
    Frame();
    EXPECT_EQ(redraws(), 2u);
    console.ScrollBy(-3);
    Frame();
    EXPECT_EQ(redraws(), 3u);
    console.open = false; // closing slides the panel away...
    Frame(0.08);
    console.open = true; // ...and opening slides it back, the text with it
    Frame(0.05);
    Frame(0.05);
    EXPECT_EQ(redraws(), 5u);
    Frame(0.05); // open: it stays
    EXPECT_EQ(redraws(), 5u);
}

TEST_F(ConsoleDisplay, PanelDarkensTheSceneAndIsOutlined)
{
    Frame(); // boxes use the openness of the frame before
    ReadBack();
    // Black at 0.75 over the clear colour (0, 51, 102); the scene below shows through.
    const Pixel inside = At(320, 200);
    EXPECT_NEAR(inside[1], 13, 2);
    EXPECT_NEAR(inside[2], 26, 2);
    EXPECT_EQ(At(320, 450), kClearPixel) << "below the input box";
    const Pixel outline = At(10, 200); // the panel's left edge, 2 pixels wide
    EXPECT_NEAR(outline[0], 77, 2);
    EXPECT_NEAR(outline[1], 26, 2);
}

} // namespace

namespace {

// 640 pixels wide: the boxes' inner right edge at 630, glyphs start before 623.
constexpr float kClipRight = 623.0f;

TEST_F(ConsoleDisplay, LongInputScrollsUnderTheBoxKeepingTheCaretInView)
{
    for (int i = 0; i < 300; ++i)
        console.input += static_cast<wchar_t>(L'a' + i % 26);
    console.cursor = 300;
    console.caretVisible = true;
    std::vector<TextSlot> row = InputRowOf(Frame());
    ASSERT_GE(row.size(), 3u);
    const TextSlot& caret = row.back();
    EXPECT_EQ(caret.text, L"|");
    EXPECT_LE(caret.x, kClipRight);
    const TextSlot& lastShown = row[row.size() - 2];
    EXPECT_EQ(lastShown.text, std::wstring(1, console.input.back())) << "the newest character in view";
    EXPECT_EQ(caret.x, lastShown.x + 6.0f); // right after it
    for (size_t i = 1; i + 1 < row.size(); ++i)
        EXPECT_LT(row[i].x, kClipRight) << "character " << i;

    console.cursor = 0; // Home-like: back to the start
    row = InputRowOf(Frame());
    EXPECT_EQ(row[1].text, L"a");
    EXPECT_EQ(row[1].x, 28.0f);
    EXPECT_EQ(row.back().x, 27.0f);
    EXPECT_EQ(console.inputScroll, 0);
}

TEST_F(ConsoleDisplay, LongLinesAndManyColourCodesDrawOnlyWhatFitsInTheBox)
{
    console.AddLine(LineKind::Notable, std::wstring(10000, L'w') + L"\n");
    std::wstring codes;
    for (int i = 0; i < 2000; ++i)
        codes += L"&#0" + std::to_wstring(i % 6) + L"ab";
    console.AddLine(LineKind::Progress, codes + L"\n");
    const std::vector<TextSlot> out = OutputOf(Frame());
    EXPECT_LT(out.size(), 100u) << "segments past the edge are not queued";
    const std::vector<Platform::TextVertex>& quads = ctx.text.blockGeometry; // the output's image
    ASSERT_FALSE(quads.empty());
    EXPECT_LT(quads.size(), 6u * 200u) << "glyphs past the edge are not drawn";
    for (const Platform::TextVertex& vertex : quads)
        ASSERT_LE(vertex.x, 630.0f);
}

} // namespace

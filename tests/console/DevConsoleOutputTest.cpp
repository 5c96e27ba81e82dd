// DevConsole output: pieces with their kind prefixes become lines; scroll.
#include "console/DevConsole.h"

#include <gtest/gtest.h>

namespace {

// Feeds text to AddLine and checks the finished lines, the unfinished rest and the scroll
// position. Each piece puts its kind prefix into the pending text; a line break moves that text to
// the finished lines and starts the next one with the same prefix. Finished lines move the view
// and count towards a character limit, past which the oldest are dropped.
TEST(DevConsoleOutput, PiecesJoinIntoOneLineWithEachPrefix)
{
    DevConsole console;
    console.AddLine(LineKind::Progress, L"Initializing RID objects...");
    EXPECT_TRUE(console.lines.empty());
    console.AddLine(LineKind::Completion, L" done!\n");
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], L"&#00Initializing RID objects...&#01 done!");
    EXPECT_EQ(console.pending, L"&#01");
}

TEST(DevConsoleOutput, SeveralBreaksFinishSeveralLines)
{
    DevConsole console;
    // Three breaks finish three lines, the empty one included, which holds just its prefix; "c"
    // has no break and stays pending.
    console.AddLine(LineKind::Warning, L"a\nb\n\nc");
    ASSERT_EQ(console.lines.size(), 3u);
    EXPECT_EQ(console.lines[0], L"&#03a");
    EXPECT_EQ(console.lines[1], L"&#03b");
    EXPECT_EQ(console.lines[2], L"&#03");
    EXPECT_EQ(console.pending, L"&#03c");
}

TEST(DevConsoleOutput, KindsAboveFiveHaveNoPrefix)
{
    DevConsole console;
    console.AddLine(static_cast<LineKind>(9), L"plain\n");
    EXPECT_EQ(console.lines.at(0), L"plain");
}

TEST(DevConsoleOutput, ScrollKeepsTheNewestTwentyLinesInView)
{
    DevConsole console;
    for (int i = 0; i < 20; ++i)
        console.AddLine(LineKind::Progress, L"line\n");
    EXPECT_EQ(console.scroll, 0.0f);
    console.AddLine(LineKind::Progress, L"twenty-first\n");
    EXPECT_EQ(console.scroll, 1.0f);
    // The output now has 24 lines, so the first one in view is 24 - 20 = 4, however many lines a
    // single call finishes.
    console.AddLine(LineKind::Progress, L"x\ny\nz\n"); // three lines in one call
    EXPECT_EQ(console.scroll, 4.0f);
    console.AddLine(LineKind::Progress, L"no line break"); // finishes no line
    EXPECT_EQ(console.scroll, 4.0f);
}

} // namespace

namespace {

size_t CharactersIn(const std::vector<std::wstring>& list)
{
    size_t total = 0;
    for (const std::wstring& entry : list)
        total += entry.size();
    return total;
}

TEST(DevConsoleOutput, TheOutputKeepsItsNewestLinesWithinItsCharacterLimit)
{
    DevConsole console;
    for (int i = 0; i < 500; ++i) // 5 million characters, 2.5 times the limit
        console.AddLine(LineKind::Progress, std::to_wstring(i) + std::wstring(10000, L'x') + L"\n");
    EXPECT_LE(console.outputCharacters, kOutputCharacterLimit);
    // The running total must match a fresh count, prefixes included, or dropping lines would start
    // too early or too late.
    EXPECT_EQ(console.outputCharacters, CharactersIn(console.lines));
    EXPECT_GT(console.outputCharacters, kOutputCharacterLimit / 2) << "only the oldest went";
    EXPECT_NE(console.lines.back().find(L"499x"), std::wstring::npos) << "the newest line stays";
    EXPECT_LT(console.lines.size(), 500u) << "the oldest went";
    EXPECT_EQ(console.scroll, console.NewestScroll());

    // This line alone breaks the limit, so dropping the older lines cannot help; the newest is
    // kept all the same.
    console.AddLine(LineKind::Warning, std::wstring(kOutputCharacterLimit + 10, L'y') + L"\n");
    ASSERT_EQ(console.lines.size(), 1u) << "a line past the limit alone stays, as the newest";
    EXPECT_EQ(console.outputCharacters, console.lines[0].size());

    console.ClearOutput();
    EXPECT_EQ(console.outputCharacters, 0u);
}

} // namespace

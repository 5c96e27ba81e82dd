// IniFile: value conversions.
#include "config/IniFile.h"

#include <gtest/gtest.h>

namespace {

// Gives short texts to the number conversions and the parser, mostly ones that are not clean
// numbers. Bad text reads as 0, except that a key code or a lookup can also come back empty.
TEST(ReadProfileInt, ReadsLeadingDecimalDigits)
{
    // Reading stops at the first character that is no digit, so "0x20" gives 0; values out of
    // range stop at the 32-bit limits.
    const std::pair<const char*, int32_t> cases[] = {
        {"42", 42}, {"-17", -17}, {"+5", 5}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"0x20", 0},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"-", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ReadProfileInt(text), expected) << text;
}

TEST(ReadKeyCode, ReadsDecimalOrHex)
{
    // The prefix alone makes it a number: "0x" gives 0, while "Space" gives nothing.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"32", 32}, {"0x20", 0x20}, {"0XfF", 0xFF}, {"0x100C0", 0x100C0}, {"Space", std::nullopt},
        {"", std::nullopt}, {"0x", 0}, {"0xZZ", 0}, {" 65", 65}, {"-1", -1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ReadKeyCode(text), expected) << text;
}

TEST(ReadNumber, ConvertsOrGivesZero)
{
    EXPECT_FLOAT_EQ(ReadNumber(".5"), 0.5f);
    EXPECT_FLOAT_EQ(ReadNumber("-3.25e1"), -32.5f);
    EXPECT_EQ(ReadNumber("abc"), 0.0f);
    EXPECT_EQ(ReadNumber(""), 0.0f);
}

TEST(IniFile, LineWithoutEqualsOrKeyIsIgnored)
{
    const IniFile ini = IniFile::Parse("[a]\njust text\n=value\nkey=ok\n");
    EXPECT_EQ(ini.Find("a", "key"), std::optional<std::string_view>("ok"));
    EXPECT_EQ(ini.Find("a", "just text"), std::nullopt);
    EXPECT_EQ(ini.Find("b", "key"), std::nullopt);
}

} // namespace

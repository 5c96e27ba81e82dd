// Key names both ways: a code's display name (the input view, bindlist) and
// the code a typed name gives (bind, unbind). Rows of the table are sampled,
// and every name is checked to lead back to its own code.
#include "input/KeyName.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(KeyName, SampledRowsAndCodesWithoutANameOrOutsideTheTable)
{
    const struct {
        uint32_t code;
        const char* name;
    } rows[] = {
        {0x01, "Left Mouse Button"}, {0x08, "Backspace"}, {0x20, "Space"},    {0x41, "A"},
        {0x57, "W"},                 {0x5B, "Left Win"},  {0x70, "F1"},       {0xA0, "Left Shift"},
        {0xC0, "OEM3 (~`)"},         {0xFF, "N/A"},       {0x07, "???"},      {0xE8, "???"},
        {0x00, "???"},               {0x100, "???"},      {0x100C0, "???"},   {0xFFFFFFFF, "???"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KeyName(row.code), row.name) << row.code;
}

TEST(KeyName, EveryNameLeadsBackToItsCode)
{
    size_t named = 0;
    for (uint32_t code = 1; code <= 255; ++code) {
        const std::string name = KeyName(code);
        if (name == "???")
            continue;
        ++named;
        EXPECT_EQ(KeyCodeNamed(name), std::optional<uint32_t>(code)) << name;
    }
    EXPECT_EQ(named, 192u) << "the table names 192 of the 255 codes";
}

TEST(KeyName, TypedNamesMatchWithoutCaseAndNothingElseMatches)
{
    const struct {
        const char* typed;
        std::optional<uint32_t> code;
    } cases[] = {
        {"left shift", 0xA0}, {"SPACE", 0x20}, {"w", 0x57},          {"Page Up", 0x21},
        {"", std::nullopt},   {"???", std::nullopt}, {"Hyper", std::nullopt}, {"Left  Shift", std::nullopt},
        {"0x57", std::nullopt}, {" W", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodeNamed(c.typed), c.code) << '\'' << c.typed << '\'';
}

TEST(KeyName, SectionSignIsTheOneHighByte)
{
    const std::string name = KeyName(0xDF);
    EXPECT_EQ(name, "OEM8 (\xA7!)");
    EXPECT_EQ(name.size(), 9u);
    EXPECT_EQ(KeyCodeNamed(name), std::optional<uint32_t>(0xDF));
}

} // namespace

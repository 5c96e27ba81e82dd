// The command line: options before the first '+', each +COMMAND with its
// words as one console line, and every line that cannot be read refused
// with its reason.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lets a test write its words inline. The vector lives only for the call, while the views in it
// point at the caller's string literals.
CommandLine Parse(std::initializer_list<std::string_view> words)
{
    const std::vector<std::string_view> list(words);
    return ParseCommandLine(list);
}

TEST(CommandLine, OptionsAndConsoleLinesReadAsWritten)
{
    // "Left Shift" is a single word with a space inside; it is joined into the console line as it
    // is, without quotes.
    const CommandLine line =
        Parse({"--data", "/opt/game", "+set", "kSprint", "Left Shift", "+exec", "tour", "+loadmap", "playground"});
    // Stops the test here if the line was refused, so the checks below do not compare the fields
    // of a failed parse.
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.dataFolder, "/opt/game");
    EXPECT_EQ(line.consoleLines, (std::vector<std::wstring>{L"set kSprint Left Shift", L"exec tour", L"loadmap playground"}));
    EXPECT_EQ(Parse({"--data=here"}).dataFolder, "here");
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);
    EXPECT_EQ(Parse({}).consoleLines.size(), 0u);
    EXPECT_EQ(Parse({"+echo", "--data", "x"}).consoleLines, std::vector<std::wstring>{L"echo --data x"})
        << "after a '+' every word is the command's";
    // The two bytes C3 A9 are UTF-8 for one character, U+00E9, so the wide line must hold one
    // character there, not two.
    EXPECT_EQ(Parse({"+echo", "caf\xC3\xA9"}).consoleLines, std::vector<std::wstring>{L"echo caf\u00E9"});
}

TEST(CommandLine, WhatCannotBeReadIsRefusedWithItsReason)
{
    // Each case pairs the words with a piece of the expected error. An empty folder is refused in
    // both spellings but with different reasons, and control characters are tried both in an
    // argument and in the command word itself.
    const std::pair<std::vector<std::string_view>, const char*> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"map.map"}, "unexpected word 'map.map'"},
        {{"--data"}, "--data needs a folder"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--data="}, "unknown option '--data='"},
        {{"+"}, "a '+' without a command"},
        {{"+echo", "two\nlines"}, "control character"},
        {{"+echo\rquit"}, "control character"},
    };
    for (const auto& [words, reason] : cases) {
        const CommandLine line = ParseCommandLine(words);
        // Looks for the reason anywhere in the error, so the text around it may change freely; an
        // accepted line has no reason in it and fails here.
        EXPECT_NE(line.error.find(reason), std::string::npos) << reason << ": " << line.error;
    }
    EXPECT_NE(UsageText().find("--data DIR"), std::string::npos);
    // Only the start is compared, so a new version number does not break the test.
    EXPECT_TRUE(VersionText().starts_with("veltrane "));
}

} // namespace

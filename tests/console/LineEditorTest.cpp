// The console's line editor: keys with the character messages the platform
// queues behind them, history, completion and submission.
#include "config/Settings.h"
#include "console/ConsoleDisplay.h"
#include "console/DevConsole.h"
#include "core/VirtualKeys.h"
#include "support/ConsoleLinks.h"
#include "world/SpawnRegistry.h"
#include "world/WorldState.h"
#include "world/Spawning.h"

#include <gtest/gtest.h>

namespace {

// Plays keys into the console and reads back its input, cursor, history, scroll and output. Nearly
// everything goes through Press, which posts a key's characters, hands the key to OnKeyDown along
// with the queue, and then runs whatever was submitted. That order is needed: OnKeyDown looks for
// the characters in the queue, and a line entered with Enter has no reply until RunSubmitted has
// run. Two tables cover editing and Tab completion, and the single tests cover the state that
// lasts over several keys.
struct Key {
    VirtualKey code;
    // Empty for keys such as the arrows. Backspace, Enter, Tab and Escape do bring control
    // characters, which must not end up in the line.
    std::wstring characters; // the WM_CHAR messages it produced
};

class LineEditor : public testing::Test {
protected:
    // The spawnable ids completion offers; no physics world is needed to
    // edit a line.
    void SetUp() override
    {
        // The order of registration shows in the results: completion lists 'test' before 'cube'.
        RegisterSpawnable(world.spawnRegistry, L"test", &SpawnBuiltinObject);
        RegisterSpawnable(world.spawnRegistry, L"cube", &SpawnBuiltinObject);
        console.enabled = true;
        console.open = true;
    }

    // A frame of the console's update: the slide, the wheel, the reset of a
    // closed console.
    void Update(float wheelDelta = 0.0f) { AdvanceConsole(console, 0.0, wheelDelta); }

    // Returns with the key fully dealt with, including the reply of a command that it submitted,
    // so tests can check the output right away.
    void Press(const Key& key)
    {
        // Posted ahead of the OnKeyDown call, which takes them from the queue; posted later, they
        // would miss their key.
        for (wchar_t c : key.characters) {
            Message character;
            character.message = WM_CHAR;
            character.wParam = static_cast<uint64_t>(c);
            messages.Post(character);
        }
        Message keyDown;
        keyDown.message = WM_KEYDOWN;
        keyDown.wParam = key.code;
        console.OnKeyDown(keyDown, messages, settings.kDevConsole, links.commands);
        console.RunSubmitted(links.commands, kMaxConsoleLinesPerFrame); // the frame's command phase
    }

    // Sends every character under the code of the A key, blanks included, because the queued
    // character decides what is inserted and not the key code.
    void Type(std::wstring_view text)
    {
        for (wchar_t c : text)
            Press({VirtualKeyLetter('A'), std::wstring(1, c)});
    }

    WorldState world;
    MessageQueue messages;
    // Set in the initialiser rather than in SetUp, so that latchedSettings, declared next, copies
    // settings with the console key already in place.
    Settings settings = [] {
        Settings s;
        s.kDevConsole = VK_OEM_3;
        return s;
    }();
    Settings latchedSettings = settings;
    DevConsole console;
    ConsoleLinks links{console, world, messages, settings, latchedSettings};
};

struct EditCase {
    const char* name;
    std::vector<Key> keys;
    std::wstring input;
    // A position between characters, from 0 before the first to input.size() after the last.
    int32_t cursor;
};

// Takes WithParamInterface and not TestWithParam, since LineEditor already derives from
// testing::Test and a second such base would be ambiguous.
class EditCases : public LineEditor, public testing::WithParamInterface<EditCase> {};

TEST_P(EditCases, KeysEditTheLine)
{
    for (const Key& key : GetParam().keys)
        Press(key);
    EXPECT_EQ(console.input, GetParam().input);
    EXPECT_EQ(console.cursor, GetParam().cursor);
}

const Key kA{VirtualKeyLetter('A'), L"a"};
const Key kB{VirtualKeyLetter('B'), L"b"};
const Key kLeft{VK_LEFT, L""};
const Key kRight{VK_RIGHT, L""};

// In 'insert_before_the_caret', 'a' moves the caret to 1, Left to 0, and 'b' goes in at 0, giving
// 'ba' with the caret at 1. In 'delete_at_the_caret', two Lefts bring it from 2 to 0, and Delete
// removes the 'a' behind it without moving it. Keys at either end of the line must leave both text
// and caret alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditCases,
    testing::Values(EditCase{"typing", {kA, kB}, L"ab", 2},
                    EditCase{"insert_before_the_caret", {kA, kLeft, kB}, L"ba", 1},
                    EditCase{"backspace", {kA, kB, {VK_BACK, L"\b"}}, L"a", 1},
                    EditCase{"backspace_at_zero_changes_nothing", {kA, kLeft, {VK_BACK, L"\b"}}, L"a", 0},
                    EditCase{"delete_at_the_caret", {kA, kB, kLeft, kLeft, {VK_DELETE, L""}}, L"b", 0},
                    EditCase{"delete_at_the_end_changes_nothing", {kA, {VK_DELETE, L""}}, L"a", 1},
                    EditCase{"left_stops_at_zero_right_at_the_end", {kA, kLeft, kLeft, kRight, kRight}, L"a", 1},
                    EditCase{"home_then_typing_inserts_at_the_start", {kA, {VK_HOME, L""}, kB}, L"ba", 1},
                    EditCase{"end_after_home", {kA, kB, {VK_HOME, L""}, {VK_END, L""}}, L"ab", 2},
                    EditCase{"latin_e_acute_233_refused", {{VirtualKeyLetter('E'), std::wstring(1, wchar_t(233))}}, L"", 0},
                    EditCase{"cyrillic_accepted", {{VirtualKeyLetter('F'), L"\u0436"}}, L"\u0436", 1},
                    EditCase{"tab_and_escape_insert_nothing", {{VK_TAB, L"\t"}, {VK_ESCAPE, std::wstring(1, wchar_t(27))}}, L"", 0},
                    EditCase{"console_key_types_nothing", {kA, {VK_OEM_3, L"`"}}, L"a", 1}),
    [](const testing::TestParamInfo<EditCase>& testInfo) { return std::string(testInfo.param.name); });

// The table row for this key checks only the line; here the queue counts as well, since a
// character left in it could still be typed later.
TEST_F(LineEditor, ConsoleKeyTakesItsOwnCharacterAndTypesNothing)
{
    Press({VK_OEM_3, L"`"});
    EXPECT_EQ(messages.Peek(), nullptr) << "the intake would type the console key's character";
    EXPECT_EQ(console.input, L"");
}

TEST_F(LineEditor, CharactersWithoutAKeyDownAreTypedUnderTheSameRule)
{
    Type(L"ab");
    // Puts the caret at 1, between 'a' and 'b', so the characters below must be inserted rather
    // than appended.
    Press({VK_LEFT, L""});
    // Of the six characters three are accepted, moving the caret from 1 to 4. The emoji counts as
    // one, which holds where wchar_t is 32 bits wide.
    for (const wchar_t c : std::wstring(L"\u00fc\u041f\U0001F600x\r\t")) {
        Message character;
        character.message = WM_CHAR;
        character.wParam = static_cast<uint64_t>(c);
        console.OnCharacter(character);
    }
    EXPECT_EQ(console.input, L"a\u041f\U0001F600xb"); // u-umlaut (252), CR and Tab refused as typed keys are
    EXPECT_EQ(console.cursor, 4);
}

TEST_F(LineEditor, BlankOnlyLineIsNotSubmitted)
{
    Type(L"   ");
    Press({VK_RETURN, L"\r"});
    // Enter does not clear the refused line either; the blanks stay to be edited.
    EXPECT_EQ(console.input, L"   ");
    EXPECT_TRUE(console.history.empty());
}

TEST_F(LineEditor, SubmissionKeepsBlanksEchoesAndResets)
{
    // The output is counted from here, so the checks do not depend on what the console held
    // before.
    const size_t lines = console.lines.size();
    Type(L"  remove");
    Press({VK_RETURN, L"\r"});
    ASSERT_EQ(console.history.size(), 1u);
    EXPECT_EQ(console.history[0], L"  remove");
    ASSERT_EQ(console.lines.size(), lines + 2);
    // Three blanks follow the '>>': one belongs to the echo and two were typed.
    EXPECT_TRUE(console.lines[lines].ends_with(L"&#05>>   remove"));
    EXPECT_TRUE(console.lines[lines + 1].ends_with(L"&#00I haven't implemented this command yet..."));
    EXPECT_EQ(console.input, L"");
    EXPECT_EQ(console.cursor, 0);
    // One past the newest entry, so that the next Up gives the line just submitted.
    EXPECT_EQ(console.historyIndex, 1);
}

// The three lines take indices 0 to 2 and the index starts at 3. Up goes to 2, 1 and 0, then wraps
// to 2; Down from 2 wraps to 0.
TEST_F(LineEditor, HistoryWrapsBothWays)
{
    for (std::wstring_view line : {L"help", L"save", L"load"}) {
        Type(line);
        Press({VK_RETURN, L"\r"});
    }
    Press({VK_UP, L""});
    EXPECT_EQ(console.input, L"load");
    EXPECT_EQ(console.cursor, 4);
    Press({VK_UP, L""});
    EXPECT_EQ(console.input, L"save");
    Press({VK_UP, L""});
    Press({VK_UP, L""}); // from the oldest to the newest
    EXPECT_EQ(console.input, L"load");
    Press({VK_DOWN, L""}); // from the newest to the oldest
    EXPECT_EQ(console.input, L"help");
    EXPECT_EQ(console.historyIndex, 0);
}

TEST_F(LineEditor, TheHistoryKeepsItsNewestLinesWithinItsCharacterLimit)
{
    const Key enter{VK_RETURN, L"\r"};
    for (int i = 0; i < 250; ++i) { // 2.5 million characters, 2.5 times the limit
        // Sets the line directly instead of pressing millions of keys, so only Enter goes through
        // the editor. The number makes each line recognisable, and each is 10,002 to 10,004
        // characters long.
        console.input = L"x" + std::to_wstring(i) + std::wstring(10000, L'x');
        Press(enter);
    }
    EXPECT_LE(console.historyCharacters, kHistoryCharacterLimit);
    size_t held = 0;
    for (const std::wstring& line : console.history)
        held += line.size();
    // The running total must match the lines really held, after additions and removals alike; if
    // it drifted, staying under the limit would prove nothing.
    EXPECT_EQ(console.historyCharacters, held);
    EXPECT_LT(console.history.size(), 250u);
    Press({VK_UP, L""});
    EXPECT_EQ(console.input.substr(0, 4), L"x249") << "Up still gives the newest line";
}

TEST_F(LineEditor, ClosingAndReopeningClearsTheLine)
{
    Type(L"spawn");
    console.open = false;
    // The reset happens in the update of a frame in which the console is closed, so this call has
    // to come between closing and reopening.
    Update();
    console.open = true;
    EXPECT_EQ(console.input, L"");
    EXPECT_EQ(console.cursor, 0);
}

struct CompletionCase {
    const char* name;
    std::wstring typed;
    std::wstring input;      // after Tab
    // Each candidate is followed by two blanks, the last one too.
    std::wstring listedLine; // the candidates line, or empty
};

class Completion : public LineEditor, public testing::WithParamInterface<CompletionCase> {};

TEST_P(Completion, TabCompletesCommandsObjectIdsAndSettings)
{
    Type(GetParam().typed);
    // Counted after typing, so a difference below comes from Tab alone.
    const size_t lines = console.lines.size();
    Press({VK_TAB, L"\t"});
    EXPECT_EQ(console.input, GetParam().input);
    EXPECT_EQ(console.cursor, static_cast<int32_t>(GetParam().input.size()));
    if (GetParam().listedLine.empty()) {
        EXPECT_EQ(console.lines.size(), lines);
    } else {
        ASSERT_EQ(console.lines.size(), lines + 1);
        EXPECT_TRUE(console.lines.back().ends_with(GetParam().listedLine));
    }
}

// A single match is completed with a blank after it, ready for the next word. Several matches
// extend the line only as far as they agree and are listed: 'co' becomes 'con' for connect and
// condump, while 're' cannot grow. Settings match in any case and take their own spelling, so
// 'invertm' turns into 'InvertMouse'. In the first word commands are listed ahead of settings.
INSTANTIATE_TEST_SUITE_P(
    Tab, Completion,
    testing::Values(CompletionCase{"unique_command", L"sp", L"spawn ", L""},
                    CompletionCase{"several_commands", L"co", L"con", L"&#00connect  condump  "},
                    CompletionCase{"no_match", L"xyz", L"xyz", L""},
                    CompletionCase{"object_id", L"spawn c", L"spawn cube ", L""},
                    CompletionCase{"all_object_ids", L"spawn ", L"spawn ", L"&#00test  cube  "},
                    CompletionCase{"nothing_after_the_id", L"spawn cube 2", L"spawn cube 2", L""},
                    CompletionCase{"setting_after_set_case_ignored", L"set mast", L"set MasterVolume ", L""},
                    CompletionCase{"settings_after_reset", L"reset invertm", L"reset InvertMouse",
                                   L"&#00InvertMouseXAxis  InvertMouseYAxis  "},
                    CompletionCase{"setting_alone", L"shadr", L"ShadResolution ", L""},
                    CompletionCase{"commands_and_settings_alone", L"re", L"re",
                                   L"&#00reset  remove  ResolutionX  ResolutionY  Reflections  RenderDistance1  RenderDistance2  "}),
    [](const testing::TestParamInfo<CompletionCase>& testInfo) { return std::string(testInfo.param.name); });

// The scroll is the index of the top line in view. With fifty lines it starts at 30, Page Up takes
// it to 10 and Page Down back to 30, where the second Page Down stops. The wheel then gives 27.
TEST_F(LineEditor, PageKeysAndTheWheelScrollBackAndANewLineReturns)
{
    for (int i = 0; i < 50; ++i)
        console.AddLine(LineKind::Progress, L"line\n");
    const float newest = static_cast<float>(console.lines.size() - 20);
    EXPECT_EQ(console.scroll, newest);
    Press({VK_PRIOR, L""});
    EXPECT_EQ(console.scroll, newest - 20);
    Press({VK_NEXT, L""});
    Press({VK_NEXT, L""});
    EXPECT_EQ(console.scroll, newest) << "not past the newest line";
    Update(120); // one notch away from the user: back three lines
    EXPECT_EQ(console.scroll, newest - 3);
    console.AddLine(LineKind::Progress, L"new\n");
    // The new line brings the view from 27 to 31, the new bottom, and not just one line further to
    // 28.
    EXPECT_EQ(console.scroll, newest + 1);
}

} // namespace

// The setting commands against config.ini's own reading: set, reset, a
// key's name alone, cvarlist, bind and unbind, and exec's scripts.
#include "config/SettingTable.h"
#include "config/Settings.h"
#include "console/DevConsole.h"
#include "core/TextEncoding.h"
#include "diagnostics/Diagnostics.h"
#include "support/ConsoleLinks.h"
#include "support/ScratchFolder.h"
#include "support/SettingsFixture.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// A console over the starting world with config.ini's defaults, in a
// scratch folder for the files it reads and writes.
class SettingCommands : public testing::Test {
protected:
    // The body runs after all the members below are built, so links already exists when StartWorld
    // fills the world.
    SettingCommands()
    {
        StartWorld(world, diagnostics);
        std::filesystem::create_directory(kScriptFolder);
    }

    // Runs the line and every script line it queued; the output after its
    // echo.
    std::vector<std::wstring> Run(const std::wstring& line)
    {
        // Index of the line that will echo the typed one, taken before anything is submitted. It
        // marks the right place only as long as the console drops no old lines during the run.
        const size_t from = console.lines.size();
        console.submitted.push_back({line, 0});
        // One call runs a limited number of lines, and an exec among them queues more, so the
        // queue is drained in a loop. A command that kept queuing lines without end would hang the
        // test here.
        while (!console.submitted.empty())
            console.RunSubmitted(links.commands, kMaxConsoleLinesPerFrame);
        // from + 1 skips the echo. If nothing at all was printed, from + 1 would lie past the end,
        // so min brings it back and the result is empty.
        return {console.lines.begin() + static_cast<std::ptrdiff_t>(std::min(from + 1, console.lines.size())),
                console.lines.end()};
    }

    // An empty console gives an empty text, so a check on it fails plainly instead of calling
    // back() on an empty container.
    std::wstring LastLine() const { return console.lines.empty() ? L"" : console.lines.back(); }

    ScratchFolder folder;
    Diagnostics diagnostics;
    WorldState world;
    MessageQueue messages;
    DevConsole console;
    // The values in use. Commands write here at once, except for keys that wait for vid_restart.
    Settings settings = SettingsFrom("");
    // The values as stored, which take each accepted change, display keys included. Copied from
    // settings, so it has to be declared after it.
    Settings latchedSettings = settings;
    // Built from the members above, so it stays last: members are constructed in the order they
    // are declared.
    ConsoleLinks links{console, world, messages, settings, latchedSettings};
};

// Texts for each kind of reading, the file's oddities included: text after
// the number, signs, bytes past 255, saturation, hex, exponents.
std::vector<std::string> TextsFor(Reading reading)
{
    switch (reading) {
    case Reading::Integer:
        return {"0", "1", "2", "255", "300", "-1", "7abc", "+4", "99999999999", "1024"};
    case Reading::Size:
        return {"0", "640", "-3", "1e3", "99999999999"};
    case Reading::Number:
        return {"0.25", "-3", "1e3", ".5x", "2", "0"};
    case Reading::KeyCode:
        return {"0x41", "65", "0XA0", "-1", "0x7FFFFFFFFF", "32 extra"};
    }
    // Reached only by a reading without a case above. Its keys would get no texts and so go
    // uncompared.
    return {};
}

TEST_F(SettingCommands, EveryKeySetInTheConsoleStoresWhatConfigIniStores)
{
    // Counts the comparisons, since loops over an empty table would pass without checking
    // anything.
    size_t compared = 0;
    for (const SettingSpec& spec : SettingTable()) {
        for (const std::string& text : TextsFor(spec.reading)) {
            const Settings fromFile = SettingsFrom("[" + std::string(spec.section) + "]\n" + spec.key + "=" + text + "\n");
            // Both sets go back to the defaults for each text, so that a value left by the
            // previous one cannot pass for this one's result.
            latchedSettings = settings = SettingsFrom("");
            Run(L"set " + FromUtf8(spec.key) + L" " + FromUtf8(text));
            // The formatted texts come first because a failure then prints both values;
            // SameSetting only answers yes or no.
            EXPECT_EQ(FormatSetting(latchedSettings, spec), FormatSetting(fromFile, spec)) << spec.key << "=" << text;
            EXPECT_TRUE(SameSetting(latchedSettings, fromFile, spec)) << spec.key << "=" << text;
            const bool inUse = spec.takes != Takes::AtVidRestart;
            // A display key leaves the live set at its default, which equals the file's value only
            // when the file asks for the default. ShadKind defaults to 0, so a file value of 1
            // must differ from the live set while 0 must match it.
            EXPECT_EQ(SameSetting(settings, fromFile, spec), inUse || SameSetting(SettingsFrom(""), fromFile, spec))
                << spec.key << "=" << text << ": display keys wait for vid_restart";
            ++compared;
        }
    }
    // A key gets at most ten texts, so passing 300 takes at least 31 keys.
    EXPECT_GT(compared, 300u);
}

TEST_F(SettingCommands, ByteWrapsSizeFallsBackAndEachSaysSo)
{
    Run(L"set Difficulty 300");
    // One byte keeps 300 modulo 256, which is 44.
    EXPECT_EQ(settings.Difficulty, 44);
    // The warning is the line before last here, as one more line follows it. For the volumes
    // below, warning and new value share the last line.
    EXPECT_TRUE(console.lines[console.lines.size() - 2].ends_with(
        L"&#03Difficulty keeps 0 to 255: 300 is stored as 44, as config.ini would store it"));

    // A volume keeps 0 to 100: past it, the nearest end (-5 was stored as 251
    // and played at full volume).
    for (const auto& [typed, kept] : {std::pair{L"300", 100}, {L"-5", 0}, {L"101", 100}}) {
        Run(std::wstring(L"set MasterVolume ") + typed);
        EXPECT_EQ(settings.MasterVolume, kept) << ToUtf8(typed);
        EXPECT_TRUE(LastLine().ends_with(std::wstring(L"&#03MasterVolume keeps 0 to 100: ") + typed + L" is read as " +
                                         std::to_wstring(kept) + L"... &#01MasterVolume = " + std::to_wstring(kept)))
            << ToUtf8(LastLine()) << ": the mix reads the volumes every frame";
    }

    Run(L"set DialogueVolume 20");
    EXPECT_TRUE(LastLine().ends_with(L"&#01DialogueVolume = 20 (stored; nothing uses it yet)")) << "no voices yet";

    Run(L"set WindowWidth 0");
    EXPECT_EQ(latchedSettings.WindowWidth, SettingsFrom("").WindowWidth);
    // The search stops at the equals sign, leaving out the width itself; the next check covers the
    // end of the line.
    EXPECT_TRUE(LastLine().find(L"&#03window width cannot be 0! defaulting to desktop resolution... &#01WindowWidth = ") !=
                std::wstring::npos) << ToUtf8(LastLine());
    EXPECT_TRUE(LastLine().ends_with(L"(vid_restart applies it)"));
}

struct RefusedCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::wstring line;
    // The end of the reply without its &#03 mark, which the test puts in front.
    std::wstring reply;
};

class RefusedSettings : public SettingCommands, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSettings, SayWhyAndChangeNothing)
{
    // Copies taken before the line runs. All settings are compared afterwards, so a refused line
    // that altered some other key would show too.
    const Settings liveBefore = settings, latchedBefore = latchedSettings;
    Run(GetParam().line);
    EXPECT_TRUE(LastLine().ends_with(L"&#03" + GetParam().reply)) << ToUtf8(LastLine());
    for (const SettingSpec& spec : SettingTable()) {
        EXPECT_TRUE(SameSetting(settings, liveBefore, spec)) << spec.key;
        EXPECT_TRUE(SameSetting(latchedSettings, latchedBefore, spec)) << spec.key;
    }
    // An accepted set adds an entry here, so an empty list means no change was announced.
    EXPECT_TRUE(links.changed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedSettings,
    testing::Values(
        RefusedCase{"not_finite", L"set mSensibility nan", L"Cannot set mSensibility to 'nan': mSensibility must be a finite number"},
        RefusedCase{"infinite", L"xSensibility -inf", L"Cannot set xSensibility to '-inf': xSensibility must be a finite number"},
        RefusedCase{"no_number", L"set Debug abc", L"Cannot set Debug to 'abc': Debug takes a whole number"},
        RefusedCase{"no_key_code", L"set kJump space", L"Cannot set kJump to 'space': kJump takes a key code (decimal or 0x..)"},
        RefusedCase{"no_size", L"set WindowWidth wide", L"Cannot set WindowWidth to 'wide': WindowWidth takes a whole number"},
        RefusedCase{"unknown_name", L"set Volume 3", L"Unknown setting 'Volume' (cvarlist lists them)"},
        RefusedCase{"no_value", L"set Debug", L"Usage: set NAME VALUE (cvarlist lists the names)"},
        RefusedCase{"reset_unknown", L"reset nothing", L"Unknown setting 'nothing' (cvarlist lists them)"},
        RefusedCase{"unknown_key", L"bind Hyper kJump", L"Unknown key 'Hyper' (a key name such as W or Left Shift, or a code 0x01 to 0xFF)"},
        RefusedCase{"key_code_out_of_range", L"bind 0x100 kJump", L"Unknown key '0x100' (a key name such as W or Left Shift, or a code 0x01 to 0xFF)"},
        RefusedCase{"unknown_action", L"bind W kFly", L"Unknown action 'kFly' (bindlist lists the actions)"},
        RefusedCase{"setting_not_an_action", L"bind W Debug", L"Unknown action 'Debug' (bindlist lists the actions)"},
        RefusedCase{"unbind_unbound", L"unbind F9", L"F9 is not bound"},
        // A key name of the table's one non-ASCII character, found by the fuzzer.
        RefusedCase{"unbind_section_sign_key", L"unbind 0xdF", L"OEM8 (\u00A7!) is not bound"},
        // Replies quote what was typed as it was, even what UTF-8 cannot hold.
        RefusedCase{"key_quoted_as_typed", L"unbind x" + std::wstring(1, wchar_t{0xDFFF}),
                    L"Unknown key 'x" + std::wstring(1, wchar_t{0xDFFF}) + L"'"},
        RefusedCase{"value_quoted_as_typed", L"set Debug " + std::wstring(1, wchar_t{0xDFFF}),
                    L"Cannot set Debug to '" + std::wstring(1, wchar_t{0xDFFF}) + L"': Debug takes a whole number"}),
    [](const testing::TestParamInfo<RefusedCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SettingCommands, NameAloneShowsValueAndDefaultAndResetRestoresIt)
{
    Run(L"set mSensibility 1.25");
    EXPECT_EQ(settings.mSensibility, 1.25f) << "look speed takes effect at once";
    // Asserted, since the next line reads the first entry.
    ASSERT_EQ(links.changed.size(), 1u);
    EXPECT_EQ(links.changed[0]->key, std::string("mSensibility"));
    // The name is found whatever its case, and the reply spells it as the table does.
    Run(L"MSENSIBILITY");
    EXPECT_TRUE(LastLine().ends_with(L"&#00mSensibility is 1.25 (default 0.5)"));
    Run(L"reset mSensibility");
    EXPECT_EQ(settings.mSensibility, 0.5f);

    Run(L"set ShadKind 1");
    EXPECT_EQ(settings.ShadKind, 0) << "display keys wait for vid_restart";
    EXPECT_EQ(latchedSettings.ShadKind, 1);
    // The stored value, 1, is reported first; the one still in use, 0, is added because the two
    // differ.
    Run(L"ShadKind");
    EXPECT_TRUE(LastLine().ends_with(L"&#00ShadKind is 1 (default 0); in use until vid_restart: 0"));
    Run(L"ShadKind 0");
    EXPECT_EQ(latchedSettings.ShadKind, 0) << "NAME VALUE sets as set does";
}

TEST_F(SettingCommands, CvarListFiltersByPrefixCaseIgnored)
{
    const std::vector<std::wstring> all = Run(L"cvarlist");
    // The last line is the total, not a setting.
    EXPECT_TRUE(all.back().ends_with(std::to_wstring(SettingTable().size()) + L" settings"));
    const std::vector<std::wstring> inverts = Run(L"cvarlist invert");
    // Four settings and the total line. Asserted because the lines are indexed next.
    ASSERT_EQ(inverts.size(), 5u);
    EXPECT_TRUE(inverts[0].ends_with(L"[controls] InvertMouseXAxis 0 (default 0)"));
    EXPECT_TRUE(inverts.back().ends_with(L"4 settings"));
}

TEST_F(SettingCommands, BindingAKeyBoundElsewhereMovesItAndUnbindFreesIt)
{
    // The key's name may hold a space: the last word is the action and the words before it are the
    // key.
    Run(L"bind Left Shift kJump");
    EXPECT_EQ(settings.kJump, 0xA0);
    EXPECT_EQ(settings.kSprint, 0) << "the key left kSprint";
    // A key can be given by its code as well. Taking 0x57 for kBackward leaves kForward at 0,
    // which means unbound.
    Run(L"bind 0x57 kBackward");
    EXPECT_EQ(settings.kBackward, 0x57);
    EXPECT_EQ(settings.kForward, 0);
    Run(L"bind space kForward");
    EXPECT_EQ(settings.kForward, 0x20);
    EXPECT_EQ(settings.kJump, 0xA0) << "kJump keeps Left Shift";
    const std::vector<std::wstring> list = Run(L"bindlist");
    ASSERT_EQ(list.size(), 10u);
    EXPECT_TRUE(list[0].ends_with(L"kForward Space 0x20"));
    // An action without a key keeps its place in the list.
    EXPECT_TRUE(list[4].ends_with(L"kSprint (unbound) 0x00"));
    Run(L"unbind left shift");
    EXPECT_EQ(settings.kJump, 0);
    // Unbinding clears the stored set as well as the live one.
    EXPECT_EQ(latchedSettings.kJump, 0);
}

struct ScriptCase {
    const char* name;
    std::string script; // Scripts/s.cfg
    // Carries its own colour mark, unlike RefusedCase's reply, because scripts may end in success
    // or in a warning.
    std::wstring reply; // the last line after `exec s`
};

class Scripts : public SettingCommands, public testing::WithParamInterface<ScriptCase> {};

TEST_P(Scripts, RunWholeOrNotAtAll)
{
    folder.Write("Scripts/s.cfg", GetParam().script);
    folder.Write("Scripts/inner.cfg", "echo inner\nset FXVolume 7\n");
    // The refused scripts over a size limit begin with "spawn cube", so running even their first
    // line would raise this count.
    const size_t entities = world.entityList.size();
    Run(L"exec s");
    EXPECT_TRUE(LastLine().ends_with(GetParam().reply)) << ToUtf8(LastLine());
    // The script that execs itself does echo at its outer levels before the refusal. It spawns
    // nothing, so the count holds there too.
    if (GetParam().reply.starts_with(L"&#03Could not run")) {
        EXPECT_EQ(world.entityList.size(), entities) << "nothing of a refused script ran";
    }
}

// Each oversized script breaks just the limit it names. The million newlines come to 1000011
// bytes, under the 1048576 allowed, so the line count refuses them; the long echo line makes
// 1000017 bytes and is refused for its length. In the first case a carriage return left on "done"
// would fail the match.
INSTANTIATE_TEST_SUITE_P(
    Exec, Scripts,
    testing::Values(
        ScriptCase{"lines_comments_and_crlf", "; a comment\r\n// another\r\n\r\n  spawn cube 2\r\necho done\r\n", L"&#00done"},
        ScriptCase{"nested", "exec inner\necho after\n", L"&#00after"},
        ScriptCase{"exec_itself", "echo again\nexec s\n",
                   L"&#03Could not run Scripts/s.cfg: scripts nested deeper than 16"},
        ScriptCase{"a_million_lines", "spawn cube\n" + std::string(1000000, '\n'),
                   L"&#03Could not run Scripts/s.cfg: more than 65536 lines"},
        ScriptCase{"a_line_of_a_megabyte", "spawn cube\necho " + std::string(1000000, 'x') + "\n",
                   L"&#03Could not run Scripts/s.cfg: line 2 is longer than 4096 characters"},
        ScriptCase{"bigger_than_a_script_can_be", "spawn cube\n" + std::string(2000000, ';'),
                   L"&#03Could not run Scripts/s.cfg: larger than 1048576 bytes"}),
    [](const testing::TestParamInfo<ScriptCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SettingCommands, ExecRunsNestedScriptsInOrderWithoutEchoingTheirLines)
{
    folder.Write("Scripts/outer.cfg", "echo one\nexec inner\necho three\n");
    folder.Write("Scripts/inner.cfg", "echo two\nset FXVolume 7\n");
    const std::vector<std::wstring> out = Run(L"exec outer");
    // Four lines of output for five script lines: "exec inner" prints nothing itself, and no
    // script line is echoed.
    ASSERT_EQ(out.size(), 4u);
    // Four outputs follow the echo of the typed line, so it is fifth from the end.
    EXPECT_TRUE(console.lines[console.lines.size() - 5].ends_with(L"&#05>> exec outer"));
    EXPECT_TRUE(out[0].ends_with(L"one"));
    // The inner script's lines run before the rest of the outer one, not after it.
    EXPECT_TRUE(out[1].ends_with(L"two"));
    EXPECT_TRUE(out[2].ends_with(L"FXVolume = 7"));
    EXPECT_TRUE(out[3].ends_with(L"three"));
}

TEST_F(SettingCommands, ExecOfAMissingScriptOrABadNameIsAWarning)
{
    Run(L"exec absent");
    EXPECT_TRUE(LastLine().ends_with(L"&#03Could not run Scripts/absent.cfg: file not found")) << ToUtf8(LastLine());
    // Dots and slashes are not among a name's characters, so the reply is the usage and not "file
    // not found".
    Run(L"exec ../config");
    EXPECT_TRUE(LastLine().ends_with(L"&#03Usage: exec NAME (letters, digits, '-' and '_'), which runs Scripts/NAME.cfg"));
}

// Scripts that exec each other in a wide tree stop at the line budget
// rather than run for ever.
TEST_F(SettingCommands, ScriptsThatExecEachOtherWidelyStopAtTheBudget)
{
    std::string wide;
    // The depth limit of 16 alone would not end this soon, as each level multiplies the lines by
    // 5000. At 5000 lines an exec, twenty execs queue 100000 and the next one passes the budget.
    for (int i = 0; i < 5000; ++i)
        wide += "exec s\n";
    folder.Write("Scripts/s.cfg", wide);
    Run(L"exec s");
    EXPECT_TRUE(LastLine().find(L"scripts queued more than 100000 lines for one command") != std::wstring::npos)
        << ToUtf8(LastLine());
    // Run returns only once the queue is empty, so getting this far already shows that the scripts
    // stopped.
    EXPECT_TRUE(console.submitted.empty());
}

} // namespace

// The command interpreter on the real world with the commands start-up
// registers below the shell: replies, their kinds, the entities a line
// creates, the spawns it reports and the quit request.
#include "config/Settings.h"
#include "console/DevConsole.h"
#include "core/TextEncoding.h"
#include "support/ConsoleLinks.h"
#include "support/ScratchFolder.h"
#include "support/WorldFixture.h"
#include "world/Entity.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each row of the table hands one line straight to DevConsole::Execute, with no key handling, and
// reads the outcome back from the console's last output line, the world's entity count,
// links.spawned and the message queue. ConsoleOnWorld holds all of these side by side, so a
// command's effects land in objects the test can inspect. The tests after the table build the same
// fixture by hand and look at the console's own fields or at files in a scratch folder. Every test
// needs a new fixture, because spawned entities and spawn reports would otherwise carry over into
// its counts.
struct CommandCase {
    const char* name;
    // Reaches Execute exactly as written, so leading, trailing and repeated blanks are part of the
    // case.
    std::wstring line;
    std::wstring reply; // the last output line after the command, kind prefix included; empty: none
    size_t created;     // entities added
    // Whether the command leaves a WM_QUIT in the message queue.
    bool quits;
};

// A console over the starting world, linked as the shell links them.
struct ConsoleOnWorld {
    // The body runs after all members are built, so links is made from a world that StartWorld has
    // not yet filled.
    ConsoleOnWorld() { StartWorld(world, diagnostics); }

    Diagnostics diagnostics;
    WorldState world;
    MessageQueue messages;
    DevConsole console;
    Settings settings;
    Settings latchedSettings;
    // Declared last because it is built from the members above, which are initialised in order of
    // declaration; moved up, it would take objects not yet constructed.
    ConsoleLinks links{console, world, messages, settings, latchedSettings};
};

// gtest constructs this anew for each row, so the spawn report count and the queue start fresh for
// every line.
class Commands : public testing::TestWithParam<CommandCase>, protected ConsoleOnWorld {};

TEST_P(Commands, LineGivesItsReplyAndEffect)
{
    const CommandCase& c = GetParam();
    // Taken before the command, so that whatever StartWorld put into the world does not count as
    // created.
    const size_t entities = world.entityList.size();
    // A known last line tells a silent command from one that replied: after a blank line or quit,
    // the marker must still be the newest.
    console.AddLine(LineKind::Notable, L"marker\n");
    console.Execute(links.commands, c.line);
    // The check keeps back() off an empty vector should a command empty the output; the empty
    // string then fails both comparisons below, unlike the marker.
    const std::wstring last = console.lines.empty() ? L"" : console.lines.back();
    // Only the end is compared, since a stored line can hold more in front of the reply, such as
    // an unfinished segment that the reply was appended to.
    if (c.reply.empty())
        EXPECT_TRUE(last.ends_with(L"marker"));
    else
        EXPECT_TRUE(last.ends_with(c.reply)) << std::string(last.begin(), last.end());
    // Both sides are unsigned, so a command that removed entities would wrap to a huge number and
    // fail rather than pass as zero.
    EXPECT_EQ(world.entityList.size() - entities, c.created);
    // One report stands for the whole command, not for each object: 'spawn cube 1000' adds 1000
    // entities and still one report, and 'spawn test 2' adds none but reports too.
    EXPECT_EQ(links.spawned.size(), c.reply.starts_with(L"&#01Spawned") ? 1u : 0u) << "a spawn that confirmed is reported";
    Message message;
    bool quit = false;
    // Drains the whole queue, so WM_QUIT is found wherever it stands among other messages.
    while (messages.Take(message))
        quit = quit || message.message == WM_QUIT;
    EXPECT_EQ(quit, c.quits);
}

// A quantity is read as far as it is a number, so 2.5 spawns 2. The value 1001 breaks the limit,
// while 99999999999 gets a separate out-of-range reply. One or two coordinates are refused instead
// of being filled in, but words after the third are dropped. Coordinates are printed from floats,
// hence 1e38 appears as its nearest float, 99999996802856924650656260769173209088.
INSTANTIATE_TEST_SUITE_P(
    Lines, Commands,
    testing::Values(
        CommandCase{"spawn_alone", L"spawn", L"&#03Missing object ID after command 'spawn'", 0, false},
        CommandCase{"spawn_none", L"spawn none 3", L"&#03What are you trying to accomplish there?", 0, false},
        CommandCase{"spawn_nothing", L"spawn nothing", L"&#03What are you trying to accomplish there?", 0, false},
        CommandCase{"spawn_everything", L"spawn everything x", L"&#03You'll have to be more specific", 0, false},
        CommandCase{"quantity_not_a_number", L"spawn cube abc 1 2 3", L"&#03'abc' is not a valid quantity", 0, false},
        CommandCase{"quantity_out_of_range", L"spawn cube 99999999999", L"&#03'99999999999' is out of range", 0, false},
        CommandCase{"quantity_zero", L"spawn cube 0", L"&#03Spawn quantity cannot be less then 1", 0, false},
        CommandCase{"quantity_negative", L"spawn cube -2", L"&#03Spawn quantity cannot be less then 1", 0, false},
        CommandCase{"quantity_above_the_limit", L"spawn cube 1001", L"&#03Spawn quantity cannot be more than 1000", 0, false},
        CommandCase{"one_coordinate", L"spawn cube 2 1", L"&#03Unrecognized syntax: '1' - format is 'X Y Z'", 0, false},
        CommandCase{"two_coordinates", L"spawn cube 2 1 2", L"&#03Unrecognized syntax: '1 2' - format is 'X Y Z'", 0, false},
        CommandCase{"bad_coordinate", L"spawn cube 2 1 2 z", L"&#03Unrecognized syntax: '1 2 z' - format is 'X Y Z'", 0, false},
        CommandCase{"non_finite_coordinate", L"spawn cube 2 1 nan 3", L"&#03Unrecognized syntax: '1 nan 3' - format is 'X Y Z'", 0, false},
        CommandCase{"spawn_cube_at_the_player", L"spawn cube", L"&#01Spawned 1 'cube' at coordinates 1.000000 0.300000 -1.000000", 1, false},
        CommandCase{"quantity_text_after_the_number", L"spawn cube 2.5", L"&#01Spawned 2 'cube' at coordinates 1.000000 0.300000 -1.000000", 2, false},
        CommandCase{"quantity_at_the_limit", L"spawn cube 1000 0 50 0", L"&#01Spawned 1000 'cube' at coordinates 0.000000 50.000000 0.000000", 1000, false},
        CommandCase{"largest_coordinates", L"spawn cube 1 1e38 1e38 -3e38",
                    L"&#01Spawned 1 'cube' at coordinates 99999996802856924650656260769173209088.000000 "
                    L"99999996802856924650656260769173209088.000000 -300000000549775575777803994281145270272.000000",
                    1, false},
        CommandCase{"extra_words_ignored", L"spawn cube 2 1 2 3 junk", L"&#01Spawned 2 'cube' at coordinates 1.000000 2.000000 3.000000", 2, false},
        CommandCase{"test_factory", L"spawn test 2", L"&#01Spawned 2 'test' at coordinates 1.000000 0.300000 -1.000000", 0, false},
        CommandCase{"unregistered_id", L"spawn sphere", L"&#03Unrecognized object id: 'sphere'", 0, false},
        CommandCase{"command_is_case_sensitive", L"Spawn cube", L"&#03Unrecognized command: 'Spawn'", 0, false},
        CommandCase{"give_alone", L"give", L"&#03Missing object ID after command 'give'", 0, false},
        CommandCase{"give_sword", L"give sword", L"&#03Unrecognized object ID: 'sword'", 0, false},
        CommandCase{"remove", L"remove", L"&#00I haven't implemented this command yet...", 0, false},
        CommandCase{"help_on_a_command", L"help spawn", L"&#00spawn ID [QUANTITY [X Y Z]]: ids cube and test; 1 to 1000 at once, 20,000 over a run", 0, false},
        CommandCase{"help_on_nothing_known", L"help me", L"&#03No command or setting named 'me' (help lists the commands)", 0, false},
        CommandCase{"echo", L"echo  two   words ", L"&#00two words", 0, false},
        CommandCase{"connect", L"connect localhost", L"&#00I haven't implemented this command yet...", 0, false},
        CommandCase{"tab_is_part_of_a_word", L"help\tme", L"&#03Unrecognized command: 'help\tme'", 0, false},
        CommandCase{"blank_line", L"     ", L"", 0, false},
        CommandCase{"condump_alone", L"condump", L"&#03Usage: condump NAME [replace] (NAME of letters, digits, '-' and '_'), which writes NAME.txt", 0, false},
        CommandCase{"condump_a_path", L"condump ../log", L"&#03Usage: condump NAME [replace] (NAME of letters, digits, '-' and '_'), which writes NAME.txt", 0, false},
        CommandCase{"condump_two_names", L"condump a b", L"&#03Usage: condump NAME [replace] (NAME of letters, digits, '-' and '_'), which writes NAME.txt", 0, false},
        CommandCase{"quit", L"quit", L"", 0, true},
        CommandCase{"exit_with_blanks", L"  exit  now", L"", 0, true}),
    [](const testing::TestParamInfo<CommandCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(CommandsClear, ClsWithBlanksEmptiesTheOutputButNotPendingOrHistory)
{
    ConsoleOnWorld linked;
    DevConsole& console = linked.console;
    // The scroll follows the newest lines at lines.size() - 20, so thirty lines move it off zero
    // and the zero expected below shows a real reset.
    for (int i = 0; i < 30; ++i)
        console.AddLine(LineKind::Progress, L"line\n");
    // Without a newline the text stays in pending and never enters lines, which is why cls leaves
    // it standing.
    console.AddLine(LineKind::Progress, L"unfinished");
    // Put in by hand because the test skips the key handling; a size of one afterwards shows that
    // Execute neither cleared the history nor added to it.
    console.history.push_back(L"cls");
    console.Execute(linked.links.commands, L"  cls  ");
    EXPECT_TRUE(console.lines.empty());
    EXPECT_EQ(console.scroll, 0.0f);
    EXPECT_TRUE(console.pending.ends_with(L"&#00unfinished"));
    EXPECT_EQ(console.history.size(), 1u);
}

// condump writes what the console shows, colour codes left out, as UTF-8,
// the unfinished line last; a file it cannot write is a warning.
TEST(CommandsCapture, CondumpWritesThePlainOutput)
{
    // Acts as the current folder while it lives: condump is given a bare name, and Read finds the
    // file here.
    ScratchFolder folder;
    ConsoleOnWorld linked;
    DevConsole& console = linked.console;
    // Neither '&#2' nor '&#09' is a valid kind code, so both must survive as text while the real
    // codes are stripped.
    console.AddLine(LineKind::Warning, L"Grüße &#2 &#09 kept\n");
    // Two segments of different kinds form one line, because only the second ends in a newline;
    // the dump joins them as 'Loading... done!'.
    console.AddLine(LineKind::Progress, L"Loading...");
    console.AddLine(LineKind::Completion, L" done!\n");
    console.AddLine(LineKind::Notable, L"pending");
    console.Execute(linked.links.commands, L"condump session-1");
    EXPECT_EQ(folder.Read("session-1.txt"), "Grüße &#2 &#09 kept\nLoading... done!\npending\n");
    // The reply does not start a new line. It completes the unfinished one, so that line changes
    // kind from 05 to 01 in the middle.
    EXPECT_TRUE(console.lines.back().ends_with(L"&#05pending&#01Console output written to session-1.txt"));

}

// condump never writes over the log, a link, a folder or a special file, and
// over an earlier file only when told to replace it.
TEST(CommandsCapture, CondumpWritesOverNothingItDoesNotOwn)
{
    ScratchFolder folder;
    folder.Write("log.txt", "the log");
    folder.Write("old.txt", "an old dump");
    folder.Write("outside", "keep");
    // Points at a file that exists, so a write that followed the link would change 'outside' and
    // show up in the check at the end.
    std::filesystem::create_symlink(folder.Path() / "outside", "link.txt");
    std::filesystem::create_directory("folder.txt");
    // Opening a FIFO for writing normally blocks until a reader appears, so a condump that simply
    // opened it could hang the test.
    ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);
    struct Case {
        const wchar_t* line;
        const wchar_t* reply;
    };
    // The order matters because the cases share one folder: 'condump old' must be refused while
    // the old dump still stands, and the last case then writes over it. The word 'replace' helps
    // only with an ordinary file that is not the log.
    const Case cases[] = {
        {L"condump log", L"Could not write log.txt: it is the program's log"},
        {L"condump log replace", L"Could not write log.txt: it is the program's log"},
        {L"condump old", L"Could not write old.txt: the file exists (condump old replace writes over it)"},
        {L"condump link replace", L"Could not write link.txt: a link, a folder or a special file stands there"},
        {L"condump folder replace", L"Could not write folder.txt: a link, a folder or a special file stands there"},
        {L"condump fifo replace", L"Could not write fifo.txt: a link, a folder or a special file stands there"},
        {L"condump old replace", L"Console output written to old.txt"},
    };
    ConsoleOnWorld linked;
    for (const Case& c : cases) {
        linked.console.Execute(linked.links.commands, c.line);
        EXPECT_TRUE(linked.console.lines.back().ends_with(c.reply)) << ToUtf8(linked.console.lines.back());
    }
    EXPECT_EQ(folder.Read("log.txt"), "the log");
    EXPECT_EQ(folder.Read("outside"), "keep");
    // Only a change is checked, since the new contents are the console's output so far, with the
    // replies to the earlier cases in it.
    EXPECT_NE(folder.Read("old.txt"), "an old dump");
}

} // namespace


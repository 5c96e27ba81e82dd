// CommandInterpreter: one submitted line split into words and run.
#include "console/Commands.h"
#include "console/DevConsole.h"
#include "console/ScriptCommands.h"
#include "console/SettingCommands.h"
#include "config/Settings.h"
#include "core/FileWrite.h"
#include "core/TextEncoding.h"
#include "world/Entity.h"
#include "world/SpawnRegistry.h"
#include "world/WorldState.h"
#include "world/Spawning.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cwchar>
#include <algorithm>
#include <iterator>

namespace {

constexpr std::wstring_view kNotImplemented = L"I haven't implemented this command yet...\n";

// The non-empty pieces between blanks (U+0020 only).
std::vector<std::wstring> SplitWords(std::wstring_view line)
{
    std::vector<std::wstring> words;
    size_t start = 0;
    while (start < line.size()) {
        const size_t blank = line.find(L' ', start);
        const size_t end = blank == std::wstring_view::npos ? line.size() : blank;
        // A leading blank or a second blank in a row gives end == start, and that empty piece is
        // dropped: "spawn  cube 5" gives "spawn", "cube" and "5".
        if (end > start)
            words.emplace_back(line.substr(start, end - start));
        // Steps over the blank. After the last word this lands past the end of the line, which
        // ends the loop.
        start = end + 1;
    }
    return words;
}

// The two failures are kept apart because Spawn words its warning differently for each.
enum class Quantity { Valid, NotANumber, OutOfRange };

// The leading decimal number of a word, as the standard string-to-int
// conversion reads it: blanks and a sign allowed before it, text after it
// ignored.
Quantity ReadQuantity(const std::wstring& word, int32_t& value)
{
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise make a good number look out of range.
    errno = 0;
    const long parsed = std::wcstol(word.c_str(), &end, 10);
    // No character was converted, as with "abc". "12abc" gets past this and reads as 12.
    if (end == word.c_str())
        return Quantity::NotANumber;
    // Both tests are needed because the width of long differs by platform. Where it has 32 bits,
    // 3000000000 shows up only through ERANGE; where it has 64, it parses well and only the
    // comparison catches it.
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return Quantity::OutOfRange;
    // The output is written only on success, so the caller's preset quantity survives either
    // failure.
    value = static_cast<int32_t>(parsed);
    return Quantity::Valid;
}

// A coordinate that is the whole word and a finite number.
bool ReadCoordinate(const std::wstring& word, float& value)
{
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(word.c_str(), &end);
    value = static_cast<float>(parsed);
    // The end check refuses "1.5x", unlike a quantity, where trailing text is ignored. An empty
    // word needs its own test because its start is also its end. Finiteness is checked after
    // narrowing, so 1e39, which fits a double but not a float, is refused.
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(value);
}

void Warn(DevConsole& console, const std::wstring& text)
{
    console.AddLine(LineKind::Warning, text);
}

// Checks the words from left to right and stops with a warning at the first wrong one. Nothing in
// the world or the targets changes before SpawnObjects is called, and true is returned only once
// the objects are spawned.
bool Spawn(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    WorldState& world = targets.world;
    const size_t n = words.size();
    // The count includes the command itself: the ID is words[1], the quantity words[2] and the
    // position words[3] to words[5].
    if (n == 1) {
        Warn(console, L"Missing object ID after command 'spawn'\n");
        return false;
    }
    const std::wstring& id = words[1];
    if (id == L"none" || id == L"nothing") {
        Warn(console, L"What are you trying to accomplish there?\n");
        return false;
    }
    if (id == L"everything") {
        Warn(console, L"You'll have to be more specific\n");
        return false;
    }
    int32_t quantity = 1;
    // Without coordinates the objects go to the player's position, the fourth row of its world
    // matrix. With no player entity the identity matrix gives 0, 0, 0.
    const Matrix4x4 at = world.player.entity != nullptr ? world.player.entity->GetWorldMatrix() : Matrix4x4::Identity();
    float x = at.m[3][0], y = at.m[3][1], z = at.m[3][2];
    if (n >= 3) {
        switch (ReadQuantity(words[2], quantity)) {
        case Quantity::NotANumber:
            Warn(console, L"'" + words[2] + L"' is not a valid quantity\n");
            return false;
        case Quantity::OutOfRange:
            Warn(console, L"'" + words[2] + L"' is out of range\n");
            return false;
        case Quantity::Valid:
            break;
        }
        // 0 and negative numbers are valid integers for ReadQuantity, so the lower bound has to be
        // enforced here.
        if (quantity < 1) {
            Warn(console, L"Spawn quantity cannot be less then 1\n");
            return false;
        }
        if (quantity > kMaxSpawnQuantity) {
            Warn(console, L"Spawn quantity cannot be more than " + std::to_wstring(kMaxSpawnQuantity) + L"\n");
            return false;
        }
    }
    // One or two coordinates are refused rather than filled up from the player's position.
    // words[4] exists only when n is 5, hence the condition inside the message.
    if (n == 4 || n == 5) {
        Warn(console, L"Unrecognized syntax: '" + words[3] + (n == 5 ? L" " + words[4] : L"") + L"' - format is 'X Y Z'\n");
        return false;
    }
    // Words after the third coordinate are ignored.
    if (n >= 6) {
        float cx = 0, cy = 0, cz = 0;
        if (!ReadCoordinate(words[3], cx) || !ReadCoordinate(words[4], cy) || !ReadCoordinate(words[5], cz)) {
            Warn(console, L"Unrecognized syntax: '" + words[3] + L" " + words[4] + L" " + words[5] +
                              L"' - format is 'X Y Z'\n");
            return false;
        }
        // The position is replaced as a whole, after all three coordinates have been read.
        x = cx, y = cy, z = cz;
    }
    // SpawnObjects gets the console's sink for its own lines. If it fails, no order is recorded
    // and no completion line is added.
    if (!SpawnObjects(world, console.Sink(), quantity, x, y, z, id))
        return false;
    // Records the resolved order, not the typed words: a plain "spawn cube" is kept with quantity
    // 1 and the coordinates the player had at that moment.
    targets.spawned = SpawnOrder{id, quantity, x, y, z};
    console.AddLine(LineKind::Completion, L"Spawned " + std::to_wstring(quantity) + L" '" + id +
                                              L"' at coordinates " + FormatPosition(x, y, z) + L"\n");
    return true;
}

bool NotImplemented(DevConsole& console, ConsoleTargets&, const std::vector<std::wstring>&)
{
    console.AddLine(LineKind::Progress, kNotImplemented);
    return false;
}

bool Give(DevConsole& console, ConsoleTargets&, const std::vector<std::wstring>& words)
{
    // There is no list of IDs to check against, so whatever ID is given is reported as
    // unrecognized. The size test also keeps words[1] from being read when it is absent.
    Warn(console, words.size() == 1 ? std::wstring(L"Missing object ID after command 'give'\n")
                                    : L"Unrecognized object ID: '" + words[1] + L"'\n");
    return false;
}

bool Quit(DevConsole&, ConsoleTargets& targets, const std::vector<std::wstring>&)
{
    // Only posts the quit message, with exit code 0. Control returns normally from here, and the
    // program ends when the message is taken from the queue.
    PostQuitMessage(targets.messages, 0);
    return false;
}

bool ClearConsole(DevConsole& console, ConsoleTargets&, const std::vector<std::wstring>&)
{
    console.ClearOutput();
    return false;
}

bool Screenshot(DevConsole&, ConsoleTargets& targets, const std::vector<std::wstring>&)
{
    targets.screenshotRequested = true; // the saved file's line follows once it is written
    return false;
}

// "NAME" or "NAME replace", NAME a file stem; `replace` says which.
bool NameMaybeReplaced(const std::vector<std::wstring>& words, bool& replace)
{
    // Set only for exactly three words ending in "replace". "condump out yes" therefore has three
    // words with replace false, and the next line refuses it instead of ignoring the extra word.
    replace = words.size() == 3 && words[2] == L"replace";
    // The size test comes first, so words[1] is known to exist when IsFileStem looks at it.
    return (words.size() == 2 || replace) && IsFileStem(words[1]);
}

bool ConsoleDump(DevConsole& console, ConsoleTargets&, const std::vector<std::wstring>& words)
{
    bool replace = false;
    if (!NameMaybeReplaced(words, replace)) {
        Warn(console, L"Usage: condump NAME [replace] (NAME of letters, digits, '-' and '_'), which writes NAME.txt\n");
        return false;
    }
    const std::wstring file = words[1] + L".txt";
    // "condump log" would write log.txt, so it is refused before RefusalToWrite is asked, and
    // adding "replace" does not change that. For other names RefusalToWrite also gets the full
    // command with "replace", ready to type.
    std::string reason = file == L"log.txt" ? "it is the program's log"
                                             : RefusalToWrite(ToUtf8(file), replace, "condump " + ToUtf8(words[1]) + " replace");
    // An empty reason means there is no objection so far. DumpOutput runs only in that case and is
    // given the same string for its own failure, so one warning serves both.
    if (!reason.empty() || !console.DumpOutput(ToUtf8(file), reason)) {
        Warn(console, L"Could not write " + file + L": " + FromUtf8(reason) + L"\n");
        return false;
    }
    // Added after the dump, so this line is not part of the written file.
    console.AddLine(LineKind::Completion, L"Console output written to " + file + L"\n");
    return false;
}

// The demo commands that read a demo (playdemo, timedemo).
template <DemoCommand command>
bool NamedDemoCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    // The usage text takes the command's name from words[0], which lets one function serve both
    // playdemo and timedemo.
    if (words.size() != 2 || !IsFileStem(words[1])) {
        Warn(console, L"Usage: " + words[0] + L" NAME (letters, digits, '-' and '_'), the demo Demos/NAME.vdemo\n");
        return false;
    }
    // Leaves a request in the targets and starts nothing itself. A later demo command overwrites a
    // request that is still waiting there.
    targets.demo = {command, words[1]};
    return false;
}

bool Record(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    bool replace = false;
    if (!NameMaybeReplaced(words, replace)) {
        Warn(console, L"Usage: record NAME [replace] (NAME of letters, digits, '-' and '_'), the demo Demos/NAME.vdemo\n");
        return false;
    }
    // The choice to replace travels with the request; unlike ConsoleDump, this command does not
    // look at the file itself.
    targets.demo = {DemoCommand::Record, words[1], replace};
    return false;
}

// loadmap, save and load: a name and nothing else.
template <WorldFileCommand command>
bool WorldFileCommandOf(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    if (words.size() != 2 || !IsFileStem(words[1])) {
        // The command is a template argument, so the usage line names the maps folder for loadmap
        // and the saves folder for save and load.
        const std::wstring file = command == WorldFileCommand::LoadMap ? L"the map Maps/NAME.map" : L"Saves/NAME.vsave";
        Warn(console, L"Usage: " + words[0] + L" NAME (letters, digits, '-' and '_'), " + file + L"\n");
        return false;
    }
    // As with demos, this only states what is wanted: no file is opened and the world is untouched
    // while the command runs.
    targets.worldFile = {command, words[1]};
    return false;
}

bool ModelCommand(DevConsole& console, ConsoleTargets& targets, const std::vector<std::wstring>& words)
{
    if (words.size() != 2 || !IsFileStem(words[1])) {
        Warn(console, L"Usage: model NAME (letters, digits, '-' and '_'), the character Models/NAME.fbx\n");
        return false;
    }
    // Stores the bare name, without folder or extension. Whether such a model exists is not
    // checked here.
    targets.modelName = words[1];
    return false;
}

// The demo commands that stop something (stoprecord, stopdemo).
template <DemoCommand command>
bool StopDemoCommand(DevConsole&, ConsoleTargets& targets, const std::vector<std::wstring>&)
{
    // Stopping needs no name, so it is left empty, and extra words on the line are ignored.
    targets.demo = {command, {}};
    return false;
}

// Completion lists matching names in this order.
const ConsoleCommand kCommandTable[] = {
    {{L"spawn"}, &Spawn, CompletesWith::SpawnIds, L"spawn objects at the player or at a position",
     L"spawn ID [QUANTITY [X Y Z]]: ids cube and test; 1 to 1000 at once, 20,000 over a run"},
    {{L"set"}, &SetCommand, CompletesWith::SettingNames, L"set a config.ini key",
     L"set NAME VALUE: read as config.ini reads it; display keys wait for vid_restart"},
    {{L"reset"}, &ResetCommand, CompletesWith::SettingNames, L"restore a key's default", L"reset NAME"},
    {{L"cvarlist"}, &CvarListCommand, CompletesWith::SettingNames, L"list the settings with their defaults",
     L"cvarlist [PREFIX]: the keys whose names start with PREFIX, case ignored"},
    {{L"bind"}, &BindCommand, CompletesWith::Nothing, L"bind a key to an action",
     L"bind KEY ACTION: KEY a key name (W, Space, Left Shift, F5) or code (0x57); ACTION kForward ... kPause; "
     L"a key bound elsewhere moves"},
    {{L"unbind"}, &UnbindCommand, CompletesWith::Nothing, L"unbind a key", L"unbind KEY"},
    {{L"bindlist"}, &BindListCommand, CompletesWith::Nothing, L"list the action bindings", {}},
    {{L"writeconfig"}, &WriteConfigCommand, CompletesWith::Nothing, L"write the settings to config.ini",
     L"writeconfig: changes only the values that differ, keeps comments and order; whole or not at all"},
    {{L"vid_restart"}, &VidRestartCommand, CompletesWith::Nothing,
     L"rebuild the window and renderer from the display settings",
     L"vid_restart: the world, the player and the console stay as they are"},
    {{L"exec"}, &ExecCommand, CompletesWith::Nothing, L"run a script of console lines",
     L"exec NAME: runs Scripts/NAME.cfg, a line per line, ';' or '//' starting a comment"},
    {{L"echo"}, &EchoCommand, CompletesWith::Nothing, L"print a line", L"echo TEXT"},
    {{L"help"}, &HelpCommand, CompletesWith::Nothing, L"list the commands, or say more of one", L"help [NAME]"},
    {{L"give"}, &Give, CompletesWith::Nothing, L"give an object (none can be given yet)", {}},
    {{L"remove"}, &NotImplemented, CompletesWith::Nothing, L"not implemented yet", {}},
    {{L"loadmap"}, &WorldFileCommandOf<WorldFileCommand::LoadMap>, CompletesWith::MapNames,
     L"replace the world with a map", L"loadmap NAME: builds the world from Maps/NAME.map; R then resets to it"},
    {{L"load"}, &WorldFileCommandOf<WorldFileCommand::Load>, CompletesWith::SaveNames, L"restore a saved moment",
     L"load NAME: the world as Saves/NAME.vsave holds it; a paused game stays paused"},
    {{L"save"}, &WorldFileCommandOf<WorldFileCommand::Save>, CompletesWith::SaveNames, L"save the world as it is now",
     L"save NAME: writes Saves/NAME.vsave, replacing a save of that name"},
    {{L"model"}, &ModelCommand, CompletesWith::ModelNames, L"load a model as the character",
     L"model NAME: Models/NAME.fbx, stood up as ModelFit says; a file that cannot be read keeps the model"},
    {{L"connect"}, &NotImplemented, CompletesWith::Nothing, L"not implemented yet", {}},
    {{L"quit", L"exit"}, &Quit, CompletesWith::Nothing, L"end the game", {}},
    {{L"clearconsole", L"cls"}, &ClearConsole, CompletesWith::Nothing, L"empty the console's output", {}},
    {{L"screenshot"}, &Screenshot, CompletesWith::Nothing, L"save a screenshot, as F12 does", {}},
    {{L"condump"}, &ConsoleDump, CompletesWith::Nothing, L"write the console's output to a text file",
     L"condump NAME [replace]: writes NAME.txt beside config.ini"},
    {{L"record"}, &Record, CompletesWith::Nothing, L"record a demo from a fresh world",
     L"record NAME [replace]: writes Demos/NAME.vdemo until stoprecord"},
    {{L"stoprecord"}, &StopDemoCommand<DemoCommand::StopRecord>, CompletesWith::Nothing, L"end the recording", {}},
    {{L"playdemo"}, &NamedDemoCommand<DemoCommand::Play>, CompletesWith::DemoNames, L"play a demo",
     L"playdemo NAME: plays Demos/NAME.vdemo at its recorded pace"},
    {{L"timedemo"}, &NamedDemoCommand<DemoCommand::TimeDemo>, CompletesWith::DemoNames,
     L"play a demo as fast as it draws and report the frame rate", L"timedemo NAME: plays Demos/NAME.vdemo a recorded frame per drawn frame"},
    {{L"stopdemo"}, &StopDemoCommand<DemoCommand::StopDemo>, CompletesWith::Nothing, L"stop the demo playing", {}},
};

} // namespace

std::span<const ConsoleCommand> CommandTable()
{
    return kCommandTable;
}

// Compares whole names exactly, case included, so "Spawn" does not find "spawn". An alias such as
// "exit" leads to the same entry as "quit". The pointer refers to the static table and stays
// valid.
const ConsoleCommand* FindCommand(std::wstring_view name)
{
    for (const ConsoleCommand& command : kCommandTable) {
        if (std::find(command.names.begin(), command.names.end(), name) != command.names.end())
            return &command;
    }
    return nullptr;
}

// The console key comes from the live settings, not the latched ones, so the live settings must
// have been read before this is built.
ConsoleTargets::ConsoleTargets(WorldState& targetWorld, MessageQueue& queue, Settings& live, Settings& latched)
    : world(targetWorld), messages(queue), settings(live), latchedSettings(latched), consoleKey(live.kDevConsole)
{
}

// Callers add the folder and the extension themselves. With no dot, slash or colon allowed, a name
// cannot carry a path or an extension of its own: "run-01" passes, "../x" and "a.txt" do not.
// Letters are compared by range, so accented ones are refused whatever the locale.
bool IsFileStem(std::wstring_view name)
{
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
    });
}

std::wstring FormatPosition(float x, float y, float z)
{
    // Sized by a first call: "%f" of the largest float alone is 46 characters.
    const auto format = [&](char* buffer, size_t size) {
        return std::snprintf(buffer, size, "%f %f %f", static_cast<double>(x), static_cast<double>(y),
                             static_cast<double>(z));
    };
    // With a null buffer and size 0, snprintf writes nothing and returns the length needed,
    // without the terminating null.
    const int length = format(nullptr, 0);
    // A negative result means that formatting failed; the position is then empty text.
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    // The extra character makes room for the terminating null, which lands on the string's own
    // terminator. With size() alone the last digit would be cut off.
    format(text.data(), text.size() + 1);
    // The text holds only ASCII, so widening each character is enough: 1.5, 0 and -2 give
    // "1.500000 0.000000 -2.000000".
    return std::wstring(text.begin(), text.end());
}

bool DevConsole::Execute(ConsoleTargets& targets, std::wstring line)
{
    const std::vector<std::wstring> words = SplitWords(line);
    // An empty line or one of blanks alone does nothing and gives no warning. It also guarantees
    // that words[0] exists below.
    if (words.empty())
        return false;
    // Commands are tried before setting names, so a command would win over a setting spelled the
    // same. The command's own result is passed on; among those defined in this file only Spawn can
    // return true.
    if (const ConsoleCommand* command = FindCommand(words[0]))
        return command->run(*this, targets, words);
    // A line that starts with no command may still name a setting. The unrecognized warning is
    // given only when RunSettingName declines it too.
    if (RunSettingName(*this, targets, words))
        return false;
    Warn(*this, L"Unrecognized command: '" + words[0] + L"'\n");
    return false;
}

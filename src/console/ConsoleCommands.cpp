// ConsoleCommands: the commands that work on the console itself.
#include "console/ConsoleCommands.h"

#include "console/DevConsole.h"
#include "console/FileStems.h"
#include "core/CommandRegistry.h"
#include "core/FileWrite.h"
#include "core/TextEncoding.h"
#include "platform/Messages.h"

namespace {

constexpr std::wstring_view kNotImplemented = L"I haven't implemented this command yet...\n";

// `text` comes without its line end, which is added here; Say does the same.
void Warn(const LineSink& reply, const std::wstring& text)
{
    reply(LineKind::Warning, text + L"\n");
}

void Say(const LineSink& reply, const std::wstring& text)
{
    reply(LineKind::Progress, text + L"\n");
}

void ListCommands(const CommandRegistry& registry, const LineSink& reply)
{
    for (const ConsoleCommand& command : registry.All()) {
        std::wstring names;
        // Aliases share one line, as in "quit / exit: end the game".
        for (const std::wstring& name : command.names)
            names.append(names.empty() ? L"" : L" / ").append(name);
        Say(reply, names + L": " + command.summary);
    }
    Say(reply, L"A setting's name alone shows its value; help NAME says more of a command or a setting");
}

void Help(const CommandRegistry& registry, const CommandWords& words, const LineSink& reply)
{
    if (words.size() == 1) {
        ListCommands(registry, reply);
        return;
    }
    // Commands are looked up before settings, so a command hides a setting of the same name here,
    // in the same order as ExecuteLine.
    if (const ConsoleCommand* command = registry.Find(words[1])) {
        Say(reply, words[1] + L": " + command->summary);
        if (!command->details.empty())
            Say(reply, command->details);
        return;
    }
    const CommandFallback& fallback = registry.Fallback();
    // An empty description stands both for a registry without a `describe` function and for a name
    // it does not know; either way the warning below answers.
    if (const std::wstring description = fallback.describe ? fallback.describe(words[1]) : L""; !description.empty()) {
        Say(reply, description);
        return;
    }
    Warn(reply, L"No command or setting named '" + words[1] + L"' (help lists the commands)");
}

void Echo(const CommandWords& words, const LineSink& reply)
{
    // The words were already split at blanks, so runs of them are not kept: "echo a   b" prints "a
    // b", and "echo" alone prints an empty line.
    std::wstring text;
    for (size_t i = 1; i < words.size(); ++i)
        text.append(i > 1 ? L" " : L"").append(words[i]);
    Say(reply, text);
}

void Exec(DevConsole& console, const CommandWords& words, const LineSink& reply)
{
    // The count is tested first because `words[1]` exists only when a name was given. The name
    // must pass IsFileStem before it becomes part of a path.
    if (words.size() != 2 || !IsFileStem(words[1])) {
        Warn(reply, L"Usage: exec NAME (letters, digits, '-' and '_'), which runs Scripts/NAME.cfg");
        return;
    }
    const std::wstring path = FromUtf8(kScriptFolder) + L"/" + words[1] + L".cfg";
    std::wstring reason;
    // Only a failure is answered here; on success the command itself prints nothing.
    if (!console.QueueScript(ToUtf8(path), reason))
        Warn(reply, L"Could not run " + path + L": " + reason);
}

void ConsoleDump(const DevConsole& console, const CommandWords& words, const LineSink& reply)
{
    bool replace = false;
    if (!NameMaybeReplaced(words, replace)) {
        Warn(reply, L"Usage: condump NAME [replace] (NAME of letters, digits, '-' and '_'), which writes NAME.txt");
        return;
    }
    const std::wstring file = words[1] + L".txt";
    // The log is refused before `replace` is considered, so "condump log replace" is turned down
    // too. For other names the last argument is the full command line that would replace the file,
    // such as "condump out replace".
    std::string reason = file == L"log.txt" ? "it is the program's log"
                                             : RefusalToWrite(ToUtf8(file), replace, "condump " + ToUtf8(words[1]) + " replace");
    // An empty `reason` means no refusal, and only then is DumpOutput called. It gets the same
    // string for its own failure, so one warning serves both cases.
    if (!reason.empty() || !console.DumpOutput(ToUtf8(file), reason)) {
        Warn(reply, L"Could not write " + file + L": " + FromUtf8(reason));
        return;
    }
    reply(LineKind::Completion, L"Console output written to " + file + L"\n");
}

// Both branches answer with a warning, since there is no object to give: the first when the ID is
// missing, the second quoting the one typed.
void Give(const CommandWords& words, const LineSink& reply)
{
    Warn(reply, words.size() == 1 ? std::wstring(L"Missing object ID after command 'give'")
                                  : L"Unrecognized object ID: '" + words[1] + L"'");
}

void NotImplemented(const CommandWords&, const LineSink& reply)
{
    // Sent directly rather than through Say, because the text already ends its line.
    reply(LineKind::Progress, kNotImplemented);
}

} // namespace

// The lambdas hold references to `registry`, `console` and `messages`, so all three must outlive
// the entries and stay where they are. In each entry the first text is the summary that `help`
// lists, and the last is the details that `help NAME` adds; empty details leave the summary alone.
void RegisterConsoleCommands(CommandRegistry& registry, DevConsole& console, MessageQueue& messages)
{
    registry.Add({{L"exec"}, [&console](const CommandWords& w, const LineSink& r) { Exec(console, w, r); }, {},
                  L"run a script of console lines",
                  L"exec NAME: runs Scripts/NAME.cfg, a line per line, ';' or '//' starting a comment"});
    registry.Add({{L"echo"}, &Echo, {}, L"print a line", L"echo TEXT"});
    registry.Add({{L"help"}, [&registry](const CommandWords& w, const LineSink& r) { Help(registry, w, r); }, {},
                  L"list the commands, or say more of one", L"help [NAME]"});
    registry.Add({{L"give"}, &Give, {}, L"give an object (none can be given yet)", {}});
    registry.Add({{L"remove"}, &NotImplemented, {}, L"not implemented yet", {}});
    registry.Add({{L"connect"}, &NotImplemented, {}, L"not implemented yet", {}});
    // Quitting goes through the message queue, so the command returns to the interpreter as the
    // others do.
    registry.Add({{L"quit", L"exit"}, [&messages](const CommandWords&, const LineSink&) { PostQuitMessage(messages, 0); },
                  {}, L"end the game", {}});
    // A typed line is echoed before it runs, so its own ">> cls" is cleared along with the rest.
    registry.Add({{L"clearconsole", L"cls"}, [&console](const CommandWords&, const LineSink&) { console.ClearOutput(); },
                  {}, L"empty the console's output", {}});
    registry.Add({{L"condump"}, [&console](const CommandWords& w, const LineSink& r) { ConsoleDump(console, w, r); },
                  {}, L"write the console's output to a text file",
                  L"condump NAME [replace]: writes NAME.txt beside config.ini"});
}

// CommandLine: options first, then the +COMMAND sequence.
#include "app/CommandLine.h"

#include "core/TextEncoding.h"

#include <algorithm>

namespace {

// Turns the program's argument words into one CommandLine in two passes that share a single index:
// options up to the first word starting with '+', then console commands from there to the end.
// Parsing stops at the first bad word with `error` set, and what was read before it stays in the
// result, so check `error` first. The help and version texts are built here too; nothing is
// printed.
constexpr std::string_view kDataOption = "--data";

// A word with a control character (a line break) would run as more than one
// console line, or as none.
bool HasControlCharacter(std::string_view word)
{
    // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
    // compare below 0x20 and accented words would be rejected.
    return std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Reads an option at `words[i]`, advancing past its value; false with
// `line.error` set when it is not one.
bool ReadOption(std::span<const std::string_view> words, size_t& i, CommandLine& line)
{
    const std::string_view word = words[i];
    if (word == "-h" || word == "--help") {
        line.help = true;
    } else if (word == "--version") {
        line.version = true;
    } else if (word == kDataOption) {
        if (i + 1 == words.size() || words[i + 1].empty()) {
            line.error = "--data needs a folder";
            return false;
        }
        // Steps `i` onto the value, so the caller's own increment moves past it; a repeated --data
        // replaces the earlier folder.
        line.dataFolder = std::string(words[++i]);
    } else if (word.starts_with("--data=") && word.size() > kDataOption.size() + 1) {
        // "--data=maps" gives "maps" from offset 7; a bare "--data=" fails the length test and
        // ends as an unknown option.
        line.dataFolder = std::string(word.substr(kDataOption.size() + 1));
    } else {
        line.error = (word.starts_with("-") ? "unknown option '" : "unexpected word '") + std::string(word) +
                     "' (console commands start with '+', as in +loadmap NAME)";
        return false;
    }
    return true;
}

} // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> words)
{
    CommandLine line;
    size_t i = 0;
    for (; i < words.size() && !words[i].starts_with('+'); ++i) {
        if (!ReadOption(words, i, line))
            return line;
    }
    for (; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (HasControlCharacter(word)) {
            line.error = "a word with a line break or another control character";
            return line;
        }
        if (!word.starts_with('+')) {
            // back() is valid because this loop starts at a '+' word, which either adds a line or
            // returns. "+set", "volume", "-5" become the single line "set volume -5".
            line.consoleLines.back() += L" " + FromUtf8(word);
            continue;
        }
        if (word.size() == 1) {
            line.error = "a '+' without a command after it";
            return line;
        }
        line.consoleLines.push_back(FromUtf8(word.substr(1)));
    }
    return line;
}

std::string UsageText()
{
    return "Usage: veltrane [--data DIR] [--help] [--version] [+COMMAND ARGS...]...\n"
           "  --data DIR    the game's data folder (config.ini, Shaders/, Models/, Maps/, Sounds/)\n"
           "  --help        this text\n"
           "  --version     the program's version\n"
           "  +COMMAND ...  a console line run in the first frame after autoexec.cfg, as\n"
           "                +set KEY VALUE, +exec NAME, +loadmap NAME, +playdemo NAME\n"
           "Without --data the data is the working folder's when it holds Shaders/,\n"
           "else the installed share/veltrane beside the program.\n";
}

std::string VersionText()
{
    return std::string("veltrane ") + VELTRANE_VERSION;
}

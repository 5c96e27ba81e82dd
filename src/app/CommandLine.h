// CommandLine: what the program is told when it starts.
//
//   veltrane [--data DIR] [--help] [--version] [+COMMAND ARGS...]...
//
// `--data DIR` (or `--data=DIR`) names the game's data folder. Each
// `+COMMAND ARGS...` is a console line (`+set Debug 1`, `+exec NAME`,
// `+loadmap NAME`), run in the first frame's command phase after
// autoexec.cfg, in order; its words run to the next word that starts with
// '+'. Options come before the first '+'.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
    std::optional<std::string> dataFolder;
    bool help = false;
    bool version = false;
    std::vector<std::wstring> consoleLines;
    std::string error; // a command line that cannot be read: why; empty when it can
};

// The words after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> words);
// The usage text --help prints, and a refused command line after its reason.
std::string UsageText();
// "veltrane VERSION".
std::string VersionText();

// GameFolders: where the game's data is, and where the program writes.
//
// The data is the folder named on the command line, else the working folder
// when it holds the game's data, else the installed share/veltrane beside
// the program (bin/../share/veltrane). A data folder the program may write
// is also where it writes, as a copy run in its own folder always has; an
// installed one, or one it cannot write, is read behind the user's folder
// ($XDG_DATA_HOME/veltrane, else ~/.local/share/veltrane), which takes the
// writes (DataFolder.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The folder whose presence says a folder holds the game's data.
inline constexpr const char* kDataMarker = "Shaders";
// The installed data, from the program's folder.
inline constexpr const char* kInstalledData = "../share/veltrane";

struct GameFolders {
    std::filesystem::path data;   // holds kDataMarker
    std::filesystem::path writes; // the working folder: log.txt, config.ini, Saves/, Demos/, Screenshots/
    bool userFolder = false;      // `writes` is the user's folder, read in front of `data`
};

// Finds the data and picks the folder to write; false with `error` naming
// the folders tried.
bool FindGameFolders(const std::optional<std::string>& named, GameFolders& folders, std::string& error);
// Makes `folders.writes` the working folder (created when missing) with the
// data behind it when it is the user's; false with the reason.
bool EnterGameFolders(const GameFolders& folders, std::string& error);

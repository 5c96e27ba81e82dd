// DataFolder: where the game's files are read from.
//
// The program writes into its working folder (log.txt, config.ini, Saves/,
// Demos/, Screenshots/, dumps). When that folder is the user's own and the
// game's data is installed elsewhere, a relative path is read from the
// working folder when the file is there and from the installed data
// otherwise, so the user's config.ini, autoexec.cfg, maps, models, sounds
// and scripts stand in front of the installed ones. Without installed data
// (a copy run in its own folder) every path reads as given.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The installed data behind the working folder; empty for none.
void SetInstalledData(const std::filesystem::path& folder);
const std::filesystem::path& InstalledData();

// The path `path` is read from: itself when it is absolute, when it exists
// in the working folder, or when the installed data lacks it too; else the
// installed data's file of that name.
std::string ReadPathOf(const std::string& path);

// The folders a listing of the relative folder `folder` covers: the working
// folder's, then the installed data's when there is one.
std::vector<std::filesystem::path> ListedFolders(const std::filesystem::path& folder);

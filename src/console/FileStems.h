// FileStems: the names a console command may give a file, and those found
// in a folder for Tab to offer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A name a typed word may give a file: 1 to 64 letters, digits, '-' or '_',
// so that it can only name a file in the folder it is put in.
bool IsFileStem(std::wstring_view name);

// A command's words "COMMAND NAME" or "COMMAND NAME replace", NAME a file
// stem; `replace` says which.
bool NameMaybeReplaced(const std::vector<std::wstring>& words, bool& replace);

// The stems of the regular files in `folder` ending in `extension` that a
// typed name can give, sorted, each once; the installed data's folder of
// that name is listed too (DataFolder.h). At most 4096 entries are looked at
// in each.
std::vector<std::wstring> FileStems(const char* folder, std::string_view extension);

// PosixFolders: the program's own folder from /proc, the user's data folder
// by the XDG base directory rules, and whether a folder takes new files.
#include "platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Platform {

std::string ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string UserDataFolder(std::string_view name)
{
    // An XDG_DATA_HOME that is not absolute is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return (std::filesystem::path(dataHome) / name).string();
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return {};
    return (std::filesystem::path(home) / ".local" / "share" / name).string();
}

bool CanWriteFolder(const std::string& path)
{
    return access(path.c_str(), W_OK | X_OK) == 0;
}

} // namespace Platform

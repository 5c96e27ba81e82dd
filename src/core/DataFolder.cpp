// DataFolder: the installed data behind the working folder.
#include "core/DataFolder.h"

namespace {

// Set once at start-up, before anything is read.
std::filesystem::path& Installed()
{
    static std::filesystem::path folder;
    return folder;
}

bool Exists(const std::filesystem::path& path)
{
    // A link counts as itself, so even a dangling one in the working folder keeps its path from
    // falling through to the installed copy; a status error counts as absent.
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

} // namespace

void SetInstalledData(const std::filesystem::path& folder)
{
    Installed() = folder;
}

const std::filesystem::path& InstalledData()
{
    return Installed();
}

std::string ReadPathOf(const std::string& path)
{
    const std::filesystem::path asked(path);
    if (Installed().empty() || asked.is_absolute() || Exists(asked))
        return path;
    // With "/data" installed, a missing "Maps/a.map" becomes "/data/Maps/a.map" if that exists.
    const std::filesystem::path installed = Installed() / asked;
    return Exists(installed) ? installed.string() : path;
}

std::vector<std::filesystem::path> ListedFolders(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> folders{folder};
    // Joining an absolute folder would yield that folder again and list it twice.
    if (!Installed().empty() && !folder.is_absolute())
        folders.push_back(Installed() / folder);
    return folders;
}

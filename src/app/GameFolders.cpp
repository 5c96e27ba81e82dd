// GameFolders: the data's candidates in order, then the working folder.
#include "app/GameFolders.h"

#include "core/DataFolder.h"
#include "platform/Platform.h"

#include <vector>

namespace {

constexpr const char* kUserFolderName = "veltrane";

// True when `folder` has a kDataMarker directory. The error_code overload reports a missing or
// unreadable folder as false instead of throwing, so the search moves on to the next candidate.
bool HoldsData(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_directory(folder / kDataMarker, error);
}

// Must run before EnterGameFolders changes the working folder: a candidate kept as "." would
// afterwards name the folder being written. A path that cannot be resolved is kept as given.
std::filesystem::path Absolute(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(folder, error);
    return error ? folder : absolute;
}

// Where a data folder found at `data` writes: itself when it may, else the
// user's folder.
void ChooseWrites(GameFolders& folders, bool installed)
{
    // Installed data skips the write test, so it goes to the user's folder even when it happens to
    // be writable.
    if (!installed && Platform::CanWriteFolder(folders.data.string())) {
        folders.writes = folders.data;
        return;
    }
    const std::string user = Platform::UserDataFolder(kUserFolderName);
    // With no user folder to be had, the data folder takes the writes after all, and the flag
    // stays false so that nothing is layered.
    folders.userFolder = !user.empty();
    folders.writes = folders.userFolder ? std::filesystem::path(user) : folders.data;
}

} // namespace

bool FindGameFolders(const std::optional<std::string>& named, GameFolders& folders, std::string& error)
{
    std::vector<std::filesystem::path> candidates;
    if (named) {
        candidates.emplace_back(*named);
    } else {
        // Order matters: index 0 is the working folder and index 1 the installed data, which is
        // how `i > 0` below tells them apart.
        candidates.emplace_back(".");
        if (const std::string program = Platform::ExecutableFolder(); !program.empty())
            candidates.push_back(std::filesystem::path(program) / kInstalledData);
    }
    std::string tried;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const std::filesystem::path folder = Absolute(candidates[i]);
        if (HoldsData(folder)) {
            folders.data = folder;
            ChooseWrites(folders, !named && i > 0);
            return true;
        }
        tried += (tried.empty() ? "" : ", ") + folder.string();
    }
    error = std::string("No game data found: none of these folders holds ") + kDataMarker + "/: " + tried +
            (named ? "" : " (--data DIR names another)");
    return false;
}

bool EnterGameFolders(const GameFolders& folders, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(folders.writes, failure);
    std::filesystem::current_path(folders.writes, failure);
    if (failure) {
        error = "Cannot write in " + folders.writes.string() + ": " + failure.message();
        return false;
    }
    // An empty path says there is no second folder to read behind the working one.
    SetInstalledData(folders.userFolder ? folders.data : std::filesystem::path());
    return true;
}

// Where the data is found and where the program writes: the named folder,
// else the working folder; a folder without the game's data is never taken,
// and the error names every folder tried; the user's folder, when it takes
// the writes, is made the working folder with the data behind it.
#include "app/GameFolders.h"
#include "core/DataFolder.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(GameFolders, TheNamedFolderThenTheWorkingOneHoldTheData)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "game" / kDataMarker);
    std::filesystem::create_directories(folder.Path() / "empty");
    GameFolders found;
    std::string error;
    ASSERT_TRUE(FindGameFolders((folder.Path() / "game").string(), found, error)) << error;
    EXPECT_EQ(found.data, std::filesystem::canonical(folder.Path() / "game"));
    EXPECT_EQ(found.writes, found.data) << "a folder it may write is where it writes";
    EXPECT_FALSE(found.userFolder);

    EXPECT_FALSE(FindGameFolders((folder.Path() / "empty").string(), found, error));
    EXPECT_NE(error.find(std::filesystem::canonical(folder.Path() / "empty").string()), std::string::npos) << error;

    std::filesystem::current_path(folder.Path() / "game");
    ASSERT_TRUE(FindGameFolders(std::nullopt, found, error)) << error;
    EXPECT_EQ(found.data, std::filesystem::canonical(folder.Path() / "game"));

    std::filesystem::current_path(folder.Path() / "empty");
    EXPECT_FALSE(FindGameFolders(std::nullopt, found, error));
    EXPECT_NE(error.find("share/veltrane"), std::string::npos) << "the installed place is tried too: " << error;
    EXPECT_NE(error.find("--data DIR"), std::string::npos) << error;
    std::filesystem::current_path(folder.Path());
}

TEST(GameFolders, TheUsersFolderIsMadeAndReadInFrontOfTheData)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "game" / kDataMarker);
    const GameFolders folders{folder.Path() / "game", folder.Path() / "home" / "veltrane", true};
    std::string error;
    ASSERT_TRUE(EnterGameFolders(folders, error)) << error;
    EXPECT_EQ(std::filesystem::current_path(), folders.writes);
    EXPECT_EQ(InstalledData(), folders.data);
    EXPECT_EQ(ReadPathOf("Shaders"), (folders.data / "Shaders").string());
    SetInstalledData({});
    std::filesystem::current_path(folder.Path());
    folder.Write("file", "");
    EXPECT_FALSE(EnterGameFolders({folder.Path() / "game", folder.Path() / "file" / "under", true}, error));
    EXPECT_NE(error.find("Cannot write in"), std::string::npos) << error;
}

} // namespace

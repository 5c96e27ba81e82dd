// The installed data behind the working folder: a relative file missing from
// the working folder is read from it, the user's own file wins, listings
// cover both, and without installed data every path reads as given.
#include "core/DataFolder.h"
#include "core/FileRead.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

class DataFolder : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* maps : {"installed/Maps", "user/Maps"})
            std::filesystem::create_directories(folder.Path() / maps);
        folder.Write("installed/Maps/start.map", "installed start");
        folder.Write("installed/Maps/tower.map", "installed tower");
        folder.Write("user/Maps/tower.map", "user tower");
        std::filesystem::current_path(folder.Path() / "user");
        SetInstalledData(folder.Path() / "installed");
    }
    void TearDown() override
    {
        SetInstalledData({});
        std::filesystem::current_path(folder.Path());
    }

    std::string Read(const std::string& path)
    {
        std::string bytes, reason;
        return ReadRegularFile(path, bytes, reason) == FileReadError::None ? bytes : reason;
    }

    ScratchFolder folder;
};

TEST_F(DataFolder, TheUsersFileStandsInFrontOfTheInstalledOne)
{
    EXPECT_EQ(Read("Maps/tower.map"), "user tower");
    EXPECT_EQ(Read("Maps/start.map"), "installed start");
    EXPECT_EQ(Read("Maps/none.map"), "file not found");
    EXPECT_EQ(ListedFolders("Maps"), (std::vector<std::filesystem::path>{"Maps", folder.Path() / "installed" / "Maps"}));
    SetInstalledData({});
    EXPECT_EQ(Read("Maps/start.map"), "file not found") << "nothing behind the working folder";
    EXPECT_EQ(ListedFolders("Maps"), std::vector<std::filesystem::path>{"Maps"});
}

} // namespace

// FileWrite: what stands at a name, and files written whole through a
// temporary file that never follows a link or opens a special file.
#include "core/FileWrite.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Checks how a name is classified without following links, then how PendingFile replaces a file.
// Open starts a temporary file at the target's name plus `.part`, Write fills it, and Commit puts
// it in the target's place. Without a successful commit the old content stays.
TEST(FileWrite, ExistingAtTakesALinkAsItself)
{
    ScratchFolder folder;
    const std::filesystem::path at = folder.Path();
    folder.Write("file", "x");
    std::filesystem::create_directory(at / "folder");
    std::filesystem::create_symlink(at / "file", at / "link");
    std::filesystem::create_symlink(at / "nowhere", at / "dangling");
    ASSERT_EQ(mkfifo((at / "fifo").c_str(), 0600), 0);
    const std::pair<const char*, ExistingFile> cases[] = {
        {"missing", ExistingFile::None}, {"file", ExistingFile::Regular},  {"folder", ExistingFile::Other},
        {"link", ExistingFile::Other},   {"dangling", ExistingFile::Other}, {"fifo", ExistingFile::Other},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ExistingAt(at / name), expected) << name;
}

TEST(FileWrite, CommitReplacesTheFileWholeAndAbandonLeavesIt)
{
    ScratchFolder folder;
    folder.Write("out.txt", "old");
    std::string error;
    {
        // The inner scope matters: the destructor abandons the file, so it must run before the
        // name is read again and a second PendingFile opens the same target.
        PendingFile file;
        ASSERT_TRUE(file.Open(folder.Path() / "out.txt", error)) << error;
        file.Write("half");
        EXPECT_EQ(folder.Read("out.txt"), "old") << "the name changed before the commit";
    } // abandoned
    EXPECT_EQ(folder.Read("out.txt"), "old");
    PendingFile file;
    ASSERT_TRUE(file.Open(folder.Path() / "out.txt", error)) << error;
    file.Write("new");
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(folder.Read("out.txt"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.txt.part"));
}

// A temporary name taken by a link (planted, or left by a crash) is removed
// as a link: the file it points to is never written.
TEST(FileWrite, ALinkAtTheTemporaryNameIsNotFollowed)
{
    ScratchFolder folder;
    folder.Write("outside", "keep");
    // Opening this name for writing in the usual way would follow the link and put `dump` into
    // `outside`.
    std::filesystem::create_symlink(folder.Path() / "outside", folder.Path() / "out.txt.part");
    PendingFile file;
    std::string error;
    ASSERT_TRUE(file.Open(folder.Path() / "out.txt", error)) << error;
    file.Write("dump");
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(folder.Read("outside"), "keep");
    EXPECT_EQ(folder.Read("out.txt"), "dump");
}

TEST(FileWrite, AFullDiskFailsTheCommitAndKeepsTheOldFile)
{
    ScratchFolder folder;
    folder.Write("out.txt", "old");
    PendingFile file;
    std::string error;
    ASSERT_TRUE(file.Open(folder.Path() / "out.txt", error)) << error;
    {
        // The limit of 1000 bytes is far below the 100000 written, and it ends with this block,
        // before the results are checked.
        const FileSizeLimit full(1000);
        EXPECT_FALSE(file.Write(std::string(100000, 'x')));
        // Commit must fail because the Write before it did; putting the part that fitted in place
        // would replace `old` with a cut file.
        EXPECT_FALSE(file.Commit(error));
    }
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(folder.Read("out.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.txt.part"));
}

} // namespace

// ReadRegularFile on real files of every kind in a scratch folder: the bytes
// of a regular file, and the errno of each way a path cannot be read.
#include "core/FileRead.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Gives ReadRegularFile one path for each kind of failure and checks the returned kind, the errno
// and the emptied output. A case's `make` function puts the thing to be read at a path in a fresh
// scratch folder, or leaves the path missing. The last test reads two regular files back in full.
struct UnreadableCase {
    const char* name;
    void (*make)(const std::filesystem::path& path);
    FileReadError kind;
    int errorNumber;
};

class Unreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(Unreadable, GivesItsKindAndErrno)
{
    ScratchFolder folder;
    const std::filesystem::path path = folder.Path() / "file";
    GetParam().make(path);
    // Filled beforehand to show that a failed read empties the output rather than leaving it
    // alone.
    std::string bytes = "left over", reason;
    int error = 0;
    EXPECT_EQ(ReadRegularFile(path.string(), bytes, reason, &error), GetParam().kind);
    EXPECT_EQ(error, GetParam().errorNumber) << reason;
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(reason.empty());
}

// The link points to its own name, so resolving it ends in ELOOP. Nothing opens the fifo for
// writing, so a plain blocking open would hang the test instead of giving EINVAL.
INSTANTIATE_TEST_SUITE_P(
    Paths, Unreadable,
    testing::Values(
        UnreadableCase{"missing", [](const std::filesystem::path&) {}, FileReadError::NotFound, ENOENT},
        UnreadableCase{"directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
                       FileReadError::NotRegular, EISDIR},
        UnreadableCase{"link_loop", [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.filename(), p); },
                       FileReadError::NotRegular, ELOOP},
        UnreadableCase{"fifo", [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0600); }, FileReadError::NotRegular,
                       EINVAL}),
    [](const testing::TestParamInfo<UnreadableCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(ReadRegularFile, GivesEveryByteOfARegularFileAndOfAnEmptyOne)
{
    ScratchFolder folder;
    std::string content(100000, '\0');
    // 7 and 256 share no factor, so every 256 bytes in a row hold all 256 values, zero and newline
    // included.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    folder.Write("big", content);
    folder.Write("empty", "");
    std::string bytes, reason;
    EXPECT_EQ(ReadRegularFile("big", bytes, reason), FileReadError::None);
    EXPECT_EQ(bytes, content);
    // `bytes` still holds the big file here, so an empty result shows that it is replaced, not
    // appended to.
    EXPECT_EQ(ReadRegularFile("empty", bytes, reason), FileReadError::None);
    EXPECT_TRUE(bytes.empty());
}

} // namespace

// FileWrite: files written on a user's word (console dumps, demos): whole or
// not at all, and never through a link or into a special file.
//
// The bytes go to NAME.part beside the final name, created exclusively (so
// no link is followed and no FIFO blocks the game); Commit moves it over the
// name in one step, so a crash or a full disk leaves the file that was there
// before. Whether an existing file may be replaced is the caller's rule:
// ExistingAt says what stands there.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

enum class ExistingFile { None, Regular, Other }; // Other: a link, a folder, a FIFO, a device

// What stands at `path`, a link taken as itself.
ExistingFile ExistingAt(const std::filesystem::path& path);
// Why a command may not write `path`, empty when it may: a link, a folder or
// a special file never, an existing file only when told to replace it
// (`howToReplace` names the command that does).
std::string RefusalToWrite(const std::filesystem::path& path, bool replace, const std::string& howToReplace);

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile() { Abandon(); }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the temporary file for `target` (a stale one from an earlier
    // run is removed first); false with the reason.
    bool Open(const std::filesystem::path& target, std::string& error);
    bool IsOpen() const { return file != nullptr; }
    // Appends `bytes`; false once a write has failed (the first failure is
    // the reason Commit gives).
    bool Write(std::string_view bytes);
    int WriteError() const { return writeError; } // errno of the first failed write, 0 while none
    // Closes the temporary file and moves it over the target; false with the
    // reason (the temporary file is removed and the target left as it was).
    bool Commit(std::string& error);
    // Closes and removes the temporary file; the target is left as it was.
    void Abandon();

private:
    std::FILE* file = nullptr;
    std::filesystem::path target;
    std::filesystem::path temporary;
    int writeError = 0;
};

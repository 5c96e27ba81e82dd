// FileWrite: the exclusive temporary file and the rename over the name.
#include "core/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <system_error>

// Judges whether a name may be written and builds the new file beside it. RefusalToWrite words
// what ExistingAt finds and changes nothing on disk; PendingFile does the writing: Open, then the
// Write calls, then Commit or Abandon. A non-null file pointer marks a write in progress, and the
// first write error is kept until Commit reports it.
ExistingFile ExistingAt(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return ExistingFile::None;
    // A path whose status cannot be read also counts as Other, so RefusalToWrite turns it down.
    return status.type() == std::filesystem::file_type::regular ? ExistingFile::Regular : ExistingFile::Other;
}

std::string RefusalToWrite(const std::filesystem::path& path, bool replace, const std::string& howToReplace)
{
    switch (ExistingAt(path)) {
    case ExistingFile::None:
        return {};
    case ExistingFile::Regular:
        return replace ? std::string() : "the file exists (" + howToReplace + " writes over it)";
    case ExistingFile::Other:
        break;
    }
    return "a link, a folder or a special file stands there";
}

bool PendingFile::Open(const std::filesystem::path& finalPath, std::string& error)
{
    Abandon();
    target = finalPath;
    temporary = finalPath;
    temporary += ".part";
    std::error_code ignored;
    // A folder is left alone because remove would delete an empty one; the fopen below then fails
    // on it.
    if (ExistingAt(temporary) != ExistingFile::None && !std::filesystem::is_directory(temporary, ignored))
        std::filesystem::remove(temporary, ignored); // left by a run that ended early; a link goes, not its file
    file = std::fopen(temporary.c_str(), "wbx");
    writeError = 0;
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool PendingFile::Write(std::string_view bytes)
{
    if (file == nullptr || writeError != 0)
        return false;
    // fwrite need not set errno, so it is zeroed first and EIO stands in when it stays 0.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size())
        return true;
    writeError = errno != 0 ? errno : EIO;
    return false;
}

bool PendingFile::Commit(std::string& error)
{
    if (file == nullptr) {
        error = "no file is being written";
        return false;
    }
    errno = 0;
    // After a failed write the flush is skipped, yet fclose still runs to release the handle.
    const bool flushed = writeError == 0 && std::fflush(file) == 0;
    const int flushError = writeError != 0 ? writeError : errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    // Cleared on success and failure alike, so the destructor's Abandon does not close the handle
    // again.
    file = nullptr;
    std::error_code renameError;
    if (flushed && closed)
        std::filesystem::rename(temporary, target, renameError);
    if (flushed && closed && !renameError)
        return true;
    // The earliest failing step gives the reason: write or flush, then close, then rename.
    const int reason = !flushed ? flushError : !closed ? closeError : renameError.value();
    error = std::strerror(reason != 0 ? reason : EIO);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

void PendingFile::Abandon()
{
    if (file == nullptr)
        return;
    std::fclose(file);
    file = nullptr;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
}

// FileRead: status first, then the size, then the bytes in one read through a
// stream that reports, not throws.
#include "core/FileRead.h"

#include "core/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

FileReadError Fail(FileReadError kind, int error, const char* words, std::string& reason, int* errorNumber)
{
    // Null `words` means the system's own text for `error` is used.
    reason = words != nullptr ? words : std::strerror(error);
    if (errorNumber != nullptr)
        *errorNumber = error;
    return kind;
}

FileReadError ReadUpTo(const std::string& asked, uint64_t maxBytes, std::string& bytes, std::string& reason,
                       int* errorNumber)
{
    // Cleared before any check, so the early returns leave it empty too.
    bytes.clear();
    const std::string path = ReadPathOf(asked);
    std::error_code status;
    const std::filesystem::file_type type = std::filesystem::status(path, status).type();
    // Tested before `status`, because a missing file may set that error code as well and would
    // then be reported as NotRegular.
    if (type == std::filesystem::file_type::not_found)
        return Fail(FileReadError::NotFound, ENOENT, "file not found", reason, errorNumber);
    if (status)
        return Fail(FileReadError::NotRegular, status.value(), nullptr, reason, errorNumber);
    if (type == std::filesystem::file_type::directory)
        return Fail(FileReadError::NotRegular, EISDIR, nullptr, reason, errorNumber);
    if (type != std::filesystem::file_type::regular)
        return Fail(FileReadError::NotRegular, EINVAL, "not a regular file", reason, errorNumber);
    // Opened only once the type is known, since opening a FIFO waits for a writer.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail(FileReadError::Unreadable, errno, nullptr, reason, errorNumber);
    const uintmax_t size = std::filesystem::file_size(path, status);
    if (status)
        return Fail(FileReadError::Unreadable, status.value(), nullptr, reason, errorNumber);
    // Compared before the resize, so an oversized file costs no allocation: with a limit of 100,
    // 100 bytes pass and 101 do not.
    if (size > maxBytes)
        return Fail(FileReadError::TooLarge, EFBIG, "the file is larger than it can be", reason, errorNumber);
    bytes.resize(static_cast<size_t>(size));
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    const auto got = static_cast<size_t>(file.gcount());
    // The count catches a file that shrank after it was measured: 10 bytes expected and 6 read is
    // an error, and the partial bytes are dropped. An empty file gives 0 of 0 and succeeds, so
    // callers must tell failure by the result, not by empty `bytes`.
    if (file.bad() || got != bytes.size()) {
        bytes.clear();
        return Fail(FileReadError::Unreadable, EIO, "read error", reason, errorNumber);
    }
    return FileReadError::None;
}

} // namespace

FileReadError ReadRegularFile(const std::string& path, std::string& bytes, std::string& reason, int* errorNumber)
{
    // No 64-bit size exceeds this limit, so TooLarge cannot come from here.
    return ReadUpTo(path, UINT64_MAX, bytes, reason, errorNumber);
}

FileReadError ReadRegularFileUpTo(const std::string& path, uint64_t maxBytes, std::string& bytes, std::string& reason)
{
    return ReadUpTo(path, maxBytes, bytes, reason, nullptr);
}

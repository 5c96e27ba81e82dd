// FileRead: status first, then the bytes through a stream that reports, not
// throws.
#include "core/FileRead.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

FileReadError ReadRegularFile(const std::string& path, std::string& bytes, std::string& reason)
{
    bytes.clear();
    std::error_code status;
    const std::filesystem::file_type type = std::filesystem::status(path, status).type();
    if (type == std::filesystem::file_type::not_found) {
        reason = "file not found";
        return FileReadError::NotFound;
    }
    if (type != std::filesystem::file_type::regular) {
        reason = status ? status.message() : "not a regular file";
        return FileReadError::NotRegular;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reason = std::strerror(errno);
        return FileReadError::Unreadable;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        bytes.clear();
        reason = "read error";
        return FileReadError::Unreadable;
    }
    return FileReadError::None;
}

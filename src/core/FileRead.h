// FileRead: a whole file's bytes, from regular files only, without throwing.
//
// A directory, a FIFO or a device is refused rather than read (a FIFO would
// block start-up forever); every failure is a reason, never an exception.
#pragma once

#include <string>

enum class FileReadError { None, NotFound, NotRegular, Unreadable };

// The file's bytes into `bytes`; on failure `bytes` is empty and `reason`
// says why in words.
FileReadError ReadRegularFile(const std::string& path, std::string& bytes, std::string& reason);

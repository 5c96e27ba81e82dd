// FileRead: a whole file's bytes, from regular files only, without throwing.
//
// A directory, a FIFO or a device is refused rather than read (a FIFO would
// block start-up forever); every failure is a reason, never an exception.
// A relative path missing from the working folder is read from the
// installed data (DataFolder.h).
#pragma once

#include <cstdint>
#include <string>

enum class FileReadError { None, NotFound, NotRegular, Unreadable, TooLarge };

// The file's bytes into `bytes`, read in one go after its size; on failure
// `bytes` is empty, `reason` says why in words and `errorNumber`, when given,
// gets the errno (ENOENT missing, ELOOP a link loop, EISDIR a folder, EINVAL
// another kind of file, or what opening or reading it gave).
FileReadError ReadRegularFile(const std::string& path, std::string& bytes, std::string& reason,
                              int* errorNumber = nullptr);
// The same for a file of at most `maxBytes`: a larger one is TooLarge and
// never read.
FileReadError ReadRegularFileUpTo(const std::string& path, uint64_t maxBytes, std::string& bytes, std::string& reason);

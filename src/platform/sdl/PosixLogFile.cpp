// PosixLogFile: the log through a descriptor opened for appending. Each
// piece is one write(2) at the end of the file, so two programs sharing a
// log interleave their lines instead of overwriting each other, and a write
// that fails (a full disk) loses only that piece.
#include "platform/Platform.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

struct LogFile {
    int descriptor = -1;
};

LogFile* OpenLogFile(const char* path)
{
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return nullptr;
    return new LogFile{descriptor};
}

int WriteLogFile(LogFile* file, std::string_view bytes)
{
    if (file == nullptr)
        return EBADF;
    while (!bytes.empty()) {
        const ssize_t written = write(file->descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

void CloseLogFile(LogFile* file)
{
    if (file == nullptr)
        return;
    close(file->descriptor);
    delete file;
}

} // namespace Platform

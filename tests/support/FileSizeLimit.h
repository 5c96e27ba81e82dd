// FileSizeLimit: the process's largest file size lowered for a scope, the
// way a full disk stops writes (EFBIG instead of ENOSPC; SIGXFSZ ignored).
#pragma once

#include <csignal>
#include <sys/resource.h>

// A file-size limit stands in for a full disk: writes past it fail (EFBIG)
// until it is raised again, as space being freed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);
    }

private:
    rlimit previous{};
    void (*previousSignal)(int) = nullptr;
};

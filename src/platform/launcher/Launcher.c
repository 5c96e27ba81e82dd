/* Launcher: the program's first instant, before the engine's libraries are
 * mapped.
 *
 * The engine links some 60 shared libraries; the dynamic loader maps them
 * for 10-20 ms before the engine's main can take SIGTERM, SIGINT and SIGHUP
 * as a request to close, and a signal then ended the process by the signal.
 * This small static program blocks the three (a blocked signal stays
 * pending), then runs the engine, veltrane-engine beside it, in its place:
 * the same process, arguments and environment. The engine unblocks them
 * once its handlers are in, and a signal that came meanwhile is taken as
 * any other close request. */
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static const char kEngine[] = "veltrane-engine";

int main(int argc, char** argv)
{
    (void)argc;
    sigset_t closing;
    sigemptyset(&closing);
    sigaddset(&closing, SIGTERM);
    sigaddset(&closing, SIGINT);
    sigaddset(&closing, SIGHUP);
    sigprocmask(SIG_BLOCK, &closing, NULL);

    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - sizeof kEngine);
    path[length > 0 ? length : 0] = '\0';
    char* slash = strrchr(path, '/');
    if (slash != NULL) {
        memcpy(slash + 1, kEngine, sizeof kEngine);
        execv(path, argv);
    }
    const int error = errno;
    sigprocmask(SIG_UNBLOCK, &closing, NULL);
    fprintf(stderr, "veltrane: cannot start %s: %s\n", slash != NULL ? path : kEngine, strerror(error));
    return 1;
}

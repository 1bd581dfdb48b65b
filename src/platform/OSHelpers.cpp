#include "OSHelpers.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <vector>

extern char **environ;

qint64 ResidentSetKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The file reports a size of 0, so it is read whole rather than tested
    // for its end. The line wanted reads "VmRSS:     12345 kB".
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith("VmRSS:"))
            continue;
        const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.isEmpty() ? 0 : parts.first().toLongLong(&ok);
        return ok ? kb : -1;
    }
    return -1;
}

void TrimProcessMemory()
{
    malloc_trim(0);
}

namespace
{

// Waits for the child through a process descriptor, so the wait needs no
// signal handler and no polling; false when the descriptor is not available.
bool waitWithPidfd(pid_t pid, int timeoutMs, bool &ended)
{
#ifdef SYS_pidfd_open
    // Called through syscall(): some C libraries declare the wrapper without
    // C linkage for C++, others not at all.
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
#else
    const int fd = -1;
#endif
    if (fd < 0)
        return false;
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    ended = false;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        const int r = poll(&p, 1, left < 0 ? -1 : int(left));
        if (r > 0) {
            ended = true;
            break;
        }
        if (r == 0 || errno != EINTR)
            break;
    }
    close(fd);
    return true;
}

// Fallback for kernels without process descriptors: short naps until the
// child ends or the deadline passes.
void waitByPolling(pid_t pid, int timeoutMs, bool &ended)
{
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    ended = false;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) {
            ended = true;
            return;
        }
        if (deadline.hasExpired())
            return;
        const timespec nap{0, 20 * 1000 * 1000};
        nanosleep(&nap, nullptr);
    }
}

// How long a child past its time has to end once asked, before it is made to.
constexpr int kEndGraceMs = 1000;

} // namespace

int StartProcessAndWait(const QString &program, const QStringList &arguments, int timeoutMs)
{
    if (program.isEmpty())
        return ENOENT;

    std::vector<QByteArray> encoded;
    encoded.reserve(arguments.size() + 1);
    encoded.push_back(QFile::encodeName(program));
    for (const QString &a : arguments)
        encoded.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &e : encoded)
        argv.push_back(e.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t pid = 0;
    // posix_spawnp reports a failed exec (missing program, no permission)
    // as its own result, so the caller gets the real reason at once.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return rc;

    // Whether the child ended within `ms`; `reaped` when the wait reaped it
    // already (the polling one does).
    const auto endsWithin = [pid](int ms, bool &reaped) {
        bool ended = false;
        reaped = false;
        if (!waitWithPidfd(pid, ms, ended)) {
            waitByPolling(pid, ms, ended);
            reaped = ended;
        }
        return ended;
    };
    bool reaped = false;
    if (!endsWithin(timeoutMs, reaped)) {
        // Past its time the child is ended, asked first and then made to,
        // so that nothing is left running, nor waiting to be reaped. Until
        // it is reaped its number goes to no other process.
        kill(pid, SIGTERM);
        if (!endsWithin(kEndGraceMs, reaped))
            kill(pid, SIGKILL);
    }
    if (!reaped) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return 0;
}

/*
 * Runs programs and test bodies in child processes and reports each outcome as a ChildRun. Two
 * runners go through QProcess; the other two fork by hand, because the child has to change its own
 * user ids or resource limits before its real work begins. An exit code of -1 stands for an end
 * without a normal exit. The forked children use 126 and 127 to tell the parent that this
 * preparation or the exec failed.
 */
#include "ChildProcess.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads both pipes to their end without letting either fill up.
void drain(int outFd, int errFd, QByteArray *out, QByteArray *err)
{
    struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    QByteArray *sinks[2] = {out, err};
    int open = 2;
    while (open > 0) {
        // Waits without a timeout, so the caller must close its own write ends first; otherwise
        // end of file never comes.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP counts too, since a closed pipe may report nothing else; the read then takes
            // what is left and returns 0 at the end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, qsizetype(n));
            } else if (n == 0 || errno != EINTR) {
                // poll skips entries with a negative descriptor, so a finished pipe no longer
                // wakes the loop. Closing it is left to the caller.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

int exitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool inCi()
{
    return qgetenv("CI") == "true";
}

QString cliProgram()
{
    return QStringLiteral(QUARNEL_BINARY_DIR "/quarnel-cli");
}

QString windowProgram()
{
    return QStringLiteral(QUARNEL_BINARY_DIR "/quarnel");
}

ChildRun runWithoutDisplay(const QString &program, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ChildRun run;
    // A program still running after 20 seconds is reported with started false, and its output is
    // dropped.
    if (!process.waitForStarted() || !process.waitForFinished(20000)) {
        run.why =
            QStringLiteral("'%1' did not run to its end: %2").arg(program, process.errorString());
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.started = true;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

ChildRun runKilledAfter(const QString &program, const QStringList &arguments, int milliseconds)
{
    QProcess process;
    process.start(program, arguments);
    ChildRun run;
    if (!process.waitForStarted()) {
        run.why = QStringLiteral("'%1' did not start: %2").arg(program, process.errorString());
        return run;
    }
    run.started = true;
    // A negative time would make waitForFinished wait without end, so 0 and -5 both become 1 ms.
    if (!process.waitForFinished(std::max(milliseconds, 1))) {
        process.kill(); // SIGKILL: nothing of the program runs after it
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

ChildRun runAsNobody(const std::function<void()> &body)
{
    ChildRun run;
    const struct passwd *pw = ::getpwnam("nobody");
    if (!pw) {
        run.why = QStringLiteral("no user 'nobody' on this system");
        return run;
    }
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.why = QStringLiteral("fork failed");
        return run;
    }
    if (pid == 0) {
        // The groups go first: once the user id is given up, the process may no longer change
        // them.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            ::_exit(126);
        body();
        // _exit runs none of the exit handlers inherited from the parent and flushes nothing,
        // hence the flush here.
        std::fflush(stdout);
        ::_exit(QTest::currentTestFailed() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = exitCodeOf(status);
    if (run.exitCode == 126) {
        run.why = QStringLiteral("cannot become 'nobody' (not root)");
        return run;
    }
    run.started = true;
    return run;
}

ChildRun runWithFileSizeLimit(const QString &program, const QStringList &arguments, qint64 bytes)
{
    ChildRun run;
    QList<QByteArray> args{QFile::encodeName(program)};
    for (const QString &a : arguments)
        args.append(QFile::encodeName(a));
    // The pointers lead into args, which must not change from here on. Building them before the
    // fork spares the child allocations ahead of exec.
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int outPipe[2], errPipe[2];
    // O_CLOEXEC closes these descriptors at exec, while the copies dup2 makes lack the flag, so 1
    // and 2 stay open in the program.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        run.why = QStringLiteral("pipe failed");
        return run;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.why = QStringLiteral("fork failed");
        return run;
    }
    if (pid == 0) {
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit changes; the hard one keeps the value just read.
        limit.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // An ignored signal stays ignored across exec.
        std::signal(SIGXFSZ, SIG_IGN);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // Reading comes before waitpid, since a child blocked on a full pipe would never end.
    drain(outPipe[0], errPipe[0], &run.out, &run.err);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = exitCodeOf(status);
    if (WIFSIGNALED(status))
        run.why = QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    // A child ended by a signal has -1 here and still counts as started.
    run.started = run.exitCode != 127;
    if (!run.started)
        run.why = QStringLiteral("cannot run '%1'").arg(program);
    return run;
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// What a child process gave back.
struct ChildRun {
    bool started = false; // false with why set when the child could not run
    QString why;
    int exitCode = -1; // -1 when the child ended by a signal
    QByteArray out;
    QByteArray err;
};

// Runs body in a forked child as the unprivileged user "nobody": root reads
// and writes every file, so permission cases need someone else. The child's
// test failures give a non-zero exit code. The child has no access to the
// caller's temporary folders; body makes its own.
ChildRun runAsNobody(const std::function<void()> &body);

// Runs a program with the file size limit set to bytes and SIGXFSZ ignored,
// so its writes past the limit fail with EFBIG as on a full disk.
ChildRun runWithFileSizeLimit(const QString &program, const QStringList &arguments, qint64 bytes);

// Runs a program as a desktop-less session starts it: no display named and
// no platform chosen (the tests' offscreen platform removed too).
ChildRun runWithoutDisplay(const QString &program, const QStringList &arguments);

// Runs a program and kills it (SIGKILL) once milliseconds have passed,
// unless it ended before; exitCode is -1 when it was killed.
ChildRun runKilledAfter(const QString &program, const QStringList &arguments, int milliseconds);

// The window program of this build.
QString windowProgram();

// The command-line tool of this build.
QString cliProgram();

// True on the CI machine, where every test must run rather than skip.
bool inCi();

// Skips outside CI; CI has everything a test needs, so there it fails.
#define QUARNEL_SKIP_OUTSIDE_CI(message)                                                           \
    do {                                                                                           \
        if (inCi())                                                                                \
            QFAIL(message);                                                                        \
        QSKIP(message);                                                                            \
    } while (false)

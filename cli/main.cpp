#include "Cli.h"

#include "core/Version.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
#ifdef SIGXFSZ
    // A file size limit then fails the write (EFBIG) instead of killing the
    // program: the writer keeps the old file and removes its temporary one.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // A reader that closed the pipe (units | head) ends the program quietly,
    // even when the caller ignored the signal.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_DFL);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quarnel-cli"));
    QCoreApplication::setApplicationVersion(QLatin1String(quarnelVersion));
    QFile in, outFile;
    in.open(stdin, QIODevice::ReadOnly);
    outFile.open(stdout, QIODevice::WriteOnly);
    QTextStream out(&outFile);
    QTextStream err(stderr);
    int code = runCli(QCoreApplication::arguments(), &in, out, err);
    out.flush();
    outFile.close();
    // Closing is the last chance to see a failed write (a full disk on close).
    if (std::fclose(stdout) != 0 && code != cliFailed) {
        err << "quarnel-cli: Could not write to standard output: " << std::strerror(errno) << ".\n";
        code = cliFailed;
    }
    return code;
}

#include "Cli.h"

#include "core/Version.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
#ifdef SIGXFSZ
    // A file size limit then fails the write (EFBIG) instead of killing the
    // program: the writer keeps the old file and removes its temporary one.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quarnel-cli"));
    QCoreApplication::setApplicationVersion(QLatin1String(quarnelVersion));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCli(QCoreApplication::arguments(), out, err);
}

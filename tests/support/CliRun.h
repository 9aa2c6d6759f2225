#pragma once

// The command-line tool run in the test's own process, its output caught
// as text. For the tests that link the tool's library.
#include "Cli.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct CliRun {
    int code;
    QString out, err;
};

inline CliRun runCliCaught(const QStringList &args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runCli(QStringList{QStringLiteral("quarnel-cli")} + args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

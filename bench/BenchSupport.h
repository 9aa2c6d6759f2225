#pragma once

// What the benchmarks share: the best time of a few runs, answers for the
// windows' questions, generated unit pictures and the platform they run on.

#include "core/Questions.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <functional>

// The shortest of runs calls of run, in milliseconds: the least disturbed.
template <typename F> double bestOf(int runs, F &&run)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Says Yes to every question; opens nothing.
class YesQuestions : public NullQuestions {
public:
    Answer message(const QString &, Buttons buttons, Icon, const QString &) override
    {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
};

// A size x size 8-bit PCX like the game's unit pictures: its header, the
// run-length rows that rows appends, and a fixed 256-colour palette.
inline QByteArray unitPicture(int size, const std::function<void(QByteArray &)> &rows)
{
    QByteArray out(128, '\0');
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    out[8] = char(size - 1);
    out[10] = char(size - 1);
    out[65] = 1;
    out[66] = char(size);
    rows(out);
    out.append(char(12));
    for (int i = 0; i < 256; ++i) {
        out.append(char(i));
        out.append(char(255 - i));
        out.append(char((i * 5) & 0xFF));
    }
    return out;
}

// The offscreen platform unless QT_QPA_PLATFORM names another, and the
// settings in config, never the user's. Before the application is made.
inline void benchPlatform(const QTemporaryDir &config)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
}

#pragma once

#include "core/FileWriter.h"
#include "profiles/ProfileFiles.h"

#include <QByteArray>
#include <QDate>
#include <QString>

struct Definitions;
class Progress;
class QIODevice;

// One section of the profile text: its heading and the TEDClass values that
// belong to it (exact, case-sensitive).
struct ProfileSection {
    const char *heading;
    const char *classes[2];
};
constexpr int profileSectionCount = 10;
// The section (0-based) of a TEDClass, or -1 when it has none.
int profileSectionOf(const QByteArray &tedClass);
// The heading the save writes above a section ("/ Workers /"), or "" for
// one out of range.
const char *profileSectionHeading(int section);

// A plan count: percent / 100 times the limit in double precision, rounded
// down.
double planCount(int percent, float limit);
// A plan count as the profile prints it: a whole number, no sign for zero.
QByteArray planCountText(double count);

// The whole profile text with its final CR LF. Reports progress as the
// writer does (values 20, 40, 60, 80, 100) when progress is given.
QByteArray aiProfileText(const Definitions &defs, const QDate &date, Progress *progress = nullptr);

// What a save writes: the profile text and its build-set file's.
struct SavedProfile {
    QByteArray text, buildSet;
};
SavedProfile savedProfile(const Definitions &defs, const QDate &date);

// Writes the profile and then its build-set file (buildSetPath) as user
// files: on any failure neither file is replaced. Shows the progress window,
// and closes it at the end whatever happens.
Result saveAiProfile(const Definitions &defs, const QString &path, Progress &progress,
                     const QDate &date = QDate::currentDate(),
                     FileWriter::Sync sync = FileWriter::Sync::ToDisk);

// The same with the texts made beforehand (savedProfile).
Result saveAiProfile(const SavedProfile &saved, const QString &path, Progress &progress,
                     FileWriter::Sync sync = FileWriter::Sync::ToDisk);

// The same onto devices that are open for writing; fileName names the
// profile in the status text and in messages.
Result saveAiProfile(const Definitions &defs, QIODevice &profile, QIODevice &buildSet,
                     const QString &fileName, Progress &progress,
                     const QDate &date = QDate::currentDate());

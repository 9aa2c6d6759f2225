#pragma once

#include "Cli.h"

#include <QDate>

struct Definitions;

// The options that convert and merge share: the plan percentages, the
// slider maxima and the header date.
void addProfileOptions(QCommandLineParser &parser);

// Puts the options into defs (defaults as the settings table's, never the
// user's settings) and the date into *date. Returns -1 to go on, else the
// exit code (a usage error).
int applyProfileOptions(const CliContext &ctx, const QCommandLineParser &parser, Definitions &defs,
                        QDate *date);

// Reads a profile as File > Open does. Returns -1 on success, else the exit
// code after printing the reader's message.
int openProfile(const CliContext &ctx, Definitions &defs, const QString &path, bool tessary,
                bool merge);

// The line on stderr saying how many lines of a profile a save drops and
// changes and how many values were misread, when there are any. Returns -1
// to go on, else the exit code after printing why the file cannot be read.
int printSaveLosses(const CliContext &ctx, const Definitions &defs, const QString &path,
                    bool tessary);

// Writes a profile and its build-set file as File > Save does.
int saveProfile(const CliContext &ctx, const Definitions &defs, const QString &path,
                const QDate &date);

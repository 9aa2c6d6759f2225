#pragma once

#include "Cli.h"

#include "profiles/ProfileFormat.h"

#include <QDate>

struct Definitions;

// The options that convert and merge share: the plan percentages, the
// slider maxima and the header date.
void addProfileOptions(QCommandLineParser &parser);

// Puts the options into defs (defaults as the settings table's, never the
// user's settings) and the date into *date. The exit code of a usage error.
std::optional<int> applyProfileOptions(const CliContext &ctx, const QCommandLineParser &parser,
                                       Definitions &defs, QDate *date);

// The start of every profile command: the options as above, then the
// catalogue of --data-dir. The exit code of the first step that fails.
std::optional<int> prepareProfileCommand(const CliContext &ctx, const QCommandLineParser &parser,
                                         Definitions &defs, QDate *date);

// The format that a --tessary-like option names: the other tool's profile
// when set, else AI text.
ProfileFormat formatOption(const QCommandLineParser &parser, const QCommandLineOption &tessary);

// Reads a profile as File > Open does. The exit code after printing the
// reader's message.
std::optional<int> openProfile(const CliContext &ctx, Definitions &defs, const QString &path,
                               ProfileFormat format, bool merge);

// The line on stderr saying how many lines of a profile a save drops and
// changes and how many values were misread, when there are any. The exit
// code after printing why the file cannot be read.
std::optional<int> printSaveLosses(const CliContext &ctx, const Definitions &defs,
                                   const QString &path, ProfileFormat format);

// Writes a profile and its build-set file as File > Save does. The exit code
// after printing the writer's message.
std::optional<int> saveProfile(const CliContext &ctx, const Definitions &defs, const QString &path,
                               const QDate &date);

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct Definitions;
class Progress;
class ZipPackage;

// Where the import passes report what they skipped (a damaged archive, a
// file that could not be written). The window ignores it; the CLI prints it.
using ImportNotes = std::function<void(const QString &)>;

// The files of folder matching pattern ("*.hpi", "*.gp?"; any case) in the
// file system's order (case-blind, ties by their bytes).
QStringList listMatching(const QString &folder, const QByteArray &pattern);

// Counting pass: raises the bar's maximum by every entry of the archive
// folder (any kind) in every archive matching pattern in TADirectory.
void countArchiveFiles(const Definitions &defs, Progress &progress, const QByteArray &folder,
                       const QByteArray &pattern, const QByteArray &extension,
                       const QString &status, const ImportNotes &notes = {});

// Extraction pass: copies every entry of the archive folder whose lower-cased
// name holds extension into the Units folder under its own name, replacing
// a file there of the same name in any case. Names that could leave the
// folder are skipped. The bar advances per entry tried.
void extractArchiveFiles(const Definitions &defs, Progress &progress, const QByteArray &folder,
                         const QByteArray &pattern, const QByteArray &extension,
                         const QString &status, const ImportNotes &notes = {});

// Package passes over the "*.zip" files of ProgramDir.
void countPackageFiles(const Definitions &defs, Progress &progress, ZipPackage &unzip,
                       const ImportNotes &notes = {});
void extractPackages(const Definitions &defs, Progress &progress, ZipPackage &unzip,
                     const ImportNotes &notes = {});

// The progress window's handler of the unzip object's Progress notification:
// every "inflating:" message shows "Unpacking 'Name' from 'package' ..." and
// raises the bar by one.
void unzipProgress(Progress &progress, const ZipPackage &unzip, int count, const QString &message);

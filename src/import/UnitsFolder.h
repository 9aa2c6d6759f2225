#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class FileWriter;
class QIODevice;

// Keep: an existing file stays. NoneYet: no file of that name is there (the
// caller listed the folder), so it is created directly; see FileWriter.
enum class ExistingFile { Replace, Keep, NoneYet };

// Writes target through a temporary file in its folder that is then renamed
// over it, so a failed write leaves the old file whole and a link at the
// target is replaced, never written through. A failure of write keeps its
// own message when it has one. With Keep, an existing target stays as it is
// and the result is a failure without a message, with *kept set.
Result writeThroughTemporary(const QString &target, ExistingFile mode,
                             const std::function<Result(QIODevice &)> &write, bool *kept = nullptr);

// writeThroughTemporary in two steps: prepare opens, writes and finishes
// the file (on any thread; nothing has the target's name yet), commit gives
// it its place (in the caller's order). The results are those of
// writeThroughTemporary.
class PreparedWrite {
public:
    PreparedWrite(const QString &target, ExistingFile mode);
    ~PreparedWrite(); // drops an uncommitted file
    PreparedWrite(const PreparedWrite &) = delete;
    PreparedWrite &operator=(const PreparedWrite &) = delete;

    Result prepare(const std::function<Result(QIODevice &)> &write);
    Result commit(bool *kept = nullptr);

private:
    std::unique_ptr<FileWriter> m_file;
    QString m_target;
};

// The folder inside units where a game archive from a package is copied to
// be read: hidden, and a folder, so the loader never lists it. It is made
// and removed under the import's lock, so what a killed import left there
// goes with the next one.
QString innerCopyFolder(const QString &units);
// Makes it (empty); false with the cause in *reason when no folder can be
// made there.
bool makeInnerCopyFolder(const QString &units, QString *reason);
// Removes it and what it holds; whatever stands at its name that is no
// folder (a link, a file) is removed itself, never followed.
void removeInnerCopyFolder(const QString &units);

#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

class QIODevice;

// The key under which a file name matches others without regard to case.
QByteArray fileNameKey(const QString &name);

// The names in one folder, found without regard to case: ARMCOM.FBI finds an
// existing armcom.fbi.
class FolderIndex {
public:
    explicit FolderIndex(const QString &folder);
    // The name as it is on disk, or "" when no such file is there.
    QString existing(const QString &name) const;
    void add(const QString &name);

private:
    QHash<QByteArray, QString> m_names;
};

// True for a name that stays inside the folder it is written to: not empty,
// not "." or "..", no "/", "\", ":" (drive letters) or NUL.
bool isSafeEntryName(const QByteArray &name);

enum class ExistingFile { Replace, Keep };

// Writes target through a temporary file in its folder that is then renamed
// over it, so a failed write leaves the old file whole and a link at the
// target is replaced, never written through. With Keep, an existing target
// stays as it is and the result is false with *kept set.
bool writeThroughTemporary(const QString &target, ExistingFile mode,
                           const std::function<bool(QIODevice &)> &write, QString *error,
                           bool *kept = nullptr);

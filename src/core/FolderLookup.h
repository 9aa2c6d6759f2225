#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Finding a file in a folder without regard to case, as the game and Windows
// do on a file system that keeps case.

// Which entries of a folder a look-up sees.
enum class FolderEntries {
    Files, // regular files and links to them (unit pictures)
    Any,   // files, folders, links and special files (anything a name blocks)
};

// When two names are one but for case.
enum class NameCase {
    // As a program working in Windows-1252 sees the folder: both upper-cased
    // in the code page, a character it cannot hold read as "?" (the unit
    // pictures, looked up by the unit's name).
    CodePage,
    // Upper-cased in the code page; a name the code page cannot hold by
    // Unicode's upper case, so two such names stay apart (files about to be
    // written).
    CodePageOrUnicode,
    // Unicode's case folding, as Windows compares the folders of a path.
    Unicode,
};

// The names in a folder, as QDir lists them for the entries given, in no
// particular order; none for a folder that cannot be read.
QStringList folderEntryNames(const QString &folder, FolderEntries entries);

// The key under which names match when they are one under the rule.
QByteArray folderNameKey(const QString &name, NameCase rule);

// The names in one folder, listed once, found without regard to case: a look-up
// for ARMCOM.FBI finds an existing armcom.fbi. A name with "/" or "\" or an
// empty one names nothing in the folder. Of names alike but for case, the
// first in name order wins.
class CaseBlindFolder {
public:
    CaseBlindFolder() = default;
    CaseBlindFolder(const QString &folder, FolderEntries entries, NameCase rule);
    // From names the folder was listed with already.
    CaseBlindFolder(const QStringList &names, NameCase rule);
    // The name as it is in the folder, or "" when none matches.
    QString existing(const QString &name) const;
    // The name counts as present from now on (a file just written).
    void add(const QString &name);
    // The key under which name is found: equal for names that are one here.
    QByteArray keyOf(const QString &name) const { return folderNameKey(name, m_rule); }
    // existing() and add() for a plain name whose key is made already.
    QString existingAt(const QByteArray &key) const { return m_names.value(key); }
    void addAt(const QByteArray &key, const QString &name)
    {
        if (!m_names.contains(key))
            m_names.insert(key, name);
    }

private:
    NameCase m_rule = NameCase::CodePage;
    QHash<QByteArray, QString> m_names;
};

// One look-up without keeping the listing: the name itself when the folder
// holds it as it is written, else the entry CaseBlindFolder finds; "" when
// there is none.
QString findIgnoringCase(const QString &folder, const QString &name, FolderEntries entries,
                         NameCase rule);

// True for a name that stays inside the folder it is written to: not empty,
// not "." or "..", no "/", "\", ":" (drive letters) or NUL.
bool isSafeEntryName(const QByteArray &name);

/*
 * Matches names through a hash from a case-neutral byte key to the spelling found in the folder.
 * Filling and asking both make the key with folderNameKey under the one rule fixed at
 * construction, so a listed name and a requested one meet only under the same rule. The listing is
 * read once; later files become known through add() or addAt().
 */
#include "core/FolderLookup.h"

#include "core/SystemFiles.h"
#include "core/TextRules.h"

#include <QDir>
#include <QFileInfo>

QByteArray folderNameKey(const QString &name, NameCase rule)
{
    switch (rule) {
    case NameCase::CodePage:
        return upperCase(toCp1252(name));
    // The round trip shows whether the code page holds the whole name: a character replaced on the
    // way out does not come back equal.
    case NameCase::CodePageOrUnicode: {
        const QByteArray bytes = toCp1252(name);
        if (fromCp1252(bytes) == name)
            return upperCase(bytes);
        // A byte the code page never writes keeps these keys apart.
        return QByteArray("\x01") + name.toUpper().toUtf8();
    }
    case NameCase::Unicode:
        break;
    }
    // Code point by code point, as QString::compare folds without regard to case.
    QString folded;
    folded.reserve(name.size());
    // UCS-4 keeps a surrogate pair together as one code point: U+10400 folds to U+10428 and goes
    // back as two UTF-16 units.
    for (const char32_t c : name.toUcs4()) {
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            folded.append(QChar(QChar::highSurrogate(f)));
            folded.append(QChar(QChar::lowSurrogate(f)));
        } else {
            folded.append(QChar(char16_t(f)));
        }
    }
    return folded.toUtf8();
}

namespace {

bool namesNothingHere(const QString &name)
{
    // A name with a folder part could leave the folder.
    return name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
}
} // namespace

QStringList folderEntryNames(const QString &folder, FolderEntries entries)
{
    return listFolderNames(folder, entries == FolderEntries::Files);
}

CaseBlindFolder::CaseBlindFolder(const QString &folder, FolderEntries entries, NameCase rule)
    : CaseBlindFolder(folderEntryNames(folder, entries), rule)
{
}

CaseBlindFolder::CaseBlindFolder(const QStringList &names, NameCase rule) : m_rule(rule)
{
    m_names.reserve(names.size());
    for (const QString &name : names) {
        // Of names alike but for case, the first in name order wins.
        QByteArray key = folderNameKey(name, rule);
        // The listing has no set order, so the smaller spelling replaces the stored one:
        // "ARMCOM.FBI" beats "Armcom.fbi" whichever comes first.
        const auto at = m_names.find(key);
        if (at == m_names.end())
            m_names.insert(std::move(key), name);
        else if (name < at.value())
            at.value() = name;
    }
}

QString CaseBlindFolder::existing(const QString &name) const
{
    if (namesNothingHere(name))
        return QString();
    return m_names.value(folderNameKey(name, m_rule));
}

// Unlike the constructor, a spelling already present stays even when the new one sorts before it.
void CaseBlindFolder::add(const QString &name)
{
    const QByteArray key = folderNameKey(name, m_rule);
    if (!m_names.contains(key))
        m_names.insert(key, name);
}

QString findIgnoringCase(const QString &folder, const QString &name, FolderEntries entries,
                         NameCase rule)
{
    if (namesNothingHere(name))
        return QString();
    // An exact hit spares the listing and takes precedence over name order: with both "ARMCOM.FBI"
    // and "armcom.fbi" present, asking for the latter returns it.
    const QFileInfo exact(QDir(folder).filePath(name));
    if (entries == FolderEntries::Files ? exact.isFile() : exact.exists())
        return name;
    return CaseBlindFolder(folder, entries, rule).existing(name);
}

bool isSafeEntryName(const QByteArray &name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    // Runs over the array's full length, so a NUL in the middle is found instead of ending the
    // name.
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            return false;
    return true;
}

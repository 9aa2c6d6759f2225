/*
 * Shares opened archives and folder listings between the passes of an import. Each open must be
 * paired with a release: for archives past the cap the release counts down to closing, for kept
 * ones it only frees buffers.
 */
#include "import/OpenArchives.h"

#include "core/SystemFiles.h"
#include "core/TextRules.h"

#include <QDir>
#include <QFile>
#include <algorithm>

OpenArchives::Archive &OpenArchives::open(const QString &path)
{
    if (const auto it = m_kept.constFind(path); it != m_kept.cend())
        return **it;
    if (const auto it = m_passing.find(path); it != m_passing.end()) {
        ++it->uses;
        return *it->archive;
    }
    auto archive = std::make_shared<Archive>();
    // A failed open is stored like a good one, so callers must check opened, and a kept failure is
    // not tried again.
    archive->opened = archive->archive.open(path);
    if (m_kept.size() < m_cap) {
        m_kept.insert(path, archive);
        return *archive;
    }
    Passing &passing = m_passing[path];
    passing.archive = std::move(archive);
    // Two overlapping passes raise this to 2; the first release leaves 1 and the second closes the
    // archive, ending the references handed out.
    passing.uses = 1;
    return *passing.archive;
}

void OpenArchives::release(const QString &path)
{
    if (const auto it = m_passing.find(path); it != m_passing.end()) {
        if (--it->uses == 0)
            m_passing.erase(it);
        return;
    }
    // Kept open, without the buffers of its last file.
    if (const auto it = m_kept.constFind(path); it != m_kept.cend())
        (*it)->archive.releaseBuffers();
}

QList<QByteArray> fileNamesIn(const QString &folder)
{
    QList<QByteArray> names;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot))
        names.append(QFile::encodeName(name));
    return names;
}

QStringList namesMatching(const QList<QByteArray> &names, const QByteArray &pattern)
{
    QList<QByteArray> matched;
    for (const QByteArray &raw : names)
        if (wildcardMatch(pattern, raw))
            matched.append(raw);
    // Sorted as raw bytes, before decoding to QString.
    std::sort(matched.begin(), matched.end(), fileNameLess);
    QStringList out;
    for (const QByteArray &raw : matched)
        out.append(QFile::decodeName(raw));
    return out;
}

QStringList OpenArchives::matching(const QString &folder, const QByteArray &pattern)
{
    if (folder.isEmpty())
        return {};
    // An empty listing is remembered too, and files added to the folder later are not seen.
    auto it = m_listings.find(folder);
    if (it == m_listings.end())
        it = m_listings.insert(folder, fileNamesIn(folder));
    return namesMatching(*it, pattern);
}

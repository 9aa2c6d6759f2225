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
    auto archive = std::make_shared<Archive>();
    archive->opened = archive->archive.open(path);
    if (m_kept.size() < m_cap) {
        m_kept.insert(path, archive);
        return *archive;
    }
    m_passing = std::move(archive);
    m_passingPath = path;
    return *m_passing;
}

void OpenArchives::release(const QString &path)
{
    if (m_passing && path == m_passingPath) {
        m_passing.reset();
        m_passingPath.clear();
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
    auto it = m_listings.find(folder);
    if (it == m_listings.end())
        it = m_listings.insert(folder, fileNamesIn(folder));
    return namesMatching(*it, pattern);
}

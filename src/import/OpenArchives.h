#pragma once

#include "core/Result.h"
#include "import/HpiArchive.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// The game folder's archives during one import run. Each is opened and its
// directory read once, then kept open across the run's passes (counting and
// taking, "units" and "unitpics"), up to a cap on open files; one past the
// cap is opened again by each pass and closed once every pass that opened
// it has released it. The folder is listed once as well.
// The names of a folder's files, as the system gives them.
QList<QByteArray> fileNamesIn(const QString &folder);
// Those of names that match pattern (any case), in the order the import
// takes files in.
QStringList namesMatching(const QList<QByteArray> &names, const QByteArray &pattern);

class OpenArchives {
public:
    static constexpr int kDefaultCap = 32;
    explicit OpenArchives(int cap = kDefaultCap) : m_cap(cap) {}
    OpenArchives(const OpenArchives &) = delete;
    OpenArchives &operator=(const OpenArchives &) = delete;

    struct Archive {
        HpiArchive archive;
        Result opened; // how its open went, failures included
    };
    // The archive at path, opened now or kept from an earlier pass.
    Archive &open(const QString &path);
    // The pass is done with it: closed unless it is kept or another pass
    // still holds it.
    void release(const QString &path);

    // The files of folder matching pattern, as listMatching gives them,
    // from one listing of the folder.
    QStringList matching(const QString &folder, const QByteArray &pattern);

private:
    int m_cap;
    QHash<QString, std::shared_ptr<Archive>> m_kept;
    // Past the cap, open while some pass holds them; passes that overlap
    // share one.
    struct Passing {
        std::shared_ptr<Archive> archive;
        int uses = 0;
    };
    QHash<QString, Passing> m_passing;
    QHash<QString, QList<QByteArray>> m_listings;
};

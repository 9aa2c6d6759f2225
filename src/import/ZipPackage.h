#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

// One entry of a package as Directory lists it.
struct UnzipEntry {
    QString fileName; // after the last "/" or "\"; empty for a folder entry
    QString folder;   // the part before it
    qint64 size = 0;
    qint64 packedSize = 0;
    int ratio = 0; // percent saved
    QDateTime dateTime;
    quint32 crc = 0;
    int method = 0;
    bool encrypted = false;
};

// The ZIP package wrapper (on libzip). Unzip puts every file of the package,
// without its folder, into UnzipFolder; it never replaces a file that is
// there already (under any case), skips encrypted entries (no password is
// asked for) and announces each file it writes with "  inflating: PATH".
class ZipPackage {
public:
    void setZipFile(const QString &fileName); // also empties the entry list
    QString zipFile() const { return m_zipFile; }
    void setUnzipFolder(const QString &folder) { m_unzipFolder = folder; }
    QString unzipFolder() const { return m_unzipFolder; }

    // Lists the package into the entry list: 0 on success, else libzip's
    // error code (the list stays empty).
    int readDirectory();
    // Entries with a file name (folder entries do not count).
    int fileCount() const { return int(m_entries.size()); }
    const std::vector<UnzipEntry> &entries() const { return m_entries; }

    // Extracts the package; false when it cannot be read or a file failed.
    bool extractAll();

    QString errorString() const { return m_error; }

    // The Progress notification: a count (always 1) and a message.
    std::function<void(int, const QString &)> onProgress;

private:
    void notify(const QString &message);

    QString m_zipFile;
    QString m_unzipFolder;
    std::vector<UnzipEntry> m_entries;
    QString m_error;
};

// Lists a package held in memory as Directory does. False with an error text
// when libzip cannot read it.
bool listZipData(const QByteArray &data, std::vector<UnzipEntry> *entries, QString *error);

// The plain file name of a package entry's path: the text after the last "/"
// or "\"; empty for "", "." and "..", which are never written.
QString plainEntryName(const QString &path);

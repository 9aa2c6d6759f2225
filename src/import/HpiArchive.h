#pragma once

#include "core/Result.h"
#include "import/UnitsFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFile;
class QIODevice;

// Decodes one zlib chunk into exactly outLen bytes; false on bad data.
using HpiInflater = bool (*)(const unsigned char *in, qint64 inLen, unsigned char *out,
                             qint64 outLen);

// Decodes one zlib stream (header, data, Adler-32) into exactly outLen
// bytes; false on bad data or any other length. libdeflate decodes it; the
// tests hold it to zlib itself (hpiInflateReference in the test support).
bool hpiInflate(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen);

// One entry of an archive folder, as the directory holds it.
struct HpiEntry {
    QByteArray name; // Windows-1252 bytes, as stored
    bool isDirectory = false;
    std::uint32_t size = 0;       // a file's size after decompression
    std::uint8_t compression = 0; // 0 stored, 1 LZ77, 2 zlib (chunked)
    int node = -1;                // the reader's own handle of the entry
};

// Reader of the game's HAPI archives (.hpi, .ufo, .ccx, .gp?). The whole
// directory is read and checked when the archive opens; file data is read
// on demand. Names are found without regard to case; "/" or "\" separate
// folder names in a path.
class HpiArchive {
public:
    // inflater decodes the zlib chunks.
    explicit HpiArchive(HpiInflater inflater = hpiInflate);
    ~HpiArchive();
    HpiArchive(const HpiArchive &) = delete;
    HpiArchive &operator=(const HpiArchive &) = delete;

    // Opens a file. A failure names the archive (its path as given) and the
    // cause ("'...' cannot be opened: ...").
    Result open(const QString &fileName);
    // The same, with messages naming the archive as displayName instead of
    // its path (a copy in a temporary folder is named after its origin).
    Result open(const QString &fileName, const QString &displayName);
    // An archive on a device open for reading: a file, or a buffer whose
    // bytes are then read in place.
    Result open(std::unique_ptr<QIODevice> device, const QString &displayName);
    void close();
    bool isOpen() const;
    // Frees the buffers kept from the last file read; the archive stays open.
    void releaseBuffers();
    QString fileName() const { return m_name; }
    // What opening left out of an archive that still opened (a folder
    // nested too deep), one message each naming the archive.
    const QStringList &notes() const { return m_notes; }
    // Entries opening left out as damaged (a name longer than any file
    // name) in an archive that still opened; notes() says so once.
    int damagedEntries() const { return m_damagedEntries; }
    // True when the last open failed because the archive is another
    // game's (TA: Kingdoms) or a saved game: not damage.
    bool isOtherGame() const { return m_otherGame; }

    // The root folder's entries when folder is empty. False when the folder
    // is not there (or names a file).
    bool list(const QByteArray &folder, std::vector<HpiEntry> *entries) const;
    // The entries of a listed folder entry.
    std::vector<HpiEntry> children(const HpiEntry &folder) const;

    // A file or folder by its path; false when it is not there.
    bool find(const QByteArray &path, HpiEntry *entry) const;

    // Decodes a file, handing its bytes to sink in order (false from the sink
    // stops). A failure names the file, the archive and the damage.
    Result read(const HpiEntry &file, const std::function<bool(const char *, qint64)> &sink);
    // As read(), the same bytes in the same pieces and the same failure, but
    // decoded on the calling thread alone, so several threads may each read
    // a file of one open archive at once (while nothing else uses it).
    Result readHere(const HpiEntry &file,
                    const std::function<bool(const char *, qint64)> &sink) const;
    // What read() reports when its sink refuses a file's bytes.
    Result refused(const HpiEntry &file) const;
    // read() hands a file's bytes on in pieces of this size, the last one
    // shorter.
    static constexpr std::size_t kPieceSize = 65536;
    Result readAll(const HpiEntry &file, QByteArray *out);
    Result readAll(const QByteArray &path, QByteArray *out);

    // Writes a file to target through a temporary file renamed over it, so a
    // failure leaves an old target whole and a link there is replaced, never
    // written through.
    Result extract(const HpiEntry &file, const QString &target);
    // With Keep, a file already at target stays and *kept is set instead
    // (a failure without a message).
    Result extract(const HpiEntry &file, const QString &target, ExistingFile mode, bool *kept);
    Result extract(const QByteArray &path, const QString &target);

    // Largest file the reader decodes; larger claims count as damage.
    static constexpr std::uint32_t kMaxFileSize = 256u * 1024 * 1024;
    // Largest directory block it reads.
    static constexpr std::uint32_t kMaxDirectorySize = 64u * 1024 * 1024;

private:
    struct Node {
        QByteArray name;
        bool isDirectory = false;
        std::uint32_t dataOffset = 0;
        std::uint32_t size = 0;
        std::uint8_t compression = 0;
        std::vector<int> children;
    };

    Result fail(const QString &cause);
    Result readDirectory(std::uint32_t directoryEnd, std::uint32_t start);
    // Both safe from any thread: chunks are read on the worker pool.
    bool readAt(qint64 pos, char *dst, qint64 len) const;
    bool readDecrypted(qint64 pos, char *dst, qint64 len) const;
    HpiEntry entryOf(int node) const;
    int findNode(const QByteArray &path) const;
    Result failRead(const HpiEntry &file, const QString &cause) const;
    Result checkReadable(const HpiEntry &file) const;
    Result readStored(const HpiEntry &file, char *buf,
                      const std::function<bool(const char *, qint64)> &sink) const;
    Result readChunkTable(const HpiEntry &file, QByteArray *table) const;
    static QString chunkDamage(int outcome, std::size_t i);

    struct ChunkJob;

    std::unique_ptr<QIODevice> m_device;
    QFile *m_file = nullptr;        // the device, when it is a file
    const char *m_memory = nullptr; // the archive's bytes, when held in memory
    qint64 m_size = 0;
    std::uint8_t m_key = 0;
    std::vector<Node> m_nodes; // 0 = root
    QString m_name;
    QStringList m_notes;
    int m_damagedEntries = 0;
    bool m_otherGame = false;
    HpiInflater m_inflater;
    std::vector<ChunkJob> m_slots; // chunk buffers, kept from file to file
};

// Byte decryption with the archive key: each byte at absolute position pos
// is XORed with key and the low byte of its position.
void hpiDecrypt(char *data, qint64 len, qint64 pos, std::uint8_t key);
// The archive key from the header's key field (0 = not encrypted).
std::uint8_t hpiKey(std::uint32_t headerKey);

// Decodes one LZ77 chunk payload into exactly outLen bytes; false on bad data.
bool hpiDecodeLz77(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen);

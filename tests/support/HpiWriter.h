#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <cstdint>

// Writes game archives (HAPI, version 0x00010000) for the tests and the
// benchmark: folders in the order they are added, files stored plain or in
// LZ77 or zlib chunks, with or without the archive key and the chunks' own
// encryption.
class HpiWriter {
public:
    // StoredChunks: chunked, each chunk stored as it is (chunk method 0).
    enum Compression { Stored = 0, Lz77 = 1, Zlib = 2, StoredChunks = 3 };

    // key 0 writes an archive that is not encrypted.
    explicit HpiWriter(std::uint32_t headerKey = 0) : m_key(headerKey) {}

    // path uses "/" between names; missing folders are made on the way.
    void addFile(const QByteArray &path, const QByteArray &data, Compression compression = Zlib,
                 bool encryptChunks = true);
    void addFolder(const QByteArray &path);
    // Writes the version field with this value instead (e.g. 0x00020000).
    void setVersion(std::uint32_t version) { m_version = version; }

    // Where the built archive keeps its structures (absolute offsets).
    struct Layout {
        std::uint32_t directoryEnd = 0;
        QMap<QByteArray, std::uint32_t> folderRecord; // "" = root
        QMap<QByteArray, std::uint32_t> fileRecord;
        QMap<QByteArray, std::uint32_t> fileData;
        QMap<QByteArray, std::uint32_t> entry; // the 9-byte entry naming the path
    };
    QByteArray build(Layout *layout = nullptr) const;

    // Reads or writes a u32 / byte of an archive as it is before the archive
    // key, so tests damage exactly the field they mean.
    static std::uint32_t plainU32(const QByteArray &archive, std::uint32_t at);
    static void setPlainU32(QByteArray &archive, std::uint32_t at, std::uint32_t value);
    static std::uint8_t plainByte(const QByteArray &archive, std::uint32_t at);
    static void setPlainByte(QByteArray &archive, std::uint32_t at, std::uint8_t value);

private:
    struct Node {
        QByteArray name;
        bool isFolder = true;
        QByteArray data;
        Compression compression = Zlib;
        bool encryptChunks = true;
        QList<int> children;
    };
    int child(int parent, const QByteArray &name, bool folder);

    std::uint32_t m_key;
    std::uint32_t m_version = 0x00010000;
    QList<Node> m_nodes{Node()};
};

// One LZ77 chunk payload (tag bytes, literals, matches, end marker) that the
// game's decoder turns back into data. Emits real matches, runs included.
QByteArray hpiEncodeLz77(const QByteArray &data);

// The chunked form of a file's data (size table, SQSH chunks), before the
// archive key.
QByteArray hpiChunks(const QByteArray &data, HpiWriter::Compression compression,
                     bool encryptChunks);

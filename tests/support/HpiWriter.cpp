/*
 * Builds archives in memory from a tree of nodes kept in one list, where node 0 is the root folder
 * and folders refer to their children by index. addFile and addFolder grow the tree; build then
 * lays out the directory, appends the file data behind it, fills in the data offsets and applies
 * the archive key last. File data that is not Stored goes through hpiChunks, which cuts it up and
 * packs each piece. The static plain functions undo or redo the key for single bytes of a finished
 * archive.
 */
#include "HpiWriter.h"

#include <functional>
#include <vector>
#include <zlib.h>

namespace {

// Writes the lowest byte first whatever the host's byte order. The four bytes must already exist
// in out.
void putU32(QByteArray &out, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

void appendU32(QByteArray &out, std::uint32_t v)
{
    const qsizetype at = out.size();
    out.resize(at + 4);
    putU32(out, at, v);
}

// Rotates byte 12, the low byte of the header key, left by two bits: 0x7D gives 0xF5. The other
// three key bytes do not affect the encryption.
std::uint8_t keyOf(const QByteArray &archive)
{
    const auto h = std::uint8_t(archive.at(12));
    return std::uint8_t((h << 2) | (h >> 6));
}

} // namespace

// "aaaa" becomes 06 61 11 00 00 00: one literal, then a match from cell 1 of length 3, then the
// end marker, with tag bits 0, 1, 1 from the lowest up. Empty data gives 01 00 00.
QByteArray hpiEncodeLz77(const QByteArray &data)
{
    const auto *d = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype n = data.size();
    QByteArray out;
    qsizetype tagAt = -1;
    int bits = 8;
    // Must run before the item's own bytes are appended, because the tag byte stands in front of
    // the eight items it describes. bits starts at 8 so that the first item opens a tag.
    auto item = [&](bool match) {
        if (bits == 8) {
            tagAt = out.size();
            out.append('\0');
            bits = 0;
        }
        if (match)
            out[tagAt] = char(std::uint8_t(out[tagAt]) | (1u << bits));
        ++bits;
    };
    // head holds the latest position of each two-byte pair and prev links it to the one before; -1
    // ends a chain.
    std::vector<qsizetype> head(65536, -1), prev(size_t(n), -1);
    auto insert = [&](qsizetype at) {
        if (at + 1 >= n)
            return;
        const unsigned h = unsigned(d[at]) | (unsigned(d[at + 1]) << 8);
        prev[size_t(at)] = head[h];
        head[h] = at;
    };
    qsizetype i = 0;
    while (i < n) {
        qsizetype best = 0;
        unsigned bestOff = 0;
        if (i + 1 < n) {
            const unsigned h = unsigned(d[i]) | (unsigned(d[i + 1]) << 8);
            int depth = 0;
            // Chains run from near to far, so the first position more than 4095 back ends the
            // search. The depth limit bounds the work on repetitive data.
            for (qsizetype j = head[h]; j >= 0 && i - j <= 4095 && depth < 64;
                 j = prev[size_t(j)], ++depth) {
                // The decoder stores its first byte in cell 1, so byte j lies in cell (1 + j) mod
                // 4096; j = 4095 lands on cell 0.
                const unsigned off = unsigned(1 + j) & 0xFFF;
                if (off == 0)
                    continue; // cell 0 cannot be named: offset 0 ends the chunk
                qsizetype l = 0;
                // j + l may run past i: that is a run, copied byte by byte.
                while (l < 17 && i + l < n && d[j + l] == d[i + l])
                    ++l;
                if (l > best) {
                    best = l;
                    bestOff = off;
                    if (l == 17)
                        break;
                }
            }
        }
        // The low four bits hold the length less 2, which is why matches span 2 to 17 bytes.
        if (best >= 2) {
            item(true);
            const unsigned v = (bestOff << 4) | unsigned(best - 2);
            out.append(char(v & 0xFF));
            out.append(char(v >> 8));
            // Positions inside the match are indexed too, so that later matches can start there.
            for (qsizetype k = 0; k < best; ++k)
                insert(i + k);
            i += best;
        } else {
            item(false);
            out.append(char(d[i]));
            insert(i);
            ++i;
        }
    }
    item(true);
    out.append('\0');
    out.append('\0');
    return out;
}

// The count rounds up: 65537 bytes make two chunks, the second with one byte of data. Empty data
// makes no chunk and an empty result.
QByteArray hpiChunks(const QByteArray &data, HpiWriter::Compression compression, bool encryptChunks)
{
    const qsizetype chunkSize = 65536;
    const qsizetype count = (data.size() + chunkSize - 1) / chunkSize;
    QByteArray table, body;
    for (qsizetype c = 0; c < count; ++c) {
        const QByteArray part = data.mid(c * chunkSize, chunkSize);
        QByteArray payload;
        int method = 0;
        if (compression == HpiWriter::Lz77) {
            payload = hpiEncodeLz77(part);
            method = 1;
        } else if (compression == HpiWriter::Zlib) {
            // len goes in as the room available and comes back as the bytes written, hence the
            // second resize.
            uLongf len = compressBound(uLong(part.size()));
            payload.resize(qsizetype(len));
            compress2(reinterpret_cast<Bytef *>(payload.data()), &len,
                      reinterpret_cast<const Bytef *>(part.constData()), uLong(part.size()), 6);
            payload.resize(qsizetype(len));
            method = 2;
        } else {
            payload = part;
        }
        if (encryptChunks) {
            for (qsizetype k = 0; k < payload.size(); ++k) {
                const auto b = std::uint8_t(payload[k]);
                // k wraps at 256. Byte 0x41 at k = 3 becomes 0x42 by the XOR and 0x45 by the
                // addition; a reader subtracts k first and then XORs.
                payload[k] = char(std::uint8_t((b ^ std::uint8_t(k)) + std::uint8_t(k)));
            }
        }
        // The sum covers the payload as written, after encryption, so a reader can check it before
        // decrypting.
        std::uint32_t sum = 0;
        for (char ch : payload)
            sum += std::uint8_t(ch);
        QByteArray chunk("SQSH");
        chunk.append(char(2));
        chunk.append(char(method));
        chunk.append(char(encryptChunks ? 1 : 0));
        appendU32(chunk, std::uint32_t(payload.size()));
        appendU32(chunk, std::uint32_t(part.size()));
        appendU32(chunk, sum);
        chunk += payload;
        // The table entry counts the whole chunk, its 19-byte header included.
        appendU32(table, std::uint32_t(chunk.size()));
        body += chunk;
    }
    return table + body;
}

// Returns an index and not a reference, since appending to m_nodes may move the nodes.
int HpiWriter::child(int parent, const QByteArray &name, bool folder)
{
    for (int c : m_nodes[parent].children)
        if (m_nodes[c].name == name && m_nodes[c].isFolder == folder)
            return c;
    Node node;
    node.name = name;
    node.isFolder = folder;
    m_nodes.append(node);
    const int index = int(m_nodes.size()) - 1;
    m_nodes[parent].children.append(index);
    return index;
}

void HpiWriter::addFolder(const QByteArray &path)
{
    int node = 0;
    // Empty parts are skipped, so doubled or outer slashes do not create nameless folders.
    for (const QByteArray &part : path.split('/'))
        if (!part.isEmpty())
            node = child(node, part, true);
}

void HpiWriter::addFile(const QByteArray &path, const QByteArray &data, Compression compression,
                        bool encryptChunks)
{
    QList<QByteArray> parts = path.split('/');
    const QByteArray name = parts.takeLast();
    int node = 0;
    for (const QByteArray &part : parts)
        if (!part.isEmpty())
            node = child(node, part, true);
    Node file;
    file.name = name;
    file.isFolder = false;
    file.data = data;
    file.compression = compression;
    file.encryptChunks = encryptChunks;
    // Files are not looked up first: adding a path twice gives two entries, and the Layout maps
    // then keep the offsets of the later one.
    m_nodes.append(file);
    m_nodes[node].children.append(int(m_nodes.size()) - 1);
}

// With a single root file "a", the root record is at 20, its entry list at 28, the name at 37, the
// file record at 39, and both the directory end and the data at 48.
QByteArray HpiWriter::build(Layout *layout) const
{
    Layout local;
    Layout &lay = layout ? *layout : local;
    const std::uint32_t base = 20;
    QByteArray block;
    // Remembers where a file record was reserved, because its data offset is known only once the
    // directory is complete.
    struct Pending {
        int node;
        qsizetype recordAt;
        QByteArray path;
    };
    QList<Pending> files;
    std::function<std::uint32_t(int, const QByteArray &)> emitFolder =
        [&](int index, const QByteArray &path) -> std::uint32_t {
        const Node &n = m_nodes[index];
        const qsizetype record = block.size();
        lay.folderRecord[path] = base + std::uint32_t(record);
        // Record and entry list are reserved before any child is written, so the entries stay
        // contiguous while names and subfolders grow the block behind them.
        block.resize(record + 8);
        const qsizetype list = block.size();
        block.resize(list + 9 * n.children.size());
        putU32(block, record, std::uint32_t(n.children.size()));
        putU32(block, record + 4, base + std::uint32_t(list));
        for (int i = 0; i < n.children.size(); ++i) {
            const Node &c = m_nodes[n.children[i]];
            const QByteArray childPath = path.isEmpty() ? c.name : path + '/' + c.name;
            const qsizetype nameAt = block.size();
            block += c.name;
            block.append('\0');
            std::uint32_t data;
            if (c.isFolder) {
                data = emitFolder(n.children[i], childPath);
            } else {
                const qsizetype rec = block.size();
                block.resize(rec + 9);
                files.append({n.children[i], rec, childPath});
                data = base + std::uint32_t(rec);
                lay.fileRecord[childPath] = data;
            }
            // Filled in by offset after the recursion, which may have reallocated block.
            const qsizetype e = list + 9 * i;
            lay.entry[childPath] = base + std::uint32_t(e);
            putU32(block, e, base + std::uint32_t(nameAt));
            putU32(block, e + 4, data);
            block[e + 8] = char(c.isFolder ? 1 : 0);
        }
        return base + std::uint32_t(record);
    };
    emitFolder(0, QByteArray());

    const std::uint32_t directoryEnd = base + std::uint32_t(block.size());
    lay.directoryEnd = directoryEnd;
    QByteArray out(20, '\0');
    putU32(out, 0, 0x49504148);
    putU32(out, 4, m_version);
    putU32(out, 8, directoryEnd);
    putU32(out, 12, m_key);
    putU32(out, 16, base);
    out += block;
    for (const Pending &p : files) {
        const Node &n = m_nodes[p.node];
        const std::uint32_t at = std::uint32_t(out.size());
        lay.fileData[p.path] = at;
        const qsizetype rec = base + p.recordAt;
        putU32(out, rec, at);
        putU32(out, rec + 4, std::uint32_t(n.data.size()));
        if (n.compression == Stored) {
            out[rec + 8] = char(0);
            out += n.data;
        } else {
            // The record says 2 for StoredChunks as well; only the method byte inside each chunk
            // tells it from Zlib.
            out[rec + 8] = char(n.compression == Lz77 ? 1 : 2);
            out += hpiChunks(n.data, n.compression, n.encryptChunks);
        }
    }
    // Comes last because the steps above write plain values. The first 20 bytes stay plain, so the
    // key byte can still be read from the archive.
    const std::uint8_t k = keyOf(out);
    if (k != 0)
        for (qsizetype p = 20; p < out.size(); ++p)
            out[p] = char(std::uint8_t(out[p]) ^ k ^ std::uint8_t(p));
    return out;
}

std::uint8_t HpiWriter::plainByte(const QByteArray &archive, std::uint32_t at)
{
    const std::uint8_t k = keyOf(archive);
    const auto c = std::uint8_t(archive.at(at));
    return k == 0 || at < 20 ? c : std::uint8_t(c ^ k ^ std::uint8_t(at));
}

// Writing byte 12 changes the key itself, so later calls would decode the rest of the archive
// differently.
void HpiWriter::setPlainByte(QByteArray &archive, std::uint32_t at, std::uint8_t value)
{
    const std::uint8_t k = keyOf(archive);
    archive[at] = char(k == 0 || at < 20 ? value : std::uint8_t(value ^ k ^ std::uint8_t(at)));
}

std::uint32_t HpiWriter::plainU32(const QByteArray &archive, std::uint32_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(plainByte(archive, at + i)) << (8 * i);
    return v;
}

void HpiWriter::setPlainU32(QByteArray &archive, std::uint32_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        setPlainByte(archive, at + i, std::uint8_t((value >> (8 * i)) & 0xFF));
}

/*
 * Turns the bytes of a PCX file into a QImage, or into a status with a message that names the
 * file. readPcx loads the file and hands it to decodePcx, which reads the header and picks
 * decode256 for one plane or decode24 for three. Both check the sizes and whether the data could
 * fill the picture before they allocate, then expand the run-length data. probePcxStatus answers
 * from the header and palette marker alone, without decoding.
 */
#include "imaging/PcxDecoder.h"

#include "core/FileReader.h"
#include "core/SystemFiles.h"
#include "core/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

constexpr int headerSize = 128;
constexpr int paletteBlock = 769; // marker byte 12 and 256 RGB triples
// A file this large is no unit picture; refusing it keeps a stray file from
// being read into memory whole.
constexpr qint64 maxFileSize = qint64(256) * 1024 * 1024;
// One plane of a picture never needs more than this many bytes.
constexpr qint64 maxPlaneBytes = qint64(pcxMaxSide) * pcxMaxSide;

// Each byte goes through uint8_t first, since a signed char of 0xFF would otherwise fill the high
// byte with ones. The result is signed: 0x7F 0x00 gives 127, but 0x00 0x80 gives -32768. The
// caller makes sure that at + 1 is within the bytes.
std::int16_t le16(const QByteArray &bytes, int at)
{
    return std::int16_t(std::uint16_t(std::uint8_t(bytes[at])) |
                        (std::uint16_t(std::uint8_t(bytes[at + 1])) << 8));
}

PcxResult fail(PcxResult::Status status, const QString &message)
{
    return PcxResult::failure(status, message);
}

QString quoted(const QString &name)
{
    return QStringLiteral("'%1'").arg(QDir::toNativeSeparators(name));
}

// Run-length output can be at most 63 bytes per two input bytes, so a data
// block that cannot possibly fill the picture is refused before allocating.
bool canHold(qint64 dataBytes, qint64 outputBytes)
{
    // Rounding up counts a last odd byte as a full pair, so the bound never refuses data that
    // would fit. A 128 x 128 plane of 16384 bytes needs 261 pairs (261 * 63 = 16443), so 521 bytes
    // pass and 520 do not.
    return (dataBytes + 1) / 2 * 63 >= outputBytes;
}

// Checks the sizes that both kinds share; empty when they are usable.
QString sizeProblem(const PcxHeader &h, const QString &name)
{
    const int w = h.width();
    const int ht = h.height();
    // Header fields are signed, so a negative bytes per line is caught here too, before it can
    // become a buffer size or an offset.
    if (w < 1 || ht < 1 || h.bytesPerLine < 1)
        return QStringLiteral("%1: the picture size %2 x %3 with %4 bytes per line holds no pixel")
            .arg(quoted(name))
            .arg(w)
            .arg(ht)
            .arg(h.bytesPerLine);
    // The decoders multiply these values and allocate from the product, so each is bounded on its
    // own first.
    if (w > pcxMaxSide || ht > pcxMaxSide || h.bytesPerLine > pcxMaxSide)
        return QStringLiteral("%1: the picture size %2 x %3 (%4 bytes per line) is larger "
                              "than %5 x %5")
            .arg(quoted(name))
            .arg(w)
            .arg(ht)
            .arg(h.bytesPerLine)
            .arg(pcxMaxSide);
    return QString();
}

QString truncated(const QString &name)
{
    return QStringLiteral("%1: the file ends before the picture the header describes")
        .arg(quoted(name));
}

} // namespace

PcxResult PcxResult::picture(const QImage &image)
{
    PcxResult r;
    r.ok = true;
    r.status = Picture;
    r.image = image;
    return r;
}

PcxResult PcxResult::failure(Status status, const QString &message)
{
    PcxResult r;
    r.status = status;
    r.error = message;
    return r;
}

QString pcxNoPaletteMessage()
{
    return QStringLiteral(
        "The PCX that was passed didn't have a 256 colour palette! Can't read it!");
}

// Leaves *header untouched when it returns false. It reads the fields as they stand and judges
// none of them; the callers check depth, planes and sizes.
bool readPcxHeader(const QByteArray &bytes, PcxHeader *header)
{
    if (bytes.size() < headerSize)
        return false;
    header->bitsPerPixel = std::uint8_t(bytes[3]);
    header->xMin = le16(bytes, 4);
    header->yMin = le16(bytes, 6);
    header->xMax = le16(bytes, 8);
    header->yMax = le16(bytes, 10);
    header->planes = std::uint8_t(bytes[65]);
    header->bytesPerLine = le16(bytes, 66);
    return true;
}

namespace {

PcxResult decode256(const QByteArray &bytes, const QString &name)
{
    PcxHeader h;
    if (!readPcxHeader(bytes, &h))
        return fail(PcxResult::Failed,
                    QStringLiteral("%1: the file is too short for a PCX header").arg(quoted(name)));
    const qint64 length = bytes.size();
    // Must come before the marker is read, as a shorter file would give a negative index.
    if (length - paletteBlock < 0)
        return fail(PcxResult::Failed, truncated(name));
    // Has a status of its own, so a caller can tell a missing palette from a damaged file.
    if (std::uint8_t(bytes[int(length - paletteBlock)]) != 12)
        return fail(
            PcxResult::NoPalette,
            QStringLiteral("%1: no 256-colour palette at the end of the file").arg(quoted(name)));
    // The 768 bytes of colours start right after the marker, which is the first of the block's 769
    // bytes.
    const unsigned char *pal =
        reinterpret_cast<const unsigned char *>(bytes.constData()) + (length - 768);

    const QString problem = sizeProblem(h, name);
    if (!problem.isEmpty())
        return fail(PcxResult::Failed, problem);
    const int H = h.height();
    const int L = int(h.planes) * h.bytesPerLine;
    const unsigned char *data =
        reinterpret_cast<const unsigned char *>(bytes.constData()) + headerSize;
    const qint64 n = length - headerSize;
    if (!canHold(n, qint64(L) * H))
        return fail(PcxResult::Failed, truncated(name));

    // The bitmap is as wide as the scan line: padding columns show.
    QImage image(L, H, QImage::Format_Indexed8);
    if (image.isNull())
        return fail(PcxResult::Failed,
                    QStringLiteral("%1: not enough memory for the picture").arg(quoted(name)));
    // A new QImage holds uninitialised pixels.
    image.fill(0);

    int row = 0;
    int p = 0;
    qint64 s = 0;
    // Rows are reached through scanLine because QImage pads each one to a multiple of four bytes;
    // with L = 101 the rows lie 104 bytes apart.
    uchar *line = image.scanLine(0);
    while (row < H) {
        // Comes before the test for the end of the data, so a picture whose last row is filled by
        // the last byte still succeeds. scanLine is not asked for a row past the bottom.
        if (p >= L) {
            ++row;
            p = 0;
            if (row < H)
                line = image.scanLine(row);
            continue;
        }
        if (s >= n)
            return fail(PcxResult::Failed, truncated(name));
        const unsigned char b = data[s];
        // A byte from 192 up is a run: its low six bits are the count and the next byte is the
        // value, so 200 then 7 writes eight 7s. A count of 0 (192) writes nothing but still uses
        // both bytes. A pixel value of 192 or more can therefore only be stored as a run.
        if (b >= 192) {
            if (s + 1 >= n)
                return fail(PcxResult::Failed, truncated(name));
            int count = b - 192;
            // The rest of the run is dropped, not carried into the next row: at p = 95 with L =
            // 100, a run of 10 writes 5 bytes.
            if (p + count > L)
                count = L - p; // a run never passes the end of the scan line
            std::memset(line + p, data[s + 1], std::size_t(count));
            p += count;
            s += 2;
        } else {
            line[p] = b;
            ++p;
            ++s;
        }
    }

    QVector<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
    image.setColorTable(colours);
    return PcxResult::picture(image);
}

PcxResult decode24(const QByteArray &bytes, const QString &name)
{
    PcxHeader h;
    if (!readPcxHeader(bytes, &h))
        return fail(PcxResult::Failed,
                    QStringLiteral("%1: the file is too short for a PCX header").arg(quoted(name)));
    const QString problem = sizeProblem(h, name);
    if (!problem.isEmpty())
        return fail(PcxResult::Failed, problem);
    const int W = h.width();
    const int H = h.height();
    const int BPL = h.bytesPerLine;
    if (W > BPL) // the last row's blue plane would lie past the decoded data
        return fail(PcxResult::Failed,
                    QStringLiteral("%1: %2 bytes per line are fewer than the width %3")
                        .arg(quoted(name))
                        .arg(BPL)
                        .arg(W));
    if (qint64(BPL) * H > maxPlaneBytes)
        return fail(PcxResult::Failed,
                    QStringLiteral("%1: the picture is too large").arg(quoted(name)));
    // The padding bytes of each plane are decoded as well, so the offsets below stay multiples of
    // BPL.
    const qint64 size = qint64(3) * BPL * H;
    const unsigned char *data =
        reinterpret_cast<const unsigned char *>(bytes.constData()) + headerSize;
    const qint64 n = bytes.size() - headerSize;
    if (!canHold(n, size))
        return fail(PcxResult::Failed, truncated(name));

    // One stream: scan line after scan line, red, green and blue planes.
    QByteArray planes(int(size), '\0');
    unsigned char *out = reinterpret_cast<unsigned char *>(planes.data());
    qint64 q = 0;
    qint64 s = 0;
    // Runs until the input is used up, not until the picture is full. The data must expand to
    // exactly size bytes: more fails inside the loop, fewer after it.
    while (s < n) {
        const unsigned char b = data[s];
        if (b >= 192) {
            if (s + 1 >= n)
                return fail(PcxResult::Failed, truncated(name));
            const int count = b - 192;
            // Unlike in decode256, a run may cross from one plane or scan line into the next; only
            // the end of the whole buffer limits it.
            if (q + count > size)
                return fail(PcxResult::Failed,
                            QStringLiteral("%1: more picture data than the header describes")
                                .arg(quoted(name)));
            std::memset(out + q, data[s + 1], std::size_t(count));
            q += count;
            s += 2;
        } else {
            if (q >= size)
                return fail(PcxResult::Failed,
                            QStringLiteral("%1: more picture data than the header describes")
                                .arg(quoted(name)));
            out[q++] = b;
            ++s;
        }
    }
    if (q < size)
        return fail(PcxResult::Failed, truncated(name));

    QImage image(W, H, QImage::Format_RGB32);
    if (image.isNull())
        return fail(PcxResult::Failed,
                    QStringLiteral("%1: not enough memory for the picture").arg(quoted(name)));
    for (int y = 0; y < H; ++y) {
        QRgb *px = reinterpret_cast<QRgb *>(image.scanLine(y));
        // A row takes 3 * BPL bytes: all its reds, then its greens, then its blues. With BPL =
        // 100, row 2 starts at 600, and pixel x comes from 600 + x, 700 + x and 800 + x. Columns
        // from W to BPL are padding and are left out.
        const qint64 base = qint64(3) * BPL * y;
        for (int x = 0; x < W; ++x)
            px[x] = qRgb(out[base + x], out[base + x + BPL], out[base + x + 2 * BPL]);
    }
    return PcxResult::picture(image);
}

} // namespace

PcxResult decodePcx(const QByteArray &bytes, const QString &name)
{
    PcxHeader h;
    if (!readPcxHeader(bytes, &h))
        return fail(PcxResult::Failed,
                    QStringLiteral("%1: the file is too short for a PCX header (%2 bytes)")
                        .arg(quoted(name))
                        .arg(bytes.size()));
    // Depth is checked before the planes, so both decoders can count on one byte per sample.
    if (h.bitsPerPixel != 8)
        return fail(PcxResult::NotSupported,
                    QStringLiteral("%1: a PCX picture of %2 bits per pixel; only 8 is read")
                        .arg(quoted(name))
                        .arg(h.bitsPerPixel));
    if (h.planes == 1)
        return decode256(bytes, name);
    if (h.planes == 3)
        return decode24(bytes, name);
    return fail(PcxResult::NotSupported,
                QStringLiteral("%1: a PCX picture with %2 planes; only 1 or 3 are read")
                    .arg(quoted(name))
                    .arg(h.planes));
}

namespace {

// The whole file, or why it cannot be had.
Result readWhole(const QString &fileName, QByteArray *bytes)
{
    // The limit goes in with the read, and the stage that comes back picks the message.
    const ReadResult read = readRegularFile(fileName, maxFileSize, bytes);
    switch (read.stage) {
    case ReadResult::Done:
        return Result::success();
    case ReadResult::Open:
        return Result::failure(
            QStringLiteral("%1: cannot open the file (%2)").arg(quoted(fileName), read.reason));
    case ReadResult::Read:
        return Result::failure(
            QStringLiteral("%1: cannot read the file (%2)").arg(quoted(fileName), read.reason));
    case ReadResult::TooLarge:
        break;
    }
    return Result::failure(QStringLiteral("%1: the file is too large for a unit picture (%2)")
                               .arg(quoted(fileName), read.reason));
}

} // namespace

// Picture here means only that the header and, for one plane, the marker fit. Sizes and pixel data
// are not looked at, so decodePcx may still fail on the same file.
PcxResult::Status probePcxStatus(const FolderFiles &folder, const QByteArray &name)
{
    // The header, and for the 8-bit kind the palette marker: two reads at
    // their offsets, or one when the whole file fits a small buffer.
    FolderFiles::File f = folder.open(name);
    if (!f.isOpen())
        return PcxResult::Failed;
    constexpr qint64 small = 16 * 1024;
    char bytes[small];
    const qint64 size = f.size();
    // A file under 128 bytes does not count as whole, so bytes is never taken to hold a full
    // header when the file has none.
    const bool whole = size >= headerSize && size <= small;
    if (!f.readAt(0, bytes, whole ? size : headerSize))
        return PcxResult::Failed;
    PcxHeader h;
    // fromRawData wraps the buffer without copying; that is enough, as the array is gone before
    // bytes is.
    if (!readPcxHeader(QByteArray::fromRawData(bytes, headerSize), &h))
        return PcxResult::Failed;
    if (h.bitsPerPixel != 8 || (h.planes != 1 && h.planes != 3))
        return PcxResult::NotSupported;
    if (h.planes == 1) {
        // The marker's offset, negative for a file too short to hold the palette block. A file of
        // 5000 bytes has it at 4231, already in the buffer; one of 20000 has it at 19231 and takes
        // the second read.
        const qint64 at = size - paletteBlock;
        char marker = 0;
        if (at < 0)
            return PcxResult::Failed;
        if (whole)
            marker = bytes[at];
        else if (!f.readAt(at, &marker, 1))
            return PcxResult::Failed;
        if (marker != 12)
            return PcxResult::NoPalette;
    }
    return PcxResult::Picture;
}

PcxResult readPcx(const QString &fileName)
{
    QByteArray bytes;
    const Result read = readWhole(fileName, &bytes);
    // The message from readWhole already names the file, so it is passed on as it is.
    if (!read)
        return fail(PcxResult::Failed, read.error);
    return decodePcx(bytes, fileName);
}

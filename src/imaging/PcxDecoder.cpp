#include "imaging/PcxDecoder.h"

#include "core/FileReader.h"

#include "core/Questions.h"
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

std::int16_t le16(const QByteArray &bytes, int at)
{
    return std::int16_t(std::uint16_t(std::uint8_t(bytes[at])) |
                        (std::uint16_t(std::uint8_t(bytes[at + 1])) << 8));
}

PcxResult fail(PcxResult::Status status, const QString &reason)
{
    PcxResult r;
    r.status = status;
    r.reason = reason;
    return r;
}

QString quoted(const QString &name)
{
    return QStringLiteral("'%1'").arg(QDir::toNativeSeparators(name));
}

// Run-length output can be at most 63 bytes per two input bytes, so a data
// block that cannot possibly fill the picture is refused before allocating.
bool canHold(qint64 dataBytes, qint64 outputBytes)
{
    return (dataBytes + 1) / 2 * 63 >= outputBytes;
}

// Checks the sizes that both kinds share; empty when they are usable.
QString sizeProblem(const PCXHeader &h, const QString &name)
{
    const int w = h.width();
    const int ht = h.height();
    if (w < 1 || ht < 1 || h.bytesPerLine < 1)
        return QStringLiteral("%1: the picture size %2 x %3 with %4 bytes per line holds no pixel")
            .arg(quoted(name))
            .arg(w)
            .arg(ht)
            .arg(h.bytesPerLine);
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

QString pcxNoPaletteMessage()
{
    return QStringLiteral(
        "The PCX that was passed didn't have a 256 colour palette! Can't read it!");
}

bool readPCXHeader(const QByteArray &bytes, PCXHeader *header)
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

PcxResult decodePCX(const QByteArray &bytes, const QString &name)
{
    PCXHeader h;
    if (!readPCXHeader(bytes, &h))
        return fail(PcxResult::Failed,
                    QStringLiteral("%1: the file is too short for a PCX header (%2 bytes)")
                        .arg(quoted(name))
                        .arg(bytes.size()));
    if (h.bitsPerPixel != 8)
        return fail(PcxResult::NotSupported,
                    QStringLiteral("%1: a PCX picture of %2 bits per pixel; only 8 is read")
                        .arg(quoted(name))
                        .arg(h.bitsPerPixel));
    if (h.planes == 1)
        return decodePCX256Bytes(bytes, name);
    if (h.planes == 3)
        return decodePCX24Bytes(bytes, name);
    return fail(PcxResult::NotSupported,
                QStringLiteral("%1: a PCX picture with %2 planes; only 1 or 3 are read")
                    .arg(quoted(name))
                    .arg(h.planes));
}

PcxResult decodePCX256Bytes(const QByteArray &bytes, const QString &name)
{
    PCXHeader h;
    if (!readPCXHeader(bytes, &h))
        return fail(PcxResult::Failed,
                    QStringLiteral("%1: the file is too short for a PCX header").arg(quoted(name)));
    const qint64 length = bytes.size();
    if (length - paletteBlock < 0)
        return fail(PcxResult::Failed, truncated(name));
    if (std::uint8_t(bytes[int(length - paletteBlock)]) != 12)
        return fail(
            PcxResult::NoPalette,
            QStringLiteral("%1: no 256-colour palette at the end of the file").arg(quoted(name)));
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
    image.fill(0);

    int row = 0;
    int p = 0;
    qint64 s = 0;
    uchar *line = image.scanLine(0);
    while (row < H) {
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
        if (b >= 192) {
            if (s + 1 >= n)
                return fail(PcxResult::Failed, truncated(name));
            int count = b - 192;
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
    PcxResult r;
    r.status = PcxResult::Picture;
    r.image = image;
    return r;
}

PcxResult decodePCX24Bytes(const QByteArray &bytes, const QString &name)
{
    PCXHeader h;
    if (!readPCXHeader(bytes, &h))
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
    while (s < n) {
        const unsigned char b = data[s];
        if (b >= 192) {
            if (s + 1 >= n)
                return fail(PcxResult::Failed, truncated(name));
            const int count = b - 192;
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
        const qint64 base = qint64(3) * BPL * y;
        for (int x = 0; x < W; ++x)
            px[x] = qRgb(out[base + x], out[base + x + BPL], out[base + x + 2 * BPL]);
    }
    PcxResult r;
    r.status = PcxResult::Picture;
    r.image = image;
    return r;
}

namespace {

bool readWhole(const QString &fileName, QByteArray *bytes, QString *reason)
{
    ReadFailure failure;
    if (readRegularFile(fileName, maxFileSize, bytes, PastMaximum::Fail, &failure))
        return true;
    switch (failure.stage) {
    case ReadFailure::Open:
        *reason =
            QStringLiteral("%1: cannot open the file (%2)").arg(quoted(fileName), failure.reason);
        break;
    case ReadFailure::Read:
        *reason =
            QStringLiteral("%1: cannot read the file (%2)").arg(quoted(fileName), failure.reason);
        break;
    case ReadFailure::TooLarge:
        *reason = QStringLiteral("%1: the file is too large for a unit picture (%2)")
                      .arg(quoted(fileName), failure.reason);
        break;
    }
    return false;
}

QImage finish(const PcxResult &r, Questions *questions, QString *error)
{
    if (r.status == PcxResult::NoPalette && questions)
        questions->message(pcxNoPaletteMessage(), Questions::Buttons::Ok,
                           Questions::Icon::Exclamation);
    if (error)
        *error = r.reason;
    return r.image;
}

} // namespace

PcxResult::Status probePCX(const QString &fileName, QString *reason)
{
    QString why;
    QFile f;
    ReadFailure failure;
    PcxResult::Status status = PcxResult::Picture;
    PCXHeader h;
    if (!openRegularFile(fileName, f, &failure)) {
        why = QStringLiteral("%1: cannot open the file (%2)").arg(quoted(fileName), failure.reason);
        status = PcxResult::Failed;
    } else if (!readPCXHeader(f.read(headerSize), &h)) {
        why = QStringLiteral("%1: the file is too short for a PCX header").arg(quoted(fileName));
        status = PcxResult::Failed;
    } else if (h.bitsPerPixel != 8 || (h.planes != 1 && h.planes != 3)) {
        why = QStringLiteral("%1: a PCX picture of %2 bits per pixel in %3 planes is not read")
                  .arg(quoted(fileName))
                  .arg(h.bitsPerPixel)
                  .arg(h.planes);
        status = PcxResult::NotSupported;
    } else if (h.planes == 1) {
        const qint64 at = f.size() - paletteBlock;
        char marker = 0;
        if (at < 0 || !f.seek(at) || f.read(&marker, 1) != 1) {
            why = truncated(fileName);
            status = PcxResult::Failed;
        } else if (marker != 12) {
            why = QStringLiteral("%1: no 256-colour palette at the end of the file")
                      .arg(quoted(fileName));
            status = PcxResult::NoPalette;
        }
    }
    if (reason)
        *reason = why;
    return status;
}

bool checkPCX(const QString &fileName, Questions *questions)
{
    const PcxResult::Status status = probePCX(fileName);
    if (status == PcxResult::NoPalette && questions)
        questions->message(pcxNoPaletteMessage(), Questions::Buttons::Ok,
                           Questions::Icon::Exclamation);
    return status == PcxResult::Picture;
}

PcxResult readPCX(const QString &fileName)
{
    QByteArray bytes;
    QString reason;
    if (!readWhole(fileName, &bytes, &reason))
        return fail(PcxResult::Failed, reason);
    return decodePCX(bytes, fileName);
}

QImage loadPcx(const QString &fileName, Questions *questions, QString *error)
{
    return finish(readPCX(fileName), questions, error);
}

QImage decodePcx256(const QString &fileName, Questions *questions, QString *error)
{
    QByteArray bytes;
    QString reason;
    if (!readWhole(fileName, &bytes, &reason))
        return finish(fail(PcxResult::Failed, reason), questions, error);
    return finish(decodePCX256Bytes(bytes, fileName), questions, error);
}

QImage decodePcx24(const QString &fileName, QString *error)
{
    QByteArray bytes;
    QString reason;
    if (!readWhole(fileName, &bytes, &reason))
        return finish(fail(PcxResult::Failed, reason), nullptr, error);
    return finish(decodePCX24Bytes(bytes, fileName), nullptr, error);
}

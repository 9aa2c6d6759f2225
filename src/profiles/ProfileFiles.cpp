/*
 * Moves whole files in and out of memory for the profile code and finds line ends in their text.
 * readWhole and writeWhole work on a device that is already open, looping until the bytes have
 * moved, and turn a failure into a message with the path and the reason. readWholeFile takes a
 * path instead and applies the same size limit.
 */
#include "profiles/ProfileFiles.h"

#include "core/FileReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

Result readWhole(QIODevice &device, const QString &fileName, QByteArray *content)
{
    auto failure = [&](const QString &reason) {
        return Result::failure(
            QCoreApplication::translate("ProfileFiles", "Could not read '%1': %2.")
                .arg(displayPath(fileName), reason));
    };
    QByteArray out;
    qint64 expected = 0;
    if (!device.isSequential())
        expected = device.size() - device.pos();
    qsizetype total = 0;
    // One byte more than allowed may enter the buffer: a file of exactly the limit still ends
    // normally, while a larger one fills the buffer and fails.
    const qsizetype limit = qsizetype(kMaxProfileFileBytes) + 1;
    // A file of 100,000 bytes gets a first buffer of 100,001; a smaller one, or a sequential
    // device, gets 65,536.
    qsizetype chunk = qsizetype(std::clamp<qint64>(expected + 1, 1 << 16, limit));
    for (;;) {
        if (total >= limit)
            return failure(QCoreApplication::translate(
                               "ProfileFiles", "it is larger than %1, the most that is read")
                               .arg(byteSizeText(kMaxProfileFileBytes)));
        // Grow only a full buffer: the one spare byte of a file of known size
        // then sees the end without copying the whole text again.
        if (out.size() == total)
            out.resize(std::min(total + chunk, limit));
        const qint64 n = device.read(out.data() + total, out.size() - total);
        if (n < 0)
            return failure(device.errorString());
        // Reading 0 bytes is the end for a random-access device, but a sequential one may have
        // more on its way and is waited for.
        if (n == 0 && (device.atEnd() || !device.isSequential()))
            break;
        if (n == 0 && !device.waitForReadyRead(30000))
            break;
        total += qsizetype(n);
        // Growing by at least half of what was read keeps the number of copies low.
        chunk = std::max<qsizetype>(chunk, total / 2);
    }
    out.resize(total);
    if (content)
        *content = std::move(out);
    return Result::success();
}

Result readWholeFile(const QString &path, QByteArray *content)
{
    return readRegularFile(path, kMaxProfileFileBytes, content);
}

Result writeWhole(QIODevice &device, const QByteArray &bytes, const QString &fileName)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        // A write of 0 bytes counts as a failure too, or the loop would never end.
        if (n <= 0) {
            QString reason = device.errorString();
            if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
                reason =
                    QCoreApplication::translate("ProfileFiles", "the data could not be written");
            return Result::failure(
                QCoreApplication::translate("ProfileFiles", "Could not save '%1': %2.")
                    .arg(displayPath(fileName), reason));
        }
        done += qsizetype(n);
    }
    return Result::success();
}

QString baseNameOf(const QString &fileName)
{
    // "unit.txt" gives "unit", while "unit.ai" stays whole.
    if (fileName.size() >= 4 && fileName.at(fileName.size() - 4) == QLatin1Char('.'))
        return fileName.left(fileName.size() - 4);
    return fileName;
}

qsizetype lineEndAt(const QByteArray &text, qsizetype from)
{
    const qsizetype lf = text.indexOf('\n', from);
    if (lf < 0)
        return text.size();
    // The test against from keeps the result from falling before from when the search starts on
    // the LF itself.
    if (lf > from && text.at(lf - 1) == '\r')
        return lf - 1;
    return lf;
}

QByteArray withoutLineBreaks(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\n')
            continue;
        // Only a CR right before an LF is dropped; a lone CR stays in the text.
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            continue;
        out.append(c);
    }
    return out;
}

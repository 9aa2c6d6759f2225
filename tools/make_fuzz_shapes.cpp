// Writes the archive directory's amplification shapes into the fuzz
// corpora: each shape as a game archive into HPI-CORPUS and IMPORT-CORPUS,
// and wrapped in a package beside a unit file into IMPORT-CORPUS (a shape
// that opens with thousands of files stays out of the import corpus).
// Usage: make_fuzz_shapes HPI-CORPUS IMPORT-CORPUS
#include "HpiShapes.h"
#include "ZipFixtures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Corpus files are named by their SHA-1, as the fuzzer names them.
bool writeCorpusFile(const QString &folder, const QByteArray &bytes)
{
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    QFile f(QDir(folder).filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray inPackage(const QByteArray &archive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.zip"));
    if (!writeZipFixture(path, {{"Shape/bomb.ufo", archive, {}}, {"later.fbi", "later", {}}}))
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Usage: make_fuzz_shapes HPI-CORPUS IMPORT-CORPUS\n");
        return 2;
    }
    for (const HpiShape &shape : hpiAmplificationShapes()) {
        const QByteArray archive = hpiNameShape(shape.entries, shape.nameLength, shape.sharedName);
        bool ok = writeCorpusFile(args[1], archive);
        if (shape.sharedName || shape.nameLength > 255) {
            const QByteArray package = inPackage(archive);
            ok = ok && !package.isEmpty() && writeCorpusFile(args[2], archive) &&
                 writeCorpusFile(args[2], package);
        }
        if (!ok) {
            std::fprintf(stderr, "cannot write the shape '%s'\n", qPrintable(shape.name));
            return 1;
        }
    }
    return 0;
}

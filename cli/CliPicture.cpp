#include "Cli.h"

#include "imaging/PcxDecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

int cliPicture(const CliContext &ctx)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.pcx"), QStringLiteral("The PCX picture."));
    parser.addPositionalArgument(QStringLiteral("OUT.png"), QStringLiteral("The PNG to write."));
    const int parsed = parseCommand(
        parser, ctx,
        QStringLiteral("Decode a unit picture as the program does (8 bits per pixel, one plane "
                       "with a 256-colour palette or three planes) and write it as PNG."));
    if (parsed >= 0)
        return parsed;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return usageError(ctx, parser, QStringLiteral("FILE.pcx and OUT.png are required"));

    const PcxResult picture = readPCX(args[0]);
    if (picture.status == PcxResult::NoPalette) {
        ctx.err << pcxNoPaletteMessage() << "\n";
        ctx.err << picture.reason << "\n";
        return cliFailed;
    }
    if (picture.status != PcxResult::Picture) {
        ctx.err << "No picture: " << picture.reason << "\n";
        return cliFailed;
    }

    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly)) {
        ctx.err << "Cannot write '" << QDir::toNativeSeparators(args[1])
                << "': " << out.errorString() << "\n";
        return cliFailed;
    }
    QImageWriter writer(&out, "png");
    if (!writer.write(picture.image)) {
        ctx.err << "Cannot write '" << QDir::toNativeSeparators(args[1])
                << "': " << writer.errorString() << "\n";
        out.cancelWriting();
        return cliFailed;
    }
    if (!out.commit()) {
        ctx.err << "Cannot write '" << QDir::toNativeSeparators(args[1])
                << "': " << out.errorString() << "\n";
        return cliFailed;
    }
    return cliOk;
}

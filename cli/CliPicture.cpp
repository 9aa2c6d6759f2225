#include "Cli.h"

#include "imaging/PcxDecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

int cliPicture(const CliContext &ctx)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.pcx"), QStringLiteral("The PCX picture."));
    parser.addPositionalArgument(QStringLiteral("OUT.png"),
                                 QStringLiteral("The PNG to write (\"-\" for standard output)."));
    const std::optional<int> parsed = parseCommand(
        parser, ctx,
        QStringLiteral("Decode a unit picture as the program does (8 bits per pixel, one plane "
                       "with a 256-colour palette or three planes) and write it as PNG."));
    if (parsed)
        return *parsed;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return usageError(ctx, parser, QStringLiteral("FILE.pcx and OUT.png are required"));

    const PcxResult picture = readPcx(args[0]);
    if (picture.status == PcxResult::NoPalette) {
        ctx.err << pcxNoPaletteMessage() << "\n";
        ctx.err << picture.error << "\n";
        return cliFailed;
    }
    if (picture.status != PcxResult::Picture) {
        ctx.err << "No picture: " << picture.error << "\n";
        return cliFailed;
    }

    CliOutput out(ctx, args[1]);
    if (!out.open())
        return cliFailed;
    QImageWriter writer(&out.device(), "png");
    if (!writer.write(picture.image)) {
        // A failing file shows its own cause; the encoder's is the fallback.
        const QString why = out.device().errorString().isEmpty() ||
                                    out.device().errorString() == QLatin1String("Unknown error")
                                ? writer.errorString()
                                : out.device().errorString();
        out.fail(
            QStringLiteral("Could not save '%1': %2.").arg(QDir::toNativeSeparators(args[1]), why));
        return cliFailed;
    }
    return out.commit() ? cliOk : cliFailed;
}

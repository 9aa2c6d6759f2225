/*
 * Decodes one PCX picture and writes it as PNG to a file or to standard output. cliPicture decodes
 * the input completely before it opens the output, so a picture that cannot be read leaves the
 * output alone. The image then goes through QImageWriter into the device of CliOutput, and the run
 * succeeds only if the final commit does.
 */
#include "Cli.h"

#include "imaging/PcxDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

namespace {

// Every ZSoft PCX file starts with this byte; a file that does not is no
// picture at all, whatever its header would say.
bool startsAsPcx(const QString &path)
{
    // Also true when the file cannot be opened or is empty, so the caller then shows the decoder's
    // own error instead of blaming the first byte.
    QFile file(path);
    char first = 0;
    return !file.open(QIODevice::ReadOnly) || file.read(&first, 1) != 1 || first == 0x0A;
}

} // namespace

void declarePicture(CliCommandLine &line)
{
    line.description =
        QStringLiteral("Decode a unit picture as the program does (8 bits per pixel, one plane "
                       "with a 256-colour palette or three planes) and write it as PNG.");
    line.addArgument(QStringLiteral("FILE.pcx"), QStringLiteral("The PCX picture."),
                     CliValue::Picture);
    line.addArgument(QStringLiteral("OUT.png"),
                     QStringLiteral("The PNG to write (\"-\" for standard output)."),
                     CliValue::Png);
}

int cliPicture(const CliContext &ctx, const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return usageError(ctx, QStringLiteral("FILE.pcx and OUT.png are required"));

    const PcxResult picture = readPcx(args[0]);
    // Has to come before the general test below, which would catch this status too and print only
    // the decoder's error.
    if (picture.status == PcxResult::NoPalette) {
        cliMessage(ctx, args[0], pcxNoPaletteMessage());
        cliMessage(ctx, args[0], picture.error);
        return cliFailed;
    }
    if (picture.status != PcxResult::Picture) {
        cliMessage(ctx, args[0],
                   startsAsPcx(args[0]) ? picture.error
                                        : QStringLiteral("is no PCX picture (it does not start "
                                                         "with the PCX mark)"));
        return cliFailed;
    }

    CliOutput out(ctx, args[1]);
    if (!out.open())
        return cliFailed;
    // The format is given explicitly, so the output's name and suffix play no part in it.
    QImageWriter writer(&out.device(), "png");
    // QIODevice answers "Unknown error" when no cause was set, so that text counts as having none.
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
    // Writing can still fail at this last step, so its result decides the exit code.
    return out.commit() ? cliOk : cliFailed;
}

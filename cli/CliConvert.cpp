/*
 * Holds the convert command and the steps it shares with other profile commands: declaring and
 * applying options, taking in a file or standard input, reading and saving. A step that returns an
 * optional gives no value to go on, or an exit code after reporting the trouble, so the caller
 * just returns the code. The order is options and catalogue, then CliProfileInput::prepare, then
 * reading, then saving. A name of "-" means standard input or output, and no build-set file takes
 * part on that side.
 */
#include "CliProfiles.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/SystemFiles.h"
#include "core/WorkerPool.h"
#include "profiles/AiProfileReader.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/BuildSet.h"
#include "profiles/ProfileFindings.h"
#include "profiles/ProfileShape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

void addReadOptions(CliCommandLine &line)
{
    line.addOption(dataDirOption(), CliValue::Folder);
    // A row without a cliName cannot be set from the command line; applyProfileOptions skips the
    // same rows. The default appears only in the help text and is not set on the option, so
    // applyProfileOptions has to put it in place.
    for (const OptionSpec &o : optionSpecs)
        if (o.cliName)
            line.addOption(QCommandLineOption(QString::fromLatin1(o.cliName),
                                              QStringLiteral("%1 (default %2).")
                                                  .arg(QLatin1String(o.cliHelp))
                                                  .arg(o.defaultValue),
                                              QStringLiteral("N")),
                           CliValue::Text);
}

void addProfileOptions(CliCommandLine &line)
{
    addReadOptions(line);
    line.addOption(
        QCommandLineOption(QStringLiteral("date"),
                           QStringLiteral("The header date, MM-DD-YYYY (default today)."),
                           QStringLiteral("MM-DD-YYYY")),
        CliValue::Text);
}

// refuseOverwrite asks for this option by name, so a command that calls it has to declare the
// option; isSet() warns about an unknown name and answers false.
void addInPlaceOption(CliCommandLine &line)
{
    line.addOption(QCommandLineOption(QStringLiteral("in-place"),
                                      QStringLiteral("Let OUT be an input or an input's "
                                                     "build-set file, and replace it.")));
}

// Stops at the first bad option, so after an error defs may hold only part of the values. date
// must point to a QDate, also for a command without --date, which receives today's.
std::optional<int> applyProfileOptions(const CliContext &ctx, const QCommandLineParser &parser,
                                       Definitions &defs, QDate *date)
{
    for (const OptionSpec &o : optionSpecs) {
        if (!o.cliName)
            continue;
        const QString name = QString::fromLatin1(o.cliName);
        // Written before the test, so that a value defs held earlier does not survive when the
        // option is not given.
        defs.OptionValues[o.index] = o.defaultValue;
        if (!parser.isSet(name))
            continue;
        // Digits only: toInt() would also take blanks, a sign and negative values.
        const QString text = parser.value(name);
        // Nine digits fit in an int, so toInt() cannot overflow. "007" is taken as 7; "1000" has
        // the right shape but fails the limit of 999.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        bool ok = digits.match(text).hasMatch();
        const int value = ok ? text.toInt(&ok) : 0;
        if (!ok || value > 999)
            return usageError(ctx,
                              QStringLiteral("--%1 needs a whole number from 0 to 999, not '%2'")
                                  .arg(name, text));
        defs.OptionValues[o.index] = value;
    }
    *date = QDate::currentDate();
    // optionNames(): diff takes no --date, and isSet() warns of an unknown one.
    if (parser.optionNames().contains(QStringLiteral("date"))) {
        const QString text = parser.value(QStringLiteral("date"));
        // The shape demands the leading zeros. Month 13 passes it, but fromString() then gives an
        // invalid date, which meets the same test as a wrong shape.
        static const QRegularExpression shape(QStringLiteral("^[0-9]{2}-[0-9]{2}-[0-9]{4}$"));
        *date = shape.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("MM-dd-yyyy"))
                                             : QDate();
        if (!date->isValid())
            return usageError(
                ctx, QStringLiteral("--date needs a date as MM-DD-YYYY, not '%1'").arg(text));
    }
    return std::nullopt;
}

// The options come first, so a usage error is reported without loading the catalogue.
std::optional<int> prepareProfileCommand(const CliContext &ctx, const QCommandLineParser &parser,
                                         Definitions &defs, QDate *date)
{
    if (std::optional<int> code = applyProfileOptions(ctx, parser, defs, date))
        return code;
    return loadCliCatalogue(ctx, parser, defs);
}

// The format comes from the option alone; the file's name and content are not consulted.
ProfileFormat formatOption(const QCommandLineParser &parser, const QString &tessary)
{
    return parser.isSet(tessary) ? ProfileFormat::Tessary : ProfileFormat::AiText;
}

// Does nothing for a named file. For "-" it copies all of standard input to a temporary file,
// because the readers take a path. Call it before path().
std::optional<int> CliProfileInput::prepare(const CliContext &ctx)
{
    if (!isStandardInput())
        return std::nullopt;
    // Declared outside the if because in may point to it until the reading is done.
    QFile standardInput;
    QIODevice *in = ctx.in;
    if (!in) {
        standardInput.open(stdin, QIODevice::ReadOnly);
        in = &standardInput;
    }
    QByteArray content;
    if (const Result read = readWhole(*in, QStringLiteral("standard input"), &content); !read) {
        cliMessage(ctx, m_given, read.error);
        return cliFailed;
    }
    // Set before path() is called, since path() goes by m_dir. The directory is removed together
    // with this object, so the object has to live as long as its path is in use.
    m_dir = std::make_unique<QTemporaryDir>();
    QFile file(path());
    // flush() brings out a write error, such as a full disk, that buffering would hold back until
    // the file closes, when nobody would see it.
    if (!m_dir->isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(content) != content.size() || !file.flush()) {
        cliMessage(ctx, m_given,
                   QStringLiteral("Could not keep standard input in a temporary file: %1.")
                       .arg(m_dir->isValid() ? file.errorString() : m_dir->errorString()));
        return cliFailed;
    }
    cliMessage(ctx, m_given,
               QStringLiteral("the profile is read from standard input; no build-set file is "
                              "read"));
    return std::nullopt;
}

QString CliProfileInput::path() const
{
    if (m_dir)
        return m_dir->filePath(QStringLiteral("stdin"));
    return QFileInfo(m_given).absoluteFilePath();
}

// Checks four pairs for each input: the input and its build-set file, each against the output and
// the output's build-set file. An OUT that differs from IN is therefore still refused if saving
// would replace the build-set file of IN. Standard input and output replace no file and are passed
// over.
std::optional<int> refuseOverwrite(const CliContext &ctx, const QCommandLineParser &parser,
                                   const QStringList &inputs, const QString &output)
{
    if (output == QLatin1String("-") || parser.isSet(QStringLiteral("in-place")))
        return std::nullopt;
    const QStringList written{output, buildSetPath(output)};
    for (const QString &input : inputs) {
        if (input == QLatin1String("-"))
            continue;
        for (const QString &read : {input, buildSetPath(input)})
            for (const QString &target : written)
                if (sameFile(read, target))
                    return usageError(ctx, QStringLiteral("'%1': would replace the input '%2'; "
                                                          "--in-place allows it")
                                               .arg(target, read));
    }
    return std::nullopt;
}

std::optional<int> openProfile(const CliContext &ctx, Definitions &defs,
                               const CliProfileInput &input, ProfileFormat format, bool merge)
{
    SilentProgress progress;
    const Result r = profileFormatRow(format).readFile(defs, input.path(), merge, progress);
    if (r)
        return std::nullopt;
    cliMessage(ctx, input.given(), r.error);
    return cliFailed;
}

// Fills defs and also keeps a record of the reading, which the findings and noteIfNotAProfile work
// from. A ProfileRecord pointer selects this overload exactly; a pointer of another type would
// convert to bool and be taken as merge.
std::optional<int> openProfile(const CliContext &ctx, Definitions &defs,
                               const CliProfileInput &input, ProfileFormat format,
                               ProfileRecord *record)
{
    SilentProgress progress;
    const Result r = readProfileRecorded(defs, input.path(), format, progress, record);
    if (r)
        return std::nullopt;
    cliMessage(ctx, input.given(), r.error);
    return cliFailed;
}

// Only a note on the error stream: the command goes on and its exit code stays as it was.
void noteIfNotAProfile(const CliContext &ctx, const CliProfileInput &input,
                       const ProfileRecord &record)
{
    if (holdsNoProfileLine(record.text))
        ctx.err << "quarnel-cli " << ctx.command() << ": " << notAProfileMessage(input.given())
                << "\n";
}

// Makes the text and saves it in one go. The overload below takes texts made beforehand, which
// lets cliConvert prepare them while the findings are counted.
std::optional<int> saveProfile(const CliContext &ctx, const Definitions &defs, const QString &path,
                               const QDate &date)
{
    if (path == QLatin1String("-")) {
        cliMessage(ctx, path,
                   QStringLiteral("the profile goes to standard output; no build-set file is "
                                  "written"));
        writeOut(ctx, aiProfileText(defs, date));
        return std::nullopt;
    }
    SilentProgress progress;
    const Result r = saveAiProfile(defs, QFileInfo(path).absoluteFilePath(), progress, date);
    if (r)
        return std::nullopt;
    cliMessage(ctx, path, r.error);
    return cliFailed;
}

namespace {

// saveProfile with the texts made beforehand.
std::optional<int> saveProfile(const CliContext &ctx, const SavedProfile &saved,
                               const QString &path)
{
    if (path == QLatin1String("-")) {
        cliMessage(ctx, path,
                   QStringLiteral("the profile goes to standard output; no build-set file is "
                                  "written"));
        writeOut(ctx, saved.text);
        return std::nullopt;
    }
    SilentProgress progress;
    const Result r = saveAiProfile(saved, QFileInfo(path).absoluteFilePath(), progress);
    if (r)
        return std::nullopt;
    cliMessage(ctx, path, r.error);
    return cliFailed;
}

} // namespace

void declareConvert(CliCommandLine &line)
{
    line.description =
        QStringLiteral("Read a profile as File > Open does (with the build-set file beside it) "
                       "and write it as File > Save does, with its build-set file. \"-\" as IN "
                       "reads standard input, as OUT writes standard output (no build-set "
                       "file either way).");
    addProfileOptions(line);
    line.addOption(QCommandLineOption(QStringLiteral("tessary"),
                                      QStringLiteral("Read IN as a Tessary 1.x profile.")));
    addInPlaceOption(line);
    line.addArgument(QStringLiteral("IN"), QStringLiteral("The profile to read."),
                     CliValue::Profile);
    line.addArgument(QStringLiteral("OUT"), QStringLiteral("The AI text file to write."),
                     CliValue::Profile);
}

int cliConvert(const CliContext &ctx, const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return usageError(ctx, QStringLiteral("needs IN and OUT"));
    // Comes before any reading, so a refusal neither loads the catalogue nor uses up standard
    // input.
    if (std::optional<int> code = refuseOverwrite(ctx, parser, {args[0]}, args[1]))
        return *code;
    Definitions defs;
    QDate date;
    std::optional<int> code = prepareProfileCommand(ctx, parser, defs, &date);
    if (code)
        return *code;
    CliProfileInput input(args[0]);
    const ProfileFormat format = formatOption(parser, QStringLiteral("tessary"));
    ProfileRecord record;
    // The order of the two steps counts: reading needs the path that prepare() sets up. An
    // optional tests true when it holds any code, so the second step runs only if the first
    // returned none.
    if ((code = input.prepare(ctx)) || (code = openProfile(ctx, defs, input, format, &record)))
        return *code;
    noteIfNotAProfile(ctx, input, record);
    // The findings' counts and the texts the save writes only read what was
    // read: they are made side by side.
    std::array<int, findingKindCount> counts{};
    // The job works on references to these locals, so none of them may change before wait(), and
    // counts may not be read until then.
    SideJob counting([&] { counts = recordedFindingCounts(defs, format, record); });
    const SavedProfile saved = savedProfile(defs, date);
    counting.wait();
    // Printed ahead of the save, so the losses are reported even when writing fails.
    printSaveLosses(ctx, input, counts);
    // No value from saveProfile means that it succeeded, which becomes cliOk.
    return saveProfile(ctx, saved, args[1]).value_or(cliOk);
}

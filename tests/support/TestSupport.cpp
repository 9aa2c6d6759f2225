/*
 * Stands in for the surroundings the program runs in: a temporary program folder, generated unit
 * text and PCX pictures, a device that runs out of room, scripted dialog answers and the place of
 * the corpus. Each scripted question is first appended to asked and then answered from the front
 * of its list, or by a default once that list is empty. A test therefore queues its answers before
 * the action and reads asked after it. Open and save dialogs share the file and filter lists, so
 * their answers must be queued in the order the dialogs appear.
 */
#include "TestSupport.h"

#include "core/FolderLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempProgramDir::TempProgramDir()
{
    QDir(m_dir.path()).mkdir(QStringLiteral("Units"));
}

QString TempProgramDir::programDir() const
{
    return m_dir.path() + QDir::separator();
}

QString TempProgramDir::unitsDir() const
{
    return m_dir.path() + QStringLiteral("/Units");
}

QString TempProgramDir::path(const QString &relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

QString caseBlindPath(const QString &folder, const CaseBlindFolder &index, const QString &name)
{
    const QString found = index.existing(name);
    // Joining an empty name would give the path of the folder itself, which a caller could take
    // for a match.
    return found.isEmpty() ? QString() : QDir(folder).filePath(found);
}

bool TempProgramDir::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString full = path(relative);
    // Opening a file for writing creates the file but not its parent folders.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    // A short write counts as failure too.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray fbiText(const FbiSpec &fields)
{
    QByteArray t = "[UNITINFO]\r\n\t{\r\n";
    t += "\tUnitName=" + fields.unitName + ";\r\n";
    t += "\tVersion=1.2;\r\n";
    t += "\tSide=" + fields.side + ";\r\n";
    t += "\tName=" + fields.name + ";\r\n";
    t += "\tDescription=" + fields.description + ";\r\n";
    t += "\tTEDClass=" + fields.tedClass + ";\r\n";
    t += "\t}\r\n";
    return t;
}

QByteArray pcx256(int width, int height, const std::function<int(int, int)> &pixel,
                  const QList<unsigned int> &palette)
{
    // PCX lines take an even number of bytes: width 5 gives 6, and the extra byte stays 0.
    const int bytesPerLine = width + (width & 1);
    QByteArray out(128, '\0');
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    // Low byte first: 319 (0x013F) is stored as 3F 01.
    auto put16 = [&](int at, int v) {
        out[at] = char(v & 0xFF);
        out[at + 1] = char((v >> 8) & 0xFF);
    };
    put16(4, 0);
    put16(6, 0);
    // The header holds the last column and row, not the size: width 320 is written as 319.
    put16(8, width - 1);
    put16(10, height - 1);
    put16(12, 72);
    put16(14, 72);
    out[65] = 1;
    put16(66, bytesPerLine);
    put16(68, 1);
    for (int y = 0; y < height; ++y) {
        QByteArray line(bytesPerLine, '\0');
        for (int x = 0; x < width; ++x)
            line[x] = char(pixel(x, y) & 0xFF);
        // Runs are looked for within one line, so none crosses into the next.
        for (int x = 0; x < bytesPerLine;) {
            const char v = line[x];
            int run = 1;
            // The count has only the low six bits of its byte, hence at most 63. A run of 70
            // becomes FF v, then C7 v for the remaining 7.
            while (x + run < bytesPerLine && line[x + run] == v && run < 63)
                ++run;
            // A reader takes a byte with both top bits set as a count, so even a single such value
            // needs one before it: C5 is written as C1 C5.
            if (run > 1 || (uchar(v) & 0xC0) == 0xC0) {
                out.append(char(0xC0 | run));
                out.append(v);
            } else {
                out.append(v);
            }
            x += run;
        }
    }
    // The value 12 marks the palette of 768 bytes that ends the file.
    out.append(char(12));
    for (int i = 0; i < 256; ++i) {
        // Entries are 0xRRGGBB; indexes past the given palette become greys, so an empty palette
        // gives a full grey ramp.
        const unsigned int rgb = i < palette.size() ? palette[i] : ((i << 16) | (i << 8) | i);
        out.append(char((rgb >> 16) & 0xFF));
        out.append(char((rgb >> 8) & 0xFF));
        out.append(char(rgb & 0xFF));
    }
    return out;
}

// Takes what still fits and reports that count: with a limit of 10 and 8 bytes held, 5 offered
// bytes store 2 and return 2. The next call returns -1.
qint64 FailingDevice::writeData(const char *data, qint64 len)
{
    const qint64 room = m_limit - m_data.size();
    if (room <= 0)
        return -1;
    const qint64 n = std::min(room, len);
    m_data.append(data, int(n));
    return n;
}

int ScriptedQuestions::count(const QString &kind) const
{
    int n = 0;
    for (const Asked &a : asked)
        n += a.kind == kind;
    return n;
}

QString ScriptedQuestions::lastAsked(const QString &kind) const
{
    for (auto a = asked.crbegin(); a != asked.crend(); ++a)
        if (a->kind == kind)
            return a->text;
    return QStringLiteral("<none>");
}

Questions::Answer ScriptedQuestions::message(const QString &text, Buttons buttons, Icon icon,
                                             const QString &title)
{
    asked.append({QStringLiteral("message"), text, title, buttons, icon, {}});
    if (!messageAnswers.isEmpty())
        return messageAnswers.takeFirst();
    return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ||
            buttons == Buttons::SaveSaveAsCancel)
               ? Answer::Yes
               : Answer::Ok;
}

bool ScriptedQuestions::inputText(const QString &prompt, const QString &title,
                                  const QString &initial, QString *answer)
{
    asked.append({QStringLiteral("input"), prompt, title, Buttons::Ok, Icon::None, {initial}});
    if (inputAnswers.isEmpty())
        return false;
    const QVariant v = inputAnswers.takeFirst();
    // An invalid entry cancels, whereas a valid empty string is an accepted answer of "".
    if (!v.isValid())
        return false;
    if (answer)
        *answer = v.toString();
    return true;
}

QString ScriptedQuestions::openFileName(const QString &title, const QString &folder,
                                        const QStringList &filters, int *selectedFilter)
{
    asked.append({QStringLiteral("open"), folder, title, Buttons::Ok, Icon::None, filters});
    // A filter answer is used up only when the caller passes selectedFilter; otherwise it waits
    // for a later dialog.
    if (selectedFilter && !filterAnswers.isEmpty())
        *selectedFilter = filterAnswers.takeFirst();
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString ScriptedQuestions::folderName(const QString &title, const QString &folder)
{
    asked.append({QStringLiteral("folder"), folder, title, Buttons::Ok, Icon::None, {}});
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

QString ScriptedQuestions::saveFileName(const QString &title, const QString &folder,
                                        const QString &proposedName, const QStringList &filters,
                                        const QString &defaultSuffix, int *selectedFilter)
{
    asked.append({QStringLiteral("save"), folder, title, Buttons::Ok, Icon::None,
                  QStringList{proposedName} + filters +
                      QStringList{QStringLiteral("suffix:") + defaultSuffix}});
    if (selectedFilter && !filterAnswers.isEmpty())
        *selectedFilter = filterAnswers.takeFirst();
    QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    // Only the file name is searched for a dot, so "a.b/plan" with suffix "txt" becomes
    // "a.b/plan.txt" while "plan.v2" stays. A cancelled dialog must stay empty, not turn into
    // ".txt".
    if (!answer.isEmpty() && !defaultSuffix.isEmpty() &&
        !QFileInfo(answer).fileName().contains(QLatin1Char('.')))
        answer += QLatin1Char('.') + defaultSuffix;
    return answer;
}

bool ScriptedQuestions::openUrl(const QUrl &url)
{
    asked.append({QStringLiteral("url"), url.toString(), QString(), Buttons::Ok, Icon::None, {}});
    return openUrlResult;
}

void ScriptedQuestions::beep()
{
    asked.append({QStringLiteral("beep"), QString(), QString(), Buttons::Ok, Icon::None, {}});
}

bool ScriptedQuestions::startProgram(const QString &program, const QStringList &arguments)
{
    asked.append({QStringLiteral("start"), program, QString(), Buttons::Ok, Icon::None, arguments});
    return startResult;
}

QString corpusDir()
{
    // A worktree outside the project's folder names the corpus itself.
    const QString dir = qEnvironmentVariable("QUARNEL_CORPUS", QStringLiteral(QUARNEL_CORPUS));
    // The environment variable wins over the path built in.
    return QFileInfo(dir).isDir() ? QDir(dir).absolutePath() : QString();
}

bool corpusRequired()
{
    return qgetenv("QUARNEL_REQUIRE_CORPUS") == "1";
}

#pragma once

#include "core/Progress.h"
#include "core/Questions.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

struct Definitions;
class CaseBlindFolder;

// A temporary program folder with its Units folder.
class TempProgramDir {
public:
    TempProgramDir();
    bool isValid() const { return m_dir.isValid(); }
    // Ends in the separator, as ProgramDir does.
    QString programDir() const;
    QString unitsDir() const;
    QString path(const QString &relative) const;
    // Writes bytes to a file under the program folder, making folders.
    bool writeFile(const QString &relative, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
};

// The full path of the entry of folder that index (listed from folder)
// finds for name, or "" when it finds none.
QString caseBlindPath(const QString &folder, const CaseBlindFolder &index, const QString &name);

// The text of a unit definition file with the usual keys in the usual order.
struct FbiSpec {
    QByteArray unitName;
    QByteArray name;
    QByteArray side;
    QByteArray tedClass;
    QByteArray description;
};
QByteArray fbiText(const FbiSpec &fields);

// An 8-bit PCX picture with a 256-colour palette; pixel(x, y) gives the index.
QByteArray pcx256(int width, int height, const std::function<int(int, int)> &pixel,
                  const QList<unsigned int> &palette = {});

// A device that accepts the first limit bytes and then fails every write.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 limit) : m_limit(limit) {}
    QByteArray written() const { return m_data; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    qint64 m_limit;
    QByteArray m_data;
};

// Records every call of the progress interface.
class RecordingProgress : public SilentProgress {
public:
    void show() override { calls << QStringLiteral("show"); }
    void close() override { calls << QStringLiteral("close"); }
    void setStatus(const QString &text) override
    {
        statuses << text;
        calls << QStringLiteral("status:") + text;
    }
    bool showsStatus() const override { return true; }
    void repaint() override { ++repaints; }
    QStringList calls;
    QStringList statuses;
    int repaints = 0;
};

// Answers questions from a script and records what was asked.
class ScriptedQuestions : public Questions {
public:
    struct Asked {
        QString kind; // "message", "input", "open", "save", "folder", "url", "beep", "start"
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QStringList extra;
    };

    // Next answers, taken in order; when empty: Ok/Yes, cancel for dialogs.
    QList<Answer> messageAnswers;
    QList<QVariant> inputAnswers; // QString, or invalid QVariant to cancel
    QList<QString> fileAnswers;   // "" cancels
    QList<QString> folderAnswers; // "" cancels
    QList<int> filterAnswers;     // the filter index chosen with each file answer
    bool openUrlResult = true;
    bool startResult = true;

    QList<Asked> asked;
    int count(const QString &kind) const;
    // The text of the last question of that kind, "<none>" when none was asked.
    QString lastAsked(const QString &kind) const;

    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    bool inputText(const QString &prompt, const QString &title, const QString &initial,
                   QString *answer) override;
    QString openFileName(const QString &title, const QString &folder, const QStringList &filters,
                         int *selectedFilter) override;
    // Records the proposed name, the filters and "suffix:" + the default
    // suffix, and adds that suffix to an answer without an extension, as the
    // dialog does.
    QString saveFileName(const QString &title, const QString &folder, const QString &proposedName,
                         const QStringList &filters, const QString &defaultSuffix,
                         int *selectedFilter) override;
    QString folderName(const QString &title, const QString &folder) override;
    bool openUrl(const QUrl &url) override;
    void beep() override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
};

// Where the shared corpus of real game files is, or "" when it is absent.
QString corpusDir();

// True when the run must have the corpus: QUARNEL_REQUIRE_CORPUS=1, as
// .ci/run sets. CI=true alone does not say so; other services set it on
// clones without the corpus.
bool corpusRequired();

// Where the corpus, or a file of it, is absent and that only takes cases
// away: fails when the run requires the corpus.
#define QUARNEL_FAIL_IF_CORPUS_REQUIRED(message)                                                   \
    do {                                                                                           \
        if (corpusRequired())                                                                      \
            QFAIL(message " (QUARNEL_REQUIRE_CORPUS=1)");                                          \
    } while (false)

// Where a test cannot run without the corpus: skips, or fails when the run
// requires the corpus.
#define QUARNEL_SKIP_WITHOUT_CORPUS(message)                                                       \
    do {                                                                                           \
        QUARNEL_FAIL_IF_CORPUS_REQUIRED(message);                                                  \
        QSKIP(message);                                                                            \
    } while (false)

// A window's child by its object name, such as a menu item ("mnuFileNew");
// stops the run when there is none.
template <typename T> T *childNamed(const QObject &parent, const QString &name)
{
    T *child = parent.findChild<T *>(name);
    if (!child)
        qFatal("No child named %s", qPrintable(name));
    return child;
}
template <typename T> T *childNamed(const QObject &parent, const char *name)
{
    return childNamed<T>(parent, QLatin1String(name));
}

#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Every question to the user and every desktop action goes through this, so
// tests answer without a person and never start another program.
class Questions {
public:
    // SaveSaveAsCancel: "Save" answers Yes, "Save As..." No.
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, SaveSaveAsCancel };
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Questions() = default;

    // A message box; title defaults to the application's title "Quarnel".
    virtual Answer message(const QString &text, Buttons buttons = Buttons::Ok,
                           Icon icon = Icon::None, const QString &title = QString()) = 0;

    // An input box; false when cancelled.
    virtual bool inputText(const QString &prompt, const QString &title, const QString &initial,
                           QString *answer) = 0;

    // File dialogs; an empty result means cancelled. filters are "Text (*.txt)"
    // entries; selectedFilter receives the index of the chosen one. The save
    // dialog adds defaultSuffix ("txt") to a typed name without an extension
    // before it asks whether to replace a file.
    virtual QString openFileName(const QString &title, const QString &folder,
                                 const QStringList &filters, int *selectedFilter) = 0;
    virtual QString saveFileName(const QString &title, const QString &folder,
                                 const QString &proposedName, const QStringList &filters,
                                 const QString &defaultSuffix, int *selectedFilter) = 0;

    // A folder dialog; an empty result means cancelled. Nothing chooses a
    // folder where no one answers.
    virtual QString folderName(const QString &title, const QString &folder)
    {
        Q_UNUSED(title);
        Q_UNUSED(folder);
        return QString();
    }

    // Desktop actions: open a document, mail link or web address; beep.
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void beep() = 0;

    // Start a new instance of a program, detached.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
};

// Opens a document, mail link or web address. When nothing on the system
// can, beeps and says in a message what it tried to open; false then.
bool openOrReport(Questions &questions, const QUrl &url);

// Asks nothing and opens nothing: every message is cancelled, every dialog
// too, no desktop action or program starts. For work without a person.
class NullQuestions : public Questions {
public:
    Answer message(const QString &, Buttons, Icon, const QString &) override
    {
        return Answer::Cancel;
    }
    bool inputText(const QString &, const QString &, const QString &, QString *) override
    {
        return false;
    }
    QString openFileName(const QString &, const QString &, const QStringList &, int *) override
    {
        return QString();
    }
    QString saveFileName(const QString &, const QString &, const QString &, const QStringList &,
                         const QString &, int *) override
    {
        return QString();
    }
    bool openUrl(const QUrl &) override { return false; }
    void beep() override {}
    bool startProgram(const QString &, const QStringList &) override { return false; }
};

#pragma once

#include <QDialog>

class Questions;
class QLabel;
class QPixmap;
class QPushButton;

// The About box's addresses, kept in this one place.
namespace AboutLinks {
inline constexpr char FeedbackAddress[] = "feedback@quarnel-project.org";
inline constexpr char FeedbackSubject[] = "Quarnel Feedback";
inline constexpr char WebAddress[] = "https://quarnel-project.org/";
} // namespace AboutLinks

// "About Quarnel": the version and two links, opened through the question
// interface (the desktop's handler for mail and web addresses).
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(Questions &questions, QWidget *parent = nullptr);

    // "Version 1.1.0" from the build's version.
    static QString versionText();
    static QString mailLink();
    // The program's picture (the installed icon's design), drawn at any size.
    static QPixmap logo(int size);

    QLabel *picLogo = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblContact = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *lblWeb = nullptr;
    QLabel *lblLicence = nullptr; // the licence the program is under
    QPushButton *cmdOK = nullptr;

    void lblContact_Click();
    void lblWeb_Click();

private:
    Questions &m_questions;
};

// The table of profile formats: the dialogs' filters, the look-up of a
// chosen filter and of a command-line path's suffix.
#include "profiles/ProfileFormat.h"

#include <QtTest>

// Lets QtTest hold the enum in a data column; addColumn and QFETCH need a metatype for every type
// they store.
Q_DECLARE_METATYPE(ProfileFormat)

class ProfilesFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsInOrder();
    void knownFilter_data();
    void knownFilter();
    void unknownFilterFails_data();
    void unknownFilterFails();
    void formatOfPath_data();
    void formatOfPath();
};

// Ties three orders together: a row's place in the table, its enumerator's number and its filter's
// place in the dialog list. The filter index is turned into a format by position, so moving one
// without the others would pick the wrong format.
void ProfilesFormatTest::rowsInOrder()
{
    QCOMPARE(profileFormatFilters(), (QStringList{"AI Text File (*.txt)", "Tessary 1.x (*.tsy)"}));
    for (int i = 0; i < profileFormatCount; ++i) {
        const ProfileFormatRow &row = profileFormats()[size_t(i)];
        QCOMPARE(int(row.format), i);
        // Compares addresses, not contents: the look-up must hand out the table's own row.
        QCOMPARE(&profileFormatRow(row.format), &row);
        // A dialog filter offers the files the command line reads in its format.
        QVERIFY(QString::fromLatin1(row.filter)
                    .endsWith(QStringLiteral("(*%1)").arg(QLatin1String(row.suffix))));
    }
}

void ProfilesFormatTest::knownFilter_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<ProfileFormat>("format");
    QTest::newRow("AI text") << 0 << ProfileFormat::AiText;
    QTest::newRow("Tessary") << 1 << ProfileFormat::Tessary;
}

void ProfilesFormatTest::knownFilter()
{
    QFETCH(int, index);
    QFETCH(ProfileFormat, format);
    // Set to the other format first, so a look-up that writes nothing fails.
    ProfileFormat found =
        format == ProfileFormat::AiText ? ProfileFormat::Tessary : ProfileFormat::AiText;
    const Result r = formatForFilter(index, &found);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(found, format);
}

void ProfilesFormatTest::unknownFilterFails_data()
{
    QTest::addColumn<int>("index");
    // Valid indexes run from 0 to profileFormatCount - 1, so -1 and profileFormatCount are the
    // nearest values outside on either side.
    QTest::newRow("none chosen") << -1;
    QTest::newRow("one past the last") << profileFormatCount;
    QTest::newRow("far past") << 99;
}

void ProfilesFormatTest::unknownFilterFails()
{
    QFETCH(int, index);
    // The starting value must survive the call: a failed look-up leaves the caller's format as it
    // was.
    ProfileFormat found = ProfileFormat::AiText;
    const Result r = formatForFilter(index, &found);
    QVERIFY(!r.ok);
    // The message has to quote the index that was refused.
    QVERIFY(r.error.contains(QString::number(index)));
    QCOMPARE(found, ProfileFormat::AiText);
}

void ProfilesFormatTest::formatOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ProfileFormat>("format");
    QTest::newRow(".tsy") << "in/p.tsy" << ProfileFormat::Tessary;
    QTest::newRow(".TSY") << "in/P.TSY" << ProfileFormat::Tessary;
    QTest::newRow(".Tsy") << "/abs/p.Tsy" << ProfileFormat::Tessary;
    QTest::newRow(".txt") << "p.txt" << ProfileFormat::AiText;
    QTest::newRow(".TXT") << "P.TXT" << ProfileFormat::AiText;
    QTest::newRow("other suffix") << "p.ai" << ProfileFormat::AiText;
    QTest::newRow("no suffix") << "profile" << ProfileFormat::AiText;
    // Ends in the right three letters but has no dot, so comparing letters alone would wrongly
    // answer Tessary.
    QTest::newRow("tsy without the dot") << "ptsy" << ProfileFormat::AiText;
    QTest::newRow(".tsy not last") << "p.tsy.txt" << ProfileFormat::AiText;
    // Here ".tsy" belongs to a folder and the file itself is "q"; only the end of the whole path
    // counts.
    QTest::newRow("in a .tsy folder") << "p.tsy/q" << ProfileFormat::AiText;
    QTest::newRow("empty") << "" << ProfileFormat::AiText;
}

void ProfilesFormatTest::formatOfPath()
{
    QFETCH(QString, path);
    QFETCH(ProfileFormat, format);
    QCOMPARE(formatForPath(path), format);
}

// Only tables and strings are tested, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ProfilesFormatTest)
#include "profiles_format_test.moc"

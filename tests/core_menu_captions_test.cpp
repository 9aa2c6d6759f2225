// Access keys of menu captions, the Type menu's captions and the look-up of a
// category by caption; the number a user types into a text box.
#include "core/AccessKeys.h"
#include "core/Categories.h"
#include "core/Numbers.h"

#include <QLocale>
#include <QSet>
#include <QtTest>

// Checks the texts behind the menus and the number typed into a text box. Captions get an "&"
// before their access key and lose it again, the Type menu's captions are checked as a whole list,
// categories are looked up by marked and plain captions, and typed decimals are parsed under two
// locales. Some of the functions under test have the same name as a test slot, so calls to them
// need the leading ::, without which the slot would be found instead.
class MenuCaptionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withAccessKey_data();
    void withAccessKey();
    void withoutAccessKey_data();
    void withoutAccessKey();
    void typeMenuKeysDistinct();
    void findCategoryIgnoresMarker_data();
    void findCategoryIgnoresMarker();
    void typedNumber_data();
    void typedNumber();
};

void MenuCaptionsTest::withAccessKey_data()
{
    QTest::addColumn<QString>("text");
    // The keys in use are a string of upper-case letters. withAccessKey reads it and appends the
    // letter it picks, so one string can be handed from caption to caption.
    QTest::addColumn<QString>("takenBefore");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("takenAfter");
    QTest::newRow("first letter") << "Arm"
                                  << ""
                                  << "&Arm"
                                  << "A";
    // 'A' is in use, so the marker moves on to the 'i', which is recorded as 'I'.
    QTest::newRow("first letter taken") << "Aircraft"
                                        << "A"
                                        << "A&ircraft"
                                        << "AI";
    QTest::newRow("any case") << "arm"
                              << "A"
                              << "a&rm"
                              << "AR";
    // V, A, N and U are all in use and a blank cannot be a key, so the first free letter is the S
    // of the second word.
    QTest::newRow("blank skipped") << "Vanu Side"
                                   << "VANU"
                                   << "Vanu &Side"
                                   << "VANUS";
    QTest::newRow("digits skipped") << "7th"
                                    << ""
                                    << "7&th"
                                    << "T";
    // With no letter left the caption stays unmarked and the used keys stay as they were.
    QTest::newRow("every letter taken") << "Arm"
                                        << "ARM"
                                        << "Arm"
                                        << "ARM";
    // An ampersand of the text itself is doubled to be shown as one. With R in use the caption is
    // "R", then "&&" for the text's own, then "&D" for the key.
    QTest::newRow("ampersand doubled") << "R&D"
                                       << "R"
                                       << "R&&&D"
                                       << "RD";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
}

void MenuCaptionsTest::withAccessKey()
{
    QFETCH(QString, text);
    QFETCH(QString, takenBefore);
    QFETCH(QString, caption);
    QFETCH(QString, takenAfter);
    QString taken = takenBefore;
    QCOMPARE(::withAccessKey(text, &taken), caption);
    QCOMPARE(taken, takenAfter);
    // Taking the marker out must give back the starting text, doubled ampersands included.
    QCOMPARE(::withoutAccessKey(caption), text);
}

void MenuCaptionsTest::withoutAccessKey_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("key");
    QTest::newRow("first") << "&Kbots"
                           << "Kbots"
                           << "K";
    QTest::newRow("inside") << "A&ircraft"
                            << "Aircraft"
                            << "I";
    QTest::newRow("none") << "Arm"
                          << "Arm"
                          << "";
    QTest::newRow("doubled only") << "R&&D"
                                  << "R&D"
                                  << "";
    // Pairs are read from the left: the first two ampersands are one shown "&", and the third
    // marks the D.
    QTest::newRow("after doubled") << "R&&&D"
                                   << "R&D"
                                   << "D";
    // An ampersand with nothing after it marks no key and stays in the text.
    QTest::newRow("trailing marker") << "Arm&"
                                     << "Arm&"
                                     << "";
}

void MenuCaptionsTest::withoutAccessKey()
{
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QFETCH(QString, key);
    QCOMPARE(::withoutAccessKey(caption), plain);
    // A caption without a key gives a null QChar, which the empty string in the key column stands
    // for.
    QCOMPARE(accessKeyOf(caption), key.isEmpty() ? QChar() : key.at(0));
}

void MenuCaptionsTest::typeMenuKeysDistinct()
{
    const std::vector<QString> &captions = typeMenuCaptions();
    // Eleven names and one empty entry, which sits after "All" and is passed over in the loop
    // below.
    QCOMPARE(int(captions.size()), 12);
    QCOMPARE(captions[0], QStringLiteral("&All"));
    QVERIFY(captions[1].isEmpty());
    // "All" has already taken the A, so the marker lands on the i.
    QCOMPARE(captions[2], QStringLiteral("A&ircraft"));
    QSet<QChar> keys;
    QStringList plain;
    for (const QString &caption : captions) {
        if (caption.isEmpty())
            continue;
        const QChar key = accessKeyOf(caption);
        QVERIFY2(!key.isNull(), qPrintable(caption));
        // A key used twice would no longer pick one item by itself; the message shows the second
        // caption that claims it.
        QVERIFY2(!keys.contains(key), qPrintable(caption));
        keys.insert(key);
        plain << ::withoutAccessKey(caption);
    }
    // Alphabetical after "All", by what the items read.
    QCOMPARE(plain, (QStringList{"All", "Aircraft", "Commanders", "Defenses", "Kbots", "Navy",
                                 "Plants", "Resources", "Specials", "Vehicles", "Workers"}));
    // Addresses are compared, so findCategory has to return the table's own element, and the loop
    // must take each category by reference; a copy would never match.
    for (const Category &c : categoryTable())
        QCOMPARE(findCategory(menuCaption(c)), &c);
}

void MenuCaptionsTest::findCategoryIgnoresMarker_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("found"); // "" for none
    QTest::newRow("menu caption") << "A&ircraft"
                                  << "Aircraft";
    QTest::newRow("old menu caption") << "&Aircraft"
                                      << "Aircraft";
    QTest::newRow("plain") << "Aircraft"
                           << "Aircraft";
    QTest::newRow("all") << "&All"
                         << "All";
    QTest::newRow("marker elsewhere") << "Kb&ots"
                                      << "Kbots";
    // Only the marker is ignored. The spelling has to match exactly, case included.
    QTest::newRow("other case") << "kbots"
                                << "";
    QTest::newRow("none") << "Boats"
                          << "";
}

void MenuCaptionsTest::findCategoryIgnoresMarker()
{
    QFETCH(QString, caption);
    QFETCH(QString, found);
    const Category *c = findCategory(caption);
    // A null QString equals an empty one in this comparison, so no category matches the "" in the
    // found column.
    QCOMPARE(c ? QString::fromLatin1(c->caption) : QString(), found);
}

void MenuCaptionsTest::typedNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    // German writes the decimal mark as a comma and groups digits with a point, the C locale has
    // the point as decimal mark. Each row expects the same result under both.
    for (const char *locale : {"C", "de_DE"}) {
        const QString l = QString::fromLatin1(locale);
        // Starts a row with its locale and returns the row, so that each line below only adds the
        // text, the validity and the value.
        auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s %s", locale, name) << l;
        };
        row("comma") << QByteArray("2,5") << true << 2.5;
        row("point") << QByteArray("2.5") << true << 2.5;
        row("leading comma") << QByteArray(",25") << true << 0.25;
        row("whole") << QByteArray("12") << true << 12.0;
        row("two marks") << QByteArray("2,5.1") << false << 0.0;
        row("two commas") << QByteArray("1,2,3") << false << 0.0;
        row("trailing mark") << QByteArray("5,") << false << 0.0;
        // Would be 1000.5 to a German reader, but two marks are refused whatever they are meant
        // as.
        row("group separator") << QByteArray("1.000,5") << false << 0.0;
        row("exponent") << QByteArray("1e3") << false << 0.0;
        row("empty") << QByteArray() << false << 0.0;
    }
}

void MenuCaptionsTest::typedNumber()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    // The default locale belongs to the whole process, so it is set back to C at the end for
    // whatever runs next.
    QLocale::setDefault(QLocale(locale));
    // No row expects -1, so a call that reports success without storing a number is caught.
    double got = -1;
    QCOMPARE(::typedNumber(text, &got), valid);
    if (valid)
        QCOMPARE(got, value);
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(MenuCaptionsTest)
#include "core_menu_captions_test.moc"

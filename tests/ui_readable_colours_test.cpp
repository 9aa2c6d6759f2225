/*
 * Checks contrastRatio() against known ratios, and readableText() for which colour it picks to
 * write on a given back. The picks are tried in order: the design colour if it reads, then the
 * role colour, then the role mixed toward black or white. Each test takes its rows from the
 * _data() slot of the same name. Rows with an expected colour compare exactly, while rows without
 * one have the mix taken apart and checked.
 */
#include "ui/ReadableColours.h"

#include <QTest>
#include <cmath>
#include <tuple>

Q_DECLARE_METATYPE(QColor)

class ReadableColoursTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contrast_data();
    void contrast();
    void textColour_data();
    void textColour();
};

void ReadableColoursTest::contrast_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(0, 0, 0) << QColor(255, 255, 255) << 21.0;
    QTest::newRow("either order") << QColor(255, 255, 255) << QColor(0, 0, 0) << 21.0;
    QTest::newRow("equal") << QColor(0x30, 0x8C, 0xC6) << QColor(0x30, 0x8C, 0xC6) << 1.0;
    // The guidelines' own border cases: #767676 is the lightest grey that
    // reads on white, #777777 just misses.
    QTest::newRow("767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(255, 255, 255) << 4.54;
    QTest::newRow("777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(255, 255, 255) << 4.48;
    // Colours of the old panel on the default light palette.
    QTest::newRow("button face on mid")
        << QColor(0xEF, 0xEF, 0xEF) << QColor(0xB8, 0xB8, 0xB8) << 1.73;
    QTest::newRow("white on highlight")
        << QColor(255, 255, 255) << QColor(0x30, 0x8C, 0xC6) << 3.69;
    // Fixes the weight of red alone: its relative luminance is 0.2126, so (0.2126 + 0.05) / (0 +
    // 0.05) = 5.25.
    QTest::newRow("pure red on black") << QColor(255, 0, 0) << QColor(0, 0, 0) << 5.25;
}

void ReadableColoursTest::contrast()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The table's ratios are rounded to two decimals, so half of the last place is the tolerance.
    // A failure prints the ratio that was computed.
    QVERIFY2(std::abs(contrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(contrastRatio(a, b))));
}

void ReadableColoursTest::textColour_data()
{
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("design");
    QTest::addColumn<QColor>("role");
    // Invalid: a mix of the role toward black (or white, as toWhite says).
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<bool>("toWhite");
    // A default-constructed QColor is invalid, which is how a row asks for the mix checks.
    const QColor black(0, 0, 0), white(255, 255, 255), none;
    QTest::newRow("design reads") << QColor(0, 0, 0x80) << white << black << white << false;
    QTest::newRow("design just reads")
        << white << QColor(0x76, 0x76, 0x76) << black << QColor(0x76, 0x76, 0x76) << false;
    QTest::newRow("design just misses, role reads")
        << white << QColor(0x77, 0x77, 0x77) << black << black << false;
    QTest::newRow("dark mid, light role")
        << QColor(0x23, 0x23, 0x23) << black << white << white << false;
    QTest::newRow("dark mid, design face")
        << QColor(0x23, 0x23, 0x23) << QColor(0x35, 0x35, 0x35) << QColor(0xE0, 0xE0, 0xE0)
        << QColor(0xE0, 0xE0, 0xE0) << false;
    // White has only 3.69 on this blue, so neither design nor role can be returned as it is.
    QTest::newRow("light highlight, white role darkened")
        << QColor(0x30, 0x8C, 0xC6) << white << white << none << false;
    QTest::newRow("light grey back, face role darkened")
        << QColor(0xB8, 0xB8, 0xB8) << QColor(0xEF, 0xEF, 0xEF) << QColor(0xEF, 0xEF, 0xEF) << none
        << false;
    QTest::newRow("dark back, dark blue role lightened")
        << QColor(0x20, 0x20, 0x20) << black << QColor(0x20, 0x40, 0x90) << none << true;
    // The role a shade lighter than the back: the mix crosses the back's
    // lightness on its way to black.
    QTest::newRow("role beside the back, crossing")
        << QColor(0x76, 0x76, 0x76) << QColor(0x70, 0x70, 0x70) << QColor(0x7A, 0x7A, 0x7A) << none
        << false;
}

void ReadableColoursTest::textColour()
{
    QFETCH(QColor, back);
    QFETCH(QColor, design);
    QFETCH(QColor, role);
    QFETCH(QColor, expected);
    QFETCH(bool, toWhite);
    const QColor got = readableText(back, design, role);
    QVERIFY2(contrastRatio(got, back) >= kReadableContrast, qPrintable(got.name()));
    if (expected.isValid()) {
        QCOMPARE(got, expected);
        return;
    }
    QVERIFY(got != role && got != design);
    // On the way from the role to the end it went to, each channel moved
    // the same share of its way; the step before did not read.
    const QColor end = toWhite ? QColor(255, 255, 255) : QColor(0, 0, 0);
    // How far a channel went, from 0 to 1: 255 to 0 stopping at 102 gives -153 / -255 = 0.6. A
    // channel with no way to go gives -1 instead of dividing by zero.
    auto share = [](int from, int to, int at) {
        return from == to ? -1.0 : double(at - from) / (to - from);
    };
    // Green is the yardstick for the other channels, so a mix row needs a role whose green differs
    // from the end's.
    const double t = share(role.green(), end.green(), got.green());
    QVERIFY(t > 0 && t < 1);
    for (auto [from, to, at] : {std::tuple{role.red(), end.red(), got.red()},
                                std::tuple{role.blue(), end.blue(), got.blue()}})
        if (from != to)
            QVERIFY(std::abs(share(from, to, at) - t) < 0.02);
    // One and a half levels of 255 back toward the role. That colour must still fail, which shows
    // the mix went no further than it had to.
    const double before = t - 1.5 / 255;
    auto back1 = [&](int from, int to) { return int(std::lround(from + (to - from) * before)); };
    const QColor earlier(back1(role.red(), end.red()), back1(role.green(), end.green()),
                         back1(role.blue(), end.blue()));
    QVERIFY(contrastRatio(earlier, back) < kReadableContrast);
}

QTEST_APPLESS_MAIN(ReadableColoursTest)
#include "ui_readable_colours_test.moc"

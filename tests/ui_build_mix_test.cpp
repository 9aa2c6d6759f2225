// View > Build Mix: the chart of the profile on screen follows every edit,
// undo and opened profile at once; its shares add up to 100 % per side; it
// exports as PNG and SVG.
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/BuildMix.h"
#include "ui/BuildMixChart.h"
#include "ui/BuildMixExport.h"
#include "ui/BuildMixWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/UnitPanel.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>

namespace {

constexpr int kKbots = 5;

struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_build_mix_test"))
    {
        addUnit("PIKEMAN", "ARM", "KBOT", 2.5f, 3);
        addUnit("ZIPPER", "ARM", "VTOL", 4, 4);
        addUnit("HOVER", "ARM", "HOVERCRAFT", 1.5f, 2);
        addUnit("LEFTOUT", "ARM", "TANK", 9, 9, false);
        addUnit("CORAK", "CORE", "KBOT", 5, 5);
    }

    // The window past its load with the Kbots column of ARM, then the chart.
    BuildMixWindow *showMix()
    {
        showPastLoad();
        if (QTest::currentTestFailed())
            return nullptr;
        typeItem(*w, kKbots)->trigger();
        trigger(*w, "mnuViewBuildMix");
        auto *mix = w->findChild<BuildMixWindow *>(QStringLiteral("frmBuildMix"));
        if (mix && !QTest::qWaitForWindowExposed(mix))
            return nullptr;
        return mix;
    }

    // Export PNG or SVG through the window's button, the dialog answered
    // with path.
    void exportThrough(BuildMixWindow *mix, bool svg, const QString &path)
    {
        questions.fileAnswers << path;
        (svg ? mix->cmdExportSvg : mix->cmdExportPng)->click();
    }
};

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const MixBucket &bucket(const BuildMix &mix, int side, int section)
{
    return mix.sides[std::size_t(side)].buckets[std::size_t(section)];
}

// The chart shows what the catalogue holds now.
bool showsCatalogue(const BuildMixWindow &mix, const Definitions &defs)
{
    const BuildMix now = buildMix(defs);
    const BuildMix &shown = mix.chart->mix();
    if (shown.sides.size() != now.sides.size() || shown.planPercents != now.planPercents)
        return false;
    for (std::size_t s = 0; s < now.sides.size(); ++s)
        for (int b = 0; b < buildMixBuckets; ++b)
            if (bucket(shown, int(s), b).weight != bucket(now, int(s), b).weight ||
                bucket(shown, int(s), b).planLimits != bucket(now, int(s), b).planLimits)
                return false;
    return true;
}

} // namespace

class UiBuildMixTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sharesAddUpPerSide();
    void followsEditAndUndo();
    void followsOpenedProfile();
    void followsOptions();
    void exportWritesBothFiles();
    void exportFailureIsTold();

private:
    QTemporaryDir m_files;
};

// One window however often it is asked for; each side's shares add up to
// 100 %, the excluded unit is left out and the class outside the table
// shows as no section.
void UiBuildMixTest::sharesAddUpPerSide()
{
    Window win;
    BuildMixWindow *mix = win.showMix();
    QVERIFY(mix);
    QVERIFY(mix->isVisible());
    trigger(*win.w, "mnuViewBuildMix");
    QCOMPARE(win.w->findChildren<BuildMixWindow *>().size(), 1);

    const BuildMix &shown = mix->chart->mix();
    QCOMPARE(int(shown.sides.size()), 2);
    for (const SideMix &side : shown.sides) {
        double shares = 0;
        for (const MixBucket &b : side.buckets)
            shares += b.share;
        QVERIFY2(std::fabs(shares - 100.0) < 1e-9, side.side.constData());
    }
    // ARM: 2.5 + 4 + 1.5 = 8 included.
    QCOMPARE(shown.sides[0].side, QByteArray("ARM"));
    QCOMPARE(shown.sides[0].units, 3);
    QCOMPARE(bucket(shown, 0, profileSectionOf("KBOT")).share, 31.25);
    QCOMPARE(bucket(shown, 0, profileSectionOf("VTOL")).share, 50.0);
    QCOMPARE(bucket(shown, 0, noProfileSection).share, 18.75);
    QCOMPARE(bucket(shown, 0, profileSectionOf("TANK")).units, 0);
    // The plans at the options' percentages (50, 75, 100): 3 gives 1, 2, 3.
    QCOMPARE(bucket(shown, 0, profileSectionOf("KBOT")).planLimits,
             (std::array<double, buildMixPlans>{1, 2, 3}));
    QCOMPARE(bucket(shown, 1, profileSectionOf("KBOT")).share, 100.0);
}

// A panel's edit redraws the chart at once, so an export after it differs;
// undo brings back the very picture of before.
void UiBuildMixTest::followsEditAndUndo()
{
    Window win;
    BuildMixWindow *mix = win.showMix();
    QVERIFY(mix);
    const QString before = m_files.filePath(QStringLiteral("before.png"));
    const QString after = m_files.filePath(QStringLiteral("after.png"));
    const QString undone = m_files.filePath(QStringLiteral("undone.png"));
    win.exportThrough(mix, false, before);
    QVERIFY(QFileInfo::exists(before));

    UnitPanel *p = win.column().widget(0);
    QVERIFY(p);
    QCOMPARE(int(p->UnitIndex()), 1);
    p->sldPriority->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p->sldPriority, Qt::Key_End); // PIKEMAN's weight to 10
    QCOMPARE(win.defs.Units[1].Weight, 10.0f);
    QCOMPARE(win.w->undoStack().count(), 1);
    QVERIFY(showsCatalogue(*mix, win.defs));
    QCOMPARE(bucket(mix->chart->mix(), 0, profileSectionOf("KBOT")).weight, 10.0);

    win.exportThrough(mix, false, after);
    QVERIFY(!bytesOf(after).isEmpty());
    QVERIFY(bytesOf(after) != bytesOf(before));

    // A second step changes the modified state no more: the step alone redraws.
    QTest::keyClick(p->sldPriority, Qt::Key_Home);
    QCOMPARE(win.w->undoStack().count(), 2);
    QCOMPARE(bucket(mix->chart->mix(), 0, profileSectionOf("KBOT")).weight, 0.0);
    QVERIFY(std::fabs(bucket(mix->chart->mix(), 0, profileSectionOf("VTOL")).share - 400 / 5.5) <
            1e-9);

    trigger(*win.w, "mnuEditUndo");
    QCOMPARE(bucket(mix->chart->mix(), 0, profileSectionOf("KBOT")).weight, 10.0);
    trigger(*win.w, "mnuEditUndo");
    QCOMPARE(win.defs.Units[1].Weight, 2.5f);
    QVERIFY(showsCatalogue(*mix, win.defs));
    win.exportThrough(mix, false, undone);
    QCOMPARE(bytesOf(undone), bytesOf(before));

    trigger(*win.w, "mnuEditRedo");
    QCOMPARE(bucket(mix->chart->mix(), 0, profileSectionOf("KBOT")).weight, 10.0);
    QVERIFY(showsCatalogue(*mix, win.defs));
}

// Opening a profile leaves no undo step, yet the chart shows its values.
void UiBuildMixTest::followsOpenedProfile()
{
    const QString path = m_files.filePath(QStringLiteral("other.txt"));
    {
        Window source;
        source.defs.Units[1].Weight = 0;
        source.defs.Units[2].Weight = 7;
        source.defs.Units[2].Limit = 12;
        SilentProgress progress;
        QVERIFY(saveAiProfile(source.defs, path, progress, QDate(2026, 1, 2)));
    }
    Window win;
    BuildMixWindow *mix = win.showMix();
    QVERIFY(mix);
    win.openThroughMenu(path);
    QCOMPARE(win.defs.Units[2].Weight, 7.0f);
    QCOMPARE(win.w->undoStack().count(), 0);
    QVERIFY(showsCatalogue(*mix, win.defs));
    QCOMPARE(bucket(mix->chart->mix(), 0, profileSectionOf("VTOL")).planLimits,
             (std::array<double, buildMixPlans>{6, 9, 12}));
}

// New plan percentages (Options, a modal dialog and no undo step) show
// once the dialog is gone.
void UiBuildMixTest::followsOptions()
{
    Window win;
    BuildMixWindow *mix = win.showMix();
    QVERIFY(mix);
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<OptionsDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        d->txtEasy->setText(QStringLiteral("20"));
        d->txtHard->setText(QStringLiteral("200"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    trigger(*win.w, "mnuViewOptions");
    QCOMPARE(win.defs.OptionValues[optEasyLimit], 20);
    QTRY_COMPARE(mix->chart->mix().planPercents, (std::array<int, buildMixPlans>{20, 75, 200}));
    // ZIPPER's 4: 0.8, 3 and 8.
    QCOMPARE(bucket(mix->chart->mix(), 0, profileSectionOf("VTOL")).planLimits,
             (std::array<double, buildMixPlans>{0, 3, 8}));
}

// Both buttons write their file under the name answered: a picture of the
// chart's size, and a drawing that reads as SVG. A build without Qt SVG
// says so and writes no file.
void UiBuildMixTest::exportWritesBothFiles()
{
    Window win;
    BuildMixWindow *mix = win.showMix();
    QVERIFY(mix);
    win.defs.identity.name = "Blitz";
    const QString png = m_files.filePath(QStringLiteral("mix.png"));
    const QString svg = m_files.filePath(QStringLiteral("mix.svg"));
    win.exportThrough(mix, false, png);
    win.exportThrough(mix, true, m_files.filePath(QStringLiteral("mix")));
    QCOMPARE(win.questions.count(QStringLiteral("message")), chartSvgAvailable() ? 0 : 1);

    QImage picture;
    QVERIFY(picture.load(png, "PNG"));
    QCOMPARE(picture.size(), mix->chart->sizeHint());
    const ScriptedQuestions::Asked &asked = win.questions.asked.first();
    QCOMPARE(asked.kind, QStringLiteral("save"));
    QCOMPARE(asked.extra, (QStringList{"Blitz build mix.png", "PNG Images (*.png)", "suffix:png"}));

    if (!chartSvgAvailable()) {
        QVERIFY(win.questions.asked.last().text.contains(QLatin1String("SVG")));
        QVERIFY(!QFileInfo::exists(svg));
        return;
    }
    QCOMPARE(win.questions.asked.last().extra,
             (QStringList{"Blitz build mix.svg", "SVG Drawings (*.svg)", "suffix:svg"}));
    QXmlStreamReader xml(bytesOf(svg));
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("svg"));
    int texts = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            ++texts;
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(texts > 0);
}

// A folder that is not there: the message names the file, nothing is written.
void UiBuildMixTest::exportFailureIsTold()
{
    Window win;
    BuildMixWindow *mix = win.showMix();
    QVERIFY(mix);
    const QString path = m_files.filePath(QStringLiteral("missing/mix.png"));
    win.exportThrough(mix, false, path);
    QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
    QVERIFY(win.questions.asked.last().text.contains(QLatin1String("mix.png")));
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_MAIN(UiBuildMixTest)
#include "ui_build_mix_test.moc"

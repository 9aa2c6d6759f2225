// Opening the Build Set dialog on a generated catalogue (the "All" list is
// filled at once), switching its category, and constructing the main window,
// on the offscreen platform; then opening the Merge dialog on a catalogue of
// one side per unit (ten traits a side) up to its first paint, and its OK
// with every trait ticked, through the progress window.
//
// Usage: ui_dialogs_bench            runs 1000, 5000 and 20000 units, then
//                                    Merge with 1000, 10000 and 32700 sides
//        ui_dialogs_bench N          one run
//        ui_dialogs_bench merge N    Merge with N sides
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/SettingsStore.h"
#include "ui/BuildSetDialog.h"
#include "ui/DialogQuestions.h"
#include "ui/MainWindow.h"
#include "ui/MergeDialog.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListView>
#include <QListWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *const kClasses[] = {"CNSTR", "TANK",   "KBOT",  "VTOL", "FORT",
                                "PLANT", "ENERGY", "METAL", "SHIP", "COMMANDER"};

void fill(Definitions &defs, int count)
{
    defs.Units.assign(1, UnitRecord());
    for (int i = 1; i <= count; ++i) {
        UnitRecord u;
        u.Side = (i % 2) ? "ARM" : "CORE";
        u.Name = "UNIT NUMBER " + QByteArray::number(i);
        u.UnitName = "U" + QByteArray::number(i);
        u.TEDClass = kClasses[i % 10];
        u.Include = true;
        defs.Units.push_back(u);
    }
}

void run(int count)
{
    Definitions defs;
    fill(defs, count);
    SettingsStore settings(QStringLiteral("ui_dialogs_bench"));
    SilentProgress progress;
    DialogQuestions questions;

    QElapsedTimer t;
    t.start();
    MainWindow w(defs, settings, progress, questions);
    const qint64 window = t.nsecsElapsed();

    t.restart();
    BuildSetDialog build(defs, &w);
    const qint64 open = t.nsecsElapsed();
    const int rows = build.lstMain->count();

    t.restart();
    for (int c = 1; c < build.cboType->count(); ++c)
        build.cboType->setCurrentIndex(c);
    const qint64 switches = t.nsecsElapsed() / (build.cboType->count() - 1);

    std::printf("%6d units: main window %7.2f ms, Build Set open (%d rows) %8.2f ms, "
                "category switch %7.2f ms\n",
                count, window / 1e6, rows, open / 1e6, switches / 1e6);
}

void runMerge(int sides)
{
    Definitions defs;
    defs.Units.assign(1, UnitRecord());
    defs.Races.assign(1, SideRecord());
    for (int i = 1; i <= sides; ++i) {
        UnitRecord u;
        u.Side = "SIDE" + QByteArray::number(i);
        u.UnitName = "U" + QByteArray::number(i);
        defs.Units.push_back(u);
        defs.Races.push_back(SideRecord{u.Side});
    }
    defs.MergeUnits.assign(defs.Units.size(), UnitRecord());
    ProgressWindow progress;

    QElapsedTimer t;
    t.start();
    MergeDialog merge(defs, progress, "Bench AI");
    merge.show();
    QCoreApplication::processEvents();
    const qint64 open = t.nsecsElapsed();
    const int rows = merge.lstMain->model()->rowCount();
    QAbstractItemModel *list = merge.lstMain->model();
    for (int r = 0; r < rows; ++r)
        list->setData(list->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    t.restart();
    merge.cmdOK_Click();
    const qint64 ok = t.nsecsElapsed();
    std::printf("%6d sides: Merge open and painted (%d traits) %8.2f ms, OK with every trait "
                "ticked %8.2f ms (goal < 1000 ms)\n",
                sides, rows, open / 1e6, ok / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "merge") == 0) {
        runMerge(std::atoi(argv[2]));
        return 0;
    }
    if (argc > 1) {
        run(std::atoi(argv[1]));
        return 0;
    }
    for (int n : {1000, 5000, 20000})
        run(n);
    for (int n : {1000, 10000, 32700})
        runMerge(n);
    return 0;
}

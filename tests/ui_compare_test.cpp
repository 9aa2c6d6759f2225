// File > Compare With...: the other profile in a table of its own, its
// differences in a dialog, and Take Theirs as one undo step.
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "ui/CompareDialog.h"
#include "ui/MainWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

namespace {

// A window whose definitions hold three known units, for comparing with a second profile that
// writeOther() puts on disk. The tests reach the units by fixed positions, PIKEMAN at 1, ZIPPER at
// 2 and CORAK at 3, so the order of the add() calls must stay.
struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_compare_test"))
    {
        add("PIKEMAN", "ARM", "KBOT", 2.5f, 3);
        add("ZIPPER", "ARM", "VTOL", 4, 4);
        add("CORAK", "CORE", "KBOT", 5, 5);
        defs.Races = {SideRecord{}, SideRecord{"ARM"}, SideRecord{"CORE"}};
        defs.identity.caption = "Mine AI";
        defs.identity.author = "Me";
        defs.FileAIName = "Mine AI";
    }

    // The same record goes to both tables, so one index names the same unit in Units and in
    // MergeUnits.
    void add(const QByteArray &name, const QByteArray &side, const QByteArray &tedClass,
             float weight, float limit)
    {
        UnitRecord u;
        u.Name = name;
        u.UnitName = name;
        u.Side = side;
        u.TEDClass = tedClass;
        u.Weight = weight;
        u.Limit = limit;
        u.Include = u.Build = true;
        defs.Units.push_back(u);
        defs.MergeUnits.push_back(u);
    }

    // The other profile: PIKEMAN's Weight, ZIPPER's Limit, CORAK left out
    // of its build set with another Weight, and another header.
    QString writeOther()
    {
        // Only real differences may give rows: ZIPPER's Weight 4 and CORAK's Limit 5 equal the
        // window's values and so appear in no row of allRows.
        dir.writeFile("other.txt", "Name: Theirs AI\r\nAuth: Them\r\n"
                                   "Weight PIKEMAN 3\r\nLimit PIKEMAN 3\r\n"
                                   "Weight ZIPPER 4\r\nLimit ZIPPER 8\r\n"
                                   "Weight CORAK 1\r\nLimit CORAK 5\r\n");
        // Only other.txt is given as the answer to the file question, so the Include row for CORAK
        // shows that the build set of the same base name is read along with it.
        dir.writeFile("other.set", "[BUILD SET]\r\nAiName=Theirs AI;\r\n[PIKEMAN]\r\nSet=Build;\r\n"
                                   "[ZIPPER]\r\nSet=Build;\r\n[CORAK]\r\nSet=Don't Build;\r\n");
        return dir.path("other.txt");
    }

    CompareDialog *compare()
    {
        // The answers must be queued before the command runs, since it asks for the file while it
        // is being triggered. The result is null when no dialog was opened, so callers check it
        // first.
        questions.fileAnswers << writeOther();
        questions.filterAnswers << 0;
        trigger(*w, "mnuFileCompare");
        return w->findChild<CompareDialog *>(QStringLiteral("frmCompare"));
    }
};

// The rows shown, "unit side section field here there", in the order shown.
QStringList shownRows(const CompareDialog &d)
{
    // This is the model the view shows, so rows hidden by the filter are missing here and a sort
    // changes the order.
    const QAbstractItemModel *m = d.tblDifferences->model();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Selects the rows whose unit and field are given ("PIKEMAN Weight").
void selectRows(CompareDialog &d, const QStringList &wanted)
{
    const QAbstractItemModel *m = d.tblDifferences->model();
    QItemSelectionModel *s = d.tblDifferences->selectionModel();
    s->clearSelection();
    for (int r = 0; r < m->rowCount(); ++r) {
        // Header rows have no unit, so their key starts with the blank: the Name row is " Name". A
        // wanted key that matches no shown row is passed over without an error.
        const QString key = m->index(r, CompareDialog::columnUnit).data().toString() + ' ' +
                            m->index(r, CompareDialog::columnField).data().toString();
        if (wanted.contains(key))
            s->select(m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Header rows come first, then the units in table order. A Limit counts as three rows, a half,
// three quarters and the whole of it: 4 here gives 2, 3 and 4, and 8 there gives 4, 6 and 8.
const QStringList allRows = {
    "|||Name|Mine AI|Theirs AI",
    "|||Author|Me|Them",
    "PIKEMAN|ARM|Kbots|Weight|2.5|3",
    "ZIPPER|ARM|Aircraft|Limit easy|2|4",
    "ZIPPER|ARM|Aircraft|Limit medium|3|6",
    "ZIPPER|ARM|Aircraft|Limit hard|4|8",
    "CORAK|CORE|Kbots|Include|Build|Don't Build",
    "CORAK|CORE|Kbots|Weight|5|1",
};

} // namespace

class CompareTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsWithoutTouchingTheWindow();
    void takeTheirs_data();
    void takeTheirs();
    void copyFilterAndSort();
    void unreadableFile();
};

void CompareTest::listsWithoutTouchingTheWindow()
{
    Window win;
    win.showPastLoad();
    // Copies, not references: they must keep the values from before the comparison.
    const std::vector<UnitRecord> units = win.defs.Units;
    const std::vector<UnitRecord> merge = win.defs.MergeUnits;
    CompareDialog *d = win.compare();
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QCOMPARE(shownRows(*d), allRows);
    // The other profile has definitions of its own. CORAK is left out there, while the loop below
    // finds it still included in the window.
    QCOMPARE(d->other()->Units[3].Include, false);

    // The window's records, merge table, AI name and steps are as they were.
    for (size_t i = 1; i < units.size(); ++i) {
        QCOMPARE(win.defs.Units[i].Weight, units[i].Weight);
        QCOMPARE(win.defs.Units[i].Limit, units[i].Limit);
        QCOMPARE(win.defs.Units[i].Include, units[i].Include);
        QCOMPARE(win.defs.MergeUnits[i].Weight, merge[i].Weight);
    }
    QCOMPARE(win.defs.identity.caption, QByteArray("Mine AI"));
    QCOMPARE(win.defs.FileAIName, QByteArray("Mine AI"));
    QCOMPARE(win.w->undoStack().count(), 0);
    QVERIFY(!win.w->isWindowModified());
}

void CompareTest::takeTheirs_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<float>>("weights"); // PIKEMAN, ZIPPER, CORAK after
    QTest::addColumn<QList<float>>("limits");
    QTest::addColumn<bool>("corakIncluded");
    QTest::addColumn<int>("rowsLeft");
    // Of the 8 rows in allRows one is settled, so 7 are left.
    QTest::addRow("one weight") << QStringList{"PIKEMAN Weight"} << QList<float>{3, 4, 5}
                                << QList<float>{3, 4, 5} << true << 7;
    // A unit has one Limit behind its three rows. Taking the hard row alone moves it from 4 to 8,
    // so all three rows go and 8 - 3 = 5 stay.
    QTest::addRow("one plan takes the limit")
        << QStringList{"ZIPPER Limit hard"} << QList<float>{2.5f, 4, 5} << QList<float>{3, 8, 5}
        << true << 5;
    // Four rows are selected but the Name row is not taken: 8 - 3 = 5 stay, and the caption is
    // checked to be the window's own.
    QTest::addRow("several units, header rows left")
        << QStringList{" Name", "PIKEMAN Weight", "CORAK Include", "CORAK Weight"}
        << QList<float>{3, 4, 1} << QList<float>{3, 4, 5} << false << 5;
}

void CompareTest::takeTheirs()
{
    QFETCH(QStringList, rows);
    QFETCH(QList<float>, weights);
    QFETCH(QList<float>, limits);
    QFETCH(bool, corakIncluded);
    QFETCH(int, rowsLeft);
    Window win;
    win.showPastLoad();
    CompareDialog *d = win.compare();
    QVERIFY(d);
    selectRows(*d, rows);
    QVERIFY(d->cmdTakeTheirs->isEnabled());
    d->cmdTakeTheirs->click();

    // One check serves the state after the step, after its undo and after its redo. The index i +
    // 1 skips the slot before PIKEMAN.
    auto check = [&](const QList<float> &w, const QList<float> &l, bool corak) {
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(win.defs.Units[size_t(i + 1)].Weight, w[i]);
            QCOMPARE(win.defs.Units[size_t(i + 1)].Limit, l[i]);
        }
        QCOMPARE(win.defs.Units[3].Include, corak);
    };
    check(weights, limits, corakIncluded);
    // One step however many units and fields were taken, so a single undo must bring back all of
    // them.
    QCOMPARE(win.w->undoStack().count(), 1);
    QCOMPARE(win.w->undoStack().undoText(), QStringLiteral("Take Theirs"));
    QVERIFY(win.w->isWindowModified());
    QCOMPARE(shownRows(*d).size(), rowsLeft);
    QCOMPARE(win.defs.identity.caption, QByteArray("Mine AI"));

    trigger(*win.w, "mnuEditUndo");
    check({2.5f, 4, 5}, {3, 4, 5}, true);
    // Undoing the only step leads back to the unmodified state, and the open dialog lists its
    // differences again without a new comparison.
    QVERIFY(!win.w->isWindowModified());
    QCOMPARE(shownRows(*d).size(), allRows.size());

    trigger(*win.w, "mnuEditRedo");
    check(weights, limits, corakIncluded);
    QVERIFY(win.w->isWindowModified());
    QCOMPARE(shownRows(*d).size(), rowsLeft);
}

void CompareTest::copyFilterAndSort()
{
    Window win;
    win.showPastLoad();
    CompareDialog *d = win.compare();
    QVERIFY(d);
    selectRows(*d, {"ZIPPER Limit easy", "CORAK Include"});
    d->cmdCopy->click();
    // Cells are parted by tabs and each row ends with a line feed, the last one too.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("ZIPPER\tARM\tAircraft\tLimit easy\t2\t4\n"
                            "CORAK\tCORE\tKbots\tInclude\tBuild\tDon't Build\n"));

    // The filter looks beyond unit names and ignores case: "core" finds both rows by their side,
    // CORE.
    d->txtFilter->setText(QStringLiteral("core"));
    QCOMPARE(shownRows(*d), (QStringList{"CORAK|CORE|Kbots|Include|Build|Don't Build",
                                         "CORAK|CORE|Kbots|Weight|5|1"}));
    d->txtFilter->setText(QStringLiteral("zipper"));
    // There: 4, 6, 8 as numbers, in either order.
    d->tblDifferences->sortByColumn(CompareDialog::columnThere, Qt::DescendingOrder);
    QCOMPARE(shownRows(*d), (QStringList{"ZIPPER|ARM|Aircraft|Limit hard|4|8",
                                         "ZIPPER|ARM|Aircraft|Limit medium|3|6",
                                         "ZIPPER|ARM|Aircraft|Limit easy|2|4"}));
    // The filter and the sort stay while the list follows a step and its undo.
    selectRows(*d, {"ZIPPER Limit hard"});
    d->cmdTakeTheirs->click();
    // The step settles all three limit rows, and the filter still hides the other units, so
    // nothing is shown.
    QCOMPARE(shownRows(*d), QStringList());
    trigger(*win.w, "mnuEditUndo");
    QCOMPARE(shownRows(*d), (QStringList{"ZIPPER|ARM|Aircraft|Limit hard|4|8",
                                         "ZIPPER|ARM|Aircraft|Limit medium|3|6",
                                         "ZIPPER|ARM|Aircraft|Limit easy|2|4"}));
}

void CompareTest::unreadableFile()
{
    Window win;
    win.showPastLoad();
    win.questions.fileAnswers << win.dir.path("missing.txt");
    win.questions.filterAnswers << 0;
    trigger(*win.w, "mnuFileCompare");
    // No dialog may be left behind when the file can't be read; the only trace is a message that
    // names the file.
    QVERIFY(!win.w->findChild<CompareDialog *>(QStringLiteral("frmCompare")));
    QCOMPARE(win.questions.asked.last().kind, QStringLiteral("message"));
    QVERIFY2(win.questions.asked.last().text.contains(QStringLiteral("missing.txt")),
             qPrintable(win.questions.asked.last().text));
    QCOMPARE(win.w->undoStack().count(), 0);
}

// The test class is declared in a .cpp file, so the .moc include below has to stay after it for
// the class to link.
QTEST_MAIN(CompareTest)
#include "ui_compare_test.moc"

/*
 * Fills Definitions in memory with small unit lists and offers helpers for test files, line ends
 * and notes. The ready-made catalogues go through addUnits, which appends to what is already
 * there; appendUnit adds a single unit and looks after the sides, which addUnits leaves alone.
 */
#include "ProfileFixtures.h"

#include "profiles/ProfileFiles.h"
#include "profiles/ProfileShape.h"

#include <QFile>

void appendUnit(Definitions &defs, const UnitRecord &unit)
{
    // The unit goes in first, because the loop returns early when its side is known.
    defs.Units.push_back(unit);
    for (std::size_t r = 1; r < defs.Races.size(); ++r)
        if (sameSide(defs.Races[r].Name, unit.Side))
            return;
    defs.Races.push_back(SideRecord{unit.Side});
}

void addUnits(Definitions &defs, const std::vector<FixtureUnit> &units)
{
    for (const FixtureUnit &s : units) {
        UnitRecord u;
        u.UnitName = s.unitName;
        u.Name = s.unitName;
        u.TEDClass = s.tedClass;
        u.Side = s.side;
        u.Weight = s.weight;
        u.Limit = s.limit;
        u.Build = true;
        u.Include = s.include;
        defs.Units.push_back(u);
    }
    // Keeps MergeUnits as long as Units, so one unit number serves both.
    defs.MergeUnits.resize(defs.Units.size());
}

void exampleCatalogue(Definitions &defs)
{
    // Fields left out take FixtureUnit's defaults, here included and side ARM.
    addUnits(defs, {{"ARMCK", "CNSTR", 2.5f, 3}, {"ARMCOM", "COMMANDER", 10, 1}});
    defs.identity.author = "Tester";
    defs.identity.name = "Example";
    defs.identity.caption = "Example AI";
}

void findingsCatalogue(Definitions &defs)
{
    addUnits(defs, {{"ARMCK", "CNSTR"},
                    {"ARMCKX", "KBOT"},
                    {"CORCA", "VTOL", 0, 0, true, "CORE"},
                    {"ARMPW", "KBOT", 0, 0, false},
                    {"ARMODD", "ROBOT"}});
}

void mixedCatalogue(Definitions &defs)
{
    addUnits(defs, {
                       {"CORAK", "KBOT", 0.5f, 7, true, "CORE"},
                       {"armpw", "kbot", 4, 4},
                       {"ARMFLASH", "TANK", 2, 2, false},
                       {"ARMSUB", "SHIP", 1.25f, 4},
                       {"corsolar", "ENERGY", 3, 2.9f, true, "CORE"},
                       {"CORMEX", "METAL", 12.75f, -3, true, "CORE"},
                       {"ARMWIN", "WATER", 0.05f, 0},
                       {"Big-BERTHA_x,y", "FORT", 100, 1},
                   });
    defs.identity.author = "Mixer";
    defs.identity.name = "Hybrid";
    defs.identity.caption = "Hybrid AI";
    // The last name is followed by a comma and a blank as well.
    defs.ParentAIs = "Alpha AI, Beta AI, ";
}

QByteArray testData(const QString &relative)
{
    QFile f(QStringLiteral(QUARNEL_TEST_DATA "/") + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray crlf(const QByteArray &text)
{
    QByteArray out = text;
    // Pairs already there become LF first; otherwise CR LF would turn into CR CR LF.
    out.replace("\r\n", "\n");
    out.replace("\n", "\r\n");
    return out;
}

QString notAProfileNote(const QString &path)
{
    QByteArray content;
    // The content is examined only after the read succeeded.
    if (!readWholeFile(path, &content) || !holdsNoProfileLine(content))
        return QString();
    return notAProfileMessage(displayPath(path));
}

#include "profiles/AiProfileWriter.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/Progress.h"
#include "core/TextRules.h"
#include "core/Version.h"
#include "profiles/BuildSet.h"

#include <QCoreApplication>
#include <array>
#include <cmath>

namespace {

const ProfileSection kSections[profileSectionCount] = {
    {"/ Workers /", {"CNSTR", nullptr}}, {"/ Commanders /", {"COMMANDER", nullptr}},
    {"/ Aircraft /", {"VTOL", nullptr}}, {"/ Tanks /", {"TANK", nullptr}},
    {"/ Kbots /", {"KBOT", nullptr}},    {"/ Ships, Sub, and Water-Units /", {"SHIP", "WATER"}},
    {"/ Defense /", {"FORT", nullptr}},  {"/ Resources /", {"ENERGY", "METAL"}},
    {"/ Plants /", {"PLANT", nullptr}},  {"/ Specialized Units /", {"SPECIAL", nullptr}},
};

const QByteArray kCrLf("\r\n");

void step(Progress *progress, int value)
{
    if (!progress)
        return;
    progress->setValue(value);
    progress->repaint();
}

// The ten sections with their accumulated entry lines; the first preceded
// by one line break (the weights) or two (the plans), the others by two.
void appendSections(QByteArray &body, const std::array<QByteArray, profileSectionCount> &acc,
                    bool plan)
{
    for (int s = 0; s < profileSectionCount; ++s) {
        body += (s == 0 && !plan) ? kCrLf : kCrLf + kCrLf;
        body += kSections[s].heading;
        body += kCrLf;
        body += acc[s];
    }
}

} // namespace

int profileSectionOf(const QByteArray &tedClass)
{
    for (int s = 0; s < profileSectionCount; ++s)
        for (const char *c : kSections[s].classes)
            if (c && tedClass == c)
                return s;
    return -1;
}

const char *profileSectionHeading(int section)
{
    return section >= 0 && section < profileSectionCount ? kSections[section].heading : "";
}

QByteArray planCountText(double count)
{
    // + 0.0 turns a negative zero into 0.
    return QByteArray::number(count + 0.0, 'f', 0);
}

double planCount(int percent, float limit)
{
    return std::floor(double(percent) / 100.0 * double(limit));
}

QByteArray aiProfileText(const Definitions &defs, const QDate &date, Progress *progress)
{
    QByteArray text = "/ " + QByteArray(53, '-') + kCrLf;
    text += "Date: " + date.toString(QStringLiteral("MM-dd-yyyy")).toLatin1() + kCrLf;
    text += "Auth: " + defs.identity.author + kCrLf;
    text += "Name: " + defs.identity.caption + kCrLf;
    text += QByteArray("Used: Quarnel Build ") + quarnelVersion + kCrLf;
    if (!defs.ParentAIs.isEmpty())
        text += " Parent AIs: " +
                defs.ParentAIs.left(std::max<qsizetype>(0, defs.ParentAIs.size() - 2)) + kCrLf;
    text += ' ' + QByteArray(53, '-') + '/' + kCrLf;
    text += kCrLf;
    text += "/ Build Priorities  /";

    // The section of every unit once; -1 for excluded units and classes
    // outside the table.
    const int n = defs.unitCount();
    std::vector<int> sectionOf(size_t(n) + 1, -1);
    for (int i = 1; i <= n; ++i)
        if (defs.Units[i].Include)
            sectionOf[size_t(i)] = profileSectionOf(defs.Units[i].TEDClass);

    QByteArray body;
    std::array<QByteArray, profileSectionCount> acc;
    for (int i = 1; i <= n; ++i)
        if (sectionOf[size_t(i)] >= 0)
            acc[size_t(sectionOf[size_t(i)])] += kCrLf + "WEIGHT " + defs.Units[i].UnitName + ' ' +
                                                 fileNumberText(defs.Units[i].Weight);
    step(progress, 20);
    appendSections(body, acc, false);

    static const char *const plans[3] = {"plan easy", "plan medium", "plan hard"};
    for (int p = 0; p < 3; ++p) {
        const int percent = defs.OptionValues[size_t(optEasyLimit + p)];
        for (QByteArray &a : acc)
            a.clear();
        for (int i = 1; i <= n; ++i)
            if (sectionOf[size_t(i)] >= 0)
                acc[size_t(sectionOf[size_t(i)])] +=
                    kCrLf + "LIMIT " + defs.Units[i].UnitName + ' ' +
                    planCountText(planCount(percent, defs.Units[i].Limit));
        step(progress, 40 + 20 * p);
        body += kCrLf + kCrLf + plans[p];
        appendSections(body, acc, true);
    }

    text += properCase(body);
    text += kCrLf;
    step(progress, 100);
    return text;
}

Result saveAiProfile(const Definitions &defs, QIODevice &profile, QIODevice &buildSet,
                     const QString &fileName, Progress &progress, const QDate &date)
{
    progress.show();
    progress.setValue(0);
    progress.setMaximum(100);
    progress.setStatus(QCoreApplication::translate("AiProfileWriter", "Saving ... '%1'")
                           .arg(fileNameOf(fileName)));
    const QByteArray text = aiProfileText(defs, date, &progress);
    Result result = writeWhole(profile, text, fileName);
    if (result)
        result = writeWhole(buildSet, buildSetText(defs), buildSetPath(fileName));
    progress.close();
    return result;
}

Result saveAiProfile(const Definitions &defs, const QString &path, Progress &progress,
                     const QDate &date, FileWriter::Sync sync)
{
    FileWriter profile(path);
    FileWriter buildSet(buildSetPath(path));
    profile.setSync(sync);
    buildSet.setSync(sync);
    // Both targets are checked before anything is written: a device or a
    // pipe given as the profile gets no build set beside it either.
    Result result = profile.open();
    if (result)
        result = buildSet.open();
    if (!result) {
        progress.close();
        return result;
    }
    result = saveAiProfile(defs, profile.device(), buildSet.device(), path, progress, date);
    // Both complete in their temporary files before either replaces the old one.
    if (result)
        result = profile.finish();
    if (result)
        result = buildSet.finish();
    if (result)
        result = profile.commit();
    if (result)
        result = buildSet.commit();
    return result;
}

/*
 * Serves one constant table of profile formats, looked up by enum value, by filter index or by
 * path ending, so callers reach a format's loaders and findings through its row.
 */
#include "profiles/ProfileFormat.h"

#include "profiles/AiProfileReader.h"
#include "profiles/ProfileFindings.h"

#include <QCoreApplication>
#include <QLatin1String>

namespace {

// Rows stand in the order of the enum's values, because profileFormatRow indexes by value. Each
// loader is named twice because it is overloaded: the field's pointer type picks the path or the
// device version.
constexpr std::array<ProfileFormatRow, profileFormatCount> kFormats{{
    {ProfileFormat::AiText, "AI Text File (*.txt)", ".txt", loadAiProfile, loadAiProfile, true,
     aiTextFindings},
    {ProfileFormat::Tessary, "Tessary 1.x (*.tsy)", ".tsy", loadTessaryProfile, loadTessaryProfile,
     true, tessaryFindings},
}};

} // namespace

const std::array<ProfileFormatRow, profileFormatCount> &profileFormats()
{
    return kFormats;
}

const ProfileFormatRow &profileFormatRow(ProfileFormat format)
{
    return kFormats[size_t(format)];
}

QStringList profileFormatFilters()
{
    QStringList filters;
    for (const ProfileFormatRow &row : kFormats)
        filters << QLatin1String(row.filter);
    return filters;
}

Result formatForFilter(int index, ProfileFormat *format)
{
    // A failure leaves *format untouched; with two rows, -1 and 2 both fail.
    if (index < 0 || index >= profileFormatCount)
        return Result::failure(
            QCoreApplication::translate("ProfileFormat",
                                        "The chosen file type (filter %1) names no profile format.")
                .arg(index));
    *format = kFormats[size_t(index)].format;
    return Result::success();
}

ProfileFormat formatForPath(const QString &path)
{
    for (const ProfileFormatRow &row : kFormats)
        if (path.endsWith(QLatin1String(row.suffix), Qt::CaseInsensitive))
            return row.format;
    return kFormats[0].format;
}

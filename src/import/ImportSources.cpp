/*
 * Builds the ordered list that runImport walks twice, first to count and then to extract. A source
 * with gamePass is only described here and gathered by the run with its neighbours, one with take
 * extracts by itself, and one with neither is only counted.
 */
#include "import/ImportSources.h"

#include "import/ImportRun.h"

namespace {

ImportSource gameArchives(const QByteArray &folder, const QByteArray &pattern,
                          const QByteArray &extension, bool taken)
{
    ImportSource source;
    // Captured by value, because the source outlives these parameters.
    source.count = [=](ImportPass &pass) {
        countArchiveFiles(pass.defs, pass.progress, folder, pattern, extension, archivePassStatus(),
                          pass.notes, pass.archives);
    };
    if (taken)
        source.gamePass = ArchivePass{folder, pattern, extension};
    return source;
}

ImportSource zipPackages()
{
    ImportSource source;
    source.count = [](ImportPass &pass) {
        countPackageFiles(pass.defs, pass.progress, pass.unzip, pass.notes);
    };
    source.take = [](ImportPass &pass) {
        extractPackages(pass.defs, pass.progress, pass.unzip, pass.notes, pass.units,
                        &pass.summary);
    };
    return source;
}

} // namespace

std::vector<ImportSource> importSources(bool haveGame)
{
    std::vector<ImportSource> sources;
    if (haveGame) {
        const std::pair<QByteArray, QByteArray> folders[] = {{"units", ".fbi"},
                                                             {"unitpics", ".pcx"}};
        for (const auto &[folder, extension] : folders) {
            for (const QByteArray pattern : {"*.ufo", "*.hpi", "*.ccx", "*.gp?"})
                sources.push_back(gameArchives(folder, pattern, extension, true));
            // Having neither gamePass nor take, this source is stepped over without flushing the
            // passes gathered so far, so the eight passes of both folders still reach
            // extractArchivePasses in one call.
            sources.push_back(gameArchives(folder, "*.swx", extension, false));
        }
    }
    sources.push_back(zipPackages());
    return sources;
}

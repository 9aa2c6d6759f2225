#pragma once

#include "import/ArchivePasses.h"

#include <functional>
#include <optional>
#include <vector>

struct ImportSummary;

// What the sources of one import run share.
struct ImportPass {
    const Definitions &defs;
    Progress &progress;
    const ImportNotes &notes;
    ZipPackage &unzip;
    ArchiveBudget &budget;  // one per archive across both folders' passes
    CaseBlindFolder *units; // Units as listed once; null while counting
    ImportSummary &summary;
    OpenArchives *archives = nullptr; // the game's archives, opened once a run
};

// One source of files for Units. Every source counts first (raising the
// bar's maximum), then each takes its files in its turn, under the rules of
// EntryRules.
struct ImportSource {
    std::function<void(ImportPass &)> count;
    std::function<void(ImportPass &)> take; // none: counted only, or gamePass
    // A game archive pass: the run takes consecutive ones together
    // (extractArchivePasses).
    std::optional<ArchivePass> gamePass;
};

// The sources in their order. For each folder ("units", then "unitpics")
// the game folder's archives by pattern: downloaded unit archives
// ("*.ufo") first, so the game's own files win over them, and "*.swx"
// counted only. Then the ZIP packages beside the program, which never
// replace a file; a game archive inside one is taken at its place among the
// package's entries. Without a game folder only the packages.
std::vector<ImportSource> importSources(bool haveGame);

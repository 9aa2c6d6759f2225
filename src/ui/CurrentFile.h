#pragma once

#include "profiles/ProfileFormat.h"

#include <QString>

// The profile file on show: Save writes it in place, the title names it and
// Save As proposes its name.
struct CurrentFile {
    QString path; // absolute; empty before any file was opened or saved
    ProfileFormat format = ProfileFormat::AiText;
    // What a save in place would drop and change of it, from its findings
    // when it was opened; the first such save asks first.
    int dropped = 0;
    int changed = 0;
    bool lossAccepted = false;

    bool isNone() const { return path.isEmpty(); }
    // Save writes only the game's AI text; any other file is saved anew.
    bool savesInPlace() const { return !isNone() && format == ProfileFormat::AiText; }
};

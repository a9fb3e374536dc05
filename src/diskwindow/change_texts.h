#pragma once

// The window's own words for what the core's edits report: the core gives
// typed results, and the window says them in the user's language.

#include "disk_edit.h"

#include <QCoreApplication>
#include <QString>

class ChangeTexts {
    Q_DECLARE_TR_FUNCTIONS(ChangeTexts)
public:
    // Why one step (an addition, a deletion, a new folder) was refused.
    static QString StepReason(const disk::StepResult &step);
    // Why the image was not written at all; empty for Written and NothingChanged.
    static QString EditReason(const disk::EditResult &result);
};

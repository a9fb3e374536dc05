#pragma once

// The window's own words for what the core's edits report: the core gives
// typed results, and the window says them in the user's language.

#include "disk_edit.h"
#include "disk_extraction.h"

#include <QCoreApplication>
#include <QString>

class ChangeTexts {
    Q_DECLARE_TR_FUNCTIONS(ChangeTexts)
public:
    // Why one step (an addition, a deletion, a new folder) was refused.
    static QString StepReason(const disk::StepResult &step);
    // Why the image was not written at all; empty for Written and NothingChanged.
    static QString EditReason(const disk::EditResult &result);
    // Why a blank image was not made.
    static QString CreateReason(const disk::CreateResult &result);
    // Why one file of an extraction was not written.
    static QString ExtractionReason(const disk::OutputResult &result);
    // Why a file that the image's end cuts short was not extracted.
    static QString CutFileReason(std::uint64_t size, std::uint64_t present);
    // Why a file to add could not be read.
    static QString HostFileReason(const disk::HostFile &host);
    // What was found at a path that had to be a file.
    static QString InputReason(const InputLook &look);
    // An I/O error, in the system's words where it gave any.
    static QString IoReason(const IoFailure &failure);
    // "MK-DOS and ANDOS": the systems whose disks are changed, from the list of systems.
    static QString WritableSystems();
    // Why a whole output was left unwritten (Exists and the other endings).
    static QString UnwrittenReason(const WholeOutputResult &whole);
};

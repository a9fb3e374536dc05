#include "image_change.h"

#include "hard_disk_edit.h"

ImageChange ChangeImage(const DiskDocument &document, const std::vector<disk::EditStep> &steps, disk::EditSteps together)
{
    ImageChange change;
    // The core writes only over the very file it read; this looks further
    // back, to the file the user saw when choosing the change.
    if (document.ChangedOnDisk()) {
        change.verdict = ImageChange::Verdict::ChangedOnDisk;
        return change;
    }
    change.result = document.HardDisk() ? disk::EditHardDiskView(document.Path(), steps, together)
                                        : disk::EditImage(document.Path(), steps, together);
    switch (change.result.outcome) {
    case disk::EditOutcome::Written:
        change.verdict = ImageChange::Verdict::Written;
        break;
    case disk::EditOutcome::ImageChanged:
        change.verdict = ImageChange::Verdict::ChangedOnDisk;
        break;
    default:
        change.verdict = ImageChange::Verdict::NotWritten;
        break;
    }
    return change;
}

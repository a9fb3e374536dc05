/*
 * Puts the disk window's questions to the user in modal dialogs and hands the answers back as
 * plain values. A question given up comes back as an empty optional, string or list, as false, or
 * as Cancel, so that the caller can stop before it changes anything. Nothing is remembered between
 * calls: the parent, the starting folder and the current values come in as arguments. Qt's
 * ready-made dialogs serve the simple questions, and boxes built here those that need their own
 * buttons or a default suffix.
 */
#include "disk_window_questions.h"

#include "load_address_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

QString DialogQuestions::ImageFilter()
{
    return tr("BK disk images (*.bkd *.img *.dsk);;All files (*)");
}

QString DialogQuestions::ImageToOpen(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, tr("Open Disk Image"), folder, ImageFilter());
}

std::optional<NewImageChoice> DialogQuestions::NewImage(QWidget *parent, const QString &folder)
{
    // Every writable system in each of its sizes, from the one list of systems.
    struct Kind {
        const disk::DiskSystem *system;
        std::size_t size;
    };
    // kinds and texts are filled side by side, so a position in one is the same choice in the
    // other.
    std::vector<Kind> kinds;
    QStringList texts;
    for (const disk::DiskSystem *system : disk::WritableSystems())
        for (const std::size_t size : system->writing->sizes) {
            kinds.push_back({system, size});
            // The size is shown in whole KB: 819200 bytes reads as 800 KB.
            texts << tr("%1, %2 KB").arg(QString::fromUtf8(system->name)).arg(size / 1024);
        }
    bool chosen = false;
    // The list is not editable, so an accepted answer is one of texts and the search below finds
    // it.
    const QString text = QInputDialog::getItem(parent, tr("New Disk Image"), tr("Disk system and size:"), texts, 0,
                                               false, &chosen);
    if (!chosen)
        return std::nullopt;
    // The choice is found again by its text, so no two kinds may read the same; indexOf() would
    // give the first of them.
    const Kind &kind = kinds[static_cast<std::size_t>(texts.indexOf(text))];
    QString label;
    // A longest label of 0 means the system takes none: the question is left out and the label
    // stays empty.
    if (const std::size_t longest = kind.system->writing->labelLength; longest > 0) {
        label = QInputDialog::getText(parent, tr("New Disk Image"),
                                      tr("Label of the disk (at most %1 characters; may be empty):").arg(longest),
                                      QLineEdit::Normal, QString(), &chosen);
        if (!chosen)
            return std::nullopt;
    }
    // A name typed without an extension gets .bkd, before the dialog asks
    // whether a file of that name may be replaced.
    QFileDialog dialog(parent, tr("New Disk Image"), folder, ImageFilter());
    // Built by hand because the static save dialog has no default suffix to set: "games" becomes
    // "games.bkd", while "games.img" stays as typed.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bkd"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return NewImageChoice{kind.system, kind.size, dialog.selectedFiles().front(), label};
}

QString DialogQuestions::ExtractionFolder(QWidget *parent, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parent, tr("Extract to Folder"), folder);
}

QStringList DialogQuestions::FilesToAdd(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileNames(parent, tr("Add Files to the Image"), folder);
}

std::optional<std::uint16_t> DialogQuestions::LoadAddress(QWidget *parent, const QString &fileName,
                                                          std::uint16_t suggested)
{
    LoadAddressDialog dialog(fileName, suggested, parent);
    // AddFiles() takes the empty answer as giving up the whole drop, not just this file.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Address();
}

bool DialogQuestions::SameAddressForTheRest(QWidget *parent, const QString &address, int others)
{
    // tr() fills in %n from others; the address is already text and takes the place of %1.
    const QString text = tr("Load the other %n plain file(s) of this drop at %1 too?", nullptr, others).arg(address);
    // Yes is the default here, as the answer only saves further questions; anything but Yes makes
    // the caller ask for each file.
    return QMessageBox::question(parent, tr("Load Address"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<QString> DialogQuestions::NewFolderName(QWidget *parent)
{
    bool given = false;
    const QString name = QInputDialog::getText(parent, tr("New Folder"), tr("Name of the new folder:"),
                                               QLineEdit::Normal, QString(), &given);
    // An empty name accepted with OK counts as cancelled, so callers never get an empty one.
    if (!given || name.isEmpty())
        return std::nullopt;
    return name;
}

bool DialogQuestions::ConfirmDelete(QWidget *parent, const QStringList &names)
{
    const QString text = names.size() == 1 ? tr("Delete \"%1\" from the image?").arg(names.front())
                                           : tr("Delete these %n item(s) from the image?\n%1", nullptr,
                                                static_cast<int>(names.size()))
                                                 .arg(names.join(QLatin1Char('\n')));
    // No is the default, so Enter pressed out of habit deletes nothing.
    return QMessageBox::question(parent, tr("Delete"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> DialogQuestions::NewName(QWidget *parent, const QString &current)
{
    bool given = false;
    // The field starts with the current name, so OK without typing returns that same name as an
    // answer.
    const QString name = QInputDialog::getText(parent, tr("Rename"), tr("New name of \"%1\":").arg(current),
                                               QLineEdit::Normal, current, &given);
    if (!given || name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<EntryProperties> DialogQuestions::EditProperties(QWidget *parent, const EntryProperties &current)
{
    EntryPropertiesDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Properties();
}

bool DialogQuestions::DeleteProtectedToo(QWidget *parent, const QStringList &found)
{
    QMessageBox box(QMessageBox::Question, tr("Delete"),
                    found.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                        tr("Delete the protected files too, or cancel the whole deletion?"),
                    QMessageBox::NoButton, parent);
    QPushButton *deleteToo = box.addButton(tr("Delete them too"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // Compared with the one button that agrees, so Cancel, Esc and closing the box all mean no.
    return box.clickedButton() == deleteToo;
}

ExistingFileAnswer DialogQuestions::ReplaceExisting(QWidget *parent, const QString &path, int othersLeft)
{
    QMessageBox box(QMessageBox::Question, tr("Extract"),
                    tr("\"%1\" is there already. Replace it?").arg(path), QMessageBox::NoButton, parent);
    QPushButton *replace = box.addButton(tr("&Replace"), QMessageBox::YesRole);
    QPushButton *skip = box.addButton(tr("&Skip"), QMessageBox::NoRole);
    QPushButton *replaceAll = nullptr;
    // Offered only while more files wait, so the last or only file in the way is asked about
    // without it.
    if (othersLeft > 0)
        replaceAll = box.addButton(tr("Replace &all (%n more)", nullptr, othersLeft), QMessageBox::YesRole);
    box.addButton(QMessageBox::Cancel); // also what Esc and closing the box give
    // Skip is the default, so Enter pressed at once leaves the existing file as it is.
    box.setDefaultButton(skip);
    box.exec();
    if (box.clickedButton() == replace)
        return ExistingFileAnswer::Replace;
    if (box.clickedButton() == skip)
        return ExistingFileAnswer::Skip;
    // The pointer is tested first because it is null when the button was not offered, and
    // clickedButton() can be null as well; the two would then compare equal and replace a file
    // nobody agreed to.
    if (replaceAll && box.clickedButton() == replaceAll)
        return ExistingFileAnswer::ReplaceAll;
    return ExistingFileAnswer::Cancel;
}

void DialogQuestions::ShowAbout(QWidget *parent, const QString &text)
{
    QMessageBox::about(parent, tr("About Tresmolvadin Disk"), text);
}

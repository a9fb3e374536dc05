// Files going out of the disk window (F5 into a folder, rows dragged out)
// and coming in (files dropped on the table, images dropped on the window).
#include "disk_window.h"
#include "disk_window_shared.h"

#include "application.h"
#include "disk_problems.h"
#include "entry_extraction.h"
#include "reason_text.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace disk_window;

void DiskWindow::ExtractSelectedTo(const QString &folder)
{
    if (!document_)
        return;
    EntryExtractionPlan plan =
        PlanEntryExtraction(*document_, CurrentDirectory(), SelectedEntries(), SystemPath(folder), WithBkBinHeader());
    // Remembered before the questions, so the folder is kept even when the extraction is then
    // cancelled.
    lastFolder_ = folder;
    // Every file in the way is asked about before anything is written, so
    // that Cancel leaves the folder as it was.
    const std::vector<std::size_t> inTheWay = OutputsInTheWay(plan);
    // Both lists hold indexes into plan.outputs, not positions in inTheWay.
    std::vector<std::size_t> replace;
    std::vector<std::size_t> skip;
    for (std::size_t asked = 0; asked < inTheWay.size(); ++asked) {
        const std::size_t index = inTheWay[asked];
        const QString shown = ShownPath(disk::OutputPath(plan.destination, plan.outputs[index].names));
        // How many questions could still follow: with three files in the way it is 2, then 1, then
        // 0.
        const int othersLeft = static_cast<int>(inTheWay.size() - asked - 1);
        const ExistingFileAnswer answer = questions_->ReplaceExisting(this, shown, othersLeft);
        // Nothing has been written yet, so Cancel also drops the Replace answers given before it.
        if (answer == ExistingFileAnswer::Cancel) {
            statusBar()->showMessage(tr("Extraction cancelled; nothing was written."), 5000);
            return;
        }
        if (answer == ExistingFileAnswer::Skip) {
            skip.push_back(index);
        } else if (answer == ExistingFileAnswer::ReplaceAll) {
            // Takes this file and all after it, and leaves earlier answers alone. With inTheWay
            // {1, 4, 6} and a Skip for 1, Replace all at 4 adds 4 and 6.
            replace.insert(replace.end(), inTheWay.begin() + static_cast<std::ptrdiff_t>(asked), inTheWay.end());
            break;
        } else {
            replace.push_back(index);
        }
    }
    // Skipped outputs are erased from the back, so that the smaller indexes still to be erased
    // stay right; this relies on inTheWay being in ascending order. Each erasure also moves the
    // later replace indexes down by one. With skip {1, 4} and replace {6}, erasing 4 turns 6 into
    // 5, and erasing 1 turns it into 4, where that output now is.
    for (auto index = skip.rbegin(); index != skip.rend(); ++index) {
        plan.outputs.erase(plan.outputs.begin() + static_cast<std::ptrdiff_t>(*index));
        for (std::size_t &replaced : replace)
            replaced -= replaced > *index ? 1 : 0;
    }
    const EntryExtraction extraction = WriteEntryExtraction(*document_, plan, replace);
    QStringList lines;
    // Entries the plan lists as cut are reported with the size the catalogue gives and the number
    // of bytes the image really yields.
    for (const std::size_t cut : plan.cut) {
        const disk::DiskEntry &entry = document_->Catalogue().entries[cut];
        lines << QString::fromStdString(entry.path) + QStringLiteral(": ") +
                     ReasonText(disk::CutFileRefused(entry.size, disk::ReadFileData(document_->Image(), entry).size())) +
                     QLatin1Char(' ') + tr("(bkbin disk extract --partial writes what there is)");
    }
    for (const disk::OutputResult &failure : extraction.failures)
        lines << ShownPath(failure.path) + QStringLiteral(": ") + ReasonText(disk::ExtractionFailure(failure));
    // Raised after the writing, so the files that could be extracted stay in the folder. Fail()
    // does not return, so the message below appears only when there is nothing to report.
    if (!lines.isEmpty())
        Fail(lines.join(QLatin1Char('\n')));
    statusBar()->showMessage(tr("Extracted to %1.").arg(QDir::toNativeSeparators(folder)), 5000);
}

QList<QUrl> DiskWindow::ExtractForDrag(const std::vector<std::size_t> &entries)
{
    if (!document_ || entries.empty())
        return {};
    // Made at the first drag and held by the window, because the receiver may read the files after
    // the drag has ended. QTemporaryDir deletes the folder when it is destroyed.
    if (!dragFolder_) {
        dragFolder_ = std::make_unique<QTemporaryDir>();
        if (!dragFolder_->isValid())
            Fail(tr("No temporary folder for the dragged files: %1").arg(dragFolder_->errorString()));
    }
    // A folder of its own for each drag, so that one drag never meets the files of another.
    const QString folder = dragFolder_->filePath(QString::number(++drags_));
    if (!QDir().mkpath(folder))
        Fail(QDir::toNativeSeparators(folder) + QStringLiteral(": ") + tr("the folder cannot be made"));
    // The folder is new, so there is no question here about replacing files.
    const EntryExtraction extraction = WriteEntryExtraction(
        *document_, PlanEntryExtraction(*document_, CurrentDirectory(), entries, SystemPath(folder), WithBkBinHeader()));
    QList<QUrl> urls;
    // The paths are bytes in the file system's encoding, so they go through decodeName() before
    // they become URLs.
    for (const std::string &output : extraction.outputs)
        urls << QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(output)));
    return urls;
}

// --- Drops ---

void DiskWindow::OpenDroppedImages(const QList<QUrl> &urls)
{
    const QStringList paths = LocalFiles(urls);
    for (qsizetype index = 0; index < paths.size(); ++index) {
        // The first image opens in this window and each further one in a window of its own. Every
        // OpenImage() has its own guard, so one unreadable image does not keep the next from
        // opening.
        if (index == 0) {
            RunGuarded([&] { OpenImage(paths[index]); });
            continue;
        }
        auto *window = new DiskWindow(questions_);
        // The new window has no parent and no owner, so closing it is what frees it.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        RunGuarded([&] { window->OpenImage(paths[index]); });
    }
}

void DiskWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // source() is null when the drag comes from another program; rows dragged from a window of
    // this one are not taken here.
    if (CarriesLocalFiles(event->mimeData()) && event->source() == nullptr)
        event->acceptProposedAction();
}

void DiskWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (CarriesLocalFiles(event->mimeData()) && event->source() == nullptr)
        event->acceptProposedAction();
}

void DiskWindow::dropEvent(QDropEvent *event)
{
    RunGuarded([&] {
        if (!CarriesLocalFiles(event->mimeData()))
            return;
        event->acceptProposedAction();
        // Handled once the drop is over, so that the source is not kept
        // waiting while a question is open.
        QTimer::singleShot(0, this, [this, urls = event->mimeData()->urls()] {
            // The timer fires after the outer guard has returned, so this work needs a guard of
            // its own. The URLs were copied into the lambda because the event and its data are
            // gone by then.
            RunGuarded([&] { OpenDroppedImages(urls); });
        });
    });
}

bool DiskWindow::FromThisWindow(const QObject *source) const
{
    // The cast gives null for a null source or one that is no widget, so a drag from another
    // program counts as foreign. isAncestorOf() covers the table and its viewport, but not the
    // widgets of a second disk window.
    const auto *widget = qobject_cast<const QWidget *>(source);
    return widget && (widget == this || isAncestorOf(widget));
}

bool DiskWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Files dropped on the table go into the current directory: from outside
    // the program or from another image's window, never the table's own rows
    // back onto it.
    if (watched != ui_.entryTable->viewport())
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // One cast serves both cases, since QDragEnterEvent derives from QDragMoveEvent.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!FromThisWindow(drag->source()) && CarriesLocalFiles(drag->mimeData())) {
            // Copy is forced even if the source proposes a move, so that it does not delete its
            // originals afterwards.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Returned for ignored drags too, which keeps the table view from handling them in its own
        // way.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (FromThisWindow(drop->source()) || !CarriesLocalFiles(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        QTimer::singleShot(0, this, [this, urls = drop->mimeData()->urls()] {
            RunGuarded([&] {
                // Looked up when the timer fires, not at the drop. With no image open there is no
                // directory to add to, so the files are opened as images.
                if (document_)
                    AddFiles(LocalFiles(urls));
                else
                    OpenDroppedImages(urls);
            });
        });
        return true;
    }
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

#include "disk_window.h"
#include "disk_window_shared.h"

#include "disk_deletion.h"

#include "application.h"
#include "bkbin_format.h"
#include "directory_table_header.h"
#include "disk_program_texts.h"
#include "disk_selection.h"
#include "disk_systems.h"
#include "elided_label.h"
#include "entry_extraction.h"
#include "octal_text.h"
#include "preview_pane.h"
#include "reason_text.h"
#include "recent_images.h"
#include "toolbar_bevel_style.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

const QString kBkBinHeaderKey = QStringLiteral("extract/bkBinHeader");

} // namespace

using namespace disk_window;

QStringList LocalFiles(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

DiskWindow::DiskWindow(std::shared_ptr<DiskWindowQuestions> questions, QWidget *parent)
    : QMainWindow(parent)
    , questions_(std::move(questions))
{
    ui_.setupUi(this);
    ToolBarBevelStyle::InstallOn(ui_.toolBar, this);
    ui_.deleteAction->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(QKeySequence::Delete)});
    ui_.bkBinHeaderAction->setChecked(QSettings().value(kBkBinHeaderKey, true).toBool());

    // Every row of the tree is one line of text beside a picture of one size:
    // the first row's height serves them all, and the rest go unmeasured.
    ui_.directoryTree->setUniformRowHeights(true);
    ui_.directoryTree->setModel(&treeModel_);
    ui_.entryTable->setHorizontalHeader(new DirectoryTableHeader(ui_.entryTable));
    sortedTable_.setSourceModel(&tableModel_);
    ui_.entryTable->setModel(&sortedTable_);
    ui_.entryTable->sortByColumn(DiskTableModel::NameColumn, Qt::AscendingOrder);
    // Widths from the font rather than from the contents: measuring every
    // row on each layout would slow the start and large directories.
    QHeaderView *header = ui_.entryTable->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(DiskTableModel::NameColumn, QHeaderView::Stretch);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    header->resizeSection(DiskTableModel::SizeColumn, 9 * digit);
    header->resizeSection(DiskTableModel::AddressColumn, 9 * digit);
    header->resizeSection(DiskTableModel::BlocksColumn, 7 * digit);
    header->resizeSection(DiskTableModel::FlagsColumn, 18 * digit);
    ui_.entryTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ui_.entryTable->viewport()->installEventFilter(this);
    ui_.splitter->setStretchFactor(1, 3);
    tableModel_.SetDragExtractor([this](const std::vector<std::size_t> &entries) {
        QList<QUrl> urls;
        RunGuarded([&] { urls = ExtractForDrag(entries); });
        return urls;
    });

    warningLabel_ = new ElidedLabel(this);
    warningLabel_->setObjectName(QStringLiteral("warningLabel"));
    statusBar()->addWidget(warningLabel_, 1);
    systemLabel_ = new QLabel(this);
    freeLabel_ = new QLabel(this);
    entriesLabel_ = new QLabel(this);
    for (QLabel *label : {systemLabel_, freeLabel_, entriesLabel_})
        statusBar()->addPermanentWidget(label);

    ConnectActions();
    MakePreviewAction();
    ui_.entryTable->setFocus(); // the keys of a file manager work at once
    UpdateRecentMenu();
    UpdateTitle();
    UpdateActions();
    // Hidden at the start, the panel need not hold up the first paint.
    AfterFirstPaint([this] { MakeProblemsPanel(); });
}

DiskWindow::~DiskWindow() = default;

void DiskWindow::AfterFirstPaint(std::function<void()> work)
{
    afterFirstPaint_.push_back(std::move(work));
    // A window that is still not shown when the event loop comes round is
    // not painted: its work runs then.
    QTimer::singleShot(0, this, [this] {
        if (painted_ || !isVisible())
            RunAfterFirstPaint();
    });
}

void DiskWindow::RunAfterFirstPaint()
{
    for (const std::function<void()> &work : std::exchange(afterFirstPaint_, {}))
        RunGuarded(work);
}

bool DiskWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // From the event loop, once the painted window is on the screen.
        QTimer::singleShot(0, this, [this] { RunAfterFirstPaint(); });
    }
    return handled;
}

template <typename Sender, typename Signal>
void DiskWindow::ConnectGuarded(Sender *sender, Signal signal, void (DiskWindow::*handler)())
{
    connect(sender, signal, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
}

void DiskWindow::ConnectActions()
{
    ConnectGuarded(ui_.openAction, &QAction::triggered, &DiskWindow::OpenAsked);
    ConnectGuarded(ui_.newImageAction, &QAction::triggered, &DiskWindow::NewImageAsked);
    ConnectGuarded(ui_.checkAction, &QAction::triggered, &DiskWindow::CheckAsked);
    ConnectGuarded(ui_.extractAction, &QAction::triggered, &DiskWindow::ExtractAsked);
    ConnectGuarded(ui_.addFilesAction, &QAction::triggered, &DiskWindow::AddFilesAsked);
    ConnectGuarded(ui_.newFolderAction, &QAction::triggered, &DiskWindow::NewFolderAsked);
    ConnectGuarded(ui_.deleteAction, &QAction::triggered, &DiskWindow::DeleteSelected);
    ConnectGuarded(ui_.renameAction, &QAction::triggered, &DiskWindow::RenameAsked);
    ConnectGuarded(ui_.aboutAction, &QAction::triggered, &DiskWindow::AboutAsked);
    connect(ui_.aboutQtAction, &QAction::triggered, qApp, &QApplication::aboutQt);
    ConnectGuarded(ui_.propertiesAction, &QAction::triggered, &DiskWindow::PropertiesAsked);
    ConnectGuarded(ui_.upAction, &QAction::triggered, &DiskWindow::UpAsked);
    ConnectGuarded(ui_.bkBinHeaderAction, &QAction::toggled, &DiskWindow::BkBinHeaderToggled);
    connect(ui_.quitAction, &QAction::triggered, this, &QWidget::close);
    connect(ui_.entryTable, &QAbstractItemView::activated, this,
            [this](const QModelIndex &index) { RunGuarded([&] { OpenEntry(index); }); });
    connect(ui_.directoryTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                RunGuarded([&] {
                    if (current.isValid())
                        ShowDirectory(treeModel_.NodeOf(current));
                });
            });
}

// --- Opening and showing ---

std::shared_ptr<DiskDocument> ReadImageDocument(const QString &path)
{
    return std::make_shared<DiskDocument>(SystemPath(QFileInfo(path).absoluteFilePath()));
}

void DiskWindow::OpenImage(const QString &path)
{
    OpenImage(path, std::async(std::launch::deferred, ReadImageDocument, path));
}

void DiskWindow::OpenImage(const QString &path, std::future<std::shared_ptr<DiskDocument>> reading)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    std::shared_ptr<DiskDocument> document;
    try {
        document = reading.get();
    } catch (const std::exception &error) {
        Fail(QDir::toNativeSeparators(absolute) + QStringLiteral(": ") + ErrorText(error));
    }
    ShowDocument(std::move(document), {});
    lastFolder_ = QFileInfo(absolute).absolutePath();
    // What keeps the image from being written is listed at once, not only on asking.
    if (document_->ReadOnly() == ReadOnlyReason::Problems)
        ProblemsDock()->show();
    // Written once the window has shown the image: the settings file is
    // nothing the user waits for, and writing it waits for the disk.
    AfterFirstPaint([this, absolute] { RememberRecent(absolute); });
}

void DiskWindow::Reload()
{
    const std::vector<std::string> names = document_->Tree().At(CurrentDirectory()).names;
    std::shared_ptr<DiskDocument> document;
    try {
        document = std::make_shared<DiskDocument>(document_->Path());
    } catch (const std::exception &error) {
        ShowDocument(nullptr, {});
        Fail(ShownPath(document_ ? document_->Path() : std::string()) + QStringLiteral(": ") + ErrorText(error));
    }
    ShowDocument(std::move(document), names);
}

void DiskWindow::ShowDocument(std::shared_ptr<DiskDocument> document, const std::vector<std::string> &directoryNames)
{
    document_ = std::move(document);
    const QString rootName = document_ ? QFileInfo(QFile::decodeName(QByteArray::fromStdString(document_->Path()))).fileName()
                                       : QString();
    treeModel_.ShowDocument(document_, rootName);
    tableModel_.ShowDirectory(nullptr, DiskTree::kTop);
    if (document_) {
        ui_.directoryTree->expandToDepth(0);
        ShowDirectory(document_->Tree().NodeOfNames(directoryNames).value_or(DiskTree::kTop));
    }
    UpdateTitle();
    UpdateStatus();
    UpdateProblems();
    UpdateActions();
}

void DiskWindow::ShowDirectory(std::size_t node)
{
    if (!document_ || node >= document_->Tree().NodeCount())
        return;
    if (tableModel_.Directory() != node || tableModel_.Document() != document_.get())
        tableModel_.ShowDirectory(document_, node);
    const QModelIndex treeIndex = treeModel_.IndexOfNode(node);
    if (ui_.directoryTree->currentIndex() != treeIndex)
        ui_.directoryTree->setCurrentIndex(treeIndex);
    if (sortedTable_.rowCount() > 0 && !ui_.entryTable->currentIndex().isValid())
        ui_.entryTable->setCurrentIndex(sortedTable_.index(0, 0));
    UpdateActions();
}

void DiskWindow::GoUp()
{
    if (!document_)
        return;
    const std::optional<std::size_t> parent = document_->Tree().At(CurrentDirectory()).parent;
    if (!parent)
        return;
    const std::size_t from = CurrentDirectory();
    ShowDirectory(*parent);
    // The directory just left stays under the cursor, as in a file manager.
    const std::optional<std::size_t> entry = document_->Tree().At(from).entry;
    for (int row = 0; entry && row < sortedTable_.rowCount(); ++row) {
        const QModelIndex index = sortedTable_.index(row, 0);
        if (index.data(DiskTableModel::EntryRole).toULongLong() == *entry)
            ui_.entryTable->setCurrentIndex(index);
    }
}

void DiskWindow::OpenEntry(const QModelIndex &tableIndex)
{
    if (!document_ || !tableIndex.isValid() || !tableIndex.data(DiskTableModel::IsDirectoryRole).toBool())
        return;
    const auto entry = static_cast<std::size_t>(tableIndex.data(DiskTableModel::EntryRole).toULongLong());
    if (const std::optional<std::size_t> node = document_->Tree().NodeOfEntry(entry))
        ShowDirectory(*node);
}

void DiskWindow::UpdateTitle()
{
    const QString program = tr("Tresmolvadin Disk");
    if (!document_) {
        setWindowTitle(program);
        return;
    }
    QString name = QFileInfo(QFile::decodeName(QByteArray::fromStdString(document_->Path()))).fileName();
    if (document_->ReadOnly() != ReadOnlyReason::None)
        name = tr("%1 (read-only)").arg(name);
    setWindowTitle(name + QStringLiteral(" \u2014 ") + program);
}

QString DiskWindow::StatusWarning() const
{
    return warningLabel_->FullText();
}

QString DiskWindow::StatusText() const
{
    return QStringList{systemLabel_->text(), freeLabel_->text(), entriesLabel_->text()}.join(QStringLiteral(" | "));
}

void DiskWindow::UpdateStatus()
{
    if (!document_) {
        for (QLabel *label : {systemLabel_, freeLabel_, entriesLabel_})
            label->clear();
        return;
    }
    const disk::DiskCatalogue &catalogue = document_->Catalogue();
    const QLocale locale;
    systemLabel_->setText(QString::fromStdString(catalogue.systemName));
    freeLabel_->setText(tr("Free: %1 blocks, %2 bytes")
                            .arg(locale.toString(catalogue.freeBlocks))
                            .arg(locale.toString(static_cast<qulonglong>(catalogue.freeBlocks) * disk::kBlockSize)));
    entriesLabel_->setText(catalogue.freeEntries ? tr("Free catalogue entries: %1").arg(*catalogue.freeEntries)
                                                 : tr("Free catalogue entries: not fixed"));
}

void DiskWindow::MakePreviewAction()
{
    previewAction_ = new QAction(tr("Preview"), this);
    previewAction_->setObjectName(QStringLiteral("previewAction"));
    previewAction_->setCheckable(true);
    previewAction_->setShortcut(QKeySequence(Qt::Key_F3));
    previewAction_->setStatusTip(tr("Show the selected file as text, a BASIC listing, a picture, code or hex"));
    ui_.viewMenu->addAction(previewAction_);
    connect(previewAction_, &QAction::toggled, this, [this](bool shown) { RunGuarded([&] { PreviewToggled(shown); }); });
    connect(ui_.entryTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { RunGuarded([this] { UpdatePreview(); }); });
}

PreviewPane *DiskWindow::Preview()
{
    if (!previewDock_) {
        previewDock_ = new QDockWidget(tr("Preview"), this);
        previewDock_->setObjectName(QStringLiteral("previewDock"));
        previewPane_ = new PreviewPane(previewDock_);
        previewDock_->setWidget(previewPane_);
        previewDock_->hide();
        addDockWidget(Qt::RightDockWidgetArea, previewDock_);
        // Closing the dock by its own button unchecks F3's action.
        connect(previewDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
            if (!visible && !previewDock_->isVisible())
                previewAction_->setChecked(false);
        });
    }
    return previewPane_;
}

void DiskWindow::PreviewToggled(bool shown)
{
    Preview();
    previewDock_->setVisible(shown);
    if (shown)
        UpdatePreview();
}

void DiskWindow::UpdatePreview()
{
    if (!previewDock_ || !previewAction_->isChecked())
        return;
    const QModelIndex current = ui_.entryTable->currentIndex();
    if (!document_ || !current.isValid() || current.data(DiskTableModel::IsDirectoryRole).toBool()) {
        previewPane_->Clear();
        return;
    }
    const auto entryIndex = current.data(DiskTableModel::EntryRole).value<qulonglong>();
    const disk::DiskEntry &entry = document_->Catalogue().entries.at(static_cast<std::size_t>(entryIndex));
    previewPane_->ShowFile(QString::fromStdString(entry.path), disk::ReadFileData(document_->Image(), entry),
                           entry.address.value_or(01000));
}

void DiskWindow::UpdateActions()
{
    const bool open = document_ != nullptr;
    const QString readOnly = ReadOnlyText();
    for (QAction *action : {ui_.addFilesAction, ui_.newFolderAction, ui_.deleteAction, ui_.renameAction,
                            ui_.propertiesAction}) {
        action->setEnabled(open && readOnly.isEmpty());
        // A disabled action says why on its tooltip and in the status bar.
        action->setStatusTip(readOnly);
    }
    ui_.extractAction->setEnabled(open);
    ui_.checkAction->setEnabled(open);
    ui_.upAction->setEnabled(open && CurrentDirectory() != DiskTree::kTop);
    // Set for every image shown, so that another image's warning never stays;
    // an empty window says how to begin.
    warningLabel_->SetFullText(open ? readOnly : tr("Open a disk image with Ctrl+O, or drop one onto this window."));
}

QString DiskWindow::ReadOnlyText() const
{
    switch (document_ ? document_->ReadOnly() : ReadOnlyReason::None) {
    case ReadOnlyReason::None:
        return {};
    case ReadOnlyReason::SystemNotWritable:
        return tr("%1 disks are only read; %2 disks can be changed")
            .arg(QString::fromUtf8(disk::DiskSystemName(document_->Catalogue().system)),
                 ReasonText(disk::WritableSystemList()));
    case ReadOnlyReason::Problems:
        return tr("The check finds problems on this image, so it is only read (see View, Problems)");
    case ReadOnlyReason::FileNotWritable:
        return tr("The image file cannot be written (a read-only file, folder or medium), so it is only read");
    }
    return {};
}

void DiskWindow::RequireWritable() const
{
    // The actions are off on such an image; a drop onto its table still comes here.
    const QString readOnly = ReadOnlyText();
    if (!readOnly.isEmpty())
        Fail(ShownPath(document_->Path()) + QStringLiteral(": ") + readOnly);
}

void DiskWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui_.retranslateUi(this);
        if (problemsDock_)
            problemsDock_->setWindowTitle(tr("Problems"));
    }
    QMainWindow::changeEvent(event);
}

// --- Recent images ---

void DiskWindow::RememberRecent(const QString &path)
{
    RecentImages::Add(path);
    UpdateRecentMenu();
}

void DiskWindow::UpdateRecentMenu()
{
    ui_.recentMenu->clear();
    const QStringList paths = RecentImages::List();
    for (const QString &path : paths) {
        QAction *action = ui_.recentMenu->addAction(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] { RunGuarded([&] { OpenImage(path); }); });
    }
    ui_.recentMenu->setEnabled(!paths.isEmpty());
}

// --- Actions that ask first ---

void DiskWindow::OpenAsked()
{
    const QString path = questions_->ImageToOpen(this, lastFolder_);
    if (!path.isEmpty())
        OpenImage(path);
}

void DiskWindow::NewImageAsked()
{
    if (const std::optional<NewImageChoice> choice = questions_->NewImage(this, lastFolder_))
        CreateImage(*choice);
}

void DiskWindow::ExtractAsked()
{
    if (SelectedEntries().empty()) {
        statusBar()->showMessage(tr("Select the files to extract first."), 5000);
        return;
    }
    const QString folder = questions_->ExtractionFolder(this, lastFolder_);
    if (!folder.isEmpty())
        ExtractSelectedTo(folder);
}

void DiskWindow::AddFilesAsked()
{
    const QStringList paths = questions_->FilesToAdd(this, lastFolder_);
    if (!paths.isEmpty())
        AddFiles(paths);
}

void DiskWindow::NewFolderAsked()
{
    if (const std::optional<QString> name = questions_->NewFolderName(this))
        MakeFolder(*name);
}

void DiskWindow::AboutAsked()
{
    questions_->ShowAbout(this, QString::fromStdString(DiskProgramVersionText()));
}

void DiskWindow::RenameAsked()
{
    const std::optional<std::size_t> entry = CurrentEntry();
    if (!entry)
        return;
    const QString current = QString::fromStdString(EntryNames(document_->Catalogue().entries[*entry]).back());
    if (const std::optional<QString> name = questions_->NewName(this, current); name && *name != current)
        RenameCurrent(*name);
}

void DiskWindow::PropertiesAsked()
{
    const std::optional<std::size_t> entry = CurrentEntry();
    if (!entry)
        return;
    const disk::DiskEntry &shown = document_->Catalogue().entries[*entry];
    const disk::FlagsKept kept = disk::ChangeableFlags(document_->Catalogue().system, shown);
    EntryProperties properties;
    properties.name = QString::fromStdString(shown.path);
    properties.isDirectory = shown.type == disk::EntryType::Directory;
    properties.address = properties.isDirectory ? std::nullopt : shown.address;
    properties.isProtected = shown.isProtected;
    properties.hidden = shown.hidden;
    properties.protectedKept = kept.isProtected;
    properties.hiddenKept = kept.hidden;
    if (const std::optional<EntryProperties> changed = questions_->EditProperties(this, properties))
        ChangeCurrent(*changed);
}

std::optional<std::size_t> DiskWindow::CurrentEntry() const
{
    if (!document_)
        return std::nullopt;
    const QModelIndex current = ui_.entryTable->currentIndex();
    if (current.isValid() && ui_.entryTable->selectionModel()->isRowSelected(current.row(), current.parent()))
        return static_cast<std::size_t>(current.data(DiskTableModel::EntryRole).toULongLong());
    const std::vector<std::size_t> selected = SelectedEntries();
    if (selected.empty())
        return std::nullopt;
    return selected.front();
}

void DiskWindow::SelectEntryAt(const std::string &path)
{
    const QAbstractItemModel *model = ui_.entryTable->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const auto entry = static_cast<std::size_t>(index.data(DiskTableModel::EntryRole).toULongLong());
        if (entry < document_->Catalogue().entries.size() && document_->Catalogue().entries[entry].path == path) {
            ui_.entryTable->setCurrentIndex(index);
            ui_.entryTable->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            ui_.entryTable->scrollTo(index);
            return;
        }
    }
}

void DiskWindow::BkBinHeaderToggled()
{
    QSettings().setValue(kBkBinHeaderKey, ui_.bkBinHeaderAction->isChecked());
}

void DiskWindow::CreateImage(const NewImageChoice &choice)
{
    disk::BlankImageRequest request;
    request.system = choice.system;
    request.imageSize = choice.imageSize;
    request.label = choice.label.toStdString();
    // The file dialog has asked before an existing file is replaced.
    const disk::CreateResult result = disk::CreateImage(SystemPath(choice.path), request, WholeOutputRules(true));
    if (result.outcome != disk::CreateOutcome::Written)
        Fail(QDir::toNativeSeparators(choice.path) + QStringLiteral(": ") + ReasonText(disk::CreateFailure(result, SystemPath(choice.path))));
    OpenImage(choice.path);
}

// --- Selection, extraction, drags ---

std::vector<std::size_t> DiskWindow::SelectedEntries() const
{
    std::vector<std::size_t> entries;
    const QModelIndexList rows = ui_.entryTable->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        entries.push_back(static_cast<std::size_t>(row.data(DiskTableModel::EntryRole).toULongLong()));
    std::sort(entries.begin(), entries.end());
    return entries;
}

QString DiskWindow::CurrentDirectoryPath() const
{
    return QString::fromStdString(DiskTree::JoinedPath(document_->Tree().At(CurrentDirectory()).names));
}


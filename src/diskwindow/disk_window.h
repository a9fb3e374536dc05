#pragma once

// The disk window: the image's directories in a tree, the current directory
// in a table, the actions on menus and a toolbar, drops in and drags out.
// Every handler runs inside the application layer's guard, so whatever goes
// wrong reaches the error box with the path and the reason.

#include "disk_document.h"
#include "disk_table_model.h"
#include "disk_tree_model.h"
#include "disk_window_questions.h"
#include "directories_first_proxy.h"
#include "image_change.h"
#include "ui_disk_window.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class ElidedLabel;
class QDockWidget;
class QLabel;
class QListWidget;
class PreviewPane;

class DiskWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DiskWindow(std::shared_ptr<DiskWindowQuestions> questions, QWidget *parent = nullptr);
    ~DiskWindow() override;

    // What the actions do once their questions are answered.
    void OpenImage(const QString &path);
    // The same with the image being read already (by ReadImageDocument, on
    // another thread): the window waits for it only when it shows it.
    void OpenImage(const QString &path, std::future<std::shared_ptr<DiskDocument>> reading);
    void ShowDirectory(std::size_t node);
    void GoUp();
    void OpenEntry(const QModelIndex &tableIndex);
    void ExtractSelectedTo(const QString &folder);
    void AddFiles(const QStringList &paths);
    void MakeFolder(const QString &name);
    void DeleteSelected();
    // The entry at the table's current row renamed, or given what its
    // Properties dialog was left holding.
    void RenameCurrent(const QString &newName);
    void ChangeCurrent(const EntryProperties &properties);
    void CreateImage(const NewImageChoice &choice);
    void CheckImage();

    const DiskDocument *Document() const { return document_.get(); }
    std::size_t CurrentDirectory() const { return tableModel_.Directory(); }
    QTableView *Table() const { return ui_.entryTable; }
    QTreeView *Tree() const { return ui_.directoryTree; }
    const Ui::DiskWindow &Ui() const { return ui_; }
    // The Problems panel (hidden until asked for) and its list, made the
    // first time they are needed or once the window has first been painted.
    QDockWidget *ProblemsDock();
    QListWidget *ProblemsList();
    // The preview pane (made on first use) and the F3 action that shows it.
    PreviewPane *Preview();
    QAction *PreviewAction() const { return previewAction_; }
    // The three parts of the status bar, joined by " | ".
    QString StatusText() const;
    // The status bar's warning, whole (it is shown cut to the bar's room, whole in its tooltip).
    QString StatusWarning() const;
    bool WithBkBinHeader() const { return ui_.bkBinHeaderAction->isChecked(); }
    // A drag that started in this window (its own rows): never dropped back on
    // its table. Rows of another image's window are taken as any other files.
    bool FromThisWindow(const QObject *source) const;
    // Files extracted for a drag out of the table; the window keeps them while it is open.
    QList<QUrl> ExtractForDrag(const std::vector<std::size_t> &entries);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ConnectActions();
    // Work the user does not wait for, done once the window has first been
    // painted (or through the event loop when it is not shown).
    void AfterFirstPaint(std::function<void()> work);
    void RunAfterFirstPaint();
    template <typename Sender, typename Signal>
    void ConnectGuarded(Sender *sender, Signal signal, void (DiskWindow::*handler)());

    void OpenAsked();
    void NewImageAsked();
    void ExtractAsked();
    void AddFilesAsked();
    void NewFolderAsked();
    void RenameAsked();
    void AboutAsked();
    void PropertiesAsked();
    // The entry at the table's current row (or the first selected); nothing when none.
    std::optional<std::size_t> CurrentEntry() const;
    // After a change, the table's current row is the entry at path, when it is in the directory shown.
    void SelectEntryAt(const std::string &path);
    void UpAsked() { GoUp(); }
    void CheckAsked() { CheckImage(); }
    void BkBinHeaderToggled();

    void Reload();
    void ShowDocument(std::shared_ptr<DiskDocument> document, const std::vector<std::string> &directoryNames);
    void UpdateTitle();
    void UpdateStatus();
    void UpdateProblems();
    void MakeProblemsPanel();
    void MakePreviewAction();
    void PreviewToggled(bool shown);
    void UpdatePreview();
    void UpdateActions();
    // Why the image is only read; empty when it can be changed.
    QString ReadOnlyText() const;
    // Throws with the path and the reason when the image is only read.
    void RequireWritable() const;
    void UpdateRecentMenu();
    void RememberRecent(const QString &path);
    std::vector<std::size_t> SelectedEntries() const;
    QString CurrentDirectoryPath() const;
    // The change written in one piece; then the table shows the image as it is now.
    void ApplyChange(const std::vector<disk::EditStep> &steps, const std::vector<QString> &stepNames,
                     QStringList refusals, disk::EditSteps together = disk::EditSteps::EachOnItsOwn);
    void OpenDroppedImages(const QList<QUrl> &urls);

    Ui::DiskWindow ui_;
    std::shared_ptr<DiskWindowQuestions> questions_;
    std::shared_ptr<DiskDocument> document_;
    DiskTreeModel treeModel_;
    DiskTableModel tableModel_;
    DirectoriesFirstProxy sortedTable_;
    QLabel *systemLabel_ = nullptr;
    QLabel *freeLabel_ = nullptr;
    QLabel *entriesLabel_ = nullptr;
    ElidedLabel *warningLabel_ = nullptr; // why the image is only read, cut to the room the bar has
    QDockWidget *problemsDock_ = nullptr;
    QListWidget *problemsList_ = nullptr;
    QAction *previewAction_ = nullptr;
    QDockWidget *previewDock_ = nullptr;
    PreviewPane *previewPane_ = nullptr;
    std::unique_ptr<QTemporaryDir> dragFolder_;
    int drags_ = 0;
    QString lastFolder_;
    bool painted_ = false;
    std::vector<std::function<void()>> afterFirstPaint_;
};

// The image at path, made absolute, read whole and checked; throws with the
// reason. Runs on any thread.
std::shared_ptr<DiskDocument> ReadImageDocument(const QString &path);

// The local files among dropped URLs, as paths.
QStringList LocalFiles(const QList<QUrl> &urls);

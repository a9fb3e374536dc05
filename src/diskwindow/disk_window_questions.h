#pragma once

// Every question the disk window asks the user, in one place: the window
// program asks through Qt's dialogs, and the tests answer from a script.

#include "disk_image.h"
#include "disk_systems.h"
#include "entry_properties_dialog.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

// What to do with a file already at an extracted file's name.
enum class ExistingFileAnswer { Replace, Skip, ReplaceAll, Cancel };

struct NewImageChoice {
    const disk::DiskSystem *system = nullptr; // a writable one
    std::size_t imageSize = disk::kImageSize800;
    QString path;
    QString label; // where the system keeps one; empty for none
};

class DiskWindowQuestions {
public:
    virtual ~DiskWindowQuestions() = default;
    // Empty when the user cancels.
    virtual QString ImageToOpen(QWidget *parent, const QString &folder) = 0;
    virtual std::optional<NewImageChoice> NewImage(QWidget *parent, const QString &folder) = 0;
    virtual QString ExtractionFolder(QWidget *parent, const QString &folder) = 0;
    virtual QStringList FilesToAdd(QWidget *parent, const QString &folder) = 0;
    // The load address of the plain file named; nothing when the user
    // cancels, which gives up the whole addition.
    virtual std::optional<std::uint16_t> LoadAddress(QWidget *parent, const QString &fileName,
                                                     std::uint16_t suggested) = 0;
    // Whether the address just given serves the other plain files of the same drop.
    virtual bool SameAddressForTheRest(QWidget *parent, const QString &address, int others) = 0;
    virtual std::optional<QString> NewFolderName(QWidget *parent) = 0;
    virtual bool ConfirmDelete(QWidget *parent, const QStringList &names) = 0;
    // The program's name, version and licence, in a box of its own.
    virtual void ShowAbout(QWidget *parent, const QString &text) = 0;
    // The entry's new name; nothing when the user cancels.
    virtual std::optional<QString> NewName(QWidget *parent, const QString &current) = 0;
    // The entry's properties as the user leaves them; nothing when cancelled.
    virtual std::optional<EntryProperties> EditProperties(QWidget *parent, const EntryProperties &current) = 0;
    // The deletion takes protected files (found: "USER holds 6 protected
    // files", a line each): true to delete them too, false to cancel it all.
    virtual bool DeleteProtectedToo(QWidget *parent, const QStringList &found) = 0;
    // A file is at the name an extracted file gets (path); othersLeft more
    // such files are still to be asked about after it.
    virtual ExistingFileAnswer ReplaceExisting(QWidget *parent, const QString &path, int othersLeft) = 0;
};

// The questions as dialogs.
class DialogQuestions : public DiskWindowQuestions {
    Q_DECLARE_TR_FUNCTIONS(DialogQuestions)
public:
    QString ImageToOpen(QWidget *parent, const QString &folder) override;
    std::optional<NewImageChoice> NewImage(QWidget *parent, const QString &folder) override;
    QString ExtractionFolder(QWidget *parent, const QString &folder) override;
    QStringList FilesToAdd(QWidget *parent, const QString &folder) override;
    std::optional<std::uint16_t> LoadAddress(QWidget *parent, const QString &fileName,
                                             std::uint16_t suggested) override;
    bool SameAddressForTheRest(QWidget *parent, const QString &address, int others) override;
    std::optional<QString> NewFolderName(QWidget *parent) override;
    bool ConfirmDelete(QWidget *parent, const QStringList &names) override;
    void ShowAbout(QWidget *parent, const QString &text) override;
    std::optional<QString> NewName(QWidget *parent, const QString &current) override;
    std::optional<EntryProperties> EditProperties(QWidget *parent, const EntryProperties &current) override;
    bool DeleteProtectedToo(QWidget *parent, const QStringList &found) override;
    ExistingFileAnswer ReplaceExisting(QWidget *parent, const QString &path, int othersLeft) override;

private:
    static QString ImageFilter();
};

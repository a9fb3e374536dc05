#pragma once

// The table of one directory of the image: name, size, octal load address,
// blocks, flags. Rows carry their catalogue entry, and the values sorting
// needs; dragging rows out hands the file manager the extracted files.

#include "disk_document.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class DiskTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, SizeColumn, AddressColumn, BlocksColumn, FlagsColumn, ColumnCount };
    enum Role {
        EntryRole = Qt::UserRole,  // the catalogue entry's position
        SortRole,                  // the value the column sorts by
        IsDirectoryRole,
    };
    // Extracts the entries for a drag out of the window and gives their files' URLs.
    using DragExtractor = std::function<QList<QUrl>(const std::vector<std::size_t> &entries)>;

    explicit DiskTableModel(QObject *parent = nullptr);

    // Shows the directory node of the document; nullptr shows nothing.
    void ShowDirectory(std::shared_ptr<const DiskDocument> document, std::size_t node);
    std::size_t Directory() const { return node_; }
    const DiskDocument *Document() const { return document_.get(); }
    std::size_t EntryAt(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    void SetDragExtractor(DragExtractor extractor) { dragExtractor_ = std::move(extractor); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    QVariant DisplayValue(const disk::DiskEntry &entry, int column) const;
    QVariant SortValue(const disk::DiskEntry &entry, int column) const;

    std::shared_ptr<const DiskDocument> document_;
    std::size_t node_ = DiskTree::kTop;
    std::vector<std::size_t> rows_;
    DragExtractor dragExtractor_;
    QIcon directoryIcon_;
    QIcon fileIcon_;
};

// The flags as the table shows them: "protected", "hidden", joined by ", ".
QString EntryFlagsText(const disk::DiskEntry &entry);

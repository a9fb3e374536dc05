#include "disk_table_model.h"

#include "octal_text.h"

#include "built_in_icons.h"

#include <QApplication>
#include <QMimeData>
#include <QStyle>

#include <set>

DiskTableModel::DiskTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , directoryIcon_(BuiltInIcon("dirclosed"))
    , fileIcon_(BuiltInIcon("file"))
{
}

void DiskTableModel::ShowDirectory(std::shared_ptr<const DiskDocument> document, std::size_t node)
{
    beginResetModel();
    document_ = std::move(document);
    node_ = node;
    rows_.clear();
    if (document_)
        rows_ = document_->Tree().At(node).entries;
    endResetModel();
}

int DiskTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DiskTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DiskTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const std::size_t entryIndex = rows_[static_cast<std::size_t>(index.row())];
    const disk::DiskEntry &entry = document_->Catalogue().entries[entryIndex];
    const bool directory = entry.type == disk::EntryType::Directory;
    switch (role) {
    case Qt::DisplayRole:
        return DisplayValue(entry, index.column());
    case Qt::DecorationRole:
        if (index.column() != NameColumn)
            return {};
        return directory ? directoryIcon_ : fileIcon_;
    case Qt::TextAlignmentRole:
        if (index.column() == NameColumn || index.column() == FlagsColumn)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case EntryRole:
        return QVariant::fromValue(static_cast<qulonglong>(entryIndex));
    case SortRole:
        return SortValue(entry, index.column());
    case IsDirectoryRole:
        return directory;
    default:
        return {};
    }
}

QVariant DiskTableModel::DisplayValue(const disk::DiskEntry &entry, int column) const
{
    const bool directory = entry.type == disk::EntryType::Directory;
    switch (column) {
    case NameColumn:
        // A reader keeps the names only where a name holds '/'; otherwise the path's last part is the name.
        return QString::fromStdString(entry.names.empty() ? entry.path.substr(entry.path.rfind('/') + 1)
                                                          : entry.names.back());
    case SizeColumn:
        return directory ? QVariant() : QVariant(static_cast<qulonglong>(entry.size));
    case AddressColumn:
        if (directory || !entry.address)
            return {};
        return QString::fromStdString(OctalDisplay(*entry.address));
    case BlocksColumn:
        return directory ? QVariant() : QVariant(static_cast<qulonglong>(entry.blocks));
    case FlagsColumn:
        return EntryFlagsText(entry);
    default:
        return {};
    }
}

QVariant DiskTableModel::SortValue(const disk::DiskEntry &entry, int column) const
{
    switch (column) {
    case NameColumn:
        return DisplayValue(entry, column);
    case SizeColumn:
        return static_cast<qulonglong>(entry.size);
    case AddressColumn:
        // Files without an address sort before every address.
        return entry.address ? static_cast<qlonglong>(*entry.address) : -1LL;
    case BlocksColumn:
        return static_cast<qulonglong>(entry.blocks);
    case FlagsColumn:
        return EntryFlagsText(entry);
    default:
        return {};
    }
}

QVariant DiskTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return tr("Name");
    case SizeColumn:
        return tr("Size");
    case AddressColumn:
        return tr("Address");
    case BlocksColumn:
        return tr("Blocks");
    case FlagsColumn:
        return tr("Flags");
    default:
        return {};
    }
}

Qt::ItemFlags DiskTableModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList DiskTableModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *DiskTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (!dragExtractor_)
        return nullptr;
    // A selected row arrives once for each of its columns.
    std::set<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && index.model() == this)
            rows.insert(index.row());
    }
    std::vector<std::size_t> entries;
    for (const int row : rows)
        entries.push_back(EntryAt(row));
    const QList<QUrl> urls = dragExtractor_(entries);
    if (urls.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions DiskTableModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

QString EntryFlagsText(const disk::DiskEntry &entry)
{
    QStringList flags;
    if (entry.isProtected)
        flags << DiskTableModel::tr("protected");
    if (entry.hidden)
        flags << DiskTableModel::tr("hidden");
    return flags.join(QStringLiteral(", "));
}

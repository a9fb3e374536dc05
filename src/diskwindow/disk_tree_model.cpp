#include "disk_tree_model.h"

#include "built_in_icons.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

// Each index carries its tree node as internalId; the root node 0 is the one
// top-level row.

DiskTreeModel::DiskTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , diskIcon_(BuiltInIcon("floppy"))
    , directoryIcon_(BuiltInIcon("dirclosed"))
{
}

void DiskTreeModel::ShowDocument(std::shared_ptr<const DiskDocument> document, const QString &rootName)
{
    beginResetModel();
    document_ = std::move(document);
    rootName_ = rootName;
    endResetModel();
}

QModelIndex DiskTreeModel::IndexOfNode(std::size_t node) const
{
    if (!document_ || node >= document_->Tree().NodeCount())
        return {};
    const std::optional<std::size_t> parent = document_->Tree().At(node).parent;
    if (!parent)
        return createIndex(0, 0, quintptr{DiskTree::kTop});
    const std::vector<std::size_t> &siblings = document_->Tree().At(*parent).directories;
    const auto row = std::find(siblings.begin(), siblings.end(), node) - siblings.begin();
    return createIndex(static_cast<int>(row), 0, static_cast<quintptr>(node));
}

std::size_t DiskTreeModel::NodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<std::size_t>(index.internalId()) : DiskTree::kTop;
}

QModelIndex DiskTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr{DiskTree::kTop});
    const std::size_t child = document_->Tree().At(NodeOf(parent)).directories[static_cast<std::size_t>(row)];
    return createIndex(row, column, static_cast<quintptr>(child));
}

QModelIndex DiskTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !document_)
        return {};
    const std::optional<std::size_t> parent = document_->Tree().At(NodeOf(child)).parent;
    return parent ? IndexOfNode(*parent) : QModelIndex();
}

int DiskTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!document_ || parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return 1;
    return static_cast<int>(document_->Tree().At(NodeOf(parent)).directories.size());
}

int DiskTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// "3: ANDOS 3.30, 819 KB", with a lock when the table protects it, and
// what keeps it from being read.
QString DiskTreeModel::LogicalDiskLabel(std::size_t logical) const
{
    const disk::HardDiskView &view = *document_->HardDisk();
    const disk::LogicalDiskPlace &place = view.disks[logical];
    const QString system = view.systemNames[logical] ? QString::fromStdString(*view.systemNames[logical])
                           : place.readable == 0      ? tr("past the end of the image")
                                                      : tr("no known system");
    QString label = tr("%1: %2, %3 KB").arg(place.entry.number).arg(system).arg(place.size / 1024);
    if (place.Cut() && place.readable > 0)
        label += tr(", cut short");
    if (place.entry.writeProtected)
        label += QStringLiteral(" \U0001F512");
    return label;
}

QVariant DiskTreeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::size_t node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole: {
        if (const std::optional<std::size_t> logical = document_->LogicalDiskOfNode(node))
            return LogicalDiskLabel(*logical);
        const DiskTree::Node &treeNode = document_->Tree().At(node);
        return treeNode.names.empty() ? rootName_ : QString::fromStdString(treeNode.names.back());
    }
    case Qt::DecorationRole:
        return node == DiskTree::kTop || document_->LogicalDiskOfNode(node) ? diskIcon_ : directoryIcon_;
    case NodeRole:
        return QVariant::fromValue(static_cast<qulonglong>(node));
    default:
        return {};
    }
}

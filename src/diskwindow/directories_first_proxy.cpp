#include "directories_first_proxy.h"

#include "disk_table_model.h"

DirectoriesFirstProxy::DirectoriesFirstProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(DiskTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

bool DirectoriesFirstProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const bool leftDirectory = left.data(DiskTableModel::IsDirectoryRole).toBool();
    const bool rightDirectory = right.data(DiskTableModel::IsDirectoryRole).toBool();
    if (leftDirectory != rightDirectory) {
        // The view reverses this answer for a descending order.
        return leftDirectory != (sortOrder() == Qt::DescendingOrder);
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

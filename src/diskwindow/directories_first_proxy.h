#pragma once

// Sorting of the directory table as file managers sort: by the column's
// value, directories always above files, whichever the order.

#include <QSortFilterProxyModel>

class DirectoriesFirstProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DirectoriesFirstProxy(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

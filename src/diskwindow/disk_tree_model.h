#pragma once

// The tree of the image's directories, the image itself at its root.

#include "disk_document.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <memory>

class DiskTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { NodeRole = Qt::UserRole };

    explicit DiskTreeModel(QObject *parent = nullptr);

    // Shows the document's directories under rootName; nullptr shows nothing.
    void ShowDocument(std::shared_ptr<const DiskDocument> document, const QString &rootName);
    QModelIndex IndexOfNode(std::size_t node) const;
    std::size_t NodeOf(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString LogicalDiskLabel(std::size_t logical) const;

    std::shared_ptr<const DiskDocument> document_;
    QString rootName_;
    QIcon diskIcon_;
    QIcon directoryIcon_;
};

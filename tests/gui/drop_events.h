#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <string>
#include <vector>

struct DropResult {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// Drags mimeData over the widget and drops it there, as a file manager does:
// an enter, a move, then the drop, each a real event sent to the widget.
inline DropResult DragAndDrop(QWidget &target, const QMimeData &mimeData)
{
    const QPoint position(target.width() / 2, target.height() / 2);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    DropResult result;
    QDragEnterEvent enter(position, offered, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    result.enterAccepted = enter.isAccepted();
    if (!result.enterAccepted)
        return result;
    QDragMoveEvent move(position, offered, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
    QDropEvent drop(QPointF(position), offered, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    result.dropAccepted = drop.isAccepted();
    result.dropAction = drop.dropAction();
    return result;
}

// The file URL of a path given as the system's bytes, percent-encoded as a
// file manager writes it, whether or not the bytes are valid UTF-8.
inline QUrl FileUrl(const std::string &path)
{
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

inline DropResult DropFiles(QWidget &target, const std::vector<std::string> &paths)
{
    QList<QUrl> urls;
    for (const std::string &path : paths)
        urls.append(FileUrl(path));
    QMimeData mimeData;
    mimeData.setUrls(urls);
    return DragAndDrop(target, mimeData);
}

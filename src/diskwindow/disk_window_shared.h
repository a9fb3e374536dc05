#pragma once

// What the disk window's units share: paths between Qt and the core, and
// the one way a handler gives up (an exception the guard shows in the error box).

#include <QDir>
#include <QFile>
#include <QList>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <stdexcept>
#include <string>

#include "disk_window.h" // LocalFiles

namespace disk_window {

// Paths reach the core as the system's bytes, whatever their encoding.
inline std::string SystemPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

inline QString ShownPath(const std::string &path)
{
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path)));
}

[[noreturn]] inline void Fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

inline bool CarriesLocalFiles(const QMimeData *data)
{
    return data && !LocalFiles(data->urls()).isEmpty();
}

} // namespace disk_window

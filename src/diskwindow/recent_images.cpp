#include "recent_images.h"

#include <QSettings>

namespace {

const QString kKey = QStringLiteral("recentImages");

} // namespace

QStringList RecentImages::List()
{
    return QSettings().value(kKey).toStringList();
}

void RecentImages::Add(const QString &path)
{
    QStringList paths = List();
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > kKept)
        paths.removeLast();
    QSettings().setValue(kKey, paths);
}

#include "built_in_icons.h"

#include <QFile>

QIcon BuiltInIcon(const char *name)
{
    QIcon icon;
    for (const int size : {16, 32, 128}) {
        const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                 .arg(QLatin1String(name))
                                 .arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

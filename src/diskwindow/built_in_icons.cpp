#include "built_in_icons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

#include <array>
#include <utility>

namespace {

constexpr std::array<int, 3> kSizes = {16, 32, 128};

// Reads the file of one size only when the picture is first drawn at that
// size: decoding all three at once, the 128-pixel one above all, cost the
// window's start more than painting the rows that show them.
class BuiltInIconEngine final : public QIconEngine {
public:
    explicit BuiltInIconEngine(QString name)
        : name_(std::move(name))
    {
    }

    QIconEngine *clone() const override { return new BuiltInIconEngine(name_); }
    QString key() const override { return QStringLiteral("BuiltInIconEngine"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : kSizes)
            sizes << QSize(size, size);
        return sizes;
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return FileFor(size).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return FileFor(size * scale).pixmap(size, scale, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        FileFor(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    // The picture of the smallest size that covers the pixels asked for, or
    // the largest; read the first time it is needed.
    QIcon &FileFor(const QSize &pixels)
    {
        std::size_t chosen = 0;
        while (chosen + 1 < kSizes.size() && kSizes[chosen] < std::max(pixels.width(), pixels.height()))
            ++chosen;
        QIcon &file = files_[chosen];
        if (file.isNull()) {
            const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                     .arg(name_)
                                     .arg(kSizes[chosen]);
            if (QFile::exists(path))
                file.addFile(path, QSize(kSizes[chosen], kSizes[chosen]));
        }
        return file;
    }

    QString name_;
    std::array<QIcon, kSizes.size()> files_;
};

} // namespace

QIcon BuiltInIcon(const char *name)
{
    return QIcon(new BuiltInIconEngine(QLatin1String(name)));
}

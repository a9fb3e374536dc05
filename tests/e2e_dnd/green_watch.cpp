// Watches a window on the X display and prints, every 40 ms, how many of its
// pixels have the progress bar's colour (rgb 0, 128, 0): one line
// "milliseconds count" per sample. Usage: green_watch WINDOW-ID MILLISECONDS
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

int CountBarPixels(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(line[x]) < 16 && qAbs(qGreen(line[x]) - 128) < 16 && qBlue(line[x]) < 16)
                ++count;
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const WId window = QString::fromLatin1(argv[1]).toULongLong();
    const qint64 duration = QString::fromLatin1(argv[2]).toLongLong();
    QScreen *screen = QGuiApplication::primaryScreen();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < duration) {
        const qint64 at = clock.elapsed();
        std::printf("%lld %d\n", static_cast<long long>(at), CountBarPixels(screen->grabWindow(window).toImage()));
        std::fflush(stdout);
        QThread::msleep(40);
    }
    return 0;
}

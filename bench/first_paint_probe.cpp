// Starts a window program again and again on the X display and measures, each
// time, how long it takes until its first painted pixels show on the screen
// (a rectangle of the black root window stops being all black), and the
// program's peak memory once it is up.
// Usage: first_paint_probe RUNS X Y WIDTH HEIGHT PROGRAM [ARGUMENT...]
// Prints one line per run: "milliseconds peak-KiB", the milliseconds to a
// tenth. With FIRST_PAINT_PROBE_SHOTS set to a folder, the whole screen is
// saved there for each run (run-N.png) just after the first pixels are seen,
// to check what the first paint held.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

bool AllBlack(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0)
                return false;
    }
    return true;
}

// The high-water mark of the resident set of a running process, in KiB.
long PeakKib(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7)
        return 2;
    const int runs = args[1].toInt();
    const QRect area(args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
    QScreen *screen = QGuiApplication::primaryScreen();
    auto grab = [&] { return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage(); };
    const QString shots = qEnvironmentVariable("FIRST_PAINT_PROBE_SHOTS");

    for (int run = 0; run < runs; ++run) {
        while (!AllBlack(grab()))
            QThread::msleep(20); // the previous window is still going
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        program.start(args[6], args.mid(7));
        double paintedAfter = -1;
        while (clock.elapsed() < 20000) {
            if (!AllBlack(grab())) {
                paintedAfter = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                if (!shots.isEmpty())
                    screen->grabWindow(0).save(QStringLiteral("%1/run-%2.png").arg(shots).arg(run + 1));
                break;
            }
            // A look at the screen keeps the X server busy, and the program
            // measured needs it too: a pause between looks keeps the probe's
            // own load small, at the price of up to a millisecond late.
            QThread::usleep(1000);
        }
        QThread::msleep(300); // settled
        std::printf("%.1f %ld\n", paintedAfter, PeakKib(program.processId()));
        std::fflush(stdout);
        program.kill();
        program.waitForFinished();
    }
    return 0;
}

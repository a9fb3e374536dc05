// A small window that starts a real drag of the files named on its command
// line (as text/uri-list) when the mouse is pressed on it and moved. It ends
// a few seconds after the drop: status 0 when the target took the files as a copy.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

class DragSource : public QLabel {
public:
    explicit DragSource(const QList<QUrl> &urls)
        : QLabel(QStringLiteral("drag me"))
        , urls_(urls)
    {
        setWindowTitle(QStringLiteral("Drag source"));
        setAlignment(Qt::AlignCenter);
        resize(200, 120);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { pressedAt_ = event->position().toPoint(); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (started_ || !(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        started_ = true;
        auto *data = new QMimeData;
        data->setUrls(urls_);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("drop action: %d\n", static_cast<int>(action));
        std::fflush(stdout);
        // The target fetches the dropped data after the drag has ended here,
        // so the source has to stay a while to hand it over.
        QTimer::singleShot(3000, this, [action] { QApplication::exit(action == Qt::CopyAction ? 0 : 1); });
    }

private:
    QList<QUrl> urls_;
    QPoint pressedAt_;
    bool started_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The URLs are made from the paths' bytes, as a file manager does, so a
    // name that is not valid UTF-8 travels percent-encoded.
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls.append(QUrl::fromEncoded("file://" + QByteArray(argv[i]).toPercentEncoding("/")));
    DragSource source(urls);
    source.move(600, 500);
    source.show();
    QTimer::singleShot(60000, &app, [] { QApplication::exit(2); }); // no drag came
    return app.exec();
}

#include "Unit1.h"

#include "Unit2.h"
#include "Unit6.h"
#include "application.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QUrl>

TForm1 *Form1 = nullptr;

namespace {

constexpr int kTickInterval = 600; // milliseconds

// The local path a file URL names, as the bytes the system knows it by.
std::string LocalPathBytes(const QUrl &url)
{
#ifdef _WIN32
    // Windows names are UTF-16, which UTF-8 carries whole.
    return QDir::toNativeSeparators(url.toLocalFile()).toStdString();
#else
    // Taken from the URL's percent-encoded form, so that a name that is not
    // valid UTF-8 keeps its bytes instead of turning into replacement characters.
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // A host names a shared folder, written //host/path as QUrl::toLocalFile() does.
    const QString host = url.host(QUrl::FullyEncoded);
    if (!host.isEmpty())
        path.prepend("//" + host.toLatin1());
    return path.toStdString();
#endif
}

// The full native paths of the local files among dropped URLs, in drop order.
std::vector<std::string> LocalFilePaths(const QMimeData *mimeData)
{
    std::vector<std::string> paths;
    if (!mimeData || !mimeData->hasUrls())
        return paths;
    for (const QUrl &url : mimeData->urls()) {
        if (url.isLocalFile())
            paths.push_back(LocalPathBytes(url));
    }
    return paths;
}

// A drop is taken as a copy whatever the source proposed, so that no file
// manager ever deletes the files it handed over.
void AcceptAsCopy(QDropEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MakeSmoothAndGreen(QProgressBar *bar)
{
    bar->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid palette(mid); background: palette(base); }"
                                      "QProgressBar::chunk { background-color: rgb(0, 128, 0); }"));
}

} // namespace

TForm1::TForm1(std::vector<std::string> arguments, QWidget *parent)
    : QWidget(parent)
    , arguments_(std::move(arguments))
{
    Form1 = this;
    ui.setupUi(this);
    ui.Label1->adjustSize(); // the label is sized to its text
    progressBar1_.emplace(ui.ProgressBar1);
    // Fixed size and position, a close button and no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    move(327, 173);

    Timer1.setInterval(kTickInterval);
    // A coarse timer may fire a little early; a file starts no earlier than a
    // full interval after the last one.
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, [this] { RunGuarded([this] { Timer1Timer(); }); });
    connect(ui.Button1, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button1Click(); }); });
    SetWindowSide(&windowSide_);

    RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    RunGuarded([this] { FormDestroy(); });
    SetWindowSide(nullptr);
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate()
{
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Tresmolvadin ") + QString::fromUtf8(VersionText));
    MakeSmoothAndGreen(ui.ProgressBar1);
    progressBar1_->SetPosition(0);
    progressBar1_->SetMax(0);
    InputPath.clear();
    TakeInArguments();
    Timer1.start();
}

void TForm1::FormDestroy()
{
    setAcceptDrops(false);
    Timer1.stop();
}

void TForm1::TakeInArguments()
{
    if (arguments_.empty())
        return;
    pendingFiles_.insert(pendingFiles_.end(), arguments_.begin(), arguments_.end());
    progressBar1_->SetMax(PendingCount());
    progressBar1_->SetPosition(progressBar1_->Max());
}

void TForm1::Button1Click()
{
    ShowAboutWindow();
}

void TForm1::Timer1Timer()
{
    Timer1.stop();
    // A tick that comes while a file is still being handled (its question or
    // its error box is open) leaves everything, the timer included, to the
    // tick that handles it: ProcessFile must not be entered again.
    if (tickRunning_ || ProcessFileRunning())
        return;
    if (pendingFiles_.empty()) {
        progressBar1_->SetPosition(0);
        progressBar1_->SetMax(0);
        Timer1.start();
        return;
    }
    InputPath = std::move(pendingFiles_.front());
    pendingFiles_.pop_front();
    {
        const QScopedValueRollback<bool> running(tickRunning_, true);
        // A file that fails is reported and dropped; the queue goes on.
        try {
            ProcessFile();
        } catch (...) {
            ShowCurrentException();
        }
    }
    if (PendingCount() == 0)
        progressBar1_->SetMax(0);
    progressBar1_->SetPosition(PendingCount());
    Timer1.start();
}

void TForm1::WMDropFiles(const std::vector<std::string> &paths)
{
    Timer1.stop();
    pendingFiles_.insert(pendingFiles_.end(), paths.begin(), paths.end());
    const int dropped = static_cast<int>(paths.size());
    if (progressBar1_->Max() != 0) {
        progressBar1_->SetMax(progressBar1_->Max() + dropped);
        progressBar1_->SetPosition(progressBar1_->Position() + dropped);
    } else {
        progressBar1_->SetMax(PendingCount());
        progressBar1_->SetPosition(PendingCount());
    }
    BringApplicationToFront(this);
    Timer1.start();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (LocalFilePaths(event->mimeData()).empty())
        event->ignore();
    else
        AcceptAsCopy(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    if (LocalFilePaths(event->mimeData()).empty())
        event->ignore();
    else
        AcceptAsCopy(event);
}

void TForm1::dropEvent(QDropEvent *event)
{
    const std::vector<std::string> paths = LocalFilePaths(event->mimeData());
    if (paths.empty()) {
        event->ignore();
        return;
    }
    AcceptAsCopy(event);
    RunGuarded([this, &paths] { WMDropFiles(paths); });
}

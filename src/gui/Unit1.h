#pragma once

// The main window: the mode buttons, the log list, the progress bar, and the
// work queue of input paths that the timer hands to ProcessFile one by one.

#include "clipped_progress_bar.h"
#include "main_window_side.h"
#include "ui_Form1.h"
#include "version.h"

#include <QTimer>
#include <QWidget>

#include <deque>
#include <optional>
#include <string>
#include <vector>

// The version shown after the program's name in the caption.
inline constexpr const char *VersionText = kProductVersion;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // arguments: the input paths given on the command line (without the
    // program's own path), as the system's bytes; they are queued while the
    // window is created.
    explicit TForm1(std::vector<std::string> arguments = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    Ui::Form1 ui;
    // Paces the queue: one file per tick, a full interval after the last one was done.
    QTimer Timer1;

    void Button1Click();
    void Timer1Timer();
    // Queues the dropped paths in order and brings the window to the front.
    void WMDropFiles(const std::vector<std::string> &paths);

    // The queued paths, first to be processed first.
    const std::deque<std::string> &PendingFiles() const { return pendingFiles_; }
    int PendingCount() const { return static_cast<int>(pendingFiles_.size()); }
    const ClippedProgressBar &ProgressBar1() const { return *progressBar1_; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void TakeInArguments();

    std::vector<std::string> arguments_;
    std::deque<std::string> pendingFiles_;
    std::optional<ClippedProgressBar> progressBar1_;
    MainWindowSide windowSide_;
    // True while a tick handles its file, error box included.
    bool tickRunning_ = false;
};

// The one main window; the dialogs centre themselves over it and repaint it.
extern TForm1 *Form1;

#pragma once

class QProgressBar;

// The main window's progress bar as the work queue uses it: the minimum stays
// 0, and a Position outside 0..Max is clipped into that range, both on screen
// and as read back. (QProgressBar itself ignores an out-of-range value and
// shows a busy animation for an empty range.)
class ClippedProgressBar {
public:
    explicit ClippedProgressBar(QProgressBar *bar);

    int Max() const { return max_; }
    int Position() const { return position_; }
    // A negative maximum is taken as 0; a Position beyond the new Max follows it down.
    void SetMax(int max);
    void SetPosition(int position);

private:
    void Show();

    QProgressBar *bar_;
    int max_ = 0;
    int position_ = 0;
};

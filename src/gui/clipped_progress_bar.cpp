#include "clipped_progress_bar.h"

#include <QProgressBar>

#include <algorithm>

ClippedProgressBar::ClippedProgressBar(QProgressBar *bar)
    : bar_(bar)
{
    Show();
}

void ClippedProgressBar::SetMax(int max)
{
    max_ = std::max(max, 0);
    position_ = std::min(position_, max_);
    Show();
}

void ClippedProgressBar::SetPosition(int position)
{
    position_ = std::clamp(position, 0, max_);
    Show();
}

void ClippedProgressBar::Show()
{
    // An empty range (0 of 0) is drawn as an empty bar: range 0..1 at 0.
    bar_->setRange(0, std::max(max_, 1));
    bar_->setValue(position_);
}

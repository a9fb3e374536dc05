#pragma once

#include <QFont>

class QLabel;
class QString;

// The windows are laid out for narrow faces (Tahoma, Consolas). Where a wider
// face stands in for them, the font is narrowed, never enlarged, so that the
// designed texts still fit their designed boxes.

// font narrowed just enough for text to take at most width pixels.
QFont NarrowedToFit(QFont font, const QString &text, int width);

// Narrows the label's font so that its whole text shows within its width.
void FitLabelText(QLabel &label);

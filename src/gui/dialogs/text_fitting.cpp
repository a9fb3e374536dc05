#include "text_fitting.h"

#include <QFontMetrics>
#include <QLabel>

namespace {
// Narrower than this is no longer readable; the text is clipped instead.
constexpr int kNarrowestStretch = 60;
} // namespace

QFont NarrowedToFit(QFont font, const QString &text, int width)
{
    for (int stretch = QFont::Unstretched; stretch >= kNarrowestStretch; --stretch) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

void FitLabelText(QLabel &label)
{
    label.setFont(NarrowedToFit(label.font(), label.text(), label.width()));
}

#include "text_fitting.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

QFont TestFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

int Advance(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

TEST(NarrowedToFit, FittingTextKeepsItsWidth)
{
    const QString text = QStringLiteral("Файл существует. Перезаписать?");
    const QFont fitted = NarrowedToFit(TestFont(), text, Advance(TestFont(), text));
    EXPECT_EQ(fitted.stretch(), QFont::Unstretched);
}

TEST(NarrowedToFit, WideTextIsNarrowedJustEnough)
{
    const QString text = QStringLiteral("Введите адрес BIN файла (восьмеричный)");
    const int width = Advance(TestFont(), text) * 85 / 100;
    const QFont fitted = NarrowedToFit(TestFont(), text, width);
    EXPECT_LT(fitted.stretch(), QFont::Unstretched);
    EXPECT_LE(Advance(fitted, text), width);
    QFont oneStepWider = fitted;
    oneStepWider.setStretch(fitted.stretch() + 1);
    EXPECT_GT(Advance(oneStepWider, text), width) << "narrowed more than needed";
}

TEST(NarrowedToFit, StopsAtTheNarrowestReadableFace)
{
    const QFont fitted = NarrowedToFit(TestFont(), QStringLiteral("Закрыть"), 5);
    EXPECT_EQ(fitted.stretch(), 60);
}

} // namespace

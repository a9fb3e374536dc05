// Qt's own texts appear in Russian, like the rest of the window.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(QtTexts, AddressFieldContextMenuIsRussian)
{
    QLineEdit field(QStringLiteral("1000"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    const QRegularExpression cyrillicLetter(QStringLiteral("[А-Яа-яЁё]"));
    int texts = 0;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        ++texts;
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
        EXPECT_TRUE(text.contains(cyrillicLetter)) << text.toStdString();
        EXPECT_FALSE(text.contains(latinLetter)) << text.toStdString();
    }
    EXPECT_GE(texts, 6); // undo, redo, cut, copy, paste, delete, select all
}

} // namespace

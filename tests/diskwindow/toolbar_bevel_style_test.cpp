// The window's toolbar drawn through ToolBarBevelStyle against the same
// toolbar drawn by Fusion itself: the same pixels in every area and scale.
#include "toolbar_bevel_style.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

QImage DrawnToolBar(Qt::ToolBarArea area, qreal pixelRatio, bool bevelStyle)
{
    QMainWindow window;
    window.resize(760, 300);
    auto *toolBar = new QToolBar(&window);
    window.addToolBar(area, toolBar);
    for (const char *text : {"Open Image", "Extract", "Delete"})
        toolBar->addAction(QString::fromLatin1(text));
    if (bevelStyle) {
        EXPECT_TRUE(ToolBarBevelStyle::InstallOn(toolBar, &window));
    }
    window.show();
    QImage image(toolBar->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::black);
    toolBar->render(&image);
    return image;
}

TEST(ToolBarBevelStyleTest, DrawsFusionsPixels)
{
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        GTEST_SKIP() << "the bevel is Fusion's; this platform's style is " << QApplication::style()->name().toStdString();
    for (const Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea}) {
        for (const qreal pixelRatio : {1.0, 2.0}) {
            const QImage fusion = DrawnToolBar(area, pixelRatio, false);
            ASSERT_GT(fusion.height(), 4);
            EXPECT_EQ(DrawnToolBar(area, pixelRatio, true), fusion) << "area " << area << ", ratio " << pixelRatio;
        }
    }
    // What was compared holds the bevel: at the top toolbar's right end, past
    // its buttons, the dark line above the bottom differs from the middle.
    const QImage top = DrawnToolBar(Qt::TopToolBarArea, 1.0, true);
    const int x = top.width() - 4;
    EXPECT_NE(top.pixel(x, top.height() - 2), top.pixel(x, top.height() / 2));
}

} // namespace

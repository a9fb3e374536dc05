#include "toolbar_bevel_style.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionToolBar>
#include <QToolBar>

namespace {

const QString kFusion = QStringLiteral("fusion");

// The toolbars whose bevel Fusion draws as three lines: horizontal, at the top
// of a main window, on the last (or only) row of toolbars there.
bool HasLinedBevel(const QStyleOptionToolBar &toolBar, const QWidget *widget)
{
    return widget && qobject_cast<const QMainWindow *>(widget->parentWidget())
           && toolBar.toolBarArea == Qt::TopToolBarArea && (toolBar.state & QStyle::State_Horizontal)
           && (toolBar.positionOfLine == QStyleOptionToolBar::End
               || toolBar.positionOfLine == QStyleOptionToolBar::OnlyOne);
}

} // namespace

ToolBarBevelStyle::ToolBarBevelStyle()
    : QProxyStyle(QStyleFactory::create(kFusion))
{
}

bool ToolBarBevelStyle::InstallOn(QToolBar *toolBar, QObject *owner)
{
    if (QApplication::style()->name().compare(kFusion, Qt::CaseInsensitive) != 0)
        return false;
    auto *style = new ToolBarBevelStyle;
    style->setParent(owner);
    toolBar->setStyle(style);
    return true;
}

void ToolBarBevelStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const auto *toolBar = element == CE_ToolBar ? qstyleoption_cast<const QStyleOptionToolBar *>(option) : nullptr;
    // Fusion's lines are one device pixel thick; a rectangle of one pixel is
    // that only where the painter does not scale.
    const bool unscaled = painter->deviceTransform().type() <= QTransform::TxTranslate;
    if (!toolBar || !unscaled || !HasLinedBevel(*toolBar, widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Fusion's gradient, which it draws for a toolbar in any area; the lines
    // it draws only for the top area.
    QStyleOptionToolBar background = *toolBar;
    background.toolBarArea = Qt::NoToolBarArea;
    QProxyStyle::drawControl(element, &background, painter, widget);
    // Fusion's light and dark shades: a light line at the bottom with a dark
    // one above it, which blend into the window below, and a light one at the
    // top, in Fusion's order.
    const QColor light(255, 255, 255, 90);
    const QColor dark(0, 0, 0, 60);
    const QRect area = option->rect;
    painter->fillRect(QRect(area.left(), area.bottom(), area.width(), 1), light);
    painter->fillRect(QRect(area.left(), area.bottom() - 1, area.width(), 1), dark);
    painter->fillRect(QRect(area.left(), area.top(), area.width(), 1), light);
}

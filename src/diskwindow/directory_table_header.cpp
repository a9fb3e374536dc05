#include "directory_table_header.h"

#include <QIcon>
#include <QStyleOptionHeaderV2>

DirectoryTableHeader::DirectoryTableHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // What a table gives its own horizontal header, but the highlight.
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize DirectoryTableHeader::sectionSizeFromContents(int logicalIndex) const
{
    if (!model())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QVariant sizeHint = model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    if (sizeHint.isValid())
        return sizeHint.toSize();
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    option.fontMetrics = QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : this->font());
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    option.icon = decoration.canConvert<QIcon>() ? decoration.value<QIcon>() : QIcon(decoration.value<QPixmap>());
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

#pragma once

// The directory table's column header, its labels in the regular weight.
// Qt's table header draws a label bold while the selection crosses its
// column, which with whole rows selected is whenever anything is, and so
// measures every label bold as well: loading the bold font for the five
// labels was some 3.7 million instructions of the window's start, about a
// millisecond. This header neither highlights nor measures bold; its height
// is the same.

#include <QHeaderView>

class DirectoryTableHeader : public QHeaderView {
public:
    explicit DirectoryTableHeader(QWidget *parent = nullptr);

protected:
    // As Qt's header does it, with the header's own font as it is drawn.
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

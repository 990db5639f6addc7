#pragma once

// Painting shared by the compare views: the changed ranges of a line under
// its text, and the marks of tabs, full-width spaces, line ends and the end
// of the file over it.

#include "compare/engine/linediff.h"
#include "core/editor/markglyph.h"

#include <QColor>
#include <QFont>
#include <QList>

class QPainter;
class QPlainTextEdit;
class QTextBlock;

namespace ComparePaint {

// True when index lies in range (a start of -1 counts as 0, an end of -1
// as the line end).
inline bool inRange(const LineDiff& d, int index)
{
    return index >= qMax(d.start, 0) && (d.end == -1 || index < d.end);
}

// Fills the cells of the characters of block that lie in one of ranges:
// kind 1 with deleteColour, kind 0 with insertColour. Only cells inside the
// view's width are painted.
void fillRanges(QPainter& painter, const QPlainTextEdit* view, const QTextBlock& block, const QList<LineDiff>& ranges,
    const QColor& deleteColour, const QColor& insertColour);

class Marks
{
public:
    Marks(const QFont& font, const QColor& foreColour, const QColor& ctrlColour, bool tab, bool zenspc);

    // Tab and full-width-space marks of block, then the line-end mark, or
    // the end-of-file mark when lineEnd is false and block is the last one.
    void paintBlock(QPainter& painter, const QPlainTextEdit* view, const QTextBlock& block, bool lineEnd,
        bool endOfFile);

private:
    QFont m_font;
    QFont m_small;
    TabMark m_tabMarks;
    QColor m_fore;
    QColor m_ctrl;
    bool m_tab;
    bool m_zenspc;
    int m_lift;
    int m_tabLift;
};

}  // namespace ComparePaint

/*
 * Forwards the strip's width and its painting to the editor, which is also the widget's parent.
 */
#include "core/editor/linenumberarea.h"

#include "core/editor/textedit.h"

LineNumberArea::LineNumberArea(TextEdit* editor) : QWidget(editor), editor(editor)
{
}

QSize LineNumberArea::sizeHint() const
{
    return QSize(editor->LineNumberAreaWidth(), 0);
}

void LineNumberArea::paintEvent(QPaintEvent* event)
{
    editor->PaintLineNumberArea(event);
}

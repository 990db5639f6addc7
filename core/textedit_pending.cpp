// Operations of the box selection, the extraction view and reshaping that
// the editor's own commands call. They come with those features; until then
// they change nothing, and the modes that lead to them are never entered.

#include "core/textedit.h"

void TextEdit::CopyCutVisibleLines(bool cut, bool toClipboard)
{
    Q_UNUSED(cut);
    Q_UNUSED(toClipboard);
}

void TextEdit::BoxKeyPress(QKeyEvent* event)
{
    Q_UNUSED(event);
}

void TextEdit::BoxCopyCut(bool cut)
{
    Q_UNUSED(cut);
}

void TextEdit::BoxPaste()
{
}

void TextEdit::ByReturnAuto(int width, bool rules)
{
    Q_UNUSED(width);
    Q_UNUSED(rules);
}

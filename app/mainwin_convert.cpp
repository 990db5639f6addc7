// Character conversions of the selection or the word at the cursor, and
// tab and space conversion of the whole text, on the current editor.

#include "app/mainwin.h"

#include "core/editor/textedit.h"

void MainWin::CvtUpper()
{
    RunOnEditable(&TextEdit::CvtUpper);
}

void MainWin::CvtLower()
{
    RunOnEditable(&TextEdit::CvtLower);
}

void MainWin::CvtHanToZen()
{
    RunOnEditable(&TextEdit::CvtHanToZen);
}

void MainWin::CvtZenToHan()
{
    RunOnEditable(&TextEdit::CvtZenToHan);
}

void MainWin::CvtHiragana()
{
    RunOnEditable(&TextEdit::CvtHiragana);
}

void MainWin::CvtKatakana()
{
    RunOnEditable(&TextEdit::CvtKatakana);
}

void MainWin::CvtKataHan()
{
    RunOnEditable(&TextEdit::CvtKataHan);
}

void MainWin::CvtKataZen()
{
    RunOnEditable(&TextEdit::CvtKataZen);
}

void MainWin::TabToSpc()
{
    RunOnEditable(&TextEdit::TabToSpc);
}

void MainWin::SpcToTab()
{
    RunOnEditable(&TextEdit::SpcToTab);
}

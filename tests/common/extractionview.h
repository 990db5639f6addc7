#pragma once

// The extraction view as the window tests meet it: a text whose "keyword"
// lines are 3, 4 and 6 (two shown lines one under the other), shown with F11
// in the shown window, and the lines an editor shows or hides.

#include "app/mainwin.h"
#include "core/editor/textedit.h"
#include "search/lineinputwidget.h"

#include <QStringList>
#include <QTextBlock>
#include <QtTest>

namespace ExtractionView {

inline QString text()
{
    return QStringLiteral("other a\nother b\nkeyword c\nkeyword d\nother e\nkeyword f\nother g");
}

// The lines of text() that the view hides.
inline QStringList hidden()
{
    return {"other a", "other b", "other e", "other g"};
}

// The texts of the lines the editor shows, or of those it hides.
inline QStringList lines(const TextEdit* editor, bool shown)
{
    QStringList texts;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        if (block.isVisible() == shown)
            texts << block.text();
    }
    return texts;
}

// Presses F11 (which the window's key file must assign to the extraction
// command) in the editor of the shown window, with "keyword" to find;
// whether the view came.
inline bool show(MainWin* win, TextEdit* editor)
{
    win->GetKeywordWidget(1)->setText(QStringLiteral("keyword"));
    editor->setFocus();
    if (!QTest::qWaitFor([editor] { return editor->hasFocus(); }))
        return false;
    QTest::keyClick(editor, Qt::Key_F11);
    return editor->IsExtractionView() && lines(editor, false) == hidden();
}

}  // namespace ExtractionView

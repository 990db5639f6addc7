// The find commands: one search routine for the three keyword bars, the
// keyword take, the keyword history bookkeeping, the extraction view and the
// find bar command.

#include "app/mainwin.h"

#include "app/tavsingleton.h"
#include "core/editor/textedit.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "core/text/findpattern.h"
#include "search/currentsearch.h"
#include "search/greppanel.h"
#include "search/inputdialog.h"
#include "search/keywordescape.h"
#include "search/lineinputwidget.h"
#include "ui_mainwin.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolBar>

bool MainWin::FindKeyword(const QString& keyword, const QString& second, bool backward, int bar, bool fromStart)
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return false;
    const FindOptions options{FindOption(bar, 0), FindOption(bar, 1), FindOption(bar, 2)};
    CurrentSearch::setOptions(options);

    const QString k = KeywordEscape::apply(keyword);
    const FindPattern pattern(k, options);
    if (!second.isEmpty())
        editor->SetFindWords(pattern, FindPattern(second, options));
    else
        editor->SetFindWord(pattern);
    m_findkeyword = k;

    QTextCursor c = editor->textCursor();
    if (!backward)
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor);
    if (fromStart)
        c.movePosition(QTextCursor::Start);

    const FindMatch match = backward ? pattern.findBackward(editor->document(), c.selectionStart())
                                     : pattern.findForward(editor->document(), c.selectionEnd());
    if (!match.isValid()) {
        ShowStatusMessage(pattern.searchedText() + QStringLiteral("は見つかりませんでした"), 5000);
        return false;
    }
    // A match that needs scrolling is shown in the middle of the view.
    const bool centred = editor->centerOnScroll();
    editor->setCenterOnScroll(true);
    QTextCursor selection(editor->document());
    selection.setPosition(match.start);
    selection.setPosition(match.end, QTextCursor::KeepAnchor);
    editor->setTextCursor(selection);
    editor->setCenterOnScroll(centred);
    return true;
}

void MainWin::Findnext()
{
    SetSearchKeyword(le_keyword1->text());
    FindKeyword(le_keyword1->text(), le_keyword2->text(), false, 1, false);
}

void MainWin::Findprev()
{
    SetSearchKeyword(le_keyword1->text());
    FindKeyword(le_keyword1->text(), le_keyword2->text(), true, 1, false);
}

void MainWin::Findnext2()
{
    FindKeyword(le_keyword2->text(), le_keyword1->text(), false, 2, false);
}

void MainWin::Findprev2()
{
    FindKeyword(le_keyword2->text(), le_keyword1->text(), true, 2, false);
}

void MainWin::Findnext3()
{
    FindKeyword(le_keyword3->text(), QString(), false, 3, false);
}

void MainWin::Findprev3()
{
    FindKeyword(le_keyword3->text(), QString(), true, 3, false);
}

void MainWin::SetFocusTextEditFind()
{
    SetFocusTextEdit();
    Findnext();
}

void MainWin::SetSearchKeyword(const QString& keyword)
{
    if (keyword.isEmpty() || keyword == m_findkeyword)
        return;
    AddKeywordHistory(keyword, FindOption(1, 0), FindOption(1, 1), FindOption(1, 2));
    const QString t2 = le_keyword2->text();
    if (m_findkeyword.isEmpty() || m_findkeyword == t2 || keyword == t2)
        le_keyword2->setText(t2);
    else
        SlipKeyword2();
    m_findkeyword = keyword;
}

void MainWin::SlipKeyword2()
{
    const QString w = m_findkeyword;
    if (w.isEmpty() || w == le_keyword1->text() || w == le_keyword2->text())
        return;
    le_keyword2->setText(w);
    On_le_keyword2_comboIndexChanged(w);
}

void MainWin::AddKeywordHistory(const QString& keyword, bool ignoreCase, bool wholeWord, bool regexp)
{
    Settings* s = Settings::Instance();
    if (keyword.isEmpty() || !s->keywordHistory)
        return;
    s->keywordHistory->Add(keyword, ignoreCase, wholeWord, regexp, 0);
    ReloadKeywordHistories();
}

void MainWin::ReloadKeywordHistories()
{
    if (grepPanel)
        grepPanel->ReloadKeywordHistory();
    LineInputWidget* lines[4] = {le_keyword1, le_keyword2, le_keyword3, le_replace};
    QString texts[4];
    for (int i = 0; i < 4; ++i)
        texts[i] = lines[i] ? lines[i]->text() : QString();
    {
        const QSignalBlocker block(this);
        FillKeywordHistory(le_keyword1, false);
        FillKeywordHistory(le_keyword2, false);
        FillKeywordHistory(le_keyword3, false);
        FillKeywordHistory(le_replace, true);
    }
    for (int i = 0; i < 4; ++i) {
        if (lines[i])
            lines[i]->setText(texts[i]);
    }
}

void MainWin::GetSearchKeyword()
{
    RecordCursorPlace();
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    if (le_keyword1->text() != le_keyword2->text())
        SlipKeyword2();
    editor->SetWordCount(editor->GetWordCount() + 1);
    const QString word = editor->GetCursorWord(false);
    if (word.isEmpty())
        return;
    le_keyword1->setText(word);
    editor->SetFindWord(FindPattern(word, CurrentSearch::options()));
    SlipKeyword2();
    le_keyword1->setText(word);
    SetSearchKeyword(word);
    SetGrepSearchKeyword(word);
}

void MainWin::SetGrepSearchKeyword(const QString& keyword)
{
    Settings* s = Settings::Instance();
    if (s->keywordHistory) {
        const IniWriteResult result = s->keywordHistory->Save();
        if (!result.ok())
            ShowStatusMessage(result.message(), 5000);
    }
    if (TavSingleton* app = TavSingleton::instance())
        app->SendBroadcastMessage(0);
    if (!grepPanel)
        return;
    grepPanel->SetKeyword(keyword);
    if (grepPanel->AutoSearch() && !suppressAutoSearch)
        StartAutogrep(0);
}

void MainWin::Extraction()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor || editor->IsExtractionView())
        return;
    const QString keyword = le_keyword1->text();
    if (!keyword.isEmpty()) {
        const FindPattern pattern(keyword, CurrentSearch::options());
        editor->SetFindWord(pattern);
        editor->Extraction(pattern);
    }
    EnableActions(true);
}

void MainWin::UnExtraction()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    if (editor->IsExtractionView())
        editor->UnExtraction();
    EnableActions(true);
}

void MainWin::FindbarOn()
{
    if (le_keyword1->lineHasFocus()) {
        SetFocusTextEdit();
        return;
    }
    RecordCursorPlace();
    if (form->findBar->isHidden())
        form->findBar->show();
    if (TextEdit* editor = GetCurrentTextEdit()) {
        const QTextCursor cursor = editor->textCursor();
        if (cursor.hasSelection())
            le_keyword1->setText(cursor.selectedText());
    }
    le_keyword1->focusLine();
    le_keyword1->selectAll();
}

void MainWin::InputWordCommand()
{
    TextEdit* editor = EditableTextEdit(true);
    if (!editor)
        return;
    QString word = GetCurrentKeyword();
    if (!InputDialog::InputWord(this, word, QStringLiteral("挿入文字列"), QStringLiteral("Insert-Word"), appDir))
        return;
    if (!word.isEmpty())
        editor->InsertString(word);
}

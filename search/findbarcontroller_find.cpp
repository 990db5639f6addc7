// The find commands: one search routine for the three keywords, the keyword
// take, the keyword history bookkeeping, the extraction view and the find
// bar command.

#include "search/findbarcontroller.h"

#include "core/editor/textedit.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "core/text/searchgaveup.h"
#include "core/widgets/iniwritenotice.h"
#include "search/currentsearch.h"
#include "search/findbarhost.h"
#include "search/lineinputwidget.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>

using Bar = FindBarController::Bar;

// Shared by the find and the replace commands to show a match. A cursor set to start and then to
// end with KeepAnchor stands at match.end, and an empty match leaves no selection, so FindKeyword
// must step on by itself after one.
void FindBarController::SelectMatch(TextEdit* editor, const FindMatch& match)
{
    // Centring is on just while setTextCursor scrolls, so a match out of view comes to the middle;
    // the editor's own setting is put back afterwards.
    const bool centred = editor->centerOnScroll();
    editor->setCenterOnScroll(true);
    QTextCursor selection(editor->document());
    selection.setPosition(match.start);
    selection.setPosition(match.end, QTextCursor::KeepAnchor);
    editor->setTextCursor(selection);
    editor->setCenterOnScroll(centred);
}

void FindBarController::ReportNotFound(const FindPattern& pattern)
{
    m_host->ShowFindStatus(pattern.searchedText() + QStringLiteral("は見つかりませんでした"), 5000);
}

// True means a message was shown. FindKeyword chains this with ReportGaveUp by &&, so a failed
// search gives one message, and "not found" is said when neither of the two had a reason.
bool FindBarController::ReportInvalid(const FindPattern& pattern)
{
    if (pattern.invalidReason().isEmpty())
        return false;
    m_host->ShowFindStatus(pattern.invalidReason(), 5000);
    return true;
}

bool FindBarController::ReportGaveUp(const QTextDocument* document, const FindMatch& match, const QString& work)
{
    if (!match.overLimit)
        return false;
    m_host->ShowFindStatus(SearchGaveUp::message(work, SearchGaveUp::line(document, match)), 5000);
    return true;
}

bool FindBarController::FindKeyword(
    const QString& keyword, const QString& second, bool backward, Bar bar, bool fromStart)
{
    TextEdit* editor = m_host->FindEditor();
    if (!editor)
        return false;
    const FindOptions options = Options(bar);
    // Extraction and GetSearchKeyword read these options back instead of asking a bar, so they
    // follow the last search.
    CurrentSearch::setOptions(options);

    const QString k = SearchedKeyword(bar, keyword);
    const FindPattern pattern(k, options);
    // Set before the search, so the words are highlighted even when no match follows the cursor.
    if (!second.isEmpty())
        editor->SetFindWords(pattern, FindPattern(second, options));
    else
        editor->SetFindWord(pattern);
    m_findkeyword = k;

    QTextCursor c = editor->textCursor();
    // Forward, a match at the cursor is passed over: the search goes on one
    // character further, or from the end of a selection. At the very end of
    // the text there is nothing further, not even the empty match there.
    const bool nothingFurther = !backward && !fromStart && !c.hasSelection() && c.atEnd();
    // nothingFurther has to be worked out before this step: from just before the last character
    // the step also reaches the end of the text, where an empty match may still be taken.
    if (!backward)
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor);
    if (fromStart)
        c.movePosition(QTextCursor::Start);

    // Backward takes a match that starts before the selection, so the one now selected is not
    // found again. With fromStart the cursor has no selection and selectionEnd() is 0.
    const FindMatch match = nothingFurther ? FindMatch()
        : backward                         ? pattern.findBackward(editor->document(), c.selectionStart())
                                           : pattern.findForward(editor->document(), c.selectionEnd());
    if (!match.isValid()) {
        if (!ReportInvalid(pattern) && !ReportGaveUp(editor->document(), match, QStringLiteral("検索")))
            ReportNotFound(pattern);
        return false;
    }
    SelectMatch(editor, match);
    return true;
}

void FindBarController::Find(Bar bar, bool backward)
{
    switch (bar) {
    case Bar::First:
        // Before FindKeyword, which stores the searched keyword in m_findkeyword: the other way
        // round, SetSearchKeyword could find its keyword already there and return without touching
        // the history or keyword 2.
        SetSearchKeyword(le_keyword1->text());
        FindKeyword(le_keyword1->text(), le_keyword2->text(), backward, bar, false);
        break;
    case Bar::Second:
        FindKeyword(le_keyword2->text(), le_keyword1->text(), backward, bar, false);
        break;
    case Bar::Replace:
        FindKeyword(le_keyword3->text(), QString(), backward, bar, false);
        break;
    }
}

void FindBarController::SetFocusTextEditFind()
{
    SetFocusTextEdit();
    Find(Bar::First, false);
}

// Keyword 2 receives the keyword searched before. With "foo" in m_findkeyword, "bar" in keyword 2
// and "baz" passed in from keyword 1, keyword 2 becomes "foo" and m_findkeyword "baz".
void FindBarController::SetSearchKeyword(const QString& keyword)
{
    if (keyword.isEmpty() || keyword == m_findkeyword)
        return;
    AddKeywordHistory(keyword, Options(Bar::First));
    const QString t2 = le_keyword2->text();
    if (m_findkeyword.isEmpty() || m_findkeyword == t2 || keyword == t2)
        le_keyword2->setText(t2);
    else
        SlipKeyword2();
    // Last, since SlipKeyword2 reads the previous keyword from here.
    m_findkeyword = keyword;
}

void FindBarController::SlipKeyword2()
{
    const QString w = m_findkeyword;
    // A keyword still standing in either box is not lost, so nothing is moved.
    if (w.isEmpty() || w == le_keyword1->text() || w == le_keyword2->text())
        return;
    le_keyword2->setText(w);
    ApplyHistoryOptions(Bar::Second, w);
}

void FindBarController::GetSearchKeyword()
{
    m_host->RecordCursorPlace();
    TextEdit* editor = m_host->FindEditor();
    if (!editor)
        return;
    // Rescues a searched keyword that keyword 1 no longer shows, before the box is overwritten.
    if (le_keyword1->text() != le_keyword2->text())
        SlipKeyword2();
    editor->SetWordCount(editor->GetWordCount() + 1);
    const QString word = editor->GetCursorWord(false);
    if (word.isEmpty())
        return;
    le_keyword1->setText(word);
    const FindPattern pattern(word, CurrentSearch::options());
    editor->SetFindWord(pattern);
    // Highlighted nowhere: said why.
    ReportInvalid(pattern);
    // Works only once keyword 1 holds the new word: while the box still showed the previous
    // keyword, SlipKeyword2 would have returned at once.
    SlipKeyword2();
    le_keyword1->setText(word);
    // Adds the word to the history before SetGrepSearchKeyword writes the history file.
    SetSearchKeyword(word);
    SetGrepSearchKeyword(word);
}

void FindBarController::SetGrepSearchKeyword(const QString& keyword)
{
    Settings* s = Settings::Instance();
    if (s->keywordHistory) {
        // Keywords another process stored (one closed since) stay in the file.
        const QString told = IniWriteNotice::text(s->keywordHistory->SaveMerged());
        if (!told.isEmpty())
            m_host->ShowFindStatus(told, 5000);
    }
    m_host->KeywordHistorySaved();
    m_host->GrepKeywordTaken(keyword);
}

void FindBarController::Extraction()
{
    TextEdit* editor = m_host->FindEditor();
    if (!editor || editor->IsExtractionView())
        return;
    const QString keyword = le_keyword1->text();
    if (!keyword.isEmpty()) {
        const FindPattern pattern(keyword, CurrentSearch::options());
        editor->SetFindWord(pattern);
        // An invalid pattern gives its own reason, so "not found" is kept for valid ones.
        if (!editor->Extraction(pattern) && !ReportInvalid(pattern))
            ReportNotFound(pattern);
    }
    m_host->FindStateChanged();
}

void FindBarController::UnExtraction()
{
    TextEdit* editor = m_host->FindEditor();
    if (!editor)
        return;
    if (editor->IsExtractionView())
        editor->UnExtraction();
    m_host->FindStateChanged();
}

void FindBarController::FindbarOn()
{
    // The command toggles: given again in keyword 1, it returns to the text.
    if (le_keyword1->lineHasFocus()) {
        SetFocusTextEdit();
        return;
    }
    m_host->RecordCursorPlace();
    if (m_findBar->isHidden())
        m_findBar->show();
    if (TextEdit* editor = m_host->FindEditor()) {
        const QTextCursor cursor = editor->textCursor();
        // selectedText() puts U+2029 between lines, the character at which FindPattern splits a
        // plain keyword.
        if (cursor.hasSelection())
            le_keyword1->setText(cursor.selectedText());
    }
    le_keyword1->focusLine();
    le_keyword1->selectAll();
}

// What the user does after a compare run: moving between differences,
// copying a line across, undo and redo, saving, finding, and the hand-offs
// to a grep program, an external compare program, help and the options.

#include "compare/comparewidget.h"

#include "compare/compareeditor.h"
#include "compare/comparesettings.h"
#include "compare/comparewidgetform.h"
#include "compare/optiondialog.h"
#include "compare/realline.h"
#include "core/syntax/highlighter.h"
#include "core/text/utilities.h"
#include "core/widgets/combobox.h"
#include "core/widgets/iniwritenotice.h"
#include "core/widgets/prompt.h"
#include "core/widgets/userassist.h"
#include "platform/programfolder.h"
#include "platform/shellexecute.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>

bool CompareWidget::RowDiffers(int block) const
{
    return !leftEditor->LineDiffsAt(block).isEmpty() || !rightEditor->LineDiffsAt(block).isEmpty();
}

bool CompareWidget::DiffFrom(int block)
{
    const int count = leftEditor->blockCount();
    for (int b = block; b < count; ++b) {
        if (RowDiffers(b)) {
            leftEditor->JumpLineCentered(b + 1, 0);
            ui->statusLabel->clear();
            return true;
        }
    }
    ui->statusLabel->setText(QStringLiteral("↓方向に差異は見つかりませんでした"));
    return false;
}

bool CompareWidget::DiffNext()
{
    return DiffFrom(leftEditor->textCursor().blockNumber() + 1);
}

bool CompareWidget::DiffPrev()
{
    for (int b = leftEditor->textCursor().blockNumber() - 1; b >= 0; --b) {
        if (RowDiffers(b)) {
            QTextCursor cursor(leftEditor->document()->findBlockByNumber(b));
            leftEditor->setTextCursor(cursor);
            leftEditor->ensureCursorVisible();
            ui->statusLabel->clear();
            return true;
        }
    }
    ui->statusLabel->setText(QStringLiteral("↑方向に差異は見つかりませんでした"));
    return false;
}

void CompareWidget::JumpToStart(int line, bool force)
{
    if (force || !ui->chk_autodifftop->isChecked()) {
        // line is a line of the file; padding rows shift rows against lines.
        const int block = leftEditor->BlockOfLine(line);
        if (block >= 0)
            leftEditor->JumpLineCentered(block + 1, 0);
        return;
    }
    leftEditor->moveCursor(QTextCursor::Start);
    // The first row may be the first difference itself.
    DiffFrom(0);
}

void CompareWidget::Overwrite(CompareEditor* from, CompareEditor* to)
{
    // The pane of a read-only file takes no line, as it takes no key.
    if (to->isReadOnly())
        return;
    const QTextBlock source = from->textCursor().block();
    const bool sourcePadding = RealLine::isPadding(source) && source.text().isEmpty();
    QTextCursor cursor = to->textCursor();
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // The mark is part of the edit, so undo takes it back with the text. A
    // padding source makes the target no line of its file: the other file
    // has no line there.
    RealLine::setPadding(cursor, sourcePadding);
    cursor.insertText(source.text());
    cursor.endEditBlock();
    to->setTextCursor(cursor);
}

void CompareWidget::OverwriteLeftLine()
{
    Overwrite(rightEditor, leftEditor);
}

void CompareWidget::OverwriteRightLine()
{
    Overwrite(leftEditor, rightEditor);
}

void CompareWidget::MoveCursorDown(CompareEditor* editor)
{
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::NextBlock);
    editor->setTextCursor(cursor);
}

void CompareWidget::on_btnLeftOverWrite_clicked()
{
    OverwriteLeftLine();
    MoveCursorDown(rightEditor);
}

void CompareWidget::on_btnLeftOverWriteNext_clicked()
{
    OverwriteLeftLine();
    DiffNext();
}

void CompareWidget::on_btnRightOverWrite_clicked()
{
    OverwriteRightLine();
    MoveCursorDown(leftEditor);
}

void CompareWidget::on_btnRightOverWriteNext_clicked()
{
    OverwriteRightLine();
    DiffNext();
}

void CompareWidget::on_btnUndoLeft_clicked()
{
    leftEditor->Undo();
}

void CompareWidget::on_btnRedoLeft_clicked()
{
    leftEditor->Redo();
}

void CompareWidget::on_btnUndoRight_clicked()
{
    rightEditor->Undo();
}

void CompareWidget::on_btnRedoRight_clicked()
{
    rightEditor->Redo();
}

void CompareWidget::on_btnLeftSave_clicked()
{
    leftEditor->Save();
}

void CompareWidget::on_btnRightSave_clicked()
{
    rightEditor->Save();
}

void CompareWidget::Findnext()
{
    Find(false);
}

void CompareWidget::Findprev()
{
    Find(true);
}

void CompareWidget::Find(bool backward)
{
    CompareSettings* s = CompareSettings::Instance();
    const QString keyword = keywordCombo->currentText();
    if (keyword != lastKeyword) {
        if (s->keywordHistory) {
            const FindOptions o = s->searchOptions();
            s->keywordHistory->Add(keyword, o.ignoreCase, o.wholeWord, o.regexp, 0);
            s->keywordHistory->FillComboBox(keywordCombo);
            keywordCombo->setCurrentText(keyword);
        }
        currentEditor->SetFindWord(currentEditor->MakeFindExpression(keyword));
        lastKeyword = keyword;
    }
    // As the editor's find: forward from the end of a selection, else from
    // the character after the cursor (a match at the cursor is skipped);
    // backward from the start of the selection; never around the ends.
    const QTextCursor cursor = currentEditor->textCursor();
    const QTextDocument* document = currentEditor->document();
    const int forwardFrom = cursor.hasSelection() ? cursor.selectionEnd() : cursor.position() + 1;
    // Found as highlighted: one expression, with the options of the
    // editor's last search.
    const FindPattern pattern = currentEditor->MakeFindExpression(keyword);
    const FindMatch match = backward ? pattern.findBackward(document, cursor.selectionStart())
                                     : pattern.findForward(document, forwardFrom);
    if (!match.isValid()) {
        // An invalid expression is said so, as the editor's find says it.
        const QString reason = pattern.invalidReason();
        ui->statusLabel->setText(reason.isEmpty() ? keyword + QStringLiteral("は見つかりませんでした") : reason);
        return;
    }
    ui->statusLabel->clear();
    QTextCursor selection(currentEditor->document());
    selection.setPosition(match.start);
    selection.setPosition(match.end, QTextCursor::KeepAnchor);
    currentEditor->setCenterOnScroll(true);
    currentEditor->setTextCursor(selection);
    currentEditor->ensureCursorVisible();
    currentEditor->setCenterOnScroll(false);
}

void CompareWidget::othergrep()
{
    const CompareSettings* s = CompareSettings::Instance();
    QString keyword;
    if (leftEditor->textCursor().hasSelection()) {
        keyword = leftEditor->textCursor().selectedText();
        escapeRegExp(keyword);
    } else {
        keyword = keywordCombo->currentText();
        if (!s->searchOptions().regexp)
            escapeRegExp(keyword);
    }
    emit GrepPathExec(keyword, currentEditor->FileName());
}

void CompareWidget::on_btnWinMerge_clicked()
{
    const CompareSettings* s = CompareSettings::Instance();
    if (!s->winmergeOn || s->winmerge.isEmpty())
        return;
    // The names go to the program as two arguments, never through a shell,
    // so a name cannot change what runs; the folder applies to it alone.
    const Platform::LaunchResult launch = Platform::shellExecuteOpen(s->winmerge, QStringLiteral("%1 %2"),
        Platform::programFolder(), {{QStringLiteral("%1"), leftFileName}, {QStringLiteral("%2"), rightFileName}});
    if (launch.failed())
        Prompt::warning(this, QStringLiteral("mekkel"), launch.message);
}

void CompareWidget::on_btnHelp_clicked()
{
    if (help) {
        onAssistClose();
        return;
    }
    help = new UserAssist(Platform::programFolder() + QStringLiteral("comparewidget.help"), this,
        CompareSettings::Instance()->assistStyle());
    connect(help, &UserAssist::UserAssistClose, this, &CompareWidget::onAssistClose);
}

bool CompareWidget::CloseHelp()
{
    if (!help)
        return false;
    onAssistClose();
    return true;
}

void CompareWidget::onAssistClose()
{
    if (!help)
        return;
    disconnect(help, &UserAssist::UserAssistClose, this, &CompareWidget::onAssistClose);
    help->AllClose();
    delete help;
    help = nullptr;
}

void CompareWidget::on_btnOption_clicked()
{
    if (!OptionDialog::Popup(this))
        return;
    IniWriteNotice::show(this, QStringLiteral("mekkel"), CompareSettings::Instance()->Save());
    leftEditor->viewport()->update();
    rightEditor->viewport()->update();
}

void CompareWidget::on_btnQtAbout_clicked()
{
    QApplication::aboutQt();
}

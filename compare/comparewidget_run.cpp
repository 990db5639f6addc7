// The compare run: both files read, cut at their start lines, compared and
// laid out into the two editors; the save question that precedes it; the
// options that re-run it.

#include "compare/comparewidget.h"

#include "compare/compareeditor.h"
#include "compare/comparelayout.h"
#include "compare/comparelayoutedit.h"
#include "compare/comparesettings.h"
#include "compare/comparewidgetform.h"
#include "compare/realline.h"
#include "core/widgets/prompt.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QTextBlock>

void CompareWidget::RunCompare(int leftStart, int rightStart)
{
    if (!StoreOptionsAndAskSave())
        return;
    setEnabled(false);
    repaint();

    leftEditor->ClearDiffData();
    rightEditor->ClearDiffData();
    const CompareFileText leftFile = leftEditor->LoadFile(leftFileName);
    const CompareFileText rightFile = rightEditor->LoadFile(rightFileName);
    const SplitText left = SplitAtStartLine(leftFile.text, leftStart);
    const SplitText right = SplitAtStartLine(rightFile.text, rightStart);
    ui->btnLeftSave->setEnabled(leftFile.saveable());
    ui->btnRightSave->setEnabled(rightFile.saveable());
    leftStartLine = left.startLine;
    rightStartLine = right.startLine;
    leftHead = left.head;
    leftBody = left.body;
    rightHead = right.head;
    rightBody = right.body;

    // The rows are at most the lines of both bodies, so the values below
    // never pass the total.
    const int total = CountBodyLines(leftBody) + CountBodyLines(rightBody) + 50;
    emit DiffTextCount(total);
    emit DiffProgressValue(10);
    CompareOptions options;
    options.whitespace = whitespace;
    const int step = qMax(1, (total - 50) / 100);
    const CompareLayout layout = LayoutComparison(left, right, options, [&](int row) {
        if (row == 0) {
            emit DiffProgressValue(30);
            emit DiffProgressValue(40);
            emit DiffProgressValue(50);
        } else if (row % step == 0) {
            emit DiffProgressValue(50 + row);
        }
    });

    FillEditor(leftEditor, layout.left.text, layout.left);
    FillEditor(rightEditor, layout.right.text, layout.right);
    emit DiffProgressValue(total);
    ShowSameLines(sameline);

    for (CompareLayoutEdit* view : {leftSmallView, rightSmallView}) {
        const bool blocked = view->blockSignals(true);
        view->setUpdatesEnabled(false);
        view->LoadText((view == leftSmallView ? leftEditor : rightEditor)->document());
        view->setUpdatesEnabled(true);
        view->blockSignals(blocked);
    }
    for (CompareEditor* editor : {leftEditor, rightEditor}) {
        editor->ClearUndoRedo();
        editor->SetDocumentModified(false);
    }
    LeftUpdateModified();
    RightUpdateModified();
    leftEditor->JumpLineCentered(layout.headRows + 1, 0);
    rightEditor->JumpLineCentered(layout.headRows + 1, 0);
    if (layout.coarse)
        ui->statusLabel->setText(
            QStringLiteral("比較に時間がかかるため、一部の差異は行単位でまとめて表示しています。"));
    setEnabled(true);
    repaint();
    SetScrollLink(true);

    // A file that was missing, refused or binary is compared all the same;
    // the user learns why its side looks as it does.
    QStringList notices;
    for (const CompareFileText* read : {&leftFile, &rightFile}) {
        if (!read->message.isEmpty())
            notices << read->message;
    }
    if (!notices.isEmpty())
        Prompt::warning(this, QStringLiteral("mekkel"), notices.join(QStringLiteral("\n\n")));
}

void CompareWidget::FillEditor(CompareEditor* editor, const QString& text, const PaneLayout& pane)
{
    const bool blocked = editor->blockSignals(true);
    editor->setUpdatesEnabled(false);
    editor->setPlainText(text);
    // Padding rows carry the mark; every other block is a line of the file.
    QTextDocument* document = editor->document();
    for (int block : pane.padding) {
        QTextCursor cursor(document->findBlockByNumber(block));
        RealLine::setPadding(cursor, true);
    }
    for (auto it = pane.lineNumbers.constBegin(); it != pane.lineNumbers.constEnd(); ++it)
        editor->SetLineNumber(it.key(), it.value());
    for (auto it = pane.lineDiffs.constBegin(); it != pane.lineDiffs.constEnd(); ++it) {
        for (const LineDiff& d : it.value())
            editor->AddLineDiff(it.key(), d.start, d.end, d.kind);
    }
    editor->setUpdatesEnabled(true);
    editor->blockSignals(blocked);
    editor->updateDiffLineNumberAreaWidth(0);
}

void CompareWidget::SetRightFile(const QString& path)
{
    rightFileName = path;
    rightEditor->SetFileName(path);
    ui->le_filename2->setText(path);
    rightEditor->SetLanguageBySuffix(LanguageSuffix(path, true));
}

bool CompareWidget::StoreOptionsAndAskSave()
{
    CompareSettings* s = CompareSettings::Instance();
    s->autodifftop = ui->chk_autodifftop->isChecked();
    s->whitespace = ui->chk_whitespace->isChecked();
    s->sameline = ui->chk_sameline->isChecked();
    if (!AskSave(leftEditor))
        return false;
    return AskSave(rightEditor);
}

bool CompareWidget::AskSave(CompareEditor* editor)
{
    if (!editor->document()->isModified())
        return true;
    const auto answer = Prompt::information(this, QStringLiteral("mekkel"),
        editor->FileName() + QStringLiteral("\nは修正されています。保存しますか？"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        // A save that failed keeps the edits: the run does not re-read the file.
        return editor->Save();
    return true;
}

void CompareWidget::RecompareAtCursors()
{
    auto startOf = [](CompareEditor* editor, int startLine) {
        const int block = editor->textCursor().blockNumber();
        return block < startLine ? block : editor->LineNumberOfBlock(block) - 1;
    };
    RunCompare(startOf(leftEditor, leftStartLine), startOf(rightEditor, rightStartLine));
}

void CompareWidget::on_btnReLoad_clicked()
{
    RunCompare(0, 0);
}

void CompareWidget::on_btnUpdate_clicked()
{
    RecompareAtCursors();
}

void CompareWidget::on_chk_whitespace_clicked(bool checked)
{
    if (checked == whitespace)
        return;
    whitespace = checked;
    RecompareAtCursors();
}

void CompareWidget::on_chk_sameline_clicked(bool checked)
{
    sameline = checked;
    ShowSameLines(checked);
    update();
}

void CompareWidget::ShowSameLines(bool show)
{
    const bool identical = !leftEditor->HasLineDiffs() && !rightEditor->HasLineDiffs();
    bool changed = false;
    QTextBlock left = leftEditor->document()->begin();
    QTextBlock right = rightEditor->document()->begin();
    for (; left.isValid(); left = left.next()) {
        const int i = left.blockNumber();
        const bool visible = show || identical || !leftEditor->LineDiffsAt(i).isEmpty()
            || !rightEditor->LineDiffsAt(i).isEmpty();
        if (left.isVisible() != visible) {
            left.setVisible(visible);
            changed = true;
        }
        if (right.isValid()) {
            if (right.isVisible() != visible) {
                right.setVisible(visible);
                changed = true;
            }
            right = right.next();
        }
    }
    if (!changed)
        return;
    // Block visibility takes effect only with a new layout.
    for (CompareEditor* editor : {leftEditor, rightEditor}) {
        QTextDocument* document = editor->document();
        document->markContentsDirty(0, document->characterCount());
        editor->viewport()->update();
    }
}

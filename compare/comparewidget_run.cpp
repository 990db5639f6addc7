// The compare run: both files read, cut at their start lines, compared and
// laid out into the two editors; the save question that precedes it; the
// options that re-run it.

#include "compare/comparewidget.h"

#include "compare/compareeditor.h"
#include "compare/comparelayout.h"
#include "compare/comparelayoutedit.h"
#include "compare/comparesettings.h"
#include "compare/comparewidgetform.h"
#include "compare/panebuild.h"
#include "core/widgets/prompt.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextBlock>

bool CompareWidget::RunCompare(int leftStart, int rightStart)
{
    // The window keeps painting during a run; nothing it does may start
    // another one meanwhile.
    if (running || !StoreOptionsAndAskSave())
        return false;
    running = true;
    setEnabled(false);
    repaint();

    leftEditor->ClearDiffData();
    rightEditor->ClearDiffData();
    emit DiffTextCount(ProgressTotal);
    emit DiffProgressValue(ProgressStart);
    PaneBuildRequest request;
    request.left = {leftEditor->ReadRequest(leftFileName), leftStart};
    request.right = {rightEditor->ReadRequest(rightFileName), rightStart};
    request.options.whitespace = whitespace;
    request.leftDocument = leftEditor->NewDocument();
    request.rightDocument = rightEditor->NewDocument();
    request.owner = thread();
    PaneBuild build(std::move(request));
    // Only what paints and the timers run meanwhile; keys and clicks wait
    // for the result, as they would for a run on this thread.
    int shown = ProgressStart;
    do {
        const int value = build.Progress(ProgressStart, ProgressTotal);
        if (value > shown) {
            shown = value;
            emit DiffProgressValue(value);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } while (!build.Wait(ProgressIntervalMs));
    const PaneBuildResult built = build.Take();
    const CompareFileText& leftFile = built.leftFile;
    const CompareFileText& rightFile = built.rightFile;
    leftEditor->TakeFile(leftFile);
    rightEditor->TakeFile(rightFile);
    ui->btnLeftSave->setEnabled(leftFile.saveable());
    ui->btnRightSave->setEnabled(rightFile.saveable());
    // The buttons named after a side write into that side's pane.
    for (QAbstractButton* button : {ui->btnLeftOverWrite, ui->btnLeftOverWriteNext})
        button->setEnabled(!leftFile.readOnly);
    for (QAbstractButton* button : {ui->btnRightOverWrite, ui->btnRightOverWriteNext})
        button->setEnabled(!rightFile.readOnly);
    leftStartLine = built.leftText.startLine;
    rightStartLine = built.rightText.startLine;
    const CompareLayout& layout = built.layout;

    FillEditor(leftEditor, built.left, layout.left);
    FillEditor(rightEditor, built.right, layout.right);
    sameLinesHidden = false;
    emit DiffProgressValue(ProgressTotal);
    ShowSameLines(sameline);

    for (CompareLayoutEdit* view : {leftSmallView, rightSmallView})
        view->ShowEditorDocument();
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
    running = false;

    // A file that was missing, refused or binary is compared all the same;
    // the user learns why its side looks as it does.
    QStringList notices;
    for (const CompareFileText* read : {&leftFile, &rightFile}) {
        if (!read->message.isEmpty())
            notices << read->message;
    }
    if (!notices.isEmpty())
        Prompt::warning(this, QStringLiteral("mekkel"), notices.join(QStringLiteral("\n\n")));
    return true;
}

void CompareWidget::RunAndJump(int leftStart, int rightStart)
{
    // As after the window's first run: the first difference when the
    // auto-jump box is ticked, else the left start line.
    if (RunCompare(leftStart, rightStart))
        JumpToStart(leftStartLine + 1, false);
}

void CompareWidget::FillEditor(CompareEditor* editor, QTextDocument* document, const PaneLayout& pane)
{
    const bool blocked = editor->blockSignals(true);
    editor->setUpdatesEnabled(false);
    editor->AdoptDocument(document);
    editor->SetRowData(pane.headLines, pane.lineDiffs);
    editor->setUpdatesEnabled(true);
    editor->blockSignals(blocked);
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
    RunAndJump(startOf(leftEditor, leftStartLine), startOf(rightEditor, rightStartLine));
}

void CompareWidget::on_btnReLoad_clicked()
{
    RunAndJump(0, 0);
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
    // Rows are hidden only here; a run's new documents show them all.
    if (show && !sameLinesHidden)
        return;
    sameLinesHidden = !show;
    const bool identical = !leftEditor->HasLineDiffs() && !rightEditor->HasLineDiffs();
    bool changed = false;
    QTextBlock left = leftEditor->document()->begin();
    QTextBlock right = rightEditor->document()->begin();
    for (; left.isValid(); left = left.next()) {
        const int i = left.blockNumber();
        const bool visible = show || identical || RowDiffers(i);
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

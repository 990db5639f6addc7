// File commands: open, save, save as, save all and the save prompt. A
// document is saved in its own code and line break.

#include "app/mainwin.h"

#include "core/settings/documentwriter.h"
#include "core/settings/fileattributes.h"
#include "app/splitcompare.h"
#include "app/windowlist.h"
#include "core/settings/backups.h"
#include "core/widgets/askingsave.h"
#include "core/editor/documentrecord.h"
#include "core/widgets/prompt.h"
#include "core/widgets/plaintext.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
#include "core/widgets/tabwidget.h"
#include "core/editor/textedit.h"

#include <QFileInfo>

void MainWin::OpenFile()
{
    QString folder = Settings::Instance()->defaultpath;
    if (const TextEdit* editor = GetCurrentTextEdit()) {
        const QString current = QFileInfo(editor->GetFileName()).path();
        if (!editor->GetFileName().isEmpty() && !current.isEmpty())
            folder = current;
    }
    const QString path = Prompt::openFileName(this, QStringLiteral("Open file"), folder);
    if (!path.isEmpty())
        OpenPath(path);
}

void MainWin::OpenPath(const QString& path)
{
    if (!WindowList::ActivateOpenFile(path, 0, 0))
        OpenFileInNewTab(path, 1, 1, false);
}

bool MainWin::SaveFile()
{
    TabPage* page = GetCurrentTabPage();
    if (!page)
        return false;
    TextEdit* editor = page->MainEditor();
    if (editor->GetFileName().isEmpty())
        return SaveAsFile();
    return SaveTextEditAs(editor, editor->GetFileName());
}

bool MainWin::SaveAsFile()
{
    TabPage* page = GetCurrentTabPage();
    if (!page)
        return false;
    const QString path = Prompt::saveFileName(this, QStringLiteral("Save as file"), page->MainEditor()->GetFileName());
    return !path.isEmpty() && SavePageAs(page, path);
}

bool MainWin::SavePageAs(TabPage* page, const QString& path)
{
    TextEdit* editor = page->MainEditor();
    if (!SaveTextEditAs(editor, path))
        return false;
    const int index = IndexOfPage(page);
    SetTabTitle(index, path);
    GetTabWidget()->setTabToolTip(index, PageToolTip(path));
    editor->SetSuffix(QFileInfo(path).suffix());
    UpdatePageText(page);
    return true;
}

bool MainWin::WriteTextFile(TextEdit* edit, const QString& path, TextFormat format, bool primary)
{
    if (!edit || path.isEmpty())
        return false;
    SaveRequest request;
    request.path = path;
    request.text = DocumentWriter::documentText(edit->document());
    request.format = format;
    request.backup = primary;
    // A copy of the edited text never writes through a link or over an
    // earlier backup: its name must hold nothing yet.
    request.newFileOnly = !primary;
    request.attributes = primary ? uint(edit->GetFileAttribute()) : FileAttributes::Normal;
    // A copy beside the file (a backup of the edited text) leaves the file's
    // own bytes where they are.
    request.undecodedBytes = primary ? edit->GetUndecodedBytes() : 0;
    // Line breaks of several kinds that the user has not been told about
    // (the tab's load warning not yet seen) are not made one unasked.
    if (primary)
        request.untoldMixedLineBreaks = edit->Record()->untold.mixedLineBreaks;
    // Another program's change to the document's own file is not
    // overwritten without asking; another name is another file.
    if (primary && IsOwnFile(edit, path))
        request.expected = edit->GetFileStamp();

    const SaveResult result = SaveWithQuestions(request, edit);
    if (!result.saved())
        return false;
    if (primary) {
        edit->SetFileName(path);
        edit->SetModified(false);
        edit->SetFileStamp(result.stamp);
        // The file now holds the U+FFFD it shows, and one kind of line
        // break: what its load found no longer holds.
        edit->SetUndecodedBytes(0);
        UntoldLoadFindings& untold = edit->Record()->untold;
        untold.undecodedBytes = 0;
        untold.mixedLineBreaks.reset();
    }
    return true;
}

bool MainWin::IsOwnFile(const TextEdit* edit, const QString& path)
{
    const QString own = edit->GetFileName();
    return !own.isEmpty() && QFileInfo(own).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
}

SaveResult MainWin::SaveWithQuestions(SaveRequest request, TextEdit* edit)
{
    AskingSave save(this, QStringLiteral("tavrin"));
    save.setChangedOnDiskAnswer([this, edit](const SaveResult& result) {
        // Whatever the answer, the focus check that follows the question
        // does not ask about this change once more.
        if (edit)
            edit->Record()->answeredChange = FileStamp::of(result.path);
        // The default keeps the other program's text.
        const QMessageBox::StandardButton answer = Prompt::warning(this, QStringLiteral("tavrin"), result.question(),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::No && edit)
            ReadChangedFileAgain(edit);
        return answer == QMessageBox::Yes;
    });
    return save.save(request);
}

std::optional<QString> MainWin::BackupEditedText(TextEdit* editor)
{
    const QString backup = Backups().unusedBackupName(editor->GetFileName());
    if (!WriteTextFile(editor, backup, editor->GetEncoding(), false))
        return std::nullopt;
    return backup;
}

QString MainWin::SaveSplitText(TextEdit* textEdit1, TextEdit* textEdit2)
{
    const SplitCompareResult result = SplitCompare::write(DocumentWriter::documentText(textEdit1->document()),
        textEdit1->textCursor().blockNumber(), textEdit2->textCursor().blockNumber(),
        QFileInfo(textEdit1->GetFileName()).fileName(), textEdit1->GetEncoding());
    if (!result.ok) {
        Prompt::critical(this, result.title, result.message);
        return QString();
    }
    return result.base;
}

bool MainWin::SaveTextEditAs(TextEdit* edit, const QString& path)
{
    if (!edit)
        return false;
    return WriteTextFile(edit, path, edit->GetEncoding(), true);
}

QString MainWin::SaveQuestionText(int index) const
{
    const TabPage* page = GetTabPage(index);
    const QString name = page ? page->MainEditor()->GetFileName() : QString();
    const QString tab = PlainText::fromActionText(GetTabWidget()->tabText(index));
    if (name.isEmpty())
        return QStringLiteral("[%1]\nファイル名未設定").arg(tab);
    return QStringLiteral("[%1]\n%2").arg(tab, name);
}

bool MainWin::ConfirmSave(bool ask)
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return false;
    if (editor->isReadOnly())
        return true;
    bool result = true;
    if (editor->IsModified()) {
        QMessageBox::StandardButton answer = QMessageBox::Yes;
        if (ask) {
            answer = Prompt::information(this, QStringLiteral("tavrin"),
                SaveQuestionText(GetCurrentTab()) + QStringLiteral("\nは修正されています。保存しますか？"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        }
        if (answer == QMessageBox::Yes)
            result = SaveFile();
        else
            result = answer == QMessageBox::No;
    }
    RecordFileHistory();
    return result;
}

void MainWin::SaveAllModified(bool ask)
{
    TabPage* current = GetCurrentTabPage();
    // The prompt of each tab; a cancel skips only that tab.
    for (int i = 0; i < GetTabCount(); ++i) {
        SetCurrentTab(i);
        ConfirmSave(ask);
    }
    if (current)
        SetCurrentTabPage(current);
}

void MainWin::AllSave()
{
    SaveAllModified(false);
}

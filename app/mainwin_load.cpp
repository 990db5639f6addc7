// Loading files into tabs: the size check, the loading thread, filling the
// tab when the text arrives, tab texts, the window title and load warnings.

#include "app/mainwin.h"

#include "app/fileattributes.h"
#include "app/warningbar.h"
#include "app/windowlist.h"
#include "core/text/codesets.h"
#include "core/text/regularfile.h"
#include "core/widgets/prompt.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
#include "core/widgets/tabwidget.h"
#include "core/editor/textedit.h"
#include "platform/windowfocus.h"
#include "ui_mainwin.h"

#include <QFileInfo>
#include <QStatusBar>
#include <QTextDocument>

namespace {

const QString LoadErrorTitle = QStringLiteral("ファイル読込エラー");
const QChar ModifiedMark(0xFF0A);  // "＊"


}  // namespace

QString MainWin::TooLargeMessage(const QString& path) const
{
    return QStringLiteral("%1\n ファイルサイズが %2 Mbyteを超えるファイルは編集できません。読込を中止します。\n"
                          "この上限はオプション設定で変更できます。\n")
        .arg(path)
        .arg(Loading::SizeLimit() / 1048576);
}

void MainWin::LoadFile(const QString& path, int codeset, int lineBreak, int reload, int line, int column,
    bool editLock)
{
    if (QFileInfo(path).size() > Loading::SizeLimit()) {
        Prompt::critical(this, LoadErrorTitle, TooLargeMessage(path));
        return;
    }
    TabPage* page = nullptr;
    if (reload >= 0) {
        page = GetTabPage(reload);
        if (!page)
            return;
        if (!ConfirmReload(page, path))
            return;
    }
    StartLoad(path, codeset, lineBreak, page, line, column, editLock);
}

bool MainWin::ConfirmReload(TabPage* page, const QString& path)
{
    if (!page->MainEditor()->IsModified())
        return true;
    const QString question = QStringLiteral("%1\nは修正されています。読み直すと編集内容は失われます。読み直しますか？").arg(path);
    return Prompt::question(this, QStringLiteral("tavrin"), question, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No)
        == QMessageBox::Yes;
}

void MainWin::ReloadPage(TabPage* page, const QString& path, int codeset, int lineBreak, int line, int column,
    bool editLock)
{
    if (page && !path.isEmpty())
        StartLoad(path, codeset, lineBreak, page, line, column, editLock);
}

void MainWin::StartLoad(const QString& path, int codeset, int lineBreak, TabPage* page, int line, int column,
    bool editLock)
{
    LoadRequest request;
    request.path = path;
    request.page = page;
    request.reload = page != nullptr;
    request.revision = page ? page->MainEditor()->document()->revision() : 0;
    request.clock.start();

    // The tab to fill travels with the request, not through the thread's
    // index: tabs may be closed or moved before the text arrives.
    // New tabs open in the order their loads started, whichever file is
    // read first.
    const quint64 ticket = page ? 0 : newTabOrder.start();
    auto* loading = new Loading(path, codeset, lineBreak, page ? 0 : -1, line, column, editLock);
    connect(loading, &Loading::completed, this,
        [this, request, ticket](QString text, QString, int, int lineNum, int posInLine, bool editlock, int codset,
            int lb, Loading::LoadResult result, qint64 undecoded) {
            const auto handle = [=] {
                HandleLoadResult(request, text, lineNum, posInLine, editlock, codset, lb, result, undecoded);
            };
            if (ticket)
                newTabOrder.finish(ticket, handle);
            else
                handle();
        });
    connect(loading, &QThread::finished, loading, &QObject::deleteLater);
    loadFinished = false;
    loading->start();
}

void MainWin::LoadCompleted(QString text, QString fname, int reload, int lineNum, int posInLine, bool editlock,
    int codset, int lb)
{
    TabPage* page = nullptr;
    if (reload >= 0) {
        page = GetTabPage(reload);
        if (!page)
            return;
    } else {
        page = AddTab(true);
    }
    FillPage(page, reload < 0, text, fname, lineNum, posInLine, editlock, codset, lb);
}

void MainWin::HandleLoadResult(const LoadRequest& request, const QString& text, int line, int column,
    bool editLock, int codeset, int lineBreak, Loading::LoadResult result, qint64 undecoded)
{
    loadFinished = true;
    if (request.reload && !request.page) {
        // The tab was closed while its file was read.
        statusBar()->showMessage(QStringLiteral("読込先のタブが閉じられたため、読込結果を破棄しました"), 5000);
        return;
    }
    if (result != Loading::LoadSuccess) {
        ReportLoadFailure(request.path, result, request.reload);
        // The text no longer matches any file: closing must not drop it.
        if (request.reload && result == Loading::LoadMissing)
            request.page->MainEditor()->SetModified(true);
        return;
    }
    const QString loadTime = QStringLiteral("Loading time %1 msec");
    if (!request.reload) {
        TabPage* page = AddTab(true);
        FillPage(page, true, text, request.path, line, column, editLock, codeset, lineBreak);
        statusBar()->showMessage(loadTime.arg(request.clock.elapsed()));
        NoteUndecodedBytes(page, request.path, undecoded);
        return;
    }

    TabPage* page = request.page;
    TextEdit* editor = page->MainEditor();
    if (editor->document()->revision() != request.revision && editor->IsModified()) {
        const QString question = QStringLiteral("%1\nは読込中に編集されました。読み直すと編集内容は失われます。読み直しますか？")
                                     .arg(request.path);
        if (Prompt::question(this, QStringLiteral("tavrin"), question, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No)
            != QMessageBox::Yes)
            return;
        if (!request.page)
            return;
    }
    // Pages can move between windows.
    MainWin* owner = nullptr;
    WindowList::FindPage(page, &owner);
    if (!owner)
        return;
    owner->FillPage(page, false, text, request.path, line, column, editLock, codeset, lineBreak);
    owner->statusBar()->showMessage(loadTime.arg(request.clock.elapsed()));
    owner->NoteUndecodedBytes(page, request.path, undecoded);
}

void MainWin::ReportLoadFailure(const QString& path, Loading::LoadResult result, bool reload)
{
    const QString kept = reload ? QStringLiteral("編集中の内容はそのまま残します。\n") : QString();
    switch (result) {
    case Loading::LoadTooLarge:
        Prompt::critical(this, LoadErrorTitle, TooLargeMessage(path) + kept);
        break;
    case Loading::LoadNotRegular:
        Prompt::critical(this, LoadErrorTitle, RegularFile::refusal(path) + QLatin1Char('\n') + kept);
        break;
    case Loading::LoadMissing:
        if (reload)
            Prompt::warning(this, LoadErrorTitle, QStringLiteral("%1\nファイルが見つかりません。\n").arg(path) + kept);
        else
            Prompt::critical(this, LoadErrorTitle, QStringLiteral("%1\nファイルが見つかりません。\n").arg(path));
        break;
    default:
        Prompt::critical(this, LoadErrorTitle, QStringLiteral("%1\nファイルを読み込めません。\n").arg(path) + kept);
        break;
    }
}

void MainWin::FillPage(TabPage* page, bool isNew, const QString& text, const QString& fileName, int line,
    int column, bool editLock, int codeset, int lineBreak)
{
    const Settings* s = Settings::Instance();
    // One repaint for the whole fill.
    setUpdatesEnabled(false);
    TextEdit* editor = page->MainEditor();
    editor->SetEditMode(editLock ? 1 : 0);
    // A new tab starts empty; a reload always takes the file's text, even
    // when the file has become empty.
    if (!isNew || !text.isEmpty())
        editor->setPlainText(text);

    // A reload keeps the document's bookmarks; only a newly opened file
    // takes its place from the file history.
    int histCodeset = 0;
    int histLineBreak = 0;
    if (isNew && line == 1)
        RestoreHistoryInto(editor, fileName, line, column, histCodeset, histLineBreak);
    editor->JumpLineColumn(line, column);

    editor->SetFileName(fileName);
    ConnectEditor(editor);
    const int index = IndexOfPage(page);
    const QFileInfo info(fileName);
    // A text made by a command has no file: its tab keeps "notitle".
    if (!fileName.isEmpty()) {
        SetTabTitle(index, fileName);
        form->tabWidget->setTabToolTip(index, PageToolTip(fileName));
    }
    editor->SetEncoding(codeset, lineBreak);
    editor->SetSuffix(info.suffix());

    if (!fileName.isEmpty() && info.exists()) {
        editor->SetFileTime(info.lastModified());
        // A file the user may not write makes a read-only document. Its
        // colours are chosen before the language is set, so that the text
        // is highlighted once, in them.
        const uint attributes = FileAttributes::read(fileName);
        editor->SetFileAttribute(int(attributes == FileAttributes::Invalid ? FileAttributes::Normal : attributes));
        if (editor->isReadOnly()) {
            editor->SetEditMode(2);
            form->tabWidget->setTabIcon(index, QIcon(QStringLiteral(":icon/readonly.png")));
        }
        if (info.size() < qint64(s->maxHighlightFileSize) * 1048576) {
            editor->SetLanguage(info.suffix(), QString());
        } else {
            if (!isNew)
                editor->ClearLanguage();
            ShowLoadWarning(QStringLiteral("ファイルサイズが %1 Mbyteを超える場合 SyntaxHighlight は停止します\n"
                                           "使用したい場合は、オプション設定を変更して、再度開いてください。\n")
                                .arg(s->maxHighlightFileSize));
        }
    }
    // A made text that no file holds stays modified, so closing asks.
    editor->document()->setModified(fileName.isEmpty() && !text.isEmpty());
    // The tab text, the window title and the commands.
    UpdatePageText(page);

    if (isNew)
        Platform::forceForegroundWindow(this);
    emit FinishedLoading();
    loadFinished = true;
    setUpdatesEnabled(true);
    if (page == GetCurrentTabPage()) {
        editor->setFocus(Qt::OtherFocusReason);
        UpdateFileStatus(codeset, lineBreak, editor->GetLanguage());
        // The cursor moved while updates were off, which the editor does
        // not report.
        ShowCursorInfo();
    }
}

void MainWin::SetTabTitle(int index, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QString text = name;
    if (WindowList::MarkSameNameTabs(name, path))
        text = QFileInfo(QFileInfo(path).path()).fileName() + QLatin1Char('/') + name;
    form->tabWidget->setTabText(index, text);
}

void MainWin::UpdateTabText()
{
    // The tab of the editor that reported a change, else the current tab.
    TabPage* page = nullptr;
    if (auto* editor = qobject_cast<TextEdit*>(sender())) {
        for (QWidget* w = editor->parentWidget(); w && !page; w = w->parentWidget())
            page = qobject_cast<TabPage*>(w);
    }
    UpdatePageText(page ? page : GetCurrentTabPage());
}

void MainWin::UpdatePageText(TabPage* page)
{
    const int index = IndexOfPage(page);
    if (index < 0)
        return;
    TextEdit* editor = page->MainEditor();
    QString text = form->tabWidget->tabText(index);
    text.remove(ModifiedMark);
    QString title = QStringLiteral("tavrin  [");
    if (editor->IsModified()) {
        text.prepend(ModifiedMark);
        title += ModifiedMark;
    }
    title += editor->GetFileName() + QStringLiteral("]  ");
    if (editor->isReadOnly())
        title += QStringLiteral(" -- ReadOnly --");
    form->tabWidget->setTabText(index, text);
    if (page == GetCurrentTabPage())
        setWindowTitle(title);
    EnableActions(true);
}

QString MainWin::PageToolTip(const QString& path)
{
    return QFileInfo(path).absoluteFilePath()
        + QStringLiteral("\nタブをドラッグしてウインドウ外にドロップすると別ウインドウで開きます");
}

void MainWin::UpdateFileStatus(int codeset, int lineBreak, const QString& language)
{
    UpdatePageText(GetCurrentTabPage());
    if (codeset < 0 || codeset >= CodesetCount || lineBreak < 0 || lineBreak >= LineBreakCount)
        return;
    SetCodeButton(QString::fromLatin1(codesetNames[codeset]));
    SetLineBreakButton(QString::fromLatin1(lineBreakNames[lineBreak]));
    SetLanguageButton(language);
}

void MainWin::ShowLoadWarning(const QString& message)
{
    ShowWarningBar(QStringLiteral("<center><b><big>読込時ワーニング</big></b></center><center><b>") + message
        + QStringLiteral("</b></center>"));
}

void MainWin::ShowWarningBar(const QString& richText)
{
    TabWidget* tabs = form->tabWidget;
    for (const WarningBar* bar : tabs->findChildren<WarningBar*>()) {
        if (!bar->IsClosing() && bar->Text() == richText)
            return;
    }
    TabPage* page = GetCurrentTabPage();
    const int offset = page ? page->height() - page->MainEditor()->height() : 0;
    auto* bar = new WarningBar(richText, offset, tabs);
    if (page) {
        // Scrolling the editor puts the notice away.
        connect(page->MainEditor(), &QPlainTextEdit::updateRequest, bar, [this](const QRect&, int dy) {
            if (dy != 0)
                CloseWarningBar();
        });
    }
}

void MainWin::CloseWarningBar()
{
    for (WarningBar* bar : form->tabWidget->findChildren<WarningBar*>())
        bar->closeBar();
}

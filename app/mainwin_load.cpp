// Loading files into tabs: the size check, the loading thread, filling the
// tab when the text arrives, tab texts, the window title and load warnings.

#include "app/mainwin.h"

#include "core/settings/fileattributes.h"
#include "app/warningbar.h"
#include "app/windowlist.h"
#include "core/text/linelimit.h"
#include "core/text/regularfile.h"
#include "core/text/textformat.h"
#include "core/text/unreadablename.h"
#include "core/widgets/prompt.h"
#include "core/widgets/plaintext.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/settings/stagedfile.h"
#include "core/widgets/tabpage.h"
#include "core/widgets/tabwidget.h"
#include "core/editor/documentbuilder.h"
#include "core/editor/documentrecord.h"
#include "core/editor/textedit.h"
#include "platform/windowfocus.h"
#include "ui_mainwin.h"

#include <QFileInfo>
#include <QStatusBar>
#include <QTextDocument>

#include <memory>

namespace {

const QString LoadErrorTitle = QStringLiteral("ファイル読込エラー");


}  // namespace

QString MainWin::TooLargeMessage(const QString& path) const
{
    return QStringLiteral("%1\n ファイルサイズが %2 Mbyteを超えるファイルは編集できません。読込を中止します。\n"
                          "この上限はオプション設定で変更できます。\n")
        .arg(path)
        .arg(LoadSettings::sizeLimit(*Settings::Instance()) / 1048576);
}

void MainWin::LoadFile(const OpenRequest& request)
{
    if (QFileInfo(request.path).size() > LoadSettings::sizeLimit(*Settings::Instance())) {
        NoteFailedOpen(request.path, FileLoadResult::TooLarge);
        if (openFailures.Due())
            TellOpenFailures();
        return;
    }
    StartLoad(request, nullptr);
}

void MainWin::HoldOpenFailures()
{
    openFailures.Hold();
}

void MainWin::ReleaseOpenFailures()
{
    if (openFailures.Release())
        TellOpenFailures();
}

void MainWin::NoteFailedOpen(const QString& path, FileLoadResult::Status status)
{
    openFailures.Add(OpenFailures::Failure{path, status, LoadFailureMessage(path, status)});
}

void MainWin::TellOpenFailures()
{
    const QList<OpenFailures::Failure> failures = openFailures.Take();
    if (!failures.isEmpty())
        Prompt::critical(this, LoadErrorTitle, OpenFailures::Message(failures));
}

void MainWin::ReloadFileInTab(int tab, const OpenRequest& request)
{
    if (request.path.isEmpty())
        return;
    if (QFileInfo(request.path).size() > LoadSettings::sizeLimit(*Settings::Instance())) {
        Prompt::critical(this, LoadErrorTitle, TooLargeMessage(request.path));
        return;
    }
    TabPage* page = GetTabPage(tab);
    if (!page || !ConfirmReload(page, request.path))
        return;
    StartLoad(request, page);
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

void MainWin::ReloadPage(TabPage* page, const OpenRequest& request)
{
    if (page && !request.path.isEmpty())
        StartLoad(request, page);
}

MainWin::PendingLoad MainWin::BeginLoad(const OpenRequest& request, TabPage* page)
{
    PendingLoad pending;
    pending.request = request;
    pending.page = page;
    pending.reload = page != nullptr;
    pending.revision = page ? page->MainEditor()->document()->revision() : 0;
    pending.clock.start();
    pending.progressId = loadProgress.Start(request.path);
    ShowLoadProgress();
    if (!page) {
        // Until the new tab is there, typed keys wait for it, and what
        // cannot be opened is told with the rest of its request.
        loadKeyHold->Hold();
        openFailures.Hold();
    }
    return pending;
}

void MainWin::StartLoad(const OpenRequest& request, TabPage* page)
{
    const PendingLoad pending = BeginLoad(request, page);
    // The tab to fill travels with the request, not through an index: tabs
    // may be closed or moved before the text arrives. New tabs open in the
    // order their loads started, whichever file is read first.
    const quint64 ticket = page ? 0 : newTabOrder.start();
    auto* loading = new Loading(LoadSettings::request(*Settings::Instance(), request.path, request.format));
    const quint64 id = pending.progressId;
    connect(loading, &Loading::progress, this, [this, id](int percent) {
        loadProgress.Reading(id, percent);
        ShowLoadProgress();
    });
    connect(loading, &Loading::completed, this, [this, pending, ticket](const FileLoadResult& result) {
        if (result.ok())
            BuildDocument(pending, result, ticket);
        else
            InTabOrder(ticket, [=] { HandleLoadResult(pending, result, nullptr); });
    });
    connect(loading, &QThread::finished, loading, &QObject::deleteLater);
    loading->start();
}

void MainWin::OpenMadeText(const QString& text, const OpenRequest& request, std::function<void(TabPage*)> filled)
{
    PendingLoad pending = BeginLoad(request, nullptr);
    pending.filled = std::move(filled);
    // The text is there: only its document is still to be built.
    loadProgress.Reading(pending.progressId, 100);
    FileLoadResult made;
    made.status = FileLoadResult::Success;
    made.path = request.path;
    made.text = text;
    made.format = request.format.value_or(LoadSettings::newFileFormat(*Settings::Instance()));
    BuildDocument(pending, made, newTabOrder.start());
}

void MainWin::BuildDocument(const PendingLoad& pending, const FileLoadResult& result, quint64 ticket)
{
    auto* builder = new DocumentBuilder(result.text);
    const quint64 id = pending.progressId;
    connect(builder, &DocumentBuilder::progress, this, [this, id](int percent) {
        loadProgress.Building(id, percent);
        ShowLoadProgress();
    });
    connect(builder, &QThread::finished, this, [this, builder, pending, result, ticket] {
        // Owned by the window until its tab's editor adopts it.
        QTextDocument* built = builder->TakeDocument();
        built->setParent(this);
        InTabOrder(ticket, [=] { HandleLoadResult(pending, result, built); });
    });
    // After the handler above, which is connected first.
    connect(builder, &QThread::finished, builder, &QObject::deleteLater);
    builder->start();
}

void MainWin::InTabOrder(quint64 ticket, const std::function<void()>& handle)
{
    if (!ticket) {
        handle();
        return;
    }
    newTabOrder.finish(ticket, handle);
    // Every new tab is in: the keys typed meanwhile go to the tab the
    // window shows now, which tells what its load found.
    if (newTabOrder.waiting() == 0) {
        TellLoadFindings(GetCurrentTabPage());
        loadKeyHold->Release();
    }
}

void MainWin::LoadCompleted(const QString& text, const OpenRequest& request, int reload)
{
    TabPage* page = nullptr;
    if (reload >= 0) {
        page = GetTabPage(reload);
        if (!page)
            return;
    } else {
        page = AddTab(true);
    }
    FillPage(page, reload < 0, PageContent{text, nullptr, FileStamp()}, request,
        request.format.value_or(LoadSettings::newFileFormat(*Settings::Instance())));
    TellLoadFindings(page);
}

void MainWin::HandleLoadResult(const PendingLoad& pending, const FileLoadResult& result, QTextDocument* builtText)
{
    // Deleted unless a tab takes it.
    std::unique_ptr<QTextDocument> built(builtText);
    loadProgress.Finish(pending.progressId);
    ShowLoadProgress();
    if (!pending.reload) {
        FillNewTab(pending, result, built.release());
        ReleaseOpenFailures();
        return;
    }
    if (!pending.page) {
        // The tab was closed while its file was read.
        statusBar()->showMessage(QStringLiteral("読込先のタブが閉じられたため、読込結果を破棄しました"), 5000);
        return;
    }
    if (!result.ok()) {
        ReportReloadFailure(pending.request.path, result.status);
        // The text no longer matches any file: closing must not drop it.
        if (result.status == FileLoadResult::Missing)
            pending.page->MainEditor()->SetModified(true);
        return;
    }
    if (result.undecided) {
        TellUndecidedCode();
        if (!pending.page)
            return;
    }

    TabPage* page = pending.page;
    TextEdit* editor = page->MainEditor();
    if (editor->document()->revision() != pending.revision && editor->IsModified()) {
        const QString question = QStringLiteral("%1\nは読込中に編集されました。読み直すと編集内容は失われます。読み直しますか？")
                                     .arg(pending.request.path);
        if (Prompt::question(this, QStringLiteral("tavrin"), question, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No)
            != QMessageBox::Yes)
            return;
        if (!pending.page)
            return;
    }
    // Pages can move between windows.
    MainWin* owner = nullptr;
    WindowList::FindPage(page, &owner);
    if (!owner)
        return;
    owner->FillPage(page, false, PageContent{result.text, built.release(), result.stamp}, pending.request, result.format);
    owner->ShowLoadDone(pending);
    owner->NoteLoadFindings(page, result);
    owner->TellLoadFindings(page);
}

void MainWin::FillNewTab(const PendingLoad& pending, const FileLoadResult& result, QTextDocument* builtText)
{
    std::unique_ptr<QTextDocument> built(builtText);
    if (!result.ok()) {
        NoteFailedOpen(pending.request.path, result.status);
        return;
    }
    if (result.undecided)
        TellUndecidedCode();
    TabPage* page = AddTab(true);
    FillPage(page, true, PageContent{result.text, built.release(), result.stamp}, pending.request, result.format);
    ShowLoadDone(pending);
    NoteLoadFindings(page, result);
    if (pending.filled)
        pending.filled(page);
}

void MainWin::TellUndecidedCode()
{
    Prompt::critical(
        this, QStringLiteral("Auto Detection"), QStringLiteral("自動コード判定できませんでした。デフォルトにします。"));
}

void MainWin::ShowLoadDone(const PendingLoad& pending)
{
    // While other loads run, the status bar goes on telling them.
    if (!pending.request.doneNote.isEmpty())
        statusBar()->showMessage(pending.request.doneNote);
    else if (loadProgress.Active())
        ShowLoadProgress();
    else
        statusBar()->showMessage(QStringLiteral("Loading time %1 msec").arg(pending.clock.elapsed()));
}

QString MainWin::LoadFailureMessage(const QString& path, FileLoadResult::Status status) const
{
    switch (status) {
    case FileLoadResult::UnreadableName:
        return UnreadableName::message(path);
    case FileLoadResult::TooLarge:
        return TooLargeMessage(path);
    case FileLoadResult::LineTooLong:
        return LineLimit::loadRefusal(path);
    case FileLoadResult::NotRegular:
        return RegularFile::refusal(path) + QLatin1Char('\n');
    case FileLoadResult::Missing:
        return QStringLiteral("%1\nファイルが見つかりません。\n").arg(path);
    default:
        return QStringLiteral("%1\nファイルを読み込めません。\n").arg(path);
    }
}

void MainWin::ReportReloadFailure(const QString& path, FileLoadResult::Status status)
{
    const QString text = LoadFailureMessage(path, status) + QStringLiteral("編集中の内容はそのまま残します。\n");
    // A file gone from disk is no fault of the document, which stays.
    if (status == FileLoadResult::Missing)
        Prompt::warning(this, LoadErrorTitle, text);
    else
        Prompt::critical(this, LoadErrorTitle, text);
}

void MainWin::FillPage(TabPage* page, bool isNew, const PageContent& content, const OpenRequest& request,
    TextFormat format)
{
    const QString& fileName = request.path;
    const Settings* s = Settings::Instance();
    // One repaint for the whole fill.
    setUpdatesEnabled(false);
    TextEdit* editor = page->MainEditor();
    // Before the document's record is written.
    if (content.document)
        editor->AdoptDocument(content.document);
    editor->SetEditMode(request.editLock ? EditMode::EditLock : EditMode::Normal);
    // A new tab starts empty; a reload always takes the file's text, even
    // when the file has become empty.
    if (!content.document && (!isNew || !content.text.isEmpty()))
        editor->FillText(content.text);

    // A reload keeps the document's bookmarks; only a newly opened file
    // takes its place from the file history.
    LineColumn place{request.line, request.column};
    if (isNew && request.line == 1) {
        if (const std::optional<LineColumn> restored = RestoreHistoryInto(editor, fileName))
            place = *restored;
    }
    editor->JumpLineColumn(place.line, place.column);

    editor->SetFileName(fileName);
    ConnectEditor(editor);
    const int index = IndexOfPage(page);
    const QFileInfo info(fileName);
    // A text made by a command has no file: its tab keeps "notitle".
    if (!fileName.isEmpty()) {
        SetTabTitle(index, fileName);
        form->tabWidget->setTabToolTip(index, PageToolTip(fileName));
    }
    editor->SetEncoding(format);
    editor->SetSuffix(info.suffix());
    editor->SetFileStamp(content.stamp.exists ? content.stamp : FileStamp::of(fileName));

    if (!fileName.isEmpty() && info.exists()) {
        // Copies that a save of this file left when it was cut short (the
        // program killed) go now, as the next save of it would remove them.
        if (isNew)
            StagedFile::removeLeftovers(info.canonicalFilePath());
        // A file without write permission bits, or one the user may not
        // write, makes a read-only document. Its
        // colours are chosen before the language is set, so that the text
        // is highlighted once, in them.
        const uint attributes = FileAttributes::read(fileName);
        editor->SetFileAttribute(int(attributes == FileAttributes::Invalid ? FileAttributes::Normal : attributes));
        if (editor->isReadOnly()) {
            editor->SetEditMode(EditMode::ReadOnly);
            form->tabWidget->setTabIcon(index, QIcon(QStringLiteral(":icon/readonly.png")));
        }
        UntoldLoadFindings& untold = editor->Record()->untold;
        untold.highlightOffAboveMb.reset();
        if (info.size() < qint64(s->maxHighlightFileSize) * 1048576) {
            editor->SetLanguage(info.suffix(), QString());
        } else {
            if (!isNew)
                editor->ClearLanguage();
            untold.highlightOffAboveMb = s->maxHighlightFileSize;
        }
    }
    // A made text that no file holds stays modified, so closing asks.
    editor->document()->setModified(fileName.isEmpty() && !content.text.isEmpty());
    // The tab text, the window title and the commands.
    UpdatePageText(page);

    if (isNew)
        Platform::forceForegroundWindow(this);
    emit FinishedLoading();
    setUpdatesEnabled(true);
    if (page == GetCurrentTabPage()) {
        if (request.focusEditor)
            editor->setFocus(Qt::OtherFocusReason);
        else if (isNew)
            KeepFocusOnSwitchTo(page);  // its tab switch is still to come
        UpdateFileStatus(format, editor->GetLanguage());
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
    form->tabWidget->setTabText(index, PlainText::actionText(text));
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

void MainWin::UpdateFileStatus(TextFormat format, const QString& language)
{
    UpdatePageText(GetCurrentTabPage());
    ShowDocumentButtons(true);
    SetCodeButton(Codesets::name(format.codeset));
    SetLineBreakButton(LineBreaks::name(format.lineBreak));
    SetLanguageButton(language);
}

WarningBar* MainWin::ShowLoadWarning(const QString& message)
{
    return ShowWarningBar(QStringLiteral("<center><b><big>読込時ワーニング</big></b></center><center><b>") + message
        + QStringLiteral("</b></center>"));
}

WarningBar* MainWin::ShowWarningBar(const QString& richText)
{
    TabWidget* tabs = form->tabWidget;
    for (WarningBar* bar : tabs->findChildren<WarningBar*>()) {
        if (!bar->IsClosing() && bar->Text() == richText)
            return bar;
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
        // The notice tells about the tab it came with: it goes when that
        // tab is left or closed, and never stands over another document.
        const QPointer<TabPage> shownWith(page);
        connect(tabs, &QTabWidget::currentChanged, bar, [bar, shownWith, tabs] {
            if (!shownWith || tabs->currentWidget() != shownWith)
                bar->closeBar();
        });
        connect(page, &QObject::destroyed, bar, &WarningBar::closeBar);
    }
    return bar;
}

void MainWin::CloseWarningBar()
{
    for (WarningBar* bar : form->tabWidget->findChildren<WarningBar*>())
        bar->closeBar();
}

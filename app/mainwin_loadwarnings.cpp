// What the window tells about input it could not take as it is: bytes of a
// file that did not decode, line breaks of more than one kind that a save
// makes one, a file too large to highlight (each told when its tab is first
// shown), a language file whose highlighting stopped, and ini files that
// were left unread.

#include "app/mainwin.h"

#include "app/warningbar.h"
#include "core/editor/documentrecord.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/syntax/highlighter.h"
#include "core/widgets/tabpage.h"

#include <QFileInfo>

#include <utility>

void MainWin::NoteLoadFindings(TabPage* page, const FileLoadResult& result)
{
    TextEdit* editor = page->MainEditor();
    editor->SetUndecodedBytes(result.undecoded);
    UntoldLoadFindings& untold = editor->Record()->untold;
    untold.undecodedBytes = result.undecoded;
    untold.mixedLineBreaks.reset();
    if (result.lineBreaks.mixed())
        untold.mixedLineBreaks = result.lineBreaks;
    // What an earlier reading of the file found holds no more.
    if (toldFindings.page == page && toldFindings.bar)
        toldFindings.bar->closeBar();
}

void MainWin::TellLoadFindings(TabPage* page)
{
    // A tab the window does not show waits; so do the tabs of files opened
    // together until the last of them is in, which is the one shown then.
    if (!page || page != GetCurrentTabPage() || newTabOrder.waiting() > 0)
        return;
    TextEdit* editor = page->MainEditor();
    const UntoldLoadFindings untold = std::exchange(editor->Record()->untold, UntoldLoadFindings());
    QString message;
    if (untold.highlightOffAboveMb) {
        message = QStringLiteral("ファイルサイズが %1 Mbyteを超える場合 SyntaxHighlight は停止します\n"
                                 "使用したい場合は、オプション設定を変更して、再度開いてください。\n")
                      .arg(*untold.highlightOffAboveMb);
    }
    QStringList findings;
    if (untold.undecodedBytes > 0) {
        findings << QStringLiteral("読めないバイトが %1 バイトあり、U+FFFD (\uFFFD) に置き換えて表示しています。\n"
                                   "保存するときは確認します。")
                        .arg(untold.undecodedBytes);
    }
    if (untold.mixedLineBreaks)
        findings << untold.mixedLineBreaks->mixedFinding(editor->GetEncoding().lineBreak);
    // One bar for all: a second bar would close the first.
    if (!findings.isEmpty()) {
        message += QFileInfo(editor->GetFileName()).fileName().toHtmlEscaped() + QLatin1Char('\n')
            + findings.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    if (!message.isEmpty())
        toldFindings = ToldFindings{ShowLoadWarning(message), page};
}

void MainWin::WatchHighlighter(TextEdit* editor)
{
    if (Highlighter* highlighter = editor->GetHighlighter())
        connect(highlighter, &Highlighter::problemFound, this, &MainWin::ShowHighlightProblem, Qt::UniqueConnection);
}

void MainWin::ShowHighlightProblem(const QString& message)
{
    ShowLoadWarning(message.toHtmlEscaped());
}

void MainWin::ShowRefusedSettings()
{
    const QStringList refused = Settings::Instance()->refusedFiles;
    if (!refused.isEmpty())
        ShowLoadWarning(refused.join(QLatin1Char('\n')).toHtmlEscaped());
}

// What the window tells about input it could not take as it is: bytes of a
// file that did not decode, a language file whose highlighting stopped, and
// ini files that were left unread.

#include "app/mainwin.h"

#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/syntax/highlighter.h"
#include "core/widgets/tabpage.h"

#include <QFileInfo>

void MainWin::NoteUndecodedBytes(TabPage* page, const QString& path, qint64 undecoded)
{
    page->MainEditor()->SetUndecodedBytes(undecoded);
    if (undecoded <= 0)
        return;
    ShowLoadWarning(QStringLiteral("%1\n読めないバイトが %2 バイトあり、U+FFFD (\uFFFD) に置き換えて表示しています。\n"
                                   "保存するときは確認します。")
                        .arg(QFileInfo(path).fileName().toHtmlEscaped())
                        .arg(undecoded));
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

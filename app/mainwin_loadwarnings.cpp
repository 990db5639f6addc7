// What the window tells about input it could not take as it is: bytes of a
// file that did not decode, line breaks of more than one kind that a save
// makes one, a language file whose highlighting stopped, and ini files that
// were left unread.

#include "app/mainwin.h"

#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/syntax/highlighter.h"
#include "core/widgets/tabpage.h"

#include <QFileInfo>

namespace {

// The kinds of line break a file holds, and the one a save writes for all.
QString mixedLineBreaksFinding(const LineBreakTally& lineBreaks, LineBreak saved)
{
    QStringList counts;
    for (const LineBreak kind : {LineBreak::CRLF, LineBreak::LF, LineBreak::CR}) {
        if (lineBreaks.count(kind) > 0)
            counts << QStringLiteral("%1 %2 個").arg(LineBreaks::name(kind)).arg(lineBreaks.count(kind));
    }
    return QStringLiteral("改行コードが混在しています (%1)。\n保存すると改行はすべて %2 になります。")
        .arg(counts.join(QStringLiteral("、")), LineBreaks::name(saved));
}

}  // namespace

void MainWin::NoteLoadFindings(TabPage* page, const QString& path, const FileLoadResult& result)
{
    page->MainEditor()->SetUndecodedBytes(result.undecoded);
    QStringList findings;
    if (result.undecoded > 0) {
        findings << QStringLiteral("読めないバイトが %1 バイトあり、U+FFFD (\uFFFD) に置き換えて表示しています。\n"
                                   "保存するときは確認します。")
                        .arg(result.undecoded);
    }
    if (result.lineBreaks.mixed())
        findings << mixedLineBreaksFinding(result.lineBreaks, result.format.lineBreak);
    // One bar for all: a second bar would close the first.
    if (!findings.isEmpty())
        ShowLoadWarning(QFileInfo(path).fileName().toHtmlEscaped() + QLatin1Char('\n') + findings.join(QLatin1Char('\n'))
            + QLatin1Char('\n'));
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

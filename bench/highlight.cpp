// tavrin-bench highlight FILE [--suffix S] [--edits N]
//
// Highlights FILE (read as a tab reads it) with the language of its suffix
// from the program folder's settings and language files, on a document laid
// out as the editor lays it out. Prints the block count, the blocks that end
// inside a comment and the comment count; with --edits, types N characters
// into lines spread over the document and reports how many blocks each
// keystroke highlighted.

#include "bench/benchcommand.h"
#include "core/syntax/highlighter.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/text/loading.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

namespace {

// Counts the blocks that it highlights.
class CountingHighlighter : public Highlighter
{
public:
    using Highlighter::Highlighter;
    qint64 blocks = 0;

protected:
    void highlightBlock(const QString& text) override
    {
        ++blocks;
        Highlighter::highlightBlock(text);
    }
};

int runHighlight(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString path;
    QString suffix;
    int edits = 0;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == "--suffix" && i + 1 < args.size())
            suffix = args.at(++i);
        else if (args.at(i) == "--edits" && i + 1 < args.size())
            edits = args.at(++i).toInt();
        else
            path = args.at(i);
    }
    Settings::Instance()->Load();
    // Read as a tab's file is read: its code detected.
    const FileLoadResult loaded = Loading::ReadFile(LoadSettings::request(*Settings::Instance(), path));
    if (path.isEmpty() || !loaded.ok()) {
        err << "cannot read " << path << '\n';
        return 1;
    }
    if (suffix.isEmpty())
        suffix = QFileInfo(path).suffix();
    const QString& text = loaded.text;

    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(text);
    CountingHighlighter highlighter(&document);

    QElapsedTimer timer;
    timer.start();
    highlighter.SetLanguage(suffix, QString());
    const qint64 fullMs = timer.elapsed();

    int inComment = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        inComment += Highlighter::BlockState(block) == 1 ? 1 : 0;
    out << "blocks " << document.blockCount() << " highlighted " << highlighter.blocks << " in_comment " << inComment
        << " comment_count " << highlighter.CommentCount() << '\n';
    err << "ms: " << fullMs << '\n';

    if (edits > 0) {
        highlighter.blocks = 0;
        timer.restart();
        for (int i = 0; i < edits; ++i) {
            QTextCursor cursor(document.findBlockByNumber(int(qint64(i) * 7919 % document.blockCount())));
            cursor.insertText("x");
        }
        const qint64 editMs = timer.elapsed();
        out << "edits " << edits << " blocks_per_edit " << double(highlighter.blocks) / edits << '\n';
        err << "edit_ms: " << editMs << '\n';
    }
    return 0;
}

static BenchCommand highlightCommand(
    "highlight", "FILE [--suffix S] [--edits N]", runHighlight, BenchCommand::Gui);

}  // namespace

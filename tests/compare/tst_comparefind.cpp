// The compare window's find and the highlight of its find word match what
// the editor's find and highlight find: each keyword of the shared table is searched in
// a pane from the top to the last match and from the end back to the first,
// and the matches are compared with the table and with the characters that
// the highlight colours.

#include "compare/compareeditor.h"
#include "compare/comparesettings.h"
#include "compare/comparewidget.h"
#include "compare/comparewidgetform.h"
#include "comparetestenv.h"
#include "common/files.h"
#include "common/highlightreadback.h"
#include "common/invalidexpressions.h"
#include "common/keywordrows.h"
#include "core/widgets/combobox.h"

#include <QLabel>
#include <QTextBlock>
#include <QtTest>

class TestCompareFind : public QObject
{
    Q_OBJECT

    std::unique_ptr<CompareTestEnv> env;

    // A pane holding text, with an empty first line: a forward search starts
    // after the cursor, so the first match may begin the text's first line.
    std::unique_ptr<CompareWidget> paneWith(const QString& text)
    {
        const QByteArray bytes = ("\n" + text + "\n").toUtf8();
        const QString left = env->path() + "l.txt";
        const QString right = env->path() + "r.txt";
        if (!writeFile(left, bytes) || !writeFile(right, bytes))
            qFatal("cannot write the compared files");
        auto widget = std::make_unique<CompareWidget>(left, right, true);
        widget->RunCompare(0, 0);
        return widget;
    }

    // The text of a pane with a letter for each character: "F" inside a
    // match, "." elsewhere; line by line, the last empty row included.
    static QString unmarked(const CompareEditor* editor)
    {
        QStringList lines;
        for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
            lines << QString(block.length() - 1, '.');
        return lines.join('\n');
    }

    // The characters that the first find colour marks.
    static QString highlighted(const CompareEditor* editor)
    {
        return HighlightReadBack::coloured(*editor->document(), CompareSettings::Instance()->color_findcolor1);
    }

    // The characters inside a selection of the find: each press goes on
    // from the match before, until none is found. The highlight after the
    // first press goes to firstHighlight.
    static QString foundByFind(CompareWidget& w, bool backward, QString* firstHighlight)
    {
        CompareEditor* editor = w.LeftEditor();
        QTextCursor start(editor->document());
        start.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        editor->setTextCursor(start);
        QString marks = unmarked(editor);
        int lastStart = -1;
        int lastEnd = -1;
        for (int step = 0; step < 1000; ++step) {
            backward ? w.Findprev() : w.Findnext();
            if (step == 0)
                *firstHighlight = highlighted(editor);
            const QTextCursor c = editor->textCursor();
            if (!c.hasSelection() || (c.selectionStart() == lastStart && c.selectionEnd() == lastEnd))
                break;
            lastStart = c.selectionStart();
            lastEnd = c.selectionEnd();
            for (int i = lastStart; i < lastEnd; ++i)
                marks[i] = 'F';
        }
        return marks;
    }

private slots:
    void init()
    {
        env = std::make_unique<CompareTestEnv>();
    }

    void cleanup() { env.reset(); }

    void findAndHighlightFollowTheFindCore_data()
    {
        KeywordRows::addTable();
    }

    void findAndHighlightFollowTheFindCore()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        QFETCH(QString, options);
        QFETCH(QString, found);
        QFETCH(QString, selected);
        // The keyword box takes a keyword as typed: backslash-t and
        // backslash-n of the editor's keyword lines are no escapes here.
        if (!options.contains('r') && (keyword.contains("\\t") || keyword.contains("\\n")))
            QSKIP("the keyword lines' escapes are the editor's own");
        CompareSettings* s = CompareSettings::Instance();
        // The find and the highlight both take the options of the editor's
        // last search.
        s->replace_case = !options.contains('c');
        s->replace_word = options.contains('w');
        s->replace_regexp = options.contains('r');

        for (const bool backward : {false, true}) {
            const auto w = paneWith(text);
            w->Form()->le_keyword->setEditText(keyword);
            QString highlight;
            QCOMPARE(foundByFind(*w, backward, &highlight), "\n" + (selected.isEmpty() ? found : selected) + "\n");
            QCOMPARE(highlight, "\n" + found + "\n");
            QCOMPARE(w->Form()->statusLabel->text(), keyword + QStringLiteral("は見つかりませんでした"));
        }
    }

    void invalidExpressionIsSaidSo_data()
    {
        InvalidExpressions::addTable();
    }

    // Neither found nor highlighted: the status says why, in each direction.
    void invalidExpressionIsSaidSo()
    {
        QFETCH(QString, expression);
        QFETCH(QString, said);
        CompareSettings::Instance()->replace_regexp = true;
        const auto w = paneWith("(a ab b\n,x");
        w->Form()->le_keyword->setEditText(expression);
        w->Findnext();
        QCOMPARE(w->Form()->statusLabel->text(), said);
        w->Form()->statusLabel->clear();
        w->Findprev();
        QCOMPARE(w->Form()->statusLabel->text(), said);
        QVERIFY(!w->LeftEditor()->textCursor().hasSelection());
    }
};

QTEST_MAIN(TestCompareFind)
#include "tst_comparefind.moc"

// What the find command finds is what its highlight marks, what the
// extraction view keeps and what the grep results' highlight marks (but for
// the line break that the find command also selects where an expression
// names one, which single lines do not hold): each
// keyword of the shared table is searched with the find command from the
// top to the last match, and the matches are compared with the characters
// that the first search's highlight colours, the lines the extraction view
// shows and the characters a grep log's view colours for the same keyword.
// (Later searches of the same keyword may move its escaped form into
// keyword line 2, whose highlight then covers the first one.)

#include "common/highlightreadback.h"
#include "common/keywordrows.h"
#include "common/mainwinfixture.h"
#include "search/grepeditor.h"
#include "search/greplog.h"
#include "search/greppanel.h"
#include "search/keywordescape.h"
#include "search/lineinputwidget.h"

#include <QTextBlock>
#include <QToolBar>

#include <functional>

class TestFindHighlight : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

    // The characters the first find colour marks, line by line.
    static QString highlighted(const QPlainTextEdit* editor)
    {
        return HighlightReadBack::coloured(*editor->document(), Settings::Instance()->color_findcolor1);
    }

    // The text's characters inside a selection of the find command: each
    // command goes on from the match before, until none is found. The
    // highlight after the first command goes to firstHighlight, and each
    // match to matches when it is given.
    static QString foundByFind(MainWin* win, TextEdit* editor, QString* firstHighlight,
        const std::function<void()>& command = {}, QList<QPair<int, int>>* matches = nullptr)
    {
        const QString text = editor->toPlainText();
        QString marks = text;
        for (int i = 0; i < marks.size(); ++i) {
            if (marks.at(i) != QChar::ParagraphSeparator && marks.at(i) != '\n')
                marks[i] = '.';
        }
        int lastStart = -1;
        int lastEnd = -1;
        for (int step = 0; step < 1000; ++step) {
            if (command)
                command();
            else
                trigger(win, "findnextAct");
            if (step == 0)
                *firstHighlight = highlighted(editor);
            const QTextCursor c = editor->textCursor();
            if (c.selectionStart() == lastStart && c.selectionEnd() == lastEnd)
                break;
            lastStart = c.selectionStart();
            lastEnd = c.selectionEnd();
            if (matches)
                matches->append({lastStart, lastEnd});
            for (int i = lastStart; i < lastEnd; ++i)
                marks[i] = 'F';
        }
        marks.replace(QChar::ParagraphSeparator, '\n');
        return marks;
    }

    // The numbers of the lines the extraction view shows.
    static QList<int> shownLines(TextEdit* editor)
    {
        QList<int> lines;
        for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
            if (block.isVisible())
                lines << block.blockNumber();
        }
        return lines;
    }

    static QList<int> linesWithMatches(const QString& found)
    {
        QList<int> lines;
        const QStringList parts = found.split('\n');
        for (int i = 0; i < parts.size(); ++i) {
            if (parts.at(i).contains('F'))
                lines << i;
        }
        return lines;
    }

private slots:
    void initTestCase() { loadTestSettings(); }

    void highlightExtractionAndGrepResultsFollowFind_data() { KeywordRows::addTable(); }

    void highlightExtractionAndGrepResultsFollowFind()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        QFETCH(QString, options);
        QFETCH(QString, found);
        QFETCH(QString, selected);
        MainWin win;
        // The search starts after the cursor: an empty first line lets the
        // first match begin the text's first line.
        TextEdit* editor = tabWith(&win, "|\n" + text);
        QVERIFY(editor->SetLanguage(QString(), QString()));
        win.EnableActions(true);
        win.SetKey1Case(!options.contains('c'));
        win.SetKey1Word(options.contains('w'));
        win.SetKey1Regexp(options.contains('r'));
        win.GetKeywordWidget(1)->setText(keyword);
        win.GetKeywordWidget(2)->setText(QString());

        const QString expected = "\n" + found;
        QString highlight;
        QCOMPARE(foundByFind(&win, editor, &highlight), "\n" + (selected.isEmpty() ? found : selected));
        QCOMPARE(highlight, expected);

        // The extraction view and the grep results take the keyword as
        // typed: a plain keyword that the escape rules change is another
        // keyword there.
        if (!options.contains('r') && KeywordEscape::apply(keyword) != keyword)
            return;
        trigger(&win, "extractionAct");
        QCOMPARE(shownLines(editor), linesWithMatches(expected));

        // A grep log shown again is highlighted with its keyword and the
        // options of the find command run last.
        GrepLogRecord log;
        log.keyword = keyword;
        log.normalText = text;
        const QString logPath = appDir.path() + "find.log";
        QVERIFY(GrepLog::write(logPath, log));
        GrepPanel* panel = win.GetGrepPanel();
        QVERIFY(panel);
        QVERIFY(panel->LoadGrepLog(logPath));
        QCOMPARE(highlighted(panel->NormalView()), found);
    }

    // The replace bar's find, its highlight and its replace-all take the
    // same matches of keyword 3, whatever escapes the keyword holds.
    void replaceBarFindHighlightAndReplaceAllAgree_data()
    {
        KeywordRows::addTable();
        // As an expression keyword 3 keeps its own escapes: an escaped
        // backslash is a backslash.
        QTest::newRow("expression with an escaped backslash before t")
            << "x a\tb a\\tb" << "a\\\\tb" << "r" << "......FFFF" << "";
        QTest::newRow("expression with an escaped backslash before n")
            << "a\\nb ab" << "a\\\\nb" << "r" << "FFFF..." << "";
        QTest::newRow("plain with an escaped backslash before t")
            << "a\tb a\\tb" << "a\\\\tb" << "" << "....FFFF" << "";
    }

    void replaceBarFindHighlightAndReplaceAllAgree()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        QFETCH(QString, options);
        QFETCH(QString, found);
        QFETCH(QString, selected);
        MainWin win;
        TextEdit* editor = tabWith(&win, "|\n" + text);
        QVERIFY(editor->SetLanguage(QString(), QString()));
        win.show();
        win.findChild<QToolBar*>("replaceBar")->show();
        win.EnableActions(true);
        win.SetKey3Case(!options.contains('c'));
        win.SetKey3Word(options.contains('w'));
        win.SetKey3Regexp(options.contains('r'));
        win.GetKeywordWidget(3)->setText(keyword);
        win.GetKeywordWidget(4)->setText("#");

        QString highlight;
        QList<QPair<int, int>> matches;
        QCOMPARE(foundByFind(&win, editor, &highlight, [&win] { win.Findnext3(); }, &matches),
            "\n" + (selected.isEmpty() ? found : selected));
        QCOMPARE(highlight, "\n" + found);

        QString replaced = "\n" + text;
        for (int i = matches.size() - 1; i >= 0; --i)
            replaced.replace(matches.at(i).first, matches.at(i).second - matches.at(i).first, "#");
        editor->moveCursor(QTextCursor::Start);
        trigger(&win, "replaceAllAct");
        QCOMPARE(editor->toPlainText(), replaced);
    }
};

QTEST_MAIN(TestFindHighlight)
#include "tst_findhighlight.moc"

/*
 * Checks how a text document is coloured by syntax. Most tests write a small language file into a
 * temporary application directory, attach a highlighter to a plain document, set the language and
 * compare the result with an expected string. That string has one letter for each character: R
 * reserved word, K keyword, V value, S string, C comment, F and f first and second find word, G
 * grep header, and a dot for no colour. Other tests edit the document afterwards and look at block
 * states, comment depths, the comment count and how many blocks were highlighted. The last groups
 * cover limits of time and size, language files that are refused, and fast matching paths that
 * must agree with general expressions.
 */
#include "core/syntax/highlighter.h"
#include "core/syntax/highlightsettings.h"
#include "core/syntax/languageconfig.h"
#include "core/syntax/languagedef.h"
#include "core/text/findpattern.h"
#include "core/text/regularfile.h"
#include "common/testenv.h"
#include "common/countinghighlighter.h"
#include "common/highlightreadback.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <sys/stat.h>

using HighlightReadBack::kinds;
using HighlightReadBack::PlainDocument;
using HighlightReadBack::testColors;

namespace {

// A C-like language: "//" comments, nestable "/* */" comments, "if" and
// "both" reserved, "int" and "both" keywords.
const char* const cLike =
    "[langoption]\nsuffix=c\nsplitext=\n"
    "[comment]\nsingleLine=//\nmultiLineStart=/\\*\nmultiLineEnd=\\*/\n"
    "[WordReserve]\nif\nboth\n[WordKeywords]\nint\nboth\n";

// The same words, a line comment to the end of the line, no multi-line
// comments.
const char* const noMultiLine =
    "[langoption]\nsuffix=n\nsplitext=\n"
    "[comment]\nsingleLine=//.*$\nmultiLineEnd=\n"
    "[WordReserve]\nif\nboth\n[WordKeywords]\nint\nboth\n";

// A comment marker holding an apostrophe: apostrophes delimit no strings.
const char* const apostropheComment = "[comment]\nsingleLine=^'.*$\nmultiLineEnd=\n";

}  // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each of them and
// each row of its data. A slot whose name ends in _data fills the table for the slot of the same
// name without that ending, and QFETCH reads one row by column name, so the names and types in
// addColumn and QFETCH must agree.
class TestHighlighter : public QObject
{
    Q_OBJECT

private:
    // Made in init and deleted in cleanup, so each test starts with a directory of its own.
    TestAppDir* m_dir = nullptr;
    // Runs parallel to m_values: the language name at an index belongs to the suffix at the same
    // index. Both lists must grow together, or suffixes lead to the wrong language.
    QStringList m_names;
    QStringList m_values;

    // Writes a language file under a name of its own (the language cache is
    // process-wide and keyed by name) and maps the suffix to it.
    QString addLanguage(const QByteArray& text, const QString& suffix)
    {
        // Static, so it goes on counting from test to test while the name lists are emptied. A
        // counter that restarted would give Lang1 twice, and the second test could get the rules
        // cached for the first.
        static int counter = 0;
        const QString name = QString("Lang%1").arg(++counter);
        // The file's base name must be the registered name: Lang3 is looked up as list/Lang3.lst.
        m_dir->write("list/" + name + ".lst", text);
        m_names << name;
        m_values << suffix;
        return name;
    }

    // Takes a language from its text to the colours of the lines in one call, with one result
    // string for each line. It may be called more than once in a test, as the comparisons of two
    // spellings of a language do.
    QStringList highlight(const QByteArray& language, const QStringList& lines)
    {
        // The number of languages so far makes the suffix unique within the test: the first call
        // uses s0, the next s1, so the second language is not hidden behind the first.
        const QString suffix = QString("s%1").arg(m_names.size());
        addLanguage(language, suffix);
        PlainDocument document(lines.join('\n'));
        Highlighter highlighter(&document);
        highlighter.SetLanguage(suffix, QString());
        return kinds(document, testColors());
    }

    // 300 lines of one to eleven pieces each, drawn at random from seed.
    static QStringList randomLines(const QStringList& pieces, quint32 seed)
    {
        // A generator with a fixed seed draws the same lines on each run, so a failure can be
        // repeated.
        QRandomGenerator random(seed);
        QStringList lines;
        for (int i = 0; i < 300; ++i) {
            QString line;
            // The upper bound is exclusive, so 12 gives at most eleven pieces. Pieces are joined
            // without separators, which lets words run into each other and form new ones.
            const int count = random.bounded(1, 12);
            for (int j = 0; j < count; ++j)
                line += pieces.at(random.bounded(pieces.size()));
            lines << line;
        }
        return lines;
    }

    // A find keyword with its options as letters: c case-sensitive (ignore
    // case without it), w whole word, r regular expression.
    static FindPattern keyword(const QString& text, const QString& options)
    {
        // The first option means ignoring case, hence the negation. "rc" gives false, false, true:
        // case-sensitive, not a whole word, an expression. An empty string gives true, false,
        // false.
        return FindPattern(text,
            FindOptions{!options.contains('c'), options.contains('w'), options.contains('r')});
    }

private slots:
    // Prepares the directory and the settings before a test adds languages.
    void init()
    {
        m_dir = new TestAppDir;
        m_names.clear();
        m_values.clear();
        // The settings are built anew at each call from the current lists, so a language added
        // later in the test is found without setting the source again.
        HighlightSettings::SetSource([this] {
            HighlightSettings h = testColors();
            h.langlistNames = m_names;
            h.langlistValues = m_values;
            return h;
        });
    }

    // Takes the source away before the directory goes, so no settings are handed out that name
    // files in a deleted directory.
    void cleanup()
    {
        HighlightSettings::SetSource(nullptr);
        delete m_dir;
        m_dir = nullptr;
    }

    // Each row holds a language, the lines of a document and one string of kinds per line. An
    // expected string must be as long as its line, so count the characters when changing a row.
    void formats_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");

        // Precedence of the rules and passes.
        QTest::newRow("reserved word beats keyword") << QByteArray(cLike) << QStringList{"both int if"}
                                                     << QStringList{"RRRR.KKK.RR"};
        // Decimal and hexadecimal numbers and the word true count as values. The 1 in a1 does not,
        // because it is part of a longer word.
        QTest::newRow("values") << QByteArray(cLike) << QStringList{"x = 42 + 0x1F + true - a1"}
                                << QStringList{"....VV...VVVV...VVVV....."};
        QTest::newRow("comment pass covers words with multi-line comments")
            << QByteArray(cLike) << QStringList{"int x; // if 1"} << QStringList{"KKK....CCCCCCC"};
        // The line comment pattern matches to the end of the line here, but without a multi-line
        // start marker no later pass covers the words. The if keeps R and the 1 keeps V inside the
        // comment.
        QTest::newRow("words keep colours in a comment without multi-line comments")
            << QByteArray(noMultiLine) << QStringList{"int x; // if 1"} << QStringList{"KKK....CCCRRCV"};
        QTest::newRow("strings override words") << QByteArray(cLike) << QStringList{"if \"if 1\""}
                                                << QStringList{"RR.SSSSSS"};
        QTest::newRow("strings are not coloured inside a comment")
            << QByteArray(cLike) << QStringList{"x // \"a\" 'b'"} << QStringList{"..CCCCCCCCCC"};

        // Comment marker inside a string.
        QTest::newRow("marker inside a string leaves only the rule's matches")
            << QByteArray(cLike) << QStringList{"s = \"a//b\"; // c"} << QStringList{"....SSSSSS..CC.."};
        // The string is closed before the marker, so the comment runs to the end of the line. In
        // the row above, the first marker lies within the string, and then only the two characters
        // of the later marker are coloured and the text after it stays plain.
        QTest::newRow("marker after a string") << QByteArray(cLike) << QStringList{"s = \"a\"; // c"}
                                               << QStringList{"....SSS..CCCC"};

        // Strings.
        QTest::newRow("double and single quotes") << QByteArray(cLike) << QStringList{"\"a\" + 'b'"}
                                                  << QStringList{"SSS...SSS"};
        // Records how adjoining strings behave: with no character between them, the second one
        // gets no colour.
        QTest::newRow("back-to-back strings: only the first") << QByteArray(cLike) << QStringList{"\"a\"\"b\""}
                                                              << QStringList{"SSS..."};
        // The line is "a\"b" followed by x. The quote after the backslash is content, so the
        // string covers six characters.
        QTest::newRow("escaped quote does not end a string") << QByteArray(cLike) << QStringList{"\"a\\\"b\" x"}
                                                             << QStringList{"SSSSSS.."};
        // The double quote before b has no partner, which ends the search for double-quoted
        // strings only. The single-quoted 'c' behind it is still found.
        QTest::newRow("unterminated string ends the strings of its quote")
            << QByteArray(cLike) << QStringList{"x \"a\" \"b 'c'"} << QStringList{"..SSS....SSS"};
        QTest::newRow("unterminated string colours nothing") << QByteArray(cLike) << QStringList{"x \"ab"}
                                                             << QStringList{"....."};
        // The first line shows 'a' left plain while "b" is still a string; the second shows the
        // apostrophe at the start of a line as a comment.
        QTest::newRow("apostrophe comment marker: apostrophes open no strings")
            << QByteArray(apostropheComment) << QStringList{"x = 'a' \"b\"", "'rem"}
            << QStringList{"........SSS", "CCCC"};

        // Multi-line comments.
        QTest::newRow("complete comment, then one left open")
            << QByteArray(cLike) << QStringList{"a /* b */ c /* d", "e", "f */ g", "h"}
            << QStringList{"..CCCCCCC...CCCC", "C", "CCCC..", "."};
        // The depth goes 1, 2, 1, 0 over the first four lines, so the comment ends only at the
        // second end marker. On the line with the inner start marker the colour begins at that
        // marker, which leaves the leading "b " plain.
        QTest::newRow("nested start marker needs a second end marker")
            << QByteArray(cLike) << QStringList{"/* a", "b /* c", "d */ e", "f */ g", "h"}
            << QStringList{"CCCC", "..CCCC", "CCCCCC", "CCCC..", "."};
        // A start marker raises the depth only if it stays open on its line. Here the pair on the
        // second line closes the outer comment too, so the third line is plain.
        QTest::newRow("start and end inside an open comment do not nest")
            << QByteArray(cLike) << QStringList{"/* a", "b /* c */ d", "e"}
            << QStringList{"CCCC", "..CCCCCCC..", "."};
        // The line comment marker hides the end marker behind it even within an open comment. The
        // comment therefore reaches the third line.
        QTest::newRow("end marker after a line comment marker does not close")
            << QByteArray(cLike) << QStringList{"/* a", "b // */ c", "d */", "e"}
            << QStringList{"CCCC", "CCCCCCCCC", "CCCC", "."};
        QTest::newRow("empty line inside a comment") << QByteArray(cLike) << QStringList{"/* a", "", "b */ c"}
                                                     << QStringList{"CCCC", "", "CCCC.."};
        QTest::newRow("start marker inside a string") << QByteArray(cLike) << QStringList{"\"/*\" x", "y"}
                                                      << QStringList{"SSSS..", "."};
        QTest::newRow("start marker after a string") << QByteArray(cLike) << QStringList{"\"a\" /* x", "y */"}
                                                     << QStringList{"SSS.CCCC", "CCCC"};
        // The end marker between the quotes is passed over. The colour runs through the second
        // one, seven characters in all, and stops there.
        QTest::newRow("end marker inside a string inside a comment")
            << QByteArray(cLike) << QStringList{"/* a", "\"*/\" */ b"} << QStringList{"CCCC", "CCCCCCC.."};
        QTest::newRow("comment over strings and words") << QByteArray(cLike) << QStringList{"int /* \"s\" if */"}
                                                        << QStringList{"KKK.CCCCCCCCCCCC"};
    }

    void formats()
    {
        QFETCH(QByteArray, language);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(highlight(language, lines), expected);
    }

    // The state is what the document stores with a block: 1 for a line that leaves a comment open,
    // -1 for a plain one. The depth is the number of levels still open after the line. The two can
    // differ, which the last row shows.
    void blockStates_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QList<int>>("depths");

        QTest::newRow("open and close") << QStringList{"/* a", "b", "c */", "d"} << QList<int>{1, 1, -1, -1}
                                        << QList<int>{1, 1, 0, 0};
        QTest::newRow("closed on its own line") << QStringList{"/* a */", "b"} << QList<int>{-1, -1}
                                                << QList<int>{0, 0};
        QTest::newRow("nested") << QStringList{"/* a", "/* b", "c */", "d */"} << QList<int>{1, 1, 1, -1}
                                << QList<int>{1, 2, 1, 0};
        QTest::newRow("empty line after a line in a comment") << QStringList{"/* a", "", "*/"}
                                                              << QList<int>{1, 1, -1} << QList<int>{1, 1, 0};
        // The third line closes both levels, so its depth is 0, yet its state stays 1. The line
        // after it is plain again, so code that needs to know whether a comment is open must go by
        // the depth and not by the state alone.
        QTest::newRow("two levels closed on one line keep state 1")
            << QStringList{"/* a", "/* b", "*/ */", "x"} << QList<int>{1, 1, 1, -1} << QList<int>{1, 2, 0, 0};
    }

    void blockStates()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, states);
        QFETCH(QList<int>, depths);
        addLanguage(cLike, "c");
        PlainDocument document(lines.join('\n'));
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        QList<int> gotStates;
        QList<int> gotDepths;
        // The getters take only a block, so the values are read from the document after the pass,
        // without asking the highlighter object.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            gotStates << Highlighter::BlockState(block);
            gotDepths << Highlighter::CommentDepth(block);
        }
        QCOMPARE(gotStates, states);
        QCOMPARE(gotDepths, depths);
    }

    // Pins down that an empty line may hold an outdated state. This is why the random edit test
    // below compares states only for blocks with text.
    void emptyBlockKeepsItsStateAfterAPlainBlock()
    {
        addLanguage(cLike, "c");
        PlainDocument document("/* a\n\nb");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        QCOMPARE(Highlighter::BlockState(document.findBlockByNumber(1)), 1);

        // The first line no longer opens a comment: the empty line keeps its
        // state, the line after it is plain again.
        QTextCursor cursor(document.findBlockByNumber(0));
        // Selects the whole text of the first line without its line break, so the insertion
        // replaces it and the three blocks remain.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText("a");
        QCOMPARE(Highlighter::BlockState(document.findBlockByNumber(0)), -1);
        QCOMPARE(Highlighter::BlockState(document.findBlockByNumber(1)), 1);
        // The depth follows the edit although the state does not, and the next line takes its
        // colours from it.
        QCOMPARE(Highlighter::CommentDepth(document.findBlockByNumber(1)), 0);
        QCOMPARE(Highlighter::BlockState(document.findBlockByNumber(2)), -1);
        QCOMPARE(kinds(document.findBlockByNumber(2), testColors()), QString("."));
    }

    // The comment count tells how far edits have shifted the comments since the last full pass: it
    // rises as lines fall into a comment and sinks as one is closed.
    void commentCountFollowsOpeningAndClosing()
    {
        addLanguage(cLike, "c");
        PlainDocument document("a\nb\nc");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        QCOMPARE(highlighter.CommentCount(), 0);

        QTextCursor cursor(&document);
        cursor.insertText("/*");
        // The marker turns the first line into an open comment and the two lines below follow, so
        // three blocks change and the count is 3.
        QCOMPARE(highlighter.CommentCount(), 3);
        QCOMPARE(kinds(document, testColors()), (QStringList{"CCC", "C", "C"}));

        // A full pass over unchanged text alters no state, so the count starts from 0 again and
        // stays there.
        highlighter.RehighlightAll();
        QCOMPARE(highlighter.CommentCount(), 0);

        cursor.movePosition(QTextCursor::End);
        cursor.insertText("*/");
        // Only the last line changes from open to closed. The lines above keep their state, which
        // leaves -1.
        QCOMPARE(highlighter.CommentCount(), -1);
        QCOMPARE(kinds(document, testColors()), (QStringList{"CCC", "C", "CCC"}));
    }

    void typingInsideACommentStaysLocal()
    {
        // Each block starts from the nesting that the blocks above it leave,
        // so an edit inside a comment highlights the edited block only and
        // the comment count does not change (no full pass is needed).
        addLanguage(cLike, "c");
        // Block 0 opens the comment, blocks 1 to 500 lie inside it, block 501 closes it and block
        // 502 is code.
        QStringList lines{"/* open"};
        for (int i = 0; i < 500; ++i)
            lines << QString("comment line %1").arg(i);
        lines << "*/" << "int x;";
        PlainDocument document(lines.join('\n'));
        CountingHighlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        const int count = highlighter.CommentCount();

        // Reset after the first pass, so that the counter shows only what the edit causes.
        highlighter.blocks = 0;
        QTextCursor cursor(document.findBlockByNumber(250));
        cursor.insertText("x");
        QCOMPARE(highlighter.blocks, 1);
        QCOMPARE(highlighter.CommentCount(), count);
        QCOMPARE(kinds(document.findBlockByNumber(250), testColors()), QString(17, 'C'));
        QCOMPARE(kinds(document.lastBlock(), testColors()), QString("KKK..."));

        // Opening a comment carries on only as far as the states change.
        highlighter.blocks = 0;
        // The last block has no follower, so the newly opened comment costs one block and adds 1
        // to the count.
        cursor = QTextCursor(document.lastBlock());
        cursor.insertText("/* ");
        QCOMPARE(highlighter.blocks, 1);
        QCOMPARE(highlighter.CommentCount(), count + 1);
    }

    // Makes 400 random edits on one document and compares it after each with a new document of the
    // same text. Errors in the step-by-step update add up over the edits, so the first step that
    // differs is the one to look at.
    void editsGiveTheColoursOfAFreshPass()
    {
        // Each block starts from the nesting that the block above leaves, so
        // after any edit the colours, and the states of blocks with text,
        // must be those of a pass over the same text from the first block.
        addLanguage(cLike, "c");
        // The pieces are comment and string delimiters, a word, and line breaks, so that almost
        // any insertion can move a comment or string boundary. The double line break makes empty
        // blocks.
        const QStringList pieces{"/*", "*/", "//", "\"", "'", "x", " ", "if", "\n", "\n\n"};
        QRandomGenerator random(20261214);
        PlainDocument document("int a;\n/* b\n/* c */\nd */ e\nf");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        for (int step = 0; step < 400; ++step) {
            QTextCursor cursor(&document);
            // The character count includes the separator that ends the last block, so the last
            // cursor position is one less. Adding 1 to the exclusive bound below lets text be
            // inserted at the very end too.
            const int end = document.characterCount() - 1;
            cursor.setPosition(random.bounded(end + 1));
            // Deletions may join lines.
            if (random.bounded(4) == 0 && cursor.position() < end) {
                // Selects one to three characters and stops at the end of the document. With two
                // characters left and three drawn, two are removed.
                cursor.setPosition(qMin(end, cursor.position() + random.bounded(1, 4)), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            } else {
                cursor.insertText(pieces.at(random.bounded(pieces.size())));
            }

            PlainDocument fresh(document.toPlainText());
            Highlighter freshHighlighter(&fresh);
            freshHighlighter.SetLanguage("c", QString());
            const QStringList got = kinds(document, testColors());
            const QStringList want = kinds(fresh, testColors());
            // Both texts and both colourings go into the message, since a random step can hardly
            // be understood from its number alone.
            QVERIFY2(got == want, qPrintable(QString("step %1\n%2\nedited: %3\nfresh:  %4")
                                                 .arg(step)
                                                 .arg(document.toPlainText(), got.join('|'), want.join('|'))));
            // Both documents hold the same text, so they have the same number of blocks and can be
            // walked side by side.
            QTextBlock freshBlock = fresh.begin();
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                const QString where = QString("step %1, block %2 of\n%3").arg(step).arg(block.blockNumber()).arg(
                    document.toPlainText());
                QVERIFY2(Highlighter::CommentDepth(block) == Highlighter::CommentDepth(freshBlock), qPrintable(where));
                // An empty block may keep the state it had before the edit, so only its depth is
                // compared.
                if (!block.text().isEmpty())
                    QVERIFY2(Highlighter::BlockState(block) == Highlighter::BlockState(freshBlock), qPrintable(where));
                freshBlock = freshBlock.next();
            }
        }
    }

    // An edit made when the document reports a change (as automatic
    // reshaping makes one) is coloured as well, after an edit over several
    // lines too, whose colouring goes on to the lines after it.
    void anEditOnTheReportOfAChangeIsColoured()
    {
        // The outer edit changes two lines at once, and the handler then replaces them with five
        // lines whose comments break at other places. The colours must match those of a new
        // document with the final text.
        addLanguage(cLike, "c");
        PlainDocument document("/* one comment */ x\nint y; /* two comment */\nint z;");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        const QString reshaped = "  /* one\nCOMMENT */\nx\nint y; /*\ntwo COMMENT */";
        bool answered = false;
        connect(&document, &QTextDocument::contentsChanged, &document, [&] {
            // The handler's own insertion changes the document and reports again. The flag is set
            // before the insertion, so the second report returns at once instead of reshaping
            // without end.
            if (answered)
                return;
            answered = true;
            QTextCursor paragraph(&document);
            paragraph.setPosition(document.findBlockByNumber(1).position() + document.findBlockByNumber(1).length() - 1,
                QTextCursor::KeepAnchor);
            paragraph.insertText(reshaped);
        });
        QTextCursor edit(&document);
        // The edit block joins both replacements, so the handler sees the text after both and not
        // after the first alone.
        edit.beginEditBlock();
        for (const int line : {1, 0}) {
            const QTextBlock block = document.findBlockByNumber(line);
            edit.setPosition(block.position() + block.text().indexOf("comment"));
            // Seven is the length of "comment"; the replacement is as long, so only the case
            // changes.
            edit.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 7);
            edit.insertText("COMMENT");
        }
        edit.endEditBlock();
        QCOMPARE(document.toPlainText(), reshaped + "\nint z;");

        PlainDocument fresh(document.toPlainText());
        Highlighter freshHighlighter(&fresh);
        freshHighlighter.SetLanguage("c", QString());
        QCOMPARE(kinds(document, testColors()), kinds(fresh, testColors()));
    }

    void noSecondFullPassAfterTheEventLoop()
    {
        // A highlighter attached to a filled document highlights it once,
        // in SetLanguage, and not again when the event loop runs.
        addLanguage(cLike, "c");
        PlainDocument document("int a;\nint b;\nint c;");
        // Counts the blocks it highlights, which makes repeated work visible that the colours
        // would not show.
        CountingHighlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        QCOMPARE(highlighter.blocks, 3);
        // Lets a pass that was put off until the event loop run now, if there is one; the counter
        // must still read 3.
        QCoreApplication::processEvents();
        QCOMPARE(highlighter.blocks, 3);
        QCOMPARE(kinds(document.begin(), testColors()), QString("KKK..."));
    }

    void passAskedForDuringAPassRunsOnlyWhenSomethingChanged()
    {
        // A full pass reports the changed document before it ends; the
        // editor answers with another full pass, which must not repeat the
        // work. A pass asked for after a change of the rules still runs.
        addLanguage(cLike, "c");
        PlainDocument document("int a;\n/* b\nc */ if");
        CountingHighlighter highlighter(&document);
        bool changeRules = false;
        int reports = 0;
        connect(&document, &QTextDocument::contentsChanged, this, [&] {
            // Answers only the first report. The answer may cause a report of its own, and
            // replying to that as well would go round in circles.
            if (++reports > 1)
                return;
            if (changeRules)
                highlighter.SetFindWord(keyword("a|if", "rc"));
            else
                highlighter.RehighlightAll();
        });

        // The handler is connected before this call, so its request for a full pass arrives while
        // the first pass is still running. Three blocks in all means the request added no work.
        highlighter.SetLanguage("c", QString());
        QCOMPARE(highlighter.blocks, 3);
        QCOMPARE(highlighter.CommentCount(), 1);
        QCOMPARE(kinds(document, testColors()), (QStringList{"KKK...", "CCCC", "CCCC.RR"}));

        changeRules = true;
        reports = 0;
        highlighter.blocks = 0;
        highlighter.RehighlightAll();
        // Three blocks for the pass asked for here and three for the one the new find word needs.
        // The colours show that the second did run: the a and the if are now F.
        QCOMPARE(highlighter.blocks, 6);
        QCOMPARE(kinds(document, testColors()), (QStringList{"KKK.F.", "CCCC", "CCCC.FF"}));
    }

    void blockDataRecordsTheLastCommentRange_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");

        QTest::newRow("line comment") << "x; // c" << true << 3 << 7;
        // The block keeps one range, so the second comment replaces the first. The end is
        // exclusive: the line has 16 characters, and the comment takes 12 to 15.
        QTest::newRow("two multi-line comments") << "a /* b */ c /* d" << true << 12 << 16;
        QTest::newRow("no comment") << "int x;" << false << 0 << 0;
        QTest::newRow("marker in a string") << "\"//\" x" << false << 0 << 0;
    }

    void blockDataRecordsTheLastCommentRange()
    {
        QFETCH(QString, line);
        QFETCH(bool, hasData);
        QFETCH(int, start);
        QFETCH(int, end);
        addLanguage(cLike, "c");
        PlainDocument document(line);
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        // The data is null for a line on which no comment was found, so the cast result is tested
        // before it is used.
        auto* data = dynamic_cast<BlockData*>(document.begin().userData());
        QCOMPARE(data != nullptr, hasData);
        if (data) {
            QVERIFY(data->flag);
            QCOMPARE(data->start, start);
            QCOMPARE(data->end, end);
        }
    }

    void blockDataForgetsTheRangeWhenTheCommentGoes()
    {
        // The bracket matching skips the recorded range: once the comment
        // is gone, brackets typed where it stood must count again.
        addLanguage(cLike, "c");
        PlainDocument document("x; // (c)");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        // Selects the line backwards from its end and replaces it, so the block stays the same
        // while its comment disappears.
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText("y = f(a, b);");
        auto* data = dynamic_cast<BlockData*>(document.begin().userData());
        QVERIFY(data);
        QVERIFY(data->flag);
        // The data object stays on the block with an empty range, 0 to 0, which no bracket can
        // fall into.
        QCOMPARE(data->start, 0);
        QCOMPARE(data->end, 0);

        // A new comment on the block is recorded again.
        cursor.insertText(" // z");
        // Reads through the pointer fetched before this insertion, so the highlighter must update
        // the block's data in place. The new code has 12 characters, then a space, so the comment
        // covers 13 up to but not including 17.
        QCOMPARE(data->start, 13);
        QCOMPARE(data->end, 17);
    }

    void findWords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstOptions");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expected");

        QTest::newRow("find overrides reserved word and keyword")
            << "both int if" << "both|int" << "rc" << QString() << "FFFF.FFF.RR";
        // Strings are laid over find words, so the if between the quotes stays S; in the next row
        // comments do the same.
        QTest::newRow("string overrides find") << "if \"if\"" << "if" << "c" << QString() << "FF.SSSS";
        QTest::newRow("comment pass overrides find") << "if // if" << "if" << "c" << QString() << "FF.CCCCC";
        QTest::newRow("second find word") << "ab ab cd" << "ab" << "c" << "cd" << "FF.FF.ff";
        // The second find word is applied after the first, so the b in the middle takes its colour
        // while the a and c keep the other.
        QTest::newRow("second overrides first") << "abc" << "abc" << "c" << "b" << "FfF";
        QTest::newRow("keyword ignoring case") << "ABC abc" << "abc" << "" << QString() << "FFF.FFF";
        QTest::newRow("plain keyword is literal") << "a.b axb" << "a.b" << "c" << QString() << "FFF....";
        QTest::newRow("escaped expression is literal")
            << "a.b axb f(x)" << "a\\.b|\\(" << "rc" << QString() << "FFF......F..";
        // Without the expression option the backslash is an ordinary character and matches itself.
        // Read as an expression, \d would stand for a digit and mark "C:1" instead.
        QTest::newRow("plain keyword with a backslash is literal")
            << "C:\\d C:1" << "C:\\d" << "c" << QString() << "FFFF...V";
        QTest::newRow("regular expression keyword") << "a.b axb" << "a.b" << "rc" << QString() << "FFF.FFF";
        // An expression that does not compile gives no marks and must not disturb the other rules.
        QTest::newRow("invalid expression matches nothing") << "f(x)" << "(" << "rc" << QString() << "....";
        QTest::newRow("a code unit is refused, matches nothing") << "fx" << "\\C" << "rc" << QString() << "..";
        // After an empty match, the longer one at the same place.
        QTest::newRow("letters or nothing, lazy") << "xaa" << "a??" << "rc" << QString() << ".FF";
        // The empty alternative comes first and matches at each place. The search must then try
        // for a longer match at the same place, or both letters a would be missed.
        QTest::newRow("nothing, or a letter") << "xa a" << "|a" << "rc" << QString() << ".F.F";
    }

    void findWords()
    {
        QFETCH(QString, line);
        QFETCH(QString, first);
        QFETCH(QString, firstOptions);
        QFETCH(QString, second);
        QFETCH(QString, expected);
        addLanguage(cLike, "c");
        PlainDocument document(line);
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        // With an empty second column only the first find word is set, through the call for one;
        // otherwise both are set together, the second always case-sensitive and plain.
        if (second.isEmpty())
            highlighter.SetFindWord(keyword(first, firstOptions));
        else
            highlighter.SetFindWords(keyword(first, firstOptions), keyword(second, "c"));
        QCOMPARE(kinds(document.begin(), testColors()), expected);
    }

    // A line longer than MaxColouredLine gets no colours, find word
    // included, and a comment open before it is still open after it; a
    // line of exactly that length is coloured.
    void anOverlongLineStaysPlain_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("lineStarts");
        QTest::addColumn<QString>("afterKinds");
        // The tests take the limit from the class, so they follow when it changes.
        const int limit = Highlighter::MaxColouredLine;
        QTest::newRow("at the limit") << "int a;" << limit << "int b;" << "KKK.FFF" << "KKK...";
        QTest::newRow("one over the limit") << "int a;" << limit + 1 << "int b;" << "......." << "KKK...";
        // The comment covers "int key" up to the limit, and the find word does not show through.
        // The row below leaves the line plain, yet the line after it must still begin inside the
        // comment.
        QTest::newRow("in a comment, at the limit") << "/* a" << limit << "b */ int" << "CCCCCCC" << "CCCC.KKK";
        QTest::newRow("in a comment, over the limit") << "/* a" << limit + 1 << "b */ int" << "......."
                                                      << "CCCC.KKK";
    }

    void anOverlongLineStaysPlain()
    {
        QFETCH(QString, before);
        QFETCH(int, length);
        QFETCH(QString, after);
        QFETCH(QString, lineStarts);
        QFETCH(QString, afterKinds);
        addLanguage(cLike, "c");
        // Pads "int key " with x to the exact length, so the first seven characters hold a keyword
        // and the find word, and the rest is filler.
        const QString line = QStringLiteral("int key ").leftJustified(length, QLatin1Char('x'));
        PlainDocument document(before + '\n' + line + '\n' + after);
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        highlighter.SetFindWord(keyword("key", QString()));
        const QStringList got = kinds(document, testColors());
        // The length is checked first, since comparing only the start would not notice a result
        // that was cut short.
        QCOMPARE(got.at(1).size(), length);
        QCOMPARE(got.at(1).left(lineStarts.size()), lineStarts);
        QCOMPARE(got.at(2), afterKinds);
    }

    void emptyFindWordRemovesItsRule()
    {
        addLanguage(cLike, "c");
        PlainDocument document("ab cd");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        highlighter.SetFindWords(keyword("ab", "c"), keyword("cd", "c"));
        QCOMPARE(kinds(document.begin(), testColors()), QString("FF.ff"));
        highlighter.SetFindWord(keyword(QString(), QString()));
        // Setting the first find word alone leaves the second in place, so cd keeps its colour.
        QCOMPARE(kinds(document.begin(), testColors()), QString("...ff"));
        // The rule itself must be gone and not just match nothing.
        QVERIFY(!highlighter.RuleNames().contains("zFind_1"));
    }

    void findKeywordsMarkWhatFindFinds()
    {
        addLanguage(cLike, "c");
        PlainDocument document("if ab cb (?<=a)b");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        // The same text is used once as an expression and once literally. The expression marks
        // only the b that follows an a, at position 4 and not in "cb"; the literal one marks the
        // seven characters at the end of the line.
        highlighter.SetFindWords(FindPattern("(?<=a)b", FindOptions{true, false, true}),
            FindPattern("(?<=a)b", FindOptions{true, false, false}));
        QCOMPARE(kinds(document.begin(), testColors()), QString("RR..F....fffffff"));
        highlighter.SetFindWord(FindPattern(QString(), FindOptions{}));
        QVERIFY(!highlighter.RuleNames().contains("zFind_1"));
        QVERIFY(highlighter.RuleNames().contains("zFind_2"));
    }

    // A long line is searched window by window; a window that would begin
    // or end between the halves of a surrogate pair loses no match.
    void findKeywordOnALongLineOfSurrogatePairs()
    {
        // Windows end at multiples of half a window, where a pair begins.
        const QString line = QString(1100, 'a') + "xb" + QString::fromUtf8("𠮷").repeated(600) + "x";
        // In this line the pairs begin at 1102 and thus at even positions. An edge at an odd
        // position among them would fall between two halves.
        addLanguage(cLike, "c");
        PlainDocument document(line);
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        highlighter.SetFindWord(FindPattern("x", FindOptions{}));
        const QString marks = kinds(document.begin(), testColors());
        // One match lies before the pairs, at 1100, and one behind them, at 1100 + 2 + 1200 =
        // 2302. The exact count also catches a match marked wrongly where windows overlap.
        QCOMPARE(marks.count('F'), 2);
        QCOMPARE(marks.at(1100), QChar('F'));
        QCOMPARE(marks.at(line.size() - 1), QChar('F'));
    }

    void setLanguageDropsTheFindWords()
    {
        addLanguage(cLike, "c");
        PlainDocument document("ab");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        highlighter.SetFindWord(keyword("ab", "c"));
        // Setting even the same language again builds the rules anew, without the find words. A
        // caller that wants to keep them must set them again.
        highlighter.SetLanguage("c", QString());
        QCOMPARE(kinds(document.begin(), testColors()), QString(".."));
    }

    void grepMode_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");

        QTest::newRow("header line") << "::/src/a.c" << "GGGGGGGGGG";
        // Values and strings are laid over the colour of the header, so the number at the end is V
        // and not G.
        QTest::newRow("value inside a header") << "::a 12" << "GGGGVV";
        QTest::newRow("string inside a header") << "::\"x\" y" << "GGSSSGG";
        QTest::newRow("hit line") << "/src/a.c:12:int \"s\"" << ".........VV.....SSS";
        // Two colons make a header only at the start of a line.
        QTest::newRow("colons later in a line") << "a ::b" << ".....";
    }

    void grepMode()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        PlainDocument document(line);
        Highlighter highlighter(&document);
        // Must be set before SetLanguage, which builds the rules according to it.
        highlighter.grepMode = true;
        highlighter.SetLanguage(QString(), QString());
        // SetLanguage with neither suffix nor name does not highlight, so the pass has to be asked
        // for.
        highlighter.RehighlightAll();
        QCOMPARE(kinds(document.begin(), testColors()), expected);
    }

    void grepHeaderIsBoldAndTakesFindWords()
    {
        PlainDocument document("::/src/main.c");
        Highlighter highlighter(&document);
        highlighter.grepMode = true;
        highlighter.SetLanguage(QString(), QString());
        // Setting a find word highlights the document, so no full pass is asked for here.
        highlighter.SetFindWord(keyword("main", "c"));
        QCOMPARE(kinds(document.begin(), testColors()), QString("GGGGGGGFFFFGG"));
        for (const QTextLayout::FormatRange& range : document.begin().layout()->formats()) {
            // Only ranges in the header's colour are checked for bold; those of the find word are
            // passed over.
            if (range.format.foreground().color() == testColors().fnamecolor)
                QCOMPARE(range.format.fontWeight(), int(QFont::Bold));
        }
    }

    void grepModeWithALanguageHasNoCommentRule()
    {
        addLanguage(cLike, "c");
        PlainDocument document("x // y");
        Highlighter highlighter(&document);
        highlighter.grepMode = true;
        highlighter.SetLanguage("c", QString());
        // The rule for hits is present and the one for line comments is not, although the language
        // defines a marker.
        QVERIFY(highlighter.RuleNames().contains("Grep"));
        QVERIFY(!highlighter.RuleNames().contains("Comment"));
        // The comment pass of the multi-line language still colours it.
        QCOMPARE(kinds(document.begin(), testColors()), QString("..CCCC"));
    }

    void colorModeSetsTheBackground_data()
    {
        // The mode travels through the table as an int and is turned back into the enumeration
        // where it is used.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("background");

        QTest::newRow("normal") << int(Highlighter::NormalMode) << testColors().backcolor;
        QTest::newRow("edit lock") << int(Highlighter::EditLockMode) << testColors().editlockbackcolor;
        QTest::newRow("read-only") << int(Highlighter::ReadOnlyMode) << testColors().readonlybackcolor;
    }

    void colorModeSetsTheBackground()
    {
        QFETCH(int, mode);
        QFETCH(QColor, background);
        addLanguage(cLike, "c");
        PlainDocument document("int x = 1; // \"c\"\n\"s\" /* m */");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        highlighter.SetFindWord(keyword("x", "c"));
        highlighter.SetColorMode(Highlighter::ColorMode(mode));
        // The background is part of each character format, so the new mode is seen in ranges only
        // after they are made again.
        highlighter.RehighlightAll();
        int ranges = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
                QCOMPARE(range.format.background().color(), background);
                ++ranges;
            }
        }
        // Guards against a loop that compares nothing. The two lines hold a keyword, a find word,
        // a value, two comments and a string, so at least five ranges must have been seen.
        QVERIFY(ranges >= 5);
    }

    void clearLanguageColoursNothing()
    {
        addLanguage(cLike, "c");
        PlainDocument document("int \"s\" /* c */");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        QVERIFY(kinds(document.begin(), testColors()) != QString(15, '.'));
        // Takes the colours away at once, and the full pass below must not bring them back,
        // strings included.
        highlighter.ClearLanguage();
        QCOMPARE(kinds(document.begin(), testColors()), QString(15, '.'));
        highlighter.RehighlightAll();
        QCOMPARE(kinds(document.begin(), testColors()), QString(15, '.'));
    }

    void noLanguageLeavesOnlyStrings()
    {
        PlainDocument document("if \"s\" 1");
        Highlighter highlighter(&document);
        // Strings need no language file, so they are the one thing coloured after the full pass;
        // the if and the 1 stay plain.
        highlighter.SetLanguage(QString(), QString());
        // The call itself does not highlight.
        QCOMPARE(kinds(document.begin(), testColors()), QString("........"));
        highlighter.RehighlightAll();
        QCOMPARE(kinds(document.begin(), testColors()), QString("...SSS.."));
    }

    void fileWithoutLanguageForgetsTheLastComments()
    {
        addLanguage(cLike, "c");
        PlainDocument document("/* a */ // b\n\"s\"");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        QCOMPARE(kinds(document, testColors()), (QStringList{"CCCCCCC.CCCC", "SSS"}));

        // A suffix without a language, then one whose file is missing.
        for (const QString& suffix : {QString("unknown"), QString("gone")}) {
            // Registers a language name for which no file is written, so the suffix "gone" is
            // known but leads to nothing, while "unknown" is not even in the list.
            m_names << "Missing";
            m_values << "gone";
            // Goes back to the language with comments first, so each suffix is tried with comment
            // markers that must be forgotten.
            highlighter.SetLanguage("c", QString());
            highlighter.SetLanguage(suffix, QString());
            QVERIFY(!highlighter.MultiLineEnabled());
            highlighter.RehighlightAll();
            QCOMPARE(kinds(document, testColors()), (QStringList{"............", "SSS"}));
        }
    }

    void languageByName()
    {
        const QString name = addLanguage(cLike, "c");
        PlainDocument document("if");
        Highlighter highlighter(&document);
        // The suffix "other" belongs to no language, so the colours can only come from the name.
        highlighter.SetLanguage("other", name);
        QCOMPARE(kinds(document.begin(), testColors()), QString("RR"));
    }

    void emptyMatchesDoNotStall_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");

        QTest::newRow("word rule") << QByteArray("[reserve]\nx*\n") << "axxb" << ".RR.";
        // The pattern b*$ can match nothing at the end of the line. The search must stop there and
        // still have marked both letters b.
        QTest::newRow("word rule at the end") << QByteArray("[reserve]\nb*$\n") << "abb" << ".RR";
        QTest::newRow("comment markers") << QByteArray("[comment]\nmultiLineStart=x*\nmultiLineEnd=y*\n") << "ab"
                                         << "C.";
        QTest::newRow("line comment marker")
            << QByteArray("[comment]\nsingleLine=q*\nmultiLineStart=/\\*\nmultiLineEnd=\\*/\n") << "a /* b */"
            << "CCCCCCCCC";
    }

    // The main point is that the call returns at all: a search that does not move on after an
    // empty match would stay at the same place for ever.
    void emptyMatchesDoNotStall()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(highlight(language, {line}), QStringList{expected});
    }

    // No language file holds the window for long: a pass that runs out of
    // time stops and says so, naming the language file. Before, each of these
    // took from 20 seconds to minutes.
    void hostileLanguageStopsInTime_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("mustStop");
        // As long a line as is coloured.
        const QString letters(Highlighter::MaxColouredLine, QLatin1Char('a'));
        QTest::newRow("nested repetition") << QByteArray("[reserve]\n([a-z]+)*z\n") << letters << true;
        // The last column is false where the pass may either finish or give up. Both outcomes are
        // accepted as long as the time is kept.
        QTest::newRow("repeated greedy group") << QByteArray("[reserve]\n(.*a){20}\n") << letters << false;
        QTest::newRow("back reference") << QByteArray("[reserve]\n(\\w+)\\s+\\1\n")
                                        << QString("ab ").repeated(70000) << false;
        QTest::newRow("comment markers that match empty")
            << QByteArray("[comment]\nmultiLineStart=x*\nmultiLineEnd=a*b?\n") << QString(32000, QLatin1Char('c'))
            << false;
    }

    void hostileLanguageStopsInTime()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, line);
        QFETCH(bool, mustStop);
        const QString suffix = QString("s%1").arg(m_names.size());
        const QString name = addLanguage(language, suffix);
        PlainDocument document(line + QStringLiteral("\nint x;"));
        Highlighter highlighter(&document);
        // Set up before the language is, since the pass that may report the problem runs inside
        // SetLanguage.
        QSignalSpy reported(&highlighter, &Highlighter::problemFound);
        QElapsedTimer clock;
        clock.start();
        highlighter.SetLanguage(suffix, QString());
        const qint64 elapsed = clock.elapsed();
        // The bound covers reading the language file and the whole first pass.
        QVERIFY2(elapsed < 5000, qPrintable(QString("%1 ms").arg(elapsed)));
        if (mustStop)
            QVERIFY(!highlighter.Problem().isEmpty());
        // A problem is checked whenever there is one, also in the rows that do not demand it: it
        // must name the language file and be reported exactly once.
        if (!highlighter.Problem().isEmpty()) {
            QVERIFY2(highlighter.Problem().contains(name + ".lst"), qPrintable(highlighter.Problem()));
            // Waits with a running event loop, so the signal may come after SetLanguage has
            // returned.
            QTRY_COMPARE(reported.count(), 1);
            QCOMPARE(reported.at(0).at(0).toString(), highlighter.Problem());
        }
    }

    // The find word's expression is too much for the engine on the second
    // line: the highlight says so, naming the line, once for each find word
    // set.
    void findWordGivenUpIsSaid()
    {
        addLanguage(cLike, "c");
        PlainDocument document("aaaac\n" + QString(40, 'a') + "bc\naaaac\n" + QString(40, 'a') + "bc");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        QSignalSpy reported(&highlighter, &Highlighter::problemFound);
        highlighter.SetFindWord(keyword("(a|aa)+c", "rc"));
        const QString said = "検索式の照合が複雑になりすぎたため、2行目で強調表示を中止しました。式を簡単にしてやり直してください。";
        QCOMPARE(highlighter.Problem(), said);
        QTRY_COMPARE(reported.count(), 1);
        QCOMPARE(reported.at(0).at(0).toString(), said);

        // The next find word that is too much is told as well.
        highlighter.SetFindWord(keyword("(aa|a)+c", "rc"));
        QTRY_COMPARE(reported.count(), 2);
        QCOMPARE(reported.at(1).at(0).toString(), said);
    }

    // A pattern that alone takes a minute to compile is left out, and the
    // rest of the language still colours.
    void overlongPatternIsLeftOut()
    {
        // Three characters are repeated as often as a pattern may have characters, so the length
        // is about three times the bound.
        const QByteArray huge = "(" + QByteArray("ab|").repeated(Highlighter::MaxPatternLength) + "c)";
        const QString suffix = QString("s%1").arg(m_names.size());
        const QString name = addLanguage("[reserve]\n" + huge + "\n[WordKeywords]\nint\n", suffix);
        PlainDocument document("int");
        Highlighter highlighter(&document);
        highlighter.SetLanguage(suffix, QString());
        QCOMPARE(kinds(document.begin(), testColors()), QString("KKK"));
        // Leaving the pattern out is not silent: the problem names the language file while int is
        // still coloured.
        QVERIFY(highlighter.Problem().contains(name + ".lst"));
    }

    // A language file that is no regular file is not read; the highlighter
    // names it.
    void fifoLanguageFileIsRefused()
    {
        const QString suffix = QString("s%1").arg(m_names.size());
        const QString name = QStringLiteral("FifoLang");
        // No language file is written through the helper here, so the directory has to be made
        // first.
        QDir().mkpath(m_dir->path() + "list");
        const QString path = m_dir->path() + "list/" + name + ".lst";
        // Opening a FIFO for reading normally waits until something writes to it. If the file type
        // were not checked first, this test would hang instead of failing.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        // Entered by hand, because addLanguage would write a regular file under a name of its own.
        m_names << name;
        m_values << suffix;
        PlainDocument document("int");
        Highlighter highlighter(&document);
        highlighter.SetLanguage(suffix, QString());
        QVERIFY2(highlighter.Problem().contains(path), qPrintable(highlighter.Problem()));
    }

    // A language file larger than its bound is not read; the highlighter
    // names it.
    void oversizedLanguageFileIsRefused()
    {
        const QString suffix = QString("s%1").arg(m_names.size());
        const QString path = m_dir->path() + "list/" + addLanguage("[WordKeywords]\nint\n", suffix) + ".lst";
        // Makes the file longer than the bound by a single byte. Its beginning still holds a valid
        // keyword, so the plain int below shows that nothing of it was used.
        QVERIFY(QFile::resize(path, LanguageDef::SizeLimit + 1));
        PlainDocument document("int");
        Highlighter highlighter(&document);
        highlighter.SetLanguage(suffix, QString());
        QVERIFY2(highlighter.Problem().contains(path), qPrintable(highlighter.Problem()));
        QCOMPARE(kinds(document.begin(), testColors()), QString("..."));
    }

    // A language of many words and patterns up to the bound of its file is
    // read whole and colours every one of them.
    void largeLanguageFileWithinItsBoundIsApplied_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("kind");
        QTest::newRow("words") << QByteArray("[WordKeywords]") << "K";
        QTest::newRow("reserved words") << QByteArray("[WordReserve]") << "R";
        QTest::newRow("patterns") << QByteArray("[keywords]") << "K";
    }

    void largeLanguageFileWithinItsBoundIsApplied()
    {
        QFETCH(QByteArray, section);
        QFETCH(QString, kind);
        // Words, and for the patterns a number of them that still reads in
        // a moment: each one is an expression of its own.
        const int count = section == "[keywords]" ? 2000 : 30000;
        QByteArray text = section + "\n";
        for (int i = 0; i < count; ++i)
            text += QByteArray("w") + QByteArray::number(i).rightJustified(5, '0') + "\n";
        text += "\n";
        // A filler line has 38 bytes and is added only while more than 200 are left, so the text
        // ends close to the bound without passing it.
        while (text.size() < LanguageDef::SizeLimit - 200)
            text += "// filler of the file up to its bound\n";
        // Fails here if the words alone outgrow the bound, which would otherwise look like a fault
        // in the reading.
        QVERIFY(text.size() <= LanguageDef::SizeLimit);
        const QString suffix = QString("s%1").arg(m_names.size());
        addLanguage(text, suffix);
        // Padded to five digits like the words in the file: w29999 for words, w01999 for patterns.
        // The first and last entry together show that the list was not cut short.
        const QString last = QString("w%1").arg(count - 1, 5, 10, QLatin1Char('0'));
        PlainDocument document("w00000 x " + last + " wz");
        Highlighter highlighter(&document);
        highlighter.SetLanguage(suffix, QString());
        QCOMPARE(highlighter.Problem(), QString());
        QCOMPARE(kinds(document.begin(), testColors()), kind.repeated(6) + "..." + kind.repeated(6) + "...");
    }

    void customRules()
    {
        PlainDocument document("abc");
        Highlighter highlighter(&document);
        highlighter.SetLanguage(QString(), QString());
        QTextCharFormat format;
        // Uses the colour of values, so that the match is read back as V.
        format.setForeground(testColors().valuecolor);
        // A rule set under an existing name replaces it: after this, Value matches the letter b.
        highlighter.SetRule("Value", "b", format);
        highlighter.RehighlightAll();
        QCOMPARE(kinds(document.begin(), testColors()), QString(".V."));
        // An empty pattern removes the rule of that name.
        highlighter.SetRule("Value", QString(), format);
        QVERIFY(!highlighter.RuleNames().contains("Value"));
    }

    void plainWordsMatchLikeTheirPatterns()
    {
        // Whole-word rules are looked up per word of a line; the result must
        // be that of the same words written as general patterns.
        const QStringList reserved{"if", "for", "x1", "_t", "関数", "e\u0301t", "both"};
        const QStringList keywords{"int", "both", "u8", "ｶﾅ"};
        QByteArray plain = "[WordReserve]\n";
        QByteArray general = "[reserve]\n";
        for (const QString& w : reserved) {
            plain += w.toUtf8() + "\n";
            // The word is put between word boundaries in a group, which asks for the same matches
            // by way of a general expression.
            general += "\\b(?:" + w.toUtf8() + ")\\b\n";
        }
        plain += "[WordKeywords]\n";
        general += "[keywords]\n";
        for (const QString& w : keywords) {
            plain += w.toUtf8() + "\n";
            general += "\\b(?:" + w.toUtf8() + ")\\b\n";
        }

        // The extra pieces are separators and single word characters. Joined to a word they either
        // leave it whole or make it part of a longer one, as with "if" and "1".
        const QStringList pieces = reserved + keywords
            + QStringList{" ", "  ", "_", "1", "a", "(", ".", "-", "é", "\u0301", "関", "数", "　", "\t", "ー", "0x1"};
        const QStringList lines = randomLines(pieces, 20240611);
        const QStringList expected = highlight(general, lines);
        QCOMPARE(highlight(plain, lines), expected);
        // The lines do contain words of both kinds.
        QVERIFY(expected.join("").contains('R'));
        QVERIFY(expected.join("").contains('K'));
    }

    void literalPatternsMatchLikeExpressions()
    {
        // Patterns without a special character are searched as text; the
        // result must be that of the same texts written as expressions.
        const QStringList reserved{"#include", "a-b", "ab", "関数"};
        const QStringList keywords{"ab", "=>", "b a"};
        QByteArray literal = "[reserve]\n";
        QByteArray general = "[reserve]\n";
        for (const QString& w : reserved) {
            literal += w.toUtf8() + "\n";
            // The group changes nothing in what is matched, but its special characters keep the
            // pattern from being searched as text.
            general += "(?:" + w.toUtf8() + ")\n";
        }
        literal += "[keywords]\n";
        general += "[keywords]\n";
        for (const QString& w : keywords) {
            literal += w.toUtf8() + "\n";
            general += "(?:" + w.toUtf8() + ")\n";
        }
        const QStringList pieces = reserved + keywords + QStringList{" ", "a", "b", "-", "#", "=", ">", "関", "数"};
        const QStringList lines = randomLines(pieces, 20251215);
        const QStringList expected = highlight(general, lines);
        QCOMPARE(highlight(literal, lines), expected);
        QVERIFY(expected.join("").contains('R'));
        QVERIFY(expected.join("").contains('K'));
    }

    void wordsAreWrappedAndNumberedPerFamily()
    {
        // Each family gets one word list and one pattern list, which together give the numbers 0
        // and 1 in the rule names.
        addLanguage("[WordReserve]\nif\n[reserve]\n#[a-z]+\n[WordKeywords]\nint\n[keywords]\n<[a-z]+>\n", "c");
        PlainDocument document("#include <vector> int ifx if");
        Highlighter highlighter(&document);
        highlighter.SetLanguage("c", QString());
        // Value is there without any section for it, and there is no Comment rule, since the
        // language defines no comment.
        QCOMPARE(highlighter.RuleNames(),
            (QStringList{"KeyWord_0", "KeyWord_1", "Reserve_0", "Reserve_1", "Value"}));
        // The plain words are matched whole: ifx stays plain although it begins with if, while the
        // patterns colour the characters around their letters too.
        QCOMPARE(kinds(document.begin(), testColors()), QString("RRRRRRRR.KKKKKKKK.KKK.....RR"));
    }
};

// Supplies the main function that runs the tests. The generated file after it belongs to the class
// with Q_OBJECT declared here, so it must be included below the class.
QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"

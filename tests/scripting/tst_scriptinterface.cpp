// Scripts against a document in an offscreen window: the editor API (text,
// cursor, find, commands), includes and their errors, the error jump, the
// log, script-built dialogs, answering a message box and stopping a script
// that never ends.

#include "scriptwindowfixture.h"
#include "common/invalidexpressions.h"
#include "common/outsidechange.h"

#include "core/text/linelimit.h"
#include "core/text/textformat.h"
#include "core/widgets/tabwidget.h"
#include "scripting/warninglogwindow.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScriptEngine>
#include <QStatusBar>
#include <QTextCodec>

#include <sys/stat.h>

using Result = ScriptInterface::RunResult;
Q_DECLARE_METATYPE(ScriptInterface::RunResult)

class TestScriptInterface : public ScriptWindowFixture
{
    Q_OBJECT

private:
    QString logText() const { return log.join('\n'); }

    // A FIFO or a folder at path.
    static bool makeNoRegularFile(const QString& path, const QString& kind)
    {
        if (kind == "folder")
            return QDir().mkpath(path);
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }

private slots:
    void initTestCase()
    {
        startScripts();
        Settings::Instance()->maxFileSize = 50;
        QCOMPARE(ScriptInterface::Instance(), scripts);
    }

    void cleanupTestCase()
    {
        delete scripts;
    }

    void init()
    {
        scripts->PrintOn();
        scripts->SetDebugMode(false);
        openWindow();
    }

    void cleanup()
    {
        closeWindow();
    }

    // ---- The editor API against a document ----

    void api_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");

        QTest::newRow("insert at the cursor") << "abc\n" << "editor.InsertText('X');" << "Xabc\n";
        QTest::newRow("line of the cursor")
            << "abc\ndef\n" << "editor.MovePosition('NextBlock'); editor.InsertText(editor.BlockText());"
            << "abc\ndefdef\n";
        QTest::newRow("next block with anchor selects the line and its break")
            << "abc\ndef\n"
            << "editor.MovePosition('NextBlock', 'KeepAnchor');"
               "var s = editor.SelectedText(); editor.MovePosition('End'); editor.InsertText('[' + s + ']');"
            << "abc\ndef\n[abc\n]";
        QTest::newRow("position and positions in the line")
            << "abc\ndef" << "editor.SetPosition(5); editor.InsertText(editor.BlockNumber() + ':' + editor.PositionInBlock());"
            << "abc\nd1:1ef";
        QTest::newRow("delete characters")
            << "abcdef" << "editor.SetPosition(3); editor.DeleteChar(); editor.DeletePreviousChar();" << "abef";
        QTest::newRow("find moves on to the next match each time")
            << "ab ab ab" << "var n = 0; while (editor.Find('ab', false, false, false)) n++;"
                              "editor.SetPosition(0); editor.InsertText(n);"
            << "3ab ab ab";
        // After an empty match, the next Find takes a longer one at the same
        // place, else one further on, as Python's re walks the matches (a
        // Find that stays is cut off after twelve).
        QTest::newRow("find walks over empty matches")
            << "ab\na" << "var s = ''; for (var i = 0; i < 12 && editor.Find('x*', false, false, true); ++i) s += editor.Position() + ',';"
                           "editor.SetPosition(0); editor.InsertText(s);"
            << "0,1,2,3,4,ab\na";
        QTest::newRow("find takes a longer match where an empty one was")
            << "aa" << "var s = ''; for (var i = 0; i < 12 && editor.Find('a??', false, false, true); ++i)"
                       "  s += (editor.Position() - editor.SelectedText().length) + '-' + editor.Position() + ',';"
                       "editor.SetPosition(0); editor.InsertText(s);"
            << "0-0,0-1,1-1,1-2,2-2,aa";
        QTest::newRow("find over lines takes a line break where an empty match was")
            << "a\nb" << "var s = ''; for (var i = 0; i < 12 && editor.Find('\\\\n??', false, false, true); ++i)"
                          "  s += (editor.Position() - editor.SelectedText().length) + '-' + editor.Position() + ',';"
                          "editor.SetPosition(0); editor.InsertText(s);"
            << "0-0,1-1,1-2,2-2,3-3,a\nb";
        QTest::newRow("replace every match through find")
            << "foo bar foo" << "while (editor.Find('foo', false, false, false)) editor.InsertText('baz');"
            << "baz bar baz";
        QTest::newRow("plain find is case-sensitive without the case flag")
            << "ABC abc" << "editor.Find('abc', false, false, false); editor.InsertText('x');" << "ABC x";
        QTest::newRow("case flag ignores case")
            << "ABC abc" << "editor.Find('abc', true, false, false); editor.InsertText('x');" << "x abc";
        QTest::newRow("regular expression ignoring case")
            << "xABCx" << "editor.Find('a.c', true, false, true); editor.InsertText('-');" << "x-x";
        QTest::newRow("whole word")
            << "abcd abc" << "editor.Find('abc', false, true, false); editor.InsertText('W');" << "abcd W";
        QTest::newRow("backslash n matches a line break")
            << "abc x\nabc\n" << "if (editor.Find('abc\\\\n', false, false, true)) editor.InsertText('Z');"
            << "abc x\nZ";
        QTest::newRow("an escaped backslash before n stays a backslash")
            << "a\\nb\nab" << "if (editor.Find('a\\\\\\\\nb', false, false, true)) editor.InsertText('Q');"
            << "Q\nab";
        QTest::newRow("undo command takes back the script's edit")
            << "abc" << "editor.InsertText('X'); editor.Undo();" << "abc";
        QTest::newRow("cursor line as an object")
            << "abc\ndef" << "editor.SetPosition(5); editor.SetTextCursor();"
                             "var p = editor.GetCursorLine(); editor.InsertText(p.lineno + '/' + p.column);"
            << "abc\nd2/2ef";
        QTest::newRow("file name parts")
            << "" << "editor.InsertText(editor.BaseName('/x/a.tar.gz') + editor.Suffix('a.tar.gz') + editor.Path('b.js'));"
            << "agz.";
        QTest::newRow("find bar keyword")
            << "k" << "editor.SetLeKeyword(1, 'kw'); editor.InsertText(editor.GetLeKeyword(7) + editor.GetCurrentKeyword());"
            << "kwkwk";
        // The base classes' properties of the same names answer first.
        QTest::newRow("script dialog widgets with values")
            << "" << "var c = new ComboBox(); var s = new SpinBox();"
                     "editor.InsertText('[' + c.currentText + ']' + s.value);"
                     "c.addItems(['x', 'y']); c.setCurrentIndex(1); s.setValue(7);"
                     "editor.InsertText(c.currentText + s.value);"
            << "[]0y7";
        // An emoji is one wide character: it ends the first line at the
        // column, behind the paragraph indent.
        QTest::newRow("fold at a column with a character above U+FFFF")
            << "ab😀cdefghijklmnopqrstuvwxyz" << "editor.ByReturn(6, false);"
            << "  ab😀\ncdefg\nhijkl\nmnopq\nrstuv\nwxyz";
        QTest::newRow("a nested script runs in the same engine")
            << "" << "editor.ExecuteScript('inner.js', false); editor.InsertText(innerValue);" << "inner";
    }

    void api()
    {
        QFETCH(QString, text);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        writeScript("inner.js", "var innerValue = 'inner';");
        TextEdit* editor = openDocument(text);
        QVERIFY(editor);
        const Result result = run(script);
        QVERIFY2(result == Result::Completed, qPrintable(logText()));
        QCOMPARE(editor->toPlainText(), expected);
        QVERIFY2(log.isEmpty(), qPrintable(logText()));
    }

    // The script's Find and the find command match the same text for the
    // same keyword and options ("start:text" of the match, empty for none;
    // both search forward from the start, each text begins with "-").
    void findAgreesWithTheFindCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("regexp");
        QTest::addColumn<QString>("found");

        QTest::newRow("lookbehind") << "-xab yab" << "(?<=y)ab" << false << false << true << "6:ab";
        QTest::newRow("backslash n as a line break") << "-abc x\nabc\n" << "abc\\n" << false << false << true << "7:abc\n";
        QTest::newRow("case-insensitive multi-byte keyword")
            << "-x ＡＢＣ ａｂｃ" << "ａｂｃ" << true << false << false << "3:ＡＢＣ";
        QTest::newRow("case-insensitive multi-byte expression")
            << "-x ÄÖÖ äö" << "äö+" << true << false << true << "3:ÄÖÖ";
        QTest::newRow("case-sensitive") << "-ABC abc" << "abc" << false << false << false << "5:abc";
        QTest::newRow("an underscore joins a word") << "-abc_ abc" << "abc" << false << true << false << "6:abc";
        QTest::newRow("whole word expression") << "-abcd abc" << "a\\w+" << false << true << true << "1:abcd";
        QTest::newRow("alternatives") << "-bb aa" << "aa|bb" << false << false << true << "1:bb";
        QTest::newRow("no match") << "-abc" << "xyz" << true << false << false << "";
        // As the engine reads them over the whole text.
        QTest::newRow("octal line feed of two digits") << "xa\nAy" << "a\\12A" << false << false << true << "1:a\nA";
        QTest::newRow("the search's start, no line break") << "b\na" << "\\Ga" << false << false << true << "";
    }

    void findAgreesWithTheFindCommand()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, regexp);
        QFETCH(QString, found);
        TextEdit* editor = openDocument(text);
        QVERIFY(editor);
        QScriptValue global = scripts->Engine()->globalObject();
        global.setProperty("keyword", keyword);
        QCOMPARE(run(QString("var s = editor.Find(keyword, %1, %2, %3) ? editor.SelectedText() : null;"
                             "result = s === null ? '' : (editor.Position() - s.length) + ':' + s;")
                         .arg(ignoreCase).arg(wholeWord).arg(regexp)),
            Result::Completed);
        QCOMPARE(global.property("result").toString(), found);

        win->SetFindBar(keyword, ignoreCase, wholeWord, regexp);
        const QTextCursor shown = editor->textCursor();
        QString command = shown.hasSelection() ? QString("%1:%2").arg(shown.selectionStart()).arg(shown.selectedText()) : QString();
        command.replace(QChar::ParagraphSeparator, '\n');
        QCOMPARE(command, found);
    }

    // A script's replace (Find, then InsertText) under automatic reshaping
    // goes on among the words where the reshaping left them: its cursor
    // keeps its place while the paragraph around it is reshaped, so every
    // keyword that the folds leave whole is replaced and no character but
    // blanks and line breaks changes.
    void aScriptsReplaceGoesOnAfterAutomaticReshaping_data()
    {
        QTest::addColumn<bool>("joined");  // the paragraph's lines joined, words kept whole
        QTest::addColumn<bool>("shown");   // the editor's cursor follows the script's
        QTest::newRow("lines joined, the editor's cursor at the start") << true << false;
        QTest::newRow("lines joined, the editor's cursor following") << true << true;
        QTest::newRow("folds only, the editor's cursor following") << false << true;
    }

    void aScriptsReplaceGoesOnAfterAutomaticReshaping()
    {
        QFETCH(bool, joined);
        QFETCH(bool, shown);
        const QString words = QStringLiteral("color").repeated(10).replace(QStringLiteral("rc"), QStringLiteral("r c"));
        const QString text = words + "\n\n" + QStringLiteral("abcdefghij\n").repeated(12).chopped(1);
        TextEdit* editor = openDocument(text);
        QVERIFY(editor);
        Settings* s = Settings::Instance();
        plainReshaping(s);
        s->grp_linemerge = joined;
        s->chk_alphabet = joined;
        s->byretcolum = 20;
        s->autoFormat = true;
        const Result result = run(QString("while (editor.Find('color', false, false, false)) {"
                                             "  editor.InsertText('colour'); %1 }")
                                         .arg(shown ? "editor.SetTextCursor();" : ""));
        s->autoFormat = false;
        QCOMPARE(result, Result::Completed);
        const QString replaced = editor->toPlainText();
        QVERIFY2(replaced != text && !replaced.contains(QStringLiteral("color")), qPrintable(replaced));
        auto characters = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("[ \n]"))); };
        QCOMPARE(characters(replaced).replace(QStringLiteral("colour"), QStringLiteral("color")), characters(text));
    }

    // A Find that the expression engine gives up on raises an error that
    // names the line, as the find command says it, finds nothing and
    // leaves the cursor and its selection where they were.
    void findGivenUpRaisesAnError()
    {
        TextEdit* editor = openDocument("aaaac\n" + QString(40, 'a') + "bc\naaaac\n");
        QVERIFY(editor);
        // The search starts at the end of the selection: the second line.
        QCOMPARE(run("editor.SetPosition(3); editor.SetPosition(6, 'KeepAnchor');"
                     "var cursor = function() { return editor.Position() + ':' + editor.SelectedText(); };"
                     "before = cursor();"
                     "try { editor.Find('(a|aa)+c', false, false, true); } finally { after = cursor(); }"),
            Result::Failed);
        QVERIFY2(logText().contains(
                     "検索式の照合が複雑になりすぎたため、2行目で検索を中止しました。式を簡単にしてやり直してください。"),
            qPrintable(logText()));
        const QScriptValue global = scripts->Engine()->globalObject();
        QCOMPARE(global.property("before").toString(), QString("6:ac\n"));
        QCOMPARE(global.property("after").toString(), global.property("before").toString());
    }

    void findOfAnInvalidExpressionRaisesAnError_data()
    {
        InvalidExpressions::addTable();
    }

    // Find of an invalid expression raises an error with the engine's
    // reason and place, instead of answering that nothing was found.
    void findOfAnInvalidExpressionRaisesAnError()
    {
        QFETCH(QString, expression);
        QFETCH(QString, said);
        QVERIFY(openDocument("(a ab b\n"));
        // Given to Find as it is: its backslashes escaped in the script.
        const QString quoted = QString(expression).replace("\\", "\\\\");
        QCOMPARE(run(QString("editor.Find('%1', false, false, true);").arg(quoted)), Result::Failed);
        QVERIFY2(logText().contains(said), qPrintable(logText()));
    }

    // Every move of MovePosition by its name, from three places; where two
    // names move alike in one place they part in another. The four table
    // moves have nothing to do in a text without tables.
    //   ltr: "x\nabc def\nghi jkl" LS "mn op\nqrstuvwxyz" (LS a line
    //        separator: "ghi jkl" and "mn op" are two lines of one block at
    //        10), from 14 ("ghi |jkl") and from 21 ("mn |op");
    //   rtl: "abc\n" and a Hebrew line of three words at 4, shown from
    //        right to left, and "\nxyz", from 9 (inside the second word).
    void movePositionByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("from14");
        QTest::addColumn<int>("from21");
        QTest::addColumn<int>("rtl");

        const auto row = [](const char* name, bool moved, int from14, int from21, int rtl) {
            QTest::newRow(name) << QString(name) << moved << from14 << from21 << rtl;
        };
        row("NoMove", true, 14, 21, 9);
        row("Start", true, 0, 0, 0);
        row("Up", true, 6, 13, 3);
        row("StartOfLine", true, 10, 18, 4);
        row("StartOfBlock", true, 10, 10, 4);
        row("StartOfWord", true, 14, 21, 8);
        row("PreviousBlock", true, 2, 2, 0);
        row("PreviousCharacter", true, 13, 20, 8);
        row("PreviousWord", true, 10, 18, 8);
        row("Left", true, 13, 20, 10);
        row("WordLeft", true, 10, 18, 12);
        row("End", true, 34, 34, 18);
        row("Down", true, 22, 27, 18);
        row("EndOfLine", true, 17, 23, 14);
        row("EndOfWord", true, 17, 23, 11);
        row("EndOfBlock", true, 23, 23, 14);
        row("NextBlock", true, 24, 24, 15);
        row("NextCharacter", true, 15, 22, 10);
        row("NextWord", true, 18, 23, 12);
        row("Right", true, 15, 22, 8);
        row("WordRight", true, 18, 23, 8);
        row("NextCell", false, 14, 21, 9);
        row("PreviousCell", false, 14, 21, 9);
        row("NextRow", false, 14, 21, 9);
        row("PreviousRow", false, 14, 21, 9);
    }

    void movePositionByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, moved);
        QFETCH(int, from14);
        QFETCH(int, from21);
        QFETCH(int, rtl);
        const QString ltrText = QString("x\nabc def\nghi jkl") + QChar(QChar::LineSeparator) + "mn op\nqrstuvwxyz";
        const QString rtlText = QString::fromUtf8("abc\nאבג דהו זח\nxyz");
        const struct {
            QString text;
            int start;
            int expected;
        } places[] = {{ltrText, 14, from14}, {ltrText, 21, from21}, {rtlText, 9, rtl}};
        for (const auto& place : places) {
            tabWith(win, place.text);
            QCOMPARE(run(QString("editor.SetPosition(%1); moved = editor.MovePosition('%2'); position = editor.Position();")
                             .arg(place.start)
                             .arg(name)),
                Result::Completed);
            const QScriptValue global = scripts->Engine()->globalObject();
            QCOMPARE(global.property("moved").toBool(), moved);
            QCOMPARE(global.property("position").toInt32(), place.expected);
        }
    }

    void failures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("logged");

        QTest::newRow("thrown string") << "throw 'boom';" << "boom";
        QTest::newRow("reference error") << "\nnothere();" << "Error line 2";
        QTest::newRow("move operation in other letter case")
            << "editor.MovePosition('nextblock');" << "Parameter MoveOperation \"nextblock\" is not found.";
        QTest::newRow("unknown move mode") << "editor.SetPosition(0, 'Keep');" << "Parameter MoveMode \"Keep\" is not found.";
        QTest::newRow("empty search text") << "editor.Find('', false, false, false);" << "Parameter srchStr is Empty.";
        QTest::newRow("code out of range") << "editor.AddTab('x', '', 99, 0);" << "Parameter codeset 99 is out of range.";
    }

    void failures()
    {
        QFETCH(QString, script);
        QFETCH(QString, logged);
        QVERIFY(openDocument("abc"));
        QCOMPARE(run(script), Result::Failed);
        QVERIFY(scripts->RunScript(scriptDir() + "t.js"));
        QVERIFY2(logText().contains(logged), qPrintable(logText()));
        QVERIFY2(logText().contains(scriptDir() + "t.js"), qPrintable(logText()));
    }

    // A script's text that would make a line longer than a document may
    // hold is refused with the message, the document (and the tabs) as
    // they were; what the script did before stays.
    void overlongLinesFromAScriptAreRefused_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // The limit is 6 and the document "abc\ndef".
        QTest::newRow("insert up to the limit") << "editor.InsertText('xyz');" << "xyzabc\ndef";
        QTest::newRow("insert one over") << "editor.InsertText('X'); editor.InsertText('wxyz');" << "Xabc\ndef";
        QTest::newRow("insert over the selection")
            << "editor.MovePosition('EndOfBlock', 'KeepAnchor'); editor.InsertText('uvwxyz');" << "uvwxyz\ndef";
        QTest::newRow("new tab with a long line") << "editor.AddTab('1234567', 'n.txt', 4, 1);" << "abc\ndef";
    }

    void overlongLinesFromAScriptAreRefused()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        const LineLimit::Override limit(6);
        TextEdit* editor = openDocument("abc\ndef");
        QVERIFY(editor);
        const int tabs = win->GetTabCount();
        const Result result = run(script);
        QVERIFY(waitLoaded(win));
        QCOMPARE(editor->toPlainText(), expected);
        QCOMPARE(win->GetTabCount(), tabs);
        QCOMPARE(result == Result::Completed, !logText().contains(LineLimit::editRefusal()));
    }

    // A deletion that takes a line break away joins two lines: past the
    // limit it is refused with the message, the document as it was.
    void joinsFromAScriptAreRefused_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // The limit is 6 and the document "abcd\nefgh": joined, 8.
        QTest::newRow("DeleteChar at a line's end") << "editor.SetPosition(4); editor.DeleteChar();" << "abcd\nefgh";
        QTest::newRow("DeletePreviousChar at a line's start")
            << "editor.SetPosition(5); editor.DeletePreviousChar();" << "abcd\nefgh";
        QTest::newRow("DeleteChar over lines")
            << "editor.SetPosition(4); editor.SetPosition(6, 'KeepAnchor'); editor.DeleteChar();" << "abcd\nefgh";
        QTest::newRow("DeletePreviousChar over lines")
            << "editor.SetPosition(6); editor.SetPosition(4, 'KeepAnchor'); editor.DeletePreviousChar();"
            << "abcd\nefgh";
        // What fits goes before the join that does not.
        QTest::newRow("DeleteChar within, then at the end")
            << "editor.SetPosition(3); editor.DeleteChar(); editor.DeleteChar(); editor.DeleteChar();" << "abc\nefgh";
        QTest::newRow("Delete key at a line's end")
            << "editor.SetPosition(4); editor.SetTextCursor(); editor.ParentKeyPressEvent('Key_Delete', 0);"
            << "abcd\nefgh";
        QTest::newRow("Backspace key at a line's start")
            << "editor.SetPosition(5); editor.SetTextCursor(); editor.ParentKeyPressEvent('Key_Backspace', 0);"
            << "abcd\nefgh";
    }

    void joinsFromAScriptAreRefused()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        const LineLimit::Override limit(6);
        TextEdit* editor = openDocument("abcd\nefgh");
        QVERIFY(editor);
        PromptRecorder prompts;
        QCOMPARE(run(script), Result::Failed);
        QCOMPARE(editor->toPlainText(), expected);
        QVERIFY2(logText().contains(LineLimit::editRefusal()), qPrintable(logText()));
        // The script is told, not the user through a box of the editor.
        for (const Prompt::Message& m : prompts.messages)
            QVERIFY(m.text != LineLimit::editRefusal());
    }

    void missingScriptIsLogged()
    {
        QVERIFY(openDocument("abc"));
        QCOMPARE(scripts->Run("nothere.js"), Result::NotStarted);
        QVERIFY(logText().contains("スクリプトファイルが見つかりません:" + scriptDir() + "nothere.js"));
    }

    // A FIFO or a folder under a script's name would block or fail the read:
    // it is refused at once, with a message that names it.
    void scriptThatIsNoRegularFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a folder") << "folder";
    }

    void scriptThatIsNoRegularFileIsRefused()
    {
        QFETCH(QString, kind);
        QVERIFY(openDocument("abc"));
        const QString name = kind + ".js";
        const QString path = scriptDir() + name;
        QDir().mkpath(scriptDir());
        QVERIFY(makeNoRegularFile(path, kind));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(scripts->Run(name), Result::NotStarted);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY2(logText().contains(path + "\nは通常のファイルではありません"), qPrintable(logText()));
    }

    void noDocumentStartsNothing()
    {
        QCOMPARE(scripts->Run(writeScript("t.js", "print('ran');")), Result::NotStarted);
        QVERIFY(!logText().contains("ran"));
        QVERIFY(logText().contains("System error TextEdit is null."));
    }

    // ---- Includes ----

    void includes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<Result>("result");
        QTest::addColumn<QString>("expected");  // text, or a log line for a failure

        QTest::newRow("included function")
            << "include(\"lib.js\");\neditor.InsertText(twice('a'));" << Result::Completed << "aaabc";
        QTest::newRow("single quotes and no semicolon")
            << "  include('lib.js')\neditor.InsertText(twice('b'));" << Result::Completed << "bbabc";
        QTest::newRow("a web address before the include stays")
            << "var u = \"http://x/y\"; // note\ninclude(\"lib.js\");\neditor.InsertText(u);" << Result::Completed
            << "http://x/yabc";
        QTest::newRow("commented include is not read")
            << "// include(\"missing.js\");\neditor.InsertText('c');" << Result::Completed << "cabc";
        QTest::newRow("include in a block comment is not read")
            << "/*\ninclude(\"missing.js\");\n*/\neditor.InsertText('d');" << Result::Completed << "dabc";
        QTest::newRow("nested includes")
            << "include(\"sub/outer.js\");\neditor.InsertText(outer());" << Result::Completed << "aaabc";
        QTest::newRow("missing file")
            << "include(\"missing.js\");" << Result::NotStarted << "スクリプトファイルが見つかりません";
        QTest::newRow("escape from the script folder")
            << "include(\"../secret.js\");" << Result::NotStarted << "scriptフォルダの外";
        QTest::newRow("absolute name stays in the script folder")
            << "include(\"/lib.js\");\neditor.InsertText(twice('e'));" << Result::Completed << "eeabc";
        QTest::newRow("a FIFO") << "include(\"fifo-lib.js\");" << Result::NotStarted << "fifo-lib.js\nは通常のファイルではありません";
        QTest::newRow("cycle") << "include(\"cycle-a.js\");" << Result::NotStarted << "インクルードが循環しています";
        QTest::newRow("self include") << "include(\"t.js\");" << Result::NotStarted << "インクルードが循環しています";
    }

    void includes()
    {
        QFETCH(QString, script);
        QFETCH(Result, result);
        QFETCH(QString, expected);
        writeScript("lib.js", "function twice(s) { return s + s; }\n");
        writeScript("sub/outer.js", "include(\"lib.js\");\nfunction outer() { return twice('a'); }\n");
        writeScript("cycle-a.js", "include(\"cycle-b.js\");\n");
        writeScript("cycle-b.js", "include(\"cycle-a.js\");\n");
        QVERIFY(writeFile(appDir.path() + "secret.js", "editor.InsertText('secret');"));
        if (!QFileInfo::exists(scriptDir() + "fifo-lib.js"))
            QVERIFY(makeNoRegularFile(scriptDir() + "fifo-lib.js", "fifo"));
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        QCOMPARE(run(script), result);
        if (result == Result::Completed)
            QCOMPARE(editor->toPlainText(), expected);
        else
            QVERIFY2(logText().contains(expected), qPrintable(logText()));
        if (result != Result::Completed)
            QCOMPARE(editor->toPlainText(), QString("abc"));
    }

    // The error jump opens the file that failed at its own line, also after
    // an include.
    void errorJumpOpensTheFailingFileAtItsLine_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("line");
        QTest::newRow("main script after an include") << "t.js" << 3;
        QTest::newRow("inside the included file") << "lib2.js" << 2;
    }

    void errorJumpOpensTheFailingFileAtItsLine()
    {
        QFETCH(QString, failing);
        QFETCH(int, line);
        writeScript("lib2.js", "// a library\nfunction bad() { missing(); }\nfunction ok() {}\n");
        QVERIFY(openDocument("abc"));
        writeScript("t.js", "include(\"lib2.js\");\nok();\n" + QString(failing == "t.js" ? "missing();" : "bad();"));
        QCOMPARE(scripts->Run("t.js"), Result::Failed);
        TextEdit* shown = win->GetCurrentTextEdit();
        QVERIFY(shown);
        QCOMPARE(QFileInfo(shown->GetFileName()).canonicalFilePath(), QFileInfo(scriptDir() + failing).canonicalFilePath());
        QCOMPARE(lineColumn(shown).first, line);
        QVERIFY2(logText().contains(QString("Error line %1").arg(line)), qPrintable(logText()));
    }

    // A line tool's result tab opens after its command returns; a script
    // that runs the tool goes on once the tab is there.
    void lineToolResultIsThereForTheNextStatement_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("resultName");
        QTest::newRow("sort") << "editor.SortOptionDialogPopup();" << "data.Sort.txt";
        QTest::newRow("uniq") << "editor.UniqOptionDialogPopup(0);" << "data.Uniq.txt";
        QTest::newRow("not contain") << "editor.ContainOptionDialogPopup(4);" << "data.NotContain.txt";
    }
    void lineToolResultIsThereForTheNextStatement()
    {
        QFETCH(QString, call);
        QFETCH(QString, resultName);
        QVERIFY(openDocument("b\na\na\n", "data.txt"));
        Prompt::setDialogResponder([](QDialog* dialog) {
            if (auto* input = dialog->findChild<QLineEdit*>("lineEdit"))
                input->setText("x");
            return int(QDialog::Accepted);
        });
        const Result result = run(call + "print(editor.GetTabCount(), editor.GetFileName().split('/').pop());");
        Prompt::setDialogResponder(nullptr);
        QVERIFY2(result == Result::Completed, qPrintable(logText()));
        QCOMPARE(log, QStringList{"2 " + resultName});
    }

    // ---- The log ----

    void logShowsPlainText()
    {
        QVERIFY(openDocument("abc"));
        QCOMPARE(run("print('<b>bold</b>', '<img src=\"x.png\">'); editor.AppendLog('a & b');"), Result::Completed);
        WarningLogWindow* panel = scripts->LogWindow();
        QVERIFY(panel);
        QCOMPARE(panel->PlainText(), QString("<b>bold</b> <img src=\"x.png\">\na & b"));
        QVERIFY(QTest::qWaitFor([&] { return panel->isVisible(); }, 2000));

        // The close button ends the panel; the next entry makes a new one.
        QPointer<WarningLogWindow> old(panel);
        panel->closeBar();
        QVERIFY(!scripts->LogWindow());
        QVERIFY(QTest::qWaitFor([&] { return old.isNull(); }, 2000));
        QCOMPARE(run("print('again');"), Result::Completed);
        QVERIFY(scripts->LogWindow());
        QCOMPARE(scripts->LogWindow()->PlainText(), QString("again"));
    }

    void printOffSilencesTheLog()
    {
        QVERIFY(openDocument("abc"));
        QCOMPARE(run("editor.PrintOff(); print('hidden');"), Result::Completed);
        QCOMPARE(run("throw 'hidden too';"), Result::Failed);
        QCOMPARE(run("editor.PrintOn(); print('shown');"), Result::Completed);
        QCOMPARE(log, QStringList{"shown"});
    }

    // ---- Script-built dialogs ----

    void scriptDialogAnsweredByTheUser_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK") << true << "hello|abc";
        QTest::newRow("cancelled") << false << "cancelled|abc";
    }

    void scriptDialogAnsweredByTheUser()
    {
        QFETCH(bool, accept);
        QFETCH(QString, expected);
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        bool seen = false;
        QTimer::singleShot(200, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* line = dialog->findChild<QLineEdit*>();
            auto* label = dialog->findChild<QLabel*>();
            seen = line && label && label->text() == "名前" && dialog->layout();
            if (line)
                line->setText("hello");
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        const QString script =
            "var d = new Dialog(); var box = new VBoxLayout(d);"
            "var l = new Label(d); l.text = '名前'; var e = new LineEdit(d);"
            "box.AddWidget(l); box.AddWidget(e);"
            "var b = new Button(d); b.text = 'OK'; b.clicked.connect(d, 'accept'); box.AddWidget(b);"
            "if (d.exec()) editor.InsertText(e.Text() + '|'); else editor.InsertText('cancelled|');";
        QCOMPARE(run(script), Result::Completed);
        QVERIFY(seen);
        QCOMPARE(editor->toPlainText(), expected);
    }

    void widgetConstructorsTakeOnlyWidgetsAsParents()
    {
        QVERIFY(openDocument("abc"));
        QCOMPARE(run("var d = new Dialog(); var e = new LineEdit(d); var n = new LineEdit(5);"
                     "var x = new LineEdit(editor); lastWidgets = [d, e, n, x];"),
            Result::Completed);
        QScriptValue list = scripts->Engine()->globalObject().property("lastWidgets");
        auto* dialog = qobject_cast<QDialog*>(list.property(0).toQObject());
        QVERIFY(dialog);
        QVERIFY(!dialog->parent());
        QCOMPARE(list.property(1).toQObject()->parent(), dialog);
        QVERIFY(!list.property(2).toQObject()->parent());
        QVERIFY(!list.property(3).toQObject()->parent());
    }

    // ---- Message boxes answered by the script itself ----

    void messageBoxKeyPressAnswersTheQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK") << "OK" << "1abc";
        QTest::newRow("CANCEL") << "CANCEL" << "0abc";
    }

    void messageBoxKeyPressAnswersTheQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        // The box the window would show, for real, so that the script's
        // timer has something to press.
        Prompt::setMessageResponder([](const Prompt::Message& m) {
            QMessageBox box(QMessageBox::Information, m.title, m.text, m.buttons);
            box.setDefaultButton(m.defaultButton);
            return QMessageBox::StandardButton(box.exec());
        });
        // A first, wrong answer must not be the one the second timer gives.
        QCOMPARE(run(QString("editor.MessageBoxKeyPress('ok', 100); editor.MessageBoxKeyPress('%1', 300);"
                             "editor.InsertText(editor.Question('続けますか?'));")
                         .arg(answer)),
            Result::Completed);
        Prompt::setMessageResponder(nullptr);
        QCOMPARE(editor->toPlainText(), expected);
    }

    void popupMenuReturnsTheChosenId()
    {
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        QStringList seen;
        QTimer::singleShot(200, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                seen << a->text();
            for (QAction* a : menu->actions()) {
                if (a->menu() && a->text() == "Tools") {
                    const QList<QAction*> entries = a->menu()->actions();
                    seen << entries.first()->text() << entries.last()->text();
                    entries.first()->trigger();
                }
            }
            menu->close();
        });
        QCOMPARE(run("editor.ClearMenu(); editor.AddMenu('Top', 'top'); editor.AddMenu('Tools/Sort', 'sort');"
                     "editor.AddMenu('Tools/Uniq/x', 'uniq'); editor.InsertText(editor.MenuExec());"),
            Result::Completed);
        QCOMPARE(seen, (QStringList{"Top", "Tools", "Sort", "Uniq"}));
        QCOMPARE(editor->toPlainText(), QString("sortabc"));
    }

    // ---- A script that never ends ----

    void endlessLoopIsStoppedFromTheWindow()
    {
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        QElapsedTimer clock;
        qint64 clickedAt = -1;
        // A user presses the stop button once it shows.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* button = win->findChild<QPushButton*>("scriptStopButton");
            if (clickedAt < 0 && button && button->isVisible()) {
                clickedAt = clock.elapsed();
                QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        poll.start(50);
        clock.start();
        QCOMPARE(run("editor.InsertText('a'); while (true) {}"), Result::Aborted);
        poll.stop();
        QVERIFY(clickedAt >= 0);
        QVERIFY2(clock.elapsed() - clickedAt < 1000, qPrintable(QString::number(clock.elapsed() - clickedAt)));
        QVERIFY(!scripts->IsRunning());
        QVERIFY(logText().contains("スクリプトを中止しました。"));
        // The button goes, and the editor and the engine work on.
        QVERIFY(QTest::qWaitFor([&] { return !win->findChild<QPushButton*>("scriptStopButton"); }, 1000));
        QCOMPARE(run("editor.InsertText('b');"), Result::Completed);
        // The visible cursor moved on with the text inserted at it.
        QCOMPARE(editor->toPlainText(), QString("ababc"));
    }

    // The user presses the stop button and types on: the keys reach the
    // editor, not a button of the window (where a space would press it).
    void theEditorHasTheFocusAfterAStoppedScript()
    {
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowActive(win));
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* button = win->findChild<QPushButton*>("scriptStopButton");
            if (button && button->isVisible()) {
                poll.stop();
                QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        poll.start(50);
        QCOMPARE(run("while (true) {}"), Result::Aborted);
        QCOMPARE(QApplication::focusWidget(), editor);
        QTest::keyClicks(QApplication::focusWidget(), " x");
        QCOMPARE(editor->toPlainText(), QString(" xabc"));
        QVERIFY(!editor->IsBoxselMode());
    }

    void aScriptStartedWhileOneRunsIsRefused()
    {
        QVERIFY(openDocument("abc"));
        Result inner = Result::Completed;
        QTimer::singleShot(300, this, [&] {
            inner = scripts->Run("t.js");
            scripts->AbortScript();
        });
        QCOMPARE(run("while (true) {}"), Result::Aborted);
        QCOMPARE(inner, Result::Busy);
    }

    // ---- The document and its file ----

    void saveWritesTheScriptsDocumentInItsOwnCode()
    {
        PromptRecorder prompts;
        const QString sjisPath = files.make("sjis.txt", QTextCodec::codecForName("Shift-JIS")->fromUnicode("日本語のテキスト\r\n"));
        TabPage* page = openAndWait(win, sjisPath);
        QVERIFY(page);
        QCOMPARE(page->MainEditor()->GetEncoding().codeset, Codeset::ShiftJis);
        QVERIFY(openDocument("utf8 文書"));
        win->SetCurrentTab(win->IndexOfPage(page));
        QCOMPARE(run("editor.InsertText('新しい'); editor.NextTab(); editor.Save();"), Result::Completed);
        QCOMPARE(readFile(sjisPath), QTextCodec::codecForName("Shift-JIS")->fromUnicode("新しい日本語のテキスト\r\n"));
        QVERIFY(!page->MainEditor()->IsModified());
    }

    // A script's Save does not overwrite another program's change to the
    // file without the user's answer; declined, it returns false.
    void saveAsksBeforeOverwritingAnotherProgramsChange_data()
    {
        QTest::addColumn<int>("answerCode");
        QTest::addColumn<bool>("saved");
        QTest::newRow("overwrite") << int(QMessageBox::Yes) << true;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
        QTest::newRow("read again") << int(QMessageBox::No) << false;
    }

    void saveAsksBeforeOverwritingAnotherProgramsChange()
    {
        QFETCH(int, answerCode);
        const auto answer = QMessageBox::StandardButton(answerCode);
        QFETCH(bool, saved);
        PromptRecorder prompts;
        const QString path = files.make("changed.txt", "base\n");
        QVERIFY(OutsideChange::prepare(path, "base\n"));
        QVERIFY(openAndWait(win, path));
        const QByteArray outside = OutsideChange::apply(OutsideChange::Appended, path, "base\n");
        QVERIFY(!outside.isEmpty());
        prompts.answers << answer;
        QCOMPARE(run("editor.InsertText('mine '); print(editor.Save());"), Result::Completed);
        QCOMPARE(log, QStringList{saved ? "true" : "false"});
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].defaultButton, QMessageBox::Cancel);
        QCOMPARE(readFile(path), saved ? QByteArray("mine base\n") : outside);
        QVERIFY(waitLoaded(win));
        // The change is answered: the editor getting the focus back does
        // not ask about it again.
        win->FocusInEvent(nullptr);
        QCOMPARE(prompts.messages.size(), 1);
    }

    void closeClosesTheScriptsOwnTab()
    {
        TextEdit* first = openDocument("first", "first.txt");
        QVERIFY(first);
        QVERIFY(openDocument("second", "second.txt"));
        win->SetCurrentTab(0);
        QCOMPARE(run("editor.SetCurrentTab(1); editor.Close();"), Result::Completed);
        QCOMPARE(win->GetTabCount(), 1);
        QCOMPARE(win->GetCurrentTextEdit()->toPlainText(), QString("second"));
    }

    void openWorksOnTheOpenedFile()
    {
        QVERIFY(openDocument("abc"));
        writeScript("memo.txt", "memo");
        QCOMPARE(run("if (editor.Open('memo.txt')) editor.InsertText('opened ');"), Result::Completed);
        QCOMPARE(win->GetCurrentTextEdit()->GetFileName(), scriptDir() + "memo.txt");
        QCOMPARE(win->GetCurrentTextEdit()->toPlainText(), QString("opened memo"));
    }

    // Every file the window refuses to open gives false, with the window's
    // one message, and the script goes on with its own document.
    void openOfARefusedFileGivesFalse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("over the size limit") << "big";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a device") << "device";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a missing file") << "missing";
    }

    void openOfARefusedFileGivesFalse()
    {
        QFETCH(QString, kind);
        PromptRecorder prompts;
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        Settings::Instance()->maxFileSize = 1;
        QString path;
        if (kind == "big") {
            path = files.make("big.txt", QByteArray(1048576 + 10, 'x'));
        } else if (kind == "fifo") {
            path = files.file("fifo");
            if (!QFileInfo::exists(path))
                QVERIFY(makeNoRegularFile(path, kind));
        } else if (kind == "device") {
            path = "/dev/zero";
        } else if (kind == "folder") {
            path = files.path();
        } else {
            path = files.file("nothere.txt");
        }
        QElapsedTimer clock;
        clock.start();
        const Result result = run(QString("editor.InsertText(editor.Open('%1') ? 'Y' : 'N'); editor.InsertText('+');").arg(path));
        Settings::Instance()->maxFileSize = 50;
        QCOMPARE(result, Result::Completed);
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(editor->toPlainText(), QString("N+abc"));
        QCOMPARE(win->GetTabCount(), 1);
        QCOMPARE(prompts.messages.size(), 1);
    }

    void codesetAsAnObject()
    {
        TextEdit* editor = openDocument("abc");
        QVERIFY(editor);
        const TextFormat format = editor->GetEncoding();
        const int codeset = Codesets::index(format.codeset);
        const int lineBreak = LineBreaks::index(format.lineBreak);
        QCOMPARE(run("var c = editor.GetCodeset(); editor.InsertText(c.codeset + ',' + c.lb + ';');"), Result::Completed);
        QCOMPARE(editor->toPlainText(), QString("%1,%2;abc").arg(codeset).arg(lineBreak));
    }

    void setTextCursorShowsTheFind()
    {
        TextEdit* editor = openDocument("one two three");
        QVERIFY(editor);
        QCOMPARE(run("editor.Find('two', false, false, false);"),
            Result::Completed);
        QVERIFY(!editor->textCursor().hasSelection());
        QCOMPARE(run("editor.Find('three', false, false, false); editor.SetTextCursor();"), Result::Completed);
        QCOMPARE(editor->textCursor().selectedText(), QString("three"));
    }

    void saveAsRenamesTheTab()
    {
        TextEdit* editor = openDocument("int a;\n");
        QVERIFY(editor);
        const QString target = files.file("renamed.cpp");
        QCOMPARE(run(QString("editor.InsertText('// x\\n'); editor.SaveAs('%1');").arg(target)), Result::Completed);
        QCOMPARE(readFile(target), QByteArray("// x\nint a;\n"));
        QCOMPARE(editor->GetFileName(), target);
        QVERIFY(!editor->document()->isModified());
        const int index = win->GetTabWidget()->currentIndex();
        QCOMPARE(win->GetTabWidget()->tabText(index), QStringLiteral("renamed.cpp"));
        QVERIFY(win->GetTabWidget()->tabToolTip(index).contains(target));
        QCOMPARE(editor->GetSuffix(), QStringLiteral("cpp"));
    }

    void addTabMakesAModifiedTab()
    {
        QVERIFY(openDocument("abc"));
        QCOMPARE(run("editor.AddTab('made\\n', 'made.txt', 4, 1);"), Result::Completed);
        QCOMPARE(win->GetTabCount(), 2);
        TextEdit* made = win->GetCurrentTextEdit();
        QCOMPARE(made->toPlainText(), QString("made\n"));
        QCOMPARE(made->GetFileName(), QString("made.txt"));
        QVERIFY(made->IsModified());
    }
};

QTEST_MAIN(TestScriptInterface)
#include "tst_scriptinterface.moc"

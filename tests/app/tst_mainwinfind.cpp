// The window's find, replace, jump and bookmark commands as the user
// reaches them through the actions: keywords of the three bars with their
// options, the keyword history, replacing with counts and one undo step,
// bookmarks whose keys survive the key assignments, and the cursor history.

#include "common/editorfixture.h"
#include "common/extractionview.h"
#include "common/mainwinfixture.h"
#include "search/enginereplacetable.h"
#include "core/settings/keywordhistory.h"
#include "search/lineinputwidget.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

#include <memory>

// Most tests follow one pattern. They build a window of their own and fill a tab from text in
// which "|" stands for the cursor and "[...]" for the selection. They then trigger an action by
// its id and read text, cursor and status bar message back. Settings::Instance() is shared by the
// whole run. init() puts the search switches back, but not the keyword history, so tests that look
// at the history compare its newest entries only.
class TestMainWinFind : public QObject
{
    Q_OBJECT

private:
    // As a member it exists before initTestCase() loads the settings, and it lasts until the test
    // object goes. The tests that press real keys pass it to windowWithShippedKeys().
    TestAppDir appDir;

    // The message is empty while none is shown, so loops that wait for a certain message start at
    // once in a new window without one.
    static QString status(MainWin* win) { return win->statusBar()->currentMessage(); }

    // The replace commands work only while the bar is visible, which needs
    // the window shown.
    static void showReplaceBar(MainWin* win, const QString& keyword, const QString& replacement)
    {
        // The window comes first: a Qt child widget counts as visible only when its parents are
        // shown too.
        win->show();
        win->findChild<QToolBar*>("replaceBar")->show();
        // The enabled state is worked out from the window as it stands, so this has to follow the
        // showing of the bar. With the bar hidden, replaceAllAct stays disabled.
        win->EnableActions(true);
        // Widget 3 is the line with the keyword to look for, widget 4 the line with its
        // replacement.
        win->GetKeywordWidget(3)->setText(keyword);
        win->GetKeywordWidget(4)->setText(replacement);
    }

private slots:
    void initTestCase() { loadTestSettings(); }

    // Qt Test calls this before each test function and again before each data row, so a switch set
    // by one row does not reach the next.
    void init()
    {
        Settings* s = Settings::Instance();
        for (bool* b : {&s->chk_key1_word, &s->chk_key1_regexp, &s->chk_key2_word, &s->chk_key2_regexp,
                 &s->chk_key3_word, &s->chk_key3_regexp, &s->replace_top})
            *b = false;
        for (bool* b : {&s->chk_key1_case, &s->chk_key2_case, &s->chk_key3_case})
            *b = true;
        // The cursor history needs room for more than one place: cursorHistoryWalksBack() expects
        // two entries to be kept.
        s->cursorhistmax = 20;
    }

    // "before" and "after" use the cursor and selection marks. A row whose two texts are equal
    // expects that nothing is found and that the cursor stays where it was.
    void find_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("options");  // c: case-sensitive, w: whole word, r: regexp
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("after");
        // The match at 0 begins at the cursor and is passed over, so the second "foo", at 4, is
        // selected. Without this rule a repeated find next could stay on one spot.
        QTest::newRow("next skips match at cursor") << "|foo foo" << "foo" << "" << "findnextAct" << "foo [foo]";
        QTest::newRow("next after selection") << "[foo] x foo" << "foo" << "" << "findnextAct" << "foo x [foo]";
        QTest::newRow("prev finds previous") << "foo x [foo]" << "foo" << "" << "findprevAct" << "[foo] x foo";
        QTest::newRow("ignore case") << "|x FOO" << "foo" << "" << "findnextAct" << "x [FOO]";
        QTest::newRow("case sensitive") << "|x FOO foo" << "foo" << "c" << "findnextAct" << "x FOO [foo]";
        QTest::newRow("whole word") << "|foobar foo" << "foo" << "w" << "findnextAct" << "foobar [foo]";
        QTest::newRow("regexp") << "|a1 b22" << "b\\d+" << "r" << "findnextAct" << "a1 [b22]";
        // Without the regexp switch the dot is an ordinary character. As an expression, "a.b"
        // would have stopped at "axb" first.
        QTest::newRow("literal without regexp") << "|axb a.b" << "a.b" << "" << "findnextAct" << "axb [a.b]";
        // A plain keyword still reads a backslash and "t" as a tab. "a b" with its blank is
        // therefore no match, and the selection covers "a", tab, "b" from offset 4.
        QTest::newRow("tab escape") << "|a b\ta\tb" << "a\\tb" << "" << "findnextAct" << "a b\t[a\tb]";
        QTest::newRow("keyword across lines") << "|ab\ncd" << "b\\nc" << "" << "findnextAct" << "a[b\nc]d";
        // The first "ab" is followed by a blank, so only the second one, with its line break,
        // fits.
        QTest::newRow("regexp line break") << "|ab ab\nx" << "ab\\n" << "r" << "findnextAct" << "ab [ab\n]x";
        // Over lines that the find looks at in parts: the search from the
        // cursor on ends at "x", and "\G" matches only where it began.
        const QString failed = "|ax\n" + QString("a\n").repeated(100);
        // At "x" the verb is passed and "y" then fails, which ends the whole search without trying
        // the other alternative. A search begun afresh on a later line would find that line's
        // break, so the unchanged text shows that the failure holds for all lines.
        QTest::newRow("a verb that fails the search, many lines")
            << failed << "x(*COMMIT)y|\\n" << "r" << "findnextAct" << failed;
        const QString started = "|ab\n" + QString("ab\n").repeated(100);
        // Each of the later lines would fit the expression if the search were begun again at its
        // start. The cursor must stay, because "\G" is tied to the one place where the find began.
        QTest::newRow("the search's start, many lines")
            << started << "\\G(?:ab)?\\n" << "r" << "findnextAct" << started;
        // As the engine reads them over the whole text.
        QTest::newRow("octal line feed of two digits") << "|xa\nAy" << "a\\12A" << "r" << "findnextAct" << "x[a\nA]y";
        QTest::newRow("the search's start, no line break") << "|b\na" << "\\Ga" << "r" << "findnextAct" << "|b\na";
        // With multi-line mode off, "^" holds at the start of the text only, where an "a" stands.
        // The empty second line would match if each line were treated as a text of its own.
        QTest::newRow("line start with multi-line mode off")
            << "|ab\n\nb" << "(?-m)^\\n" << "r" << "findnextAct" << "|ab\n\nb";
        // The emoji takes two UTF-16 code units, and "\C" matches a single one, so a match could
        // end in the middle of the character.
        QTest::newRow("a code unit, refused") << "|😀a" << "\\C" << "r" << "findnextAct" << "|😀a";
    }

    void find()
    {
        QFETCH(QString, before);
        QFETCH(QString, keyword);
        QFETCH(QString, options);
        QFETCH(QString, command);
        QFETCH(QString, after);
        MainWin win;
        TextEdit* e = tabWith(&win, before);
        // Called once the tab exists, so that the actions are judged by a window that has a text.
        win.EnableActions(true);
        // The switch means "ignore case", the opposite of the "c" option, hence the negation.
        win.SetKey1Case(!options.contains('c'));
        win.SetKey1Word(options.contains('w'));
        win.SetKey1Regexp(options.contains('r'));
        win.GetKeywordWidget(1)->setText(keyword);
        trigger(&win, command);
        // One comparison covers the text, the cursor and the selection, so a find that altered the
        // text would fail here as well.
        QCOMPARE(markedText(e), after);
        // The highlighting follows the bar used last.
        QCOMPARE(Settings::Instance()->replace_regexp, options.contains('r'));
    }

    // A match stands before the selection and none behind it. A search that wrapped round would
    // select the first "foo".
    void notFoundDoesNotWrap()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "foo [foo] bar");
        win.EnableActions(true);
        win.GetKeywordWidget(1)->setText("foo");
        trigger(&win, "findnextAct");
        QCOMPARE(markedText(e), QString("foo [foo] bar"));
        QCOMPARE(status(&win), QString("fooは見つかりませんでした"));
        // With both switches on, the message shows the expression that was really searched: "foo"
        // set between word boundaries.
        win.SetKey1Regexp(true);
        win.SetKey1Word(true);
        trigger(&win, "findnextAct");
        QCOMPARE(status(&win), QString("\\bfoo\\bは見つかりませんでした"));
    }

    void findNextAfterTheLastEmptyMatchSaysSo_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("places");
        // The matches of re.finditer(expression, "ab\ncd", re.M) after the
        // one at the cursor (the engine's interpreter for the verb).
        const QStringList everyPlace{"1:2", "1:3", "2:1", "2:2", "2:3"};
        // In "ab\ncd" the line ends are at 1:3 and 2:3, written as line and column counted from 1.
        QTest::newRow("line end") << "$" << QStringList{"1:3", "2:3"};
        // The text holds no "x", so the expression matches emptily at all six places. The one at
        // 1:1 is the cursor's own and is left out of the list.
        QTest::newRow("anything of a letter") << "x*" << everyPlace;
        // The alternative with the verb is tried first and matches emptily, so "x" is not needed
        // at any place.
        QTest::newRow("commit, or a letter") << "(*COMMIT)|x" << everyPlace;
    }

    // Find next walks the empty matches up to the one at the very end of
    // the text; pressed again there, it says that nothing further is found.
    void findNextAfterTheLastEmptyMatchSaysSo()
    {
        QFETCH(QString, expression);
        QFETCH(QStringList, places);
        // The test presses Enter and F3 themselves, so the window needs its key assignments and
        // not just its actions.
        const std::unique_ptr<MainWin> window = windowWithShippedKeys(appDir);
        QVERIFY(window);
        MainWin& win = *window;
        TextEdit* e = tabWith(&win, "|ab\ncd");
        win.SetKey1Regexp(true);
        QVERIFY(showActive(&win));
        const auto place = [e] {
            const QPair<int, int> at = lineColumn(e);
            return QString("%1:%2").arg(at.first).arg(at.second);
        };
        // Enter in the keyword line finds the first, F3 the others.
        QLineEdit* line = win.GetKeywordWidget(1)->lineEditWidget();
        line->setFocus();
        // A new window can bring back a keyword from the history, and the typed expression would
        // be added to it.
        line->clear();
        QTest::keyClicks(line, expression);
        QTest::keyClick(line, Qt::Key_Return);
        // Enter has already made the first step, so the loop counts from 1. For "$" with two
        // places that means one Enter and one F3.
        QStringList walked{place()};
        for (int more = 1; more < places.size(); ++more) {
            QTest::keyClick(e, Qt::Key_F3);
            walked << place();
        }
        QCOMPARE(walked, places);
        // Without clearing, a message left from an earlier step could pass for the answer to the
        // last F3.
        win.statusBar()->clearMessage();
        QTest::keyClick(e, Qt::Key_F3);
        QCOMPARE(status(&win), expression + "は見つかりませんでした");
        // The failed search must leave the cursor on the last empty match and not move it back to
        // the start.
        QCOMPARE(place(), places.last());
    }

    // Searching a new keyword in bar 1 moves the one before it to bar 2 with its options. "alpha"
    // is searched as a whole word and "beta" is not, so the two can be told apart afterwards.
    void secondKeywordTakesTheOldOne()
    {
        KeywordHistory* history = Settings::Instance()->keywordHistory.get();
        QVERIFY(history);
        MainWin win;
        tabWith(&win, "|alpha beta alpha beta");
        win.EnableActions(true);
        win.SetKey1Word(true);
        win.GetKeywordWidget(1)->setText("alpha");
        trigger(&win, "findnextAct");
        // Switched off before the second search, so a whole-word option seen in bar 2 can only
        // have come with "alpha".
        win.SetKey1Word(false);
        win.GetKeywordWidget(1)->setText("beta");
        trigger(&win, "findnextAct");
        QCOMPARE(win.GetKeywordWidget(2)->text(), QString("alpha"));
        // Bar 2 took the options stored with "alpha".
        QVERIFY(win.FindOption(2, 1));
        // The newest keyword comes first. Only two entries are compared, because keywords of
        // earlier tests may follow them.
        QCOMPARE(history->KeywordList().mid(0, 2), (QStringList{"beta", "alpha"}));
        QCOMPARE(win.GetKeywordWidget(1)->historyList().mid(0, 2), (QStringList{"beta", "alpha"}));
        TextEdit* e = win.GetCurrentTextEdit();
        // The two finds have gone to the second "alpha" and then to the second "beta". Searching
        // back for bar 2's keyword from there reaches the second "alpha" again, not the first.
        trigger(&win, "findprevAct2");
        QCOMPARE(markedText(e), QString("alpha beta [alpha] beta"));
    }

    void replaceCommandsNeedTheBar()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "|a a");
        win.EnableActions(true);
        win.GetKeywordWidget(3)->setText("a");
        win.GetKeywordWidget(4)->setText("b");
        // The methods are called directly, past the disabled action, so they have to check by
        // themselves that the bar is visible.
        win.ReplaceAll();
        win.ReplaceOne();
        QCOMPARE(e->toPlainText(), QString("a a"));
        QVERIFY(!win.Action("replaceAllAct")->isEnabled());
    }

    // A press of replace one replaces only a target that the command selected before, then goes on
    // to the next. The user therefore sees each match before it changes.
    void replaceOneSelectsThenReplaces()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "|x foo foo.");
        showReplaceBar(&win, "foo", "bar");
        trigger(&win, "replaceOneAct");
        QCOMPARE(markedText(e), QString("x [foo] foo."));
        // The "foo" selected by the first press becomes "bar", and the same press already selects
        // the next "foo".
        trigger(&win, "replaceOneAct");
        QCOMPARE(markedText(e), QString("x bar [foo]."));
        // This one only searches: nothing follows the selected "foo", so text and selection stay
        // and the status bar says so.
        trigger(&win, "replaceNextAct");
        QCOMPARE(markedText(e), QString("x bar [foo]."));
        QCOMPARE(status(&win), QString("見つかりませんでした"));
        // A selection the user made is not replaced directly.
        setMarkedText(e, "[foo] foo");
        // The selected "foo" fits the keyword, but the command did not select it itself, so this
        // press changes no text.
        trigger(&win, "replaceOneAct");
        QCOMPARE(e->toPlainText(), QString("foo foo"));
    }

    void altRPressedUntilNothingIsFoundGivesPythonsText_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Both tables feed the same test, so each of their rows is checked against the key as a
        // user presses it.
        for (const ReplaceRow& row : pythonReplaceRows() + engineReplaceRows())
            QTest::newRow(row.name) << row.expression << row.replacement << row.text << row.result;
    }

    // The replace-one key, pressed in the shown window until nothing more
    // is found, leaves the text of the table (Python's re.sub, or the
    // engine's own walk); pressed again, it changes nothing.
    void altRPressedUntilNothingIsFoundGivesPythonsText()
    {
        QFETCH(QString, expression);
        QFETCH(QString, replacement);
        QFETCH(QString, text);
        QFETCH(QString, result);
        const std::unique_ptr<MainWin> window = windowWithShippedKeys(appDir);
        QVERIFY(window);
        MainWin& win = *window;
        QCOMPARE(win.Action("replaceOneAct")->shortcut(), QKeySequence("Alt+R"));
        // The tab starts empty and the row's text goes in by setPlainText(), so that a "|" or "["
        // in it stays a character and is not read as a mark. The cursor then stands at the start.
        TextEdit* e = tabWith(&win, "|");
        e->setPlainText(text);
        showReplaceBar(&win, expression, replacement);
        // Case counts here, as it does in Python's re.sub without flags.
        win.SetKey3Case(false);
        win.SetKey3Regexp(true);
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        e->setFocus();
        // A match may take one press to select and one to replace, and empty matches add places
        // beside the characters. The limit grows with the text: for "ab" it is 2 * 2 + 4 = 8. It
        // stops a replace that keeps matching its own result.
        for (int presses = 0; status(&win) != QString("見つかりませんでした"); ++presses) {
            QVERIFY2(presses <= 2 * text.size() + 4, "replace one does not move on");
            QTest::keyClick(&win, Qt::Key_R, Qt::AltModifier);
        }
        QCOMPARE(e->toPlainText(), result);
        // Several presses are made because the first alone could merely select a target, with the
        // replacing left to the next.
        for (int more = 0; more < 3; ++more)
            QTest::keyClick(&win, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(e->toPlainText(), result);
    }

    // A target that Alt+R selected in one tab is not replaced from another
    // whose cursor stands at the same place: there Alt+R first selects a
    // target of its own.
    void aTargetBelongsToItsTab()
    {
        const std::unique_ptr<MainWin> window = windowWithShippedKeys(appDir);
        QVERIFY(window);
        MainWin& win = *window;
        TextEdit* first = tabWith(&win, "|ab");
        TextEdit* second = tabWith(&win, "|cd");
        // "^" matches emptily, so a target shows no selection and its place is offset 0 in both
        // tabs. A target remembered by its position alone could not tell the tabs apart.
        win.SetKey3Regexp(true);
        showReplaceBar(&win, "^", "#");
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        // The tab made last is the current one, so the test first goes back to the other.
        QTest::keyClick(&win, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(win.GetCurrentTextEdit(), first);
        QTest::keyClick(&win, Qt::Key_R, Qt::AltModifier);
        // The first press only takes the empty match as its target, so the text shows no change.
        QCOMPARE(markedText(first), QString("|ab"));
        QTest::keyClick(&win, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(win.GetCurrentTextEdit(), second);
        QTest::keyClick(&win, Qt::Key_R, Qt::AltModifier);
        // Had the target of the first tab been used here, this press would already have put "#"
        // into the text.
        QCOMPARE(markedText(second), QString("|cd"));
        QTest::keyClick(&win, Qt::Key_R, Qt::AltModifier);
        // The second press in this tab replaces: "#" is put in at the line's start and the cursor
        // follows it.
        QCOMPARE(markedText(second), QString("#|cd"));
        QCOMPARE(first->toPlainText(), QString("ab"));
    }

    // "before" carries the cursor mark, while "after" is plain text without marks. The message
    // holds the count, so a wrong number fails even where the text is right.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("regexp");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        // Replacing begins at the cursor: the two letters before it stay and the two behind it are
        // counted.
        QTest::newRow("after cursor") << "a a |a a." << "a" << false << "b" << "a a b b." << "2個置換しました";
        // The "a" that ends right at the cursor is taken as well, which makes two replacements,
        // while the two earlier letters stay.
        QTest::newRow("one before cursor") << "a a a|a." << "a" << false << "b" << "a a bb." << "2個置換しました";
        QTest::newRow("swap groups") << "|k=v\nx=y\n" << "(\\w)=(\\w)" << true << "$2=$1" << "v=k\ny=x\n"
                                     << "2個置換しました";
        // "$10" is read as group ten, "j", and "$1" as "a", so "abcdefghij" becomes "ja" before
        // the "k". Read as group one and a zero, it would give "a0a".
        QTest::newRow("group ten") << "|abcdefghijk." << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)" << true << "$10$1"
                                   << "jak." << "1個置換しました";
        // The empty matches lie before "a", before "b", before the dot and at the end of the text,
        // which gives four replacements.
        QTest::newRow("empty matches end") << "|ab." << "x*" << true << "-" << "-a-b-.-" << "4個置換しました";
        QTest::newRow("last hit ends the document") << "|a b" << "b" << false << "c" << "a c" << "1個置換しました";
        QTest::newRow("join lines regexp") << "|a;\nb;\nc." << ";\\n" << true << "" << "abc." << "2個置換しました";
        // The plain keyword reads its backslash and "n" as a line break too, so it must give the
        // same text and count as the expression above.
        QTest::newRow("join lines plain") << "|a;\nb;\nc." << ";\\n" << false << "" << "abc." << "2個置換しました";
        QTest::newRow("none") << "|abc" << "z" << false << "y" << "abc" << "見つかりませんでした";
        // The engine gives up its search for a longer match after the empty
        // one at the line's end: what was replaced before is said.
        QTest::newRow("a search given up after an empty match at a line's end")
            << "|ab" << "(?:|){40}(?:.|$)" << true << "#" << "###"
            << "検索式の照合が複雑になりすぎたため、1行目で置換を中止しました。式を簡単にしてやり直してください。（中止までに3個置換しました）";
        // Over a text that the replace looks at in parts.
        const QString failed = "x\n" + QString("a\n").repeated(3000);
        // The "x" at the start makes the search fail as a whole. If any later part were searched
        // for itself, its line breaks would be replaced.
        QTest::newRow("a verb that fails the search, many lines")
            << "|" + failed << "x(*COMMIT)y|\\n" << true << "#" << failed << "見つかりませんでした";
        const QString started = QString("ab\n").repeated(2000);
        // The search begins at an "a", so "\G" and a line break cannot both fit there. A search
        // begun again right before a break would match it.
        QTest::newRow("the search's start, many lines")
            << "|" + started << "\\G\\n" << true << "#" << started << "見つかりませんでした";
        // As the engine reads them over the whole text.
        QTest::newRow("octal line feed of two digits")
            << "|xa\nAy" << "a\\12A" << true << "@" << "x@y" << "1個置換しました";
        QTest::newRow("the search's start, no line break")
            << "|b\na" << "\\Ga" << true << "@" << "b\na" << "見つかりませんでした";
        QTest::newRow("line start with multi-line mode off")
            << "|ab\n\nb" << "(?-m)^\\n" << true << "@" << "ab\n\nb" << "見つかりませんでした";
        // The message counts characters from 1 and points just behind the two-character "\C",
        // hence the 3.
        QTest::newRow("a code unit, refused")
            << "|😀a" << "\\C" << true << "@" << "😀a"
            << "正規表現が正しくありません（3文字目: using \\C is disabled by the application）";
    }

    void replaceAll()
    {
        QFETCH(QString, before);
        QFETCH(QString, keyword);
        QFETCH(bool, regexp);
        QFETCH(QString, replacement);
        QFETCH(QString, after);
        QFETCH(QString, message);
        MainWin win;
        TextEdit* e = tabWith(&win, before);
        // Read back from the editor, because "before" still holds the cursor mark.
        const QString original = e->toPlainText();
        win.SetKey3Regexp(regexp);
        showReplaceBar(&win, keyword, replacement);
        trigger(&win, "replaceAllAct");
        QCOMPARE(e->toPlainText(), after);
        QCOMPARE(status(&win), message);
        // A single undo has to take back all replacements of the run. In rows that replace
        // nothing, the text must simply stay as the tab was filled.
        e->document()->undo();
        QCOMPARE(e->toPlainText(), original);
    }

    // Find previous and next, replace one and replace all take the same
    // matches of a keyword with a line break.
    void lineBreakKeywordAgreesInAllThreeCommands_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("regexp");
        QTest::newRow("plain") << ";\\n" << false;
        QTest::newRow("expression") << ";\\n" << true;
        // The line break is given by its character code here, so it cannot be recognised by
        // looking for a backslash and "n" in the keyword.
        QTest::newRow("expression with a line feed's code") << "[;]\\x0a" << true;
    }

    void lineBreakKeywordAgreesInAllThreeCommands()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, regexp);
        MainWin win;
        TextEdit* e = tabWith(&win, "a;\nb;\nc|");
        win.SetKey3Regexp(regexp);
        showReplaceBar(&win, keyword, "+");
        // The search back starts at the end of the text and meets the later match first, then the
        // earlier one.
        win.Findprev3();
        QCOMPARE(markedText(e), QString("a;\nb[;\n]c"));
        win.Findprev3();
        QCOMPARE(markedText(e), QString("a[;\n]b;\nc"));
        // From the start, the forward search has to select exactly the match that the backward
        // search ended on.
        e->moveCursor(QTextCursor::Start);
        trigger(&win, "replaceNextAct");
        QCOMPARE(markedText(e), QString("a[;\n]b;\nc"));
        // One press is enough to replace here, because replace next has already selected the
        // target. The same press moves on to the second match.
        trigger(&win, "replaceOneAct");
        QCOMPARE(markedText(e), QString("a+b[;\n]c"));
        // The match selected by the last step is the only one left, so the count is 1.
        trigger(&win, "replaceAllAct");
        QCOMPARE(e->toPlainText(), QString("a+b+c"));
        QCOMPARE(status(&win), QString("1個置換しました"));
        // This takes back replace all alone. The earlier replace one is an undo step of its own,
        // and its "+" stays.
        e->document()->undo();
        QCOMPARE(e->toPlainText(), QString("a+b;\nc"));
    }

    // A replacement that refers to groups is of no use as a keyword and must not enter the keyword
    // history, while ordinary text does.
    void replaceAllLearnsPlainReplacement()
    {
        MainWin win;
        tabWith(&win, "|a b");
        win.SetKey3Regexp(true);
        showReplaceBar(&win, "(a)", "\\1x");
        trigger(&win, "replaceAllAct");
        KeywordHistory* h = Settings::Instance()->keywordHistory.get();
        KeywordHistoryEntry entry;
        // Find() gives -1 for a keyword it does not hold, otherwise an index from 0 on.
        QCOMPARE(h->Find("\\1x", entry), -1);
        showReplaceBar(&win, "b", "plain");
        trigger(&win, "replaceAllAct");
        QVERIFY(h->Find("plain", entry) >= 0);
        // The entry is stored without options although the regexp switch of the bar is on, since
        // the replacement was plain text and not an expression.
        QVERIFY(!entry.regexp && !entry.word && !entry.caseOption);
        QCOMPARE(Settings::Instance()->replacehist.first(), QString("plain"));
    }

    void replaceBarComesBackAsUsed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("usedBefore");  // a keyword searched before the run, or none
        QTest::newRow("replace all") << "replaceAllAct" << 1 << "";
        // Replace one needs two presses, one to select the match and one to replace it.
        QTest::newRow("replace one, another keyword searched before") << "replaceOneAct" << 2 << "older";
        // The replacement is then in the keyword history by its own right, so finding it there
        // does not tell which of the two lines it belongs to.
        QTest::newRow("replace all, replacement searched before") << "replaceAllAct" << 1 << "NOBODY";
    }

    // After a restart the replace bar's lines show the keyword searched last
    // and the replacement made last, never the two swapped.
    void replaceBarComesBackAsUsed()
    {
        QFETCH(QString, command);
        QFETCH(int, presses);
        QFETCH(QString, usedBefore);
        KeywordHistory* history = Settings::Instance()->keywordHistory.get();
        QVERIFY(history);
        if (!usedBefore.isEmpty())
            history->Add(usedBefore, false, false, false, 0);
        {
            // The block ends the first window's life before the settings are loaded again, as
            // closing the program would.
            MainWin win;
            TextEdit* e = tabWith(&win, "|nobody and nobody");
            showReplaceBar(&win, "nobody", "NOBODY");
            for (int i = 0; i < presses; ++i)
                trigger(&win, command);
            QVERIFY(e->toPlainText().contains("NOBODY"));
            // The replacement is recorded too, but the keyword searched for has to stay the newest
            // entry.
            QCOMPARE(history->KeywordList().first(), QString("nobody"));
            e->document()->setModified(false);
        }
        // Loading again leaves the second window with what was really stored, not with values
        // still held in memory.
        Settings::Instance()->Load();
        MainWin again;
        QCOMPARE(again.GetKeywordWidget(3)->text(), QString("nobody"));
        QCOMPARE(again.GetKeywordWidget(4)->text(), QString("NOBODY"));
        QCOMPARE(again.GetKeywordWidget(1)->text(), QString("nobody"));
    }

    void replaceBarOnOffFillsLines()
    {
        MainWin win;
        win.show();
        tabWith(&win, "|text");
        win.EnableActions(true);
        // Hidden first, so that the action is sure to turn the bar on.
        win.findChild<QToolBar*>("replaceBar")->hide();
        win.GetKeywordWidget(1)->setText("kw");
        trigger(&win, "replacebarAct");
        QVERIFY(win.findChild<QToolBar*>("replaceBar")->isVisible());
        QCOMPARE(win.GetKeywordWidget(3)->text(), QString("kw"));
        QCOMPARE(win.GetKeywordWidget(4)->text(), QString("kw"));
        win.ReplaceChange();
        win.GetKeywordWidget(4)->setText("other");
        win.ReplaceChange();
        QCOMPARE(win.GetKeywordWidget(3)->text(), QString("other"));
        QCOMPARE(win.GetKeywordWidget(4)->text(), QString("kw"));
    }

    void bookmarkKeysSurviveKeyAssignments()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "one\ntwo\n|three\nfour");
        win.EnableActions(true);
        // The key assignments rewrote every tool tip.
        QVERIFY(win.Action("keySiori2Act")->toolTip() != "Siori2");
        // A jump is offered only once its bookmark is set, and it is withdrawn again when the
        // bookmarks are cleared.
        QVERIFY(!win.Action("keySiori2JumpAct")->isEnabled());
        trigger(&win, "keySiori2Act");
        int line = 0;
        int column = 0;
        // Bookmarks are counted from 0 in the editor, so the command numbered 2 uses index 1. The
        // line it gives back counts from 1.
        QVERIFY(e->GetSiori(1, line, column));
        QCOMPARE(line, 3);
        e->JumpCursor(1);
        trigger(&win, "keySiori2JumpAct");
        QCOMPARE(lineColumn(e).first, 3);
        trigger(&win, "sioriClrAct");
        QVERIFY(!e->GetSiori(1, line, column));
        QVERIFY(!win.Action("keySiori2JumpAct")->isEnabled());
    }

    void bookmarkButtonMarksThenJumps()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "a\n|b\nc");
        win.EnableActions(true);
        // The button has two uses: without a bookmark it sets one at the cursor, and with one it
        // goes there. The same action is therefore triggered twice.
        trigger(&win, "sioriButton1");
        int line = 0;
        int column = 0;
        QVERIFY(e->GetSiori(0, line, column));
        QCOMPARE(line, 2);
        e->JumpCursor(2);
        trigger(&win, "sioriButton1");
        QCOMPARE(lineColumn(e).first, 2);
    }

    // The cursor starts inside the last line, so "end" and "line end" lead to the same place,
    // while "top" and "line start" differ.
    void jumpCommands_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("after");
        QTest::newRow("top") << "topAct" << "|ab\ncd";
        QTest::newRow("end") << "endAct" << "ab\ncd|";
        QTest::newRow("line start") << "linetopAct" << "ab\n|cd";
        QTest::newRow("line end") << "lineendAct" << "ab\ncd|";
    }

    void jumpCommands()
    {
        QFETCH(QString, id);
        QFETCH(QString, after);
        MainWin win;
        TextEdit* e = tabWith(&win, "ab\nc|d");
        win.EnableActions(true);
        trigger(&win, id);
        QCOMPARE(markedText(e), after);
    }

    void cursorHistoryWalksBack()
    {
        // Declared before the window, so the files are destroyed after it.
        TestFiles files;
        const QString a = files.make("a.txt", "alpha\nline two\nline three\n");
        const QString b = files.make("b.txt", "beta\nbeta two\n");
        MainWin win;
        QVERIFY(openAndWait(&win, a, 3, 1));
        TextEdit* ea = win.GetCurrentTextEdit();
        win.EnableActions(true);
        trigger(&win, "getwordAct");  // records a.txt line 3
        QVERIFY(openAndWait(&win, b, 2, 1));
        win.EnableActions(true);
        // The fifth jump command walks the cursor history, and the place recorded in a.txt is
        // enough to enable it.
        QVERIFY(win.Action("keySiori5JumpAct")->isEnabled());
        trigger(&win, "keySiori5JumpAct");
        QCOMPARE(win.GetCurrentTextEdit(), ea);
        QCOMPARE(lineColumn(ea).first, 3);
        QCOMPARE(win.GetCursorHistory()->count(), 2);
        // Once more: back to where the walk started, in b.txt.
        trigger(&win, "keySiori5JumpAct");
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), QFileInfo(b).absoluteFilePath());
        QCOMPARE(lineColumn(win.GetCurrentTextEdit()).first, 2);
    }

    void columnModeTurnsBookmarksOff()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "a\n|b");
        win.EnableActions(true);
        // A bookmark is set first. Without it the jump action would be disabled anyway and would
        // prove nothing about column mode.
        trigger(&win, "keySiori1Act");
        e->SetColsMode(true);
        // The mode has just changed, so the actions' state is worked out again before it is
        // checked.
        win.EnableActions(true);
        for (const char* id : {"sioriButton1", "keySiori1Act", "keySiori1JumpAct", "sioriClrAct"})
            QVERIFY2(!win.Action(id)->isEnabled(), id);
        e->SetColsMode(false);
    }

    void getwordTakesLongerRuns()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "|abc def");
        win.EnableActions(true);
        trigger(&win, "getwordAct");
        QCOMPARE(win.GetKeywordWidget(1)->text(), QString("abc"));
        // Repeated at the same cursor, the command extends the word it took by the next one, from
        // "abc" to "abc def". The cursor does not move, as the check below shows.
        trigger(&win, "getwordAct");
        QCOMPARE(win.GetKeywordWidget(1)->text(), QString("abc def"));
        QCOMPARE(markedText(e), QString("|abc def"));
        QVERIFY(QFile::exists(Settings::Instance()->appDir + "keywordhistory.ini"));
    }

    void extractionFollowsRegexpSwitch()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "|axb\na.b\nzzz");
        win.EnableActions(true);
        win.GetKeywordWidget(1)->setText("a.b");
        trigger(&win, "findnextAct");  // makes bar 1's options current
        trigger(&win, "extractionAct");
        QVERIFY(e->IsExtractionView());
        // As a plain keyword "a.b" does not fit "axb", so that line is hidden. Read as an
        // expression it would have kept the line visible.
        QVERIFY(!e->document()->findBlockByNumber(0).isVisible());
        QVERIFY(e->document()->findBlockByNumber(1).isVisible());
        QVERIFY(!win.Action("extractionAct")->isEnabled());
        trigger(&win, "unextractionAct");
        QVERIFY(!e->IsExtractionView());
    }

    // Going into the view without a match would hide the whole text, so the command leaves the
    // view off and the lines visible.
    void extractionOfAKeywordFoundNowhereSaysSo()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "ab|c\ndef");
        win.EnableActions(true);
        win.GetKeywordWidget(1)->setText("zzz");
        trigger(&win, "extractionAct");
        QVERIFY(!e->IsExtractionView());
        QCOMPARE(status(&win), QString("zzzは見つかりませんでした"));
        QVERIFY(e->document()->findBlockByNumber(0).isVisible());
        QVERIFY(e->document()->findBlockByNumber(1).isVisible());
        QCOMPARE(markedText(e), QString("ab|c\ndef"));
        QVERIFY(win.Action("extractionAct")->isEnabled());
        QVERIFY(!win.Action("unextractionAct")->isEnabled());
    }

    // In the extraction view a match that touches a hidden line, or the line
    // break beside one, is no target: replace all leaves it and counts what
    // it replaced, replace one passes over it, and so does the regular-
    // expression replace tool. The hidden lines stay as they were, hidden.
    void replaceInTheExtractionView_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("regexp");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("message");
        // Each shown line holds a single "o", so three lines give three replacements. Matches in
        // hidden lines must not add to the count.
        const QStringList replaced = {"keyw0rd c", "keyw0rd d", "keyw0rd f"};
        QTest::newRow("replace all") << "o" << false << "0" << "Alt+A" << replaced << "3個置換しました";
        // Only the break between lines "c" and "d" has shown lines on both sides, so these two are
        // joined. The breaks beside hidden lines stay.
        QTest::newRow("replace all, a line break between shown lines only")
            << "(\\w)\\n" << true << "$1+" << "Alt+A" << QStringList{"keyword c+keyword d", "keyword f"}
            << "1個置換しました";
        // A keyword that spans lines, and lines made longer above the
        // hidden "g": where it stood in the text as it was, the document now
        // has a shown line.
        QTest::newRow("replace all, lines made longer above a hidden match")
            << "d|g|z\\n" << true << "XXXX" << "Alt+A"
            << QStringList{"keyworXXXX c", "keyworXXXX XXXX", "keyworXXXX f"} << "4個置換しました";
        QTest::newRow("replace one until nothing is found")
            << "o" << false << "0" << "Alt+R" << replaced << "見つかりませんでした";
        QTest::newRow("replace one passing two matches in one hidden line")
            << "e" << false << "3" << "Alt+R" << QStringList{"k3yword c", "k3yword d", "k3yword f"}
            << "見つかりませんでした";
        // This tool takes its pattern from a dialog instead of the bar, and its message has a
        // blank after the number.
        QTest::newRow("regular-expression replace tool")
            << "o" << true << "0" << "regexpselectAct" << replaced << "3 置換しました";
    }

    void replaceInTheExtractionView()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, regexp);
        QFETCH(QString, replacement);
        QFETCH(QString, command);
        QFETCH(QStringList, shown);
        QFETCH(QString, message);
        const std::unique_ptr<MainWin> window = windowWithShippedKeys(appDir);
        QVERIFY(window);
        MainWin& win = *window;
        TextEdit* e = tabWith(&win, "|" + ExtractionView::text());
        win.show();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        // The view is entered before the bar gets its keyword, so the lines shown do not depend on
        // what is replaced.
        QVERIFY(ExtractionView::show(&win, e));
        win.SetKey3Regexp(regexp);
        showReplaceBar(&win, keyword, replacement);
        e->setFocus();
        QTRY_VERIFY(e->hasFocus());
        // The command is either a key to press or the id of an action, which is handled in the
        // last branch.
        if (command == "Alt+A") {
            QTest::keyClick(&win, Qt::Key_A, Qt::AltModifier);
        } else if (command == "Alt+R") {
            for (int presses = 0; status(&win) != message; ++presses) {
                // Three targets take at most two presses each, so the limit of 20 is only reached
                // when the command goes round in circles.
                QVERIFY2(presses < 20, "replace one does not end");
                QTest::keyClick(&win, Qt::Key_R, Qt::AltModifier);
            }
        } else {
            // Installed before the trigger, because the dialog is answered while the command runs.
            Prompt::setDialogResponder([keyword, replacement](QDialog* dialog) {
                dialog->findChild<QComboBox*>("cb_name")->setEditText("view");
                dialog->findChild<QLineEdit*>("le_before")->setText(keyword);
                dialog->findChild<QLineEdit*>("le_after")->setText(replacement);
                return int(QDialog::Accepted);
            });
            trigger(&win, command);
            // Taken away again, so that a dialog of a later test is not answered by this one.
            Prompt::setDialogResponder(nullptr);
            // Keeps a pattern stored under the name "view" from reaching the next test.
            QFile::remove(appDir.path() + "pattern.ini");
        }
        QCOMPARE(ExtractionView::lines(e, true), shown);
        // The hidden lines are compared for their text and for still being hidden, since a
        // replacement there would not be seen by the user.
        QCOMPARE(ExtractionView::lines(e, false), ExtractionView::hidden());
        QCOMPARE(status(&win), message);
    }

    void insertKeywordCommand()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "ab|");
        win.EnableActions(true);
        win.GetKeywordWidget(1)->setText("kw");
        Prompt::setDialogResponder([](QDialog* d) {
            auto* line = d->findChild<QLineEdit*>("lineEdit");
            // The dialog opens with the keyword of bar 1 in its line. Adding to it gives "kwX",
            // which shows that the text inserted is the edited one.
            line->setText(line->text() + "X");
            return int(QDialog::Accepted);
        });
        trigger(&win, "inputwordAct");
        Prompt::setDialogResponder(nullptr);
        QCOMPARE(markedText(e), QString("abkwX|"));
        QVERIFY(QFile::exists(Settings::Instance()->appDir + "inputInsert-Word.ini"));
    }
};

// Makes the main function with a QApplication, which the widgets need. The moc output follows
// because the class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWinFind)
#include "tst_mainwinfind.moc"

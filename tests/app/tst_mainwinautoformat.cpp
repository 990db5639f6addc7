// Automatic reshaping ("自動テキスト整形モード") reshapes an edit made in a
// view, at that view's cursor, and nothing else: filling a tab from its file,
// a second view, a colour pass and an edit in the other view of a split tab
// leave the text, the modified flag and the redo steps as they are, and the
// result of a reshaping command is not reshaped again. What it reshapes is
// coloured as its text is.

#include "common/highlightreadback.h"
#include "common/mainwinfixture.h"
#include "core/syntax/highlighter.h"
#include "search/lineinputwidget.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kLong = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
// The long line as the reshaping at column 20 gives it, without indents.
const QString kLongReshaped = QStringLiteral("abcdefghijklmnopqrs\ntuvwxyzabcdefghijkl\nmnopqrstuvwxyz");
const QString kText = kLong + QStringLiteral("\n\nsecond");

}  // namespace

class TestMainWinAutoFormat : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

    static void setAutoFormat(bool on)
    {
        Settings::Instance()->autoFormat = on;
    }

    static void moveTo(TextEdit* editor, int position)
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(position);
        editor->setTextCursor(cursor);
    }

    struct OpenedFile {
        std::unique_ptr<MainWin> window;
        TextEdit* editor = nullptr;  // null when the file did not open
    };

    // A shown window with the shipped keys, and a file of the text opened in
    // it.
    OpenedFile openInShownWindow(const QString& name, const QString& text)
    {
        OpenedFile opened;
        const QString file = files.make(name, text.toUtf8());
        opened.window = windowWithShippedKeys(appDir);
        if (!opened.window || !showActive(opened.window.get()))
            return opened;
        if (TabPage* page = openAndWait(opened.window.get(), file))
            opened.editor = page->MainEditor();
        return opened;
    }

    static void chooseLanguage(MainWin* win, const QString& entry)
    {
        auto* button = win->statusBar()->findChild<QToolButton*>(QStringLiteral("langButton"));
        QVERIFY(button && button->menu());
        bool chosen = false;
        for (QAction* action : button->menu()->actions()) {
            if (action->text() == entry) {
                action->trigger();
                chosen = true;
            }
        }
        QVERIFY2(chosen, qPrintable(entry));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
        // The shipped INI language, for a language chosen on the status bar.
        QFile shipped(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/list/INI.lst"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        appDir.write(QStringLiteral("list/INI.lst"), shipped.readAll());
        // And the C one, for a text with comments.
        QFile c(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/list/CPP.lst"));
        QVERIFY(c.open(QIODevice::ReadOnly));
        appDir.write(QStringLiteral("list/CPP.lst"), c.readAll());
        Settings* s = Settings::Instance();
        s->langlistNames = QStringList{QStringLiteral("INI"), QStringLiteral("CPP")};
        s->langlistValues = QStringList{QStringLiteral("ini"), QStringLiteral("c")};
    }

    void init()
    {
        Settings* s = Settings::Instance();
        s->chk_filehistory = false;
        s->byretcolum = 20;
        plainReshaping(s);
        setAutoFormat(false);
        Prompt::setDialogResponder(nullptr);
    }

    void cleanup()
    {
        setAutoFormat(false);
        Prompt::setDialogResponder(nullptr);
    }

    // Each path runs with the mode on and the cursor of the tab's main view
    // at the start of the long line, after a typed character taken back (so
    // that a redo step waits). Only the paths marked as typing change text.
    void onlyEditsInAViewReshape_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("redo");
        QTest::newRow("opening a file") << "open" << kText << false << false;
        QTest::newRow("typing at the end of the long line of a file opened")
            << "open and type" << kLongReshaped + QStringLiteral("x\n\nsecond") << true << false;
        QTest::newRow("reloading the file") << "reload" << kText << false << false;
        QTest::newRow("reading it again in another code") << "reread" << kText << false << false;
        QTest::newRow("opening a second view") << "split" << kText << false << true;
        QTest::newRow("typing in the other view") << "type in the other view" << kText + "x" << true << false;
        QTest::newRow("a find") << "find" << kText << false << true;
        QTest::newRow("options' OK with nothing changed") << "options" << kText << false << true;
        QTest::newRow("a language on the status bar") << "language" << kText << false << true;
        QTest::newRow("the lock on and off") << "lock" << kText << false << true;
    }

    void onlyEditsInAViewReshape()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QFETCH(bool, modified);
        QFETCH(bool, redo);
        const QString file = files.make(QStringLiteral("t.ini"), kText.toUtf8());
        const std::unique_ptr<MainWin> window = windowWithShippedKeys(appDir);
        QVERIFY(window);
        MainWin& win = *window;
        QVERIFY(showActive(&win));
        const bool opening = path.startsWith(QStringLiteral("open"));
        if (opening)
            setAutoFormat(true);
        TabPage* page = openAndWait(&win, file);
        QVERIFY(page);
        TextEdit* editor = page->MainEditor();
        QCOMPARE(editor->GetLanguage(), QStringLiteral("INI"));
        if (path == "type in the other view")
            trigger(&win, "duplicateAct");
        TextEdit* second = page->SplitOrMainEditor();
        if (!opening) {
            // A redo step to keep.
            moveTo(editor, kText.size());
            QTest::keyClicks(editor, "x");
            editor->Undo();
            QCOMPARE(editor->toPlainText(), kText);
            QVERIFY(editor->document()->isRedoAvailable());
            if (second != editor)
                moveTo(second, kText.size());
            moveTo(editor, 0);
            setAutoFormat(true);
        }

        if (path == "open and type") {
            QTest::keyClick(editor, Qt::Key_End);
            QTest::keyClicks(editor, "x");
        } else if (path == "reload") {
            win.ReloadFileInTab(win.IndexOfPage(page), OpenRequest{file, std::nullopt, 1, 1, false, true, QString()});
            QVERIFY(waitLoaded(&win));
        } else if (path == "reread") {
            trigger(&win, "reloadUTF8");
            QVERIFY(waitLoaded(&win));
        } else if (path == "split") {
            trigger(&win, "duplicateAct");
            QVERIFY(page->IsSplit());
        } else if (path == "type in the other view") {
            QVERIFY(page->IsSplit());
            QTest::keyClicks(second, "x");
        } else if (path == "find") {
            win.SetKey1Case(true);
            win.SetKey1Word(false);
            win.SetKey1Regexp(false);
            win.GetKeywordWidget(1)->setText(QStringLiteral("second"));
            QTest::keyClick(editor, Qt::Key_F3);
            QVERIFY2(editor->textCursor().selectedText() == QStringLiteral("second"),
                qPrintable(win.statusBar()->currentMessage()));
        } else if (path == "options") {
            Prompt::setDialogResponder([](QDialog*) { return int(QDialog::Accepted); });
            trigger(&win, "optionAct");
        } else if (path == "language") {
            chooseLanguage(&win, QStringLiteral("off"));
            chooseLanguage(&win, QStringLiteral("INI"));
            QCOMPARE(editor->GetLanguage(), QStringLiteral("INI"));
        } else if (path == "lock") {
            trigger(&win, "editLock");
            QVERIFY(editor->IsEditLocked());
            trigger(&win, "editLock");
            QVERIFY(!editor->IsEditLocked());
        }

        QCOMPARE(editor->toPlainText(), expected);
        QCOMPARE(editor->IsModified(), modified);
        QCOMPARE(editor->document()->isRedoAvailable(), redo);
    }

    // Typing reshapes at the cursor of the view typed in, whichever of the
    // two views of a split tab it is; the other view's cursor stands on a
    // short line.
    void typingReshapesAtTheCursorOfItsView_data()
    {
        QTest::addColumn<bool>("inSecondView");
        QTest::newRow("main view") << false;
        QTest::newRow("second view") << true;
    }

    void typingReshapesAtTheCursorOfItsView()
    {
        QFETCH(bool, inSecondView);
        MainWin win;
        QVERIFY(showActive(&win));
        TextEdit* editor = tabWith(&win, kText);
        trigger(&win, "duplicateAct");
        TabPage* page = win.GetCurrentTabPage();
        QVERIFY(page->IsSplit());
        TextEdit* typed = inSecondView ? page->SplitOrMainEditor() : editor;
        TextEdit* other = inSecondView ? editor : page->SplitOrMainEditor();
        moveTo(typed, kLong.size());
        moveTo(other, kText.size());
        setAutoFormat(true);
        QTest::keyClicks(typed, "x");
        QCOMPARE(editor->toPlainText(), kLongReshaped + QStringLiteral("x\n\nsecond"));
        QCOMPARE(typed->textCursor().position(), kLongReshaped.size() + 1);
    }

    // A command of the window acts on the view with the keyboard focus, and
    // reshapes at its cursor: the second view of a split tab, also when it
    // was clicked after typing in the main view; with the focus in none of
    // them, the tab's main view. The conversion takes the selection abc of
    // that view; the other view's cursor stands on the short last line.
    void aCommandReshapesAtTheFocusedView_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("expected");
        const QString converted = QStringLiteral("ABC") + kLongReshaped.mid(3) + QStringLiteral("\n\nsecond");
        QTest::newRow("the second view") << "second" << converted;
        QTest::newRow("the second view clicked after typing in the main view")
            << "typed in the main view, second clicked" << converted + "x";
        QTest::newRow("none: the main view") << "keyword box" << converted;
    }

    void aCommandReshapesAtTheFocusedView()
    {
        QFETCH(QString, focus);
        QFETCH(QString, expected);
        MainWin win;
        QVERIFY(showActive(&win));
        TextEdit* editor = tabWith(&win, kText);
        trigger(&win, "duplicateAct");
        TabPage* page = win.GetCurrentTabPage();
        TextEdit* second = page->SplitOrMainEditor();
        QVERIFY(second != editor);
        setAutoFormat(true);
        TextEdit* converted = second;
        TextEdit* other = editor;
        if (focus == "second") {
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (!second->hasFocus())
                        second->setFocus(Qt::OtherFocusReason);
                    return win.GetCurrentTextEdit() == second;
                },
                5000));
        } else if (focus == "typed in the main view, second clicked") {
            moveTo(editor, kText.size());
            QTest::keyClicks(editor, "x");
            QTest::mouseClick(second->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QTRY_VERIFY(second->hasFocus());
        } else {
            converted = editor;
            other = second;
            LineInputWidget* keyword = win.GetKeywordWidget(1);
            QTest::mouseClick(keyword->lineEditWidget(), Qt::LeftButton);
            QTRY_VERIFY(keyword->lineHasFocus());
            QVERIFY(!editor->hasFocus() && !second->hasFocus());
        }
        moveTo(other, other->document()->characterCount() - 1);
        QTextCursor word = converted->textCursor();
        word.setPosition(0);
        word.setPosition(3, QTextCursor::KeepAnchor);
        converted->setTextCursor(word);
        QCOMPARE(win.GetCurrentTextEdit(), converted);
        trigger(&win, "cvtupperAct");
        QCOMPARE(editor->toPlainText(), expected);
    }

    // The reshaping commands give the text its shape themselves: the mode
    // does not reshape their result again at the cursor.
    void reshapingCommandsAreNotReshapedAgain_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("lengths");
        QTest::newRow("fold at a column") << "byreturnAct" << QString(300, 'a') + "." << QList<int>{77, 77, 77, 72};
        QTest::newRow("alignment of line ends")
            << "alignAct" << "ab\n" + QString(25, 'c') + "\nde" << QList<int>{25, 25, 25};
    }

    void reshapingCommandsAreNotReshapedAgain()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(QList<int>, lengths);
        const OpenedFile opened = openInShownWindow(QStringLiteral("shaped.txt"), text);
        QVERIFY(opened.editor);
        TextEdit* editor = opened.editor;
        // The paragraph indent of the first line, as shipped.
        Settings::Instance()->chk_blocktop = true;
        setAutoFormat(true);
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        Prompt::setDialogResponder([](QDialog* dialog) {
            if (auto* column = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit")))
                column->setText(QStringLiteral("78"));
            return int(QDialog::Accepted);
        });
        trigger(opened.window.get(), command);
        QList<int> shown;
        for (const QString& line : editor->toPlainText().split('\n'))
            shown << line.size();
        QCOMPARE(shown, lengths);
        QCOMPARE(editor->toPlainText().remove('\n').remove(' '), text.remove('\n'));
    }

    // Each command that changes text under the mode leaves the reshaped
    // lines coloured as a colour pass over the whole text colours them, and
    // the status bar where the cursor stands.
    void reshapedLinesAreColouredAndTheStatusBarFollows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("replace all") << "replaceAllAct";
        QTest::newRow("replace one") << "replaceOneAct";
        QTest::newRow("regular-expression replace") << "regexpselectAct";
        QTest::newRow("conversion") << "cvtupperAct";
        QTest::newRow("paste") << "pasteAct";
    }

    void reshapedLinesAreColouredAndTheStatusBarFollows()
    {
        QFETCH(QString, command);
        const QString text = QStringLiteral(
            "/* a comment line that is much longer than twenty columns to check colour pass */\n"
            "int main(void) { return 0; } /* trailing comment that is long */\n");
        const OpenedFile opened = openInShownWindow(QStringLiteral("colours.c"), text);
        QVERIFY(opened.editor);
        MainWin& win = *opened.window;
        TextEdit* editor = opened.editor;
        QCOMPARE(editor->GetLanguage(), QStringLiteral("CPP"));
        editor->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        win.findChild<QToolBar*>(QStringLiteral("replaceBar"))->show();
        win.EnableActions(true);
        win.GetKeywordWidget(3)->setText(QStringLiteral("comment"));
        win.GetKeywordWidget(4)->setText(QStringLiteral("COMMENT"));
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("cb_name"))->setEditText(QStringLiteral("upper"));
            dialog->findChild<QLineEdit*>(QStringLiteral("le_before"))->setText(QStringLiteral("comment"));
            dialog->findChild<QLineEdit*>(QStringLiteral("le_after"))->setText(QStringLiteral("COMMENT"));
            return int(QDialog::Accepted);
        });
        QApplication::clipboard()->setText(QStringLiteral("COMMENT "));
        if (command == "replaceOneAct") {
            // The first press selects the target.
            trigger(&win, command);
        } else if (command == "cvtupperAct") {
            QTextCursor word = editor->textCursor();
            word.setPosition(5);
            word.setPosition(12, QTextCursor::KeepAnchor);
            editor->setTextCursor(word);
        }
        // The paragraph indent of the first line, as shipped.
        Settings::Instance()->chk_blocktop = true;
        setAutoFormat(true);
        trigger(&win, command);

        QVERIFY2(editor->toPlainText().contains(QStringLiteral("COMMENT")), qPrintable(editor->toPlainText()));
        QVERIFY2(editor->blockCount() > 4, qPrintable(editor->toPlainText()));
        const HighlightSettings colours = HighlightSettings::Current();
        const QStringList shown = HighlightReadBack::kinds(*editor->document(), colours);
        editor->GetHighlighter()->RehighlightAll();
        QCOMPARE(shown, HighlightReadBack::kinds(*editor->document(), colours));
        const LineColumn place = editor->GetLineColumn();
        const QStringList labels = statusTexts(&win);
        QVERIFY2(labels.contains(QStringLiteral("行：%1").arg(place.line))
                && labels.contains(QStringLiteral("桁：%1").arg(place.column)),
            qPrintable(QStringLiteral("%1:%2 ").arg(place.line).arg(place.column) + labels.join('|')));
    }

    // Replace one reshaped after each replacement goes on in the text as the
    // reshaping left it, and changes no character but blanks and line breaks
    // on the way: pressed until nothing more is found, it replaces every
    // keyword that the folds leave whole, and where the reshaping joins a
    // paragraph's lines again and keeps words whole, it leaves the text of a
    // replace of them all under the mode.
    void replaceOneGoesOnInTheReshapedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("regexp");
        QTest::addColumn<bool>("joined");  // the paragraph's lines joined, words kept whole
        const QString words = QStringLiteral("color").repeated(10).replace(QStringLiteral("rc"), QStringLiteral("r c"));
        const QString two = words + QStringLiteral("\n\n") + QStringLiteral("abcdefghij\n").repeated(12).chopped(1);
        for (const bool joined : {false, true}) {
            const char* rules = joined ? ", lines joined" : ", folds only";
            QTest::newRow(qPrintable(QStringLiteral("one paragraph") + rules)) << words << false << joined;
            QTest::newRow(qPrintable(QStringLiteral("two paragraphs") + rules)) << two << false << joined;
            QTest::newRow(qPrintable(QStringLiteral("an expression") + rules)) << two << true << joined;
        }
    }

    void replaceOneGoesOnInTheReshapedText()
    {
        QFETCH(QString, text);
        QFETCH(bool, regexp);
        QFETCH(bool, joined);
        Settings* s = Settings::Instance();
        s->grp_linemerge = joined;
        s->chk_alphabet = joined;
        auto replaced = [&](const QString& name, bool all) {
            const OpenedFile opened = openInShownWindow(name, text);
            if (!opened.editor)
                return QString();
            MainWin& win = *opened.window;
            trigger(&win, QStringLiteral("replacebarAct"));
            win.SetKey3Case(false);
            win.SetKey3Word(false);
            win.SetKey3Regexp(regexp);
            win.GetKeywordWidget(3)->setText(regexp ? QStringLiteral("colou?r") : QStringLiteral("color"));
            win.GetKeywordWidget(4)->setText(QStringLiteral("colour"));
            setAutoFormat(true);
            opened.editor->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(opened.editor, Qt::Key_Home, Qt::ControlModifier);
            if (all) {
                trigger(&win, QStringLiteral("replaceAllAct"));
            } else {
                for (int presses = 0; presses < 40 && win.statusBar()->currentMessage() != "見つかりませんでした"; ++presses)
                    QTest::keyClick(&win, Qt::Key_R, Qt::AltModifier);
            }
            setAutoFormat(false);
            return opened.editor->toPlainText();
        };
        const QString one = replaced(QStringLiteral("one.txt"), false);
        auto characters = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("[ \n]"))); };
        QVERIFY2(!one.contains(QStringLiteral("color")), qPrintable(one));
        QCOMPARE(characters(one).replace(QStringLiteral("colour"), QStringLiteral("color")), characters(text));
        if (joined)
            QCOMPARE(one, replaced(QStringLiteral("all.txt"), true));
    }

    // A save after the opening writes the file's own bytes.
    void openingAndSavingKeepsTheFile()
    {
        const QByteArray bytes = (kLong + QStringLiteral("\nshort\n")).toUtf8();
        const QString file = files.make(QStringLiteral("kept.txt"), bytes);
        setAutoFormat(true);
        const std::unique_ptr<MainWin> window = windowWithShippedKeys(appDir);
        QVERIFY(window);
        MainWin& win = *window;
        QVERIFY(showActive(&win));
        TabPage* page = openAndWait(&win, file);
        QVERIFY(page);
        QTest::keyClick(page->MainEditor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readFile(file), bytes);
        QVERIFY(!page->MainEditor()->IsModified());
    }
};

QTEST_MAIN(TestMainWinAutoFormat)
#include "tst_mainwinautoformat.moc"

// Column mode on an editor: the area it takes, keys typed on every area
// line as one undo step, and the dialogs of the function keys.

#include "common/editorfixture.h"
#include "core/text/findpattern.h"
#include "core/editor/colsmode.h"
#include "core/widgets/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

// Drives an editor's column mode the way a user does: marked text sets the cursor or selection,
// the mode takes its area of lines from that, and simulated keys then act at one column on each
// line of the area. Results are read back as plain text, as marked text that also shows the
// cursor, or as the area's first and last line. Function keys that ask for input are answered by a
// responder installed beforehand, which fills the dialog's fields by object name and returns its
// result. What a dialog remembers is checked through the settings object, so each test creates
// that object before its editor.
class TestColsMode : public QObject
{
    Q_OBJECT

private:
    // The marks are applied before the mode is switched on, because the area is worked out from
    // the cursor or selection found at that moment. The caller owns the editor.
    std::unique_ptr<TextEdit> editorWith(const QString& marked)
    {
        auto editor = std::make_unique<TextEdit>();
        setMarkedText(editor.get(), marked);
        editor->SetColsMode(true);
        return editor;
    }

private slots:
    void cleanup()
    {
        // Runs after each test function, also after a failed one. The hooks are static and outlive
        // a test, and one word asker captures a local list by reference, so a hook left in place
        // could write to a list that is gone.
        Prompt::setDialogResponder(nullptr);
        ColsMode::SetWordAsker(nullptr);
    }

    // Lines count from 0 and both ends belong to the area. An empty area is written as a last line
    // one below the first: 1 and 0, or 0 and -1.
    void area_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("selection to a line start") << "l1\nl2\nl[3\nl4\nl5\n]l6" << 2 << 4;
        QTest::newRow("selection inside a line") << "l1\n[l2\nl3]\nl4" << 1 << 2;
        // Without a selection the area grows downwards from the cursor line, comparing the
        // character at the cursor's column line by line, until one doesn't fit.
        QTest::newRow("empty line ends the growth") << "|a=1\nb=2\nc=3\n\nd=4" << 0 << 2;
        QTest::newRow("space grows over spaces") << "a| b\nc d\nef g\nh i" << 0 << 1;
        QTest::newRow("letter stops at a space") << "|ab\ncd\n e\nfg" << 0 << 1;
        QTest::newRow("letter stops at a tab") << "|ab\ncd\n\te" << 0 << 1;
        QTest::newRow("ascii letter stops at a wide character") << "|ab\ncd\n" + QString::fromUtf8("あい") << 0 << 1;
        // "xy" is exactly as long as the cursor's column, 2, so it is still taken but nothing
        // after it, even though the next lines would fit.
        QTest::newRow("line ending at the column joins and ends") << "ab|c\nxy\nabc\nabc" << 0 << 1;
        QTest::newRow("line short of the column stays out") << "abc|d\nab\nabcd" << 0 << 0;
        QTest::newRow("very end of the text") << "abc\nxyz|" << 1 << 0;
        QTest::newRow("empty line above a space") << "|\n a\n b" << 0 << -1;
        // Growth goes only downwards: "ab" above the cursor stays out, and the end of the text
        // closes the area.
        QTest::newRow("last line of the text") << "ab\n|cd\nef" << 1 << 2;
    }
    void area()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        // Declared ahead of the editor so that it is destroyed after it.
        EditorSettings settings;
        QFETCH(QString, text);
        auto editor = editorWith(text);
        ColsMode* mode = editor->GetColsMode();
        QVERIFY(mode);
        QCOMPARE(mode->FirstLine(), first);
        QCOMPARE(mode->LastLine(), last);
    }

    void selectionPutsTheCursorAtItsStart()
    {
        EditorSettings settings;
        auto editor = editorWith("l1\nl[2\nl3]\nl4");
        // "l1" and its break take positions 0 to 2 and the "l" takes 3, so the selection starts at
        // 4.
        QCOMPARE(editor->textCursor().position(), 4);
        QVERIFY(!editor->textCursor().hasSelection());
    }

    // Each key edits three lines but must come back with a single undo, so two keys need exactly
    // two undos.
    void typingIsOneUndoStepPerKey()
    {
        EditorSettings settings;
        auto editor = editorWith("a|bc\nxyz\npq");
        QTest::keyClick(editor.get(), Qt::Key_X);
        QTest::keyClick(editor.get(), Qt::Key_Y);
        QCOMPARE(markedText(editor.get()), QString("axy|bc\nxxyyz\npxyq"));
        editor->Undo();
        QCOMPARE(editor->toPlainText(), QString("axbc\nxxyz\npxq"));
        editor->Undo();
        QCOMPARE(editor->toPlainText(), QString("abc\nxyz\npq"));
        // The area is still the three lines after the undo.
        QCOMPARE(editor->GetColsMode()->LastLine(), 2);
    }

    // Both keys work at the shared column: Backspace takes "b" and "y" before column 2, Delete
    // then takes "c" and "z" behind column 1.
    void backspaceAndDeleteOnEveryLine()
    {
        EditorSettings settings;
        auto editor = editorWith("ab|c\nxyz");
        QTest::keyClick(editor.get(), Qt::Key_Backspace);
        QCOMPARE(markedText(editor.get()), QString("a|c\nxz"));
        QTest::keyClick(editor.get(), Qt::Key_Delete);
        QCOMPARE(markedText(editor.get()), QString("a|\nx"));
    }

    void fillingFollowsTheSetting()
    {
        EditorSettings settings;
        // With this off, a line shorter than the column is filled with spaces up to it before the
        // character goes in.
        settings->chk_emptyline = false;
        auto editor = editorWith("[abcdef\nab\nabcdef]");
        // The area is all three lines; the cursor is at the start.
        QTest::keyClick(editor.get(), Qt::Key_End);
        // End goes to column 6, the end of the cursor's own line; Home then brings the column back
        // to 0 so that four steps right give 4.
        QCOMPARE(editor->textCursor().positionInBlock(), 6);
        QTest::keyClick(editor.get(), Qt::Key_Home);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(editor.get(), Qt::Key_Right);
        QTest::keyClick(editor.get(), Qt::Key_X);
        // "ab" ends at column 2, so two spaces bring it to column 4 before the "x".
        QCOMPARE(editor->toPlainText(), QString("abcdxef\nab  x\nabcdxef"));
    }

    void upAndDownMoveTheLastLine()
    {
        EditorSettings settings;
        auto editor = editorWith("|a\nb\nc\nd");
        ColsMode* mode = editor->GetColsMode();
        QCOMPARE(mode->LastLine(), 3);
        QTest::keyClick(editor.get(), Qt::Key_Up);
        QTest::keyClick(editor.get(), Qt::Key_Up);
        QCOMPARE(mode->LastLine(), 1);
        // Of these two presses only the first has an effect, from 1 to 0: the last line never
        // rises above the first, so the cursor line stays in the area.
        QTest::keyClick(editor.get(), Qt::Key_Up);
        QTest::keyClick(editor.get(), Qt::Key_Up);
        QCOMPARE(mode->LastLine(), 0);
        QTest::keyClick(editor.get(), Qt::Key_Down);
        QCOMPARE(mode->LastLine(), 1);
        QTest::keyClick(editor.get(), Qt::Key_X);
        QCOMPARE(editor->toPlainText(), QString("xa\nxb\nc\nd"));
    }

    void escapeHidesTheTintUntilTheNextEdit()
    {
        EditorSettings settings;
        auto editor = editorWith("|a\nb");
        // One extra selection for each line of the area, two here.
        QCOMPARE(editor->extraSelections().size(), 2);
        QTest::keyClick(editor.get(), Qt::Key_Escape);
        QVERIFY(editor->extraSelections().isEmpty());
        QTest::keyClick(editor.get(), Qt::Key_Z);
        QCOMPARE(editor->extraSelections().size(), 2);
    }

    // The empty first line over a line starting with a space gives an area without lines, and a
    // typed key then doesn't even reach the cursor's line.
    void emptyAreaChangesNothing()
    {
        EditorSettings settings;
        auto editor = editorWith("|\n a\n b");
        QTest::keyClick(editor.get(), Qt::Key_X);
        QCOMPARE(editor->toPlainText(), QString("\n a\n b"));
    }

    void readOnlyEditorTakesNoKey()
    {
        EditorSettings settings;
        auto editor = editorWith("|ab\ncd");
        // Set after the mode is on, so the key handling itself has to respect it.
        editor->setReadOnly(true);
        QTest::keyClick(editor.get(), Qt::Key_X);
        QCOMPARE(editor->toPlainText(), QString("ab\ncd"));
    }

    void serialNumbersFromTheDialog()
    {
        EditorSettings settings;
        auto editor = editorWith("|a\nb\nc");
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("le_init")->setText("8");
            dialog->findChild<QLineEdit*>("le_step")->setText("1");
            // The number of digits: 8 and 9 are filled with a zero to two places, 10 already has
            // them.
            dialog->findChild<QSpinBox*>("sb_keta")->setValue(2);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(editor.get(), Qt::Key_F4);
        QCOMPARE(editor->toPlainText(), QString("08a\n09b\n10c"));
        // An accepted start value is kept in the settings, and the numbering of all lines is one
        // undo step.
        QCOMPARE(settings->cols_init, 8);
        editor->Undo();
        QCOMPARE(editor->toPlainText(), QString("a\nb\nc"));
    }

    void extractionViewNumbersTheShownLines()
    {
        EditorSettings settings;
        auto editor = std::make_unique<TextEdit>();
        editor->setPlainText("abc\nhidden\na\nxaz");
        // Shows only the lines containing "a", which leaves "hidden" out of view but still in the
        // document.
        editor->Extraction(FindPattern("a", FindOptions{}));
        // The area: from the first line's third column to the end of the text.
        QTextCursor area = editor->textCursor();
        area.setPosition(2);
        // characterCount() includes the final block separator, so the last position a cursor can
        // take is one less.
        area.setPosition(editor->document()->characterCount() - 1, QTextCursor::KeepAnchor);
        editor->setTextCursor(area);
        editor->SetColsMode(true);
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("le_init")->setText("1");
            dialog->findChild<QLineEdit*>("le_step")->setText("1");
            dialog->findChild<QSpinBox*>("sb_keta")->setValue(1);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(editor.get(), Qt::Key_F4);
        // The hidden line stays as it is; the short shown line "a" takes no
        // number but is counted, so the third shown line gets 3.
        QCOMPARE(editor->toPlainText(), QString("ab1c\nhidden\na\nxa3z"));
        editor->Undo();
        QCOMPARE(editor->toPlainText(), QString("abc\nhidden\na\nxaz"));
    }

    void cancelledOrZeroStepChangesNothing()
    {
        EditorSettings settings;
        auto editor = editorWith("|a\nb");
        Prompt::setDialogResponder([](QDialog*) { return int(QDialog::Rejected); });
        QTest::keyClick(editor.get(), Qt::Key_F4);
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("le_init")->setText("5");
            // Accepted, yet a step of 0 is turned down as a whole: no numbers are inserted, and
            // the start value 5 isn't stored either.
            dialog->findChild<QLineEdit*>("le_step")->setText("0");
            return int(QDialog::Accepted);
        });
        QTest::keyClick(editor.get(), Qt::Key_F4);
        QCOMPARE(editor->toPlainText(), QString("a\nb"));
        QCOMPARE(settings->cols_init, 1);
    }

    // The addend is added to the number found at the column and the sum goes in front of it,
    // leaving the old number in place. It doesn't grow from line to line.
    void additiveNumbersKeepTheAddend()
    {
        EditorSettings settings;
        auto editor = editorWith("|100\nx");
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("le_init")->setText("2.5");
            // In this dialog the field gives the total width, 8, and sb_keta the decimals, 2. So
            // 100 + 2.5 becomes "102.50" with two spaces before it, and "x", having no number,
            // counts as 0 and gets "2.50" after four.
            dialog->findChild<QLineEdit*>("le_step")->setText("8");
            dialog->findChild<QSpinBox*>("sb_keta")->setValue(2);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(editor.get(), Qt::Key_F12);
        QCOMPARE(editor->toPlainText(), QString("  102.50100\n    2.50x"));
        QCOMPARE(settings->cols_add, 2.5);
        QCOMPARE(settings->cols_init, 0);
    }

    void alignDialogKeepsItsHistory()
    {
        EditorSettings settings;
        settings->mojihist = QStringList{"=", ":"};
        auto editor = editorWith("|a:1\nbbb:2");
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QComboBox*>("cbox_moji")->setEditText(":");
            // Returning Accepted only reports a result; raising the signal also runs whatever is
            // connected to it.
            QMetaObject::invokeMethod(dialog->findChild<QDialogButtonBox*>("buttonBox"), "accepted");
            return int(QDialog::Accepted);
        });
        QTest::keyClick(editor.get(), Qt::Key_F9);
        QCOMPARE(editor->toPlainText(), QString("a  :1\nbbb:2"));
        // A string already in the history moves to the front instead of being entered twice.
        QCOMPARE(settings->mojihist, (QStringList{":", "="}));
    }

    void swapDialog()
    {
        EditorSettings settings;
        auto editor = editorWith("|a=b;c\nx=y");
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QComboBox*>("cbox_moji")->setEditText("=");
            // With the group checked, the swapped part ends at the ";" and "c" keeps its place.
            // "x=y" has no ";" and is swapped up to its line end.
            dialog->findChild<QGroupBox*>("grpSwapEnd")->setChecked(true);
            dialog->findChild<QComboBox*>("cbox_endmoji")->setEditText(";");
            return int(QDialog::Accepted);
        });
        QTest::keyClick(editor.get(), Qt::Key_F11);
        QCOMPARE(editor->toPlainText(), QString("b=a;c\ny=x"));
        QCOMPARE(settings->swaphist, QStringList{"="});
        QVERIFY(settings->swapend);
    }

    void insertAndAppendWords()
    {
        EditorSettings settings;
        auto editor = editorWith("a|b\ncd");
        QStringList asked;
        // Stands in for the input dialog: the word goes back through the last parameter, and true
        // means it was confirmed. The recorded title and history name show which key asked.
        ColsMode::SetWordAsker([&asked](QWidget*, const QString& title, const QString& history, QString& text) {
            asked << title + "/" + history;
            text = "<>";
            return true;
        });
        QTest::keyClick(editor.get(), Qt::Key_F3);
        QTest::keyClick(editor.get(), Qt::Key_F10);
        QCOMPARE(editor->toPlainText(), QString("a<>b<>\nc<>d<>"));
        QCOMPARE(asked, (QStringList{QString::fromUtf8("挿入文字列/Insert-Word"),
                            QString::fromUtf8("行末追加文字列/LineEnd-Word")}));
    }

    // F6 deletes the word starting at the column, "bar" and "def". Ctrl+Backspace then takes just
    // the blank before the column, not the word in front of it as well.
    void deleteWordKeys()
    {
        EditorSettings settings;
        auto editor = editorWith("foo |bar\nabc def");
        QTest::keyClick(editor.get(), Qt::Key_F6);
        QCOMPARE(editor->toPlainText(), QString("foo \nabc "));
        QTest::keyClick(editor.get(), Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(markedText(editor.get()), QString("foo|\nabc"));
    }

    // Works without column mode and leaves it off. Lines are filled with spaces to the longest
    // one, "abcd" with 4 characters, and the cursor stays where it was.
    void alignLineEndOfTheWholeText()
    {
        EditorSettings settings;
        auto editor = std::make_unique<TextEdit>();
        setMarkedText(editor.get(), "ab\nab|cd\na");
        editor->AlignLineEnd();
        QCOMPARE(markedText(editor.get()), QString("ab  \nab|cd\na   "));
        QVERIFY(!editor->IsColsMode());
    }

    void upperCaseAtTheColumn()
    {
        EditorSettings settings;
        auto editor = editorWith("a|bc\nxyz");
        QTest::keyClick(editor.get(), Qt::Key_U, Qt::ControlModifier);
        // Without a key table Ctrl+U is no command here: nothing changes.
        QCOMPARE(editor->toPlainText(), QString("abc\nxyz"));
        FakeKeyTable keys;
        editor->SetCmdConfig(&keys.table);
        QTest::keyClick(editor.get(), Qt::Key_U, Qt::ControlModifier);
        // Only the one character at the column is changed on each line, not the rest of the word.
        QCOMPARE(editor->toPlainText(), QString("aBc\nxYz"));
    }

    void selectDialogChangesTheArea()
    {
        EditorSettings settings;
        auto editor = editorWith("|a\nb\nc\nd\ne");
        ColsMode* mode = editor->GetColsMode();
        // The argument moves the last line relative to where it is: 4 - 3 gives 1. Results are
        // held between the first line and the last line of the text, so -7 ends at 0 and 999 at 4.
        mode->ChangeArea(-3);
        QCOMPARE(mode->LastLine(), 1);
        mode->ChangeArea(-7);
        QCOMPARE(mode->LastLine(), 0);
        mode->ChangeArea(999);
        QCOMPARE(mode->LastLine(), 4);
        QTest::keyClick(editor.get(), Qt::Key_F2);
        QDialog* dialog = editor->findChild<QDialog*>("ColsSelectDialog");
        QVERIFY(dialog);
        dialog->findChild<QSpinBox*>("sb_line")->setValue(-2);
        // The slot is called by its name as a string, so renaming it still compiles and only shows
        // as an area that stays unchanged.
        QMetaObject::invokeMethod(dialog, "on_btnChange_clicked");
        QCOMPARE(mode->LastLine(), 2);
        // The same key closes the dialog again, and the line count entered last is kept in the
        // settings.
        QTest::keyClick(editor.get(), Qt::Key_F2);
        QVERIFY(!editor->findChild<QDialog*>("ColsSelectDialog"));
        QCOMPARE(settings->cols_sb_line, -2);
    }

    // The area dialog is a window of its own: what is typed into its line
    // count goes there, and the area's lines stay as they are.
    void keysTypedIntoTheAreaDialogStayThere()
    {
        EditorSettings settings;
        auto editor = editorWith("[data 1\ndata 2\ndata 3\ndata 4\n]data 5");
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        // Sent to the window rather than to the widget, so the key takes the usual route to
        // whatever has the focus. That is why the window must be active first.
        QTest::keyClick(editor->windowHandle(), Qt::Key_F2);
        auto* dialog = editor->findChild<QDialog*>("ColsSelectDialog");
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto* box = dialog->findChild<QSpinBox*>("sb_line");
        QTest::mouseClick(box->findChild<QLineEdit*>(), Qt::LeftButton);
        QTRY_VERIFY(box->hasFocus());
        // These are keys the column mode could act on itself. Ctrl+A selects what is left in the
        // box and 7 replaces it, hence the value 7. The focus window is asked for again before
        // each key, so a focus that jumped back to the editor would show up as a changed text.
        for (const auto& key : {std::make_pair(Qt::Key_Space, Qt::NoModifier),
                 std::make_pair(Qt::Key_End, Qt::NoModifier), std::make_pair(Qt::Key_Backspace, Qt::NoModifier),
                 std::make_pair(Qt::Key_A, Qt::ControlModifier), std::make_pair(Qt::Key_7, Qt::NoModifier)})
            QTest::keyClick(QGuiApplication::focusWindow(), key.first, key.second);
        QCOMPARE(box->value(), 7);
        QCOMPARE(editor->toPlainText(), QString("data 1\ndata 2\ndata 3\ndata 4\ndata 5"));
        QCOMPARE(editor->GetColsMode()->LastLine(), 3);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestColsMode)
#include "tst_colsmode.moc"

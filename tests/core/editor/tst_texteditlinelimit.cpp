#include "common/dropelsewhere.h"
#include "common/editorfixture.h"

#include "core/editor/colsmode.h"
#include "core/editor/insertlimit.h"
#include "core/editor/limitedhistory.h"
#include "core/editor/processbuffers.h"
#include "core/text/linelimit.h"
#include "core/widgets/prompt.h"

#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QMap>

#include <functional>

namespace {

// Sets the text; "|" marks the cursor and "{", when there is one, the
// anchor of a selection.
void place(TextEdit* editor, QString text)
{
    const int anchorMark = text.indexOf('{');
    const int cursorMark = text.indexOf('|');
    int cursor = cursorMark - (anchorMark >= 0 && anchorMark < cursorMark ? 1 : 0);
    int anchor = anchorMark < 0 ? cursor : anchorMark - (cursorMark < anchorMark ? 1 : 0);
    text.remove('{').remove('|');
    editor->setPlainText(text);
    QTextCursor c(editor->document());
    c.setPosition(anchor);
    c.setPosition(cursor, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

// The text with the marks of place().
QString placed(const TextEdit* editor)
{
    QString text = editor->toPlainText();
    const QTextCursor c = editor->textCursor();
    const int anchor = c.anchor();
    const int cursor = c.position();
    if (anchor != cursor && anchor > cursor)
        text.insert(anchor, '{');
    text.insert(cursor, '|');
    if (anchor != cursor && anchor < cursor)
        text.insert(anchor, '{');
    return text;
}

// The editor's messages while it lives.
struct ToldMessages {
    QStringList texts;
    ToldMessages()
    {
        Prompt::setMessageResponder([this](const Prompt::Message& m) {
            texts << m.text;
            return QMessageBox::Ok;
        });
    }
    ~ToldMessages() { Prompt::setMessageResponder(nullptr); }
};

}  // namespace

// The editor's commands that rebuild lines (box paste, column typing,
// character and tab conversion, reflow, line heads), and every edit that takes a line
// break away and so joins two lines (keys, a cut, input, the undo history),
// keep every line within the line limit: an edit that would pass it changes
// nothing and says so.
class TestTextEditLineLimit : public QObject
{
    Q_OBJECT

private:
    using Command = std::function<void(TextEdit*)>;

    // The edits that may join lines, by name.
    static Command joiningEdit(const QString& name)
    {
        const QMap<QString, QPair<int, Qt::KeyboardModifiers>> keys = {
            {"Delete", {Qt::Key_Delete, Qt::NoModifier}},
            {"Backspace", {Qt::Key_Backspace, Qt::NoModifier}},
            {"Shift+Backspace", {Qt::Key_Backspace, Qt::ShiftModifier}},
            {"Ctrl+Backspace", {Qt::Key_Backspace, Qt::ControlModifier}},
            {"Shift+Delete", {Qt::Key_Delete, Qt::ShiftModifier}},
            {"Shift+Ctrl+Delete", {Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier}},
            {"Ctrl+X", {Qt::Key_X, Qt::ControlModifier}},
            {"Ctrl+Z", {Qt::Key_Z, Qt::ControlModifier}},
            {"Ctrl+Y", {Qt::Key_Y, Qt::ControlModifier}},
            {"Return", {Qt::Key_Return, Qt::NoModifier}},
        };
        if (keys.contains(name)) {
            const auto key = keys.value(name);
            return [key](TextEdit* e) { QTest::keyClick(e, Qt::Key(key.first), key.second); };
        }
        if (name.size() == 1 && name.at(0).isLower()) {
            const char letter = name.at(0).toLatin1();
            return [letter](TextEdit* e) { QTest::keyClick(e, letter); };
        }
        if (name == "input") {
            return [](TextEdit* e) {
                QInputMethodEvent composing(QStringLiteral("x"), {});
                QApplication::sendEvent(e, &composing);
            };
        }
        // Committed text that replaces the character before or after the
        // cursor, as an input method's correction does.
        if (name == "input over the character before" || name == "input over the character after") {
            const int from = name.endsWith("before") ? -1 : 0;
            return [from](TextEdit* e) {
                QInputMethodEvent corrected;
                corrected.setCommitString(QStringLiteral("x"), from, 1);
                QApplication::sendEvent(e, &corrected);
            };
        }
        if (name == "overwrite x") {
            return [](TextEdit* e) {
                e->setOverwriteMode(true);
                QTest::keyClick(e, Qt::Key_X);
            };
        }
        return {};
    }

    static Command command(const QString& name)
    {
        if (name == "box paste") {
            return [](TextEdit* e) {
                ProcessBuffers::Instance()->BoxBufAppend("xy");
                ProcessBuffers::Instance()->BoxBufAppend("xy");
                e->BoxPaste();
            };
        }
        if (name == "column typing") {
            return [](TextEdit* e) {
                e->SetColsMode(true);
                QTest::keyClick(e, Qt::Key_X);
            };
        }
        if (name == "to half-width kana")
            return [](TextEdit* e) { e->CvtKataHan(); };
        if (name == "tabs to spaces")
            return [](TextEdit* e) { e->TabToSpc(); };
        if (name == "reflow")
            return [](TextEdit* e) { e->ByReturnAuto(40, true); };
        if (name == "tab over lines")
            return [](TextEdit* e) { QTest::keyClick(e, Qt::Key_Tab); };
        if (name == "comment over lines")
            return [](TextEdit* e) { QTest::keyClick(e, Qt::Key_Slash, Qt::ControlModifier); };
        return {};
    }

private slots:
    void commandsKeepTheLimit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("result");  // empty: refused

        QTest::newRow("box paste within") << "box paste" << "a|b\ncd" << 4 << "a|xyb\ncxyd";
        QTest::newRow("box paste over") << "box paste" << "a|b\ncd" << 3 << "";
        QTest::newRow("column typing within") << "column typing" << "a|bc\nxyz" << 4 << "ax|bc\nxxyz";
        QTest::newRow("column typing over") << "column typing" << "a|bc\nxyz" << 3 << "";
        QTest::newRow("half-width kana within") << "to half-width kana" << "[ガガ]" << 4 << QString::fromUtf8("ｶﾞｶﾞ|");
        QTest::newRow("half-width kana over") << "to half-width kana" << "[ガガ]" << 3 << "";
        QTest::newRow("tabs within") << "tabs to spaces" << "a\tb|" << 5 << "|a   b";
        QTest::newRow("tabs over") << "tabs to spaces" << "a\tb|" << 4 << "";
        QTest::newRow("reflow within") << "reflow" << "|ab\ncd" << 4 << "|abcd";
        QTest::newRow("reflow over") << "reflow" << "|ab\ncd" << 3 << "";
        QTest::newRow("tab over lines within") << "tab over lines" << "[ab\ncde]" << 4 << "\tab\n\tcde|";
        QTest::newRow("tab over lines over") << "tab over lines" << "[ab\ncde]" << 3 << "";
        QTest::newRow("comment over lines within") << "comment over lines" << "[ab\ncd]" << 4 << "//ab\n//cd|";
        QTest::newRow("comment over lines over") << "comment over lines" << "[ab\ncd]" << 3 << "";
    }
    void commandsKeepTheLimit()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(int, limit);
        QFETCH(QString, result);
        const LineLimit::Override limited(limit);
        EditorHarness e([](Settings* s) {
            s->tabcolm = 4;
            // Reflow joins the lines of a paragraph, and adds nothing else.
            plainReshaping(s);
            s->grp_linemerge = true;
        });
        setMarkedText(e.get(), start);
        e->document()->setModified(false);
        QStringList told;
        Prompt::setMessageResponder([&told](const Prompt::Message& m) {
            told << m.text;
            return QMessageBox::Ok;
        });
        command(name)(e.get());
        Prompt::setMessageResponder(nullptr);
        if (result.isEmpty()) {
            QCOMPARE(e->toPlainText(), QString(start).remove('|').remove('[').remove(']'));
            QVERIFY(!e->document()->isModified());
            QCOMPARE(told, QStringList{LineLimit::editRefusal()});
        } else {
            QCOMPARE(e->toPlainText(), QString(result).remove('|'));
            QVERIFY(told.isEmpty());
        }
    }

    void joiningEditsKeepTheLimit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("joined");  // the length of the line it makes
        QTest::addColumn<QString>("result");

        QTest::newRow("Delete at a line's end") << "Delete" << "abc|\ndef" << 6 << "abc|def";
        QTest::newRow("Backspace at a line's start") << "Backspace" << "abc\n|def" << 6 << "abc|def";
        QTest::newRow("Shift+Backspace at a line's start") << "Shift+Backspace" << "abc\n|def" << 6 << "abc|def";
        QTest::newRow("Ctrl+Backspace at a line's start") << "Ctrl+Backspace" << "abc\n|def" << 6 << "abc|def";
        QTest::newRow("Delete over lines") << "Delete" << "ab{c\nd|ef" << 4 << "ab|ef";
        QTest::newRow("Backspace over lines") << "Backspace" << "ab{c\nd|ef" << 4 << "ab|ef";
        QTest::newRow("Ctrl+Backspace over lines") << "Ctrl+Backspace" << "ab{c\nd|ef" << 4 << "ab|ef";
        QTest::newRow("Shift+Delete cuts over lines") << "Shift+Delete" << "ab{c\nd|ef" << 4 << "ab|ef";
        QTest::newRow("the cut key over lines") << "Ctrl+X" << "ab|c\nd{ef" << 4 << "ab|ef";
        // The selection runs to the end of the cursor's line, back from
        // the anchor's line below.
        QTest::newRow("Shift+Ctrl+Delete from a line below") << "Shift+Ctrl+Delete" << "a|bc\nde{f" << 4 << "abc|f";
        // Input takes the selection away as it begins.
        QTest::newRow("input over lines") << "input" << "ab{c\nd|ef" << 4 << "ab|ef";
        // What an input method replaces may reach past the cursor's line.
        QTest::newRow("input replacing the line break before") << "input over the character before" << "abc\n|def"
                                                               << 7 << "abcx|def";
        QTest::newRow("input replacing the line break after") << "input over the character after" << "abc|\ndef" << 7
                                                              << "abcx|def";
        // Typing over at a line's end adds the character and leaves the
        // line break: only the typed character counts.
        QTest::newRow("typing over at a line's end") << "overwrite x" << "abc|\ndef" << 4 << "abcx|\ndef";
    }

    void joiningEditsKeepTheLimit()
    {
        QFETCH(QString, edit);
        QFETCH(QString, start);
        QFETCH(int, joined);
        QFETCH(QString, result);
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        place(e.get(), start);
        e->document()->setModified(false);
        QApplication::clipboard()->setText("kept");
        ToldMessages told;
        {
            const LineLimit::Override limited(joined - 1);
            joiningEdit(edit)(e.get());
            QCOMPARE(placed(e.get()), start);
            QVERIFY(!e->document()->isModified());
            QVERIFY(!e->document()->isUndoAvailable());
            QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
            QCOMPARE(told.texts, QStringList{LineLimit::editRefusal()});
        }
        told.texts.clear();
        const LineLimit::Override limited(joined);
        joiningEdit(edit)(e.get());
        QCOMPARE(placed(e.get()), result);
        QVERIFY(told.texts.isEmpty());
    }

    // A line already longer than a limit made smaller since may still be
    // shortened, by a key or by typing over a longer selection; what would
    // lengthen it is refused.
    void aLineTooLongMayShrink()
    {
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        place(e.get(), "abc{def|gh\nxy");
        const LineLimit::Override limited(4);
        ToldMessages told;
        QTest::keyClick(e.get(), Qt::Key_X);
        QTest::keyClick(e.get(), Qt::Key_Delete);
        QTest::keyClick(e.get(), Qt::Key_Backspace);
        QCOMPARE(placed(e.get()), QString("abc|h\nxy"));
        QVERIFY(told.texts.isEmpty());
        QTest::keyClick(e.get(), Qt::Key_X);
        QCOMPARE(placed(e.get()), QString("abc|h\nxy"));
        QCOMPARE(told.texts, QStringList{LineLimit::editRefusal()});
    }

    // A step of the undo history brings back a text the document held; a
    // limit made smaller since may not allow it. Keys merged into one step
    // (typing in a row) go back and forth as one.
    void historyKeepsTheLimit_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("edits");  // made at the limit in force
        QTest::addColumn<QString>("held");       // what they leave
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("refusedAt");
        QTest::addColumn<int>("takenAt");
        QTest::addColumn<QString>("result");

        QTest::newRow("undo of a line break") << "abcd|efgh" << QStringList{"Return"} << "abcd\n|efgh" << "Ctrl+Z" << 7
                                              << 8 << "abcd|efgh";
        QTest::newRow("undo of a cut") << "ab{cdef|gh" << QStringList{"Ctrl+X"} << "ab|gh" << "Ctrl+Z" << 7 << 8
                                       << "abcdef|gh";
        QTest::newRow("redo of a join") << "abcd|\nefgh" << QStringList{"Delete", "Ctrl+Z"} << "abcd\n|efgh" << "Ctrl+Y"
                                        << 7 << 8 << "abcd|efgh";
        // The three keys are one step, which one undo takes away.
        QTest::newRow("redo of merged typing") << "ab|\ncd" << QStringList{"x", "y", "z", "Ctrl+Z"} << "ab|\ncd"
                                               << "Ctrl+Y" << 4 << 5 << "abxyz|\ncd";
        QTest::newRow("the base editor's undo key") << "abcd|efgh" << QStringList{"Return"} << "abcd\n|efgh"
                                                    << "base Ctrl+Z" << 7 << 8 << "abcd|efgh";
    }

    void historyKeepsTheLimit()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, edits);
        QFETCH(QString, held);
        QFETCH(QString, step);
        QFETCH(int, refusedAt);
        QFETCH(int, takenAt);
        QFETCH(QString, result);
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        if (step.startsWith("base ")) {
            // Without a command of its own, the key is the base editor's.
            step.remove("base ");
            e.keys.table.actions.value("undoAct")->setShortcut(QKeySequence());
            e->SetCmdConfig(&e.keys.table);
        }
        place(e.get(), start);
        e->document()->setModified(false);
        ToldMessages told;
        for (const QString& edit : edits)
            joiningEdit(edit)(e.get());
        QVERIFY(told.texts.isEmpty());
        const QString before = placed(e.get());
        QCOMPARE(before, held);
        const bool modified = e->document()->isModified();
        const bool undo = e->document()->isUndoAvailable();
        const bool redo = e->document()->isRedoAvailable();
        {
            const LineLimit::Override limited(refusedAt);
            joiningEdit(step)(e.get());
            QCOMPARE(placed(e.get()), before);
            QCOMPARE(e->document()->isModified(), modified);
            QCOMPARE(e->document()->isUndoAvailable(), undo);
            QCOMPARE(e->document()->isRedoAvailable(), redo);
            QCOMPARE(told.texts, QStringList{LineLimit::editRefusal()});
        }
        told.texts.clear();
        const LineLimit::Override limited(takenAt);
        joiningEdit(step)(e.get());
        QCOMPARE(placed(e.get()), result);
        QVERIFY(told.texts.isEmpty());
    }

    // A line longer than a limit made smaller since does not hold the
    // history up: a step that leaves no line longer than the longest before
    // it is taken; one that makes a line longer still is not.
    void historyStepsBesideALineAlreadyTooLong_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("at");         // the edit, made without a limit:
        QTest::addColumn<int>("removed");    // characters removed at at
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<bool>("redo");      // undone first, then redone
        QTest::addColumn<bool>("taken");     // the step, with a limit of 7
        QTest::addColumn<QString>("result");  // the text after it

        QTest::newRow("undo shortening it") << "abcdefgh" << 8 << 0 << "x" << false << true << "abcdefgh";
        QTest::newRow("redo shortening it") << "abcdefghx" << 8 << 1 << "" << true << true << "abcdefgh";
        QTest::newRow("undo on another line") << "abcdefgh\nab" << 11 << 0 << "c" << false << true << "abcdefgh\nab";
        QTest::newRow("undo lengthening it") << "abcdefghx" << 8 << 1 << "" << false << false << "abcdefgh";
    }

    void historyStepsBesideALineAlreadyTooLong()
    {
        QFETCH(QString, start);
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        QFETCH(bool, redo);
        QFETCH(bool, taken);
        QFETCH(QString, result);
        QTextDocument document;
        document.setPlainText(start);
        QTextCursor edit(&document);
        edit.setPosition(at);
        edit.setPosition(at + removed, QTextCursor::KeepAnchor);
        edit.insertText(inserted);
        if (redo)
            document.undo();
        const LineLimit::Override limited(7);
        const LimitedHistory::Result step =
            LimitedHistory::take(&document, redo ? LimitedHistory::Step::Redo : LimitedHistory::Step::Undo);
        QCOMPARE(step.status,
            taken ? LimitedHistory::Result::Done : LimitedHistory::Result::Refused);
        QCOMPARE(document.toPlainText(), result);
    }

    // The history looks for a line too long only at some places of the
    // document: one just over the limit is found wherever it lies.
    void historyFindsALineTooLongAnywhere()
    {
        const int limit = 5;
        for (int offset = 0; offset <= 2 * limit + 2; ++offset) {
            // Short lines before it, of offset characters and a break.
            const QString before = QString("xyz\n").repeated(limit).left(offset) + "\n";
            QTextDocument document(before + "abc\ndef\nz");
            QTextCursor join(&document);
            join.setPosition(before.size() + 3);
            join.deleteChar();
            QVERIFY(document.toPlainText().contains("abcdef"));
            QVERIFY(LimitedHistory::take(&document, LimitedHistory::Step::Undo).status
                == LimitedHistory::Result::Done);
            const LineLimit::Override limited(limit);
            const LimitedHistory::Result redo = LimitedHistory::take(&document, LimitedHistory::Step::Redo);
            QVERIFY2(redo.status == LimitedHistory::Result::Refused, qPrintable(QString::number(offset)));
            QCOMPARE(document.toPlainText(), before + "abc\ndef\nz");
            QVERIFY(document.isRedoAvailable());
        }
    }

    // A drag of the selection copies it, whatever the target answers: a
    // selection whose going would join two lines into one too long is
    // dragged as any other, stays, and nothing is said.
    void aDragOfASelectionThatCouldNotGoLeavesIt()
    {
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        place(e.get(), "ab{c\nd|ef");
        e->document()->setModified(false);
        ToldMessages told;
        DropElsewhere target;
        const LineLimit::Override limited(3);
        dragOutOfTheTop(e.get(), characterPoint(e.get(), 2));
        QCOMPARE(target.texts, QStringList{"c\nd"});
        QVERIFY(told.texts.isEmpty());
        QCOMPARE(placed(e.get()), QString("ab{c\nd|ef"));
        QVERIFY(!e->document()->isModified());
    }
};

QTEST_MAIN(TestTextEditLineLimit)
#include "tst_texteditlinelimit.moc"

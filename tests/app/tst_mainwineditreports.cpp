// Every edit of a shown window's document reaches the window, in a file
// without a language and in a C file: the ＊ on the tab and in the title, the
// status bar's line and column, the line-number margin's width as the lines
// pass ten and a hundred, and the undo command, which takes the edit back
// and the ＊ with it.

#include "common/mainwinfixture.h"
#include "core/editor/linenumberarea.h"
#include "core/widgets/tabwidget.h"

#include <QApplication>
#include <QClipboard>

namespace {

// The edits, each pressed as keys on the editor.
enum class Edit {
    Return,
    ShiftReturn,
    PasteTwoLines,
    BackspaceAtLineStart,
    DeleteAtLineEnd,
    // Return, then Ctrl+Z: the text is as it was loaded, so this is the one edit after which the
    // document must count as unmodified.
    UndoSplit,
    RedoSplit,
    TypingReshaped,
};

}  // namespace

// Lets Edit travel through QVariant, which addColumn and QFETCH need. It specialises a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestMainWinEditReports : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

    // The text has no line break at its end. With one, the editor would hold an empty block more,
    // and nine lines would already count as ten.
    static QString numberedLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("line %1").arg(i);
        return lines.join(QLatin1Char('\n'));
    }

    // The caller has placed the cursor: at the end of a line, or at its start for the Backspace
    // edit.
    static void press(TextEdit* editor, Edit edit)
    {
        switch (edit) {
        case Edit::Return:
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        case Edit::ShiftReturn:
            QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
            break;
        case Edit::PasteTwoLines:
            QApplication::clipboard()->setText(QStringLiteral("AB\nCD"));
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            break;
        case Edit::BackspaceAtLineStart:
            QTest::keyClick(editor, Qt::Key_Backspace);
            break;
        case Edit::DeleteAtLineEnd:
            QTest::keyClick(editor, Qt::Key_Delete);
            break;
        case Edit::UndoSplit:
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            break;
        case Edit::RedoSplit:
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
            break;
        case Edit::TypingReshaped:
            // "line 1" grows past the twentieth column with the last letter.
            QTest::keyClicks(editor, QStringLiteral("abcdefghijklmn"));
            break;
        }
    }

    // What the window shows of the tab's document agrees with the document.
    static void checkWindowFollows(MainWin* win, TextEdit* editor)
    {
        const bool modified = editor->document()->isModified();
        const QString tab = win->GetTabWidget()->tabText(win->GetTabWidget()->currentIndex());
        // Compared as two booleans, so a ＊ left standing on an unmodified document fails just as a
        // missing one does.
        QCOMPARE(tab.startsWith(QStringLiteral("＊")), modified);
        QCOMPARE(win->windowTitle().contains(QStringLiteral("＊")), modified);

        const LineColumn place = editor->GetLineColumn();
        const QStringList labels = statusTexts(win);
        // The list must hold the whole label: "行：1" is not satisfied by "行：10".
        QVERIFY2(labels.contains(QStringLiteral("行：%1").arg(place.line))
                && labels.contains(QStringLiteral("桁：%1").arg(place.column)),
            qPrintable(QStringLiteral("cursor %1:%2, status bar ").arg(place.line).arg(place.column)
                + labels.join(QLatin1Char('|'))));

        // The width for the lines the document has now.
        LineNumberArea* area = nullptr;
        for (QObject* child : editor->children()) {
            if (!area)
                area = dynamic_cast<LineNumberArea*>(child);
        }
        QVERIFY(area);
        QCOMPARE(area->width(), editor->LineNumberAreaWidth());
        // The area's own width is not enough: the text's left margin has to move with it, measured
        // from inside the editor's frame.
        QCOMPARE(editor->viewport()->geometry().left() - editor->contentsRect().left(), area->width());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        QFile c(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/list/CPP.lst"));
        QVERIFY(c.open(QIODevice::ReadOnly));
        // The shipped language file is copied before any window opens, and the two lists below
        // pair the name "CPP" with the value "c" by position.
        appDir.write(QStringLiteral("list/CPP.lst"), c.readAll());
        loadTestSettings();
        Settings* s = Settings::Instance();
        s->chk_filehistory = false;
        s->chk_linenumber = true;
        s->chk_lfformat = false;
        s->langlistNames = QStringList{QStringLiteral("CPP")};
        s->langlistValues = QStringList{QStringLiteral("c")};
    }

    // Settings is one shared instance, and this runs after each row, failed ones too. Without it,
    // the rows after the reshaping row would start with reshaping on.
    void cleanup()
    {
        Settings::Instance()->autoFormat = false;
    }

    void everyEditReachesTheWindow_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("startLine");  // the cursor at this line's end, or its start for Backspace
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("line");  // where the cursor ends, 0: where the reshaping leaves it
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("linesAfter");

        for (const char* suffix : {"txt", "c"}) {
            const QString in = QStringLiteral(" (%1)").arg(QLatin1String(suffix));
            // Fills the suffix column itself, so a row goes on with its line count. The suffix in
            // the name keeps the two passes apart.
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QLatin1String(name) + in)) << QString::fromLatin1(suffix);
            };
            row("Return, the tenth line") << 9 << 1 << Edit::Return << 2 << 1 << 10;
            row("Return, the hundredth line") << 99 << 1 << Edit::Return << 2 << 1 << 100;
            // Unlike Return, the cursor keeps its column: from 1:7 to 2:7.
            row("Shift+Return") << 9 << 1 << Edit::ShiftReturn << 2 << 7 << 10;
            row("a paste of two lines") << 9 << 1 << Edit::PasteTwoLines << 2 << 3 << 10;
            row("Backspace joining lines, nine left") << 10 << 2 << Edit::BackspaceAtLineStart << 1 << 7 << 9;
            row("Backspace joining lines, ninety-nine left")
                << 100 << 2 << Edit::BackspaceAtLineStart << 1 << 7 << 99;
            row("Delete joining lines") << 10 << 1 << Edit::DeleteAtLineEnd << 1 << 7 << 9;
            row("undo of a split") << 9 << 1 << Edit::UndoSplit << 1 << 7 << 9;
            row("redo of a split") << 9 << 1 << Edit::RedoSplit << 2 << 1 << 10;
            // The zeros are not compared: the test has a branch of its own for this edit.
            row("typing that automatic reshaping folds") << 9 << 1 << Edit::TypingReshaped << 0 << 0 << 0;
        }
    }

    void everyEditReachesTheWindow()
    {
        QFETCH(QString, suffix);
        QFETCH(int, lines);
        QFETCH(int, startLine);
        QFETCH(Edit, edit);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, linesAfter);

        const QString text = numberedLines(lines);
        const QString file = files.make(QStringLiteral("lines.") + suffix, text.toUtf8());
        const std::unique_ptr<MainWin> window = windowWithShippedKeys(appDir);
        QVERIFY(window);
        MainWin* win = window.get();
        QVERIFY(showActive(win));
        TabPage* page = openAndWait(win, file);
        QVERIFY(page);
        TextEdit* editor = page->MainEditor();
        // Makes sure that the C rows really run with a language and the text rows without.
        QCOMPARE(editor->GetLanguage().isEmpty(), suffix == QLatin1String("txt"));
        if (edit == Edit::TypingReshaped) {
            Settings::Instance()->byretcolum = 20;
            Settings::Instance()->autoFormat = true;
        }
        editor->setFocus(Qt::OtherFocusReason);
        // From the first line, startLine - 1 steps down. Down keeps column 1, which is where the
        // Backspace row needs the cursor.
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < startLine; ++i)
            QTest::keyClick(editor, Qt::Key_Down);
        if (edit != Edit::BackspaceAtLineStart)
            QTest::keyClick(editor, Qt::Key_End);
        checkWindowFollows(win, editor);
        // A failed check returns only from checkWindowFollows, so the test has to ask and leave by
        // itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!editor->document()->isModified());

        press(editor, edit);
        if (edit == Edit::TypingReshaped) {
            // Folded at the twentieth column, the cursor after the last
            // letter typed, on the line the fold made.
            QVERIFY2(editor->blockCount() > lines, qPrintable(editor->toPlainText()));
            QVERIFY(editor->textCursor().block().text().endsWith(QLatin1Char('n')));
            // Block numbers count from zero: 1 is the second line.
            QCOMPARE(editor->textCursor().blockNumber(), 1);
        } else {
            QCOMPARE(lineColumn(editor), qMakePair(line, column));
            QCOMPARE(editor->blockCount(), linesAfter);
        }
        QCOMPARE(editor->document()->isModified(), edit != Edit::UndoSplit);
        checkWindowFollows(win, editor);
        if (QTest::currentTestFailed())
            return;

        // The undo command takes the edit back, the ＊ with it.
        for (int i = 0; i < 10 && editor->toPlainText() != text; ++i)
            trigger(win, QStringLiteral("undoAct"));
        // Typing and its fold may be several undo steps, hence the loop. It runs not at all after
        // UndoSplit, whose text is already back, and its limit of ten turns an undo that never
        // gets there into a failure here.
        QCOMPARE(editor->toPlainText(), text);
        QVERIFY(!editor->document()->isModified());
        checkWindowFollows(win, editor);
    }
};

// Supplies main with the QApplication that widgets and clipboard need. The include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMainWinEditReports)
#include "tst_mainwineditreports.moc"

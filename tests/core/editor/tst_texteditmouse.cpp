/*
 * Drives a live TextEdit with synthetic wheel, mouse, focus and input method events, then checks
 * its text, cursor, scroll bar, signals and the addresses it passes to the desktop. Each test
 * builds its own Editor, which shows the widget first so that pointAt can turn a document position
 * into a viewport point to click. The _data slots supply the rows for the test of the same name.
 * Recorders and stubs take the place of the desktop, the prompts and the drop target, and are
 * created before the event that reaches them. Wheel lines, URL handlers and the drag runner
 * outlive an Editor, so the tests that set them put them back.
 */
#include "common/desktopopener.h"
#include "common/dropelsewhere.h"
#include "common/editorfixture.h"

#include <QDesktopServices>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QSignalSpy>
#include <QWheelEvent>

using Attributes = QList<QInputMethodEvent::Attribute>;
// Test data travels through Qt's metatype system, so addColumn and QFETCH need both types
// declared. The alias gives the list type a single name to use in the macro and in the columns.
Q_DECLARE_METATYPE(Attributes)
Q_DECLARE_METATYPE(EditMode)

// Takes the addresses the desktop would open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder()
    {
        // Qt keeps one handler per scheme for the whole process and calls it by slot name, so
        // "open" must stay a slot that takes a QUrl. A scheme added here has to be added in the
        // destructor too.
        for (const char* scheme : {"http", "https", "file", "smb"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Gives the schemes back, so that later tests do not reach a recorder that has gone out of
    // scope.
    ~UrlRecorder() override
    {
        for (const char* scheme : {"http", "https", "file", "smb"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Addresses in the order they were opened; a test that expects nothing to open checks that
    // this is empty.
    QStringList urls;

public slots:
    void open(const QUrl& url) { urls << url.toString(); }
};

// The mouse, the wheel, focus and the input method of the editor.
class TestTextEditMouse : public QObject
{
    Q_OBJECT

private:
    struct Editor : EditorHarness {
        // The widget has to be on screen before a test asks for positions: cursor rectangles and
        // mouse hits depend on the laid out viewport.
        Editor()
        {
            edit->show();
            QVERIFY(QTest::qWaitForWindowExposed(edit.get()));
        }
        // The viewport point of the character at a position (its left half).
        QPoint pointAt(int position) const
        {
            QTextCursor c(edit->document());
            c.setPosition(position);
            const QRect r = edit->cursorRect(c);
            // Two pixels in from the left edge, a click still rounds to this position and not to
            // the next one; the vertical centre keeps it clear of the neighbouring lines.
            return QPoint(r.left() + 2, r.center().y());
        }
    };

    // Sends one wheel event straight to the viewport and returns when it has been handled, so
    // callers can check the result at once. The angle is in eighths of a degree: 120 is one notch
    // of a usual wheel, negative turns down. If accepted is given, it receives whether the editor
    // took the event or left it to its parent.
    static void wheel(TextEdit* edit, int angle, Qt::KeyboardModifiers modifiers, bool* accepted = nullptr)
    {
        const QPointF pos(50, 50);
        // The pixel delta is left empty, so only the angle can drive the scrolling or zooming.
        QWheelEvent event(pos, edit->viewport()->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, angle),
            Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit->viewport(), &event);
        if (accepted)
            *accepted = event.isAccepted();
    }

    static QString manyLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("line %1").arg(i);
        return lines.join('\n');
    }

private slots:
    // ---- Wheel ----

    void wheelZoom_data()
    {
        QTest::addColumn<int>("startSize");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("size");
        // Whether ZoomedOut is expected: only for rows in which the font really gets smaller, not
        // for a refused or dropped turn.
        QTest::addColumn<bool>("zoomedOut");
        QTest::newRow("one notch down: one point smaller") << 14 << -120 << 13 << true;
        QTest::newRow("one notch up: one point larger") << 14 << 120 << 15 << false;
        QTest::newRow("two notches at once") << 14 << 240 << 16 << false;
        // 360 is three notches in a single event. The size stays at 14, whereas the 240 of the row
        // above is still applied in full.
        QTest::newRow("three notches at once are dropped") << 14 << -360 << 14 << false;
        QTest::newRow("down to 0 points is refused") << 1 << -120 << 1 << false;
        QTest::newRow("down to 1 point") << 2 << -120 << 1 << true;
    }
    void wheelZoom()
    {
        QFETCH(int, startSize);
        QFETCH(int, angle);
        QFETCH(int, size);
        QFETCH(bool, zoomedOut);
        Editor e;
        QFont font = e->EditorFont();
        font.setPointSize(startSize);
        // With true the size set here also becomes the remembered one, which the checks below read
        // back through EditorFont().
        e->SetEditorFont(font, true);
        // Created after the starting font is set, so that only the wheel's own signals are
        // counted.
        QSignalSpy spy(e.get(), &TextEdit::ZoomedOut);
        wheel(e.get(), angle, Qt::ControlModifier);
        QCOMPARE(e->document()->defaultFont().pointSize(), size);
        QCOMPARE(e->EditorFont().pointSize(), size);
        // The zoomed font is the one new editors get.
        QCOMPARE(Settings::Instance()->font_text.pointSize(), size);
        QCOMPARE(spy.count(), zoomedOut ? 1 : 0);
        // first() needs a non-empty list. The count check above has already left the test if the
        // signal is missing, and this condition skips the rows that expect none.
        if (zoomedOut)
            QCOMPARE(spy.first().first().value<TextEdit*>(), e.get());
    }

    void zoomBackToTheRememberedFont()
    {
        Editor e;
        const int remembered = e->EditorFont().pointSize();
        QFont bigger = e->EditorFont();
        bigger.setPointSize(remembered + 4);
        // With false the bigger font is only shown: the remembered size stays as it was, which is
        // what ZoomBy(0) returns to. With a remembered size of 10, the document goes to 14 and
        // then back to 10.
        e->SetEditorFont(bigger, false);
        QSignalSpy spy(e.get(), &TextEdit::ZoomedOut);
        e->ZoomBy(0);
        QCOMPARE(e->document()->defaultFont().pointSize(), remembered);
        // Returning from the bigger font makes the text smaller, so it counts as zooming out.
        QCOMPARE(spy.count(), 1);
    }

    void wheelScroll_data()
    {
        QTest::addColumn<int>("linesPerNotch");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("notches");
        QTest::addColumn<int>("lines");
        QTest::newRow("plain: the system's lines per notch") << 3 << Qt::KeyboardModifiers() << 1 << 3;
        QTest::newRow("shift, 3 lines per notch: one line") << 3 << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 1;
        // Shift scrolls one line whatever the system setting is: here the bar goes from 100 to
        // 101, not to 105.
        QTest::newRow("shift, 5 lines per notch: one line") << 5 << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 1;
        QTest::newRow("shift, 1 line per notch: one line") << 1 << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 1;
        // Three separate events of 120 each add up to 103, unlike one event of 360, which
        // burstIsNotScrolled expects to be dropped.
        QTest::newRow("shift, three single notches: three lines")
            << 3 << Qt::KeyboardModifiers(Qt::ShiftModifier) << 3 << 3;
    }
    void wheelScroll()
    {
        QFETCH(int, linesPerNotch);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, notches);
        QFETCH(int, lines);
        // The setting belongs to the application, not to the editor, so the old value is kept for
        // the tests that follow.
        const int saved = QApplication::wheelScrollLines();
        QApplication::setWheelScrollLines(linesPerNotch);
        Editor e;
        e->setPlainText(manyLines(300));
        QScrollBar* bar = e->verticalScrollBar();
        // Starts well away from both ends, so that the range of the bar cannot cut a scroll short.
        bar->setValue(100);
        for (int i = 0; i < notches; ++i)
            wheel(e.get(), -120, modifiers);
        // Put back before the comparison, because a failing QCOMPARE returns from the function at
        // once.
        QApplication::setWheelScrollLines(saved);
        QCOMPARE(bar->value(), 100 + lines);
    }

    void burstIsNotScrolled()
    {
        Editor e;
        e->setPlainText(manyLines(300));
        QScrollBar* bar = e->verticalScrollBar();
        bar->setValue(100);
        // Starts as true, so the final check passes only if the helper has written false.
        bool accepted = true;
        wheel(e.get(), -360, Qt::KeyboardModifiers(), &accepted);
        QCOMPARE(bar->value(), 100);
        QVERIFY(!accepted);
    }

    // ---- Mouse ----

    void pressMovesTheCursorOutsideColumnMode_data()
    {
        QTest::addColumn<bool>("columnMode");
        QTest::addColumn<int>("position");
        // Position 7 is the "e" of "second": "first" and its line break take 0 to 5, and the
        // second line starts at 6.
        QTest::newRow("normal: the cursor moves") << false << 7;
        QTest::newRow("column mode: the cursor stays") << true << 0;
    }
    void pressMovesTheCursorOutsideColumnMode()
    {
        QFETCH(bool, columnMode);
        QFETCH(int, position);
        Editor e;
        e->setPlainText("first\nsecond");
        if (columnMode)
            e->SetColsMode(true);
        // Puts the cursor at 0 after the mode is set, so the column mode row can tell a cursor
        // that stayed from one that moved to 7.
        QTextCursor start(e->document());
        e->setTextCursor(start);
        QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, e.pointAt(7));
        QCOMPARE(e->textCursor().position(), position);
    }

    // A drag of the selection out of the editor, up onto the window around
    // it, that the target reports as a move: the text stays, the press
    // makes that one drag, and the moves that follow it (the drag took the
    // release) start no other.
    void dragOutOfTheEditorCopies_data()
    {
        QTest::addColumn<QString>("marked");
        // A document position that must lie inside the marked selection, since a press beside it
        // selects instead of dragging. In the first row "two" covers 4 to 6, so 5 presses on its
        // "w".
        QTest::addColumn<int>("pressed");
        QTest::addColumn<EditMode>("mode");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("three lines") << "one\n[two\nthree\nfour]\nfive" << 5 << EditMode::Normal << false;
        QTest::newRow("part of a line") << "ab[cde]f" << 3 << EditMode::Normal << false;
        QTest::newRow("edit lock") << "one\n[two\nthree]\nfour" << 5 << EditMode::EditLock << false;
        QTest::newRow("read-only file") << "one\n[two\nthree]\nfour" << 5 << EditMode::ReadOnly << true;
    }
    void dragOutOfTheEditorCopies()
    {
        QFETCH(QString, marked);
        QFETCH(int, pressed);
        QFETCH(EditMode, mode);
        QFETCH(bool, readOnly);
        Editor e;
        setMarkedText(e.get(), marked);
        if (readOnly)
            e->SetFileAttribute(1);
        e->SetEditMode(mode);
        // Setting up the text may have marked the document as changed; clearing that makes the
        // check after the drag speak for the drag alone.
        e->document()->setModified(false);
        // Qt separates the lines of a selection with U+2029, while the dropped text is expected to
        // use plain line breaks.
        const QString selected = e->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
        DropElsewhere target;
        dragOutOfTheTop(e.get(), e.pointAt(pressed));
        QCOMPARE(target.texts, QStringList{selected});
        QCOMPARE(dragsOf(e.get()), 1);
        // The marks are part of the compared string, so this covers the selection as well as the
        // text.
        QCOMPARE(markedText(e.get()), marked);
        QVERIFY(!e->document()->isModified());
        QVERIFY(!e->document()->isUndoAvailable());
    }

    // A target in another program asks for the text after the drop, once
    // the drag's loop has returned and events have been handled: the drag
    // still holds the selection then.
    void aDragServesItsTextAfterItsLoop()
    {
        Editor e;
        setMarkedText(e.get(), "one\n[two\nthree]\nfour");
        // A QPointer turns null when the drag is deleted, so the test can ask whether it is still
        // alive without touching freed memory.
        QPointer<QDrag> made;
        // The runner takes the place of the drag's own loop: it notes the drag and returns at
        // once, as if the target had accepted a copy without reading the data yet.
        SelectionDrag::SetRunner([&made](QDrag& drag) {
            made = &drag;
            return Qt::CopyAction;
        });
        dragOutOfTheTop(e.get(), e.pointAt(5));
        // Taken out before any check can leave the test, because the lambda refers to the local
        // variable made.
        SelectionDrag::SetRunner(nullptr);
        // processEvents() alone does not carry out every pending deleteLater(), so deferred
        // deletions are forced here. A drag scheduled for deletion on return would be gone by the
        // check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(made);
        QCOMPARE(made->mimeData()->text(), QString("two\nthree"));
        QCOMPARE(markedText(e.get()), QString("one\n[two\nthree]\nfour"));
    }

    // The drag had the release: the next click and key are the editor's as
    // ever.
    void afterADragOutClicksAndKeysWork()
    {
        Editor e;
        setMarkedText(e.get(), "one\n[two\nthree]\nfour");
        DropElsewhere target;
        dragOutOfTheTop(e.get(), e.pointAt(5));
        QCOMPARE(target.texts.size(), 1);
        QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, e.pointAt(1));
        QTest::keyClicks(e.get(), "X");
        // The click at 1 drops the selection and puts the cursor after the "o", where the "X" goes
        // in.
        QCOMPARE(markedText(e.get()), QString("oX|ne\ntwo\nthree\nfour"));
        QCOMPARE(target.texts.size(), 1);
    }

    // A press beside the selection selects by moving, as ever: no drag.
    void pressBesideTheSelectionSelects()
    {
        Editor e;
        setMarkedText(e.get(), "one\n[two]\nthree");
        DropElsewhere target;
        // "two" is selected at 4 to 6. Position 9 is the "h" of "three", on the line below and
        // clear of the selection.
        QTest::mousePress(e->viewport(), Qt::LeftButton, {}, e.pointAt(9));
        moveHeld(e.get(), e.pointAt(12));
        QTest::mouseRelease(e->viewport(), Qt::LeftButton, {}, e.pointAt(12));
        QVERIFY(target.texts.isEmpty());
        QCOMPARE(dragsOf(e.get()), 0);
        // From the press on, to about where the button went up.
        QCOMPARE(e->textCursor().anchor(), 9);
        QVERIFY(e->textCursor().position() >= 12);
    }

    // Shift with a press on the selection extends it from its anchor, as
    // anywhere else, even where the press leaves the cursor where it was:
    // the held button selects on, it never drags.
    void shiftPressOnTheSelectionSelects_data()
    {
        QTest::addColumn<int>("pressed");
        // The selection runs from its anchor at 4 to the cursor at 13, the end of "three", so this
        // press leaves both ends unchanged.
        QTest::newRow("at the cursor: nothing moves") << 13;
        QTest::newRow("inside the selection") << 9;
    }
    void shiftPressOnTheSelectionSelects()
    {
        QFETCH(int, pressed);
        Editor e;
        setMarkedText(e.get(), "one\n[two\nthree]\nfour");
        DropElsewhere target;
        QTest::mousePress(e->viewport(), Qt::LeftButton, Qt::ShiftModifier, e.pointAt(pressed));
        moveHeld(e.get(), e.pointAt(1));
        QTest::mouseRelease(e->viewport(), Qt::LeftButton, Qt::ShiftModifier, e.pointAt(1));
        QVERIFY(target.texts.isEmpty());
        QCOMPARE(dragsOf(e.get()), 0);
        QCOMPARE(e->textCursor().anchor(), 4);
        // The pointer ends at position 1, before the anchor, so the selection now runs backwards.
        // The bound leaves room for rounding to the next character.
        QVERIFY(e->textCursor().position() <= 2);
    }

    void plainDoubleClickSelectsAWord()
    {
        Editor e;
        UrlRecorder recorder;
        e->setPlainText("see http://example.com now");
        QTest::mouseDClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, e.pointAt(1));
        QCOMPARE(e->textCursor().selectedText(), QString("see"));
        QVERIFY(recorder.urls.isEmpty());
    }

    void ctrlDoubleClick_data()
    {
        QTest::addColumn<QString>("text");
        // Click positions count through the whole text: the first address covers 10 to 33, the one
        // without "h" 39 to 55, and the network path 57 to 74.
        QTest::addColumn<int>("click");
        QTest::addColumn<QStringList>("answers");  // "yes" or "no" for each confirmation
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("selected");

        const QString doc = "intro\nsee http://example.com/a?x=1 and ttp://example.org\n\\\\host\\share\\f.txt\n"
                            "last http://far.example.net";
        QTest::newRow("web address opens without asking")
            << doc << 14 << QStringList() << 0 << QStringList{"http://example.com/a?x=1"} << "http://example.com/a?x=1";
        // The missing "h" is added only to the address that is opened; the selection keeps the
        // text as it stands in the document.
        QTest::newRow("address without h") << doc << 42 << QStringList() << 0 << QStringList{"http://example.org"}
                                           << "ttp://example.org";
        QTest::newRow("network path: asked, declined") << doc << 60 << QStringList{"no"} << 1 << QStringList()
                                                       << "\\\\host\\share\\f.txt";
        // The backslash path is opened as an smb address with forward slashes, but selected in its
        // written form.
        QTest::newRow("network path: asked, accepted")
            << doc << 60 << QStringList{"yes"} << 1 << QStringList{"smb://host/share/f.txt"} << "\\\\host\\share\\f.txt";
        // Position 2 is in "intro", a line without an address. The search must not run on into the
        // next line.
        QTest::newRow("on a word: nothing, not the address further down")
            << doc << 2 << QStringList() << 0 << QStringList() << "";
        // Position 36 is in the "and" between two addresses on one line, so being on the same line
        // is not enough: the click has to hit the address itself.
        QTest::newRow("beside an address on its line: nothing")
            << doc << 36 << QStringList() << 0 << QStringList() << "";
    }
    void ctrlDoubleClick()
    {
        QFETCH(QString, text);
        QFETCH(int, click);
        QFETCH(QStringList, answers);
        QFETCH(int, questions);
        QFETCH(QStringList, opened);
        QFETCH(QString, selected);
        Editor e;
        UrlRecorder recorder;
        PromptRecorder prompts;
        // The answers are queued before the click, as the question comes up while the double click
        // is being handled.
        for (const QString& answer : answers)
            prompts.answers << (answer == "yes" ? QMessageBox::Yes : QMessageBox::No);
        e->setPlainText(text);
        QTest::mouseDClick(e->viewport(), Qt::LeftButton, Qt::ControlModifier, e.pointAt(click));
        QCOMPARE(prompts.messages.size(), questions);
        if (questions) {
            QCOMPARE(prompts.messages.first().kind, Prompt::Question);
            // The question has to show the path as written in the document, so the user sees what
            // is about to be opened.
            QVERIFY2(prompts.messages.first().text.contains(selected), qPrintable(prompts.messages.first().text));
            // Declining is the default.
            QCOMPARE(prompts.messages.first().defaultButton, QMessageBox::No);
        }
        QCOMPARE(recorder.urls, opened);
        // Checked for declined paths as well: the address stays selected even when nothing is
        // opened.
        QCOMPARE(e->textCursor().selectedText(), selected);
    }

    // An address that no program opens is told, naming the program.
    void ctrlDoubleClickWithoutAProgram_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("opened");
        // The full text of the expected warning, with the address on its last line; empty when the
        // opening succeeds. For a network path the address is given in its smb form, not as typed.
        QTest::addColumn<QString>("told");
        QTest::newRow("web address, no browser")
            << "see http://example.com/a?x=1 now" << false << "http://example.com/a?x=1"
            << "アドレスを開けませんでした。\nWeb ページを開くプログラム（ブラウザ）が見つかりません。\n"
               "http://example.com/a?x=1";
        QTest::newRow("network path, accepted, nothing opens it")
            << "see \\\\host\\share\\f.txt now" << false << "smb://host/share/f.txt"
            << "アドレスを開けませんでした。\nこのアドレスを開くプログラムが見つかりません。\nsmb://host/share/f.txt";
        QTest::newRow("web address, a browser opens it")
            << "see http://example.com/a?x=1 now" << true << "http://example.com/a?x=1" << "";
    }
    void ctrlDoubleClickWithoutAProgram()
    {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        QFETCH(QString, opened);
        QFETCH(QString, told);
        Editor e;
        DesktopOpenerStub opener(opens);
        PromptRecorder prompts;
        // Queued for each row, although only the network path asks before opening.
        prompts.answers << QMessageBox::Yes;
        e->setPlainText(text);
        // Web addresses open without a question, so the expected address tells whether one is due:
        // smb is asked about, http is not.
        const bool asked = !opened.startsWith("http");
        // Prepared before the click, from the same text the warning is to carry.
        expectOpenFailureLog(told);
        // "see " takes 0 to 3, so position 6 lies inside the address in each of the rows.
        QTest::mouseDClick(e->viewport(), Qt::LeftButton, Qt::ControlModifier, e.pointAt(6));
        QCOMPARE(opener.urls, QList<QUrl>{QUrl(opened)});
        // A question and a failure warning are counted together: 1 for the web address without a
        // browser, 2 for the accepted network path, 0 when the browser opens it.
        QCOMPARE(prompts.messages.size(), (asked ? 1 : 0) + (opens ? 0 : 1));
        QCOMPARE(warningsOf(prompts.messages), toldOnce(told));
    }

    void ctrlDoubleClickInColumnModeDoesNothing()
    {
        Editor e;
        UrlRecorder recorder;
        e->setPlainText("http://example.com");
        e->SetColsMode(true);
        // Position 3 is on the address, so it is the mode that keeps it from opening, not a click
        // that misses.
        QTest::mouseDClick(e->viewport(), Qt::LeftButton, Qt::ControlModifier, e.pointAt(3));
        QVERIFY(recorder.urls.isEmpty());
    }

    void readOnlyEditorOpensAddresses()
    {
        Editor e;
        UrlRecorder recorder;
        e->setPlainText("http://example.com");
        // Set after the text is in place; the last check confirms that opening the address leaves
        // the text alone.
        e->SetFileAttribute(1);
        QTest::mouseDClick(e->viewport(), Qt::LeftButton, Qt::ControlModifier, e.pointAt(3));
        QCOMPARE(recorder.urls, QStringList{"http://example.com"});
        QCOMPARE(e->toPlainText(), QString("http://example.com"));
    }

    // ---- Focus ----

    void focusInReportsTheFunctionKeys_data()
    {
        QTest::addColumn<bool>("columnMode");
        QTest::newRow("normal") << false;
        QTest::newRow("column mode") << true;
    }
    void focusInReportsTheFunctionKeys()
    {
        QFETCH(bool, columnMode);
        Editor e;
        if (columnMode)
            e->SetColsMode(true);
        // The spies start after the window is shown, so a focus event from showing it is not
        // counted with the one sent below.
        QSignalSpy focus(e.get(), &TextEdit::FocusInEvent);
        QSignalSpy text(e.get(), &TextEdit::SetFuncKeyText);
        QSignalSpy cols(e.get(), &TextEdit::SetFuncKeyCols);
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        // Sent directly, so the result does not depend on the window system giving the test window
        // the focus.
        QApplication::sendEvent(e.get(), &event);
        QCOMPARE(focus.count(), 1);
        QCOMPARE(cols.count(), columnMode ? 1 : 0);
        // Exactly one of the two key signals is sent for a focus event: the column one in column
        // mode, the text one otherwise.
        QCOMPARE(text.count(), columnMode ? 0 : 1);
        if (!columnMode)
            QCOMPARE(text.first().first().toInt(), 0);
    }

    // ---- Input method ----

    void inputMethodCommit_data()
    {
        QTest::addColumn<int>("mode");  // 0 normal, 1 edit lock, 3 column mode
        QTest::addColumn<QString>("result");
        // The cursor starts after "ab", so the committed text lands between "b" and "c".
        QTest::newRow("normal: committed at the cursor") << 0 << "ab日本c";
        QTest::newRow("edit lock: nothing typed") << 1 << "abc";
        QTest::newRow("column mode: the cursor's line gets it") << 3 << "ab日本c";
    }
    void inputMethodCommit()
    {
        QFETCH(int, mode);
        QFETCH(QString, result);
        Editor e;
        setMarkedText(e.get(), "ab|c");
        if (mode == 1)
            e->SetEditMode(EditMode::EditLock);
        if (mode == 3)
            e->SetColsMode(true);
        // A composition comes first, as with a real input method. Its text is only a preview: the
        // commit replaces it, and none of "にほん" may remain in the result.
        QInputMethodEvent composing("にほん", {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 0, 0, QVariant())});
        QApplication::sendEvent(e.get(), &composing);
        QInputMethodEvent commit;
        commit.setCommitString("日本");
        QApplication::sendEvent(e.get(), &commit);
        QCOMPARE(e->toPlainText(), result);
    }

    void inputMethodInColumnModeTakesAnyAttributes_data()
    {
        using A = QInputMethodEvent::Attribute;
        using List = Attributes;
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<Attributes>("attributes");
        QTest::newRow("empty preedit") << QString() << List{};
        QTest::newRow("empty preedit with attributes") << QString() << List{A(QInputMethodEvent::Cursor, 0, 0, QVariant())};
        // The cursor is placed at 99 in a preedit of two characters, so drawing it must not rely
        // on the position being within the text.
        QTest::newRow("cursor far beyond the text")
            << "かな" << List{A(QInputMethodEvent::TextFormat, 0, 2, QTextCharFormat()), A(QInputMethodEvent::Cursor, 99, 0, QVariant())};
        // The last number but the value is the cursor's length: 1 shows it, while the 0 in the
        // other rows hides it.
        QTest::newRow("visible cursor, as ibus sends it")
            << "かな" << List{A(QInputMethodEvent::TextFormat, 0, 2, QTextCharFormat()), A(QInputMethodEvent::Cursor, 2, 1, QVariant())};
    }
    void inputMethodInColumnModeTakesAnyAttributes()
    {
        QFETCH(QString, preedit);
        QFETCH(Attributes, attributes);
        Editor e;
        setMarkedText(e.get(), "ab|c");
        e->SetColsMode(true);
        QInputMethodEvent event(preedit, attributes);
        QApplication::sendEvent(e.get(), &event);
        // repaint() paints at once, where update() would only schedule it, so the preedit is drawn
        // while it is still in place.
        e->viewport()->repaint();
        // An event with neither preedit nor commit text ends the composition, and the second
        // repaint draws the editor without it. As nothing was committed, the text must still be
        // "abc".
        QInputMethodEvent end;
        QApplication::sendEvent(e.get(), &end);
        e->viewport()->repaint();
        QCOMPARE(e->toPlainText(), QString("abc"));
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc file
// is included below because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestTextEditMouse)
#include "tst_texteditmouse.moc"

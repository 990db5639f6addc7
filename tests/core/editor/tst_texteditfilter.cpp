/*
 * Checks what the text editor's event filter records, drops and lets through. The macro tests
 * switch on recording in the shared process buffers, send keys to the editor and read back the
 * list of recorded events. The column mode tests use a subclass that notes which events arrive at
 * event(), and so shows what the filter held back. Recorder state outlives a single test, so it is
 * cleared before and after by a scope object, or by hand where nothing should be recorded.
 */
#include "common/editorfixture.h"

#include "core/editor/keymacro.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QPointer>

namespace {

// An editor that lists the events that get past its own filter.
class ProbeEdit : public TextEdit
{
public:
    // Types in order of arrival, repeats included. Tests clear it just before sending an event,
    // since creating the editor and switching modes can deliver events of their own.
    QList<QEvent::Type> reached;

protected:
    // Qt runs an object's event filters before its event(), so a type that the filter swallows
    // never enters the list.
    bool event(QEvent* e) override
    {
        reached << e->type();
        return TextEdit::event(e);
    }
};

// Recording lasts as long as this object. The destructor stops and clears the shared recorder even
// when a failed QCOMPARE returns early, so no events leak into the next test. Declared after the
// editor, it ends before the editor is destroyed.
struct Recording {
    Recording()
    {
        buffers()->keymacro()->Clear();
        buffers()->macroRecording = true;
    }
    ~Recording()
    {
        buffers()->macroRecording = false;
        buffers()->keymacro()->Clear();
    }
    static ProcessBuffers* buffers() { return ProcessBuffers::Instance(); }
    static QList<MacroEvent> events() { return buffers()->keymacro()->Events(); }
};

// Qt takes the message handler as a plain function pointer, which cannot capture a local list, so
// the lines are collected in a variable outside the test.
QStringList debugLines;

void collectDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    debugLines << message;
}

}  // namespace

// The editor's filter on its own events: key-macro recording, drag events
// and column mode.
class TestTextEditFilter : public QObject
{
    Q_OBJECT

private slots:
    void typedKeysAreRecorded()
    {
        EditorHarness e;
        setMarkedText(e.get(), "|");
        Recording recording;
        QTest::keyClicks(e.get(), "ab");
        QTest::keyClick(e.get(), Qt::Key_A, Qt::ShiftModifier);
        const QList<MacroEvent> events = Recording::events();
        // One event per key, although each key sends a press and a release. QTest also sends the
        // Shift key itself around the third click, and that must not be recorded.
        QCOMPARE(events.size(), 3);
        QCOMPARE(events.at(0).ReceiverName(), QByteArray("textEdit"));
        QCOMPARE(events.at(0).Value(0).toString(), QString("a"));
        // A key is stored as a release, whatever event led to its recording. The other values
        // checked here are the text at 0, the modifiers at 2 and the key code at 3.
        QCOMPARE(events.at(0).Value(1).toInt(), int(QEvent::KeyRelease));
        QCOMPARE(events.at(0).Value(2).toInt(), 0);
        QCOMPARE(events.at(0).Value(3).toInt(), int(Qt::Key_A));
        QCOMPARE(events.at(0).Value(4).toBool(), false);
        QCOMPARE(events.at(0).Value(5).toInt(), 1);
        QCOMPARE(events.at(1).Value(3).toInt(), int(Qt::Key_B));
        QCOMPARE(events.at(2).Value(2).toInt(), int(Qt::ShiftModifier));
        // QTest makes the text from the key code and does not turn it into a capital for Shift, so
        // the third letter is a small "a".
        QCOMPARE(e->toPlainText(), QString("aba"));
    }

    void modifierKeysAloneAndTheRecordingKeyAreNotRecorded_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier);
        QTest::newRow("Control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+\\") << int(Qt::Key_Backslash) << int(Qt::ControlModifier);
    }

    void modifierKeysAloneAndTheRecordingKeyAreNotRecorded()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        EditorHarness e;
        Recording recording;
        QTest::keyClick(e.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Recording::events().size(), 0);
    }

    // A key is recorded with the modifiers held when it was pressed, also
    // when the modifier is let go before the key.
    void modifierLetGoFirstStaysWithTheKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifier");
        QTest::addColumn<QString>("text");
        // Ctrl with a letter yields a control character: Z is the 26th letter, so the text is
        // \x1a.
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << QString("\x1a");
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << QString();
        QTest::newRow("Shift+X") << int(Qt::Key_X) << int(Qt::ShiftModifier) << QString("X");
    }

    void modifierLetGoFirstStaysWithTheKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifier);
        QFETCH(QString, text);
        const Qt::Key modifierKey = modifier == Qt::ControlModifier ? Qt::Key_Control : Qt::Key_Shift;
        const auto held = Qt::KeyboardModifiers(modifier);
        EditorHarness e;
        setMarkedText(e.get(), "one|\ntwo");
        Recording recording;
        QTest::keyPress(e.get(), modifierKey, held);
        QTest::keyEvent(QTest::Press, e.get(), Qt::Key(key), held);
        // The modifier goes up while the key is still down, so the release below carries no
        // modifiers.
        QTest::keyRelease(e.get(), modifierKey, Qt::NoModifier);
        // Built by hand to look like a real keyboard after Shift is let go: the text is then "x"
        // and no longer "X". The recorded event must still have the modifiers of the press.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text.toLower());
        QApplication::sendEvent(e.get(), &release);
        const QList<MacroEvent> events = Recording::events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.at(0).Value(3).toInt(), key);
        QCOMPARE(events.at(0).Value(2).toInt(), modifier);
        QCOMPARE(events.at(0).Value(1).toInt(), int(QEvent::KeyRelease));
    }

    // A key whose command runs reaches the editor only as a shortcut
    // override (a command that opens a dialog gives the release to the
    // dialog); a key press after its override is the same press.
    void aPressIsRecordedOnce_data()
    {
        QTest::addColumn<bool>("pressReachesTheEditor");
        QTest::addColumn<bool>("releaseReachesTheEditor");
        QTest::newRow("typed key") << true << true;
        QTest::newRow("command key") << false << true;
        QTest::newRow("command key opening a dialog") << false << false;
    }

    void aPressIsRecordedOnce()
    {
        QFETCH(bool, pressReachesTheEditor);
        QFETCH(bool, releaseReachesTheEditor);
        EditorHarness e;
        Recording recording;
        // The same key comes twice and must be recorded twice. In the row without a release
        // nothing marks the end of the first press, so a second shortcut override has to count as
        // a new press by itself.
        for (int round = 0; round < 2; ++round) {
            if (pressReachesTheEditor) {
                // The way of a typed key: its shortcut override, then the
                // press itself.
                QTest::keyPress(e.get(), Qt::Key_W, Qt::ControlModifier);
            } else {
                // The word override is special only after a member function's declaration, so it
                // can name a variable here.
                QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_W, Qt::ControlModifier, QString("\x17"));
                QApplication::sendEvent(e.get(), &override);
            }
            if (releaseReachesTheEditor)
                QTest::keyRelease(e.get(), Qt::Key_W, Qt::ControlModifier);
        }
        const QList<MacroEvent> events = Recording::events();
        QCOMPARE(events.size(), 2);
        for (const MacroEvent& recorded : events) {
            QCOMPARE(recorded.Value(3).toInt(), int(Qt::Key_W));
            QCOMPARE(recorded.Value(2).toInt(), int(Qt::ControlModifier));
        }
    }

    // Released keys that the key table binds to the macro commands start
    // nothing when replayed: they are left out, and other bound keys stay.
    void macroCommandKeysAreNotRecorded_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("recording key") << int(Qt::Key_F12) << int(Qt::ShiftModifier) << false;
        // F12 appears both with and without Shift, as two different commands, so the modifiers
        // must be part of the comparison with the key table.
        QTest::newRow("replay key") << int(Qt::Key_F12) << 0 << false;
        QTest::newRow("load and replay key") << int(Qt::Key_M) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("find key") << int(Qt::Key_F3) << 0 << true;
        QTest::newRow("unbound key") << int(Qt::Key_F11) << 0 << true;
    }

    void macroCommandKeysAreNotRecorded()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, recorded);
        EditorHarness e;
        // The table has to be filled before the key is sent. The binding of F3 shows that a bound
        // key is left out only when its command is one of the macro commands.
        e.keys.table.shortcuts = {{"keymacroStartAct", "Shift+F12"}, {"keymacroRepeatAct", "F12"},
            {"keymacroLoadAct", "Ctrl+Shift+M"}, {"findnextAct", "F3"}};
        Recording recording;
        QTest::keyClick(e.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Recording::events().size(), recorded ? 1 : 0);
    }

    void nothingIsRecordedWhileNotRecording()
    {
        EditorHarness e;
        // No Recording object is used, as it would switch recording on. The shared list is emptied
        // by hand so that the count starts from 0.
        Recording::buffers()->keymacro()->Clear();
        QTest::keyClicks(e.get(), "ab");
        QCOMPARE(Recording::buffers()->keymacro()->Count(), 0);
    }

    void typedTextStaysOutOfTheDebugOutput()
    {
        EditorHarness e;
        Recording recording;
        debugLines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
        QTest::keyClicks(e.get(), "Jq");
        // The former handler is put back before the first check, because a failing check returns
        // from the test at once and would leave the collector installed.
        qInstallMessageHandler(previous);
        QCOMPARE(Recording::events().size(), 2);
        // Without this the loop below would pass on an empty list and prove nothing.
        QVERIFY(!debugLines.isEmpty());
        for (const QString& line : debugLines) {
            // Neither letter may appear anywhere in a line, so a debug message with a word such as
            // "request" would fail this test too.
            QVERIFY2(!line.contains('J') && !line.contains('q'), qPrintable(line));
        }
    }

    void columnModeKeepsAllButKeysPaintAndInputAway_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("passes");
        QTest::newRow("focus out is dropped") << int(QEvent::FocusOut) << false;
        QTest::newRow("leave is dropped") << int(QEvent::Leave) << false;
        QTest::newRow("focus in passes") << int(QEvent::FocusIn) << true;
        QTest::newRow("shortcut override passes") << int(QEvent::ShortcutOverride) << true;
        QTest::newRow("key press passes") << int(QEvent::KeyPress) << true;
        QTest::newRow("context menu is dropped") << int(QEvent::ContextMenu) << false;
        QTest::newRow("layout requests pass") << int(QEvent::LayoutRequest) << true;
        QTest::newRow("style changes pass") << int(QEvent::StyleChange) << true;
    }

    void editorInColumnModeCanBeDeletedLater()
    {
        EditorSettings settings;
        // The editor is created on the heap because deleteLater destroys it. The QPointer turns
        // null when that happens.
        QPointer<TextEdit> edit = new TextEdit(nullptr, nullptr);
        edit->SetColsMode(true);
        edit->deleteLater();
        // Deferred deletion is itself an event sent to the editor and so passes through the
        // filter. A column mode that dropped it would keep the editor alive for ever. The call
        // delivers it at once, without an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(edit.isNull(), "the deferred delete was kept away from the editor");
    }

    void columnModeKeepsAllButKeysPaintAndInputAway()
    {
        QFETCH(int, type);
        QFETCH(bool, passes);
        EditorSettings settings;
        ProbeEdit edit;
        edit.SetColsMode(true);
        // Qt casts an event to the class that belongs to its type, so focus and key events need
        // their own classes too. sendEvent does not take ownership, and the same object is sent
        // twice.
        std::unique_ptr<QEvent> event;
        const QEvent::Type eventType = QEvent::Type(type);
        if (eventType == QEvent::FocusIn || eventType == QEvent::FocusOut)
            event.reset(new QFocusEvent(eventType));
        else if (eventType == QEvent::KeyPress || eventType == QEvent::ShortcutOverride)
            event.reset(new QKeyEvent(eventType, Qt::Key_A, Qt::NoModifier, "a"));
        else if (eventType == QEvent::ContextMenu)
            // Qt reads a context-menu event as the full event class.
            event.reset(new QContextMenuEvent(QContextMenuEvent::Mouse, QPoint(1, 1)));
        else
            event.reset(new QEvent(eventType));
        edit.reached.clear();
        QApplication::sendEvent(&edit, event.get());
        QCOMPARE(edit.reached.contains(eventType), passes);
        // With column mode off, the same event must arrive in each row. This shows that the mode
        // was what held it back, and not the way the event was built.
        edit.SetColsMode(false);
        edit.reached.clear();
        QApplication::sendEvent(&edit, event.get());
        QVERIFY(edit.reached.contains(eventType));
    }

    void dragEventsReachTheDragHandlers()
    {
        EditorHarness e;
        QMimeData data;
        data.setText("dropped");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.get(), &enter);
        // A drag-enter event starts out ignored, so it is accepted only if a handler took it. Here
        // it is sent to the editor itself and not to its viewport.
        QVERIFY(enter.isAccepted());
    }
};

QTEST_MAIN(TestTextEditFilter)
#include "tst_texteditfilter.moc"

// The window's editing tools: the actions the enabling rule turns on, line
// tools into new tabs, the regular-expression replace, fold and jump, and
// key macros recorded, replayed, saved and loaded.

#include "app/macroreplay.h"
#include "common/editorfixture.h"
#include "common/fifoguard.h"
#include "common/invalidexpressions.h"
#include "common/mainwinfixture.h"
#include "core/editor/fixedpitchfont.h"
#include "core/editor/keymacro.h"
#include "core/editor/processbuffers.h"
#include "core/widgets/prompt.h"
#include "core/widgets/tabwidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>

Q_DECLARE_METATYPE(MacroEvent)

class TestMainWinTools : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

    static MacroEvent key(int code, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        MacroEvent e;
        e.SetReceiverName("textEdit");
        e.SetValue(0, text);
        e.SetValue(1, int(QEvent::KeyRelease));
        e.SetValue(2, int(modifiers));
        e.SetValue(3, code);
        e.SetValue(4, false);
        e.SetValue(5, 1);
        return e;
    }

    static void setMacro(const QList<MacroEvent>& events)
    {
        Keymacro* macro = ProcessBuffers::Instance()->keymacro();
        macro->Clear();
        for (const MacroEvent& e : events)
            macro->Append(e);
    }

    // A replay that runs a command goes on once the window has had its turn,
    // and after a line tool once its result tab is built on a thread, which
    // takes long on a loaded machine. The wait ends as soon as the replay
    // does; its bound only catches a replay that never ends.
    static bool replayEnded()
    {
        constexpr int NeverEnds = 300000;
        return QTest::qWaitFor([] { return !MacroReplay::AnyRunning(); }, NeverEnds);
    }

    static QProgressBar* progressBar(MainWin* win)
    {
        // The first permanent widget of the status bar.
        return win->statusBar()->findChildren<QProgressBar*>().value(0);
    }

    // Keys that each go to the editor on their own: a typed x, then End.
    // (Typed keys in a row would go in as one text, at once.)
    static QList<MacroEvent> separateKeys(int count)
    {
        QList<MacroEvent> events;
        for (int i = 0; i < count; ++i)
            events << (i % 2 ? key(Qt::Key_End, QString()) : key(Qt::Key_X, "x"));
        return events;
    }

    // Replays 20,000 keys into a new tab of win until the replay shows the
    // busy bar.
    static bool startLongReplay(MainWin* win)
    {
        tabWith(win, "|");
        win->EnableActions(true);
        setMacro(separateKeys(20000));
        QProgressBar* bar = progressBar(win);
        win->KeymacroRepeat();
        return bar && QTest::qWaitFor([bar] { return !bar->isHidden(); }, 10000);
    }

    // Runs a line tool (the test answers its dialogs) and waits for its
    // result tab, which opens once its document is built, after the
    // command has returned.
    static void runLineTool(MainWin* win, const QString& id)
    {
        trigger(win, id);
        QVERIFY(waitLoaded(win));
    }

    // One row per line tool that opens a result tab.
    static void lineToolRows()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("sort") << "sortAct";
        QTest::newRow("uniq") << "uniqAct";
        QTest::newRow("not contain") << "notcontainAct";
    }

    // Accepts the line tools' dialogs; NotContain is given the filter "x".
    static void acceptLineToolDialogs()
    {
        Prompt::setDialogResponder([](QDialog* dialog) {
            if (auto* input = dialog->findChild<QLineEdit*>("lineEdit"))
                input->setText("x");
            return int(QDialog::Accepted);
        });
    }

    // Runs Contain with the filter given to its dialog, until it has ended;
    // the messages it showed, as "title: text".
    static QStringList containMessages(MainWin* win, const QString& filter)
    {
        Prompt::setDialogResponder([filter](QDialog* dialog) {
            if (auto* input = dialog->findChild<QLineEdit*>("lineEdit"))
                input->setText(filter);
            return int(QDialog::Accepted);
        });
        QStringList shown;
        Prompt::setMessageResponder([&shown](const Prompt::Message& m) {
            shown << m.title + ": " + m.text;
            return QMessageBox::Ok;
        });
        trigger(win, "containAct");
        const bool ended = waitLoaded(win);
        Prompt::setMessageResponder(nullptr);
        return ended ? shown : QStringList{"still running"};
    }

    // Lines enough that building their document takes a while, each
    // different.
    static constexpr int ManyLines = 200000;
    static QString manyLines()
    {
        QString text;
        for (int i = ManyLines; i > 0; --i)
            text += QString::number(i) + QLatin1Char('\n');
        return text;
    }

private slots:
    void initTestCase()
    {
        appDir.write("tavrin.key",
            "[shortcuts]\ncloseAct=Ctrl+W\ncvtupperAct=Ctrl+Shift+U\nkeymacroRepeatAct=F12\n"
            "keymacroStartAct=Shift+F12\nkeymacroLoadAct=Ctrl+Shift+M\nsortAct=Ctrl+Shift+K\njumplineAct=Ctrl+J\n");
        loadTestSettings();
        // Column mode needs a fixed-pitch editor font.
        Settings::Instance()->font_text = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }

    void cleanup()
    {
        Prompt::setDialogResponder(nullptr);
        Prompt::setMessageResponder(nullptr);
        Prompt::setFileResponder(nullptr);
        ProcessBuffers::Instance()->macroRecording = false;
        ProcessBuffers::Instance()->keymacro()->Clear();
    }

    void toolActionsAreEnabledWithATab()
    {
        MainWin win;
        QStringList ids{"sortAct", "uniqAct", "ununiqAct", "onlyAct", "containAct",
            "notcontainAct", "alignAct", "regexpselectAct", "byreturnAct", "jumplineAct", "keymacroStartAct",
            "keymacroLoadAct"};
        // Column mode follows a fixed-pitch editor font, when there is one.
        if (fontIsFixedPitch(fixedPitchFont(Settings::Instance()->font_text)))
            ids << "colsmodeAct";
        for (const QString& id : ids)
            QVERIFY2(!win.Action(id)->isEnabled(), qPrintable(id));
        tabWith(&win, "a");
        win.EnableActions(true);
        for (const QString& id : ids)
            QVERIFY2(win.Action(id)->isEnabled(), qPrintable(id));
        QVERIFY(!win.Action("keymacroRepeatAct")->isEnabled());
        setMacro({key(Qt::Key_A, "a")});
        win.EnableActions(true);
        QVERIFY(win.Action("keymacroRepeatAct")->isEnabled());
        QVERIFY(win.Action("keymacroSaveAct")->isEnabled());
    }

    void columnModeActionSwitchesTheMode()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|ab\ncd");
        win.EnableActions(true);
        win.ColsModeChange();
        QVERIFY(editor->IsColsMode());
        // Column mode turns the line tools off, but not itself.
        QVERIFY(!win.Action("sortAct")->isEnabled());
        QTest::keyClick(editor, Qt::Key_X);
        QCOMPARE(editor->toPlainText(), QString("xab\nxcd"));
        win.ColsModeChange();
        QVERIFY(!editor->IsColsMode());
        QVERIFY(win.Action("sortAct")->isEnabled());
    }

    void sortOpensAModifiedTabBesideItsSource()
    {
        TestFiles files;
        const QString path = files.make("data.txt", "b\r\n\x82\xa0\r\na");
        MainWin win;
        QVERIFY(openAndWait(&win, path));
        TextEdit* source = win.GetCurrentTextEdit();
        QCOMPARE(source->GetEncoding(), (TextFormat{Codeset::ShiftJis, LineBreak::CRLF}));
        win.EnableActions(true);
        Prompt::setDialogResponder([](QDialog*) { return int(QDialog::Accepted); });
        QSignalSpy switched(win.GetTabWidget(), SIGNAL(currentChanged(int)));
        runLineTool(&win, "sortAct");
        QCOMPARE(win.GetTabCount(), 2);
        TextEdit* result = win.GetCurrentTextEdit();
        QCOMPARE(result->toPlainText(), QString::fromUtf8("a\nb\nあ\n"));
        QCOMPARE(result->GetFileName(), files.file("data.Sort.txt"));
        QVERIFY(result->IsModified());
        QCOMPARE(win.GetTabWidget()->tabText(1), QString::fromUtf8("＊data.Sort.txt"));
        QVERIFY(win.windowTitle().contains(QString::fromUtf8("[＊") + files.file("data.Sort.txt")));
        // The result is saved as its source was.
        QCOMPARE(result->GetEncoding(), (TextFormat{Codeset::ShiftJis, LineBreak::CRLF}));
        QCOMPARE(source->toPlainText(), QString::fromUtf8("b\nあ\na"));
        // Naming the result looked at no other tab.
        QCOMPARE(switched.count(), 1);
        // Its document is the editor's own: typing goes in and undoes.
        result->moveCursor(QTextCursor::Start);
        QTest::keyClick(result, Qt::Key_X);
        QCOMPARE(result->toPlainText(), QString::fromUtf8("xa\nb\nあ\n"));
        result->Undo();
        QCOMPARE(result->toPlainText(), QString::fromUtf8("a\nb\nあ\n"));

        // Sorting the result again numbers the new one.
        runLineTool(&win, "sortAct");
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), files.file("data.Sort.2.txt"));
    }

    // Each result of the same source is a tab of its own path, so saving
    // one never overwrites another or a file already there.
    void resultsOfOneSourceTakeNamesOfTheirOwn()
    {
        TestFiles files;
        const QString path = files.make("rep.txt", "b\na\n");
        files.make("rep.Sort.2.txt", "kept\n");
        MainWin win;
        QVERIFY(openAndWait(&win, path));
        win.EnableActions(true);
        Prompt::setDialogResponder([](QDialog*) { return int(QDialog::Accepted); });
        QStringList names;
        for (int run = 0; run < 2; ++run) {
            win.SetCurrentTab(0);
            runLineTool(&win, "sortAct");
            names << win.GetCurrentTextEdit()->GetFileName();
        }
        QCOMPARE(names, QStringList({files.file("rep.Sort.txt"), files.file("rep.Sort.3.txt")}));
        QCOMPARE(win.GetTabWidget()->tabText(win.GetTabWidget()->currentIndex()), QString::fromUtf8("＊rep.Sort.3.txt"));
    }

    // The result's document is built while the window goes on: timers fire
    // between the command and its result tab, which then opens in its turn.
    void theWindowRunsWhileTheResultIsBuilt_data()
    {
        lineToolRows();
    }
    void theWindowRunsWhileTheResultIsBuilt()
    {
        QFETCH(QString, command);
        MainWin win;
        win.show();
        tabWith(&win, manyLines());
        win.EnableActions(true);
        acceptLineToolDialogs();
        bool filled = false;
        int ticksBeforeFilled = 0;
        QTimer ticker;
        ticker.setInterval(1);
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (!filled)
                ++ticksBeforeFilled;
        });
        connect(&win, &MainWin::FinishedLoading, this, [&filled] { filled = true; });
        ticker.start();
        trigger(&win, command);
        QVERIFY(!filled);
        QCOMPARE(win.GetTabCount(), 1);
        QVERIFY(!win.IsLoadFinished());
        QVERIFY(QApplication::overrideCursor());
        QVERIFY(waitLoaded(&win));
        QVERIFY(filled);
        QVERIFY(ticksBeforeFilled > 0);
        QCOMPARE(win.GetTabCount(), 2);
        // Every line differs from the others and lacks the filter.
        QCOMPARE(win.GetCurrentTextEdit()->blockCount(), ManyLines + 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A window closed while a result's document is still being built gives
    // back the run's wait cursor.
    void closingTheWindowWhileTheResultIsBuilt()
    {
        QPointer<MainWin> win = new MainWin;
        win->show();
        tabWith(win, manyLines())->SetModified(false);
        win->EnableActions(true);
        Prompt::setDialogResponder([](QDialog*) { return int(QDialog::Accepted); });
        trigger(win, "sortAct");
        QVERIFY(QApplication::overrideCursor());
        win->close();
        QTRY_VERIFY(win.isNull());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Filling the result tab takes most of a large run: the wait cursor
    // stays until the tab is ready.
    void busyUntilTheResultTabIsReady_data()
    {
        lineToolRows();
    }
    void busyUntilTheResultTabIsReady()
    {
        QFETCH(QString, command);
        MainWin win;
        tabWith(&win, "b\na\na\n");
        win.EnableActions(true);
        Prompt::setDialogResponder([](QDialog*) { return int(QDialog::Accepted); });
        QVERIFY(!QApplication::overrideCursor());
        bool busyWhileFilled = false;
        connect(&win, &MainWin::FinishedLoading, this,
            [&busyWhileFilled] { busyWhileFilled = QApplication::overrideCursor() != nullptr; });
        runLineTool(&win, command);
        QCOMPARE(win.GetTabCount(), 2);
        QVERIFY(busyWhileFilled);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A result holds its source's characters as they are saved: no-break
    // spaces and line separators inside a line stay what they are.
    void resultsKeepTheSourceCharacters_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("result");
        const QString nbsp(QChar(0x00A0));
        const QString separator(QChar(QChar::LineSeparator));
        QTest::newRow("sort") << "sortAct" << "b" + nbsp + "x\na\n" << "a\nb" + nbsp + "x\n";
        QTest::newRow("uniq") << "uniqAct" << "a" + nbsp + "\na" + nbsp + "\nb\n" << "a" + nbsp + "\nb\n";
        QTest::newRow("not contain") << "notcontainAct" << "a" + separator + "b\nx\n" << "a" + separator + "b\n";
    }
    void resultsKeepTheSourceCharacters()
    {
        QFETCH(QString, command);
        QFETCH(QString, source);
        QFETCH(QString, result);
        MainWin win;
        tabWith(&win, source);
        win.EnableActions(true);
        acceptLineToolDialogs();
        runLineTool(&win, command);
        QCOMPARE(win.GetTabCount(), 2);
        QCOMPARE(win.GetCurrentTextEdit()->DocumentText(), result);
    }

    void keyMessagesStopTheRun()
    {
        MainWin win;
        tabWith(&win, "a\tb\nc");
        win.EnableActions(true);
        Settings::Instance()->uniq_uniq_len1 = 1;
        QStringList shown;
        Prompt::setDialogResponder([](QDialog*) { return int(QDialog::Accepted); });
        Prompt::setMessageResponder([&shown](const Prompt::Message& m) {
            shown << m.title + ": " + m.text;
            return QMessageBox::Ok;
        });
        trigger(&win, "onlyAct");
        Settings::Instance()->uniq_uniq_len1 = 0;
        QCOMPARE(shown, QStringList{QString::fromUtf8("Uniq: TABコードが含まれていると、正しく比較できません。")});
        QCOMPARE(win.GetTabCount(), 1);
    }

    void containAsksForTheFilter()
    {
        MainWin win;
        tabWith(&win, "#a\nb\n#c\n");
        win.EnableActions(true);
        QString title;
        Prompt::setDialogResponder([&title](QDialog* dialog) {
            auto* input = dialog->findChild<QLineEdit*>("lineEdit");
            if (!input)
                return int(QDialog::Rejected);
            title = dialog->windowTitle();
            input->setText("^#");
            return int(QDialog::Accepted);
        });
        runLineTool(&win, "notcontainAct");
        QCOMPARE(title, QString::fromUtf8("文字列を含まない場合を抽出"));
        QCOMPARE(win.GetCurrentTextEdit()->toPlainText(), QString("b\n"));
        // An unnamed source gives an unnamed result.
        QVERIFY(win.GetCurrentTextEdit()->GetFileName().isEmpty());
    }

    // The filter runs on its own thread: the command returns at once, the
    // window shows its progress, and Escape stops it without a result.
    void escapeStopsAFilter()
    {
        MainWin win;
        TextEdit* source = tabWith(&win, manyLines());
        win.EnableActions(true);
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        acceptLineToolDialogs();
        trigger(&win, "notcontainAct");
        QVERIFY(!win.IsLoadFinished());
        QVERIFY(!progressBar(&win)->isHidden());
        QTest::keyClick(&win, Qt::Key_Escape);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(win.statusBar()->currentMessage(), QString::fromUtf8("抽出を中止しました"));
        QVERIFY(progressBar(&win)->isHidden());
        QCOMPARE(source->DocumentText(), manyLines());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A runaway expression gives a message instead of minutes of work.
    void runawayFilterIsReported()
    {
        MainWin win;
        tabWith(&win, "a\n" + QString(100000, 'a') + "!\n");
        win.EnableActions(true);
        const QStringList shown = containMessages(&win, "(a+)+$");
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(QString::fromUtf8("Contain: 検索式の照合が複雑になりすぎた")),
            qPrintable(shown.first()));
        QCOMPARE(win.GetTabCount(), 1);
    }

    void invalidFilterIsSaidSo_data()
    {
        InvalidExpressions::addTable();
    }

    // No result tab: a box says why, as for the filter's other failures.
    void invalidFilterIsSaidSo()
    {
        QFETCH(QString, expression);
        QFETCH(QString, said);
        MainWin win;
        TextEdit* editor = tabWith(&win, "(a ab b\n,x\n");
        win.EnableActions(true);
        QCOMPARE(containMessages(&win, expression), QStringList{"Contain: " + said});
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(editor->toPlainText(), QString("(a ab b\n,x\n"));
    }

    void invalidRegexpReplaceIsSaidSo_data()
    {
        InvalidExpressions::addTable();
    }

    // Said in the status bar, as the find and replace commands say it;
    // the text stays.
    void invalidRegexpReplaceIsSaidSo()
    {
        QFETCH(QString, expression);
        QFETCH(QString, said);
        MainWin win;
        TextEdit* editor = tabWith(&win, "(a ab b\n,x|");
        win.EnableActions(true);
        Prompt::setDialogResponder([expression](QDialog* dialog) {
            dialog->findChild<QComboBox*>("cb_name")->setEditText("bad");
            dialog->findChild<QLineEdit*>("le_before")->setText(expression);
            dialog->findChild<QLineEdit*>("le_after")->setText("X");
            return int(QDialog::Accepted);
        });
        trigger(&win, "regexpselectAct");
        QFile::remove(appDir.path() + "pattern.ini");
        QCOMPARE(win.statusBar()->currentMessage(), said);
        QCOMPARE(markedText(editor), QString("(a ab b\n,x|"));
        QVERIFY(!editor->document()->isUndoAvailable());
    }

    void regexpReplaceIsOneUndoStep()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "x<b>y\n<i>|");
        win.EnableActions(true);
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QComboBox*>("cb_name")->setEditText("tag");
            dialog->findChild<QLineEdit*>("le_before")->setText("<(\\w+)>");
            dialog->findChild<QLineEdit*>("le_after")->setText("[$1]");
            return int(QDialog::Accepted);
        });
        trigger(&win, "regexpselectAct");
        QCOMPARE(markedText(editor), QString("x[b]y\n[i]|"));
        QSettings ini(appDir.path() + "pattern.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("Pattern/history").toStringList(), QStringList{"tag/;/<(\\w+)>/;/[$1]"});
        QCOMPARE(ini.value("Pattern/before").toString(), QString("<(\\w+)>"));
        editor->Undo();
        QCOMPARE(editor->toPlainText(), QString("x<b>y\n<i>"));
    }

    // The replacements before the cursor move it along: the status bar says
    // where it stands then.
    void regexpReplaceMovesTheStatusBar()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "ab\naa|");
        win.EnableActions(true);
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QComboBox*>("cb_name")->setEditText("double");
            dialog->findChild<QLineEdit*>("le_before")->setText("a");
            dialog->findChild<QLineEdit*>("le_after")->setText("aa");
            return int(QDialog::Accepted);
        });
        trigger(&win, "regexpselectAct");
        QFile::remove(appDir.path() + "pattern.ini");
        QCOMPARE(markedText(editor), QString("aab\naaaa|"));
        const QStringList labels = statusTexts(&win);
        QVERIFY2(labels.contains("行：2") && labels.contains("桁：5"), qPrintable(labels.join('|')));
    }

    // The presets file as a FIFO: the dialog opens without presets and
    // does not wait for a writer.
    void regexpReplaceWithAFifoPresetsFile()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "abc");
        win.EnableActions(true);
        QFile::remove(appDir.path() + "pattern.ini");
        FifoGuard fifo(appDir.path() + "pattern.ini", "[Pattern]\nname=preset\n");
        QVERIFY(fifo.made());
        QString shownName = "none";
        Prompt::setDialogResponder([&shownName](QDialog* dialog) {
            shownName = dialog->findChild<QComboBox*>("cb_name")->currentText();
            return int(QDialog::Rejected);
        });
        trigger(&win, "regexpselectAct");
        QVERIFY(!fifo.finish());
        QCOMPARE(shownName, QString());
        QCOMPARE(editor->toPlainText(), QString("abc"));
        QFile::remove(appDir.path() + "pattern.ini");
    }

    void regexpReplaceNeedsANameAndAPattern()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "abc");
        win.EnableActions(true);
        QFile::remove(appDir.path() + "pattern.ini");
        Prompt::setDialogResponder([](QDialog* dialog) {
            dialog->findChild<QComboBox*>("cb_name")->setEditText("");
            dialog->findChild<QLineEdit*>("le_before")->setText("b");
            return int(QDialog::Accepted);
        });
        trigger(&win, "regexpselectAct");
        QCOMPARE(editor->toPlainText(), QString("abc"));
        QVERIFY(!QFile::exists(appDir.path() + "pattern.ini"));
    }

    void readOnlyDocumentsAreNotReplacedOrFolded()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "abc abc");
        editor->SetFileAttribute(1);
        win.EnableActions(true);
        int asked = 0;
        Prompt::setDialogResponder([&asked](QDialog*) {
            ++asked;
            return int(QDialog::Accepted);
        });
        win.Action("regexpselectAct")->trigger();
        win.Action("byreturnAct")->trigger();
        QCOMPARE(asked, 0);
        QCOMPARE(editor->toPlainText(), QString("abc abc"));
    }

    void foldKeepsTheColumnForNextTime()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "aaaa bbbb cccc");
        win.EnableActions(true);
        QString preset;
        Prompt::setDialogResponder([&preset](QDialog* dialog) {
            QLineEdit* edit = dialog->findChild<QLineEdit*>("lineEdit");
            preset = dialog->windowTitle() + "/" + edit->text();
            edit->setText("5");
            return int(QDialog::Accepted);
        });
        trigger(&win, "byreturnAct");
        QCOMPARE(preset, QString::fromUtf8("折り返し/78"));
        QVERIFY(editor->blockCount() > 1);
        QCOMPARE(Settings::Instance()->byreturn, 5);
        Settings::Instance()->byreturn = 78;
    }

    void jumpLineKeepsTheColumn()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "abc\nde|f\nghij");
        win.EnableActions(true);
        QString preset;
        Prompt::setDialogResponder([&preset](QDialog* dialog) {
            QLineEdit* edit = dialog->findChild<QLineEdit*>("lineEdit");
            preset = dialog->windowTitle() + "/" + edit->text();
            edit->setText("3");
            return int(QDialog::Accepted);
        });
        trigger(&win, "jumplineAct");
        QCOMPARE(preset, QString("Jump Line/2"));
        QCOMPARE(markedText(editor), QString("abc\ndef\ngh|ij"));
    }

    void recordAndReplayTyping()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|");
        win.EnableActions(true);
        trigger(&win, "keymacroStartAct");
        QVERIFY(ProcessBuffers::Instance()->macroRecording);
        QTest::keyClick(editor, Qt::Key_A);
        QTest::keyClick(editor, Qt::Key_B);
        QTest::keyClick(editor, Qt::Key_Left);
        QString question;
        Prompt::setMessageResponder([&question](const Prompt::Message& m) {
            question = m.text;
            return QMessageBox::No;
        });
        trigger(&win, "keymacroStartAct");
        QVERIFY(!ProcessBuffers::Instance()->macroRecording);
        QVERIFY(question.startsWith(QString::fromUtf8("キー操作記録終了しました。\n[ F12 ] でキーマクロを実行できます。")));
        QCOMPARE(ProcessBuffers::Instance()->keymacro()->Count(), 3);
        TextEdit* other = tabWith(&win, "x|y");
        trigger(&win, "keymacroRepeatAct");
        // The replay goes on in slices of time: a slow machine ends it later.
        QTRY_COMPARE(markedText(other), QString("xa|by"));
        QCOMPARE(editor->toPlainText(), QString("ab"));
    }

    // Recording a key never changes what the key does: a command's key runs
    // its command while it is recorded, and the recording key ends the
    // recording. The keys are pressed, as the user presses them.
    void keysKeepTheirCommandsWhileRecorded()
    {
        MainWin win;
        win.show();
        win.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        TextEdit* editor = tabWith(&win, "abc\nde|f\nghij");
        win.EnableActions(true);
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_F12, Qt::ShiftModifier);
        QVERIFY(ProcessBuffers::Instance()->macroRecording);
        int jumps = 0;
        Prompt::setDialogResponder([&jumps](QDialog* dialog) {
            ++jumps;
            dialog->findChild<QLineEdit*>("lineEdit")->setText("3");
            return int(QDialog::Accepted);
        });
        QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(jumps, 1);
        QCOMPARE(markedText(editor), QString("abc\ndef\ngh|ij"));
        QTest::keyClick(editor, Qt::Key_X);
        int questions = 0;
        Prompt::setMessageResponder([&questions](const Prompt::Message&) {
            ++questions;
            return QMessageBox::No;
        });
        QTest::keyClick(editor, Qt::Key_F12, Qt::ShiftModifier);
        QVERIFY(!ProcessBuffers::Instance()->macroRecording);
        QCOMPARE(questions, 1);
        QCOMPARE(markedText(editor), QString("abc\ndef\nghx|ij"));
        QCOMPARE(ProcessBuffers::Instance()->keymacro()->Count(), 2);
        // Replayed, the recorded Ctrl+J opens its dialog again.
        TextEdit* other = tabWith(&win, "1\n2\n3|");
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QTest::keyClick(other, Qt::Key_F12);
        QVERIFY(replayEnded());
        QCOMPARE(jumps, 2);
        QCOMPARE(markedText(other), QString("1\n2\n3x|"));
    }

    // Typed keys replay as they were typed, in every editing state: the
    // same keys typed into a twin of the document give the same text.
    void replayedTypingMatchesTyping_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<int>("reshapeColumn");  // 0: no reshaping while typing
        QTest::newRow("into a line") << "ab|cd" << "xyz" << false << 0;
        QTest::newRow("over a selection") << "a[bc]d" << "xy" << false << 0;
        QTest::newRow("overwriting") << "|abcd" << "xy" << true << 0;
        QTest::newRow("reshaped while typing") << "|" << "abcdefghijklm" << false << 5;
        QTest::newRow("with a Tab and a line break") << "|" << "ab\tc\rde" << false << 0;
    }

    void replayedTypingMatchesTyping()
    {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(bool, overwrite);
        QFETCH(int, reshapeColumn);
        Settings* s = Settings::Instance();
        const bool autoFormat = s->autoFormat;
        const int byretcolum = s->byretcolum;
        s->autoFormat = reshapeColumn > 0;
        s->byretcolum = reshapeColumn;
        MainWin win;
        TextEdit* typedInto = tabWith(&win, start);
        typedInto->setOverwriteMode(overwrite);
        QList<MacroEvent> events;
        for (const QChar c : typed) {
            const int code = c == '\t' ? Qt::Key_Tab : c == '\r' ? Qt::Key_Return : QKeySequence(QString(c)).operator[](0);
            QTest::keyClick(typedInto, Qt::Key(code), Qt::NoModifier);
            events << key(code, QString(c));
        }
        TextEdit* replayedInto = tabWith(&win, start);
        replayedInto->setOverwriteMode(overwrite);
        win.EnableActions(true);
        setMacro(events);
        win.KeymacroRepeat();
        const bool ended = replayEnded();
        s->autoFormat = autoFormat;
        s->byretcolum = byretcolum;
        QVERIFY(ended);
        QVERIFY(typedInto->toPlainText() != QString(start).remove('|').remove('[').remove(']'));
        QCOMPARE(markedText(replayedInto), markedText(typedInto));
    }

    void replayRunsBoundCommandsOnlyWhenEnabled()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|abc");
        win.EnableActions(true);
        setMacro({key(Qt::Key_U, "", Qt::ControlModifier | Qt::ShiftModifier)});
        win.Action("cvtupperAct")->setEnabled(false);
        win.KeymacroRepeat();
        QCOMPARE(editor->toPlainText(), QString("abc"));
        win.Action("cvtupperAct")->setEnabled(true);
        win.KeymacroRepeat();
        QCOMPARE(editor->toPlainText(), QString("ABC"));
    }

    void replaySurvivesAClosedTab()
    {
        // Closing the last tab closes the window, which then goes.
        QPointer<MainWin> win = new MainWin;
        TextEdit* first = tabWith(win, "|");
        first->SetModified(false);
        tabWith(win, "|")->SetModified(false);
        win->EnableActions(true);
        // Both tabs close; the key after them finds no editor and ends the
        // replay.
        setMacro({key(Qt::Key_W, "", Qt::ControlModifier), key(Qt::Key_W, "", Qt::ControlModifier),
            key(Qt::Key_Z, "z")});
        win->KeymacroRepeat();
        QVERIFY(replayEnded());
        QVERIFY(!win || win->GetTabCount() == 0);
        QTRY_VERIFY(win.isNull());
    }

    void saveAndLoadAMacroFile()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|");
        win.EnableActions(true);
        setMacro({key(Qt::Key_Q, "q")});
        win.EnableActions(true);
        const QString path = appDir.path() + "macro/q.twice.mac";
        Prompt::setFileResponder([path](const Prompt::FileRequest&) { return QStringList{path}; });
        trigger(&win, "keymacroSaveAct");
        QVERIFY(QFile::exists(path));
        // The saved file shows in the menu by its name up to the first dot.
        QStringList entries;
        for (QAction* a : win.Menu("keymacroMenu")->actions())
            entries << a->text();
        QVERIFY2(entries.contains("q"), qPrintable(entries.join(',')));
        ProcessBuffers::Instance()->keymacro()->Clear();
        trigger(&win, "keymacroLoadAct");
        QCOMPARE(editor->toPlainText(), QString("q"));
        QCOMPARE(Settings::Instance()->macro_list.value(0), path);
    }

    // The window's save asks before it replaces a macro file the user made
    // read-only; No leaves it and shows nothing more.
    void aReadOnlyMacroFileIsAskedAbout()
    {
        MainWin win;
        tabWith(&win, "|");
        win.EnableActions(true);
        setMacro({key(Qt::Key_Q, "q")});
        win.EnableActions(true);
        appDir.write("macro/kept.mac", "earlier");
        const QString path = appDir.path() + "macro/kept.mac";
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        Prompt::setFileResponder([path](const Prompt::FileRequest&) { return QStringList{path}; });
        QList<Prompt::Message> shown;
        Prompt::setMessageResponder([&shown](const Prompt::Message& m) {
            shown << m;
            return QMessageBox::No;
        });
        trigger(&win, "keymacroSaveAct");
        Prompt::setMessageResponder(nullptr);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(int(shown.first().kind), int(Prompt::Question));
        QVERIFY2(shown.first().text.contains(QString::fromUtf8("読み取り専用")), qPrintable(shown.first().text));
        QCOMPARE(readFile(path), QByteArray("earlier"));
    }

    void damagedMacroFileIsNotReplayed()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|");
        win.EnableActions(true);
        appDir.write("macro/bad.mac", "this is no macro");
        const QString path = appDir.path() + "macro/bad.mac";
        Prompt::setFileResponder([path](const Prompt::FileRequest&) { return QStringList{path}; });
        QStringList shown;
        Prompt::setMessageResponder([&shown](const Prompt::Message& m) {
            shown << m.text;
            return QMessageBox::Ok;
        });
        trigger(&win, "keymacroLoadAct");
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains(QString::fromUtf8("壊れています")));
        QCOMPARE(editor->toPlainText(), QString());
    }

    // A macro file's name shows in the menu as it stands.
    void macroFileNameWithAmpersandShows()
    {
        MainWin win;
        appDir.write("macro/R&D.mac", "x");
        win.MakeKeymacroMenu();
        QStringList entries;
        for (QAction* a : win.Menu("keymacroMenu")->actions()) {
            if (a->toolTip().endsWith(QLatin1String("/R&D.mac")))
                entries << a->text();
        }
        QCOMPARE(entries, QStringList{QStringLiteral("R&&D")});
    }

    // A 19-byte file: one record that claims a string list of 0x10000000
    // items. Chosen from the menu, it is refused each time it is chosen.
    void hostileMacroFileFromTheMenuIsRefused()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|");
        win.EnableActions(true);
        appDir.write("macro/hostile.mac", QByteArray::fromHex("00000001" "78" "00000001" "00" "0000000b" "00" "10000000"));
        win.MakeKeymacroMenu();
        QAction* entry = nullptr;
        for (QAction* a : win.Menu("keymacroMenu")->actions()) {
            if (a->text() == QLatin1String("hostile"))
                entry = a;
        }
        QVERIFY(entry);
        const QString tip = entry->toolTip();
        QStringList shown;
        Prompt::setMessageResponder([&shown](const Prompt::Message& m) {
            shown << m.text;
            return QMessageBox::Ok;
        });
        entry->trigger();
        // The menu is rebuilt after each load; its new entry is refused again.
        for (QAction* a : win.Menu("keymacroMenu")->actions()) {
            if (a->toolTip() == tip)
                a->trigger();
        }
        QCOMPARE(shown.size(), 2);
        for (const QString& text : shown)
            QVERIFY2(text.contains(QString::fromUtf8("壊れています")) && text.contains("hostile.mac"), qPrintable(text));
        QCOMPARE(editor->toPlainText(), QString());
    }

    // The release of the key that started the recording comes to the editor
    // first; replayed, it would start the recording (or the replay) again.
    void recordedMacroDoesNotStartItself()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|");
        win.EnableActions(true);
        trigger(&win, "keymacroStartAct");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F12, Qt::ShiftModifier);
        QApplication::sendEvent(editor, &release);
        QTest::keyClicks(editor, "ab");
        Prompt::setMessageResponder([](const Prompt::Message&) { return QMessageBox::No; });
        trigger(&win, "keymacroStartAct");
        QCOMPARE(ProcessBuffers::Instance()->keymacro()->Count(), 2);
        trigger(&win, "keymacroRepeatAct");
        QVERIFY(replayEnded());
        QCOMPARE(editor->toPlainText(), QString("abab"));
        QVERIFY(!ProcessBuffers::Instance()->macroRecording);
    }

    // Whatever a macro file holds, a replay passes over the keys of the
    // macro commands wherever they stand.
    void replayPassesOverTheMacroCommands_data()
    {
        QTest::addColumn<QList<MacroEvent>>("events");
        const MacroEvent a = key(Qt::Key_A, "a");
        const MacroEvent b = key(Qt::Key_B, "b");
        const MacroEvent repeat = key(Qt::Key_F12, "");
        const MacroEvent start = key(Qt::Key_F12, "", Qt::ShiftModifier);
        const MacroEvent load = key(Qt::Key_M, "", Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("replay key first") << QList<MacroEvent>{repeat, a, b};
        QTest::newRow("replay key between") << QList<MacroEvent>{a, repeat, b};
        QTest::newRow("recording key first") << QList<MacroEvent>{start, a, b};
        QTest::newRow("load key between") << QList<MacroEvent>{a, load, b};
    }

    void replayPassesOverTheMacroCommands()
    {
        QFETCH(QList<MacroEvent>, events);
        MainWin win;
        TextEdit* editor = tabWith(&win, "|");
        win.EnableActions(true);
        int asked = 0;
        Prompt::setFileResponder([&asked](const Prompt::FileRequest&) {
            ++asked;
            return QStringList();
        });
        setMacro(events);
        win.EnableActions(true);
        win.KeymacroRepeat();
        QVERIFY(replayEnded());
        QCOMPARE(editor->toPlainText(), QString("ab"));
        QVERIFY(!ProcessBuffers::Instance()->macroRecording);
        QCOMPARE(asked, 0);
        QCOMPARE(ProcessBuffers::Instance()->keymacro()->Count(), events.size());
    }

    void noReplayOrRecordingStartsWhileAReplayRuns()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|");
        win.EnableActions(true);
        // The command lets the window have its turn before the keys.
        setMacro({key(Qt::Key_U, "", Qt::ControlModifier | Qt::ShiftModifier), key(Qt::Key_X, "x"),
            key(Qt::Key_Y, "y")});
        bool midway = false;
        QTimer::singleShot(0, &win, [&win, &midway] {
            midway = MacroReplay::AnyRunning();
            win.KeymacroRepeat();
            win.KeymacroStart();
        });
        win.KeymacroRepeat();
        QVERIFY(replayEnded());
        QVERIFY(midway);
        QCOMPARE(editor->toPlainText(), QString("xy"));
        QVERIFY(!ProcessBuffers::Instance()->macroRecording);
    }

    // A long replay leaves the window its turns: it shows its progress, and
    // Escape ends the replay at once.
    void escapeEndsALongReplay()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|");
        win.EnableActions(true);
        const int all = 20000;
        setMacro(separateKeys(all));
        QProgressBar* bar = progressBar(&win);
        QVERIFY(bar);
        win.KeymacroRepeat();
        QVERIFY(QTest::qWaitFor([bar] { return !bar->isHidden(); }, 10000));
        QVERIFY(MacroReplay::AnyRunning());
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!MacroReplay::AnyRunning());
        const int typed = editor->toPlainText().size();
        QVERIFY2(typed > 0 && typed < all, qPrintable(QString::number(typed)));
        QVERIFY(bar->isHidden());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(win.statusBar()->currentMessage(), QString::fromUtf8("キーマクロの実行を中止しました"));
        QTest::qWait(100);
        QCOMPARE(editor->toPlainText().size(), typed);
    }

    // Closed during a long replay, the window leaves its busy state: the
    // wait cursor does not outlive it.
    void closingTheWindowEndsALongReplay()
    {
        QPointer<MainWin> win = new MainWin;
        win->show();
        QVERIFY(startLongReplay(win));
        QVERIFY(QApplication::overrideCursor());
        // The typed text is thrown away.
        Prompt::setMessageResponder([](const Prompt::Message&) { return QMessageBox::No; });
        win->close();
        QVERIFY(!MacroReplay::AnyRunning());
        QVERIFY(!QApplication::overrideCursor());
        QTRY_VERIFY(win.isNull());
    }

    // A line tool opens its result tab once the text is built, after the
    // command returned: the keys replayed after it go into the result, never
    // into the source.
    void replayedKeysAfterALineToolGoIntoItsResult_data()
    {
        QTest::addColumn<bool>("many");
        QTest::newRow("a few lines") << false;
        QTest::newRow("many lines") << true;
    }

    void replayedKeysAfterALineToolGoIntoItsResult()
    {
        QFETCH(bool, many);
        MainWin win;
        const QString text = many ? manyLines() : QStringLiteral("3\n2\n1\n");
        TextEdit* source = tabWith(&win, "|" + text);
        win.EnableActions(true);
        Prompt::setDialogResponder([](QDialog*) { return int(QDialog::Accepted); });
        setMacro({key(Qt::Key_K, "", Qt::ControlModifier | Qt::ShiftModifier), key(Qt::Key_X, "x")});
        win.KeymacroRepeat();
        QVERIFY(replayEnded());
        QCOMPARE(win.GetTabCount(), 2);
        QCOMPARE(source->toPlainText(), text);
        QVERIFY(win.GetCurrentTextEdit()->toPlainText().startsWith(QStringLiteral("x1\n")));
    }

    // Destroyed without being closed first, the window ends a running
    // replay while its parts are still there.
    void destroyingTheWindowEndsALongReplay()
    {
        auto* win = new MainWin;
        win->show();
        QVERIFY(startLongReplay(win));
        delete win;
        QVERIFY(!MacroReplay::AnyRunning());
        QVERIFY(!QApplication::overrideCursor());
    }

    // While a replay runs, the user's keys in its window are dropped: they
    // never mix with the replayed ones.
    void userKeysDoNotMixWithAReplay()
    {
        MainWin win;
        TextEdit* editor = tabWith(&win, "|");
        win.EnableActions(true);
        setMacro({key(Qt::Key_U, "", Qt::ControlModifier | Qt::ShiftModifier), key(Qt::Key_X, "x"),
            key(Qt::Key_Y, "y")});
        QTimer::singleShot(0, &win, [editor] { QTest::keyClick(editor, Qt::Key_Q); });
        win.KeymacroRepeat();
        QVERIFY(replayEnded());
        QCOMPARE(editor->toPlainText(), QString("xy"));
    }
};

QTEST_MAIN(TestMainWinTools)
#include "tst_mainwintools.moc"

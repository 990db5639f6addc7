// The script API against hosts of the test's own, without a main window:
// what each call asks of the window, and the API's way through several
// windows (a file open in another window, a tab that moved, a window that
// goes).

#include "common/testenv.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "scripting/scripthost.h"
#include "scripting/scriptinterface.h"

#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QScriptEngine>
#include <QTimer>
#include <QtTest>

using Result = ScriptInterface::RunResult;

namespace {

// The program's windows, oldest first: a window joins when it is made and
// leaves when it is destroyed, as the editor's windows do.
QList<ScriptHost*> windows;

// A window with tabs of plain editors that records what it is asked.
class FakeHost : public QMainWindow, public ScriptHost
{
public:
    // Appending keeps the list in order of age, so the newest window is its last entry.
    FakeHost() { windows << this; }
    // This body runs before QMainWindow's destructor deletes the child editors, so the list no
    // longer names the window while its tabs are going.
    ~FakeHost() override { windows.removeOne(this); }

    // One formatted entry per recorded operation, in the order they came. Queries leave no entry,
    // and neither does ScriptSetCurrentTab, whose effect a test reads from current.
    QStringList calls;
    QList<TextEdit*> tabs;
    // An index into tabs, or -1 while there are none; tabs.value() then gives a null editor
    // instead of failing.
    int current = -1;
    QStringList keywords = {"k1", "k2", "k3", "rep"};

    // The new tab becomes the current one, so a test that wants an earlier tab in front must set
    // current back. The window is the editor's parent and deletes it, unless the editor is given
    // another parent first.
    TextEdit* addTab(const QString& text, const QString& fileName = QString())
    {
        auto* editor = new TextEdit(nullptr, this);
        editor->setPlainText(text);
        editor->SetFileName(fileName);
        tabs << editor;
        current = tabs.size() - 1;
        return editor;
    }

    QMainWindow* ScriptWindow() override { return this; }
    TextEdit* ScriptEditor() const override { return tabs.value(current); }
    int ScriptBottomBarsHeight() const override { return 0; }
    int ScriptTabCount() const override { return tabs.size(); }
    TextEdit* ScriptTabEditor(int index) const override { return tabs.value(index); }
    int ScriptCurrentTab() const override { return current; }
    void ScriptSetCurrentTab(int index) override { current = index; }
    // The index must be that of an existing tab, since takeAt does not check it in the way value()
    // does. The pointer leaves the list before the editor is deleted. The last remaining tab
    // becomes current, and closing the only tab gives 0 - 1 = -1.
    void ScriptCloseTab(int index) override
    {
        calls << QString("CloseTab %1").arg(index);
        delete tabs.takeAt(index);
        current = tabs.size() - 1;
    }
    // Closes nothing and answers false, so the tabs stay as they were.
    bool ScriptCloseAllTabs() override
    {
        calls << "CloseAllTabs";
        return false;
    }
    // Only records the request and makes no tab. An empty calls list therefore proves that no file
    // was asked for.
    void ScriptOpenFile(const QString& path, int line, int column) override
    {
        calls << QString("OpenFile %1 %2 %3").arg(path).arg(line).arg(column);
    }
    bool ScriptLoadFinished() const override { return true; }
    // Of the format only the codeset's index is recorded. The tab itself is really added and
    // becomes the window's current one.
    void ScriptAddTab(const QString& text, const QString& fileName, TextFormat format) override
    {
        calls << QString("AddTab %1 %2 %3").arg(text, fileName).arg(Codesets::index(format.codeset));
        addTab(text, fileName);
    }
    // Writes no file and reports success. The text is taken at the moment of the call, so the
    // entry shows which edits came before the save.
    bool ScriptSaveAs(TextEdit* editor, const QString& path) override
    {
        calls << QString("SaveAs %1 %2").arg(editor->toPlainText(), path);
        return true;
    }
    void ScriptCommand(Command command) override { calls << QString("Command %1").arg(int(command)); }
    void ScriptAction(const QString& id) override { calls << "Action " + id; }
    QString ScriptKeyword(int line) const override
    {
        return keywords.value(line >= 2 && line <= 4 ? line - 1 : 0);
    }
    // Leaves keywords as it is, so a later ScriptKeyword still returns the old text.
    void SetScriptKeyword(int line, const QString& text) override
    {
        calls << QString("SetKeyword %1 %2").arg(line).arg(text);
    }
    // The three options become digits in the order ignore case, whole word, regexp: true, false,
    // true is recorded as "101".
    void ScriptSetFindBar(const QString& keyword, const FindOptions& o) override
    {
        calls << QString("FindBar %1 %2%3%4").arg(keyword).arg(o.ignoreCase).arg(o.wholeWord).arg(o.regexp);
    }
    void ScriptSetReplaceBar(const QString& before, const QString& after, const FindOptions& o) override
    {
        calls << QString("ReplaceBar %1 %2 %3%4%5").arg(before, after).arg(o.ignoreCase).arg(o.wholeWord).arg(o.regexp);
    }
    void ScriptStatusMessage(const QString& text, int timeout) override
    {
        calls << QString("Status %1 %2").arg(text).arg(timeout);
    }
    void ScriptProgressPercent(int percent) override { calls << QString("Percent %1").arg(percent); }
    void ScriptProgressCount(int count, int all) override { calls << QString("Count %1 %2").arg(count).arg(all); }
    void ScriptMenuAtCursor(QMenu*) override { calls << "Menu"; }
};

}  // namespace

// One script interface serves all the tests, so each test hands it a window with SetMainWin before
// its first run. The hosts must be gone when a test ends, as the list of windows is shared too.
class TestScriptHost : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    ScriptInterface* scripts = nullptr;
    QStringList log;

    // Each call overwrites the same t.js and runs it by name. The result comes back once the
    // script has ended or was stopped, so a test can check the hosts right after it.
    Result run(const QString& code)
    {
        QDir().mkpath(appDir.path() + "script");
        appDir.write("script/t.js", code.toUtf8());
        return scripts->Run("t.js");
    }

    // Builds the same text as FakeHost::ScriptCommand records, so the expected lists need no enum
    // numbers.
    static QString command(ScriptHost::Command c) { return QString("Command %1").arg(int(c)); }

private slots:
    void initTestCase()
    {
        Settings::Instance()->Load();
        scripts = new ScriptInterface(nullptr);
        // The function is asked for the list instead of being given a copy once, so windows made
        // by later tests are found.
        scripts->SetWindowList([] { return windows; });
        connect(scripts, &ScriptInterface::LogAppended, this, [this](const QString& entry) { log << entry; });
    }

    // The interface was made without a parent, so nothing else deletes it.
    void cleanupTestCase() { delete scripts; }

    void init() { log.clear(); }

    // Each call reaches the window as the one operation it stands for.
    void callsReachTheWindow_data()
    {
        using C = ScriptHost::Command;
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("calls");
        // The text that the script puts in front of "doc"; empty when the document must stay
        // unchanged.
        QTest::addColumn<QString>("inserted");

        QTest::newRow("cut") << "editor.Cut();" << QStringList{command(C::Cut)} << "";
        QTest::newRow("column mode switches over") << "editor.ColsModeOff();" << QStringList{command(C::ColsModeChange)} << "";
        QTest::newRow("busy state")
            << "editor.BeingProcess(); editor.EndProcess();" << QStringList{command(C::BeingProcess), command(C::EndProcess)}
            << "";
        QTest::newRow("tabs") << "editor.NextTab(); editor.FirstTab(); editor.CloseTabExcept();"
                              << QStringList{command(C::NextTab), command(C::FirstTab), command(C::CloseTabExcept)} << "";
        QTest::newRow("not contain is variant 4") << "editor.ContainOptionDialogPopup(4);" << QStringList{"Action notcontainAct"} << "";
        // 0 and 5 lie just outside the variants on either side, and neither may reach the window
        // as an action.
        QTest::newRow("contain variants out of range run nothing")
            << "editor.ContainOptionDialogPopup(0); editor.ContainOptionDialogPopup(5);" << QStringList() << "";
        QTest::newRow("only is uniq variant 2") << "editor.UniqOptionDialogPopup(2);" << QStringList{"Action onlyAct"} << "";
        QTest::newRow("fold dialog") << "editor.ByReturn();" << QStringList{"Action byreturnAct"} << "";
        QTest::newRow("find bar options in order")
            << "editor.SetFindBar('kw', true, false, true);" << QStringList{"FindBar kw 101"} << "";
        QTest::newRow("replace bar") << "editor.SetReplaceBar('a', 'b', false, true, false);" << QStringList{"ReplaceBar a b 010"}
                                     << "";
        QTest::newRow("keyword lines")
            << "editor.InsertText(editor.GetLeKeyword(4) + editor.GetLeKeyword(7) + editor.GetCurrentKeyword());"
            << QStringList() << "repk1k1";
        QTest::newRow("set a keyword line") << "editor.SetLeKeyword(3, 'x');" << QStringList{"SetKeyword 3 x"} << "";
        // A timeout that the script leaves out arrives as 0.
        QTest::newRow("status message without a timeout")
            << "editor.ShowMessage('m'); editor.ShowStatusMessage('s', 50);" << QStringList{"Status m 0", "Status s 50"} << "";
        // One argument goes out as a percentage, two as a count and a total. The -1 is passed on
        // unchanged.
        QTest::newRow("progress") << "editor.ProgressValue(-1); editor.ProgressValue(2, 8);"
                                  << QStringList{"Percent -1", "Count 2 8"} << "";
        QTest::newRow("made tab in its code")
            << "editor.AddTab('t', 'n.txt', 1, 2);" << QStringList{"AddTab t n.txt 1"} << "";
        // The ':' turns the sum into text: one tab, whose index counts from 0, gives "1:0".
        QTest::newRow("tab count") << "editor.InsertText(editor.GetTabCount() + ':' + editor.GetCurrentTab());"
                                   << QStringList() << "1:0";
    }

    void callsReachTheWindow()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, calls);
        QFETCH(QString, inserted);
        FakeHost host;
        TextEdit* editor = host.addTab("doc");
        scripts->SetMainWin(&host);
        QCOMPARE(run(script), Result::Completed);
        QCOMPARE(host.calls, calls);
        // The cursor of a freshly filled editor is at the start, so inserted text comes before
        // "doc".
        QCOMPARE(editor->toPlainText(), inserted + "doc");
        QVERIFY2(log.isEmpty(), qPrintable(log.join('\n')));
    }

    // A file open in another window: Open brings its tab to the front and
    // the API works on it there, without loading it again.
    void openFindsTheFileInAnyWindow()
    {
        FakeHost first;
        TextEdit* own = first.addTab("own");
        FakeHost second;
        TextEdit* other = second.addTab("other", "/data/other.txt");
        // Makes tab 1 of the second window current, so that Open has to bring tab 0 forward for
        // the check below to hold.
        second.addTab("last");
        scripts->SetMainWin(&first);
        // Open runs before InsertText because it is part of its argument. The insertion therefore
        // already goes to the document that Open found, and the "Y" shows that Open returned true.
        QCOMPARE(run("editor.InsertText(editor.Open('/data/other.txt') ? 'Y' : 'N');"), Result::Completed);
        QCOMPARE(other->toPlainText(), QString("Yother"));
        QCOMPARE(own->toPlainText(), QString("own"));
        QCOMPARE(second.current, 0);
        QVERIFY(first.calls.isEmpty());
        QVERIFY(second.calls.isEmpty());
        // The cast gives both sides the type QCOMPARE needs. It also yields the address of the
        // ScriptHost base, which is not the first base of FakeHost.
        QCOMPARE(scripts->GetMainWin(), static_cast<ScriptHost*>(&second));
    }

    // SaveAs and Close act on the window that holds the API's document
    // now, also when its tab has moved to another window during the run.
    void saveAndCloseFollowTheDocument()
    {
        FakeHost first;
        TextEdit* doc = first.addTab("doc", "/data/doc.txt");
        first.addTab("stays");
        // Adding "stays" made tab 1 current; the API must start on the document in tab 0.
        first.current = 0;
        FakeHost second;
        second.addTab("x");
        scripts->SetMainWin(&first);
        // Fires while the script is in its 600 ms loop, so the move falls between the insertion
        // and the save. This relies on the interface handling events during a run.
        QTimer::singleShot(150, this, [&] {
            first.tabs.removeOne(doc);
            first.current = 0;
            // The new parent takes over ownership too: the second window now deletes the editor,
            // and the first one no longer does.
            doc->setParent(&second);
            second.tabs << doc;
        });
        QCOMPARE(run("editor.InsertText('1'); var t = Date.now(); while (Date.now() - t < 600) {}"
                     "editor.SaveAs('/data/moved.txt'); editor.Close();"),
            Result::Completed);
        QVERIFY(first.calls.isEmpty());
        // "x" is tab 0 of the second window, so the moved document is closed as tab 1. The saved
        // text holds the "1" that was inserted before the move.
        QCOMPARE(second.calls, (QStringList{"SaveAs 1doc /data/moved.txt", "CloseTab 1"}));
    }

    // When the API window goes the API moves to the newest window left; a
    // script that runs against it is stopped.
    void theApiMovesOnWhenItsWindowGoes()
    {
        // Both windows are made on the heap, since one of them has to be destroyed in the middle
        // of a run.
        auto* older = new FakeHost;
        older->addTab("older");
        auto* going = new FakeHost;
        going->addTab("going");
        scripts->SetMainWin(going);
        // The script loops for ever, so the run only ends because the loss of its window stops it.
        QTimer::singleShot(300, this, [&] { delete going; });
        QCOMPARE(run("while (true) {}"), Result::Aborted);
        QVERIFY(log.contains("スクリプトを中止しました。"));
        QCOMPARE(scripts->GetMainWin(), static_cast<ScriptHost*>(older));
        // A second run shows that the interface still works after a stopped script and acts on the
        // remaining window.
        QCOMPARE(run("editor.InsertText('on ');"), Result::Completed);
        QCOMPARE(older->tabs.first()->toPlainText(), QString("on older"));
        delete older;
    }

};

QTEST_MAIN(TestScriptHost)
#include "tst_scripthost.moc"

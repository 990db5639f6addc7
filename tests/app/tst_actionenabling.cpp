// Which commands a window offers in which state: the enabling rule as a
// table of window states.

#include "app/actionenabling.h"
#include "app/actiontable.h"

#include <QtTest>

using namespace Commands;

// Qt Test stores data columns as QVariant values, so addColumn and QFETCH accept WindowState only
// once it is declared a metatype. The macro has to stand outside any namespace and ahead of the
// first use.
Q_DECLARE_METATYPE(Commands::WindowState)

namespace {

// Turns a blank-separated list of ids into a QStringList. Empty parts are dropped, so the adjacent
// literals below join cleanly as long as one of them carries the blank at the seam; without it two
// ids would merge into one unknown id.
QStringList split(const char* words)
{
    return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The starting point of the rows that have a tab. The other members keep their defaults, so a row
// sets just the condition it is about.
WindowState oneTab()
{
    WindowState s;
    s.tabCount = 1;
    return s;
}

}  // namespace

class TestActionEnabling : public QObject
{
    Q_OBJECT

private slots:
    // A row lists just the ids its state is meant to show. An id in neither list is not checked
    // for that state, and an empty list means that the row has nothing to say in that direction.
    void states_data()
    {
        QTest::addColumn<WindowState>("state");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("disabled");

        WindowState s;
        QTest::newRow("no tab") << s
                                << split("exit newAct openAct helpManual wkgrpLoadAct printAct copyAct undoAct "
                                         "saveAct pasteAct findnextAct sortAct cvtupperAct docProperty "
                                         "reloadUTF8 optionAct findbarAct extractionAct unextractionAct")
                                << split("closeAct colsmodeAct compareAct smallviewAct exec1Act userScriptAct01 "
                                         "scriptAddAct keymacroStartAct keymacroLoadAct backupDlgAct slenwickAct "
                                         "replaceOneAct");

        s = WindowState();
        // Without a tab, editing decides between two sets: findnextAct, sortAct and printAct are
        // on in the row above and off here, while exit, newAct and openAct stay on in both.
        s.editing = false;
        QTest::newRow("window under construction")
            << s << split("exit newAct openAct helpManual helpVersion helpMail helpAboutQt wkgrpLoadAct")
            << split("closeAct colsmodeAct printAct copyAct undoAct saveAct findnextAct sortAct topAct optionAct "
                     "backupGrep editLock lineWrap");

        // The base case the later rows differ from. compareAct is off because one unsplit tab
        // gives nothing to compare, and the replace commands are off because the replace bar is
        // not shown.
        s = oneTab();
        QTest::newRow("one tab") << s
                                 << split("closeAct colsmodeAct smallviewAct exec1Act userScriptAct20 scriptAddAct "
                                          "keymacroStartAct keymacroLoadAct backupDlgAct saveAct pasteAct cutAct "
                                          "editLock lineWrap extractionAct findnextAct sortAct cppheaderjumpAct "
                                          "replacebarAct backupGrep selsaveAct pelquorAct autogrepAct")
                                 << split("compareAct unextractionAct keymacroRepeatAct keymacroSaveAct "
                                          "replaceNextAct replaceOneAct replaceAllAct slenwickAct");

        s = oneTab();
        // Going from one tab to two turns compareAct on and leaves smallviewAct as it was.
        s.tabCount = 2;
        QTest::newRow("two tabs") << s << split("compareAct smallviewAct") << QStringList();

        s = oneTab();
        // A split page also turns compareAct on, with tabCount still 1, but it takes smallviewAct
        // away.
        s.split = true;
        QTest::newRow("split page") << s << split("compareAct") << split("smallviewAct");

        s = oneTab();
        s.monospaceFont = false;
        QTest::newRow("proportional font") << s << split("closeAct saveAct") << split("colsmodeAct");

        s = oneTab();
        // colsmodeAct itself stays on in column mode, as do undo, redo, copy and the tab changes.
        // Cutting, saving and searching go off although the document is writable.
        s.colsMode = true;
        QTest::newRow("column mode")
            << s
            << split("undoAct redoAct copyAct nexttabAct prevtabAct closeAct colsmodeAct printAct fontSelectAct exit")
            << split("exec1Act sortAct findnextAct saveAct pasteAct cutAct pelquorAct autogrepAct compareAct "
                     "smallviewAct keymacroStartAct editLock topAct optionAct userScriptAct01 backupDlgAct");

        s = oneTab();
        // Read-only blocks saving, pasting and replacing, but not the whole group of text
        // commands: sortAct, cvtupperAct and linecutAct stay on.
        s.readOnly = true;
        QTest::newRow("read-only")
            << s << split("sortAct findnextAct cvtupperAct copyAct linecutAct topAct optionAct closeAct")
            << split("saveAct saveAsAct allSaveAct pasteAct cutAct stackpasteAct selsaveAct snippetsAct "
                     "replacebarAct backupGrep editLock");

        s = oneTab();
        // Blocks the same saving and pasting as read-only, with one difference: editLock stays on
        // here, while the read-only row has it off.
        s.editLock = true;
        QTest::newRow("edit lock") << s << split("editLock sortAct findnextAct copyAct")
                                   << split("saveAct pasteAct cutAct replacebarAct backupGrep");

        s = oneTab();
        s.readOnly = true;
        // Read-only outweighs a visible replace bar. The next row shows the bar without read-only,
        // where the same three commands are on, so the two rows together pin the order of the
        // conditions.
        s.replaceBarVisible = true;
        QTest::newRow("read-only, replace bar shown") << s << QStringList()
                                                      << split("replaceNextAct replaceOneAct replaceAllAct");

        s = oneTab();
        s.replaceBarVisible = true;
        QTest::newRow("replace bar shown") << s << split("replaceNextAct replaceOneAct replaceAllAct")
                                           << QStringList();

        s = oneTab();
        // With a tab present, closeAct and colsmodeAct survive editing being off; the row for the
        // window under construction has both off.
        s.editing = false;
        QTest::newRow("box selection by the caller")
            << s << split("exit newAct openAct closeAct colsmodeAct")
            << split("copyAct undoAct findnextAct saveAct sortAct topAct nexttabAct smallviewAct compareAct");

        // The editor's box selection turns editing off even when the caller
        // asks for editing (a tab-text refresh while the box is active); the
        // box-selection command stays on to end it, copy and cut take the
        // box from the menus, and the tabs can be changed.
        s = oneTab();
        s.boxselMode = true;
        QTest::newRow("box selection, caller true")
            << s << split("exit closeAct colsmodeAct boxselAct copyAct cutAct nexttabAct prevtabAct firsttabAct lasttabAct")
            << split("undoAct findnextAct saveAct sortAct topAct smallviewAct pasteAct");
        // The state builds on the row before: boxselMode stays set and editing now goes off too.
        // Copy and cut remain on, unlike in the row where editing is off without a box selection.
        s.editing = false;
        QTest::newRow("box selection, caller false")
            << s << split("boxselAct copyAct cutAct nexttabAct")
            << split("undoAct findnextAct saveAct sortAct pasteAct");
        // Adds the lock to the two flags already set. cutAct goes off because it would change the
        // text, and copyAct stays.
        s.editLock = true;
        QTest::newRow("box selection in an edit-locked document") << s << split("boxselAct copyAct")
                                                                  << split("cutAct pasteAct");

        s = oneTab();
        // extractionAct and unextractionAct trade places compared with the one-tab row.
        s.extraction = true;
        QTest::newRow("extraction view")
            << s << split("unextractionAct findnextAct") << split("extractionAct boxselAct");

        s = oneTab();
        // With 20 slots taken there is no room for another script, so scriptAddAct goes off. The
        // slot commands do not depend on the count: userScriptAct20 is on in the one-tab row,
        // which leaves userScripts at its default.
        s.userScripts = 20;
        QTest::newRow("all script slots used") << s << split("userScriptAct05 scriptExecAct") << split("scriptAddAct");

        s = oneTab();
        // Recorded events turn on repeating and saving, which the one-tab row has off.
        s.macroEvents = 3;
        QTest::newRow("macro recorded") << s << split("keymacroRepeatAct keymacroSaveAct keymacroStartAct")
                                        << QStringList();

        s = oneTab();
        s.macroEvents = 3;
        // Column mode outweighs the recorded macro, so the same three events no longer turn on
        // repeat or save.
        s.colsMode = true;
        QTest::newRow("macro recorded, column mode") << s << QStringList()
                                                     << split("keymacroRepeatAct keymacroSaveAct keymacroLoadAct");

        // Without a tab the editor's flags mean nothing.
        s = WindowState();
        // The tab count is tested ahead of these flags. saveAct is on despite readOnly, and
        // extractionAct and unextractionAct are on together, which no row with a tab shows.
        s.readOnly = true;
        s.colsMode = true;
        s.boxselMode = true;
        s.extraction = true;
        QTest::newRow("no tab, stale editor flags")
            << s << split("saveAct pasteAct findnextAct extractionAct unextractionAct copyAct editLock")
            << split("closeAct colsmodeAct");
    }

    // Gathers the wrong ids of a row before failing, so one run reports them together instead of
    // stopping at the first.
    void states()
    {
        QFETCH(WindowState, state);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, disabled);
        const Enabling result = computeEnabling(state);
        QStringList wrong;
        for (const QString& id : enabled) {
            // The fallback is the opposite of what is expected, here false and in the next loop
            // true. An id the rule says nothing about is therefore reported in either list instead
            // of passing by default.
            if (!result.actions.value(id, false))
                wrong << id + " should be enabled";
        }
        for (const QString& id : disabled) {
            if (result.actions.value(id, true))
                wrong << id + " should be disabled";
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    }

    void widgets_data()
    {
        QTest::addColumn<WindowState>("state");
        QTest::addColumn<bool>("findInputs");
        QTest::addColumn<bool>("replaceBar");
        QTest::addColumn<bool>("plainKeys");
        WindowState s;
        QTest::newRow("no tab") << s << true << true << false;
        // The rows from here on reuse s, so each assignment adds to the state above it until s is
        // set anew.
        s.editing = false;
        QTest::newRow("under construction") << s << false << false << false;
        s = oneTab();
        QTest::newRow("one tab") << s << true << true << true;
        // Read-only takes away just the replace bar; the find inputs and the plain function keys
        // stay.
        s.readOnly = true;
        QTest::newRow("read-only") << s << true << false << true;
        s = oneTab();
        s.colsMode = true;
        QTest::newRow("column mode keeps its labels") << s << false << false << false;
        s = oneTab();
        // Box selection turns off the same two widgets as column mode but leaves the plain
        // function keys on.
        s.boxselMode = true;
        QTest::newRow("box selection") << s << false << false << true;
    }

    void widgets()
    {
        QFETCH(WindowState, state);
        QFETCH(bool, findInputs);
        QFETCH(bool, replaceBar);
        QFETCH(bool, plainKeys);
        const Enabling result = computeEnabling(state);
        QCOMPARE(result.findBarInputs, findInputs);
        QCOMPARE(result.replaceBar, replaceBar);
        QCOMPARE(result.plainFunctionKeys, plainKeys);
    }

    // The rule names only actions that exist, and decides on every action
    // but those that keep their state (the bookmark marks and jumps, the
    // bookmark buttons, the popups and the language snippets).
    void coversTheTable()
    {
        const QStringList keep = split(
            "langSnippetsAct sioriClrAct keySiori1Act keySiori2Act keySiori3Act keySiori4Act keySiori1JumpAct "
            "keySiori2JumpAct keySiori3JumpAct keySiori4JumpAct keySiori5JumpAct sioriButton1 sioriButton2 "
            "sioriButton3 sioriButton4 sioriButton5 menuConvertAct menuJumpAct");
        const Enabling result = computeEnabling(oneTab());
        // Coverage is checked in both directions. This loop catches a rule for an id missing from
        // the table, such as a misspelt one; the next catches a table entry without a rule.
        for (auto it = result.actions.cbegin(); it != result.actions.cend(); ++it)
            QVERIFY2(findAction(it.key()), qPrintable("no such action: " + it.key()));
        for (const ActionSpec& a : actionTable()) {
            // An action that keeps its state must be absent from the result, not merely false,
            // since a false entry would be a decision to disable it.
            if (keep.contains(a.id))
                QVERIFY2(!result.actions.contains(a.id), qPrintable(a.id + " keeps its state"));
            else
                QVERIFY2(result.actions.contains(a.id), qPrintable("no rule for " + a.id));
        }
    }

    // slenwick is never offered.
    void slenwickNever()
    {
        // Three tabs satisfy the conditions the other commands ask for, and the second check
        // covers the state without a tab. The fallback true makes a missing entry fail as well.
        WindowState s = oneTab();
        s.tabCount = 3;
        QCOMPARE(computeEnabling(s).actions.value("slenwickAct", true), false);
        QCOMPARE(computeEnabling(WindowState()).actions.value("slenwickAct", true), false);
    }
};

QTEST_GUILESS_MAIN(TestActionEnabling)
#include "tst_actionenabling.moc"

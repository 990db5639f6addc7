// The window's command widgets built from the tables: actions, the menu
// bar with its submenus, the tool bars, the places features fill, and the
// enabling of actions whose commands are not wired yet.

#include "app/actionbuilder.h"
#include "app/resources.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

using namespace Commands;

namespace {

// A menu's entries by id: "|" separator, ">title" submenu, "#text" another
// entry (one a place filler added).
QString entries(const QList<QAction*>& list)
{
    // The words are joined by single spaces and a "#" entry may itself hold spaces: "scriptAddAct
    // #entry of userScripts" is two entries. The separator test comes first, and a submenu is
    // shown by its title alone, so its contents need a check of their own.
    QStringList w;
    for (QAction* a : list) {
        if (a->isSeparator())
            w << "|";
        else if (a->menu())
            w << ">" + a->menu()->title();
        else if (!actionId(a).isEmpty())
            w << actionId(a);
        else
            w << "#" + a->text();
    }
    return w.join(' ');
}

// A main window with one action for each table entry and the menus built from them. The hashes
// hold plain pointers; window is declared first and so is destroyed last.
struct Window {
    QMainWindow window;
    QHash<QString, QAction*> actions;
    QHash<QString, QMenu*> menus;
    QStringList placesFilled;

    Window()
    {
        // The actions come first because buildMenus is handed the finished hash.
        for (const ActionSpec& spec : actionTable())
            actions.insert(spec.id, createAction(spec, &window));
        // The place is noted before the container's type is looked at, so a place outside a menu
        // would still show up in placesFilled, without an entry.
        menus = buildMenus(window.menuBar(), &window, actions, [this](const QString& place, QWidget* container) {
            placesFilled << place;
            if (auto* menu = qobject_cast<QMenu*>(container))
                menu->addAction("entry of " + place);
        });
    }
};

}  // namespace

// Qt Test runs the private slots as test functions. Each test builds its own Window or owner
// object, so none depends on what another left behind.
class TestActionBuilder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the icon paths can be resolved by then.
    void initTestCase() { initTavrinResources(); }

    // Every icon the table names is in the resource bundle and loads, at
    // the size the entry asks for.
    void icons()
    {
        // Owns the actions made in the loop and deletes them when the test ends.
        QObject owner;
        for (const ActionSpec& spec : actionTable()) {
            if (spec.icon.isEmpty())
                continue;
            // The pixmap is loaded by itself because a QIcon made from a file name can be non-null
            // even when the file cannot be read.
            QVERIFY2(!QPixmap(spec.icon).isNull(), qPrintable(spec.id + ": " + spec.icon));
            QAction* action = createAction(spec, &owner);
            QVERIFY2(!action->icon().isNull(), qPrintable(spec.id));
            // With no sizes available, value(0) gives an invalid QSize, which differs from the
            // valid iconScale and fails the comparison.
            if (spec.iconScale.isValid())
                QCOMPARE(action->icon().availableSizes().value(0), spec.iconScale);
        }
    }

    void actionsFromTheTable()
    {
        QObject owner;
        QAction* save = createAction(*findAction("saveAsAct"), &owner);
        QCOMPARE(save->parent(), &owner);
        QCOMPARE(save->text(), QString("(&A) ファイル名を変えて保存"));
        QCOMPARE(save->statusTip(), QString("ファイルを変更して保存します"));
        QCOMPARE(actionId(save), QString("saveAsAct"));
        QVERIFY(save->objectName().isEmpty());
        QVERIFY(save->isEnabled());

        QAction* jump = createAction(*findAction("jumplineAct"), &owner);
        // PortableText keeps the comparison independent of the platform's and the language's key
        // names.
        QCOMPARE(jump->shortcut().toString(QKeySequence::PortableText), QString("Ctrl+J"));
        QAction* mark = createAction(*findAction("keySiori2Act"), &owner);
        QCOMPARE(mark->toolTip(), QString("Siori2"));
        QAction* wrap = createAction(*findAction("lineWrap"), &owner);
        QVERIFY(wrap->isCheckable());

        // The number becomes the mnemonic and the part after the semicolon the title; "x" does not
        // appear. The id stays that of the table entry whatever the text.
        QAction* tool = createAction(*findAction("exec2Act"), &owner, execActionText(2, "x;整形"));
        QCOMPARE(tool->text(), QString("(&2) 整形 実行"));
        QCOMPARE(actionId(tool), QString("exec2Act"));

        // Both an action without data and one whose data is no known id give an empty id;
        // entries() relies on this to mark added entries with "#".
        QAction plain("x");
        QCOMPARE(actionId(&plain), QString());
        plain.setData("noSuchAct");
        QCOMPARE(actionId(&plain), QString());
    }

    void menuBar()
    {
        Window w;
        QStringList titles;
        for (QAction* a : w.window.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"(&F)ファイル", "(&E)編集", "(&W)検索・置換", "(&T)ツール", "(&X)拡張",
                             "(&H)ヘルプ"}));
        // The hash holds the submenus too, so its size is compared with all layouts and not with
        // the six titles above.
        QCOMPARE(w.menus.size(), menuLayouts().size());
    }

    void menuContents()
    {
        Window w;
        QCOMPARE(entries(w.menus.value("fileMenu")->actions()),
            QString("newAct openAct | >(&H)最近開いたファイル | closeAct saveAct saveAsAct allSaveAct | "
                    ">(&B)バックアップ | docProperty >(&E)エンコード | wkgrpSaveAct wkgrpLoadAct | "
                    "snippetsAct selsaveAct | printpropertyAct previewAct printAct expPdfAct | exit"));
        QCOMPARE(entries(w.menus.value("recentFilesMenu")->actions()), QString("#entry of recentFiles"));
        QCOMPARE(entries(w.menus.value("keymacroMenu")->actions()),
            QString("keymacroStartAct keymacroRepeatAct | #entry of keymacroFiles | keymacroSaveAct "
                    "keymacroLoadAct"));
        QCOMPARE(entries(w.menus.value("extensionMenu")->actions()),
            QString(">(&K)キーマクロ | langSnippetsAct >ユーザー設定スクリプト scriptExecAct scriptDebugExecAct | "
                    "autoformatAct byreturnAutoAct | compareAct | cppheaderjumpAct cppfuncjumpAct"));
        // The exact list also proves that each place is filled once. Window builds no tool bars,
        // so their places are absent.
        QCOMPARE(w.placesFilled, QStringList({"recentFiles", "keymacroFiles", "userScripts"}));
    }

    // One action in two places is one object.
    void sharedAction()
    {
        Window w;
        // Declared after w, so the bar is destroyed before the actions it shows.
        QToolBar bar("ジャンプバー");
        for (const ToolBarLayout& layout : toolBarLayouts()) {
            if (layout.objectName == "sioriToolBar")
                fillToolBar(&bar, layout, w.actions, nullptr);
        }
        // contains() compares pointers, so an equal copy of the action would not pass.
        QAction* smallview = w.actions.value("smallviewAct");
        QVERIFY(bar.actions().contains(smallview));
        QVERIFY(w.menus.value("toolMenu")->actions().contains(smallview));
        QCOMPARE(bar.actions().size(), 11);
    }

    // Refilling a menu replaces its entries: the defined user scripts after
    // a change.
    void refill()
    {
        Window w;
        QMenu* scripts = w.menus.value("userScriptMenu");
        // The entry the filler in Window added is there before the refill, so its absence
        // afterwards means something.
        QCOMPARE(entries(scripts->actions()), QString("scriptAddAct #entry of userScripts"));
        QAction* slot3 = createAction(*findAction("userScriptAct03"), &w.window, userScriptText(3, "整形"));
        // The filler ignores the place name and casts without a check, which holds because this
        // layout's one place lies in a menu.
        fillMenu(scripts, *findMenuLayout("userScriptMenu"), w.actions, w.menus,
            [slot3](const QString&, QWidget* container) { static_cast<QMenu*>(container)->addAction(slot3); });
        QCOMPARE(entries(scripts->actions()), QString("scriptAddAct userScriptAct03"));
    }

    // The find bar's inputs go where the layout places them, before its
    // actions; a tool bar is emptied before it is filled.
    void toolBarPlaces()
    {
        Window w;
        QToolBar bar;
        bar.addAction("old");
        for (const ToolBarLayout& layout : toolBarLayouts()) {
            if (layout.objectName == "findBar") {
                // The place name becomes the entry's text, so the expected string shows where each
                // place stands.
                fillToolBar(&bar, layout, w.actions, [](const QString& place, QWidget* container) {
                    static_cast<QToolBar*>(container)->addAction(place);
                });
            }
        }
        QCOMPARE(entries(bar.actions()),
            QString("#findInputs findnextAct findprevAct extractionAct unextractionAct | #findInputs2 findnextAct2 "
                    "findprevAct2"));
    }

    void enabling_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("wired");
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<bool>("enabled");
        // Where the state should change, the row starts from the opposite one. The two "keeps"
        // rows start from different states, to show that the action is left alone rather than set
        // to a fixed value.
        QTest::newRow("rule on, wired") << "saveAct" << true << false << true;
        QTest::newRow("rule on, not wired") << "sortAct" << false << true << false;
        QTest::newRow("rule off, wired") << "slenwickAct" << true << true << false;
        QTest::newRow("no rule, wired keeps enabled") << "langSnippetsAct" << true << true << true;
        QTest::newRow("no rule, wired keeps disabled") << "keySiori1JumpAct" << true << false << false;
        QTest::newRow("no rule, not wired") << "menuJumpAct" << false << true << false;
    }

    void enabling()
    {
        QFETCH(QString, id);
        QFETCH(bool, wired);
        QFETCH(bool, enabledBefore);
        QFETCH(bool, enabled);
        Window w;
        w.actions.value(id)->setEnabled(enabledBefore);
        WindowState state;
        state.tabCount = 1;
        // Only the id under test can be wired. For sortAct the set stays empty, so the action ends
        // disabled although its rule is on.
        QSet<QString> wiredSet;
        if (wired)
            wiredSet.insert(id);
        applyEnabling(computeEnabling(state), w.actions, wiredSet);
        QCOMPARE(w.actions.value(id)->isEnabled(), enabled);
    }
};

// Supplies a main() with the application object that widgets need before they are created.
QTEST_MAIN(TestActionBuilder)
#include "tst_actionbuilder.moc"

// Applying the key table to the window's actions: shortcuts from key files
// with errors and from the shipped "tavrin.key", the action hash and the
// tool tips.

#include "app/actiontable.h"
#include "app/keyassignment.h"
#include "core/settings/cmdconfig.h"

#include "common/testenv.h"

#include <QAction>
#include <QScopedPointer>
#include <QSet>
#include <QtTest>

using namespace Commands;

namespace {

// The window's actions as the action table makes them, with the creators'
// default shortcuts and tool tips.
class ActionSet
{
public:
    ActionSet()
    {
        for (const ActionSpec& a : actionTable()) {
            auto* action = new QAction(a.text, &m_owner);
            action->setShortcut(QKeySequence::fromString(a.defaultShortcut, QKeySequence::PortableText));
            action->setToolTip(a.toolTip);
            actions.insert(a.id, action);
        }
    }
    QAction* operator[](const char* id) const { return actions.value(QString::fromLatin1(id)); }

    QHash<QString, QAction*> actions;

private:
    QObject m_owner;
};

QString sc(const QAction* action)
{
    return action->shortcut().toString(QKeySequence::PortableText);
}

const QString sp = QString(QChar(0x3000));

}  // namespace

class TestKeyAssignment : public QObject
{
    Q_OBJECT

private slots:
    void commandListShape()
    {
        const QStringList& list = commandList();
        QCOMPARE(list.size(), 124);
        QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), 124);
        QCOMPARE(list.first(), QString("newAct"));
        QCOMPARE(list.at(93), QString("scriptDebugExecAct"));
        QCOMPARE(list.at(94), QString("userScriptAct01"));
        QCOMPARE(list.at(113), QString("userScriptAct20"));
        QCOMPARE(list.at(114), QString("printAct"));
        QCOMPARE(list.last(), QString("menuJumpAct"));
    }

    // Keys from a key file with errors: refused entries leave their command
    // without a key, creators' defaults are replaced, two spellings of one
    // key never reach two commands.
    void keyFileWithErrors()
    {
        TestAppDir dir;
        dir.write("tavrin.key",
            "[shortcuts]\n"
            "copyAct=ctrl+c\n"          // lower case: accepted as Ctrl+C
            "pasteAct=Ctrl+C\n"         // the same key again
            "saveAct=Ctrl+S\n"
            "selectAllAct=ctrl+s\n"     // the same key in another spelling
            "cutAct=Esc\n"              // reserved
            "undoAct=Alt+F5\n"          // Alt with a function key
            "redoAct=Ctrl+Nonsense\n"   // no key
            "snippetsAct=\n"            // empty: no key, no error
            "saveAsAct=Ctrl+Shift+S\n"
            "menuJumpAct=F10\n"
            "cvtHiragana=Ctrl+H\n"      // no command of that name
            "bogusAct=Ctrl+B\n"
            "[shortnames]\n"
            "saveAct=保存\n");
        dir.write("userscript.ini",
            "[shortcuts]\n"
            "userScriptAct07=Ctrl+7\n"
            "userScriptAct08=Ctrl+S\n");  // taken in tavrin.key
        CmdConfig table;
        const QStringList errors = table.Load(dir.path());
        QCOMPARE(errors.first(), QString("ショートカットキーエラー"));
        QVERIFY(errors.contains("pasteAct Ctrl+C ２重定義"));
        QVERIFY(errors.contains("selectAllAct ctrl+s ２重定義"));
        QVERIFY(errors.contains("userScriptAct08 Ctrl+S ２重定義"));

        ActionSet set;
        QCOMPARE(sc(set["jumplineAct"]), QString("Ctrl+J"));
        applyKeyAssignments(table, set.actions);

        QCOMPARE(sc(set["copyAct"]), QString("Ctrl+C"));
        QCOMPARE(sc(set["pasteAct"]), QString());
        QCOMPARE(sc(set["saveAct"]), QString("Ctrl+S"));
        QCOMPARE(sc(set["selectAllAct"]), QString());
        QCOMPARE(sc(set["cutAct"]), QString());
        QCOMPARE(sc(set["undoAct"]), QString());
        QCOMPARE(sc(set["redoAct"]), QString());
        QCOMPARE(sc(set["userScriptAct07"]), QString("Ctrl+7"));
        QCOMPARE(sc(set["userScriptAct08"]), QString());
        // Creators' defaults are gone unless the key file gives them.
        QCOMPARE(sc(set["jumplineAct"]), QString());
        QCOMPARE(sc(set["selsaveAct"]), QString());
        QCOMPARE(sc(set["snippetsAct"]), QString());
        // Actions without a command name take no key.
        QCOMPARE(sc(set["cvtHiragana"]), QString());

        // No key reaches two actions.
        QHash<QString, QString> byKey;
        for (auto it = set.actions.cbegin(); it != set.actions.cend(); ++it) {
            const QString key = sc(it.value());
            if (key.isEmpty())
                continue;
            QVERIFY2(!byKey.contains(key), qPrintable(key + " on " + byKey.value(key) + " and " + it.key()));
            byKey.insert(key, it.key());
        }
    }

    // Every command is found by its name, saveAsAct and menuJumpAct too,
    // and only commands are; the tool tips follow the final keys.
    void actionHashAndToolTips()
    {
        TestAppDir dir;
        dir.write("tavrin.key", "[shortcuts]\nsaveAct=Ctrl+S\nlangSnippetsAct=Ctrl+L\nsaveAsAct=Ctrl+Shift+S\n");
        CmdConfig table;
        QVERIFY(table.Load(dir.path()).isEmpty());
        ActionSet set;
        applyKeyAssignments(table, set.actions);

        const QHash<QString, QAction*> hash = table.GetActionHash();
        QCOMPARE(hash.size(), 124);
        for (const QString& command : commandList())
            QCOMPARE(hash.value(command), set.actions.value(command));
        QVERIFY(!hash.contains("exit"));
        QVERIFY(!hash.contains("cvtHiragana"));
        QCOMPARE(hash.value("saveAsAct"), set["saveAsAct"]);
        QCOMPARE(hash.value("menuJumpAct"), set["menuJumpAct"]);

        QCOMPARE(set["saveAct"]->toolTip(), " 保存" + sp + "Ctrl+S");
        QCOMPARE(set["saveAsAct"]->toolTip(), " ファイル名を変えて保存" + sp + "Ctrl+Shift+S");
        QCOMPARE(set["prevtabAct"]->toolTip(), "前のタブへ" + sp);
        // The bookmark actions lose their creators' tool tips.
        QCOMPARE(set["keySiori1Act"]->toolTip(), "しおり１をマーク" + sp);
        // langSnippetsAct gets its key but keeps its tool tip.
        QCOMPARE(sc(set["langSnippetsAct"]), QString("Ctrl+L"));
        QVERIFY(!set["langSnippetsAct"]->toolTip().contains(sp));
        // Actions without command name are left alone.
        QVERIFY(!set["sioriButton1"]->toolTip().contains(sp));
        QVERIFY(!set["exit"]->toolTip().contains(sp));
    }

    // Rebuilt user-script actions replace the old ones in the action hash,
    // so nothing hands out a deleted action.
    void userScriptRebuild()
    {
        TestAppDir dir;
        dir.write("userscript.ini", "[shortcuts]\nuserScriptAct03=Ctrl+3\n[shortnames]\nuserScriptAct03=整形\n");
        CmdConfig table;
        QVERIFY(table.Load(dir.path()).isEmpty());
        QScopedPointer<ActionSet> first(new ActionSet);
        applyKeyAssignments(table, first->actions);
        QCOMPARE(table.GetActionHash().value("userScriptAct03"), (*first)["userScriptAct03"]);

        QObject owner;
        QHash<QString, QAction*> rebuilt;
        for (int n = 1; n <= UserScriptSlots; ++n)
            rebuilt.insert(userScriptCommand(n), new QAction(userScriptText(n, "x"), &owner));
        applyKeyAssignments(table, rebuilt);
        first.reset();

        const QHash<QString, QAction*> hash = table.GetActionHash();
        QCOMPARE(hash.value("userScriptAct03"), rebuilt.value("userScriptAct03"));
        QCOMPARE(sc(rebuilt.value("userScriptAct03")), QString("Ctrl+3"));
        QCOMPARE(rebuilt.value("userScriptAct03")->toolTip(), "03.x" + sp + "Ctrl+3");
        // The other actions were deleted with their set and are gone.
        QVERIFY(!hash.contains("copyAct"));
    }

    // The shipped key file loads without errors, names only commands and
    // gives every named command one distinct key.
    void shippedKeyFile()
    {
        CmdConfig table;
        const QStringList errors = table.Load(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/"));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        const QStringList& commands = commandList();
        const QHash<QString, QString> shortcuts = table.Shortcuts();
        QVERIFY(!shortcuts.isEmpty());
        for (auto it = shortcuts.cbegin(); it != shortcuts.cend(); ++it)
            QVERIFY2(commands.contains(it.key()), qPrintable("no such command: " + it.key()));
        const QHash<QString, QString> names = table.ShortNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            QVERIFY2(commands.contains(it.key()), qPrintable("no such command: " + it.key()));

        ActionSet set;
        applyKeyAssignments(table, set.actions);
        QCOMPARE(sc(set["saveAct"]), QString("Ctrl+S"));
        QCOMPARE(set["saveAct"]->toolTip(), " 保存" + sp + "Ctrl+S");
        QCOMPARE(sc(set["jumplineAct"]), QString("Ctrl+J"));
        QCOMPARE(sc(set["nexttabAct"]), QString("Ctrl+PgDown"));
        QCOMPARE(sc(set["findprevAct"]), QString("Shift+F3"));
        QSet<QString> keys;
        for (const QString& command : commands) {
            const QString key = sc(set.actions.value(command));
            if (key.isEmpty())
                continue;
            QVERIFY2(!keys.contains(key), qPrintable("twice: " + key));
            keys.insert(key);
        }
        QCOMPARE(keys.size(), shortcuts.size());
    }
};

QTEST_MAIN(TestKeyAssignment)
#include "tst_keyassignment.moc"

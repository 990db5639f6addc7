// The menus and tool bars as data: the menu bar, every submenu before the
// menu that holds it, the contents that users see, and every action placed.

#include "app/actiontable.h"
#include "app/menulayout.h"

#include <QSet>
#include <QtTest>

using namespace Commands;

namespace {

// A layout written back as words: "|" separator, ">id" submenu, "*id" place.
QString words(const QVector<LayoutItem>& items)
{
    // Each item turns into one word and the words are joined by single spaces, so one string
    // compare checks kind, id and order together. An action newAct, a separator and a submenu
    // recentFilesMenu give "newAct | >recentFilesMenu".
    QStringList w;
    for (const LayoutItem& i : items) {
        // There is no default case: a kind not listed here would add no word, and the expected
        // strings could not show it. A new kind needs its own case and its own mark.
        switch (i.kind) {
        case LayoutItem::Action:
            w << i.id;
            break;
        case LayoutItem::Separator:
            w << "|";
            break;
        case LayoutItem::Submenu:
            w << ">" + i.id;
            break;
        case LayoutItem::Placeholder:
            w << "*" + i.id;
            break;
        }
    }
    return w.join(' ');
}

// An unknown id gives a text in brackets instead of a null dereference, so the compare in the
// calling test fails and prints which menu was absent.
QString menuWords(const char* id)
{
    const MenuLayout* m = findMenuLayout(QString::fromLatin1(id));
    return m ? words(m->items) : QString("(no menu %1)").arg(id);
}

// The first tool bar with a matching objectName is used; a second one of the same name would go
// unnoticed here.
QString toolBarWords(const char* name)
{
    for (const ToolBarLayout& t : toolBarLayouts()) {
        if (t.objectName == QLatin1String(name))
            return words(t.items);
    }
    return QString("(no tool bar %1)").arg(name);
}

// Where each action stands: "menu:<id>" or "bar:<name>".
QMultiHash<QString, QString> placements()
{
    // A multi-hash keeps one entry for each placing, so an action in a menu and in a tool bar has
    // two values under its id.
    QMultiHash<QString, QString> at;
    for (const MenuLayout& m : menuLayouts()) {
        for (const LayoutItem& i : m.items) {
            // Submenu and placeholder ids stay out, because everyActionPlaced() looks up each key
            // with findAction().
            if (i.kind == LayoutItem::Action)
                at.insert(i.id, "menu:" + m.id);
        }
    }
    for (const ToolBarLayout& t : toolBarLayouts()) {
        for (const LayoutItem& i : t.items) {
            if (i.kind == LayoutItem::Action)
                at.insert(i.id, "bar:" + t.objectName);
        }
    }
    return at;
}

}  // namespace

class TestMenuLayout : public QObject
{
    Q_OBJECT

private slots:
    void menuBar()
    {
        // Titles are gathered in the order of menuLayouts(), so the compare fixes the order of the
        // menu bar as well as its contents. Submenus listed in between are skipped.
        QStringList titles;
        for (const MenuLayout& m : menuLayouts()) {
            if (m.inMenuBar)
                titles << m.title;
        }
        QCOMPARE(titles, QStringList({"(&F)ファイル", "(&E)編集", "(&W)検索・置換", "(&T)ツール", "(&X)拡張",
                             "(&H)ヘルプ"}));
    }

    // A submenu exists before the menu that takes it, stands in exactly one
    // menu, and is not itself in the menu bar.
    void submenusBuiltFirst()
    {
        // The walk follows the table order: built holds the ids of the menus already passed,
        // holders counts the submenu items that name each id. For example, encodeMenu must be
        // listed before fileMenu, which holds it.
        QSet<QString> built;
        QHash<QString, int> holders;
        for (const MenuLayout& m : menuLayouts()) {
            for (const LayoutItem& i : m.items) {
                if (i.kind != LayoutItem::Submenu)
                    continue;
                // A menu's own id enters built only after its items are checked, so a menu that
                // holds itself fails here too.
                QVERIFY2(built.contains(i.id), qPrintable(i.id + " taken by " + m.id + " before it is built"));
                const MenuLayout* sub = findMenuLayout(i.id);
                QVERIFY(sub);
                QVERIFY(!sub->inMenuBar);
                ++holders[i.id];
            }
            QVERIFY2(!built.contains(m.id), qPrintable("built twice: " + m.id));
            built.insert(m.id);
        }
        // This needs a second pass, since the holder comes later in the table than its submenu. A
        // submenu that nothing holds counts as 0 and fails just as one held twice does.
        for (const MenuLayout& m : menuLayouts()) {
            if (!m.inMenuBar)
                QVERIFY2(holders.value(m.id) == 1, qPrintable(m.id + " must stand in exactly one menu"));
        }
    }

    // Every action placed exists; every action of the table is placed
    // somewhere except the user-script slots, which their menu takes at run
    // time.
    void everyActionPlaced()
    {
        const QMultiHash<QString, QString> at = placements();
        // uniqueKeys() gives an action with several places once, so it is looked up once.
        for (const QString& id : at.uniqueKeys())
            QVERIFY2(findAction(id), qPrintable("no such action: " + id));
        // The other direction: starting from the table finds actions that no layout mentions,
        // which the loop above cannot see.
        for (const ActionSpec& a : actionTable()) {
            if (a.feature == Feature::UserScript)
                QVERIFY2(!at.contains(a.id), qPrintable(a.id));
            else
                QVERIFY2(at.contains(a.id), qPrintable("placed nowhere: " + a.id));
        }
    }

    // One action in two places: the same id, no copy.
    void sharedActions()
    {
        const QMultiHash<QString, QString> at = placements();
        // The count rules out a third place, and the two contains() calls name the places without
        // relying on the order of values().
        QCOMPARE(at.values("smallviewAct").size(), 2);
        QVERIFY(at.values("smallviewAct").contains("menu:toolMenu"));
        QVERIFY(at.values("smallviewAct").contains("bar:sioriToolBar"));
        QVERIFY(at.values("fontSelectAct").contains("menu:editMenu"));
        QVERIFY(at.values("fontSelectAct").contains("bar:editToolBar"));
        // Comparing the whole list means that scriptAddAct stands in this one place and no other.
        QCOMPARE(at.values("scriptAddAct"), QStringList({"menu:userScriptMenu"}));
        QCOMPARE(menuWords("userScriptMenu").split(' ').first(), QString("scriptAddAct"));
    }

    // The items column uses the notation of words(); menus() runs once for each row.
    void menus_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("items");
        // Adjacent literals join into one string, so the space that ends a broken line counts.
        // Without it "|" and ">backupMenu" would read as the single word "|>backupMenu".
        QTest::newRow("file") << "fileMenu"
                              << "(&F)ファイル"
                              << "newAct openAct | >recentFilesMenu | closeAct saveAct saveAsAct allSaveAct | "
                                 ">backupMenu | docProperty >encodeMenu | wkgrpSaveAct wkgrpLoadAct | "
                                 "snippetsAct selsaveAct | printpropertyAct previewAct printAct expPdfAct | exit";
        // Big-endian before little-endian, unlike their creation.
        QTest::newRow("encode") << "encodeMenu"
                                << "(&E)エンコード"
                                << "saveUTF8BomLF saveUTF8CRLF | reloadShiftJIS reloadEUCJP reloadISO2022JP "
                                   "reloadUTF8 reloadUTF8Bom reloadUTF16BE reloadUTF16BEBom reloadUTF16LE "
                                   "reloadUTF16LEBom reloadUTF32BE reloadUTF32BEBom reloadUTF32LE reloadUTF32LEBom";
        // The half-width kana before the full-width, unlike their creation.
        QTest::newRow("convert") << "convertMenu"
                                 << "(&V)文字変換"
                                 << "cvtupperAct cvtlowerAct | cvtzenAct cvthanAct cvtHiragana cvtKatakana "
                                    "cvtKataHan cvtKataZen | tabspcAct spctabAct | menuConvertAct";
        // The layout holds only the placeholder where the scripts go, so no script slot appears
        // among the expected words.
        QTest::newRow("user scripts") << "userScriptMenu"
                                      << "ユーザー設定スクリプト"
                                      << "scriptAddAct *userScripts";
        QTest::newRow("help, no separators") << "helpMenu"
                                             << "(&H)ヘルプ"
                                             << "helpManual helpVersion helpMail helpAboutQt";
    }

    void menus()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, items);
        const MenuLayout* m = findMenuLayout(id);
        // A failed check leaves the function, so m is not null in the compares below.
        QVERIFY(m);
        QCOMPARE(m->title, title);
        QCOMPARE(words(m->items), items);
    }

    void toolBars_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("items");
        QTest::newRow("main: nine buttons") << "mainToolBar"
                                            << "newAct openAct saveAct allSaveAct saveAsAct wkgrpSaveAct optionAct "
                                               "snippetsAct backupDlgAct";
        QTest::newRow("edit") << "editToolBar"
                              << "copyAct cutAct pasteAct selectAllAct undoAct redoAct fontSelectAct";
        // The two input placeholders have different ids, and the separator divides the first
        // search group from the second.
        QTest::newRow("find") << "findBar"
                              << "*findInputs findnextAct findprevAct extractionAct unextractionAct | "
                                 "*findInputs2 findnextAct2 findprevAct2";
        // The sioriButton words carry no "*", so they are actions, and everyActionPlaced()
        // requires each of them in the action table.
        QTest::newRow("jump") << "sioriToolBar"
                              << "topAct endAct linetopAct lineendAct sioriButton1 sioriButton2 sioriButton3 "
                                 "sioriButton4 sioriButton5 sioriClrAct smallviewAct";
    }

    void toolBars()
    {
        QFETCH(QString, name);
        QFETCH(QString, items);
        // qPrintable() encodes in the local 8-bit form while toolBarWords() reads Latin-1; the two
        // agree because the names in the rows are ASCII.
        QCOMPARE(toolBarWords(qPrintable(name)), items);
    }
};

// The tests read tables and create no widget, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestMenuLayout)
#include "tst_menulayout.moc"

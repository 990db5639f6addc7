/*
 * Checks the editor's context menu in three ways: as a list of text lines per mode, as a popup
 * opened by a real event, and through the effect of its entries. Most tests build the menu with
 * BuildContextMenu, pick an entry by its mnemonic and trigger it, then look at the document, the
 * clipboard or the addresses handed to the desktop. UrlRecorder and DesktopOpenerStub catch those
 * addresses. Where a popup is opened, the timer that counts its entries and closes it must be
 * queued before the event is sent, because the result is read as soon as sending returns.
 */
#include "common/desktopopener.h"
#include "common/editorfixture.h"

#include <QDesktopServices>
#include <QMenu>
#include <QSettings>
#include <QTimer>

// Takes the addresses the desktop would open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // QDesktopServices calls the handler by its slot name, so "open" must stay a slot that takes a
    // QUrl.
    UrlRecorder()
    {
        // The file scheme is taken too, so that a file address opened by mistake shows up in the
        // list instead of reaching the desktop.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The handlers belong to the whole application; left in place they would still name this
    // recorder after it is gone.
    ~UrlRecorder() override
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList urls;

public slots:
    // The encoded form keeps escapes such as %26 and %23 visible for the comparison. It is pure
    // ASCII, so Latin-1 loses nothing.
    void open(const QUrl& url) { urls << QString::fromLatin1(url.toEncoded()); }
};

// The editor's context menu (which entries, which of them enabled, on
// normal, read-only and edit-locked editors) and the web search.
class TestTextEditContextMenu : public QObject
{
    Q_OBJECT

private:
    // The menu as lines: the text, "(off)" for a disabled entry, "-" for a
    // separator.
    static QStringList describe(const QMenu* menu)
    {
        QStringList lines;
        for (const QAction* action : menu->actions()) {
            // The key after the tab is part of an entry's text, so a disabled cut reads
            // "(&X)カット\tCtrl+X (off)".
            if (action->isSeparator())
                lines << "-";
            else
                lines << action->text() + (action->isEnabled() ? "" : " (off)");
        }
        return lines;
    }

    // Gives the first entry whose text starts with the prefix, so a mnemonic such as "(&X)" finds
    // it whatever key text follows. The result is null when nothing matches and the callers use it
    // directly: ask just for entries the current mode has.
    static QAction* entry(QMenu* menu, const QString& prefix)
    {
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(prefix))
                return action;
        }
        return nullptr;
    }

    // 0 normal, 1 edit lock, 2 read-only, 3 read-only and edit lock.
    static void setMode(TextEdit* edit, int mode)
    {
        // The file attribute and the edit lock are separate states: mode 2 sets the attribute and
        // leaves the edit mode Normal, mode 3 sets both.
        if (mode >= 2)
            edit->SetFileAttribute(1);
        edit->SetEditMode(mode == 1 || mode == 3 ? EditMode::EditLock : EditMode::Normal);
    }

    // This entry has no tab and key text, so the same string serves with and without assigned
    // keys.
    const QString kSearch = QStringLiteral("(&G)範囲の文字列をGoogleで検索");

private slots:
    void entries_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("normal") << 0
                                << QStringList{"(&C)コピー\tCtrl+C", "(&X)カット\tCtrl+X", "(&P)ペースト\tCtrl+V", "-",
                                       "(&A)全て選択\tCtrl+A", "(&S)選択貼付\tCtrl+Shift+V", "-", kSearch};
        QTest::newRow("edit lock: copy, select all and search only")
            << 1 << QStringList{"(&C)コピー\tCtrl+C", "-", "(&A)全て選択\tCtrl+A", "-", kSearch};
        // Read-only keeps the eight lines of the normal menu and disables three of them, while the
        // edit lock leaves entries out.
        QTest::newRow("read-only: text changes shown disabled")
            << 2
            << QStringList{"(&C)コピー\tCtrl+C", "(&X)カット\tCtrl+X (off)", "(&P)ペースト\tCtrl+V (off)", "-",
                   "(&A)全て選択\tCtrl+A", "(&S)選択貼付\tCtrl+Shift+V (off)", "-", kSearch};
        // With both states set, the short menu of the edit lock wins.
        QTest::newRow("read-only and edit lock")
            << 3 << QStringList{"(&C)コピー\tCtrl+C", "-", "(&A)全て選択\tCtrl+A", "-", kSearch};
    }
    void entries()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, menu);
        EditorHarness e;
        setMode(e.get(), mode);
        // The menu is also a child of the editor. Being declared after the harness, the pointer
        // deletes it first and the menu leaves its parent; in the other order the editor would
        // delete it as well.
        QScopedPointer<QMenu> built(e->BuildContextMenu());
        QCOMPARE(describe(built.data()), menu);
        QCOMPARE(built->parent(), e.get());
        // The entries carry no shortcut of their own: the key table has them.
        for (const QAction* action : built->actions())
            QVERIFY(action->shortcut().isEmpty());
    }

    void entriesWithoutAssignedKeys()
    {
        EditorSettings settings;
        TextEdit edit;
        QScopedPointer<QMenu> built(edit.BuildContextMenu());
        // Without a key the tab stays at the end of the text.
        QCOMPARE(entry(built.data(), "(&X)")->text(), QString("(&X)カット\t"));
        QCOMPARE(entry(built.data(), "(&G)")->text(), kSearch);
    }

    void rightClickShowsTheMenu_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("entries");
        // The counts include separators: six entries and two separators make 8, three entries and
        // two separators make 5.
        QTest::newRow("normal") << 0 << 8;
        QTest::newRow("read-only") << 2 << 8;
        QTest::newRow("edit lock") << 1 << 5;
    }
    void rightClickShowsTheMenu()
    {
        QFETCH(int, mode);
        QFETCH(int, entries);
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        setMode(e.get(), mode);
        // Stays -1 when no popup is found, which differs from a menu without entries.
        int shown = -1;
        QTimer::singleShot(0, [&shown] {
            if (QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown = popup->actions().size();
                popup->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), e->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(e->viewport(), &event);
        QCOMPARE(shown, entries);
    }

    // Sends a context-menu event and gives the number of entries of the menu
    // it opened; -1 when none opened.
    static int menuShownBy(QWidget* receiver, QContextMenuEvent* event)
    {
        int shown = -1;
        // A local timer dies with this call. When no menu opens it has not fired yet, and so it
        // cannot write to "shown" later.
        QTimer closer;
        closer.setSingleShot(true);
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&shown] {
            if (QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown = popup->actions().size();
                popup->close();
            }
        });
        closer.start();
        QApplication::sendEvent(receiver, event);
        return shown;
    }

    // Column mode keeps the menu away however it is asked for: the mouse's
    // request reaches the text area, the menu key's the editor itself.
    void columnModeShowsNoMenu_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("right click") << int(QContextMenuEvent::Mouse);
        QTest::newRow("menu key") << int(QContextMenuEvent::Keyboard);
    }
    void columnModeShowsNoMenu()
    {
        QFETCH(int, reason);
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        const bool byMouse = reason == QContextMenuEvent::Mouse;
        QWidget* receiver = byMouse ? e->viewport() : static_cast<QWidget*>(e.get());
        const QPoint at(20, 20);
        QContextMenuEvent inColumnMode(QContextMenuEvent::Reason(reason), at, receiver->mapToGlobal(at));
        e->SetColsMode(true);
        QCOMPARE(menuShownBy(receiver, &inColumnMode), -1);
        e->SetColsMode(false);
        // A fresh event is used because delivery can change the accepted flag of the first.
        // Getting 8 here shows that the -1 before came from column mode and not from an event that
        // reaches nothing.
        QContextMenuEvent afterwards(QContextMenuEvent::Reason(reason), at, receiver->mapToGlobal(at));
        QCOMPARE(menuShownBy(receiver, &afterwards), 8);
    }

    void readOnlyEntriesWork()
    {
        EditorHarness e;
        e->setPlainText("read only text");
        e->SetFileAttribute(1);
        QScopedPointer<QMenu> built(e->BuildContextMenu());
        entry(built.data(), "(&A)")->trigger();
        QCOMPARE(e->textCursor().selectedText(), QString("read only text"));
        entry(built.data(), "(&C)")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("read only text"));
        // The whole text is still selected and the clipboard now differs from it, so a cut or
        // paste that took effect would change the document.
        QApplication::clipboard()->setText("pasted");
        entry(built.data(), "(&X)")->trigger();
        entry(built.data(), "(&P)")->trigger();
        QCOMPARE(e->toPlainText(), QString("read only text"));
    }

    void normalEntriesWork()
    {
        EditorHarness e;
        // The brackets mark the selection. Cutting it leaves the cursor at the start, where the
        // paste puts "cut me" back.
        setMarkedText(e.get(), "[cut me] stays");
        QScopedPointer<QMenu> built(e->BuildContextMenu());
        entry(built.data(), "(&X)")->trigger();
        QCOMPARE(e->toPlainText(), QString(" stays"));
        entry(built.data(), "(&P)")->trigger();
        QCOMPARE(e->toPlainText(), QString("cut me stays"));
    }

    // ---- Web search ----

    void webSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("opened");
        const QString google = "https://www.google.com/search?q=%1&ie=utf-8&oe=utf-8";
        QTest::newRow("words joined by plus") << "[hello world]" << google
                                              << QStringList{google.arg("hello+world")};
        // Unescaped, the ampersand would start another parameter and the hash would end the query.
        // So & becomes %26, # becomes %23, % becomes %25 and a blank becomes a plus.
        QTest::newRow("ampersand, hash, percent stay in the value")
            << "[a&b #1 50%]" << google << QStringList{google.arg("a%26b+%231+50%25")};
        // The characters are escaped as UTF-8, three bytes for each of the two.
        QTest::newRow("Japanese") << "[東京]" << google << QStringList{google.arg("%E6%9D%B1%E4%BA%AC")};
        // Qt gives a line break inside a selection as U+2029; the address must carry it as %0A.
        QTest::newRow("two lines") << "[a\nb]" << google << QStringList{google.arg("a%0Ab")};
        // A bar without brackets is a bare cursor. The entry can still be triggered, but opens
        // nothing.
        QTest::newRow("no selection: nothing") << "hello| world" << google << QStringList();
        QTest::newRow("address from the settings")
            << "[x y]" << "https://search.example.org/?q=%1" << QStringList{"https://search.example.org/?q=x+y"};
        QTest::newRow("unusable address: nothing") << "[x]" << "file:///etc/%1" << QStringList();
    }
    void webSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(QStringList, opened);
        EditorHarness e([&address](Settings* s) { s->websearch = address; });
        UrlRecorder recorder;
        setMarkedText(e.get(), text);
        QScopedPointer<QMenu> built(e->BuildContextMenu());
        entry(built.data(), "(&G)")->trigger();
        // Comparing the whole list also catches an address opened twice.
        QCOMPARE(recorder.urls, opened);
    }

    // A search that no browser opens is told, naming the browser.
    void webSearchWithoutABrowser_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::addColumn<QString>("told");
        QTest::newRow("no browser")
            << false
            << "検索ページを開けませんでした。\nWeb ページを開くプログラム（ブラウザ）が見つかりません。\n"
               "https://www.google.com/search?q=hello+world&ie=utf-8&oe=utf-8";
        QTest::newRow("a browser opens it") << true << "";
    }
    void webSearchWithoutABrowser()
    {
        QFETCH(bool, browser);
        QFETCH(QString, told);
        EditorHarness e;
        DesktopOpenerStub opener(browser);
        PromptRecorder prompts;
        setMarkedText(e.get(), "[hello world]");
        QScopedPointer<QMenu> built(e->BuildContextMenu());
        // Announced before the trigger, since the opening and its failure happen during it.
        expectOpenFailureLog(told);
        entry(built.data(), "(&G)")->trigger();
        // The stub records the address in both rows, so the attempt itself is checked even when it
        // fails.
        QCOMPARE(opener.urls, QList<QUrl>{QUrl("https://www.google.com/search?q=hello+world&ie=utf-8&oe=utf-8")});
        QCOMPARE(prompts.messages.size(), browser ? 0 : 1);
        QCOMPARE(warningsOf(prompts.messages), toldOnce(told));
    }

    void unusableSearchAddressIsReported()
    {
        EditorHarness e([](Settings* s) { s->websearch = "not an address %1"; });
        UrlRecorder recorder;
        setMarkedText(e.get(), "[x]");
        // Selecting text writes a status message too, so the list is emptied before the messages
        // of the search are counted.
        e.window.messages.clear();
        e->searchGoogle();
        QVERIFY(recorder.urls.isEmpty());
        QCOMPARE(e.window.messages.size(), 1);
        // The message must name the setting by its key, the same one the ini file uses.
        QVERIFY2(e.window.messages.first().contains("websearch"), qPrintable(e.window.messages.first()));
    }

    void readOnlyEditorSearches()
    {
        EditorHarness e;
        UrlRecorder recorder;
        setMarkedText(e.get(), "[word]");
        // Set after the text and its selection are in place.
        e->SetFileAttribute(1);
        QScopedPointer<QMenu> built(e->BuildContextMenu());
        QAction* search = entry(built.data(), "(&G)");
        QVERIFY(search->isEnabled());
        search->trigger();
        QCOMPARE(recorder.urls.size(), 1);
    }

    // The search address is a setting of the options, with the address
    // form of the search as its default.
    void searchAddressSetting()
    {
        EditorSettings settings;
        QCOMPARE(settings->websearch, QString("https://www.google.com/search?q=%1&ie=utf-8&oe=utf-8"));
        settings->websearch = "https://search.example.org/?q=%1";
        QVERIFY(settings->SaveOptions().ok());
        // A separate QSettings reads the file, so the key name on disk is checked and not just the
        // value in memory.
        QSettings ini(settings->appDir + "tavrin.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("websearch").toString(), QString("https://search.example.org/?q=%1"));
        settings->Load();
        QCOMPARE(settings->websearch, QString("https://search.example.org/?q=%1"));
    }
};

// The moc file is included below because classes with Q_OBJECT are defined in this .cpp file.
QTEST_MAIN(TestTextEditContextMenu)
#include "tst_texteditcontextmenu.moc"

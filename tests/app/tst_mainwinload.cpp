// Loading files into the tabs of a window: refusals, reloads by identity,
// the file history and the tab texts.

#include "common/mainwinfixture.h"
#include "app/filehistory.h"
#include "app/warningbar.h"
#include "core/syntax/highlighter.h"
#include "core/text/linelimit.h"
#include "core/widgets/prompt.h"
#include "core/widgets/layoutedit.h"
#include "core/widgets/tabwidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace {

// A dialog opened while it lives runs as it does for a user: only the keys
// answer it. What its line edit held when it opened and when it closed.
struct DialogAnsweredByKeys {
    QString preset;
    QString entered;
    int result = -1;

    DialogAnsweredByKeys()
    {
        Prompt::setDialogResponder([this](QDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("lineEdit");
            preset = edit ? edit->text() : QString();
            // Keys that never come must not hold the test for long.
            QTimer::singleShot(15000, dialog, &QDialog::reject);
            result = dialog->exec();
            entered = edit ? edit->text() : QString();
            return result;
        });
    }
    ~DialogAnsweredByKeys() { Prompt::setDialogResponder(nullptr); }
    DialogAnsweredByKeys(const DialogAnsweredByKeys&) = delete;
    DialogAnsweredByKeys& operator=(const DialogAnsweredByKeys&) = delete;
};

}  // namespace

class TestMainWinLoad : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        appDir.write("tavrin.key", "[shortcuts]\njumplineAct=Ctrl+J\n");
        loadTestSettings();
    }

    void init()
    {
        Settings* s = Settings::Instance();
        s->maxFileSize = 50;
        s->maxHighlightFileSize = 5;
        s->chk_filehistory = true;
        s->FileHistory.clear();
    }

    // Detection that cannot tell the code says so once, from the window, and
    // the document takes the new-file format.
    void undecidedCodeIsToldByTheWindow()
    {
        Settings* s = Settings::Instance();
        s->newfile_codeset = 0;
        s->newfile_lb = 1;
        const QString path = files.make("tiny.txt", "ab");
        QThread* shownOn = nullptr;
        QStringList boxes;
        Prompt::setMessageResponder([&](const Prompt::Message& m) {
            shownOn = QThread::currentThread();
            boxes << m.title + QLatin1Char('|') + m.text;
            return QMessageBox::Ok;
        });
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        Prompt::setMessageResponder(nullptr);
        s->newfile_codeset = 1;
        s->newfile_lb = 2;
        QVERIFY(page);
        QCOMPARE(boxes, QStringList{QStringLiteral("Auto Detection|自動コード判定できませんでした。デフォルトにします。")});
        QCOMPARE(shownOn, QThread::currentThread());
        QCOMPARE(documentText(page), QStringLiteral("ab"));
        QCOMPARE(page->MainEditor()->GetEncoding(), (TextFormat{Codeset::Default, LineBreak::LF}));
    }

    // A file with a line longer than a document may hold opens no tab and
    // leaves a tab it would reload as it was; the message names the file
    // and the limit.
    void fileWithAnOverlongLineIsRefused()
    {
        const LineLimit::Override limit(10);
        const QString path = files.make("overlong.txt", "short\n");
        QStringList boxes;
        Prompt::setMessageResponder([&](const Prompt::Message& m) {
            boxes << m.text;
            return QMessageBox::Ok;
        });
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QVERIFY(writeFile(path, "short\n12345678901\n"));
        QVERIFY(!openAndWait(&win, files.make("overlong2.txt", "12345678901")));
        QCOMPARE(win.GetTabCount(), 1);
        win.ReloadFileInTab(0, OpenRequest{path, std::nullopt, 1, 1, false});
        QVERIFY(waitLoaded(&win));
        Prompt::setMessageResponder(nullptr);
        QCOMPARE(documentText(page), QStringLiteral("short\n"));
        QCOMPARE(readFile(path), QByteArray("short\n12345678901\n"));
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0), LineLimit::loadRefusal(files.file("overlong2.txt")));
        QVERIFY(boxes.at(1).startsWith(LineLimit::loadRefusal(path)));
    }

    // From the open request on, the status bar names the file being loaded
    // and shows how far its loading is; the bar goes when it is done.
    void loadingIsToldInTheStatusBar()
    {
        const QString path = files.make("told.txt", "text\n");
        MainWin win;
        auto* bar = win.findChild<QProgressBar*>("progressBar");
        QVERIFY(bar);
        QVERIFY(bar->isHidden());
        win.OpenFileInNewTab(path, 1, 1, false);
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("読み込み中: told.txt"));
        QVERIFY(!bar->isHidden());
        QVERIFY(waitLoaded(&win));
        QVERIFY(bar->isHidden());
        QVERIFY2(win.statusBar()->currentMessage().startsWith("Loading time"),
            qPrintable(win.statusBar()->currentMessage()));
        QCOMPARE(documentText(win.GetCurrentTabPage()), QStringLiteral("text\n"));

        // A reload says so too.
        win.ReloadFileInTab(0, OpenRequest{path, std::nullopt, 1, 1, false});
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("読み込み中: told.txt"));
        QVERIFY(waitLoaded(&win));
        QVERIFY(bar->isHidden());
    }

    // The progress of reading and of building the document only grows, and
    // reaches the end before the tab opens.
    void loadProgressGrows()
    {
        QByteArray bytes;
        while (bytes.size() < 6 * 1024 * 1024)
            bytes += "日本語のテキストです。ABC 123\r\n";
        const QString path = files.make("grows.txt", bytes);
        MainWin win;
        auto* bar = win.findChild<QProgressBar*>("progressBar");
        QVector<int> shown;
        connect(bar, &QProgressBar::valueChanged, [&](int value) {
            if (win.GetTabCount() == 0)
                shown << value;
        });
        win.OpenFileInNewTab(path, 1, 1, false);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 1);
        QVERIFY(shown.size() > 2);
        QVERIFY2(std::is_sorted(shown.begin(), shown.end()), qPrintable(QString::number(shown.size())));
        QVERIFY2(shown.last() >= 99, qPrintable(QString::number(shown.last())));
        QCOMPARE(win.GetCurrentTextEdit()->document()->blockCount(), bytes.count('\n') + 1);
    }

    // Loads started one after another count until the last has its tab,
    // whichever ends first: a script or a replay waiting for them goes on
    // with every tab there.
    void loadsCountUntilTheLastIsHandled()
    {
        QByteArray bytes;
        while (bytes.size() < 6 * 1024 * 1024)
            bytes += "日本語のテキストです。ABC 123\r\n";
        const QString large = files.make("large.txt", bytes);
        const QString small = files.make("small.txt", "text\n");
        MainWin win;
        win.OpenFileInNewTab(small, 1, 1, false);
        win.OpenFileInNewTab(large, 1, 1, false);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 2);
    }

    void opensWithItsCodeDetected()
    {
        const QString path = files.make("sjis.txt", QByteArray("\x82\xa0\x82\xa2\r\nabc\r\n"));
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QCOMPARE(documentText(page), QStringLiteral("あい\nabc\n"));
        QCOMPARE(page->MainEditor()->GetEncoding(), (TextFormat{Codeset::ShiftJis, LineBreak::CRLF}));
        QCOMPARE(win.GetTabWidget()->tabText(0), QStringLiteral("sjis.txt"));
        QCOMPARE(page->MainEditor()->GetFileName(), path);
        QVERIFY(!page->MainEditor()->IsModified());
        QCOMPARE(win.GetCodeButtonIndex(), 1);
        QCOMPARE(win.GetLineBreakButtonIndex(), 2);
    }

    // A short UTF-8 word whose bytes also pass for EUC-JP opens as UTF-8, and
    // a line typed into it is saved in UTF-8 too.
    void aShortKanjiWordInUtf8StaysUtf8()
    {
        const QString path = files.make("word.txt", QString::fromUtf8("対象\n").toUtf8());
        PromptRecorder prompts;
        MainWin win;
        win.show();
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QCOMPARE(documentText(page), QString::fromUtf8("対象\n"));
        QCOMPARE(win.GetCodeButtonIndex(), Codesets::index(Codeset::Utf8));
        QInputMethodEvent typed;
        typed.setCommitString(QString::fromUtf8("表示"));
        QCoreApplication::sendEvent(page->MainEditor(), &typed);
        QTest::keyClick(page->MainEditor(), Qt::Key_Return);
        QVERIFY(win.SaveFile());
        QCOMPARE(readFile(path), QString::fromUtf8("表示\n対象\n").toUtf8());
    }

    // The open command starts in the default folder, then in the folder of
    // the current document; a cancelled chooser opens nothing, and a file
    // that is already open is shown where it is.
    void openCommandStartsInTheDocumentsFolder()
    {
        Settings* s = Settings::Instance();
        const QString defaultPath = s->defaultpath;
        s->defaultpath = files.path();
        const QString path = files.make("chosen/doc.txt", "doc\n");
        PromptRecorder prompts;
        MainWin win;
        win.OpenFile();
        QCOMPARE(prompts.fileRequests.size(), 1);
        QCOMPARE(prompts.fileRequests[0].folder, files.path());
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 0);

        prompts.files << QStringList{path};
        win.OpenFile();
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), path);

        prompts.files << QStringList{path};
        win.OpenFile();
        QCOMPARE(prompts.fileRequests[2].folder, QFileInfo(path).path());
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 1);
        QVERIFY(prompts.messages.isEmpty());
        s->defaultpath = defaultPath;
    }

    void aFileAboveTheLimitIsRefused()
    {
        Settings::Instance()->maxFileSize = 1;
        const QString exact = files.make("exact.txt", QByteArray(1048576, 'a'));
        const QString over = files.make("over.txt", QByteArray(1048577, 'a'));
        PromptRecorder prompts;
        MainWin win;
        QVERIFY(openAndWait(&win, exact));
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(!openAndWait(&win, over));
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Critical);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("ファイル読込エラー"));
        QVERIFY(prompts.messages[0].text.contains(over));
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral(" 1 Mbyte")));
        QVERIFY(!prompts.messages[0].text.contains(QStringLiteral("20 Mbyte")));
    }

    void aMissingFileGivesNoTab()
    {
        PromptRecorder prompts;
        MainWin win;
        QVERIFY(!openAndWait(&win, files.file("nothing-here.txt")));
        QCOMPARE(win.GetTabCount(), 0);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Critical);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("nothing-here.txt")));
    }

    void anUnreadableFileGivesNoTab()
    {
        const QString folder = files.file("a-folder.txt");
        QDir().mkpath(folder);
        PromptRecorder prompts;
        MainWin win;
        QVERIFY(!openAndWait(&win, folder));
        QCOMPARE(win.GetTabCount(), 0);
        QCOMPARE(prompts.messages.size(), 1);
    }

    // The reload names its tab by identity: closing a tab in front of it
    // while the file is read must not fill another tab.
    void reloadFillsItsOwnTabAfterOthersClosed()
    {
        const QString a = files.make("ra.txt", "alpha\n");
        const QString b = files.make("rb.txt", "beta\n");
        const QString c = files.make("rc.txt", "gamma\n");
        MainWin win;
        TabPage* pa = openAndWait(&win, a);
        TabPage* pb = openAndWait(&win, b);
        TabPage* pc = openAndWait(&win, c);
        QVERIFY(pa && pb && pc);
        const int index = win.IndexOfPage(pc);
        QVERIFY(index > 0);
        QVERIFY(writeFile(c, "gamma changed\n"));

        win.ReloadFileInTab(index, OpenRequest{c, TextFormat{Codeset::Utf8, LineBreak::LF}, 1, 1, false});
        QVERIFY(!win.IsLoadFinished());
        // A tab in front of it closes before the text arrives: its index
        // now names another tab.
        QVERIFY(win.IndexOfPage(pb) < index);
        QVERIFY(win.TryCloseTab(win.IndexOfPage(pb)));
        QVERIFY(win.GetTabPage(index) != pc);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(pc), QStringLiteral("gamma changed\n"));
        QCOMPARE(documentText(pa), QStringLiteral("alpha\n"));
        QCOMPARE(win.GetTabCount(), 2);
    }

    void reloadOfAClosedTabIsDropped()
    {
        const QString a = files.make("da.txt", "one\n");
        const QString b = files.make("db.txt", "two\n");
        MainWin win;
        TabPage* pa = openAndWait(&win, a);
        QVERIFY(openAndWait(&win, b));
        const int index = win.IndexOfPage(pa);
        win.ReloadFileInTab(index, OpenRequest{a, TextFormat{Codeset::Utf8, LineBreak::LF}, 1, 1, false});
        QVERIFY(win.TryCloseTab(index));
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(documentText(win.GetTabPage(0)), QStringLiteral("two\n"));
    }

    void reloadOfAModifiedDocumentAsksFirst()
    {
        const QString path = files.make("ask.txt", "disk\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        editText(page->MainEditor(), QStringLiteral("edited\n"));
        QVERIFY(page->MainEditor()->IsModified());

        PromptRecorder prompts;
        prompts.answers << QMessageBox::No;
        win.ReloadFileInTab(0, OpenRequest{path, TextFormat{Codeset::Utf8, LineBreak::LF}, 1, 1, false});
        QVERIFY(waitLoaded(&win));
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Question);
        QCOMPARE(documentText(page), QStringLiteral("edited\n"));

        prompts.answers << QMessageBox::Yes;
        win.ReloadFileInTab(0, OpenRequest{path, TextFormat{Codeset::Utf8, LineBreak::LF}, 1, 1, false});
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(page), QStringLiteral("disk\n"));
        QVERIFY(!page->MainEditor()->IsModified());
    }

    // A document edited after its reload started is not replaced without a
    // question when the text arrives.
    void editedWhileItsReloadRuns_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("modified");
        QTest::newRow("No keeps the edit") << int(QMessageBox::No) << QStringLiteral("edited meanwhile\n") << true;
        QTest::newRow("Yes takes the file") << int(QMessageBox::Yes) << QStringLiteral("on disk\n") << false;
    }

    void editedWhileItsReloadRuns()
    {
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(bool, modified);
        const QString path = files.make("during.txt", "before\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QVERIFY(writeFile(path, "on disk\n"));
        PromptRecorder prompts;
        prompts.answers << QMessageBox::StandardButton(answer);
        win.ReloadFileInTab(0, OpenRequest{path, TextFormat{Codeset::Utf8, LineBreak::LF}, 1, 1, false});
        // The text arrives through the event loop, after this edit.
        QVERIFY(!win.IsLoadFinished());
        editText(page->MainEditor(), QStringLiteral("edited meanwhile\n"));
        QVERIFY(waitLoaded(&win));
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Question);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("読込中に編集されました")));
        QCOMPARE(prompts.messages[0].defaultButton, QMessageBox::No);
        QCOMPARE(documentText(page), text);
        QCOMPARE(page->MainEditor()->IsModified(), modified);
    }

    void reloadOfAnEmptiedFileEmptiesTheDocument()
    {
        const QString path = files.make("empty.txt", "text\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(writeFile(path, QByteArray()));
        win.ReloadFileInTab(0, OpenRequest{path, TextFormat{Codeset::Utf8, LineBreak::LF}, 1, 1, false});
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(page), QString());
        QVERIFY(!page->MainEditor()->IsModified());
    }

    // The small view takes its tab's text again when it is refreshed: a
    // reloaded text too, though the document is not modified.
    void aReloadReachesTheSmallView()
    {
        const QString path = files.make("small.txt", "before\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        page->smallviewVisible();
        QVERIFY(page->HasSmallView());
        QTRY_COMPARE(page->SmallView()->toPlainText(), QStringLiteral("before\n"));
        QVERIFY(writeFile(path, "after\n"));
        win.ReloadFileInTab(win.IndexOfPage(page), OpenRequest{path, TextFormat{Codeset::Utf8, LineBreak::LF}, 1, 1, false});
        QVERIFY(waitLoaded(&win));
        page->SmallView()->Refresh();
        QCOMPARE(page->SmallView()->toPlainText(), QStringLiteral("after\n"));
    }

    void reloadOfADeletedFileKeepsTheText()
    {
        const QString path = files.make("gone.txt", "keep me\n");
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(QFile::remove(path));
        win.ReloadFileInTab(0, OpenRequest{path, TextFormat{Codeset::Utf8, LineBreak::LF}, 1, 1, false});
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(page), QStringLiteral("keep me\n"));
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Warning);
        // Nothing on disk holds it any more: closing must ask.
        QVERIFY(page->MainEditor()->IsModified());
    }

    void fileHistoryRestoresCursorAndBookmarks()
    {
        QByteArray text;
        for (int i = 1; i <= 50; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        const QString path = files.make("hist.txt", text);
        FileHistoryEntry entry;
        entry.path = path;
        entry.line = 12;
        entry.column = 3;
        entry.sioriLine[1] = 40;
        entry.sioriColumn[1] = 2;
        Settings::Instance()->FileHistory << entry.ToText();

        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QCOMPARE(page->MainEditor()->GetLineColumn().line, 12);
        QCOMPARE(page->MainEditor()->GetLineColumn().column, 3);
        int line = 0;
        int column = 0;
        QVERIFY(page->MainEditor()->GetSiori(1, line, column));
        QCOMPARE(line, 40);
        QCOMPARE(column, 2);

        // A requested line other than 1 wins over the history.
        MainWin other;
        TabPage* second = openAndWait(&other, path, 5, 1);
        QCOMPARE(second->MainEditor()->GetLineColumn().line, 5);
    }

    void closingRecordsTheFileHistory()
    {
        const QString path = files.make("record.txt", "a\nb\nc\nd\n");
        QPointer<MainWin> win = new MainWin;
        TabPage* page = openAndWait(win, path);
        page->MainEditor()->JumpLineColumn(3, 1);
        page->MainEditor()->SetSiori(0, 2, 1);
        QVERIFY(win->TryCloseTab(0));
        const QStringList& history = Settings::Instance()->FileHistory;
        QCOMPARE(history.size(), 1);
        FileHistoryEntry entry;
        QVERIFY(FileHistoryEntry::FromText(history.last(), entry));
        QCOMPARE(entry.path, path);
        QCOMPARE(entry.line, 3);
        QCOMPARE(entry.sioriLine[0], 2);
        QTRY_VERIFY(!win);
    }

    // The recent-files menu lists the newest file first, shows "&" as
    // itself and opens the path it shows, even after another window has
    // reordered the history.
    void recentFilesMenuOpensTheFileItShows()
    {
        const QString older = files.make("recent/older.txt", "older\n");
        const QString newer = files.make("recent/a&b.txt", "newer\n");
        MainWin win;
        win.AddFileHistory(older, LineColumn{1, 1}, TextFormat{Codeset::Utf8, LineBreak::LF});
        win.AddFileHistory(newer, LineColumn{1, 1}, TextFormat{Codeset::Utf8, LineBreak::LF});
        QMenu* menu = win.Menu(QStringLiteral("recentFilesMenu"));
        QVERIFY(menu);
        emit menu->aboutToShow();
        QList<QAction*> entries = menu->actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->text(), QString(newer).replace("&", "&&"));
        QCOMPARE(entries[1]->text(), older);

        // Another window moves the older file to the front.
        MainWin other;
        other.AddFileHistory(older, LineColumn{1, 1}, TextFormat{Codeset::Utf8, LineBreak::LF});
        entries[1]->trigger();
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), older);
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().value(0)->text(), older);
    }

    void aLargeFileLoadsWithoutHighlighting()
    {
        Settings::Instance()->maxHighlightFileSize = 0;
        const QString path = files.make("big.cpp", "int main() {}\n");
        MainWin win;
        win.show();
        QVERIFY(openAndWait(&win, path));
        QTRY_COMPARE(win.GetTabWidget()->findChildren<WarningBar*>().size(), 1);
        QVERIFY(win.GetTabWidget()->findChild<WarningBar*>()->Text().contains(QStringLiteral("SyntaxHighlight")));
        QVERIFY(win.GetCurrentTextEdit()->GetLanguage().isEmpty());
    }

    // A file of a few bytes keeps its line break through an edit and a save.
    void aTinyFileKeepsItsLineBreak_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF") << QByteArray("x\n") << QByteArray("yx\n");
        QTest::newRow("CR") << QByteArray("x\r") << QByteArray("yx\r");
        QTest::newRow("CRLF") << QByteArray("x\r\n") << QByteArray("yx\r\n");
    }

    void aTinyFileKeepsItsLineBreak()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        const QString path = files.make("tiny-break.txt", bytes);
        PromptRecorder prompts;
        MainWin win;
        win.show();
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QTest::keyClick(page->MainEditor(), Qt::Key_Y);
        QVERIFY(win.SaveFile());
        QCOMPARE(readFile(path), saved);
    }

    // A file that mixes line breaks says so when it opens, with the line
    // break a save writes; the bar also holds the other findings of the load.
    void mixedLineBreaksAreTold_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("told");  // empty: no warning
        const QString mixed = QStringLiteral("改行コードが混在しています");
        QTest::newRow("CRLF, LF and CR")
            << QByteArray("a\r\nb\nc\rd\r\n")
            << QStringList{mixed, QStringLiteral("CRLF 2 個、LF 1 個、CR 1 個"), QStringLiteral("すべて CRLF になります")};
        QTest::newRow("mostly LF, one CRLF far on")
            << QByteArray("line\n").repeated(5000) + "crlf\r\n"
            << QStringList{mixed, QStringLiteral("LF 5000 個"), QStringLiteral("すべて LF になります")};
        QTest::newRow("with bytes that do not decode")
            << QByteArray("\xEF\xBB\xBF" "a\xFF\r\nb\n", 9)
            << QStringList{mixed, QStringLiteral("読めないバイト")};
        QTest::newRow("one kind only") << QByteArray("a\r\nb\r\n") << QStringList();
    }

    void mixedLineBreaksAreTold()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, told);
        const QString path = files.make("mixed-breaks.txt", bytes);
        MainWin win;
        win.show();
        QVERIFY(openAndWait(&win, path));
        const auto bars = [&win] { return win.GetTabWidget()->findChildren<WarningBar*>(); };
        if (told.isEmpty()) {
            QVERIFY(bars().isEmpty());
            return;
        }
        QTRY_COMPARE(bars().size(), 1);
        for (const QString& part : told)
            QVERIFY2(bars().first()->Text().contains(part), qPrintable(bars().first()->Text()));
    }

    // Files opened together: the load warning of one that is not the tab
    // shown when they are all in waits for its tab, and shows when the user
    // first switches to it.
    void loadWarningWaitsUntilItsTabIsShown_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        QTest::newRow("line breaks of several kinds")
            << QByteArray("a\r\nb\nc\rd\r\n") << QStringLiteral("改行コードが混在しています");
        QTest::newRow("bytes that do not decode")
            << QByteArray("\xEF\xBB\xBF" "a\xFF\nb\n", 8) << QStringLiteral("読めないバイト");
        QTest::newRow("too large to highlight") << QByteArray(1048576, 'a') << QStringLiteral("SyntaxHighlight");
    }

    void loadWarningWaitsUntilItsTabIsShown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        Settings::Instance()->maxHighlightFileSize = 1;
        const QString first = files.make("warnedfirst.txt", bytes);
        const QString second = files.make("plainsecond.txt", "x\n");
        MainWin win;
        win.show();
        TabWidget* tabs = win.GetTabWidget();
        QSignalSpy switched(tabs, &TabWidget::currentTabChanged);
        win.OpenFileInNewTab(first, 1, 1, false);
        win.OpenFileInNewTab(second, 1, 1, false);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 2);
        TabPage* firstPage = win.GetTabPage(0);
        QCOMPARE(firstPage->MainEditor()->GetFileName(), first);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), second);
        const auto shown = [tabs, told] {
            for (const WarningBar* bar : tabs->findChildren<WarningBar*>()) {
                if (!bar->IsClosing() && bar->Text().contains(told))
                    return true;
            }
            return false;
        };
        // The switch to the second tab has settled; nothing tells about the
        // first.
        QTRY_VERIFY(!switched.isEmpty() && switched.last().value(0).toInt() == 1);
        QVERIFY(!shown());

        win.SetCurrentTabPage(firstPage);
        QTRY_VERIFY(shown());
    }

    // The load warning tells about its own tab: it goes when that tab is
    // left or closed, and does not stay over another document.
    void loadWarningGoesWithItsTab_data()
    {
        QTest::addColumn<bool>("closeIt");
        QTest::newRow("tab left") << false;
        QTest::newRow("tab closed") << true;
    }

    void loadWarningGoesWithItsTab()
    {
        QFETCH(bool, closeIt);
        Settings::Instance()->maxHighlightFileSize = 1;
        const QString small = files.make("warnsmall.cpp", "int a;\n");
        const QString large = files.make("warnlarge.cpp", QByteArray(1048576, 'a'));
        MainWin win;
        win.show();
        TabPage* smallPage = openAndWait(&win, small);
        TabPage* largePage = openAndWait(&win, large);
        QVERIFY(smallPage && largePage);
        QTRY_VERIFY(win.GetTabWidget()->findChild<WarningBar*>() && win.GetTabWidget()->findChild<WarningBar*>()->isVisible());
        if (closeIt)
            QVERIFY(win.TryCloseTab(win.IndexOfPage(largePage)));
        else
            win.SetCurrentTabPage(smallPage);
        QCOMPARE(win.GetCurrentTabPage(), smallPage);
        QTRY_VERIFY(win.GetTabWidget()->findChildren<WarningBar*>().isEmpty());
    }

    // Keys typed while a file loads into a new tab wait for that tab: the
    // tab that was current when the load began stays as it was, the status
    // bar goes on telling the load, and the keys go into the new tab.
    void keysTypedDuringALoadWaitForItsTab_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("toTheEnd");  // Ctrl+End first
        QTest::addColumn<QString>("result");
        QTest::newRow("text") << "xy" << false << "xysecond\nline\n";
        QTest::newRow("a cursor key and text") << "z" << true << "second\nline\nz";
    }

    void keysTypedDuringALoadWaitForItsTab()
    {
        QFETCH(QString, typed);
        QFETCH(bool, toTheEnd);
        QFETCH(QString, result);
        const QString first = files.make("typedfirst.txt", "first\n");
        const QString second = files.make("typedsecond.txt", "second\nline\n");
        MainWin win;
        win.show();
        TabPage* page = openAndWait(&win, first);
        QVERIFY(page);
        TextEdit* editor = page->MainEditor();
        editor->setFocus();
        win.OpenFileInNewTab(second, 1, 1, false);
        if (toTheEnd)
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("読み込み中: typedsecond.txt"));
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(page), QStringLiteral("first\n"));
        QVERIFY(!editor->IsModified());
        QCOMPARE(win.GetTabCount(), 2);
        QCOMPARE(documentText(win.GetCurrentTabPage()), result);
    }

    // Keys typed into a new window before its first tab exists wait for that
    // tab too, wherever in the window they land; a keyword line keeps the
    // keys typed into it.
    void keysTypedBeforeTheFirstTabWaitForIt_data()
    {
        QTest::addColumn<bool>("toTheWindow");  // else to the widget with the focus
        QTest::newRow("focus widget") << false;
        QTest::newRow("window") << true;
    }

    void keysTypedBeforeTheFirstTabWaitForIt()
    {
        QFETCH(bool, toTheWindow);
        const QString path = files.make("typedbeforefirst.txt", "first\n");
        MainWin win;
        win.show();
        win.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QCOMPARE(win.GetTabCount(), 0);
        win.OpenFileInNewTab(path, 1, 1, false);
        QWidget* target = toTheWindow || !win.focusWidget() ? &win : win.focusWidget();
        QTest::keyClicks(target, "ab");
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(documentText(win.GetCurrentTabPage()), QStringLiteral("ab\nfirst\n"));
    }

    // Keys typed during a load keep their order across a dialog that one of
    // them opens: those after it go to the dialog, those after the dialog
    // has closed to the document.
    void keysAfterADialogKeyGoToTheDialog_data()
    {
        QTest::addColumn<bool>("firstTab");  // else a tab beside another
        QTest::newRow("first tab of a window") << true;
        QTest::newRow("tab beside another") << false;
    }

    void keysAfterADialogKeyGoToTheDialog()
    {
        QFETCH(bool, firstTab);
        Settings::Instance()->chk_column = false;
        const QString other = files.make("dialogkeysother.txt", "other\n");
        const QString path = files.make("dialogkeys.txt", "line1\nline2\nline3\nline4\nline5\nline6\n");
        MainWin win;
        win.show();
        win.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QWidget* target = &win;
        if (!firstTab) {
            TabPage* page = openAndWait(&win, other);
            QVERIFY(page);
            page->MainEditor()->setFocus();
            target = page->MainEditor();
        }
        const DialogAnsweredByKeys dialog;
        win.OpenFileInNewTab(path, 1, 1, false);
        QTest::keyClicks(target, "abc");
        QTest::keyClick(target, Qt::Key_J, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_5);
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClicks(target, "xyz");
        // Nothing has reached the new tab yet.
        QVERIFY(dialog.preset.isNull());
        const bool loaded = waitLoaded(&win);
        Settings::Instance()->chk_column = true;
        QVERIFY(loaded);
        QCOMPARE(dialog.preset, QStringLiteral("1"));
        QCOMPARE(dialog.entered, QStringLiteral("5"));
        QCOMPARE(dialog.result, int(QDialog::Accepted));
        TextEdit* editor = win.GetCurrentTextEdit();
        QCOMPARE(editor->GetFileName(), path);
        // The keys after the dialog go once the window is active again.
        QTRY_COMPARE(documentText(win.GetCurrentTabPage()),
            QStringLiteral("abcline1\nline2\nline3\nline4\nxyzline5\nline6\n"));
        QCOMPARE(lineColumn(editor), qMakePair(5, 4));
    }

    // An Alt key with a letter that names a menu opens that menu, whether it
    // is typed on a loaded file or during a load, after a dialog that a key
    // before it opened: it types nothing.
    void altWithAMenuLetterOpensTheMenu_data()
    {
        QTest::addColumn<bool>("held");  // typed during the load, after the jump dialog
        QTest::newRow("on a loaded file") << false;
        QTest::newRow("held during the load") << true;
    }

    void altWithAMenuLetterOpensTheMenu()
    {
        QFETCH(bool, held);
        Settings::Instance()->chk_column = false;
        const QString path = files.make("altmenu.txt", "line1\nline2\nline3\nline4\nline5\nline6\nline7\nline8\n");
        MainWin win;
        win.show();
        win.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QMenu* fileMenu = win.Menu("fileMenu");
        QVERIFY(fileMenu);
        const DialogAnsweredByKeys jumpDialog;
        if (!held) {
            QVERIFY(openAndWait(&win, path));
            QTest::keyClick(win.GetCurrentTextEdit(), Qt::Key_F, Qt::AltModifier);
        } else {
            win.OpenFileInNewTab(path, 1, 1, false);
            QTest::keyClick(&win, Qt::Key_J, Qt::ControlModifier);
            QTest::keyClick(&win, Qt::Key_7);
            QTest::keyClick(&win, Qt::Key_Return);
            QTest::keyClick(&win, Qt::Key_F, Qt::AltModifier);
        }
        const bool loaded = waitLoaded(&win);
        Settings::Instance()->chk_column = true;
        QVERIFY(loaded);
        TextEdit* editor = win.GetCurrentTextEdit();
        QCOMPARE(editor->GetFileName(), path);
        QTRY_COMPARE(QApplication::activePopupWidget(), fileMenu);
        fileMenu->close();
        QCOMPARE(documentText(win.GetCurrentTabPage()),
            QStringLiteral("line1\nline2\nline3\nline4\nline5\nline6\nline7\nline8\n"));
        QVERIFY(!editor->IsModified());
        if (held) {
            QCOMPARE(jumpDialog.entered, QStringLiteral("7"));
            QCOMPARE(lineColumn(editor).first, 7);
        }
    }

    void aKeywordLineKeepsItsKeysBeforeTheFirstTab()
    {
        const QString path = files.make("typedintokeyword.txt", "first\n");
        MainWin win;
        win.show();
        win.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        // The find bars' lines wait for a tab; the grep keyword does not.
        auto* grepKeyword = win.findChild<QWidget*>("le_grepkeyword");
        QVERIFY(grepKeyword);
        auto* keyword = grepKeyword->findChild<QLineEdit*>();
        QVERIFY(keyword && keyword->isEnabled());
        win.OpenFileInNewTab(path, 1, 1, false);
        keyword->clear();
        QTest::keyClicks(keyword, "ab");
        QCOMPARE(keyword->text(), QStringLiteral("ab"));
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(win.GetCurrentTabPage()), QStringLiteral("first\n"));
    }

    void sameNamesShowTheirFolder()
    {
        const QString x = files.make("x/same.txt", "x\n");
        const QString y = files.make("y.v2/same.txt", "y\n");
        MainWin win;
        TabPage* px = openAndWait(&win, x);
        QCOMPARE(win.GetTabWidget()->tabText(win.IndexOfPage(px)), QStringLiteral("same.txt"));
        TabPage* py = openAndWait(&win, y);
        QCOMPARE(win.GetTabWidget()->tabText(win.IndexOfPage(px)), QStringLiteral("x/same.txt"));
        QCOMPARE(win.GetTabWidget()->tabText(win.IndexOfPage(py)), QStringLiteral("y.v2/same.txt"));
    }

    // An "&" in a name shows on the tab as it stands; taken for the mark of
    // a key, it would vanish and underline the next character.
    void ampersandsOfNamesShowOnTabs()
    {
        const QString x = files.make("a&b/&amp;.txt", "x\n");
        const QString y = files.make("y/&amp;.txt", "y\n");
        MainWin win;
        TabPage* px = openAndWait(&win, x);
        QCOMPARE(win.GetTabWidget()->tabText(win.IndexOfPage(px)), QStringLiteral("&&amp;.txt"));
        TabPage* py = openAndWait(&win, y);
        QCOMPARE(win.GetTabWidget()->tabText(win.IndexOfPage(px)), QStringLiteral("a&&b/&&amp;.txt"));
        QCOMPARE(win.GetTabWidget()->tabText(win.IndexOfPage(py)), QStringLiteral("y/&&amp;.txt"));

        // The save question names the tab as the user reads it.
        win.GetTabWidget()->setCurrentIndex(win.IndexOfPage(px));
        px->MainEditor()->insertPlainText(QStringLiteral("z"));
        QTRY_COMPARE(win.GetTabWidget()->tabText(win.IndexOfPage(px)), QStringLiteral("＊a&&b/&&amp;.txt"));
        PromptRecorder prompts;
        prompts.answers << QMessageBox::Cancel;
        QVERIFY(!win.ConfirmSave(true));
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.messages.first().text.startsWith(QStringLiteral("[＊a&b/&amp;.txt]\n") + x),
            qPrintable(prompts.messages.first().text));
    }

    void modifiedMarkInTabAndTitle()
    {
        const QString path = files.make("mark.txt", "m\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        page->MainEditor()->insertPlainText(QStringLiteral("x"));
        QTRY_COMPARE(win.GetTabWidget()->tabText(0), QStringLiteral("＊mark.txt"));
        QVERIFY(win.windowTitle().contains(QStringLiteral("[＊") + path));
    }

    // Commands put made texts into new tabs; nothing on disk holds them.
    void aMadeTextOpensAsAnUnsavedTab()
    {
        MainWin win;
        win.LoadCompleted(QStringLiteral("sorted\nlines\n"),
            OpenRequest{QString(), TextFormat{Codeset::Utf8, LineBreak::LF}, 1, 1, false}, -1);
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(win.GetTabWidget()->tabText(0), QStringLiteral("＊notitle 0"));
        QCOMPARE(documentText(win.GetTabPage(0)), QStringLiteral("sorted\nlines\n"));
        QVERIFY(win.GetTabPage(0)->MainEditor()->IsModified());
        QVERIFY(win.IsLoadFinished());
    }

    // A language's name shows on the button and in its menu as it stands.
    void languageNameWithAmpersandShows()
    {
        Settings* s = Settings::Instance();
        const QStringList names = s->langlistNames;
        const QStringList values = s->langlistValues;
        s->langlistNames = QStringList{QStringLiteral("R&D")};
        s->langlistValues = QStringList{QStringLiteral("rd")};
        QFile shipped(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/list/INI.lst"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        appDir.write(QStringLiteral("list/R&D.lst"), shipped.readAll());
        const QString path = files.make("notes.rd", "[group]\nkey=value\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        auto* button = win.statusBar()->findChild<QToolButton*>(QStringLiteral("langButton"));
        QVERIFY(button);
        QCOMPARE(page->MainEditor()->GetLanguage(), QStringLiteral("R&D"));
        QCOMPARE(button->text(), QStringLiteral("R&&D"));
        QAction* entry = nullptr;
        QAction* off = nullptr;
        for (QAction* action : button->menu()->actions()) {
            if (action->text() == QLatin1String("R&&D"))
                entry = action;
            if (action->text() == QLatin1String("off"))
                off = action;
        }
        QVERIFY(entry && off);
        off->trigger();
        QVERIFY(page->MainEditor()->GetLanguage().isEmpty());
        entry->trigger();
        QCOMPARE(page->MainEditor()->GetLanguage(), QStringLiteral("R&D"));
        QCOMPARE(button->text(), QStringLiteral("R&&D"));
        s->langlistNames = names;
        s->langlistValues = values;
    }

    // The language button shows the document's language; its menu switches
    // the highlighting on and off, and the button beside it opens the
    // language's definition file.
    void languageButtonSwitchesTheLanguage()
    {
        Settings* s = Settings::Instance();
        const QStringList names = s->langlistNames;
        const QStringList values = s->langlistValues;
        s->langlistNames = QStringList{QStringLiteral("INI")};
        s->langlistValues = QStringList{QStringLiteral("ini/cfg")};
        QFile shipped(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/list/INI.lst"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        appDir.write(QStringLiteral("list/INI.lst"), shipped.readAll());
        const QString path = files.make("settings.ini", "[group]\nkey=value\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        auto* button = win.statusBar()->findChild<QToolButton*>(QStringLiteral("langButton"));
        QVERIFY(button);
        QCOMPARE(page->MainEditor()->GetLanguage(), QStringLiteral("INI"));
        QCOMPARE(button->text(), QStringLiteral("INI"));

        auto choose = [&](const QString& entry) {
            for (QAction* action : button->menu()->actions()) {
                if (action->text() == entry)
                    action->trigger();
            }
        };
        choose(QStringLiteral("off"));
        QVERIFY(page->MainEditor()->GetLanguage().isEmpty());
        QCOMPARE(button->text(), QStringLiteral("off"));
        choose(QStringLiteral("INI"));
        QCOMPARE(page->MainEditor()->GetLanguage(), QStringLiteral("INI"));
        QCOMPARE(button->text(), QStringLiteral("INI"));

        win.statusBar()->findChild<QToolButton*>(QStringLiteral("langFileEditButton"))->click();
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 2);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), appDir.path() + QStringLiteral("list/INI.lst"));

        // A document without a language has no language file to open: no
        // tab of a missing "off.lst", a word in the status bar instead.
        win.SetCurrentTab(win.GetTabWidget()->indexOf(page));
        choose(QStringLiteral("off"));
        win.statusBar()->findChild<QToolButton*>(QStringLiteral("langFileEditButton"))->click();
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 2);
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("この文書には言語が設定されていません。"));
        s->langlistNames = names;
        s->langlistValues = values;
    }

    // A language file whose patterns would hold the window for minutes: the
    // highlighting stops and the warning bar names the language file.
    void slowLanguageIsStoppedAndNamed()
    {
        Settings* s = Settings::Instance();
        const QStringList names = s->langlistNames;
        const QStringList values = s->langlistValues;
        s->langlistNames = QStringList{QStringLiteral("Slow")};
        s->langlistValues = QStringList{QStringLiteral("slow")};
        appDir.write(QStringLiteral("list/Slow.lst"), "[reserve]\n([a-z]+)*z\n");
        // As long a line as is coloured.
        const QString path = files.make("long.slow", QByteArray(Highlighter::MaxColouredLine, 'a') + "\n");
        MainWin win;
        QElapsedTimer clock;
        clock.start();
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString("%1 ms").arg(clock.elapsed())));
        const auto named = [&win] {
            for (const WarningBar* bar : win.findChildren<WarningBar*>()) {
                if (bar->Text().contains(QStringLiteral("Slow.lst")))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(named());
        s->langlistNames = names;
        s->langlistValues = values;
    }

    void statusButtonsFollowTheCurrentTab()
    {
        const QString sjis = files.make("b1.txt", QByteArray("\x82\xa0\r\n\x82\xa2\r\n"));
        const QString utf16 = files.make("b2.txt", QByteArray("\xff\xfe" "a\0\n\0b\0\n\0", 10));
        MainWin win;
        TabPage* p1 = openAndWait(&win, sjis);
        TabPage* p2 = openAndWait(&win, utf16);
        QVERIFY(p1 && p2);
        QCOMPARE(win.GetCodeButtonIndex(), 9);
        QCOMPARE(win.GetLineBreakButtonIndex(), 1);
        win.SetCurrentTabPage(p1);
        QTRY_COMPARE(win.GetCodeButtonIndex(), 1);
        QCOMPARE(win.GetLineBreakButtonIndex(), 2);
    }
};

QTEST_MAIN(TestMainWinLoad)
#include "tst_mainwinload.moc"

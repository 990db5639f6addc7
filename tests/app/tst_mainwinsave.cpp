// Saving through the window: round trips in every kind of code and line
// break, the document's own code as the one saved, failures and prompts.

#include "app/warningbar.h"
#include "common/closedfolder.h"
#include "common/killedsave.h"
#include "common/mainwinfixture.h"
#include "common/outsidechange.h"
#include "common/textbytes.h"
#include "core/widgets/tabwidget.h"
#include "platform/filesizelimit.h"

#include <QDir>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No character of the form U+xx00 after a line end: in UTF-32 that gives
// four zero bytes in a row, which the detection takes for a binary file.
const QString Sample = QStringLiteral(
    "日本語のテキストです。\n漢字とひらがな、カタカナを含みます。\nASCII line 2\n"
    "全角スペース\u3000と記号「」を使います。\nおわりの行\n");

// Takes the array by value because replace() changes it in place. It works on single bytes, so it
// fits only codes in which a line end is the one byte 0A: Shift-JIS, ISO-2022-JP and UTF-8 here,
// but not UTF-16 or UTF-32.
QByteArray lineBreaks(QByteArray bytes, const QByteArray& lb)
{
    return bytes.replace("\n", lb);
}

}  // namespace

// The tests write a file, open it in a MainWin of their own, stage the answers in a
// PromptRecorder, save, and compare the bytes on disk. The folder, the counter and the Settings
// singleton live through the whole run, so files must not share a name, and a changed setting
// stays until a test sets it again.
class TestMainWinSave : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    QTemporaryDir files;
    int fileNumber = 0;

    // Gives a name only; the caller makes the file. The counter rises before use, so the first
    // name is f1.txt, and it never goes back, which keeps backups of one test from being found by
    // another. arg() is applied to the literal alone, so a percent sign in the folder's path does
    // no harm.
    QString newPath(const QString& suffix = QStringLiteral(".txt"))
    {
        return files.path() + QStringLiteral("/f%1").arg(++fileNumber) + suffix;
    }

    // Finds the button by its object name. The result is null when no child has that name, and the
    // callers use it without a test, so renaming a button in the window breaks them.
    static QToolButton* statusButton(MainWin* win, const char* name)
    {
        return win->statusBar()->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    // Compares the whole text, so "LF" does not pick "CRLF". When nothing matches, QFAIL records
    // the failure but returns only from this helper; the calling test goes on to its next line.
    static void choose(QToolButton* button, const QString& entry)
    {
        for (QAction* action : button->menu()->actions()) {
            if (action->text() == entry) {
                action->trigger();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no entry ") + entry));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
        Settings* s = Settings::Instance();
        // The tests look for the backup of a file beside it, under its name with .bak.1 added.
        // They rely on the three settings made here, so other values would break those checks.
        s->backno = true;
        s->backuppath.clear();
        s->backfilemax = 50;
    }

    // The second column is the number Codesets::index() must give for the code detected at load.
    // The same code with and without its mark has different numbers, as 8 and 9 for UTF-16LE, so a
    // lost mark is noticed before the bytes are compared.
    void roundTripKeepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codeset");
        const QByteArray sjis = encoded("Shift-JIS", Sample);
        const QByteArray utf8 = Sample.toUtf8();
        QTest::newRow("Shift-JIS CRLF") << lineBreaks(sjis, "\r\n") << 1;
        QTest::newRow("Shift-JIS LF") << sjis << 1;
        QTest::newRow("EUC-JP LF") << encoded("EUC-JP", Sample) << 2;
        QTest::newRow("ISO 2022-JP CRLF") << lineBreaks(encoded("ISO-2022-JP", Sample), "\r\n") << 3;
        QTest::newRow("UTF-8 LF") << utf8 << 4;
        QTest::newRow("UTF-8 CR") << lineBreaks(utf8, "\r") << 4;
        QTest::newRow("UTF-8 Bom CRLF") << QByteArray("\xef\xbb\xbf") + lineBreaks(utf8, "\r\n") << 5;
        QTest::newRow("UTF-16BE Bom LF") << QByteArray("\xfe\xff") + encoded("UTF-16BE", Sample) << 7;
        // The line ends are replaced in the text before it is encoded. lineBreaks() would turn the
        // bytes 0A 00 into 0D 0A 00, three bytes, and shift every two-byte unit after them.
        QTest::newRow("UTF-16LE Bom CRLF")
            << QByteArray("\xff\xfe") + encoded("UTF-16LE", QString(Sample).replace("\n", "\r\n")) << 9;
        QTest::newRow("UTF-16LE LF") << encoded("UTF-16LE", Sample) << 8;
        // The length is given because the mark contains zero bytes. Without it the array would end
        // at the first zero: this mark would come out empty, and the UTF-32LE one would shrink to
        // FF FE, which is the mark of UTF-16LE.
        QTest::newRow("UTF-32BE Bom LF") << QByteArray("\0\0\xfe\xff", 4) + encoded("UTF-32BE", Sample) << 11;
        QTest::newRow("UTF-32LE Bom LF") << QByteArray("\xff\xfe\0\0", 4) + encoded("UTF-32LE", Sample) << 13;
        // A file of nothing but its mark opens in the mark's code and keeps it.
        QTest::newRow("UTF-8 mark only") << QByteArray("\xef\xbb\xbf") << 5;
        QTest::newRow("UTF-16BE mark only") << QByteArray("\xfe\xff") << 7;
        QTest::newRow("UTF-32LE mark only") << QByteArray("\xff\xfe\0\0", 4) << 13;
    }

    void roundTripKeepsEveryByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codeset);
        const QString path = newPath();
        QVERIFY(writeFile(path, bytes));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QCOMPARE(Codesets::index(page->MainEditor()->GetEncoding().codeset), codeset);
        QVERIFY(win.SaveFile());
        QCOMPARE(readFile(path), bytes);
        // The document was not edited, so the check above would also pass if nothing had been
        // written. The backup proves that the save really took place.
        QCOMPARE(readFile(path + QStringLiteral(".bak.1")), bytes);
        QVERIFY(prompts.messages.isEmpty());
    }

    // The expected bytes are encoded as EUC-JP, so a save that fell back to the code for new files
    // would fail here. The ＊ in the title marks a modified document and has to go with the save.
    void editedTextIsSavedInTheDocumentsCode()
    {
        const QString path = newPath();
        QVERIFY(writeFile(path, encoded("EUC-JP", QStringLiteral("漢字の行\n二行目\n三行目の文字\n"))));
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        page->MainEditor()->moveCursor(QTextCursor::End);
        page->MainEditor()->insertPlainText(QStringLiteral("追加\n"));
        QVERIFY(page->MainEditor()->IsModified());
        QVERIFY(win.SaveFile());
        QVERIFY(!page->MainEditor()->IsModified());
        QCOMPARE(readFile(path), encoded("EUC-JP", QStringLiteral("漢字の行\n二行目\n三行目の文字\n追加\n")));
        QVERIFY(!win.windowTitle().contains(QStringLiteral("＊")));
    }

    // The code button of the window shows the current tab; a document in
    // "Default" keeps its own code whatever another tab showed.
    void defaultCodeDocumentSavesInItsOwnCode()
    {
        Settings* s = Settings::Instance();
        // Code 0 is the one the button shows as "Default"; such a document is saved as UTF-8
        // below. Both values are set before NewTab() so that the new document is made with them.
        s->newfile_codeset = 0;
        s->newfile_lb = 1;
        const QString sjisPath = newPath();
        QVERIFY(writeFile(sjisPath, encoded("Shift-JIS", Sample)));
        const QString defaultPath = newPath();

        PromptRecorder prompts;
        // Staged before the save because the new document has no name yet, so SaveFile() has to
        // ask for one.
        prompts.files << QStringList{defaultPath};
        MainWin win;
        win.NewTab();
        TabPage* fresh = win.GetCurrentTabPage();
        // Shift-JIS has no ü. If this document were saved in the code of the other tab, the window
        // would have to ask about the character, and the check for no messages further down would
        // fail.
        fresh->MainEditor()->insertPlainText(QStringLiteral("ü and あ\n"));
        QCOMPARE(statusButton(&win, "codeButton")->text(), QStringLiteral("Default"));
        QVERIFY(win.SaveFile());  // asks for the name
        QCOMPARE(readFile(defaultPath), QStringLiteral("ü and あ\n").toUtf8());

        TabPage* sjis = openAndWait(&win, sjisPath);
        QCOMPARE(statusButton(&win, "codeButton")->text(), QStringLiteral("Shift-JIS"));
        fresh->MainEditor()->moveCursor(QTextCursor::Start);
        fresh->MainEditor()->insertPlainText(QStringLiteral("é"));
        // Saved while the Shift-JIS tab is shown on the buttons.
        win.SetCurrentTabPage(sjis);
        // The document to be written is not the current one. A save that took its code from the
        // buttons would use Shift-JIS here, while the document's own code gives UTF-8 for the é
        // just added.
        win.AllSave();
        QCOMPARE(readFile(defaultPath), QStringLiteral("éü and あ\n").toUtf8());
        QVERIFY(prompts.messages.isEmpty());
        win.SetCurrentTabPage(fresh);
        // The button may follow the change of tab only after events have run, so the text is
        // polled instead of being compared once.
        QTRY_COMPARE(statusButton(&win, "codeButton")->text(), QStringLiteral("Default"));
        // The singleton outlives this window, so the values for new documents are set again for
        // the tests that follow and call NewTab().
        s->newfile_codeset = 1;
        s->newfile_lb = 2;
    }

    void chosenLineBreakIsSavedAndStaysWithTheDocument()
    {
        const QString path = newPath();
        QVERIFY(writeFile(path, "a\nb\n"));
        const QString other = newPath();
        // This file has a UTF-8 mark and LF, both different from what is chosen for the first
        // document. The buttons therefore have to change on each switch of tab, and a choice that
        // leaked into the other document would show.
        QVERIFY(writeFile(other, "\xef\xbb\xbfx\ny\n"));
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        choose(statusButton(&win, "lbButton"), QStringLiteral("CRLF"));
        choose(statusButton(&win, "codeButton"), QStringLiteral("UTF-16LE Bom"));
        TabPage* second = openAndWait(&win, other);
        QCOMPARE(statusButton(&win, "codeButton")->text(), QStringLiteral("UTF-8 Bom"));
        QCOMPARE(statusButton(&win, "lbButton")->text(), QStringLiteral("LF"));
        win.SetCurrentTabPage(page);
        QTRY_COMPARE(statusButton(&win, "codeButton")->text(), QStringLiteral("UTF-16LE Bom"));
        QCOMPARE(statusButton(&win, "lbButton")->text(), QStringLiteral("CRLF"));
        QVERIFY(win.SaveFile());
        // The text was a, b and two LF. With CRLF it has six characters, so the file is 14 bytes:
        // two for the mark and two for each character.
        QCOMPARE(readFile(path), QByteArray("\xff\xfe") + encoded("UTF-16LE", QStringLiteral("a\r\nb\r\n")));
        Q_UNUSED(second);
    }

    // The emoji has no place in Shift-JIS, so the save cannot keep the text whole. No must leave
    // file and modified state alone and make SaveFile() return false; Yes writes the file in spite
    // of the loss.
    void unencodableCharactersAskFirst()
    {
        const QString path = newPath();
        QVERIFY(writeFile(path, encoded("Shift-JIS", Sample)));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        page->MainEditor()->insertPlainText(QStringLiteral("😀"));
        prompts.answers << QMessageBox::No;
        QVERIFY(!win.SaveFile());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Question);
        QCOMPARE(readFile(path), encoded("Shift-JIS", Sample));
        QVERIFY(page->MainEditor()->IsModified());

        prompts.answers << QMessageBox::Yes;
        QVERIFY(win.SaveFile());
        QVERIFY(!page->MainEditor()->IsModified());
        // Checks only that the file changed. What is written in place of the emoji is left open.
        QVERIFY(readFile(path) != encoded("Shift-JIS", Sample));
    }

    // Bytes that did not decode stand as U+FFFD; the window says so when the
    // file opens, and an unedited save asks before it writes U+FFFD for them.
    void undecodableBytesAskFirst_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray utf8 = Sample.toUtf8();
        // UTF-8 forbids all three forms, though their bits could be read as characters: C0 AF
        // would spell 2F, a slash, in two bytes; ED A0 80 would be the surrogate D800; F8 would
        // begin a sequence of five bytes.
        QTest::newRow("UTF-8 overlong form") << utf8 + "\xc0\xaf" + utf8;
        QTest::newRow("UTF-8 surrogate") << utf8 + "\xed\xa0\x80" + utf8;
        QTest::newRow("UTF-8 five-byte form") << utf8 + "\xf8\x88\x80\x80\x80";
        // Enough copies to pass 9000 bytes. The sample is 173 bytes in UTF-8, and 9000 / 173 gives
        // 52, which makes only 8996 bytes; the added one gives 53 copies and 9169 bytes, so the
        // Shift-JIS part begins beyond the first 8 KB.
        QTest::newRow("Shift-JIS after 8 KB of UTF-8") << utf8.repeated(9000 / utf8.size() + 1) + encoded("Shift-JIS", Sample);
        // The single byte is half of a two-byte unit. In the same way the next row ends with two
        // of the four bytes a UTF-32 character needs.
        QTest::newRow("UTF-16LE Bom, broken last character") << QByteArray("\xff\xfe") + encoded("UTF-16LE", Sample) + "x";
        QTest::newRow("UTF-32BE Bom, broken last character")
            << QByteArray("\0\0\xfe\xff", 4) + encoded("UTF-32BE", Sample) + QByteArray("\0\0", 2);
        QTest::newRow("EUC-JP cut short") << encoded("EUC-JP", Sample) + "\xa4";
        // ESC $ B switches to the two-byte character set, and the $ after it is the first half of
        // a pair whose second half never comes.
        QTest::newRow("ISO-2022-JP cut short") << encoded("ISO-2022-JP", Sample) + "\x1b$B$";
    }

    // A file that mixes line breaks, opened with another one at once, whose
    // tab was never shown: a save that would make its breaks one kind asks
    // first (No leaves the file as it is). Once its tab has shown the load
    // warning, the save does not ask.
    void savingUnseenMixedLineBreaksAsks_data()
    {
        QTest::addColumn<bool>("seen");  // its tab shown before the save
        QTest::addColumn<bool>("yes");  // the answer to a question
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QByteArray>("saved");
        // CRLF ends the lines a and d, LF ends b and CR ends c. These are the counts 2, 1 and 1
        // that the question has to name, and CRLF, the most frequent, is the kind the save turns
        // them all into.
        const QByteArray mixed("a\r\nb\nc\rd\r\n");
        QTest::newRow("unseen, No") << false << false << true << mixed;
        QTest::newRow("unseen, Yes") << false << true << true << QByteArray("xa\r\nb\r\nc\r\nd\r\n");
        // The answer column is No although no question is expected. If the save did ask after all,
        // it would get No and leave the mixed file, so the saved bytes would differ as well as the
        // count.
        QTest::newRow("seen") << true << false << false << QByteArray("xa\r\nb\r\nc\r\nd\r\n");
    }

    void savingUnseenMixedLineBreaksAsks()
    {
        QFETCH(bool, seen);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(QByteArray, saved);
        const QString path = newPath();
        QVERIFY(writeFile(path, "a\r\nb\nc\rd\r\n"));
        const QString other = newPath();
        QVERIFY(writeFile(other, "other\n"));
        PromptRecorder prompts;
        MainWin win;
        win.show();
        win.OpenFileInNewTab(path, 1, 1, false);
        // Opened before the first file has been waited for, so the first tab is never the one on
        // show once loading is done. The two comparisons below make sure of that: tab 0 holds the
        // mixed file, and the current editor holds the other.
        win.OpenFileInNewTab(other, 1, 1, false);
        QVERIFY(waitLoaded(&win));
        TabPage* page = win.GetTabPage(0);
        QCOMPARE(page->MainEditor()->GetFileName(), path);
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), other);
        if (seen) {
            win.SetCurrentTabPage(page);
            // The warning appears some time after the switch of tab. Going back to the other tab
            // before it is there would leave the document unseen, and the save would ask.
            QTRY_VERIFY(!win.GetTabWidget()->findChildren<WarningBar*>().isEmpty());
            win.SetCurrentTab(1);
        }
        // A change made without showing the tab (as a command over all tabs
        // makes it), then Save All.
        QTextCursor(page->MainEditor()->document()).insertText("x");
        QVERIFY(page->MainEditor()->IsModified());
        prompts.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
        trigger(&win, "allSaveAct");
        // Only the texts are gathered, so that a single comparison covers both cases: an empty
        // list where nothing may be asked, exactly one question where something must be.
        QStringList questions;
        for (const Prompt::Message& m : prompts.messages)
            questions << m.text;
        QCOMPARE(!questions.isEmpty(), asked);
        if (asked) {
            QCOMPARE(questions.size(), 1);
            QCOMPARE(prompts.messages[0].kind, Prompt::Question);
            QVERIFY2(questions[0].contains(QStringLiteral("改行コードが混在しています (CRLF 2 個、LF 1 個、CR 1 個)")),
                qPrintable(questions[0]));
            QVERIFY2(questions[0].contains(QStringLiteral("すべて CRLF になります")), qPrintable(questions[0]));
        }
        QCOMPARE(readFile(path), saved);
        // The document stays modified only in the row where the file kept its mixed breaks, so the
        // expected bytes also tell the expected state.
        QCOMPARE(page->MainEditor()->IsModified(), saved == QByteArray("a\r\nb\nc\rd\r\n"));
    }

    // Takes its rows from undecodableBytesAskFirst_data(), which stands further up with another
    // test in between. Qt Test joins the two by name, so they have to be renamed together.
    void undecodableBytesAskFirst()
    {
        QFETCH(QByteArray, bytes);
        const QString path = newPath();
        QVERIFY(writeFile(path, bytes));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QVERIFY(page->MainEditor()->GetUndecodedBytes() > 0);
        // The window may hold several warning bars, so all of them are searched and one with the
        // right text is enough.
        bool told = false;
        for (const WarningBar* bar : win.findChildren<WarningBar*>())
            told = told || bar->Text().contains(QStringLiteral("読めないバイト"));
        QVERIFY2(told, "no warning when the file opened");

        prompts.answers << QMessageBox::No;
        QVERIFY(!win.SaveFile());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Question);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("U+FFFD")));
        QCOMPARE(readFile(path), bytes);

        // Yes; and in the Japanese codes, which cannot hold U+FFFD, Yes again
        // to the question about characters the code cannot hold.
        prompts.answers << QMessageBox::Yes << QMessageBox::Yes;
        QVERIFY(win.SaveFile());
        // Index 0 is the question answered No, so index 1 is the first question of the second
        // save. In the Unicode codes the second Yes is not used, which is why the number of
        // messages is not checked here.
        QCOMPARE(prompts.messages[1].kind, Prompt::Question);
        QVERIFY(readFile(path) != bytes);
        // The file now holds what the document shows.
        QCOMPARE(page->MainEditor()->GetUndecodedBytes(), qint64(0));
    }

    void aFailedSaveKeepsTheDocumentModified()
    {
        const QString folder = files.path() + QStringLiteral("/vanishing");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/doc.txt");
        QVERIFY(writeFile(path, "text\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        page->MainEditor()->insertPlainText(QStringLiteral("more "));
        // The whole folder goes after the file was loaded, so the save has nowhere to put a file.
        // Removing only the file would not do: aVanishedFileIsSavedAnew() shows that such a save
        // succeeds.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(!win.SaveFile());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Critical);
        QVERIFY(prompts.messages[0].text.contains(path));
        QVERIFY(page->MainEditor()->IsModified());
        QVERIFY(win.GetTabWidget()->tabText(0).startsWith(QStringLiteral("＊")));
    }

    // Under a file-size limit (ulimit -f) the write fails instead of the
    // signal ending the program: the Japanese reason is shown, the file and
    // the tab's modified state stay, and no temp file is left.
    void saveBeyondTheFileSizeLimit()
    {
        // A write beyond the limit raises a signal that by default ends the process, and here that
        // would be the test program itself. It has to be ignored before the limit is lowered.
        Platform::ignoreFileSizeSignal();
        const QString folder = files.path() + QStringLiteral("/limited");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/doc.txt");
        QVERIFY(writeFile(path, "short\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        // With the six bytes already there the text comes to 20006 bytes, well above the limit of
        // 4096 set below.
        page->MainEditor()->insertPlainText(QString(20000, QLatin1Char('x')));

        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        // Only the soft limit is lowered. The hard one stays as it was, so the old value can be
        // set again without special rights.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked later. The limit holds for the whole process, and a
        // failing check at this point would return with it still in force.
        const bool saved = win.SaveFile();
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);

        QVERIFY(!saved);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Critical);
        QVERIFY2(prompts.messages[0].text.contains(QStringLiteral("ファイルの大きさが上限を超えました")),
            qPrintable(prompts.messages[0].text));
        QVERIFY(page->MainEditor()->IsModified());
        QCOMPARE(readFile(path), QByteArray("short\n"));
        // Hidden entries are listed too, so a temp file whose name begins with a dot would be
        // found. The list also shows that the failed save left no backup.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});
    }

    // ConfirmSave() returns whether the caller may go on: false for Cancel, true for No and for
    // Yes. No neither writes nor clears the modified state, and so the third call still has
    // something to ask about.
    void savePromptAnswers()
    {
        const QString path = newPath();
        QVERIFY(writeFile(path, "base\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        page->MainEditor()->insertPlainText(QStringLiteral("x"));

        prompts.answers << QMessageBox::Cancel;
        QVERIFY(!win.ConfirmSave(true));
        prompts.answers << QMessageBox::No;
        QVERIFY(win.ConfirmSave(true));
        QCOMPARE(readFile(path), QByteArray("base\n"));
        prompts.answers << QMessageBox::Yes;
        QVERIFY(win.ConfirmSave(true));
        QCOMPARE(readFile(path), QByteArray("xbase\n"));
        QCOMPARE(prompts.messages.size(), 3);
        QCOMPARE(prompts.messages[0].text, QStringLiteral("[＊%1]\n%2\nは修正されています。保存しますか？")
                                                 .arg(QFileInfo(path).fileName(), path));
    }

    // Saving every tab: one question per modified tab (any answer but Yes
    // skips only that tab), read-only documents left alone, the current tab
    // current again and every other tab recorded in the file history.
    void saveAllAsksPerTabAndSkipsReadOnlyDocuments()
    {
        Settings* s = Settings::Instance();
        // The flag is put back at the end of the test; the history itself is emptied and not
        // restored. Emptying it makes sure that the entries found later come from this test.
        const bool historyWas = s->chk_filehistory;
        s->chk_filehistory = true;
        s->FileHistory.clear();
        const QString first = newPath();
        const QString readOnly = newPath();
        const QString unmodified = newPath();
        const QString second = newPath();
        for (const QString& path : {first, readOnly, unmodified, second})
            QVERIFY(writeFile(path, "text\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* pageFirst = openAndWait(&win, first);
        TabPage* pageReadOnly = openAndWait(&win, readOnly);
        TabPage* pageUnmodified = openAndWait(&win, unmodified);
        TabPage* pageSecond = openAndWait(&win, second);
        QVERIFY(pageFirst && pageReadOnly && pageUnmodified && pageSecond);
        // Makes this document read-only. insertPlainText() still changes its text, so it counts
        // among the modified ones and would be asked about and written if the save did not pass it
        // over.
        pageReadOnly->MainEditor()->SetFileAttribute(1);
        for (TabPage* page : {pageFirst, pageReadOnly, pageSecond})
            page->MainEditor()->insertPlainText(QStringLiteral("x"));
        // The tab made current is one that needs no saving. Had it been a modified tab, a save
        // that ended on the wrong tab could look right by chance.
        win.SetCurrentTabPage(pageUnmodified);

        prompts.answers << QMessageBox::Cancel << QMessageBox::Yes;
        win.SaveAllModified(true);
        QCOMPARE(prompts.messages.size(), 2);
        // The test does not assume in which order the tabs are asked about. The first question got
        // Cancel, so the file it names is the skipped one and the other must be the saved one.
        const bool firstAskedFirst = prompts.messages[0].text.contains(first);
        const QString skipped = firstAskedFirst ? first : second;
        const QString saved = firstAskedFirst ? second : first;
        QVERIFY(prompts.messages[1].text.contains(saved));
        QCOMPARE(readFile(skipped), QByteArray("text\n"));
        QCOMPARE(readFile(saved), QByteArray("xtext\n"));
        QCOMPARE(readFile(readOnly), QByteArray("text\n"));
        QCOMPARE(win.GetCurrentTabPage(), pageUnmodified);
        for (const QString& path : {first, unmodified, second})
            QVERIFY2(win.FindFileHistory(path) >= 0, qPrintable(path));
        QCOMPARE(win.FindFileHistory(readOnly), -1);

        // The save-all command asks nothing and saves what is left.
        win.AllSave();
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(readFile(skipped), QByteArray("xtext\n"));
        QVERIFY(!pageFirst->MainEditor()->IsModified());
        QVERIFY(!pageSecond->MainEditor()->IsModified());
        QCOMPARE(readFile(readOnly), QByteArray("text\n"));
        s->chk_filehistory = historyWas;
    }

    void cancelledSaveAsKeepsTheDocumentModified()
    {
        PromptRecorder prompts;
        MainWin win;
        win.NewTab();
        win.GetCurrentTextEdit()->insertPlainText(QStringLiteral("new"));
        // No file name was staged, so the request for one comes back empty, which stands for the
        // user cancelling the dialog.
        QVERIFY(!win.SaveAsFile());
        QCOMPARE(prompts.fileRequests.size(), 1);
        QCOMPARE(prompts.fileRequests[0].caption, QStringLiteral("Save as file"));
        QVERIFY(win.GetCurrentTextEdit()->IsModified());
    }

    void saveAsRenamesTheTab()
    {
        // The suffix differs from the usual .txt so that the check of GetSuffix() shows it was
        // taken from the new name; it is given without the dot.
        const QString path = newPath(QStringLiteral(".cpp"));
        PromptRecorder prompts;
        prompts.files << QStringList{path};
        MainWin win;
        win.NewTab();
        win.GetCurrentTextEdit()->insertPlainText(QStringLiteral("int x;\n"));
        QVERIFY(win.SaveAsFile());
        QCOMPARE(win.GetTabWidget()->tabText(0), QFileInfo(path).fileName());
        QCOMPARE(win.GetCurrentTextEdit()->GetFileName(), path);
        QCOMPARE(win.GetCurrentTextEdit()->GetSuffix(), QStringLiteral("cpp"));
    }

    // After a save the document's time is the file's: regaining the focus
    // reports no change.
    void aSavedFileIsNotReportedAsChanged()
    {
        // Automatic reloading is off, so a change found on regaining the focus would have to show
        // up as a message.
        Settings::Instance()->autoreload = false;
        const QString path = newPath();
        QVERIFY(writeFile(path, "t\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        page->MainEditor()->insertPlainText(QStringLiteral("u"));
        QVERIFY(win.SaveFile());
        // Called directly in place of a real change of focus, which would depend on the window
        // system the test runs under.
        win.FocusInEvent(nullptr);
        QVERIFY(prompts.messages.isEmpty());
    }

    // Another program changed the file since it was loaded: the save asks
    // first, and the default keeps that program's text. Yes overwrites
    // (the other text goes to the backup), No reads the file again (the
    // edited text goes to the backup), Cancel writes nothing.
    void anotherProgramsChangeIsNotOverwrittenUnasked_data()
    {
        // The enum values travel as int, because Qt Test columns need a type known to the
        // meta-object system. The test casts them back. There are ten rows: the unchanged file,
        // and three kinds of change with three answers each.
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("answerCode");
        QTest::newRow("unchanged: saved without a question") << int(OutsideChange::None) << int(QMessageBox::NoButton);
        const QList<QPair<QMessageBox::StandardButton, const char*>> answers{
            {QMessageBox::Cancel, "cancel"}, {QMessageBox::Yes, "overwrite"}, {QMessageBox::No, "read again"}};
        for (const OutsideChange::Kind kind :
            {OutsideChange::Appended, OutsideChange::OlderFile, OutsideChange::RenamedSameTimeAndSize}) {
            for (const auto& answer : answers) {
                QTest::addRow("%s, %s", OutsideChange::name(kind), answer.second) << int(kind) << int(answer.first);
            }
        }
    }

    void anotherProgramsChangeIsNotOverwrittenUnasked()
    {
        QFETCH(int, change);
        QFETCH(int, answerCode);
        const auto answer = QMessageBox::StandardButton(answerCode);
        Settings::Instance()->autoreload = false;
        const QString path = newPath();
        const QByteArray original("base\n");
        QVERIFY(OutsideChange::prepare(path, original));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        page->MainEditor()->insertPlainText(QStringLiteral("mine "));
        // Applied after the file was loaded and the text edited, so document and file have both
        // moved on. apply() returns what the file now holds, and the checks below compare against
        // that; an empty result means the change could not be made.
        const QByteArray outside = OutsideChange::apply(OutsideChange::Kind(change), path, original);
        QVERIFY(!outside.isEmpty());
        const QString backup = path + QStringLiteral(".bak.1");

        if (change == OutsideChange::None) {
            QVERIFY(win.SaveFile());
            QVERIFY(prompts.messages.isEmpty());
            QCOMPARE(readFile(path), QByteArray("mine base\n"));
            return;
        }

        prompts.answers << answer;
        const bool saved = win.SaveFile();
        QCOMPARE(prompts.messages.size(), 1);
        const Prompt::Message& asked = prompts.messages[0];
        QVERIFY2(asked.text.contains(path) && asked.text.contains(QStringLiteral("他のソフトで変更されています")),
            qPrintable(asked.text));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(asked.defaultButton, QMessageBox::Cancel);

        if (answer == QMessageBox::Yes) {
            QVERIFY(saved);
            QCOMPARE(readFile(path), QByteArray("mine base\n"));
            QCOMPARE(readFile(backup), outside);
            QVERIFY(!page->MainEditor()->IsModified());
        } else if (answer == QMessageBox::No) {
            QVERIFY(!saved);
            // No starts reading the file anew, and that ends only after SaveFile() has returned
            // false. Without the wait the document might still hold the old text.
            QVERIFY(waitLoaded(&win));
            QCOMPARE(documentText(page), QString::fromUtf8(outside));
            QCOMPARE(readFile(path), outside);
            QCOMPARE(readFile(backup), QByteArray("mine base\n"));
            QVERIFY(!page->MainEditor()->IsModified());
        } else {
            QVERIFY(!saved);
            QCOMPARE(readFile(path), outside);
            QVERIFY(!QFileInfo::exists(backup));
            QCOMPARE(documentText(page), QStringLiteral("mine base\n"));
            QVERIFY(page->MainEditor()->IsModified());
            // filter() keeps the entries that contain the file's name, so a backup or a temp copy
            // named after it would appear beside it in the list.
            QCOMPARE(entries(files.path()).filter(QFileInfo(path).fileName()), QStringList{QFileInfo(path).fileName()});
            // Still not overwritten: the next save asks again.
            prompts.answers << QMessageBox::Cancel;
            QVERIFY(!win.SaveFile());
            QCOMPARE(prompts.messages.size(), 2);
            QCOMPARE(readFile(path), outside);
            return;
        }
        // The document knows the file as it is now: no question on the
        // focus, none on the next save.
        win.FocusInEvent(nullptr);
        page->MainEditor()->insertPlainText(QStringLiteral("again "));
        QVERIFY(win.SaveFile());
        // The count still stands at the one question from before, which covers both the focus and
        // the second save.
        QCOMPARE(prompts.messages.size(), 1);
    }

    // Another program may change the file while a question about the text
    // is open (here about bytes that did not decode): the save that follows
    // the answer asks about that change too, with the same choices.
    void aChangeWhileAnotherQuestionIsOpenIsAskedAbout_data()
    {
        QTest::addColumn<int>("answerCode");
        QTest::newRow("overwrite") << int(QMessageBox::Yes);
        QTest::newRow("read again") << int(QMessageBox::No);
        QTest::newRow("cancel") << int(QMessageBox::Cancel);
    }

    void aChangeWhileAnotherQuestionIsOpenIsAskedAbout()
    {
        QFETCH(int, answerCode);
        const auto answer = QMessageBox::StandardButton(answerCode);
        Settings::Instance()->autoreload = false;
        const QString path = newPath();
        const QByteArray utf8 = Sample.toUtf8();
        const QByteArray original = utf8 + "\xc0\xaf" + utf8;
        QVERIFY(OutsideChange::prepare(path, original));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QVERIFY(page->MainEditor()->GetUndecodedBytes() > 0);
        QByteArray outside;
        // Takes the place of the recorder's own answers, so it has to be set after the recorder is
        // made and must add the messages to the list itself. The first question gets its Yes only
        // after the file has been changed behind it; later ones get the answer of the row.
        Prompt::setMessageResponder([&](const Prompt::Message& m) {
            prompts.messages.append(m);
            if (prompts.messages.size() > 1)
                return answer;
            outside = OutsideChange::apply(OutsideChange::Appended, path, original);
            return QMessageBox::Yes;
        });
        const bool saved = win.SaveFile();
        QVERIFY(!outside.isEmpty());
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(prompts.messages[0].kind, Prompt::Question);
        const Prompt::Message& asked = prompts.messages[1];
        QVERIFY2(asked.text.contains(QStringLiteral("他のソフトで変更されています")), qPrintable(asked.text));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(asked.defaultButton, QMessageBox::Cancel);
        QCOMPARE(saved, answer == QMessageBox::Yes);
        const QString backup = path + QStringLiteral(".bak.1");
        if (answer == QMessageBox::Yes) {
            QVERIFY(readFile(path) != outside);
            QCOMPARE(readFile(backup), outside);
            QCOMPARE(page->MainEditor()->GetUndecodedBytes(), qint64(0));
        } else {
            QCOMPARE(readFile(path), outside);
            // Nothing was typed into this document, so on No there is no edited text to keep. With
            // an edited document, as in anotherProgramsChangeIsNotOverwrittenUnasked(), the same
            // answer does leave a backup.
            QVERIFY(!QFileInfo::exists(backup));
            if (answer == QMessageBox::No)
                QVERIFY(waitLoaded(&win));
            // The change adds the line "outside" at the end of the file. Only No loads it into the
            // document: after Cancel the old text stays there.
            QCOMPARE(documentText(page).endsWith(QStringLiteral("outside\n")), answer == QMessageBox::No);
        }
    }

    // Save As to the document's own file spelt another way is still a save
    // to that file: reading it again (No) fills the document's own tab.
    void readingAgainFindsTheTabUnderAnotherSpelling_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("dot folder") << QStringLiteral("%1/./%2");
        QTest::newRow("doubled slash") << QStringLiteral("%1//%2");
        QTest::newRow("through the parent") << QStringLiteral("%1/sub/../%2");
    }

    void readingAgainFindsTheTabUnderAnotherSpelling()
    {
        QFETCH(QString, spelling);
        Settings::Instance()->autoreload = false;
        const QString path = newPath();
        const QFileInfo info(path);
        // The folder has to exist, because the system resolves sub/.. by going through sub;
        // without it the third spelling would lead nowhere.
        QVERIFY(QDir(info.path()).mkpath(QStringLiteral("sub")));
        const QByteArray original("base\n");
        QVERIFY(OutsideChange::prepare(path, original));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        page->MainEditor()->insertPlainText(QStringLiteral("mine "));
        const QByteArray outside = OutsideChange::apply(OutsideChange::Appended, path, original);
        QVERIFY(!outside.isEmpty());
        // For /tmp/d/f9.txt the first row gives /tmp/d/./f9.txt. As strings the two differ, so a
        // plain comparison of names would miss the document's tab.
        prompts.files << QStringList{spelling.arg(info.path(), info.fileName())};
        prompts.answers << QMessageBox::No;
        // False although the file has been dealt with: No reads it again instead of saving under
        // the chosen name.
        QVERIFY(!win.SaveAsFile());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Warning);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(documentText(page), QString::fromUtf8(outside));
        QVERIFY(!page->MainEditor()->IsModified());
        QCOMPARE(readFile(path), outside);
        QCOMPARE(readFile(path + QStringLiteral(".bak.1")), QByteArray("mine base\n"));
    }

    // Saving under another name is no conflict with the document's own
    // file, whatever another program did to it.
    void saveAsAnotherNameDoesNotAsk()
    {
        const QString path = newPath();
        const QString target = newPath();
        const QByteArray original("base\n");
        QVERIFY(OutsideChange::prepare(path, original));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        page->MainEditor()->insertPlainText(QStringLiteral("mine "));
        QVERIFY(!OutsideChange::apply(OutsideChange::Appended, path, original).isEmpty());
        prompts.files << QStringList{target};
        QVERIFY(win.SaveAsFile());
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(readFile(target), QByteArray("mine base\n"));
        // The other program's line is still there, so the save touched only the target.
        QCOMPARE(readFile(path), QByteArray("base\noutside\n"));
    }

    // A file that vanished is saved anew, without a question, as before.
    void aVanishedFileIsSavedAnew()
    {
        const QString path = newPath();
        QVERIFY(writeFile(path, "base\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        page->MainEditor()->insertPlainText(QStringLiteral("mine "));
        QVERIFY(QFile::remove(path));
        QVERIFY(win.SaveFile());
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(readFile(path), QByteArray("mine base\n"));
    }

    // A name of 250 to 255 bytes leaves no room for the backup's suffix:
    // the user is told so in words and may save without a backup; nothing
    // is written before that answer.
    void aNameTooLongForItsBackupAsksToSaveWithoutOne_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("answerCode");
        // The backup's suffix .bak.1 has six bytes, and a file name may have 255. So 249 is the
        // last length that fits, 250 is the first that does not, and 255 is the longest name the
        // file itself can have.
        for (const int length : {249, 250, 255}) {
            QTest::addRow("%d bytes, save without backup", length) << length << int(QMessageBox::Yes);
            QTest::addRow("%d bytes, declined", length) << length << int(QMessageBox::No);
        }
    }

    void aNameTooLongForItsBackupAsksToSaveWithoutOne()
    {
        QFETCH(int, length);
        QFETCH(int, answerCode);
        const auto answer = QMessageBox::StandardButton(answerCode);
        // A folder of its own, so that the closing check can compare the complete list of entries.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The four characters of .txt count towards the length: for 250 there are 246 times n
        // before them.
        const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".txt");
        const QString path = folder.path() + QLatin1Char('/') + name;
        QVERIFY(writeFile(path, "base\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        page->MainEditor()->insertPlainText(QStringLiteral("mine "));
        prompts.answers << answer;
        const bool saved = win.SaveFile();
        // The answer staged above is not used in this case, so both rows of 249 bytes expect the
        // same result.
        if (length + 6 <= 255) {
            // Room for ".bak.1": an ordinary save with its backup.
            QVERIFY(saved);
            QVERIFY(prompts.messages.isEmpty());
            QCOMPARE(readFile(path), QByteArray("mine base\n"));
            QCOMPARE(readFile(path + QStringLiteral(".bak.1")), QByteArray("base\n"));
            return;
        }
        QCOMPARE(prompts.messages.size(), 1);
        const QString text = prompts.messages[0].text;
        QVERIFY2(text.contains(QStringLiteral("ファイル名が長すぎて")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("バックアップを作らずに保存しますか？")), qPrintable(text));
        // The reason has to be given in words, so the text may not contain the phrase for an error
        // number.
        QVERIFY2(!text.contains(QStringLiteral("エラー番号")), qPrintable(text));
        QCOMPARE(saved, answer == QMessageBox::Yes);
        QCOMPARE(readFile(path), answer == QMessageBox::Yes ? QByteArray("mine base\n") : QByteArray("base\n"));
        QCOMPARE(page->MainEditor()->IsModified(), answer != QMessageBox::Yes);
        QCOMPARE(entries(folder.path()), QStringList{name});
    }

    // A file without write permission bits opens read-only for every user,
    // root included.
    void aFileWithoutWriteBitsOpensReadOnly()
    {
        const QString path = newPath();
        QVERIFY(writeFile(path, "text\n"));
        // The bits are removed before the file is opened, so the document is read-only from the
        // start. When they go later, the document can still be edited and the save asks, as the
        // next test shows.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QVERIFY(page->MainEditor()->isReadOnly());
        QVERIFY(win.windowTitle().contains(QStringLiteral("ReadOnly")));
        QVERIFY(!win.Action(QStringLiteral("saveAct"))->isEnabled());
    }

    // Ctrl+S on a document whose file lost its write bits after it was
    // opened asks before it writes; No leaves the file alone, Yes writes it
    // and it stays read-only.
    void savingAFileThatLostItsWriteBitsAsks()
    {
        // Root passes the system's permission check even without write bits, so only there can Yes
        // lead to a written file.
        if (geteuid() != 0)
            QSKIP("a user may not write such a file at all; the save refuses it with a message");
        // Written before the window is made, so that the window can pick up Ctrl+S as the shortcut
        // of the save command.
        appDir.write(QStringLiteral("tavrin.key"), "[shortcuts]\nsaveAct=Ctrl+S\n");
        const QString path = newPath();
        QVERIFY(writeFile(path, "text\n"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        win.show();
        // The shortcut works only in an active window, so the key presses have to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QTest::keyClicks(page->MainEditor(), "new ");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);

        prompts.answers << QMessageBox::No;
        QTest::keyClick(page->MainEditor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.messages[0].text.contains(QStringLiteral("読み取り専用")), qPrintable(prompts.messages[0].text));
        QCOMPARE(readFile(path), QByteArray("text\n"));
        QVERIFY(page->MainEditor()->IsModified());

        prompts.answers << QMessageBox::Yes;
        QTest::keyClick(page->MainEditor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(readFile(path), QByteArray("new text\n"));
        QVERIFY(!page->MainEditor()->IsModified());
        // The saved file must have come out without write bits as well. If the save writes a new
        // file, that file has to take over the old permissions.
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
    }

    // Ctrl+S on a file the user may write in a folder where the user may
    // not make files asks whether to write the file in place, No by
    // default; No leaves it as it is, Yes writes it.
    void aFileInAFolderClosedToNewFilesAsksToWriteInPlace()
    {
        // A folder belonging to root that holds a file of the user nobody. That user can write the
        // file but cannot create a backup or temp file beside it.
        const ClosedFolder closed;
        if (!closed.made())
            QSKIP("only root can make a folder of root's with a file of the user nobody");
        appDir.write(QStringLiteral("tavrin.key"), "[shortcuts]\nsaveAct=Ctrl+S\n");
        const QString folder = closed.path();
        const QString path = folder + QStringLiteral("/w.txt");
        QVERIFY(closed.addUsersFile(QStringLiteral("w.txt"), "text\n"));

        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        win.show();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QTest::keyClicks(page->MainEditor(), "new ");

        // The change of user comes only after the window is open and the text typed. As the last
        // local variable it is also the first to be destroyed, before the window and the folder
        // are.
        ActingAsNobody nobody;
        QVERIFY(nobody.acting());
        prompts.answers << QMessageBox::No;
        QTest::keyClick(page->MainEditor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompts.messages.size(), 1);
        const Prompt::Message asked = prompts.messages[0];
        QCOMPARE(int(asked.kind), int(Prompt::Question));
        QCOMPARE(asked.defaultButton, QMessageBox::No);
        QVERIFY2(asked.text.contains(QStringLiteral("直接書き換え")), qPrintable(asked.text));
        QVERIFY2(asked.text.contains(QStringLiteral("バックアップも作れません")), qPrintable(asked.text));
        QCOMPARE(readFile(path), QByteArray("text\n"));
        QVERIFY(page->MainEditor()->IsModified());

        prompts.answers << QMessageBox::Yes;
        QTest::keyClick(page->MainEditor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(readFile(path), QByteArray("new text\n"));
        QVERIFY(!page->MainEditor()->IsModified());
        // The file was written in place, so nothing else may have appeared in the folder, neither
        // a backup nor a temp copy.
        QCOMPARE(entries(folder), QStringList{QStringLiteral("w.txt")});
    }

    // A file with other hard links: the first save of the document says so;
    // after it the name stands alone and later saves ask nothing.
    void aHardLinkedFileIsToldOncePerDocument()
    {
        const QString path = newPath();
        const QString other = newPath();
        QVERIFY(writeFile(path, "shared\n"));
        // Both names now lead to one and the same file, with a link count of two.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        editText(page->MainEditor(), QStringLiteral("mine\n"));
        prompts.answers << QMessageBox::Yes;
        QVERIFY(win.SaveFile());
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("ハードリンク")));
        QCOMPARE(readFile(path), QByteArray("mine\n"));
        // The save put a new file under the document's name, and so the other name keeps the old
        // content. The link between them is gone, which leaves the second save nothing to tell.
        QCOMPARE(readFile(other), QByteArray("shared\n"));

        editText(page->MainEditor(), QStringLiteral("again\n"));
        QVERIFY(win.SaveFile());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(readFile(path), QByteArray("again\n"));
    }

    // A copy that a killed save of a file left goes when the file is opened
    // or saved; files of the user's that are merely named like such copies
    // stay as they are.
    void aKilledSavesCopyGoesOnOpenAndSave_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<bool>("save");
        QTest::newRow("unnamed copy, opening") << true << false;
        QTest::newRow("unnamed copy, saving") << true << true;
        QTest::newRow("named copy, opening") << false << false;
        QTest::newRow("named copy, saving") << false << true;
    }

    void aKilledSavesCopyGoesOnOpenAndSave()
    {
        QFETCH(bool, unnamed);
        QFETCH(bool, save);
        const QString folder = files.path() + QStringLiteral("/killed%1").arg(++fileNumber);
        QVERIFY(QDir().mkpath(folder));
        // Only the rows with an unnamed copy depend on the file system; the others run everywhere.
        if (unnamed && !unnamedCopiesIn(folder))
            QSKIP("the temporary folder's file system has no unnamed files");
        const QString path = folder + QStringLiteral("/report.txt");
        QVERIFY(writeFile(path, "text\n"));
        const QString named = path + QStringLiteral(".tavrin-backup");
        const QString pattern = path + QStringLiteral(".tavrin-abc123");
        // The user's two files have names that begin just as a copy's might. They must survive, so
        // removing everything that matches such a name would fail the test.
        QVERIFY(writeFile(named, "mine"));
        QVERIFY(writeFile(pattern, "mine too"));

        PromptRecorder prompts;
        MainWin win;
        // In the saving rows the file is opened before the killed save, because opening would
        // already clear the copy away. In the opening rows the window opens it only afterwards.
        TabPage* page = save ? openAndWait(&win, path) : nullptr;
        QVERIFY(!save || page);
        // A save of the file in another process, killed where it leaves a
        // copy: the named one once written, the unnamed one once named.
        QVERIFY(killedSave(path, "killed\n", unnamed ? KillAt::AtRename : KillAt::BeforeCommit, unnamed));
        // The copy's name is not known beforehand, so it is found by taking the three known files
        // out of the list. Exactly one entry must remain, or left[0] below would be the wrong file
        // or none at all.
        QStringList left = entries(folder);
        left.removeAll(QStringLiteral("report.txt"));
        left.removeAll(QFileInfo(named).fileName());
        left.removeAll(QFileInfo(pattern).fileName());
        QCOMPARE(left.size(), 1);
        const QString leftover = folder + QLatin1Char('/') + left[0];

        if (save) {
            editText(page->MainEditor(), QStringLiteral("saved\n"));
            QVERIFY(win.SaveFile());
            QCOMPARE(readFile(path), QByteArray("saved\n"));
        } else {
            QVERIFY(openAndWait(&win, path));
        }
        QVERIFY(!QFileInfo::exists(leftover));
        QCOMPARE(readFile(named), QByteArray("mine"));
        QCOMPARE(readFile(pattern), QByteArray("mine too"));
        QVERIFY(prompts.messages.isEmpty());
    }
};

QTEST_MAIN(TestMainWinSave)
#include "tst_mainwinsave.moc"

// The encoding commands: reading a document again in another code (into
// its own tab, after a question when it is modified, with the cursor back
// in place) and saving it as UTF-8.

#include "app/warningbar.h"
#include "common/mainwinfixture.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/text/loading.h"
#include "core/widgets/tabwidget.h"
#include "search/lineinputwidget.h"

#include <QAction>
#include <QDir>
#include <QTextCodec>
#include <QTextDocument>

class TestMainWinEncoding : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    TestFiles files;

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
    }

    void init()
    {
        Settings* s = Settings::Instance();
        s->chk_filehistory = false;
        s->chk_column = true;
    }

    // Each reload action reads the file in its code and sets its line
    // break, whatever the file's own line breaks are.
    void reloadActions_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<TextFormat>("format");
        QTest::newRow("Shift-JIS") << "reloadShiftJIS" << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        QTest::newRow("EUC-JP") << "reloadEUCJP" << TextFormat{Codeset::EucJp, LineBreak::CRLF};
        QTest::newRow("ISO 2022-JP") << "reloadISO2022JP" << TextFormat{Codeset::Iso2022Jp, LineBreak::CRLF};
        QTest::newRow("UTF-8") << "reloadUTF8" << TextFormat{Codeset::Utf8, LineBreak::LF};
        QTest::newRow("UTF-8 Bom") << "reloadUTF8Bom" << TextFormat{Codeset::Utf8Bom, LineBreak::LF};
        QTest::newRow("UTF-16BE") << "reloadUTF16BE" << TextFormat{Codeset::Utf16Be, LineBreak::LF};
        QTest::newRow("UTF-16BE Bom") << "reloadUTF16BEBom" << TextFormat{Codeset::Utf16BeBom, LineBreak::LF};
        QTest::newRow("UTF-16LE") << "reloadUTF16LE" << TextFormat{Codeset::Utf16Le, LineBreak::LF};
        QTest::newRow("UTF-16LE Bom") << "reloadUTF16LEBom" << TextFormat{Codeset::Utf16LeBom, LineBreak::LF};
        QTest::newRow("UTF-32BE") << "reloadUTF32BE" << TextFormat{Codeset::Utf32Be, LineBreak::LF};
        QTest::newRow("UTF-32BE Bom") << "reloadUTF32BEBom" << TextFormat{Codeset::Utf32BeBom, LineBreak::LF};
        QTest::newRow("UTF-32LE") << "reloadUTF32LE" << TextFormat{Codeset::Utf32Le, LineBreak::LF};
        QTest::newRow("UTF-32LE Bom") << "reloadUTF32LEBom" << TextFormat{Codeset::Utf32LeBom, LineBreak::LF};
    }

    void reloadActions()
    {
        QFETCH(QString, id);
        QFETCH(TextFormat, format);
        const QString path = files.make("reload.txt", QByteArray("\x82\xa0\x82\xa2 abcd\r\n"));
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        win.Action(id)->trigger();
        QVERIFY(waitLoaded(&win));
        QCOMPARE(page->MainEditor()->GetEncoding(), format);
        QCOMPARE(win.GetCodeButtonIndex(), Codesets::index(format.codeset));
        QCOMPARE(win.GetLineBreakButtonIndex(), LineBreaks::index(format.lineBreak));
        const FileLoadResult expected = Loading::ReadFile(LoadSettings::request(*Settings::Instance(), path, format));
        QCOMPARE(expected.status, FileLoadResult::Success);
        QTextDocument shown;
        shown.setPlainText(expected.text);
        QCOMPARE(documentText(page), shown.toPlainText());
        QVERIFY(!page->MainEditor()->IsModified());
    }

    // The cursor goes back to its line and column once the text is in.
    void reloadKeepsTheCursorPlace()
    {
        const QString path = files.make("place.txt", "one\ntwo\nthree four\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        TextEdit* e = page->MainEditor();
        e->JumpLineColumn(3, 7);
        trigger(&win, "reloadShiftJIS");
        QVERIFY(waitLoaded(&win));
        QCOMPARE(lineColumn(e), qMakePair(3, 7));
    }

    // The text read again shows every line: an extraction view ends, and
    // its commands say so.
    void reloadEndsTheExtractionView()
    {
        const QString path = files.make("view.txt", "key one\nother\nkey two\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        TextEdit* e = page->MainEditor();
        win.EnableActions(true);
        win.GetKeywordWidget(1)->setText("key");
        trigger(&win, "extractionAct");
        QVERIFY(!e->document()->findBlockByNumber(1).isVisible());
        trigger(&win, "reloadUTF8");
        QVERIFY(waitLoaded(&win));
        QVERIFY(e->document()->findBlockByNumber(1).isVisible());
        QVERIFY(!e->IsExtractionView());
        QVERIFY(win.Action("extractionAct")->isEnabled());
        QVERIFY(!win.Action("unextractionAct")->isEnabled());
    }

    // A modified document: No keeps text and codes, Yes reloads.
    void reloadOfAModifiedDocumentAsks()
    {
        const QString path = files.make("asked.txt", "on disk\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        editText(page->MainEditor(), "edited");
        const TextFormat before = page->MainEditor()->GetEncoding();

        PromptRecorder prompts;
        prompts.answers << QMessageBox::No;
        trigger(&win, "reloadUTF16LE");
        QVERIFY(win.IsLoadFinished());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Question);
        QVERIFY(prompts.messages[0].text.contains(path));
        QCOMPARE(prompts.messages[0].defaultButton, QMessageBox::No);
        QCOMPARE(documentText(page), QString("edited"));
        QCOMPARE(page->MainEditor()->GetEncoding(), before);

        prompts.answers << QMessageBox::Yes;
        trigger(&win, "reloadUTF8");
        QVERIFY(waitLoaded(&win));
        QCOMPARE(prompts.messages.size(), 2);
        QCOMPARE(documentText(page), QString("on disk\n"));
        QVERIFY(!page->MainEditor()->IsModified());
    }

    // The text goes to the tab that asked for it, even when a tab in front
    // of it closes while the file is read.
    void reloadFillsItsOwnTab()
    {
        const QString a = files.make("first.txt", "first\n");
        const QString b = files.make("second.txt", "second\n");
        MainWin win;
        TabPage* pa = openAndWait(&win, a);
        TabPage* pb = openAndWait(&win, b);
        QVERIFY(pa && pb);
        // The tab that is read again stands behind the one that closes.
        TabPage* front = win.IndexOfPage(pa) < win.IndexOfPage(pb) ? pa : pb;
        TabPage* back = front == pa ? pb : pa;
        const QString path = back->MainEditor()->GetFileName();
        win.SetCurrentTabPage(back);
        files.make(QFileInfo(path).fileName(), "changed on disk\n");
        trigger(&win, "reloadUTF8");
        QVERIFY(win.TryCloseTab(win.IndexOfPage(front)));
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(win.GetTabPage(0), back);
        QCOMPARE(documentText(back), QString("changed on disk\n"));
    }

    // The load warning and the save's question follow the last reading: a
    // Shift-JIS file read in EUC-JP has bytes that do not decode, read in
    // Shift-JIS again it has none.
    void readingAgainReplacesTheLoadWarning_data()
    {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<bool>("told");  // the bar tells undecoded bytes, and a save asks
        QTest::newRow("Shift-JIS after EUC-JP") << QStringList{"reloadEUCJP", "reloadShiftJIS"} << false;
        QTest::newRow("EUC-JP after the detected Shift-JIS") << QStringList{"reloadEUCJP"} << true;
        QTest::newRow("EUC-JP again after Shift-JIS")
            << QStringList{"reloadEUCJP", "reloadShiftJIS", "reloadEUCJP"} << true;
    }

    void readingAgainReplacesTheLoadWarning()
    {
        QFETCH(QStringList, readings);
        QFETCH(bool, told);
        const QByteArray bytes = QTextCodec::codecForName("Shift-JIS")->fromUnicode(
            QStringLiteral("日本語のテキストです。\r\nかな漢字まじり文\r\n"));
        const QString path = files.make("reread.txt", bytes);
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QCOMPARE(page->MainEditor()->GetEncoding().codeset, Codeset::ShiftJis);
        for (const QString& id : readings) {
            trigger(&win, id);
            QVERIFY(waitLoaded(&win));
        }
        const auto warned = [&win] {
            for (const WarningBar* bar : win.GetTabWidget()->findChildren<WarningBar*>()) {
                if (!bar->IsClosing() && bar->Text().contains(QStringLiteral("読めないバイト")))
                    return true;
            }
            return false;
        };
        QTRY_COMPARE(warned(), told);

        QVERIFY(prompts.messages.isEmpty());
        prompts.answers << QMessageBox::No;
        QCOMPARE(win.SaveFile(), !told);
        QCOMPARE(prompts.messages.size(), told ? 1 : 0);
        if (told)
            QVERIFY(prompts.messages[0].text.contains(QStringLiteral("U+FFFD")));
        QCOMPARE(readFile(path), bytes);
    }

    // Files opened together, both with bytes that do not decode: while the
    // second is read again, the first is made current and tells its load
    // warning. The end of that reading replaces only its own tab's warning:
    // the first's stays. The second file is long enough (about 4 MB) that
    // its reading is still running when the first tab has been shown.
    void readingAgainLeavesTheLoadWarningOfAnotherTab()
    {
        const QByteArray undecoded("\xEF\xBB\xBF" "a\xFF\n", 6);
        const QString first = files.make("warnedfirst.txt", undecoded);
        const QString second =
            files.make("warnedsecond.txt", undecoded + QByteArray("a longer line of text\n").repeated(200000));
        MainWin win;
        win.show();
        win.OpenFileInNewTab(first, 1, 1, false);
        win.OpenFileInNewTab(second, 1, 1, false);
        QVERIFY(waitLoaded(&win));
        QCOMPARE(win.GetTabCount(), 2);
        TabPage* firstPage = win.GetTabPage(0);
        QCOMPARE(firstPage->MainEditor()->GetFileName(), first);
        const auto told = [&win](const QString& path) {
            for (const WarningBar* bar : win.GetTabWidget()->findChildren<WarningBar*>()) {
                if (!bar->IsClosing() && bar->Text().contains(QFileInfo(path).fileName())
                    && bar->Text().contains(QStringLiteral("読めないバイト")))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(told(second));

        trigger(&win, "reloadShiftJIS");
        win.SetCurrentTabPage(firstPage);
        QTRY_VERIFY(told(first));
        QVERIFY2(!win.IsLoadFinished(), "the second file was read again before the first tab was shown");
        QVERIFY(waitLoaded(&win));
        QVERIFY(told(first));
    }

    // An unnamed document takes the codes and reads nothing.
    void unnamedDocument()
    {
        MainWin win;
        win.NewTab();
        TextEdit* e = win.GetCurrentTextEdit();
        editText(e, "typed");
        PromptRecorder prompts;
        trigger(&win, "reloadUTF16BEBom");
        QVERIFY(win.IsLoadFinished());
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(e->toPlainText(), QString("typed"));
        QCOMPARE(e->GetEncoding(), (TextFormat{Codeset::Utf16BeBom, LineBreak::LF}));
        QCOMPARE(win.GetCodeButtonIndex(), 7);
    }

    // Reading a read-only document in another code writes nothing, so it
    // is allowed.
    void readOnlyDocumentReloads()
    {
        const QString path = files.make("ro.txt", "\x82\xa0\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        page->MainEditor()->SetFileAttribute(1);
        win.EnableActions(true);
        trigger(&win, "reloadEUCJP");
        QVERIFY(waitLoaded(&win));
        QCOMPARE(page->MainEditor()->GetEncoding().codeset, Codeset::EucJp);
    }

    void saveAsUtf8_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextFormat>("format");
        QTest::newRow("Bom LF") << "saveUTF8BomLF" << QByteArray("\xef\xbb\xbf\xe3\x81\x82\nb\n") << TextFormat{Codeset::Utf8Bom, LineBreak::LF};
        QTest::newRow("CRLF without Bom") << "saveUTF8CRLF" << QByteArray("\xe3\x81\x82\r\nb\r\n") << TextFormat{Codeset::Utf8, LineBreak::CRLF};
    }

    void saveAsUtf8()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, bytes);
        QFETCH(TextFormat, format);
        const QString path = files.make("utf8.txt", "\x82\xa0\r\na\r\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        page->MainEditor()->moveCursor(QTextCursor::End);
        page->MainEditor()->moveCursor(QTextCursor::PreviousCharacter);
        page->MainEditor()->moveCursor(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        page->MainEditor()->insertPlainText("b");
        win.Action(id)->trigger();
        QCOMPARE(readFile(path), bytes);
        QVERIFY(!page->MainEditor()->IsModified());
        QCOMPARE(page->MainEditor()->GetEncoding(), format);
        QCOMPARE(win.GetCodeButtonIndex(), Codesets::index(format.codeset));
        QCOMPARE(win.GetLineBreakButtonIndex(), LineBreaks::index(format.lineBreak));
    }

    void saveAsUtf8OfAnUnnamedDocument()
    {
        const QString target = files.path() + "/chosen.txt";
        PromptRecorder prompts;
        prompts.files << QStringList{target};
        MainWin win;
        win.NewTab();
        editText(win.GetCurrentTextEdit(), "x\ny");
        trigger(&win, "saveUTF8CRLF");
        QCOMPARE(prompts.fileRequests.size(), 1);
        QCOMPARE(prompts.fileRequests[0].kind, Prompt::SaveFile);
        QCOMPARE(readFile(target), QByteArray("x\r\ny"));
        QCOMPARE(win.GetCurrentTextEdit()->GetEncoding(), (TextFormat{Codeset::Utf8, LineBreak::CRLF}));
    }

    // A read-only document is neither re-coded nor written.
    void readOnlyDocumentIsNotSaved()
    {
        const QString path = files.make("ro-save.txt", "\x82\xa0\r\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        page->MainEditor()->SetFileAttribute(1);
        win.EnableActions(true);
        trigger(&win, "saveUTF8BomLF");
        QCOMPARE(readFile(path), QByteArray("\x82\xa0\r\n"));
        QCOMPARE(page->MainEditor()->GetEncoding(), (TextFormat{Codeset::ShiftJis, LineBreak::CRLF}));
    }

    // Called other than by an action, the slots do nothing.
    void slotsNeedTheirAction()
    {
        const QString path = files.make("direct.txt", "\x82\xa0\r\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QVERIFY(QMetaObject::invokeMethod(&win, "SlotReloadFile"));
        QVERIFY(QMetaObject::invokeMethod(&win, "SlotSaveUtf8LF"));
        QVERIFY(win.IsLoadFinished());
        QCOMPARE(page->MainEditor()->GetEncoding().codeset, Codeset::ShiftJis);
        QCOMPARE(readFile(path), QByteArray("\x82\xa0\r\n"));
    }
};

QTEST_MAIN(TestMainWinEncoding)
#include "tst_mainwinencoding.moc"

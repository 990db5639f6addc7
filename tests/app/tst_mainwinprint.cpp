// The window's print commands: wiring and enabling, PDF export of the
// current document, the print and preview dialogs, and the print settings
// command writing the print keys.

#include "common/fifoguard.h"
#include "common/mainwinfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>

#include <memory>

#include <sys/stat.h>

// Each test builds its own MainWin and stages the replies to its dialogs before it triggers a
// command, because the checks follow trigger() directly. The document folder and the Settings
// singleton are shared, so a setting changed in one test is still changed in the next.
class TestMainWinPrint : public QObject
{
    Q_OBJECT

    TestAppDir appDir;
    TestFiles files;

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        loadTestSettings();
        Settings::Instance()->chk_filehistory = false;
    }

    void actionsAreWiredAndEnabled()
    {
        MainWin win;
        QVERIFY(openAndWait(&win, files.make("a.txt", "本文\n")));
        for (const char* id : {"printAct", "previewAct", "expPdfAct", "printpropertyAct"}) {
            QAction* a = win.Action(QString::fromLatin1(id));
            // The null test comes first, so an id the window does not know fails with its name in
            // the log instead of crashing on isEnabled().
            QVERIFY2(a && a->isEnabled(), id);
        }
    }

    void exportWritesTheCurrentDocument()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, files.make("日本語.txt", "一行目の本文\n\tタブの後\n三行目\n"));
        QVERIFY(page);
        // The chosen name carries no suffix. The export has to add it, so choosing "out" must give
        // out.pdf on disk and in the status bar.
        const QString out = files.file(QStringLiteral("out"));
        prompts.files << QStringList{out};
        win.Action(QStringLiteral("expPdfAct"))->trigger();
        QCOMPARE(prompts.fileRequests.size(), 1);
        QCOMPARE(prompts.fileRequests.first().caption, QStringLiteral("tavrin PDF出力"));
        QVERIFY(prompts.messages.isEmpty());
        QVERIFY(QFileInfo::exists(out + QStringLiteral(".pdf")));
        QVERIFY(!page->MainEditor()->document()->isModified());
        QVERIFY(win.statusBar()->currentMessage().contains(QStringLiteral("out.pdf")));
        // The skip comes this late so that the prompt, the file and the status bar are checked
        // even where the tool is missing; only the text inside the PDF then goes unread.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils, installed by scripts/install-deps.sh) is missing");
        QProcess p;
        // The last argument "-" sends the text to standard output, and the encoding asked for has
        // to match the fromUtf8() that reads it.
        p.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), out + QStringLiteral(".pdf"),
                               QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("一行目の本文")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("タブの後")));
        // Neither the file name nor 1/1 stands in the document's three lines, so finding them
        // shows that the page carries more than the body text.
        QVERIFY(text.contains(QStringLiteral("日本語.txt")));
        QVERIFY(text.contains(QStringLiteral("1/1")));
    }

    void failedExportIsReported()
    {
        PromptRecorder prompts;
        MainWin win;
        QVERIFY(openAndWait(&win, files.make("b.txt", "x\n")));
        prompts.files << QStringList{files.file(QStringLiteral("missing/folder/b.pdf"))};
        win.Action(QStringLiteral("expPdfAct"))->trigger();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(int(prompts.messages.first().kind), int(Prompt::Critical));
        QVERIFY(prompts.messages.first().text.contains(QStringLiteral("書き出せませんでした")));
    }

    // From the menu: an export to a link writes the link's target and
    // says so in the status bar; one to a FIFO is refused with a message
    // naming it, and the FIFO stays.
    void exportThroughALinkAndToAFifo_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("link") << false;
        QTest::newRow("FIFO") << true;
    }

    void exportThroughALinkAndToAFifo()
    {
        QFETCH(bool, fifo);
        PromptRecorder prompts;
        MainWin win;
        QVERIFY(openAndWait(&win, files.make("c.txt", "本文\n")));
        const QString out = files.file(fifo ? QStringLiteral("fifo.pdf") : QStringLiteral("link.pdf"));
        const QString target = files.make("target.pdf", "%PDF-1.4 the earlier export\n");
        // Held by pointer because only the FIFO row makes one, yet it must outlive the block that
        // makes it and be asked again after the export.
        std::unique_ptr<FifoGuard> guard;
        if (fifo) {
            guard.reset(new FifoGuard(out));
            QVERIFY(guard->made());
        } else {
            // The link holds a relative name, which is resolved from the link's own folder, so
            // link.pdf leads to the target.pdf beside it.
            QVERIFY(QFile::link(QStringLiteral("target.pdf"), out));
        }
        prompts.files << QStringList{out};
        win.Action(QStringLiteral("expPdfAct"))->trigger();
        if (fifo) {
            QCOMPARE(prompts.messages.size(), 1);
            QCOMPARE(int(prompts.messages.first().kind), int(Prompt::Critical));
            const QString text = prompts.messages.first().text;
            QVERIFY2(text.contains(out) && text.contains(QStringLiteral("通常のファイルではありません")), qPrintable(text));
            QVERIFY(!guard->finish());
            struct stat st;
            // lstat() looks at the name itself and follows no link, so anything else put in the
            // FIFO's place would show here.
            QCOMPARE(::lstat(QFile::encodeName(out).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        } else {
            QVERIFY(prompts.messages.isEmpty());
            QVERIFY(QFileInfo(out).isSymLink());
            QVERIFY(readFile(target).startsWith("%PDF-"));
            // The earlier content starts with %PDF- as well, so the check above would pass on an
            // untouched target. This one shows that it was rewritten.
            QVERIFY(readFile(target) != QByteArray("%PDF-1.4 the earlier export\n"));
            QVERIFY(win.statusBar()->currentMessage().contains(QStringLiteral("link.pdf")));
        }
    }

    void dialogsCarryTheirTitles_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("preview") << "previewAct" << "tavrin 印刷プレビュー";
        QTest::newRow("print") << "printAct" << "tavrin Print";
    }

    void dialogsCarryTheirTitles()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        MainWin win;
        QVERIFY(openAndWait(&win, files.make("c.txt", "x\n")));
        QStringList seen;
        Prompt::setDialogResponder([&seen](QDialog* d) {
            seen << d->windowTitle();
            return int(QDialog::Rejected);
        });
        win.Action(action)->trigger();
        // The responder is global and holds a reference to the local list. It is taken away before
        // the comparison, because a failing QCOMPARE returns at once and would leave it pointing
        // at a dead variable.
        Prompt::setDialogResponder(nullptr);
        QCOMPARE(seen, QStringList{title});
    }

    void nothingWithoutATab()
    {
        PromptRecorder prompts;
        MainWin win;
        QCOMPARE(win.GetTabCount(), 0);
        win.PrintOut(3);
        QVERIFY(prompts.fileRequests.isEmpty());
    }

    // The print settings reach the file with the print font, bold kept.
    void printPropertyWritesThePrintKeys()
    {
        Settings* s = Settings::Instance();
        // Bold is set beforehand and the responder below changes only the header and the size, so
        // print_bold in the file shows that accepting the dialog did not reset the rest of the
        // font.
        s->font_print.setBold(true);
        MainWin win;
        Prompt::setDialogResponder([](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("le_head_center"))->setText(QStringLiteral("社外秘"));
            d->findChild<QSpinBox*>(QStringLiteral("pfontsize"))->setValue(10);
            return int(QDialog::Accepted);
        });
        win.Action(QStringLiteral("printpropertyAct"))->trigger();
        Prompt::setDialogResponder(nullptr);
        // path() is joined without a slash, so it has to end in one. The codec must be set before
        // the first value is read, or the Japanese header would not compare equal.
        QSettings ini(appDir.path() + QStringLiteral("tavrin.ini"), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.value(QStringLiteral("print/head_center")).toString(), QStringLiteral("社外秘"));
        QCOMPARE(ini.value(QStringLiteral("font/print_pointSize")).toInt(), 10);
        QVERIFY(ini.value(QStringLiteral("font/print_bold")).toBool());
    }
};

QTEST_MAIN(TestMainWinPrint)
#include "tst_mainwinprint.moc"

// The help of the options dialog: the help button of each page (F1 on the
// page) opens that page's description, which ships in the program folder
// and names every control the page shows.

#include "dialogs/optiondialog.h"

#include "common/desktopopener.h"
#include "common/testenv.h"
#include "core/settings/settings.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

// The folder is relative and ends in a slash, so a file name can be appended directly. The tests
// join it to both the shipped program folder and the temporary one.
const QString HelpFolder = QStringLiteral("doc/tavrin/");

// QDesktopServices calls the handler by its slot name, so this must stay a QObject whose slot
// "open" takes a QUrl.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

// The text a reader of an HTML file sees, blanks run together.
QString shownText(const QString& htmlFile)
{
    QFile file(htmlFile);
    // An unreadable file yields an empty string, so a later search in it for any non-empty text
    // fails.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    // Line breaks and indents in the HTML become single blanks. controlText() does the same, so a
    // name wrapped over two lines still matches.
    return document.toPlainText().simplified();
}

// What a control shows the user as its name: label texts (rich text as
// read), button texts without their mnemonic marks, group box titles.
QString controlText(const QWidget* widget)
{
    QString text;
    // Widgets of other classes leave the text empty, and the caller skips them.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
        if (Qt::mightBeRichText(text))
            text = QTextDocumentFragment::fromHtml(text).toPlainText();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // Removes each ampersand that has no other right after it: "&Find" gives "Find", and "A &&
        // B" keeps the first of the pair and gives "A & B".
        text = button->text().remove(QRegularExpression(QStringLiteral("&(?!&)")));
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        text = group->title();
    }
    return text.simplified();
}

}  // namespace

class TestOptionHelp : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    UrlRecorder recorder;
    // Made anew in init() and deleted in cleanup(), which Qt Test runs around each data row, so
    // prompts of one row never count in the next.
    PromptRecorder* prompts = nullptr;

private slots:
    void initTestCase()
    {
        // The shipped help, as the build puts it beside the program.
        const QString shipped = QStringLiteral(TAVRIN_SHIPPED_APPDIR "/") + HelpFolder;
        // QFile::copy() creates no folders, so the target must exist first.
        QVERIFY(QDir().mkpath(appDir.path() + HelpFolder));
        QDirIterator files(shipped, QDir::Files);
        while (files.hasNext()) {
            files.next();
            // Copying fails if the target file exists already. A failure here keeps the test
            // functions from running.
            QVERIFY(QFile::copy(files.filePath(), appDir.path() + HelpFolder + files.fileName()));
        }
        Settings::Instance()->Load();
        // From here on, a file URL given to QDesktopServices::openUrl() lands in the recorder and
        // starts no browser.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    }
    // The handler is removed while the recorder still exists.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    void init()
    {
        recorder.urls.clear();
        prompts = new PromptRecorder;
    }
    void cleanup()
    {
        delete prompts;
        prompts = nullptr;
    }

    void helpKeyOpensTheDescriptionOfThePage_data()
    {
        QTest::addColumn<int>("page");
        // The titles only name the rows. The test works by page index and takes the title it looks
        // for from the tab itself.
        const char* const titles[] = {"編集", "表示設定と色", "テキスト整形", "ツール", "コマンドキー", "履歴編集"};
        for (int page = 0; page < 6; ++page)
            QTest::newRow(titles[page]) << page;
    }

    void helpKeyOpensTheDescriptionOfThePage()
    {
        QFETCH(int, page);
        // The dialog gets a pointer to this list, so the list is declared first and outlives it.
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        // The page is chosen before F1 is sent, because a button's shortcut works only while the
        // button is visible.
        tabs->setCurrentIndex(page);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        // A button's shortcut clicks it as the user sees it pressed, a
        // moment later.
        QTest::keyClick(&dialog, Qt::Key_F1);
        QTRY_COMPARE(recorder.urls.size(), 1);
        const QString opened = recorder.urls.first().toLocalFile();
        // Tab indexes start at 0 and help files at 1: page 0 must open tavrin_option1.html.
        QCOMPARE(opened, appDir.path() + HelpFolder + QStringLiteral("tavrin_option%1.html").arg(page + 1));
        QVERIFY2(prompts->messages.isEmpty(), qPrintable(prompts->messages.value(0).text));

        const QString help = shownText(opened);
        QVERIFY2(help.contains(tabs->tabText(page)), qPrintable(tabs->tabText(page)));
        // Gathers all missing names before failing, so one run reports every gap on the page.
        QStringList missing;
        // The search is recursive, so controls nested in group boxes are checked too.
        for (const QWidget* control : tabs->widget(page)->findChildren<QWidget*>()) {
            const QString text = controlText(control);
            if (!text.isEmpty() && !help.contains(text))
                missing << control->objectName() + QStringLiteral(": ") + text;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // A help page that no browser opens is told, by the button and by F1.
    void helpWithoutABrowserIsTold_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("browser");
        QTest::newRow("button, no browser") << false << false;
        QTest::newRow("F1, no browser") << true << false;
        QTest::newRow("button, a browser opens it") << false << true;
    }
    void helpWithoutABrowserIsTold()
    {
        QFETCH(bool, byKey);
        QFETCH(bool, browser);
        DesktopOpenerStub opener(browser);
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        // Index 2 is the third tab, hence tavrin_option3.html and btnHelp_3 below.
        tabs->setCurrentIndex(2);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        const QString page = appDir.path() + HelpFolder + QStringLiteral("tavrin_option3.html");
        // An empty text stands for the row where a browser opens the page and no warning is due.
        const QString told = browser
            ? QString()
            : QStringLiteral("ヘルプを開けませんでした。\nHTML ファイルを開くプログラム（ブラウザ）が見つかりません。\n") + page;
        expectOpenFailureLog(told);
        if (byKey)
            QTest::keyClick(&dialog, Qt::Key_F1);
        else
            dialog.findChild<QAbstractButton*>(QStringLiteral("btnHelp_3"))->click();
        QTRY_COMPARE(opener.urls.size(), 1);
        QCOMPARE(opener.urls.first(), QUrl::fromLocalFile(page));
        // The stub took the URL, so nothing may have reached the file handler set in
        // initTestCase().
        QVERIFY(recorder.urls.isEmpty());
        QCOMPARE(prompts->messages.size(), browser ? 0 : 1);
        QCOMPARE(warningsOf(prompts->messages), toldOnce(told));
    }

    void manualLinksEveryPageHelp()
    {
        const QString index = QStringLiteral(TAVRIN_SHIPPED_APPDIR "/") + HelpFolder + QStringLiteral("index.html");
        QFile file(index);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw HTML is searched, since shownText() would drop the link targets.
        const QString html = QString::fromUtf8(file.readAll());
        for (int n = 1; n <= 6; ++n) {
            // The match is literal, so the manual must write the link with double quotes and no
            // folder, as in href="tavrin_option3.html".
            const QString link = QStringLiteral("href=\"tavrin_option%1.html\"").arg(n);
            QVERIFY2(html.contains(link), qPrintable(link));
        }
    }
};

// The classes with Q_OBJECT are defined in this source file, so its moc output has to be included
// after them.
QTEST_MAIN(TestOptionHelp)
#include "tst_optionhelp.moc"

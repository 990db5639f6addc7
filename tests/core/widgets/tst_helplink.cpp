#include "core/widgets/assisttextedit.h"
#include "core/widgets/helplink.h"
#include "core/settings/settings.h"
#include "common/desktopopener.h"
#include "common/testenv.h"

#include <QDesktopServices>
#include <QFile>
#include <QTextBlock>
#include <QtTest>

// Takes the URLs the desktop would open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls the handler by its name with the URL, so this has to be a slot with
    // this signature.
    void open(const QUrl& url) { urls << url; }
};

class TestHelpLink : public QObject
{
    Q_OBJECT

    // Program folder "app/" inside the test folder, with a file above it.
    void makeFolders(const TestAppDir& dir)
    {
        // This file really exists, so links to it are refused for where they lead and not because
        // nothing is there.
        dir.write("outside.txt", "outside the program folder");
        dir.write("app/help/guide.html", "<p>guide</p>");
        dir.write("app/help/sub/a.html", "<p>a</p>");
        dir.write("app/help/日本語.html", "<p>ja</p>");
        dir.write("app/help/run.sh", "#!/bin/sh\n");
        // Only the execute right sets this file apart from the other help files, so it alone has
        // to cause the refusal.
        QFile::setPermissions(dir.path() + "app/help/run.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dir.write("app/doc/index.html", "<p>doc</p>");
        // The link lies in the help folder but its target does not; the alias below has both
        // inside. Together they show that the target decides.
        QFile::link(dir.path() + "app/doc/index.html", dir.path() + "app/help/escape.html");
        QFile::link(dir.path() + "app/help/guide.html", dir.path() + "app/help/alias.html");
    }

private slots:
    void resolve_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("url");  // "APP/" stands for the program folder

        QTest::newRow("file of the help folder") << "help/guide.html" << int(HelpLink::HelpDocument)
                                                 << "file://APP/help/guide.html";
        QTest::newRow("sub-folder of the help folder")
            << "help/sub/a.html" << int(HelpLink::HelpDocument) << "file://APP/help/sub/a.html";
        QTest::newRow("fragment is kept") << "help/guide.html#mask" << int(HelpLink::HelpDocument)
                                          << "file://APP/help/guide.html#mask";
        QTest::newRow("percent-encoded name") << "help/%E6%97%A5%E6%9C%AC%E8%AA%9E.html"
                                              << int(HelpLink::HelpDocument) << "file://APP/help/日本語.html";
        // The slash does not mean the root of the disk: the path is taken from the program folder.
        QTest::newRow("leading slash stays in the program folder")
            << "/help/guide.html" << int(HelpLink::HelpDocument) << "file://APP/help/guide.html";
        QTest::newRow("dot segments that stay inside")
            << "help/sub/../guide.html" << int(HelpLink::HelpDocument) << "file://APP/help/guide.html";
        // The URL names the file the link leads to, guide.html, and not the link itself.
        QTest::newRow("link inside the help folder")
            << "help/alias.html" << int(HelpLink::HelpDocument) << "file://APP/help/guide.html";

        // The target stays in the program folder and exists, but only the help folder below it is
        // open to links.
        QTest::newRow("out of the help folder with ../")
            << "help/../doc/index.html" << int(HelpLink::RefusedOutside) << "";
        QTest::newRow("program folder outside help") << "doc/index.html" << int(HelpLink::RefusedOutside) << "";
        QTest::newRow("above the program folder") << "../outside.txt" << int(HelpLink::RefusedOutside) << "";
        // %2E is a dot, so the path has to be decoded before it is tested for leaving the folder.
        QTest::newRow("encoded ../") << "help/%2E%2E/%2E%2E/outside.txt" << int(HelpLink::RefusedOutside) << "";
        QTest::newRow("link leading out of the help folder")
            << "help/escape.html" << int(HelpLink::RefusedOutside) << "";
        // The help folder itself counts as outside, while a folder below it, such as help/sub, is
        // inside and refused for not being a file.
        QTest::newRow("the help folder itself") << "help" << int(HelpLink::RefusedOutside) << "";
        QTest::newRow("network path") << "//fileserver/share/a.html" << int(HelpLink::RefusedOutside) << "";
        // Read from the program folder as app/etc/hostname, which does not exist; hence missing
        // and not outside.
        QTest::newRow("absolute path") << "/etc/hostname" << int(HelpLink::RefusedMissing) << "";
        QTest::newRow("missing file") << "help/none.html" << int(HelpLink::RefusedMissing) << "";
        QTest::newRow("folder") << "help/sub" << int(HelpLink::RefusedNotRegular) << "";
        QTest::newRow("executable file") << "help/run.sh" << int(HelpLink::RefusedExecutable) << "";

        QTest::newRow("file scheme") << "file:///etc/passwd" << int(HelpLink::RefusedScheme) << "";
        // The file scheme is refused even when it points to a document that the relative form may
        // open.
        QTest::newRow("file scheme into the help folder")
            << "file://APP/help/guide.html" << int(HelpLink::RefusedScheme) << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << int(HelpLink::RefusedScheme) << "";
        QTest::newRow("mailto") << "mailto:someone@example.org" << int(HelpLink::RefusedScheme) << "";
        QTest::newRow("ftp") << "ftp://example.org/a.txt" << int(HelpLink::RefusedScheme) << "";
        // A URL parser takes the drive letter for a scheme named "c".
        QTest::newRow("drive letter") << "C:/Windows/notepad.exe" << int(HelpLink::RefusedScheme) << "";
        QTest::newRow("http without host") << "http:///etc/passwd" << int(HelpLink::RefusedScheme) << "";

        QTest::newRow("http") << "http://example.org/help.html" << int(HelpLink::WebAddress)
                              << "http://example.org/help.html";
        QTest::newRow("https with query and fragment")
            << "https://example.org/s?q=a&b=c#top" << int(HelpLink::WebAddress) << "https://example.org/s?q=a&b=c#top";
        // QUrl puts the scheme in lower case, so capitals neither block the link nor remain in the
        // result.
        QTest::newRow("scheme in capitals") << "HTTPS://example.org/" << int(HelpLink::WebAddress)
                                            << "https://example.org/";
    }

    void resolve()
    {
        QFETCH(QString, target);
        QFETCH(int, verdict);
        QFETCH(QString, url);
        TestAppDir dir;
        makeFolders(dir);
        // The temporary folder may itself be reached through a link; with the canonical path the
        // expected URLs match the resolved ones.
        const QString app = QFileInfo(dir.path() + "app").canonicalFilePath() + '/';
        target.replace("APP/", app);
        url.replace("APP/", app);

        const HelpLink::Result result = HelpLink::resolve(target, app);
        QCOMPARE(int(result.verdict), verdict);
        // The url column doubles as the expected answer: a link is allowed exactly when a URL is
        // given.
        QCOMPARE(result.allowed(), !url.isEmpty());
        if (result.allowed())
            QCOMPARE(result.url, QUrl(url));
        else
            QVERIFY(!HelpLink::refusalText(result.verdict).isEmpty());
    }

    void clickOpensOnlyAllowedLinks_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<int>("buttonValue");
        QTest::addColumn<QString>("opened");  // empty: nothing reaches the desktop
        QTest::addColumn<bool>("told");       // the user is told that it was not opened

        QTest::newRow("help document") << "help/guide.html" << int(Qt::LeftButton) << "help/guide.html" << false;
        QTest::newRow("web page") << "https://example.org/" << int(Qt::LeftButton) << "https://example.org/"
                                  << false;
        QTest::newRow("outside the help folder") << "../outside.txt" << int(Qt::LeftButton) << "" << true;
        QTest::newRow("other scheme") << "file:///etc/passwd" << int(Qt::LeftButton) << "" << true;
        QTest::newRow("missing help document") << "help/none.html" << int(Qt::LeftButton) << "" << true;
        // Another button neither opens the link nor brings a message, although the link is a good
        // one.
        QTest::newRow("right button") << "help/guide.html" << int(Qt::RightButton) << "" << false;
    }

    void clickOpensOnlyAllowedLinks()
    {
        QFETCH(QString, href);
        QFETCH(int, buttonValue);
        const auto button = Qt::MouseButton(buttonValue);
        QFETCH(QString, opened);
        QFETCH(bool, told);
        PromptRecorder prompts;
        TestAppDir dir;
        makeFolders(dir);
        // Makes this row's folder the program folder; it has to be set before Load() runs.
        qputenv("TAVRIN_APPDIR", (dir.path() + "app").toUtf8());
        Settings::Instance()->Load();

        UrlRecorder recorder;
        // From here on, URLs of these two schemes go to the recorder instead of the desktop.
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        QDesktopServices::setUrlHandler("https", &recorder, "open");

        AssistTextEdit edit;
        edit.setHtml(QStringLiteral("<p>前 <a href=\"%1\">リンク</a> 後</p>").arg(href.toHtmlEscaped()));
        edit.resize(300, 100);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTextCursor cursor(edit.document());
        // The text is "前 リンク 後", so the link covers positions 2 to 5 and 4 lies before its last
        // character; the 2 pixels added below move the point into that character.
        cursor.setPosition(4);  // inside "リンク"
        const QPoint onLink = edit.cursorRect(cursor).center() + QPoint(2, 0);
        // Makes sure the point really hits the link; otherwise the rows that expect nothing to
        // open would pass without testing anything.
        QCOMPARE(edit.anchorAt(onLink), href);

        int pressed = 0;
        int released = 0;
        // The widget has to report press and release for its users even when the click is spent on
        // a link.
        connect(&edit, &AssistTextEdit::mousePressed, this, [&pressed] { ++pressed; });
        connect(&edit, &AssistTextEdit::mouseReleased, this, [&released] { ++released; });
        // Qt Test fails a test whose announced message does not arrive, so the warning is
        // announced only for a left click on a refused link.
        if (button == Qt::LeftButton && opened.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ヘルプのリンク"));
        QTest::mousePress(edit.viewport(), button, {}, onLink);
        QTest::mouseRelease(edit.viewport(), button, {}, onLink);
        // The recorder is a local object and a failed check leaves the method at once, so the
        // handlers are removed before the results are compared.
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");

        QCOMPARE(pressed, 1);
        QCOMPARE(released, 1);
        if (opened.isEmpty()) {
            QVERIFY2(recorder.urls.isEmpty(), qPrintable(recorder.urls.value(0).toString()));
        } else {
            QCOMPARE(recorder.urls.size(), 1);
            // A web address arrives as written, a help document as the URL of its canonical path.
            const QUrl expected = opened.startsWith("https")
                ? QUrl(opened)
                : QUrl::fromLocalFile(QFileInfo(dir.path() + "app/" + opened).canonicalFilePath());
            QCOMPARE(recorder.urls.first(), expected);
        }
        QCOMPARE(prompts.messages.size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(prompts.messages.first().kind, Prompt::Warning);
            QVERIFY(prompts.messages.first().text.contains(href));
        }
        // No selection is made by the press: the text stays as it was.
        QVERIFY(!edit.textCursor().hasSelection());
    }

    // An allowed link that no program opens is told, naming the program.
    void linkNoProgramOpensIsTold_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("opened");  // "APP/" stands for the program folder
        QTest::addColumn<QString>("told");
        // The fragment goes to the desktop with the URL, but the message shows the plain file path
        // without "#mask".
        QTest::newRow("help document, no browser")
            << "help/guide.html#mask" << false << "file://APP/help/guide.html#mask"
            << "ヘルプのリンクを開けませんでした。\nHTML ファイルを開くプログラム（ブラウザ）が見つかりません。\n"
               "APP/help/guide.html";
        QTest::newRow("web page, no browser")
            << "https://example.org/a" << false << "https://example.org/a"
            << "ヘルプのリンクを開けませんでした。\nWeb ページを開くプログラム（ブラウザ）が見つかりません。\n"
               "https://example.org/a";
        QTest::newRow("help document, a browser opens it")
            << "help/guide.html" << true << "file://APP/help/guide.html" << "";
    }
    void linkNoProgramOpensIsTold()
    {
        QFETCH(QString, href);
        QFETCH(bool, opens);
        QFETCH(QString, opened);
        QFETCH(QString, told);
        PromptRecorder prompts;
        TestAppDir dir;
        makeFolders(dir);
        qputenv("TAVRIN_APPDIR", (dir.path() + "app").toUtf8());
        Settings::Instance()->Load();
        const QString app = QFileInfo(dir.path() + "app").canonicalFilePath() + '/';
        opened.replace("APP/", app);
        told.replace("APP/", app);
        // Decides whether opening succeeds and records the URLs that were asked for.
        DesktopOpenerStub opener(opens);
        expectOpenFailureLog(told);
        const HelpLink::Result result = HelpLink::open(href);
        // The verdict is about the link and not about the program: it stays allowed even when
        // nothing could open it.
        QVERIFY(result.allowed());
        QCOMPARE(opener.urls, QList<QUrl>{QUrl(opened)});
        // A successful opening is silent; a failed one gives exactly one message.
        QCOMPARE(prompts.messages.size(), opens ? 0 : 1);
        QCOMPARE(warningsOf(prompts.messages), toldOnce(told));
        if (!opens)
            QCOMPARE(prompts.messages.first().title, QStringLiteral("ヘルプ"));
    }

    void pressOffTheLinkOpensNothing()
    {
        TestAppDir dir;
        makeFolders(dir);
        qputenv("TAVRIN_APPDIR", (dir.path() + "app").toUtf8());
        Settings::Instance()->Load();
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("file", &recorder, "open");

        AssistTextEdit edit;
        edit.setHtml("<p>前 <a href=\"help/guide.html\">リンク</a></p><p>別の行</p>");
        edit.resize(300, 100);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // A cursor on the last block starts at its first character, so this point lies on the
        // second paragraph, which has no link.
        QTextCursor cursor(edit.document()->lastBlock());
        const QPoint offLink = edit.cursorRect(cursor).center() + QPoint(4, 0);
        // Pressed on plain text, released over the link: no link was pressed.
        cursor.setPosition(4);
        const QPoint onLink = edit.cursorRect(cursor).center() + QPoint(2, 0);
        // A link opens only if it was also pressed: letting go of the button over it is not
        // enough.
        QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, offLink);
        QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, onLink);
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(recorder.urls.isEmpty());
    }
};

// The tests show widgets, which need a full QApplication.
QTEST_MAIN(TestHelpLink)
#include "tst_helplink.moc"

// Handing a file or an address to the desktop: when no program takes it,
// the message says, by one rule, which kind of program is missing.

#include "platform/desktopopen.h"

#include "common/desktopopener.h"
#include "common/testenv.h"

#include <QDesktopServices>
#include <QtTest>

using Platform::LaunchResult;

namespace {

// Takes addresses from QDesktopServices, which calls the slot by its name through the meta-object.
// That is why open() must stay a slot with a single QUrl argument.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

}  // namespace

// Compares the whole message text for each kind of target, then repeats the same request with an
// opener that accepts it and expects no message.
class TestDesktopOpen : public QObject
{
    Q_OBJECT

private slots:
    // "@" at the start stands for a folder of the test that holds "folder/".
    void missingProgramIsNamed_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::newRow("manual: HTML file")
            << "@/doc/index.html" << "操作説明"
            << "操作説明を開けませんでした。\nHTML ファイルを開くプログラム（ブラウザ）が見つかりません。\n@/doc/index.html";
        // The fragment stays in the address handed to the opener, but the message names the file
        // without "#mask".
        QTest::newRow("HTML file in capitals, with a fragment")
            << "@/help/GUIDE.HTM#mask" << "ヘルプのリンク"
            << "ヘルプのリンクを開けませんでした。\nHTML ファイルを開くプログラム（ブラウザ）が見つかりません。\n@/help/GUIDE.HTM";
        QTest::newRow("web address")
            << "https://www.example.org/search?q=a+b" << "検索ページ"
            << "検索ページを開けませんでした。\nWeb ページを開くプログラム（ブラウザ）が見つかりません。\n"
               "https://www.example.org/search?q=a+b";
        QTest::newRow("mail: the address only")
            << "mailto:maintainer@example.org?subject=x&body=y" << "バグ報告のメール"
            << "バグ報告のメールを開けませんでした。\nメールを書くプログラム（メールソフト）が見つかりません。\n"
               "maintainer@example.org";
        // With nothing between "mailto:" and "?", the message ends after the second line instead
        // of adding an empty third one.
        QTest::newRow("mail without an address")
            << "mailto:?subject=x" << "バグ報告のメール"
            << "バグ報告のメールを開けませんでした。\nメールを書くプログラム（メールソフト）が見つかりません。";
        // The test creates this folder before the request, which is what lets a name without an
        // extension be told from a file.
        QTest::newRow("folder") << "@/folder" << "ファイル"
                                << "ファイルを開けませんでした。\nフォルダを開くプログラム（ファイルマネージャ）が見つかりません。\n@/folder";
        QTest::newRow("another file") << "@/notes.odt" << "ファイル"
                                      << "ファイルを開けませんでした。\nこのファイルを開くプログラムが見つかりません。\n@/notes.odt";
        QTest::newRow("another address") << "smb://host/share/f.txt" << "アドレス"
                                         << "アドレスを開けませんでした。\nこのアドレスを開くプログラムが見つかりません。\n"
                                            "smb://host/share/f.txt";
        // An empty subject drops the first line, so the message starts with the missing program.
        QTest::newRow("no subject: the program first")
            << "@/notes.odt" << "" << "このファイルを開くプログラムが見つかりません。\n@/notes.odt";
    }
    void missingProgramIsNamed()
    {
        QFETCH(QString, target);
        QFETCH(QString, subject);
        QFETCH(QString, message);
        TestAppDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "folder"));
        const QString folder = QDir::cleanPath(dir.path());
        QUrl url(target, QUrl::TolerantMode);
        if (target.startsWith('@')) {
            // Only done for targets that start with "@"; otherwise the "@" in the expected mail
            // address would be replaced too.
            message.replace('@', folder);
            // fromLocalFile() would take "#" as part of the file name, so the target is cut there
            // and the rest is set as the fragment. "@/help/GUIDE.HTM#mask" becomes the path ending
            // in /help/GUIDE.HTM and the fragment "mask".
            url = QUrl::fromLocalFile(target.section('#', 0, 0).replace('@', folder));
            if (target.contains('#'))
                url.setFragment(target.section('#', 1));
        }

        DesktopOpenerStub nothing(false);
        const LaunchResult refused = Platform::openWithDesktop({url, subject});
        QCOMPARE(nothing.urls, QList<QUrl>{url});
        QCOMPARE(refused.status, LaunchResult::StartFailed);
        QVERIFY(refused.failed());
        QCOMPARE(refused.message, message);

        // Created while the refusing stub is still alive; the checks below need the newer stub to
        // be the one that answers.
        DesktopOpenerStub program(true);
        const LaunchResult opened = Platform::openWithDesktop({url, subject});
        QCOMPARE(program.urls, QList<QUrl>{url});
        QCOMPARE(opened.status, LaunchResult::Started);
        QVERIFY(opened.message.isEmpty());
    }

    // Without a test's answer the desktop's opener gets the address.
    void theDesktopOpens()
    {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("tavrin-test", &recorder, "open");
        const QUrl url("tavrin-test:x");
        const LaunchResult result = Platform::openWithDesktop({url, QString()});
        // Taken out before the comparisons, because a failing QCOMPARE returns at once and would
        // leave a handler pointing at the destroyed recorder.
        QDesktopServices::unsetUrlHandler("tavrin-test");
        QCOMPARE(recorder.urls, QList<QUrl>{url});
        QCOMPARE(result.status, LaunchResult::Started);
    }
};

QTEST_MAIN(TestDesktopOpen)
#include "tst_desktopopen.moc"

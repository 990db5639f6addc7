#include "common/invalidexpressions.h"
#include "common/testenv.h"
#include "core/settings/settings.h"
#include "greptestutil.h"
#include "platform/physicalmemory.h"
#include "search/grep/grepcache.h"
#include "search/grep/greppath.h"
#include "search/grepeditor.h"
#include "search/greplog.h"
#include "search/greppanel.h"
#include "search/greppanelhost.h"
#include "search/lineinputwidget.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

// The Auto Grep panel driven on a temporary tree with a host of the test:
// load, search, the three views, opening hits, logs and stopping.
class FakeHost : public GrepPanelHost
{
public:
    struct Opened {
        QString path;
        int line;
        int column;
    };
    QVector<OpenText> openTexts;
    QList<Opened> opened;
    QStringList statuses;
    QList<int> progress;
    int focusCalls = 0;
    QStringList menuTexts;
    QList<int> menuModes;
    int menuAnswer = -1;
    int headerOpens = 0;

    QVector<OpenText> GrepOpenTexts() const override { return openTexts; }
    void OpenGrepHit(const QString& path, int line, int column) override { opened.append({path, line, column}); }
    void ShowGrepStatus(const QString& text, int) override { statuses.append(text); }
    void SetGrepProgress(int percent) override { progress.append(percent); }
    void FocusCurrentEditor() override { ++focusCalls; }
    void EditLanguageFile() override {}
    int ShowGrepHitMenu(const QString& resultText, int mode) override
    {
        menuTexts.append(resultText);
        menuModes.append(mode);
        return menuAnswer;
    }
    void OpenHeaderOfCurrentFile() override { ++headerOpens; }
};

class TestGrepPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void searchShowsResultsAndSummary();
    void summarySaysWhatWasLeftOutForItsSize();
    void summaryNamesTheFilesTheEngineGaveUpOn();
    void movingOntoAHitOpensIt();
    void nameWithALineBreakOpensItsHits();
    void tabSwitchLoadKeepsTheResults();
    void searchWritesALogAndBackForwardReadIt();
    void emptyFolderSearchEnds();
    void emptyKeywordStartsNothing();
    void emptyPathList();
    void invalidExpressionIsSaidSo_data();
    void invalidExpressionIsSaidSo();
    void progressReachesTheEnd();
    void atMostHundredLinesPerTick();
    void stopDuringSearch();
    void resultsStopAtTheShownBound();
    void shownBoundFollowsTheMemory_data();
    void shownBoundFollowsTheMemory();
    void defaultShownBoundIsThisMachines();
    void openTextsAreSearched();
    void headerModeFallsBackToHeaderFile();

private:
    bool runSearch(GrepPanel& panel, int timeoutMs = 20000);

    TestAppDir* m_app = nullptr;
    GrepCache* m_cache = nullptr;
};

void TestGrepPanel::init()
{
    m_app = new TestAppDir;
    Settings::Instance()->Load();
    Settings::Instance()->replace_case = true;
    Settings::Instance()->replace_word = false;
    Settings::Instance()->replace_regexp = false;
    m_cache = new GrepCache;
}

void TestGrepPanel::cleanup()
{
    delete m_cache;
    m_cache = nullptr;
    delete m_app;
    m_app = nullptr;
}

bool TestGrepPanel::runSearch(GrepPanel& panel, int timeoutMs)
{
    QSignalSpy done(&panel, &GrepPanel::searchDone);
    panel.GrepSearch();
    return done.wait(timeoutMs) || done.count() > 0;
}

namespace {

QString logFolder()
{
    return Settings::Instance()->appDir + QStringLiteral("autogreplog");
}

QPlainTextEdit* pathBox(GrepPanel& panel)
{
    return panel.findChild<QPlainTextEdit*>(QStringLiteral("pltePath"));
}

QPushButton* searchButton(GrepPanel& panel)
{
    return panel.findChild<QPushButton*>(QStringLiteral("btnGrepSearch"));
}

void setPaths(GrepPanel& panel, const QStringList& paths)
{
    pathBox(panel)->setPlainText(paths.join('\n'));
}

}  // namespace

void TestGrepPanel::searchShowsResultsAndSummary()
{
    TestTree tree;
    tree.writeText("a.txt", QStringLiteral("一行目\n検索語がある\nなし\n"));
    tree.writeText("sub/b.txt", QStringLiteral("x 検索語\n"));
    tree.writeText("c.txt", QStringLiteral("nothing\n"));
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root(), tree.root() + "sub", ""});
    panel.SetKeyword(QStringLiteral("検索語"));
    QVERIFY(runSearch(panel));

    QVERIFY(!panel.IsBusy());
    QCOMPARE(searchButton(panel)->text(), QStringLiteral("検索"));
    QVERIFY(searchButton(panel)->isEnabled());
    QVERIFY(panel.findChild<QLabel*>("lblTop")->text().startsWith(QStringLiteral("読込済 3 files")));
    const QStringList lines = panel.NormalView()->toPlainText().split('\n');
    QVERIFY2(lines.contains("::" + tree.path("a.txt")), qPrintable(lines.join('|')));
    QVERIFY(lines.contains(QStringLiteral("      2:    1:検索語がある")));
    QVERIFY(lines.contains("::" + tree.path("sub/b.txt")));
    QVERIFY(lines.contains(QString(49, '-')));
    QVERIFY(lines.contains(QStringLiteral("該当ファイル数 2 / 3")));
    QVERIFY(lines.contains(QStringLiteral("該当行数 2")));
    // The header and function views stay empty without a language.
    QVERIFY(panel.HeaderView()->toPlainText().trimmed().isEmpty());
    QVERIFY(panel.FunctionView()->toPlainText().trimmed().isEmpty());
    QVERIFY(host.focusCalls > 0);
}

// Files over the size limit are never searched: the summary says how many
// the load left out, and says nothing when it left out none.
void TestGrepPanel::summarySaysWhatWasLeftOutForItsSize()
{
    TestTree tree;
    tree.write("big.txt", QByteArray("needle\n") + QByteArray(1048576, 'a'));
    tree.write("sub/big.log", QByteArray("needle\n") + QByteArray(1048576, 'b'));
    tree.writeText("small.txt", QStringLiteral("needle\n"));
    Settings::Instance()->bigsize = 1;
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetKeyword(QStringLiteral("needle"));
    QVERIFY(runSearch(panel));
    QStringList lines = panel.NormalView()->toPlainText().split('\n');
    QVERIFY2(lines.contains(QStringLiteral("該当ファイル数 1 / 1")), qPrintable(lines.join('|')));
    QVERIFY2(lines.contains(QStringLiteral("サイズ超過で除外したファイル数 2 (1 MB 超)")), qPrintable(lines.join('|')));

    Settings::Instance()->bigsize = 2;
    QVERIFY(runSearch(panel));
    lines = panel.NormalView()->toPlainText().split('\n');
    QVERIFY2(lines.contains(QStringLiteral("該当ファイル数 3 / 3")), qPrintable(lines.join('|')));
    QVERIFY2(!panel.NormalView()->toPlainText().contains(QStringLiteral("サイズ超過")), qPrintable(lines.join('|')));
}

// A file whose search the expression engine gave up is named in the summary
// with its line, so the result is not taken for a complete one.
void TestGrepPanel::summaryNamesTheFilesTheEngineGaveUpOn()
{
    TestTree tree;
    tree.writeText("hit.txt", "aaaac\n");
    tree.writeText("runaway.txt", "aaaad\n" + QString(40, 'a') + "bc\n");
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetGrepRegexp(true);
    panel.SetKeyword(QStringLiteral("(a|aa)+c"));
    QVERIFY(runSearch(panel));
    const QStringList lines = panel.NormalView()->toPlainText().split('\n');
    QVERIFY2(lines.contains(QStringLiteral("該当ファイル数 1 / 2")), qPrintable(lines.join('|')));
    QVERIFY2(lines.contains(tree.path("runaway.txt")
                 + QStringLiteral(": 検索式の照合が複雑になりすぎたため、2行目で検索を中止しました。"
                                  "式を簡単にしてやり直してください。")),
        qPrintable(lines.join('|')));
}

void TestGrepPanel::movingOntoAHitOpensIt()
{
    TestTree tree;
    tree.writeText("a.txt", QStringLiteral("x\n\tabc\n"));
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetKeyword(QStringLiteral("abc"));
    QVERIFY(runSearch(panel));
    QVERIFY(host.opened.isEmpty());

    GrepEditor* view = panel.NormalView();
    const QTextDocument* doc = view->document();
    int hitBlock = -1;
    for (int i = 0; i < doc->blockCount(); ++i) {
        if (doc->findBlockByNumber(i).text().startsWith(QStringLiteral("      2:")))
            hitBlock = i;
    }
    QVERIFY(hitBlock > 0);
    QTextCursor c(doc->findBlockByNumber(hitBlock));
    view->setTextCursor(c);
    QCOMPARE(host.opened.size(), 1);
    QCOMPARE(host.opened.at(0).path, tree.path("a.txt"));
    QCOMPARE(host.opened.at(0).line, 2);
    QCOMPARE(host.opened.at(0).column, 5);   // after the tab
    QVERIFY(host.statuses.contains(tree.path("a.txt") + QStringLiteral("  ---- 2:5")));

    // Within the same line: nothing more.
    c.movePosition(QTextCursor::EndOfBlock);
    view->setTextCursor(c);
    QCOMPARE(host.opened.size(), 1);
    // The file line opens the file at its start.
    view->setTextCursor(QTextCursor(doc->findBlockByNumber(hitBlock - 1)));
    QCOMPARE(host.opened.size(), 2);
    QCOMPARE(host.opened.at(1).line, 1);
    // Summary lines open nothing.
    view->setTextCursor(QTextCursor(doc->findBlockByNumber(doc->blockCount() - 3)));
    QCOMPARE(host.opened.size(), 2);
}

void TestGrepPanel::nameWithALineBreakOpensItsHits()
{
    TestTree tree;
    const QString name = QStringLiteral("a\nb.txt");
    tree.writeText(name, QStringLiteral("x\nneedle\n"));
    tree.writeText("c.txt", QStringLiteral("other\n"));
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetKeyword(QStringLiteral("needle"));
    QVERIFY(runSearch(panel));

    // One file line, the name escaped in it, then the hit with its own number.
    const QString header = "::" + grepPathLine(tree.path(name));
    QVERIFY(!header.contains('\n'));
    const QStringList lines = panel.NormalView()->toPlainText().split('\n');
    const int at = lines.indexOf(header);
    QVERIFY2(at >= 0, qPrintable(lines.join('|')));
    QCOMPARE(lines.value(at + 1), QStringLiteral("      2:    1:needle"));

    auto openHitLine = [&] {
        GrepEditor* view = panel.NormalView();
        const QTextDocument* doc = view->document();
        for (int i = 0; i < doc->blockCount(); ++i) {
            if (doc->findBlockByNumber(i).text().startsWith(QStringLiteral("      2:")))
                view->setTextCursor(QTextCursor(doc->findBlockByNumber(i)));
        }
    };
    openHitLine();
    QCOMPARE(host.opened.size(), 1);
    QCOMPARE(host.opened.at(0).path, tree.path(name));
    QCOMPARE(host.opened.at(0).line, 2);

    // Read back from its log, the hit opens that very file again.
    panel.SetKeyword(QStringLiteral("other"));
    QVERIFY(runSearch(panel));
    panel.ArrowBack();
    QCOMPARE(panel.Keyword(), QStringLiteral("needle"));
    openHitLine();
    QCOMPARE(host.opened.size(), 2);
    QCOMPARE(host.opened.at(1).path, tree.path(name));
    QCOMPARE(host.opened.at(1).line, 2);
}

void TestGrepPanel::tabSwitchLoadKeepsTheResults()
{
    TestTree tree;
    tree.writeText("a.txt", QStringLiteral("abc\n"));
    tree.writeText("sub/b.cpp", QStringLiteral("int abc;\n"));
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetKeyword(QStringLiteral("abc"));
    QVERIFY(runSearch(panel));
    const QString shown = panel.NormalView()->toPlainText();
    QVERIFY(shown.contains(tree.path("sub/b.cpp")));

    // Opening the .cpp hit switches to a tab of another language: the panel
    // loads that file's folder with its mask, and the list stays.
    QSignalSpy loaded(&panel, &GrepPanel::loadDone);
    panel.UpdateForFile(tree.path("sub/b.cpp"));
    QVERIFY(loaded.wait(10000));
    QCOMPARE(pathBox(panel)->toPlainText(), tree.path("sub/"));
    QCOMPARE(panel.NormalView()->toPlainText(), shown);

    // A load the user starts empties the views, as a search does.
    QVERIFY(panel.GrepLoad());
    QVERIFY(loaded.wait(10000));
    QVERIFY(panel.NormalView()->toPlainText().isEmpty());
}

void TestGrepPanel::searchWritesALogAndBackForwardReadIt()
{
    TestTree tree;
    tree.writeText("a.txt", QStringLiteral("alpha\nbeta === gamma\n"));
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});

    panel.SetKeyword(QStringLiteral("alpha"));
    QVERIFY(runSearch(panel));
    const QString first = panel.LastLogPath();
    QVERIFY(QFileInfo::exists(first));
    const QString alphaText = panel.NormalView()->toPlainText();

    // Same second or not, the second search gets a log of its own.
    panel.SetKeyword(QStringLiteral("==="));
    QVERIFY(runSearch(panel));
    const QString second = panel.LastLogPath();
    QVERIFY(QFileInfo::exists(second));
    QVERIFY(second != first);
    const QString eqText = panel.NormalView()->toPlainText();
    QVERIFY(eqText.contains(QStringLiteral("beta === gamma")));
    QCOMPARE(panel.LogNames().size(), 2);
    QCOMPARE(panel.LogIndex(), 0);

    // Back: the older log, with its keyword and text.
    panel.ArrowBack();
    QCOMPARE(panel.LogIndex(), 1);
    QCOMPARE(panel.Keyword(), QStringLiteral("alpha"));
    QCOMPARE(panel.NormalView()->toPlainText(), alphaText);
    // Back on the oldest does nothing.
    panel.ArrowBack();
    QCOMPARE(panel.LogIndex(), 1);
    // Forward: the newer one, "===" inside its hit intact.
    panel.ArrowForward();
    QCOMPARE(panel.LogIndex(), 0);
    QCOMPARE(panel.Keyword(), QStringLiteral("==="));
    QCOMPARE(panel.NormalView()->toPlainText(), eqText);
    panel.ArrowForward();
    QCOMPARE(panel.LogIndex(), 0);

    // The back menu lists both, newest first.
    panel.MakeBackMenu();
    QCOMPARE(panel.BackMenu()->actions().size(), 2);
    QVERIFY(panel.BackMenu()->actions().at(0)->text().startsWith(QStringLiteral("===　---　")));
    panel.OpenLogfile(panel.BackMenu()->actions().at(1));
    QCOMPARE(panel.Keyword(), QStringLiteral("alpha"));

    // A hit of a read log opens as after a search.
    GrepEditor* view = panel.NormalView();
    view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(1)));
    QCOMPARE(host.opened.size(), 1);
    QCOMPARE(host.opened.at(0).path, tree.path("a.txt"));
    QCOMPARE(host.opened.at(0).line, 1);
}

void TestGrepPanel::emptyFolderSearchEnds()
{
    TestTree tree;
    tree.mkdir("empty");
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.path("empty")});
    panel.SetKeyword(QStringLiteral("x"));
    QVERIFY(runSearch(panel));
    QVERIFY(!panel.IsBusy());
    QVERIFY(searchButton(panel)->isEnabled());
    QVERIFY(panel.NormalView()->toPlainText().contains(QStringLiteral("該当ファイル数 0 / 0")));
}

void TestGrepPanel::emptyKeywordStartsNothing()
{
    TestTree tree;
    tree.writeText("a.txt", "x\n");
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetKeyword(QString());
    panel.GrepSearch();
    QVERIFY(!panel.IsBusy());
    QCOMPARE(host.focusCalls, 1);
}

void TestGrepPanel::emptyPathList()
{
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    panel.SetKeyword(QStringLiteral("x"));
    panel.GrepSearch();
    QVERIFY(!panel.IsBusy());
    QVERIFY(host.statuses.contains(QStringLiteral("検索パスを指定してください")));
}

void TestGrepPanel::invalidExpressionIsSaidSo_data()
{
    InvalidExpressions::addTable();
}

// An invalid expression starts no search, and the status says why.
void TestGrepPanel::invalidExpressionIsSaidSo()
{
    QFETCH(QString, expression);
    QFETCH(QString, said);
    TestTree tree;
    tree.writeText("a.txt", "(a ab b\n");
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetGrepRegexp(true);
    panel.SetKeyword(expression);
    panel.GrepSearch();
    QVERIFY(!panel.IsBusy());
    QCOMPARE(host.statuses.value(host.statuses.size() - 1), said);
}

void TestGrepPanel::progressReachesTheEnd()
{
    // Files of another folder in the cache do not hold the bar back.
    TestTree other;
    for (int i = 0; i < 200; ++i)
        other.writeText(QStringLiteral("o%1.txt").arg(i), "other\n");
    TestTree tree;
    for (int i = 0; i < 400; ++i)
        tree.writeText(QStringLiteral("f%1.txt").arg(i), QStringLiteral("line\nword %1\n").arg(i));
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {other.root()});
    QSignalSpy loaded(&panel, &GrepPanel::loadDone);
    QVERIFY(panel.GrepLoad());
    QVERIFY(loaded.wait(20000));

    setPaths(panel, {tree.root()});
    panel.SetKeyword(QStringLiteral("word"));
    QVERIFY(runSearch(panel));
    QCOMPARE(m_cache->count(), 600);
    QVERIFY(panel.NormalView()->toPlainText().contains(QStringLiteral("該当ファイル数 400 / 400")));
    // The bar is hidden at the end (0); every value shown lies within 1..100.
    QVERIFY(!host.progress.isEmpty());
    QCOMPARE(host.progress.last(), 0);
    for (int i = 0; i + 1 < host.progress.size(); ++i)
        QVERIFY(host.progress.at(i) >= 1 && host.progress.at(i) <= 100);
}

void TestGrepPanel::atMostHundredLinesPerTick()
{
    TestTree tree;
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("hit %1\n").arg(i);
    tree.writeText("many.txt", text);
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetKeyword(QStringLiteral("hit"));
    QSignalSpy loaded(&panel, &GrepPanel::loadDone);
    QSignalSpy done(&panel, &GrepPanel::searchDone);
    panel.GrepSearch();
    // The end of the load starts the search; the engine then finds all 500
    // hits while the window handles no event.
    QVERIFY(loaded.wait(10000));
    QVERIFY(panel.IsSearching());
    QElapsedTimer clock;
    clock.start();
    while (panel.FoundLineCount() < 500 && clock.elapsed() < 60000)
        QThread::msleep(5);
    QCOMPARE(panel.FoundLineCount(), 500);
    // Each tick of the search timer moves 100 lines into the view, however
    // many wait.
    for (int tick = 1; tick <= 3; ++tick) {
        QVERIFY(QMetaObject::invokeMethod(&panel, "OnSrchTimerProgressReport", Qt::DirectConnection));
        QCOMPARE(panel.NormalView()->blockCount(), tick * GrepPanel::LinesPerTick);
    }
    // The end of the search shows the rest.
    QVERIFY(done.wait(10000));
    QVERIFY(panel.NormalView()->toPlainText().contains(QStringLiteral("該当行数 500")));
    QCOMPARE(panel.NormalView()->toPlainText().count(QStringLiteral(":hit ")), 500);
}

void TestGrepPanel::stopDuringSearch()
{
    TestTree tree;
    for (int i = 0; i < 300; ++i)
        tree.writeText(QStringLiteral("f%1.txt").arg(i), QString(2000, 'a') + "\nhit\n");
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    QSignalSpy loaded(&panel, &GrepPanel::loadDone);
    QSignalSpy done(&panel, &GrepPanel::searchDone);
    panel.SetKeyword(QStringLiteral("hit"));
    panel.GrepSearch();
    QVERIFY(loaded.wait(20000));
    QVERIFY(panel.IsSearching());
    QTest::keyClick(pathBox(panel), Qt::Key_Escape);
    QVERIFY(done.wait(20000) || done.count() == 1);
    QVERIFY(!panel.IsBusy());
    QVERIFY(searchButton(panel)->isEnabled());
    // Whether the search still ran to its end or not, it ends with a summary
    // and a log.
    QVERIFY(panel.NormalView()->toPlainText().contains(QStringLiteral("該当行数")));
    QVERIFY(QFileInfo::exists(panel.LastLogPath()));
}

// A search whose results would pass the bound of the views stops there and
// says so: a tree full of hits cannot fill the memory with them.
void TestGrepPanel::resultsStopAtTheShownBound()
{
    TestTree tree;
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("hit %1 検索\n").arg(i);
    for (int i = 0; i < 20; ++i)
        tree.writeText(QStringLiteral("f%1.txt").arg(i), text);
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    panel.SetShownBound(3000);
    setPaths(panel, {tree.root()});
    panel.SetKeyword(QStringLiteral("hit"));
    QVERIFY(runSearch(panel));
    QVERIFY(!panel.IsBusy());
    QVERIFY(searchButton(panel)->isEnabled());
    const QString shown = panel.NormalView()->toPlainText();
    QVERIFY(shown.contains(QStringLiteral("検索結果が表示の上限 (3,000 文字) に達したため中止しました")));
    // Past the bound by at most the lines moved in one turn.
    const int hitLines = shown.count(QStringLiteral(":hit "));
    QVERIFY2(hitLines > 0 && hitLines <= 3000 / 20 + GrepPanel::LinesPerDrainTurn, qPrintable(QString::number(hitLines)));
    // A search after it starts from an empty view and its own bound.
    panel.SetShownBound(GrepPanel::DefaultShownBound());
    QVERIFY(runSearch(panel));
    const QString all = panel.NormalView()->toPlainText();
    QCOMPARE(all.count(QStringLiteral(":hit ")), 8000);
    QVERIFY(!all.contains(QStringLiteral("上限")));
}

// A sixty-fourth of the memory in characters, kept between 16 M and 512 M;
// memory that is not known gets the least bound.
void TestGrepPanel::shownBoundFollowsTheMemory_data()
{
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<qint64>("bound");
    const qint64 M = 1024 * 1024;
    QTest::newRow("unknown") << qint64(0) << 16 * M;
    QTest::newRow("512 MiB: the floor") << 512 * M << 16 * M;
    QTest::newRow("1 GiB: at the floor") << 1024 * M << 16 * M;
    QTest::newRow("25,274,454,016 bytes") << qint64(25274454016) << qint64(394913344);
    QTest::newRow("32 GiB: at the ceiling") << 32 * 1024 * M << 512 * M;
    QTest::newRow("64 GiB: the ceiling") << 64 * 1024 * M << 512 * M;
}

void TestGrepPanel::shownBoundFollowsTheMemory()
{
    QFETCH(qint64, memory);
    QFETCH(qint64, bound);
    QCOMPARE(GrepPanel::ShownBoundFor(memory), bound);
}

// A search's bound is the one of this machine's memory.
void TestGrepPanel::defaultShownBoundIsThisMachines()
{
    QVERIFY(PhysicalMemoryBytes() > 0);
    QCOMPARE(GrepPanel::DefaultShownBound(), GrepPanel::ShownBoundFor(PhysicalMemoryBytes()));
}

void TestGrepPanel::openTextsAreSearched()
{
    TestTree tree;
    tree.writeText("a.txt", "old text\n");
    FakeHost host;
    host.openTexts.append({tree.path("a.txt"), QStringLiteral("edited 検索\n")});
    host.openTexts.append({QString(), QStringLiteral("unnamed 検索\n")});
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetKeyword(QStringLiteral("検索"));
    QVERIFY(runSearch(panel));
    const QString text = panel.NormalView()->toPlainText();
    QVERIFY(text.contains(QStringLiteral("      1:    8:edited 検索")));
    QVERIFY(!text.contains(QStringLiteral("unnamed")));
}

void TestGrepPanel::headerModeFallsBackToHeaderFile()
{
    TestTree tree;
    tree.writeText("a.cpp", "int f();\n");
    FakeHost host;
    GrepPanel panel(&host, m_cache, logFolder());
    setPaths(panel, {tree.root()});
    panel.SetKeyword(QStringLiteral("f"));
    panel.SetGrepMode(GrepPanel::FunctionMode);
    QVERIFY(runSearch(panel));
    // Function mode without a hit falls back to header mode, and header mode
    // without a hit opens the header file.
    QCOMPARE(host.menuModes, (QList<int>{GrepPanel::FunctionMode, GrepPanel::HeaderMode}));
    QCOMPARE(host.headerOpens, 1);
    QCOMPARE(panel.GetGrepMode(), int(GrepPanel::HeaderMode));
}

QTEST_MAIN(TestGrepPanel)
#include "tst_greppanel.moc"

// What the user is told of a file or an address that nothing could open:
// the message in a warning box and in the program's log; nothing when it
// opened.

#include "core/widgets/opennotice.h"

#include "common/desktopopener.h"
#include "common/testenv.h"

#include <QtTest>

using Platform::LaunchResult;

// Hand-made results are passed to OpenNotice::show(), so no program has to be started or be
// missing.
class TestOpenNotice : public QObject
{
    Q_OBJECT

private slots:
    void failureIsToldAndLogged_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("told");
        QTest::newRow("nothing opened it")
            << int(LaunchResult::StartFailed)
            << "操作説明を開けませんでした。\nHTML ファイルを開くプログラム（ブラウザ）が見つかりません。\n/a/index.html"
            << true;
        QTest::newRow("a program is missing") << int(LaunchResult::NotFound) << "プログラムが見つかりません。\nx"
                                              << true;
        QTest::newRow("opened") << int(LaunchResult::Started) << "" << false;
        // Having nothing to start counts as no failure: the user is told nothing, just as after a
        // success.
        QTest::newRow("nothing to open") << int(LaunchResult::NothingToStart) << "" << false;
    }
    void failureIsToldAndLogged()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, told);
        // Must exist before show() is called, so that the box is recorded.
        PromptRecorder prompts;
        LaunchResult result;
        result.status = LaunchResult::Status(status);
        result.message = message;
        // The log line is announced before the call that writes it; an empty string stands for no
        // line.
        expectOpenFailureLog(told ? message : QString());
        OpenNotice::show(nullptr, "ヘルプ", result);
        // Boxes of every kind are counted here, so an extra one that is not a warning also fails
        // the test.
        QCOMPARE(prompts.messages.size(), told ? 1 : 0);
        QCOMPARE(warningsOf(prompts.messages), toldOnce(told ? message : QString()));
        if (told)
            QCOMPARE(prompts.messages.first().title, QString("ヘルプ"));
    }
};

QTEST_MAIN(TestOpenNotice)
#include "tst_opennotice.moc"

// The files one request could not open, told in one message once the
// request and its loads are done.

#include "app/openfailures.h"

#include <QtTest>

namespace {

OpenFailures::Failure missing(const QString& path)
{
    return OpenFailures::Failure{path, FileLoadResult::Missing, path + QStringLiteral("\nファイルが見つかりません。\n")};
}

QList<OpenFailures::Failure> missingFiles(int count)
{
    QList<OpenFailures::Failure> failures;
    for (int i = 0; i < count; ++i)
        failures << missing(QStringLiteral("/w/missing-%1.txt").arg(i, 3, 10, QLatin1Char('0')));
    return failures;
}

}  // namespace

class TestOpenFailures : public QObject
{
    Q_OBJECT

private slots:
    // The message is due once the last hold ends, not before, and only when
    // a failure waits.
    void dueWhenTheLastHoldEnds()
    {
        OpenFailures failures;
        failures.Hold();  // the request
        failures.Hold();  // a load it started
        failures.Add(missing("/w/a.txt"));
        QVERIFY(!failures.Due());
        QVERIFY(!failures.Release());
        failures.Add(missing("/w/b.txt"));
        QVERIFY(failures.Release());
        const QList<OpenFailures::Failure> taken = failures.Take();
        QCOMPARE(taken.size(), 2);
        QCOMPARE(taken.at(0).path, QStringLiteral("/w/a.txt"));
        QVERIFY(!failures.Due());

        // Without a failure nothing is due; without a hold a failure is.
        failures.Hold();
        QVERIFY(!failures.Release());
        failures.Add(missing("/w/c.txt"));
        QVERIFY(failures.Due());
    }

    void oneFailureKeepsItsOwnMessage()
    {
        const OpenFailures::Failure one = missing("/w/a.txt");
        QCOMPARE(OpenFailures::Message({one}), one.message);
    }

    // Many failures make one list: the first names with the reason of each,
    // then how many more there are.
    void manyFailuresMakeOneList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("named");
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("as many as are named") << OpenFailures::NamedFiles << OpenFailures::NamedFiles;
        QTest::newRow("one more") << OpenFailures::NamedFiles + 1 << OpenFailures::NamedFiles;
        QTest::newRow("thousands") << 3000 << OpenFailures::NamedFiles;
    }

    void manyFailuresMakeOneList()
    {
        QFETCH(int, count);
        QFETCH(int, named);
        const QList<OpenFailures::Failure> failures = missingFiles(count);
        const QString text = OpenFailures::Message(failures);
        QVERIFY2(text.startsWith(QStringLiteral("次の %1 個のファイルを開けませんでした。").arg(count)), qPrintable(text));
        for (int i = 0; i < count; ++i)
            QCOMPARE(text.contains(failures.at(i).path + QStringLiteral(" (見つかりません)")), i < named);
        QCOMPARE(text.contains(QStringLiteral("ほか %1 件").arg(count - named)), count > named);
    }

    void eachReasonIsNamed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << int(FileLoadResult::Missing) << QStringLiteral("見つかりません");
        QTest::newRow("unreadable name") << int(FileLoadResult::UnreadableName)
                                         << QStringLiteral("ファイル名に読み取れない文字があります");
        QTest::newRow("too large") << int(FileLoadResult::TooLarge) << QStringLiteral("ファイルサイズが上限を超えています");
        QTest::newRow("not regular") << int(FileLoadResult::NotRegular) << QStringLiteral("通常のファイルではありません");
        QTest::newRow("cannot open") << int(FileLoadResult::OpenError) << QStringLiteral("読み込めません");
    }

    void eachReasonIsNamed()
    {
        QFETCH(int, status);
        QFETCH(QString, reason);
        const QList<OpenFailures::Failure> failures{
            missing("/w/a.txt"), OpenFailures::Failure{"/w/b.txt", FileLoadResult::Status(status), "b"}};
        QVERIFY(OpenFailures::Message(failures).contains(QStringLiteral("/w/b.txt (%1)").arg(reason)));
    }
};

QTEST_GUILESS_MAIN(TestOpenFailures)
#include "tst_openfailures.moc"

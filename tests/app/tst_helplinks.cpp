// The help menu's addresses: the manual in the program folder and the
// report mail, whose recipient comes from a setting.

#include "app/helplinks.h"

#include <QUrlQuery>
#include <QtTest>

using namespace Commands;

class TestHelpLinks : public QObject
{
    Q_OBJECT

private slots:
    void manual()
    {
        const QUrl url = manualUrl("/opt/tavrin dir/");
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), QString("/opt/tavrin dir/doc/tavrin/index.html"));
    }

    void mail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("recipient");
        QTest::newRow("address") << "maintainer@example.org"
                                 << "maintainer@example.org";
        QTest::newRow("blanks around") << "  maintainer@example.org "
                                       << "maintainer@example.org";
        QTest::newRow("empty: recipient left to the user") << QString() << QString();
        // A setting cannot add fields or headers to the mail.
        QTest::newRow("query in the address") << "a@example.org?cc=b@example.org&subject=x"
                                              << "a@example.org?cc=b@example.org&subject=x";
        QTest::newRow("fragment in the address") << "a@example.org#x"
                                                 << "a@example.org#x";
    }

    void mail()
    {
        QFETCH(QString, address);
        QFETCH(QString, recipient);
        const QUrl url = reportMailUrl(address, "tavrin64", "8.0");
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QString("mailto"));
        // Read back from its text, as the mail program gets it.
        const QUrl sent(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
        QCOMPARE(sent.path(QUrl::FullyDecoded), recipient);
        QVERIFY(!sent.hasFragment());
        const QUrlQuery query(sent);
        const auto items = query.queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).first, QString("subject"));
        QCOMPARE(items.at(0).second, QString("tavrin64のバグ報告or要望事項"));
        QCOMPARE(items.at(1).first, QString("body"));
        QCOMPARE(items.at(1).second,
            QString("tavrin64 ver 8.0 を使っています。\n\n----------------\nお名前：\n\nバグ報告：\n\n要望：\n\n以上"));
    }

    // Characters that separate fields stay inside their value.
    void valuesStayWhole()
    {
        const QUrl url = reportMailUrl("x@example.org", "a&b=c+d#e", "1.0");
        const QUrlQuery query(QUrl(url.toString(QUrl::FullyEncoded)));
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QString("a&b=c+d#eのバグ報告or要望事項"));
    }
};

QTEST_GUILESS_MAIN(TestHelpLinks)
#include "tst_helplinks.moc"

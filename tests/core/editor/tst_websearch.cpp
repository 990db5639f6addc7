/*
 * Checks how selected text becomes a single query value in a search address. Text is first encoded
 * by itself, then put into a template where %1 marks its place, and the resulting QUrl is parsed
 * again to see that the text stayed inside its parameter. Unusable templates and empty text have
 * to give an invalid QUrl. Qt Test runs a slot once for each row of the _data slot that shares its
 * name.
 */
#include "core/editor/websearch.h"

#include <QUrlQuery>
#include <QtTest>

// The web-search address: the selected text is one query value, whatever
// characters it holds.
class TestWebSearch : public QObject
{
    Q_OBJECT

    const QString kGoogle = QStringLiteral("https://www.google.com/search?q=%1&ie=utf-8&oe=utf-8");

private slots:
    void encodeQuery_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("blanks become plus") << "hello world" << "hello+world";
        QTest::newRow("ampersand does not start a parameter") << "a&b=c" << "a%26b%3Dc";
        QTest::newRow("hash does not start a fragment") << "C# language" << "C%23+language";
        QTest::newRow("percent is kept as a character") << "100% sure" << "100%25+sure";
        // A bare plus stands for a blank in a form-encoded query, so 1+1 sent unchanged would be
        // read as "1 1".
        QTest::newRow("plus stays a plus") << "1+1" << "1%2B1";
        QTest::newRow("Japanese in UTF-8") << "日本語" << "%E6%97%A5%E6%9C%AC%E8%AA%9E";
        QTest::newRow("full-width space is no blank") << "全　角" << "%E5%85%A8%E3%80%80%E8%A7%92";
        QTest::newRow("line break") << "a\nb" << "a%0Ab";
        QTest::newRow("unreserved characters as they are") << "a-b_c.d~e" << "a-b_c.d~e";
    }
    void encodeQuery()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(WebSearch::EncodeQuery(text), encoded);
    }

    void buildUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        // QUrlQuery does not turn + back into a blank even when fully decoded, so the expected
        // value keeps the plus.
        QTest::addColumn<QString>("value");
        QTest::newRow("words") << "hello world"
                               << "https://www.google.com/search?q=hello+world&ie=utf-8&oe=utf-8"
                               << "hello+world";
        // Left unencoded, this text would bring its own ie parameter and a fragment.
        QTest::newRow("ampersand, hash and percent")
            << "a&ie=x#top 50%" << "https://www.google.com/search?q=a%26ie%3Dx%23top+50%25&ie=utf-8&oe=utf-8"
            << "a&ie=x#top+50%";
        QTest::newRow("Japanese") << "検索語" << "https://www.google.com/search?q=%E6%A4%9C%E7%B4%A2%E8%AA%9E&ie=utf-8&oe=utf-8"
                                  << "検索語";
    }
    void buildUrl()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(QString, value);
        const QUrl url = WebSearch::BuildUrl(kGoogle, text);
        QVERIFY(url.isValid());
        QCOMPARE(QString::fromLatin1(url.toEncoded()), address);
        // Nothing of the text leaks into other parameters or a fragment.
        QVERIFY(!url.hasFragment());
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 3);
        QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded), value);
        // The first ie found is returned, so one leaking from the text, which stands ahead of the
        // template's own, would show up here as x.
        QCOMPARE(query.queryItemValue("ie"), QString("utf-8"));
    }

    void rejectedAddresses_data()
    {
        QTest::addColumn<QString>("addressTemplate");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing selected") << kGoogle << "";
        QTest::newRow("file scheme") << "file:///tmp/%1" << "x";
        QTest::newRow("other scheme") << "ftp://example.org/%1" << "x";
        // QUrl accepts this as a relative reference, so its refusal has to come from BuildUrl.
        QTest::newRow("no scheme") << "www.example.org/?q=%1" << "x";
        QTest::newRow("empty setting") << "" << "x";
    }
    void rejectedAddresses()
    {
        QFETCH(QString, addressTemplate);
        QFETCH(QString, text);
        QVERIFY(!WebSearch::BuildUrl(addressTemplate, text).isValid());
    }

    void otherSearchAddress()
    {
        // Plain http is accepted too, and a parameter ahead of %1 stays untouched.
        const QUrl url = WebSearch::BuildUrl("http://search.example.org/find?lang=ja&text=%1", "a b&c");
        QCOMPARE(QString::fromLatin1(url.toEncoded()), QString("http://search.example.org/find?lang=ja&text=a+b%26c"));
    }
};

QTEST_GUILESS_MAIN(TestWebSearch)
#include "tst_websearch.moc"

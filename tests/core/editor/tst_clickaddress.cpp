/*
 * Feeds a line of text and a click position to ClickAddress::At and compares the kind, the address
 * text, the URL and the range it reports. The position is written as the text standing before the
 * click, and at() turns the length of that text into the number. Clicks on neighbouring words, on
 * incomplete addresses and outside the line have to give Kind::None.
 */
#include "core/editor/clickaddress.h"

#include <QtTest>

// Kind is a column type of the table, and QTest keeps column values in QVariant, which needs the
// enum declared as a metatype.
Q_DECLARE_METATYPE(ClickAddress::Kind)

// The address under a Ctrl+double-click: only an address that holds the
// clicked position, on the clicked line.
class TestClickAddress : public QObject
{
    Q_OBJECT

private slots:
    void at_data()
    {
        using K = ClickAddress::Kind;
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("clickAfter");  // the click lands right after this text
        QTest::addColumn<K>("kind");
        // The address as completed, which can differ from the characters in the line: a written
        // ttp: is expected here as http:.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");

        QTest::newRow("web address")
            << "see http://example.com/a?b=1&c=2 now" << "see http://exa" << K::Web
            << "http://example.com/a?b=1&c=2" << "http://example.com/a?b=1&c=2";
        QTest::newRow("https") << "https://www.example.jp/path/x.html" << "h" << K::Web
                               << "https://www.example.jp/path/x.html" << "https://www.example.jp/path/x.html";
        QTest::newRow("at its first character") << "go http://a.example.com" << "go " << K::Web
                                                << "http://a.example.com" << "http://a.example.com";
        // The position equals the length of the address, 20, one past its last character, and
        // still counts as on it.
        QTest::newRow("at its end") << "http://a.example.com next" << "http://a.example.com" << K::Web
                                    << "http://a.example.com" << "http://a.example.com";
        QTest::newRow("written without h") << "url: ttp://example.com/x" << "url: ttp:" << K::Web
                                           << "http://example.com/x" << "http://example.com/x";
        QTest::newRow("ends at a blank") << "http://example.com/page for details" << "http://ex" << K::Web
                                         << "http://example.com/page" << "http://example.com/page";
        // The comma ends the first address, so the search has to go on to the one that holds the
        // click.
        QTest::newRow("second of two touching addresses")
            << "http://a.example.com,http://b.example.com" << "http://a.example.com,http://b." << K::Web
            << "http://b.example.com" << "http://b.example.com";
        QTest::newRow("among Japanese") << "詳しくは http://example.com/ を参照" << "詳しくは http" << K::Web
                                        << "http://example.com/" << "http://example.com/";
        QTest::newRow("network path") << "share: \\\\server\\docs\\a.txt" << "share: \\\\ser" << K::NetworkPath
                                      << "\\\\server\\docs\\a.txt" << "smb://server/docs/a.txt";
        QTest::newRow("network path of a host only") << "\\\\server" << "\\\\s" << K::NetworkPath
                                                     << "\\\\server" << "smb://server";

        QTest::newRow("word before an address") << "see http://example.com" << "s" << K::None << "" << "";
        // The address ends at 18 and the click is at 21: an address elsewhere on the line is not
        // enough.
        QTest::newRow("word after an address") << "http://example.com and more" << "http://example.com an" << K::None
                                               << "" << "";
        QTest::newRow("one backslash is no network path") << "C:\\temp\\x" << "C:\\te" << K::None << "" << "";
        QTest::newRow("no host") << "http:// nothing" << "http:/" << K::None << "" << "";
        QTest::newRow("empty line") << "" << "" << K::None << "" << "";
    }
    void at()
    {
        QFETCH(QString, line);
        QFETCH(QString, clickAfter);
        QFETCH(ClickAddress::Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, url);
        // Only a true beginning of the line has a length that is the intended click position.
        QVERIFY(line.startsWith(clickAfter));
        const ClickAddress::Address address = ClickAddress::At(line, clickAfter.size());
        QCOMPARE(address.kind, kind);
        QCOMPARE(address.text, text);
        QCOMPARE(address.url.toString(), url);
        if (kind != ClickAddress::Kind::None) {
            // The written address is what the editor selects.
            QString written = line.mid(address.start, address.length);
            // In the ttp row the range covers the 19 characters written, while text has 20 with
            // the h.
            if (written.startsWith('t'))
                written.prepend('h');
            QCOMPARE(written, text);
        }
    }

    void positionOutsideTheLine()
    {
        const QString line = "http://example.com";
        QCOMPARE(ClickAddress::At(line, -1).kind, ClickAddress::Kind::None);
        // line.size() itself is a valid click, at the line's end, so the first position outside is
        // one more.
        QCOMPARE(ClickAddress::At(line, line.size() + 1).kind, ClickAddress::Kind::None);
    }
};

QTEST_GUILESS_MAIN(TestClickAddress)
#include "tst_clickaddress.moc"

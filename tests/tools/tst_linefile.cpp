// The line tools on a file read line by line: the same lines as the tools on
// the whole decoded text, whatever the bytes, the kind, the keys and the
// size of the lines.

#include "tools/linefile.h"
#include "tools/linetools.h"

#include <QBuffer>
#include <QtTest>

using namespace LineTools;

namespace {

// What UniqFile reported, together with the bytes it wrote, so that a test can check the output of
// a failed run too.
struct FileRun {
    FileOutcome outcome;
    QByteArray bytes;
};

// Runs UniqFile between two memory buffers. Both are opened here before the call, and the output
// is taken over whatever the outcome.
FileRun runOnFile(const QByteArray& input, Kind kind, const UniqOptions& options, const QString& pattern = QString())
{
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    FileRun run;
    run.outcome = UniqFile(&in, &out, kind, options, pattern);
    run.bytes = out.data();
    return run;
}

// Sets the first key and leaves the others at their defaults.
UniqOptions withKey(int start, int length, bool ignoreCase = false)
{
    UniqOptions o;
    o.keys[0] = {start, length};
    o.ignoreCase = ignoreCase;
    return o;
}

// A device that takes nothing.
class FullDevice : public QIODevice
{
protected:
    // Returning -1 reports an error to QIODevice, where 0 would mean that no data was moved.
    // Failing in both directions lets one device serve the read test and the write test.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

}  // namespace

// Lets the options be a column of the test tables. The macro has to stand outside any namespace
// and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(LineTools::UniqOptions)

class TestLineFile : public QObject
{
    Q_OBJECT

private slots:
    // The rows hold input and no expected result, because sameAsOnTheText works that out from the
    // decoded text. The kind travels as an int and is cast back there.
    void sameAsOnTheText_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("kind");
        QTest::addColumn<UniqOptions>("options");
        QTest::addColumn<QString>("pattern");
        const int uniq = int(Kind::Uniq);
        const int ununiq = int(Kind::UnUniq);
        const int only = int(Kind::Only);
        const UniqOptions plain;
        QTest::newRow("uniq runs") << QByteArray("a\na\nb\nb\nb\nc") << uniq << plain << QString();
        QTest::newRow("ununiq runs of one, two, three") << QByteArray("a\nb\nb\nc\nc\nc\nd\n") << ununiq << plain
                                                        << QString();
        QTest::newRow("only lone lines") << QByteArray("a\nb\nb\nc\nd\nd\n") << only << plain << QString();
        QTest::newRow("empty lines and a final break") << QByteArray("\n\nx\n\n") << uniq << plain << QString();
        QTest::newRow("empty file") << QByteArray() << uniq << plain << QString();
        QTest::newRow("one line break") << QByteArray("\n") << only << plain << QString();
        // Lines are split at \n alone, so the carriage return belongs to the line and has to come
        // out again.
        QTest::newRow("carriage returns stay") << QByteArray("a\r\na\r\nb\r") << uniq << plain << QString();
        QTest::newRow("Japanese and 4-byte characters")
            << QByteArray("\xe3\x81\x82\n\xe3\x81\x82\n\xf0\x9f\x98\x80x\n\xf0\x9f\x98\x80x\n") << uniq << plain
            << QString();
        // The literal is split after the mark because a hex escape takes in all hex digits that
        // follow, and the letter a is one.
        QTest::newRow("byte order mark at the start is dropped")
            << QByteArray("\xef\xbb\xbf" "a\na\n") << uniq << plain << QString();
        // Decoding each line on its own would drop the mark here too. It may go at the start of
        // the file and nowhere else.
        QTest::newRow("byte order mark starting a later line stays")
            << QByteArray("a\n\xef\xbb\xbf" "a\n\xef\xbb\xbf" "a\n") << ununiq << plain << QString();
        // Sequences cut off by a line break or by the end of the file, overlong forms, a surrogate
        // and a value beyond the Unicode range. FF FE and FE FF differ as bytes but both decode to
        // two replacement characters, so these lines are equal as text and comparing raw bytes
        // would give another result.
        QTest::newRow("broken sequences decode as on the text")
            << QByteArray("\xe3\x81\n\xe3\x81\n\xff\xfe\n\xfe\xff\n\xc0\xaf\n\xe0\x80\xaf\n\xf0\x80\x80\xaf\n"
                          "\xf4\x90\x80\x80\n\xed\xa0\x80\nok\xe3") << uniq << plain
            << QString();
        QTest::newRow("noncharacters")
            << QByteArray("\xef\xbf\xbe\n\xef\xbf\xbe\n\xef\xb7\x90\n") << uniq << plain << QString();
        QTest::newRow("key of two columns") << QByteArray("ab1\nab2\nac3\n") << uniq << withKey(1, 1) << QString();
        // The first character takes three bytes in the file but is one QChar in the text, so a key
        // counted in bytes would land in another place.
        QTest::newRow("key from a wide sample")
            << QByteArray("\xe3\x81\x82x1\n\xe3\x81\x82x2\nzzz\n") << only << withKey(3, 0 + 1) << QString();
        QTest::newRow("ignore case") << QByteArray("Ab\naB\nc\nC\n") << uniq << withKey(0, 0, true) << QString();
        QTest::newRow("contain") << QByteArray("#a\nb#\n#c") << int(Kind::Contain) << plain << QString("^#");
        QTest::newRow("not contain, no empty line added")
            << QByteArray("a\nx\n") << int(Kind::NotContain) << plain << QString("x");
        QByteArray longLines;
        for (int i = 0; i < 3; ++i)
            longLines += QByteArray(200000, 'a') + "\n";
        // The last line has no final break but must still count as equal to the one before it. The
        // difference in bytes comes at the very end, far beyond the start of the line.
        longLines += QByteArray(70000, 'b') + "\xe3\x81\x82\n" + QByteArray(70000, 'b') + "\xe3\x81\x82";
        QTest::newRow("lines longer than a read") << longLines << ununiq << plain << QString();
        QByteArray many;
        // i / 3 gives three lines in a row the same number, and every fifth line gets a wide
        // character added: 3, 4 and 5 give "1", "1" and "1" with the character. Runs thus vary in
        // length, and so do the lines.
        for (int i = 0; i < 30000; ++i)
            many += QByteArray::number(i / 3) + (i % 5 ? "" : "\xe3\x81\x82") + "\n";
        QTest::newRow("many lines over several reads") << many << uniq << plain << QString();
    }

    void sameAsOnTheText()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, kind);
        QFETCH(UniqOptions, options);
        QFETCH(QString, pattern);
        const Outcome onText = Uniq(QString::fromUtf8(input), Kind(kind), options, pattern);
        // Checked first, so that a row cannot pass because both ways refuse the input and give
        // nothing.
        QCOMPARE(int(onText.failure), int(Failure::None));
        const FileRun onFile = runOnFile(input, Kind(kind), options, pattern);
        QCOMPARE(int(onFile.outcome.failure), int(Failure::None));
        QCOMPARE(int(onFile.outcome.error), int(StreamError::None));
        // The expected bytes are the text encoded again, so broken input comes out as encoded
        // replacement characters and not as the original bytes.
        QCOMPARE(onFile.bytes, onText.text.toUtf8());
    }

    void failuresWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("failure");
        // The tab stands in the third line. Two good lines come before it, so output written while
        // reading would already have begun when the tab is found.
        QTest::newRow("tab in a keyed run, late in the file") << QByteArray("ab\ncd\nef\tg\n") << int(Kind::Only)
                                                              << int(Failure::Tab);
        QTest::newRow("no line long enough") << QByteArray("a\nb") << int(Kind::UnUniq)
                                             << int(Failure::LineLength);
        QTest::newRow("empty file with a key") << QByteArray() << int(Kind::Uniq) << int(Failure::LineLength);
    }

    void failuresWriteNothing()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, kind);
        QFETCH(int, failure);
        const UniqOptions options = withKey(1, 2);
        // The tool on the whole text must refuse the input for the same reason, which keeps the
        // expected failure in the table tied to both ways.
        QCOMPARE(int(Uniq(QString::fromUtf8(input), Kind(kind), options).failure), failure);
        const FileRun run = runOnFile(input, Kind(kind), options);
        QCOMPARE(int(run.outcome.failure), failure);
        QVERIFY(run.bytes.isEmpty());
    }

    void readAndWriteErrorsAreReported()
    {
        FullDevice device;
        // Unbuffered, so that reads and writes go straight to the device's own functions and their
        // -1 is seen at once, not held back by a buffer.
        device.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QCOMPARE(int(UniqFile(&device, &out, Kind::Uniq, UniqOptions()).error), int(StreamError::Read));

        QBuffer in;
        in.setData("a\nb\n");
        in.open(QIODevice::ReadOnly);
        // The input is good here and the output above was a working buffer, so each call has one
        // side that can fail and the error names that side.
        QCOMPARE(int(UniqFile(&in, &device, Kind::Uniq, UniqOptions()).error), int(StreamError::Write));
    }
};

QTEST_GUILESS_MAIN(TestLineFile)
#include "tst_linefile.moc"

/*
 * Cuts one document into two pieces at two cursor lines and checks the pair of files that a
 * compare would read. The cut itself is tested on twenty numbered lines, without touching the
 * disk. The write tests each work in a TestAppDir, whose "temp" folder receives the pieces, and
 * read the files back as bytes so that encoding and line breaks count too. A result carries either
 * ok with the common base path of both files, or a title and a message for the user.
 */
#include "app/splitcompare.h"
#include "common/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <unistd.h>

namespace {

// "line 1\n" ... "line n" without a final break.
QString numberedLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Every line here ends with a break, the last one too. An expected piece that reaches the end of
// the document thus has one break more than numberedLines gives.
QString linesRange(int first, int last)
{
    QString text;
    for (int i = first; i <= last; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

}  // namespace

class TestSplitCompare : public QObject
{
    Q_OBJECT

private slots:
    // Blocks count from 0 and lines from 1. The distance between the two blocks sets the length of
    // both pieces: 13 - 9 = 4 lines, so 10 to 13 and 14 to 17.
    void blocks_data()
    {
        QTest::addColumn<int>("block1");
        QTest::addColumn<int>("block2");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Cursors on lines 10 and 14 (blocks 9 and 13).
        QTest::newRow("lines 10 and 14") << 9 << 13 << linesRange(10, 13) << linesRange(14, 17);
        // The pieces follow the order of the arguments, not their place in the document.
        QTest::newRow("second view above the first") << 13 << 9 << linesRange(14, 17) << linesRange(10, 13);
        QTest::newRow("second block past the end: the lines that exist") << 5 << 18 << linesRange(6, 18)
                                                                        << linesRange(19, 20);
    }

    void blocks()
    {
        QFETCH(int, block1);
        QFETCH(int, block2);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QPair<QString, QString> b = SplitCompare::blocks(numberedLines(20), block1, block2);
        QCOMPARE(b.first, first);
        QCOMPARE(b.second, second);
    }

    void sameLineIsRefused()
    {
        TestAppDir dir;
        const SplitCompareResult r = SplitCompare::write(numberedLines(5), 2, 2, QStringLiteral("/w/a.txt"), TextFormat{Codeset::Utf8, LineBreak::LF});
        QVERIFY(!r.ok);
        QCOMPARE(r.title, QString::fromUtf8("Ｗウインドウで比較"));
        QCOMPARE(r.message, QString::fromUtf8("Ｗウインドウのカーソル位置が同じ位置です。比較できません。"));
        // The refusal comes before anything is written, so not even the folder appears.
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("temp")));
    }

    // The "temp" folder is made when missing; the files carry the
    // document's code and line break.
    void writesBothFiles()
    {
        TestAppDir dir;
        const QString text = QString::fromUtf8("一\n二\n三\n四");
        // Blocks 0 and 2 give two lines for each piece.
        const SplitCompareResult r = SplitCompare::write(text, 0, 2, QStringLiteral("/w/doc.txt"), TextFormat{Codeset::ShiftJis, LineBreak::CRLF});
        QVERIFY2(r.ok, qPrintable(r.message));
        // The base has the document's file name without its folder; ".1" and ".2" are added to it
        // for the two files.
        QCOMPARE(r.base, dir.path() + QStringLiteral("temp/doc.txt"));
        QCOMPARE(dir.read(QStringLiteral("temp/doc.txt.1")), QByteArray("\x88\xea\r\n\x93\xf1\r\n"));
        // The document ends without a line break, yet the last line of the piece gets one.
        QCOMPARE(dir.read(QStringLiteral("temp/doc.txt.2")), QByteArray("\x8e\x4f\r\n\x8e\x6c\r\n"));
    }

    void plantedLinkIsReplaced()
    {
        TestAppDir dir;
        dir.write(QStringLiteral("victim.txt"), "must stay");
        // This file is here so that the "temp" folder exists before the link is made in it.
        dir.write(QStringLiteral("temp/.keep"), "");
        // The target is relative to the folder of the link, so it leads from "temp" up to
        // victim.txt. The compare with 0 makes sure the link really exists before the write.
        QCOMPARE(::symlink("../victim.txt", QFile::encodeName(dir.path() + "temp/doc.txt.1").constData()), 0);
        const SplitCompareResult r = SplitCompare::write(numberedLines(4), 0, 2, QStringLiteral("doc.txt"), TextFormat{Codeset::Utf8, LineBreak::LF});
        QVERIFY2(r.ok, qPrintable(r.message));
        // The path must now be a file of its own; writing through the link would have changed
        // victim.txt instead.
        QVERIFY(!QFileInfo(dir.path() + "temp/doc.txt.1").isSymLink());
        QCOMPARE(dir.read(QStringLiteral("temp/doc.txt.1")), QByteArray("line 1\nline 2\n"));
        QCOMPARE(dir.read(QStringLiteral("victim.txt")), QByteArray("must stay"));
    }

    // A "temp" that cannot be a folder: the compare must not start.
    void unwritableTempIsReported()
    {
        TestAppDir dir;
        // A plain file with this name keeps the folder from being made.
        dir.write(QStringLiteral("temp"), "a file");
        const SplitCompareResult r = SplitCompare::write(numberedLines(4), 0, 2, QStringLiteral("doc.txt"), TextFormat{Codeset::Utf8, LineBreak::LF});
        QVERIFY(!r.ok);
        QVERIFY(r.base.isEmpty());
        QVERIFY(!r.title.isEmpty());
        QVERIFY2(r.message.contains(QStringLiteral("temp")), qPrintable(r.message));
    }
};

QTEST_GUILESS_MAIN(TestSplitCompare)
#include "tst_splitcompare.moc"

// The line-tool engines: sort keys and orders, the uniq family, the
// filters and the result names. "⏎" in the row names is a line break.

#include "tools/linetools.h"

#include "common/invalidexpressions.h"

#include <QtTest>

using namespace LineTools;

// Test columns store their values by meta type, so SortOptions needs this before addColumn and
// QFETCH use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(LineTools::SortOptions)

namespace {

// Fills the first key only. The other two keep their defaults and take no part in the sort.
SortOptions sortKey(int start, int length, bool descending = false)
{
    SortOptions o;
    o.keys[0] = {start, length};
    o.descending[0] = descending;
    return o;
}

}  // namespace

// Most tests are a table and a function of the same name that runs once for each row. Sort and
// Uniq take the whole text and return an Outcome, which carries either the resulting text or a
// failure with empty text. Uniq also does the filtering, with the Kind choosing between runs of
// equal lines and a pattern. ResultPath is tested apart from them, as it only works out a name for
// the result.
class TestLineTools : public QObject
{
    Q_OBJECT

private slots:
    void keyRange_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        // first is a character index from 0, while start is a display column from 1; count is in
        // characters.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        // A key covers the columns start to start + length.
        QTest::newRow("single width") << "abcdefgh" << 1 << 3 << 0 << 4;
        // Columns 1 to 4 are four characters, one more than the length says, because the end
        // column is included.
        QTest::newRow("start 0 as start 1") << "abcdefgh" << 0 << 3 << 0 << 4;
        // Three wide characters fill columns 1 to 6, so column 7 is "a" at index 3 and column 8 is
        // "b".
        QTest::newRow("after wide characters") << QString::fromUtf8("あいうabc") << 7 << 1 << 3 << 2;
        // Here each kana takes one column, so column 4 is already "a". In the next row the first
        // kana takes two, which puts the third kana in column 4 and moves the range back to index
        // 2.
        QTest::newRow("half-width kana one column") << QString::fromUtf8("ｱｲｳabc") << 4 << 1 << 3 << 2;
        // U+FF66 stands before the one-column range of the keys.
        QTest::newRow("U+FF66 two columns") << QString::fromUtf8("ｦｲｳabc") << 4 << 1 << 2 << 2;
        // Columns 2 to 6 are asked for but the sample ends at 2. Each column past the end counts
        // as one character, which gives 1 + 4 = 5.
        QTest::newRow("past the sample") << "ab" << 2 << 4 << 1 << 5;
        // A length of 0 switches the key off, whatever its start.
        QTest::newRow("unused") << "abc" << 2 << 0 << 0 << 0;
    }
    void keyRange()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(QString, sample);
        const KeyRange r = KeyRangeOf(sample, {start, length});
        QCOMPARE(r.first, first);
        QCOMPARE(r.count, count);
    }

    void sort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SortOptions>("options");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no final break") << "b\na" << SortOptions() << "a\nb\n";
        // Splitting gives "b", "", "a" and "". Only the last piece, which follows the final break,
        // is dropped; the empty line inside is real and sorts first.
        QTest::newRow("one final empty piece dropped") << "b\n\na\n" << SortOptions() << "\na\nb\n";
        QTest::newRow("code unit order") << "a\nB\nb\nA" << SortOptions() << "A\nB\na\nb\n";
        SortOptions folded;
        folded.ignoreCase = true;
        // By code units "B" would stand before "a", so this row passes only if case is folded.
        QTest::newRow("ignore case") << "B\na" << folded << "a\nB\n";
        // Length 3 covers columns 1 to 4, so the fourth letter decides. With a key of three
        // characters the lines would be equal and keep their order.
        QTest::newRow("key of four characters") << "abcX\nabcW" << sortKey(1, 3) << "abcW\nabcX\n";
        // The range is measured on the wide line, where columns 7 and 8 are characters 3 and 4. It
        // is then applied by index to the others, so "bz", "ya" and "aa" are compared, although
        // the narrow lines have only five columns.
        QTest::newRow("key from wide sample") << QString::fromUtf8("あいうbz\nxxxya\nxxxaa")
                                              << sortKey(7, 1) << QString::fromUtf8("xxxaa\nあいうbz\nxxxya\n");
        // The second key covers columns 3 and 4 while the lines have three characters. A line that
        // falls one short of the end column still sorts and is no failure.
        SortOptions twoKeys = sortKey(1, 1, true);
        twoKeys.keys[1] = {3, 1};
        QTest::newRow("descending then ascending") << "a1b\nb1a\na1a\nb1b" << twoKeys << "b1a\nb1b\na1a\na1b\n";
        // Tabs matter only where columns are counted. Without a key the tab is compared like any
        // other character.
        QTest::newRow("whole lines ignore tabs") << "b\tx\na\ty" << SortOptions() << "a\ty\nb\tx\n";
        // Empty text stays empty and does not gain the final break that other results get.
        QTest::newRow("empty text") << "" << SortOptions() << "";
        QTest::newRow("wide text") << QString::fromUtf8("う\nあ\nい") << SortOptions()
                                   << QString::fromUtf8("あ\nい\nう\n");
    }
    void sort()
    {
        QFETCH(QString, expected);
        QFETCH(QString, text);
        QFETCH(SortOptions, options);
        const Outcome o = Sort(text, options);
        // The enum is compared as an int so that QtTest can print both values on a mismatch.
        QCOMPARE(int(o.failure), int(Failure::None));
        QCOMPARE(o.text, expected);
    }

    void sortKeyEqualLinesKeepTheirOrder()
    {
        // Keys that compare equal leave the lines as they were.
        QCOMPARE(Sort("abcd1\nabcd0\nabcc9", sortKey(1, 3)).text, QString("abcc9\nabcd1\nabcd0\n"));
    }

    void sortFailures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SortOptions>("options");
        QTest::addColumn<int>("failure");
        // The tab is in column 3, outside the key's columns 1 and 2, yet the run is refused: one
        // tab anywhere in a line is enough once a key is set.
        QTest::newRow("tab in a keyed run") << "ab\tc\nxyz" << sortKey(1, 1) << int(Failure::Tab);
        // The key reaches to column 6 and the longest line has two characters.
        QTest::newRow("no line long enough") << "ab\ncd" << sortKey(1, 5) << int(Failure::LineLength);
        // Without a key the same empty text sorts to an empty result.
        QTest::newRow("empty text with a key") << "" << sortKey(1, 1) << int(Failure::LineLength);
    }
    void sortFailures()
    {
        QFETCH(int, failure);
        QFETCH(QString, text);
        QFETCH(SortOptions, options);
        const Outcome o = Sort(text, options);
        QCOMPARE(int(o.failure), failure);
        QVERIFY(o.text.isEmpty());
    }

    void largeSortMatchesPlainSort()
    {
        // The multi-threaded path gives the plain order.
        QStringList lines;
        // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same lines on
        // every run, so a failure can be repeated.
        quint32 x = 12345;
        for (int i = 0; i < 60000; ++i) {
            x = x * 1103515245u + 12345u;
            lines << QString::number(x % 100000) + QChar(0x3042 + int(x % 7));
        }
        QStringList expected = lines;
        // QString's own order goes by code units, as Sort does with default options. join leaves
        // out the last break, so it is added in the comparison.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(Sort(lines.join('\n'), SortOptions()).text, expected.join('\n') + '\n');
    }

    void uniq_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("keyLength");
        QTest::addColumn<QString>("expected");
        // The column holds plain ints, so Kind needs no meta type; the test function casts back.
        const int uniq = int(Kind::Uniq);
        const int ununiq = int(Kind::UnUniq);
        const int only = int(Kind::Only);
        QTest::newRow("uniq a⏎a⏎b⏎") << "a\na\nb\n" << uniq << 0 << "a\nb\n";
        // Length 1 compares columns 1 and 2, so "ab1" and "ab2" are one run. The survivor is the
        // last line of the run, not the first.
        QTest::newRow("uniq keeps the last line of a run") << "ab1\nab2\nac3\n" << uniq << 1 << "ab2\nac3\n";
        QTest::newRow("uniq keeps a last line without break") << "a\na\nb" << uniq << 0 << "a\nb\n";
        QTest::newRow("uniq only adjacent lines") << "a\nb\na" << uniq << 0 << "a\nb\na\n";
        QTest::newRow("ununiq run of three") << "a\na\na\nb\n" << ununiq << 0 << "a\na\na\n";
        // The last run reaches the end of the text without a break after it and must still be
        // written out.
        QTest::newRow("ununiq runs of two and four") << "x\nx\ny\nz\nz\nz\nz" << ununiq << 0 << "x\nx\nz\nz\nz\nz\n";
        // Only keeps lines without an equal neighbour, so a repeated line goes entirely rather
        // than being cut down to one.
        QTest::newRow("only run of three vanishes") << "a\na\na\nb" << only << 0 << "b\n";
        QTest::newRow("only keeps lone lines") << "a\nb\nb\nc" << only << 0 << "a\nc\n";
        QTest::newRow("only adds no empty line") << "a\nb\n" << only << 0 << "a\nb\n";
        // Three empty lines shrink to one. The empty line after "a" is a run of its own, and the
        // piece behind the final break is no line at all.
        QTest::newRow("uniq of empty lines") << "\n\n\na\n\n" << uniq << 0 << "\na\n\n";
    }
    void uniq()
    {
        QFETCH(int, keyLength);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QFETCH(QString, text);
        UniqOptions options;
        // A keyLength of 0 leaves the key unused, so whole lines are compared.
        options.keys[0] = {1, keyLength};
        const Outcome o = Uniq(text, Kind(kind), options);
        QCOMPARE(int(o.failure), int(Failure::None));
        QCOMPARE(o.text, expected);
    }

    void uniqIgnoreCase()
    {
        UniqOptions options;
        options.ignoreCase = true;
        // Folding is for the comparison only: the kept line has its own letters, and as the last
        // of its run that is "aB".
        QCOMPARE(Uniq("Ab\naB\nc", Kind::Uniq, options).text, QString("aB\nc\n"));
        QCOMPARE(Uniq("Ab\naB\nc", Kind::Uniq, UniqOptions()).text, QString("Ab\naB\nc\n"));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const int contain = int(Kind::Contain);
        const int notContain = int(Kind::NotContain);
        QTest::newRow("case-sensitive") << "xabc\nxABC\n" << contain << "abc" << "xabc\n";
        // The caret is tested against each line separately, so it also finds "#c" at the end of
        // the text.
        QTest::newRow("regular expression") << "#a\nb#\n#c" << contain << "^#" << "#a\n#c\n";
        QTest::newRow("not contain") << "#a\nb#\n#c" << notContain << "^#" << "b#\n";
        QTest::newRow("empty pattern matches all") << "a\nb\n" << contain << "" << "a\nb\n";
        // An empty piece behind the final break would not contain "x" and would be kept as an
        // extra line if it were counted.
        QTest::newRow("no empty line after a final break") << "a\nx\n" << notContain << "x" << "a\n";
        // A line break is the line end, with its quantifier.
        QTest::newRow("line breaks, one or more") << "xa\nab\nb\n\nza\n" << contain << "a\\n+" << "xa\nza\n";
        // With "?" the break may be missing, so an "a" anywhere matches and "ab" is dropped too.
        // With "+" in the row above, the "a" had to end its line.
        QTest::newRow("a line break or none") << "xa\nab\nb\n\nza\n" << notContain << "a\\n?" << "b\n\n";
        // Digits are a backreference where as many groups open before them,
        // else up to three octal digits.
        QTest::newRow("three octal digits, a character") << "aS\nb\n" << contain << "a\\123" << "aS\n";
        // Twelve groups are open, so \12 repeats group 12, the "l", and only the line ending in
        // "ll" matches. With fewer groups it would be octal 12, a line feed.
        QTest::newRow("twelve groups and a backreference after the option turned off")
            << "abcdefghijkl\nabcdefghijkll\n" << contain << "(?-n)(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12"
            << "abcdefghijkll\n";
        // Filters count no columns, so a tab in the text is no failure here.
        QTest::newRow("tabs allowed") << "a\tb\nc" << contain << "\\t" << "a\tb\n";
        // The result is one line break longer than its source.
        QTest::newRow("every line kept, the last without break") << "a\n\nb" << notContain << "x" << "a\n\nb\n";
    }
    void filters()
    {
        QFETCH(int, kind);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QFETCH(QString, text);
        const Outcome o = Uniq(text, Kind(kind), UniqOptions(), pattern);
        QCOMPARE(int(o.failure), int(Failure::None));
        QCOMPARE(o.text, expected);
    }

    void invalidExpressionEndsTheFilter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("said");
        // Each expression runs with both kinds because a swallowed error would look different in
        // each: Contain would keep no line and NotContain would keep all of them.
        for (const InvalidExpressions::Row& row : InvalidExpressions::rows()) {
            QTest::addRow("contain, %s", row.name) << int(Kind::Contain) << row.expression << row.said;
            QTest::addRow("not contain, %s", row.name) << int(Kind::NotContain) << row.expression << row.said;
        }
    }

    // Neither an empty result nor every line: the run ends before any line
    // and says why.
    void invalidExpressionEndsTheFilter()
    {
        QFETCH(int, kind);
        QFETCH(QString, expression);
        QFETCH(QString, said);
        const Outcome o = Uniq("(a ab b\n,x\n", Kind(kind), UniqOptions(), expression);
        QCOMPARE(int(o.failure), int(Failure::InvalidExpression));
        QCOMPARE(o.invalidReason, said);
        QVERIFY(o.text.isEmpty());
    }

    // An expression that would backtrack for minutes on a long line is cut
    // by the match engine's bound: the run ends and says so.
    void runawayExpressionEndsTheFilter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("contain nested repeat") << int(Kind::Contain) << "(a+)+$";
        QTest::newRow("not contain alternatives") << int(Kind::NotContain) << "(a|aa)+$";
    }
    void runawayExpressionEndsTheFilter()
    {
        QFETCH(int, kind);
        QFETCH(QString, pattern);
        // The "!" stops "$" from matching after the long run of "a", which makes the engine try
        // one split after another. The short first line matches at once, so the failure comes in
        // the middle of a run and the lines kept so far must be discarded.
        const QString text = "a\n" + QString(100000, 'a') + "!\nb\n";
        const Outcome o = Uniq(text, Kind(kind), UniqOptions(), pattern);
        QCOMPARE(int(o.failure), int(Failure::Runaway));
        QVERIFY(o.text.isEmpty());
    }

    void stopEndsTheFilter()
    {
        QString text;
        for (int i = 0; i < 1000; ++i)
            text += QString::number(i) + '\n';
        int asked = 0;
        RunWatch watch;
        // Stopped before the 501st line.
        watch.stopped = [&asked] { return ++asked > 500; };
        // No number contains "x", so every line handled would be kept. The empty result therefore
        // shows that a stopped run gives back nothing partial.
        const Outcome o = Uniq(text, Kind::NotContain, UniqOptions(), "x", watch);
        QCOMPARE(int(o.failure), int(Failure::Stopped));
        QCOMPARE(asked, 501);
        QVERIFY(o.text.isEmpty());
    }

    void uniqFailures()
    {
        UniqOptions options;
        options.keys[0] = {1, 2};
        // The key covers columns 1 to 3. The keyed line kinds refuse tabs and short lines just as
        // Sort does.
        QCOMPARE(int(Uniq("a\tb\nc", Kind::Only, options).failure), int(Failure::Tab));
        QCOMPARE(int(Uniq("a\nb", Kind::UnUniq, options).failure), int(Failure::LineLength));
    }

    void resultPath_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("expected");
        const int sort = int(Kind::Sort);
        QTest::newRow("first result") << sort << "/t/data.txt" << QStringList() << "/t/data.Sort.txt";
        // The source already ends in this tool's name, so the name is numbered from 2 instead of
        // becoming "data.Sort.Sort.txt".
        QTest::newRow("result of a result") << sort << "/t/data.Sort.txt" << QStringList{"/t/data.Sort.txt"}
                                            << "/t/data.Sort.2.txt";
        // Numbers are tried upwards until one is free: the plain name and 2 are taken, so 3 is
        // used. The unrelated "x.txt" has no effect.
        QTest::newRow("numbered past the open ones")
            << sort << "/t/data.Sort.txt" << QStringList{"/t/data.Sort.txt", "/t/data.Sort.2.txt", "/t/x.txt"}
            << "/t/data.Sort.3.txt";
        QTest::newRow("same source again") << sort << "/t/data.txt" << QStringList{"/t/data.txt", "/t/data.Sort.txt"}
                                           << "/t/data.Sort.2.txt";
        QTest::newRow("same source a third time")
            << sort << "/t/data.txt" << QStringList{"/t/data.Sort.2.txt", "/t/data.txt", "/t/data.Sort.txt"}
            << "/t/data.Sort.3.txt";
        // Only the part after the last dot is the suffix; "a.b" stays together as the base name.
        QTest::newRow("same source, name with dots") << sort << "/t/a.b.txt" << QStringList{"/t/a.b.Sort.txt"}
                                                     << "/t/a.b.Sort.2.txt";
        // Whole paths are compared, so an equal file name in another folder takes nothing away.
        QTest::newRow("another folder's result is no rival")
            << sort << "/t/data.txt" << QStringList{"/u/data.Sort.txt"} << "/t/data.Sort.txt";
        QTest::newRow("another tool") << int(Kind::Uniq) << "/t/data.Sort.txt" << QStringList()
                                      << "/t/data.Sort.Uniq.txt";
        // The dot before the suffix is written even when the suffix is empty.
        QTest::newRow("no suffix") << sort << "/t/README" << QStringList() << "/t/README.Sort.";
        // A source without a path gives no path, so nothing is made up for an unsaved text.
        QTest::newRow("unnamed source") << sort << "" << QStringList() << "";
    }
    void resultPath()
    {
        QFETCH(QString, expected);
        QFETCH(int, kind);
        QFETCH(QString, source);
        QFETCH(QStringList, open);
        QCOMPARE(ResultPath(kind, source, open),
            expected);
    }

    // A file on disk under the name is as good as an open tab: saving the
    // result there would overwrite it.
    void resultPathPassesExistingFiles_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first name on disk") << "data.txt" << QStringList{"data.Sort.txt"} << "data.Sort.2.txt";
        QTest::newRow("numbered names on disk")
            << "data.Sort.txt" << QStringList{"data.Sort.2.txt", "data.Sort.3.txt"} << "data.Sort.4.txt";
        // The trailing slash tells the test function to make a folder. A folder blocks the name as
        // a file does.
        QTest::newRow("a folder of the name") << "data.txt" << QStringList{"data.Sort.txt/"} << "data.Sort.2.txt";
        QTest::newRow("nothing on disk") << "data.txt" << QStringList() << "data.Sort.txt";
    }
    void resultPathPassesExistingFiles()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        // A fresh folder per row keeps files of one row from blocking names in the next; it is
        // removed when dir goes out of scope.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString& name : files) {
            if (name.endsWith('/')) {
                QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
                continue;
            }
            QFile file(dir.filePath(name));
            // Opening for writing is enough to create the file, which stays empty and is closed at
            // the end of the loop body.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The source is only passed as open and need not exist on disk. In the second row that
        // takes "data.Sort.txt", and the files take 2 and 3, which leaves 4.
        QCOMPARE(ResultPath(int(Kind::Sort), dir.filePath(source), {dir.filePath(source)}), dir.filePath(expected));
    }
};

QTEST_GUILESS_MAIN(TestLineTools)
#include "tst_linetools.moc"

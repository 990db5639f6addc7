/*
 * Checks the free helper functions for paths, regular-expression escaping, history lists, combo
 * boxes and folder creation. Several of them change their arguments in place, so the slots copy or
 * fetch the input, call the function and compare what is left in the variable. The named history
 * builds on the same idea as the escaping: a name counts as literal text while the tail after it
 * is a pattern. The folder tests work on disk inside a TestAppDir, and the combo box test needs a
 * widget application.
 */
#include "core/text/utilities.h"
#include "common/testenv.h"

#include <QComboBox>
#include <QRegExp>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

class TestUtilities : public QObject
{
    Q_OBJECT

private slots:
    void splitPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // "-" marks an output left unchanged.
        QTest::newRow("file in folder") << "/home/u/a.txt" << "/home/u/" << "a.txt";
        // The slash at the end is dropped before the split, so the last folder counts as the name:
        // "/a/b/" gives "/a/" and "b".
        QTest::newRow("trailing slash") << "/a/b/" << "/a/" << "b";
        QTest::newRow("file at root") << "/a.txt" << "/" << "a.txt";
        QTest::newRow("relative") << "dir/a.txt" << "dir/" << "a.txt";
        // Without a slash there is nothing to split and both outputs keep what the caller had in
        // them, which is why the test fills them with "-" first.
        QTest::newRow("no separator") << "a.txt" << "-" << "-";
        QTest::newRow("empty") << "" << "-" << "-";
        QTest::newRow("root only") << "/" << "-" << "-";
        QTest::newRow("backslash is a name character") << "/d/a\\b.txt" << "/d/" << "a\\b.txt";
        // A backslash does not separate folders here, so this Windows path counts as having no
        // separator.
        QTest::newRow("only backslashes") << "C:\\a\\b" << "-" << "-";
    }

    // The slots have the names of the functions they test and hide them inside the class; the
    // leading :: is needed to reach the free function.
    void splitPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QString f = "-";
        QString n = "-";
        ::splitPath(path, f, n);
        QCOMPARE(f, folder);
        QCOMPARE(n, name);
    }

    void escapeRegExp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("example") << "a.b(c)" << "a\\.b\\(c\\)";
        QTest::newRow("every special") << "()[]{}^.$*+?|" << "\\(\\)\\[\\]\\{\\}\\^\\.\\$\\*\\+\\?\\|";
        QTest::newRow("backslash") << "a\\b" << "a\\\\b";
        QTest::newRow("windows path") << "C:\\d" << "C:\\\\d";
        // Left single, a backslash at the end would have nothing to escape and make the pattern
        // invalid.
        QTest::newRow("trailing backslash") << "x\\" << "x\\\\";
        QTest::newRow("plain text unchanged") << "abc あいう-_/" << "abc あいう-_/";
        QTest::newRow("empty") << "" << "";
    }

    void escapeRegExp()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QString t = text;
        ::escapeRegExp(t);
        QCOMPARE(t, escaped);
    }

    // The point of escaping: the text then matches itself, and only itself,
    // with both regular-expression classes the program uses.
    void escapedTextMatchesLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lookalike");
        // Each lookalike is a text that a missing escape could let through: an unescaped "a.b"
        // would also match "axb".
        QTest::newRow("dot") << "a.b" << "axb";
        QTest::newRow("backslash d") << "C:\\d" << "C:5";
        // Unescaped, \b is a word boundary, so the pattern would match a lone "a".
        QTest::newRow("backslash b") << "a\\b" << "a";
        // A bare | at the end would add an empty alternative, and that would match the empty
        // lookalike.
        QTest::newRow("all specials and backslash") << "\\()[]{}^.$*+?|" << "";
        QTest::newRow("quantifier") << "x+" << "xx";
    }

    void escapedTextMatchesLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QString, lookalike);
        QString pattern = text;
        ::escapeRegExp(pattern);
        QRegExp rx(pattern);
        QVERIFY2(rx.isValid(), qPrintable(pattern));
        QVERIFY(rx.exactMatch(text));
        QVERIFY(!rx.exactMatch(lookalike));
        // match() searches anywhere in the text, unlike exactMatch(), so the pattern is anchored
        // by hand. The group keeps both anchors on the whole pattern even if it held a bare |, and
        // \z, unlike $, does not accept a line break at the end.
        QRegularExpression re("\\A(?:" + pattern + ")\\z");
        QVERIFY2(re.isValid(), qPrintable(re.errorString()));
        QVERIFY(re.match(text).hasMatch());
        QVERIFY(!re.match(lookalike).hasMatch());
    }

    void addHistory_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("expected");
        // The new text goes first and the last entry, "c", falls out to keep the list at 3.
        QTest::newRow("new text on a full list") << QStringList{"a", "b", "c"} << "d" << 3
                                                 << QStringList{"d", "a", "b"};
        // The old copy is taken out as the new one goes in, so a full list loses no other entry.
        QTest::newRow("existing text moves to front") << QStringList{"a", "b", "c"} << "c" << 3
                                                      << QStringList{"c", "a", "b"};
        QTest::newRow("blank text changes nothing") << QStringList{"a", "b"} << "  \t" << 3
                                                    << QStringList{"a", "b"};
        QTest::newRow("empty text changes nothing") << QStringList{"a"} << "" << 3 << QStringList{"a"};
        QTest::newRow("text kept with its blanks") << QStringList{"a"} << " x " << 3 << QStringList{" x ", "a"};
        QTest::newRow("empty list") << QStringList{} << "x" << 3 << QStringList{"x"};
        QTest::newRow("case differs: both kept") << QStringList{"abc"} << "ABC" << 3
                                                 << QStringList{"ABC", "abc"};
        // The list is not cut down to max: with 4 entries and a max of 2, one is added and one
        // dropped, which leaves 4.
        QTest::newRow("over-long list loses one entry only") << QStringList{"a", "b", "c", "d"} << "x" << 2
                                                             << QStringList{"x", "a", "b", "c"};
    }

    void addHistory()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QStringList, expected);
        ::addHistory(list, text, max);
        QCOMPARE(list, expected);
    }

    void addNamedHistory_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");
        // A regular expression for what follows the name in an entry, unlike the name itself,
        // which is taken literally.
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("same name replaced and moved first")
            << QStringList{"x/;/1/;/2", "name/;/a/;/b", "y/;/3"} << "name" << "name/;/c/;/d" << "/;/.+" << 50
            << QStringList{"name/;/c/;/d", "x/;/1/;/2", "y/;/3"};
        QTest::newRow("new name inserted first")
            << QStringList{"x/;/1"} << "name" << "name/;/a" << "/;/.+" << 50
            << QStringList{"name/;/a", "x/;/1"};
        // The blank check comes before the removal: "x/;/1" would match the name but has to stay.
        QTest::newRow("blank entry changes nothing")
            << QStringList{"x/;/1"} << "x" << "   " << "/;/.+" << 50 << QStringList{"x/;/1"};
        // With an unescaped dot, "axb/;/1" would match first and be removed in place of "a.b/;/2".
        QTest::newRow("dot in name is literal")
            << QStringList{"axb/;/1", "a.b/;/2"} << "a.b" << "a.b/;/3" << "/;/.+" << 50
            << QStringList{"a.b/;/3", "axb/;/1"};
        QTest::newRow("plus and parentheses in name")
            << QStringList{"c++ (new)/;/1", "other/;/2"} << "c++ (new)" << "c++ (new)/;/9" << "/;/.+" << 50
            << QStringList{"c++ (new)/;/9", "other/;/2"};
        // Read as a character class, [a] would match "a/;/2" and miss the entry that is really
        // meant.
        QTest::newRow("bracket in name")
            << QStringList{"[a]/;/1", "a/;/2"} << "[a]" << "[a]/;/3" << "/;/.+" << 50
            << QStringList{"[a]/;/3", "a/;/2"};
        QTest::newRow("name is only a prefix of another name")
            << QStringList{"name2/;/1"} << "name" << "name/;/5" << "/;/.+" << 50
            << QStringList{"name/;/5", "name2/;/1"};
        // The tail .+ wants at least one character after the separator; "name/;/" has none, so it
        // is not replaced.
        QTest::newRow("tail must match the whole rest")
            << QStringList{"name/;/"} << "name" << "name/;/x" << "/;/.+" << 50
            << QStringList{"name/;/x", "name/;/"};
        // Both entries match name and tail, but only "n.1" goes; a second entry of the same name
        // stays in the list.
        QTest::newRow("only the first match is removed")
            << QStringList{"n.1", "n.2"} << "n" << "n.3" << "\\..*" << 50 << QStringList{"n.3", "n.2"};
        QTest::newRow("sort preset tail")
            << QStringList{"昇順.001", "降順.002"} << "降順" << "降順.003" << "\\..*" << 50
            << QStringList{"降順.003", "昇順.001"};
        QTest::newRow("full list drops its last entry")
            << QStringList{"a/;/1", "b/;/2"} << "c" << "c/;/3" << "/;/.+" << 2 << QStringList{"c/;/3", "a/;/1"};
        QTest::newRow("case-sensitive name")
            << QStringList{"Name/;/1"} << "name" << "name/;/2" << "/;/.+" << 50
            << QStringList{"name/;/2", "Name/;/1"};
    }

    void addNamedHistory()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, name);
        QFETCH(QString, entry);
        QFETCH(QString, tail);
        QFETCH(int, max);
        QFETCH(QStringList, expected);
        ::addNamedHistory(list, name, entry, tail, max);
        QCOMPARE(list, expected);
    }

    void setComboItems()
    {
        QComboBox combo;
        combo.addItems({"old1", "old2"});
        // Moves the selection off the first item, so that the index 0 checked later shows that the
        // new items reset it.
        combo.setCurrentIndex(1);
        ::setComboItems(&combo, {"a", "b", "c"});
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(0), QString("a"));
        QCOMPARE(combo.itemText(2), QString("c"));
        QCOMPARE(combo.currentIndex(), 0);
        ::setComboItems(&combo, {});
        QCOMPARE(combo.count(), 0);
    }

    void makePath_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("one level") << "a";
        QTest::newRow("three levels") << "a/b/c";
        QTest::newRow("trailing slash") << "a/b/";
        QTest::newRow("doubled slash") << "a//b";
        QTest::newRow("japanese and blanks") << "バック アップ/日付";
    }

    void makePath()
    {
        QFETCH(QString, relative);
        TestAppDir dir;
        // The folder is new for each row, so the first makePath() call has to create every level
        // itself.
        const QString path = dir.path() + relative;
        QVERIFY(::makePath(path));
        QVERIFY(QFileInfo(path).isDir());
        // Existing folders are fine too.
        QVERIFY(::makePath(path));
    }

    void makePathReportsFailure()
    {
        TestAppDir dir;
        // A plain file stands where a parent folder is needed, which makes creation fail whatever
        // rights the user has.
        dir.write("file", "x");
        QVERIFY(!::makePath(dir.path() + "file/sub"));
        QVERIFY(!QFileInfo(dir.path() + "file/sub").exists());
    }
};

QTEST_MAIN(TestUtilities)
#include "tst_utilities.moc"

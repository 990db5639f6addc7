// The header file of a source file, the search of the header jump, the
// grep path list and the hits of a grep result.

#include "app/grephits.h"
#include "app/sourcejump.h"

#include <QtTest>

// Qt Test runs each slot once per row of the _data slot with the same name. The column names and
// types there must match the QFETCH lines in the slot, or the run stops at the fetch.
class TestSourceJump : public QObject
{
    Q_OBJECT

private slots:
    // An empty header stands for "no header name can be formed". Only a ".cpp" or ".c" at the very
    // end of the path counts, in lower case.
    void headerFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("header");
        QTest::newRow("cpp") << "/src/a.cpp" << "/src/a.h";
        QTest::newRow("c") << "/src/a.c" << "/src/a.h";
        // Replacing each ".cpp" in the path would give "/w/x.h/a.h", a folder that does not exist.
        QTest::newRow("folder named x.cpp untouched") << "/w/x.cpp/a.cpp" << "/w/x.cpp/a.h";
        // The ".c" inside ".core" comes first in the path, so a search from the left would change
        // the folder instead of the file.
        QTest::newRow("folder with .c and more letters") << "/w/lib.core/a.c" << "/w/lib.core/a.h";
        QTest::newRow("several suffixes: only the last") << "/w/a.b.cpp" << "/w/a.b.h";
        // The name ends in ".c", so just that goes and the ".cpp" before it stays: "a.cpp.c"
        // becomes "a.cpp.h".
        QTest::newRow("cpp before c") << "/w/a.cpp.c" << "/w/a.cpp.h";
        QTest::newRow("relative") << "a.cpp" << "a.h";
        QTest::newRow("upper-case suffix: none") << "/w/A.CPP" << "";
        QTest::newRow("cc: none") << "/w/a.cc" << "";
        QTest::newRow("header itself: none") << "/w/a.h" << "";
        QTest::newRow("file in a .cpp folder without suffix") << "/w/x.cpp/Makefile" << "";
        QTest::newRow("no name") << "" << "";
    }

    void headerFile()
    {
        QFETCH(QString, source);
        QFETCH(QString, header);
        QCOMPARE(SourceJump::headerFileFor(source), header);
    }

    // There are two kinds of search: a regular expression for the class definition, or plain text
    // for a member. When the line begins with the class name, the class is searched whatever the
    // word is; with a result type in front, the word decides.
    void headerSearch_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("regexp");
        // The pattern asks for at least one character other than a semicolon right after the name,
        // so a forward declaration "class Foo;" does not match.
        QTest::newRow("qualified, class word") << "Foo::bar(int a)" << "Foo" << "class\\s+Foo[^;]+" << true;
        QTest::newRow("qualified, member word") << "Foo::bar(int a)" << "bar" << "class\\s+Foo[^;]+" << true;
        // The keyword is the text after "::" up to the parenthesis: "bar(int a)" is cut to "bar".
        QTest::newRow("typed, member word") << "void Foo::bar(int a)" << "bar" << "bar" << false;
        QTest::newRow("typed, class word") << "void Foo::bar(int a)" << "Foo" << "class\\s+Foo[^;]+" << true;
        QTest::newRow("pointer result type") << "char* Foo::name() const" << "name" << "name" << false;
        QTest::newRow("rest without parenthesis") << "int Foo::count = 0;" << "count" << "count = 0;" << false;
        // Cutting at the parenthesis would leave an empty keyword here, so the rest stays whole.
        QTest::newRow("parenthesis first: whole rest") << "int Foo::(x)" << "x" << "(x)" << false;
        // Without "::" the word itself is the keyword, with the blanks around it removed.
        QTest::newRow("no ::") << "int main(void)" << " main " << "main" << false;
    }

    void headerSearch()
    {
        QFETCH(QString, line);
        QFETCH(QString, word);
        QFETCH(QString, keyword);
        QFETCH(bool, regexp);
        const SourceJump::Search search = SourceJump::headerSearch(line, word);
        QCOMPARE(search.keyword, keyword);
        QCOMPARE(search.regexp, regexp);
    }

    // Each list holds one folder per line and is asked for "/w/src/". A missing final slash makes
    // no difference, a parent folder does not stand for its subfolders, and letter case counts.
    void pathList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("has");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("same with slash") << "/a/\n/w/src/" << true;
        QTest::newRow("same without slash") << "/a\n/w/src" << true;
        QTest::newRow("parent only") << "/w/" << false;
        QTest::newRow("blank lines") << "\n\n/w/src\n" << true;
        QTest::newRow("case differs") << "/W/src/" << false;
    }

    void pathList()
    {
        QFETCH(QString, list);
        QFETCH(bool, has);
        QCOMPARE(SourceJump::pathListHasFolder(list, "/w/src/"), has);
    }

    void grepEntries()
    {
        // A line starting with "::" names the file for the hit lines below it. The blank line and
        // the final "x" are neither, and must not turn into entries.
        const QString result = "::/w/a.cpp\n"
                               "     12:    3:Foo::bar()\n"
                               "\n"
                               "::/w/a.h\n"
                               "      4:    7:class\tFoo\n"
                               "::/w/b.hpp\n"
                               "      9:    1:struct Foo\n"
                               "x\n";
        // Each hit becomes its own entry, with the file line repeated in front of it. The tab in
        // the hit text comes back as a blank.
        QCOMPARE(GrepHits::entries(result, false),
            QStringList({"::/w/a.cpp\n     12:    3:Foo::bar()", "::/w/a.h\n      4:    7:class Foo",
                "::/w/b.hpp\n      9:    1:struct Foo"}));
        // With true, just the hits in header files stay: both ".h" and ".hpp" count, and a.cpp
        // drops out.
        QCOMPARE(GrepHits::entries(result, true),
            QStringList({"::/w/a.h\n      4:    7:class Foo", "::/w/b.hpp\n      9:    1:struct Foo"}));
        // A name written quoted (it holds a tab) still counts by its suffix.
        const QString quoted = "::\"/w/a\\tb.h\"\n      2:    1:x";
        QCOMPARE(GrepHits::entries(quoted + '\n', true), QStringList{quoted});
        // A file line without a hit below it gives no entry.
        QVERIFY(GrepHits::entries("::/w/a.cpp\n", false).isEmpty());
        QVERIFY(GrepHits::entries("", true).isEmpty());
    }

    // An entry is a file line and a hit line, as entries() builds them. What cannot be read comes
    // back as an empty path or as 0 for line and column.
    void grepHit_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("usual") << "::/w/a.h\n     12:    3:x" << "/w/a.h" << 12 << 3;
        QTest::newRow("wide numbers") << "::/w/a.h\n  1234567:123456:x" << "/w/a.h" << 1234567 << 123456;
        // Just the leading "::" is the mark; a later one belongs to the path.
        QTest::newRow("path with ::") << "::/w/a::b.h\n      1:    1:" << "/w/a::b.h" << 1 << 1;
        // The first two colons end the numbers, and the rest is text however many colons it holds.
        QTest::newRow("text with colons") << "::/a\n      5:    2:a:b:c" << "/a" << 5 << 2;
        QTest::newRow("no numbers") << "::/a\n  summary line" << "/a" << 0 << 0;
        QTest::newRow("no file line") << "\n      3:    4:x" << "" << 3 << 4;
        QTest::newRow("no hit line") << "::/a" << "/a" << 0 << 0;
        // The entry holds a backslash and an "n", the expected path a real line break. A raw break
        // would end the file line too early, which is why such a name is quoted and has to be
        // turned back here.
        QTest::newRow("name with a line break, quoted") << "::\"/w/a\\nb.h\"\n      2:    1:x" << "/w/a\nb.h" << 2 << 1;
    }

    void grepHit()
    {
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QFETCH(int, line);
        QFETCH(int, column);
        const GrepHits::Hit hit = GrepHits::parseEntry(entry);
        QCOMPARE(hit.path, path);
        QCOMPARE(hit.line, line);
        QCOMPARE(hit.column, column);
    }
};

QTEST_GUILESS_MAIN(TestSourceJump)
#include "tst_sourcejump.moc"

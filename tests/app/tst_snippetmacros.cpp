// Placeholders of snippets and the argument lists of external programs.

#include "app/externaltool.h"
#include "app/snippetmacros.h"

#include <QtTest>

// Checks how placeholders become text and how a tool's parameter line becomes separate arguments.
// Each table slot feeds the test of the same name, and the rest check single cases directly. Dates
// and times come from a fixed moment, so the results don't depend on the clock. One rule runs
// through the file name cases: a name is data, so blanks, quotes or macros inside it must not
// split an argument or be expanded again.
class TestSnippetMacros : public QObject
{
    Q_OBJECT

private slots:
    void expand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        // 2026-12-14 is a Monday.
        QTest::newRow("date with day name") << "%D(yyyy/MM/dd www)" << "2026/12/14 Monday";
        QTest::newRow("short day name") << "%D(ww)!" << "Mon!";
        QTest::newRow("same time token twice") << "%T(hh:mm)-%T(hh:mm)" << "09:05-09:05";
        // Only the first date format is used: a token repeating it exactly is replaced too, as the
        // row above shows for times, but a different one stays as text.
        QTest::newRow("second date format left") << "%D(yyyy)/%D(MM)" << "2026/%D(MM)";
        // Without a closing bracket the format runs to the end of the text.
        QTest::newRow("token without close") << "x %D(yyyy" << "x 2026";
        QTest::newRow("upper case not a token") << "%N %F %d(y)" << "%N %F %d(y)";
        QTest::newRow("file name") << "%n.bak" << "a b.txt.bak";
        QTest::newRow("full path quoted") << "open %f" << "open \"/w/a b.txt\"";
    }

    void expand()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        const QDateTime now(QDate(2026, 12, 14), QTime(9, 5, 30));
        QCOMPARE(SnippetMacros::expand(text, now, "/w/a b.txt"), expanded);
    }

    void fileNameHoldingMacroIsNotExpandedAgain()
    {
        // The inserted name contains both macros. Replacing %n and then %f over the whole text
        // would expand the name just inserted.
        QCOMPARE(SnippetMacros::expandFileMacros("%n|%f", "/w/%f%n.txt"), QString("%f%n.txt|\"/w/%f%n.txt\""));
    }

    void unnamedDocumentGivesEmptyName()
    {
        QCOMPARE(SnippetMacros::expandFileMacros("[%n]", QString()), QString("[]"));
    }

    void programPath_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("program");
        QTest::newRow("default") << "ctags" << "ctags";
        QTest::newRow("path and label") << " /opt/my tool/run ;Run it" << "/opt/my tool/run";
        // A semicolon at the start does not separate a label, which would leave an empty program;
        // the whole setting is kept.
        QTest::newRow("leading semicolon") << ";odd" << ";odd";
        QTest::newRow("empty") << "" << "";
    }

    void programPath()
    {
        QFETCH(QString, setting);
        QFETCH(QString, program);
        QCOMPARE(ExternalTool::programPath(setting), program);
    }

    void toolArgumentsKeepFileNamesWhole_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("toolFolder");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("blank in name") << "-x %f" << "/w/a b.txt" << QString() << QStringList{"-x", "/w/a b.txt"};
        QTest::newRow("quotes and shell") << "%n" << "/w/a\" ;rm -rf $(x).txt" << QString()
                                          << QStringList{"a\" ;rm -rf $(x).txt"};
        QTest::newRow("macro inside argument") << "--file=%f" << "/w/x y" << QString() << QStringList{"--file=/w/x y"};
        QTest::newRow("name holding a macro") << "%f" << "/w/%n.txt" << QString() << QStringList{"/w/%n.txt"};
        // The empty name still takes up an argument and is not dropped.
        QTest::newRow("unnamed") << "-R %n" << "" << QString() << QStringList{"-R", ""};
        // The leading "./" keeps the program from reading the name as an option. It works because
        // the tool runs in the document's folder when none is set; with another folder, as in the
        // next row, the full path is needed.
        QTest::newRow("option-like name in its folder")
            << "%n" << "/w/--output=pwned.txt" << QString() << QStringList{"./--output=pwned.txt"};
        QTest::newRow("option-like name elsewhere")
            << "x %n" << "/w/-r" << "/elsewhere" << QStringList{"x", "/w/-r"};
        QTest::newRow("dash inside name") << "%n" << "/w/a-b.txt" << QString() << QStringList{"a-b.txt"};
    }

    void toolArgumentsKeepFileNamesWhole()
    {
        QFETCH(QString, parameters);
        QFETCH(QString, document);
        QFETCH(QString, toolFolder);
        QFETCH(QStringList, arguments);
        ExternalTool tool;
        tool.folder = toolFolder;
        // The line is split before the macros are filled in, so a blank in the document's name
        // cannot start a new argument.
        QCOMPARE(Platform::buildArguments(parameters, tool.fileMacros(document)), arguments);
    }

    void workFolder()
    {
        ExternalTool tool;
        QCOMPARE(tool.workFolderFor("/w/sub/a.txt"), QString("/w/sub"));
        // With neither a folder nor a document, the current folder is used.
        QCOMPARE(tool.workFolderFor(QString()), QString("."));
        tool.folder = "/elsewhere";
        QCOMPARE(tool.workFolderFor("/w/sub/a.txt"), QString("/elsewhere"));
    }
};

QTEST_GUILESS_MAIN(TestSnippetMacros)
#include "tst_snippetmacros.moc"

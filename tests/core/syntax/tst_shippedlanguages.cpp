// The language files and the first-start "tavrin.ini" that ship in the
// program folder: they load, agree with each other, hold valid patterns and
// highlight a sample of each language as intended.

#include "core/syntax/highlighter.h"
#include "core/syntax/highlightsettings.h"
#include "core/syntax/languageconfig.h"
#include "core/settings/settings.h"
#include "common/testenv.h"
#include "common/highlightreadback.h"

#include <QSettings>
#include <QtTest>

using HighlightReadBack::PlainDocument;

namespace {

// Expands to the source folder with the shipped files. QStringLiteral accepts nothing but a string
// literal, so the build has to define the macro as a quoted path.
const QString shipped = QStringLiteral(TAVRIN_SHIPPED_APPDIR);

// Takes the language names from the "*.lst" file names, cutting off just the last suffix. The
// result is sorted by name, and languageListMatchesTheFiles() relies on that because it compares
// the order too.
QStringList shippedLanguages()
{
    QStringList names;
    for (const QString& file : QDir(shipped + "/list").entryList({"*.lst"}, QDir::Files, QDir::Name))
        names << QFileInfo(file).completeBaseName();
    return names;
}

// Every pattern the highlighter and the grep panel build from a definition.
QStringList patternsOf(const LanguageDef& def)
{
    QStringList patterns;
    // Words are put into the pattern unescaped, so regular expression characters in them keep
    // their special meaning. With the word "int" the pattern is "\bint\b", which does not match
    // inside "print".
    for (const QString& word : def.WordReserve + def.WordKeywords)
        patterns << "\\b" + word + "\\b";
    // These two lists already hold complete patterns, so no word boundaries are added.
    patterns << def.reserve << def.keywords;
    for (const QString& p : {def.singleLine, def.multiLineStart, def.multiLineEnd})
        if (!p.isEmpty())
            patterns << p;
    for (const QString& p : def.regexp)
        if (!p.isEmpty())
            patterns << p;
    return patterns;
}

}  // namespace

// The tests share one setup: initTestCase() copies the shipped files into a temporary program
// folder and loads the settings from there. Later tests get their definitions through the
// LanguageConfig singleton, while the ini test and the file list read the shipped folder directly.
class TestShippedLanguages : public QObject
{
    Q_OBJECT

private:
    // Owned by this object: created in initTestCase() and deleted in cleanupTestCase(). The null
    // default keeps that delete harmless if setup never got as far as creating it.
    TestAppDir* m_dir = nullptr;

    // Looks a definition up by name alone. Callers check the returned pointer before they use it,
    // so an unknown name shows up as a failed test and not as a crash.
    LanguageDefPtr language(const QString& name) { return LanguageConfig::Instance()->GetLanguage(QString(), name); }

private slots:
    void initTestCase()
    {
        // A program folder as the build leaves it on first start.
        m_dir = new TestAppDir;
        // Subdirectories are needed because the ini lies at the top of the folder and the language
        // files lie in "list".
        QDirIterator it(shipped, {"*.lst", "tavrin.ini"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The path relative to the shipped folder is kept, so "list/x.lst" lands in "list"
            // again and not at the top.
            m_dir->write(QDir(shipped).relativeFilePath(path), file.readAll());
        }
        // Must come after the copying, so that the ini file is in place when the settings are
        // read.
        Settings::Instance()->Load();
        // Two empty lists would compare equal in languageListMatchesTheFiles(), so an empty or
        // wrong folder has to fail here. A failure in initTestCase() keeps the test functions from
        // running.
        QVERIFY(!shippedLanguages().isEmpty());
    }

    void cleanupTestCase() { delete m_dir; }

    void iniHoldsOnlyTheLanguageList()
    {
        // Opens the shipped file itself, not the copy. The codec has to be set before the first
        // access to the data.
        QSettings ini(shipped + "/tavrin.ini", QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.childGroups(), QStringList{"langlist"});
        // Keys outside a group would show up here, as the root level is the current group. A
        // missing file already fails the comparison above, since it has no groups.
        QVERIFY(ini.childKeys().isEmpty());
    }

    void languageListMatchesTheFiles()
    {
        const Settings* settings = Settings::Instance();
        QCOMPARE(settings->langlistNames, shippedLanguages());
        // Checked before the loop, which uses one index for both lists and would run past the end
        // of a shorter value list.
        QCOMPARE(settings->langlistValues.size(), settings->langlistNames.size());
        for (int i = 0; i < settings->langlistNames.size(); ++i) {
            const LanguageDefPtr def = language(settings->langlistNames.at(i));
            QVERIFY2(def, qPrintable(settings->langlistNames.at(i)));
            // The grep file mask and the highlighting use the same suffixes.
            QCOMPARE(def->suffix, settings->langlistValues.at(i));
        }
    }

    void everySuffixHasOneLanguage()
    {
        const Settings* settings = Settings::Instance();
        // Filled across all languages, so a suffix fails whether it is repeated within one value
        // or claimed by two languages.
        QSet<QString> seen;
        for (const QString& value : settings->langlistValues) {
            // A value such as "c/h" gives "c" and "h". An empty value still gives one empty piece,
            // as do "c/" and "c//h", and the check below rejects them all.
            for (const QString& suffix : value.split('/')) {
                QVERIFY2(!suffix.isEmpty(), qPrintable(value));
                QVERIFY2(!seen.contains(suffix), qPrintable(suffix));
                seen.insert(suffix);
            }
        }
        const QStringList needed{"c", "cpp", "h", "java", "js", "py", "pl", "rb", "sh", "html", "xml", "css", "sql", "ini"};
        for (const QString& suffix : needed)
            QVERIFY2(seen.contains(suffix), qPrintable(suffix));
    }

    void definitionsAreWhole_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : shippedLanguages())
            QTest::newRow(qPrintable(name)) << name;
    }

    void definitionsAreWhole()
    {
        QFETCH(QString, name);
        const LanguageDefPtr def = language(name);
        QVERIFY(def);
        QVERIFY(!def->suffix.isEmpty());
        // Either list may be empty, but a language with no reserved words in both would fail.
        QVERIFY(!(def->WordReserve + def->reserve).isEmpty());
        QVERIFY(!def->singleLine.isEmpty() || !def->multiLineStart.isEmpty());
        // Both comment markers or none.
        QCOMPARE(def->multiLineStart.isEmpty(), def->multiLineEnd.isEmpty());
        // A stray blank changes what a word matches: " if" would become "\b if\b", which needs a
        // word character right before the blank and so misses an "if" at the line start. The
        // brackets in the message make such blanks visible.
        for (const QString& word : def->WordReserve + def->WordKeywords + def->reserve + def->keywords)
            QVERIFY2(word == word.trimmed(), qPrintable(name + ": [" + word + "]"));
        // QRegExp reports no error when an invalid pattern is used, it just fails to match, so a
        // typing mistake would otherwise show only as missing colour.
        for (const QString& pattern : patternsOf(*def))
            QVERIFY2(QRegExp(pattern).isValid(), qPrintable(name + ": " + pattern));
    }

    // Each expected string has one letter for each character of its source line: R reserved, K
    // keyword, S string, C comment, V number and a dot for plain text. Where "#" starts a comment
    // after other text, the blank before it is coloured as well, so "do # c" gives "RRCCCC".
    void samples_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");

        // The block comment runs on into the second line, whose first 13 characters are C, and
        // ordinary colouring resumes behind it. The "//" inside the quotes must not start a
        // comment.
        QTest::newRow("C++") << "cpp"
                             << QStringList{"#include <vector>", "/* block", "   comment */ int x = 0x1F; // note",
                                    "if (s == \"a//b\") return 'c';"}
                             << QStringList{"RRRRRRRR..KKKKKK.", "CCCCCCCC", "CCCCCCCCCCCCC.KKK.....VVVV..CCCCCCC",
                                    "RR.......SSSSSS..RRRRRR.SSS."};
        QTest::newRow("Java") << "java"
                              << QStringList{"@Override", "public int size() { return count; } // n",
                                     "String s = \"x\"; /* c */"}
                              << QStringList{"RRRRRRRRR", "RRRRRR.KKK..........RRRRRR..........CCCC",
                                     "KKKKKK.....SSS..CCCCCCC"};
        QTest::newRow("JavaScript") << "js"
                                    << QStringList{"const f = async (a) => { return null; }; // c",
                                           "let s = 'x' + \"y\"; /* c */"}
                                    << QStringList{"RRRRR.....RRRRR..........RRRRRR.RRRR.....CCCC",
                                           "RRR.....SSS...SSS..CCCCCCC"};
        QTest::newRow("Python") << "py"
                                << QStringList{"@dataclass", "def f(self, x=1):  # note",
                                       "    return \"#not\" + 'x'"}
                                << QStringList{"RRRRRRRRRR", "RRR...KKKK....V...CCCCCCC", "....RRRRRR.SSSSSS...SSS"};
        // Triple-quoted text is coloured as a comment, not as a string. The match takes in the
        // blank before it and the prefix "r", hence 11 letters C for the 9 characters of
        // '''raw'''. The 'x' behind it shows that the block has ended.
        QTest::newRow("Python triple-quoted string on one line")
            << "py" << QStringList{"x = \"\"\"doc\"\"\"", "s = r'''raw''' + 'x'"}
            << QStringList{"...CCCCCCCCCC", "...CCCCCCCCCCC...SSS"};
        // The indentation before the quotes is coloured too: 4 blanks, 3 quotes and 8 characters
        // of text give 15 letters C. The last line shows that the comment state does not leak past
        // the closing quotes.
        QTest::newRow("Python docstring over several lines")
            << "py"
            << QStringList{"def f():", "    \"\"\"Doc line", "    more # here", "    end.\"\"\"", "    return 'a'"}
            << QStringList{"RRR.....", "CCCCCCCCCCCCCCC", "CCCCCCCCCCCCCCC", "CCCCCCCCCCC", "....RRRRRR.SSS"};
        // Opening and closing lines are identical here, so only the state carried over from the
        // line before tells them apart. If the third line opened a new block, the "1" below would
        // be C and not V.
        QTest::newRow("Python docstring with its quotes on lines of their own")
            << "py" << QStringList{"    \"\"\"", "    Summary.", "    \"\"\"", "    x = 1  # c"}
            << QStringList{"CCCCCCC", "CCCCCCCCCCCC", "CCCCCCC", "........V.CCCC"};
        QTest::newRow("Python one-line docstring") << "py" << QStringList{"    \"\"\"One line.\"\"\"", "    pass"}
                                                   << QStringList{"CCCCCCCCCCCCCCCCCCC", "....RRRR"};
        QTest::newRow("Perl") << "pl" << QStringList{"my $x = @list; # c", "print \"a # b\";", "=pod", "doc", "=cut"}
                              << QStringList{"RR.RR...RRRRR.CCCC", "KKKKK.SSSSSSS.", "CCCC", "CCC", "CCCC"};
        QTest::newRow("Ruby") << "rb" << QStringList{"def f(x) # c", "  puts \"#{x} a\"", "=begin", "doc", "=end"}
                              << QStringList{"RRR.....CCCC", "..KKKK.SSSSSSSS", "CCCCCC", "CCC", "CCCC"};
        QTest::newRow("shell") << "sh" << QStringList{"for f in $HOME/*; do # c", "  echo \"$f #x\" ${#f}", "done"}
                               << QStringList{"RRR...RR.RRRRR....RRCCCC", "..KKKK.SSSSSSS......", "RRRR"};
        QTest::newRow("HTML") << "html"
                              << QStringList{"<!DOCTYPE html>", "<a href=\"x.html\">&amp; link</a> <!-- c", "-->"}
                              << QStringList{"RRRRRRRRRRRRRRR", "RR.KKKK.SSSSSSSSRKKKKK.....RRRR.CCCCCC", "CCC"};
        // The colour value "#fff" is marked as reserved, while "12px" stays plain because a number
        // with a unit is not coloured as V.
        QTest::newRow("CSS") << "css"
                             << QStringList{"a:hover { color: #fff; } /* c */",
                                    "@media screen { font-size: 12px !important; }"}
                             << QStringList{".KKKKKK...KKKKK..RRRR....CCCCCCC",
                                    "RRRRRR..........KKKKKKKKK.......RRRRRRRRRR..."};
        // Reserved words are found in upper and lower case, and the "--" inside quotes stays part
        // of the string.
        QTest::newRow("SQL") << "sql" << QStringList{"SELECT name FROM t WHERE id = 1; -- c", "select 'a--b' /* c */"}
                             << QStringList{"RRRRRR......RRRR...RRRRR......V..CCCC", "RRRRRR.SSSSSS.CCCCCCC"};
        QTest::newRow("ini") << "ini" << QStringList{"[langlist]", "; note", "CPP=c/h"}
                             << QStringList{"RRRRRRRRRR", "CCCCCC", "KKK...."};
    }

    void samples()
    {
        QFETCH(QString, suffix);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        // Joining with line breaks makes each sample line a block of its own, which the state
        // carried between lines depends on. The document is declared first so that it outlives the
        // highlighter that was given its address.
        PlainDocument document(lines.join('\n'));
        Highlighter highlighter(&document);
        highlighter.SetLanguage(suffix, QString());
        QCOMPARE(HighlightReadBack::kinds(document, HighlightSettings::Current()), expected);
    }

    void functionPatterns_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isFunction");

        QTest::newRow("C++ function") << "cpp" << "int main(int argc, char* argv[])" << true;
        QTest::newRow("C++ method") << "cpp" << "void Highlighter::SetLanguage(const QString& suffix) const" << true;
        QTest::newRow("C++ pointer result") << "cpp" << "static char *name(void) {" << true;
        // A class header counts as a function line as well, and so does the SQL "CREATE TABLE"
        // below.
        QTest::newRow("C++ class") << "cpp" << "class Highlighter : public QSyntaxHighlighter" << true;
        QTest::newRow("C++ call") << "cpp" << "    run(x, y);" << false;
        QTest::newRow("C++ if") << "cpp" << "    if (x) {" << false;
        // A near miss: "return value(x)" has the same shape as a result type followed by a
        // function name, so the pattern has to exclude it.
        QTest::newRow("C++ return") << "cpp" << "    return value(x)" << false;
        QTest::newRow("Java method") << "java" << "    public static void main(String[] args) {" << true;
        QTest::newRow("Java call") << "java" << "        list.add(x);" << false;
        QTest::newRow("JavaScript function") << "js" << "export async function load(path) {" << true;
        QTest::newRow("JavaScript arrow") << "js" << "const add = (a, b) => a + b;" << true;
        QTest::newRow("JavaScript call") << "js" << "load(path);" << false;
        QTest::newRow("Python def") << "py" << "    def run(self, x):" << true;
        QTest::newRow("Python call") << "py" << "    run(x)" << false;
        QTest::newRow("Perl sub") << "pl" << "sub parse_line {" << true;
        QTest::newRow("Ruby def") << "rb" << "  def valid?(x)" << true;
        QTest::newRow("shell function") << "sh" << "cleanup() {" << true;
        QTest::newRow("shell command") << "sh" << "rm -f \"$tmp\"" << false;
        QTest::newRow("SQL create") << "sql" << "CREATE TABLE users (" << true;
        QTest::newRow("SQL select") << "sql" << "SELECT * FROM users;" << false;
    }

    void functionPatterns()
    {
        // The grep panel sends a hit line to its function view when one of
        // the language's patterns matches the whole line.
        QFETCH(QString, suffix);
        QFETCH(QString, line);
        QFETCH(bool, isFunction);
        // Goes from suffix to language name to definition, so a wrong suffix mapping fails here
        // too.
        const LanguageDefPtr def = language(LanguageConfig::GetLanguageName(suffix));
        QVERIFY(def);
        bool matched = false;
        // One matching pattern is enough for a true result, while a false row needs every pattern
        // to miss. exactMatch() must cover the whole line, including the indentation and a
        // trailing " {".
        for (const QString& pattern : def->regexp) {
            QRegExp rx(pattern);
            if (!pattern.isEmpty() && rx.exactMatch(line))
                matched = true;
        }
        QCOMPARE(matched, isFunction);
    }

    void headerSuffixes()
    {
        const LanguageDefPtr def = language(LanguageConfig::GetLanguageName("cpp"));
        QVERIFY(def);
        // The order of the suffixes is checked too. The parentheses around the list are needed
        // because the preprocessor would otherwise split the macro arguments at the commas inside
        // the braces.
        QCOMPARE(def->splitext.split('/'), (QStringList{"h", "hh", "hpp", "hxx"}));
    }
};

// The highlighter tests work on text documents, which need a GUI application, so the guiless
// variant would not do.
QTEST_MAIN(TestShippedLanguages)
#include "tst_shippedlanguages.moc"

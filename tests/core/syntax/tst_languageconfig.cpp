/*
 * Checks how the text of a language definition is parsed, and how the configuration finds, loads,
 * caches and reloads definitions. The grammar rows pass a string straight to LanguageDef::Parse
 * and compare the result as text through describe(). The other tests look up languages by suffix
 * or name, with m_names and m_values as the settings: init() installs a source that reads these
 * lists, and a test fills them before a lookup by suffix. Tests that load definitions write list
 * files into a test folder under a name from uniqueName(), since definitions cached by one test
 * are still there in the next.
 */
#include "core/syntax/highlightsettings.h"
#include "core/syntax/languageconfig.h"
#include "core/syntax/languagedef.h"
#include "common/testenv.h"

#include <QFile>
#include <QtTest>

namespace {

// The fields of a definition that are not empty, one per line, so that a
// table row can state the whole expected result.
QString describe(const LanguageDef& def)
{
    QStringList lines;
    // An empty value adds no line, so a missing key and a key with nothing after the equals sign
    // look the same in the result.
    auto text = [&lines](const char* field, const QString& value) {
        if (!value.isEmpty())
            lines << QString("%1=%2").arg(field, value);
    };
    // Entries are joined with a bar, so the words if and else under reserve print as
    // reserve=[if|else].
    auto list = [&lines](const char* field, const QStringList& values) {
        if (!values.isEmpty())
            lines << QString("%1=[%2]").arg(field, values.join("|"));
    };
    text("suffix", def.suffix);
    // Index 0 holds regexp1 and index 4 holds regexp5. The temporary byte array behind the field
    // name lives until the call returns, which is long enough because text() copies it into the
    // line.
    for (int n = 0; n < 5; ++n)
        text(QString("regexp%1").arg(n + 1).toLatin1().constData(), def.regexp[n]);
    text("splitext", def.splitext);
    text("singleLine", def.singleLine);
    text("multiLineStart", def.multiLineStart);
    text("multiLineEnd", def.multiLineEnd);
    list("reserve", def.reserve);
    list("keywords", def.keywords);
    list("WordReserve", def.WordReserve);
    list("WordKeywords", def.WordKeywords);
    return lines.join('\n');
}

// The order of lines matters: splitext and multiLineEnd each end their section, so they stand last
// in it. The note at the top and the blank line between if and else must leave no trace in the
// result.
const char* const fullFile =
    "// a note\n"
    "[langoption]\n"
    "suffix=cpp/h\n"
    "regexp1=^[a-z]+\\(.*\n"
    "regexp5=x\n"
    "splitext=h\n"
    "[comment]\n"
    "singleLine=//\n"
    "multiLineStart=/\\*\n"
    "multiLineEnd=\\*/\n"
    "[WordReserve]\n"
    "if\n"
    "\n"
    "else\n"
    "[reserve]\n"
    "#[a-z]+\n"
    "[WordKeywords]\n"
    "int\n"
    "[keywords]\n"
    "<[a-z]+>\n";

// Follows the field order of describe(), not that of the file, so reserve comes before
// WordReserve. Of the values only regexp1 changes: its asterisk gains a backslash, while those of
// the comment markers stay as written.
const char* const fullExpected =
    "suffix=cpp/h\n"
    "regexp1=^[a-z]+\\(.\\*\n"
    "regexp5=x\n"
    "splitext=h\n"
    "singleLine=//\n"
    "multiLineStart=/\\*\n"
    "multiLineEnd=\\*/\n"
    "reserve=[#[a-z]+]\n"
    "keywords=[<[a-z]+>]\n"
    "WordReserve=[if|else]\n"
    "WordKeywords=[int]";

}  // namespace

class TestLanguageConfig : public QObject
{
    Q_OBJECT

private:
    // Parallel lists: the value at an index holds the suffixes, separated by slashes, of the
    // language named at the same index.
    QStringList m_names;
    QStringList m_values;

    // A language name of its own per test: the configuration is one per
    // process and caches by name.
    static QString uniqueName()
    {
        // Static, so the count runs on across tests and data rows: Conf1, Conf2 and so on, with no
        // name used twice in a run.
        static int counter = 0;
        return QString("Conf%1").arg(++counter);
    }

private slots:
    void init()
    {
        m_names.clear();
        m_values.clear();
        // The lambda captures this and copies the lists when it is called, not here, so entries
        // that a test adds after init() are seen.
        HighlightSettings::SetSource([this] {
            HighlightSettings h;
            h.langlistNames = m_names;
            h.langlistValues = m_values;
            return h;
        });
    }

    // Runs after each test or data row, also a failed one, so the lambda with its pointer to this
    // object does not outlast the test.
    void cleanup() { HighlightSettings::SetSource(nullptr); }

    void grammar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("every section") << QString(fullFile) << QString(fullExpected);
        QTest::newRow("CR LF file") << QString(fullFile).replace("\n", "\r\n") << QString(fullExpected);
        QTest::newRow("CR LF file of three lines")
            << "[comment]\r\nsingleLine=#\r\nmultiLineEnd=\\*/\r\n" << "singleLine=#\nmultiLineEnd=\\*/";
        // The last line has no line end and still counts.
        QTest::newRow("CR file") << "[comment]\rsingleLine=#\rmultiLineEnd=x" << "singleLine=#\nmultiLineEnd=x";
        // The backslash is added without regard to one already there: a backslash and an asterisk
        // in the file become two backslashes and an asterisk. The empty splitext closes the
        // section and does not show in the result.
        QTest::newRow("asterisks of function patterns are escaped")
            << "[langoption]\nregexp2=a*b*\nregexp3=\\*\nsplitext=" << "regexp2=a\\*b\\*\nregexp3=\\\\*";
        QTest::newRow("other asterisks are kept") << "[comment]\nmultiLineStart=/*\n[reserve]\na*"
                                                  << "multiLineStart=/*\nreserve=[a*]";
        // Only a line that starts with the slashes is a note; with a blank before them it is a
        // word, blank included.
        QTest::newRow("two slashes after a blank make a word")
            << "[reserve]\n//note\n //word" << "reserve=[ //word]";
        // Blanks around a value or word are kept, but a line of nothing except blanks or a tab is
        // no word.
        QTest::newRow("words and values are not trimmed")
            << "[comment]\nsingleLine= # \nmultiLineEnd=\n[WordKeywords]\n  int  \n   \n\t"
            << "singleLine= # \nWordKeywords=[  int  ]";
        QTest::newRow("langoption anywhere in the line") << "x [langoption] y\nsuffix=q\nsplitext=" << "suffix=q";
        QTest::newRow("keys outside their section are ignored")
            << "suffix=a\nsingleLine=b\nsplitext=c" << "";
        // With the option section still on, suffix=b counts twice: it replaces the suffix a and is
        // also added to the open word list.
        QTest::newRow("no splitext keeps the option section on")
            << "[langoption]\nsuffix=a\n[WordReserve]\nif\nsuffix=b" << "suffix=b\nWordReserve=[if|suffix=b]";
        // The counterpart of the row above: after splitext the line suffix=z is only a word.
        QTest::newRow("splitext ends the option section")
            << "[langoption]\nsplitext=h\n[reserve]\nsuffix=z" << "splitext=h\nreserve=[suffix=z]";
        QTest::newRow("multiLineEnd ends the comment section")
            << "[comment]\nmultiLineEnd=e\nsingleLine=s" << "multiLineEnd=e";
        // The reserve list stays open while the comment and option sections are switched on, so
        // each key line sets its field and is added to the list. The header lines themselves are
        // not added.
        QTest::newRow("headers do not end a word section; key lines become words")
            << "[reserve]\n[comment]\nsingleLine=#\n[langoption]\nsuffix=x"
            << "suffix=x\nsingleLine=#\nreserve=[singleLine=#|suffix=x]";
        // Opening reserve a second time appends to it: e joins a.
        QTest::newRow("word sections switch")
            << "[reserve]\na\n[keywords]\nb\n[WordReserve]\nc\n[WordKeywords]\nd\n[reserve]\ne"
            << "reserve=[a|e]\nkeywords=[b]\nWordReserve=[c]\nWordKeywords=[d]";
        QTest::newRow("lines before a word section are ignored") << "foo\n[reserve]\nbar" << "reserve=[bar]";
        // A header in the wrong case opens nothing, so the lines below it belong to no section and
        // are dropped.
        QTest::newRow("headers are case-sensitive") << "[Reserve]\nfoo\n[COMMENT]\nsingleLine=x" << "";
        QTest::newRow("header with text after it") << "[reserve] words\nfoo" << "reserve=[foo]";
        QTest::newRow("the last value of a key wins")
            << "[langoption]\nsuffix=a\nsuffix=b\nsplitext=" << "suffix=b";
        QTest::newRow("empty file") << "" << "";
    }

    void grammar()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(describe(LanguageDef::Parse(text)), expected);
    }

    void languageName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");

        // The suffix h is in the values of both C and Text, which lets a row check that the
        // earlier language is chosen.
        const QStringList names{"C", "Java", "Text"};
        const QStringList values{"c/h/cpp", "java", "txt/h"};
        QTest::newRow("found") << names << values << "cpp" << "C";
        QTest::newRow("first language wins") << names << values << "h" << "C";
        QTest::newRow("case-sensitive") << names << values << "CPP" << "";
        QTest::newRow("whole parts only") << names << values << "pp" << "";
        QTest::newRow("none") << names << values << "rb" << "";
        // Splitting b//c at the slashes gives b, an empty part and c, and the empty part equals
        // the empty suffix.
        QTest::newRow("empty suffix matches an empty part")
            << QStringList{"A", "B"} << QStringList{"a", "b//c"} << "" << "B";
        QTest::newRow("empty suffix without empty parts") << names << values << "" << "";
        // B has no value at its index; the lookup must find nothing there instead of reading past
        // the end of the list.
        QTest::newRow("shorter value list") << QStringList{"A", "B"} << QStringList{"a"} << "b" << "";
    }

    void languageName()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(LanguageConfig::GetLanguageName(suffix, names, values), expected);
        // The same row is checked again through the overload that takes its lists from the
        // settings source.
        m_names = names;
        m_values = values;
        QCOMPARE(LanguageConfig::GetLanguageName(suffix), expected);
    }

    void readsTheFileOfTheSuffixLanguage()
    {
        TestAppDir dir;
        const QString name = uniqueName();
        dir.write("list/" + name + ".lst", "[comment]\nsingleLine=#\nmultiLineEnd=\n");
        m_names << name;
        m_values << "x/y";
        LanguageConfig* config = LanguageConfig::Instance();
        QCOMPARE(config, LanguageConfig::Instance());

        const LanguageDefPtr def = config->GetLanguage("y", QString());
        QVERIFY(def);
        QCOMPARE(def->singleLine, QString("#"));
        // The definition carries the modification time of its file, the value that later decides
        // whether the file is read again.
        QCOMPARE(def->fileTime, QFileInfo(dir.path() + "list/" + name + ".lst").lastModified());
        // Cached: the same definition again, by suffix or by name.
        QCOMPARE(config->GetLanguage("x", QString()), def);
        // The suffix other belongs to no language here, so the name alone decides.
        QCOMPARE(config->GetLanguage("other", name), def);
    }

    void missingLanguageOrFile()
    {
        TestAppDir dir;
        const QString name = uniqueName();
        m_names << name;
        m_values << "m";
        LanguageConfig* config = LanguageConfig::Instance();
        // The settings know this suffix, but no list file was written for the language.
        QVERIFY(!config->GetLanguage("m", QString()));
        QVERIFY(!config->GetLanguage("nolanguage", QString()));
        QVERIFY(!config->GetLanguage(QString(), QString()));
        QVERIFY(!config->FindBySuffix("m"));
    }

    void findBySuffixNeedsALoadedLanguage()
    {
        TestAppDir dir;
        const QString name = uniqueName();
        dir.write("list/" + name + ".lst", "[langoption]\nsuffix=f/g\nsplitext=g\n");
        m_names << name;
        m_values << "f/g";
        LanguageConfig* config = LanguageConfig::Instance();
        // The settings already list f, yet nothing is found until GetLanguage has loaded the file;
        // FindBySuffix does not load it.
        QVERIFY(!config->FindBySuffix("f"));
        const LanguageDefPtr def = config->GetLanguage("f", QString());
        QVERIFY(def);
        QCOMPARE(config->FindBySuffix("g"), def);
        QCOMPARE(def->splitext, QString("g"));
        QVERIFY(!config->FindBySuffix("h"));
    }

    void newerFileIsReadAgainAndOldHoldersKeepTheirs()
    {
        TestAppDir dir;
        const QString name = uniqueName();
        const QString path = dir.path() + "list/" + name + ".lst";
        dir.write("list/" + name + ".lst", "[reserve]\nold\n");
        LanguageConfig* config = LanguageConfig::Instance();
        // m_names is empty in this test: a lookup by name does not need the language to be in the
        // settings.
        const LanguageDefPtr first = config->GetLanguage(QString(), name);
        QVERIFY(first);

        dir.write("list/" + name + ".lst", "[reserve]\nnew\n");
        {
            // Two quick writes may get the same file time, so the time is set 10 seconds past the
            // cached one. ReadWrite keeps the new content, where WriteOnly alone would empty the
            // file, and the block closes the file before the lookup.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(first->fileTime.addSecs(10), QFileDevice::FileModificationTime));
        }
        const LanguageDefPtr second = config->GetLanguage(QString(), name);
        QVERIFY(second);
        QVERIFY(second != first);
        QCOMPARE(second->reserve, QStringList{"new"});
        // The definition handed out earlier is still whole.
        QCOMPARE(first->reserve, QStringList{"old"});
        QCOMPARE(config->GetLanguage(QString(), name), second);

        // An older time than the cached one reads nothing.
        dir.write("list/" + name + ".lst", "[reserve]\nolder\n");
        {
            // Sets the time back to that of the first version, 10 seconds before the cached one,
            // so the new content must be ignored.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(first->fileTime, QFileDevice::FileModificationTime));
        }
        QCOMPARE(config->GetLanguage(QString(), name), second);

        // A deleted file gives no definition, although one is cached.
        QVERIFY(QFile::remove(path));
        QVERIFY(!config->GetLanguage(QString(), name));
    }

    void unreadableFileGivesAnEmptyDefinition()
    {
        // A folder in place of the file exists but cannot be read as one
        // (whoever runs the test).
        TestAppDir dir;
        const QString name = uniqueName();
        QVERIFY(QDir().mkpath(dir.path() + "list/" + name + ".lst"));
        const LanguageDefPtr def = LanguageConfig::Instance()->GetLanguage(QString(), name);
        QVERIFY(def);
        QVERIFY(def->reserve.isEmpty());
        QVERIFY(def->singleLine.isEmpty());
        // The folder's own time is stored, and the next call returns this same empty definition.
        QVERIFY(def->fileTime.isValid());
        QCOMPARE(LanguageConfig::Instance()->GetLanguage(QString(), name), def);
    }

    // A language file of exactly the bound is read; one byte more is
    // refused with a message that states the bound.
    void fileBound_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("read");
        // The bound is 256 * 1024 = 262144 bytes.
        QTest::newRow("262,144 bytes") << 262144 << true;
        QTest::newRow("262,145 bytes") << 262145 << false;
    }

    void fileBound()
    {
        QFETCH(int, size);
        QFETCH(bool, read);
        TestAppDir dir;
        const QString name = uniqueName();
        QByteArray text = "[WordReserve]\nfirst\n";
        const QByteArray filler = "// filler line\n";
        // Keeps at least 3 bytes free for the closing line: two slashes and a line end. For 262144
        // the loop stops with 14 bytes left, so that line gets 11 more slashes. All the padding
        // consists of notes, which leaves first as the only word.
        while (text.size() + filler.size() + 3 <= size)
            text += filler;
        text += "//" + QByteArray(size - text.size() - 3, '/') + "\n";
        QCOMPARE(text.size(), size);
        dir.write("list/" + name + ".lst", text);
        const LanguageDefPtr def = LanguageConfig::Instance()->GetLanguage(QString(), name);
        // A refused file still gives a definition, one with no words and with the reason in
        // problem.
        QVERIFY(def);
        QCOMPARE(def->WordReserve, read ? QStringList{"first"} : QStringList());
        QCOMPARE(def->problem.isEmpty(), read);
        if (!read) {
            QVERIFY2(def->problem.contains(dir.path() + "list/" + name + ".lst"), qPrintable(def->problem));
            QVERIFY2(def->problem.contains(QStringLiteral("(256 KB を超えています)")), qPrintable(def->problem));
        }
    }

    void filesAreReadAsUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        // The second word contains a full-width space, which must not split it.
        const QString text = "[WordReserve]\n関数\n全角　空白\n";
        QTest::newRow("UTF-8") << text.toUtf8();
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        // These two bytes mark little-endian order. utf16() gives the units in the order of the
        // machine, so the mark fits on little-endian ones; each unit takes two bytes, hence size()
        // * 2.
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QTest::newRow("UTF-16 with byte-order mark") << utf16;
    }

    void filesAreReadAsUtf8()
    {
        QFETCH(QByteArray, bytes);
        TestAppDir dir;
        const QString name = uniqueName();
        dir.write("list/" + name + ".lst", bytes);
        const LanguageDefPtr def = LanguageConfig::Instance()->GetLanguage(QString(), name);
        QVERIFY(def);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(def->WordReserve, (QStringList{"関数", "全角　空白"}));
    }
};

// Runs the tests with a core application, without a GUI. The moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestLanguageConfig)
#include "tst_languageconfig.moc"

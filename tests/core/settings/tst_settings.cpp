/*
 * Checks the settings record: what Load takes from tavrin.ini, filehistory.ini, userscript.ini and
 * keywordhistory.ini, how it corrects unusable values, and which keys each writer puts back. A
 * typical test makes a TestAppDir, writes ini files into it, calls loaded() and compares members,
 * either directly or by key through member(). The write tests then change members, call one Save
 * function and inspect the file through QSettings or as raw bytes. The record is one shared object
 * that outlives each test, so a test has to make its folder first and then load, or it would see
 * the values of the test before.
 */
#include "core/settings/settings.h"
#include "core/settings/stagedfile.h"
#include "common/filesizelimit.h"
#include "common/testenv.h"

#include <QSettings>
#include <QtTest>

#include <cerrno>
#include <functional>

#include <sys/stat.h>

namespace {

// The members that the tables below look at, by key.
QVariant member(const QString& key)
{
    const Settings& s = *Settings::Instance();
    // Built once, on the first call. The lambdas take the record as a parameter instead of
    // capturing it, so every call reads the current value. The key is the ini key, while the
    // member replaces the slash by an underscore: "print/top_margin" is print_top_margin.
    static const QHash<QString, std::function<QVariant(const Settings&)>> members{
        {"tab", [](const Settings& s) { return QVariant(s.tab); }},
        {"linewrap", [](const Settings& s) { return QVariant(s.linewrap); }},
        {"chk_linenumber", [](const Settings& s) { return QVariant(s.chk_linenumber); }},
        {"replace/case", [](const Settings& s) { return QVariant(s.replace_case); }},
        {"zenspcwhite", [](const Settings& s) { return QVariant(s.zenspcwhite); }},
        {"LineInputWidget/selectAll", [](const Settings& s) { return QVariant(s.LineInputWidget_selectAll); }},
        {"print/columnlayout", [](const Settings& s) { return QVariant(s.print_columnlayout); }},
        {"cols/grp_plusminus", [](const Settings& s) { return QVariant(s.cols_grp_plusminus); }},
        {"bakslenwick", [](const Settings& s) { return QVariant(s.bakslenwick); }},
        {"tabcolm", [](const Settings& s) { return QVariant(s.tabcolm); }},
        {"cursorPix", [](const Settings& s) { return QVariant(s.cursorPix); }},
        {"selpastemax", [](const Settings& s) { return QVariant(s.selpastemax); }},
        {"maxfhist", [](const Settings& s) { return QVariant(s.maxfhist); }},
        {"filehistmax", [](const Settings& s) { return QVariant(s.filehistmax); }},
        {"backfilemax", [](const Settings& s) { return QVariant(s.backfilemax); }},
        {"backupcnt", [](const Settings& s) { return QVariant(s.backupcnt); }},
        {"searchHistorymax", [](const Settings& s) { return QVariant(s.searchHistorymax); }},
        {"cursorhistmax", [](const Settings& s) { return QVariant(s.cursorhistmax); }},
        {"macro/max", [](const Settings& s) { return QVariant(s.macro_max); }},
        {"newfile/codeset", [](const Settings& s) { return QVariant(s.newfile_codeset); }},
        {"newfile/lb", [](const Settings& s) { return QVariant(s.newfile_lb); }},
        {"newfile/detectsize", [](const Settings& s) { return QVariant(s.newfile_detectsize); }},
        {"codechksize", [](const Settings& s) { return QVariant(s.codechksize); }},
        {"maxFileSize", [](const Settings& s) { return QVariant(s.maxFileSize); }},
        {"maxHighlightFileSize", [](const Settings& s) { return QVariant(s.maxHighlightFileSize); }},
        {"bigsize", [](const Settings& s) { return QVariant(s.bigsize); }},
        {"compression", [](const Settings& s) { return QVariant(s.compression); }},
        {"color/maxLinecnt", [](const Settings& s) { return QVariant(s.color_maxLinecnt); }},
        {"smallview/fontsize", [](const Settings& s) { return QVariant(s.smallview_fontsize); }},
        {"byretcolum", [](const Settings& s) { return QVariant(s.byretcolum); }},
        {"print/top_margin", [](const Settings& s) { return QVariant(s.print_top_margin); }},
        {"sort/sort_len2", [](const Settings& s) { return QVariant(s.sort_sort_len2); }},
        {"script/WinHight", [](const Settings& s) { return QVariant(s.script_WinHight); }},
        {"define/cap2", [](const Settings& s) { return QVariant(s.define_cap2); }},
        {"cols/add", [](const Settings& s) { return QVariant(s.cols_add); }},
        {"visualTAB", [](const Settings& s) { return QVariant(s.visualTAB); }},
        {"visualZSPC", [](const Settings& s) { return QVariant(s.visualZSPC); }},
        {"visualCRLF", [](const Settings& s) { return QVariant(s.visualCRLF); }},
        {"visualEOF", [](const Settings& s) { return QVariant(s.visualEOF); }},
        {"backuppath", [](const Settings& s) { return QVariant(s.backuppath); }},
        {"browser", [](const Settings& s) { return QVariant(s.browser); }},
        {"help/maintainermail", [](const Settings& s) { return QVariant(s.help_maintainermail); }},
        {"lineTopChar", [](const Settings& s) { return QVariant(s.lineTopChar); }},
        {"kinsokutop", [](const Settings& s) { return QVariant(s.kinsokutop); }},
        {"lineEndChar", [](const Settings& s) { return QVariant(s.lineEndChar); }},
        {"print/foot_center", [](const Settings& s) { return QVariant(s.print_foot_center); }},
        {"sort/sort_name", [](const Settings& s) { return QVariant(s.sort_sort_name); }},
        {"define/srchptn", [](const Settings& s) { return QVariant(s.define_srchptn); }},
        {"define/insertstr", [](const Settings& s) { return QVariant(s.define_insertstr); }},
        {"exec/prog1", [](const Settings& s) { return QVariant(s.exec_prog1); }},
        {"exec/para1", [](const Settings& s) { return QVariant(s.exec_para1); }},
        {"editor/editor_para", [](const Settings& s) { return QVariant(s.editor_editor_para); }},
        {"excusionfile", [](const Settings& s) { return QVariant(s.excusionfile); }},
        {"pathhistory", [](const Settings& s) { return QVariant(s.pathhistory); }},
        {"macro/list", [](const Settings& s) { return QVariant(s.macro_list); }},
        {"geometry", [](const Settings& s) { return QVariant(s.geometry); }},
        {"layoutdata", [](const Settings& s) { return QVariant(s.layoutdata); }},
        {"optionDlgSize", [](const Settings& s) { return QVariant(s.optionDlgSize); }},
        {"grepsize", [](const Settings& s) { return QVariant(s.grepsize); }},
        {"color/backcolor", [](const Settings& s) { return QVariant(s.color_backcolor); }},
        {"color/hlbackcolor", [](const Settings& s) { return QVariant(s.color_hlbackcolor); }},
        {"color/fnamecolor", [](const Settings& s) { return QVariant(s.color_fnamecolor); }},
        {"color/readonlybackcolor", [](const Settings& s) { return QVariant(s.color_readonlybackcolor); }},
        {"palette/HighlightedText", [](const Settings& s) { return QVariant(s.palette_HighlightedText); }},
        {"palette/Link", [](const Settings& s) { return QVariant(s.palette_Link); }},
        {"assistWinBackColor", [](const Settings& s) { return QVariant(s.assistWinBackColor); }},
    };
    const auto it = members.find(key);
    // A key without an entry gives a warning that names it and an invalid QVariant. A table row
    // with a new key therefore needs a line in the list above.
    if (it == members.end()) {
        qWarning("no member for key %s in the test", qPrintable(key));
        return QVariant();
    }
    return it.value()(s);
}

// The UTF-8 byte order mark, which the writers put at the start of a file and the reader has to
// skip.
const QByteArray Bom("\xEF\xBB\xBF");
// The default of both lineTopChar and kinsokutop, kept in one place because the defaults table
// compares two members with it.
const QString LineHead = QStringLiteral("([０-９0-9]+[．\\.）\\)]){1,}|[・※]|[ア-ンA-Za-z]+[．\\.）\\)]");

// Writes tavrin.ini (or another ini file) through QSettings, for values
// whose ini notation is not plain text.
void writeIni(const TestAppDir& dir, const QString& name, const QVariantMap& values)
{
    // QSettings does the quoting and the list notation. It merges with a file that is already
    // there, so keys not named in values stay, and it writes at the latest when ini is destroyed
    // at the end of this function, before the caller loads.
    QSettings ini(dir.path() + name, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    for (auto it = values.begin(); it != values.end(); ++it)
        ini.setValue(it.key(), it.value());
}

// The caller owns the returned object; the tests hold it in a QScopedPointer. QSettings cannot be
// copied, hence the pointer.
QSettings* openIni(const TestAppDir& dir, const QString& name = QStringLiteral("tavrin.ini"))
{
    auto* ini = new QSettings(dir.path() + name, QSettings::IniFormat);
    ini->setIniCodec("UTF-8");
    return ini;
}

// Returns full names such as "print/header". They are sorted, so a test can compare them with a
// sorted list whatever their order in the file.
QStringList allKeys(const TestAppDir& dir, const QString& name = QStringLiteral("tavrin.ini"))
{
    QScopedPointer<QSettings> ini(openIni(dir, name));
    QStringList keys = ini->allKeys();
    keys.sort();
    return keys;
}

// Runs Load on the shared record again. Values left by an earlier test or changed in memory are
// replaced by those of the current folder, or by the defaults where a key is missing.
Settings* loaded()
{
    Settings* s = Settings::Instance();
    s->Load();
    return s;
}

// A settings file of head, keys zz/key0 on, and tabcolm=6, room bytes
// short of the bound.
QByteArray iniUpToTheBound(const QByteArray& head, int room)
{
    QByteArray text = head + "[zz]\n";
    // The loop stops at the first line that reaches SizeLimit - room, so it overshoots by less
    // than one line. With the 20 bytes added below, a room of 100 still ends under the limit.
    for (int i = 0; text.size() < IniFile::SizeLimit - room; ++i)
        text += "key" + QByteArray::number(i) + "=value\n";
    // tabcolm comes last on purpose: reading 6 instead of the default 4 shows that the file was
    // read to its end.
    text += "[General]\ntabcolm=6\n";
    return text;
}

}  // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // ---- Reading ----

    void defaults_data()
    {
        // The column is a QVariant so that one table can hold bools, numbers, strings, lists,
        // sizes and colours.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("bool true") << "tab" << QVariant(true);
        QTest::newRow("bool false") << "linewrap" << QVariant(false);
        QTest::newRow("bool replace/case") << "replace/case" << QVariant(true);
        QTest::newRow("bool zenspcwhite") << "zenspcwhite" << QVariant(true);
        QTest::newRow("bool in a group") << "LineInputWidget/selectAll" << QVariant(true);
        QTest::newRow("bool print") << "print/columnlayout" << QVariant(true);
        QTest::newRow("bool read only") << "bakslenwick" << QVariant(false);
        QTest::newRow("int tabcolm") << "tabcolm" << QVariant(4);
        QTest::newRow("int codeset") << "newfile/codeset" << QVariant(1);
        QTest::newRow("int line break") << "newfile/lb" << QVariant(2);
        QTest::newRow("int detect size") << "newfile/detectsize" << QVariant(2048);
        QTest::newRow("int codechksize") << "codechksize" << QVariant(8192);
        QTest::newRow("int maxFileSize") << "maxFileSize" << QVariant(50);
        QTest::newRow("int maxLinecnt") << "color/maxLinecnt" << QVariant(20000);
        QTest::newRow("int backupcnt") << "backupcnt" << QVariant(3);
        QTest::newRow("int searchHistorymax") << "searchHistorymax" << QVariant(100);
        QTest::newRow("int script height") << "script/WinHight" << QVariant(300);
        QTest::newRow("int define cap2") << "define/cap2" << QVariant(3);
        QTest::newRow("int smallview font") << "smallview/fontsize" << QVariant(3);
        QTest::newRow("double cols/add") << "cols/add" << QVariant(1.0);
        // The marks for invisible characters are stored as decimal code points: 65515 is U+FFEB,
        // 9633 is U+25A1 and 8592 is U+2190.
        QTest::newRow("code point tab") << "visualTAB" << QVariant(65515);
        QTest::newRow("code point full-width space") << "visualZSPC" << QVariant(9633);
        QTest::newRow("code point line end is U+FFEC") << "visualCRLF" << QVariant(65516);
        QTest::newRow("code point end of text") << "visualEOF" << QVariant(8592);
        QTest::newRow("string empty") << "backuppath" << QVariant(QString());
        QTest::newRow("string browser") << "browser" << QVariant("gnome-open");
        QTest::newRow("string maintainer mail: none built in") << "help/maintainermail" << QVariant(QString());
        QTest::newRow("string footer") << "print/foot_center" << QVariant("&page;/&allpage;");
        QTest::newRow("string sort name") << "sort/sort_name" << QVariant("lineall");
        QTest::newRow("string exec para") << "exec/para1" << QVariant("-R --languages=c,c++");
        QTest::newRow("string line head") << "lineTopChar" << QVariant(LineHead);
        QTest::newRow("string kinsoku head") << "kinsokutop" << QVariant(LineHead);
        QTest::newRow("string line end") << "lineEndChar" << QVariant(QStringLiteral("[」』。？！]"));
        QTest::newRow("string srchptn")
            << "define/srchptn" << QVariant("^([A-Za-z_0-9\\*&]+)\\s+([A-Za-z_0-9]+)::(.+)");
        // In the C++ literal "\\t" is a backslash and a letter t, which must stay two characters,
        // while "\n" is a real line end.
        QTest::newRow("string insertstr: backslash t, not a tab")
            << "define/insertstr" << QVariant(QString("\\t%1 %2;\n"));
        QTest::newRow("list empty") << "excusionfile" << QVariant(QStringList());
        QTest::newRow("list history empty") << "pathhistory" << QVariant(QStringList());
        // One zero byte, not an empty array. It is built with a count because a plain "\0" literal
        // would be taken as an empty string.
        QTest::newRow("bytes one zero") << "geometry" << QVariant(QByteArray(1, '\0'));
        QTest::newRow("bytes layoutdata") << "layoutdata" << QVariant(QByteArray(1, '\0'));
        QTest::newRow("size option dialog") << "optionDlgSize" << QVariant(QSize(1050, 700));
        QTest::newRow("size grep") << "grepsize" << QVariant(QSize(800, 800));
        QTest::newRow("colour back") << "color/backcolor" << QVariant(QColor("#0a1b34"));
        QTest::newRow("colour selection") << "color/hlbackcolor" << QVariant(QColor("#4682b4"));
        QTest::newRow("colour file name is yellow") << "color/fnamecolor" << QVariant(QColor(Qt::yellow));
        QTest::newRow("colour read-only back") << "color/readonlybackcolor" << QVariant(QColor("#0a2a0a"));
        QTest::newRow("palette highlighted text") << "palette/HighlightedText" << QVariant(QColor(Qt::black));
        QTest::newRow("palette link") << "palette/Link" << QVariant(QColor("#2a82da"));
        QTest::newRow("help window back") << "assistWinBackColor" << QVariant(QColor("#223344"));
    }

    void defaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        // The folder holds no ini file, so each member has to come from its built-in default.
        TestAppDir dir;
        loaded();
        QCOMPARE(member(key), expected);
    }

    void defaultsOfTheOtherMembers()
    {
        TestAppDir dir;
        Settings* s = loaded();
        QCOMPARE(s->appDir, dir.path());
        // An entry is a regular expression and a label, joined by "!!!".
        QCOMPARE(s->grep_definelist,
            (QStringList{QStringLiteral("^([A-Za-z_0-9\\*&]+)\\s[A-Za-z_0-9\\*&]+::(.+)!!!C++関数"),
                QStringLiteral("^[\\s]*(([0-9０-９]+[\\.．]+){1,}.+)!!!章番号")}));
        QVERIFY(s->FileHistory.isEmpty());
        QVERIFY(s->langlistNames.isEmpty());
        QVERIFY(s->langlistValues.isEmpty());
        // A slot without a script holds this marker text rather than an empty string, so code that
        // looks for free slots has to compare with the marker.
        for (const QString& file : s->scriptFile)
            QCOMPARE(file, QString("not define"));
        QCOMPARE(s->sioriLineColor, QColor(Qt::darkYellow));
        QVERIFY(!s->autoFormat);
        // QVERIFY leaves the test when the pointer is null, so the two lines below can follow it
        // without a check.
        QVERIFY(s->keywordHistory);
        // The maximum is handed over from searchHistorymax, whose default is 100.
        QCOMPARE(s->keywordHistory->maximum(), 100);
        QCOMPARE(s->keywordHistory->filePath(), dir.path() + "keywordhistory.ini");
        // Load writes no file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void fontDefaults()
    {
        TestAppDir dir;
        Settings* s = loaded();
        // The struct holds references to the members, so nothing is copied and the loop checks the
        // fonts of the record itself.
        const struct {
            const QFont& font;
            int points;
        } fonts[] = {{s->font_text, 14}, {s->font_inp, 12}, {s->font_print, 8}, {s->font_grep, 12},
            {s->font_assit, 12}};
        for (const auto& f : fonts) {
            // family() gives the requested name, not the font Qt substitutes, so this holds on a
            // machine where the family is not installed.
            QCOMPARE(f.font.family(), QString("Ricty Diminished"));
            QCOMPARE(f.font.pointSize(), f.points);
            QCOMPARE(f.font.weight(), 50);
            // Without that family installed, Qt falls back to a fixed-pitch font.
            QCOMPARE(f.font.styleHint(), QFont::TypeWriter);
        }
    }

    void storedValues_data()
    {
        // A row holds raw ini text, with its own group header where the key needs one.
        // "[cols]\nadd=2.5" is the key cols/add.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("int") << QByteArray("tabcolm=8") << "tabcolm" << QVariant(8);
        QTest::newRow("bool false text") << QByteArray("tab=false") << "tab" << QVariant(false);
        QTest::newRow("bool true text") << QByteArray("linewrap=true") << "linewrap" << QVariant(true);
        QTest::newRow("double two and a half") << QByteArray("[cols]\nadd=2.5") << "cols/add" << QVariant(2.5);
        QTest::newRow("double letters give 0") << QByteArray("[cols]\nadd=abc") << "cols/add" << QVariant(0.0);
        // Text that is no number converts to 0. Margins have no lower bound to lift it, so the 0
        // stays, unlike tabcolm in the clamping table, which becomes 1.
        QTest::newRow("int letters give 0 where 0 is safe")
            << QByteArray("[print]\ntop_margin=abc") << "print/top_margin" << QVariant(0);
        QTest::newRow("colour name red") << QByteArray("[color]\nbackcolor=red") << "color/backcolor"
                                         << QVariant(QColor(Qt::red));
        QTest::newRow("colour hex") << QByteArray("[color]\nbackcolor=#102030") << "color/backcolor"
                                    << QVariant(QColor(0x10, 0x20, 0x30));
        QTest::newRow("colour that is no colour gives the default")
            << QByteArray("[color]\nbackcolor=nocolour") << "color/backcolor" << QVariant(QColor("#0a1b34"));
        // Five hex digits fit none of the # notations QColor knows, so the value counts as
        // unreadable and the default applies.
        QTest::newRow("palette colour that is no colour gives the default")
            << QByteArray("[palette]\nLink=#12345") << "palette/Link" << QVariant(QColor("#2a82da"));
        QTest::newRow("read-only colour kept") << QByteArray("[color]\nfnamecolor=#00ff00") << "color/fnamecolor"
                                               << QVariant(QColor(Qt::green));
        QTest::newRow("code point") << QByteArray("visualCRLF=8595") << "visualCRLF" << QVariant(8595);
        QTest::newRow("string Japanese") << QByteArray("lineEndChar=[。]") << "lineEndChar"
                                         << QVariant(QStringLiteral("[。]"));
        QTest::newRow("string empty value") << QByteArray("[exec]\nprog1=") << "exec/prog1" << QVariant(QString());
        // QSettings splits an unquoted value at its commas and drops the blanks around the parts.
        QTest::newRow("list") << QByteArray("excusionfile=*.o, *.exe") << "excusionfile"
                              << QVariant(QStringList{"*.o", "*.exe"});
        // Without a comma QSettings delivers a plain string, not a list. It still has to arrive as
        // a list with one item.
        QTest::newRow("list of one") << QByteArray("[macro]\nlist=a.mac") << "macro/list"
                                     << QVariant(QStringList{"a.mac"});
        // @Size(...) and, two rows below, @ByteArray(...) are the notation QSettings uses for
        // values that are not plain text.
        QTest::newRow("size") << QByteArray("optionDlgSize=@Size(640 480)") << "optionDlgSize"
                              << QVariant(QSize(640, 480));
        QTest::newRow("bytes") << QByteArray("geometry=@ByteArray(abc)") << "geometry"
                               << QVariant(QByteArray("abc"));
        QTest::newRow("read-only int") << QByteArray("filehistmax=7") << "filehistmax" << QVariant(7);
        // The place markers have to come through as they are, since they are filled in later and
        // not while reading.
        QTest::newRow("read-only string") << QByteArray("[editor]\neditor_para=-n%1 %2") << "editor/editor_para"
                                          << QVariant("-n%1 %2");
    }

    void storedValues()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        TestAppDir dir;
        dir.write("tavrin.ini", line + "\n");
        loaded();
        QCOMPARE(member(key), expected);
    }

    // An unreadable colour is named with the files the start could not read.
    void colourThatNamesNoColourIsNamed()
    {
        TestAppDir dir;
        dir.write("tavrin.ini", "[color]\nforecolor=notacolour\nbackcolor=#010203\n");
        Settings* s = loaded();
        QCOMPARE(s->color_forecolor, QColor("#ffffff"));
        QCOMPARE(s->color_backcolor, QColor(1, 2, 3));
        // One entry only: the valid backcolor adds none. The message has to carry the key, the
        // text found and the colour used instead, so that the user can mend the line.
        QCOMPARE(s->refusedFiles.size(), 1);
        const QString message = s->refusedFiles.first();
        QVERIFY2(message.contains("color/forecolor") && message.contains("notacolour") && message.contains("#ffffff"),
            qPrintable(message));
    }

    void fileWithBomAndCrLfIsRead()
    {
        TestAppDir dir;
        // The mark stands directly before the first key. If it were not skipped, it would become
        // part of the name, tabcolm would not be found and the default 4 would remain.
        dir.write("tavrin.ini", Bom + "tabcolm=6\r\n[color]\r\nbackcolor=#010203\r\n");
        Settings* s = loaded();
        QCOMPARE(s->tabcolm, 6);
        QCOMPARE(s->color_backcolor, QColor(1, 2, 3));
    }

    // A FIFO under an ini file's name would block every start: it is left
    // unread, its defaults apply and the refusal names it.
    void fifoIniFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("tavrin.ini") << "tavrin.ini";
        QTest::newRow("filehistory.ini") << "filehistory.ini";
        QTest::newRow("userscript.ini") << "userscript.ini";
        QTest::newRow("keywordhistory.ini") << "keywordhistory.ini";
    }

    void fifoIniFilesAreRefused()
    {
        QFETCH(QString, name);
        TestAppDir dir;
        // When the FIFO itself takes the name tavrin.ini, no settings file can be written. In the
        // other rows tabcolm=6 shows that one refused file does not stop the others from being
        // read.
        if (name != QLatin1String("tavrin.ini"))
            dir.write("tavrin.ini", "tabcolm=6\n");
        // Nobody opens the FIFO for writing, so a plain blocking open for reading would hang the
        // test here.
        QVERIFY(::mkfifo(QFile::encodeName(dir.path() + name).constData(), 0600) == 0);
        Settings* s = loaded();
        QCOMPARE(s->refusedFiles.size(), 1);
        QVERIFY2(s->refusedFiles.first().contains(dir.path() + name), qPrintable(s->refusedFiles.first()));
        // 4 is the default, which applies when the settings file itself was refused; 6 is the
        // stored value.
        QCOMPARE(s->tabcolm, name == QLatin1String("tavrin.ini") ? 4 : 6);
    }

    // A settings file larger than the bound of an ini file is not read
    // either, and not rewritten: it stays as it is for the user to mend.
    void oversizedIniFileIsRefused()
    {
        TestAppDir dir;
        QFile ini(dir.path() + "tavrin.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        QVERIFY(ini.write("tabcolm=6\n") > 0);
        // Enlarges the file to one byte past the bound while its first line stays valid. A reader
        // that took just the beginning would find tabcolm=6, so the 4 below proves that nothing
        // was used.
        QVERIFY(ini.resize(IniFile::SizeLimit + 1));
        ini.close();
        Settings* s = loaded();
        QCOMPARE(s->refusedFiles.size(), 1);
        QVERIFY2(s->refusedFiles.first().contains(dir.path() + "tavrin.ini"), qPrintable(s->refusedFiles.first()));
        QCOMPARE(s->tabcolm, 4);
        // The record now holds defaults only. Writing them would replace content that was never
        // read, so the save has to refuse as well.
        const IniWriteResult saved = s->SaveOptions();
        QVERIFY(!saved.ok());
        QVERIFY2(saved.message().contains(dir.path() + "tavrin.ini"), qPrintable(saved.message()));
        QCOMPARE(QFileInfo(dir.path() + "tavrin.ini").size(), IniFile::SizeLimit + 1);
    }

    // A settings file of many keys up to the bound is read whole.
    void largeIniFileWithinTheBoundIsRead()
    {
        TestAppDir dir;
        // Room left for the keys the save adds.
        dir.write("tavrin.ini", iniUpToTheBound("[color]\nbackcolor=#010203\n", 32 * 1024));
        Settings* s = loaded();
        QCOMPARE(s->refusedFiles, QStringList());
        QCOMPARE(s->tabcolm, 6);
        QCOMPARE(s->color_backcolor, QColor(1, 2, 3));
        // Saving has to work on a file this large too: the changed key is updated and the foreign
        // zz keys are carried over.
        s->tabcolm = 7;
        QVERIFY(s->SaveOptions().ok());
        QScopedPointer<QSettings> ini(openIni(dir));
        QCOMPARE(ini->value("tabcolm").toInt(), 7);
        QCOMPARE(ini->value("zz/key0").toString(), QString("value"));
        // What was saved is read again at the next start.
        QCOMPARE(loaded()->refusedFiles, QStringList());
    }

    // A save that would take the file past the bound leaves it as it was:
    // the next start would refuse it, and every setting with it.
    void saveThatWouldPassTheBoundIsRefused()
    {
        TestAppDir dir;
        // Only about 100 bytes are left, far less than the option keys the save would add.
        const QByteArray text = iniUpToTheBound(QByteArray(), 100);
        dir.write("tavrin.ini", text);
        Settings* s = loaded();
        QCOMPARE(s->refusedFiles, QStringList());
        s->tabcolm = 7;
        const IniWriteResult saved = s->SaveOptions();
        QVERIFY(!saved.ok());
        // Part of the message, meaning "exceeds": the reason given must be the size and not some
        // other write error.
        QVERIFY(saved.message().contains(QStringLiteral("超える")));
        QCOMPARE(dir.read("tavrin.ini"), text);
        // Loading again gives 6, not the 7 set in memory, so the file is still usable and
        // unchanged.
        s = loaded();
        QCOMPARE(s->refusedFiles, QStringList());
        QCOMPARE(s->tabcolm, 6);
    }

    void clamping_data()
    {
        QTest::addColumn<QString>("key");
        // The stored value is a string so that rows can also hold letters, as a user may type them
        // into the file.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");

        // Letters convert to 0, which is below the least tab width, so the result is 1 and not the
        // default 4.
        QTest::newRow("tabcolm letters") << "tabcolm" << "abc" << 1;
        QTest::newRow("tabcolm zero") << "tabcolm" << "0" << 1;
        QTest::newRow("tabcolm negative") << "tabcolm" << "-4" << 1;
        QTest::newRow("tabcolm 1 kept") << "tabcolm" << "1" << 1;
        QTest::newRow("tabcolm 12 kept") << "tabcolm" << "12" << 12;
        QTest::newRow("tabcolm huge") << "tabcolm" << "1000000" << 256;
        QTest::newRow("cursorPix zero") << "cursorPix" << "0" << 1;
        QTest::newRow("cursorPix 24 kept") << "cursorPix" << "24" << 24;
        QTest::newRow("selpastemax negative") << "selpastemax" << "-3" << 0;
        QTest::newRow("selpastemax 0 kept") << "selpastemax" << "0" << 0;
        QTest::newRow("maxFileSize letters") << "maxFileSize" << "x" << 1;
        QTest::newRow("maxFileSize negative") << "maxFileSize" << "-50" << 1;
        QTest::newRow("maxFileSize 20 kept") << "maxFileSize" << "20" << 20;
        // Too large a value is brought down to the upper bound, here 1024, and not replaced by the
        // default 50.
        QTest::newRow("maxFileSize past int bytes") << "maxFileSize" << "5000" << 1024;
        QTest::newRow("maxHighlightFileSize negative") << "maxHighlightFileSize" << "-1" << 0;
        QTest::newRow("maxHighlightFileSize 0 kept") << "maxHighlightFileSize" << "0" << 0;
        QTest::newRow("bigsize negative") << "bigsize" << "-1" << 0;
        QTest::newRow("bigsize 3 kept") << "bigsize" << "3" << 3;
        QTest::newRow("codechksize negative") << "codechksize" << "-8192" << 1;
        QTest::newRow("codechksize 4196 kept") << "codechksize" << "4196" << 4196;
        // The range is -1 to 9, so -1 is a legal value here and must not be raised to 0: 12 gives
        // 9, -7 gives -1.
        QTest::newRow("compression too high") << "compression" << "12" << 9;
        QTest::newRow("compression -1 kept") << "compression" << "-1" << -1;
        QTest::newRow("compression too low") << "compression" << "-7" << -1;
        QTest::newRow("backfilemax zero") << "backfilemax" << "0" << 1;
        QTest::newRow("backfilemax 200 kept") << "backfilemax" << "200" << 200;
        QTest::newRow("backupcnt huge") << "backupcnt" << "1000000" << 100;
        QTest::newRow("backupcnt 0 kept") << "backupcnt" << "0" << 0;
        QTest::newRow("searchHistorymax negative") << "searchHistorymax" << "-1" << 0;
        QTest::newRow("searchHistorymax 0 kept") << "searchHistorymax" << "0" << 0;
        QTest::newRow("cursorhistmax negative") << "cursorhistmax" << "-9" << 0;
        QTest::newRow("maxfhist negative") << "maxfhist" << "-5" << 0;
        QTest::newRow("maxfhist 5000 kept") << "maxfhist" << "5000" << 5000;
        QTest::newRow("filehistmax negative") << "filehistmax" << "-5" << 0;
        QTest::newRow("macro/max negative") << "macro/max" << "-1" << 0;
        QTest::newRow("detectsize negative") << "newfile/detectsize" << "-1" << 0;
        // An index outside the table falls back to the default instead of the nearest bound: 14
        // gives 1, not 13, and -2 gives 1, not 0. The nearest entry would be an unrelated choice.
        QTest::newRow("codeset past the table") << "newfile/codeset" << "14" << 1;
        QTest::newRow("codeset negative") << "newfile/codeset" << "-2" << 1;
        QTest::newRow("codeset 13 kept") << "newfile/codeset" << "13" << 13;
        QTest::newRow("codeset 0 kept") << "newfile/codeset" << "0" << 0;
        QTest::newRow("line break past the table") << "newfile/lb" << "3" << 2;
        QTest::newRow("line break 0 kept") << "newfile/lb" << "0" << 0;
        // These two members have no bounds, so zero and negative numbers arrive as stored.
        QTest::newRow("unclamped: byretcolum 0") << "byretcolum" << "0" << 0;
        QTest::newRow("unclamped: sort length negative") << "sort/sort_len2" << "-3" << -3;
    }

    void clamping()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, expected);
        TestAppDir dir;
        writeIni(dir, "tavrin.ini", {{key, stored}});
        loaded();
        // toInt() because each clamped member is an integer, while member() returns a QVariant.
        QCOMPARE(member(key).toInt(), expected);
    }

    void fonts_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("weight");

        // Only a bold switch is stored, not a weight. On Qt 5's scale true becomes 75 (Bold) and
        // false 50 (Normal).
        QTest::newRow("bold true gives 75") << QByteArray("text_bold=true") << "Ricty Diminished" << 14 << 75;
        QTest::newRow("bold false gives 50") << QByteArray("text_bold=false") << "Ricty Diminished" << 14 << 50;
        QTest::newRow("missing family keeps its name")
            << QByteArray("text_family=No Such Family Xyz\ntext_pointSize=20")
            << "No Such Family Xyz" << 20 << 50;
        // Letters convert to 0, and 0 is no usable point size, so both this row and the next keep
        // the default of 14.
        QTest::newRow("point size letters keep the default") << QByteArray("text_pointSize=big")
                                                             << "Ricty Diminished" << 14 << 50;
        QTest::newRow("point size zero keeps the default") << QByteArray("text_pointSize=0")
                                                           << "Ricty Diminished" << 14 << 50;
    }

    void fonts()
    {
        QFETCH(QByteArray, group);
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(int, weight);
        TestAppDir dir;
        dir.write("tavrin.ini", "[font]\n" + group + "\n");
        Settings* s = loaded();
        QCOMPARE(s->font_text.family(), family);
        QCOMPARE(s->font_text.pointSize(), points);
        QCOMPARE(s->font_text.weight(), weight);
    }

    void helpFontBoldKeyIsSpelledAssist()
    {
        TestAppDir dir;
        // The bold key is spelled "assist" while the family and size keys are spelled "assit".
        // Both spellings are stored with opposite values, so the weight of 75 shows which one is
        // read. Changing the spelling would lose the setting in existing files.
        dir.write("tavrin.ini", "[font]\nassit_family=Help Font\nassit_pointSize=9\nassist_bold=true\nassit_bold=false\n");
        Settings* s = loaded();
        QCOMPARE(s->font_assit.family(), QString("Help Font"));
        QCOMPARE(s->font_assit.pointSize(), 9);
        QCOMPARE(s->font_assit.weight(), 75);
    }

    void definelist_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("count");
        QTest::newRow("one entry stays one") << QStringList{"^x!!!X"} << 1;
        // An empty list cannot be told from a missing one here: both give the two built-in
        // entries.
        QTest::newRow("empty list gets the two defaults") << QStringList() << 2;
    }

    void definelist()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, count);
        TestAppDir dir;
        writeIni(dir, "tavrin.ini", {{"grep/definelist", stored}});
        Settings* s = loaded();
        QCOMPARE(s->grep_definelist.size(), count);
        // The empty row is checked by its count only, since its result is the default list and not
        // what was stored.
        if (!stored.isEmpty())
            QCOMPARE(s->grep_definelist, stored);
    }

    void replacehistDropsBlankEntries()
    {
        TestAppDir dir;
        writeIni(dir, "tavrin.ini", {{"replacehist", QStringList{"", "   ", " a ", "\t", "b"}}});
        Settings* s = loaded();
        // Entries of nothing but white space go, but those that stay are not trimmed: " a " keeps
        // its blanks.
        QCOMPARE(s->replacehist, (QStringList{" a ", "b"}));
    }

    void langlistInKeyOrder()
    {
        TestAppDir dir;
        dir.write("tavrin.ini", "[langlist]\nruby=rb\nawk=awk\nPerl=pl/pm\n");
        Settings* s = loaded();
        // The order is that of the keys by character code, not that of the file, so the capital P
        // comes before all lower-case names.
        QCOMPARE(s->langlistNames, (QStringList{"Perl", "awk", "ruby"}));
        // Names and values are parallel lists: the same index belongs to the same language, so
        // they must be kept in step.
        QCOMPARE(s->langlistValues, (QStringList{"pl/pm", "awk", "rb"}));
    }

    void userScripts()
    {
        TestAppDir dir;
        // Key numbers count from 01, array indexes from 0, so Act01 is scriptFile[0] and Act20 is
        // scriptFile[19]. Act21 lies past the last slot and must be ignored, and the empty Act03
        // counts as not defined.
        dir.write("userscript.ini", "[scriptFile]\nuserScriptAct01=/s/one.js\nuserScriptAct03=\n"
                                    "userScriptAct20=/s/twenty.js\nuserScriptAct21=/s/none.js\n");
        Settings* s = loaded();
        QCOMPARE(s->scriptFile[0], QString("/s/one.js"));
        QCOMPARE(s->scriptFile[2], Settings::NotDefined);
        QCOMPARE(s->scriptFile[1], Settings::NotDefined);
        QCOMPARE(s->scriptFile[19], QString("/s/twenty.js"));
        QCOMPARE(Settings::ScriptSlotKey(3), QString("userScriptAct03"));
    }

    void keywordHistoryTakesTheStoredMaximum()
    {
        TestAppDir dir;
        // The maximum has to be read before the keyword history is loaded: with 2, the third
        // stored keyword is left out.
        dir.write("tavrin.ini", "searchHistorymax=2\n");
        dir.write("keywordhistory.ini", "[keyword]\n001=000a\n002=000b\n003=000c\n");
        Settings* s = loaded();
        QCOMPARE(s->keywordHistory->maximum(), 2);
        QCOMPARE(s->keywordHistory->KeywordList(), (QStringList{"a", "b"}));
    }

    // ---- File history ----

    void fileHistoryRead_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three-digit keys") << QStringList{"002", "000", "001"} << QStringList{"v000", "v001", "v002"};
        // Sorted as text, "1000" would come before "998". The reader has to order the keys by
        // their number to keep the list as it was.
        QTest::newRow("old file past 999 keeps its order")
            << QStringList{"998", "999", "1000", "1001"} << QStringList{"v998", "v999", "v1000", "v1001"};
        // Padded keys are ordered by number as well: 0999 counts as 999 and comes before 1000.
        QTest::newRow("four-digit keys") << QStringList{"0999", "1000", "0000"}
                                         << QStringList{"v0000", "v0999", "v1000"};
    }

    void fileHistoryRead()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, expected);
        TestAppDir dir;
        QByteArray file("[FileHistory]\n");
        // The value repeats its key, so the expected list shows directly in which order the keys
        // were taken.
        for (const QString& k : keys)
            file += (k + "=v" + k + "\n").toUtf8();
        dir.write("filehistory.ini", file);
        QCOMPARE(loaded()->FileHistory, expected);
    }

    void fileHistoryPast1000EntriesKeepsItsOrder()
    {
        TestAppDir dir;
        Settings* s = loaded();
        // 1205 entries need indexes up to 1204, so all keys have to get four digits: 999 is
        // written as 0999. Mixed widths would put 1000 before 999 in text order.
        for (int i = 0; i < 1205; ++i)
            s->FileHistory << QStringLiteral("/f/%1.txt.1,1,1,2").arg(i);
        // A copy, because the list in the record is cleared and loaded again below.
        const QStringList written = s->FileHistory;
        QVERIFY(s->SaveSession({}, {}).ok());

        // Any reader taking the keys in text order sees the list order.
        QScopedPointer<QSettings> ini(openIni(dir, "filehistory.ini"));
        ini->beginGroup("FileHistory");
        QStringList plain;
        for (const QString& key : ini->childKeys())
            plain << ini->value(key).toString();
        QCOMPARE(plain, written);
        QVERIFY(ini->contains("0999"));
        QVERIFY(ini->contains("1204"));

        // Cleared first, so that the comparison cannot succeed on entries that were left in
        // memory.
        s->FileHistory.clear();
        s->Load();
        QCOMPARE(s->FileHistory, written);
    }

    void fileHistoryOfUpTo1000EntriesHasThreeDigitKeys()
    {
        TestAppDir dir;
        Settings* s = loaded();
        // 1000 entries are the most that fit three digits, as the last index is 999. The
        // four-digit form must not start before that.
        for (int i = 0; i < 1000; ++i)
            s->FileHistory << QStringLiteral("e%1").arg(i);
        QVERIFY(s->SaveSession({}, {}).ok());
        QScopedPointer<QSettings> ini(openIni(dir, "filehistory.ini"));
        ini->beginGroup("FileHistory");
        const QStringList keys = ini->childKeys();
        QCOMPARE(keys.size(), 1000);
        QCOMPARE(keys.first(), QString("000"));
        QCOMPARE(keys.last(), QString("999"));
    }

    void emptyFileHistoryRemovesTheOldKeys()
    {
        TestAppDir dir;
        // Two old entries and a foreign group: saving the empty list has to remove 000 and 001, or
        // they would come back at the next start, and has to leave Other alone.
        dir.write("filehistory.ini", "[FileHistory]\n000=a\n001=b\n[Other]\nx=1\n");
        Settings* s = loaded();
        QCOMPARE(s->FileHistory.size(), 2);
        s->FileHistory.clear();
        QVERIFY(s->SaveSession({}, {}).ok());
        QCOMPARE(allKeys(dir, "filehistory.ini"), QStringList{"Other/x"});
    }

    // ---- Writers ----

    void writerKeys_data()
    {
        QTest::addColumn<QString>("writer");
        // The keys expected in tavrin.ini after one call of the writer, foreign keys not included.
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("font (with the line-number switch)")
            << "font"
            << QStringList{"chk_linenumber", "cr", "cursorback", "font/text_bold", "font/text_family",
                   "font/text_pointSize", "tab", "zenspc"};
        QTest::newRow("print (with the print font)")
            << "print"
            << QStringList{"font/print_bold", "font/print_family", "font/print_pointSize", "print/bottom_margin",
                   "print/columnlayout", "print/foot_center", "print/foot_left", "print/foot_right",
                   "print/footer", "print/footline", "print/head_center", "print/head_left", "print/head_right",
                   "print/header", "print/headline", "print/left_margin", "print/lineno", "print/linenozero",
                   "print/right_margin", "print/top_margin"};
        QTest::newRow("sort") << "sort"
                              << QStringList{"sort/sort_case", "sort/sort_key1", "sort/sort_key2", "sort/sort_key3",
                                     "sort/sort_len1", "sort/sort_len2", "sort/sort_len3", "sort/sort_name",
                                     "sort/sort_order1", "sort/sort_order2", "sort/sort_order3"};
        QTest::newRow("uniq") << "uniq"
                              << QStringList{"uniq/uniq_case", "uniq/uniq_key1", "uniq/uniq_key2", "uniq/uniq_key3",
                                     "uniq/uniq_len1", "uniq/uniq_len2", "uniq/uniq_len3", "uniq/uniq_name"};
        // A session save also writes the history and script files. This row covers only what it
        // puts into tavrin.ini.
        QTest::newRow("session (with the grep panel's subfolder switch)")
            << "session"
            << QStringList{"chk_subdir", "geometry", "grepsize", "history", "layoutdata", "layoutsplitter",
                   "layoutsubsplitter", "layouttoolbar", "maskhistory", "mojihist", "optionDlgSize", "pathhistory",
                   "replacehist", "swapend", "swapendhist", "swaphist", "uniq/history"};
    }

    // Each writer writes exactly its keys and keeps every other key.
    void writerKeys()
    {
        QFETCH(QString, writer);
        QFETCH(QStringList, keys);
        TestAppDir dir;
        // Three keys none of these writers owns: backupcnt, which the record reads but they do not
        // write, and two the program does not know. They have to survive each save.
        const QStringList foreign{"backupcnt", "old/gone", "zz/foreign"};
        dir.write("tavrin.ini", "backupcnt=7\n[old]\ngone=1\n[zz]\nforeign=keep\n");
        Settings* s = loaded();
        IniWriteResult r;
        if (writer == "font")
            r = s->SaveFont();
        else if (writer == "print")
            r = s->SavePrint();
        else if (writer == "sort")
            r = s->SaveSort();
        else if (writer == "uniq")
            r = s->SaveUniq();
        else
            r = s->SaveSession({}, {});
        QVERIFY(r.ok());

        // Sorted after joining, to match allKeys(). Since whole lists are compared, an extra key
        // fails the test just as a missing one does.
        QStringList expected = keys + foreign;
        expected.sort();
        QCOMPARE(allKeys(dir), expected);
        QScopedPointer<QSettings> ini(openIni(dir));
        QCOMPARE(ini->value("backupcnt").toInt(), 7);
        QCOMPARE(ini->value("zz/foreign").toString(), QString("keep"));
    }

    // The options writer stores the option keys, and none of the read-only
    // keys or the keys of the other writers.
    void saveOptionsKeys()
    {
        // A selection from each group rather than the full set, so a key absent from both lists is
        // simply not covered here.
        const QStringList written{"tabcolm", "chk_linenumber", "tab", "font/text_family", "font/inp_bold",
            "font/print_pointSize", "font/grep_family", "color/backcolor", "color/readonlybackcolor",
            "color/maxLinecnt", "palette/Window", "assistWinTextColor", "visualEOF", "smallview/fontsize", "maxfhist",
            "newfile/codeset", "codechksize", "backuppath", "browser", "zenspcwhite", "kinsokutop", "replace/case",
            "chk_key3_regexp", "LineInputWidget/cursorLast", "maxsrchhist", "chk_subdir", "bigsize", "excusiondir",
            "macro/list", "macro/max", "sort/history", "define/insertstr", "exec/curpath3", "tags/headeropen",
            "cols/add", "cols/grp_plusminus", "chk_emptyline"};
        // Keys that are only read, such as backupcnt, and keys that belong to the session, print,
        // sort or uniq writer. Writing them here would overwrite what those writers stored.
        const QStringList notWritten{"filehistmax", "backupcnt", "newfile/detectsize", "compression",
            "searchHistorymax", "cursorhistmax", "editor/editor", "editor/editor_para", "bakslenwick",
            "grep/definelist", "define/srchptn2", "script/WinWidth", "script/WinHight", "help/maintainermail", "color/fnamecolor",
            "font/assit_family", "font/assit_pointSize", "font/assist_bold", "geometry", "grepsize", "replacehist",
            "uniq/history", "swapend", "print/head_left", "print/lineno", "sort/sort_name", "uniq/uniq_name"};
        TestAppDir dir;
        QVERIFY(loaded()->SaveOptions().ok());
        const QStringList keys = allKeys(dir);
        // The names are collected and compared with an empty list, so that a failure shows a key
        // name and not just a false condition.
        QStringList missing;
        for (const QString& key : written) {
            if (!keys.contains(key))
                missing << key;
        }
        QStringList unexpected;
        for (const QString& key : notWritten) {
            if (keys.contains(key))
                unexpected << key;
        }
        QCOMPARE(missing, QStringList());
        QCOMPARE(unexpected, QStringList());
    }

    void savedValuesReadBack()
    {
        TestAppDir dir;
        Settings* s = loaded();
        s->tabcolm = 8;
        s->color_backcolor = QColor(0xAB, 0xCD, 0xEF);
        s->visualTAB = 0x2192;
        s->cols_add = 2.5;
        // The comma inside "a,b" is the hard case: unless it is quoted in the file, reading would
        // split it into two items.
        s->excusiondir = QStringList{".git", "build dir", "a,b"};
        s->lineEndChar = QStringLiteral("[。！]");
        s->newfile_codeset = 4;
        QFont f("Some Family", 11);
        // A weight between normal and bold. It is stored as bold=true, so 63 comes back as 75: the
        // exact weight is not kept.
        f.setWeight(63);
        s->font_text = f;
        QVERIFY(s->SaveOptions().ok());

        QScopedPointer<QSettings> ini(openIni(dir));
        QCOMPARE(ini->value("color/backcolor").toString(), QString("#abcdef"));
        QCOMPARE(ini->value("font/text_bold").toString(), QString("true"));
        // 0x2192 is 8594 in decimal, the notation the file uses for code points.
        QCOMPARE(ini->value("visualTAB").toString(), QString("8594"));
        // Closes the QSettings object, so that the file is no longer in use here when the record
        // reads it again.
        ini.reset();

        s->Load();
        QCOMPARE(s->tabcolm, 8);
        QCOMPARE(s->color_backcolor, QColor(0xAB, 0xCD, 0xEF));
        QCOMPARE(s->visualTAB, 0x2192);
        QCOMPARE(s->cols_add, 2.5);
        QCOMPARE(s->excusiondir, (QStringList{".git", "build dir", "a,b"}));
        QCOMPARE(s->lineEndChar, QStringLiteral("[。！]"));
        QCOMPARE(s->newfile_codeset, 4);
        QCOMPARE(s->font_text.family(), QString("Some Family"));
        QCOMPARE(s->font_text.pointSize(), 11);
        QCOMPARE(s->font_text.weight(), 75);
    }

    void printFontKeepsBoldThroughThePrintWriter()
    {
        TestAppDir dir;
        Settings* s = loaded();
        QFont f("Print Family", 10);
        f.setBold(true);
        s->font_print = f;
        s->print_head_left = "&date;";
        // The print font goes out with the print settings, so no call of SaveOptions is needed for
        // it.
        QVERIFY(s->SavePrint().ok());
        s->Load();
        QCOMPARE(s->font_print.family(), QString("Print Family"));
        QCOMPARE(s->font_print.pointSize(), 10);
        QVERIFY(s->font_print.bold());
        QCOMPARE(s->print_head_left, QString("&date;"));
    }

    void fontWriterStoresTheLineNumberSwitch()
    {
        TestAppDir dir;
        Settings* s = loaded();
        s->chk_linenumber = false;
        // The default of tab is true, so reading false after Load proves that the value came from
        // the file.
        s->tab = false;
        QVERIFY(s->SaveFont().ok());
        s->Load();
        QVERIFY(!s->chk_linenumber);
        QVERIFY(!s->tab);
    }

    void writtenFileHasBomAndLf()
    {
        TestAppDir dir;
        // A file with CRLF line ends and no mark. The save has to convert the whole file, the
        // foreign group included.
        dir.write("tavrin.ini", "[zz]\r\nforeign=日本語\r\n");
        Settings* s = loaded();
        s->lineEndChar = QStringLiteral("[」]");
        QVERIFY(s->SaveOptions().ok());
        const QByteArray bytes = dir.read("tavrin.ini");
        QVERIFY(bytes.startsWith(Bom));
        QVERIFY(!bytes.contains('\r'));
        // The foreign text stays readable UTF-8; it must not be turned into \x escapes while it is
        // carried over.
        QVERIFY(bytes.contains(QStringLiteral("foreign=日本語\n").toUtf8()));
        QVERIFY(bytes.contains(QStringLiteral("lineEndChar=[」]\n").toUtf8()));
    }

    // Keys the compare program stores too are written only when they were
    // changed here: pressing OK without a change keeps what the compare
    // program stored since this program read the file.
    void optionsWriterLeavesSharedKeysItDidNotChange()
    {
        TestAppDir dir;
        Settings* s = loaded();
        // The premise of the test: the value loaded is true, so the false written below can only
        // come from the other program.
        QVERIFY(s->whitespace);
        // Plays the other program, storing three shared keys after this one has loaded its
        // settings.
        writeIni(dir, "tavrin.ini",
            {{"whitespace", false}, {"sameline", false}, {"color/diffinsertcolor", "#010101"}});
        // Changed on both sides. The value changed here wins, while whitespace and sameline,
        // untouched here, keep what the file holds.
        s->color_diffinsertcolor = QColor("#020202");
        QVERIFY(s->SaveOptions().ok());
        QScopedPointer<QSettings> ini(openIni(dir));
        QCOMPARE(ini->value("whitespace").toBool(), false);
        QCOMPARE(ini->value("sameline").toBool(), false);
        QCOMPARE(ini->value("color/diffinsertcolor").toString(), QString("#020202"));
        // tabcolm was not changed either, but it is not a shared key, so it is written all the
        // same.
        QVERIFY(ini->contains("tabcolm"));
    }

    // The writer works on the file as it is now: keys another program wrote
    // since this one started survive.
    void writerKeepsKeysWrittenMeanwhile()
    {
        TestAppDir dir;
        Settings* s = loaded();
        // Written after loading, so the record knows nothing of these values. A writer that put
        // back its own picture of the file would lose them.
        writeIni(dir, "tavrin.ini", {{"mekkelsize", QSize(900, 600)}, {"color/diffbackcolor", "#010101"}});
        s->tabcolm = 3;
        // Two writers in a row, so the second also has to work on what the first left behind.
        QVERIFY(s->SaveSort().ok());
        QVERIFY(s->SaveFont().ok());
        QScopedPointer<QSettings> ini(openIni(dir));
        QCOMPARE(ini->value("mekkelsize").toSize(), QSize(900, 600));
        QCOMPARE(ini->value("color/diffbackcolor").toString(), QString("#010101"));
    }

    void firstWriteOfTheDayMakesABackup()
    {
        TestAppDir dir;
        dir.write("tavrin.ini", "tabcolm=5\n");
        QFile f(dir.path() + "tavrin.ini");
        QVERIFY(f.open(QIODevice::ReadWrite));
        // An old modification time makes the next save the first of the day. setFileTime needs an
        // open file, hence the open and close around it.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        f.close();
        Settings* s = loaded();
        QVERIFY(s->SaveOptions().ok());
        // The backup holds the content from before the save.
        QCOMPARE(dir.read("tavrin.ini.bak1"), QByteArray("tabcolm=5\n"));
        // The file now carries today's time, so a second save makes no further backup and .bak2
        // must not appear.
        QVERIFY(s->SaveOptions().ok());
        QVERIFY(!QFileInfo::exists(dir.path() + "tavrin.ini.bak2"));
    }

    void sessionWritesUserScripts()
    {
        TestAppDir dir;
        dir.write("userscript.ini", "[scriptFile]\r\nuserScriptAct01=/s/a.js\r\n"
                                    "[shortcuts]\r\ncopyAct=Ctrl+C\r\nuserScriptAct01=Ctrl+1\r\n"
                                    "[shortnames]\r\ncopyAct=コピー\r\n");
        Settings* s = loaded();
        // Index 1 is slot 2, stored as userScriptAct02. Slot 1 comes from the file and has to be
        // written back unchanged.
        s->scriptFile[1] = "/s/b.js";
        // The first list pairs action names with shortcuts and the second with display names. Here
        // the second is empty.
        QVERIFY(s->SaveSession({{"copyAct", "Ctrl+Shift+C"}, {"pasteAct", "Ctrl+V"}}, {}).ok());

        const QByteArray bytes = dir.read("userscript.ini");
        QVERIFY(bytes.startsWith(Bom));
        QVERIFY(!bytes.contains('\r'));
        QScopedPointer<QSettings> ini(openIni(dir, "userscript.ini"));
        QCOMPARE(ini->value("scriptFile/userScriptAct01").toString(), QString("/s/a.js"));
        QCOMPARE(ini->value("scriptFile/userScriptAct02").toString(), QString("/s/b.js"));
        // All 20 slots are written. An unused one gets an empty value and not the "not define"
        // marker used in memory.
        QVERIFY(ini->contains("scriptFile/userScriptAct20"));
        QCOMPARE(ini->value("scriptFile/userScriptAct20").toString(), QString());
        QCOMPARE(ini->value("shortcuts/copyAct").toString(), QString("Ctrl+Shift+C"));
        // Only keys already in the file are updated. userScriptAct01 is there but not in the list,
        // so it becomes empty; pasteAct is in the list but not in the file, so it is not added.
        QCOMPARE(ini->value("shortcuts/userScriptAct01").toString(), QString());
        QVERIFY(!ini->contains("shortcuts/pasteAct"));
        QCOMPARE(ini->value("shortnames/copyAct").toString(), QString());
        ini.reset();

        s->Load();
        QCOMPARE(s->scriptFile[1], QString("/s/b.js"));
        // The empty value written for slot 3 turns back into the marker when it is read.
        QCOMPARE(s->scriptFile[2], Settings::NotDefined);
    }

    void sessionAddsNoKeyGroups()
    {
        TestAppDir dir;
        Settings* s = loaded();
        QVERIFY(s->SaveSession({{"copyAct", "Ctrl+C"}}, {{"copyAct", "コピー"}}).ok());
        const QStringList keys = allKeys(dir, "userscript.ini");
        // The 20 script slots and nothing else: without shortcut or name groups in the file, the
        // values passed in create none.
        QCOMPARE(keys.size(), 20);
        for (const QString& key : keys)
            QVERIFY2(key.startsWith("scriptFile/"), qPrintable(key));
    }

    void sessionWritesTheKeywordHistory()
    {
        TestAppDir dir;
        Settings* s = loaded();
        s->keywordHistory->Add("needle", true, false, false, 0);
        QVERIFY(s->SaveSession({}, {}).ok());
        s->Load();
        QCOMPARE(s->keywordHistory->KeywordList(), QStringList{"needle"});
    }

    // A settings file of exactly the bound is read; one byte more is refused.
    void iniFileBound_data()
    {
        // The sizes are written out instead of taken from IniFile::SizeLimit, so a change of the
        // constant makes this test fail.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("1,048,576 bytes") << qint64(1048576) << true;
        QTest::newRow("1,048,577 bytes") << qint64(1048577) << false;
    }

    void iniFileBound()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        TestAppDir dir;
        QByteArray text = "[General]\ntabcolm=6\n[zz]\n";
        const QByteArray filler = "; filler line\n";
        // Fills up with comment lines of 14 bytes and stops while 1 to 14 bytes are still missing,
        // so the count in the line below cannot become negative.
        while (text.size() + filler.size() < size)
            text += filler;
        // Makes up the exact rest, one byte of it for the line end. For 1,048,576 bytes the loop
        // leaves 7, so six semicolons and the line end follow.
        text += QByteArray(int(size - text.size() - 1), ';') + "\n";
        QCOMPARE(qint64(text.size()), size);
        dir.write("tavrin.ini", text);
        Settings* s = loaded();
        QCOMPARE(s->refusedFiles.isEmpty(), read);
        QCOMPARE(s->tabcolm, read ? 6 : 4);
        if (!read)
            QVERIFY2(s->refusedFiles.first().contains(QStringLiteral("1 MB")), qPrintable(s->refusedFiles.first()));
    }

    // A window closing under a file size limit (ulimit -f): the writes that
    // the system cuts short leave their files as they were, the next start
    // still has its languages, and the message names each file and why.
    void sessionCutShortKeepsTheFiles()
    {
        TestAppDir dir;
        const QByteArray settings = "[General]\ntabcolm=6\n[langlist]\nC++=cpp/h\n";
        const QByteArray history = "[FileHistory]\n000=/data/a.txt\n";
        dir.write("tavrin.ini", settings);
        dir.write("filehistory.ini", history);
        Settings* s = loaded();
        // 100 entries in each list push both files past the 1024 bytes allowed below, so that each
        // write is cut short.
        for (int i = 0; i < 100; ++i) {
            s->history << QString("keyword %1").arg(i);
            s->FileHistory << QString("/data/file%1.txt").arg(i);
        }
        IniWriteResult saved;
        {
            // The braces end the life of the limit object before the results are checked, so the
            // limit is there for the save alone.
            FileSizeLimit limit(1024);
            QVERIFY(limit.active());
            saved = s->SaveSession({}, {});
        }
        QVERIFY(!saved.ok());
        QCOMPARE(dir.read("tavrin.ini"), settings);
        QCOMPARE(dir.read("filehistory.ini"), history);
        // One message has to cover all failed files: the first failure must not hide the second.
        const QString message = saved.message();
        QVERIFY2(message.contains(dir.path() + "tavrin.ini"), qPrintable(message));
        QVERIFY2(message.contains(dir.path() + "filehistory.ini"), qPrintable(message));
        // EFBIG is the error a write past the file size limit reports. The reason is compared
        // through describeError, so the test does not depend on the wording.
        QVERIFY2(message.contains(StagedFile::describeError(EFBIG)), qPrintable(message));
        // Loads from the disk again, so the 100 entries added in memory are gone and only what the
        // files kept is left.
        s = loaded();
        QCOMPARE(s->langlistNames, QStringList{"C++"});
        QCOMPARE(s->tabcolm, 6);
        QCOMPARE(s->FileHistory, QStringList{"/data/a.txt"});
    }

    void failedWritesAreReported_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("options") << "options";
        QTest::newRow("font") << "font";
        QTest::newRow("session") << "session";
    }

    // The program folder is gone from under the program (its parent is a
    // regular file): every writer says so, and the record keeps its values.
    void failedWritesAreReported()
    {
        QFETCH(QString, writer);
        TestAppDir dir;
        dir.write("plain", "a file, not a folder");
        const QString folder = dir.path() + "plain/app";
        // Moves the program folder below a regular file, where nothing can be created, whatever
        // the user's rights. This has to come after the TestAppDir and before loaded().
        qputenv("TAVRIN_APPDIR", folder.toUtf8());
        Settings* s = loaded();
        s->tabcolm = 9;
        const IniWriteResult r = writer == "options" ? s->SaveOptions()
            : writer == "font"                       ? s->SaveFont()
                                                     : s->SaveSession({}, {});
        QVERIFY(!r.ok());
        // Only the start of the path is checked, because the writers do not all begin with the
        // same file.
        QVERIFY(r.path.startsWith(folder));
        QVERIFY(!r.message().isEmpty());
        // A failed save must not undo the change in memory, so that the user can try again.
        QCOMPARE(s->tabcolm, 9);
        // The writer must not remove the file in its way to make room for a folder.
        QVERIFY(QFileInfo(dir.path() + "plain").isFile());
    }
};

// QTEST_MAIN provides the application object, which the font tests need.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"

/*
 * Takes the CompareSettings singleton through load, change, save and reload, and checks both the
 * values in memory and the bytes left in "tavrin.ini". A test typically makes a TestAppDir, writes
 * INI text into it and calls Load(), which reads from that folder, so the directory object has to
 * exist before Load() and outlive the last read. The singleton lives on between tests; its fields
 * are therefore reset before each one, and several tests reset it again before a reload so that
 * old memory cannot pass for stored data. Where both programs share keys, the editor's Settings
 * record is loaded beside it.
 */
#include "compare/comparesettings.h"
#include "compare/comparewindowframe.h"
#include "common/files.h"
#include "common/markprobe.h"
#include "common/scratchplaces.h"
#include "common/testenv.h"
#include "core/settings/backups.h"
#include "core/settings/settings.h"
#include "core/syntax/highlightsettings.h"
#include "core/text/loading.h"
#include "core/text/detectionsettings.h"

#include <QComboBox>
#include <QSettings>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once for each row, with init() before each
// run.
class TestCompareSettings : public QObject
{
    Q_OBJECT

private slots:
    // The editor's Settings singleton is not reset here, so a test that uses it has to call its
    // Load() first.
    void init() { CompareSettings::Instance()->SetDefaults(); }

    void defaultsDifferFromTheEditor()
    {
        // No "tavrin.ini" is written in this test, so the values checked below are the defaults
        // that remain after a Load() without stored keys.
        TestAppDir dir;
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        QCOMPARE(s->whitespace, false);
        // One backup rule with the editor: backups beside the file.
        QCOMPARE(s->backuppath, QString());
        // The panes show text as the editor does (the editor's default font).
        QCOMPARE(s->font_text.family(), QString("Ricty Diminished"));
        QCOMPARE(s->font_inp.family(), QString("Tahoma"));
        QCOMPARE(s->font_inp.pointSize(), 9);
        QCOMPARE(s->mekkelsize, QSize(980, 500));
        QCOMPARE(s->color_diffdeletecolor, QColor("#722738"));
    }

    void windowSize_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QSize>("size");
        // Each side is judged by itself. 500 x 300 fails on both sides and becomes 980 x 500,
        // while 1200 x 300 keeps its width and only the height is replaced, giving 1200 x 500.
        QTest::newRow("too small") << QByteArray("@Size(500 300)") << QSize(980, 500);
        QTest::newRow("just large enough") << QByteArray("@Size(601 401)") << QSize(601, 401);
        QTest::newRow("one side small") << QByteArray("@Size(1200 300)") << QSize(1200, 500);
    }

    void windowSize()
    {
        QFETCH(QByteArray, stored);
        TestAppDir dir;
        // The row supplies the size in the notation QSettings uses for a QSize, so the test covers
        // the parsing as well as the limits.
        dir.write("tavrin.ini", "[General]\nmekkelsize=" + stored + "\n");
        CompareSettings::Instance()->Load();
        QTEST(CompareSettings::Instance()->mekkelsize, "size");
    }

    void tabWidthBelowOneIsRaised()
    {
        TestAppDir dir;
        // Zero is the nearest value below the lower bound; it is raised to 1 and not replaced by
        // the default width of 4.
        dir.write("tavrin.ini", "[General]\ntabcolm=0\n");
        CompareSettings::Instance()->Load();
        QCOMPARE(CompareSettings::Instance()->tabcolm, 1);
    }

    void saveWritesOnlyItsOwnKeys()
    {
        TestAppDir dir;
        // The file starts with a value for keys of both kinds: whitespace and diffbackcolor, which
        // this program may write, and backuppath, tabcolm, backcolor and text_family, which belong
        // to the editor.
        dir.write("tavrin.ini",
            "[General]\nwhitespace=true\nbackuppath=old\ntabcolm=8\n\n[color]\ndiffbackcolor=#010203\n"
            "backcolor=#123456\n\n[font]\ntext_family=Ricty Diminished\n");
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        // Six fields change in memory, but only whitespace, color_diffbackcolor and mekkelsize may
        // reach the file. The other three are changed on purpose, to show that Save() leaves the
        // editor's keys alone even when this record differs from them.
        s->whitespace = false;
        s->backuppath = "changed in memory";
        s->tabcolm = 2;
        s->color_backcolor = QColor("#ffffff");
        s->color_diffbackcolor = QColor("#aabbcc");
        s->mekkelsize = QSize(1000, 800);
        QVERIFY(s->Save().ok());

        const QByteArray bytes = dir.read("tavrin.ini");
        // The input had no byte order mark, so the one found here was added by Save(). The raw
        // bytes are checked because QSettings would hide both the mark and the kind of line break.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!bytes.contains("\r\n"));
        QSettings ini(dir.path() + "tavrin.ini", QSettings::IniFormat);
        // The codec has to be set before the first value is read, since QSettings would otherwise
        // not decode the file as UTF-8.
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.value("whitespace").toBool(), false);
        QCOMPARE(ini.value("color/diffbackcolor").toString(), QString("#aabbcc"));
        QCOMPARE(ini.value("mekkelsize").toSize(), QSize(1000, 800));
        // The editor's keys keep what the file holds.
        QCOMPARE(ini.value("backuppath").toString(), QString("old"));
        QCOMPARE(ini.value("tabcolm").toInt(), 8);
        QCOMPARE(ini.value("color/backcolor").toString(), QString("#123456"));
        QCOMPARE(ini.value("font/text_family").toString(), QString("Ricty Diminished"));
        // This key was neither in the file nor changed, so it may be absent or hold true; a stored
        // false would be wrong.
        QVERIFY(!ini.contains("sameline") || ini.value("sameline").toBool());
        // The "tab" key was not in the file either, and the save must not add it.
        QVERIFY(!ini.contains("tab"));
    }

    // A settings file that holds a character outside the Basic Multilingual
    // Plane (a language the user added by hand) loads, and this program's
    // write keeps it with the rest.
    void settingsHoldingAnEmojiAreSaved()
    {
        TestAppDir dir;
        // The file begins with a UTF-8 byte order mark, so loading also has to cope with the mark
        // that this program's own save writes.
        dir.write("tavrin.ini", "\xEF\xBB\xBF[General]\ntabcolm=6\n\n[langlist]\nEmoji=😀txt\n");
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        QCOMPARE(s->langlistValues, QStringList{QString::fromUtf8("😀txt")});
        s->mekkelsize = QSize(900, 700);
        const IniWriteResult saved = s->Save();
        QVERIFY2(saved.ok(), qPrintable(saved.message()));
        // The search is on raw bytes with a line break on both sides, so an escaped form of the
        // character or extra text on the line would fail, even if it decoded to the same value.
        QVERIFY(dir.read("tavrin.ini").contains("\nEmoji=😀txt\n"));

        // Without this reset the checks below could pass on what memory still held, without the
        // file being read.
        s->SetDefaults();
        s->Load();
        QCOMPARE(s->mekkelsize, QSize(900, 700));
        QCOMPARE(s->tabcolm, 6);
        QCOMPARE(s->langlistValues, QStringList{QString::fromUtf8("😀txt")});
    }

    // Language names written by hand in UTF-8 read as written, and mekkel's
    // save keeps them so in the file.
    void languageNamesAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("日本語") << QString::fromUtf8("日本語") << QByteArray("日本語=sfx");
        QTest::newRow("😀Emoji") << QString::fromUtf8("😀Emoji") << QByteArray("😀Emoji=sfx");
        // The name goes into the file unescaped, and the save may change its form: each plus sign
        // becomes %2B and a space becomes %20, while the Japanese characters stay as plain UTF-8.
        // Both forms have to load as the same name.
        QTest::newRow("mixed ASCII") << QString::fromUtf8("C++ソース") << QByteArray("C%2B%2Bソース=sfx");
        QTest::newRow("a space") << QString("My Lang") << QByteArray("My%20Lang=sfx");
    }

    void languageNamesAsWritten()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, stored);
        TestAppDir dir;
        // The name is written raw here; the "stored" column is what the file must hold after the
        // save, not what it holds now.
        dir.write("tavrin.ini", "\xEF\xBB\xBF[General]\ntabcolm=6\n\n[langlist]\n" + name.toUtf8() + "=sfx\n");
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        QCOMPARE(s->langlistNames, QStringList{name});
        s->mekkelsize = QSize(910, 700);
        const IniWriteResult saved = s->Save();
        QVERIFY2(saved.ok(), qPrintable(saved.message()));
        // The second read gives the failure message the whole file, which shows how the name was
        // really written.
        QVERIFY2(dir.read("tavrin.ini").contains("\n" + stored + "\n"), dir.read("tavrin.ini").constData());
        s->SetDefaults();
        s->Load();
        QCOMPARE(s->langlistNames, QStringList{name});
        QCOMPARE(s->langlistValues, QStringList{"sfx"});
    }

    // mekkel's write of "tavrin.ini" saves wherever the program folder can
    // take it, whatever TMPDIR and the runtime folder are.
    void savedWhateverTmpdirIs_data()
    {
        // The condition travels as an int, so the enum needs no metatype declaration; the test
        // casts it back.
        QTest::addColumn<int>("condition");
        for (const ScratchRow& row : scratchRows())
            QTest::newRow(row.name) << int(row.condition);
    }

    void savedWhateverTmpdirIs()
    {
        QFETCH(int, condition);
        TestAppDir dir;
        dir.write("tavrin.ini", "[General]\ntabcolm=6\n");
        // The lambda reports by number: 0 for success, 1 when the save failed, 2 when the reloaded
        // values are wrong. QVERIFY cannot be used inside it, because on failure that macro
        // returns without a value.
        const int code = underScratchCondition(ScratchCondition(condition), dir.path(), [] {
            CompareSettings* s = CompareSettings::Instance();
            s->Load();
            s->mekkelsize = QSize(930, 700);
            const IniWriteResult saved = s->Save();
            if (!saved.ok()) {
                std::fprintf(stderr, "%s\n", saved.message().toUtf8().constData());
                return 1;
            }
            s->SetDefaults();
            s->Load();
            // Both values are needed: 930 x 700 shows that the new size was stored, and 6 that the
            // key already in the file survived the write.
            return s->mekkelsize == QSize(930, 700) && s->tabcolm == 6 ? 0 : 2;
        });
        // This has to come before the comparison with 0, so that a system which cannot set up the
        // condition skips the row instead of failing it.
        if (code == ScratchUnavailable)
            QSKIP("a small full file system needs a tmpfs mounted in a mount namespace, which this system refuses");
        QCOMPARE(code, 0);
    }

    // A "tavrin.ini" the user made read-only stays as it is, its backups
    // too; closing mekkel says so once a session.
    void readOnlyFileIsLeftAsItIs()
    {
        TestAppDir dir;
        const QByteArray before("[General]\ntabcolm=6\n");
        dir.write("tavrin.ini", before);
        const QString path = dir.path() + "tavrin.ini";
        {
            // The time is set back three days so that even a rewrite with the same bytes would
            // show as a newer time. The inner scope closes the file before its permissions are
            // changed, and the time has to be set first, while the file can still be opened for
            // writing.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        }
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The time is read back from the disk and not computed, because a file system may store it
        // with less precision than was asked for.
        const QDateTime modified = QFileInfo(path).lastModified();
        CompareSettings::Instance()->Load();
        PromptRecorder prompts;
        QWidget window;
        window.resize(820, 600);
        QVERIFY(CompareWindowFrame::close(&window, nullptr));
        // The second close must succeed as the first did but add no message, which is why one
        // message is expected below.
        QVERIFY(CompareWindowFrame::close(&window, nullptr));
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Information);
        QVERIFY2(prompts.messages[0].text.contains(path), qPrintable(prompts.messages[0].text));
        QCOMPARE(dir.read("tavrin.ini"), before);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        // The pattern also matches hidden entries and names with something after "tavrin.ini", so
        // a backup or a leftover temporary file of that name would be noticed.
        QCOMPARE(QDir(dir.path()).entryList({"tavrin.ini*"}, QDir::AllEntries | QDir::Hidden), QStringList{"tavrin.ini"});

        // A writable file still saves.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(CompareWindowFrame::close(&window, nullptr));
        CompareSettings::Instance()->SetDefaults();
        CompareSettings::Instance()->Load();
        QCOMPARE(CompareSettings::Instance()->mekkelsize, QSize(820, 600));
    }

    // Keys both programs store: the write of one program with an unchanged
    // value must not undo what the other program stored meanwhile.
    void sharedKeysAreWrittenOnlyWhenChangedHere_data()
    {
        QTest::addColumn<QString>("writer");  // the program that writes last
        QTest::addColumn<bool>("changedByWriter");
        QTest::newRow("the editor's OK without a change") << "tavrin" << false;
        QTest::newRow("the editor's user changed the key") << "tavrin" << true;
        QTest::newRow("the compare program closes without a change") << "mekkel" << false;
        QTest::newRow("the compare program's user changed the key") << "mekkel" << true;
    }

    void sharedKeysAreWrittenOnlyWhenChangedHere()
    {
        QFETCH(QString, writer);
        QFETCH(bool, changedByWriter);
        TestAppDir dir;
        dir.write("tavrin.ini", "[General]\nwhitespace=true\n[color]\ndiffbackcolor=#010203\n");
        Settings* editor = Settings::Instance();
        CompareSettings* compare = CompareSettings::Instance();
        // Both records load before either one saves. The last writer therefore still holds true
        // and #010203 from the start, although the file has moved on by the time it writes.
        editor->Load();
        compare->Load();

        // The other program changes both keys and stores them first.
        if (writer == "tavrin") {
            compare->whitespace = false;
            compare->color_diffbackcolor = QColor("#aabbcc");
            QVERIFY(compare->Save().ok());
        } else {
            editor->whitespace = false;
            editor->color_diffbackcolor = QColor("#aabbcc");
            QVERIFY(editor->SaveOptions().ok());
        }
        // The last writer: its user changed the colour or nothing.
        QColor& writerColour = writer == "tavrin" ? editor->color_diffbackcolor : compare->color_diffbackcolor;
        // Only the colour is ever changed by the last writer. Its whitespace stays at the old true
        // in all four rows, so the false stored by the other program has to survive each time.
        if (changedByWriter)
            writerColour = QColor("#445566");
        QVERIFY((writer == "tavrin" ? editor->SaveOptions() : compare->Save()).ok());

        QSettings ini(dir.path() + "tavrin.ini", QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.value("whitespace").toBool(), false);
        // An unchanged #010203 in the last writer's memory must not replace the #aabbcc in the
        // file, while a change to #445566 wins over it.
        QCOMPARE(ini.value("color/diffbackcolor").toString(), QString(changedByWriter ? "#445566" : "#aabbcc"));
        // The next start of either program reads what was stored last.
        compare->Load();
        QCOMPARE(compare->whitespace, false);
        editor->Load();
        QCOMPARE(editor->whitespace, false);
    }

    // After its own write, a program writes a key again only on a new
    // change: what the other program stores after that stays.
    void sharedKeyWrittenOnceIsNotWrittenAgainUnchanged()
    {
        TestAppDir dir;
        CompareSettings* compare = CompareSettings::Instance();
        Settings* editor = Settings::Instance();
        compare->Load();
        editor->Load();
        // The default is false and no file was written, so true is a real change and the first
        // save has to store it.
        compare->whitespace = true;
        QVERIFY(compare->Save().ok());
        editor->whitespace = false;
        QVERIFY(editor->SaveOptions().ok());
        // The compare record still holds true here, but it has not changed since its own save, so
        // this write must leave the editor's false in place.
        QVERIFY(compare->Save().ok());
        QSettings ini(dir.path() + "tavrin.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("whitespace").toBool(), false);
    }

    void colourThatNamesNoColourGivesTheDefault()
    {
        TestAppDir dir;
        // One bad and one good colour share a section, to show that the bad one does not stop the
        // other from being read. The good one is given by name, so names are accepted as well as
        // hex values.
        dir.write("tavrin.ini", "[color]\nforecolor=notacolour\nbackcolor=red\n");
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        QCOMPARE(s->color_forecolor, QColor("#ffffff"));
        QCOMPARE(s->color_backcolor, QColor(Qt::red));
        // One entry is expected, for the bad colour only. It has to give both the key and the
        // refused text, so that the user can find the line.
        QCOMPARE(s->refusedFiles.size(), 1);
        QVERIFY2(s->refusedFiles.first().contains("color/forecolor"), qPrintable(s->refusedFiles.first()));
        QVERIFY2(s->refusedFiles.first().contains("notacolour"), qPrintable(s->refusedFiles.first()));
    }

    void sharedServicesReadThisRecord()
    {
        TestAppDir dir;
        dir.write("tavrin.ini", "[General]\nbackuppath=bk\nbackno=false\ncodechksize=100\n\n[color]\n"
                                "commentcolor=#102030\n\n[langlist]\ncpp=cpp/h\n");
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        // Install() makes this record the source that BackupSettings and HighlightSettings answer
        // from; Load() alone fills the record.
        s->Install();
        QCOMPARE(BackupSettings::current().subfolder, QString("bk"));
        QCOMPARE(BackupSettings::current().numbered, false);
        QCOMPARE(s->detection().codechksize, 100);
        QCOMPARE(HighlightSettings::Current().commentcolor, QColor("#102030"));
        QCOMPARE(HighlightSettings::Current().langlistNames, QStringList{"cpp"});
        // The sources are global, so they are detached again before later tests run.
        BackupSettings::SetSource(nullptr);
        HighlightSettings::SetSource(nullptr);
    }

    void keywordHistoryFillsTheComboBox()
    {
        TestAppDir dir;
        // A stored value is three option digits followed by the keyword. Entry 002 has the digits
        // but no keyword and is left out, so three entries give two items in the box.
        dir.write("keywordhistory.ini", "[keyword]\n001=000first\n002=100\n003=010third\n");
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        QComboBox box;
        s->keywordHistory->FillComboBox(&box);
        QCOMPARE(box.count(), 2);
        QCOMPARE(box.itemText(0), QString("first"));
        QCOMPARE(box.itemText(1), QString("third"));
    }

    // Keywords searched here are stored at the close, beside those an
    // editor stored after this program read the file; before, mekkel never
    // wrote its keyword history.
    void keywordsSearchedHereAreKeptAtClose()
    {
        TestAppDir dir;
        dir.write("keywordhistory.ini", "[keyword]\n001=100old\n");
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        // A second history on the same folder plays the editor. It saves "kw1" after this program
        // has read the file, so the record under test does not know that keyword.
        KeywordHistory editor(100, dir.path());
        editor.Load();
        editor.Add("kw1", true, false, false, 0);
        QVERIFY(editor.SaveMerged().ok());

        s->keywordHistory->Add("mkword", false, true, false, 0);
        QVERIFY(s->SaveAtClose().ok());
        KeywordHistory stored(100, dir.path());
        stored.Load();
        // The keyword added here comes first, then the one both had read, and the editor's "kw1"
        // is merged in at the end. The extra parentheses keep the commas in the braces from
        // splitting the macro's arguments.
        QCOMPARE(stored.KeywordList(), (QStringList{"mkword", "old", "kw1"}));
        KeywordHistoryEntry entry;
        // Find() returns the position, 0 for the newest, and fills the entry; the word flag passed
        // to Add() as true has to come back from the file.
        QVERIFY(stored.Find("mkword", entry) == 0);
        QVERIFY(entry.word);
    }

    // The keyword field's font, stored as the default text font, gives the
    // backtick (a mark to that font) its own room.
    void storedFontsGiveABacktickItsRoom()
    {
        TestAppDir dir;
        dir.write("tavrin.ini", "[General]\nfont/inp_family=Ricty Diminished\n");
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        const QString text = QStringLiteral("a`b");
        // Room above zero is checked first, since two widths of zero would also compare equal.
        // Index 0 is the letter and index 1 the backtick.
        QVERIFY(laidOutRoom(text, 0, s->font_inp) > 0);
        QCOMPARE(laidOutRoom(text, 1, s->font_inp), laidOutRoom(text, 0, s->font_inp));
    }

    void boundedValuesAreTheEditors_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("bound");
        const QString size = QStringLiteral("maxFileSize");
        // These rows put maxFileSize between 1 and 1024, with 50 when the key is absent. A value
        // that is present but not a number ends at the lower bound, not at the default.
        QTest::newRow("absent") << QByteArray() << size << 50;
        QTest::newRow("three") << QByteArray("maxFileSize=3\n") << size << 3;
        // Before, mekkel took 0 as it stood and refused every file.
        QTest::newRow("zero") << QByteArray("maxFileSize=0\n") << size << 1;
        QTest::newRow("letters") << QByteArray("maxFileSize=many\n") << size << 1;
        QTest::newRow("negative") << QByteArray("maxFileSize=-5\n") << size << 1;
        QTest::newRow("huge") << QByteArray("maxFileSize=99999\n") << size << 1024;
        // Before, mekkel raised only a tab width below 1 and took the
        // others as they stood.
        QTest::newRow("tab width huge") << QByteArray("tabcolm=99999\n") << "tabcolm" << 256;
        QTest::newRow("tab width negative") << QByteArray("tabcolm=-3\n") << "tabcolm" << 1;
        QTest::newRow("cursor width zero") << QByteArray("cursorPix=0\n") << "cursorPix" << 1;
        QTest::newRow("cursor width huge") << QByteArray("cursorPix=500\n") << "cursorPix" << 64;
        QTest::newRow("cursor width kept") << QByteArray("cursorPix=3\n") << "cursorPix" << 3;
        QTest::newRow("detection size letters") << QByteArray("codechksize=many\n") << "codechksize" << 1;
        QTest::newRow("detection size huge")
            << QByteArray("codechksize=999999999\n") << "codechksize" << 64 * 1024 * 1024;
        QTest::newRow("detection size kept") << QByteArray("codechksize=4096\n") << "codechksize" << 4096;
    }

    // The compare program bounds the editor's values by the editor's own
    // rules, so one stored value never means two things.
    void boundedValuesAreTheEditors()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, key);
        QFETCH(int, bound);
        // The lambda is generic because the two records are different types that share these field
        // names. Its return type is deduced, so the four fields must have the same type. A key it
        // does not know falls through to maxFileSize, so a new key in the table needs a branch
        // here.
        auto valueOf = [&key](const auto* record) {
            if (key == "tabcolm")
                return record->tabcolm;
            if (key == "cursorPix")
                return record->cursorPix;
            if (key == "codechksize")
                return record->codechksize;
            return record->maxFileSize;
        };
        TestAppDir dir;
        dir.write("tavrin.ini", "[General]\n" + ini);
        Settings::Instance()->Load();
        QCOMPARE(valueOf(Settings::Instance()), bound);
        CompareSettings* s = CompareSettings::Instance();
        s->Load();
        QCOMPARE(valueOf(s), bound);
        // This holds in every row, also those about other keys: both programs must arrive at the
        // same limit for a file's size.
        QCOMPARE(s->FileSizeLimit(), Loading::SizeLimit(Settings::Instance()->maxFileSize));
    }

    void settingsFilesThatAreNoRegularFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("settings") << "tavrin.ini";
        QTest::newRow("keyword history") << "keywordhistory.ini";
    }

    // Before, a FIFO in place of either file blocked the start for good, and
    // one in place of "tavrin.ini" blocked the close as well.
    void settingsFilesThatAreNoRegularFilesAreRefused()
    {
        QFETCH(QString, name);
        TestAppDir dir;
        const QString path = dir.path() + name;
        // Opening a FIFO for reading normally waits until someone opens it for writing, so a plain
        // open would hang here. Mode 0600 lets the owner read and write, so a refusal comes from
        // the kind of file and not from its permissions.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        CompareSettings* s = CompareSettings::Instance();
        // The 9 is a stale value that Load() has to replace with the default 4 even though there
        // is no settings file it can read.
        s->tabcolm = 9;
        s->Load();
        QCOMPARE(s->tabcolm, 4);
        QCOMPARE(s->refusedFiles.size(), 1);
        QVERIFY2(s->refusedFiles.first().contains(path), qPrintable(s->refusedFiles.first()));
        const IniWriteResult saved = s->Save();
        // Save() writes "tavrin.ini" and not the keyword history, so it fails only in the row
        // where the FIFO stands in that file's place.
        QCOMPARE(saved.ok(), name != "tavrin.ini");
        if (!saved.ok())
            QVERIFY(saved.message().contains(path));
    }
};

// The macro creates a QApplication, which the tests with a QWidget and a QComboBox need.
QTEST_MAIN(TestCompareSettings)
#include "tst_comparesettings.moc"

/*
 * Runs CmdConfig against key files written into a test folder and compares what it takes from them
 * with what it refuses. Load() reads "tavrin.key" and then "userscript.ini" from that folder, and
 * its error lines and shortcut table are compared with the values of each row. Further tests call
 * CheckShortcut() and AddShortcut() directly, which share the table's set of used keys, so the
 * order of the calls decides which command gets a key. The rest covers files that must be refused,
 * the size bound, the short names, the actions, and the key file shipped with the program.
 */
#include "core/settings/cmdconfig.h"
#include "core/settings/inifile.h"
#include "common/testenv.h"

#include <QAction>
#include <QFile>
#include <QSet>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Opens the error list once, even when both files have errors; a load without errors returns an
// empty list, without this line.
const QString header = QString::fromUtf8("ショートカットキーエラー");
// Closes the lines that belong to "tavrin.key"; the lines of "userscript.ini" are closed by the
// next constant, so a user can tell which file to edit.
const QString checkKeyFile = QString::fromUtf8("tavrin.key を確認してください");
const QString checkScriptFile = QString::fromUtf8("userscript.ini を確認してください");

// One expected error line. The key stands as the file spells it, not in the stored spelling: for
// "bAct=ctrl+s" the line holds "ctrl+s", though the table would store "Ctrl+S".
QString line(const QString& command, const QString& key, const char* message)
{
    return command + " " + key + " " + QString::fromUtf8(message);
}

// "command=key" for every shortcut of the table, sorted.
QStringList shortcutList(const CmdConfig& table)
{
    QStringList out;
    const auto shortcuts = table.Shortcuts();
    for (auto it = shortcuts.cbegin(); it != shortcuts.cend(); ++it)
        out << it.key() + "=" + it.value();
    // Sorting makes the result independent of the order in which the table hands out its entries,
    // so the expected lists of the rows must be sorted by command as well.
    out.sort();
    return out;
}

// The commands the main window gives keys to.
const QStringList commandNames = {"newAct", "openAct", "closeAct", "saveAct", "allSaveAct", "findnextAct",
    "findprevAct", "findnextAct2", "findprevAct2", "replacebarAct", "replaceNextAct", "replaceOneAct",
    "replaceAllAct", "findbarAct", "copyAct", "cutAct", "pasteAct", "selectAllAct", "undoAct", "redoAct",
    "getwordAct", "inputwordAct", "boxselAct", "duplicateAct", "tabspcAct", "spctabAct", "cvtupperAct",
    "cvtlowerAct", "cvtzenAct", "cvthanAct", "prevtabAct", "nexttabAct", "lasttabAct", "firsttabAct", "linecutAct",
    "linecopyAct", "linepushAct", "stackpasteAct", "selectpastAct", "wkgrpSaveAct", "wkgrpLoadAct", "topAct",
    "endAct", "linetopAct", "lineendAct", "exec1Act", "exec2Act", "exec3Act", "keySiori1Act", "keySiori1JumpAct",
    "keySiori2Act", "keySiori2JumpAct", "keySiori3Act", "keySiori3JumpAct", "keySiori4Act", "keySiori4JumpAct",
    "keySiori5JumpAct", "sioriClrAct", "selsaveAct", "snippetsAct", "jumplineAct", "sortAct", "uniqAct",
    "ununiqAct", "onlyAct", "containAct", "notcontainAct", "stackbufclr", "alignAct", "byreturnAct",
    "byreturnAutoAct", "autoformatAct", "regexpselectAct", "pelquorAct", "slenwickAct", "autogrepAct",
    "extractionAct", "unextractionAct", "keymacroStartAct", "keymacroRepeatAct", "keymacroSaveAct",
    "keymacroLoadAct", "compareAct", "cppheaderjumpAct", "cppfuncjumpAct", "langSnippetsAct", "colsmodeAct",
    "backupDlgAct", "optionAct", "saveAsAct", "smallviewAct", "scriptAddAct", "scriptExecAct", "scriptDebugExecAct",
    "printAct", "previewAct", "expPdfAct", "printpropertyAct", "searchCaseAct", "searchWordAct", "searchRegexpAct",
    "fontSelectAct", "menuConvertAct", "menuJumpAct"};

}  // namespace

class TestCmdConfig : public QObject
{
    Q_OBJECT

private slots:
    // A null QByteArray means that the file is not made at all, while "\n" makes a file without
    // entries. The errors column is the full list in its order: header, the lines of one file, the
    // hint to that file, then the same for the other.
    void load_data()
    {
        QTest::addColumn<QByteArray>("keyFile");
        QTest::addColumn<QByteArray>("scriptFile");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("shortcuts");

        QTest::newRow("no files") << QByteArray() << QByteArray() << QStringList() << QStringList();
        QTest::newRow("empty files") << QByteArray("\n") << QByteArray("\n") << QStringList() << QStringList();
        QTest::newRow("accepted keys")
            << QByteArray("[shortcuts]\nsaveAct=Ctrl+S\nfindnextAct=F3\nfindprevAct=Shift+F3\n")
            << QByteArray() << QStringList()
            << QStringList{"findnextAct=F3", "findprevAct=Shift+F3", "saveAct=Ctrl+S"};
        // The table holds the portable spelling whatever case the file uses, so "ctrl+s" and
        // "SHIFT+f3" come out as "Ctrl+S" and "Shift+F3".
        QTest::newRow("key texts stored in one spelling")
            << QByteArray("[shortcuts]\nsaveAct=ctrl+s\nfindprevAct=SHIFT+f3\nopenAct=Ctrl+Shift+o\n")
            << QByteArray() << QStringList()
            << QStringList{"findprevAct=Shift+F3", "openAct=Ctrl+Shift+O", "saveAct=Ctrl+S"};
        // The order that counts is that of the command names, not of the lines: pasteAct stands
        // first in the file, yet copyAct sorts before it and gets Ctrl+C, and pasteAct is
        // reported.
        QTest::newRow("duplicate: the first key in order wins")
            << QByteArray("[shortcuts]\npasteAct=Ctrl+C\ncopyAct=Ctrl+C\n") << QByteArray()
            << QStringList{header, line("pasteAct", "Ctrl+C", "２重定義"), checkKeyFile}
            << QStringList{"copyAct=Ctrl+C"};
        QTest::newRow("duplicate in another letter case")
            << QByteArray("[shortcuts]\naAct=Ctrl+S\nbAct=ctrl+s\n") << QByteArray()
            << QStringList{header, line("bAct", "ctrl+s", "２重定義"), checkKeyFile} << QStringList{"aAct=Ctrl+S"};
        // Del and Delete are two names of one key, so comparing the raw texts would let both
        // commands have it; only the normalized spelling shows the clash.
        QTest::newRow("duplicate spelt Delete and Del")
            << QByteArray("[shortcuts]\naAct=Ctrl+Shift+Del\nbAct=Ctrl+Shift+Delete\n") << QByteArray()
            << QStringList{header, line("bAct", "Ctrl+Shift+Delete", "２重定義"), checkKeyFile}
            << QStringList{"aAct=Ctrl+Shift+Del"};
        // A reserved key is reported with the same words as a key used twice, although no other
        // command in the file has it.
        QTest::newRow("reserved Esc") << QByteArray("[shortcuts]\naAct=Esc\n") << QByteArray()
                                      << QStringList{header, line("aAct", "Esc", "２重定義"), checkKeyFile}
                                      << QStringList();
        QTest::newRow("reserved Ctrl+/") << QByteArray("[shortcuts]\naAct=Ctrl+/\n") << QByteArray()
                                         << QStringList{header, line("aAct", "Ctrl+/", "２重定義"), checkKeyFile}
                                         << QStringList();
        QTest::newRow("reserved spelt Escape") << QByteArray("[shortcuts]\naAct=Escape\n") << QByteArray()
                                               << QStringList{header, line("aAct", "Escape", "２重定義"), checkKeyFile}
                                               << QStringList();
        // Reserved keys are found in any spelling too: "ctrl+f4" and "ins" are refused, and both
        // error lines keep the lower case of the file.
        QTest::newRow("reserved in lower case")
            << QByteArray("[shortcuts]\naAct=ctrl+f4\nbAct=ins\n") << QByteArray()
            << QStringList{header, line("aAct", "ctrl+f4", "２重定義"), line("bAct", "ins", "２重定義"), checkKeyFile}
            << QStringList();
        QTest::newRow("reserved menu key Alt+E") << QByteArray("[shortcuts]\naAct=Alt+E\n") << QByteArray()
                                                 << QStringList{header, line("aAct", "Alt+E", "２重定義"), checkKeyFile}
                                                 << QStringList();
        // Any Alt combination with a function key is refused, with further modifiers or in lower
        // case as well. The rule also covers a plain Alt+F without a number, and Alt+F4 gets this
        // message rather than the one for a key already taken.
        QTest::newRow("Alt with function keys")
            << QByteArray("[shortcuts]\naAct=Alt+F5\nbAct=Ctrl+Alt+F2\ncAct=Alt+F\ndAct=Alt+F4\neAct=alt+f4\n")
            << QByteArray()
            << QStringList{header, line("aAct", "Alt+F5", "Alt+ファンクションキー定義"),
                   line("bAct", "Ctrl+Alt+F2", "Alt+ファンクションキー定義"),
                   line("cAct", "Alt+F", "Alt+ファンクションキー定義"),
                   line("dAct", "Alt+F4", "Alt+ファンクションキー定義"),
                   line("eAct", "alt+f4", "Alt+ファンクションキー定義"), checkKeyFile}
            << QStringList();
        QTest::newRow("Alt with a letter is a key") << QByteArray("[shortcuts]\naAct=Alt+N\n") << QByteArray()
                                                    << QStringList() << QStringList{"aAct=Alt+N"};
        // One unreadable part spoils the whole text: "Ctrl+S, Foo" is refused although its first
        // half is a key, and Ctrl+S alone is not stored in its place.
        QTest::newRow("not a key")
            << QByteArray("[shortcuts]\naAct=Ctrl+Foo\nbAct=Shft+S\ncAct=Ctrl+S, Foo\n") << QByteArray()
            << QStringList{header, line("aAct", "Ctrl+Foo", "タイプミス？"), line("bAct", "Shft+S", "タイプミス？"),
                   line("cAct", "Ctrl+S, Foo", "タイプミス？"), checkKeyFile}
            << QStringList();
        QTest::newRow("empty value adds and reports nothing")
            << QByteArray("[shortcuts]\naAct=\nbAct=Ctrl+B\n") << QByteArray() << QStringList()
            << QStringList{"bAct=Ctrl+B"};
        // QSettings reads an unquoted comma as a list separator, so this value arrives as two
        // items. They have to be joined again, or the command would lose the second key of its
        // sequence.
        QTest::newRow("two-key sequence written without quotes")
            << QByteArray("[shortcuts]\naAct=Ctrl+K, Ctrl+S\n") << QByteArray() << QStringList()
            << QStringList{"aAct=Ctrl+K, Ctrl+S"};
        // Both files share one set of used keys and "tavrin.key" is read first, so its command
        // keeps Ctrl+S and the script's entry is the one reported, with the hint to
        // "userscript.ini".
        QTest::newRow("key used again in userscript.ini")
            << QByteArray("[shortcuts]\nsaveAct=Ctrl+S\n") << QByteArray("[shortcuts]\nuserScriptAct01=Ctrl+S\n")
            << QStringList{header, line("userScriptAct01", "Ctrl+S", "２重定義"), checkScriptFile}
            << QStringList{"saveAct=Ctrl+S"};
        QTest::newRow("errors in both files")
            << QByteArray("[shortcuts]\naAct=Esc\n") << QByteArray("[shortcuts]\nuserScriptAct02=Alt+F9\n")
            << QStringList{header, line("aAct", "Esc", "２重定義"), checkKeyFile,
                   line("userScriptAct02", "Alt+F9", "Alt+ファンクションキー定義"), checkScriptFile}
            << QStringList();
        QTest::newRow("errors only in userscript.ini")
            << QByteArray("[shortcuts]\naAct=Ctrl+B\n") << QByteArray("[shortcuts]\nuserScriptAct03=Ctrl+Nope\n")
            << QStringList{header, line("userScriptAct03", "Ctrl+Nope", "タイプミス？"), checkScriptFile}
            << QStringList{"aAct=Ctrl+B"};
        // The same command with two different keys is no clash: the file read second replaces the
        // entry, Ctrl+1 gives way to Ctrl+2, and nothing is reported.
        QTest::newRow("command in both files takes userscript.ini's key")
            << QByteArray("[shortcuts]\nuserScriptAct04=Ctrl+1\n")
            << QByteArray("[shortcuts]\nuserScriptAct04=Ctrl+2\n") << QStringList()
            << QStringList{"userScriptAct04=Ctrl+2"};
    }

    void load()
    {
        QFETCH(QByteArray, keyFile);
        QFETCH(QByteArray, scriptFile);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, shortcuts);

        TestAppDir dir;
        // isNull(), not isEmpty(), decides whether the file is made, which keeps the row without
        // files apart from rows that have one.
        if (!keyFile.isNull())
            dir.write("tavrin.key", keyFile);
        if (!scriptFile.isNull())
            dir.write("userscript.ini", scriptFile);

        CmdConfig table;
        const QStringList returned = table.Load();
        QCOMPARE(returned, errors);
        // Load() both returns the errors and leaves them in the table's own member; callers may
        // use either, so the two must agree.
        QCOMPARE(table.errors, errors);
        QCOMPARE(shortcutList(table), shortcuts);
        // The number of reserved keys does not depend on what the files hold, nor on whether there
        // are any.
        QCOMPARE(table.reservedKeys.size(), 19);
    }

    // A key file that is a FIFO would block the start; it is refused by name
    // and the other file is still read.
    void fifoKeyFileIsRefused()
    {
        TestAppDir dir;
        // Opening a FIFO for reading waits until some process opens it for writing. No process
        // does so here, so a Load() that opened it in the plain way would hang the test instead of
        // failing it.
        QVERIFY(::mkfifo(QFile::encodeName(dir.path() + "tavrin.key").constData(), 0600) == 0);
        CmdConfig table;
        const QStringList errors = table.Load();
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors.join('\n').contains(dir.path() + "tavrin.key"), qPrintable(errors.join('\n')));
        // Refusing the file must not cut the load short: the reserved keys are complete
        // afterwards.
        QCOMPARE(table.reservedKeys.size(), 19);
    }

    // A key file larger than the bound of an ini file is refused by name;
    // the other file is still read.
    void oversizedKeyFileIsRefused()
    {
        TestAppDir dir;
        dir.write("tavrin.key", "[shortcuts]\ncopyAct=Ctrl+C\n");
        // resize() fills the file up with zero bytes to one byte over the limit. The valid copyAct
        // entry stays at its start, so the comparison below also shows that no part of an
        // oversized file is taken.
        QVERIFY(QFile::resize(dir.path() + "tavrin.key", IniFile::SizeLimit + 1));
        dir.write("userscript.ini", "[shortcuts]\nuserScriptAct01=Ctrl+1\n");
        CmdConfig table;
        const QStringList errors = table.Load();
        QVERIFY2(errors.join('\n').contains(dir.path() + "tavrin.key"), qPrintable(errors.join('\n')));
        QCOMPARE(shortcutList(table), QStringList{"userScriptAct01=Ctrl+1"});
    }

    // A key file of exactly the bound is read; one byte more is refused.
    void keyFileBound_data()
    {
        // The sizes are written out as numbers instead of being taken from IniFile::SizeLimit, so
        // that a changed limit shows up here and does not pass unnoticed.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("1,048,576 bytes") << qint64(1048576) << true;
        QTest::newRow("1,048,577 bytes") << qint64(1048577) << false;
    }

    void keyFileBound()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        TestAppDir dir;
        QByteArray text = "[shortcuts]\ncopyAct=Ctrl+C\n";
        const QByteArray filler = "; filler line\n";
        // Stops when 1 to 14 bytes are left, which the next line fills with semicolons and a
        // newline. For 1,048,576 bytes: 27 bytes of entries and 74,896 filler lines of 14 give
        // 1,048,571, so the last line is four semicolons and the newline.
        while (text.size() + filler.size() < size)
            text += filler;
        text += QByteArray(int(size - text.size() - 1), ';') + "\n";
        QCOMPARE(qint64(text.size()), size);
        dir.write("tavrin.key", text);
        CmdConfig table;
        const QStringList errors = table.Load();
        // The path appears in the errors exactly when the file is refused, and the shortcut of its
        // first lines is then missing from the table.
        QCOMPARE(errors.join('\n').contains(dir.path() + "tavrin.key"), !read);
        QCOMPARE(shortcutList(table), read ? QStringList{"copyAct=Ctrl+C"} : QStringList());
    }

    // A key file of many entries up to the bound is read whole: every key is
    // checked against all keys taken before it.
    void largeKeyFileWithinTheBoundIsRead()
    {
        TestAppDir dir;
        QByteArray text = "[shortcuts]\n";
        QByteArray names = "[shortnames]\n";
        const QByteArray letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        int count = 0;
        // The two sections grow together, and their sum is what must stay under the limit. The 200
        // bytes left over make room for the entry that is added after the loop.
        for (; text.size() + names.size() < IniFile::SizeLimit - 200; ++count) {
            const QByteArray command = "cmd" + QByteArray::number(count) + "Act";
            QByteArray keys = "Ctrl+";
            // Writes count as a number of four base-26 digits, one letter each: 0 gives "Ctrl+A,
            // A, A, A" and 27 gives "Ctrl+A, A, B, B". No sequence repeats before 456,976, far
            // more entries than the file can hold, so all of them must be accepted.
            for (int place = 26 * 26 * 26; place >= 1; place /= 26)
                keys += QByteArray(1, letters.at(count / place % 26)) + (place > 1 ? ", " : "");
            text += command + "=\"" + keys + "\"\n";
            names += command + "=n" + QByteArray::number(count) + "\n";
        }
        // The last entry takes the key of the first.
        text += "zzLastAct=\"Ctrl+A, A, A, A\"\n";
        dir.write("tavrin.key", text + names);
        QVERIFY(count > 10000);
        CmdConfig table;
        const QStringList errors = table.Load();
        // zzLastAct sorts behind the names starting with "cmd", so it is looked at last and loses
        // against cmd0Act, the very first key taken. A set that forgot early keys would accept it.
        QCOMPARE(errors, (QStringList{header, line("zzLastAct", "Ctrl+A, A, A, A", "２重定義"), checkKeyFile}));
        QCOMPARE(table.shortcuts.size(), count);
        QCOMPARE(table.shortNames.size(), count);
        // Accepted shortcuts and used keys must match in number; the refused last entry appears in
        // neither.
        QCOMPARE(table.usedKeys.size(), count);
        QCOMPARE(table.shortcuts.value("cmd0Act"), QString("Ctrl+A, A, A, A"));
        QCOMPARE(table.shortNames.value(QString("cmd%1Act").arg(count - 1)), QString("n%1").arg(count - 1));
    }

    // A rejected key does not enter the used keys; an accepted one does, so a
    // later command cannot take it in any spelling.
    void checkShortcutRecordsAcceptedKeysOnly()
    {
        TestAppDir dir;
        CmdConfig table;
        table.Load();
        QCOMPARE(table.CheckShortcut(QVariant("Esc")), CmdConfig::Taken);
        QCOMPARE(table.CheckShortcut(QVariant("Alt+F7")), CmdConfig::AltFunctionKey);
        QCOMPARE(table.CheckShortcut(QVariant("Ctrl+Nothing")), CmdConfig::NotAKey);
        // An invalid QVariant counts as a typing error, while an empty text has a result of its
        // own, which lets a command be listed without a key and without a complaint.
        QCOMPARE(table.CheckShortcut(QVariant()), CmdConfig::NotAKey);
        QCOMPARE(table.CheckShortcut(QVariant("")), CmdConfig::Empty);
        QVERIFY(table.usedKeys.isEmpty());
        // An accepted call is not a mere question: it enters the key into usedKeys in its portable
        // spelling. Asking twice for the same key therefore gives Accepted and then Taken.
        QCOMPARE(table.CheckShortcut(QVariant("shift+f5")), CmdConfig::Accepted);
        QCOMPARE(table.usedKeys, QSet<QString>{"Shift+F5"});
        QCOMPARE(table.CheckShortcut(QVariant("Shift+F5")), CmdConfig::Taken);
    }

    void addShortcutLines()
    {
        CmdConfig table;
        QStringList lines;
        // The return value tells whether an error line was added, not whether the shortcut was: it
        // is false for the accepted Ctrl+Q and also for the empty text, which stores nothing. Only
        // Shortcuts() tells these two apart.
        QVERIFY(!table.AddShortcut(QVariant("Ctrl+Q"), lines, "closeAct"));
        QVERIFY(table.AddShortcut(QVariant("CTRL+Q"), lines, "openAct"));
        QVERIFY(!table.AddShortcut(QVariant(""), lines, "saveAct"));
        QCOMPARE(lines, QStringList{line("openAct", "CTRL+Q", "２重定義")});
        QCOMPARE(table.Shortcuts().value("closeAct"), QString("Ctrl+Q"));
        QVERIFY(!table.Shortcuts().contains("openAct"));
        QVERIFY(!table.Shortcuts().contains("saveAct"));
    }

    // Every reserved text is already in its portable spelling, so callers
    // that compare captured key texts with reservedKeys find them.
    void reservedKeysAreInPortableSpelling()
    {
        TestAppDir dir;
        CmdConfig table;
        table.Load();
        // Normalizing must leave each reserved text as it is. An entry such as "Escape" would
        // change to "Esc" here and would not be found by a plain comparison with a captured key.
        for (const QString& key : table.reservedKeys)
            QCOMPARE(CmdConfig::normalizedKeyText(key), key);
    }

    void shortNamesFromBothFiles()
    {
        TestAppDir dir;
        dir.write("tavrin.key", QString::fromUtf8("[shortnames]\nsaveAct=保存\nfindnextAct=次検索\n").toUtf8());
        dir.write("userscript.ini",
            QString::fromUtf8("[shortnames]\nuserScriptAct01=整形\nsaveAct=上書き\n").toUtf8());
        CmdConfig table;
        QVERIFY(table.Load().isEmpty());
        const auto names = table.ShortNames();
        // Two names from each file make three, since saveAct is in both; the label of
        // "userscript.ini", read second, replaces the one of "tavrin.key".
        QCOMPARE(names.size(), 3);
        QCOMPARE(names.value("saveAct"), QString::fromUtf8("上書き"));
        QCOMPARE(names.value("findnextAct"), QString::fromUtf8("次検索"));
        QCOMPARE(names.value("userScriptAct01"), QString::fromUtf8("整形"));
    }

    void actionHashLeavesOutDeletedActions()
    {
        CmdConfig table;
        auto* kept = new QAction("kept");
        auto* gone = new QAction("gone");
        table.actions.insert("keptAct", kept);
        table.actions.insert("goneAct", gone);
        // The entry for goneAct stays in the table when its action is destroyed from outside;
        // GetActionHash() has to notice this and leave it out, or a caller would get a dangling
        // pointer.
        delete gone;
        const auto hash = table.GetActionHash();
        QCOMPARE(hash.size(), 1);
        QCOMPARE(hash.value("keptAct"), kept);
        delete kept;
        QVERIFY(table.GetActionHash().isEmpty());
    }

    // The key file that ships with the program loads without an error, names
    // only real commands, and labels every command once.
    void shippedKeyFile()
    {
        TestAppDir dir;
        // The folder is a string literal set by the build and joined to the file name at compile
        // time. The test loads a copy, so that only this file lies in the folder Load() reads.
        QFile shipped(TAVRIN_SHIPPED_APPDIR "/tavrin.key");
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        dir.write("tavrin.key", shipped.readAll());

        CmdConfig table;
        const QStringList errors = table.Load();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));

        const QSet<QString> known(commandNames.cbegin(), commandNames.cend());
        const auto shortcuts = table.Shortcuts();
        for (auto it = shortcuts.cbegin(); it != shortcuts.cend(); ++it)
            QVERIFY2(known.contains(it.key()), qPrintable("unknown command " + it.key()));

        const auto names = table.ShortNames();
        QSet<QString> labels;
        for (const QString& command : commandNames) {
            const QString label = names.value(command);
            QVERIFY2(!label.isEmpty(), qPrintable("no short name for " + command));
            // Labels must be unique, because two commands with the same short name could not be
            // told apart by it.
            QVERIFY2(!labels.contains(label), qPrintable("short name used twice: " + label));
            labels.insert(label);
        }
        // The loop showed that each known command has a label; equal sizes now also rule out
        // labels for commands that do not exist. A new command therefore needs an entry in
        // commandNames and one in the shipped file.
        QCOMPARE(names.size(), commandNames.size());

        // The everyday keys a user expects.
        QCOMPARE(shortcuts.value("saveAct"), QString("Ctrl+S"));
        QCOMPARE(shortcuts.value("copyAct"), QString("Ctrl+C"));
        QCOMPARE(shortcuts.value("findnextAct"), QString("F3"));
        QCOMPARE(shortcuts.value("replaceOneAct"), QString("Alt+R"));
    }
};

QTEST_MAIN(TestCmdConfig)
#include "tst_cmdconfig.moc"

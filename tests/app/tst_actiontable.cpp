// The action table: ids, texts, icons, status tips and the creation order,
// the tool-tip rule and the texts of the external-program and user-script
// actions.

#include "app/actiontable.h"
#include "app/keyassignment.h"

#include <QSet>
#include <QtTest>

using namespace Commands;

namespace {

// Keeps the table's order, which is what lets creationOrder compare sequences and not just sets.
QStringList idsOf(Feature feature)
{
    QStringList ids;
    for (const ActionSpec& a : actionTable()) {
        if (a.feature == feature)
            ids << a.id;
    }
    return ids;
}

QStringList split(const char* words)
{
    return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The reload slot's rule: the codeset and line break that an encoding
// action's menu text names.
// The format a reload action's menu text names: the code by its name, the
// Japanese codes with CRLF, the Unicode ones with LF.
std::optional<TextFormat> codesFromText(const QString& text)
{
    // The list is searched from the top and the first name found wins. No name here is contained
    // in another, so the order does not affect the result.
    const QPair<const char*, TextFormat> names[] = {{"Shift-JIS", {Codeset::ShiftJis, LineBreak::CRLF}},
        {"EUC-JP", {Codeset::EucJp, LineBreak::CRLF}}, {"ISO 2022", {Codeset::Iso2022Jp, LineBreak::CRLF}},
        {"UTF-8", {Codeset::Utf8, LineBreak::LF}}, {"UTF-16BE", {Codeset::Utf16Be, LineBreak::LF}},
        {"UTF-16LE", {Codeset::Utf16Le, LineBreak::LF}}, {"UTF-32BE", {Codeset::Utf32Be, LineBreak::LF}},
        {"UTF-32LE", {Codeset::Utf32Le, LineBreak::LF}}};
    for (const auto& n : names) {
        if (text.contains(QLatin1String(n.first), Qt::CaseInsensitive)) {
            // A copy, because the Bom step may change the codeset and the list is constant.
            TextFormat format = n.second;
            // The search for Bom respects case and starts at index 1; a text without it gives -1
            // and keeps the plain codeset. Otherwise the codeset is looked up again by its name
            // with " Bom" added, so UTF-16LE becomes Utf16LeBom with its line break still LF.
            // Codesets must know that longer name, because the result is dereferenced at once.
            if (text.indexOf(QLatin1String("Bom"), 1) > 0)
                format.codeset = *Codesets::fromName(Codesets::name(format.codeset) + QStringLiteral(" Bom"));
            return format;
        }
    }
    // A text without a known code name gives no format, which then differs from the format the
    // reload action carries and fails the comparison.
    return std::nullopt;
}

}  // namespace

// Walks the whole table for rules that hold across entries, and spot-checks single entries and the
// text helpers through data rows. An action added to the table usually needs a change in
// creationOrder_data and in the totals of commandsAreTheKeyAssignmentList.
class TestActionTable : public QObject
{
    Q_OBJECT

private slots:
    void idsAreUniqueAndFound()
    {
        QSet<QString> seen;
        // The entry is bound by reference because the loop compares its address with the pointer
        // findAction returns. A copy would have another address and the check would fail for
        // correct entries.
        for (const ActionSpec& a : actionTable()) {
            QVERIFY2(!a.id.isEmpty(), "an action without id");
            QVERIFY2(!seen.contains(a.id), qPrintable("twice: " + a.id));
            seen.insert(a.id);
            // Looking the id up must lead back to this very entry. An id used twice could not
            // satisfy that for both entries.
            QCOMPARE(findAction(a.id), &a);
        }
        // An unknown id gives a null pointer, which callers can test for.
        QVERIFY(!findAction("noSuchAct"));
    }

    // The commands of the table are exactly the 104 named commands and the
    // 20 user-script slots of the key assignments; the others never end in
    // "Act", so a key file cannot name them.
    void commandsAreTheKeyAssignmentList()
    {
        QStringList commands;
        int unnamed = 0;
        for (const ActionSpec& a : actionTable()) {
            if (a.command) {
                commands << a.id;
            } else {
                ++unnamed;
                // The condition runs one way: a non-command may not have such an ending, but a
                // command may lack it. "Act2" is tested as well because of findnextAct2 and
                // findprevAct2.
                QVERIFY2(!a.id.endsWith("Act") && !a.id.endsWith("Act2"), qPrintable(a.id));
            }
        }
        // 104 named commands and 20 slots. With the 33 others counted below the table has 157
        // entries, the same number the lists of creationOrder_data add up to.
        QCOMPARE(commands.size(), 124);
        QStringList expected = commandList();
        // Both lists are sorted because the key assignments may use another order than the table.
        // Comparing lists rather than sets still notices an id that occurs twice.
        expected.sort();
        commands.sort();
        QCOMPARE(commands, expected);
        // exit, document property, edit lock, line wrap, 15 encodings, 5
        // bookmark buttons, 4 kana conversions, backup folder search, 4 help
        QCOMPARE(unnamed, 33);
    }

    void creationOrder_data()
    {
        // The feature travels as an int so that the enum needs no metatype declaration;
        // creationOrder casts it back.
        QTest::addColumn<int>("feature");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("window") << int(Feature::Window) << split("exit newAct");
        QTest::newRow("file") << int(Feature::File)
                              << split("menuConvertAct menuJumpAct openAct closeAct saveAct saveAsAct allSaveAct "
                                       "wkgrpSaveAct wkgrpLoadAct docProperty printAct previewAct expPdfAct "
                                       "printpropertyAct");
        QTest::newRow("edit") << int(Feature::Edit)
                              << split("prevtabAct nexttabAct lasttabAct firsttabAct lineendAct copyAct cutAct "
                                       "pasteAct selectAllAct undoAct redoAct boxselAct duplicateAct inputwordAct "
                                       "linecutAct linecopyAct linepushAct stackpasteAct selectpastAct editLock "
                                       "colsmodeAct lineWrap");
        QTest::newRow("find") << int(Feature::Find)
                              << split("findnextAct findnextAct2 findprevAct findprevAct2 replacebarAct "
                                       "replaceNextAct replaceOneAct replaceAllAct findbarAct extractionAct "
                                       "unextractionAct getwordAct autogrepAct slenwickAct pelquorAct searchCaseAct "
                                       "searchWordAct searchRegexpAct");
        // Little-endian before big-endian, the saves after UTF-8 Bom.
        QTest::newRow("encoding") << int(Feature::Encoding)
                                  << split("reloadShiftJIS reloadEUCJP reloadISO2022JP reloadUTF8 reloadUTF8Bom "
                                           "saveUTF8BomLF saveUTF8CRLF reloadUTF16LE reloadUTF16LEBom reloadUTF16BE "
                                           "reloadUTF16BEBom reloadUTF32LE reloadUTF32LEBom reloadUTF32BE "
                                           "reloadUTF32BEBom");
        QTest::newRow("extension") << int(Feature::Extension)
                                   << split("compareAct cppheaderjumpAct cppfuncjumpAct langSnippetsAct scriptAddAct "
                                            "scriptExecAct scriptDebugExecAct");
        QStringList scripts;
        // The number is padded to two digits with zeros, so 7 gives userScriptAct07 and 20 gives
        // userScriptAct20.
        for (int n = 1; n <= 20; ++n)
            scripts << QString("userScriptAct%1").arg(n, 2, 10, QChar('0'));
        QTest::newRow("user scripts") << int(Feature::UserScript) << scripts;
        // The bookmark keys alternate between setting and jumping, number by number. The fifth has
        // a jump and no setting action, so the pairs end at four.
        QTest::newRow("jump") << int(Feature::Jump)
                              << split("topAct endAct linetopAct jumplineAct sioriButton1 sioriButton2 sioriButton3 "
                                       "sioriButton4 sioriButton5 keySiori1Act keySiori1JumpAct keySiori2Act "
                                       "keySiori2JumpAct keySiori3Act keySiori3JumpAct keySiori4Act "
                                       "keySiori4JumpAct keySiori5JumpAct sioriClrAct smallviewAct fontSelectAct");
        QTest::newRow("convert") << int(Feature::Convert)
                                 << split("cvtupperAct cvtlowerAct cvtzenAct cvthanAct cvtHiragana cvtKatakana "
                                          "cvtKataZen cvtKataHan tabspcAct spctabAct");
        QTest::newRow("tools") << int(Feature::Tools)
                               << split("optionAct sortAct uniqAct ununiqAct onlyAct containAct notcontainAct "
                                        "alignAct byreturnAct byreturnAutoAct autoformatAct regexpselectAct "
                                        "stackbufclr exec1Act exec2Act exec3Act");
        QTest::newRow("snippets") << int(Feature::Snippets) << split("selsaveAct snippetsAct");
        QTest::newRow("backups") << int(Feature::Backups) << split("backupDlgAct backupGrep");
        QTest::newRow("key macro") << int(Feature::Keymacro)
                                   << split("keymacroStartAct keymacroRepeatAct keymacroSaveAct keymacroLoadAct");
        QTest::newRow("help") << int(Feature::Help) << split("helpVersion helpManual helpMail helpAboutQt");
    }

    void creationOrder()
    {
        QFETCH(int, feature);
        QFETCH(QStringList, ids);
        // The whole list is compared, so a missing, an added and a moved action all fail, and an
        // action filed under another feature fails in two rows.
        QCOMPARE(idsOf(Feature(feature)), ids);
    }

    // The features follow one another in creation order, each in one run.
    void featuresInCreationOrder()
    {
        // Starts below the enum's values so that the first entry passes.
        int last = -1;
        for (const ActionSpec& a : actionTable()) {
            // Non-decreasing values are enough to prove single runs: coming back to an earlier
            // feature would need a smaller number than the last one. This ties the order of the
            // enumerators to the creation order.
            QVERIFY2(int(a.feature) >= last, qPrintable(a.id + " out of its feature's run"));
            last = int(a.feature);
        }
    }

    // A sample chosen for its odd forms: digits with and without an ampersand, texts without a
    // mnemonic or a blank after it, full-width characters, and entries without an icon or status
    // tip. An empty QString stands for the absent part.
    void texts_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("statusTip");
        QTest::newRow("exit") << "exit"
                              << "(&X) 終了"
                              << ":/icon/exit.png"
                              << "終了します";
        QTest::newRow("new") << "newAct"
                             << "(&N) 新規作成"
                             << ":/icon/document-new-4.png"
                             << "ファイルを新規作成します";
        QTest::newRow("save as") << "saveAsAct"
                                 << "(&A) ファイル名を変えて保存"
                                 << ":/icon/document-save-as-3.png"
                                 << "ファイルを変更して保存します";
        QTest::newRow("line end, digit without ampersand") << "lineendAct"
                                                           << "(4) 行末へ"
                                                           << ":/icon/go-last-3.png"
                                                           << "行末へカーソルを移動します。";
        QTest::newRow("previous tab, no mnemonic") << "prevtabAct"
                                                   << "前のタブへ" << QString() << "前のタブをカレントにします";
        QTest::newRow("edit lock") << "editLock"
                                   << "(&L) 編集不可(ロック/アンロック)"
                                   << ":/icon/lock.png"
                                   << "編集不可(ロック/アンロック)します。";
        QTest::newRow("replace one") << "replaceOneAct"
                                     << "１つだけ置換" << QString() << "該当箇所を１つだけ置換し、次を検索します";
        QTest::newRow("half-width kana") << "cvtKataHan"
                                         << "(&P) カタカナ→ｶﾀｶﾅ半角変換" << QString()
                                         << "カーソル位置、又は選択範囲をカタカナをｶﾀｶﾅに変換します";
        QTest::newRow("script add, no blank") << "scriptAddAct"
                                              << "(&A)スクリプトメニューに追加する" << QString()
                                              << "カレントファイルをスクリプトメニューに追加する";
        QTest::newRow("bookmark button") << "sioriButton5"
                                         << "(&5)編集履歴ジャンプ"
                                         << ":/icon/flag5.png"
                                         << "編集履歴を使ってジャンプします";
        QTest::newRow("bookmark key, no status tip") << "keySiori3JumpAct"
                                                     << "しおり３へジャンプ"
                                                     << ":/icon/flag3y.png" << QString();
        QTest::newRow("popup, nothing but text") << "menuJumpAct"
                                                 << "ジャンプ" << QString() << QString();
        QTest::newRow("stack clear") << "stackbufclr"
                                     << "(&B) スタックバッファクリア" << QString()
                                     << "スタックバッファをクリアして初期化します";
        QTest::newRow("grep tool") << "pelquorAct"
                                   << "(&U) pelquor起動"
                                   << ":/icon/Pelquor.png"
                                   << "pelquorを起動します";
        QTest::newRow("UTF-8 CRLF save") << "saveUTF8CRLF"
                                         << "UTF-8 CRLF で保存"
                                         << ":/icon/document-save-3.png"
                                         << "文字コードを UTF-8、改行コードを CRLF に変更して、BOM無しで保存します";
        // The status tip begins with a blank and uses full-width letters. The comparison is exact,
        // so both belong to the expected text and must not be tidied.
        QTest::newRow("Qt about") << "helpAboutQt"
                                  << "(&Q) Ｑｔ について"
                                  << ":/icon/qt-logo.png"
                                  << " Ｑｔ ライブラリについて";
    }

    void texts()
    {
        QFETCH(QString, id);
        const ActionSpec* a = findAction(id);
        // Stops the row when the id is unknown, before the pointer is used below.
        QVERIFY(a);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(QString, statusTip);
        QCOMPARE(a->text, text);
        QCOMPARE(a->icon, icon);
        QCOMPARE(a->statusTip, statusTip);
    }

    // Only menuConvertAct, menuJumpAct and the nine bookmark key actions
    // lack a status tip; the latter carry the short tool tips their slots
    // read.
    void statusTips()
    {
        QStringList without;
        for (const ActionSpec& a : actionTable()) {
            if (a.statusTip.isEmpty())
                without << a.id;
        }
        // The ids were gathered in table order, so the expected list has to follow that order too:
        // the 2 popups first, then the 9 bookmark keys.
        QCOMPARE(without,
            split("menuConvertAct menuJumpAct keySiori1Act keySiori1JumpAct keySiori2Act keySiori2JumpAct "
                  "keySiori3Act keySiori3JumpAct keySiori4Act keySiori4JumpAct keySiori5JumpAct"));
        QCOMPARE(findAction("keySiori2Act")->toolTip, QString("Siori2"));
        QCOMPARE(findAction("keySiori5JumpAct")->toolTip, QString("Jump5"));
    }

    void defaultsAndChecks()
    {
        // Gathers the exceptions of the whole table instead of looking up known ones. An action
        // that gains a shortcut or a check mark by mistake then shows up as an extra element.
        QStringList shortcuts;
        QStringList checkable;
        for (const ActionSpec& a : actionTable()) {
            if (!a.defaultShortcut.isEmpty())
                shortcuts << a.id + "=" + a.defaultShortcut;
            if (a.checkable)
                checkable << a.id;
        }
        QCOMPARE(shortcuts, QStringList({"jumplineAct=Ctrl+J", "selsaveAct=Ctrl+U", "snippetsAct=Ctrl+I"}));
        // editLock and the search options are not checkable in the table, although they switch
        // something on and off.
        QCOMPARE(checkable, QStringList({"lineWrap", "autoformatAct"}));
        QCOMPARE(findAction("extractionAct")->iconScale, QSize(16, 16));
        QCOMPARE(findAction("unextractionAct")->iconScale, QSize(16, 16));
    }

    // The codes an encoding action carries are those its menu text names.
    void encodingCodes()
    {
        int count = 0;
        for (const ActionSpec& a : actionTable()) {
            if (a.feature != Feature::Encoding) {
                // Outside the encoding feature the format must be unset, so its presence alone
                // tells that an action carries codes.
                QVERIFY(!a.format);
                continue;
            }
            ++count;
            // Only the reload texts follow the rule of codesFromText. A save names its line break
            // itself: "UTF-8 CRLF で保存" would come out as UTF-8 with LF, while the action carries
            // CRLF. The two saves are therefore checked by hand after the loop.
            if (a.id.startsWith("reload")) {
                // Comes ahead of the comparison because two empty optionals are equal. An action
                // without a format and with an unreadable text would otherwise pass.
                QVERIFY(a.format);
                QCOMPARE(a.format, codesFromText(a.text));
                QCOMPARE(a.icon, QString(":/icon/fileinfo.png"));
            }
        }
        // 13 reloads and 2 saves. The count also guards the loop, which would pass without
        // checking a format if no entry had this feature.
        QCOMPARE(count, 15);
        QCOMPARE(findAction("saveUTF8BomLF")->format, std::optional<TextFormat>({Codeset::Utf8Bom, LineBreak::LF}));
        QCOMPARE(findAction("saveUTF8CRLF")->format, std::optional<TextFormat>({Codeset::Utf8, LineBreak::CRLF}));
        // Fixed values for one Bom codeset and one Japanese code. codesFromText relies on Codesets
        // for the Bom names, so these checks do not lean on the same lookup.
        QCOMPARE(findAction("reloadUTF16LEBom")->format->codeset, Codeset::Utf16LeBom);
        QCOMPARE(findAction("reloadShiftJIS")->format->lineBreak, LineBreak::CRLF);
    }

    void toolTip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("tip");
        // The full-width blank U+3000 stands between text and shortcut. It is there even with an
        // empty shortcut, which is why the rows without one still end in it.
        const QString sp = QString(QChar(0x3000));
        // Only the four characters "(&S)" are removed. The blank behind them stays, so the tip
        // begins with it.
        QTest::newRow("mnemonic, its blank stays") << "(&S) 保存"
                                                   << "Ctrl+S" << " 保存" + sp + "Ctrl+S";
        QTest::newRow("no mnemonic") << "前のタブへ"
                                     << "Ctrl+PgUp"
                                     << "前のタブへ" + sp + "Ctrl+PgUp";
        // Every matching group is taken out, not just the first: "(&A)x(&B)y" leaves "xy".
        QTest::newRow("two groups") << "(&A)x(&B)y"
                                    << "F2"
                                    << "xy" + sp + "F2";
        // From here on the groups that must stay. The rule covers one ASCII capital after the
        // ampersand; digits, small letters and full-width letters are outside it.
        QTest::newRow("digit group stays") << "(&1)しおり１" << QString() << "(&1)しおり１" + sp;
        QTest::newRow("digit without ampersand stays") << "(4) 行末へ" << QString() << "(4) 行末へ" + sp;
        QTest::newRow("lower-case letter stays") << "(&a) x" << QString() << "(&a) x" + sp;
        QTest::newRow("full-width letter stays") << "(&Ａ) x" << QString() << "(&Ａ) x" + sp;
        // The shortcut is parsed and written out again, so Shift+Ctrl+F comes back with the
        // modifiers in Qt's own order and not as it was typed.
        QTest::newRow("modifiers in portable order") << "(&F) 検索"
                                                     << "Shift+Ctrl+F"
                                                     << " 検索" + sp + "Ctrl+Shift+F";
    }

    void toolTip()
    {
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(QString, tip);
        QCOMPARE(actionToolTip(text, QKeySequence::fromString(shortcut, QKeySequence::PortableText)), tip);
    }

    // The setting holds a program and, after the first semicolon, an optional label. The rows
    // cover where the split falls and what is shown when a part is empty.
    void execLabels_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("text");
        QTest::newRow("path and word") << 1 << "/usr/bin/ctags;タグ作成"
                                       << "(&1) タグ作成 実行";
        QTest::newRow("default ctags") << 1 << "ctags"
                                       << "(&1) ctags 実行";
        // With nothing set, the text falls back to a numbered program name; its digit is
        // full-width while the mnemonic's stays ASCII.
        QTest::newRow("empty, second program") << 2 << QString() << "(&2) プログラム２ 実行";
        QTest::newRow("empty, third program") << 3 << QString() << "(&3) プログラム３ 実行";
        // A semicolon at position 0 has no program in front of it and does not separate, so the
        // whole setting is shown.
        QTest::newRow("leading semicolon kept") << 1 << ";abc"
                                                << "(&1) ;abc 実行";
        // Only the first semicolon splits: "a;b;c" gives the label "b;c".
        QTest::newRow("after the first semicolon") << 3 << "a;b;c"
                                                   << "(&3) b;c 実行";
        // The split succeeds but the label is empty. The numbered name is used here, not the
        // program in front of the semicolon.
        QTest::newRow("nothing after the semicolon") << 2 << "tool;"
                                                     << "(&2) プログラム２ 実行";
        // Another arg() call on a string that already holds the label would take its %1 for a
        // place to fill. The label has to go in last or together with the other values.
        QTest::newRow("placeholder in the label stays") << 1 << "x;%1 %2"
                                                        << "(&1) %1 %2 実行";
        // In a menu text a single ampersand marks the key and is not drawn. Doubling it makes the
        // character visible.
        QTest::newRow("ampersand of a path shows") << 2 << "/opt/a&b/tool"
                                                   << "(&2) /opt/a&&b/tool 実行";
        QTest::newRow("ampersand of a label shows") << 3 << "tool;R&D"
                                                    << "(&3) R&&D 実行";
    }

    void execLabels()
    {
        QFETCH(int, n);
        QFETCH(QString, setting);
        QFETCH(QString, text);
        QCOMPARE(execActionText(n, setting), text);
    }

    void userScripts()
    {
        QCOMPARE(userScriptCommand(7), QString("userScriptAct07"));
        QCOMPARE(userScriptCommand(20), QString("userScriptAct20"));
        QCOMPARE(userScriptSlot("userScriptAct07"), 7);
        QCOMPARE(userScriptSlot("userScriptAct20"), 20);
        // Zero means that the id is no slot. 21 lies above the range, 00 below it, and
        // userScriptAct7 lacks the leading zero that userScriptCommand writes, so one slot has
        // exactly one id.
        QCOMPARE(userScriptSlot("userScriptAct21"), 0);
        QCOMPARE(userScriptSlot("userScriptAct00"), 0);
        QCOMPARE(userScriptSlot("userScriptAct7"), 0);
        QCOMPARE(userScriptSlot("copyAct"), 0);
        QCOMPARE(userScriptText(7, "整形"), QString("07.整形"));
        // The name may contain %1 and must come through unchanged, as with the program labels
        // above.
        QCOMPARE(userScriptText(12, "%1"), QString("12.%1"));
        // A short name is shown whole, not as the mark of a key.
        QCOMPARE(userScriptText(3, "A&B"), QString("03.A&&B"));
        QCOMPARE(userScriptStatusTip(3, "整形", "script/fmt.js"), QString("03.整形(script/fmt.js)を実行します"));
    }
};

QTEST_GUILESS_MAIN(TestActionTable)
#include "tst_actiontable.moc"

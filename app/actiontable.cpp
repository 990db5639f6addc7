/*
 * Holds the editor's actions as one table built on first use, with helpers that read user-script
 * ids and make texts for the numbered entries. buildTable appends one Row per action and chained
 * setters fill its ActionSpec; the finished specs are then copied into the static table behind
 * actionTable. findAction keeps a hash from id to position in that table, and neither changes once
 * built. User scripts and external programs have template texts in the table; userScriptText,
 * userScriptStatusTip and execActionText build the finished strings from run-time values.
 */
#include "app/actiontable.h"

#include "core/widgets/plaintext.h"

#include <QHash>

namespace Commands {
namespace {

// Builders of the table rows: cmd() for commands that take keys, act() for
// the actions without a command name.
struct Row {
    // Each setter below writes into this spec and returns the same Row, so calls can be chained in
    // any order. A field whose setter is not called keeps the default from ActionSpec.
    ActionSpec spec;
    Row& icon(const char* path)
    {
        spec.icon = QString::fromUtf8(path);
        return *this;
    }
    // The default QSize is invalid, and createAction scales the pixmap just when the size is
    // valid, so a row without this call keeps its icon at its own size.
    Row& scaled(int w, int h)
    {
        spec.iconScale = QSize(w, h);
        return *this;
    }
    Row& tip(const char* text)
    {
        spec.statusTip = QString::fromUtf8(text);
        return *this;
    }
    Row& toolTip(const char* text)
    {
        spec.toolTip = QString::fromUtf8(text);
        return *this;
    }
    Row& checkable()
    {
        spec.checkable = true;
        return *this;
    }
    // The text is stored as it stands; createAction parses it as portable text, so it must use
    // names such as "Ctrl+J" and not translated key names.
    Row& shortcut(const char* text)
    {
        spec.defaultShortcut = QString::fromLatin1(text);
        return *this;
    }
    // Gives the optional format a value. Rows that skip this call leave it empty, so a reader of
    // the table must test format before using it.
    Row& codes(Codeset codeset, LineBreak lineBreak)
    {
        spec.format = TextFormat{codeset, lineBreak};
        return *this;
    }
};

// Ids go through fromLatin1 and must stay plain ASCII, as computeEnabling converts its ids the
// same way and both must match exactly. The menu text is Japanese and needs fromUtf8.
Row make(Feature feature, const char* id, bool command, const char* text)
{
    Row r;
    r.spec.id = QString::fromLatin1(id);
    r.spec.command = command;
    r.spec.feature = feature;
    r.spec.text = QString::fromUtf8(text);
    return r;
}

QVector<ActionSpec> buildTable()
{
    QVector<Row> rows;
    // The lambdas below capture f by reference, so each assignment to f sets the feature of the
    // rows that follow it. A row moved to another block therefore changes its feature as well as
    // its place in the creation order.
    Feature f = Feature::Window;
    // Returns a reference to the row inside the vector, so the chained setters change the stored
    // row and not a copy. The next append may reallocate the vector, so the reference must not be
    // kept beyond the statement that uses it.
    auto cmd = [&](const char* id, const char* text) -> Row& {
        rows.append(make(f, id, true, text));
        return rows.last();
    };
    // Same as cmd, but command is false: the id is not a name that takes keys. The choice between
    // the two is made row by row and cannot be derived from the feature.
    auto act = [&](const char* id, const char* text) -> Row& {
        rows.append(make(f, id, false, text));
        return rows.last();
    };

    f = Feature::Window;
    act("exit", "(&X) 終了").icon(":/icon/exit.png").tip("終了します");
    cmd("newAct", "(&N) 新規作成").icon(":/icon/document-new-4.png").tip("ファイルを新規作成します");

    f = Feature::File;
    // These two rows carry text alone. computeEnabling has no entry for them, so applyEnabling
    // changes their state just to disable them when they are not wired.
    cmd("menuConvertAct", "文字変換");
    cmd("menuJumpAct", "ジャンプ");
    cmd("openAct", "(&O) 開く").icon(":/icon/document-open-5.png").tip("ファイルを開きます");
    cmd("closeAct", "(&Q) 閉じる").icon(":/icon/document-close.png").tip("ファイルを閉じます");
    cmd("saveAct", "(&S) 保存").icon(":/icon/document-save-3.png").tip("ファイルを保存します");
    cmd("saveAsAct", "(&A) ファイル名を変えて保存")
        .icon(":/icon/document-save-as-3.png")
        .tip("ファイルを変更して保存します");
    cmd("allSaveAct", "(&G) 全て保存").icon(":/icon/document-save-4.png").tip("全ての編集ファイルを保存します");
    cmd("wkgrpSaveAct", "(&W) ワークグループを保存して終了")
        .icon(":/icon/group_stroke.png")
        .tip("全ての編集ファイルをワークグループとして保存して終了します。次回開く時にまとめて開きます");
    cmd("wkgrpLoadAct", "(&W) ワークグループをロードします")
        .icon(":/icon/group_stroke.png")
        .tip("ワークグループを開きます。");
    act("docProperty", "(&B) 文書プロパティ(読み直し)")
        .icon(":/icon/fileinfo.png")
        .tip("文字コード・改行コードを変更して読み直しします");
    cmd("printAct", "(&P) テキストを印刷").icon(":/icon/document-print-3.png").tip("テキストを印刷します");
    cmd("previewAct", "(&V) 印刷プレビュー").icon(":/icon/document-print-preview-3.png").tip("印刷プレビューします");
    cmd("expPdfAct", "(&F) PDF出力").icon(":/icon/pdf.png").tip("PDFファイルに出力します");
    cmd("printpropertyAct", "(&T) 印刷プロパティ")
        .icon(":/icon/document-print-property.png")
        .tip("印刷時のプロパティを設定します");

    f = Feature::Edit;
    cmd("prevtabAct", "前のタブへ").tip("前のタブをカレントにします");
    cmd("nexttabAct", "次のタブへ").tip("次のタブをカレントにします");
    cmd("lasttabAct", "最後のタブへ").tip("最後のタブをカレントにします");
    cmd("firsttabAct", "先頭のタブへ").tip("先頭のタブをカレントにします");
    cmd("lineendAct", "(4) 行末へ").icon(":/icon/go-last-3.png").tip("行末へカーソルを移動します。");
    cmd("copyAct", "(&C) コピー").icon(":/icon/edit-copy-4.png").tip("選択範囲をクリップボードにコピーします");
    cmd("cutAct", "(&X) 切り取り").icon(":/icon/edit-cut-4.png").tip("選択範囲をクリップボードに切り取りします");
    cmd("pasteAct", "(&P) 貼り付け").icon(":/icon/edit-paste-4.png").tip("クリップボードから貼り付けます");
    cmd("selectAllAct", "(&A) 全て選択").icon(":/icon/edit-select-all-2.png").tip("全てを選択する");
    cmd("undoAct", "(&U) 戻す").icon(":/icon/edit-undo-4.png").tip("操作を戻します");
    cmd("redoAct", "(&R) 進める").icon(":/icon/edit-redo-4.png").tip("操作を進めます");
    cmd("boxselAct", "(&B) 矩形選択モード").tip("矩形選択モードにします");
    cmd("duplicateAct", "(&W) 表示を２重化して編集").tip("ファイルの表示を２重化して編集できます");
    cmd("inputwordAct", "キーワード挿入").tip("過去に検索した文字列をヒストリーから入力します");
    cmd("linecutAct", "行削除").tip("１行を削除します。");
    cmd("linecopyAct", "行複写").tip("１行を複写して次に行に挿入します。");
    cmd("linepushAct", "行記憶").tip("１行をスタックバッファに記憶します。");
    cmd("stackpasteAct", "記憶取出").tip("スタックバッファから取出します。");
    cmd("selectpastAct", "選択張付").tip("スタックバッファの内容を一覧表示して選択して張付します。");
    act("editLock", "(&L) 編集不可(ロック/アンロック)").icon(":/icon/lock.png").tip("編集不可(ロック/アンロック)します。");
    // computeEnabling ties this command to an open tab and a fixed-pitch font and not to the
    // column-mode condition, so it stays usable while column mode turns most others off.
    cmd("colsmodeAct", "(&C) 選択行編集").tip("選択行編集モードに移行します");
    // Checkable, so the QAction itself holds an on/off state that menus and tool bars show.
    act("lineWrap", "画面端で折返し表示")
        .tip("画面端で折り返し表示します。アンダーラインカーソルは無効になります。")
        .checkable();

    f = Feature::Find;
    cmd("findnextAct", "(&N) 下方向へ検索").icon(":/icon/go-down-5.png").tip("カーソル位置から下方向へ検索します");
    // A separate command from findnextAct with its own id, so it can have its own key. The ending
    // "Act2" is part of the id and must match the one in computeEnabling.
    cmd("findnextAct2", "下方向へ検索2")
        .icon(":/icon/go-down-4.png")
        .tip("旧キーワードでカーソル位置から下方向へ検索します");
    cmd("findprevAct", "(&P) 上方向へ検索").icon(":/icon/go-up-5.png").tip("カーソル位置から上方向へ検索します");
    cmd("findprevAct2", "上方向へ検索2")
        .icon(":/icon/go-up-4.png")
        .tip("旧キーワードでカーソル位置から上方向へ検索します");
    cmd("replacebarAct", "(&H) 置換バーOn/Off")
        .icon(":/icon/edit-replace-4.png")
        .tip("文字列を置換するツールバーをOn/Offします");
    cmd("replaceNextAct", "置換スキップ").tip("該当箇所をスキップして、次を検索します");
    cmd("replaceOneAct", "１つだけ置換").tip("該当箇所を１つだけ置換し、次を検索します");
    cmd("replaceAllAct", "以降全て置換").tip("カーソル以降の該当箇所を全て置換します");
    cmd("findbarAct", "(&F) 検索バー表示")
        .icon(":/icon/edit-find-5.png")
        .tip("文字列を検索するツールバーを表示し、カーソルを入力欄にします");
    // This icon and the next are brought to 16 by 16 pixels. createAction ignores the aspect ratio
    // when it scales, so an image that is not square would be distorted.
    cmd("extractionAct", "(&G) 該当行抽出")
        .icon(":/icon/grep.png")
        .scaled(16, 16)
        .tip("テキスト内の該当行を抽出して表示します");
    cmd("unextractionAct", "(&T) 該当行抽出解除")
        .icon(":/icon/ungrep.png")
        .scaled(16, 16)
        .tip("該当行抽出表示を解除します");
    cmd("getwordAct", "(&K) キーワード取得")
        .icon(":/icon/edit-replace-4.png")
        .tip("キーワードを文節分取得します。連続押下で文節が延長されます");
    // The resource names of the three grep-tool icons are case-sensitive;
    // the bundle holds them under exactly these names.
    cmd("autogrepAct", "(&A) autogrep起動").icon(":/icon/Autogrep.png").tip("autogrepを起動します");
    // computeEnabling sets this id to false in every state, so applyEnabling disables the action
    // even when it is wired.
    cmd("slenwickAct", "(&F) slenwick起動").icon(":/icon/Slenwick.png").tip("slenwickを起動します");
    cmd("pelquorAct", "(&U) pelquor起動").icon(":/icon/Pelquor.png").tip("pelquorを起動します");
    cmd("searchCaseAct", "(&C) 大／小同一視")
        .icon(":/icon/AaOn.png")
        .tip("検索時キーワードの大文字／小文字を同一視します");
    cmd("searchWordAct", "(&W) 単語").icon(":/icon/WordOn.png").tip("検索時キーワードを単語と見なしてマッチさせます");
    cmd("searchRegexpAct", "(&R) 正規表現")
        .icon(":/icon/[A-Z]On.png")
        .tip("検索時キーワードを正規表現を使ってマッチさせます");

    f = Feature::Encoding;
    // The rows of this block use one icon for reading again and one for saving; text, status tip
    // and format tell them apart.
    const char* const reloadIcon = ":/icon/fileinfo.png";
    const char* const saveIcon = ":/icon/document-save-3.png";
    // The format travels with the row, so a handler can find the entry by the action's id and read
    // codeset and line break from it instead of deciding by name.
    act("reloadShiftJIS", "Shift-JISで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを Shift-JIS に変更して読み直しします")
        .codes(Codeset::ShiftJis, LineBreak::CRLF);
    act("reloadEUCJP", "EUC-JPで読み直し").icon(reloadIcon).tip("文字コードを EUC-JP に変更して読み直しします").codes(Codeset::EucJp, LineBreak::CRLF);
    act("reloadISO2022JP", "ISO 2022-JPで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを ISO 2022-JP に変更して読み直しします")
        .codes(Codeset::Iso2022Jp, LineBreak::CRLF);
    act("reloadUTF8", "UTF-8で読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-8、改行コードを LF に変更して読み直しします")
        .codes(Codeset::Utf8, LineBreak::LF);
    act("reloadUTF8Bom", "UTF-8 Bomで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-8 Bom、改行コードを LF に変更して読み直しします")
        .codes(Codeset::Utf8Bom, LineBreak::LF);
    // Has the same format as reloadUTF8Bom above: Utf8Bom with LF. The format alone does not say
    // whether to load or save; the id does.
    act("saveUTF8BomLF", "UTF-8 Bom LFで保存")
        .icon(saveIcon)
        .tip("文字コードを UTF-8、改行コードを LF に変更して、BOM付きで保存します")
        .codes(Codeset::Utf8Bom, LineBreak::LF);
    // The counterpart without a byte order mark. It differs from reloadUTF8 in the line break,
    // CRLF here against LF there.
    act("saveUTF8CRLF", "UTF-8 CRLF で保存")
        .icon(saveIcon)
        .tip("文字コードを UTF-8、改行コードを CRLF に変更して、BOM無しで保存します")
        .codes(Codeset::Utf8, LineBreak::CRLF);
    act("reloadUTF16LE", "UTF-16LEで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-16LE に変更して読み直しします")
        .codes(Codeset::Utf16Le, LineBreak::LF);
    act("reloadUTF16LEBom", "UTF-16LE Bomで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-16LE Bom に変更して読み直しします")
        .codes(Codeset::Utf16LeBom, LineBreak::LF);
    act("reloadUTF16BE", "UTF-16BEで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-16BE に変更して読み直しします")
        .codes(Codeset::Utf16Be, LineBreak::LF);
    act("reloadUTF16BEBom", "UTF-16BE Bomで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-16BE Bom に変更して読み直しします")
        .codes(Codeset::Utf16BeBom, LineBreak::LF);
    act("reloadUTF32LE", "UTF-32LEで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-32LE に変更して読み直しします")
        .codes(Codeset::Utf32Le, LineBreak::LF);
    act("reloadUTF32LEBom", "UTF-32LE Bomで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-32LE Bom に変更して読み直しします")
        .codes(Codeset::Utf32LeBom, LineBreak::LF);
    act("reloadUTF32BE", "UTF-32BEで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-32BE に変更して読み直しします")
        .codes(Codeset::Utf32Be, LineBreak::LF);
    act("reloadUTF32BEBom", "UTF-32BE Bomで読み直し")
        .icon(reloadIcon)
        .tip("文字コードを UTF-32BE Bom に変更して読み直しします")
        .codes(Codeset::Utf32BeBom, LineBreak::LF);

    f = Feature::Extension;
    cmd("compareAct", "(&D) ２つのテキストを比較")
        .icon(":/icon/edit_diff.png")
        .tip("カレントタブと次のタブのテキスト or Ｗウインドウのカーソル位置から下を比較します。");
    cmd("cppheaderjumpAct", "(&H) ヘッダーへジャンプ").tip("Autogrep を使ってヘッダーへジャンプします");
    cmd("cppfuncjumpAct", "(&F) 関数へジャンプ").tip("Autogrep を使って関数へジャンプします");
    cmd("langSnippetsAct", "(&L) 言語スニペット").tip("言語毎のスクリプトを使って入力します");
    cmd("scriptAddAct", "(&A)スクリプトメニューに追加する").tip("カレントファイルをスクリプトメニューに追加する");
    cmd("scriptExecAct", "(&X)スクリプトファイルを実行").tip("スクリプトファイルを実行します");
    cmd("scriptDebugExecAct", "(&D)スクリプトファイルをデバッグモード実行")
        .tip("スクリプトファイルをデバッグモードで実行します");

    f = Feature::UserScript;
    // The ids are computed, so the rows are made with an empty id that is replaced before the
    // append. Appending first would store a row without its id, because the vector takes a copy.
    for (int n = 1; n <= UserScriptSlots; ++n) {
        Row r = make(f, "", true, "%1.%2");
        r.spec.id = userScriptCommand(n);
        // createAction accepts a replacement for the text but copies the status tip unchanged, so
        // the filled tip from userScriptStatusTip has to be set on the action afterwards. The
        // template is repeated in that function; keep the two alike.
        r.tip("%1.%2(%3)を実行します");
        rows.append(r);
    }

    f = Feature::Jump;
    cmd("topAct", "(1) 先頭へ").icon(":/icon/go-top-4.png").tip("文書の先頭へカーソルを移動します。");
    cmd("endAct", "(2) 最後へ").icon(":/icon/go-bottom-4.png").tip("文書の最後へカーソルを移動します。");
    cmd("linetopAct", "(3) 行頭へ").icon(":/icon/go-first-3.png").tip("行頭へカーソルを移動します。");
    // One of three rows with a default shortcut, next to selsaveAct and snippetsAct. The mnemonic
    // in the text works inside the open menu and is independent of it.
    cmd("jumplineAct", "(&J) 行番号にジャンプ")
        .icon(":/icon/go-jump-3.png")
        .shortcut("Ctrl+J")
        .tip("指定した行番号にジャンプします");
    // These five are actions without a command name. The keySiori rows below are separate entries
    // with ids of their own that can take keys.
    act("sioriButton1", "(&1)しおり１").icon(":/icon/flag1.png").tip("しおり１へジャンプします");
    act("sioriButton2", "(&2)しおり２").icon(":/icon/flag2.png").tip("しおり２へジャンプします");
    act("sioriButton3", "(&3)しおり３").icon(":/icon/flag3.png").tip("しおり３へジャンプします");
    act("sioriButton4", "(&4)しおり４").icon(":/icon/flag4.png").tip("しおり４へジャンプします");
    act("sioriButton5", "(&5)編集履歴ジャンプ").icon(":/icon/flag5.png").tip("編集履歴を使ってジャンプします");
    // The keySiori rows set a tool tip and no status tip, so createAction gives them an empty
    // status tip. Numbers 1 to 4 have a mark and a jump command; number 5 jumps through the edit
    // history and has no mark command.
    cmd("keySiori1Act", "しおり１をマーク").icon(":/icon/flag1.png").toolTip("Siori1");
    cmd("keySiori1JumpAct", "しおり１へジャンプ").icon(":/icon/flag1y.png").toolTip("Jump1");
    cmd("keySiori2Act", "しおり２をマーク").icon(":/icon/flag2.png").toolTip("Siori2");
    cmd("keySiori2JumpAct", "しおり２へジャンプ").icon(":/icon/flag2y.png").toolTip("Jump2");
    cmd("keySiori3Act", "しおり３をマーク").icon(":/icon/flag3.png").toolTip("Siori3");
    cmd("keySiori3JumpAct", "しおり３へジャンプ").icon(":/icon/flag3y.png").toolTip("Jump3");
    cmd("keySiori4Act", "しおり４をマーク").icon(":/icon/flag4.png").toolTip("Siori4");
    cmd("keySiori4JumpAct", "しおり４へジャンプ").icon(":/icon/flag4y.png").toolTip("Jump4");
    cmd("keySiori5JumpAct", "編集履歴でジャンプ").icon(":/icon/flag5y.png").toolTip("Jump5");
    cmd("sioriClrAct", "(&C)しおりクリア").icon(":/icon/flag.png").tip("しおりを全てクリアします");
    cmd("smallviewAct", "(&M) 縮小ビュー表示")
        .icon(":/icon/layoutedit.png")
        .tip("縮小ビューの表示・非表示をトグルします。");
    cmd("fontSelectAct", "(&F) 編集画面表示オプション")
        .icon(":/icon/fontSelect.png")
        .tip("編集画面のフォント等、表示オプションを変更します");

    f = Feature::Convert;
    cmd("cvtupperAct", "(&U) abc→ABC 大文字変換").tip("カーソル位置、又は選択範囲を大文字に変換します");
    cmd("cvtlowerAct", "(&L) ABC→abc 小文字変換").tip("カーソル位置、又は選択範囲を小文字に変換します");
    cmd("cvtzenAct", "(&Z) Abc→Ａｂｃ 全角変換").tip("カーソル位置、又は選択範囲をアルファベット全角に変換します");
    cmd("cvthanAct", "(&A) Ａｂｃ→Abc 半角変換").tip("カーソル位置、又は選択範囲をアルファベット半角に変換します");
    // The four kana conversions are made with act and so take no keys, unlike the case and width
    // conversions around them.
    act("cvtHiragana", "(&N) ヒラガナ→ひらがな変換").tip("カーソル位置、又は選択範囲をカナカナをひらがなに変換します");
    act("cvtKatakana", "(&M) ひらがな→カタカナ変換").tip("カーソル位置、又は選択範囲をひらがなをカタカナに変換します");
    act("cvtKataZen", "(&O) ｶﾀｶﾅ→カタカナ全角変換").tip("カーソル位置、又は選択範囲をｶﾀｶﾅをカタカナに変換します");
    act("cvtKataHan", "(&P) カタカナ→ｶﾀｶﾅ半角変換").tip("カーソル位置、又は選択範囲をカタカナをｶﾀｶﾅに変換します");
    cmd("tabspcAct", "(&K) TAB → SPACE").tip("TABコードをSPACEに変換します");
    cmd("spctabAct", "(&J) SPACE → TAB").tip("SPACEをTABコードに変換します");

    f = Feature::Tools;
    cmd("optionAct", "(&O) 設定").icon(":/icon/option.png").tip("設定を変更します");
    cmd("sortAct", "(&S) ソート(Sort)").tip("キー部分でソートします");
    cmd("uniqAct", "(&Q) 重複行の削除(Uniq)").tip("キー部分が重複している行を削除します");
    cmd("ununiqAct", "(&U) 重複行の抜き出し(Ununiq)").tip("キー部分が重複している行を抽出します");
    cmd("onlyAct", "(&O) 単独行の抜き出し(Only)").tip("キー部分が重複していない行を抽出します");
    cmd("containAct", "(&C) 文字列を含む行の抜き出し(Contain)").tip("キーワードが行内に含まれている行を抽出します");
    cmd("notcontainAct", "(&N) 文字列を含むない行の抜き出し(NotContain)")
        .tip("キーワードが行内に含まれていない行を抽出します");
    cmd("alignAct", "(&A) 行末揃え").tip("行末の改行コードの桁位置を揃えます");
    cmd("byreturnAct", "(&Y) 指定桁で折り返し").tip("指定桁位置に改行コードを挿入します");
    cmd("byreturnAutoAct", "(&B) ブロック整形").tip("カーソル行以下のブロックだけを整形します");
    // Checkable because the command switches a mode, whereas the rows around it start a single
    // operation.
    cmd("autoformatAct", "(&M) 自動テキスト整形モード").tip("テキスト整形を自動実行するモードに移行します").checkable();
    cmd("regexpselectAct", "(&I) 正規表現で一括置換").tip("正規表現で一括置換します");
    cmd("stackbufclr", "(&B) スタックバッファクリア").tip("スタックバッファをクリアして初期化します");
    // The "%1" in these three texts stands for the program's label. execActionText does not read
    // this template but builds the same wording itself, so a change here must be made there too.
    // Its result is meant for the text argument of createAction.
    cmd("exec1Act", "(&1) %1 実行").tip("設定した外部プログラム１を起動します");
    cmd("exec2Act", "(&2) %1 実行").tip("設定した外部プログラム２を起動します");
    cmd("exec3Act", "(&3) %1 実行").tip("設定した外部プログラム３を起動します");

    f = Feature::Snippets;
    cmd("selsaveAct", "(&U) 選択範囲をスニペット保存")
        .icon(":/icon/document-save-as-3.png")
        .shortcut("Ctrl+U")
        .tip("選択範囲をスニペットファイルとして名前を付けて保存します");
    cmd("snippetsAct", "(&I) スニペット挿入")
        .icon(":/icon/snippets.png")
        .shortcut("Ctrl+I")
        .tip("スニペットファイルを呼び出して、カーソル位置に挿入します");

    f = Feature::Backups;
    cmd("backupDlgAct", "(&B) バックアップ選択ダイアログ")
        .icon(":/icon/backup_wizard.png")
        .tip("バックアップを探すダイアログをポップアップします");
    // The id has no "Act" ending, in line with act: it is not a command name. computeEnabling
    // still decides on it, and turns it off for read-only and edit-locked documents.
    act("backupGrep", "(&B) バックアップフォルダ検索")
        .icon(":/icon/backups.png")
        .tip("バックアップをフォルダを探す全文検索ダイアログをポップアップします");

    f = Feature::Keymacro;
    cmd("keymacroStartAct", "(&K)キーマクロ記憶開始・終了").tip("キーボード操作をマクロとして記憶を開始・終了します。");
    cmd("keymacroRepeatAct", "(&M)キーマクロを実行").tip("キーマクロを実行します。");
    cmd("keymacroSaveAct", "(&S) キーマクロを名前を付けて保存").tip("キーマクロに名前を付けてファイルに保存します。");
    cmd("keymacroLoadAct", "(&L) キーマクロを読込して実行").tip("キーマクロをファイルから読込して実行します。");

    f = Feature::Help;
    // computeEnabling sets the four help entries to true in every state, so they stay usable
    // without a tab as long as they are wired.
    act("helpVersion", "(&V) バージョン").icon(":/icon/tavrin.png").tip("バージョン表示");
    act("helpManual", "(&H) ヘルプ").icon(":/icon/question.png").tip("操作説明を表示します");
    act("helpMail", "(&M) バグ報告 or 要望事項").icon(":/icon/email.png").tip("作者にバグ報告 or 要望事項をメールします");
    act("helpAboutQt", "(&Q) Ｑｔ について").icon(":/icon/qt-logo.png").tip(" Ｑｔ ライブラリについて");

    // Row exists just for the chained setters; callers get plain specs in the same order.
    QVector<ActionSpec> table;
    table.reserve(rows.size());
    for (const Row& r : rows)
        table.append(r.spec);
    return table;
}

}  // namespace

// The static is built at the first call, so other code may call this during its own static
// initialisation without depending on the order of source files. The table is const afterwards,
// which keeps references and pointers into it valid until the statics are destroyed.
const QVector<ActionSpec>& actionTable()
{
    static const QVector<ActionSpec> table = buildTable();
    return table;
}

const ActionSpec* findAction(const QString& id)
{
    // Built once from the positions in the table, so reordering rows needs no change here. Ids
    // must be unique: with a duplicate, insert would keep the later position and the earlier row
    // could not be found by id.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QVector<ActionSpec>& t = actionTable();
        for (int i = 0; i < t.size(); ++i)
            h.insert(t.at(i).id, i);
        return h;
    }();
    const auto it = index.constFind(id);
    // The pointer leads into the static table, so callers must not delete it. An unknown or empty
    // id gives null.
    return it == index.cend() ? nullptr : &actionTable().at(it.value());
}

// "userScriptAct07" has the 13-character prefix and two more characters, "07", which give 7.
// "userScriptAct7" fails the length test and "userScriptAct00" the range test; both return 0.
int userScriptSlot(const QString& id)
{
    static const QString prefix = QStringLiteral("userScriptAct");
    if (!id.startsWith(prefix) || id.size() != prefix.size() + 2)
        return 0;
    bool ok = false;
    const int n = id.midRef(prefix.size()).toInt(&ok);
    // toInt also accepts forms such as "+7". Building the name again from n and comparing it lets
    // through just the exact spelling that userScriptCommand produces.
    return ok && n >= 1 && n <= UserScriptSlots && id == userScriptCommand(n) ? n : 0;
}

// Slot 7 gives "07." followed by the name as PlainText::actionText returns it. The number is
// filled in first and the name last, so a "%1" within the name is not replaced.
QString userScriptText(int n, const QString& shortName)
{
    return QString("%1.%2").arg(n, 2, 10, QLatin1Char('0')).arg(PlainText::actionText(shortName));
}

// Slot 7 with "sort" and "sort.js" gives "07.sort(sort.js)を実行します". The two strings go in through
// one arg call, which replaces both places in a single pass; with two calls a "%3" in the short
// name would be taken for the place of the file. Unlike in userScriptText, the name does not pass
// through PlainText::actionText.
QString userScriptStatusTip(int n, const QString& shortName, const QString& scriptFile)
{
    return QString("%1.%2(%3)を実行します").arg(n, 2, 10, QLatin1Char('0')).arg(shortName, scriptFile);
}

QString execLabel(int n, const QString& progSetting)
{
    QString label = progSetting;
    const int semicolon = label.indexOf(QLatin1Char(';'));
    // "gcc;Build" gives "Build". With ";Build" the semicolon is at position 0, so the whole
    // setting stays, semicolon included. "gcc;" leaves an empty label, which the default below
    // replaces.
    if (semicolon > 0)
        label = label.mid(semicolon + 1);
    if (label.isEmpty()) {
        static const char* const defaults[] = {"プログラム１", "プログラム２", "プログラム３"};
        // qBound keeps the index within the three defaults: 0 is treated as 1 and 5 as 3.
        label = QString::fromUtf8(defaults[qBound(1, n, 3) - 1]);
    }
    return label;
}

// For program 1 and the setting "gcc;Build" the label is "Build", and the text is "(&1) ", the
// label as PlainText::actionText returns it, and " 実行". An empty setting still gives a usable text
// through the default in execLabel.
QString execActionText(int n, const QString& progSetting)
{
    // Not QString::arg on the template: a label holding "%1" stays as written.
    return QString("(&%1) ").arg(n) + PlainText::actionText(execLabel(n, progSetting)) + QString::fromUtf8(" 実行");
}

}  // namespace Commands

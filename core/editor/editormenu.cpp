/*
 * Builds the context menu as a plain list in display order, without creating a widget or an
 * action. The edit lock decides which entries exist, the read-only state whether those that change
 * text are enabled.
 */
#include "core/editor/editormenu.h"

namespace EditorMenu {

QVector<Entry> Entries(bool readOnly, bool editLock, const std::function<QString(const QString&)>& shortcut)
{
    // The tab makes a QMenu show the shortcut in its own column. Labels go through UTF-8 because
    // they hold Japanese.
    auto withKey = [&shortcut](const char* text, const char* command) {
        return QString::fromUtf8(text) + QLatin1Char('\t') + shortcut(QString::fromLatin1(command));
    };
    const bool changes = !readOnly;
    QVector<Entry> entries;
    entries.append({Command::Copy, QStringLiteral(":/icon/edit-copy-4.png"), withKey("(&C)コピー", "copyAct"), true});
    // The lock wins over readOnly: with it on, five of the eight entries remain, two of them
    // separators.
    if (!editLock) {
        entries.append(
            {Command::Cut, QStringLiteral(":/icon/edit-cut-4.png"), withKey("(&X)カット", "cutAct"), changes});
        entries.append({Command::Paste, QStringLiteral(":/icon/edit-paste-4.png"),
            withKey("(&P)ペースト", "pasteAct"), changes});
    }
    entries.append({Command::Separator, QString(), QString(), true});
    entries.append({Command::SelectAll, QStringLiteral(":/icon/edit-select-all-2.png"),
        withKey("(&A)全て選択", "selectAllAct"), true});
    if (!editLock)
        entries.append({Command::SelectPaste, QString(), withKey("(&S)選択貼付", "selectpastAct"), changes});
    entries.append({Command::Separator, QString(), QString(), true});
    entries.append(
        {Command::WebSearch, QString(), QString::fromUtf8("(&G)範囲の文字列をGoogleで検索"), true});
    return entries;
}

}  // namespace EditorMenu

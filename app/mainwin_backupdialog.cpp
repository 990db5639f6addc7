// The backup menu's chooser: the compare program shows the current file's
// backups and compares the one the user picks with the file.

#include "app/mainwin.h"

#include "core/editor/textedit.h"
#include "core/settings/backups.h"
#include "core/settings/parainifile.h"
#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "platform/debuglog.h"
#include "search/currentsearch.h"
#include "search/findbarcontroller.h"

#include <QDebug>
#include <QFileInfo>

// Hands the current file's backups to separate programs, either to choose one for comparing or to
// search through them. BackupDialogPopup needs a named file, lets ConfirmSave have its say, writes
// the compare request and then starts the program; each step that fails ends the chain.
// BackupGrepDialogPopup builds a keyword and a file mask and passes them to LaunchSiblingGrep.
void MainWin::BackupDialogPopup()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    const QString fileName = editor->GetFileName();
    qCDebug(tavrinLog) << "BackupDialogPopup" << fileName;
    const QString title = QStringLiteral("バックアップ選択ダイアログ");
    if (fileName.isEmpty()) {
        Prompt::warning(this, title, QStringLiteral("ファイル名のないタブにはバックアップがありません。"));
        return;
    }
    if (!ConfirmSave(true))
        return;
    // Written before the start below, so a failed write reports its own message and no program is
    // launched.
    const ParaIniFile::Result written
        = ParaIniFile::writeCompare(fileName, QString(), editor->GetLineColumn().line, 1);
    if (!written.ok) {
        Prompt::critical(this, title, written.message);
        return;
    }
    const ParaIniFile::Result started = ParaIniFile::start(QStringLiteral("mekkel"));
    if (!started.ok) {
        Prompt::warning(this, title,
            QStringLiteral("比較プログラム mekkel を起動できません。\n%1").arg(started.message));
    }
}

void MainWin::BackupGrepDialogPopup()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor || editor->IsExtractionView())
        return;
    const Settings* s = Settings::Instance();
    QString keyword = editor->textCursor().selectedText();
    // A selection is used as it is and stays out of the find history. Otherwise the current
    // keyword is taken, and added to the history unless it equals the last one there.
    if (keyword.isEmpty()) {
        keyword = GetCurrentKeyword();
        if (keyword != findBars->LastKeyword())
            findBars->AddKeywordHistory(keyword, CurrentSearch::options());
    }
    const QString path = editor->GetFileName();
    const QFileInfo file(path);
    // "notes.txt" gives the mask "notes.txt.bak.*". A name that starts with its only dot, such as
    // ".profile", has an empty base and gives "*.profile.bak.*".
    const QString base = file.baseName().isEmpty() ? QStringLiteral("*") : file.baseName();
    const QString mask = base + QLatin1Char('.') + file.suffix() + QStringLiteral(".bak.*");
    LaunchSiblingGrep(s->bakslenwick ? QStringLiteral("slenwick") : QStringLiteral("pelquor"),
        Backups().backupFolder(path), mask, keyword);
}

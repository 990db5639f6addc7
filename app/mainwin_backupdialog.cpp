// The backup menu's chooser: the compare program shows the current file's
// backups and compares the one the user picks with the file.

#include "app/mainwin.h"

#include "core/editor/textedit.h"
#include "core/settings/parainifile.h"
#include "core/widgets/prompt.h"
#include "platform/debuglog.h"

#include <QDebug>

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

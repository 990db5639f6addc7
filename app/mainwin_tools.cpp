// The three external programs of the tools menu, block reshaping, the
// automatic reshaping switch and the clipboard stack's reset.

#include "app/mainwin.h"

#include "app/externaltool.h"
#include "core/settings/parainifile.h"
#include "core/widgets/prompt.h"
#include "search/greppanel.h"
#include "core/editor/processbuffers.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QStatusBar>

void MainWin::Tool1exec()
{
    ToolExec(ExternalTool::fromSettings(1));
}

void MainWin::Tool2exec()
{
    ToolExec(ExternalTool::fromSettings(2));
}

void MainWin::Tool3exec()
{
    ToolExec(ExternalTool::fromSettings(3));
}

void MainWin::ToolExec(const ExternalTool& tool)
{
    if (tool.program.isEmpty() || !GetCurrentTextEdit())
        return;
    // A tool works on the file on disk: when the save it asks for fails or
    // is cancelled, it would see stale content, so it does not start.
    if (tool.saveFirst && !SaveFile())
        return;
    const QString document = GetCurrentTextEdit()->GetFileName();
    const Platform::LaunchResult result = Platform::shellExecuteOpen(
        tool.program, tool.parameters, tool.workFolderFor(document), tool.fileMacros(document));
    if (result.failed()) {
        statusBar()->showMessage(result.message, 5000);
        QApplication::beep();
    }
}

void MainWin::Pelquor()
{
    StartSiblingGrep(QStringLiteral("pelquor"));
}

void MainWin::Slenwick()
{
    StartSiblingGrep(QStringLiteral("slenwick"));
}

void MainWin::StartSiblingGrep(const QString& program)
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    QString word = editor->textCursor().selectedText();
    if (word.isEmpty())
        word = GetCurrentKeyword();
    const QFileInfo document(editor->GetFileName());
    const QString mask
        = grepPanel ? grepPanel->MakeGrepMask(document.suffix()) : QStringLiteral("*.") + document.suffix();
    LaunchSiblingGrep(program, document.path(), mask, word);
}

void MainWin::LaunchSiblingGrep(const QString& program, const QString& folder, const QString& mask, const QString& word)
{
    const ParaIniFile::Result written
        = ParaIniFile::writeGrep(program, QStringList{folder + QLatin1Char('/')}, mask, word);
    if (!written.ok) {
        Prompt::critical(this, QStringLiteral("tavrin"), written.message);
        return;
    }
    // As for the external tools, a program that does not start is said in
    // the status bar.
    const ParaIniFile::Result started = ParaIniFile::start(program);
    if (!started.ok) {
        statusBar()->showMessage(started.message, 5000);
        QApplication::beep();
    }
}

void MainWin::ByReturnAuto()
{
    TextEdit* editor = GetCurrentTextEdit();
    const int column = Settings::Instance()->byretcolum;
    if (editor && !editor->isReadOnly() && column > 0)
        editor->ByReturnAuto(column, true);
}

void MainWin::autoFormatChange()
{
    Settings* s = Settings::Instance();
    s->autoFormat = !s->autoFormat;
    Action(QStringLiteral("autoformatAct"))->setChecked(s->autoFormat);
}

void MainWin::StackBufClear()
{
    ProcessBuffers::Instance()->StackBufClear();
}

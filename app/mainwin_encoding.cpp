// Encoding commands: reading the current document again in another code,
// saving it as UTF-8, and applying a code and line break to it.

#include "app/mainwin.h"

#include "app/actionbuilder.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"

#include <QAction>

using namespace Commands;

void MainWin::ApplyEncoding(TextFormat format, bool reload)
{
    TabPage* page = GetCurrentTabPage();
    TextEdit* editor = GetCurrentTextEdit();
    if (!page || !editor)
        return;
    const QString path = editor->GetFileName();
    reload = reload && !path.isEmpty();
    // Asked before anything changes: a No keeps the document as it is.
    if (reload && !ConfirmReload(page, path))
        return;
    SetCurrentEncoding(format);
    UpdateFileStatus(format, editor->GetLanguage());
    if (!reload)
        return;
    const LineColumn place = editor->GetLineColumn();
    // The load fills this page, wherever it is by then, and puts the cursor
    // on the line and column once the text is in.
    ReloadPage(page, OpenRequest{path, format, place.line, place.column, editor->IsEditLocked()});
}

// A reload leaves the file as it is, so a read-only document may be read
// again in another code.
void MainWin::SlotReloadFile()
{
    const ActionSpec* spec = findAction(actionId(qobject_cast<QAction*>(sender())));
    if (!spec || spec->feature != Feature::Encoding || !spec->format)
        return;
    ApplyEncoding(*spec->format, true);
}

void MainWin::SaveAsUtf8(LineBreak lineBreak, bool byteOrderMark)
{
    TextEdit* editor = EditableTextEdit(false);
    if (!editor)
        return;
    const TextFormat format{byteOrderMark ? Codeset::Utf8Bom : Codeset::Utf8, lineBreak};
    SetCurrentEncoding(format);
    UpdateFileStatus(format, editor->GetLanguage());
    if (editor->GetFileName().isEmpty())
        SaveAsFile();
    else
        SaveFile();
}

void MainWin::SlotSaveUtf8LF()
{
    if (qobject_cast<QAction*>(sender()))
        SaveAsUtf8(LineBreak::LF, true);
}

void MainWin::SlotSaveUtf8CR()
{
    // CRLF, despite the name.
    if (qobject_cast<QAction*>(sender()))
        SaveAsUtf8(LineBreak::CRLF, false);
}

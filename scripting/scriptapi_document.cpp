// The API's document and its file, the visible editor and the tabs of the
// API window.

#include "scripting/scriptinterface.h"

#include "core/editor/textedit.h"
#include "core/text/linelimit.h"
#include "core/text/textformat.h"
#include "platform/debuglog.h"
#include "scripting/scriptsource.h"

#include <QFileInfo>
#include <QScriptEngine>
#include <QTextDocument>

// ---- The document and its file ----

bool ScriptInterface::Open(QString openName)
{
    // The resolved name, not the script's own argument, is used for the tab search, the load and
    // m_fileName below.
    const QString name = ScriptSource::programFolderPath(openName, ScriptDir());
    qCDebug(tavrinLog) << "Open" << name;

    ScriptWindows::Tab tab = ScriptWindows::findFile(Windows(), name);
    if (tab.isValid()) {
        ScriptWindows::activate(tab, 1, 1);
    } else {
        ScriptHost* target = WindowOrOldest();
        if (!target) {
            // WindowOrOldest returned null, so m_mainWin is null too and this call is made only
            // for the script error it raises.
            CheckMainWin();
            return false;
        }
        // Waits in a local event loop until the load is handled, 60 seconds at most; the tab is
        // invalid when the file was refused or the time ran out.
        tab = OpenInNewTab(target, name, 1, 1);
        if (!tab.isValid())
            return false;
    }
    TextEdit* editor = tab.host->ScriptEditor();
    if (!editor)
        return false;
    // The tab may be in another window than before, so the API moves there first; later tab calls
    // then act on the window that shows the opened document.
    SetMainWin(tab.host);
    CaptureContext(editor);
    // Replaces the name CaptureContext took from the editor, so that Save writes to the resolved
    // path and Close can search for it.
    m_fileName = name;
    return true;
}

void ScriptInterface::Close()
{
    if (!CheckMainWin())
        return;
    // The tab of the API's document, in the window that holds it now; else
    // a tab that shows its file.
    ScriptWindows::Tab tab = ScriptWindows::findDocument(Windows(), m_document);
    if (!tab.isValid())
        tab = ScriptWindows::findFile(Windows(), m_fileName);
    if (tab.isValid())
        tab.host->ScriptCloseTab(tab.index);
}

bool ScriptInterface::Save()
{
    // With no file name yet, SaveAs returns false without raising a script error.
    return SaveAs(m_fileName);
}

bool ScriptInterface::SaveAs(QString newfilename)
{
    // m_textEdit is a QPointer, so it turns null when the captured editor is destroyed, and the
    // script gets an error here.
    if (!CheckTextEdit())
        return false;
    if (newfilename.isEmpty())
        return false;
    // The window that holds the document now renames its tab; a document
    // whose tab is gone is written all the same.
    ScriptHost* window = ScriptWindows::findDocument(Windows(), m_textEdit->document()).host;
    if (!window)
        window = m_mainWin;
    if (!window) {
        CheckMainWin();
        return false;
    }
    const bool saved = window->ScriptSaveAs(m_textEdit, newfilename);
    // A failed write leaves the old name in place, so a later Save still goes to the previous
    // file.
    if (saved)
        m_fileName = newfilename;
    return saved;
}

QString ScriptInterface::GetFileName()
{
    // Asks the visible editor, not m_fileName: after SetCurrentTab the two can name different
    // files.
    TextEdit* editor = CurrentEditor();
    return editor ? editor->GetFileName() : QString();
}

bool ScriptInterface::FileExist(QString fname)
{
    // A relative name is looked up from the process's working directory, without the script folder
    // that Open passes along; a folder counts as existing too.
    return QFileInfo::exists(fname);
}

QScriptValue ScriptInterface::Path(QString fileName)
{
    // Works on the text of the name alone: "a/b.txt" gives "a", and a bare "b.txt" gives ".".
    return QScriptValue(QFileInfo(fileName).path());
}

QScriptValue ScriptInterface::Suffix(QString fileName)
{
    return QScriptValue(QFileInfo(fileName).suffix());
}

QScriptValue ScriptInterface::BaseName(QString fileName)
{
    // Cuts at the first dot while Suffix starts after the last: "a.tar.gz" gives "a" here and "gz"
    // there, so joining the two loses "tar".
    return QScriptValue(QFileInfo(fileName).baseName());
}

void ScriptInterface::AddTab(QString text, QString fileName, int codeset, int lb)
{
    if (!CheckMainWin())
        return;
    // Tested apart from lb so that the error names the parameter at fault.
    if (!Codesets::fromIndex(codeset)) {
        RaiseError(QStringLiteral("Parameter codeset %1 is out of range.").arg(codeset));
        return;
    }
    const std::optional<TextFormat> format = TextFormat::fromIndexes(codeset, lb);
    if (!format) {
        RaiseError(QStringLiteral("Parameter lb %1 is out of range.").arg(lb));
        return;
    }
    if (!LineLimit::fits(text)) {
        RaiseError(LineLimit::editRefusal());
        return;
    }
    m_mainWin->ScriptAddTab(text, fileName, *format);
    // The new tab is current by now, so this is its editor. The captured m_textEdit stays as it
    // was: Save and SaveAs still write the earlier document.
    if (TextEdit* editor = m_mainWin->ScriptEditor())
        editor->SetModified(true);
}

bool ScriptInterface::GetModified()
{
    TextEdit* editor = CurrentEditor();
    return editor && editor->IsModified();
}

void ScriptInterface::SetModified(bool modified)
{
    if (TextEdit* editor = CurrentEditor())
        editor->SetModified(modified);
}

QScriptValue ScriptInterface::GetCodeset()
{
    TextEdit* editor = CurrentEditor();
    // A script must test for undefined before it reads codeset or lb from the result.
    if (!editor)
        return QScriptValue(QScriptValue::UndefinedValue);
    const TextFormat format = editor->GetEncoding();
    QScriptValue result = m_engine->newObject();
    result.setProperty(QStringLiteral("codeset"), Codesets::index(format.codeset));
    result.setProperty(QStringLiteral("lb"), LineBreaks::index(format.lineBreak));
    return result;
}

bool ScriptInterface::IsExtractionMode()
{
    TextEdit* editor = CurrentEditor();
    return editor && editor->IsExtractionView();
}

void ScriptInterface::SetUpdatesEnabled(bool sw)
{
    // The setting stays on the widget, so a script that passes false has to pass true again while
    // the same editor is current.
    if (TextEdit* editor = CurrentEditor())
        editor->setUpdatesEnabled(sw);
}

// ---- The visible editor ----

QScriptValue ScriptInterface::GetKeyword()
{
    // Reads the editor captured by the run or by Open, not the visible one, and gives an empty
    // string instead of an error when it is gone.
    if (!m_textEdit)
        return QScriptValue(QString());
    return QScriptValue(m_textEdit->GetCursorWord(false));
}

QScriptValue ScriptInterface::GetCursorLine()
{
    TextEdit* editor = CurrentEditor();
    if (!editor)
        return QScriptValue(QScriptValue::UndefinedValue);
    const LineColumn place = editor->GetLineColumn();
    QScriptValue result = m_engine->newObject();
    result.setProperty(QStringLiteral("lineno"), place.line);
    result.setProperty(QStringLiteral("column"), place.column);
    return result;
}

void ScriptInterface::JumpCursorLineCenter(int lineno, int column)
{
    // Moves the visible cursor only; m_cursor is a separate copy and keeps its position.
    if (TextEdit* editor = CurrentEditor())
        editor->JumpLineColumn(lineno, column);
}

void ScriptInterface::ByReturn(int column, bool bformat)
{
    TextEdit* editor = CurrentEditor();
    if (editor && !editor->isReadOnly())
        editor->ByReturn(column, bformat);
}

// ---- Tabs of the API window ----

int ScriptInterface::GetTabCount()
{
    // In a window without tabs the count is 0; -1 stands for no window.
    return CheckMainWin() ? m_mainWin->ScriptTabCount() : -1;
}

int ScriptInterface::GetCurrentTab()
{
    return CheckMainWin() ? m_mainWin->ScriptCurrentTab() : -1;
}

void ScriptInterface::SetCurrentTab(int idx)
{
    // An index out of range is ignored without an error: with 3 tabs, 0 to 2 switch and 3 does
    // nothing.
    if (CheckMainWin() && idx >= 0 && idx < m_mainWin->ScriptTabCount())
        m_mainWin->ScriptSetCurrentTab(idx);
}

void ScriptInterface::NextTab()
{
    RunCommand(ScriptHost::Command::NextTab);
}

void ScriptInterface::PreviousTab()
{
    RunCommand(ScriptHost::Command::PreviousTab);
}

void ScriptInterface::FirstTab()
{
    RunCommand(ScriptHost::Command::FirstTab);
}

void ScriptInterface::LastTab()
{
    RunCommand(ScriptHost::Command::LastTab);
}

bool ScriptInterface::CloseAllTabs()
{
    // True means a save prompt was cancelled and tabs remain; false means that all were closed or
    // that there is no window.
    return CheckMainWin() && m_mainWin->ScriptCloseAllTabs();
}

void ScriptInterface::CloseTabExcept()
{
    RunCommand(ScriptHost::Command::CloseTabExcept);
}

// The API's document and its file, the visible editor and the tabs of the
// API window.

#include "scripting/scriptinterface.h"

#include "app/mainwin.h"
#include "app/windowlist.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "app/openrequest.h"
#include "core/text/textformat.h"
#include "core/widgets/tabpage.h"
#include "platform/debuglog.h"

#include <QDir>
#include <QFileInfo>
#include <QScriptEngine>
#include <QTextDocument>

namespace {

// The tab page that holds an editor (its main or split view).
TabPage* pageOf(QWidget* editor)
{
    for (QObject* o = editor; o; o = o->parent()) {
        if (auto* page = qobject_cast<TabPage*>(o))
            return page;
    }
    return nullptr;
}

}  // namespace

// ---- The document and its file ----

bool ScriptInterface::Open(QString openName)
{
    QString name = openName;
    const QFileInfo info(openName);
    if (info.path() == QLatin1String("."))
        name = ScriptDir() + QLatin1Char('/') + openName;
    else if (info.isRelative())
        name = QDir::cleanPath(ScriptDir() + QStringLiteral("/../") + openName);
    qCDebug(tavrinLog) << "Open" << name;

    MainWin* target = nullptr;
    if (WindowList::FindFile(name, &target, nullptr)) {
        WindowList::ActivateOpenFile(name, 1, 1);
    } else {
        target = m_mainWin;
        if (!target) {
            const QList<MainWin*> windows = WindowList::Windows();
            if (!windows.isEmpty())
                target = windows.first();
        }
        if (!target) {
            CheckMainWin();
            return false;
        }
        target->OpenFileInNewTab(name, 1, 1, false);
        // A refused file (over the size limit) starts no load; the window has
        // said why.
        if (target->IsLoadFinished() || !WaitForLoad(target))
            return false;
        // The loader refuses some files only once it has looked at them (no
        // regular file, gone): the load then ends without a tab, and the
        // window has said why.
        if (!WindowList::FindFile(name, &target, nullptr))
            return false;
    }
    TextEdit* editor = target->GetCurrentTextEdit();
    if (!editor)
        return false;
    SetMainWin(target);
    CaptureContext(editor);
    m_fileName = name;
    return true;
}

void ScriptInterface::Close()
{
    if (!CheckMainWin())
        return;
    // The tab of the API's document, in the window that holds it.
    MainWin* window = nullptr;
    TabPage* page = m_textEdit ? pageOf(m_textEdit) : nullptr;
    if (!page || !WindowList::FindPage(page, &window)) {
        page = nullptr;
        if (m_fileName.isEmpty() || !WindowList::FindFile(m_fileName, &window, &page))
            return;
    }
    const int index = window->IndexOfPage(page);
    if (index < 0)
        return;
    window->SetCurrentTab(index);
    window->TryCloseTab(index);
}

bool ScriptInterface::Save()
{
    return SaveAs(m_fileName);
}

bool ScriptInterface::SaveAs(QString newfilename)
{
    if (!CheckTextEdit())
        return false;
    if (newfilename.isEmpty())
        return false;
    MainWin* window = nullptr;
    TabPage* page = pageOf(m_textEdit);
    if (!page || !WindowList::FindPage(page, &window))
        window = m_mainWin;
    if (!window) {
        CheckMainWin();
        return false;
    }
    // The document is written in its own code and line break.
    const bool saved = page && window->IndexOfPage(page) >= 0 ? window->SavePageAs(page, newfilename)
                                                              : window->SaveTextEditAs(m_textEdit, newfilename);
    if (saved)
        m_fileName = newfilename;
    return saved;
}

QString ScriptInterface::GetFileName()
{
    TextEdit* editor = CurrentEditor();
    return editor ? editor->GetFileName() : QString();
}

bool ScriptInterface::FileExist(QString fname)
{
    return QFileInfo::exists(fname);
}

QScriptValue ScriptInterface::Path(QString fileName)
{
    return QScriptValue(QFileInfo(fileName).path());
}

QScriptValue ScriptInterface::Suffix(QString fileName)
{
    return QScriptValue(QFileInfo(fileName).suffix());
}

QScriptValue ScriptInterface::BaseName(QString fileName)
{
    return QScriptValue(QFileInfo(fileName).baseName());
}

void ScriptInterface::AddTab(QString text, QString fileName, int codeset, int lb)
{
    if (!CheckMainWin())
        return;
    if (!Codesets::fromIndex(codeset)) {
        RaiseError(QStringLiteral("Parameter codeset %1 is out of range.").arg(codeset));
        return;
    }
    const std::optional<TextFormat> format = TextFormat::fromIndexes(codeset, lb);
    if (!format) {
        RaiseError(QStringLiteral("Parameter lb %1 is out of range.").arg(lb));
        return;
    }
    OpenRequest request;
    request.path = fileName;
    request.format = *format;
    m_mainWin->LoadCompleted(text, request, -1);
    if (TextEdit* editor = m_mainWin->GetCurrentTextEdit())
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
    if (TextEdit* editor = CurrentEditor())
        editor->setUpdatesEnabled(sw);
}

// ---- The visible editor ----

QScriptValue ScriptInterface::GetKeyword()
{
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
    return CheckMainWin() ? m_mainWin->GetTabCount() : -1;
}

int ScriptInterface::GetCurrentTab()
{
    return CheckMainWin() ? m_mainWin->GetCurrentTab() : -1;
}

void ScriptInterface::SetCurrentTab(int idx)
{
    if (CheckMainWin() && idx >= 0 && idx < m_mainWin->GetTabCount())
        m_mainWin->SetCurrentTab(idx);
}

void ScriptInterface::NextTab()
{
    if (CheckMainWin())
        m_mainWin->NextTab();
}

void ScriptInterface::PreviousTab()
{
    if (CheckMainWin())
        m_mainWin->PreviousTab();
}

void ScriptInterface::FirstTab()
{
    if (CheckMainWin())
        m_mainWin->FirstTab();
}

void ScriptInterface::LastTab()
{
    if (CheckMainWin())
        m_mainWin->LastTab();
}

bool ScriptInterface::CloseAllTabs()
{
    return CheckMainWin() && m_mainWin->CloseAllTabs();
}

void ScriptInterface::CloseTabExcept()
{
    if (CheckMainWin())
        m_mainWin->CloseTabExcept();
}

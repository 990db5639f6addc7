#pragma once

// Fixtures of the editor tests: a main window stand-in that records the
// calls the editor makes, a key table with assigned shortcuts, and texts
// with the cursor written as "|" and a selection as "[" ... "]".

#include "common/testenv.h"
#include "core/settings/cmdconfig.h"
#include "core/editor/editorwindow.h"
#include "core/editor/processbuffers.h"
#include "core/settings/settings.h"
#include "core/editor/textedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QStringList>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <memory>

class FakeWindow : public EditorWindow
{
public:
    QStringList calls;
    QStringList messages;

    void LineCut() override { calls << "LineCut"; }
    void LineCopy() override { calls << "LineCopy"; }
    void NextTab() override { calls << "NextTab"; }
    void PreviousTab() override { calls << "PreviousTab"; }
    void GetSearchKeyword() override { calls << "GetSearchKeyword"; }
    void Findnext() override { calls << "Findnext"; }
    void Findprev() override { calls << "Findprev"; }
    void Findnext2() override { calls << "Findnext2"; }
    void Findprev2() override { calls << "Findprev2"; }
    void ShowStatusBarMessage(const QString& text, int timeout) override
    {
        messages << QStringLiteral("%1|%2").arg(text).arg(timeout);
    }
};

// A key table whose actions carry the usual shortcuts of the editor's
// cached commands.
class FakeKeyTable
{
public:
    FakeKeyTable()
    {
        const QList<QPair<QString, QString>> keys = {
            {"undoAct", "Ctrl+Z"}, {"redoAct", "Ctrl+Y"}, {"copyAct", "Ctrl+C"}, {"pasteAct", "Ctrl+V"},
            {"cutAct", "Ctrl+X"}, {"linecutAct", "Ctrl+K"}, {"linecopyAct", "Ctrl+D"},
            {"nexttabAct", "Ctrl+Tab"}, {"prevtabAct", "Ctrl+PgUp"}, {"getwordAct", "F7"},
            {"findnextAct", "F3"}, {"findprevAct", "Shift+F3"}, {"findnextAct2", "F4"},
            {"findprevAct2", "Shift+F4"}, {"selectAllAct", "Ctrl+A"}, {"selectpastAct", "Ctrl+Shift+V"},
            {"boxselAct", "Ctrl+B"}, {"cvtupperAct", "Ctrl+U"}};
        for (const auto& key : keys) {
            QAction* action = new QAction(key.first, &owner);
            action->setShortcut(QKeySequence(key.second, QKeySequence::PortableText));
            table.actions.insert(key.first, action);
        }
    }
    QObject owner;
    CmdConfig table;
};

// Loads the settings of an empty program folder (every key at its default)
// and gives the test a chance to change them before editors are made.
class EditorSettings
{
public:
    EditorSettings()
    {
        Settings::Instance()->Load();
    }
    Settings* operator->() const { return Settings::Instance(); }

private:
    TestAppDir m_dir;
};

// Sets the text; "|" marks the cursor, "[" and "]" a selection from "[" to
// "]" with the cursor at "]" (or at "[" when it stands after "]").
inline void setMarkedText(TextEdit* editor, QString text)
{
    int anchor = text.indexOf('[');
    int cursor = -1;
    if (anchor >= 0) {
        text.remove(anchor, 1);
        cursor = text.indexOf(']');
        text.remove(cursor, 1);
    } else {
        cursor = text.indexOf('|');
        if (cursor >= 0)
            text.remove(cursor, 1);
        anchor = cursor;
    }
    editor->setPlainText(text);
    QTextCursor c = editor->textCursor();
    c.setPosition(qMax(anchor, 0));
    c.setPosition(qMax(cursor, 0), QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

// The text with "|" at the cursor, or "[" ... "]" around a selection.
inline QString markedText(const TextEdit* editor)
{
    QString text = editor->toPlainText();
    const QTextCursor c = editor->textCursor();
    if (!c.hasSelection())
        return text.insert(c.position(), '|');
    text.insert(c.selectionEnd(), ']');
    text.insert(c.selectionStart(), '[');
    return text;
}

// Reshaping that only folds: no paragraph indent, merge, kinsoku, item
// heads or spacing, unless a test sets them again.
inline void plainReshaping(Settings* s)
{
    s->chk_blocktop = false;
    s->grp_linemerge = false;
    s->grp_kinsoku = false;
    s->chk_format = false;
    s->chk_alphabet = false;
    s->chk_alphaspc = false;
}

// Writes the language "C" for the suffixes "c" and "h" into the program
// folder (the settings' "langlist" and "list/C.lst") and reads the settings
// again: comments of both kinds and the reserved word "int".
inline void installCLanguage(Settings* settings)
{
    QFile ini(settings->appDir + "tavrin.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[langlist]\nC=c/h\n");
    ini.close();
    QDir().mkpath(settings->appDir + "list");
    QFile lst(settings->appDir + "list/C.lst");
    QVERIFY(lst.open(QIODevice::WriteOnly));
    lst.write("[comment]\nsingleLine=//.*$\nmultiLineStart=/\\*\nmultiLineEnd=\\*/\n[WordReserve]\nint\n");
    lst.close();
    settings->Load();
}

// Empties the process-wide buffers and the clipboard between tests.
inline void resetBuffers()
{
    ProcessBuffers::Instance()->StackBufClear();
    ProcessBuffers::Instance()->BoxBufClear();
    QApplication::clipboard()->clear();
}

// One editor over the settings of an empty program folder, wired to a
// recording window and a key table. `prepare` may change the settings (or
// the program folder) before the editor is made.
struct EditorHarness {
    EditorSettings settings;
    FakeKeyTable keys;
    FakeWindow window;
    std::unique_ptr<TextEdit> edit;

    explicit EditorHarness(const std::function<void(Settings*)>& prepare = nullptr)
    {
        resetBuffers();
        if (prepare)
            prepare(Settings::Instance());
        edit.reset(new TextEdit);
        edit->SetEditorWindow(&window);
        edit->SetCmdConfig(&keys.table);
        edit->resize(600, 400);
    }
    TextEdit* operator->() const { return edit.get(); }
    TextEdit* get() const { return edit.get(); }
};

// Key macros of the window: recording on and off, replay on the current
// editor, macro files and the recent ones in the key-macro menu.

#include "app/mainwin.h"

#include "app/macroreplay.h"

#include "core/editor/keymacro.h"
#include "core/editor/processbuffers.h"
#include "core/editor/textedit.h"
#include "core/settings/cmdconfig.h"
#include "core/settings/keytext.h"
#include "core/settings/settings.h"
#include "core/widgets/askingsave.h"
#include "core/widgets/plaintext.h"
#include "core/widgets/prompt.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

namespace {

Keymacro* store()
{
    return ProcessBuffers::Instance()->keymacro();
}

QString macroFolder()
{
    return Settings::Instance()->appDir + QStringLiteral("macro/");
}

}  // namespace

bool MainWin::HasMacroEditor() const
{
    const TextEdit* editor = GetCurrentTextEdit();
    return editor && !editor->IsColsMode();
}

void MainWin::KeymacroStart()
{
    TextEdit* editor = GetCurrentTextEdit();
    // A replay never starts or stops a recording.
    if (!HasMacroEditor() || editor->isReadOnly() || MacroReplay::AnyRunning())
        return;
    ProcessBuffers* buffers = ProcessBuffers::Instance();
    if (!buffers->macroRecording) {
        buffers->macroRecording = true;
        statusBar()->showMessage(QStringLiteral("キー操作記録中..."));
        store()->Clear();
        EnableActions(true);
        return;
    }
    buffers->macroRecording = false;
    QString key;
    if (QAction* repeat = cmdConfig->GetActionHash().value(QStringLiteral("keymacroRepeatAct")))
        key = repeat->shortcut().toString(QKeySequence::NativeText);
    QString message = QStringLiteral("キー操作記録終了しました。\n") + QStringLiteral("[ ") + key
        + QStringLiteral(" ] でキーマクロを実行できます。\n\n");
    statusBar()->showMessage(message);
    message += QStringLiteral("キーマクロをファイルに保存しますか？\n") + QStringLiteral("後でファイルを読み込むと再利用可能です。\n");
    if (Prompt::information(this, QStringLiteral("tavrin"), message, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No)
        == QMessageBox::Yes)
        KeymacroSave();
    EnableActions(true);
}

void MainWin::KeymacroRepeat()
{
    TextEdit* editor = GetCurrentTextEdit();
    // A replay never starts a replay inside itself, nor beside itself.
    if (!HasMacroEditor() || editor->isReadOnly() || store()->Count() == 0 || MacroReplay::AnyRunning())
        return;
    if (!macroReplay) {
        // A line tool opens its result tab once the text is built: the
        // keys after it go there, not into the source.
        macroReplay = new MacroReplay(
            this, [this](const QList<MacroEvent>& events, int at) { return MacroExecuteEvent(events, at); },
            [this] { return IsLoadFinished(); });
        connect(macroReplay, &MacroReplay::Busy, this, [this](bool on) {
            if (!on) {
                EndProcess();
                return;
            }
            BeingProcess();
            // Short enough for the room beside the busy bar in a window of
            // its first size.
            statusBar()->showMessage(QStringLiteral("Escで中止"));
        });
        connect(macroReplay, &MacroReplay::Progress, this, &MainWin::SetProgressCount);
        connect(macroReplay, &MacroReplay::Finished, this, [this](MacroReplay::End end) {
            statusBar()->showMessage(end == MacroReplay::End::Cancelled ? QStringLiteral("キーマクロの実行を中止しました")
                                                                         : QStringLiteral("キーマクロ実行しました"));
        });
    }
    // The replay plays a copy: a replayed command may load another macro,
    // and a recording may go on meanwhile.
    macroReplay->Start(store()->Events());
}

namespace {

// A recorded key as the replay sends it.
struct RecordedKey {
    explicit RecordedKey(const MacroEvent& event)
        : type(QEvent::Type(event.Value(1).toInt()))
        , key(event.Value(3).toInt())
        , modifiers(Qt::KeyboardModifiers(event.Value(2).toInt()))
        , text(event.Value(0).toString())
        , autoRepeat(event.Value(4).toBool())
        , count(ushort(qMax(1, event.Value(5).toInt())))
    {
    }

    QString KeyText() const
    {
        QKeyEvent probe(type, key, modifiers, text, autoRepeat, count);
        return keyEventToText(&probe);
    }

    // A key that only types its text: printable characters, at most Shift
    // held.
    bool Types() const
    {
        if (text.isEmpty() || (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
            return false;
        for (const QChar c : text) {
            if (!c.isPrint())
                return false;
        }
        return true;
    }

    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
    ushort count;
};

void sendKey(TextEdit* target, const RecordedKey& key)
{
    const QPointer<TextEdit> alive(target);
    QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text, key.autoRepeat, key.count);
    QCoreApplication::sendEvent(target, &press);
    if (alive) {
        QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text, key.autoRepeat, key.count);
        QCoreApplication::sendEvent(target, &release);
    }
}

}  // namespace

MacroReplay::StepResult MainWin::MacroExecuteEvent(const QList<MacroEvent>& events, int at)
{
    TextEdit* target = GetCurrentTextEdit();
    if (!target)
        return {MacroReplay::Step::Stop, 1};
    const QHash<QString, QString> shortcuts = cmdConfig->Shortcuts();
    const auto commandOf = [&shortcuts](const RecordedKey& key) {
        const QString keyText = key.KeyText();
        return keyText.isEmpty() ? QString() : shortcuts.key(keyText);
    };
    RecordedKey key(events.at(at));
    const QString command = commandOf(key);
    // A recording or replay started from within the replay would run the
    // macro inside itself: such keys are passed over.
    if (Keymacro::IsMacroCommand(command))
        return {MacroReplay::Step::Next, 1};
    if (!command.isEmpty()) {
        QAction* action = cmdConfig->GetActionHash().value(command);
        if (action) {
            // A command the window does not allow now is not run.
            if (action->isEnabled())
                emit action->triggered(false);
            return {MacroReplay::Step::Settle, 1};
        }
    }
    // Typed keys in a row go in as one text, as the editor takes a burst of
    // typing: the line is laid out once for them, not once per key, so the
    // keys cost the same at the end of a long line as at its start.
    int used = 1;
    if (key.Types() && target->TakesTypedTextAtOnce()) {
        while (at + used < events.size()) {
            const RecordedKey next(events.at(at + used));
            if (!next.Types() || !commandOf(next).isEmpty())
                break;
            key.text += next.text;
            ++used;
        }
        key.count = ushort(qMin(used, 0xffff));
    }
    sendKey(target, key);
    return {MacroReplay::Step::Next, used};
}

void MainWin::KeymacroSave()
{
    if (!HasMacroEditor() || store()->Count() == 0)
        return;
    QDir().mkpath(macroFolder());
    const QString path = Prompt::saveFileName(this, QStringLiteral("Save as file"), macroFolder());
    if (path.isEmpty())
        return;
    // The document save's questions: a read-only file, other hard links.
    const AskingSave asking(this, QStringLiteral("tavrin"));
    const Keymacro::SaveResult result =
        store()->Save(path, [&asking](const SaveRequest& request) { return asking.ask(request); });
    if (result.saved) {
        statusBar()->showMessage(QStringLiteral("キーマクロを%1に保存しました").arg(path));
        MakeKeymacroMenu();
    } else if (!result.declined) {
        Prompt::critical(this, QStringLiteral("tavrin"),
            QStringLiteral("キーマクロを%1に保存できませんでした。\n%2").arg(path, result.reason));
    }
}

void MainWin::KeymacroLoad()
{
    if (!HasMacroEditor() || MacroReplay::AnyRunning())
        return;
    const QString path = Prompt::openFileName(this, QStringLiteral("Open file"), macroFolder());
    if (!path.isEmpty())
        LoadAndRepeatMacro(path);
}

void MainWin::SlotMacroLoad()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!GetCurrentTextEdit() || !action || MacroReplay::AnyRunning())
        return;
    LoadAndRepeatMacro(action->toolTip());
}

void MainWin::LoadAndRepeatMacro(const QString& path)
{
    Settings* s = Settings::Instance();
    AddMacroFileHistory(s->macro_list, path, s->macro_max);
    const Keymacro::LoadResult loaded = store()->Load(path);
    switch (loaded.status) {
    case Keymacro::LoadResult::Loaded:
        statusBar()->showMessage(QStringLiteral("キーマクロ%1を読込しました").arg(path));
        KeymacroRepeat();
        break;
    case Keymacro::LoadResult::Refused:
    case Keymacro::LoadResult::Corrupt:
        Prompt::critical(this, QStringLiteral("tavrin"), loaded.message);
        break;
    case Keymacro::LoadResult::CannotOpen:
        break;
    }
    MakeKeymacroMenu();
    EnableActions(true);
}

void MainWin::AddMacroFileHistory(QStringList& list, const QString& path, int max)
{
    list.insert(0, path);
    list.removeDuplicates();
    while (list.size() > max && !list.isEmpty())
        list.removeLast();
}

void MainWin::FillKeymacroFiles(QMenu* menu)
{
    Settings* s = Settings::Instance();
    const QFileInfoList files = QDir(macroFolder()).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        if (!s->macro_list.contains(file.absoluteFilePath()))
            s->macro_list.append(file.absoluteFilePath());
    }
    int shown = 0;
    for (const QString& entry : s->macro_list) {
        if (shown >= s->macro_max)
            break;
        const QFileInfo info(entry);
        if (!files.contains(info))
            continue;
        QAction* action = menu->addAction(PlainText::actionText(info.baseName()));
        action->setToolTip(entry);
        connect(action, &QAction::triggered, this, &MainWin::SlotMacroLoad);
        ++shown;
    }
}

void MainWin::MakeKeymacroMenu()
{
    QMenu* menu = Menu(QStringLiteral("keymacroMenu"));
    if (!menu)
        return;
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        // The menu's own file entries go; the commands stay with the window.
        if (old->parent() == menu)
            old->deleteLater();
    }
    menu->addAction(Action(QStringLiteral("keymacroStartAct")));
    menu->addAction(Action(QStringLiteral("keymacroRepeatAct")));
    menu->addSeparator();
    FillKeymacroFiles(menu);
    menu->addSeparator();
    menu->addAction(Action(QStringLiteral("keymacroSaveAct")));
    menu->addAction(Action(QStringLiteral("keymacroLoadAct")));
}

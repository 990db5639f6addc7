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
            this, [this](const MacroEvent& event) { return MacroExecuteEvent(event); },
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

MacroReplay::Step MainWin::MacroExecuteEvent(const MacroEvent& event)
{
    QPointer<TextEdit> target = GetCurrentTextEdit();
    if (!target)
        return MacroReplay::Step::Stop;
    const auto type = QEvent::Type(event.Value(1).toInt());
    const int key = event.Value(3).toInt();
    const auto modifiers = Qt::KeyboardModifiers(event.Value(2).toInt());
    const QString text = event.Value(0).toString();
    const bool autoRepeat = event.Value(4).toBool();
    const ushort count = ushort(qMax(1, event.Value(5).toInt()));
    QKeyEvent probe(type, key, modifiers, text, autoRepeat, count);
    const QString keyText = keyEventToText(&probe);

    const QString command = keyText.isEmpty() ? QString() : cmdConfig->Shortcuts().key(keyText);
    // A recording or replay started from within the replay would run the
    // macro inside itself: such keys are passed over.
    if (Keymacro::IsMacroCommand(command))
        return MacroReplay::Step::Next;
    if (!command.isEmpty()) {
        QAction* action = cmdConfig->GetActionHash().value(command);
        if (action) {
            // A command the window does not allow now is not run.
            if (action->isEnabled())
                emit action->triggered(false);
            return MacroReplay::Step::Settle;
        }
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, autoRepeat, count);
    QCoreApplication::sendEvent(target, &press);
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, autoRepeat, count);
        QCoreApplication::sendEvent(target, &release);
    }
    return MacroReplay::Step::Next;
}

void MainWin::KeymacroSave()
{
    if (!HasMacroEditor() || store()->Count() == 0)
        return;
    QDir().mkpath(macroFolder());
    const QString path = Prompt::saveFileName(this, QStringLiteral("Save as file"), macroFolder());
    if (path.isEmpty())
        return;
    if (store()->Save(path)) {
        statusBar()->showMessage(QStringLiteral("キーマクロを%1に保存しました").arg(path));
        MakeKeymacroMenu();
    } else {
        Prompt::critical(this, QStringLiteral("tavrin"), QStringLiteral("キーマクロを%1に保存できませんでした。").arg(path));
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
        QAction* action = menu->addAction(info.baseName());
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

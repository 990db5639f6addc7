// The window's actions: made from the action table, wired to the slots of
// the commands that work, given their keys from the key table.

#include "app/mainwin.h"

#include "app/actionbuilder.h"
#include "app/keyassignment.h"
#include "core/settings/cmdconfig.h"
#include "core/settings/settings.h"

#include <QAction>
#include <QApplication>

using namespace Commands;

// Builds the window's QAction objects and keeps them by id in commandActions, the hash that Action
// reads and that gives null for an unknown id. CreateActions fills the hash from the action table
// and then calls WireCommands, which looks the actions up again to connect them, so filling has to
// come first. Connected ids are recorded in wiredCommands. CreateUserScriptActions can replace the
// user-script entries on its own, and applyKeyAssignments lays the key table over finished
// actions.
QAction* MainWin::Action(const QString& id) const
{
    return commandActions.value(id);
}

void MainWin::CreateActions()
{
    const Settings* s = Settings::Instance();
    const QString programs[] = {s->exec_prog1, s->exec_prog2, s->exec_prog3};
    // The first user-script row of the table makes all the slots; later ones are skipped. Without
    // the flag each such row would tear down and rebuild the whole set.
    bool scriptsMade = false;
    for (const ActionSpec& spec : actionTable()) {
        if (spec.feature == Feature::UserScript) {
            // The extension feature ends with the twenty user-script slots.
            if (!scriptsMade)
                CreateUserScriptActions();
            scriptsMade = true;
            continue;
        }
        QString text;
        if (spec.id == QLatin1String("exec1Act") || spec.id == QLatin1String("exec2Act")
            || spec.id == QLatin1String("exec3Act")) {
            // The digit at position 4 picks the program, counting from 1 while the array counts
            // from 0: "exec2Act" gives n = 2 and programs[1], which is exec_prog2. Other ids leave
            // text null.
            const int n = spec.id.at(4).digitValue();
            text = execActionText(n, programs[n - 1]);
        }
        QAction* action = createAction(spec, this, text);
        commandActions.insert(spec.id, action);
    }
    // Both ids must be in the action table, since Action's result is used without a null test.
    // setChecked emits toggled but not triggered, so showing the stored settings runs no command.
    Action("autoformatAct")->setChecked(s->autoFormat);
    Action("lineWrap")->setChecked(s->linewrap);

    WireCommands();
}

// Looks the action up by id, connects its triggered signal to the slot and records the id as
// wired. The id has to be in commandActions already; the assert checks that in debug builds. Slot
// is a template parameter so that members of MainWin and of its base QWidget, such as close, can
// both be passed.
template <typename Slot>
void MainWin::WireAction(const char* id, Slot slot)
{
    QAction* action = Action(QString::fromLatin1(id));
    Q_ASSERT(action);
    connect(action, &QAction::triggered, this, slot);
    wiredCommands.insert(QString::fromLatin1(id));
}

// The commands that work. An action not wired here stays disabled (see
// EnableActions); its feature wires it when it is built.
void MainWin::WireCommands()
{
    WireAction("exit", &QWidget::close);
    WireAction("newAct", &MainWin::NewTab);
    WireAction("openAct", &MainWin::OpenFile);
    WireAction("closeAct", &MainWin::CloseTab);
    WireAction("saveAct", &MainWin::SaveFile);
    WireAction("saveAsAct", &MainWin::SaveAsFile);
    WireAction("allSaveAct", &MainWin::AllSave);
    WireAction("nexttabAct", &MainWin::NextTab);
    WireAction("prevtabAct", &MainWin::PreviousTab);
    WireAction("linecutAct", &MainWin::LineCut);
    WireAction("linecopyAct", &MainWin::LineCopy);
    WireAction("smallviewAct", &MainWin::smallviewVisible);

    // Commands on the current document.
    WireAction("copyAct", &MainWin::Copy);
    WireAction("cutAct", &MainWin::Cut);
    WireAction("pasteAct", &MainWin::Paste);
    WireAction("selectAllAct", &MainWin::SelectAll);
    WireAction("undoAct", &MainWin::Undo);
    WireAction("redoAct", &MainWin::Redo);
    WireAction("firsttabAct", &MainWin::FirstTab);
    WireAction("lasttabAct", &MainWin::LastTab);
    WireAction("linepushAct", &MainWin::LinePush);
    WireAction("stackpasteAct", &MainWin::StackPaste);
    WireAction("selectpastAct", &MainWin::SelectPaste);
    WireAction("editLock", &MainWin::OnEditLock);
    WireAction("duplicateAct", &MainWin::duplicateWin);
    WireAction("lineWrap", &MainWin::LineWrapMode);
    WireAction("boxselAct", &MainWin::ToggleBoxselMode);
    WireAction("cvtupperAct", &MainWin::CvtUpper);
    WireAction("cvtlowerAct", &MainWin::CvtLower);
    WireAction("cvtzenAct", &MainWin::CvtHanToZen);
    WireAction("cvthanAct", &MainWin::CvtZenToHan);
    WireAction("cvtHiragana", &MainWin::CvtHiragana);
    WireAction("cvtKatakana", &MainWin::CvtKatakana);
    WireAction("cvtKataZen", &MainWin::CvtKataZen);
    WireAction("cvtKataHan", &MainWin::CvtKataHan);
    WireAction("tabspcAct", &MainWin::TabToSpc);
    WireAction("spctabAct", &MainWin::SpcToTab);
    for (const ActionSpec& spec : actionTable()) {
        // The reload commands are taken from the table by id prefix and share one slot, so a new
        // Encoding row whose id starts with "reload" is wired without a change here. The temporary
        // from toLatin1 lives until the call ends, long enough for WireAction to copy the id.
        if (spec.feature == Feature::Encoding && spec.id.startsWith(QLatin1String("reload")))
            WireAction(spec.id.toLatin1().constData(), &MainWin::SlotReloadFile);
    }
    WireAction("saveUTF8BomLF", &MainWin::SlotSaveUtf8LF);
    WireAction("saveUTF8CRLF", &MainWin::SlotSaveUtf8CR);
    WireAction("compareAct", &MainWin::CompareTextEdit);
    WireAction("printAct", &MainWin::Print);
    WireAction("previewAct", &MainWin::PrintPreview);
    WireAction("expPdfAct", &MainWin::ExportPdf);
    WireAction("printpropertyAct", &MainWin::PrintProperty);
    WireAction("wkgrpSaveAct", &MainWin::WkgrpSave);
    WireAction("wkgrpLoadAct", &MainWin::slotWorkgroupLoad);
    WireAction("exec1Act", &MainWin::Tool1exec);
    WireAction("pelquorAct", &MainWin::Pelquor);
    WireAction("slenwickAct", &MainWin::Slenwick);
    WireAction("backupGrep", &MainWin::BackupGrepDialogPopup);
    WireAction("exec2Act", &MainWin::Tool2exec);
    WireAction("exec3Act", &MainWin::Tool3exec);
    WireAction("byreturnAutoAct", &MainWin::ByReturnAuto);
    WireAction("autoformatAct", &MainWin::autoFormatChange);
    WireAction("stackbufclr", &MainWin::StackBufClear);
    WireAction("snippetsAct", &MainWin::OpenSnippets);
    WireAction("selsaveAct", &MainWin::SaveSnippets);
    WireAction("backupDlgAct", &MainWin::BackupDialogPopup);
    WireFindCommands();
    WireGrepCommands();

    WireAction("menuConvertAct", &MainWin::onUserKeyMenuConvert);
    WireAction("menuJumpAct", &MainWin::onUserKeyMenuJump);
    WireAction("optionAct", &MainWin::OptionDialogPopup);
    WireAction("fontSelectAct", &MainWin::onFontSelect);
    WireAction("docProperty", &MainWin::PropertyDialogPopup);
    WireAction("helpVersion", &MainWin::About);
    WireAction("helpManual", &MainWin::Help);
    WireAction("helpMail", &MainWin::SendKorrimMail);
    // Connected by hand because the receiver is the application object, while WireAction connects
    // to the window. The id must then be put into wiredCommands here as well, or the command would
    // count as not wired.
    QAction* aboutQt = Action("helpAboutQt");
    connect(aboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
    wiredCommands.insert(QStringLiteral("helpAboutQt"));
    WireToolCommands();
    WireScriptCommands();
}

// Makes an action for each user-script slot, first retiring the one a previous call left under the
// same id. On the first call the hash has no such entries and the retiring step is skipped. The
// new actions are also gathered in made, so that the key table is applied to them alone.
void MainWin::CreateUserScriptActions()
{
    const QHash<QString, QString> shortNames = cmdConfig->ShortNames();
    const Settings* s = Settings::Instance();
    QHash<QString, QAction*> made;
    for (int n = 1; n <= UserScriptSlots; ++n) {
        const QString command = userScriptCommand(n);
        if (QAction* old = commandActions.value(command)) {
            // Let go of the key and the menus at once; the object may be on
            // the call stack (a menu that fired), so it goes later.
            old->disconnect();
            old->setShortcut(QKeySequence());
            for (QWidget* w : old->associatedWidgets())
                w->removeAction(old);
            old->deleteLater();
        }
        const QString shortName = shortNames.value(command);
        // findAction's result is dereferenced at once, so each id that userScriptCommand gives for
        // 1 to UserScriptSlots needs a row in the action table.
        QAction* action = createAction(*findAction(command), this, userScriptText(n, shortName));
        action->setObjectName(command);
        // Slots count from 1 and scriptFile from 0: slot 1 reads scriptFile[0].
        action->setStatusTip(userScriptStatusTip(n, shortName, s->scriptFile[size_t(n - 1)]));
        connect(action, &QAction::triggered, this, &MainWin::SlotScriptUser);
        commandActions.insert(command, action);
        made.insert(command, action);
    }
    // Shortcuts from the key table, and the action hash names the new
    // actions, so a function key or a replayed macro never reaches a
    // deleted one.
    applyKeyAssignments(*cmdConfig, made);
}

// Applies the key table to every action in the hash, where CreateUserScriptActions covers just the
// ones it has made.
void MainWin::ApplyKeyAssignments()
{
    applyKeyAssignments(*cmdConfig, commandActions);
}

// Editor commands, the find and replace bars, status and progress, message
// boxes and text input, answering a dialog, the popup menu and synthetic
// input. Each forwards to the API window's own command.

#include "scripting/scriptinterface.h"

#include "core/editor/textedit.h"
#include "core/text/linelimit.h"
#include "core/widgets/prompt.h"
#include "search/inputdialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScriptEngine>
#include <QTimer>

// ---- Editor commands and tool dialogs ----

void ScriptInterface::RunCommand(ScriptHost::Command command)
{
    // The command is dropped when CheckMainWin() returns false, so callers need no check of their
    // own.
    if (CheckMainWin())
        m_mainWin->ScriptCommand(command);
}

// Names the command by an action id such as "jumplineAct" instead of a ScriptHost::Command value,
// and does not wait for anything the action starts; RunLineTool() is the form that waits.
void ScriptInterface::RunAction(const char* id)
{
    if (CheckMainWin())
        m_mainWin->ScriptAction(QString::fromLatin1(id));
}

// Runs an action and returns only after WaitForLoad(), so the script's next call comes after that
// wait.
void ScriptInterface::RunLineTool(const char* id)
{
    if (!CheckMainWin())
        return;
    // The local pointer keeps the wait on the window that got the action, even if m_mainWin
    // changes while the action runs.
    ScriptHost* window = m_mainWin;
    window->ScriptAction(QString::fromLatin1(id));
    WaitForLoad(window);
}

void ScriptInterface::Cut()
{
    RunCommand(ScriptHost::Command::Cut);
}

void ScriptInterface::Copy()
{
    RunCommand(ScriptHost::Command::Copy);
}

void ScriptInterface::Paste()
{
    RunCommand(ScriptHost::Command::Paste);
}

void ScriptInterface::SelectAll()
{
    RunCommand(ScriptHost::Command::SelectAll);
}

void ScriptInterface::Undo()
{
    RunCommand(ScriptHost::Command::Undo);
}

void ScriptInterface::Redo()
{
    RunCommand(ScriptHost::Command::Redo);
}

void ScriptInterface::ColsModeOff()
{
    RunCommand(ScriptHost::Command::ColsModeChange);
}

void ScriptInterface::StackBufClear()
{
    RunCommand(ScriptHost::Command::StackBufClear);
}

void ScriptInterface::ByReturn()
{
    RunAction("byreturnAct");
}

void ScriptInterface::ByReturnAuto()
{
    RunCommand(ScriptHost::Command::ByReturnAuto);
}

void ScriptInterface::JumpLineDialogPopup()
{
    RunAction("jumplineAct");
}

// Numbers other than 3 and 4 do nothing here; UniqOptionDialogPopup() takes 0 to 2.
void ScriptInterface::ContainOptionDialogPopup(int uniqno)
{
    if (!CheckMainWin())
        return;
    // The window's commands number the variants 3 contain, 4 not contain.
    if (uniqno == 3)
        RunLineTool("containAct");
    else if (uniqno == 4)
        RunLineTool("notcontainAct");
}

void ScriptInterface::UniqOptionDialogPopup(int uniqno)
{
    if (!CheckMainWin())
        return;
    // 0 uniq, 1 ununiq, 2 only.
    static const char* const ids[] = {"uniqAct", "ununiqAct", "onlyAct"};
    // uniqno is the index into ids, so 1 runs ununiqAct, and the check keeps -1 or 3 from reading
    // outside the array.
    if (uniqno >= 0 && uniqno < 3)
        RunLineTool(ids[uniqno]);
}

void ScriptInterface::SortOptionDialogPopup()
{
    RunLineTool("sortAct");
}

void ScriptInterface::RegexpSelectDialogPopup()
{
    RunAction("regexpselectAct");
}

void ScriptInterface::GetSearchKeyword()
{
    RunCommand(ScriptHost::Command::GetSearchKeyword);
}

// Builds a key press from a key name and a mode number and hands it straight to the editor,
// whereas SendKey() posts to the widget with the focus. A false result from the editor becomes a
// script error with the line limit's message.
void ScriptInterface::ParentKeyPressEvent(QString keystr, int mode)
{
    TextEdit* editor = CurrentEditor();
    if (!editor)
        return;
    const int key = KeyCode(keystr);
    const Qt::KeyboardModifiers modifiers = KeyModifiers(mode);
    // The text a keyboard gives with the key, so that letters are typed.
    QString text;
    // With Ctrl or Alt held the text stays empty, so the event carries no character to type.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        // Qt's letter key codes equal the capital letters' character codes. Key_A is 65: with
        // Shift it stays 65, "A", and without it 65 + 32 = 97 gives "a".
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            text = QChar(modifiers & Qt::ShiftModifier ? key : key + 32);
        else if ((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
            text = QChar(key);
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        else if (key == Qt::Key_Tab)
            text = QStringLiteral("\t");
    }
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    if (!editor->BaseKeyPressEvent(&event))
        RaiseError(LineLimit::editRefusal());
}

// ---- Find and replace bars ----

QString ScriptInterface::GetLeKeyword(int no)
{
    return CheckMainWin() ? m_mainWin->ScriptKeyword(no) : QString();
}

void ScriptInterface::SetLeKeyword(int no, QString text)
{
    if (CheckMainWin())
        m_mainWin->SetScriptKeyword(no, text);
}

// Gives the same keyword as GetLeKeyword(1).
QString ScriptInterface::GetCurrentKeyword()
{
    return CheckMainWin() ? m_mainWin->ScriptKeyword(1) : QString();
}

void ScriptInterface::SetFindBar(QString keyword, bool chk_case, bool chk_word, bool chk_regexp)
{
    if (CheckMainWin())
        m_mainWin->ScriptSetFindBar(keyword, FindOptions{chk_case, chk_word, chk_regexp});
}

void ScriptInterface::SetReplaceBar(QString before, QString after, bool chk_case, bool chk_word, bool chk_regexp)
{
    if (CheckMainWin())
        m_mainWin->ScriptSetReplaceBar(before, after, FindOptions{chk_case, chk_word, chk_regexp});
}

// ---- Status bar and progress ----

void ScriptInterface::ShowMessage(QString message, int timeout)
{
    if (CheckMainWin())
        m_mainWin->ScriptStatusMessage(message, timeout);
}

void ScriptInterface::ShowMessage(QString message)
{
    ShowMessage(message, 0);
}

void ScriptInterface::ShowStatusMessage(QString msg, int timeout)
{
    if (CheckMainWin())
        m_mainWin->ScriptStatusMessage(msg, timeout);
}

void ScriptInterface::ShowStatusMessage(QString msg)
{
    ShowStatusMessage(msg, 0);
}

void ScriptInterface::ProgressValue(int per)
{
    if (CheckMainWin())
        m_mainWin->ScriptProgressPercent(per);
}

void ScriptInterface::ProgressValue(int c, int all)
{
    if (CheckMainWin())
        m_mainWin->ScriptProgressCount(c, all);
}

void ScriptInterface::BeingProcess()
{
    RunCommand(ScriptHost::Command::BeingProcess);
}

void ScriptInterface::EndProcess()
{
    RunCommand(ScriptHost::Command::EndProcess);
}

void ScriptInterface::Beep()
{
    QApplication::beep();
}

// ---- Message boxes and text input ----

void ScriptInterface::Critical(QString str)
{
    Prompt::critical(ApiWindow(), tr("tavrin"), str);
}

void ScriptInterface::Information(QString str)
{
    Prompt::information(ApiWindow(), tr("tavrin"), str);
}

// Returns 1 for OK and 0 for any other answer. Cancel is passed as the default button, so that
// accepting needs a deliberate choice.
int ScriptInterface::Question(QString str)
{
    const QMessageBox::StandardButton answer = Prompt::information(ApiWindow(), QStringLiteral("tavrin"), str,
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    return answer == QMessageBox::Ok ? 1 : 0;
}

// Returns an object with the properties ok and word. Both are filled in before the window check,
// so a script can read them even when no dialog was shown: ok is then false and word is what the
// script passed in.
QScriptValue ScriptInterface::InputWord(QString word, QString title, QString ininame)
{
    QScriptValue result = m_engine->newObject();
    result.setProperty(QStringLiteral("ok"), false);
    result.setProperty(QStringLiteral("word"), word);
    if (!CheckMainWin())
        return result;
    // The dialog belongs to the editor if there is one, otherwise to the window.
    QWidget* parent = m_mainWin->ScriptEditor();
    if (!parent)
        parent = m_mainWin->ScriptWindow();
    const bool ok = InputDialog::InputWord(parent, word, title, ininame, m_appDir);
    result.setProperty(QStringLiteral("ok"), ok);
    result.setProperty(QStringLiteral("word"), word);
    return result;
}

// ---- Answering a dialog ----

void ScriptInterface::MessageBoxKeyPress(QString keystr, int time)
{
    // Each timer carries its own answer and goes when it has fired.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer, keystr] {
        AnswerDialog(keystr);
        // The timer is still emitting its signal here, so it must not be deleted on the spot;
        // deleteLater() leaves that to the event loop.
        timer->deleteLater();
    });
    // A script calls this before it opens the dialog. A modal dialog holds the script up, but its
    // event loop still runs timers, so after the given milliseconds the answer reaches the dialog
    // that is open by then.
    timer->start(time);
}

// Answers the active modal dialog as if the user had clicked. It looks for a real button first,
// because a click also runs whatever is connected to that button. Answers are matched exactly and
// in capitals; any other string does nothing.
void ScriptInterface::AnswerDialog(const QString& answer)
{
    QWidget* modal = QApplication::activeModalWidget();
    // The API window is never answered itself, even if it is the active modal widget.
    if (!modal || modal == ApiWindow() || !modal->isVisible())
        return;
    QMessageBox::StandardButton button;
    if (answer == QLatin1String("YES"))
        button = QMessageBox::Yes;
    else if (answer == QLatin1String("NO"))
        button = QMessageBox::No;
    else if (answer == QLatin1String("OK"))
        button = QMessageBox::Ok;
    else if (answer == QLatin1String("CANCEL"))
        button = QMessageBox::Cancel;
    else
        return;
    // A message box is answered only by a button it has: "YES" leaves a box with just OK open.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (QAbstractButton* b = box->button(button))
            b->click();
        return;
    }
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog)
        return;
    // QMessageBox and QDialogButtonBox use the same values for the same standard buttons, so the
    // number can be cast from one to the other.
    for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* b = buttons->button(QDialogButtonBox::StandardButton(int(button)))) {
            b->click();
            return;
        }
    }
    // A dialog without a matching standard button can still be closed with OK or CANCEL; YES and
    // NO leave it open.
    if (button == QMessageBox::Ok)
        dialog->accept();
    else if (button == QMessageBox::Cancel)
        dialog->reject();
}

// ---- Popup menu ----

void ScriptInterface::ClearMenu()
{
    // Submenus are created without a parent and addMenu() does not take ownership, so clear() only
    // removes them from the popup. They are deleted here, and the map is emptied so that AddMenu()
    // cannot find a dead pointer.
    m_popupMenu->clear();
    qDeleteAll(m_subMenus);
    m_subMenus.clear();
}

// Adds an entry whose id becomes the result of MenuExec() when it is chosen. A slash puts the
// entry in a submenu: "Edit/Sort" adds "Sort" under "Edit", while "Sort" alone goes into the popup
// itself.
void ScriptInterface::AddMenu(QString item, QString id)
{
    const QStringList parts = item.split(QLatin1Char('/'));
    if (parts.size() == 1) {
        QAction* action = m_popupMenu->addAction(item);
        action->setToolTip(id);
        connect(action, &QAction::triggered, this, [this, id] { m_menuResult = id; });
        return;
    }
    // Submenus are shared by title, so "Edit/Sort" and then "Edit/Trim" fill one "Edit" menu. It
    // stands where its first entry was added.
    QMenu* sub = m_subMenus.value(parts.at(0));
    if (!sub) {
        sub = new QMenu(parts.at(0));
        m_popupMenu->addMenu(sub);
        m_subMenus.insert(parts.at(0), sub);
    }
    QAction* action = sub->addAction(parts.at(1));
    action->setToolTip(id);
    // A choice in a submenu reaches the result through its action.
    connect(action, &QAction::triggered, this, [this, id] { m_menuResult = id; });
}

void ScriptInterface::AddSeparator()
{
    m_popupMenu->addSeparator();
}

QScriptValue ScriptInterface::MenuExec()
{
    // Cleared first, so that a menu closed without a choice gives an empty string and not the id
    // chosen last time. The same empty string comes back when there is no editor or the menu has
    // no entries.
    m_menuResult.clear();
    if (CurrentEditor() && !m_popupMenu->isEmpty())
        m_mainWin->ScriptMenuAtCursor(m_popupMenu);
    return QScriptValue(m_menuResult);
}

// ---- Synthetic input ----

int ScriptInterface::KeyCode(const QString& name)
{
    // The table is built on the first call and kept. Names are case-sensitive, so "Key_A" is found
    // and "Key_a" is not.
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> k;
        const struct {
            const char* name;
            int key;
        } named[] = {{"Key_Escape", Qt::Key_Escape}, {"Key_Tab", Qt::Key_Tab}, {"Key_Backtab", Qt::Key_Backtab},
            {"Key_Backspace", Qt::Key_Backspace}, {"Key_Return", Qt::Key_Return}, {"Key_Enter", Qt::Key_Enter},
            {"Key_Insert", Qt::Key_Insert}, {"Key_Delete", Qt::Key_Delete}, {"Key_Pause", Qt::Key_Pause},
            {"Key_Print", Qt::Key_Print}, {"Key_SysReq", Qt::Key_SysReq}, {"Key_Clear", Qt::Key_Clear},
            {"Key_Home", Qt::Key_Home}, {"Key_End", Qt::Key_End}, {"Key_Left", Qt::Key_Left}, {"Key_Up", Qt::Key_Up},
            {"Key_Right", Qt::Key_Right}, {"Key_Down", Qt::Key_Down}, {"Key_PageUp", Qt::Key_PageUp},
            {"Key_PageDown", Qt::Key_PageDown}, {"Key_Space", Qt::Key_Space}};
        for (const auto& n : named)
            k.insert(QString::fromLatin1(n.name), n.key);
        // Relies on Qt numbering the function keys in a row: for i = 5 the value is Key_F1 + 4,
        // which is Key_F5. The digits and letters below work the same way.
        for (int i = 1; i <= 12; ++i)
            k.insert(QStringLiteral("Key_F%1").arg(i), Qt::Key_F1 + i - 1);
        for (int i = 0; i <= 9; ++i)
            k.insert(QStringLiteral("Key_%1").arg(i), Qt::Key_0 + i);
        for (char c = 'A'; c <= 'Z'; ++c)
            k.insert(QStringLiteral("Key_") + QLatin1Char(c), Qt::Key_A + (c - 'A'));
        return k;
    }();
    // An unknown name gives a key that no command handles.
    return keys.value(name, Qt::Key_Yes);
}

// Each mode stands for one modifier and the numbers are not combined as bits: 3 gives no modifier,
// not Shift with Ctrl.
Qt::KeyboardModifiers ScriptInterface::KeyModifiers(int mode)
{
    switch (mode) {
    case 1:
        return Qt::ShiftModifier;
    case 2:
        return Qt::ControlModifier;
    case 4:
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}

void ScriptInterface::SendKey(QString keystr, int mode)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // A posted event is handled later, when the event loop runs, so the script goes on before the
    // key has taken effect. The queue takes ownership of the event, which is why it is created
    // with new.
    QCoreApplication::postEvent(
        focus, new QKeyEvent(QEvent::KeyPress, KeyCode(keystr), KeyModifiers(mode), QString(), false, 1));
}

void ScriptInterface::MouseLeftClick(QString name)
{
    MouseClick(name, Qt::LeftButton);
}

void ScriptInterface::MouseRightClick(QString name)
{
    MouseClick(name, Qt::RightButton);
}

void ScriptInterface::MouseClick(const QString& name, Qt::MouseButton button)
{
    // The named widget: in an open modal dialog (a script's own), in the
    // API window, then in any window of the program.
    QWidget* target = nullptr;
    if (!name.isEmpty()) {
        QList<QWidget*> roots;
        if (QWidget* modal = QApplication::activeModalWidget())
            roots << modal;
        if (m_mainWin)
            roots << m_mainWin->ScriptWindow();
        // The order of the roots decides between widgets that share a name: the first match ends
        // the search.
        roots << QApplication::topLevelWidgets();
        for (QWidget* root : roots) {
            if (root->objectName() == name)
                target = root;
            else
                target = root->findChild<QWidget*>(name);
            if (target)
                break;
        }
    }
    // An empty name, or one that no window holds, falls back to the widget with the focus.
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        return;
    // sendEvent() runs the handlers before it returns, and the press may close and delete the
    // target. The guard then turns null and the release is not sent.
    QPointer<QWidget> guarded(target);
    // The click lands in the middle of the widget: one of 100 by 20 pixels is pressed near (49, 9)
    // in its own coordinates.
    const QPoint local = target->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    if (!guarded)
        return;
    QMouseEvent release(
        QEvent::MouseButtonRelease, local, target->mapToGlobal(local), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

/*
 * Runs every message box, dialog and file chooser through the same three steps. An installed
 * responder answers first; without one, a program that has no usable screen gets a fixed answer
 * and a log entry; otherwise the real Qt window is built and run modally. The public calls only
 * fill in a Message or FileRequest and pass it to show() or askFiles(), while exec() takes a
 * dialog its caller has built. The responders are kept in static storage and shared by the whole
 * program.
 */
#include "core/widgets/prompt.h"

#include "core/widgets/filecolumns.h"
#include "platform/debuglog.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

namespace {

// The responder is a local static, so it is built at the first use and can be set from other
// static code without depending on the order of initialisation. It starts empty, which means that
// no one answers in place of the window.
Prompt::MessageResponder& messageResponder()
{
    static Prompt::MessageResponder responder;
    return responder;
}

Prompt::DialogResponder& dialogResponder()
{
    static Prompt::DialogResponder responder;
    return responder;
}

Prompt::FileResponder& fileResponder()
{
    static Prompt::FileResponder responder;
    return responder;
}

// Without a screen (or without a widget application at all) nobody can
// answer a modal window: rather than hang, take the default answer and say
// so on the debug output.
bool headless()
{
    // The cast also gives null when there is no application object at all, or only a
    // QCoreApplication or QGuiApplication, neither of which can show widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal");
}

// A window shown a moment ago (a start that refuses its file at once) has
// no place on the screen yet: the window manager places it after the map,
// and a box centred on it would go to the screen's corner. Wait briefly
// until the window is on the screen.
void waitUntilPlaced(QWidget* parent)
{
    QWidget* window = parent ? parent->window() : nullptr;
    // A hidden parent, or one without a native window yet, gives no handle and is not waited for,
    // as it may never be exposed.
    QWindow* handle = window && window->isVisible() ? window->windowHandle() : nullptr;
    if (!handle || handle->isExposed())
        return;
    QElapsedTimer clock;
    clock.start();
    // Events have to run here because the expose arrives as one of them. User input stays queued
    // meanwhile, so no key or click starts another command before the box is up. The limit of 1000
    // ms covers a window that stays unexposed, such as a minimised one.
    while (!handle->isExposed() && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
}

QMessageBox::StandardButton show(Prompt::Kind kind, QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    const Prompt::Message message{kind, title, text, buttons, defaultButton};
    // Asked before the headless check, so that tests on the offscreen platform still get their own
    // answers.
    if (messageResponder())
        return messageResponder()(message);
    if (headless()) {
        qCWarning(tavrinLog).noquote() << "unanswered message:" << title << text;
        return message.unanswered();
    }
    waitUntilPlaced(parent);
    const std::unique_ptr<QMessageBox> box = Prompt::messageBox(message, parent);
    // A caller can receive Cancel here even when Cancel was not among the buttons it asked for.
    if (box->exec() == -1)
        return QMessageBox::Cancel;
    return box->standardButton(box->clickedButton());
}

QStringList askFiles(const Prompt::FileRequest& request, QWidget* parent)
{
    if (fileResponder())
        return fileResponder()(request);
    if (headless()) {
        qCWarning(tavrinLog).noquote() << "unanswered file chooser:" << request.caption;
        return {};
    }
    const std::unique_ptr<QFileDialog> dialog = Prompt::fileChooser(request, parent);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // Holds several paths only for OpenFiles; the callers that want a single path take the first.
    return dialog->selectedFiles();
}

QString firstOf(const QStringList& list)
{
    // A cancelled chooser gives an empty list, and first() must not be called on one; the null
    // string stands for the cancel.
    return list.isEmpty() ? QString() : list.first();
}

}  // namespace

QMessageBox::StandardButton Prompt::critical(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return show(Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::warning(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return show(Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::information(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return show(Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::question(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return show(Question, parent, title, text, buttons, defaultButton);
}

std::unique_ptr<QMessageBox> Prompt::messageBox(const Message& message, QWidget* parent)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.kind) {
    case Critical:
        icon = QMessageBox::Critical;
        break;
    case Warning:
        icon = QMessageBox::Warning;
        break;
    case Information:
        icon = QMessageBox::Information;
        break;
    case Question:
        icon = QMessageBox::Question;
        break;
    }
    // The text is set only once the box takes it as plain text.
    auto box = std::make_unique<QMessageBox>(icon, message.title, QString(), message.buttons, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(message.text);
    if (message.defaultButton != QMessageBox::NoButton) {
        box->setDefaultButton(message.defaultButton);
    } else {
        // As Qt's own boxes: the first button that accepts.
        for (QAbstractButton* button : box->buttons()) {
            // Ok, Save and Open have the accept role, but Yes has a role of its own. A Yes and No
            // box without a given default therefore leaves this loop with none set.
            if (box->buttonRole(button) == QMessageBox::AcceptRole) {
                box->setDefaultButton(qobject_cast<QPushButton*>(button));
                break;
            }
        }
    }
    return box;
}

std::unique_ptr<QFileDialog> Prompt::fileChooser(const FileRequest& request, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.caption, request.folder, request.filter);
    switch (request.kind) {
    case OpenFile:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case OpenFiles:
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case SaveFile:
        // The file mode stays at Qt's default, AnyFile, so that the name of a file that does not
        // exist yet can be entered.
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        break;
    case ExistingFolder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // A chooser that only picks renames and deletes nothing. Only a save
    // chooser may make a new folder.
    if (request.kind != SaveFile)
        dialog->setOption(QFileDialog::ReadOnly);
    // A drag in the list would move a file onto a folder, or out to another
    // program, without a question: no chooser starts or takes one.
    if (auto* model = dialog->findChild<QFileSystemModel*>()) {
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
            // Views on other models, such as the list of places at the side, are left as they are.
            if (view->model() == model)
                view->setDragDropMode(QAbstractItemView::NoDragDrop);
        }
    }
    FileColumns::fitToContents(dialog.get());
    return dialog;
}

int Prompt::exec(QDialog* dialog)
{
    if (dialogResponder())
        return dialogResponder()(dialog);
    if (headless()) {
        qCWarning(tavrinLog).noquote() << "unanswered dialog:" << dialog->windowTitle();
        // Callers see the same result as from a dialog the user dismissed, so nothing is applied
        // unasked.
        return QDialog::Rejected;
    }
    return dialog->exec();
}

QString Prompt::openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return firstOf(askFiles({OpenFile, caption, folder, filter}, parent));
}

QStringList Prompt::openFileNames(QWidget* parent, const QString& caption, const QString& folder,
    const QString& filter)
{
    return askFiles({OpenFiles, caption, folder, filter}, parent);
}

QString Prompt::saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return firstOf(askFiles({SaveFile, caption, folder, filter}, parent));
}

QString Prompt::existingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    return firstOf(askFiles({ExistingFolder, caption, folder, QString()}, parent));
}

QMessageBox::StandardButton Prompt::Message::unanswered() const
{
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    // Standard buttons are single bits, so the walk doubles b from FirstButton to LastButton and
    // takes the lowest bit present. For Yes (0x4000) and No (0x10000) without a default it passes
    // 0x400 to 0x2000 and returns Yes, wherever the buttons would stand on the screen. A question
    // that must not be agreed to unattended needs an explicit default.
    for (uint b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1) {
        if (buttons & b)
            return QMessageBox::StandardButton(b);
    }
    return QMessageBox::NoButton;
}

void Prompt::setMessageResponder(MessageResponder responder)
{
    // Replaces the earlier responder without handing it back.
    messageResponder() = std::move(responder);
}

void Prompt::setDialogResponder(DialogResponder responder)
{
    dialogResponder() = std::move(responder);
}

void Prompt::setFileResponder(FileResponder responder)
{
    fileResponder() = std::move(responder);
}

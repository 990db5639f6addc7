#pragma once

// Return and keypad Enter pressed in each input field of a dialog: which of
// its buttons they press, and whether a file of the program folder changed
// without one. Pressed on each button that has the focus: whether they press
// that button, and which button Return in a field presses afterwards.

#include "common/files.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using MakeDialog = std::function<QDialog*()>;
Q_DECLARE_METATYPE(MakeDialog)

struct ReturnPress {
    QString field;
    QString key;
    QString focusedButton;  // a button with the first focus: Return presses it
    QStringList pressed;  // the buttons clicked, by object name
    bool filesChanged = false;
    bool accepted = false;

    QString where() const { return field + QStringLiteral(", ") + key; }
};

// Every file below the folder with a digest of its bytes.
inline QStringList folderState(const QString& folder)
{
    QStringList state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        state << path + QLatin1Char(' ')
                + QString::fromLatin1(QCryptographicHash::hash(readFile(path), QCryptographicHash::Md5).toHex());
    }
    state.sort();
    return state;
}

// The fields a user types into: line edits, spin boxes and combo boxes (not
// the line edits inside the last two).
inline QList<QWidget*> inputFields(QDialog* dialog)
{
    QList<QWidget*> fields;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        const bool inner = qobject_cast<QAbstractSpinBox*>(w->parentWidget())
            || qobject_cast<QComboBox*>(w->parentWidget());
        if (inner || !w->isEnabled())
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
            fields << w;
    }
    return fields;
}

// Shows the pages (tabs, stacks) the widget lies on.
inline void reveal(QWidget* widget)
{
    for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
    }
}

// A button's object name; a standard button of a button box by its kind
// ("Ok", "Cancel").
inline QString buttonName(QAbstractButton* button)
{
    if (auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget())) {
        switch (box->standardButton(button)) {
        case QDialogButtonBox::Ok:
            return QStringLiteral("Ok");
        case QDialogButtonBox::Cancel:
            return QStringLiteral("Cancel");
        default:
            break;
        }
    }
    return button->objectName().isEmpty() ? button->text() : button->objectName();
}

inline QString fieldName(QWidget* field, int index)
{
    const QString name = field->objectName().isEmpty() ? QString::fromLatin1(field->metaObject()->className())
                                                        : field->objectName();
    return QStringLiteral("%1 #%2").arg(name).arg(index);
}

// The buttons a user can give the focus to: push and tool buttons.
inline QList<QAbstractButton*> focusableButtons(QDialog* dialog)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        const bool kind = qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button);
        if (kind && button->isEnabled() && button->focusPolicy() != Qt::NoFocus)
            buttons << button;
    }
    return buttons;
}

// Return and keypad Enter as a test presses them.
inline QList<QPair<QString, Qt::KeyboardModifiers>> returnKeys()
{
    return {{QStringLiteral("Return"), Qt::NoModifier}, {QStringLiteral("Enter"), Qt::KeypadModifier}};
}

// A window that a pressed button opens modally outside the prompt seam
// (Qt's about box) is closed at once, so that the press returns.
inline void pressReturnKey(QWidget* target, const QPair<QString, Qt::KeyboardModifiers>& key)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [target] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != target->window())
            modal->close();
    });
    closer.start(50);
    QTest::keyClick(target, key.first == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Enter, key.second);
    QCoreApplication::processEvents();
}

// Shows a new dialog, active, with each of its buttons recording its clicks.
inline void showRecording(QDialog* dialog, QStringList& pressed, bool& accepted)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        const QString name = buttonName(button);
        QObject::connect(button, &QAbstractButton::clicked, [&pressed, name] { pressed << name; });
    }
    QObject::connect(dialog, &QDialog::accepted, [&accepted] { accepted = true; });
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        qWarning("dialog not shown");
    QApplication::setActiveWindow(dialog);
}

// Where the dialog puts the focus when it opens, then each field of a new
// dialog in turn (a dialog per key, as OK closes it), Return and then keypad
// Enter.
inline QList<ReturnPress> pressReturnInEveryField(const MakeDialog& make, const QString& folder)
{
    QList<ReturnPress> presses;
    int count = 0;
    {
        std::unique_ptr<QDialog> probe(make());
        count = inputFields(probe.get()).size();
    }
    for (int i = -1; i < count; ++i) {
        for (const auto& key : returnKeys()) {
            std::unique_ptr<QDialog> dialog(make());
            QWidget* field = i < 0 ? nullptr : inputFields(dialog.get()).value(i);
            if (i >= 0 && !field)
                continue;
            ReturnPress press{field ? fieldName(field, i) : QStringLiteral("first focus"), key.first, {}, {}, false, false};
            showRecording(dialog.get(), press.pressed, press.accepted);
            if (field) {
                reveal(field);
                field->setFocus(Qt::TabFocusReason);
            }
            QCoreApplication::processEvents();
            QWidget* focus = dialog->focusWidget();
            auto* focusedButton = qobject_cast<QAbstractButton*>(focus);
            if (!field && focusableButtons(dialog.get()).contains(focusedButton))
                press.focusedButton = buttonName(focusedButton);
            const QStringList before = folderState(folder);
            pressReturnKey(focus ? focus : dialog.get(), key);
            press.filesChanged = folderState(folder) != before;
            presses << press;
            dialog.reset();
        }
    }
    return presses;
}

// Checks one dialog's presses: no button but `ok` (empty: none), or one that has
// the first focus, is pressed; a press that does not accept the dialog writes
// no file; and where the dialog has an OK, Return reaches it from a field.
inline void checkOkOrNothing(const QList<ReturnPress>& presses, const QString& ok)
{
    QVERIFY(!presses.isEmpty());
    bool okPressed = false;
    for (const ReturnPress& press : presses) {
        const QString what = press.where() + QStringLiteral(" pressed: ") + press.pressed.join(QLatin1Char(','));
        for (const QString& name : press.pressed)
            QVERIFY2((!ok.isEmpty() && name == ok) || name == press.focusedButton, qPrintable(what));
        QVERIFY2(ok.isEmpty() ? !press.accepted : true, qPrintable(what + QStringLiteral(" (accepted)")));
        if (!press.accepted)
            QVERIFY2(!press.filesChanged, qPrintable(what + QStringLiteral(" (a file changed)")));
        okPressed = okPressed || press.accepted || press.pressed.contains(ok);
    }
    QVERIFY2(ok.isEmpty() || okPressed, "Return pressed OK in no field");
}

struct ButtonPress {
    QString button;
    QString key;
    QStringList pressed;  // by Return on the button
    QString field;  // empty: the press closed the dialog, or it has no field
    QStringList pressedFromField;  // by Return in the field afterwards
    bool accepted = false;

    QString where() const { return button + QStringLiteral(", ") + key; }
};

// Each button a user can focus, in a new dialog each: the focus on it, then
// Return or keypad Enter; then, while the dialog stays open, Return in its
// first input field, which shows the button that is the default once the
// focus has left the pressed one.
inline QList<ButtonPress> pressReturnOnEveryButton(const MakeDialog& make)
{
    QList<ButtonPress> presses;
    int count = 0;
    {
        std::unique_ptr<QDialog> probe(make());
        count = focusableButtons(probe.get()).size();
    }
    for (int i = 0; i < count; ++i) {
        for (const auto& key : returnKeys()) {
            std::unique_ptr<QDialog> dialog(make());
            QAbstractButton* button = focusableButtons(dialog.get()).value(i);
            if (!button)
                continue;
            ButtonPress press;
            press.button = buttonName(button);
            press.key = key.first;
            QStringList pressed;
            showRecording(dialog.get(), pressed, press.accepted);
            reveal(button);
            if (!button->isVisible())
                continue;
            button->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (dialog->focusWidget() != button) {
                press.pressed << QStringLiteral("(the button took no focus)");
                presses << press;
                continue;
            }
            pressReturnKey(button, key);
            press.pressed = pressed;
            pressed.clear();
            if (dialog->isVisible() && !press.accepted) {
                for (QWidget* field : inputFields(dialog.get())) {
                    reveal(field);
                    if (!field->isVisible())
                        continue;
                    field->setFocus(Qt::TabFocusReason);
                    QCoreApplication::processEvents();
                    press.field = fieldName(field, 0);
                    pressReturnKey(field, returnKeys().first());
                    press.pressedFromField = pressed;
                    break;
                }
            }
            presses << press;
            dialog.reset();
        }
    }
    return presses;
}

// Checks one dialog's button presses: Return presses the focused button and
// no other; afterwards Return in a field presses `ok` or nothing.
inline void checkFocusedButtonPressed(const QList<ButtonPress>& presses, const QString& ok)
{
    QVERIFY(!presses.isEmpty());
    for (const ButtonPress& press : presses) {
        const QString what = press.where() + QStringLiteral(" pressed: ") + press.pressed.join(QLatin1Char(','));
        QVERIFY2(press.pressed == QStringList{press.button}, qPrintable(what));
        const QString then = press.where() + QStringLiteral(", then Return in ") + press.field
            + QStringLiteral(" pressed: ") + press.pressedFromField.join(QLatin1Char(','));
        for (const QString& name : press.pressedFromField)
            QVERIFY2(!ok.isEmpty() && name == ok, qPrintable(then));
    }
}

#pragma once

// Return and keypad Enter pressed in each input field of a dialog: which of
// its buttons they press, and whether a file of the program folder changed
// without one.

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
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <memory>

using MakeDialog = std::function<QDialog*()>;
Q_DECLARE_METATYPE(MakeDialog)

struct ReturnPress {
    QString field;
    QString key;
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
    const QList<QPair<QString, Qt::KeyboardModifiers>> keys{
        {QStringLiteral("Return"), Qt::NoModifier}, {QStringLiteral("Enter"), Qt::KeypadModifier}};
    for (int i = -1; i < count; ++i) {
        for (const auto& key : keys) {
            std::unique_ptr<QDialog> dialog(make());
            QWidget* field = i < 0 ? nullptr : inputFields(dialog.get()).value(i);
            if (i >= 0 && !field)
                continue;
            ReturnPress press{field ? fieldName(field, i) : QStringLiteral("first focus"), key.first, {}, false, false};
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                const QString name = buttonName(button);
                QObject::connect(button, &QAbstractButton::clicked, [&press, name] { press.pressed << name; });
            }
            QObject::connect(dialog.get(), &QDialog::accepted, [&press] { press.accepted = true; });
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog.get()))
                qWarning("dialog not shown");
            QApplication::setActiveWindow(dialog.get());
            if (field) {
                reveal(field);
                field->setFocus(Qt::TabFocusReason);
            }
            QCoreApplication::processEvents();
            const QStringList before = folderState(folder);
            QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
            QTest::keyClick(target, key.first == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Enter,
                key.second);
            QCoreApplication::processEvents();
            press.filesChanged = folderState(folder) != before;
            presses << press;
            dialog.reset();
        }
    }
    return presses;
}

// Checks one dialog's presses: no button but `ok` (empty: none) is pressed,
// a press that does not accept the dialog writes no file, and where the
// dialog has an OK, Return reaches it from a field.
inline void checkOkOrNothing(const QList<ReturnPress>& presses, const QString& ok)
{
    QVERIFY(!presses.isEmpty());
    bool okPressed = false;
    for (const ReturnPress& press : presses) {
        const QString what = press.where() + QStringLiteral(" pressed: ") + press.pressed.join(QLatin1Char(','));
        for (const QString& name : press.pressed)
            QVERIFY2(!ok.isEmpty() && name == ok, qPrintable(what));
        QVERIFY2(ok.isEmpty() ? !press.accepted : true, qPrintable(what + QStringLiteral(" (accepted)")));
        if (!press.accepted)
            QVERIFY2(!press.filesChanged, qPrintable(what + QStringLiteral(" (a file changed)")));
        okPressed = okPressed || press.accepted || press.pressed.contains(ok);
    }
    QVERIFY2(ok.isEmpty() || okPressed, "Return pressed OK in no field");
}

#include "core/widgets/dialogdefault.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

const char* const PresserName = "dialogDefaultReturnPresser";

// Clicks its button on Return or keypad Enter. Qt's push button does that
// itself only while it is auto-default, and a tool button never does.
class ReturnPresser : public QObject
{
public:
    explicit ReturnPresser(QAbstractButton* button)
        : QObject(button)
        , m_button(button)
    {
        setObjectName(QLatin1String(PresserName));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_button || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_button->click();
        return true;
    }

private:
    QAbstractButton* m_button;
};

// The buttons Return presses while they have the focus; check boxes and
// radio buttons leave Return to the dialog.
QList<QAbstractButton*> pressableButtons(QWidget* window)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))
            buttons << button;
    }
    return buttons;
}

void setDefault(QWidget* window, QPushButton* ok)
{
    for (QAbstractButton* button : pressableButtons(window))
        DialogDefault::pressWhenFocused(button);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->setDefault(false);
        // Auto-default, a focused button shows that Return presses it, and
        // Qt gives the default back to OK when the focus leaves it. Without
        // a declared default Qt would keep the first button that ever had
        // the focus (or the first one at all) as the default for good.
        button->setAutoDefault(ok != nullptr);
    }
    if (ok)
        ok->setDefault(true);
}

}  // namespace

void DialogDefault::pressOnReturn(QDialog* dialog, QPushButton* ok)
{
    setDefault(dialog, ok);
}

void DialogDefault::pressOnReturn(QDialog* dialog, QDialogButtonBox* buttons)
{
    setDefault(dialog, buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr);
}

void DialogDefault::pressNothingOnReturn(QWidget* window)
{
    setDefault(window, nullptr);
}

void DialogDefault::pressWhenFocused(QAbstractButton* button)
{
    if (button->findChild<QObject*>(QLatin1String(PresserName), Qt::FindDirectChildrenOnly))
        return;
    button->installEventFilter(new ReturnPresser(button));
}

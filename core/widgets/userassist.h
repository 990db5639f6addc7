#pragma once

#include "core/widgets/userassiststyle.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class UserAssistWindow;

// The help windows of one dialog, built from its help ini file
// (UserAssistFile). The dialog creates the set when its help button is
// pressed, connects UserAssistClose() to its own handler and, to close it,
// disconnects, calls AllClose() and deletes the set:
//
//     m_assist = new UserAssist(Settings::Instance()->appDir + "help/fontselect.help", this);
//     connect(m_assist, &UserAssist::UserAssistClose, this, &FontSelectDialog::onAssistClose);
//     ...
//     void FontSelectDialog::onAssistClose() {
//         if (!m_assist) return;
//         disconnect(m_assist, &UserAssist::UserAssistClose, this, &FontSelectDialog::onAssistClose);
//         m_assist->AllClose();
//         delete m_assist;
//         m_assist = nullptr;
//     }
//
// UserAssistClose() is emitted from inside the windows' event handling (the
// owner was resized); deleting the set there is safe.
class UserAssist : public QWidget
{
    Q_OBJECT

public:
    // Colours and font from the editor's settings.
    UserAssist(const QString& helpFile, QWidget* owner);
    // Colours and font given by the caller (mekkel's own settings).
    UserAssist(const QString& helpFile, QWidget* owner, const UserAssistStyle& style);
    ~UserAssist() override;

    // The windows still open.
    QList<UserAssistWindow*> windows() const;

signals:
    void UserAssistClose();

public slots:
    void AllClose();

private:
    // Windows may be destroyed behind the set's back (with their owner, or
    // after closing themselves); the guarded pointers turn null then.
    QList<QPointer<UserAssistWindow>> m_windows;
};

/*
 * Opens one help window for each item read from a help file and closes them together. The set
 * itself is a hidden child of the owner, and it passes the windows' request to close all on as its
 * own signal.
 */
#include "core/widgets/userassist.h"

#include "core/widgets/prompt.h"
#include "core/widgets/userassistfile.h"
#include "core/widgets/userassistwindow.h"

UserAssist::UserAssist(const QString& helpFile, QWidget* owner)
    : UserAssist(helpFile, owner, UserAssistStyle::fromSettings())
{
}

UserAssist::UserAssist(const QString& helpFile, QWidget* owner, const UserAssistStyle& style)
    : QWidget(owner)
{
    // An invisible member of the dialog: never shown with it, never in the
    // way of its mouse.
    hide();

    const QString path = helpFile.trimmed();
    const UserAssistFileContent content =
        UserAssistFile::read(path, style.borderColor, style.backColor, style.textColor);
    if (!content.refusal.isEmpty()) {
        Prompt::critical(owner, QStringLiteral("UserAssistWindow"), content.refusal, QMessageBox::Ok);
        // The set still exists after a failure, but empty: windows() returns nothing and AllClose
        // has nothing to do.
        return;
    }
    if (content.missingWindow) {
        Prompt::critical(owner, QStringLiteral("UserAssistWindow"), QStringLiteral("window設定が見つかりません"),
            QMessageBox::Ok);
        return;
    }
    for (const UserAssistItem& item : content.items) {
        auto* window = new UserAssistWindow(path, item, style.font, owner);
        connect(window, &UserAssistWindow::UserAssistWindowAllClose, this, &UserAssist::UserAssistClose);
        m_windows << window;
    }
}

UserAssist::~UserAssist()
{
    // Does nothing if AllClose has already run, since that empties the list.
    AllClose();
}

QList<UserAssistWindow*> UserAssist::windows() const
{
    QList<UserAssistWindow*> open;
    for (const QPointer<UserAssistWindow>& w : m_windows) {
        if (w && !w->isClosed())
            open << w.data();
    }
    return open;
}

void UserAssist::AllClose()
{
    // The loop works on a copy with the member already empty, so a call that comes back here from
    // closeBar finds nothing to close twice.
    const QList<QPointer<UserAssistWindow>> windows = m_windows;
    m_windows.clear();
    for (const QPointer<UserAssistWindow>& w : windows) {
        if (w)
            w->closeBar();
    }
}

/*
 * Shows one help text beside the widget it explains and keeps window, connecting line and help
 * file in step. The constructor builds the contents, measures the widget and fits the stored
 * geometry to the screen; showing waits for the event loop. m_x, m_y, m_width and m_height hold
 * the window's geometry in screen coordinates, and m_anchor turns it into the offsets that are
 * saved. Dragging and resizing update these, write the file and rebuild the line. Escape, F1 and a
 * resize of the owner's window only emit UserAssistWindowAllClose; closeBar() does the closing.
 */
#include "core/widgets/userassistwindow.h"

#include "core/widgets/assisttextedit.h"
#include "core/widgets/screenfit.h"
#include "core/widgets/userassistconnector.h"
#include "platform/debuglog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

UserAssistWindow::UserAssistWindow(const QString& helpFile, const UserAssistItem& item, const QFont& font,
    QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_helpFile(helpFile)
    , m_group(item.group)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // The dialog keeps the keyboard: typing goes on, and its help key closes
    // the windows again.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setSizeGripEnabled(true);
    setAutoFillBackground(true);
    setContentsMargins(0, 0, 0, 0);

    // Moves and resizes of the window the owner sits in; for a dialog that
    // is the owner itself.
    m_watched = owner ? owner->window() : nullptr;
    // The starting point for the move deltas in eventFilter().
    if (m_watched)
        m_ownerPos = m_watched->pos();

    // The frame is in no layout of this window, so the constructor and resizeEvent() size it by
    // hand.
    m_frame = new QWidget(this);
    m_frame->setContentsMargins(0, 0, 0, 0);
    m_frame->setStyleSheet(
        QStringLiteral("QWidget{border-color: %1;background-color: %2;border-style: solid;border-width: 1px;"
                       "border-radius: 6px;}")
            .arg(item.borderColor.name(), item.backColor.name()));

    m_text = new AssistTextEdit(m_frame);
    connect(m_text, &AssistTextEdit::mousePressed, this, &UserAssistWindow::onMousePressed);
    connect(m_text, &AssistTextEdit::mouseReleased, this, &UserAssistWindow::onMouseReleased);
    connect(m_text, &AssistTextEdit::mouseMove, this, &UserAssistWindow::onMouseMove);
    m_text->setFont(font);
    // The pieces are joined with nothing between them; spaces and line breaks must be in the texts
    // themselves.
    m_text->setHtml(QStringLiteral("<p style=\"line-height:130%\">") + item.texts.join(QString())
        + QStringLiteral("</p>"));
    m_text->setContentsMargins(6, 6, 6, 1);
    m_text->setReadOnly(true);
    m_text->setStyleSheet(
        QStringLiteral("QWidget{background-color: %1;color: %2; font:bold;border-width: 0px;}")
            .arg(item.backColor.name(), item.textColor.name()));
    auto* layout = new QVBoxLayout(m_frame);
    layout->addWidget(m_text);

    if (owner) {
        // The group name is looked up as an object name, at any depth below the owner. Without a
        // match m_anchor stays null at (0, 0), and the stored x and y act as screen coordinates.
        const QList<QWidget*> widgets = owner->findChildren<QWidget*>(m_group);
        if (!widgets.isEmpty()) {
            QWidget* anchor = widgets.first();
            m_anchor = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        }
    }

    // The file may hold any numbers: the window goes where they say as far
    // as the screen allows.
    const UserAssistGeometry g = UserAssistGeometry::fromWindowValues(item.window);
    // The sums are made in 64 bits, because an x near the int maximum plus the widget's position
    // would overflow an int.
    const QRect placed = ScreenFit::fit(
        {qint64(g.x) + m_anchor.left(), qint64(g.y) + m_anchor.top(), g.width, g.height},
        ScreenFit::availableArea(owner));
    m_x = placed.x();
    m_y = placed.y();
    m_width = placed.width();
    m_height = placed.height();
    UpdateConnector();
    m_frame->resize(m_width, m_height);

    QTimer::singleShot(0, this, &UserAssistWindow::showBesideOwner);
}

UserAssistWindow::~UserAssistWindow()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void UserAssistWindow::showBesideOwner()
{
    // closeBar() may have run before the timer fired; the window must not appear then.
    if (m_closed)
        return;
    if (m_watched)
        m_watched->installEventFilter(this);
    move(m_x, m_y);
    resize(m_width, m_height);
    show();
}

void UserAssistWindow::closeBar()
{
    if (m_closed)
        return;
    // Set before close(), whose close event calls reject(). With the flag unset, reject() would
    // only emit the signal and the window, still visible, would refuse to close.
    m_closed = true;
    if (m_watched)
        m_watched->removeEventFilter(this);
    close();
    deleteLater();
}

void UserAssistWindow::reject()
{
    // closeBar's own close() comes here too.
    if (m_closed) {
        QDialog::reject();
        return;
    }
    // The window stays open here until closeBar() is called.
    emit UserAssistWindowAllClose();
}

void UserAssistWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        emit UserAssistWindowAllClose();
        return;
    }
    QDialog::keyPressEvent(event);
}

void UserAssistWindow::onMousePressed(QMouseEvent* event)
{
    m_press = event->pos();
    m_dragging = true;
}

void UserAssistWindow::onMouseMove(QMouseEvent* event)
{
    // With mouse tracking on, moves can also arrive while no button is held.
    if (!m_dragging)
        return;
    // Keeps the grabbed point under the cursor: pressed at (10, 10) in a window at (300, 200), a
    // move to (15, 12) puts the window at (305, 202). Both event positions use the same origin, so
    // the text's offset in the window cancels out.
    const QPoint to = pos() + event->pos() - m_press;
    move(to);
    m_x = to.x();
    m_y = to.y();
    UpdateConnector();
}

void UserAssistWindow::onMouseReleased(QMouseEvent*)
{
    m_dragging = false;
    // Saving comes first because it also sets the geometry fields to the window's actual values,
    // which the line is then built from.
    WidgetNameParaWirte();
    UpdateConnector();
}

void UserAssistWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_width = width();
    m_height = height();
    m_frame->resize(size());
    // The resize event that comes with the first showing passes here too, so the fitted geometry
    // is saved even if the user changes nothing.
    WidgetNameParaWirte();
    UpdateConnector();
}

void UserAssistWindow::WidgetNameParaWirte()
{
    m_width = width();
    m_height = height();
    UserAssistGeometry g;
    // Undoes the addition in the constructor: a window at (620, 160) with its widget at (100, 200)
    // is stored as 520, -40.
    g.x = m_x - m_anchor.left();
    g.y = m_y - m_anchor.top();
    g.width = m_width;
    g.height = m_height;
    // The place is a convenience, saved at every move: a failure only goes
    // to the debug output, as for the other windows' sizes.
    if (!UserAssistFile::writeGeometry(m_helpFile, m_group, g))
        qCDebug(tavrinLog).noquote() << QStringLiteral("ヘルプファイルに位置を保存できません:") << m_helpFile;
    m_x = x();
    m_y = y();
}

void UserAssistWindow::UpdateConnector()
{
    // The line is built anew since its size and diagonal are fixed at construction; the old one is
    // deleted at once so that two never show together.
    delete m_connector;
    m_connector = nullptr;
    const ConnectorGeometry g = ConnectorGeometry::between(QRect(m_x, m_y, m_width, m_height), m_anchor);
    if (!g.visible)
        return;
    m_connector = new UserAssistConnector(g, this);
    m_connector->show();
}

bool UserAssistWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched && !m_closed) {
        if (event->type() == QEvent::Move) {
            // Window, line and widget move together, so later drags and the
            // written geometry stay relative to the widget where it is now.
            const QPoint delta = m_watched->pos() - m_ownerPos;
            m_ownerPos = m_watched->pos();
            // The distance to the widget does not change here, so the line is shifted and not
            // rebuilt.
            move(pos() + delta);
            if (m_connector)
                m_connector->move(m_connector->pos() + delta);
            m_anchor.translate(delta);
            m_x += delta.x();
            m_y += delta.y();
        } else if (event->type() == QEvent::Resize) {
            qCDebug(tavrinLog) << "eventFilter" << event->type();
            // A resize can shift the widget inside its dialog, and m_anchor is measured only in
            // the constructor.
            emit UserAssistWindowAllClose();
        }
    }
    return QDialog::eventFilter(watched, event);
}

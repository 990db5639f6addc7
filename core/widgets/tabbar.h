#pragma once

// The tab bar of a main window: a tab dragged out of its window is offered
// to other windows (or detached), a middle click closes a tab, and every tab
// shows its tooltip while the mouse is over it.

#include <QByteArray>
#include <QPoint>
#include <QTabBar>

class QColor;
class QPixmap;

class TabBar : public QTabBar
{
    Q_OBJECT

public:
    // The MIME format of a dragged tab.
    static const char* const MimeType;

    explicit TabBar(QWidget* parent = nullptr);

    // Which window a dragged tab comes from: an id unique among the windows
    // of all running editor processes (see MakeSourceId). Set by the window.
    void SetSourceId(quint64 id) { sourceId = id; }
    quint64 SourceId() const { return sourceId; }

    // An id for window number serial of this process.
    static quint64 MakeSourceId(quint32 serial);

    // The drag data of tab index of the window sourceId: "id+index".
    static QByteArray TabDragData(quint64 sourceId, int index);
    // Reads drag data; false unless it is "id+index" with a valid id and an
    // index of 0 or more.
    static bool ParseTabDragData(const QByteArray& data, quint64& sourceId, int& index);

    // End an unfinished tab movement inside the bar after a tab has left it.
    void FakeMouseMove();
    void FakeMouseRelease();

    // What the cursor shows while a tab is dragged: a small picture of the
    // tab widget with the caption on a bar at its top.
    QPixmap DragPixmap(const QString& caption, const QColor& background, const QColor& foreground);

signals:
    // A dragged tab was dropped where nobody took it, and the bar has more
    // than one tab.
    void tabDetached();
    // Middle click on an empty part of the bar.
    void hideTabBar();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    void StartDrag();

    QPoint pressPos;           // last left press on a tab; (0, 0) until then
    bool dragStarted = false;  // moved the start-drag distance since then
    quint64 sourceId = 0;
};

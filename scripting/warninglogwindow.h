#pragma once

// The script log: a panel that slides up at the bottom-right corner of its
// window, just above the window's bottom bars, and stays until its close
// button is pressed. Entries are plain text; only the log's own error
// prefix is marked up.

#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <QWidget>

#include <memory>

class QGridLayout;
class QPropertyAnimation;

// The text view of the log: editable and selectable, without undo.
class LogEditor : public QTextEdit
{
    Q_OBJECT

public:
    explicit LogEditor(QWidget* parent);

    // A new paragraph: prefix in bold red (may be empty), then text exactly
    // as given, never read as markup.
    void AppendEntry(const QString& prefix, const QString& text);
};

class WarningLogWindow : public QWidget
{
    Q_OBJECT

public:
    // The panel with its first entry. bottomOffset: the height of the
    // parent's bottom bars, measured now. Without a parent the panel is an
    // ordinary top-level window that stays on top.
    WarningLogWindow(const QString& prefix, const QString& text, int bottomOffset, QWidget* parent);
    ~WarningLogWindow() override;

    void AppendEntry(const QString& prefix, const QString& text);
    LogEditor* Log() const { return logView; }
    // The log's whole text as plain text.
    QString PlainText() const;

signals:
    // Emitted once, when closing starts.
    void WarningLogWindowClose();

public slots:
    // Slides the panel down and deletes it.
    void closeBar();

protected:
    // Keeps the panel in its corner when the parent is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SlideIn();
    QRect TargetGeometry() const;

    int bottomOffset;
    bool closing = false;
    QGridLayout* grid;
    std::shared_ptr<QPropertyAnimation> animation;
    LogEditor* logView;
};

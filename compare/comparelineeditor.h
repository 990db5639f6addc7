#pragma once

// The cursor line of one compare editor on its own, wrapped so that the
// whole line can be read, with its changed ranges coloured. It shows the
// line only: it can be selected and copied, and nothing types, pastes or
// drops into it; a drag out copies.

#include "compare/engine/linediff.h"
#include "core/editor/selectiondrag.h"

#include <QList>
#include <QPlainTextEdit>

class Highlighter;

class CompareLineEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CompareLineEditor(QWidget* parent = nullptr);

    // The ranges first, then the text, so that the repaint has both.
    void ShowLine(const QString& text, const QList<LineDiff>& ranges);
    QList<LineDiff> difflist;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Highlighter* highlighter;
    SelectionDrag selectionDrag{this, [this] { return createMimeDataFromSelection(); }};
};

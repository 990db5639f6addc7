#pragma once

// The cursor line of one compare editor on its own, wrapped so that the
// whole line can be read, with its changed ranges coloured.

#include "compare/engine/linediff.h"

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

private:
    Highlighter* highlighter;
};

#pragma once

#include <QWidget>

class TextEdit;

// The strip of line numbers at the left edge of an editor; the editor
// paints it.
class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(TextEdit* editor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextEdit* editor;
};

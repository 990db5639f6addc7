#pragma once

#include <QComboBox>

// A combo box whose list opens with the up or down arrow key while it is
// closed, instead of stepping through the items unseen.
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);
    ~ComboBox() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

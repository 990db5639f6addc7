#pragma once

#include <QDialog>

namespace Ui {
class ColsAlignDialog;
}

// Asks for the text at which column mode aligns its lines; its button
// aligns the line ends at once and leaves the dialog open.
class ColsAlignDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ColsAlignDialog(QWidget* parent = nullptr);
    ~ColsAlignDialog() override;

    // The accepted text and repeat flag (after OK).
    QString Text() const { return m_text; }
    bool Repeat() const { return m_repeat; }

signals:
    void ColsAlign(const QString& text);

private slots:
    void on_btnAlignLineEnd_clicked();
    // Keeps the text in "mojihist" and the repeat flag in "cols/chk_loop".
    void onAccepted();

private:
    Ui::ColsAlignDialog* ui;
    QString m_text;
    bool m_repeat = false;
};

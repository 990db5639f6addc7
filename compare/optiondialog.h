#pragma once

// The compare program's option dialog: the background colours of differing
// lines and of the changed parts of a line. It works on copies; only OK puts
// them into the settings record.

#include <QColor>
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QDialogButtonBox;

class OptionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OptionDialog(QWidget* parent = nullptr);

    // Runs the dialog; on OK copies the colours into the settings record
    // and returns true.
    static bool Popup(QWidget* parent);

    // The colour chooser (QColorDialog::getColor); tests install their own,
    // an empty function restores it. An invalid colour means cancelled.
    using ColorChooser = std::function<QColor(const QColor& initial, QWidget* parent)>;
    static void SetColorChooser(ColorChooser chooser);

    QColor DiffBackColor() const { return diffBackColor; }
    QColor DiffDeleteColor() const { return diffDeleteColor; }
    QColor DiffInsertColor() const { return diffInsertColor; }

private slots:
    void on_pb_c20_clicked();
    void on_pb_c21_clicked();
    void on_pb_c22_clicked();

private:
    void UpdatePreview();
    void Choose(QColor& colour);
    static void SetLabelColours(QLabel* label, const QColor& background, const QColor& text);

    QColor foreColor;
    QColor diffBackColor;
    QColor diffDeleteColor;
    QColor diffInsertColor;
    QLabel* lbl_diffback;
    QLabel* lbl_diffdelete;
    QLabel* lbl_diffinsert;
    QDialogButtonBox* buttonBox;
};

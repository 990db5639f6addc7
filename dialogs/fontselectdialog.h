#pragma once

// The modeless font dialog of a main window: the editor font (family and
// point size), the display marks of the editing widget and five font memos.
// Every change applies at once: the marks go into the settings record and
// FontChanged carries the font to the window, which applies and stores it.

#include <QDialog>
#include <QFont>
#include <QString>

#include <array>
#include <memory>

class UserAssist;

namespace Ui {
class FontSelectDialog;
}

class FontSelectDialog : public QDialog
{
    Q_OBJECT

public:
    static const int MemoCount = 5;

    explicit FontSelectDialog(QWidget* parent = nullptr);
    ~FontSelectDialog() override;

    // The font the controls describe: the settings' editor font (its
    // weight and style kept) with the chosen family and point size.
    QFont ChosenFont() const;

    QString MemoName(int n) const { return m_memoNames.at(n - 1); }  // n = 1 to 5
    int MemoPoint(int n) const { return m_memoPoints.at(n - 1); }

signals:
    void FontChanged(QFont& font);

protected:
    // Closing the dialog (OK, Escape, the close button) only hides it; its
    // help windows, which are windows of their own, close with it.
    void hideEvent(QHideEvent* event) override;

private slots:
    void onAssistClose();
    void on_chk_tab_clicked(bool checked);
    void on_chk_cr_clicked(bool checked);
    void on_chk_zenspc_clicked(bool checked);
    void on_chk_cursorback_clicked(bool checked);
    void on_chk_linenumber_clicked(bool checked);
    void on_chk_monospace_clicked(bool checked);
    void on_btnOK_clicked();
    void on_font3_currentTextChanged(const QString& family);
    void on_btnMemo1_clicked();
    void on_btnMemo2_clicked();
    void on_btnMemo3_clicked();
    void on_btnMemo4_clicked();
    void on_btnMemo5_clicked();
    void on_fontsize3_valueChanged(int size);
    void on_btnSet1_clicked();
    void on_btnSet2_clicked();
    void on_btnSet3_clicked();
    void on_btnSet4_clicked();
    void on_btnSet5_clicked();
    void on_btnHelp_clicked();

private:
    void ApplyChange();
    void LoadMemos();
    void SetMemo(int n);
    void UseMemo(int n);
    QString MemoFile() const;

    std::unique_ptr<Ui::FontSelectDialog> ui;
    std::array<QString, MemoCount> m_memoNames;
    std::array<int, MemoCount> m_memoPoints{};
    UserAssist* m_assist = nullptr;
};

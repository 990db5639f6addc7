#pragma once

// The options dialog: six pages over most of the settings record, the
// editor colours and the palette, the command keys and four histories. It
// works on its controls and private copies; nothing reaches the settings
// record, "tavrin.key" or "pattern.ini" before OK. Only a colour-scheme file
// that the user saves is written earlier.
//
// The class is split by page: optiondialog.cpp (construction, write-back,
// pop-up), optiondialog_keys.cpp (command keys), optiondialog_colors.cpp
// (colours and preview switches), optiondialog_pages.cpp (histories, help
// buttons, file choosers, font list).

#include "dialogs/cmdkeytablemodel.h"
#include "dialogs/colorscheme.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class CmdConfig;
class QLabel;

namespace Ui {
class optionDialog;
}

class optionDialog : public QDialog
{
    Q_OBJECT

public:
    // The switches the preview paints with.
    struct PreviewFlags {
        int tabSize = 4;
        bool showTab = false;
        bool showCr = false;
        bool showZenspc = false;
        bool showCursorLine = false;
        bool showLineNumber = false;
    };

    // Runs the dialog modally. On OK the colours, the palette and every page
    // go into the settings record, "tavrin.key" and "pattern.ini" are
    // written where they changed ("pattern.ini" also where it is missing),
    // keysChanged tells whether a key or short name was changed, and the
    // result is true. keyList receives the key records (the caller's; it may
    // be empty on entry).
    static bool Popup(QList<CmdKeyRecord>* keyList, bool* keysChanged, QWidget* parent = nullptr);

    optionDialog(QList<CmdKeyRecord>* keyList, QWidget* parent = nullptr);
    ~optionDialog() override;

    // The write-back steps of OK, in the order Popup runs them. StoreColors
    // tells the user when the palette changed.
    void StoreColors();
    void StoreOptions();
    // Writes the changed key records to "tavrin.key"; entries the loader
    // refused and unchanged ones stay as the file has them.
    void SaveKeyFile();
    bool KeysChanged() const { return m_keysChanged; }

    const ColorScheme& WorkingColors() const { return m_colors; }
    const PreviewFlags& Preview() const { return m_preview; }

    // How a colour is chosen (the standard colour dialog); tests replace it.
    // An invalid colour means cancelled.
    using ColorChooser = std::function<QColor(QWidget* parent, const QColor& initial)>;
    static void setColorChooser(ColorChooser chooser);

    // Backslashes of a backup folder name become separators, without a
    // leading or trailing one ("\bak\" is "bak", "sub\bak" is "sub/bak").
    static QString CleanBackupFolder(const QString& text);

signals:
    void FontChanged(QFont& font);

private slots:
    // Command keys
    void on_tblCmdKeys_doubleClicked(const QModelIndex& index);
    void on_le_filter1_textChanged(const QString& text);
    void on_le_filter2_textChanged(const QString& text);
    void on_le_filter3_textChanged(const QString& text);

    // Colours and preview switches
    void on_chk_linenumber_clicked(bool checked);
    void on_chk_cursorback_clicked(bool checked);
    void on_chk_zenspc_clicked(bool checked);
    void on_chk_tab_clicked(bool checked);
    void on_chk_cr_clicked(bool checked);
    void on_tabcolm_valueChanged(int value);
    void on_btnColorSave_clicked();
    void on_btnColorLoad_clicked();
    void on_pb_dark_clicked();
    void on_pb_base_clicked();
    void on_pb_text_clicked();
    void on_pb_c01_clicked();
    void on_pb_c02_clicked();
    void on_pb_c03_clicked();
    void on_pb_c04_clicked();
    void on_pb_c05_clicked();
    void on_pb_c06_clicked();
    void on_pb_c07_clicked();
    void on_pb_c08_clicked();
    void on_pb_c09_clicked();
    void on_pb_c10_clicked();
    void on_pb_c11_clicked();
    void on_pb_c12_clicked();
    void on_pb_c14_clicked();
    void on_pb_c17_clicked();
    void on_pb_c18_clicked();
    void on_pb_c19_clicked();
    void on_pb_c23_clicked();
    void on_pb_c24_clicked();

    // Histories, help, file choosers, font list
    void on_push_histDel_clicked();
    void on_push_histUp_clicked();
    void on_push_histDown_clicked();
    void on_push_histAllDel_clicked();
    void on_cbo_histname_currentIndexChanged(int index);
    void on_pb_exec1_clicked();
    void on_pb_exec2_clicked();
    void on_pb_exec3_clicked();
    void on_pb_curpath1_clicked();
    void on_pb_curpath2_clicked();
    void on_pb_curpath3_clicked();
    void on_pb_winMergePath_clicked();
    void on_font3_currentTextChanged(const QString& family);
    void on_chk_monospace_clicked(bool checked);
    void on_btnHelp_1_clicked();
    void on_btnHelp_2_clicked();
    void on_btnHelp_3_clicked();
    void on_btnHelp_4_clicked();
    void on_btnHelp_5_clicked();
    void on_btnHelp_6_clicked();

private:
    // The labels in front of page 0's size boxes share one width, so the
    // boxes stand in a column: the form's width or the widest text.
    void FitSizeLabels();
    // Key page
    void SetupCmdKeyPage();
    void FilterCmdKeys();
    // Colours
    void LoadColors();
    void UpdateColorLabels();
    // A swatch: the background, and the text in the given colour.
    void PaintColorLabel(QLabel* label, const QColor& background, const QColor& text);
    void ApplyPreviewPalette();
    void ChooseColor(ColorScheme::Role role);
    void PreviewChanged();
    // Histories and other page actions
    QStringList* HistoryList(int kind);
    void StoreHistoryTable(int kind);
    void ShowHistory(int kind);
    void AddHistoryRow(int row, const QString& text);
    void LoadPatternHistory();
    void SavePatternHistory();
    void OpenHelp(int page);
    void ChooseProgram(class QLineEdit* edit);
    void ChooseFolder(class QLineEdit* edit);

    QFont m_font;
    PreviewFlags m_preview;
    ColorScheme m_colors;
    QStringList m_histWork;
    QStringList m_patternHistory;
    QStringList m_patternHistoryLoaded;
    QStringList m_sortHistory;
    QStringList m_uniqHistory;
    QStringList m_fileHistory;
    bool m_keysChanged = false;
    int m_histKind = 0;
    std::unique_ptr<CmdConfig> m_cmdcfg;
    QList<CmdKeyRecord>* m_keyList;
    CmdKeyTableModel* m_keyModel = nullptr;
    std::unique_ptr<Ui::optionDialog> ui;
};

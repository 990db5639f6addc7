/*
 * Creates the compare widget's controls, names them and places them in one grid of five rows and
 * four columns. The helpers in the unnamed namespace create or arrange the repeated kinds of
 * control, and setupUi calls them and keeps the pointers in the form's members. Controls get the
 * target widget as their parent, so Qt deletes them with it. Nested layouts start without a parent
 * and pass to the layout they are added to. The tab order is set last, because it needs the
 * controls to exist.
 */
#include "compare/comparewidgetform.h"

#include "compare/compareeditor.h"
#include "compare/comparelineeditor.h"
#include "core/widgets/combobox.h"
#include "core/widgets/plaintext.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Returns the pointer it was given, with its type kept, so that creating, naming and storing a
// control fit in one expression. The object name is what a connection by slot name looks for, so
// it must stay equal to the name used in the slot.
template <typename T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The 34 pixel minimum leaves a small edge around the 32 pixel icon. Without a tip the button
// keeps Qt's default, which for a tool button comes from its action or text.
QToolButton* iconButton(QWidget* parent, const char* name, const char* icon, const QString& tip = QString())
{
    auto* b = named(new QToolButton(parent), name);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setIconSize(QSize(32, 32));
    b->setMinimumSize(34, 34);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// Minimum and maximum width are both 100, so these buttons share one width whatever their text is;
// the height only has a lower bound of 34.
QPushButton* textButton(QWidget* parent, const char* name, const QString& text, const char* icon, int iconSize)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setIcon(QIcon(QString::fromLatin1(icon)));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setMinimumSize(100, 34);
    b->setMaximumWidth(100);
    return b;
}

QLabel* centred(QWidget* parent, const char* name, const QString& text)
{
    auto* l = named(new QLabel(text, parent), name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Puts a to the left of b in a layout that has no parent yet. The caller must add it to another
// layout, which then owns it. The one margin value applies to all four sides.
QHBoxLayout* pair(QWidget* a, QWidget* b, int margins)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(margins, margins, margins, margins);
    row->addWidget(a);
    row->addWidget(b);
    return row;
}

}  // namespace

// Assigns the form's pointers, which have no initial value, so none of them may be read before
// this has run.
void CompareWidgetForm::setupUi(QWidget* w)
{
    w->resize(1578, 858);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    w->setWindowTitle(QStringLiteral("関数比較"));
    // Passing w installs the grid as the layout of w. Qt accepts one layout per widget, so w must
    // not have one already and this must run once per widget.
    gridLayout = named(new QGridLayout(w), "gridLayout");

    // Has no parent until addLayout puts it in the grid below; the controls in it belong to w from
    // the start.
    auto* top = new QHBoxLayout;
    top->addStretch();
    label = named(new QLabel(QStringLiteral("検索キーワード"), w), "label");
    le_keyword = named(new ComboBox(w), "le_keyword");
    le_keyword->setMinimumSize(300, 24);
    le_keyword->setMaximumHeight(24);
    le_keyword->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnFindNext = named(new QToolButton(w), "btnFindNext");
    btnFindNext->setIcon(QIcon(QStringLiteral(":/icon/go-down-5.png")));
    btnFindNext->setFixedSize(24, 24);
    btnFindPrev = named(new QToolButton(w), "btnFindPrev");
    btnFindPrev->setIcon(QIcon(QStringLiteral(":/icon/go-up-5.png")));
    btnFindPrev->setFixedSize(24, 24);
    btnGrep = named(new QPushButton(QStringLiteral("Grep"), w), "btnGrep");
    btnGrep->setIcon(QIcon(QStringLiteral(":/icon/allgrep.png")));
    btnGrep->setIconSize(QSize(20, 20));
    btnGrep->setMaximumHeight(24);
    chk_autodifftop = named(new QCheckBox(QStringLiteral("差異の先頭に自動ジャンプ"), w), "chk_autodifftop");
    chk_whitespace = named(new QCheckBox(QStringLiteral("スペースとタブを同一視する"), w), "chk_whitespace");
    chk_sameline = named(new QCheckBox(QStringLiteral("同一行も表示する"), w), "chk_sameline");
    // The three check boxes share the same height limits, between 20 and 24 pixels, to stay within
    // the 24 pixel height of the search controls.
    for (QCheckBox* c : {chk_autodifftop, chk_whitespace, chk_sameline}) {
        c->setMinimumHeight(20);
        c->setMaximumHeight(24);
    }
    btnWinMerge = named(new QPushButton(QStringLiteral("外部ツールで比較"), w), "btnWinMerge");
    btnWinMerge->setFixedWidth(120);
    btnWinMerge->setMinimumHeight(24);
    btnOption = named(new QPushButton(w), "btnOption");
    btnOption->setIcon(QIcon(QStringLiteral(":/icon/option.png")));
    btnHelp = named(new QPushButton(w), "btnHelp");
    btnHelp->setIcon(QIcon(QStringLiteral(":/icon/question.png")));
    // The help key opens the help windows and closes them again.
    btnHelp->setShortcut(QKeySequence(Qt::Key_F1));
    btnQtAbout = named(new QPushButton(w), "btnQtAbout");
    btnQtAbout->setIcon(QIcon(QStringLiteral(":/icon/qt-logo.png")));
    top->addWidget(label);
    top->addWidget(le_keyword);
    top->addWidget(btnFindNext);
    top->addWidget(btnFindPrev);
    top->addWidget(btnGrep);
    // Two stretches in a row count as two separate spacers, so this gap can take more of the spare
    // width than a single one.
    top->addStretch();
    top->addStretch();
    top->addWidget(chk_autodifftop);
    top->addWidget(chk_whitespace);
    top->addWidget(chk_sameline);
    top->addStretch();
    top->addWidget(btnWinMerge);
    top->addWidget(btnOption);
    top->addWidget(btnHelp);
    top->addWidget(btnQtAbout);
    // Row 0, column 0, one row high and four columns wide, so the bar runs over the side panel,
    // both editors and the middle column.
    gridLayout->addLayout(top, 0, 0, 1, 4);

    // Gets no content here; the minimum width keeps column 0 of the grid at 100 pixels or more.
    sideWidget = named(new QWidget(w), "sideWidget");
    sideWidget->setMinimumWidth(100);
    gridLayout->addWidget(sideWidget, 1, 0);

    const QString pathTip = QStringLiteral(
        "検索パスにはパス＋マスク指定をしてください。\n￥マークは、／に置換されます。\n\n"
        "例） d:/fennoc/log/*.log  検索結果ログを grep します。");
    // Builds the row above one editor. The label, edit and button come in as references to
    // pointers, so the call fills the form's members directly: the first call sets label_2,
    // le_filename1 and btnLeftSave. The row it returns has no parent and must be added to a
    // layout.
    auto fileRow = [&](QLabel*& label_, const char* labelName, const QString& text, QLineEdit*& edit,
                       const char* editName, QPushButton*& save, const char* saveName) {
        auto* row = new QHBoxLayout;
        label_ = named(new QLabel(text, w), labelName);
        // The same fixed width on both sides makes the two file name fields start at the same
        // offset in their columns.
        label_->setFixedWidth(80);
        label_->setMaximumHeight(22);
        label_->setFrameShape(QFrame::StyledPanel);
        label_->setAlignment(Qt::AlignCenter);
        label_->setToolTip(pathTip);
        edit = named(new QLineEdit(w), editName);
        // It shows the compared file: a name typed or dropped there would
        // be read by nothing.
        edit->setReadOnly(true);
        save = named(new QPushButton(QStringLiteral("Save"), w), saveName);
        save->setIcon(QIcon(QStringLiteral(":/icon/document-save-3.png")));
        row->addWidget(label_);
        row->addWidget(edit);
        row->addWidget(save);
        return row;
    };
    auto* leftColumn = new QVBoxLayout;
    // The row is added before the editor, which puts the file name above the text.
    leftColumn->addLayout(fileRow(label_2, "label_2", QStringLiteral("ファイル名１"), le_filename1, "le_filename1",
        btnLeftSave, "btnLeftSave"));
    leftEditor = named(new CompareEditor(w), "leftEditor");
    leftColumn->addWidget(leftEditor);
    gridLayout->addLayout(leftColumn, 1, 1);

    // Used by both btnReLoad and btnUpdate, so a change of the text shows on both. The tags make
    // Qt display it as rich text.
    const QString recompareTip = QStringLiteral(
        "<html><head/><body><p>左右エディタのカーソル位置を変更して、再比較してください。</p>"
        "<p>カーソル位置を左右別の位置にするには、左右同期をOFFにしてください。</p></body></html>");
    // The stretches between the groups of buttons share the spare height, so the groups spread
    // over the height of the editors.
    auto* middle = new QVBoxLayout;
    btnReLoad = textButton(w, "btnReLoad", QStringLiteral("再読込"), ":/icon/token_quantifier.png", 24);
    btnReLoad->setToolTip(recompareTip);
    middle->addWidget(btnReLoad);
    middle->addStretch();
    label_4 = centred(w, "label_4", QStringLiteral("相違"));
    btnDiffNext = iconButton(w, "btnDiffNext", ":/icon/diffnext.png", QStringLiteral("次の差異行へジャンプ"));
    btnDiffPrev = iconButton(w, "btnDiffPrev", ":/icon/diffprev.png", QStringLiteral("前の差異行へジャンプ"));
    middle->addWidget(label_4);
    middle->addLayout(pair(btnDiffNext, btnDiffPrev, 4));
    middle->addStretch();
    label_5 = centred(w, "label_5", QStringLiteral("上書き"));
    btnLeftOverWrite = iconButton(w, "btnLeftOverWrite", ":/icon/leftoverwrite.png");
    btnRightOverWrite = iconButton(w, "btnRightOverWrite", ":/icon/rightoverwrite.png");
    label_6 = centred(w, "label_6", QStringLiteral("上書きして次へ"));
    btnLeftOverWriteNext = iconButton(w, "btnLeftOverWriteNext", ":/icon/leftoverwriteNext.png");
    btnRightOverWriteNext = iconButton(w, "btnRightOverWriteNext", ":/icon/rightoverwriteNext.png");
    middle->addWidget(label_5);
    middle->addLayout(pair(btnLeftOverWrite, btnRightOverWrite, 4));
    middle->addWidget(label_6);
    middle->addLayout(pair(btnLeftOverWriteNext, btnRightOverWriteNext, 4));
    middle->addStretch();
    // Both undo buttons carry the same icon, as do both redo buttons; only the place in the pair
    // tells the side, so the left one must be passed first.
    btnUndoLeft = iconButton(w, "btnUndoLeft", ":/icon/edit-undo-4.png");
    btnUndoRight = iconButton(w, "btnUndoRight", ":/icon/edit-undo-4.png");
    btnRedoLeft = iconButton(w, "btnRedoLeft", ":/icon/edit-redo-4.png");
    btnRedoRight = iconButton(w, "btnRedoRight", ":/icon/edit-redo-4.png");
    middle->addLayout(pair(btnUndoLeft, btnUndoRight, 0));
    middle->addLayout(pair(btnRedoLeft, btnRedoRight, 0));
    middle->addStretch();
    btnScrollLink = textButton(w, "btnScrollLink", QStringLiteral("スクロール"), ":/icon/scroll_link.png", 20);
    btnScrollLink->setToolTip(
        QStringLiteral("<html><head/><body><p>左右エディタ表示のスクロール同期をOn/Offします</p></body></html>"));
    btnUpdate = textButton(w, "btnUpdate", QStringLiteral("再比較"), ":/icon/update.png", 20);
    btnUpdate->setToolTip(recompareTip);
    middle->addWidget(btnScrollLink);
    middle->addWidget(btnUpdate);
    middle->addStretch();
    gridLayout->addLayout(middle, 1, 2);

    auto* rightColumn = new QVBoxLayout;
    rightColumn->addLayout(fileRow(label_3, "label_3", QStringLiteral("ファイル名２"), le_filename2, "le_filename2",
        btnRightSave, "btnRightSave"));
    rightEditor = named(new CompareEditor(w), "rightEditor");
    rightColumn->addWidget(rightEditor);
    gridLayout->addLayout(rightColumn, 1, 3);

    // The line views run over the full width, one below the other. The limit of 60 pixels on each
    // leaves further height to the editors in row 1.
    leftLineView = named(new CompareLineEditor(w), "leftLineView");
    leftLineView->setMaximumHeight(60);
    rightLineView = named(new CompareLineEditor(w), "rightLineView");
    rightLineView->setMaximumHeight(60);
    gridLayout->addWidget(leftLineView, 2, 0, 1, 4);
    gridLayout->addWidget(rightLineView, 3, 0, 1, 4);
    statusLabel = named(new QLabel(w), "statusLabel");
    // It names the keyword that was not found.
    PlainText::keep(statusLabel);
    gridLayout->addWidget(statusLabel, 4, 0, 1, 4);

    // Each call puts its second control right after its first in the focus chain. The second
    // control of one call is the first of the next, so a control added to the chain needs both
    // neighbouring calls changed.
    QWidget::setTabOrder(le_keyword, btnFindNext);
    QWidget::setTabOrder(btnFindNext, btnFindPrev);
    QWidget::setTabOrder(btnFindPrev, btnGrep);
    QWidget::setTabOrder(btnGrep, chk_autodifftop);
    QWidget::setTabOrder(chk_autodifftop, chk_whitespace);
    QWidget::setTabOrder(chk_whitespace, chk_sameline);
    QWidget::setTabOrder(chk_sameline, btnWinMerge);
    QWidget::setTabOrder(btnWinMerge, leftEditor);
    QWidget::setTabOrder(leftEditor, rightEditor);
    QWidget::setTabOrder(rightEditor, leftLineView);
    QWidget::setTabOrder(leftLineView, rightLineView);
    QWidget::setTabOrder(rightLineView, le_filename1);
    QWidget::setTabOrder(le_filename1, le_filename2);
}

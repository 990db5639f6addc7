// The compare widget: construction, the side panel, the scroll link and the
// relays between editors, overview views and current-line views.

#include "compare/comparewidget.h"

#include "compare/compareeditor.h"
#include "compare/comparelayoutedit.h"
#include "compare/comparelineeditor.h"
#include "compare/comparesettings.h"
#include "compare/comparewidgetform.h"
#include "core/widgets/combobox.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/userassist.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>

// Builds the form, gives both editors the stored settings and ties the two sides together, so that
// scrolling, cursor moves and edits on one side show on the other. A scroll in one editor reaches
// a ScrollBarValueChanged slot, which sets the other editor's bar through follow(), while cursor
// signals go to the overviews and the line views. The flag scrollLinked gates the scroll relays,
// and SetScrollLink changes it together with the bar policies and the cross connections. The
// overviews are null until CreateSmallView has run, so FollowEdit, which uses them, is connected
// only after that call.
CompareWidget::CompareWidget(const QString& leftFile, const QString& rightFile, bool showAutoJump, QWidget* parent)
    : QWidget(parent)
    , leftFileName(leftFile)
    , rightFileName(rightFile)
    , ui(new CompareWidgetForm)
{
    // Has to come first: the editor and combo pointers below are taken from the form that this
    // call fills.
    ui->setupUi(this);
    leftEditor = ui->leftEditor;
    rightEditor = ui->rightEditor;
    keywordCombo = ui->le_keyword;

    CompareSettings* s = CompareSettings::Instance();
    setFont(s->font_inp);
    whitespace = s->whitespace;
    sameline = s->sameline;
    ui->chk_autodifftop->setChecked(s->autodifftop);
    ui->chk_autodifftop->setVisible(showAutoJump);
    ui->chk_whitespace->setChecked(whitespace);
    ui->chk_sameline->setChecked(sameline);
    // Matches scrollLinked, which starts as true; SetScrollLink enables the button only while the
    // link is off.
    ui->btnUpdate->setEnabled(false);

    // The type selector also matches subclasses of QPlainTextEdit, so it reaches the compare
    // editors. QColor::name() yields #rrggbb, without any alpha.
    const QString sheet =
        QStringLiteral("QPlainTextEdit { color: %1 ; background-color: %2 ; selection-color: %3; "
                       "selection-background-color: %4;}")
            .arg(s->color_forecolor.name(), s->color_backcolor.name(), s->color_hlforecolor.name(),
                s->color_hlbackcolor.name());
    SetupEditor(leftEditor, LanguageSuffix(leftFileName, true), sheet);
    connect(leftEditor, &CompareEditor::TextEditModified, this, &CompareWidget::LeftUpdateModified);
    ui->btnWinMerge->setEnabled(s->winmergeOn);
    SetupEditor(rightEditor, LanguageSuffix(rightFileName, false), sheet);
    connect(rightEditor, &CompareEditor::TextEditModified, this, &CompareWidget::RightUpdateModified);

    // Must precede the connect below: a combo box has no lineEdit() until it is editable.
    keywordCombo->setEditable(true);
    // The box lists the keyword history; Return searches forward as the
    // button beside it does, which records the keyword there.
    keywordCombo->setInsertPolicy(QComboBox::NoInsert);
    connect(keywordCombo->lineEdit(), &QLineEdit::returnPressed, this, &CompareWidget::Findnext);
    // The history can be null; the box then starts without entries, and Find skips recording the
    // keyword.
    if (s->keywordHistory)
        s->keywordHistory->FillComboBox(keywordCombo);

    ui->btnFindNext->setToolTip(QStringLiteral("後方へ検索"));
    ui->btnFindPrev->setToolTip(QStringLiteral("前方へ検索"));
    ui->btnGrep->setToolTip(QStringLiteral("ファイルのフォルダを全検索"));
    ui->btnDiffNext->setToolTip(QStringLiteral("次の差異行へジャンプ"));
    ui->btnDiffPrev->setToolTip(QStringLiteral("前の差異行へジャンプ"));
    // These react on press, not on release.
    connect(ui->btnFindNext, &QAbstractButton::pressed, this, &CompareWidget::Findnext);
    connect(ui->btnFindPrev, &QAbstractButton::pressed, this, &CompareWidget::Findprev);
    connect(ui->btnGrep, &QAbstractButton::pressed, this, &CompareWidget::othergrep);
    connect(ui->btnDiffNext, &QAbstractButton::pressed, this, &CompareWidget::DiffNext);
    connect(ui->btnDiffPrev, &QAbstractButton::pressed, this, &CompareWidget::DiffPrev);

    ui->le_filename1->setText(leftFileName);
    ui->le_filename2->setText(rightFileName);
    leftEditor->SetFileName(leftFileName);
    rightEditor->SetFileName(rightFileName);
    leftEditor->partnerEditor = rightEditor;
    rightEditor->partnerEditor = leftEditor;
    rightEditor->SetSide(1);
    // Find and othergrep read currentEditor, so it needs a value before either editor has had the
    // focus.
    currentEditor = leftEditor;

    CreateSmallView();
    // The windows around the widget are dialogs without OK: Return presses
    // a button only while it has the focus (never a save again, a reload).
    DialogDefault::pressNothingOnReturn(this);

    connect(leftEditor, &CompareEditor::FocusInEditor, this, [this] { currentEditor = leftEditor; });
    connect(rightEditor, &CompareEditor::FocusInEditor, this, [this] { currentEditor = rightEditor; });
    connect(leftEditor, &CompareEditor::CurrentLineData, this, &CompareWidget::LeftLineView);
    connect(rightEditor, &CompareEditor::CurrentLineData, this, &CompareWidget::RightLineView);
    // A row's marks depend on both of its sides: an edit of either (a line
    // copied across, its undo) repaints both and reports both cursor lines.
    connect(leftEditor, &QPlainTextEdit::textChanged, this, &CompareWidget::FollowEdit);
    connect(rightEditor, &QPlainTextEdit::textChanged, this, &CompareWidget::FollowEdit);

    // The number in the slot's name tells which editor is written, not which one moved: the left
    // bar goes to the slot ending in 2, which sets the right editor, and the right bar to the one
    // ending in 1.
    connect(leftEditor->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &CompareWidget::VerticalScrollBarValueChanged2);
    connect(rightEditor->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &CompareWidget::VerticalScrollBarValueChanged1);
    // An editor that scrolls to its cursor (Ctrl+End, Ctrl+Home, a find)
    // moves its bar without a signal; its scrolled contents are reported.
    connect(leftEditor, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        // dy is the distance scrolled; it is 0 when an area is merely repainted, and then there is
        // no position to pass on.
        if (dy)
            VerticalScrollBarValueChanged2(leftEditor->verticalScrollBar()->value());
    });
    connect(rightEditor, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        if (dy)
            VerticalScrollBarValueChanged1(rightEditor->verticalScrollBar()->value());
    });
    connect(leftEditor->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        &CompareWidget::HorizontalScrollBarValueChanged2);
    connect(rightEditor->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        &CompareWidget::HorizontalScrollBarValueChanged1);

    // Binds the on_<object>_<signal> slots, such as on_btnScrollLink_clicked, by the object names
    // of the children. Renaming a button or its slot still compiles, but the click no longer
    // arrives.
    QMetaObject::connectSlotsByName(this);
}

CompareWidget::~CompareWidget()
{
    // Does nothing when no help is open; otherwise it disconnects and deletes the help object
    // before the rest of the widget goes.
    onAssistClose();
    delete ui;
}

// Runs on textChanged of either editor. FillEditor blocks the editor's signals while it swaps
// documents, so filling the panes does not come through here.
void CompareWidget::FollowEdit()
{
    for (CompareEditor* editor : {leftEditor, rightEditor}) {
        editor->viewport()->update();
        editor->ReportCurrentLine();
    }
    for (CompareLayoutEdit* view : {leftSmallView, rightSmallView})
        view->viewport()->update();
}

// With backupRule, a.cpp.bak3 is cut at index 5 to a.cpp and gives cpp; without it the same name
// gives bak3. A name without a dot gives an empty suffix.
QString CompareWidget::LanguageSuffix(const QString& fileName, bool backupRule)
{
    QString name = fileName;
    if (backupRule) {
        // A backup a.cpp.bak3 is highlighted as a cpp file.
        const int bak = name.indexOf(QLatin1String(".bak"));
        if (bak >= 0)
            name = name.left(bak);
    }
    return QFileInfo(name).suffix();
}

// Both editors' scroll signals end in the same two slots, which move the pair whichever side sent
// them.
void CompareWidget::SetupEditor(CompareEditor* editor, const QString& suffix, const QString& styleSheet)
{
    editor->SetLanguageBySuffix(suffix);
    editor->setStyleSheet(styleSheet);
    editor->setFont(CompareSettings::Instance()->ShownTextFont());
    connect(editor, &CompareEditor::DualScrollUp, this, &CompareWidget::DualScrollUp);
    connect(editor, &CompareEditor::DualScrollDown, this, &CompareWidget::DualScrollDown);
}

// Called once, from the constructor, after the editor pointers are set: the views are built on
// those editors.
void CompareWidget::CreateSmallView()
{
    const CompareSettings* s = CompareSettings::Instance();
    leftSmallView = new CompareLayoutEdit(leftEditor, this);
    rightSmallView = new CompareLayoutEdit(rightEditor, this);
    leftSmallView->otherEditor = rightEditor;
    rightSmallView->otherEditor = leftEditor;
    rightSmallView->partnerView = leftSmallView;

    // Sets up the linked look by hand, in line with the initial scrollLinked: the left pair shows
    // no bars, and those of the right pair serve both sides. SetScrollLink later switches the same
    // two areas.
    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(leftEditor),
             static_cast<QAbstractScrollArea*>(leftSmallView)}) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // One way only, from right to left. This connection stays when the link is switched off; the
    // views learn of that state through SetScrollLinked.
    connect(rightSmallView->verticalScrollBar(), &QScrollBar::valueChanged, leftSmallView,
        &CompareLayoutEdit::SetVerticalScrollBarPosition);
    for (CompareLayoutEdit* view : {leftSmallView, rightSmallView}) {
        connect(view, &CompareLayoutEdit::DualScrollUp, this, &CompareWidget::DualLayoutScrollUp);
        connect(view, &CompareLayoutEdit::DualScrollDown, this, &CompareWidget::DualLayoutScrollDown);
        view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }

    zoomInButton = new QPushButton(this);
    zoomInButton->setIcon(QIcon(QStringLiteral(":/icon/toggle_expand.png")));
    zoomInButton->setMaximumWidth(20);
    zoomInButton->setToolTip(QStringLiteral("フォントサイズを大きくします"));
    zoomOutButton = new QPushButton(this);
    zoomOutButton->setIcon(QIcon(QStringLiteral(":/icon/toggle.png")));
    zoomOutButton->setMaximumWidth(20);
    zoomOutButton->setToolTip(QStringLiteral("フォントサイズを小さくします"));
    zoomLayout = new QHBoxLayout;
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->addWidget(zoomInButton);
    zoomLayout->addWidget(zoomOutButton);
    // The expanding spacer takes the spare width and so keeps the two buttons at the left edge.
    zoomLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Each button drives both views, linked or not, so their font sizes change together.
    for (CompareLayoutEdit* view : {leftSmallView, rightSmallView}) {
        connect(zoomInButton, &QPushButton::clicked, view, &CompareLayoutEdit::ZoomIn);
        connect(zoomOutButton, &QPushButton::clicked, view, &CompareLayoutEdit::ZoomOut);
    }

    sideLayout = new QGridLayout;
    sideLayout->setVerticalSpacing(0);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addLayout(zoomLayout, 0, 0);
    sideLayout->addWidget(leftSmallView, 1, 0);
    sideLayout->addWidget(rightSmallView, 1, 1);

    // RunCompare repeats this after each run, because a run puts new documents into the editors.
    leftSmallView->ShowEditorDocument();
    rightSmallView->ShowEditorDocument();
    leftEditor->SetSmallView(leftSmallView);
    rightEditor->SetSmallView(rightSmallView);

    // These two connections, each within one side, are permanent; those that cross sides are kept
    // apart in SetCrossCoupling so that they can be removed.
    connect(leftEditor, &CompareEditor::CurrentPositionChanged, leftSmallView,
        &CompareLayoutEdit::slotCursorPositionChanged);
    connect(rightEditor, &CompareEditor::CurrentPositionChanged, rightSmallView,
        &CompareLayoutEdit::slotCursorPositionChanged);
    SetCrossCoupling(true);
    connect(leftSmallView, &CompareLayoutEdit::SetCursorPosition, leftEditor, &CompareEditor::SetCursorPosition);
    connect(rightSmallView, &CompareLayoutEdit::SetCursorPosition, rightEditor, &CompareEditor::SetCursorPosition);

    ui->sideWidget->setLayout(sideLayout);
    ui->sideWidget->setContentsMargins(0, 0, 0, 0);
    // measureFont is never set, so the digit is measured in the application's default font and not
    // in the font of the settings. The panel is as wide as the configured number of digits, up to
    // the pixel limit: at 7 pixels a digit, 20 digits need 140, and a limit of 120 would win.
    const int digit = QFontMetrics(measureFont).horizontalAdvance(QLatin1Char('9'));
    ui->sideWidget->setFixedWidth(qMin(s->cmpsmallview_width, digit * s->cmpsmallview_char));
}

// Old connections are dropped even when on is true. RunCompare calls SetScrollLink(true) after
// every run, usually with the link already on, and without the removal each run would add another
// pair and the slots would run several times per cursor move.
void CompareWidget::SetCrossCoupling(bool on)
{
    // Each editor's position also drives the other side's overview, so that
    // both follow either cursor while the sides are linked.
    for (const QMetaObject::Connection& c : qAsConst(crossCoupling))
        disconnect(c);
    crossCoupling.clear();
    if (!on)
        return;
    crossCoupling << connect(leftEditor, &CompareEditor::CurrentPositionChanged, rightSmallView,
        &CompareLayoutEdit::slotCursorPositionChanged);
    crossCoupling << connect(rightEditor, &CompareEditor::CurrentPositionChanged, leftSmallView,
        &CompareLayoutEdit::slotCursorPositionChanged);
}

// Also called at the end of RunCompare, so a completed run always leaves the sides linked. It does
// not align the panes itself; the next scroll does that.
void CompareWidget::SetScrollLink(bool on)
{
    scrollLinked = on;
    ui->btnScrollLink->setIcon(QIcon(on ? QStringLiteral(":/icon/scroll_link.png")
                                        : QStringLiteral(":/icon/scroll_unlink.png")));
    // The button compares again from the two cursor lines, which is offered while the sides can be
    // scrolled apart.
    ui->btnUpdate->setEnabled(!on);
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(leftEditor),
             static_cast<QAbstractScrollArea*>(leftSmallView)}) {
        area->setVerticalScrollBarPolicy(policy);
        area->setHorizontalScrollBarPolicy(policy);
    }
    SetCrossCoupling(on);
    leftEditor->SetScrollLinked(on);
    rightEditor->SetScrollLinked(on);
    leftSmallView->SetScrollLinked(on);
    rightSmallView->SetScrollLinked(on);
}

void CompareWidget::on_btnScrollLink_clicked()
{
    SetScrollLink(!scrollLinked);
}

void CompareWidget::LeftUpdateModified()
{
    // The text is rebuilt from the editor's file name and not from what the box shows, so repeated
    // signals never pile up asterisks.
    ui->le_filename1->setText((leftEditor->IsModified() ? QStringLiteral("*") : QString()) + leftEditor->FileName());
}

void CompareWidget::RightUpdateModified()
{
    ui->le_filename2->setText((rightEditor->IsModified() ? QStringLiteral("*") : QString()) + rightEditor->FileName());
}

void CompareWidget::Refresh()
{
    leftSmallView->ShowEditorDocument();
    rightSmallView->ShowEditorDocument();
}

void CompareWidget::DualLayoutScrollUp()
{
    // Either view's signal moves both views, the sender included; without the link this relay does
    // nothing.
    if (!scrollLinked)
        return;
    leftSmallView->ScrollLineUp();
    rightSmallView->ScrollLineUp();
}

void CompareWidget::DualLayoutScrollDown()
{
    if (!scrollLinked)
        return;
    leftSmallView->ScrollLineDown();
    rightSmallView->ScrollLineDown();
}

void CompareWidget::DualScrollUp()
{
    // The same gate for the editors, whose signals are connected in SetupEditor.
    if (!scrollLinked)
        return;
    leftEditor->ScrollLineUp();
    rightEditor->ScrollLineUp();
}

void CompareWidget::DualScrollDown()
{
    if (!scrollLinked)
        return;
    leftEditor->ScrollLineDown();
    rightEditor->ScrollLineDown();
}

void CompareWidget::LeftLineView(QString text, QList<LineDiff> difflist)
{
    ui->leftLineView->ShowLine(text, difflist);
}

void CompareWidget::RightLineView(QString text, QList<LineDiff> difflist)
{
    ui->rightLineView->ShowLine(text, difflist);
}

namespace {

// Blocks the signals of the compare widget, not those of the bar: the bar must still emit
// valueChanged, or its editor would not scroll. That emission calls the opposite slot in turn, and
// the exchange ends because setValue emits nothing for a value already held. With the left bar at
// 40, the right one is set to 40, and its slot then sets the left to 40 without effect.
void follow(QWidget* widget, QScrollBar* bar, int value, bool linked)
{
    if (!linked)
        return;
    const bool blocked = widget->blockSignals(true);
    bar->setValue(value);
    // Puts back the earlier state instead of false. The opposite slot runs nested inside setValue,
    // and a plain false there would lift the outer call's block too early.
    widget->blockSignals(blocked);
}

}  // namespace

void CompareWidget::HorizontalScrollBarValueChanged1(int value)
{
    follow(this, leftEditor->horizontalScrollBar(), value, scrollLinked);
    // Repaints even when the link is off and the bar was left alone.
    leftEditor->viewport()->update();
}

void CompareWidget::HorizontalScrollBarValueChanged2(int value)
{
    follow(this, rightEditor->horizontalScrollBar(), value, scrollLinked);
    rightEditor->viewport()->update();
}

// Reached from the right bar's signal and from the right editor's updateRequest, so one scroll may
// arrive twice; the second call finds the value already set. QPlainTextEdit counts this bar in
// lines, not pixels, so equal values match only while both panes hold their rows side by side, as
// the padding rows and ShowSameLines keep them.
void CompareWidget::VerticalScrollBarValueChanged1(int value)
{
    follow(this, leftEditor->verticalScrollBar(), value, scrollLinked);
    leftEditor->viewport()->update();
}

void CompareWidget::VerticalScrollBarValueChanged2(int value)
{
    follow(this, rightEditor->verticalScrollBar(), value, scrollLinked);
    rightEditor->viewport()->update();
}

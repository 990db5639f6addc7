/*
 * A line edit whose history drops down in a floating window. Typing runs through onTextChanged
 * into filterHistory, which rebuilds the model's rows and places the popup; moving in the table
 * runs through onCurrentChanged, which writes the entry back without raising textChanged. Two
 * flags steer this: m_keepPopup holds off hidePopup and the delayed hide, and m_arrowMode stops
 * filtering while the arrow keys walk the list. The event filter on the line, the toggles and the
 * owner keeps both flags up to date.
 */
#include "search/lineinputwidget.h"

#include "core/settings/settings.h"
#include "search/historyfilter.h"
#include "search/inputdialog.h"
#include "search/inputtablemodel.h"
#include "search/tableview.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Limits the height of the popup, not the number of rows in the model; further entries are reached
// by scrolling.
const int MaxRowsShown = 14;

}  // namespace

LineInputWidget::LineInputWidget(QWidget* parent)
    : QWidget(parent)
    , m_owner(parent)
{
    setContentsMargins(0, 0, 0, 0);
    lineEdit = new QLineEdit(this);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setFixedHeight(24);
    lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lineEdit->setClearButtonEnabled(true);

    m_downButton = new QPushButton(this);
    m_downButton->setFixedSize(24, 24);
    m_downButton->setIcon(QIcon(QStringLiteral(":/icon/branch_open-on.png")));
    // A click must not take the focus from the line, as that would raise editingFinished and its
    // delayed hide.
    m_downButton->setFocusPolicy(Qt::NoFocus);

    horizontalLayout1 = new QHBoxLayout(this);
    horizontalLayout1->setObjectName(QStringLiteral("horizontalLayout1"));
    horizontalLayout1->setSpacing(0);
    horizontalLayout1->setContentsMargins(0, 0, 0, 0);
    horizontalLayout1->addWidget(lineEdit);
    horizontalLayout1->addWidget(m_downButton);

    // A floating window of its own, so the list may reach over the tool
    // bars; it never takes the activation from the owner.
    m_popup = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
    m_popup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_popup->setContentsMargins(0, 0, 0, 0);
    m_popup->hide();

    tableView = new TableView(m_popup);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    tableView->horizontalHeader()->setStretchLastSection(true);
    m_model = new InputTableModel(m_popup);
    // The model keeps this address, so setHistoryList assigns into the member. The destructor
    // deletes the popup, and the model with it, before the member goes.
    m_model->setList(&m_historyList);
    tableView->setModel(m_model);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->horizontalHeader()->hide();
    tableView->verticalHeader()->hide();
    tableView->verticalHeader()->setDefaultSectionSize(24);
    tableView->setSortingEnabled(false);
    tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The popup is normally not the active window, so the selected row needs its own colours for
    // the inactive state.
    tableView->setStyleSheet(QStringLiteral("QTableView::item:selected:!active { color:white; background: steelblue; }"));

    verticalLayout = new QVBoxLayout(m_popup);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);
    verticalLayout->addWidget(tableView);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(4, 0, 4, 0);
    verticalLayout->addLayout(horizontalLayout);

    const Settings* s = Settings::Instance();
    QFont toggleFont = s->font_text;
    toggleFont.setPointSize(8);
    auto makeToggle = [&](const char* name, const QString& text, const QString& tip, bool on) {
        auto* box = new QCheckBox(text, m_popup);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(tip);
        box->setFont(toggleFont);
        box->setChecked(on);
        // Lets eventFilter see the focus reach a toggle, so that using one does not close the
        // popup it sits in.
        box->installEventFilter(this);
        return box;
    };
    chkCase = makeToggle("chkCase", QStringLiteral("大/小"), QStringLiteral("大文字/小文字を同一視します"),
        s->LineInputWidget_case);
    chkInstr = makeToggle("chkInstr", QStringLiteral("含む"), QStringLiteral("絞込対象を入力文字を含む場合にします"),
        s->LineInputWidget_instr);
    chkCursorLast = makeToggle("chkCursorLast", QStringLiteral("右端へ"),
        QStringLiteral("入力開始時にカーソルを右端へ移動します"), s->LineInputWidget_cursorLast);
    horizontalLayout->addWidget(chkCase);
    horizontalLayout->addWidget(chkInstr);
    horizontalLayout->addItem(new QSpacerItem(60, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));
    horizontalLayout->addWidget(chkCursorLast);

    connect(lineEdit, &QLineEdit::textChanged, this, &LineInputWidget::onTextChanged);
    connect(lineEdit, &QLineEdit::editingFinished, this, &LineInputWidget::onEditingFinished);
    connect(m_downButton, &QPushButton::clicked, this, &LineInputWidget::onDownButtonClicked);
    connect(tableView, &TableView::CurrentChanged, this, &LineInputWidget::onCurrentChanged);
    connect(tableView, &QAbstractItemView::doubleClicked, this, &LineInputWidget::on_tableView_doubleClicked);
    // Unlike toggled, clicked is not emitted by setChecked, so only the user's clicks write the
    // settings.
    connect(chkCase, &QCheckBox::clicked, this, &LineInputWidget::on_chkCase_clicked);
    connect(chkInstr, &QCheckBox::clicked, this, &LineInputWidget::on_chkInstr_clicked);
    connect(chkCursorLast, &QCheckBox::clicked, this, &LineInputWidget::on_chkCursorLast_clicked);

    lineEdit->installEventFilter(this);
    if (m_owner)
        m_owner->installEventFilter(this);
}

// The popup has no parent and must be deleted here. The connections are cut first, so that hiding
// and deleting widgets cannot call slots of an object that is going away.
LineInputWidget::~LineInputWidget()
{
    m_popup->hide();
    disconnect(lineEdit, nullptr, this, nullptr);
    disconnect(tableView, nullptr, this, nullptr);
    if (m_owner)
        m_owner->removeEventFilter(this);
    delete m_popup;  // with the model, the list and the toggles
}

QString LineInputWidget::text() const
{
    return lineEdit->text();
}

// With the signals blocked, a text set by the caller neither filters the history nor opens the
// popup.
void LineInputWidget::setText(const QString& text)
{
    const QSignalBlocker block(lineEdit);
    lineEdit->setText(text);
}

// The rows are indices into the old list, so they have to be rebuilt as soon as the list changes.
void LineInputWidget::setHistoryList(const QStringList& list)
{
    m_historyList = list;
    refreshHistory();
}

bool LineInputWidget::lineHasFocus() const
{
    return lineEdit->hasFocus();
}

void LineInputWidget::selectAll()
{
    lineEdit->selectAll();
}

// The window is activated first because a widget in an inactive window does not receive the
// keyboard.
void LineInputWidget::focusLine()
{
    activateOwner();
    lineEdit->setFocus(Qt::OtherFocusReason);
}

// Line and table rows get the same height: a font 18 pixels high gives 22 for both.
void LineInputWidget::setLineFont(const QFont& font)
{
    lineEdit->setFont(font);
    tableView->setFont(font);
    const int h = QFontMetrics(font).height() + 4;
    lineEdit->setFixedHeight(h);
    tableView->verticalHeader()->setDefaultSectionSize(h);
}

void LineInputWidget::setLineMinimumWidth(int width)
{
    lineEdit->setMinimumWidth(width);
}

void LineInputWidget::setLineSizePolicy(QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    lineEdit->setSizePolicy(horizontal, vertical);
}

void LineInputWidget::setLineStyleSheet(const QString& styleSheet)
{
    lineEdit->setStyleSheet(styleSheet);
}

// Moves the event filter from the old owner to the new one. With a null owner nothing is watched,
// and ownerWindow falls back to this widget's own window.
void LineInputWidget::setOwnerWindow(QWidget* owner)
{
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_owner = owner;
    if (m_owner) {
        m_owner->removeEventFilter(this);
        m_owner->installEventFilter(this);
    }
}

QStringList LineInputWidget::shownEntries() const
{
    QStringList out;
    for (int row = 0; row < m_model->rowCount(); ++row)
        out << m_model->data(m_model->index(row, 0)).toString();
    return out;
}

QWidget* LineInputWidget::ownerWindow() const
{
    return m_owner ? m_owner->window() : window();
}

void LineInputWidget::activateOwner()
{
    if (QWidget* w = ownerWindow())
        w->activateWindow();
}

// Writes the line without raising textChanged, which would filter again. A negative cursor leaves
// it at the end, where QLineEdit::setText puts it; a larger one is cut to the text, so 7 in "abc"
// becomes 3.
void LineInputWidget::setTextQuietly(const QString& text, int cursor)
{
    const QSignalBlocker block(lineEdit);
    lineEdit->setText(text);
    if (cursor >= 0)
        lineEdit->setCursorPosition(qMin(cursor, text.size()));
}

int LineInputWidget::showAllHistory()
{
    {
        // Clearing the rows can change the current one; the block keeps that from reaching
        // onCurrentChanged, which would overwrite the line.
        const QSignalBlocker block(tableView);
        m_model->clearRows();
    }
    // Here row and history index are the same number. The indices must be in place before
    // setRowCount, which cuts its count to what was appended.
    for (int i = 0; i < m_historyList.size(); ++i)
        m_model->appendRow(i);
    m_model->setRowCount(m_historyList.size());
    return m_model->rowCount();
}

void LineInputWidget::refreshHistory()
{
    showAllHistory();
}

void LineInputWidget::showPopup()
{
    if (!m_popup->isVisible())
        m_popup->show();
}

// Does nothing while m_keepPopup is set. Code that must close the popup clears the flag first or
// hides m_popup directly.
void LineInputWidget::hidePopup()
{
    if (!m_keepPopup)
        m_popup->hide();
}

void LineInputWidget::filterHistory(const QString& text)
{
    // While the arrow keys walk the list it has to stay as it is, or the entry just taken would
    // narrow it.
    if (m_arrowMode)
        return;
    const int p = lineEdit->cursorPosition();
    // Nothing stands left of the cursor to match, so the whole history is shown with its first row
    // marked, quietly, so that the line is not filled with it.
    if (p <= 0) {
        showAllHistory();
        if (m_model->rowCount() > 0) {
            const QSignalBlocker block(tableView);
            tableView->setCurrentIndex(m_model->index(0, 0));
        }
    } else {
        {
            const QSignalBlocker block(tableView);
            m_model->clearRows();
            tableView->setCurrentIndex(QModelIndex());
        }
        HistoryFilter filter;
        filter.ignoreCase = chkCase->isChecked();
        filter.contains = chkInstr->isChecked();
        // The leading :: is needed: the method of the same name hides the free function.
        const QVector<int> rows = ::filterHistory(m_historyList, text, p, filter);
        for (int i : rows)
            m_model->appendRow(i);
        m_model->setRowCount(rows.size());
    }
    tableView->viewport()->update();
    // Typing has to go on in the line, so the owner gets the activation and the line the focus
    // before the popup is shown.
    activateOwner();
    lineEdit->setFocus();
    if (m_model->rowCount() > 0) {
        showPopup();
        placePopup();
    } else {
        m_keepPopup = false;
        m_popup->hide();
    }
    // Puts back the text and the cursor position held on entry.
    setTextQuietly(text, p);
}

// Writes made by this class block the signal and do not come here, so filtering cannot start
// itself again.
void LineInputWidget::onTextChanged(const QString& text)
{
    filterHistory(text);
    activateOwner();
    lineEdit->setFocus();
}

void LineInputWidget::onEditingFinished()
{
    // The delay lets the focus events that follow set m_keepPopup: when a toggle takes the focus,
    // the popup stays. With this as context, the call is dropped if the widget is destroyed first.
    QTimer::singleShot(1, this, [this] {
        if (!m_keepPopup && m_popup->isVisible())
            m_popup->hide();
    });
}

void LineInputWidget::onDownButtonClicked()
{
    m_arrowMode = false;
    if (m_popup->isVisible()) {
        m_popup->hide();
    } else {
        // Shown before it is placed, because placePopup ignores a hidden popup. With no rows
        // placePopup hides it again.
        m_popup->show();
        m_keepPopup = false;
        placePopup();
        setTextQuietly(lineEdit->text(), lineEdit->cursorPosition());
    }
    activateOwner();
    lineEdit->setFocus();
}

void LineInputWidget::arrowKey(int key)
{
    m_arrowMode = true;
    // Counted before the list is refilled: with no rows the key just opens the full history and
    // neither branch below runs.
    const int n = m_model->rowCount();
    if (n == 0)
        showAllHistory();
    showPopup();
    m_keepPopup = false;
    placePopup();
    // A single row leaves nowhere to move. Its entry is taken into the line, or, if it is there
    // already, the full history comes back.
    if (n == 1) {
        const QString entry = m_model->data(m_model->index(0, 0)).toString();
        if (entry == lineEdit->text()) {
            showAllHistory();
            placePopup();
        } else {
            setTextQuietly(entry);
        }
    } else if (n > 1) {
        m_keepPopup = true;
        // The table moves its own current row when the posted key arrives; onCurrentChanged then
        // brings the entry into the line.
        postKeyPress(tableView, key);
    }
}

void LineInputWidget::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // An invalid index comes from clearing the selection and must not empty the line. An unchanged
    // row counts only in arrow mode.
    if (!current.isValid() || (!m_arrowMode && current == previous))
        return;
    const int p = lineEdit->cursorPosition();
    tableView->scrollTo(current);
    const QString entry = m_model->data(current).toString();
    // The cursor stays where the user was typing: after "ab" the entry "abacus" is shown with the
    // cursor still at 2.
    setTextQuietly(entry, p);
    tableView->viewport()->update();
    activateOwner();
    lineEdit->setFocus();
    emit currentIndexChanged(entry);
}

// Acts like Return on the entry: the line is filled, the popup closes, and lineEditReturn goes out
// last, when text() already gives the chosen entry.
void LineInputWidget::on_tableView_doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    tableView->setCurrentIndex(index);
    // Cleared after the row is chosen, since that may give the line the focus, and its FocusIn
    // sets the flag.
    m_keepPopup = false;
    m_popup->hide();
    setTextQuietly(m_model->data(index).toString());
    postKeyPress(lineEdit, Qt::Key_End);
    emit lineEditReturn();
}

// Filters at once with the new option and stores it in Settings, where the next widget's
// constructor reads it.
void LineInputWidget::on_chkCase_clicked()
{
    filterHistory(lineEdit->text());
    Settings::Instance()->LineInputWidget_case = chkCase->isChecked();
}

void LineInputWidget::on_chkInstr_clicked()
{
    filterHistory(lineEdit->text());
    Settings::Instance()->LineInputWidget_instr = chkInstr->isChecked();
}

// Switching it on also moves the cursor to the end right away, through a posted End key.
void LineInputWidget::on_chkCursorLast_clicked(bool checked)
{
    if (checked)
        postKeyPress(lineEdit, Qt::Key_End);
    Settings::Instance()->LineInputWidget_cursorLast = checked;
}

// Fits the popup to the owner's frame, below the line if the rows fit there, otherwise above it or
// with fewer rows. It also sets m_keepPopup, or clears it when there are no rows.
void LineInputWidget::placePopup()
{
    if (!m_popup->isVisible())
        return;
    int n = m_model->rowCount();
    if (n == 0) {
        m_keepPopup = false;
        m_popup->hide();
        return;
    }
    n = qMin(n, MaxRowsShown);
    m_keepPopup = true;
    const int h = m_rowHeight;
    const int W = lineEdit->width();
    // The popup is a window of its own, so everything here is in screen coordinates.
    const QPoint topLeft = lineEdit->mapToGlobal(QPoint(0, 0));
    const int X = topLeft.x();
    const int Y = topLeft.y();
    const QRect frame = ownerWindow()->frameGeometry();
    const int Ft = frame.top();
    const int Fb = frame.top() + frame.height();
    // Height of the table alone; the popup adds one more h for the toggles. With h = 24, ten rows
    // take 245 and the popup 269.
    auto L = [h](int rows) { return rows * h + 5; };
    int y = Y + h;
    // With h = 24, ten rows, the line at 500 and a frame from 100 to 700, 176 is left below and
    // 400 above. The popup goes to 500 - 24 - 245 = 231 and ends at 500, the top of the line.
    if (Fb - (Y + h) < L(n)) {
        const int above = Y - Ft;
        const int below = Fb - (Y + h);
        if (above > L(n) || below < above) {
            y = Y - h - L(n);
            // Rows are dropped until the top is inside the frame, but one remains. With the line
            // at 300 and the frame's top at 100, ten rows would start at 31; seven start at 103.
            while (y < Ft && n > 1) {
                --n;
                y = Y - h - L(n);
            }
        } else {
            while (Y + 2 * h + L(n) > Fb && n > 1)
                --n;
        }
    }
    tableView->setFixedHeight(L(n));
    tableView->viewport()->update();
    m_popup->setFixedHeight(L(n) + h);
    m_popup->setGeometry(X, y, W + h, L(n) + h);
}

// Watches the line, the three toggles and the owner. Returning true keeps the event from the
// watched widget.
bool LineInputWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool toggle = watched == chkCase || watched == chkInstr || watched == chkCursorLast;
    const bool ownerActive = ownerWindow() && ownerWindow()->isActiveWindow();
    if (watched == lineEdit && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Each key press in the line ends arrow mode; arrowKey sets it again for Up and Down.
        m_arrowMode = false;
        switch (key->key()) {
        case Qt::Key_Escape:
            m_keepPopup = false;
            hidePopup();
            emit lineEditEscape();
            return true;
        case Qt::Key_Tab:
            emit lineEditTab();
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // hidePopup respects the flag, so it is cleared first. The key is swallowed, which
            // keeps QLineEdit from raising its own returnPressed and editingFinished.
            m_keepPopup = false;
            hidePopup();
            postKeyPress(lineEdit, Qt::Key_End);
            emit lineEditReturn();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (lineEdit->hasFocus())
                arrowKey(key->key());
            return false;
        default:
            return false;
        }
    }
    switch (type) {
    case QEvent::FocusIn:
        // Coming back to the line re-places a popup that is still open but does not open a hidden
        // one.
        if (watched == lineEdit && ownerActive) {
            m_keepPopup = true;
            placePopup();
            m_arrowMode = false;
        } else if (toggle && ownerActive) {
            m_keepPopup = true;
        }
        break;
    case QEvent::FocusOut:
        if (watched == lineEdit) {
            m_keepPopup = false;
        } else if (toggle) {
            // Focus leaving a toggle does not close the popup, unlike focus leaving the line.
            m_keepPopup = true;
            return true;
        } else if (watched == m_owner) {
            m_keepPopup = ownerActive;
        }
        break;
    case QEvent::FocusAboutToChange:
    case QEvent::InputMethodQuery:
        if (toggle) {
            m_keepPopup = true;
            return true;
        }
        break;
    // A separate window does not move along with the owner, so it is placed anew.
    case QEvent::Move:
        if (watched == m_owner)
            placePopup();
        break;
    case QEvent::Close:
        // Without a parent the popup would stay on the screen after its owner closes.
        m_keepPopup = false;
        hidePopup();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

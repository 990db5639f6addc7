/*
 * Asks for one line of text in a modal dialog, with a history below it that narrows as the user
 * types. InputWord builds the dialog, which loads its ini file, and run shows it; only an accepted
 * dialog hands the word back, learns it and saves. The table is filled with indices into
 * m_historyList, so filtering never alters the history itself. An event filter on the line edit
 * sees the keys first and turns the arrows into moves in the table, whose current row is copied
 * into the line. m_suppressFilter keeps such copied texts from narrowing the list to themselves.
 */
#include "search/inputdialog.h"

#include "core/settings/inifile.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/iniwritenotice.h"
#include "core/widgets/prompt.h"
#include "core/widgets/userassist.h"
#include "core/widgets/windowminimum.h"
#include "platform/debuglog.h"
#include "search/historyfilter.h"
#include "search/historyname.h"
#include "search/inputtablemodel.h"
#include "search/tableview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const InsertWordName = "Insert-Word";

QFont smallFont()
{
    QFont f(QStringLiteral("メイリオ"));
    f.setPointSize(8);
    return f;
}

}  // namespace

void postKeyPress(QWidget* widget, int key)
{
    // The event queue takes ownership of the event and delivers it later, so a key can be posted
    // before the dialog runs.
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString()));
}

QString InputDialog::iniPath(const QString& folder, const QString& historyName)
{
    QString f = folder;
    // An empty folder gets no slash, which would point to the root; the file name is then
    // relative. "conf" and "a.b" give "conf/inputa%2Eb.ini".
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + QLatin1String("input") + historyFileName(historyName) + QLatin1String(".ini");
}

bool InputDialog::InputWord(
    QWidget* parent, QString& word, const QString& title, const QString& historyName, const QString& folder)
{
    // The dialog lives for this call alone. When it is cancelled the result is false and word
    // keeps its value.
    InputDialog dialog(historyName, folder, parent);
    return dialog.run(word, title);
}

InputDialog::InputDialog(const QString& historyName, const QString& folder, QWidget* parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_name(historyName)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The form comes first, since loadSettings resizes it and sets its check box; the font and
    // history loaded there are used further down.
    buildForm();
    loadSettings();
    // This one name shows the keyword history of the application in place of the list just read
    // from its ini file, or an empty list when there is no keyword history.
    if (m_name == QLatin1String(InsertWordName)) {
        const Settings* s = Settings::Instance();
        m_historyList = s->keywordHistory ? s->keywordHistory->KeywordList() : QStringList();
    } else {
        // moveEntry and deleteEntry look an entry up by its text and would hit the first of two
        // equal ones.
        m_historyList.removeDuplicates();
    }
    // There is no current row yet; onCurrentChanged turns the buttons on once there is one.
    btnDown->setEnabled(false);
    btnUp->setEnabled(false);
    btnDel->setEnabled(false);

    setFont(m_font);
    lineEdit->setFont(m_font);
    tableView->setFont(m_font);
    setSizeGripEnabled(true);
    // At some fonts the row of the key hint, the check box and the buttons
    // needs more than the form's minimum.
    WindowMinimum::fitToLayout(this);

    m_model = new InputTableModel(this);
    // The model gets the address of the member, and the numbers given to appendRow later are
    // indices into this list.
    m_model->setList(&m_historyList);
    tableView->setModel(m_model);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->horizontalHeader()->hide();
    tableView->verticalHeader()->hide();
    tableView->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_font).height() + 4);
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->setSortingEnabled(false);
    tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableView->setStyleSheet(QStringLiteral("QTableView::item:selected:active { color:white; background: steelblue; }"));
    connect(tableView, &TableView::CurrentChanged, this, &InputDialog::onCurrentChanged);
    connect(tableView, &QAbstractItemView::doubleClicked, this, &InputDialog::on_tableView_doubleClicked);

    showAllHistory();
    lineEdit->setFocus();
    // Installed last, because eventFilter uses the model and the table.
    lineEdit->installEventFilter(this);
}

InputDialog::~InputDialog()
{
    // The help window and the line edit are dealt with while the dialog is still whole; the line
    // edit, a child, is destroyed only after this body has run.
    onAssistClose();
    lineEdit->removeEventFilter(this);
}

void InputDialog::buildForm()
{
    setObjectName(QStringLiteral("inputDialog"));
    resize(517, 400);
    setMinimumSize(440, 400);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* outer = new QVBoxLayout;
    outer->setObjectName(QStringLiteral("verticalLayout"));
    grid->addLayout(outer, 0, 0);
    auto* inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setSpacing(2);
    outer->addLayout(inner);

    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(smallFont());
    label->setFrameShape(QFrame::NoFrame);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    chkCursorLast = new QCheckBox(this);
    chkCursorLast->setObjectName(QStringLiteral("chkCursorLast"));
    chkCursorLast->setFont(smallFont());
    chkCursorLast->setChecked(true);
    okButton = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    okButton->setObjectName(QStringLiteral("okButton"));
    btnHelp = new QPushButton(this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setFixedSize(24, 24);
    btnHelp->setIcon(QIcon(QStringLiteral(":/icon/question.png")));
    btnHelp->setFlat(true);
    btnHelp->setShortcut(QKeySequence(QStringLiteral("F1")));
    top->addWidget(label);
    top->addItem(new QSpacerItem(60, 20));
    top->addWidget(chkCursorLast);
    top->addWidget(okButton);
    top->addWidget(btnHelp);
    inner->addLayout(top);

    auto* middle = new QHBoxLayout;
    middle->setObjectName(QStringLiteral("horizontalLayout_3"));
    lineEdit = new QLineEdit(this);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    btnClear = new QPushButton(this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setMinimumSize(26, 24);
    btnClear->setMaximumSize(22, 30);
    btnClear->setIcon(QIcon(QStringLiteral(":/icon/search_field.png")));
    middle->addWidget(lineEdit);
    middle->addWidget(btnClear);
    inner->addLayout(middle);

    auto* options = new QHBoxLayout;
    options->setObjectName(QStringLiteral("horizontalLayout_2"));
    chkCase = new QCheckBox(this);
    chkCase->setObjectName(QStringLiteral("chkCase"));
    chkCase->setFont(smallFont());
    chkCase->setChecked(true);
    chkInstr = new QCheckBox(this);
    chkInstr->setObjectName(QStringLiteral("chkInstr"));
    chkInstr->setFont(smallFont());
    auto makeButton = [this](const char* name, const char* icon) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(24, 24);
        b->setIcon(QIcon(QLatin1String(icon)));
        return b;
    };
    btnUp = makeButton("btnUp", ":/icon/editup.png");
    btnDown = makeButton("btnDown", ":/icon/editdown.png");
    btnDel = makeButton("btnDel", ":/icon/delete.png");
    options->addWidget(chkCase);
    options->addWidget(chkInstr);
    options->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    options->addWidget(btnUp);
    options->addWidget(btnDown);
    options->addWidget(btnDel);
    inner->addLayout(options);

    tableView = new TableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    inner->addWidget(tableView);

    retranslateUi();

    connect(okButton, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, &InputDialog::on_btnHelp_clicked);
    connect(btnClear, &QPushButton::clicked, this, &InputDialog::clearButtonClicked);
    connect(btnDel, &QPushButton::clicked, this, &InputDialog::on_btnDel_clicked);
    connect(btnUp, &QPushButton::clicked, this, &InputDialog::on_btnUp_clicked);
    connect(btnDown, &QPushButton::clicked, this, &InputDialog::on_btnDown_clicked);
    // clicked comes from the user and not from setChecked, so setting a box in code does not
    // filter the list.
    connect(chkCase, &QCheckBox::clicked, this, &InputDialog::on_chkCase_clicked);
    connect(chkInstr, &QCheckBox::clicked, this, &InputDialog::on_chkInstr_clicked);
    // The slot leads to filterHistory, which needs m_model. The constructor makes the model after
    // the form, so the line's text must not change before that.
    connect(lineEdit, &QLineEdit::textChanged, this, &InputDialog::on_lineEdit_textChanged);
    DialogDefault::pressOnReturn(this, okButton);
}

void InputDialog::retranslateUi()
{
    // buildForm calls this while m_title is still empty. run sets it later, so a language change
    // in the open dialog keeps the caller's title.
    setWindowTitle(m_title.isEmpty() ? QStringLiteral("Input Dialog") : m_title);
    label->setText(QStringLiteral(" ESC:キャンセル Enter：決定"));
    chkCursorLast->setText(QStringLiteral("カーソル右端へ"));
    btnClear->setToolTip(QStringLiteral("Field clear"));
    btnClear->setWhatsThis(QStringLiteral("Field clear"));
    chkCase->setText(QStringLiteral("大小同一視"));
    chkCase->setStatusTip(QStringLiteral("大文字／小文字を同一視します"));
    chkInstr->setText(QStringLiteral("含むを絞込対象"));
    chkInstr->setStatusTip(QStringLiteral("絞り込み表示時に入力した文字が含むまれる場合も対象となります"));
    btnUp->setToolTip(QStringLiteral("up history"));
    btnDown->setToolTip(QStringLiteral("down history"));
    btnDel->setToolTip(QStringLiteral("remove one history"));
}

void InputDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

bool InputDialog::run(QString& word, const QString& title)
{
    m_title = title;
    setWindowTitle(title);
    {
        // Without the blocker the word passed in would filter the list at once; this way the
        // dialog opens with the whole history.
        const QSignalBlocker block(lineEdit);
        lineEdit->setText(word);
    }
    // Both keys are handled in this order after the text is set. With m_cursorLast off, Home
    // leaves the cursor at 0, where the first typed character goes before the word.
    postKeyPress(lineEdit, Qt::Key_Right);
    if (!m_cursorLast)
        postKeyPress(lineEdit, Qt::Key_Home);
    // Cancelling skips saveSettings too, so entries deleted or moved in this dialog are still as
    // before the next time.
    if (Prompt::exec(this) != QDialog::Accepted)
        return false;
    word = resultText(lineEdit->text());
    // Shift+Enter returns the word without learning it. The size and other changes to the history
    // are saved all the same.
    if (!m_shiftReturn)
        learnEntry();
    saveSettings();
    return true;
}

void InputDialog::loadSettings()
{
    // Without a readable file every value keeps its default.
    QSize size(300, 300);
    m_font = Settings::Instance()->font_inp;
    const QString path = iniPath(m_folder, m_name);
    if (IniFile::mayRead(path)) {
        QSettings ini(path, QSettings::IniFormat);
        size = ini.value(QStringLiteral("size"), size).toSize();
        m_cursorLast = ini.value(QStringLiteral("cursorLast"), true).toBool();
        const QString family = ini.value(QStringLiteral("font/family")).toString();
        if (!family.isEmpty()) {
            m_font = QFont(family);
            m_font.setPointSize(ini.value(QStringLiteral("font/pointSize"), 12).toInt());
            m_font.setWeight(ini.value(QStringLiteral("font/bold"), false).toBool() ? 75 : 50);
        }
        m_historyList = ini.value(QStringLiteral("history/list")).toStringList();
        m_learn = ini.value(QStringLiteral("history/learn"), true).toBool();
        m_max = ini.value(QStringLiteral("history/max"), 50).toInt();
    }
    // The default of 300 by 300 lies below the form's minimum, so without a file the size becomes
    // 440 by 400; a saved 600 by 200 becomes 600 by 400.
    resize(size.expandedTo(minimumSize()));
    chkCursorLast->setChecked(m_cursorLast);
}

void InputDialog::saveSettings()
{
    // The check box is read only here, so ticking it changes how the cursor behaves from the next
    // dialog on, not in this one.
    m_cursorLast = chkCursorLast->isChecked();
    IniFile::WriteOptions options;
    options.utf8 = false;
    // The font and history/max are read by loadSettings but not set here; the dialog offers no way
    // to change them.
    const IniWriteResult result = IniFile::write(iniPath(m_folder, m_name), options, [this](QSettings& ini) {
        ini.setValue(QStringLiteral("size"), size());
        ini.setValue(QStringLiteral("cursorLast"), m_cursorLast);
        ini.setValue(QStringLiteral("history/list"), m_historyList);
        ini.setValue(QStringLiteral("history/learn"), m_learn);
    });
    // A failed write is only logged: the user still gets the word, and run returns true.
    const QString told = IniWriteNotice::text(result);
    if (!told.isEmpty())
        qCWarning(tavrinLog).noquote() << "InputDialog:" << told;
}

QStringList InputDialog::shownEntries() const
{
    QStringList out;
    // Reads the rows through the model, so a narrowed list gives just the entries that match.
    for (int row = 0; row < m_model->rowCount(); ++row)
        out << m_model->data(m_model->index(row, 0)).toString();
    return out;
}

void InputDialog::showAllHistory()
{
    {
        // The table's signals are held while the rows go, so that onCurrentChanged does not copy a
        // text into the line on the way.
        const QSignalBlocker block(tableView);
        m_model->clearRows();
    }
    // Row i shows entry i here, which moveEntry needs when it uses a history index as a row.
    for (int i = 0; i < m_historyList.size(); ++i)
        m_model->appendRow(i);
    m_model->setRowCount(m_historyList.size());
}

void InputDialog::filterHistory(const QString& text)
{
    const int p = lineEdit->cursorPosition();
    {
        const QSignalBlocker block(tableView);
        m_model->clearRows();
    }
    // In a narrowed list rows and history indices differ, so moving an entry up or down is turned
    // off.
    if (p > 0) {
        btnDown->setEnabled(false);
        btnUp->setEnabled(false);
    }
    HistoryFilter filter;
    filter.ignoreCase = chkCase->isChecked();
    filter.contains = chkInstr->isChecked();
    // The leading "::" picks the free function over this member of the same name. For the history
    // int, for, if and a typed "i" it gives 0 and 2, so row 1 shows entry 2.
    const QVector<int> rows = ::filterHistory(m_historyList, text, p, filter);
    for (int i : rows)
        m_model->appendRow(i);
    m_model->setRowCount(rows.size());
    tableView->viewport()->update();
}

bool InputDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lineEdit || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Every key starts with filtering on; the arrow and delete branches turn it off again for the
    // texts they set.
    m_suppressFilter = false;
    switch (key->key()) {
    case Qt::Key_Escape:
        reject();
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Noted before accept, because run reads the flag once the dialog has ended.
        if (key->modifiers() & Qt::ShiftModifier)
            m_shiftReturn = true;
        accept();
        return false;
    case Qt::Key_Delete:
        // The keypad flag is masked out so that Shift+Del on the numeric pad counts as well.
        // Returning true keeps the key from the line edit, which may take it as Cut; a plain
        // Delete goes on to it.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            deleteEntry();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_suppressFilter = true;
        // The first arrow, up or down, picks the top row and goes no further. Later ones are
        // posted to the table, which moves its current row, and onCurrentChanged brings the text
        // back.
        if (!m_firstArrow) {
            const int p = lineEdit->cursorPosition();
            m_firstArrow = true;
            QString first;
            if (m_model->rowCount() > 0) {
                tableView->setCurrentIndex(m_model->index(0, 0));
                first = m_model->data(m_model->index(0, 0)).toString();
            }
            // Needed a second time: setCurrentIndex can run onCurrentChanged, which clears the
            // flag at its end, and setText below would then filter.
            m_suppressFilter = true;
            lineEdit->setText(first);
            // setText moves the cursor to the end. Putting it back leaves the same number of
            // characters to its left as before.
            if (!m_cursorLast)
                lineEdit->setCursorPosition(p);
            return true;
        }
        postKeyPress(tableView, key->key());
        return false;
    default:
        return false;
    }
}

void InputDialog::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    Q_UNUSED(previous);
    if (!current.isValid())
        return;
    m_suppressFilter = true;
    // Taken before setText moves the cursor; both the restoring and the test for 0 below need the
    // old position.
    const int p = lineEdit->cursorPosition();
    tableView->scrollTo(current);
    lineEdit->setText(m_model->data(current).toString());
    if (!m_cursorLast)
        lineEdit->setCursorPosition(p);
    // The counterpart of filterHistory, which turns these buttons off for a cursor past 0.
    if (p == 0) {
        btnDown->setEnabled(true);
        btnUp->setEnabled(true);
    }
    if (!m_historyList.isEmpty())
        btnDel->setEnabled(true);
    // From here on a change of the text filters again.
    m_suppressFilter = false;
    tableView->viewport()->update();
}

void InputDialog::on_lineEdit_textChanged(const QString& text)
{
    if (!m_suppressFilter)
        filterHistory(text);
}

void InputDialog::on_chkCase_clicked()
{
    // The text is unchanged, so no textChanged comes; the new state of the box takes effect
    // through this direct call.
    filterHistory(lineEdit->text());
}

void InputDialog::on_chkInstr_clicked()
{
    filterHistory(lineEdit->text());
}

void InputDialog::clearButtonClicked()
{
    // Reaches filterHistory through textChanged with the cursor at 0, which lists the whole
    // history when m_suppressFilter is off.
    lineEdit->setText(QString());
    lineEdit->setFocus();
}

void InputDialog::on_tableView_doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    tableView->setCurrentIndex(index);
    // When the row is current already, selecting it signals no change, so the text is set here as
    // well before accept hands it to run.
    lineEdit->setText(m_model->data(index).toString());
    accept();
}

void InputDialog::moveEntry(int step)
{
    const QModelIndex current = tableView->currentIndex();
    if (!current.isValid())
        return;
    const QString e = m_model->data(current).toString();
    // Found by text and not by row. For entry 2 and step -1, i is 2 and j is 1; at entry 0 the
    // same step gives -1 and nothing moves.
    const int i = m_historyList.indexOf(e);
    const int j = i + step;
    if (i < 0 || j < 0 || j >= m_historyList.size())
        return;
    m_historyList.swapItemsAt(i, j);
    // The selection follows the moved entry, so a further click moves the same entry on.
    if (j < m_model->rowCount())
        tableView->setCurrentIndex(m_model->index(j, 0));
    tableView->viewport()->update();
}

void InputDialog::on_btnUp_clicked()
{
    moveEntry(-1);
}

void InputDialog::on_btnDown_clicked()
{
    moveEntry(1);
}

void InputDialog::on_btnDel_clicked()
{
    deleteEntry();
}

void InputDialog::deleteEntry()
{
    m_suppressFilter = true;
    // The line's text decides which entry leaves the history, the current row which row is
    // selected afterwards. Both are taken before the list changes.
    const QString t = lineEdit->text();
    const QModelIndex current = tableView->currentIndex();
    const int r = current.isValid() ? current.row() : -1;
    if (r >= 0) {
        const QSignalBlocker block(tableView);
        m_model->removeOneRow(r);
    }
    m_historyList.removeOne(t);
    // Fills the table from the whole history, so a narrowed list is widened again after a
    // deletion.
    showAllHistory();
    // The same row now holds the entry that followed, so deleting can go on from there. After the
    // last row was deleted no row is selected.
    if (r >= 0 && r < m_model->rowCount())
        tableView->setCurrentIndex(m_model->index(r, 0));
    tableView->viewport()->update();
    if (m_model->rowCount() == 0)
        btnDel->setEnabled(false);
}

void InputDialog::learnEntry()
{
    const QString t = lineEdit->text().trimmed();
    if (t.isEmpty())
        return;
    m_learn = true;
    // Learns the text as typed, trimmed, while the caller gets what resultText makes of it. With
    // m_max at 50 and 50 entries, a new one pushes out the last.
    m_historyList = learnHistory(m_historyList, t, m_max);
}

void InputDialog::on_btnHelp_clicked()
{
    // The button works as a switch: m_assist is set exactly while the help is open, and a second
    // click closes it.
    if (m_assist) {
        onAssistClose();
        return;
    }
    const QString path = Settings::Instance()->appDir + QLatin1String("help/input_") + historyFileName(m_name)
        + QLatin1String(".help");
    m_assist = new UserAssist(path, this);
    connect(m_assist, &UserAssist::UserAssistClose, this, &InputDialog::onAssistClose);
}

void InputDialog::onAssistClose()
{
    if (!m_assist)
        return;
    // Disconnected before AllClose, so that a UserAssistClose sent while closing cannot enter here
    // again and delete the object twice.
    disconnect(m_assist, &UserAssist::UserAssistClose, this, &InputDialog::onAssistClose);
    m_assist->AllClose();
    delete m_assist;
    // The null pointer lets the next click open the help again and makes a later call, such as the
    // destructor's, return at once.
    m_assist = nullptr;
}

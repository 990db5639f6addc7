/*
 * Runs a file search from a form and shows the hits in three views, fed by a SignalSpool that
 * works on its own thread. A search starts with a load: GrepSearch sets m_searchAfterLoad, Load
 * queues a scan, and LoaderFinished then calls StartSearch. While the search runs, a timer moves
 * result lines through the router into the views; after GrepSearchFinished, DrainResults takes the
 * rest and FinishSearch adds the summary and hands the log to the writer. Stopping only sets flags
 * and asks the spool to abort, so the states end when its reports arrive. Logs shown again refill
 * the same form and views.
 */
#include "search/greppanel.h"

#include "platform/physicalmemory.h"

#include "core/settings/keywordhistory.h"
#include "core/settings/historylimits.h"
#include "core/settings/settings.h"
#include "core/syntax/languageconfig.h"
#include "core/text/utilities.h"
#include "core/widgets/plaintext.h"
#include "platform/physicalmemory.h"
#include "search/currentsearch.h"
#include "search/grep/grepcache.h"
#include "search/grepeditor.h"
#include "search/greplog.h"
#include "search/greplogwriter.h"
#include "search/greppanelhost.h"
#include "search/grep/greppath.h"
#include "search/inputfolderdialog.h"
#include "search/lineinputwidget.h"
#include "search/grep/signalspool.h"
#include "ui_greppanel.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaObject>
#include <QScrollBar>
#include <QSplitter>
#include <QThread>
#include <QTimer>

namespace {

// An empty text becomes "/", the root folder, so callers drop empty input before they ask for the
// slash.
QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace

// The order matters in places: the form must be set up before its widgets are used, the views must
// exist before the event filters go on them, and the spool is connected before it moves to its
// thread. Signals it emits there reach the panel's slots queued, on the panel's own thread.
GrepPanel::GrepPanel(GrepPanelHost* host, GrepCache* cache, const QString& logFolder, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
    , m_form(new Ui_GrepPanel)
    , m_cache(cache)
    , m_logFolder(logFolder)
{
    // setupUi also connects the slots named on_widget_signal, such as on_btnPlus_clicked, by their
    // names. Renaming such a slot or its widget silently drops the connection. The onClick_ slots
    // do not fit that pattern and are connected by hand below.
    m_form->setupUi(this);
    // Started once here because Load and StartSearch only restart it.
    m_clock.start();
    QDir().mkpath(m_logFolder);
    m_logWriter = new GrepLogWriter(this);
    connect(m_logWriter, &GrepLogWriter::written, this, &GrepPanel::LogWritten);

    const Settings* s = Settings::Instance();
    // A new panel starts from the current search options.
    const FindOptions start = CurrentSearch::options();
    m_regexp = start.regexp;
    m_word = start.wholeWord;
    m_case = start.ignoreCase;

    m_form->btn_case->setIconSize(QSize(24, 16));
    m_form->btn_word->setIconSize(QSize(32, 16));
    m_form->btn_regexp->setIconSize(QSize(30, 16));
    connect(m_form->btn_case, &QPushButton::clicked, this, &GrepPanel::onClick_btn_case);
    connect(m_form->btn_word, &QPushButton::clicked, this, &GrepPanel::onClick_btn_word);
    connect(m_form->btn_regexp, &QPushButton::clicked, this, &GrepPanel::onClick_btn_regexp);
    UpdateIcons();

    m_form->chk_subdir->setChecked(s->chk_subdir);
    m_form->btnGrepSearch->setEnabled(true);
    m_form->btnGrepSearch->setText(QStringLiteral("検索"));
    m_form->btnGrepPara->setText(QStringLiteral("言語設定を開く"));
    m_form->btnGrepPara->setIcon(QIcon(QStringLiteral(":/icon/languange.png")));
    // The form's toggle look of these buttons is not wanted: they act.
    m_form->btnGrepClose->setCheckable(false);
    m_form->btnBack->setCheckable(false);
    m_form->btnForward->setCheckable(false);

    m_form->le_mask->setDuplicatesEnabled(true);
    m_form->le_mask->clear();
    m_form->le_mask->addItems(s->maskhistory);
    // Adding items to an empty combo box selects the first one and puts it into the edit field, so
    // the field is emptied afterwards.
    m_form->le_mask->setEditText(QString());

    LineInputWidget* keyword = m_form->le_grepkeyword;
    ReloadKeywordHistory();
    keyword->setOwnerWindow(this);
    keyword->setLineFont(s->font_inp);
    keyword->setText(QString());
    keyword->setLineMinimumWidth(100);
    keyword->setLineSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Return in the keyword line loads the folders, so that the search that
    // follows finds them in the cache.
    connect(keyword, &LineInputWidget::lineEditReturn, this, [this] {
        // While a load or a search is under way Return starts nothing, since Load would take a
        // second call as the command to stop.
        if (!m_searching && !m_searchAfterLoad && !m_loading)
            GrepLoad();
    });

    CreateGrepViews();

    // Keys of the panel: on the widgets that get them (the keyword line's
    // and the mask box's inner fields, not their containers).
    for (QObject* o : {static_cast<QObject*>(m_form->pltePath), static_cast<QObject*>(m_form->le_mask->lineEdit()),
             static_cast<QObject*>(keyword->lineEditWidget())})
        o->installEventFilter(this);
    for (GrepEditor* view : m_views)
        view->installEventFilter(this);

    m_backMenu = new QMenu(this);
    m_form->btnBack->setMenu(m_backMenu);
    m_form->btnBack->setMaximumWidth(50);
    m_form->btnBack->setMinimumWidth(50);
    m_form->btnBack->setPopupMode(QToolButton::MenuButtonPopup);
    m_form->btnBack->setToolTip(QStringLiteral("前の検索結果"));
    m_form->btnBack->setStatusTip(QStringLiteral("前に検索結果を表示します"));
    m_form->btnForward->setToolTip(QStringLiteral("次の検索結果"));
    m_form->btnForward->setStatusTip(QStringLiteral("次の検索結果を表示します"));
    connect(m_form->btnBack, &QToolButton::clicked, this, &GrepPanel::ArrowBack);
    connect(m_backMenu, &QMenu::aboutToShow, this, &GrepPanel::MakeBackMenu);
    connect(m_backMenu, &QMenu::triggered, this, &GrepPanel::OpenLogfile);
    connect(m_form->btnForward, &QPushButton::clicked, this, &GrepPanel::ArrowForward);
    // Filled now as well as before each showing, because ArrowBack and ArrowForward step through
    // m_logNames without opening the menu.
    MakeBackMenu();

    // The engine: the front on a thread of its own at the lowest priority.
    m_spool = new SignalSpool;
    m_spool->setCache(m_cache);
    connect(m_spool, &SignalSpool::loaderFinished, this, &GrepPanel::LoaderFinished);
    connect(m_spool, &SignalSpool::searchFinished, this, &GrepPanel::GrepSearchFinished);
    m_thread = new QThread;
    m_thread->start(QThread::LowestPriority);
    m_spool->moveToThread(m_thread);
}

GrepPanel::~GrepPanel()
{
    // Shutdown still reads the check box and the splitters, so it must run before the form is
    // deleted.
    Shutdown();
    delete m_form;
}

// Saves the layout and ends the background work in a fixed order; a second call does nothing, so
// it can be called ahead of the destructor. Afterwards m_spool is null, and of the methods here
// only FoundLineCount allows for that.
void GrepPanel::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_loading)
        StopGrepLoad();
    if (m_searching)
        StopGrepSearch();
    Settings* s = Settings::Instance();
    s->chk_subdir = m_form->chk_subdir->isChecked();
    s->layoutsubsplitter = m_inner->saveState();
    s->layoutsplitter = m_outer->saveState();
    // The abort comes before the thread is told to exit: exit() takes effect only when the running
    // scan or search has returned to the event loop, and wait() blocks the window until then.
    if (m_spool)
        m_spool->abort();
    // Blocks until the logs already started are on disk, so closing right after a search does not
    // lose its result.
    m_logWriter->waitForAll();
    if (m_thread) {
        m_thread->exit(0);
        m_thread->wait();
    }
    delete m_thread;
    m_thread = nullptr;
    // The spool was moved to the ended thread; its destructor ends its own
    // workers' threads.
    delete m_spool;
    m_spool = nullptr;
}

// Builds the views under the indexes used throughout: 0 normal, 1 header, 2 function. On screen
// the order differs: header and function share the inner splitter, which sits above the normal
// view in the outer one.
void GrepPanel::CreateGrepViews()
{
    const Settings* s = Settings::Instance();
    m_outer = new QSplitter(Qt::Vertical, this);
    m_inner = new QSplitter(Qt::Vertical, m_outer);
    const QString style = QStringLiteral(
        "QPlainTextEdit { color: %1 ; background-color: %2 ; selection-color: %3; selection-background-color: %4;}")
                              .arg(s->color_forecolor.name(), s->color_backcolor.name(),
                                  s->color_hlforecolor.name(), s->color_hlbackcolor.name());
    static const char* const names[3] = {"grepNormalView", "grepHeaderView", "grepFunctionView"};
    for (int i = 0; i < 3; ++i) {
        auto* view = new GrepEditor(true, this);
        view->setObjectName(QLatin1String(names[i]));
        view->setStyleSheet(style);
        view->SetViewFont(s->font_grep, true);
        connect(view, &GrepEditor::BackButton, this, &GrepPanel::ArrowBack);
        connect(view, &GrepEditor::ForwardButton, this, &GrepPanel::ArrowForward);
        // The index is captured by value, so Preview knows which view's cursor moved after the
        // loop has ended.
        connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this, i] { Preview(i); });
        m_views[i] = view;
    }
    m_inner->addWidget(m_views[1]);
    m_inner->addWidget(m_views[2]);
    m_outer->addWidget(m_inner);
    m_outer->addWidget(m_views[0]);
    m_inner->setStretchFactor(1, 1);
    m_outer->setStretchFactor(1, 1);
    m_form->grepVerticalLayout->addWidget(m_outer);

    // Without a saved layout the sizes come from the window's height. At 800 pixels the inner
    // views get 80 each, and the outer splitter gives 160 to them together and 640 to the normal
    // view.
    const int h = window() ? window()->height() : height();
    if (!s->layoutsubsplitter.isEmpty() && s->layoutsubsplitter.size() > 1)
        m_inner->restoreState(s->layoutsubsplitter);
    else
        m_inner->setSizes({h / 10, h / 10});
    if (!s->layoutsplitter.isEmpty() && s->layoutsplitter.size() > 1)
        m_outer->restoreState(s->layoutsplitter);
    else
        m_outer->setSizes({2 * h / 10, 8 * h / 10});
    // Until a language says otherwise there are no header files and no
    // function patterns.
    m_views[1]->hide();
    m_views[2]->hide();
}

// ---- Switches ----

void GrepPanel::UpdateIcons()
{
    m_form->btn_case->setIcon(QIcon(m_case ? QStringLiteral(":/icon/AaOn.png") : QStringLiteral(":/icon/AaOff.png")));
    m_form->btn_word->setIcon(
        QIcon(m_word ? QStringLiteral(":/icon/WordOn.png") : QStringLiteral(":/icon/WordOff.png")));
    m_form->btn_regexp->setIcon(
        QIcon(m_regexp ? QStringLiteral(":/icon/[A-Z]On.png") : QStringLiteral(":/icon/[A-Z]Off.png")));
}

void GrepPanel::SetGrepCase(bool ignoreCase)
{
    m_case = ignoreCase;
    UpdateIcons();
}

void GrepPanel::SetGrepWord(bool word)
{
    m_word = word;
    UpdateIcons();
}

void GrepPanel::SetGrepRegexp(bool regexp)
{
    m_regexp = regexp;
    UpdateIcons();
}

void GrepPanel::onClick_btn_case()
{
    SetGrepCase(!m_case);
}

void GrepPanel::onClick_btn_word()
{
    SetGrepWord(!m_word);
}

void GrepPanel::onClick_btn_regexp()
{
    SetGrepRegexp(!m_regexp);
}

QString GrepPanel::Keyword() const
{
    return m_form->le_grepkeyword->text();
}

void GrepPanel::SetKeyword(const QString& keyword)
{
    m_form->le_grepkeyword->setText(keyword);
}

QString GrepPanel::PathList() const
{
    return m_form->pltePath->toPlainText();
}

bool GrepPanel::AutoSearch() const
{
    return m_form->chk_autogrep->isChecked();
}

// The text being typed is read first and put back last, so that a new history list does not
// replace it.
void GrepPanel::ReloadKeywordHistory()
{
    const Settings* s = Settings::Instance();
    const QString text = m_form->le_grepkeyword->text();
    m_form->le_grepkeyword->setHistoryList(s->keywordHistory ? s->keywordHistory->KeywordList() : QStringList());
    m_form->le_grepkeyword->setText(text);
}

void GrepPanel::FocusKeyword()
{
    m_form->le_grepkeyword->focusLine();
    m_form->le_grepkeyword->selectAll();
}

// ---- Language, mask and folders ----

void GrepPanel::SetHeaderSuffixes(const QStringList& suffixes)
{
    m_router.setHeaderSuffixes(suffixes);
    m_views[1]->setVisible(!suffixes.isEmpty());
}

void GrepPanel::SetFunctionPatterns(const QStringList& patterns)
{
    m_router.setFunctionPatterns(patterns);
    // The router is asked rather than the list, so the view shows exactly when the router has
    // patterns to sort lines by.
    m_views[2]->setVisible(m_router.hasFunctionPatterns());
}

// Returns the mask for a suffix and, as a side effect, sets the router and the visibility of the
// header and function views for its language. For a suffix without a definition, say "xyz", it
// returns "*.xyz" and leaves the router and the views as the previous language set them.
QString GrepPanel::MakeGrepMask(const QString& suffix)
{
    const LanguageDefPtr def = LanguageConfig::Instance()->FindBySuffix(suffix);
    if (!def)
        return QStringLiteral("*.") + suffix;
    QStringList patterns;
    for (const QString& p : def->regexp)
        patterns.append(p);
    const GrepResults::Language lang = GrepResults::language(def->suffix, def->splitext, patterns);
    SetHeaderSuffixes(lang.headerSuffixes);
    SetFunctionPatterns(lang.functionPatterns);
    return lang.mask;
}

// Points the panel at the folder and language of a file and then loads. With an empty path the
// folders and the mask stay as they are, but the mask history is still rebuilt and the load is
// still asked for.
void GrepPanel::UpdateForFile(const QString& filePath)
{
    QStringList paths;
    if (!filePath.isEmpty()) {
        const QFileInfo info(filePath);
        paths.append(info.path());
        m_mask = MakeGrepMask(info.suffix());
    }
    Settings* s = Settings::Instance();
    QStringList& history = s->maskhistory;
    // Prepending and then removing duplicates moves a known mask to the front, because
    // removeDuplicates keeps the first of equal entries: "*.h", "*.cpp" with "*.cpp" used again
    // becomes "*.cpp", "*.h". The oldest entries fall off the end.
    history.prepend(m_mask);
    history.removeDuplicates();
    while (history.size() > HistoryLimits::GrepMask)
        history.removeLast();
    {
        // Clearing and refilling the box changes its current item, and the blocker keeps those
        // passing states from being signalled.
        const QSignalBlocker block(m_form->le_mask);
        m_form->le_mask->clear();
        m_form->le_mask->addItems(history);
    }
    ApplyPathsAndLoad(paths);
}

void GrepPanel::ApplyPathsAndLoad(const QStringList& paths)
{
    const Settings* s = Settings::Instance();
    if (!paths.isEmpty()) {
        m_form->pltePath->setFont(s->font_inp);
        m_form->pltePath->setPlainText(folderList(paths).join(QLatin1Char('\n')));
    }
    m_form->pltePath->moveCursor(QTextCursor::Start);
    m_form->le_mask->setFont(s->font_inp);
    m_form->le_mask->lineEdit()->setFont(s->font_inp);
    m_form->le_mask->setEditText(m_mask);
    // StopGrepLoad clears m_loading and m_searchAfterLoad, so the condition below lets the new
    // load through at once; its scan queues behind the old one. A search that was waiting for the
    // old load is given up with it.
    if (m_loading)
        StopGrepLoad();     // the new folders load once the old load has ended
    // This load only readies the cache for the next search: the results
    // shown stay, so that opening a hit in a file of another language,
    // which switches the tab, does not empty the list being gone through.
    if (!m_loading && !m_searching && !m_searchAfterLoad)
        Load(false);
}

void GrepPanel::AddPathOfFile(const QString& filePath)
{
    if (filePath.isEmpty())
        return;
    const QString folder = QFileInfo(filePath).path() + QLatin1Char('/');
    for (const QString& line : PathList().split(QLatin1Char('\n'))) {
        // Compared with the slash added, so a folder typed without one still counts as present.
        // Empty lines are skipped first, as withSlash would turn them into the root folder.
        if (!line.isEmpty() && withSlash(line) == folder)
            return;
    }
    m_form->pltePath->appendPlainText(folder);
    // The cache does not yet cover the new folder. If work is running, only the box changes here,
    // and the next search picks the folder up because GrepSearch always loads first.
    m_loaded = false;
    if (!m_loading && !m_searching && !m_searchAfterLoad)
        GrepLoad();
}

QStringList GrepPanel::PathsFromBox() const
{
    return folderList(PathList().split(QLatin1Char('\n')));
}

// ---- Load ----

bool GrepPanel::GrepLoad()
{
    // A search that follows the load empties the views itself.
    return Load(!m_searchAfterLoad);
}

// Queues a scan of the folders in the box and returns true once it is queued, not when it is done;
// LoaderFinished brings the end. During a load the call stops that load instead and returns false.
// Without a folder it also returns false and drops a waiting search, so GrepSearch need not undo
// its flag.
bool GrepPanel::Load(bool clearViews)
{
    if (m_loading) {
        StopGrepLoad();
        return false;
    }
    if (PathList().trimmed().isEmpty()) {
        QApplication::beep();
        m_host->ShowGrepStatus(QStringLiteral("検索パスを指定してください"), 5000);
        m_searchAfterLoad = false;
        return false;
    }
    m_clock.restart();
    if (clearViews)
        ClearViews();
    m_host->ShowGrepStatus(QString(), 0);

    // Folders and mask are fixed here, and StartSearch passes these same members on, so typing
    // into the boxes during the load does not make the search ask for files that were not loaded.
    m_paths = PathsFromBox();
    // An edited mask counts: the box shows what is searched.
    const QString edited = m_form->le_mask->currentText().trimmed();
    if (!edited.isEmpty())
        m_mask = edited;
    const bool subdir = m_form->chk_subdir->isChecked();

    m_spool->setSettings(GrepSettings::fromRecord(*Settings::Instance()));
    // The texts of open editors are handed over afresh for each load, so none from an earlier load
    // is left among them.
    m_spool->clearOpenTexts();
    for (const GrepPanelHost::OpenText& open : m_host->GrepOpenTexts())
        m_spool->addOpenText(open.fileName, open.text);

    m_loadTimer = new QTimer(this);
    m_loadTimer->setInterval(TimerMs);
    connect(m_loadTimer, &QTimer::timeout, this, &GrepPanel::OnTimerProgressReport);
    m_loadTimer->start();

    m_form->btnGrepSearch->setText(QStringLiteral("中止"));
    m_form->btnGrepSearch->setEnabled(true);
    m_loaded = false;
    // Cleared so that the stop of an earlier load is not taken for a stop of this one when its
    // report arrives.
    m_stopRequested = false;
    m_loading = true;
    // Raised once for each queued scan and lowered once for each report. When a load is stopped
    // and a new one begins at once, the count is 2: the old scan's report lowers it to 1 and is
    // ignored, the new one's lowers it to 0 and is handled.
    ++m_pendingLoads;
    // Called by name so that it runs on the spool's thread. The name and the argument types must
    // match the slot exactly; a mismatch shows only at run time, when the call does nothing.
    QMetaObject::invokeMethod(m_spool, "scan", Qt::QueuedConnection, Q_ARG(QStringList, m_paths),
        Q_ARG(QString, m_mask), Q_ARG(bool, subdir));
    return true;
}

void GrepPanel::OnTimerProgressReport()
{
    m_loadedCount = m_spool->loadedFileCount();
    m_host->ShowGrepStatus(QStringLiteral("読込中... %1").arg(m_loadedCount), 0);
}

void GrepPanel::LoaderFinished(const GrepLoadSummary& load)
{
    // Every scan ends with one report; the end of a scan that a newer one
    // replaced says nothing about the newer one.
    if (--m_pendingLoads > 0)
        return;
    m_pendingLoads = 0;
    if (m_loadTimer) {
        m_loadTimer->stop();
        delete m_loadTimer;
        m_loadTimer = nullptr;
    }
    QString summary;
    if (load.aborted || m_stopRequested) {
        summary = QStringLiteral("読込中止");
    } else {
        m_loadedCount = m_spool->loadedFileCount();
        m_lastLoad = load;
        summary = QStringLiteral("読込済 %1 files %2 ms %3 ⇒ %4")
                      .arg(m_loadedCount)
                      .arg(m_clock.elapsed())
                      .arg(GrepResults::formatSize(load.totalChars), GrepResults::formatSize(load.totalCompressedChars));
        m_loaded = true;
    }
    m_form->lblTop->setText(summary);
    m_host->ShowGrepStatus(QStringLiteral("読込OK"), 0);
    m_loading = false;
    m_form->btnGrepSearch->setEnabled(true);
    m_form->btnGrepSearch->setText(QStringLiteral("検索"));
    // The flag is taken and cleared before loadDone goes out, so a receiver does not find a search
    // still waiting.
    const bool search = m_searchAfterLoad;
    m_searchAfterLoad = false;
    emit loadDone();
    // The stop flag is tested again because a receiver of loadDone may have stopped the panel in
    // the meantime.
    if (search && m_loaded && !m_stopRequested)
        StartSearch();
}

// Does not wait for the scan to end. m_pendingLoads keeps its value because the stopped scan still
// reports, and that report restores the button unless a newer load has been queued.
void GrepPanel::StopGrepLoad()
{
    m_stopRequested = true;
    m_searchAfterLoad = false;
    m_spool->abort();
    m_loading = false;
}

// ---- Search ----

void GrepPanel::GrepSearch()
{
    if (m_searching) {
        StopGrepSearch();
        return;
    }
    if (m_searchAfterLoad) {
        // A second search command while the first waits for its load stops
        // it, as the button would.
        StopGrepLoad();
        return;
    }
    m_keyword = Keyword();
    if (m_keyword.isEmpty()) {
        m_host->FocusCurrentEditor();
        return;
    }
    // An invalid expression would list nothing: the reason is said instead.
    const FindPattern pattern(m_keyword, FindOptions{m_case, m_word, m_regexp});
    if (!pattern.invalidReason().isEmpty()) {
        QApplication::beep();
        m_host->ShowGrepStatus(pattern.invalidReason(), 5000);
        return;
    }
    // Set before GrepLoad, which reads it to decide whether to empty the views. If a load is
    // already running, no second one is queued and the search simply follows that load.
    m_searchAfterLoad = true;
    if (!m_loading && !GrepLoad())
        return;
    m_host->FocusCurrentEditor();
}

void GrepPanel::StartSearch()
{
    // Reads the keyword line into m_keyword again, so it has to come before the search is queued
    // with that member.
    ApplyGrepHighlight();
    m_form->btnGrepSearch->setEnabled(false);
    // Lines added to the views can move their cursors; unarmed, Preview does not take that for a
    // click on a hit. FinishSearch arms it again.
    m_previewArmed = false;
    m_form->btnGrepSearch->setText(QStringLiteral("中止"));
    m_searchTimer = new QTimer(this);
    m_searchTimer->setInterval(TimerMs);
    connect(m_searchTimer, &QTimer::timeout, this, &GrepPanel::OnSrchTimerProgressReport);
    m_searchTimer->start();
    // From here the clock measures the search and the filling of the views, without the load;
    // FinishSearch prints this time.
    m_clock.restart();
    m_router.reset();
    m_searching = true;
    m_stopRequested = false;
    m_searchedCount = 0;
    m_shownChars = 0;
    m_resultsCut = false;
    m_host->ShowGrepStatus(QString(), 0);
    ClearViews();
    QMetaObject::invokeMethod(m_spool, "search", Qt::QueuedConnection, Q_ARG(QStringList, m_paths),
        Q_ARG(QString, m_mask), Q_ARG(QString, m_keyword), Q_ARG(bool, m_case), Q_ARG(bool, m_word),
        Q_ARG(bool, m_regexp));
}

void GrepPanel::OnSrchTimerProgressReport()
{
    m_searchedCount = m_spool->searchedCount();
    // Measured against the files of this load, not the whole cache of the
    // process, so that the bar reaches its end.
    const int all = qMax(m_lastLoad.fileCount, m_searchedCount);
    // Kept from 1 to 100 so that a running search shows some progress: 1 of 1000 files would give
    // 0 and becomes 1, and 50 of 200 gives 25.
    if (all > 0)
        m_host->SetGrepProgress(qBound(1, m_searchedCount * 100 / all, 100));
    QVector<QString> lines;
    // A full buffer holds the search up: the views then take larger
    // portions at every turn of the event loop, as after the search, until
    // it has room again, so the search goes on without queueing more.
    const bool full = m_spool->isFull();
    m_searchTimer->setInterval(full ? 0 : TimerMs);
    m_spool->takeResultLines(&lines, full ? LinesPerDrainTurn : LinesPerTick);
    RouteLines(lines);
}

int GrepPanel::FoundLineCount() const
{
    return m_spool ? m_spool->foundLineCount() : 0;
}

qint64 GrepPanel::DefaultShownBound()
{
    return ShownBoundFor(PhysicalMemoryBytes());
}

// The bound is counted in characters: one for every 64 bytes of memory, from 16M to 512M. A
// machine with 8 GiB gets 128M; up to 1 GiB it stays at 16M, and from 32 GiB on it is 512M.
qint64 GrepPanel::ShownBoundFor(qint64 memoryBytes)
{
    constexpr qint64 M = 1024 * 1024;
    // Memory the system does not tell (0) gets the least bound: nothing
    // says the machine could hold more.
    return qBound(16 * M, memoryBytes / 64, 512 * M);
}

// Sorts a batch of lines into the three views. The bound is tested after the batch has been added,
// so the views can go past it by up to one batch; after that, further batches are dropped at the
// top.
void GrepPanel::RouteLines(const QVector<QString>& lines)
{
    if (lines.isEmpty() || m_resultsCut)
        return;
    GrepResults::Router::Output out;
    m_router.route(lines, &out);
    const QStringList* parts[3] = {&out.normal, &out.header, &out.function};
    for (int i = 0; i < 3; ++i) {
        if (parts[i]->isEmpty())
            continue;
        const QString text = parts[i]->join(QLatin1Char('\n'));
        m_shownChars += text.size();
        m_views[i]->AppendResults(text);
    }
    if (m_shownChars >= m_shownBound)
        CutResults();
}

void GrepPanel::CutResults()
{
    // The lines still found or queued are dropped with the search.
    m_resultsCut = true;
    StopGrepSearch();
}

void GrepPanel::ClearViews()
{
    for (GrepEditor* view : m_views)
        view->ClearResults();
}

void GrepPanel::GrepSearchFinished(bool abort)
{
    // m_searching stays true until FinishSearch, so a new search cannot begin while the views are
    // still being filled.
    if (!m_searching)
        return;
    if (m_searchTimer) {
        m_searchTimer->stop();
        delete m_searchTimer;
        m_searchTimer = nullptr;
    }
    m_foundLines = m_spool->foundLineCount();
    m_foundFiles = m_spool->foundFileCount();
    // -1 stands for no line previewed, so the first click into the new results opens its hit even
    // on a line number used before.
    for (int& n : m_lastPreviewBlock)
        n = -1;
    m_abortedSearch = abort;
    m_showing = true;
    m_form->btnGrepSearch->setText(QStringLiteral("表示中..."));
    // The rest of the lines go into the views in parts, each its own turn of
    // the event loop, so that a large result never holds the window.
    m_drainTimer = new QTimer(this);
    m_drainTimer->setInterval(0);
    connect(m_drainTimer, &QTimer::timeout, this, &GrepPanel::DrainResults);
    m_drainTimer->start();
}

void GrepPanel::DrainResults()
{
    QVector<QString> lines;
    const int n = m_spool->takeResultLines(&lines, LinesPerDrainTurn);
    RouteLines(lines);
    // Counts the lines taken, not the lines shown, so the spool is emptied to the end even when
    // RouteLines drops them after a cut.
    if (n > 0)
        return;
    m_drainTimer->stop();
    // This runs inside the timer's own timeout signal, where deleting the sender directly would be
    // unsafe; deleteLater waits until the signal has returned.
    m_drainTimer->deleteLater();
    m_drainTimer = nullptr;
    FinishSearch();
}

// Runs once the spool holds no more lines. It writes the summary, starts the log, records the
// keyword and frees the panel for the next search, and only then offers hits, since the host may
// open files from there.
void GrepPanel::FinishSearch()
{
    m_searchedCount = m_spool->searchedCount();
    // Results cut short are no finished search, even when the cut came after
    // the last file was searched.
    m_abortedSearch = m_abortedSearch || m_resultsCut;
    QString firstLine = QString(49, QLatin1Char('-'));
    if (m_resultsCut) {
        firstLine = QStringLiteral("///// 検索結果が表示の上限 (%1 文字) に達したため中止しました /////")
                        .arg(QLocale(QLocale::Japanese).toString(m_shownBound));
    } else if (m_abortedSearch) {
        firstLine = QStringLiteral("/////////////////////// 中止しました ///////////////////////////");
    }
    QStringList summary{
        firstLine,
        QStringLiteral("該当ファイル数 %1 / %2").arg(m_foundFiles).arg(m_searchedCount),
        QStringLiteral("該当行数 %1").arg(m_foundLines),
    };
    // Files the load left out for their size were never searched.
    if (m_lastLoad.tooLargeCount > 0) {
        summary << QStringLiteral("サイズ超過で除外したファイル数 %1 (%2 MB 超)")
                       .arg(m_lastLoad.tooLargeCount)
                       .arg(m_lastLoad.sizeLimitMb);
    }
    summary << m_spool->gaveUpSearches();
    summary << QStringLiteral("処理時間: %1 秒").arg(QString::number(m_clock.elapsed() / 1000.0, 'f', 2));
    // Added before SaveGrepLog copies the view, so the log carries the summary too.
    NormalView()->AppendResults(summary.join(QLatin1Char('\n')));
    for (GrepEditor* view : m_views)
        view->AppendResults(QString());
    // searchDone comes when the log is written.
    SaveGrepLog();

    Settings* s = Settings::Instance();
    if (!m_keyword.isEmpty() && s->keywordHistory) {
        s->keywordHistory->Add(m_keyword, m_case, m_word, m_regexp, 0);
        ReloadKeywordHistory();
    }
    m_form->btnGrepSearch->setText(QStringLiteral("検索"));
    m_searching = false;
    m_showing = false;
    m_host->SetGrepProgress(0);
    m_form->btnGrepSearch->setEnabled(true);
    m_host->ShowGrepStatus(QString(), 0);
    m_previewArmed = true;

    if (m_abortedSearch)
        return;
    // In function mode a result of -1 from the host falls through to the header hits, and -1 there
    // opens the header of the current file. An aborted search never gets here, as its hits may be
    // incomplete.
    if (m_mode == FunctionMode) {
        if (m_host->ShowGrepHitMenu(FunctionView()->ResultText(), FunctionMode) == -1)
            m_mode = HeaderMode;
        else
            return;
    }
    if (m_mode == HeaderMode) {
        if (m_host->ShowGrepHitMenu(HeaderView()->ResultText(), HeaderMode) == -1)
            m_host->OpenHeaderOfCurrentFile();
    }
}

// Only asks for the end: the button stays disabled until FinishSearch. While the last lines are
// being shown the button keeps its text for that state.
void GrepPanel::StopGrepSearch()
{
    m_stopRequested = true;
    m_form->btnGrepSearch->setEnabled(false);
    m_spool->abort();
    if (!m_showing)
        m_form->btnGrepSearch->setText(QStringLiteral("検索"));
}

void GrepPanel::ApplyGrepHighlight()
{
    m_keyword = Keyword();
    // The highlight follows the current search options, as the find
    // highlight of the editors does, not the panel's switches.
    const FindPattern pattern(m_keyword, CurrentSearch::options());
    for (GrepEditor* view : m_views)
        view->SetFindWord(pattern);
}

// ---- Opening hits ----

void GrepPanel::Preview(int view)
{
    if (!m_previewArmed)
        return;
    GrepEditor* editor = m_views[view];
    const QString line = editor->CurrentLineText();
    if (line.isEmpty())
        return;
    const QChar first = line.at(0);
    if (first != QLatin1Char(':') && first != QLatin1Char(' '))
        return;
    // Line numbers are kept from 1 here, while targetAt counts from 0: the cursor in block 4 gives
    // 5 and asks for 4. Moving within the same line does not open the hit again.
    const int n = editor->textCursor().blockNumber() + 1;
    if (n == m_lastPreviewBlock[view])
        return;
    // The other views forget their last line, so returning to it later opens that hit again.
    for (int i = 0; i < 3; ++i)
        m_lastPreviewBlock[i] = i == view ? n : -1;
    const GrepResults::Target target = GrepResults::targetAt(*editor->document(), n - 1);
    if (target.path.isEmpty())
        return;
    editor->SetHit(target.path, target.line, target.column);
    m_host->ShowGrepStatus(QStringLiteral("%1  ---- %2:%3").arg(grepPathLine(target.path)).arg(target.line).arg(target.column), 0);
    m_host->OpenGrepHit(target.path, target.line, target.column);
}

// ---- Logs ----

void GrepPanel::SaveGrepLog()
{
    GrepLogRecord r;
    r.paths = m_paths;
    r.mask = m_mask;
    r.keyword = m_keyword;
    r.ignoreCase = m_case;
    r.word = m_word;
    r.regexp = m_regexp;
    r.subdir = m_form->chk_subdir->isChecked();
    r.functionText = FunctionView()->ResultText();
    r.headerText = HeaderView()->ResultText();
    r.normalText = NormalView()->ResultText();
    m_logWriter->start(m_logFolder, QDateTime::currentDateTime(), r);
}

// Also runs when writing failed, with an empty path: the normal view then stays marked as
// modified, but the menu is rebuilt and searchDone still goes out, so nobody waits for it in vain.
void GrepPanel::LogWritten(const QString& path)
{
    m_lastLogPath = path;
    if (!path.isEmpty()) {
        NormalView()->document()->setModified(false);
        m_host->ShowGrepStatus(QStringLiteral("セーブしました"), 2000);
    }
    MakeBackMenu();
    emit searchDone();
}

void GrepPanel::ShowLog(const GrepLogRecord& r)
{
    m_form->pltePath->setPlainText(r.paths.join(QLatin1Char('\n')));
    m_paths = r.paths;
    m_mask = r.mask;
    m_form->le_mask->setEditText(m_mask);
    m_keyword = r.keyword;
    m_form->le_grepkeyword->setText(m_keyword);
    SetGrepCase(r.ignoreCase);
    SetGrepWord(r.word);
    SetGrepRegexp(r.regexp);
    m_form->chk_subdir->setChecked(r.subdir);
    const QString* texts[3] = {&r.normalText, &r.headerText, &r.functionText};
    for (int i = 0; i < 3; ++i) {
        // Setting the text can move the cursor, and with the preview armed that would open a hit.
        // The blocker keeps the signal from reaching Preview.
        const QSignalBlocker block(m_views[i]);
        m_views[i]->setPlainText(*texts[i]);
    }
    NormalView()->document()->setModified(false);
    for (int& n : m_lastPreviewBlock)
        n = -1;
    // Armed here too, so that hits of a log can be opened before any search has run in this panel.
    m_previewArmed = true;
}

// The log is read into a record of its own before a widget is touched, so a failed read leaves the
// panel as it was. The highlight comes last because it takes the keyword from the line that
// ShowLog fills.
bool GrepPanel::LoadGrepLog(const QString& path)
{
    if (IsBusy())
        return false;   // a running search owns the views
    GrepLogRecord r;
    if (!GrepLog::read(path, &r))
        return false;
    ShowLog(r);
    ApplyGrepHighlight();
    return true;
}

// Rebuilds the list and the menu together, so that the number stored in each action is the log's
// index in m_logNames. Older logs are deleted on the way, and the position returns to 0, the
// newest.
void GrepPanel::MakeBackMenu()
{
    m_logNames.clear();
    m_backMenu->clear();
    m_logNames = GrepLog::listAndPrune(m_logFolder);
    for (int i = 0; i < m_logNames.size(); ++i) {
        QAction* action = m_backMenu->addAction(
            PlainText::actionText(GrepLog::menuText(m_logFolder + QLatin1Char('/') + m_logNames.at(i))));
        action->setData(i);
    }
    m_logIndex = 0;
}

void GrepPanel::OpenLogfile(QAction* action)
{
    bool ok = false;
    const int index = action ? action->data().toInt(&ok) : 0;
    if (ok && index >= 0 && index < m_logNames.size())
        LoadGrepLog(m_logFolder + QLatin1Char('/') + m_logNames.at(index));
}

// After a search, index 0 is the result already in view, so the first step back shows index 1.
// With three logs the steps go to 1 and 2 and then stop; ArrowForward goes the other way and loads
// the newest again when it is at 0.
void GrepPanel::ArrowBack()
{
    if (m_logIndex < m_logNames.size() - 1) {
        ++m_logIndex;
        LoadGrepLog(m_logFolder + QLatin1Char('/') + m_logNames.at(m_logIndex));
    }
}

void GrepPanel::ArrowForward()
{
    m_logIndex = qMax(0, m_logIndex - 1);
    if (!m_logNames.isEmpty())
        LoadGrepLog(m_logFolder + QLatin1Char('/') + m_logNames.at(m_logIndex));
}

// ---- Buttons and keys ----

void GrepPanel::on_btnGrepSearch_clicked()
{
    // Tested first because a search waiting for its load has m_loading set but not yet
    // m_searching.
    if (m_loading)
        StopGrepLoad();
    else if (m_searching)
        StopGrepSearch();
    else
        GrepSearch();
}

void GrepPanel::on_btnPlus_clicked()
{
    QString text;
    const Settings* s = Settings::Instance();
    if (!InputFolderDialog::InputFolder(window(), text, QStringLiteral("追加する検索パス"), QStringLiteral("SearchPath"),
            withSlash(s->appDir)))
        return;
    if (text.isEmpty())
        return;
    text = withSlash(text);
    if (PathsFromBox().contains(text)) {
        m_host->ShowGrepStatus(QStringLiteral("既に登録されています"), 5000);
        QApplication::beep();
        return;
    }
    // Only the box changes; the folder is loaded with the next search. The cursor ends up just
    // before the closing slash of the new line.
    m_form->pltePath->appendPlainText(text);
    m_form->pltePath->moveCursor(QTextCursor::End);
    m_form->pltePath->moveCursor(QTextCursor::Left);
}

void GrepPanel::on_btnGrepClose_clicked()
{
    // The dock that holds the panel goes; without one the panel itself.
    QWidget* dock = parentWidget() && parentWidget()->inherits("QDockWidget") ? parentWidget() : this;
    dock->hide();
}

void GrepPanel::on_btnGrepPara_clicked()
{
    m_host->EditLanguageFile();
}

// Handles keys before the watched widget does: true swallows the key, false lets the widget have
// it as well. Return in the keyword line is not handled here but comes through lineEditReturn.
bool GrepPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    QObject* keywordField = m_form->le_grepkeyword->lineEditWidget();
    QObject* maskField = m_form->le_mask->lineEdit();
    const bool isPath = watched == m_form->pltePath;
    const bool isKeyword = watched == keywordField;
    const bool isMask = watched == maskField;
    const bool isView = watched == m_views[0] || watched == m_views[1] || watched == m_views[2];

    // Ctrl+K goes from the folders or the keyword to the normal view, from a view to the keyword,
    // and from the mask to the editor.
    if (key->key() == Qt::Key_K && (key->modifiers() & Qt::ControlModifier)) {
        if (isPath || isKeyword)
            m_views[0]->setFocus(Qt::ShortcutFocusReason);
        else if (isView)
            m_form->le_grepkeyword->focusLine();
        else
            m_host->FocusCurrentEditor();
        return true;
    }
    // Escape is taken only while something runs; otherwise it passes on to the widget.
    if (key->key() == Qt::Key_Escape && IsBusy()) {
        if (m_loading || m_searchAfterLoad)
            StopGrepLoad();
        else
            StopGrepSearch();
        return true;
    }
    // Tab goes round in a ring of folders, mask and keyword. Inside the folder box it would
    // otherwise be typed as a character.
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
        if (isPath) {
            m_form->le_mask->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (isKeyword) {
            m_form->pltePath->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (isMask) {
            m_form->le_grepkeyword->focusLine();
            return true;
        }
    }
    // The key bypasses the button, so its enabled state is checked here. Repeats from a held key
    // are left out because the button's slot both starts and stops, and they would do so in turn.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (isPath || isMask)
        && m_form->btnGrepSearch->isEnabled() && !key->isAutoRepeat()) {
        on_btnGrepSearch_clicked();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

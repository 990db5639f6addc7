#pragma once

// The Auto Grep panel of a main window: path list, file mask, keyword and
// switches over three result views (normal, header, function). It drives
// one grep engine (SignalSpool on a thread of its own, sharing the
// process's GrepCache): a search first loads the folders into the cache,
// then searches it; result lines are polled every 150 ms, at most 100 per
// tick, so the window stays usable. Every finished search is written to a
// grep log that the back and forward buttons show again. Moving the cursor
// onto a result line opens the hit through the host.
//
// The panel never waits in a nested event loop: a search asked for while
// the folders load starts when the load has ended.

#include "search/grep/loadsummary.h"
#include "search/grepresults.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

class GrepCache;
class GrepEditor;
class GrepLogWriter;
class GrepPanelHost;
class LineInputWidget;
class QAction;
class QMenu;
class QSplitter;
class QThread;
class QTimer;
class SignalSpool;
class Ui_GrepPanel;
struct GrepLogRecord;

class GrepPanel : public QWidget
{
    Q_OBJECT

public:
    enum Mode { NormalMode = 0, HeaderMode = 1, FunctionMode = 2 };
    static constexpr int TimerMs = 150;
    static constexpr int LinesPerTick = 100;
    // Lines shown per turn of the event loop after the search, and per tick
    // while the spool's buffer is full and the search waits for the views.
    static constexpr int LinesPerDrainTurn = 2000;

    // The result views of one search hold at most this many characters:
    // ShownBoundFor the machine's physical memory. A search that reaches it
    // stops there, and its summary says why, so that a tree full of hits
    // cannot exhaust the memory.
    static qint64 DefaultShownBound();
    // A sixty-fourth of memoryBytes, between 16 M and 512 M characters (a
    // character held for display takes about four times its two bytes).
    static qint64 ShownBoundFor(qint64 memoryBytes);
    void SetShownBound(qint64 characters) { m_shownBound = characters; }

    // logFolder: where the grep logs are kept (created when missing).
    GrepPanel(GrepPanelHost* host, GrepCache* cache, const QString& logFolder, QWidget* parent = nullptr);
    ~GrepPanel() override;

    // Stops a running load or search, stores the subfolder switch and the
    // splitter states in the settings record and ends the engine's thread.
    // Called once by the window before it goes.
    void Shutdown();

    // ---- Commands ----

    // The search command: stops a running search; else loads the folders
    // again and searches them for the keyword. An empty keyword starts
    // nothing.
    void GrepSearch();
    // Starts a load (true), or stops the running one (false). An empty path
    // list starts nothing ("検索パスを指定してください", false).
    bool GrepLoad();
    // Folder and mask from a file (its folder; the mask of its language),
    // then a load that leaves the results shown as they are.
    void UpdateForFile(const QString& filePath);
    // Appends the folder of a file to the path list and loads, unless the
    // list holds it already. Nothing for an empty path.
    void AddPathOfFile(const QString& filePath);
    // The file mask of a suffix from its language (which also sets the
    // header suffixes and function patterns); "*." + suffix without one.
    QString MakeGrepMask(const QString& suffix);

    int GetGrepMode() const { return m_mode; }
    void SetGrepMode(int mode) { m_mode = mode; }
    void SetGrepCase(bool ignoreCase);
    void SetGrepWord(bool word);
    void SetGrepRegexp(bool regexp);
    bool GrepCase() const { return m_case; }
    bool GrepWord() const { return m_word; }
    bool GrepRegexp() const { return m_regexp; }

    QString Keyword() const;
    void SetKeyword(const QString& keyword);
    QString PathList() const;
    QString Mask() const { return m_mask; }
    // The auto-search box: a keyword taken also starts a search.
    bool AutoSearch() const;
    // Fills the keyword line's list again from the keyword history.
    void ReloadKeywordHistory();
    void FocusKeyword();

    // ---- State, for the window and the tests ----

    bool IsLoading() const { return m_loading; }
    bool IsSearching() const { return m_searching; }
    bool IsLoaded() const { return m_loaded; }
    bool IsBusy() const { return m_loading || m_searching || m_searchAfterLoad; }
    // Lines the engine has found in the running or last search, shown in
    // the views or still waiting for a tick; any moment, no event needed.
    int FoundLineCount() const;
    GrepEditor* NormalView() const { return m_views[0]; }
    GrepEditor* HeaderView() const { return m_views[1]; }
    GrepEditor* FunctionView() const { return m_views[2]; }
    QString LogFolder() const { return m_logFolder; }
    QStringList LogNames() const { return m_logNames; }
    int LogIndex() const { return m_logIndex; }
    QString LastLogPath() const { return m_lastLogPath; }
    QMenu* BackMenu() const { return m_backMenu; }

    // ---- Logs ----

    // Reads a log into the panel: paths, mask, keyword, switches and views.
    bool LoadGrepLog(const QString& path);

public slots:
    void ArrowBack();
    void ArrowForward();
    void MakeBackMenu();
    void OpenLogfile(QAction* action);

signals:
    // A search has ended: its results are shown and its log is written.
    void searchDone();
    // A load has ended.
    void loadDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void LoaderFinished(const GrepLoadSummary& load);
    void GrepSearchFinished(bool abort);
    void OnTimerProgressReport();
    void OnSrchTimerProgressReport();
    void on_btnGrepSearch_clicked();
    void on_btnPlus_clicked();
    void on_btnGrepClose_clicked();
    void on_btnGrepPara_clicked();
    void onClick_btn_case();
    void onClick_btn_word();
    void onClick_btn_regexp();

private:
    void CreateGrepViews();
    bool Load(bool clearViews);
    void StartSearch();
    void StopGrepLoad();
    void StopGrepSearch();
    void DrainResults();
    void FinishSearch();
    void RouteLines(const QVector<QString>& lines);
    void CutResults();
    void ClearViews();
    void ApplyGrepHighlight();
    void Preview(int view);
    void UpdateIcons();
    void ApplyPathsAndLoad(const QStringList& paths);
    QStringList PathsFromBox() const;
    void SaveGrepLog();
    void LogWritten(const QString& path);
    void ShowLog(const GrepLogRecord& record);
    void SetHeaderSuffixes(const QStringList& suffixes);
    void SetFunctionPatterns(const QStringList& patterns);

    GrepPanelHost* m_host;
    Ui_GrepPanel* m_form;
    GrepCache* m_cache;
    SignalSpool* m_spool = nullptr;
    GrepLogWriter* m_logWriter = nullptr;
    QThread* m_thread = nullptr;
    QTimer* m_loadTimer = nullptr;
    QTimer* m_searchTimer = nullptr;
    QTimer* m_drainTimer = nullptr;
    QElapsedTimer m_clock;
    QSplitter* m_outer = nullptr;
    QSplitter* m_inner = nullptr;
    GrepEditor* m_views[3] = {};   // normal, header, function

    QStringList m_paths;
    QString m_mask;
    QString m_keyword;
    bool m_case = true;     // ignore case
    bool m_word = false;
    bool m_regexp = false;
    int m_mode = NormalMode;

    bool m_loading = false;
    int m_pendingLoads = 0;     // scans asked for whose end has not come
    bool m_searching = false;
    bool m_loaded = false;
    bool m_searchAfterLoad = false;
    bool m_stopRequested = false;
    bool m_showing = false;
    bool m_abortedSearch = false;
    bool m_resultsCut = false;   // the search was stopped at the shown bound
    bool m_previewArmed = false;
    bool m_shutDown = false;
    int m_lastPreviewBlock[3] = {-1, -1, -1};

    GrepResults::Router m_router;
    int m_loadedCount = 0;      // files in the cache (all folders of the process)
    GrepLoadSummary m_lastLoad; // the last load that ran to its end: what a search goes through
    int m_searchedCount = 0;
    int m_foundFiles = 0;
    int m_foundLines = 0;
    qint64 m_shownBound = DefaultShownBound();
    qint64 m_shownChars = 0;    // characters of this search in the views

    QString m_logFolder;
    QStringList m_logNames;
    int m_logIndex = 0;
    QString m_lastLogPath;
    QMenu* m_backMenu = nullptr;
};

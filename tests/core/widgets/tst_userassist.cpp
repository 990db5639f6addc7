/*
 * Opens help windows for a small dialog and checks where they stand, how they look, what is
 * written back to the help file and when they are destroyed. Owner plays the dialog: openHelp
 * builds a UserAssist, whose windows show themselves later from the event loop, and onAssistClose
 * closes and deletes it. A typical test writes a help file, opens it, waits in shown() and then
 * drags, resizes or closes, reading the stored place back with storedWindow. Closed windows are
 * deleted late, so settle() runs before a QPointer to one is expected to be null.
 */
#include "core/widgets/assisttextedit.h"
#include "core/settings/settings.h"
#include "core/widgets/userassist.h"
#include "core/widgets/userassistconnector.h"
#include "core/widgets/userassistfile.h"
#include "core/widgets/userassistwindow.h"
#include "common/fifoguard.h"
#include "common/filesizelimit.h"
#include "common/testenv.h"

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QImage>
#include <QScreen>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QtTest>

#include <memory>

// A dialog that opens and closes its help windows the way the program's
// dialogs do.
class Owner : public QDialog
{
    Q_OBJECT

public:
    // The object names are what the help files use as group names, and the fixed geometry is what
    // the tests calculate with: the line is 200 wide, so a window placed at x = 250 stands clear
    // of it, while one at 0 or 10 overlaps it.
    Owner()
    {
        line = new QLineEdit(this);
        line->setObjectName("lineEdit");
        line->setGeometry(20, 30, 200, 24);
        table = new QTableView(this);
        table->setObjectName("tableView");
        table->setGeometry(20, 80, 300, 150);
        setGeometry(200, 150, 400, 300);
    }
    // Closes the set while the line and the table still exist; the base class destructor, which
    // deletes the children, runs after this.
    ~Owner() override { onAssistClose(); }

    // Expects that no set is open: the pointer is overwritten without closing an earlier set. The
    // set is a child of the dialog, and its request to close ends up in onAssistClose.
    void openHelp(const QString& path, const UserAssistStyle& style)
    {
        assist = new UserAssist(path, this, style);
        connect(assist, &UserAssist::UserAssistClose, this, &Owner::onAssistClose);
    }

    QLineEdit* line;
    QTableView* table;
    UserAssist* assist = nullptr;
    // Counts the sets that were really closed, also when a test calls onAssistClose directly; a
    // call with no set open does not count.
    int closedByRequest = 0;

public slots:
    // Runs inside a signal of the very object it deletes, so the sender must not use itself once
    // the signal returns. Disconnecting first keeps a request sent during AllClose from coming
    // back in here, and the null pointer makes later calls harmless, including the one from the
    // destructor.
    void onAssistClose()
    {
        if (!assist)
            return;
        disconnect(assist, &UserAssist::UserAssistClose, this, &Owner::onAssistClose);
        assist->AllClose();
        delete assist;
        assist = nullptr;
        ++closedByRequest;
    }
};

// One window beside the line, one on top of the table.
const char kTwoWindows[] = "[lineEdit]\nwindow=250, -10, 120, 60\n[tableView]\nwindow=0, 0, 100, 40\n";

class TestUserAssist : public QObject
{
    Q_OBJECT

    UserAssistStyle style() const
    {
        // The values differ from those in the help files and settings of the tests, so a colour
        // found in a style sheet shows where it came from.
        UserAssistStyle s;
        s.borderColor = QColor("#010203");
        s.backColor = QColor("#223344");
        s.textColor = QColor("#dddddd");
        s.font = QFont("Monospace", 11);
        return s;
    }

    // Writes help/t.help, shows the dialog and opens its help windows.
    QString open(const TestAppDir& dir, Owner& owner, const QByteArray& file) const
    {
        // The dialog is shown and exposed before the help opens, because the windows are placed by
        // the global position of its widgets. The path is returned so that a test can read the
        // stored geometry afterwards.
        const QString path = dir.path() + "help/t.help";
        dir.write("help/t.help", file);
        owner.show();
        // A warning and not QVERIFY, which returns without a value and cannot be used in a
        // function that returns a string.
        if (!QTest::qWaitForWindowExposed(&owner))
            qWarning("the dialog was not shown");
        owner.openHelp(path, style());
        return path;
    }

    // Window number index of the open set once it has shown itself; null
    // when there is none or it does not show.
    static UserAssistWindow* shown(Owner& owner, int index = 0)
    {
        // value() gives null for an index out of range, so a missing window ends as a null result
        // and not as a crash.
        UserAssistWindow* w = owner.assist ? owner.assist->windows().value(index) : nullptr;
        if (w && !QTest::qWaitFor([w] { return w->isVisible(); }))
            return nullptr;
        return w;
    }

    // processEvents does not carry out deleteLater by itself, so the deferred deletions are sent
    // explicitly, between two rounds that handle what comes before and after them.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    static void showOwner(Owner& owner)
    {
        owner.show();
        // A failure here is recorded but leaves just this helper; the calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }

    static QPoint globalTopLeft(QWidget* w) { return w->mapToGlobal(QPoint(0, 0)); }

    // The events go to the text edit's viewport, where a user's mouse would land. The global
    // position is worked out at the time of the call, so it follows a window that an earlier event
    // has moved. sendEvent returns after the event is handled, so the result can be checked on the
    // next line. A release reports no button as still held.
    static void sendMouse(UserAssistWindow* window, QEvent::Type type, const QPoint& at)
    {
        QWidget* viewport = window->textEdit()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // Reads the file anew on each call, so it shows what is on disk and not what the window holds.
    // An unknown group gives an empty list.
    static QStringList storedWindow(const QString& path, const QString& group)
    {
        for (const UserAssistItem& item : UserAssistFile::read(path, Qt::white, Qt::white, Qt::white).items) {
            if (item.group == group)
                return item.window;
        }
        return {};
    }

private slots:
    void windowsAppearBesideTheirWidgets()
    {
        TestAppDir dir;
        // t2 stands before t1 on purpose: the text is expected as t1 followed by t2, so the keys
        // decide the order and not their place in the file.
        dir.write("help/t.help",
            "[lineEdit]\nwindow=250, -10, 220, 90\nt2=\"<b>入力</b>\"\nt1=\"説明: \"\n"
            "[tableView]\nwindow=0, 0, 150, 60\nbackColor=#102030\n");
        Owner owner;
        showOwner(owner);
        // The spaces around the path have to be ignored for the file to be found.
        owner.openHelp("  " + dir.path() + "help/t.help  ", style());

        QList<UserAssistWindow*> windows = owner.assist->windows();
        QCOMPARE(windows.size(), 2);
        QVERIFY(!windows[0]->isVisible());  // shown once the event loop has run
        QTRY_VERIFY(windows[0]->isVisible() && windows[1]->isVisible());

        UserAssistWindow* line = windows[0];
        QCOMPARE(line->groupName(), QString("lineEdit"));
        // The anchor is the widget's rectangle in global coordinates, the same system as the
        // window's own position.
        QCOMPARE(line->anchorRect(), QRect(globalTopLeft(owner.line), owner.line->size()));
        QCOMPARE(line->pos(), globalTopLeft(owner.line) + QPoint(250, -10));
        QCOMPARE(line->size(), QSize(220, 90));
        QVERIFY(line->connector());  // the window stands apart from its widget
        QVERIFY(line->textEdit()->toPlainText().contains("説明: 入力"));
        QCOMPARE(line->textEdit()->font().family(), QString("Monospace"));

        // The table's window lies on its widget: no line.
        UserAssistWindow* table = windows[1];
        // The stored offset of 0, 0 puts the window exactly on the table's corner.
        QCOMPARE(table->pos(), globalTopLeft(owner.table));
        QVERIFY(!table->connector());

        // Showing writes the geometry back, relative to the widget.
        QCOMPARE(storedWindow(dir.path() + "help/t.help", "lineEdit"), (QStringList{"250", "-10", "220", "90"}));
    }

    void coloursReachTheStyleSheets()
    {
        TestAppDir dir;
        Owner owner;
        // Three sources in one group: textColor is taken from the file, the missing backColor
        // falls back to the style's #223344, and the unreadable borderColor turns black and does
        // not fall back to the style's #010203.
        open(dir, owner, "[lineEdit]\nwindow=0,0,100,50\ntextColor=#aabbcc\nborderColor=nocolour\n");
        UserAssistWindow* w = owner.assist->windows().value(0);
        QVERIFY(w);
        const QWidget* frame = w->textEdit()->parentWidget();
        QVERIFY(frame->styleSheet().contains("border-color: #000000;background-color: #223344;"));
        QVERIFY(w->textEdit()->styleSheet().contains("background-color: #223344;color: #aabbcc;"));
    }

    void settingsGiveTheEditorsDefaults()
    {
        TestAppDir dir;
        dir.write("help/t.help", "[lineEdit]\nwindow=0,0,100,50\n");
        // The keys for family and size are spelled assit_, the one for bold assist_. They have to
        // stand here exactly as Settings reads them, or the font would not arrive.
        dir.write("tavrin.ini",
            "[General]\nassistWinBorderColor=#123456\nassistWinBackColor=#654321\nassistWinTextColor=blue\n"
            "[font]\nassit_family=Serif\nassit_pointSize=13\nassist_bold=true\n");
        Settings::Instance()->Load();
        Owner owner;
        showOwner(owner);
        // Without a style argument the set takes its colours and font from Settings, which is why
        // Load has to come first.
        owner.assist = new UserAssist(dir.path() + "help/t.help", &owner);
        UserAssistWindow* w = owner.assist->windows().value(0);
        QVERIFY(w);
        const QString frameStyle = w->textEdit()->parentWidget()->styleSheet();
        QVERIFY(frameStyle.contains("border-color: #123456;background-color: #654321;"));
        // A colour name from the settings arrives in the style sheet as its number: blue becomes
        // #0000ff.
        QVERIFY(w->textEdit()->styleSheet().contains("color: #0000ff;"));
        QCOMPARE(w->textEdit()->font().family(), QString("Serif"));
        QCOMPARE(w->textEdit()->font().pointSize(), 13);
    }

    void groupWithoutWidgetUsesScreenCoordinates()
    {
        TestAppDir dir;
        Owner owner;
        open(dir, owner, "[noSuchWidget]\nwindow=300, 200, 100, 50\n");
        UserAssistWindow* w = shown(owner);
        QVERIFY(w);
        // With no widget of that name the anchor is null, so 300, 200 counts from the screen's
        // origin, and the connector starts at that origin too.
        QVERIFY(w->anchorRect().isNull());
        QCOMPARE(w->pos(), QPoint(300, 200));
        QVERIFY(w->connector());
        QCOMPARE(w->connector()->pos(), QPoint(0, 0));
    }

    void shortWindowListStillGivesAWindow()
    {
        TestAppDir dir;
        Owner owner;
        const QString help = open(dir, owner, "[lineEdit]\nwindow=30\n");
        UserAssistWindow* w = shown(owner);
        QVERIFY(w);
        // The one value given is x; y becomes 0 and the size 400 by 200. The completed list of
        // four is what gets written to the file.
        QCOMPARE(w->pos(), globalTopLeft(owner.line) + QPoint(30, 0));
        QCOMPARE(w->size(), QSize(400, 200));
        QCOMPARE(storedWindow(help, "lineEdit"), (QStringList{"30", "0", "400", "200"}));
    }

    void groupWithoutWindowShowsTheMessage()
    {
        TestAppDir dir;
        // Has to exist before the help is opened, since the message comes up while the set is
        // being built.
        PromptRecorder prompts;
        // The faulty group stands between two good ones: a single missing window entry drops the
        // whole set, the group before it included, with one message.
        dir.write("help/t.help", "[a]\nwindow=1,1,10,10\n[b]\nt=no window\n[c]\nwindow=2,2,10,10\n");
        Owner owner;
        owner.openHelp(dir.path() + "help/t.help", style());
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Critical);
        QCOMPARE(prompts.messages[0].title, QString("UserAssistWindow"));
        QCOMPARE(prompts.messages[0].text, QString("window設定が見つかりません"));
        QVERIFY(owner.assist->windows().isEmpty());
        // Gives a window that was already built for the first group the chance to be deleted
        // before the dialog's children are searched.
        settle();
        QVERIFY(owner.findChildren<UserAssistWindow*>().isEmpty());
    }

    void missingFileGivesNoWindowsAndNoMessage()
    {
        TestAppDir dir;
        PromptRecorder prompts;
        Owner owner;
        owner.openHelp(dir.path() + "help/none.help", style());
        QVERIFY(owner.assist->windows().isEmpty());
        QVERIFY(prompts.messages.isEmpty());
        // Looking for a help file must not create one.
        QVERIFY(!QFile::exists(dir.path() + "help/none.help"));
    }

    void draggingMovesTheWindowAndStoresIt()
    {
        TestAppDir dir;
        Owner owner;
        // At 10, 5 the window overlaps the line edit, so it starts without a connector.
        const QString help = open(dir, owner, "[lineEdit]\nwindow=10, 5, 120, 60\n");
        UserAssistWindow* w = shown(owner);
        QVERIFY(w);
        const QPoint start = w->pos();
        QVERIFY(!w->connector());  // on top of its widget

        // The pressed point stays under the mouse.
        sendMouse(w, QEvent::MouseButtonPress, QPoint(10, 10));
        // The mouse travels 400 to the right and 20 down within the viewport, and the window moves
        // by the same amount.
        sendMouse(w, QEvent::MouseMove, QPoint(410, 30));
        QCOMPARE(w->pos(), start + QPoint(400, 20));
        QVERIFY(w->connector());  // away from its widget: a line appears
        // Moves without a pressed text do nothing.
        sendMouse(w, QEvent::MouseButtonRelease, QPoint(10, 10));
        // The stored place is the old offset plus the drag: 10 + 400 = 410 and 5 + 20 = 25; the
        // size is unchanged.
        QCOMPARE(storedWindow(help, "lineEdit"), (QStringList{"410", "25", "120", "60"}));
        sendMouse(w, QEvent::MouseMove, QPoint(60, 60));
        QCOMPARE(w->pos(), start + QPoint(400, 20));

        // Dragged back onto the widget, the line goes away.
        sendMouse(w, QEvent::MouseButtonPress, QPoint(410, 30));
        // From 410, 30 to 10, 10 is the first drag reversed, so the window returns to where it
        // started.
        sendMouse(w, QEvent::MouseMove, QPoint(10, 10));
        QCOMPARE(w->pos(), start);
        QVERIFY(!w->connector());
        sendMouse(w, QEvent::MouseButtonRelease, QPoint(10, 10));
        QCOMPARE(storedWindow(help, "lineEdit"), (QStringList{"10", "5", "120", "60"}));
    }

    void resizingTheWindowStoresItsSize()
    {
        TestAppDir dir;
        Owner owner;
        const QString help = open(dir, owner, "[lineEdit]\nwindow=250, 0, 120, 60\n");
        UserAssistWindow* w = shown(owner);
        QVERIFY(w);
        w->resize(180, 75);
        // Waits, because the resize may reach the file through the event loop. The offset of 250,
        // 0 must be kept while the size changes.
        QTRY_COMPARE(storedWindow(help, "lineEdit"), (QStringList{"250", "0", "180", "75"}));
        // The frame around the text fills the window and has to grow with it.
        QCOMPARE(w->textEdit()->parentWidget()->size(), QSize(180, 75));
    }

    // A help file that cannot take the window's place (the user made it
    // read-only, or the system cuts its write short) is left as it is, and
    // every move and resize keeps the terminal quiet: the failure goes to
    // the debug output, as the other windows' sizes do.
    void aPlaceThatCannotBeSavedKeepsTheTerminalQuiet_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("sizeLimit");  // the file size limit while the window changes; 0: none
        QTest::newRow("read-only file") << true << 0;
        QTest::newRow("write cut short by the file size limit") << false << 1024;
    }

    void aPlaceThatCannotBeSavedKeepsTheTerminalQuiet()
    {
        QFETCH(bool, readOnly);
        QFETCH(int, sizeLimit);
        TestAppDir dir;
        Owner owner;
        // The long text makes the file larger than the limit of 1024 bytes, so any attempt to
        // write it whole is cut short.
        const QByteArray file("[lineEdit]\nwindow=250, 0, 120, 60\ntext=" + QByteArray(3000, 'h') + "\n");
        dir.write("help/t.help", file);
        if (readOnly)
            QVERIFY(QFile::setPermissions(dir.path() + "help/t.help", QFile::ReadOwner | QFile::ReadOther));
        showOwner(owner);
        owner.openHelp(dir.path() + "help/t.help", style());
        UserAssistWindow* w = shown(owner);
        QVERIFY(w);
        // What the file holds once the window has shown: a writable file
        // already holds its place.
        const QByteArray shownFile = dir.read("help/t.help");
        // Showing the window tries to store its place as well; a read-only file must have come
        // through that unchanged.
        if (readOnly)
            QCOMPARE(shownFile, file);

        // A message handler is a plain function pointer, so the lambda cannot capture anything; a
        // static list can be used without that. It outlives the first data row and is therefore
        // cleared.
        static QStringList told;
        told.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            // Counts the program's own category at levels other than debug, so messages from Qt
            // itself do not fail the test.
            if (type != QtDebugMsg && QByteArray(context.category) == "tavrin")
                told << text;
        });
        {
            // The limit ends with this block, before the handler is put back and the file is read
            // for comparison.
            std::unique_ptr<FileSizeLimit> limit;
            if (sizeLimit > 0)
                limit = std::make_unique<FileSizeLimit>(rlim_t(sizeLimit));
            // The widths run from 150 to 190, each differing from the last, so each step is a real
            // resize.
            for (int step = 0; step < 5; ++step)
                w->resize(150 + 10 * step, 70);
        }
        // Put back before the checks, so that a failing check cannot leave the test's handler
        // installed.
        qInstallMessageHandler(previous);
        QCOMPARE(told, QStringList());
        QCOMPARE(dir.read("help/t.help"), shownFile);
    }

    void movingTheDialogTakesTheWindowsAlong()
    {
        TestAppDir dir;
        Owner owner;
        const QString help = open(dir, owner, kTwoWindows);
        const QList<UserAssistWindow*> windows = owner.assist->windows();
        QTRY_VERIFY(windows[0]->isVisible() && windows[1]->isVisible());
        const QPoint before0 = windows[0]->pos();
        const QPoint before1 = windows[1]->pos();
        QVERIFY(windows[0]->connector());
        const QPoint lineBefore = windows[0]->connector()->pos();

        owner.move(owner.pos() + QPoint(50, 30));
        // Only the first window is waited for; the second one and the connector are then expected
        // to have moved by the same step already.
        QTRY_COMPARE(windows[0]->pos(), before0 + QPoint(50, 30));
        QCOMPARE(windows[1]->pos(), before1 + QPoint(50, 30));
        QCOMPARE(windows[0]->connector()->pos(), lineBefore + QPoint(50, 30));
        QCOMPARE(owner.assist->windows().size(), 2);

        // Stored geometry stays relative to the widget where it is now.
        windows[0]->resize(130, 60);
        // The window is now 50, 30 further on the screen, yet the offset is still 250, -10,
        // because the widget moved as well.
        QTRY_COMPARE(storedWindow(help, "lineEdit"), (QStringList{"250", "-10", "130", "60"}));
        // And a drag after the move draws the line to the widget, not to where it was.
        sendMouse(windows[0], QEvent::MouseButtonPress, QPoint(5, 5));
        // One pixel is enough to have the line worked out again, and it makes the stored x 250 + 1
        // = 251.
        sendMouse(windows[0], QEvent::MouseMove, QPoint(6, 5));
        sendMouse(windows[0], QEvent::MouseButtonRelease, QPoint(6, 5));
        // Calculated here from the widget's present place, so a connector still aimed at the old
        // place would not match.
        const ConnectorGeometry expected = ConnectorGeometry::between(
            windows[0]->geometry(), QRect(globalTopLeft(owner.line), owner.line->size()));
        QCOMPARE(windows[0]->connector()->pos(), expected.rect.topLeft());
        QCOMPARE(storedWindow(help, "lineEdit"), (QStringList{"251", "-10", "130", "60"}));
    }

    void resizingTheDialogClosesTheSetFromInsideTheFilter()
    {
        TestAppDir dir;
        Owner owner;
        const QString help = open(dir, owner, kTwoWindows);
        QList<QPointer<UserAssistWindow>> windows;
        for (UserAssistWindow* w : owner.assist->windows())
            windows << w;
        QTRY_VERIFY(windows[0]->isVisible() && windows[1]->isVisible());

        // Both windows see the resize; the first one's request deletes the set
        // and closes both while the filter is still running.
        owner.resize(owner.width() + 40, owner.height());
        // One close although two windows saw the resize: onAssistClose disconnects the set and
        // clears the pointer at the first request.
        QTRY_COMPARE(owner.closedByRequest, 1);
        QVERIFY(!owner.assist);
        settle();
        QVERIFY(!windows[0]);
        QVERIFY(!windows[1]);

        // The help button works again afterwards.
        owner.openHelp(help, style());
        QCOMPARE(owner.assist->windows().size(), 2);
        owner.onAssistClose();
        settle();
        QVERIFY(owner.findChildren<UserAssistWindow*>().isEmpty());
    }

    void closedWindowIsSkippedByAllClose()
    {
        TestAppDir dir;
        Owner owner;
        open(dir, owner, kTwoWindows);
        QPointer<UserAssistWindow> first = owner.assist->windows().value(0);
        QPointer<UserAssistWindow> second = owner.assist->windows().value(1);
        // Waits until the window is visible, so that the closing below works on one that was
        // really shown.
        QTRY_VERIFY(first->isVisible());

        first->closeBar();
        first->closeBar();  // once only
        QVERIFY(!first->isVisible());
        settle();
        QVERIFY(!first);
        // A destroyed window leaves the list, so AllClose later meets just the second one.
        QCOMPARE(owner.assist->windows().size(), 1);

        // A resize no longer reaches the destroyed window.
        owner.resize(owner.width() + 10, owner.height());
        QTRY_COMPARE(owner.closedByRequest, 1);
        settle();
        QVERIFY(!second);
    }

    void closingBeforeTheFirstShowShowsNothing()
    {
        TestAppDir dir;
        Owner owner;
        const QString help = open(dir, owner, "[lineEdit]\nwindow=250, -10, 120, 60\n");
        // The test goes on without waiting for the window to show, so the set is closed while the
        // first show is still to come.
        QPointer<UserAssistWindow> w = owner.assist->windows().value(0);
        owner.onAssistClose();  // the help key pressed twice in a row
        // The window still exists at this point but must not appear: its deletion waits for the
        // event loop, and so does the show that was planned.
        QVERIFY(w && !w->isVisible());
        settle();
        QVERIFY(!w);
        QCOMPARE(storedWindow(help, "lineEdit"), (QStringList{"250", "-10", "120", "60"}));
    }

    void deletingTheDialogTakesEverythingAlong()
    {
        TestAppDir dir;
        dir.write("help/t.help", "[lineEdit]\nwindow=250, -10, 120, 60\n");
        auto* owner = new Owner;
        showOwner(*owner);
        // A set left open by its owner: deleted with it, as its child.
        QPointer<UserAssist> assist = new UserAssist(dir.path() + "help/t.help", owner, style());
        QPointer<UserAssistWindow> w = assist->windows().value(0);
        QTRY_VERIFY(w->isVisible());
        QVERIFY(!assist->isVisible());
        delete owner;
        // The set goes at once with its parent, while its windows may need the event loop.
        QVERIFY(!assist);
        settle();
        QVERIFY(!w);
    }

    void storedGeometryIsKeptOnTheScreen_data()
    {
        QTest::addColumn<QByteArray>("window");
        // The limits of a 32-bit int: adding the widget's position or a size to these overflows if
        // it is done in int.
        QTest::newRow("extreme numbers") << QByteArray("-2147483648, 2147483647, 2147483647, 2147483647");
        QTest::newRow("far right and down") << QByteArray("100000, 100000, 300, 200");
        QTest::newRow("far left and up") << QByteArray("-100000, -100000, 300, 200");
        QTest::newRow("larger than the screen") << QByteArray("0, 0, 90000, 70000");
    }

    // Before, the numbers were taken as they stood: a window and a line to
    // it of billions of pixels, whose picture took all memory.
    void storedGeometryIsKeptOnTheScreen()
    {
        QFETCH(QByteArray, window);
        TestAppDir dir;
        Owner owner;
        open(dir, owner, "[lineEdit]\nwindow=" + window + "\nt1=\"text\"\n");
        UserAssistWindow* w = shown(owner);
        QVERIFY(w);
        const QRect screen = owner.screen()->availableGeometry();
        // The whole window has to lie on the screen, so both its place and its size must have been
        // limited.
        QVERIFY2(screen.contains(w->geometry()), qPrintable(QString("%1,%2 %3x%4")
                                                              .arg(w->x())
                                                              .arg(w->y())
                                                              .arg(w->width())
                                                              .arg(w->height())));
        // Whether a line is drawn depends on where the window ended up, so its size is checked
        // only if there is one.
        if (w->connector()) {
            QVERIFY(w->connector()->width() <= screen.width());
            QVERIFY(w->connector()->height() <= screen.height());
        }
    }

    void helpTextReadsNoFileItNames_data()
    {
        QTest::addColumn<QByteArray>("html");
        // %1 is replaced by the path of the pipe. The attributes use single quotes because double
        // quotes enclose the text in the help file.
        QTest::newRow("image") << QByteArray("<img src='%1'>");
        QTest::newRow("image as file address") << QByteArray("<img src='file://%1'>");
        QTest::newRow("page background") << QByteArray("<body background='%1'>x</body>");
        QTest::newRow("table background") << QByteArray("<table background='%1'><tr><td>x</td></tr></table>");
        QTest::newRow("style background") << QByteArray("<p style='background-image: url(%1)'>x</p>");
        QTest::newRow("style sheet") << QByteArray("<link rel='stylesheet' type='text/css' href='%1'>x");
    }

    // Before, a help text naming a FIFO as its picture hung the program for
    // good: the text edit read every file the HTML named.
    void helpTextReadsNoFileItNames()
    {
        QFETCH(QByteArray, html);
        TestAppDir dir;
        const QString fifo = dir.path() + "pipe";
        // Set up before the help opens, so that a read at any point from then on is noticed.
        FifoGuard guard(fifo);
        QVERIFY(guard.made());
        Owner owner;
        const QByteArray text = QString::fromUtf8(html).arg(fifo).toUtf8();
        open(dir, owner, "[lineEdit]\nwindow=0, 0, 300, 120\nt1=\"" + text + "\"\n");
        UserAssistWindow* w = shown(owner);
        QVERIFY(w);
        // Layout and painting are the moments when a text document asks for its pictures. Both are
        // forced here, as otherwise the test could end before a read would have happened.
        w->textEdit()->document()->documentLayout()->documentSize();
        w->grab();
        QVERIFY2(!guard.finish(), "the help text read the file it named");
    }

    // A picture the help text names is not shown, not even a readable one.
    void helpTextShowsNoPictureFromOutside()
    {
        TestAppDir dir;
        const QString picture = dir.path() + "big.png";
        // 400 pixels high, more than the 120 of the window: if the picture were laid out, the
        // document would be at least that high.
        QImage big(600, 400, QImage::Format_RGB32);
        big.fill(Qt::red);
        QVERIFY(big.save(picture));
        Owner owner;
        open(dir, owner, "[lineEdit]\nwindow=0, 0, 300, 120\nt1=\"<img src='" + picture.toUtf8() + "'>\"\n");
        UserAssistWindow* w = shown(owner);
        QVERIFY(w);
        const QSizeF laidOut = w->textEdit()->document()->documentLayout()->documentSize();
        QVERIFY2(laidOut.height() < 400, qPrintable(QString::number(laidOut.height())));
    }

    void setIsNeverShownWithItsDialog()
    {
        TestAppDir dir;
        Owner owner;
        open(dir, owner, "[lineEdit]\nwindow=250, -10, 120, 60\n");
        // Showing a dialog also shows its child widgets unless they were hidden explicitly. The
        // set is such a child, so showing the dialog again would bring it up if it were not hidden
        // that way.
        owner.hide();
        owner.show();
        QVERIFY(!owner.assist->isVisible());
    }
};

QTEST_MAIN(TestUserAssist)
#include "tst_userassist.moc"

// Every dialog and bar of the editor shows its texts whole at this
// platform's fonts: no label, button, check box or group title gets less
// room than its text needs, at the size a dialog opens with and at the
// smallest the user can make it.

#include "app/mainwin.h"
#include "common/cuttexts.h"
#include "common/testenv.h"
#include "core/editor/colsaligndialog.h"
#include "core/editor/colsnumberdialog.h"
#include "core/editor/colsselectdialog.h"
#include "core/editor/colsswapdialog.h"
#include "core/editor/keymacro.h"
#include "core/editor/processbuffers.h"
#include "core/editor/textedit.h"
#include "core/settings/applook.h"
#include "core/settings/settings.h"
#include "dialogs/cmdkeydialog.h"
#include "dialogs/filedialog.h"
#include "dialogs/fontselectdialog.h"
#include "dialogs/optiondialog.h"
#include "dialogs/txtpropertydialog.h"
#include "print/printpropertydialog.h"
#include "scripting/userscriptdialog.h"
#include "search/inputdialog.h"
#include "search/inputfolderdialog.h"
#include "tools/jumplinedialog.h"
#include "tools/regexpselectdialog.h"
#include "tools/sortoptiondialog.h"
#include "tools/uniqoptiondialog.h"

#include <QAction>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

using MakeDialog = std::function<QDialog*()>;
Q_DECLARE_METATYPE(MakeDialog)

class TestDialogTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> dir;

private slots:
    void init()
    {
        dir = std::make_unique<TestAppDir>();
        Settings::Instance()->Load();
        usePlatformLook(AppLook::palette(*Settings::Instance()), QStringLiteral(TAVRIN_SHIPPED_APPDIR "/"));
    }

    void cleanup() { dir.reset(); }

    void textsAreWhole_data()
    {
        using Make = MakeDialog;  // keeps the rows short
        QTest::addColumn<Make>("make");
        QTest::newRow("input dialog") << Make([] { return new InputDialog(QStringLiteral("Contain"), QString()); });
        QTest::newRow("folder input dialog")
            << Make([] { return new InputFolderDialog(QStringLiteral("Folder"), QString()); });
        QTest::newRow("user-script dialog") << Make([] {
            return new UserScriptDialog(QStringLiteral("userScriptAct01"), QString(), QString(), QString(), nullptr);
        });
        QTest::newRow("command key dialog")
            << Make([] { return new CmdKeyDialog(QStringLiteral("openAct"), QStringLiteral("開く"), QString()); });
        QTest::newRow("file chooser") << Make([] { return new fileDialog(QDir::tempPath()); });
        QTest::newRow("font dialog") << Make([] { return new FontSelectDialog(); });
        QTest::newRow("file property dialog") << Make([] { return new txtPropertyDialog(TextFormat()); });
        QTest::newRow("print settings dialog")
            << Make([] { return new printPropertyDialog(nullptr, *Settings::Instance()); });
        QTest::newRow("jump to line") << Make([] { return new JumpLineDialog(JumpLineDialog::LineNumber, 1); });
        QTest::newRow("regular-expression replace") << Make([] { return new RegexpSelectDialog(); });
        QTest::newRow("sort options") << Make([] { return new SortOptionDialog(); });
        QTest::newRow("uniq options") << Make([] { return new UniqOptionDialog(0); });
        QTest::newRow("column align") << Make([] { return new ColsAlignDialog(); });
        QTest::newRow("column numbers")
            << Make([] { return new ColsNumberDialog(ColsNumberDialog::Serial, ColsNumberDialog::Values()); });
        QTest::newRow("column select") << Make([] { return new ColsSelectDialog(); });
        QTest::newRow("column swap") << Make([] { return new ColsSwapDialog(); });
    }

    void textsAreWhole()
    {
        QFETCH(MakeDialog, make);
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QStringList cut = cutTexts(dialog.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // Made as small as it lets the user make it.
        dialog->resize(dialog->minimumSize());
        cut = cutTexts(dialog.get());
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("at the minimum size\n") + cut.join(QLatin1Char('\n'))));
    }

    // The main window's bars: tool bars, keyword bars, function keys and
    // status bar, with a document open and the grep panel shown.
    void mainWindowBarsAreWhole()
    {
        MainWin win;
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        win.Action(QStringLiteral("newAct"))->trigger();
        win.Action(QStringLiteral("autogrepAct"))->trigger();
        // The status bar fills its labels from the new tab's cursor.
        QTest::qWait(200);
        const QStringList cut = cutTexts(&win);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // A long key-macro replay says how to stop it, beside the busy bar, and
    // then that it was stopped: both fit the room the status bar leaves its
    // message at the window's first size, with the cursor labels of a new
    // Shift-JIS document.
    void replayMessagesAreWhole()
    {
        MainWin win;
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        win.Action(QStringLiteral("newAct"))->trigger();
        QTest::qWait(200);
        MacroEvent x;
        x.SetReceiverName("textEdit");
        x.SetValue(0, QStringLiteral("x"));
        x.SetValue(1, int(QEvent::KeyRelease));
        x.SetValue(2, int(Qt::NoModifier));
        x.SetValue(3, int(Qt::Key_X));
        x.SetValue(4, false);
        x.SetValue(5, 1);
        // An x and End by turns: typed keys in a row would go in as one text.
        MacroEvent end = x;
        end.SetValue(0, QString());
        end.SetValue(3, int(Qt::Key_End));
        Keymacro* macro = ProcessBuffers::Instance()->keymacro();
        macro->Clear();
        for (int i = 0; i < 20000; ++i)
            macro->Append(i % 2 ? end : x);
        auto* busy = win.statusBar()->findChild<QProgressBar*>(QStringLiteral("progressBar"));
        QVERIFY(busy);
        win.Action(QStringLiteral("keymacroRepeatAct"))->trigger();
        QVERIFY(QTest::qWaitFor([busy] { return busy->isVisible(); }, 10000));
        QString cut = cutStatusMessage(win.statusBar());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        QTest::keyClick(win.GetCurrentTextEdit(), Qt::Key_Escape);
        QVERIFY(busy->isHidden());
        cut = cutStatusMessage(win.statusBar());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        macro->Clear();
    }

    // The colour preview shows all its rows, each whole: the line-end mark
    // after each row's text stands inside the text area and the widget.
    void colourPreviewShowsEveryRow()
    {
        Settings::Instance()->color_ctrlcolor = QColor(255, 0, 255);
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        pages->setCurrentIndex(1);
        auto* preview = dialog.findChild<QWidget*>(QStringLiteral("textEditWidget"));
        QVERIFY(preview);
        QCoreApplication::processEvents();
        const QImage image = preview->grab().toImage();
        auto isMark = [](QRgb p) { return qRed(p) > 150 && qBlue(p) > 150 && qGreen(p) < 100; };
        // The text area begins at x 45 (after the line numbers); the tab
        // marks of a row's two leading tabs stay left of 56 pixels into it.
        const int left = 45 + 56;
        const int right = preview->width() - 20;
        int rows = 0;
        bool inRow = false;
        for (int y = 0; y < image.height(); ++y) {
            bool mark = false;
            for (int x = left; x < image.width(); ++x) {
                if (isMark(image.pixel(x, y))) {
                    QVERIFY2(x < right,
                        qPrintable(QStringLiteral("a mark beyond the text area at %1,%2").arg(x).arg(y)));
                    mark = true;
                }
            }
            if (mark && !inRow)
                ++rows;
            inRow = mark;
        }
        QCOMPARE(rows, 25);
    }

    // Each page of the options dialog in turn.
    void optionPagesAreWhole()
    {
        QList<CmdKeyRecord> records;
        optionDialog dialog(&records);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        QVERIFY(pages);
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            const QStringList cut = cutTexts(pages->widget(i));
            QVERIFY2(cut.isEmpty(), qPrintable(pages->tabText(i) + QLatin1Char('\n') + cut.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(TestDialogTexts)
#include "tst_dialogtexts.moc"

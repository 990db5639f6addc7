// The tab page: the small-view panel beside the editor (its place, width,
// buttons and the links between editor and view), and how the small view
// and the split view share the second column.

#include "common/editorfixture.h"

#include "core/editor/fixedpitchfont.h"
#include "core/syntax/highlighter.h"
#include "core/widgets/layoutedit.h"
#include "core/widgets/tabpage.h"

#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

// Most checks go through ShownPage, which builds and shows a page around a given text, and then
// through the helpers that look up the grid's second column or a panel button. smallviewVisible
// and ToggleSplitView both act as switches: one call opens, the next closes, and the result tells
// which happened. QPointers record when a view or panel is really destroyed, since the view goes
// at once and the panel may go later.
class TestTabPage : public QObject
{
    Q_OBJECT

private:
    // Created with the test object, so it exists before the first init() loads the settings.
    TestAppDir appDir;

    static QString manyLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("line %1").arg(i);
        return lines.join('\n');
    }

    static QGridLayout* grid(TabPage* page) { return qobject_cast<QGridLayout*>(page->layout()); }

    // What the page shows in its second column; null when nothing.
    static QWidget* secondColumn(TabPage* page)
    {
        // An empty cell gives a null item, so a closed panel shows up as a null widget here.
        QLayoutItem* item = grid(page)->itemAtPosition(0, 1);
        return item ? item->widget() : nullptr;
    }

    // Finds a panel button by its exact tool tip. Null means that there is no panel or that no
    // button has this text, so a changed tool tip has to be changed in the tests too.
    static QPushButton* button(TabPage* page, const QString& toolTip)
    {
        if (!page->SmallViewPanel())
            return nullptr;
        for (QPushButton* b : page->SmallViewPanel()->findChildren<QPushButton*>()) {
            if (b->toolTip() == toolTip)
                return b;
        }
        return nullptr;
    }

    // Measures a nine in the text font at the given size, put through fixedPitchFont. The width
    // tests multiply this by the number of characters to get the panel width they expect.
    static int nineWidth(int pointSize)
    {
        QFont font = Settings::Instance()->font_text;
        font.setPointSize(pointSize);
        return QFontMetrics(fixedPitchFont(font)).horizontalAdvance(QLatin1Char('9'));
    }

    // A shown page whose editor holds text, with the cursor at the start.
    struct ShownPage {
        TabPage page;
        // The text is set before the page is shown. The constructor does not wait for exposure;
        // tests that depend on it or on an active window wait themselves.
        explicit ShownPage(const QString& text)
        {
            page.resize(800, 600);
            page.MainEditor()->setPlainText(text);
            page.show();
        }
        TextEdit* editor() { return page.MainEditor(); }
    };

private slots:
    void init()
    {
        // Settings is one shared object and the width test writes to it, so it is loaded again
        // before each test.
        Settings::Instance()->Load();
    }

    void smallViewOpensBesideTheEditorAndCloses()
    {
        ShownPage p(manyLines(30));
        // The first call opens the view and returns true; the same call further down closes it and
        // returns false.
        QVERIFY(p.page.smallviewVisible());
        LayoutEdit* view = p.page.SmallView();
        QVERIFY(view);
        QCOMPARE(secondColumn(&p.page), p.page.SmallViewPanel());
        QCOMPARE(view->parentWidget(), p.page.SmallViewPanel());
        QCOMPARE(view->toPlainText(), p.editor()->toPlainText());
        QCOMPARE(view->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(view->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

        const QStringList tips{QStringLiteral("フォントサイズを大きくします"),
            QStringLiteral("フォントサイズを小さくします"), QStringLiteral("再表示します"),
            QStringLiteral("縮小ビューを閉じます")};
        QList<QPointer<QPushButton>> buttons;
        for (const QString& tip : tips) {
            QPushButton* b = button(&p.page, tip);
            QVERIFY2(b, qPrintable(tip));
            QVERIFY(b->maximumWidth() <= 20);
            QVERIFY(!b->icon().isNull());
            buttons << b;
        }

        // Guards for the panel and the view. The view must be gone right after closing, while the
        // panel is given time to go through the event loop: the close button is its child, and
        // deleting a button during its own click would destroy the sender of a running signal.
        QPointer<QWidget> panel = p.page.SmallViewPanel();
        QPointer<LayoutEdit> viewGuard = view;
        QVERIFY(p.page.smallviewVisible());
        QVERIFY(!p.page.HasSmallView());
        QVERIFY(!p.page.SmallViewPanel());
        QVERIFY(!secondColumn(&p.page));
        // Just the main editor is left in the grid, so closing leaves no empty layout item behind.
        QCOMPARE(grid(&p.page)->count(), 1);
        QVERIFY(viewGuard.isNull());
        QTRY_VERIFY(panel.isNull());
        for (const QPointer<QPushButton>& b : buttons)
            QVERIFY(b.isNull());

        // The editor no longer reports to a view.
        p.editor()->SetCursorPosition(5);
        p.editor()->SetColsMode(true);
        p.editor()->SetColsMode(false);
        // SetCursorPosition(5) counts lines from 1, hence block 4. The calls before it would reach
        // the deleted view if the editor were still linked to it.
        QCOMPARE(p.editor()->textCursor().blockNumber(), 4);
    }

    void firstWidthIsCappedZoomWidthsAreNot_data()
    {
        QTest::addColumn<int>("chars");
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("defaults") << 80 << 300 << 3;
        // 80 nines are wider than 50 pixels even at this small size, so this row takes the cap and
        // not the product.
        QTest::newRow("cap reached") << 80 << 50 << 3;
        QTest::newRow("narrow") << 10 << 300 << 3;
        // A stored size of 1 is raised to 2 when the view opens.
        QTest::newRow("stored size below the smallest") << 80 << 300 << 1;
    }
    void firstWidthIsCappedZoomWidthsAreNot()
    {
        QFETCH(int, chars);
        QFETCH(int, cap);
        QFETCH(int, fontSize);
        Settings* s = Settings::Instance();
        // Set before the view opens, since the first width is worked out at that moment.
        s->smallview_char = chars;
        s->smallview_width = cap;
        s->smallview_fontsize = fontSize;
        ShownPage p(QStringLiteral("abc"));
        p.page.smallviewVisible();
        const int shownSize = qMax(2, fontSize);
        QCOMPARE(p.page.SmallView()->ViewFont().pointSize(), shownSize);
        // If a nine were 2 pixels wide, 80 characters would need 160 pixels: below a cap of 300
        // that is the width, with a cap of 50 the panel gets 50.
        QCOMPARE(p.page.SmallViewPanel()->width(), qMin(nineWidth(shownSize) * chars, cap));

        // Up to the largest size: the panel follows the font, over the cap.
        for (int i = 0; i < 8; ++i)
            QTest::mouseClick(button(&p.page, QStringLiteral("フォントサイズを大きくします")), Qt::LeftButton);
        // From 3, five clicks reach size 8, from 2 it takes six; the remaining clicks have no
        // effect because 8 is the largest size.
        QCOMPARE(p.page.SmallView()->Zoom(), 8);
        QCOMPARE(p.page.SmallViewPanel()->width(), nineWidth(8) * chars);
        QTest::mouseClick(button(&p.page, QStringLiteral("フォントサイズを小さくします")), Qt::LeftButton);
        QCOMPARE(p.page.SmallViewPanel()->width(), nineWidth(7) * chars);
    }

    void setSmallviewWidthWithoutPanelDoesNothing()
    {
        ShownPage p(QStringLiteral("abc"));
        // The slot is called by name, so a changed name or argument type is noticed when the test
        // runs, as invokeMethod then returns false.
        QVERIFY(QMetaObject::invokeMethod(&p.page, "SetSmallviewWidth", Q_ARG(int, 77)));
        QVERIFY(!p.page.SmallViewPanel());
        QCOMPARE(grid(&p.page)->count(), 1);
    }

    void viewFollowsTheEditorsCursor()
    {
        ShownPage p(manyLines(200));
        p.page.smallviewVisible();
        LayoutEdit* view = p.page.SmallView();
        // Opening reports the editor's visible range at once.
        QCOMPARE(view->VisibleTop(), 0);
        // A count above zero shows that a real range has arrived, not just a top that happens to
        // be 0.
        QVERIFY(view->VisibleCount() > 0);

        p.editor()->JumpLineColumn(150, 1);
        QCOMPARE(view->textCursor().blockNumber(), 149);
        QVERIFY(view->VisibleTop() > 0);
        p.editor()->JumpLineColumn(3, 1);
        QCOMPARE(view->textCursor().blockNumber(), 2);
    }

    void clickInTheViewMovesTheEditor()
    {
        ShownPage p(manyLines(60));
        p.page.smallviewVisible();
        LayoutEdit* view = p.page.SmallView();
        // The click position comes from the laid-out view, so the window has to be exposed before
        // cursorRect is asked.
        QVERIFY(QTest::qWaitForWindowExposed(&p.page));
        const QTextCursor line12(view->document()->findBlockByNumber(11));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cursorRect(line12).center());
        QCOMPARE(p.editor()->textCursor().blockNumber(), 11);
    }

    void refreshTakesTheEditedText()
    {
        ShownPage p(QStringLiteral("one\ntwo"));
        p.page.smallviewVisible();
        LayoutEdit* view = p.page.SmallView();
        p.editor()->moveCursor(QTextCursor::End);
        p.editor()->insertPlainText(QStringLiteral("\nthree"));
        // Typing renews the copy only once it pauses.
        QCOMPARE(view->toPlainText(), QStringLiteral("one\ntwo"));
        // The button renews the copy at once, without waiting for the pause in typing.
        QTest::mouseClick(button(&p.page, QStringLiteral("再表示します")), Qt::LeftButton);
        QCOMPARE(view->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    }

    void focusInTheViewGoesBackToTheEditor()
    {
        ShownPage p(manyLines(10));
        p.page.smallviewVisible();
        // A widget gets the keyboard focus just in the active window, so the page is activated
        // before the focus is moved.
        QApplication::setActiveWindow(&p.page);
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        p.page.SmallView()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(p.editor()->hasFocus());
    }

    void columnModeReachesTheView()
    {
        ShownPage p(manyLines(20));
        p.page.smallviewVisible();
        LayoutEdit* view = p.page.SmallView();
        // Puts an area into the view first. Without it the -1 checked at the end could be a value
        // the view had from the start, and the test would not show that the report arrived.
        view->slotColsAreaChanged(3, 6);
        // Column mode, started while the view is linked to the editor,
        // reports its end (an empty area) to the view.
        p.editor()->SetColsMode(true);
        p.editor()->SetColsMode(false);
        QCOMPARE(view->ColsTop(), -1);
        QCOMPARE(view->ColsBottom(), -1);
    }

    void closeButtonClosesTheView()
    {
        ShownPage p(QStringLiteral("abc"));
        p.page.smallviewVisible();
        QPointer<QWidget> panel = p.page.SmallViewPanel();
        // Here the panel is closed from inside the click of one of its own buttons, which is the
        // case that needs its deletion to wait.
        QTest::mouseClick(button(&p.page, QStringLiteral("縮小ビューを閉じます")), Qt::LeftButton);
        QVERIFY(!p.page.HasSmallView());
        QVERIFY(!secondColumn(&p.page));
        QTRY_VERIFY(panel.isNull());
        // And it opens again.
        QVERIFY(p.page.smallviewVisible());
        QVERIFY(p.page.HasSmallView());
    }

    // ---- The second column: split view or small view ----

    void splitPageRefusesTheSmallView()
    {
        ShownPage p(QStringLiteral("abc"));
        TextEdit* second = p.page.ToggleSplitView(p.editor()->document());
        // ToggleSplitView returns the second editor when it opens the split view and null when it
        // closes it.
        QVERIFY(second);
        QVERIFY(!p.page.smallviewVisible());
        QVERIFY(!p.page.HasSmallView());
        QCOMPARE(secondColumn(&p.page), static_cast<QWidget*>(second));
        // The two editors stand directly in the grid; a refused small view must not add a third
        // item.
        QCOMPARE(grid(&p.page)->count(), 2);
        // Once the split view is closed the small view opens.
        QVERIFY(!p.page.ToggleSplitView(p.editor()->document()));
        QVERIFY(p.page.smallviewVisible());
        QCOMPARE(secondColumn(&p.page), p.page.SmallViewPanel());
    }

    void splittingClosesTheSmallView()
    {
        ShownPage p(manyLines(10));
        p.page.smallviewVisible();
        QPointer<LayoutEdit> view = p.page.SmallView();
        TextEdit* second = p.page.ToggleSplitView(p.editor()->document());
        QVERIFY(second);
        // The small view must be gone before ToggleSplitView returns, so no event loop runs before
        // this check.
        QVERIFY(view.isNull());
        QVERIFY(!p.page.HasSmallView());
        QCOMPARE(secondColumn(&p.page), static_cast<QWidget*>(second));
        QCOMPARE(grid(&p.page)->count(), 2);
        // The editor no longer reports to the deleted view.
        p.editor()->JumpLineColumn(8, 1);
        // Sends the report by hand: with a link left over, this call would work on the deleted
        // view.
        p.editor()->NotifyLayoutEdit();
        QCOMPARE(p.editor()->textCursor().blockNumber(), 7);
    }

    void splitViewSharesTheHighlighterSmallViewHasItsOwn()
    {
        ShownPage p(QStringLiteral("int main() { return 0; }"));
        TextEdit* second = p.page.ToggleSplitView(p.editor()->document());
        QCOMPARE(second->document(), p.editor()->document());
        // Both editors show one QTextDocument, so the formats set by one highlighter appear in
        // both.
        QCOMPARE(second->GetHighlighter(), p.editor()->GetHighlighter());
        Highlighter* shared = p.editor()->GetHighlighter();
        // The closing call passes no document, so closing must not depend on that argument.
        p.page.ToggleSplitView(nullptr);
        // Closing the split view leaves the main editor's highlighter whole.
        QCOMPARE(p.editor()->GetHighlighter(), shared);
        // This would use a destroyed highlighter if closing the second editor had deleted the
        // shared one.
        p.editor()->UpdateHighlighterMode();

        p.page.smallviewVisible();
        Highlighter* own = p.page.SmallView()->GetHighlighter();
        QVERIFY(own);
        // The small view holds its own copy of the text in its own document, so it cannot use the
        // editor's highlighter.
        QVERIFY(own != shared);
    }

    void pageWithBothViewsUsedDeletesCleanly()
    {
        QPointer<TabPage> page = new TabPage;
        page->MainEditor()->setPlainText(manyLines(10));
        page->show();
        page->smallviewVisible();
        // Leaves the column mode switched on and the view open, so the page is destroyed while
        // editor and view are still linked.
        page->MainEditor()->SetColsMode(true);
        delete page;
        QVERIFY(page.isNull());

        // The same QPointer takes a second page, this time split before it is first shown. What
        // counts in both rounds is that the destructors run through.
        page = new TabPage;
        page->ToggleSplitView(page->MainEditor()->document());
        page->show();
        delete page;
        QVERIFY(page.isNull());
    }
};

QTEST_MAIN(TestTabPage)
#include "tst_tabpage.moc"

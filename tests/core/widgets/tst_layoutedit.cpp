/*
 * Drives a LayoutEdit next to a real TextEdit and compares what the view reports, copies and
 * paints with what the editor holds. Many tests build a Pair, whose constructor connects the two
 * widgets in both directions; fill() then puts one text in both, and show() comes before steps
 * that need line geometry or mouse events. Settings are prepared in a callback given to the Pair,
 * or on an EditorSettings object made before the widgets. Painting is checked by grabbing the
 * viewport into an image and sampling its pixels against a plain palette.
 */
#include "common/editorfixture.h"
#include "common/markprobe.h"

#include "core/syntax/highlighter.h"
#include "core/widgets/layoutedit.h"

#include <QImage>
#include <QSignalSpy>

// The small view beside an editor: zoom and its clamps, the panel width,
// click-to-line, what it takes from the editor, and the marks it paints.
class TestLayoutEdit : public QObject
{
    Q_OBJECT

private:
    // An editor with its small view, wired as the tab page wires them.
    struct Pair : EditorHarness {
        // Being a member of the derived struct, the view is destroyed before the editor in the
        // base, whose pointer it was given.
        std::unique_ptr<LayoutEdit> view;
        QSignalSpy* widths = nullptr;

        // The base is constructed before this body runs, so the editor already exists when the
        // view is built from it.
        explicit Pair(const std::function<void(Settings*)>& prepare = nullptr) : EditorHarness(prepare)
        {
            view.reset(new LayoutEdit(edit.get()));
            view->resize(300, 400);
            edit->SetLayoutEdit(view.get());
            // Cursor reports run from the editor to the view. The two connections below run back,
            // and the last one is how a click in the view moves the editor's cursor.
            QObject::connect(edit.get(), &TextEdit::CurrentPositionChanged, view.get(),
                &LayoutEdit::slotCursorPositionChanged);
            QObject::connect(view.get(), &LayoutEdit::NotifyLayoutEdit, edit.get(), &TextEdit::NotifyLayoutEdit);
            QObject::connect(view.get(), &LayoutEdit::SetCursorPosition, edit.get(), &TextEdit::SetCursorPosition);
        }
        // The copy is made before the cursor call, so a position report sent by that call finds
        // the new text already in the view.
        void fill(const QString& text)
        {
            edit->setPlainText(text);
            view->CopyText(edit->document());
            edit->SetCursorPosition(-1);
        }
        void show()
        {
            edit->show();
            view->show();
            // On failure QVERIFY returns from show() alone; the failure is recorded, but the
            // calling test carries on.
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        }
        // The viewport rectangle of a line of the view.
        QRect lineRect(int block) const
        {
            // Blocks count from 0. A cursor built from a block stands at its start, so the
            // rectangle is as narrow as a cursor; callers use its centre or its vertical extent.
            QTextCursor c(view->document()->findBlockByNumber(block));
            return view->cursorRect(c);
        }
        // grab() renders the viewport at once, so the image shows the current state without
        // waiting for a paint event.
        QImage image() const { return view->viewport()->grab().toImage(); }
    };

    static QString manyLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("l%1").arg(i);
        // No newline follows the last line, so the block count equals count: manyLines(3) gives
        // "l1\nl2\nl3", and block n holds the text l(n+1).
        return lines.join('\n');
    }

    // Plain colours: black background, the bands in pure colours.
    static void plainColours(Settings* s)
    {
        // The bands differ by colour channel, so a test can recognise one from a single component:
        // visibleRangeBand() reads blue, columnAreaBandHoldsItsLastLine() reads green, and a
        // bookmark shows as red and green together.
        s->color_backcolor = QColor(0, 0, 0);
        s->color_forecolor = QColor(255, 255, 255);
        s->color_valuecolor = QColor(0, 0, 255);
        s->color_colscolor = QColor(0, 255, 0);
        s->color_cursorcolor = QColor(255, 0, 0);
        s->sioriLineColor = QColor(255, 255, 0);
        s->cursorback = false;
        // Tests that need one of these marks must turn it on after calling plainColours(), as
        // endOfTextMark() does with cr.
        s->tab = s->zenspc = s->cr = false;
    }

    // The colour at the right half of a line, away from its text.
    static QColor colourAt(const QImage& image, int y)
    {
        // This relies on the test lines being short enough to end more than ten pixels before the
        // right edge.
        return QColor(image.pixel(image.width() - 10, y));
    }

private slots:
    // ---- Zoom ----

    void zoom_data()
    {
        // Steps are clamped to 2..8, but a stored size outside that range is left alone until the
        // first step. Until then the font has just the lower bound: a stored 1 reports zoom 1 and
        // is drawn at 2 points, while a stored 12 is drawn at 12.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("steps");  // "+" zoom in, "-" zoom out
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("points");
        QTest::newRow("default size") << 3 << "" << 3 << 3;
        QTest::newRow("in") << 3 << "+" << 4 << 4;
        QTest::newRow("out") << 3 << "-" << 2 << 2;
        QTest::newRow("in from 8 stays at 8") << 8 << "+" << 8 << 8;
        QTest::newRow("out from 2 stays at 2") << 2 << "-" << 2 << 2;
        QTest::newRow("stored 1 shows at 2 points") << 1 << "" << 1 << 2;
        QTest::newRow("stored 1, in") << 1 << "+" << 2 << 2;
        QTest::newRow("stored 1, out") << 1 << "-" << 2 << 2;
        QTest::newRow("stored 12 shows at 12 points") << 12 << "" << 12 << 12;
        // The step is taken first and clamped afterwards: 12 + 1 = 13 becomes 8, and in the next
        // row 12 - 1 = 11 becomes 8 too.
        QTest::newRow("stored 12, in: clamped to 8") << 12 << "+" << 8 << 8;
        QTest::newRow("stored 12, out: clamped to 8") << 12 << "-" << 8 << 8;
        // Steps beyond the limit have no effect: 6 goes 7, 8, 8, 8, and in the next row 4 goes 3,
        // 2, 2, 2.
        QTest::newRow("up through the top") << 6 << "++++" << 8 << 8;
        QTest::newRow("down through the bottom") << 4 << "----" << 2 << 2;
    }
    void zoom()
    {
        QFETCH(int, stored);
        QFETCH(QString, steps);
        QFETCH(int, zoom);
        QFETCH(int, points);
        EditorSettings settings;
        // Stored before the view is built, so that the rows without a step show what the view
        // makes of the raw value.
        settings->smallview_fontsize = stored;
        TextEdit edit;
        LayoutEdit view(&edit);
        for (const QChar step : steps)
            step == '+' ? view.ZoomIn() : view.ZoomOut();
        QCOMPARE(view.Zoom(), zoom);
        QCOMPARE(view.ViewFont().pointSize(), points);
        QCOMPARE(view.document()->defaultFont().pointSize(), points);
        // A step stores the clamped size; without a step it stays.
        QCOMPARE(settings->smallview_fontsize, steps.isEmpty() ? stored : zoom);
    }

    void zoomReportsThePanelWidth()
    {
        EditorSettings settings;
        settings->smallview_char = 40;
        settings->smallview_width = 10;  // the cap of the panel's first width only
        TextEdit edit;
        LayoutEdit view(&edit);
        QSignalSpy widths(&view, &LayoutEdit::SetSmallviewWidth);
        view.ZoomIn();
        QCOMPARE(widths.count(), 1);
        // The font is read after the step, so the expected width belongs to the new size. If a
        // digit were 5 pixels wide, the report would have to be 5 * 40 = 200.
        const int expected = QFontMetrics(view.ViewFont()).horizontalAdvance('9') * 40;
        QCOMPARE(widths.first().first().toInt(), expected);
        // With an expected width of 10 or less, a cap wrongly applied to the report could go
        // unnoticed.
        QVERIFY(expected > 10);
    }

    // ---- Click to line ----

    void clickMovesTheEditor_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("button");  // Qt::MouseButton
        QTest::addColumn<bool>("columnMode");
        QTest::addColumn<int>("line");  // reported line, -1 none
        QTest::newRow("first line") << 0 << int(Qt::LeftButton) << false << 1;
        QTest::newRow("sixth line") << 5 << int(Qt::LeftButton) << false << 6;
        QTest::newRow("right button: nothing") << 5 << int(Qt::RightButton) << false << -1;
        QTest::newRow("column mode: nothing") << 5 << int(Qt::LeftButton) << true << -1;
    }
    void clickMovesTheEditor()
    {
        QFETCH(int, block);
        QFETCH(int, button);
        QFETCH(bool, columnMode);
        QFETCH(int, line);
        Pair p;
        p.fill(manyLines(40));
        p.show();
        // The cursor is first put on the last line, block 39. A click that is ignored leaves it
        // there, which no row that moves the cursor could be confused with.
        QTextCursor end(p->document());
        end.movePosition(QTextCursor::End);
        p->setTextCursor(end);
        if (columnMode)
            p->SetColsMode(true);
        // Attached after the setup, so the count covers the click alone.
        QSignalSpy spy(p.view.get(), &LayoutEdit::SetCursorPosition);
        QTest::mouseClick(p.view->viewport(), Qt::MouseButton(button), Qt::NoModifier, p.lineRect(block).center());
        if (line < 0) {
            QCOMPARE(spy.count(), 0);
            QCOMPARE(p->textCursor().blockNumber(), 39);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.first().first().toInt(), line);
            QCOMPARE(p->textCursor().blockNumber(), line - 1);
        }
    }

    void typingIntoTheViewChangesNothing()
    {
        Pair p;
        p.fill("abc\ndef");
        p.show();
        QTest::keyClicks(p.view.get(), "xyz");
        // Delete and Return would change the text without inserting a letter, by removing a
        // character or splitting a line, so they are tried separately.
        QTest::keyClick(p.view.get(), Qt::Key_Delete);
        QTest::keyClick(p.view.get(), Qt::Key_Return);
        QCOMPARE(p.view->toPlainText(), QString("abc\ndef"));
        QCOMPARE(p->toPlainText(), QString("abc\ndef"));
    }

    void focusGoesBackToTheEditor()
    {
        Pair p;
        QSignalSpy spy(p.view.get(), &LayoutEdit::FocusIn);
        // The event is made by hand, so the view needs neither to be shown nor to be in an active
        // window. The test looks at the FocusIn signal, which Pair does not connect.
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(p.view.get(), &event);
        QCOMPARE(spy.count(), 1);
    }

    // ---- What the view takes from the editor ----

    void followsTheEditor()
    {
        Pair p;
        p.fill(manyLines(200));
        p.show();
        p->MoveToLineColumn(120, 1);
        QCOMPARE(p.view->VisibleTop(), p->cursorForPosition(QPoint(0, 0)).blockNumber());
        QVERIFY(p.view->VisibleCount() > 0);
        QCOMPARE(p.view->textCursor().blockNumber(), 119);
    }

    void cursorReportBeyondAnOlderCopy()
    {
        Pair p;
        p.fill("short");
        // The arguments are the first visible line, the number of visible lines and the cursor
        // position. The copy has 5 characters, so position 5000 is cut to 5, while 3 and 10 are
        // kept as given although the copy has a single line.
        p.view->slotCursorPositionChanged(3, 10, 5000);
        QCOMPARE(p.view->textCursor().position(), 5);
        QCOMPARE(p.view->VisibleTop(), 3);
        QCOMPARE(p.view->VisibleCount(), 10);
    }

    void cursorMovesDoNotCopyTheText()
    {
        Pair p;
        p.fill(manyLines(500));
        int changes = 0;
        // Connected after fill(), so the first copy is not counted; the 300 cursor moves must then
        // leave the counter at 0.
        connect(p.view->document(), &QTextDocument::contentsChange, [&changes] { ++changes; });
        for (int line = 1; line <= 300; ++line)
            p->MoveToLineColumn(line, 1);
        QCOMPARE(changes, 0);
        QCOMPARE(p.view->textCursor().blockNumber(), 299);
    }

    // A renewed copy equals the editor's text whatever changed (only the
    // changed part is replaced).
    void renewedCopy_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("typed in the middle") << "one\ntwo\nthree" << "one\ntwXo\nthree";
        QTest::newRow("line added at the start") << "a\nb" << "new\na\nb";
        QTest::newRow("line removed at the end") << "a\nb\nc" << "a\nb";
        QTest::newRow("repeated characters removed") << "aaaa\naaaa" << "aaa\naaaa";
        // Equal characters match from both ends: "aaa" and "aaaaa" share three at the front and
        // three at the back, more than the shorter text can supply twice. The two matches must not
        // overlap, or the copy gets the wrong length.
        QTest::newRow("repeated characters added") << "aaa" << "aaaaa";
        QTest::newRow("lines joined") << "ab\ncd" << "abcd";
        QTest::newRow("everything replaced") << "abc" << "xyz";
        QTest::newRow("emptied") << "abc\ndef" << "";
        QTest::newRow("filled") << "" << "abc\ndef";
        QTest::newRow("unchanged") << "same\ntext" << "same\ntext";
        QTest::newRow("no-break space and tab") << "a\u00a0b\tc" << "a\u00a0b\tc\u00a0";
    }
    void renewedCopy()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Pair p;
        p->setPlainText(before);
        p.view->CopyText(p->document());
        p->setPlainText(after);
        p.view->CopyText(p->document());
        // toRawText() keeps no-break spaces, which toPlainText() would turn into plain spaces,
        // hiding a difference in the last row.
        QCOMPARE(p.view->document()->toRawText(), p->document()->toRawText());
        QCOMPARE(p.view->document()->blockCount(), p->document()->blockCount());
        // Replacing part of the text must leave no undo step in the view.
        QVERIFY(!p.view->document()->isUndoAvailable());
    }

    void refreshCopiesAModifiedText()
    {
        Pair p;
        p.fill("one");
        p->SetModified(false);
        p->setPlainText("two");
        // Set after setPlainText(), which leaves a document unmodified. Refresh() thus meets an
        // editor that is marked as changed.
        p->SetModified(true);
        p.view->Refresh();
        QCOMPARE(p.view->toPlainText(), QString("two"));
    }

    void columnArea()
    {
        Pair p;
        p.view->slotColsAreaChanged(2, 7);
        QCOMPARE(p.view->ColsTop(), 2);
        QCOMPARE(p.view->ColsBottom(), 7);
        // The mode is switched on first so that switching it off is a real change; -1 for both
        // ends then means that there is no area.
        p->SetColsMode(true);
        p->SetColsMode(false);
        // Column mode's end reaches the view.
        QCOMPARE(p.view->ColsTop(), -1);
        QCOMPARE(p.view->ColsBottom(), -1);
    }

    // ---- Highlighting ----

    void highlighting_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("coloured");
        QTest::newRow("language of the suffix") << "c" << 3 << true;
        QTest::newRow("suffix without a language") << "txt" << 3 << false;
        // The limit itself is already too many: with color_maxLinecnt at 10, a text of 10 lines
        // stays plain.
        QTest::newRow("as many lines as the editor's limit") << "c" << 10 << false;
    }
    void highlighting()
    {
        QFETCH(QString, suffix);
        QFETCH(int, lines);
        QFETCH(bool, coloured);
        Pair p([](Settings* s) {
            installCLanguage(s);
            s->color_maxLinecnt = 10;
        });
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << "int x; // note";
        p->setPlainText(text.join('\n'));
        p.view->SetLanguage(suffix);
        p.view->CopyText(p->document());
        // A syntax highlighter that is given a document puts off its first pass to the event loop;
        // without this call the formats could still be empty.
        QCoreApplication::processEvents();
        const QVector<QTextLayout::FormatRange> formats = p.view->document()->firstBlock().layout()->formats();
        QCOMPARE(!formats.isEmpty(), coloured);
        // An uncoloured view has its highlighter detached from any document, not merely producing
        // no formats.
        QCOMPARE(p.view->GetHighlighter()->document() != nullptr, coloured);
    }

    // ---- Painting ----

    void visibleRangeBand_data()
    {
        QTest::addColumn<int>("editorTop");
        QTest::addColumn<bool>("band");
        QTest::newRow("editor further down: its lines are tinted") << 10 << true;
        QTest::newRow("editor at the view's top: no tint") << 0 << false;
    }
    void visibleRangeBand()
    {
        QFETCH(int, editorTop);
        QFETCH(bool, band);
        Pair p(plainColours);
        p.fill(manyLines(30));
        p.show();
        // Called after show(), so this range replaces what the editor reported before. Top 10 with
        // 5 lines covers blocks 10 to 14; the samples are block 12 inside and block 17 outside.
        p.view->slotCursorPositionChanged(editorTop, 5, 0);
        const QImage image = p.image();
        const QColor inside = colourAt(image, p.lineRect(editorTop + 2).center().y());
        const QColor outside = colourAt(image, p.lineRect(editorTop + 7).center().y());
        QCOMPARE(outside, QColor(0, 0, 0));
        // The tint may be faint over the black background, so a little blue is enough, but there
        // must be no red in it.
        if (band)
            QVERIFY2(inside.blue() > 10 && inside.red() == 0, qPrintable(inside.name()));
        else
            QCOMPARE(inside, QColor(0, 0, 0));
    }

    void columnAreaBandHoldsItsLastLine()
    {
        Pair p(plainColours);
        p.fill(manyLines(30));
        p.show();
        p->SetColsMode(true);
        p.view->slotColsAreaChanged(4, 6);
        const QImage image = p.image();
        // Both ends of the area belong to the band: for 4 to 6, blocks 4 and 6 are green and their
        // neighbours 3 and 7 are not.
        auto green = [&](int block) { return colourAt(image, p.lineRect(block).center().y()).green() > 50; };
        QVERIFY(!green(3));
        QVERIFY(green(4));
        QVERIFY(green(6));
        QVERIFY(!green(7));
    }

    void bookmarkedLinesAreMarked()
    {
        Pair p([](Settings* s) {
            plainColours(s);
            s->smallview_sioriline = true;
        });
        p.fill(manyLines(30));
        p.show();
        p->SetSiori(0, 5, 1);
        p.view->viewport()->repaint();
        const QImage image = p.image();
        // Counts the pixel rows of the line that are yellow, because a mark thinner than the line
        // could miss its centre.
        auto yellowRows = [&](int block) {
            const QRect r = p.lineRect(block);
            int rows = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const QColor c = colourAt(image, y);
                rows += c.red() > 200 && c.green() > 200 && c.blue() < 50;
            }
            return rows;
        };
        QVERIFY(yellowRows(4) > 0);  // line 5
        QCOMPARE(yellowRows(3), 0);
        QCOMPARE(yellowRows(5), 0);
    }

    // At tab width 8 the tab after seven characters is one column wide; its
    // mark stays in that column, in every mark style and size.
    void tabMarkStaysInItsCell_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("points");
        QTest::newRow("arrow") << 0 << 8;
        QTest::newRow("arrow, default size") << 0 << 3;
        QTest::newRow("angle bracket") << 1 << 8;
        QTest::newRow("dash and angle bracket") << 2 << 8;
    }
    void tabMarkStaysInItsCell()
    {
        QFETCH(int, style);
        QFETCH(int, points);
        Pair p([&](Settings* s) {
            plainColours(s);
            s->tabcolm = 8;
            s->tabfont = style;
            s->smallview_fontsize = points;
        });
        p.fill(QStringLiteral("xyz1234\tかきくけこ"));
        p.show();
        LayoutEdit* view = p.view.get();
        // "xyz1234" fills indexes 0 to 6, so the tab is character 7 and reaches from column 7 to
        // column 8. Character 8 is the first kana.
        const QRect tabCell = characterCell(view, 7);
        QVERIFY2(tabCell.width() < 2 * characterCell(view, 0).width(), "the tab is one column wide");
        // The switch acts on the shared settings while the view is already on screen. Toggling it
        // must change pixels in the tab's cell and none in the cells on either side.
        const auto showTabMarks = [&](bool on) { Settings::Instance()->tab = on; };
        QVERIFY(marksChange(view, tabCell, showTabMarks));
        QVERIFY(!marksChange(view, characterCell(view, 6), showTabMarks));
        QVERIFY(!marksChange(view, characterCell(view, 8), showTabMarks));
    }

    void endOfTextMark_data()
    {
        QTest::addColumn<bool>("cr");
        QTest::newRow("line-end marks on: the end of an empty text is marked") << true;
        QTest::newRow("line-end marks off: nothing") << false;
    }
    void endOfTextMark()
    {
        QFETCH(bool, cr);
        Pair p([cr](Settings* s) {
            plainColours(s);
            s->cr = cr;
            s->color_ctrlcolor = QColor(255, 0, 0);
            s->smallview_fontsize = 8;
        });
        p.fill("");
        p.show();
        const QImage image = p.image();
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                // Pixels at smoothed edges blend with the black background, so a darker red counts
                // as well. The row with the marks off shows that nothing else in the view is this
                // colour.
                red += c.red() > 100 && c.green() < 60 && c.blue() < 60;
            }
        }
        QCOMPARE(red > 0, cr);
    }
};

QTEST_MAIN(TestLayoutEdit)
#include "tst_layoutedit.moc"

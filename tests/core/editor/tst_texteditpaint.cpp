/*
 * Grabs an editor and its line-number strip as images and counts strongly coloured pixels inside
 * rectangles worked out from text positions. A test builds an Editor, whose settings give marks,
 * cursor line and bookmarks a primary colour each, then sets the text and shows the window before
 * it takes a rectangle or an image. Rectangles and images both follow the scroll position, so a
 * test that moves the view takes them afresh. The tab-cell test hands its rectangles to
 * marksChange instead of counting itself.
 */
#include "common/editorfixture.h"
#include "common/markprobe.h"
#include "core/editor/linenumberarea.h"

#include <QImage>
#include <QScrollBar>

// Painting: the whitespace marks, the cursor-line underline and the
// line-number area, checked on rendered images. The marks are ASCII
// characters here so that every font has them; the mark colour is pure red
// and the background black, so mark pixels are the strongly red ones.
class TestTextEditPaint : public QObject
{
    Q_OBJECT

private:
    struct Editor : EditorHarness {
        explicit Editor(int tabWidth = 4)
            : EditorHarness([tabWidth](Settings* s) {
                // markSettings writes 4 into tabcolm, so the tab width has to be written after it;
                // the other way round Editor(8) would still run with tabs of 4.
                markSettings(s);
                s->tabcolm = tabWidth;
            })
        {
            // The fixed size is what makes the long texts below overflow: 4000 letters wrap many
            // times at 500 pixels, and 400 lines do not fit into 300.
            edit->resize(500, 300);
        }

        void show()
        {
            edit->show();
            QVERIFY(QTest::qWaitForWindowExposed(edit.get()));
        }
        QImage viewport() const { return edit->viewport()->grab().toImage(); }
        // The rectangle of the character at position, in viewport pixels.
        QRect charRect(int position) const
        {
            // The left edge is the cursor at position, the right edge one pixel before the cursor
            // at position + 1: cursors at x 10 and 18 give a rectangle from 10 to 17.
            QTextCursor c(edit->document());
            c.setPosition(position);
            const QRect left = edit->cursorRect(c);
            c.setPosition(position + 1);
            const QRect right = edit->cursorRect(c);
            // After a line break, or after the last character before a wrap, the next position
            // stands on another row and its x tells nothing about the width. The rectangle then
            // takes five pixels, left to left + 4.
            const int end = right.top() == left.top() ? right.left() - 1 : left.left() + 4;
            // At the end of the text the second setPosition is out of range and leaves the cursor
            // where it was, so both edges coincide; qMax then keeps a column one pixel wide.
            return QRect(QPoint(left.left(), left.top()), QPoint(qMax(end, left.left()), left.bottom()));
        }
    };

    // Red, green and blue are each given to one kind of painting, so a pixel tells what drew it:
    // red the marks, green the cursor line, blue the bookmark labels. Text stays white on black,
    // because white and its grey edges have equal channels and pass none of the three colour
    // tests.
    static void markSettings(Settings* s)
    {
        s->tabcolm = 4;
        s->visualTAB = '>';
        s->visualZSPC = '#';
        s->visualCRLF = 'v';
        s->visualEOF = '<';
        s->color_ctrlcolor = QColor(255, 0, 0);
        s->color_backcolor = QColor(0, 0, 0);
        s->color_forecolor = QColor(255, 255, 255);
        s->color_cursorcolor = QColor(0, 255, 0);
        s->color_lnumbackcolor = QColor(0, 0, 0);
        s->color_lnumforecolor = QColor(255, 255, 255);
        s->color_findcolor1 = QColor(0, 0, 255);
        s->tab = s->zenspc = s->cr = true;
        s->cursorback = false;
        s->chk_linenumber = true;
    }

    static int countPixels(const QImage& image, const QRect& area, bool (*test)(QRgb))
    {
        int count = 0;
        // Clipping keeps image.pixel within bounds. A rectangle wholly outside the image becomes
        // empty, the loops do not run and the count is 0.
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (test(image.pixel(x, y)))
                    ++count;
            }
        }
        return count;
    }
    static LineNumberArea* numberArea(TextEdit* edit)
    {
        // The strip has no meta-object of its own, so findChild cannot tell it.
        for (QObject* child : edit->children()) {
            if (auto* area = dynamic_cast<LineNumberArea*>(child))
                return area;
        }
        return nullptr;
    }
    // The limits let in the darker edge pixels of a smoothed glyph, but not the faintest: (200, 0,
    // 0) counts as red, (128, 0, 0) does not.
    static bool red(QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }
    static bool green(QRgb p) { return qGreen(p) > 150 && qRed(p) < 90 && qBlue(p) < 90; }
    static bool blue(QRgb p) { return qBlue(p) > 150 && qRed(p) < 90 && qGreen(p) < 90; }

private slots:
    void marksStandOnTheirCharacters_data()
    {
        QTest::addColumn<bool>("tab");
        QTest::addColumn<bool>("zenspc");
        QTest::addColumn<bool>("cr");
        QTest::newRow("all marks") << true << true << true;
        QTest::newRow("no tab marks") << false << true << true;
        QTest::newRow("no ideographic-space marks") << true << false << true;
        QTest::newRow("no line ends") << true << true << false;
        QTest::newRow("no marks at all") << false << false << false;
    }
    void marksStandOnTheirCharacters()
    {
        QFETCH(bool, tab);
        QFETCH(bool, zenspc);
        QFETCH(bool, cr);
        Editor e;
        e.settings->tab = tab;
        e.settings->zenspc = zenspc;
        e.settings->cr = cr;
        // The positions used below: a is 0, the tab 1, the ideographic space 2, b 3, the line
        // break 4, c 5, d 6, and 7 is the end of the text.
        e->setPlainText(QStringLiteral("a\t\u3000b\ncd"));
        e.show();
        const QImage image = e.viewport();
        const QRect letter = e.charRect(0);
        const QRect tabCell = e.charRect(1);
        const QRect spaceCell = e.charRect(2);
        // A line-end mark stands behind the text, where no character has a cell, so the five-pixel
        // rectangle of the break is moved two pixels to the right to meet it.
        const QRect lineEnd = e.charRect(4).translated(2, 0);
        const QRect fileEnd = e.charRect(7).translated(2, 0);
        QCOMPARE(countPixels(image, letter, red), 0);
        // Comparing "some red" with the flag checks both ways in one line: the mark must be there
        // when its setting is on and absent when it is off.
        QCOMPARE(countPixels(image, tabCell, red) > 0, tab);
        QCOMPARE(countPixels(image, spaceCell, red) > 0, zenspc);
        QCOMPARE(countPixels(image, lineEnd, red) > 0, cr);
        QCOMPARE(countPixels(image, fileEnd, red) > 0, cr);
        // The last line gets no line-end mark of its own before its text.
        QCOMPARE(countPixels(image, e.charRect(5), red), 0);
    }

    // At tab width 8 the tab after seven characters is one column wide; its
    // mark stays in that column, whatever the mark's own width.
    void tabMarkStaysInItsCell_data()
    {
        QTest::addColumn<int>("mark");
        QTest::newRow("half-width mark") << int('>');
        QTest::newRow("full-width mark") << 0xFF1E;
        QTest::newRow("default mark") << 65515;
        QTest::newRow("arrow drawn smaller") << 0x2192;
    }
    void tabMarkStaysInItsCell()
    {
        QFETCH(int, mark);
        Editor e(8);
        e.settings->visualTAB = mark;
        e.settings->zenspc = e.settings->cr = false;
        // The seven letters fill columns 0 to 6, so the tab at position 7 reaches just to the next
        // stop at column 8, where the first wide character begins at position 8.
        e->setPlainText(QStringLiteral("xyz1234\tかきくけこ"));
        e.show();
        const QRect tabCell = characterCell(e.get(), 7);
        QVERIFY2(tabCell.width() < 2 * characterCell(e.get(), 0).width(), "the tab is one column wide");
        const auto showTabMarks = [&](bool on) { e.settings->tab = on; };
        QVERIFY(marksChange(e.get(), tabCell, showTabMarks));
        QVERIFY(!marksChange(e.get(), characterCell(e.get(), 8), showTabMarks));
    }

    void endOfFileMarkAfterTheLastCharacter()
    {
        Editor e;
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines << "x";
        e->setPlainText(lines.join('\n'));
        e->moveCursor(QTextCursor::Start);
        e.show();
        QImage image = e.viewport();
        // Only the line-end marks of the visible lines: one per line.
        const QRect firstLine = e.charRect(1).translated(2, 0);
        QVERIFY(countPixels(image, firstLine, red) > 0);
        e->moveCursor(QTextCursor::End);
        QApplication::processEvents();
        image = e.viewport();
        // characterCount() includes the closing paragraph separator: 400 letters and 399 breaks
        // give 800, so the end of the text is position 799.
        const QRect fileEnd = e.charRect(e->document()->characterCount() - 1).translated(2, 0);
        QVERIFY(countPixels(image, fileEnd, red) > 0);
    }

    void cursorLineUnderline()
    {
        Editor e;
        e.settings->cursorback = true;
        e->setPlainText("ab\ncd\nef");
        QTextCursor c = e->textCursor();
        c.setPosition(4);
        e->setTextCursor(c);
        e.show();
        const QImage image = e.viewport();
        const QRect line = e.charRect(4);
        int underlineRow = -1;
        for (int y = line.top(); y <= line.bottom() + 1; ++y) {
            // More than half the width must be green, which a text cursor in the same colour
            // cannot reach. The last such row is kept, and -1 stays if there is none.
            if (countPixels(image, QRect(0, y, image.width(), 1), green) > image.width() / 2)
                underlineRow = y;
        }
        QVERIFY2(underlineRow >= line.bottom() - 2, qPrintable(QString::number(underlineRow)));
        const QRect firstLine = e.charRect(0);
        QCOMPARE(countPixels(image, QRect(0, firstLine.top(), image.width(), firstLine.height()), green), 0);
    }

    void lineNumberAreaWidth_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("digits");
        QTest::newRow("9 lines") << 9 << 1;
        QTest::newRow("10 lines") << 10 << 2;
        QTest::newRow("1000 lines") << 1000 << 4;
    }
    void lineNumberAreaWidth()
    {
        QFETCH(int, lines);
        QFETCH(int, digits);
        Editor e;
        // A document has one line more than it has breaks: 8 breaks make the 9 lines that still
        // need one digit, 9 breaks the 10 that need two.
        e->setPlainText(QString(lines - 1, '\n'));
        const int nine = QFontMetrics(e.settings->font_text).horizontalAdvance('9');
        QCOMPARE(e->LineNumberAreaWidth(), digits * nine + 4);
        QCOMPARE(numberArea(e.get())->sizeHint().width(), digits * nine + 4);
        QCOMPARE(e->viewport()->geometry().left() - e->contentsRect().left(), digits * nine + 4);
        e.settings->chk_linenumber = false;
        QCOMPARE(e->LineNumberAreaWidth(), 0);
    }

    void bookmarkedLineNumber()
    {
        Editor e;
        e->setPlainText("a\nb\nc\nd");
        e->SetSiori(2, 3, 1);
        e.show();
        LineNumberArea* area = numberArea(e.get());
        QVERIFY(area);
        const QImage image = area->grab().toImage();
        const QRect line3 = e.charRect(4);
        const QRect line1 = e.charRect(0);
        // The rows come from a viewport rectangle but are looked up in the strip's image, so the
        // test relies on both widgets starting at the same height.
        QVERIFY(countPixels(image, QRect(0, line3.top(), image.width(), line3.height()), blue) > 0);
        QCOMPARE(countPixels(image, QRect(0, line1.top(), image.width(), line1.height()), blue), 0);
    }

    // In a one-digit margin a bookmark's label is shown whole, its star
    // before the number, so that it is never read as a line number; the
    // margin narrows again when the bookmarks go.
    void bookmarkLabelStandsWhole()
    {
        Editor e;
        e->setPlainText("a\nb\nc");
        const int nine = QFontMetrics(e.settings->font_text).horizontalAdvance('9');
        const int plain = e->LineNumberAreaWidth();
        QCOMPARE(plain, nine + 4);
        e->SetSiori(1, 3, 1);
        e.show();
        LineNumberArea* area = numberArea(e.get());
        QVERIFY(area);
        QCOMPARE(area->width(), e->LineNumberAreaWidth());
        QCOMPARE(e->viewport()->geometry().left() - e->contentsRect().left(), area->width());
        const QImage image = area->grab().toImage();
        const QRect line3 = e.charRect(4);
        // Starting from an empty span, the first blue pixel sets both ends. With no blue at all
        // right - left + 1 is negative, and the width check fails.
        int left = image.width();
        int right = -1;
        for (int y = line3.top(); y <= line3.bottom() && y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (blue(image.pixel(x, y))) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        QVERIFY2(right - left + 1 > 2 * nine, qPrintable(QStringLiteral("label ink %1 to %2").arg(left).arg(right)));
        QVERIFY(left > 0);
        e->SioriClear();
        QCOMPARE(e->LineNumberAreaWidth(), plain);
        QCOMPARE(area->width(), plain);
    }

    // The marks of a wrapped line are looked for only on its exposed
    // lines: one far down the line still gets its mark, and its
    // neighbours none.
    void marksFarDownAWrappedLine_data()
    {
        QTest::addColumn<int>("tabAt");
        QTest::newRow("first line") << 3;
        QTest::newRow("far down") << 3000;
        QTest::newRow("last line") << 3998;
    }
    void marksFarDownAWrappedLine()
    {
        QFETCH(int, tabAt);
        Editor e;
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        QString text(4000, QLatin1Char('a'));
        text[tabAt] = QLatin1Char('\t');
        e->setPlainText(text);
        e.show();
        QTextCursor cursor(e->document());
        cursor.setPosition(tabAt);
        e->setTextCursor(cursor);
        e->centerCursor();
        QApplication::processEvents();
        const QImage image = e.viewport();
        QVERIFY(countPixels(image, e.charRect(tabAt), red) > 0);
        QCOMPARE(countPixels(image, e.charRect(tabAt - 1), red), 0);
        QCOMPARE(countPixels(image, e.charRect(tabAt + 1), red), 0);
        // A strip from the middle of the tab's line exposed, as a cursor
        // blink or a scroll exposes it.
        const QRect cell = e.charRect(tabAt);
        // The strip starts at the middle of the tab's row and is one row high: for a row from y
        // 100 to 119 it covers 109 to 128, the lower half of that row and the upper part of the
        // next.
        const QRect strip(0, cell.center().y(), e->viewport()->width(), cell.height());
        QImage exposed(e->viewport()->size(), QImage::Format_RGB32);
        exposed.fill(Qt::black);
        // Rendering the region at its own top-left corner puts each pixel at its viewport
        // position, so charRect fits this image too. What lies outside the strip stays black and
        // cannot count as red.
        e->viewport()->render(&exposed, strip.topLeft(), QRegion(strip));
        QVERIFY(countPixels(exposed, e.charRect(tabAt), red) > 0);
    }

    void paintingSurvivesOddSettings()
    {
        Editor e;
        // A width of 0 would be a zero divisor in a tab-stop calculation. The checks ask no more
        // than that painting ends and yields an image.
        e.settings->tabcolm = 0;
        e.settings->visualTAB = 0x2192;
        e.settings->cursorback = true;
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        e->setPlainText(QString("\t\u3000").repeated(300) + "\n\n" + QString(2000, 'x'));
        e.show();
        QVERIFY(!e.viewport().isNull());
        e->horizontalScrollBar()->setValue(50);
        QVERIFY(!e.viewport().isNull());
    }
};

QTEST_MAIN(TestTextEditPaint)
#include "tst_texteditpaint.moc"

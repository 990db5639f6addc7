// Draws the program's icons into PNG files: one flat style, a small palette,
// 32 x 32 pixels with a transparent background (the search option buttons
// are wider, at twice the size the buttons show them). Every icon is made
// here from a few shared motifs (page, folder, disk, arrow, magnifier, flag),
// so a change of style is a change of one helper.
//
// Usage: drawicons OUTPUT_FOLDER   (see CMakeLists.txt beside this file)

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The palette.
const QColor kInk(0x2f, 0x3a, 0x4a);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kShade(0xd9, 0xe1, 0xea);
const QColor kBlue(0x2f, 0x7f, 0xd1);
const QColor kBlueLight(0xb4, 0xd5, 0xf5);
const QColor kGreen(0x2e, 0x9e, 0x5b);
const QColor kRed(0xd9, 0x44, 0x3b);
const QColor kYellow(0xf2, 0xb6, 0x32);
const QColor kYellowLight(0xf9, 0xd7, 0x7a);
const QColor kGrey(0x8c, 0x96, 0xa3);
const QColor kGreyLight(0xd5, 0xdb, 0xe2);
const QColor kPurple(0x8a, 0x57, 0xc2);
const QColor kTeal(0x1f, 0x9e, 0x9a);
const QColor kOrange(0xef, 0x7d, 0x22);
const QColor kBrown(0xb9, 0x7a, 0x45);

// Round joins and caps reach half the pen width past the points given: a line of width 2 from x =
// 10 to 22 inks 9 to 23. Coordinates therefore keep that margin from the image edge, where the
// overhang would be clipped.
QPen pen(const QColor& color, qreal width = 2)
{
    QPen p(color, width);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// Draws an open path as a line of its own. The brush has to be cleared, because drawPath would
// otherwise fill the area between the curve and its chord with whatever brush the last helper
// left. Curves that end under an arrow head take a flat cap, so that no round end shows beside the
// head.
void stroke(QPainter& p, const QPainterPath& path, const QColor& color, qreal width,
    Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPen sp(color, width);
    sp.setCapStyle(cap);
    p.setPen(sp);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The outline is centred on the path, so half of it covers the fill and half lies outside: a shape
// from 3 to 29 with the default width occupies 2 to 30. Pen and brush stay set on the painter
// afterwards, as with the other helpers, so drawing code sets its own before it paints.
void fillOutlined(QPainter& p, const QPainterPath& path, const QColor& fill, qreal width = 2)
{
    p.setPen(pen(kInk, width));
    p.setBrush(fill);
    p.drawPath(path);
}

// Takes the corners in drawing order, without repeating the first. addPolygon leaves the subpath
// open; closing it adds the last edge to the outline and gives the first corner a join like the
// others.
void polygon(QPainter& p, std::initializer_list<QPointF> points, const QColor& fill, qreal width = 2)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    path.closeSubpath();
    fillOutlined(p, path, fill, width);
}

// Replaces the pen and leaves the brush alone. Code that draws an outlined shape after a line must
// set its pen again, as magnifier does for its ring.
void line(QPainter& p, QPointF a, QPointF b, const QColor& color, qreal width = 2)
{
    p.setPen(pen(color, width));
    p.drawLine(a, b);
}

// Text centred on a point by its ink (tight bounds), in a bold sans face.
void glyphs(QPainter& p, const QString& text, QPointF centre, qreal pixelSize, const QColor& color,
    const QString& family = QStringLiteral("DejaVu Sans"), qreal maxWidth = 0)
{
    // The text becomes a path, so it can be measured by its real outline, squeezed and filled like
    // a shape. pixelSize loses its fraction here. A family that is not installed is replaced by
    // Qt's font matching, which changes the shapes but not the centring.
    QFont font(family);
    font.setPixelSize(int(pixelSize));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    QRectF bounds = path.boundingRect();
    // QTransform applies the step added last to a point first. A glyph point is thus moved so that
    // the ink's centre lies at the origin, then narrowed if needed, then moved to centre; in
    // another order the narrowing would also shift the text.
    QTransform t;
    t.translate(centre.x(), centre.y());
    // A maxWidth of 0 means no limit. Only the width shrinks, the height stays: ink 45 wide with a
    // limit of 36 is scaled by 0.8 across. Text that already fits is not stretched.
    if (maxWidth > 0 && bounds.width() > maxWidth)
        t.scale(maxWidth / bounds.width(), 1);
    t.translate(-bounds.center().x(), -bounds.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(t.map(path));
}

// A sheet of paper with its top right corner folded.
void page(QPainter& p, QRectF r, const QColor& fill = kPaper, qreal fold = 7)
{
    // Five corners, with the top right one cut off. For the rectangle (6, 3, 20, 26) and a fold of
    // 7 the cut runs from (19, 3) to (26, 10). QRectF's right() is left plus width, here 26,
    // without the off-by-one of QRect.
    polygon(p, {r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(),
                   r.bottomLeft()},
        fill);
    // The turned-down flap is the triangle on the inner side of the cut, with its corner at (19,
    // 10) in the same example. It comes second, so that its shade lies over the sheet. Both calls
    // use polygon's default outline width, which keeps the shared edge even.
    polygon(p, {{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}},
        kShade);
}

// Lines of text: count rows from y, every step pixels.
void textLines(QPainter& p, qreal x, qreal y, qreal width, int count, qreal step = 4, const QColor& color = kGrey,
    qreal lineWidth = 2)
{
    // Factors that give the rows a ragged right edge, repeated after six rows. A width of 12 gives
    // rows of 12, 9, 10.8 and 7.2 pixels. The first factor is 1, so a single row has the full
    // width asked for.
    static const qreal lengths[] = {1.0, 0.75, 0.9, 0.6, 0.85, 0.7};
    for (int i = 0; i < count; ++i)
        line(p, {x, y + i * step}, {x + width * lengths[i % 6], y + i * step}, color, lineWidth);
}

// The standard sheet. Its rows start at y = 13, below the fold that ends at y = 10, and four of
// them reach y = 25 on a sheet that ends at 29. Icons with something in the lower right corner ask
// for three rows.
void document(QPainter& p, int lineCount = 4)
{
    page(p, QRectF(6, 3, 20, 26));
    textLines(p, 10, 13, 12, lineCount);
}

// A round badge in the lower right corner with a white sign on it.
enum class Sign { Plus, Cross, Info, Minus };

// The paper-coloured rim sets the badge off from the drawing beneath it, so a badge is drawn last.
// With the default centre and radius it reaches 23 + 7.5 + 0.75 = 31.25, just inside a 32 pixel
// icon; a larger radius or a centre further out soon gets clipped.
void badge(QPainter& p, const QColor& color, Sign sign, QPointF c = {23, 23}, qreal r = 7.5)
{
    p.setPen(pen(kPaper, 1.5));
    p.setBrush(color);
    p.drawEllipse(c, r, r);
    // Half the length of a sign's arm, 3.75 for the default radius. The cross shortens it to 0.85
    // along both axes, about 3.2 pixels each way, because its strokes run diagonally and are
    // longer than their extent on one axis.
    const qreal s = r * 0.5;
    switch (sign) {
    case Sign::Plus:
        line(p, {c.x() - s, c.y()}, {c.x() + s, c.y()}, kPaper, 2.5);
        line(p, {c.x(), c.y() - s}, {c.x(), c.y() + s}, kPaper, 2.5);
        break;
    case Sign::Minus:
        line(p, {c.x() - s, c.y()}, {c.x() + s, c.y()}, kPaper, 2.5);
        break;
    case Sign::Cross:
        line(p, {c.x() - s * 0.85, c.y() - s * 0.85}, {c.x() + s * 0.85, c.y() + s * 0.85}, kPaper, 2.5);
        line(p, {c.x() + s * 0.85, c.y() - s * 0.85}, {c.x() - s * 0.85, c.y() + s * 0.85}, kPaper, 2.5);
        break;
    case Sign::Info:
        // Without this the rim's pen would still be active and make the dot of the sign 0.75
        // pixels larger all round, closing most of the gap between the dot and the stem below it.
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(c.x(), c.y() - s * 0.95), 1.3, 1.3);
        line(p, {c.x(), c.y() - s * 0.1}, {c.x(), c.y() + s}, kPaper, 2.5);
        break;
    }
}

// A straight arrow with a filled head, from tail to tip.
void arrow(QPainter& p, QPointF tail, QPointF tip, const QColor& color, qreal shaft = 4, qreal head = 11,
    qreal headLength = 8)
{
    // The line is taken from the tip, so its unit vector points back along the shaft, and both the
    // head's base and the shaft are measured from the tip. tail and tip must differ, since a line
    // without length has no direction. For (16, 3) to (16, 29) the direction is (0, -1), and a
    // head of length 11 has its base at y = 18.
    const QLineF l(tip, tail);
    const QLineF unit = l.unitVector();
    const QPointF dir(unit.dx(), unit.dy());  // from tip towards tail
    const QPointF normal(-dir.y(), dir.x());
    const QPointF base = tip + dir * headLength;
    QPen sp(color, shaft);
    sp.setCapStyle(Qt::FlatCap);
    p.setPen(sp);
    // The shaft starts half a pixel inside the head, so that antialiasing leaves no pale seam
    // where they meet. The flat cap makes it end exactly at tail.
    p.drawLine(base - dir * 0.5, tail);
    QPolygonF headPoly;
    headPoly << tip << base + normal * head / 2 << base - normal * head / 2;
    // A thin outline in the fill's colour rounds the head's three corners and adds half a pixel
    // all round, so the painted tip lies slightly beyond the point given.
    p.setPen(pen(color, 1));
    p.setBrush(color);
    p.drawPolygon(headPoly);
}

// An arrow that runs up to a bar: the moves to the first or last line or
// column.
void arrowToBar(QPainter& p, QPointF barFrom, QPointF barTo, QPointF tail, QPointF tip)
{
    // The caller leaves the gap between bar and tip. For the move to the top the bar is centred on
    // y = 5 and 3 wide, so it ends at 6.5, while the tip at 9 paints from 8.5: two pixels stay
    // free.
    line(p, barFrom, barTo, kInk, 3);
    arrow(p, tail, tip, kBlue, 5, 15, 9);
}

// A filled arrow head at tip pointing along the direction (dx, dy).
void arrowHead(QPainter& p, QPointF tip, QPointF direction, const QColor& color, qreal width = 10, qreal length = 7)
{
    // The direction may have any length but zero, as it is divided by its length. Here the vector
    // points towards the tip, opposite to the one in arrow, so the base is found by subtracting.
    const qreal len = std::hypot(direction.x(), direction.y());
    const QPointF dir(direction.x() / len, direction.y() / len);
    const QPointF normal(-dir.y(), dir.x());
    const QPointF base = tip - dir * length;
    p.setPen(pen(color, 1));
    p.setBrush(color);
    p.drawPolygon(QPolygonF() << tip << base + normal * width / 2 << base - normal * width / 2);
}

void folder(QPainter& p, QRectF r, const QColor& fill = kYellow)
{
    // The tab takes 22 percent of the height, and the front of the folder starts below it. With a
    // height of 22 that is 4.84 pixels. The closing edge runs up the left side from the bottom to
    // the start point.
    const qreal tab = r.height() * 0.22;
    QPainterPath path;
    path.moveTo(r.left(), r.top() + tab);
    path.lineTo(r.left(), r.top() + 1);
    path.lineTo(r.left() + r.width() * 0.35, r.top() + 1);
    path.lineTo(r.left() + r.width() * 0.45, r.top() + tab);
    path.lineTo(r.right(), r.top() + tab);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    fillOutlined(p, path, fill);
    line(p, {r.left() + 1, r.top() + tab + 3}, {r.right() - 1, r.top() + tab + 3}, kYellowLight, 2);
}

void openFolder(QPainter& p, QRectF r)
{
    // The back is left open at its lower right: filling closes a path by itself, but the outline
    // omits that closing diagonal. The front flap is drawn afterwards, covers the place where the
    // line is missing and leans one pixel beyond the right of r, so r needs room there for that
    // and the outline.
    const qreal tab = r.height() * 0.22;
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + 1);
    back.lineTo(r.left() + r.width() * 0.35, r.top() + 1);
    back.lineTo(r.left() + r.width() * 0.45, r.top() + tab);
    back.lineTo(r.right() - 3, r.top() + tab);
    back.lineTo(r.right() - 3, r.top() + r.height() * 0.4);
    fillOutlined(p, back, kYellow);
    polygon(p, {{r.left(), r.bottom()}, {r.left() + 4, r.top() + r.height() * 0.42},
                   {r.right() + 1, r.top() + r.height() * 0.42}, {r.right() - 3, r.bottom()}},
        kYellowLight);
}

void magnifier(QPainter& p, QPointF c, qreal r, const QColor& lens = kBlueLight, const QColor& handle = kInk)
{
    // On the 45 degree diagonal the ring passes at about 0.707 r along both axes, so 0.72 r starts
    // the handle just outside it. The handle comes first and the ring hides its round end. The
    // whole reaches about 1.95 r right of and below the centre: centre 13 and radius 8.5 end near
    // 29.5.
    const qreal d = r * 0.72;
    line(p, {c.x() + d, c.y() + d}, {c.x() + d + r * 0.95, c.y() + d + r * 0.95}, handle, r * 0.55);
    // The ring never gets thinner than 2 pixels: a radius of 6 would give 1.68 and is raised to 2,
    // a radius of 8.5 gives 2.38. The explicit template argument is needed because an int and a
    // qreal are compared.
    p.setPen(pen(kInk, std::max<qreal>(2, r * 0.28)));
    p.setBrush(lens);
    p.drawEllipse(c, r, r);
}

void floppy(QPainter& p, QRectF r, const QColor& body = kBlue)
{
    // Most parts are shares of r, so the disk can be drawn at several sizes, but the offsets of 1
    // and 3 pixels from the top stay fixed. The shutter starts one pixel down to leave the inner
    // half of the body's outline visible.
    const qreal cut = r.width() * 0.18;
    polygon(p, {r.topLeft(), {r.right() - cut, r.top()}, {r.right(), r.top() + cut}, r.bottomRight(), r.bottomLeft()},
        body);
    // shutter and label
    p.setPen(Qt::NoPen);
    p.setBrush(kGreyLight);
    p.drawRect(QRectF(r.left() + r.width() * 0.28, r.top() + 1, r.width() * 0.42, r.height() * 0.3));
    p.setBrush(kInk);
    p.drawRect(QRectF(r.left() + r.width() * 0.52, r.top() + 3, r.width() * 0.1, r.height() * 0.18));
    p.setPen(pen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.52, r.width() * 0.6, r.height() * 0.42));
    line(p, {r.left() + r.width() * 0.3, r.top() + r.height() * 0.68},
        {r.left() + r.width() * 0.7, r.top() + r.height() * 0.68}, kGrey, 1.5);
}

void pencil(QPainter& p, QPointF tip, qreal length, const QColor& body = kOrange)
{
    // Drawn pointing to the lower left at 45 degrees.
    p.save();
    // Moving first and turning second keeps the tip at the point given. The turn makes the local x
    // axis run to the upper right, so the pencil lies along positive x: tip (14, 30) and length 20
    // end near (28.1, 15.9). The length must exceed 5, the part taken by the sharpened end. save
    // and restore keep this coordinate system from the rest of the icon.
    p.translate(tip);
    p.rotate(-45);
    polygon(p, {{0, 0}, {5, -3}, {length, -3}, {length, 3}, {5, 3}}, body, 1.5);
    polygon(p, {{0, 0}, {5, -3}, {5, 3}}, kYellowLight, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(2, -1.2) << QPointF(2, 1.2));
    p.restore();
}

void printer(QPainter& p)
{
    // paper going in, body, paper coming out
    polygon(p, {{9, 3}, {23, 3}, {23, 12}, {9, 12}}, kPaper);
    // The order gives the depth: the body covers the lower edge of the sheet going in, which
    // reaches y = 12 while the body starts at 11, and the sheet coming out is then laid over the
    // body from y = 18.
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 11, 26, 12), 2.5, 2.5);
    fillOutlined(p, body, kGreyLight);
    polygon(p, {{8, 18}, {24, 18}, {24, 29}, {8, 29}}, kPaper);
    textLines(p, 11, 22, 10, 2, 3.5, kGrey, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(25, 14.5), 1.3, 1.3);
}

void gear(QPainter& p, QPointF c, qreal outer, qreal inner, int teeth, const QColor& fill = kGrey)
{
    // Walks round the centre with four points per tooth, two on the outer radius and two on the
    // inner one. The offset of half a step centres the first tooth on three o'clock: 8 teeth give
    // 32 steps of 11.25 degrees, with outer points at -5.6 and 5.6 degrees and inner ones at 16.9
    // and 28.1.
    QPainterPath path;
    const int n = teeth * 4;
    for (int i = 0; i < n; ++i) {
        const qreal a = 2 * M_PI * (i - 0.5) / n;
        const qreal r = (i % 4 < 2) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    const qreal hole = inner * 0.42;
    // A second subpath inside the first: under the odd-even rule a point in the hole is enclosed
    // twice and stays unfilled, so whatever lies behind the gear shows through, while the hole
    // still gets its outline.
    path.addEllipse(c, hole, hole);
    path.setFillRule(Qt::OddEvenFill);
    fillOutlined(p, path, fill);
}

// A circle-arc arrow around c: from angle start sweeping span degrees
// (Qt's angles: counter-clockwise from three o'clock), head at the end.
void arcArrow(QPainter& p, QPointF c, qreal r, qreal start, qreal span, const QColor& color, qreal width = 3.5)
{
    QPainterPath path;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // The stroke stops 22 degrees short, and the head covers the rest. Its flat end then lies
    // inside the head, where the head is already wider than the stroke. The span must be more than
    // 22 degrees in either direction, or the shortened arc would turn the wrong way.
    const qreal shortened = span > 0 ? span - 22 : span + 22;
    // Without this move arcTo would first draw a straight line from the path's start at (0, 0) to
    // the beginning of the arc.
    path.arcMoveTo(box, start);
    path.arcTo(box, start, shortened);
    stroke(p, path, color, width, Qt::FlatCap);
    // The sine is subtracted below because these angles run counter-clockwise while y grows
    // downwards. A start of 100 and a span of -300 end at -200 degrees, the same as 160, so with
    // centre (16, 16) and radius 10 the tip is near (6.6, 12.6).
    const qreal end = qDegreesToRadians(start + span);
    const QPointF tip(c.x() + r * std::cos(end), c.y() - r * std::sin(end));
    // The tangent in screen coordinates for the sweep direction.
    const qreal sign = span > 0 ? 1 : -1;
    // The head points along the chord from 11 degrees before the end to the end, not along the
    // tangent at the tip. That turns it slightly into the curve, so its long base sits better on
    // the arc.
    const qreal mid = qDegreesToRadians(start + span - sign * 11);
    const QPointF from(c.x() + r * std::cos(mid), c.y() - r * std::sin(mid));
    arrowHead(p, tip, tip - from, color, width * 3, width * 2.4);
}

void flag(QPainter& p, const QColor& cloth, const QColor& textColor, const QString& number)
{
    line(p, {7, 4}, {7, 29}, kInk, 2.5);
    QPainterPath path;
    // The cloth starts beside the pole and has a notch at (23, 11). The number is centred on
    // (15.5, 11), halfway between the cloth's left edge at 8 and the notch; an empty number leaves
    // the cloth blank.
    path.moveTo(8, 4);
    path.lineTo(27, 4);
    path.lineTo(23, 11);
    path.lineTo(27, 18);
    path.lineTo(8, 18);
    path.closeSubpath();
    fillOutlined(p, path, cloth);
    if (!number.isEmpty())
        glyphs(p, number, {15.5, 11}, 11, textColor);
}

void pane(QPainter& p, QRectF r, const QColor& bar)
{
    polygon(p, {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}, kPaper, 1.5);
    // At most five rows, fewer in a low pane: a row closer than 2 pixels to the bottom is left
    // out. A pane from 3 to 21 gets rows at 7, 11, 15 and 19, one down to 25 also gets 23. The
    // third row carries the colour, so a pane must be at least 14 high to show it.
    for (int i = 0; i < 5; ++i) {
        const qreal y = r.top() + 4 + i * 4;
        if (y > r.bottom() - 2)
            break;
        line(p, {r.left() + 2.5, y}, {r.right() - 2.5, y}, i == 2 ? bar : kGreyLight, 2);
    }
}

void overwrite(QPainter& p, bool toLeft, bool next)
{
    // The shorter panes make room below for the second arrow. The arrow across lies at half the
    // pane's height in both cases: (3 + 21) / 2 = 12 and (3 + 25) / 2 = 14. Green marks the side
    // copied from and red the side that is replaced, and the arrow runs from green to red.
    const qreal bottom = next ? 21 : 25;
    pane(p, QRectF(2, 3, 11, bottom - 3), toLeft ? kRed : kGreen);
    pane(p, QRectF(19, 3, 11, bottom - 3), toLeft ? kGreen : kRed);
    const qreal y = next ? 12 : 14;
    if (toLeft)
        arrow(p, {25, y}, {6, y}, kOrange, 4, 11, 7);
    else
        arrow(p, {7, y}, {26, y}, kOrange, 4, 11, 7);
    // "and on to the next difference"
    if (next)
        arrow(p, {16, 22}, {16, 31}, kBlue, 3.5, 11, 6);
}

// A rounded option switch: filled when on, pale when off.
void optionSwitch(QPainter& p, QSize size, const QString& text, bool on)
{
    // The inset of 1.5 with a pen of 2 leaves half a pixel free around the box. size must be the
    // size of the image too, as the box and the text are placed by it. The text may take the width
    // less 12, so 52 of 64 pixels, and is squeezed beyond that.
    QPainterPath box;
    box.addRoundedRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), 6, 6);
    p.setPen(pen(on ? kInk : kGrey, 2));
    p.setBrush(on ? kBlue : kGreyLight);
    p.drawPath(box);
    glyphs(p, text, {size.width() / 2.0, size.height() / 2.0}, 20, on ? kPaper : kGrey, QStringLiteral("DejaVu Sans"),
        size.width() - 12);
}

// A tool launcher: a coloured tile with a white magnifier.
void toolTile(QPainter& p, const QColor& color, bool withLines)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    fillOutlined(p, tile, color);
    if (withLines)
        textLines(p, 7, 8, 14, 3, 4, kPaper, 2);
    // With text rows the lens moves right and down to leave them visible at the upper left. It is
    // filled with the tile's own colour, which blanks out the parts of the rows behind it.
    const QPointF c(withLines ? 17 : 14, withLines ? 18 : 14);
    line(p, c + QPointF(4.5, 4.5), c + QPointF(10, 10), kPaper, 3.5);
    p.setPen(pen(kPaper, 2.5));
    p.setBrush(color);
    p.drawEllipse(c, 6, 6);
}

// A round plate with the ink outline.
void disc(QPainter& p, const QColor& fill)
{
    p.setPen(pen(kInk, 2));
    p.setBrush(fill);
    p.drawEllipse(QPointF(16, 16), 13, 13);
}

// The undo arrow, mirrored for redo.
void turnArrow(QPainter& p, bool back)
{
    p.save();
    // Mirrors across the icon's middle: x becomes 32 - x, so the tip at 3 lands at 29. This fits
    // only an icon 32 wide. The scale is added last and thus acts first; the shift then brings the
    // negative x values back into the image.
    if (!back) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath path;
    path.moveTo(26, 26);
    path.cubicTo(29, 15, 22, 10, 12, 11);
    stroke(p, path, kBlue, 4.5);
    // The head's base lies at x = 13, one pixel behind the end of the curve at 12, so the head
    // hides the curve's round cap.
    arrowHead(p, {3, 11}, {-1, 0}, kBlue, 13, 10);
    p.restore();
}

// Two chain links on the diagonal; apart, they are drawn broken.
void chain(QPainter& p, bool linked)
{
    p.save();
    p.translate(16, 16);
    p.rotate(-45);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(linked ? kBlue : kGrey, 3.5));
    // In the turned system the links lie along x. Linked, they run from -14 to 2 and from -2 to 14
    // and overlap by 4; apart, they are shortened to 13 and leave a gap of 6 around the centre.
    if (linked) {
        p.drawRoundedRect(QRectF(-14, -5, 16, 10), 5, 5);
        p.drawRoundedRect(QRectF(-2, -5, 16, 10), 5, 5);
    } else {
        p.drawRoundedRect(QRectF(-16, -5, 13, 10), 5, 5);
        p.drawRoundedRect(QRectF(3, -5, 13, 10), 5, 5);
    }
    p.restore();
    if (!linked) {
        // Drawn after restore, in plain icon coordinates. The four ticks sit on both sides of the
        // gap and point away from it; the last two are the first two turned by 180 degrees about
        // (16, 16), so (13, 9) becomes (19, 23). Moving one means moving its partner.
        line(p, {13, 9}, {11, 5}, kRed, 2);
        line(p, {9, 13}, {5, 11}, kRed, 2);
        line(p, {19, 23}, {21, 27}, kRed, 2);
        line(p, {23, 19}, {27, 21}, kRed, 2);
    }
}

// One output file: main makes a transparent image of this size, lets draw paint on it and saves it
// under name in the output folder. draw gets a fresh painter with antialiasing on, so no pen,
// brush or transform carries over from the icon before.
struct Icon {
    QString name;
    QSize size;
    std::function<void(QPainter&)> draw;
};

// Builds the whole list before anything is painted. The drawing functions run after this function
// has returned, so they must not refer to its local variables; those that need a value capture a
// copy. The order of the entries is the order of writing, and a repeated name would overwrite the
// earlier picture.
std::vector<Icon> icons()
{
    std::vector<Icon> list;
    auto add = [&](const QString& name, std::function<void(QPainter&)> draw, QSize size = QSize(32, 32)) {
        list.push_back({name, size, std::move(draw)});
    };

    // Documents and files
    add("document-new-4.png", [](QPainter& p) {
        document(p, 3);
        badge(p, kGreen, Sign::Plus);
    });
    // The sheet comes first, so that the folder covers its lower part and it seems to stick out of
    // it.
    add("document-open-5.png", [](QPainter& p) {
        page(p, QRectF(10, 3, 16, 18));
        textLines(p, 13, 11, 8, 2);
        openFolder(p, QRectF(2, 8, 27, 21));
    });
    add("document-close.png", [](QPainter& p) {
        document(p, 3);
        badge(p, kRed, Sign::Cross);
    });
    add("document-save-3.png", [](QPainter& p) { floppy(p, QRectF(4, 4, 24, 24)); });
    add("document-save-4.png", [](QPainter& p) {
        floppy(p, QRectF(2, 2, 20, 20), kTeal);
        floppy(p, QRectF(10, 10, 20, 20));
    });
    add("document-save-as-3.png", [](QPainter& p) {
        floppy(p, QRectF(2, 4, 22, 22));
        pencil(p, {14, 30}, 20);
    });
    add("fileinfo.png", [](QPainter& p) {
        document(p, 3);
        badge(p, kBlue, Sign::Info);
    });
    add("pdf.png", [](QPainter& p) {
        page(p, QRectF(6, 3, 20, 26));
        textLines(p, 10, 11, 12, 1);
        polygon(p, {{3, 15}, {29, 15}, {29, 25}, {3, 25}}, kRed, 1.5);
        glyphs(p, "PDF", {16, 20}, 9, kPaper);
    });
    add("readonly.png", [](QPainter& p) {
        document(p, 3);
        // a small padlock in the corner
        p.setPen(pen(kInk, 2));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, so 180 * 16 is the upper half of the ellipse.
        // It ends at half the rectangle's height, y = 19.5, where the two straight legs continue.
        // The body starts at y = 20 and is drawn later, over the ends of the legs.
        p.drawArc(QRectF(19, 15, 8, 9), 0, 180 * 16);
        line(p, {19, 19.5}, {19, 21}, kInk, 2);
        line(p, {27, 19.5}, {27, 21}, kInk, 2);
        QPainterPath body;
        body.addRoundedRect(QRectF(16.5, 20, 13, 10), 1.5, 1.5);
        fillOutlined(p, body, kYellow, 1.5);
    });
    add("languange.png", [](QPainter& p) {
        page(p, QRectF(6, 3, 20, 26));
        line(p, {10, 12}, {16, 12}, kBlue);
        line(p, {13, 16}, {21, 16}, kGreen);
        line(p, {13, 20}, {19, 20}, kOrange);
        line(p, {10, 24}, {14, 24}, kBlue);
        line(p, {17, 12}, {21, 12}, kPurple);
    });
    add("snippets.png", [](QPainter& p) {
        QPainterPath note;
        note.moveTo(4, 4);
        note.lineTo(24, 4);
        note.lineTo(24, 17);
        note.lineTo(17, 24);
        note.lineTo(4, 24);
        note.closeSubpath();
        fillOutlined(p, note, kYellowLight);
        polygon(p, {{24, 17}, {17, 17}, {17, 24}}, kYellow);
        textLines(p, 8, 10, 12, 2, 4, kBrown);
        arrow(p, {18, 22}, {28, 30}, kGreen, 3.5, 9, 6);
    });
    // Three sheets from back to front, each 5 to the right and 3 up from the one before. The
    // smaller fold suits their narrower width, and the bar comes last to cross all three.
    add("group_stroke.png", [](QPainter& p) {
        page(p, QRectF(3, 8, 16, 21), kPaper, 5);
        page(p, QRectF(8, 5, 16, 21), kPaper, 5);
        page(p, QRectF(13, 2, 16, 21), kPaper, 5);
        textLines(p, 16, 10, 9, 3);
        polygon(p, {{2, 17}, {30, 17}, {30, 21}, {2, 21}}, kBlue, 1.5);
    });
    // Rows at the same height belong together in the two panes: red on the left faces green on the
    // right at y = 14, the grey rows at 19 match, and the green row at 24 has no partner on the
    // left.
    add("edit_diff.png", [](QPainter& p) {
        polygon(p, {{2, 4}, {14, 4}, {14, 28}, {2, 28}}, kPaper);
        polygon(p, {{18, 4}, {30, 4}, {30, 28}, {18, 28}}, kPaper);
        textLines(p, 5, 9, 6, 1);
        textLines(p, 21, 9, 6, 1);
        line(p, {5, 14}, {11, 14}, kRed, 2.5);
        line(p, {21, 14}, {27, 14}, kGreen, 2.5);
        line(p, {5, 19}, {10, 19}, kGrey);
        line(p, {21, 19}, {26, 19}, kGrey);
        line(p, {21, 24}, {27, 24}, kGreen, 2.5);
    });
    add("email.png", [](QPainter& p) {
        polygon(p, {{3, 8}, {29, 8}, {29, 25}, {3, 25}}, kPaper);
        p.setPen(pen(kInk, 2));
        p.setBrush(kShade);
        p.drawPolygon(QPolygonF() << QPointF(3, 8) << QPointF(16, 18) << QPointF(29, 8));
        line(p, {3, 25}, {12, 16}, kGrey, 1.5);
        line(p, {29, 25}, {20, 16}, kGrey, 1.5);
    });
    add("exit.png", [](QPainter& p) {
        polygon(p, {{4, 3}, {18, 3}, {18, 29}, {4, 29}}, kGreyLight);
        polygon(p, {{4, 3}, {13, 6}, {13, 31}, {4, 29}}, kBrown);
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(11, 17), 1.3, 1.3);
        arrow(p, {15, 16}, {30, 16}, kRed, 4, 11, 7);
    });

    // Printing
    add("document-print-3.png", [](QPainter& p) { printer(p); });
    add("document-print-preview-3.png", [](QPainter& p) {
        page(p, QRectF(4, 3, 20, 26));
        textLines(p, 8, 11, 12, 4);
        magnifier(p, {19, 18}, 6.5);
    });
    add("document-print-property.png", [](QPainter& p) {
        printer(p);
        gear(p, {24, 24}, 7, 5, 6, kOrange);
    });

    // Editing
    add("edit-copy-4.png", [](QPainter& p) {
        page(p, QRectF(4, 3, 16, 20), kPaper, 5);
        textLines(p, 7, 10, 8, 2);
        page(p, QRectF(12, 9, 16, 20), kPaper, 5);
        textLines(p, 15, 16, 9, 3);
    });
    // The blades and finger rings are mirror images about x = 16, so an x on one side is 32 minus
    // the x on the other. A change to one blade needs the same change to the other. The pivot is
    // drawn last, over the crossing.
    add("edit-cut-4.png", [](QPainter& p) {
        polygon(p, {{19, 3}, {21, 4}, {13.5, 20}, {11, 18.5}}, kGreyLight, 1.5);
        polygon(p, {{13, 3}, {11, 4}, {18.5, 20}, {21, 18.5}}, kGreyLight, 1.5);
        p.setPen(pen(kRed, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 24), 4.5, 4.5);
        p.drawEllipse(QPointF(22, 24), 4.5, 4.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(16, 13.5), 1.4, 1.4);
    });
    add("edit-paste-4.png", [](QPainter& p) {
        QPainterPath board;
        board.addRoundedRect(QRectF(5, 5, 22, 25), 2.5, 2.5);
        fillOutlined(p, board, kBrown);
        polygon(p, {{9, 9}, {23, 9}, {23, 27}, {9, 27}}, kPaper, 1.5);
        textLines(p, 12, 15, 8, 3);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(11, 2, 10, 6), 2, 2);
        fillOutlined(p, clip, kGrey);
    });
    add("edit-undo-4.png", [](QPainter& p) { turnArrow(p, true); });
    add("edit-redo-4.png", [](QPainter& p) { turnArrow(p, false); });
    add("edit-select-all-2.png", [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlueLight);
        p.drawRect(QRectF(4, 4, 24, 24));
        QPen dash(kBlue, 2);
        // The pattern counts in pen widths: at width 2 it means 4 pixels on and 3 off, before the
        // pen's caps lengthen the dashes. The pale area was filled without a pen, so that no solid
        // edge shows in the gaps.
        dash.setDashPattern({2, 1.5});
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 4, 24, 24));
        textLines(p, 8, 10, 16, 4, 4, kInk);
    });
    add("lock.png", [](QPainter& p) {
        p.setPen(pen(kInk, 3));
        p.setBrush(Qt::NoBrush);
        // The shackle is built like the one in the small padlock: the half ellipse ends at y = 3 +
        // 16 / 2 = 11, the legs go on to 15, and the body from 14 covers their ends.
        p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
        line(p, {9, 11}, {9, 15}, kInk, 3);
        line(p, {23, 11}, {23, 15}, kInk, 3);
        QPainterPath body;
        body.addRoundedRect(QRectF(5, 14, 22, 15), 2.5, 2.5);
        fillOutlined(p, body, kYellow);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(16, 20), 2.2, 2.2);
        p.drawRect(QRectF(15, 20, 2, 5));
    });
    add("layoutedit.png", [](QPainter& p) {
        polygon(p, {{3, 5}, {29, 5}, {29, 27}, {3, 27}}, kPaper);
        polygon(p, {{3, 5}, {29, 5}, {29, 10}, {3, 10}}, kBlue);
        polygon(p, {{21, 10}, {29, 10}, {29, 27}, {21, 27}}, kShade);
        textLines(p, 6, 14, 12, 4);
        for (int i = 0; i < 6; ++i)
            line(p, {23, 13.0 + i * 2.3}, {23 + (i % 2 ? 3 : 4.5), 13.0 + i * 2.3}, kGrey, 1);
    });

    // Finding
    add("edit-find-5.png", [](QPainter& p) { magnifier(p, {13, 13}, 8.5); });
    add("edit-replace-4.png", [](QPainter& p) {
        glyphs(p, "a", {8, 9}, 16, kGrey);
        glyphs(p, "b", {24, 23}, 16, kBlue);
        QPainterPath path;
        path.moveTo(6, 17);
        path.cubicTo(6, 26, 10, 26, 14, 25);
        stroke(p, path, kOrange, 3, Qt::FlatCap);
        arrowHead(p, {19, 24.5}, {1, -0.1}, kOrange, 9, 6);
    });
    add("swap.png", [](QPainter& p) {
        arrow(p, {10, 4}, {10, 29}, kBlue, 4, 12, 8);
        arrow(p, {22, 28}, {22, 3}, kGreen, 4, 12, 8);
    });
    add("grep.png", [](QPainter& p) {
        polygon(p, {{3, 5}, {29, 5}, {19, 17}, {19, 27}, {13, 30}, {13, 17}}, kBlue);
    });
    // The same funnel outline as in the entry before, in a pale fill and with a cross. The points
    // are repeated, so the two shapes have to be changed together.
    add("ungrep.png", [](QPainter& p) {
        polygon(p, {{3, 5}, {29, 5}, {19, 17}, {19, 27}, {13, 30}, {13, 17}}, kGreyLight);
        badge(p, kRed, Sign::Cross, {23, 23}, 8);
    });
    add("allgrep.png", [](QPainter& p) {
        folder(p, QRectF(2, 4, 24, 19));
        magnifier(p, {19, 19}, 6);
    });
    add("backups.png", [](QPainter& p) {
        polygon(p, {{4, 11}, {24, 11}, {24, 27}, {4, 27}}, kBrown);
        polygon(p, {{2, 6}, {26, 6}, {26, 11}, {2, 11}}, kYellowLight);
        line(p, {10, 16}, {18, 16}, kInk, 2);
        magnifier(p, {20, 19}, 6);
    });
    add("backup_wizard.png", [](QPainter& p) {
        p.setPen(pen(kInk, 2));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(17, 17), 10, 10);
        line(p, {17, 17}, {17, 10}, kInk, 2.5);
        line(p, {17, 17}, {22, 19}, kInk, 2.5);
        arcArrow(p, {17, 17}, 13, 80, 120, kGreen, 3);
    });
    add("Autogrep.png", [](QPainter& p) {
        magnifier(p, {13, 13}, 9);
        polygon(p, {{14, 5}, {8, 14}, {12.5, 14}, {11, 21}, {18, 11}, {13.5, 11}}, kYellow, 1.2);
    });
    // This name and the next differ only in case. Where the file system ignores case, the second
    // write replaces the first, which does no harm while both draw the same picture.
    add("slenwick.png", [](QPainter& p) { toolTile(p, kPurple, false); });
    add("Slenwick.png", [](QPainter& p) { toolTile(p, kPurple, false); });
    add("pelquor.png", [](QPainter& p) { toolTile(p, kTeal, true); });
    add("Pelquor.png", [](QPainter& p) { toolTile(p, kTeal, true); });
    add("search_field.png", [](QPainter& p) {
        QPainterPath field;
        field.addRoundedRect(QRectF(2, 8, 28, 16), 3, 3);
        fillOutlined(p, field, kPaper);
        line(p, {8, 12}, {8, 20}, kBlue, 2);
        line(p, {20, 13}, {25, 19}, kRed, 2.5);
        line(p, {25, 13}, {20, 19}, kRed, 2.5);
    });

    // Search option switches (drawn at twice the size of their buttons)
    add("AaOn.png", [](QPainter& p) { optionSwitch(p, QSize(48, 32), "Aa", true); }, QSize(48, 32));
    add("AaOff.png", [](QPainter& p) { optionSwitch(p, QSize(48, 32), "Aa", false); }, QSize(48, 32));
    add("WordOn.png", [](QPainter& p) { optionSwitch(p, QSize(64, 32), "Word", true); }, QSize(64, 32));
    add("WordOff.png", [](QPainter& p) { optionSwitch(p, QSize(64, 32), "Word", false); }, QSize(64, 32));
    add("[A-Z]On.png", [](QPainter& p) { optionSwitch(p, QSize(60, 32), "[A-Z]", true); }, QSize(60, 32));
    add("[A-Z]Off.png", [](QPainter& p) { optionSwitch(p, QSize(60, 32), "[A-Z]", false); }, QSize(60, 32));

    // Moving
    add("go-top-4.png", [](QPainter& p) { arrowToBar(p, {5, 5}, {27, 5}, {16, 29}, {16, 9}); });
    add("go-bottom-4.png", [](QPainter& p) { arrowToBar(p, {5, 27}, {27, 27}, {16, 3}, {16, 23}); });
    add("go-first-3.png", [](QPainter& p) { arrowToBar(p, {5, 5}, {5, 27}, {29, 16}, {9, 16}); });
    add("go-last-3.png", [](QPainter& p) { arrowToBar(p, {27, 5}, {27, 27}, {3, 16}, {23, 16}); });
    // The curve ends at (25, 16) heading almost straight down, and the head from (25, 24) with
    // length 9 has its base at y = 15, so the join is hidden.
    add("go-jump-3.png", [](QPainter& p) {
        textLines(p, 4, 27, 24, 1, 4, kGrey, 2.5);
        QPainterPath path;
        path.moveTo(6, 22);
        path.cubicTo(7, 4, 24, 2, 25, 16);
        stroke(p, path, kBlue, 3.5);
        arrowHead(p, {25, 24}, {0, 1}, kBlue, 12, 9);
    });
    add("go-down-5.png", [](QPainter& p) { arrow(p, {16, 3}, {16, 29}, kBlue, 6, 18, 11); });
    add("go-up-5.png", [](QPainter& p) { arrow(p, {16, 29}, {16, 3}, kBlue, 6, 18, 11); });
    add("go-down-4.png", [](QPainter& p) { arrow(p, {16, 3}, {16, 29}, kGreen, 5, 16, 10); });
    add("go-up-4.png", [](QPainter& p) { arrow(p, {16, 29}, {16, 3}, kGreen, 5, 16, 10); });
    add("next.png", [](QPainter& p) {
        disc(p, kBlue);
        arrow(p, {8, 16}, {24, 16}, kPaper, 4, 12, 7);
    });
    add("previous.png", [](QPainter& p) {
        disc(p, kBlue);
        arrow(p, {24, 16}, {8, 16}, kPaper, 4, 12, 7);
    });
    add("editup.png", [](QPainter& p) { polygon(p, {{16, 7}, {28, 24}, {4, 24}}, kBlue); });
    add("editdown.png", [](QPainter& p) { polygon(p, {{4, 8}, {28, 8}, {16, 25}}, kBlue); });
    add("branch_open-on.png", [](QPainter& p) {
        p.setPen(pen(kInk, 3.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF() << QPointF(8, 12) << QPointF(16, 20) << QPointF(24, 12));
    });

    // Bookmarks: the plain flag marks, the coloured flag jumps to a set mark
    add("flag.png", [](QPainter& p) {
        flag(p, kGreyLight, kInk, QString());
        badge(p, kRed, Sign::Cross, {23, 23}, 7.5);
    });
    // Two pictures per number, such as flag1.png with white cloth and flag1y.png with orange. The
    // number is captured by value, because the loop's string is gone by the time the picture is
    // drawn.
    for (int i = 1; i <= 5; ++i) {
        const QString number = QString::number(i);
        add("flag" + number + ".png", [number](QPainter& p) { flag(p, kPaper, kInk, number); });
        add("flag" + number + "y.png", [number](QPainter& p) { flag(p, kOrange, kPaper, number); });
    }

    // Settings and tools
    add("option.png", [](QPainter& p) { gear(p, {16, 16}, 13, 9.5, 8); });
    add("setting_tools.png", [](QPainter& p) {
        gear(p, {12, 12}, 10, 7, 7);
        pencil(p, {10, 30}, 24);
    });
    add("fontSelect.png", [](QPainter& p) {
        glyphs(p, "A", {16, 13}, 26, kInk, QStringLiteral("DejaVu Serif"));
        line(p, {4, 28}, {28, 28}, kBlue, 3.5);
    });
    add("color.png", [](QPainter& p) {
        QPainterPath palette;
        palette.addEllipse(QRectF(2, 5, 28, 22));
        // The second ellipse is the thumb hole, left transparent by the odd-even rule. The dots
        // are placed clear of it, and their colours and places are parallel arrays whose length
        // the loop's bound repeats.
        palette.addEllipse(QPointF(20, 21), 2.5, 2.5);
        palette.setFillRule(Qt::OddEvenFill);
        fillOutlined(p, palette, kYellowLight);
        const QColor dots[] = {kRed, kBlue, kGreen, kPurple};
        const QPointF places[] = {{9, 12}, {16, 10}, {23, 12}, {9, 19}};
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(dots[i]);
            p.drawEllipse(places[i], 3, 3);
        }
    });
    add("delete.png", [](QPainter& p) {
        line(p, {7, 7}, {25, 25}, kRed, 5);
        line(p, {25, 7}, {7, 25}, kRed, 5);
    });
    add("plus.png", [](QPainter& p) {
        line(p, {16, 5}, {16, 27}, kGreen, 5);
        line(p, {5, 16}, {27, 16}, kGreen, 5);
    });
    add("folder.png", [](QPainter& p) { folder(p, QRectF(3, 5, 26, 22)); });
    add("folder_explorer.png", [](QPainter& p) {
        folder(p, QRectF(3, 5, 26, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(10 + i * 6, 19), 2, 2);
    });
    add("toggle_expand.png", [](QPainter& p) {
        polygon(p, {{5, 5}, {27, 5}, {27, 27}, {5, 27}}, kPaper);
        line(p, {10, 16}, {22, 16}, kBlue, 3.5);
        line(p, {16, 10}, {16, 22}, kBlue, 3.5);
    });
    add("toggle.png", [](QPainter& p) {
        polygon(p, {{5, 5}, {27, 5}, {27, 27}, {5, 27}}, kPaper);
        line(p, {10, 16}, {22, 16}, kBlue, 3.5);
    });
    add("token_quantifier.png", [](QPainter& p) { arcArrow(p, {16, 16}, 10, 100, -300, kBlue, 4); });
    // Two arcs of 150 degrees, half a turn apart: one runs clockwise from 120 to -30 degrees, the
    // other from 300 to 150. That leaves 30 degrees free between the end of one and the start of
    // the next.
    add("update.png", [](QPainter& p) {
        arcArrow(p, {16, 16}, 10, 120, -150, kGreen, 4);
        arcArrow(p, {16, 16}, 10, 300, -150, kGreen, 4);
    });

    // Comparing
    add("diffnext.png", [](QPainter& p) {
        pane(p, QRectF(3, 3, 14, 26), kRed);
        arrow(p, {24, 4}, {24, 28}, kBlue, 4.5, 13, 8);
    });
    add("diffprev.png", [](QPainter& p) {
        pane(p, QRectF(3, 3, 14, 26), kRed);
        arrow(p, {24, 28}, {24, 4}, kBlue, 4.5, 13, 8);
    });
    add("leftoverwrite.png", [](QPainter& p) { overwrite(p, true, false); });
    add("rightoverwrite.png", [](QPainter& p) { overwrite(p, false, false); });
    add("leftoverwriteNext.png", [](QPainter& p) { overwrite(p, true, true); });
    add("rightoverwriteNext.png", [](QPainter& p) { overwrite(p, false, true); });
    add("scroll_link.png", [](QPainter& p) { chain(p, true); });
    add("scroll_unlink.png", [](QPainter& p) { chain(p, false); });

    // Help and about
    add("question.png", [](QPainter& p) {
        disc(p, kBlue);
        glyphs(p, "?", {16, 16}, 20, kPaper);
    });
    add("help.png", [](QPainter& p) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 26, 19), 5, 5);
        QPainterPath tail;
        tail.addPolygon(QPolygonF() << QPointF(9, 21) << QPointF(8, 29) << QPointF(16, 21));
        tail.closeSubpath();
        // Uniting the two paths removes the edges inside the shape, so the outline runs round
        // bubble and tail without a line between them. The tail starts at y = 21, inside the
        // bubble that ends at 23, so that the two overlap.
        fillOutlined(p, bubble.united(tail), kYellowLight);
        glyphs(p, "?", {16, 13.5}, 15, kInk);
    });
    add("tavrin.png", [](QPainter& p) {
        QPainterPath tile;
        tile.addRoundedRect(QRectF(2, 2, 28, 28), 7, 7);
        fillOutlined(p, tile, kBlue);
        glyphs(p, "t", {12, 14}, 22, kPaper);
        line(p, {19, 11}, {25, 11}, kBlueLight, 2);
        line(p, {19, 16}, {25, 16}, kBlueLight, 2);
        line(p, {7, 25}, {25, 25}, kOrange, 3);
    });
    add("qt-logo.png", [](QPainter& p) {
        disc(p, kGreyLight);
        glyphs(p, "Qt", {16, 16.5}, 14, kInk);
    });
    return list;
}

}  // namespace

// Writes the pictures one after another and returns 0 when all are saved, 1 when the folder cannot
// be made or a picture cannot be saved, and 2 for a wrong call.
int main(int argc, char* argv[])
{
    // Needed before any text is drawn, since Qt's fonts depend on the application object. It also
    // takes the options meant for Qt, such as -platform, out of argc and argv, so the count is
    // checked after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawicons OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes missing parent folders. If the path names an ordinary file, exists() is
    // false for it as a folder, mkpath fails and the program stops here.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const Icon& icon : icons()) {
        QImage image(icon.size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so without this the places an icon leaves empty
        // would show leftovers instead of transparency.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        icon.draw(p);
        // Ends the painting before the image is read for saving; the painter object itself lives
        // until the end of the loop's body.
        p.end();
        const QString path = out.filePath(icon.name);
        // Painting uses premultiplied alpha, while PNG stores colours unmultiplied, hence the
        // conversion. A file of the same name is replaced. A failed save is reported and counted,
        // and the remaining icons are still written.
        if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    // The count is reduced to 1 because an exit status may keep only its low eight bits, where 256
    // failures would read as success.
    return failures ? 1 : 0;
}

/*
 * Works out where the line between a help window and its widget runs, then draws it in a small
 * window of its own. between() compares the two rectangles and picks one of four layouts: window
 * to the right, to the left, or above or below while leaning to either side. The constructor takes
 * the resulting rectangle and diagonal, paints the line into a pixmap of that size, masks the
 * window to it and moves it into place. A geometry that is not visible has an empty rectangle, so
 * callers check that flag before building a connector.
 */
#include "core/widgets/userassistconnector.h"

#include <QBitmap>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Cases 2 and 4: the window's edge points and the widget's edge points are
// paired in a fixed order; the closest pair (the earliest on ties) wins.
struct Pair {
    int windowPoint;
    int distance;
};

// Points lie a tenth of each width apart, counted inward from the chosen edges. With a window at x
// 100, 200 wide, and a widget at x 50, 100 wide, rightOfAnchor gives steps of 20 and 10: pair {2,
// 2} compares 140 with 130, no other pair is nearer than 10, and the result is {140, 10}.
Pair bestPair(const QRect& window, const QRect& anchor, bool rightOfAnchor)
{
    static const int pairs[10][2] = {{1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 8}, {4, 9}, {4, 10}};
    const int u = window.width() / 10;
    const int t = anchor.width() / 10;
    // -1 means that no pair has been measured yet; a real distance is never negative.
    Pair best{0, -1};
    for (const auto& p : pairs) {
        const int k = p[0];
        const int j = p[1];
        const int w = rightOfAnchor ? window.x() + k * u : window.x() + window.width() - k * u;
        const int a = rightOfAnchor ? anchor.x() + anchor.width() - j * t : anchor.x() + j * t;
        const int d = std::abs(w - a);
        if (best.distance < 0 || d < best.distance)
            best = {w, d};
    }
    return best;
}

}  // namespace

ConnectorGeometry ConnectorGeometry::between(const QRect& window, const QRect& anchor)
{
    ConnectorGeometry g;
    const int x = window.x();
    const int y = window.y();
    const int width = window.width();
    const int height = window.height();
    // The extra pixel at the left and top makes a widget that ends exactly where the window begins
    // count as touching.
    if (anchor.intersects(QRect(x - 1, y - 1, width + 1, height + 1)))
        return g;

    const int cx = width / 2 + x;
    const int cy = height / 2 + y;
    const int ax = anchor.width() / 2 + anchor.x();
    const int ay = anchor.height() / 2 + anchor.y();
    const int anchorRight = anchor.x() + anchor.width();
    const int anchorBottom = anchor.y() + anchor.height();

    int left = 0;
    int top = 0;
    int w = 0;
    int h = 0;
    // The line joins the facing edges at the height of the two centres. A window at (300, 200) of
    // 100 x 50 and a widget at (50, 100) of 80 x 20 have centre heights 225 and 110, which gives
    // the rectangle (130, 110) of 170 x 115 and a falling line.
    if (cx > ax && x > anchorRight) {  // window to the right
        left = anchorRight;
        top = cy >= ay ? ay : cy;
        w = x - left;
        h = std::abs(cy - ay);
        g.falling = cy >= ay;
    } else if (cx > ax) {  // above or below, leaning right
        const Pair best = bestPair(window, anchor, true);
        left = best.windowPoint;
        w = best.distance;
        const bool below = y > anchorBottom;
        top = below ? anchorBottom : y + height;
        h = below ? y - top : std::abs(anchor.y() - (y + height));
        g.falling = below;
    } else if (x + width < anchor.x()) {  // window to the left
        left = x + width;
        top = cy >= ay ? ay : cy;
        w = anchor.x() - left;
        h = std::abs(cy - ay);
        g.falling = cy < ay;
    } else {  // above or below, leaning left
        const Pair best = bestPair(window, anchor, false);
        left = best.windowPoint;
        w = best.distance;
        const bool below = y > anchor.y();
        top = below ? anchorBottom : y + height;
        h = below ? std::abs(y - top) : std::abs(anchor.y() - (y + height));
        g.falling = !below;
    }
    // A side of zero would make a null pixmap that cannot be painted on, so a straight line still
    // gets two pixels.
    if (w == 0)
        w = 2;
    if (h == 0)
        h = 2;
    g.visible = true;
    g.rect = QRect(left, top, w, h);
    return g;
}

UserAssistConnector::UserAssistConnector(const ConnectorGeometry& geometry, QWidget* helpWindow)
    : QWidget(helpWindow, Qt::Dialog | Qt::FramelessWindowHint)
    , m_falling(geometry.falling)
{
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);

    const int w = geometry.rect.width();
    const int h = geometry.rect.height();
    QPixmap pixmap(w, h);
    // The transparent fill also gives the pixmap the alpha channel from which mask() is made
    // below.
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setPen(Qt::white);
        if (m_falling)
            painter.drawLine(0, 0, w, h);
        else
            painter.drawLine(0, h, w, 0);
    }

    auto* label = new QLabel(this);
    label->setFixedSize(w, h);
    label->setPixmap(pixmap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);

    // Without a compositing window manager the see-through part would be
    // painted black; the mask keeps only the line on the screen.
    setMask(pixmap.mask());
    move(geometry.rect.topLeft());
}

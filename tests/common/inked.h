#pragma once

// Whether anything was drawn on a white page image.

#include <QImage>
#include <QRect>

// Some pixel of r (the whole image when r is not given) is not white.
inline bool inked(const QImage& image, const QRect& r = QRect())
{
    const QRect area = r.isNull() ? image.rect() : r;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

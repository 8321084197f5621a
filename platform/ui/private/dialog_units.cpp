/*
 * Converts dialog units to pixels with two font measures taken at construction, and turns y-upward
 * rectangles into y-downward ones.
 */
#include "platform/ui/private/dialog_units.h"

#include <QFontMetrics>
#include <cmath>

DialogUnits::DialogUnits(const QFontMetrics& metrics)
    : characterWidth_(metrics.averageCharWidth() > 0 ? metrics.averageCharWidth()
                                                     : metrics.horizontalAdvance(QLatin1Char('x'))),
      characterHeight_(metrics.height()) {}

int DialogUnits::toPixelsX(int units) const {
    return static_cast<int>(std::lround(units * characterWidth_ / 4.0));
}

int DialogUnits::toPixelsY(int units) const {
    return static_cast<int>(std::lround(units * characterHeight_ / 8.0));
}

QRect DialogUnits::toWindowRect(const IDialogRectangle& place, int windowHeight) const {
    // With a character width of 7, x 2 and width 1 give edges 4 and 5 (3.5 and 5.25 rounded), so 1
    // pixel; the width converted alone would give 2.
    const int left = toPixelsX(place.x);
    const int right = toPixelsX(place.x + place.width);
    const int bottom = windowHeight - toPixelsY(place.y);
    const int top = windowHeight - toPixelsY(place.y + place.height);
    return QRect(left, top, right - left, bottom - top);
}

#pragma once

#include <QRect>

#include "platform/ui/resource_tables.h"

class QFontMetrics;

// Dialog units of one font: horizontally a quarter of its average character width,
// vertically an eighth of its character height. Edges are converted one by one, so that
// controls that touch in dialog units touch in pixels too.
class DialogUnits {
  public:
    explicit DialogUnits(const QFontMetrics& metrics);

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;

    // `place` (lower-left corner, y upward) inside a window `windowHeight` pixels high, in
    // the window's own coordinates (top-left corner, y downward).
    QRect toWindowRect(const IDialogRectangle& place, int windowHeight) const;

  private:
    int characterWidth_;
    int characterHeight_;
};

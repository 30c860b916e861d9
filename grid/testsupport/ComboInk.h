// How much of a closed flat combo's text is really drawn: the span of dark pixels left of its
// button. The tests that check a pick list shows its chosen item whole compare it with the text.
#pragma once

#include "grid/ZebCombo.h"

#include <QImage>
#include <QString>

#include <algorithm>

namespace zebtest {

inline int ComboTextInk(zebgrid::TZebCustomCombo& combo)
{
    const QImage picture = combo.grab().toImage();
    int left = picture.width(), right = -1;
    for (int x = 0; x < picture.width() - combo.ButtonWidth(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

// The least ink a whole text leaves: its advance less the side bearings of its first and last letters.
inline int WholeTextInk(const QWidget& widget, const QString& text)
{
    return widget.fontMetrics().horizontalAdvance(text) - 4;
}

}  // namespace zebtest

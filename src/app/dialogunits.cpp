/*
 * Measures a font once, then scales template units, adding half the divisor so that division
 * rounds.
 */
#include "dialogunits.h"

#include <QFontMetrics>

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounded half of the advance per letter pair: 364 pixels over 52 letters give 14, then 15 / 2
    // = 7.
    baseX_ = (letters / 26 + 1) / 2;
    baseY_ = metrics.height();
}

int DialogUnits::x(int units) const {
    return (units * baseX_ + 2) / 4;
}

int DialogUnits::y(int units) const {
    return (units * baseY_ + 4) / 8;
}

QRect DialogUnits::rect(int x, int y, int width, int height) const {
    // Both edges are converted, as the platform maps a template rectangle.
    return QRect(QPoint(this->x(x), this->y(y)),
                 QPoint(this->x(x + width) - 1, this->y(y + height) - 1));
}

#pragma once

#include <QFont>
#include <QRect>

// Converts dialog-template units to pixels by the dialog font's metrics: a horizontal unit is
// a quarter of the font's average letter width, a vertical unit an eighth of its height.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const;
    int y(int units) const;
    QRect rect(int x, int y, int width, int height) const;

  private:
    int baseX_;
    int baseY_;
};

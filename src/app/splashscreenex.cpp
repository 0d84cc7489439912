/*
 * Draws the start-up picture once, when the window is constructed, and shapes the window after it.
 * The text is not part of the picture: it is painted over it in each paint event, in the
 * owner-independent area kTextArea.
 */
#include "splashscreenex.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

// Pixels of this colour are cut out of the window's shape.
const QColor kCutOutColour(212, 120, 120);
const QRect kTextArea(QPoint(30, 50), QPoint(290, 159));

QPixmap SplashPicture() {
    QPixmap picture(320, 200);
    picture.fill(kCutOutColour);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(70, 140, 200));
    sky.setColorAt(1, QColor(30, 80, 140));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    // The rectangle is drawn without antialiasing, so no edge pixel blends with the cut-out
    // colour. A blended pixel would not match the mask and would stay visible as a fringe at the
    // corners.
    painter.drawRoundedRect(picture.rect(), 16, 16);
    return picture;
}

} // namespace

CSplashScreenEx::CSplashScreenEx(const QString& text, QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
    , picture_(SplashPicture())
    , text_(text) {
    setFixedSize(picture_.size());
    setMask(picture_.createMaskFromColor(kCutOutColour, Qt::MaskInColor));
    move(screen()->availableGeometry().center() - rect().center());
}

void CSplashScreenEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    QFont textFont = font();
    textFont.setPointSize(10);
    painter.setFont(textFont);
    painter.setPen(Qt::white);
    painter.drawText(kTextArea, Qt::AlignVCenter | Qt::TextWordWrap, text_);
}

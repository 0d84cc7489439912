#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The borderless picture shown, centred on the screen, while the program starts. It has no
// timer: the main window ends it when start-up is done.
class CSplashScreenEx : public QWidget {
  public:
    CSplashScreenEx(const QString& text, QWidget* owner);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
    QString text_;
};

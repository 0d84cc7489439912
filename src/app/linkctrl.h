#pragma once

#include <QLabel>

// A link of the main window: its text underlined in link colour, or as plain grey text while
// disabled.
class CLinkCtrl : public QLabel {
  public:
    CLinkCtrl(const QString& text, QWidget* parent);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void showText();

    QString text_;
};

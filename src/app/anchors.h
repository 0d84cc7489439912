#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

// Keeps the controls of a window laid out at fixed places where they belong when the window
// grows: each keeps its distance to the edges of its parent that it is anchored to, and one
// anchored to two opposite edges grows with the parent.
class Anchors : public QObject {
  public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // The parent's size now is the size the controls' places were made for.
    explicit Anchors(QWidget* parent);

    void anchor(QWidget* control, int edges);
    // The control's place was changed for the parent's size now; keep that one.
    void rebase(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Item {
        QPointer<QWidget> control;
        QRect base; // its place in a parent of base_ size
        int edges;
    };

    void place(const Item& item) const;

    QWidget* parent_;
    QSize base_;
    std::vector<Item> items_;
};

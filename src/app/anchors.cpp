/*
 * Recomputes a control's geometry from the place stored for it and the change in the parent's size
 * since construction, so repeated resizes do not add up. anchor() stores a place and applies it;
 * after that the event filter on the parent calls place() for each item on every resize, and
 * rebase() replaces the stored place.
 */
#include "anchors.h"

#include <QEvent>

Anchors::Anchors(QWidget* parent)
    : QObject(parent)
    , parent_(parent)
    , base_(parent->size()) {
    parent->installEventFilter(this);
}

void Anchors::anchor(QWidget* control, int edges) {
    items_.push_back({control, control->geometry(), edges});
    place(items_.back());
}

// Takes off what place() would add, so that place() at this parent size gives the current geometry
// back: with the parent 100 wider, a control anchored right only and now at x 500 is stored at
// 400.
void Anchors::rebase(QWidget* control) {
    const QSize grown = parent_->size() - base_;
    for (Item& item : items_) {
        if (item.control != control)
            continue;
        QRect base = control->geometry();
        if (item.edges & Right)
            (item.edges & Left) ? base.setRight(base.right() - grown.width())
                                : base.translate(-grown.width(), 0);
        if (item.edges & Bottom)
            (item.edges & Top) ? base.setBottom(base.bottom() - grown.height())
                               : base.translate(0, -grown.height());
        item.base = base;
    }
}

void Anchors::place(const Item& item) const {
    if (!item.control)
        return;
    const QSize grown = parent_->size() - base_;
    QRect area = item.base;
    if (item.edges & Right) {
        if (item.edges & Left)
            area.setWidth(area.width() + grown.width());
        else
            area.translate(grown.width(), 0);
    }
    if (item.edges & Bottom) {
        if (item.edges & Top)
            area.setHeight(area.height() + grown.height());
        else
            area.translate(0, grown.height());
    }
    item.control->setGeometry(area);
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize) {
        for (const Item& item : items_)
            place(item);
    }
    return QObject::eventFilter(watched, event);
}

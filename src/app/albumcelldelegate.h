#pragma once

#include <QStyledItemDelegate>

// Draws the album grid's cells: an 8-pixel margin, white or pale cyan behind black text, the
// fixed first column as a header, and in thumbnail mode the picture above the text.
class AlbumCellDelegate : public QStyledItemDelegate {
  public:
    static constexpr int kMargin = 8;
    static constexpr int kThumbWidth = 113;
    static constexpr int kThumbHeight = 120;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A note shows whole in a tooltip where its cell cuts it, and none where it fits.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

/*
 * Paints and measures the cells of the album grid from what the model's roles return, and keeps no
 * state of its own. The model's mode decides between a picture with a line of text below it and a
 * single line of text. Painting and measuring share the same margins and picture size, so a change
 * to one layout must be made in the other. The tooltip check repeats the width that painting
 * leaves for the text.
 */
#include "albumcelldelegate.h"

#include "albumgridmodel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

const QColor kSelectedBackground(199, 227, 227);
const QColor kPlaceholderFill(236, 240, 240);
const QColor kPlaceholderFrame(200, 208, 208);

// The cast is unchecked: the view must use AlbumGridModel directly, as an index from a proxy model
// would be misread here.
bool IsThumbnailCell(const QModelIndex& index) {
    return static_cast<const AlbumGridModel*>(index.model())->thumbMode();
}

void DrawPlaceholder(QPainter* painter, const QRect& area) {
    painter->fillRect(area, kPlaceholderFill);
    painter->setPen(kPlaceholderFrame);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
    // to stay inside the area.
    painter->drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace

void AlbumCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool fixed = index.data(AlbumGridModel::FixedCellRole).toBool();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    QColor background = Qt::white;
    // The fixed column keeps its header colour even when its row is selected.
    if (fixed)
        background = option.palette.color(QPalette::Button);
    else if (selected)
        background = kSelectedBackground;
    painter->fillRect(option.rect, background);

    // An empty cell after the last thumbnail has no text; it gets its background and nothing more.
    const QVariant text = index.data(Qt::DisplayRole);
    if (!text.isValid())
        return;
    QRect content = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    painter->save();
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    if (IsThumbnailCell(index)) {
        const QRect picture(content.left() + (content.width() - kThumbWidth) / 2, content.top(),
                            kThumbWidth, kThumbHeight);
        const QPixmap thumbnail = index.data(Qt::DecorationRole).value<QPixmap>();
        if (thumbnail.isNull())
            DrawPlaceholder(painter, picture);
        else
            painter->drawPixmap(picture, thumbnail);
        // The placeholder leaves its frame colour in the pen.
        painter->setPen(Qt::black);
        // QRect's bottom is the last row inside it, so 1 leads to the first row below and 4 more
        // make the gap. In a cell starting at 0 the picture covers 8 to 127 and the text starts at
        // 132.
        content.setTop(picture.bottom() + 1 + kMargin / 2);
        const QString shown =
            option.fontMetrics.elidedText(text.toString(), Qt::ElideRight, content.width());
        painter->drawText(content, Qt::AlignHCenter | Qt::AlignTop, shown);
    } else {
        const QString shown =
            option.fontMetrics.elidedText(text.toString(), Qt::ElideRight, content.width());
        painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    painter->restore();
}

bool AlbumCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    // A note that shows whole needs no tip, unless the tip says more.
    const bool note = !IsThumbnailCell(index) && index.column() == AlbumGridModel::kNoteColumn &&
                      index.data(Qt::ToolTipRole) == index.data();
    if (note && event->type() == QEvent::ToolTip &&
        option.fontMetrics.horizontalAdvance(index.data().toString()) <=
            option.rect.width() - 2 * kMargin) {
        // Returning true ends the event here, so the base class does not show the tip after all.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize AlbumCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const int lineHeight = option.fontMetrics.height();
    if (IsThumbnailCell(index))
        return {kThumbWidth + 2 * kMargin, kThumbHeight + kMargin / 2 + lineHeight + 2 * kMargin};
    const int textWidth = option.fontMetrics.horizontalAdvance(index.data().toString());
    return {textWidth + 2 * kMargin, lineHeight + 2 * kMargin};
}

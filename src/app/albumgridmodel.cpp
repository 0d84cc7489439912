/*
 * Holds the album rows and presents them to the view either as a table or as a grid of thumbnails.
 * New rows are appended out of the view's sight behind publishedCells_, and publish() moves that
 * border and sends the signals. Texts from a run and covers are kept apart by album index, so they
 * outlive a reset and are joined to the rows again. Sorting moves the cells, so updates look an
 * album up by its index and not by its position.
 */
#include "albumgridmodel.h"

#include "model/albumfilter.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

// The order must match the column constants, which index this table; the last column has no title.
const char* const kListHeaders[AlbumGridModel::kListColumns] = {
    "序号", "名称", "数量", "备注", "作者", "发布时间", "类型", "热度", "标签", ""};

QString TimeText(qint64 publishTime) {
    if (publishTime <= 0)
        return {};
    // A fixed offset of eight hours makes the text independent of the machine's time zone:
    // 1600000000000 shows as 2020-09-13 20:26.
    return QDateTime::fromMSecsSinceEpoch(publishTime, QTimeZone(8 * 3600))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// What a column sorts by: numbers as numbers, the rest as text.
QVariant SortKey(const AlbumRow& row, int column) {
    switch (column) {
    case AlbumGridModel::kNumberColumn:
        return row.albumIndex;
    case AlbumGridModel::kCountColumn:
        // Text that is not a number gives 0 and sorts with the zeros.
        return row.countText.trimmed().toInt();
    case AlbumGridModel::kTimeColumn:
        return row.publishTime;
    case AlbumGridModel::kTypeColumn:
        return row.postType;
    case AlbumGridModel::kHeatColumn:
        return row.heat;
    default:
        // An invalid key tells sort() to compare the cells' texts.
        return {};
    }
}

} // namespace

AlbumGridModel::AlbumGridModel(QObject* parent)
    : QAbstractTableModel(parent) {}

// The covers and run texts stay, because the rows appended next take them up again by album index.
void AlbumGridModel::reset(bool thumbMode) {
    beginResetModel();
    thumbMode_ = thumbMode;
    cells_.clear();
    publishedCells_ = 0;
    firstBlog_.clear();
    secondBlog_.clear();
    endResetModel();
}

void AlbumGridModel::append(const AlbumRow& row) {
    noteBlog(row.authorBlog);
    cells_.push_back({row});
    // An album listed again gets what a run already found for it; an empty text leaves the
    // listing's own in place.
    if (const auto found = runTexts_.constFind(row.albumIndex); found != runTexts_.cend()) {
        AlbumRow& shown = cells_.back().row;
        if (!found->count.isEmpty())
            shown.countText = found->count;
        if (!found->note.isEmpty())
            shown.noteText = found->note;
    }
}

// Two different blogs are enough to decide on the author column, so nothing is recorded after the
// second. The header signal goes out at once, without waiting for publish().
void AlbumGridModel::noteBlog(const QString& blog) {
    if (blog.isEmpty() || showsAuthor())
        return;
    if (firstBlog_.isEmpty()) {
        firstBlog_ = blog;
    } else if (blog != firstBlog_) {
        secondBlog_ = blog;
        emit headerDataChanged(Qt::Horizontal, kAuthorColumn, kAuthorColumn);
    }
}

void AlbumGridModel::publish() {
    if (publishedCells_ == cells_.size())
        return;
    const int oldRows = rowsFor(publishedCells_);
    const int newRows = rowsFor(cells_.size());
    // A thumbnail row that was partly filled gets its new cells.
    if (thumbMode_ && publishedCells_ % kThumbsPerRow != 0) {
        // Fills up the existing row first. With 8 cells published and 15 held, the border moves to
        // 12 and row 1 is redrawn; the insertion below then adds row 2 with the last 3.
        publishedCells_ = std::min(cells_.size(), size_t(oldRows * kThumbsPerRow));
        emit dataChanged(index(oldRows - 1, 0), index(oldRows - 1, kThumbsPerRow - 1));
    }
    if (newRows > oldRows) {
        // rowCount() is computed from publishedCells_, so the border may move only between the
        // begin and end calls.
        beginInsertRows({}, oldRows, newRows - 1);
        publishedCells_ = cells_.size();
        endInsertRows();
    }
}

int AlbumGridModel::rowsFor(size_t cells) const {
    // Rounds up, so a partly filled row counts: 13 cells need 3 rows.
    return thumbMode_ ? int((cells + kThumbsPerRow - 1) / kThumbsPerRow) : int(cells);
}

void AlbumGridModel::setCover(int albumIndex, const QPixmap& cover) {
    // Stored in either mode and for albums not yet published; their cells find it when they are
    // drawn.
    covers_.insert(albumIndex, cover);
    if (!thumbMode_)
        return;
    for (size_t position = 0; position < publishedCells_; ++position) {
        if (cells_[position].row.albumIndex != albumIndex)
            continue;
        const QModelIndex cell =
            index(int(position / kThumbsPerRow), int(position % kThumbsPerRow));
        emit dataChanged(cell, cell, {Qt::DecorationRole});
        return;
    }
}

const AlbumRow* AlbumGridModel::shownRow(const QModelIndex& index) const {
    const Cell* cell = cellAt(index);
    return cell ? &cell->row : nullptr;
}

int AlbumGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowsFor(publishedCells_);
}

int AlbumGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return thumbMode_ ? kThumbsPerRow : kListColumns;
}

void AlbumGridModel::setCount(int albumIndex, const QString& count) {
    // Remembered even if no cell holds the album now, since append() looks here later.
    runTexts_[albumIndex].count = count;
    changeRow(albumIndex, kCountColumn, kCountColumn,
              [&](AlbumRow& row) { row.countText = count; });
}

void AlbumGridModel::setNote(int albumIndex, const QString& note, const QString& tip) {
    runTexts_[albumIndex].note = note;
    runTexts_[albumIndex].noteTip = tip;
    changeRow(albumIndex, kNoteColumn, kNoteColumn, [&](AlbumRow& row) { row.noteText = note; });
}

// The facts go into the present cell alone; unlike the count and note they are not kept for rows
// appended after a reset. The signalled range relies on type, heat and tags being neighbouring
// columns.
void AlbumGridModel::setFacts(int albumIndex, const PostFacts& facts) {
    changeRow(albumIndex, kTypeColumn, kTagsColumn, [&](AlbumRow& row) {
        row.postType = facts.postType;
        row.tags = facts.tags;
        row.heat = facts.heat;
    });
}

// An unpublished row is changed silently, as the view does not know it yet. Thumbnail mode sends
// no signal either, since its cells show none of these columns. An album without a cell is
// ignored.
void AlbumGridModel::changeRow(int albumIndex, int firstColumn, int lastColumn,
                               const std::function<void(AlbumRow&)>& change) {
    const auto cell = std::find_if(cells_.begin(), cells_.end(), [albumIndex](const Cell& cell) {
        return cell.row.albumIndex == albumIndex;
    });
    if (cell == cells_.end())
        return;
    change(cell->row);
    const int position = int(cell - cells_.begin());
    if (!thumbMode_ && size_t(position) < publishedCells_)
        emit dataChanged(index(position, firstColumn), index(position, lastColumn));
}

const AlbumGridModel::Cell* AlbumGridModel::cellAt(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    // In thumbnail mode row 2, column 3 is position 2 * 6 + 3 = 15. The pointer returned points
    // into the vector, so it must not be kept across an append, sort or reset.
    const size_t position =
        thumbMode_ ? size_t(index.row() * kThumbsPerRow + index.column()) : size_t(index.row());
    return position < publishedCells_ ? &cells_[position] : nullptr;
}

QString AlbumGridModel::cellText(const QModelIndex& index, const Cell& cell) const {
    if (thumbMode_)
        return QString::asprintf("%d.", cell.row.albumIndex + 1) + cell.row.name;
    const AlbumRow& row = cell.row;
    switch (index.column()) {
    case kNumberColumn:
        // The listing's number, whatever the order shown, as the command line's --albums takes it.
        return QString::asprintf("%04d", row.albumIndex + 1);
    case kNameColumn:
        return row.name;
    case kCountColumn:
        return row.countText;
    case kNoteColumn:
        return row.noteText;
    case kAuthorColumn:
        return showsAuthor() ? row.author : QString();
    case kTimeColumn:
        return TimeText(row.publishTime);
    case kTypeColumn:
        return PostTypeLabel(row.postType);
    case kHeatColumn:
        // A negative heat shows as blank, while 0 is shown as a number.
        return row.heat >= 0 ? QString::number(row.heat) : QString();
    case kTagsColumn:
        return row.tags ? row.tags->join(QStringLiteral("，")) : QString();
    default:
        return QString();
    }
}

QVariant AlbumGridModel::data(const QModelIndex& index, int role) const {
    const Cell* cell = cellAt(index);
    if (cell == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index, *cell);
    case Qt::ToolTipRole:
        // The blog's name is added when it differs from the author's.
        if (!thumbMode_ && index.column() == kAuthorColumn && showsAuthor())
            return cell->row.author == cell->row.authorBlog
                       ? cell->row.author
                       : QStringLiteral("%1（%2）").arg(cell->row.author, cell->row.authorBlog);
        if (!thumbMode_ && index.column() == kNoteColumn) {
            const QString tip = runTexts_.value(cell->row.albumIndex).noteTip;
            return tip.isEmpty() ? cellText(index, *cell) : tip;
        }
        return index.column() == kNameColumn || thumbMode_ ? cellText(index, *cell) : QVariant();
    case Qt::DecorationRole:
        if (thumbMode_)
            return covers_.value(cell->row.albumIndex);
        return {};
    case AlbumIndexRole:
        // In list mode the first cell alone carries the index, so a row selected across its
        // columns yields its album once.
        if (thumbMode_ || index.column() == 0)
            return cell->row.albumIndex;
        return {};
    case FixedCellRole:
        return !thumbMode_ && index.column() == 0;
    default:
        return {};
    }
}

QVariant AlbumGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (thumbMode_ || orientation != Qt::Horizontal || role != Qt::DisplayRole ||
        section >= kListColumns || (section == kAuthorColumn && !showsAuthor()))
        return {};
    return QString::fromUtf8(kListHeaders[section]);
}

void AlbumGridModel::sort(int column, Qt::SortOrder order) {
    if (thumbMode_ || column < 0 || column >= kListColumns)
        return;
    // Must come before the persistent indexes are read, because views and selections may create
    // some in answer to this signal.
    emit layoutAboutToBeChanged();
    // The selection follows its albums to their new rows.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> albums;
    // The album must be read before the cells move; afterwards the same index would lead to
    // another one.
    for (const QModelIndex& at : before)
        albums.push_back(cellAt(at) != nullptr ? cellAt(at)->row.albumIndex : -1);
    // Cells not yet published stay behind the border in the order they arrived.
    const auto shown = cells_.begin() + std::ptrdiff_t(publishedCells_);
    const auto less = [this, column](const Cell& one, const Cell& other) {
        const QVariant a = SortKey(one.row, column);
        // Whether a key exists depends on the column alone, so checking one side is enough.
        if (a.isValid())
            return a.toLongLong() < SortKey(other.row, column).toLongLong();
        // Serves to carry the column; cellText() takes the row's content from the cell it is
        // given.
        const QModelIndex at = index(0, column);
        return cellText(at, one).localeAwareCompare(cellText(at, other)) < 0;
    };
    // Descending order swaps the arguments instead of reversing the result, so albums with equal
    // values keep their order both ways.
    if (order == Qt::AscendingOrder)
        std::stable_sort(cells_.begin(), shown, less);
    else
        std::stable_sort(cells_.begin(), shown,
                         [&less](const Cell& one, const Cell& other) { return less(other, one); });
    QHash<int, int> rows;
    for (size_t row = 0; row < publishedCells_; ++row)
        rows.insert(cells_[row].row.albumIndex, int(row));
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(albums[size_t(i)] < 0
                         ? QModelIndex()
                         : index(rows.value(albums[size_t(i)]), before[i].column()));
    // The two lists are matched by position, so a lost cell needs its invalid index as a
    // placeholder.
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// This matters for thumbnails: with 8 albums, columns 2 to 5 of row 1 cannot be selected.
Qt::ItemFlags AlbumGridModel::flags(const QModelIndex& index) const {
    // The empty cells after the last thumbnail are never selected.
    if (cellAt(index) == nullptr)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

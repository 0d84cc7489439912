/*
 * Shows albums through one model in two layouts, a sortable list and a grid of thumbnails;
 * ResetGrid() switches between them, and much of the rest asks the model which one is in force.
 * Albums come in through ShowAlbum(), which filters them in list mode and lets a timer publish
 * them in batches. In thumbnail mode, scrolling, resizing and new rows start a second timer, which
 * asks the loader for the covers in view; the loader hands each image back to the model. Code that
 * needs the waiting albums as rows must publish them first, as FitRows() and SelectAlbum() do.
 */
#include "mygridctrl.h"

#include "albumcelldelegate.h"
#include "sites/lofterpost.h"

#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>

#include <set>

namespace {

constexpr int kListColumnWidths[AlbumGridModel::kListColumns] = {50,  575, 50, 100, 0,
                                                                 130, 50,  60, 150, 0};
// Taken from the names while albums of several blogs are shown.
constexpr int kAuthorColumnWidth = 120;
// Keeps the names readable when the author and chosen columns use up their room; the columns may
// then be wider than the view.
constexpr int kMinNameWidth = 150;
// New albums show this long after the first of a batch arrived.
constexpr int kPublishDelayMs = 100;

} // namespace

CMyGridCtrl::CMyGridCtrl(QWidget* parent)
    : QTableView(parent)
    , model_(new AlbumGridModel(this))
    , covers_(new CoverLoader(
          [this](int albumIndex, const QImage& image) {
              model_->setCover(albumIndex, QPixmap::fromImage(image));
          },
          this)) {
    setModel(model_);
    setItemDelegate(new AlbumCellDelegate(this));
    verticalHeader()->hide();
    // A click on a header sorts by its column; the header turns its indicator round itself when
    // its section is clicked again.
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &CMyGridCtrl::ChooseColumns);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // Column -1 means no sorting. FitRows() comes first because it publishes the
                // waiting albums, which then take part in the sort.
                if (column >= 0 && !model_->thumbMode()) {
                    FitRows();
                    model_->sort(column, order);
                }
            });
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
    publishTimer_.setSingleShot(true);
    publishTimer_.setInterval(kPublishDelayMs);
    connect(&publishTimer_, &QTimer::timeout, model_, &AlbumGridModel::publish);
    coverTimer_.setSingleShot(true);
    connect(&coverTimer_, &QTimer::timeout, this, &CMyGridCtrl::LoadVisibleCovers);
    // New rows and a reset bring cells into view without any scrolling or resizing, so they have
    // to ask for covers themselves.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &CMyGridCtrl::WantVisibleCovers);
    connect(model_, &QAbstractItemModel::modelReset, this, &CMyGridCtrl::WantVisibleCovers);
    connect(model_, &QAbstractItemModel::headerDataChanged, this, [this] {
        if (!model_->thumbMode())
            FitColumns();
    });
}

// The timer stops first, so that a batch begun in the old layout does not fire into the new one.
// The model must be reset before the steps below it, since applySelectionMode() and others read
// the mode from the model.
void CMyGridCtrl::ResetGrid(bool thumbMode) {
    publishTimer_.stop();
    // A new layout shows the listing's order.
    {
        const QSignalBlocker quiet(horizontalHeader());
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    if (!thumbMode)
        covers_->stop();
    model_->reset(thumbMode);
    setSelectionBehavior(thumbMode ? QAbstractItemView::SelectItems
                                   : QAbstractItemView::SelectRows);
    applySelectionMode();
    horizontalHeader()->setVisible(!thumbMode);
    const int margin = AlbumCellDelegate::kMargin;
    if (thumbMode) {
        // Every thumbnail column shows, whatever list columns were chosen.
        for (int column = 0; column < AlbumGridModel::kThumbsPerRow; ++column)
            setColumnHidden(column, false);
        horizontalHeader()->setDefaultSectionSize(AlbumCellDelegate::kThumbWidth + 2 * margin);
        verticalHeader()->setDefaultSectionSize(AlbumCellDelegate::kThumbHeight + 10);
    } else {
        // The fixed header row and the album rows have the same margins.
        const int rowHeight = fontMetrics().height() + 2 * margin;
        verticalHeader()->setDefaultSectionSize(rowHeight);
        horizontalHeader()->setFixedHeight(rowHeight);
        for (int column = 0; column < AlbumGridModel::kListColumns; ++column)
            setColumnWidth(column, kListColumnWidths[column]);
        // Must come before FitColumns(), which counts the width of the chosen columns that are not
        // hidden.
        ShowChosenColumns();
        FitColumns();
    }
}

void CMyGridCtrl::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (!model_->thumbMode())
        FitColumns();
    WantVisibleCovers();
}

void CMyGridCtrl::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    WantVisibleCovers();
}

void CMyGridCtrl::ClearCovers() {
    covers_->stop();
    model_->clearCovers();
}

void CMyGridCtrl::WantVisibleCovers() {
    // A timer of 0 ms fires once the pending events are handled, so a burst of scrolls and
    // insertions leads to a single LoadVisibleCovers().
    if (model_->thumbMode() && !coverTimer_.isActive())
        coverTimer_.start(0);
}

// The cells in view whose covers the grid has not got yet, row by row; the others wait until
// they come into view.
void CMyGridCtrl::LoadVisibleCovers() {
    // The layout may have changed between the timer's start and its firing.
    if (!model_->thumbMode())
        return;
    const int first = std::max(rowAt(0), 0);
    int last = rowAt(viewport()->height() - 1);
    // rowAt() gives -1 below the last row, so rows that do not fill the view run to the last one.
    // In an empty grid last stays -1 and the loop does not run.
    if (last < 0)
        last = model_->rowCount() - 1;
    QList<CoverLoader::Cover> wanted;
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < model_->columnCount(); ++column) {
            const AlbumRow* album = model_->shownRow(model_->index(row, column));
            if (album && !album->coverUrl.isEmpty() && !model_->hasCover(album->albumIndex))
                wanted.append(
                    {album->albumIndex, album->coverUrl, LofterPictureHeaders(album->pageUrl)});
        }
    }
    covers_->want(wanted);
}

// A grid grown beyond its template's size gives the room to the names and, a third of it, to the
// notes, which tell why an album failed in a sentence.
void CMyGridCtrl::FitColumns() {
    // Whatever the other columns take comes off the names, so the total width stays the same until
    // kMinNameWidth applies. Grown by 300, the notes gain 100 and the names 200; a chosen column
    // 50 wide cuts that gain to 150, and the author column to 30.
    const int grown = std::max(0, width() - minimumWidth());
    const int notes = grown / 3;
    const int authors = model_->showsAuthor() ? kAuthorColumnWidth : 0;
    int chosen = 0;
    for (const int column : AlbumGridModel::kChosenColumns)
        chosen += isColumnHidden(column) ? 0 : kListColumnWidths[column];
    setColumnWidth(AlbumGridModel::kAuthorColumn, authors);
    setColumnWidth(AlbumGridModel::kNameColumn,
                   std::max(kMinNameWidth, kListColumnWidths[AlbumGridModel::kNameColumn] + grown -
                                               notes - authors - chosen));
    setColumnWidth(AlbumGridModel::kNoteColumn,
                   kListColumnWidths[AlbumGridModel::kNoteColumn] + notes);
}

// The matcher exists only while the filter has a condition, so other methods need only test for
// it. Rows already shown are not checked again: the filter acts on later ShowAlbum() calls.
void CMyGridCtrl::SetFilter(const AlbumFilter& filter) {
    filter_ = filter;
    matcher_.reset();
    if (!filter.empty())
        matcher_.emplace(filter);
}

int CMyGridCtrl::FilteredAlbums() const {
    return matcher_ && !model_->thumbMode() ? model_->rowCount() : -1;
}

void CMyGridCtrl::ShowAlbum(const AlbumRow& row) {
    if (!model_->thumbMode() && matcher_ && !matcher_->passes(row))
        return;
    model_->append(row);
    // A running timer is not restarted: the first album of a batch sets the moment, and a steady
    // stream of albums cannot put it off.
    if (!publishTimer_.isActive())
        publishTimer_.start();
}

// Publishes at once instead of waiting for the timer, since only rows the view already has can be
// measured.
void CMyGridCtrl::FitRows() {
    publishTimer_.stop();
    model_->publish();
    resizeRowsToContents();
    viewport()->update();
}

std::vector<int> CMyGridCtrl::SelectedAlbums(int albumCount) const {
    // Grid order: by row, then by column; a list row counts once however many cells it has.
    std::set<std::pair<int, int>> cells;
    // The set both sorts and removes duplicates. In list mode each cell is entered as column 0, so
    // rows 3 and 1, selected across all columns, become (1,0) and (3,0).
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        cells.insert({index.row(), model_->thumbMode() ? index.column() : 0});
    std::vector<int> albums;
    for (const auto& [row, column] : cells) {
        const QVariant album = model_->index(row, column).data(AlbumGridModel::AlbumIndexRole);
        // A cell without an album has no valid index and is passed over.
        if (album.isValid() && album.toInt() < albumCount)
            albums.push_back(album.toInt());
    }
    return albums;
}

void CMyGridCtrl::SelectAll(bool all) {
    if (all) {
        selectAll();
        return;
    }
    clearSelection();
    // clearSelection() leaves the current cell as it was, so that is cleared separately.
    selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

// Publishes first, so that an album still waiting for the timer can be found too.
bool CMyGridCtrl::SelectAlbum(int albumIndex) {
    model_->publish();
    for (int row = 0; row < model_->rowCount(); ++row) {
        for (int column = 0; column < model_->columnCount(); ++column) {
            const QModelIndex cell = model_->index(row, column);
            if (cell.data(AlbumGridModel::AlbumIndexRole) != albumIndex)
                continue;
            // NoUpdate has no bits set, so in thumbnail mode it adds nothing and only the one cell
            // is selected.
            const auto rows =
                model_->thumbMode() ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Rows;
            selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | rows);
            scrollTo(cell, QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    return false;
}

void CMyGridCtrl::SetSingleRowSelection(bool on) {
    singleRowSelection_ = on;
    applySelectionMode();
}

// The result depends on the setting and on the layout, so it has to run again whenever either
// changes.
void CMyGridCtrl::applySelectionMode() {
    // A plain click toggles one album, as a click with Ctrl held would.
    const bool single = singleRowSelection_ && !model_->thumbMode();
    setSelectionMode(single ? QAbstractItemView::SingleSelection
                            : QAbstractItemView::MultiSelection);
}

// In thumbnail mode the choice is only stored; ResetGrid() applies it when the list comes back.
void CMyGridCtrl::SetChosenColumns(int columns) {
    chosenColumns_ = columns;
    if (!model_->thumbMode()) {
        ShowChosenColumns();
        FitColumns();
    }
}

void CMyGridCtrl::ShowChosenColumns() {
    // Bit i stands for entry i of kChosenColumns: a value of 5 shows entries 0 and 2 and hides the
    // others.
    for (size_t i = 0; i < std::size(AlbumGridModel::kChosenColumns); ++i)
        setColumnHidden(AlbumGridModel::kChosenColumns[i], !(chosenColumns_ & (1 << i)));
}

void CMyGridCtrl::ChooseColumns(const QPoint& at) {
    if (model_->thumbMode())
        return;
    QMenu menu(this);
    for (size_t i = 0; i < std::size(AlbumGridModel::kChosenColumns); ++i) {
        const int column = AlbumGridModel::kChosenColumns[i];
        QAction* action =
            menu.addAction(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        action->setCheckable(true);
        action->setChecked(chosenColumns_ & (1 << i));
        // Connected after setChecked(), so that setting the initial tick does not count as a
        // choice. The bits are read when the user clicks: from 5, ticking entry 1 gives 7 and
        // unticking entry 0 gives 4. Only this path tells columnsChosen; a direct call of
        // SetChosenColumns() does not.
        connect(action, &QAction::toggled, this, [this, i](bool on) {
            SetChosenColumns(on ? chosenColumns_ | (1 << i) : chosenColumns_ & ~(1 << i));
            if (columnsChosen)
                columnsChosen(chosenColumns_);
        });
    }
    menu.exec(horizontalHeader()->mapToGlobal(at));
}

void CMyGridCtrl::SortBy(int column, Qt::SortOrder order) {
    {
        // Without the block, the header's signal would run the constructor's handler and sort once
        // more. The block ends before the sort, so the header is silent only while its indicator
        // is set.
        const QSignalBlocker quiet(horizontalHeader());
        horizontalHeader()->setSortIndicator(column, order);
    }
    FitRows();
    model_->sort(column, order);
}

#pragma once

#include "albumgridmodel.h"
#include "coverloader.h"
#include "model/albumfilter.h"

#include <QTableView>
#include <QTimer>

#include <functional>
#include <vector>

// The album grid. Every call comes on the window thread (jobs reach it through the window's
// cross-thread calls), so painting never meets a change in progress.
class CMyGridCtrl : public QTableView {
  public:
    explicit CMyGridCtrl(QWidget* parent = nullptr);

    // Empties the grid and lays it out for the mode; the covers are kept. The list layout stops
    // the covers loading.
    void ResetGrid(bool thumbMode);
    // Appends the album; the view shows it within a moment, together with those added meanwhile.
    void ShowAlbum(const AlbumRow& row);
    void SetAlbumCount(int albumIndex, const QString& count) {
        model_->setCount(albumIndex, count);
    }
    // The tip, when given, tells more than the note: it shows whatever the note's width.
    void SetAlbumNote(int albumIndex, const QString& note, const QString& tip = {}) {
        model_->setNote(albumIndex, note, tip);
    }
    void SetAlbumFacts(int albumIndex, const PostFacts& facts) {
        model_->setFacts(albumIndex, facts);
    }
    void ClearRunTexts() { model_->clearRunTexts(); }
    // Fits every row's height to its contents, once, after rows were added.
    void FitRows();

    // Album indexes of the selected rows (list mode) or cells (thumbnail mode), in grid order;
    // cells whose index is not below albumCount are left out.
    std::vector<int> SelectedAlbums(int albumCount) const;
    void SelectAll(bool all);
    // Selects the album's row or cell alone and scrolls it into the middle of the view; false when
    // the grid does not show it.
    bool SelectAlbum(int albumIndex);
    // While on, a click in list mode selects the clicked row alone instead of toggling it.
    void SetSingleRowSelection(bool on);

    // Selects the first row after (forward) or before start with a cell that holds the keyword
    // (equals it, with wholeText); true also for an empty keyword, which is refused with a message.
    bool FindInGrid(int start, const QString& keyword, bool forward, bool ignoreCase,
                    bool wholeText);
    // Asks for a file name and writes every row there as CSV.
    void ExportCsv();
    // Writes every row to path as CSV; a file that cannot be created is reported and left alone.
    bool WriteCsv(const QString& path);

    // The columns beside the Part's that list mode shows, a bit each for 发布时间, 类型, 热度 and
    // 标签; a right-click on the header changes them and tells columnsChosen.
    void SetChosenColumns(int columns);
    std::function<void(int columns)> columnsChosen;
    // Orders the rows by the column, as a click on its header does.
    void SortBy(int column, Qt::SortOrder order);

    bool thumbMode() const { return model_->thumbMode(); }
    int shownCount() const { return model_->shownCount(); }
    // Where the covers are kept.
    void SetWorkFolder(const QString& folder) { covers_->setWorkFolder(folder); }
    // Forgets the covers of the album list, which is being cleared.
    void ClearCovers();
    int coverCount() const { return model_->coverCount(); }

    // List-mode rows show only the albums that pass it; an empty filter shows all.
    void SetFilter(const AlbumFilter& filter);
    const AlbumFilter& filter() const { return filter_; }
    // The albums a filter lets through, the rows shown so far; -1 when no filter applies.
    int FilteredAlbums() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void FitColumns();
    void ShowChosenColumns();
    void ChooseColumns(const QPoint& at);
    // Has the loader fetch the covers of the cells in view, soon, once for many changes.
    void WantVisibleCovers();
    void LoadVisibleCovers();
    void applySelectionMode();

    AlbumGridModel* model_;
    CoverLoader* covers_;
    QTimer publishTimer_; // shows the albums added since its start, in one batch
    QTimer coverTimer_;   // asks for the covers in view once the grid has settled
    bool singleRowSelection_ = false;
    AlbumFilter filter_;
    std::optional<FilterMatcher> matcher_;
    int chosenColumns_ = 0;
};

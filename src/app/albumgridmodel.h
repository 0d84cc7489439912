#pragma once

#include "model/albumrow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPixmap>

#include <functional>
#include <vector>

// The cells of the album grid: copies of the rows the jobs handed over, laid out one album per
// row (list mode) or thumbsPerRow albums per row (thumbnail mode). Lives on the window thread.
class AlbumGridModel : public QAbstractTableModel {
  public:
    enum Role {
        AlbumIndexRole = Qt::UserRole, // the cell's data value: its album's index, or nothing
        FixedCellRole,                 // the cell belongs to the fixed first column
    };

    static constexpr int kListColumns = 10;
    static constexpr int kNumberColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kCountColumn = 2;
    static constexpr int kNoteColumn = 3;
    // Shown only while the grid holds albums of more than one blog.
    static constexpr int kAuthorColumn = 4;
    // Shown when the user chooses them: 发布时间, 类型, 热度, 标签.
    static constexpr int kTimeColumn = 5;
    static constexpr int kTypeColumn = 6;
    static constexpr int kHeatColumn = 7;
    static constexpr int kTagsColumn = 8;
    static constexpr int kChosenColumns[] = {kTimeColumn, kTypeColumn, kHeatColumn, kTagsColumn};
    static constexpr int kThumbsPerRow = 6;

    explicit AlbumGridModel(QObject* parent = nullptr);

    // Empties the grid and lays it out anew; the covers are kept.
    void reset(bool thumbMode);
    bool thumbMode() const { return thumbMode_; }
    // Adds a cell that the view sees only from the next publish(), so that a listing of many
    // albums costs the view one update per batch rather than one per album.
    void append(const AlbumRow& row);
    void publish();
    // What a download run found of an album: its 数量 and its 备注. They stand in place of the
    // listing's texts, in this layout and the next, until the album list is cleared.
    void setCount(int albumIndex, const QString& count);
    void setNote(int albumIndex, const QString& note, const QString& tip = {});
    // What became known of an album's post after it was listed (its page was read): its cells
    // show it; the rows keep their order and the filter its choice until it is set again.
    void setFacts(int albumIndex, const PostFacts& facts);
    void clearRunTexts() { runTexts_.clear(); }
    int shownCount() const { return int(cells_.size()); }
    // Whether the cells come from more than one blog; the header tells when this changes.
    bool showsAuthor() const { return !secondBlog_.isEmpty(); }

    // The albums' covers, by album index, until the album list is cleared; a null one stands for
    // a cover that could not be had, which the cell shows as none.
    void setCover(int albumIndex, const QPixmap& cover);
    bool hasCover(int albumIndex) const { return covers_.contains(albumIndex); }
    void clearCovers() { covers_.clear(); }
    int coverCount() const { return int(covers_.size()); }
    // The album a cell shows; nullptr for none.
    const AlbumRow* shownRow(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Orders the rows shown by the column's values, stably; the albums keep their numbers.
    void sort(int column, Qt::SortOrder order) override;

  private:
    struct Cell {
        AlbumRow row;
    };

    // The shown album of a cell, or nullptr for an empty cell of the last thumbnail row.
    const Cell* cellAt(const QModelIndex& index) const;
    QString cellText(const QModelIndex& index, const Cell& cell) const;

    void noteBlog(const QString& blog);
    int rowsFor(size_t cells) const;
    // Changes the album's row and tells the view of the columns between the two.
    void changeRow(int albumIndex, int firstColumn, int lastColumn,
                   const std::function<void(AlbumRow&)>& change);

    struct RunTexts {
        QString count;
        QString note;
        QString noteTip; // when the note's tooltip says more than the note
    };

    bool thumbMode_ = false;
    std::vector<Cell> cells_;
    size_t publishedCells_ = 0;
    QHash<int, QPixmap> covers_;
    QHash<int, RunTexts> runTexts_; // by album index; empty texts leave the listing's
    QString firstBlog_;
    QString secondBlog_; // set once a cell of another blog than the first's arrives
};

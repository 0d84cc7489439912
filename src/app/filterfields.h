#pragma once

#include "model/albumfilter.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

// The fields of "筛选" below its keyword: the days of publishing (either end open), the post
// types, the tags of which a post must carry one and those it must carry none of (separated by
// commas), and the least heat.
class FilterFields : public QWidget {
  public:
    enum ControlId : int {
        IDC_SINCE = 1801,
        IDC_UNTIL = 1802,
        IDC_TAGS = 1803,
        IDC_NOTAGS = 1804,
        IDC_MINHOT = 1805,
        IDC_TYPES = 1810, // 1810 + the type's number
    };

    explicit FilterFields(QWidget* parent);

    // Shows the filter in the fields.
    void fill(const AlbumFilter& filter);
    // Reads the fields into the filter, its keyword left as it is; false with the reason when
    // one cannot be read.
    bool read(AlbumFilter& filter, QString& error) const;

  private:
    QLineEdit* since_;
    QLineEdit* until_;
    QLineEdit* tags_;
    QLineEdit* noTags_;
    QLineEdit* minHeat_;
    QList<QCheckBox*> types_;
};

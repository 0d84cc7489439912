#pragma once

#include "filterfields.h"
#include "model/albumfilter.h"

#include <QDialog>

#include <functional>

class CMyGridCtrl;
class QCheckBox;
class QLabel;
class QLineEdit;

// "相册搜索" (template 704), a borderless window in two modes: find moves the grid's selection to
// the next or previous matching row and stays open; filter asks for the keyword of one rebuild.
class CDlgFind : public QDialog {
  public:
    enum Mode { FindMode, FilterMode };
    enum ControlId : int {
        IDC_MATCHCASE = 1033,
        IDC_WHOLETEXT = 1034,
        IDC_KEYWORD = 1639,
        IDC_PREVIOUS = 1701,
        IDC_NEXT = 1006,
        IDC_CLOSE = 1699,
    };

    CDlgFind(CMyGridCtrl* grid, Mode mode, QWidget* parent);

    // The filter accepted: the keyword and the fields below it.
    const AlbumFilter& filter() const { return filter_; }
    // What a filter mode's window says instead of accepting a filter the albums cannot be judged
    // by; an empty text lets it through.
    void SetFilterCheck(std::function<QString(const AlbumFilter&)> check) {
        check_ = std::move(check);
    }

  protected:
    // With no title bar, the window is dragged by any point of its surface.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void OnFind(bool forward);
    void OnNext();
    void OnClose();

    CMyGridCtrl* grid_;
    Mode mode_;
    QLineEdit* keywordEdit_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wholeText_ = nullptr;
    FilterFields* fields_ = nullptr;
    QLabel* complaint_ = nullptr;
    AlbumFilter filter_;
    std::function<QString(const AlbumFilter&)> check_;
    QPoint dragOffset_;
};

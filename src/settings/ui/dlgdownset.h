#pragma once

#include "settings/softdata.h"

#include <QDialog>
#include <QHash>

// The download parameters dialog (template 131): edits one record, and only when OK passes the
// checks; Escape or the close button leave it untouched.
class CDlgDownSet : public QDialog {
  public:
    enum ControlId : int {
        IDC_MINSIZE = 1000,
        IDC_MAXSIZE = 1001,
        IDC_THREADS = 1002,
        IDC_TIMEOUT = 1003,
        IDC_OK = 1023,
    };

    CDlgDownSet(ST_DOWNPARAM& record, QWidget* parent = nullptr);

    QWidget* control(int id) const { return controls_.value(id); }
    void OnOK();

  private:
    ST_DOWNPARAM& record_;
    QHash<int, QWidget*> controls_;
};

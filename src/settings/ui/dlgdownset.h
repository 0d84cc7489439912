#pragma once

#include "settings/moresettings.h"
#include "settings/softdata.h"

#include <QDialog>
#include <QHash>

// The download parameters dialog: edits the site's record and the page interval, and only when
// OK passes the checks; Escape or the close button leave them untouched.
class CDlgDownSet : public QDialog {
  public:
    enum ControlId : int {
        IDC_MINSIZE = 1000,
        IDC_MAXSIZE = 1001,
        IDC_THREADS = 1002,
        IDC_TIMEOUT = 1003,
        IDC_PAGEINTERVAL = 1004,
        IDC_LOWSPEED = 1005,
        IDC_LOWSPEEDTIME = 1006,
        IDC_LISTSOURCE = 1007,
        IDC_VIDEOS = 1008,
        IDC_ONEALBUM = 1009,
        IDC_LIMITRATE = 1010,
        IDC_READPAUSE = 1011,
        IDC_APIINTERVAL = 1012,
        IDC_SAVETEXT = 1013,
        IDC_EPUB = 1014,
        IDC_OK = 1023,
    };

    CDlgDownSet(ST_DOWNPARAM& record, ST_MORESETTINGS& more, QWidget* parent = nullptr);

    QWidget* control(int id) const { return controls_.value(id); }
    void OnOK();

  private:
    ST_DOWNPARAM& record_;
    ST_MORESETTINGS& more_;
    QHash<int, QWidget*> controls_;
};

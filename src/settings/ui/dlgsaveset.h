#pragma once

#include "settings/softdata.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;

// The file-name settings dialog (template 130): edits one record, only in its OK handling;
// Escape or the close button leave it untouched.
class CDlgSaveSet : public QDialog {
  public:
    enum ControlId : int {
        IDC_FILEPREFIX = 1000,
        IDC_FILESUFFIX = 1001,
        IDC_ALBUMPREFIX = 1002,
        IDC_ALBUMSUFFIX = 1003,
        IDC_HELPLINK = 1010,
        IDC_NAMEDESC = 1016,
        IDC_NAMENUMBER = 1017,
        IDC_NAMEURL = 1018,
        IDC_ALBUMNAME = 1019,
        IDC_ALBUMNONE = 1020,
        IDC_REPLACEFROM = 1021,
        IDC_REPLACETO = 1022,
        IDC_OK = 1023,
    };

    // The longest text a field keeps; a longer one is cut without a message.
    static constexpr int kTextMax = 38;

    CDlgSaveSet(ST_SAVEPARAM& record, QWidget* parent = nullptr);

    QWidget* control(int id) const { return controls_.value(id); }
    void OnOK();
    void OnHelp();

  private:
    ST_SAVEPARAM& record_;
    QHash<int, QWidget*> controls_;
    QButtonGroup* nameBase_;
    QButtonGroup* albumFolder_;
};

// What the link "前后缀说明" shows.
QString SaveSetHelpText();

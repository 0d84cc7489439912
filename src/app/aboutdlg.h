#pragma once

#include <QDialog>

// "关于" (template 100): the program's version and a line about it.
class CAboutDlg : public QDialog {
  public:
    enum ControlId : int { IDC_VERSION = 1014, IDC_ABOUTTEXT = 1015 };

    explicit CAboutDlg(QWidget* parent = nullptr);
};

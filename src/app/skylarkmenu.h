#pragma once

#include <QString>

class CSkylarkDlg;
class QMenuBar;

// Menu 129 of the main window: login shortcuts, settings, option toggles and help. Also
// connects the bottom links, which open the same pages as the help entries.
QMenuBar* CreateSkylarkMenu(CSkylarkDlg& dlg);

// Where "QQ空间/QQ群" starts: a QQ number typed into the address box (digits only; an empty
// box counts) is added when the sub-kind box shows QQ zone albums.
QString QQZoneAddress(const QString& addressText, int subKindIndex);

#include "skylarkapp.h"

#include "skylarkdlg.h"

#include <cstdlib>

CSkylarkApp::CSkylarkApp(int& argc, char** argv)
    : QApplication(argc, argv) {
    // The dialog font of the window's template, in a face that has the Chinese texts.
    setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    // Names where profile settings would live; the program keeps none there.
    setOrganizationName(QStringLiteral("应用程序向导生成的本地应用程序"));
    setQuitOnLastWindowClosed(false);
}

void CSkylarkApp::InitInstance() {
    CSkylarkDlg dlg;
    connect(&dlg, &QDialog::finished, this, &QCoreApplication::quit);
    const int result = exec();
    // Jobs may still run, or wait in a call to the window: the process ends here, before the
    // window and its state are taken down under them. Settings and files are already written.
    std::_Exit(result);
}

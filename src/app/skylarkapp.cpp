#include "skylarkapp.h"

#include "qttranslations.h"
#include "skylarkdlg.h"

#include <cstdlib>

CSkylarkApp::CSkylarkApp(int& argc, char** argv)
    : QApplication(argc, argv) {
    // The dialog font of the window's template, in a face that has the Chinese texts.
    setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    // Names where profile settings would live; the program keeps none there.
    setOrganizationName(QStringLiteral("应用程序向导生成的本地应用程序"));
    // Ties the windows to the menu entry, whose icon the desktop shows for them.
    setDesktopFileName(QStringLiteral("io.github.skylark.Skylark"));
    setQuitOnLastWindowClosed(false);
    LoadQtTranslations(*this);
}

int CSkylarkApp::InitInstance() {
    CSkylarkDlg dlg;
    connect(&dlg, &QDialog::finished, this, &QCoreApplication::quit);
    const int result = exec();
    // A job that did not end when the window closed must not see the window and its state
    // taken down under it: the process ends here. Settings and files are already written.
    if (!dlg.JobsEnded())
        std::_Exit(result);
    return result;
}

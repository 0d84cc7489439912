#pragma once

#include <QApplication>

// The application: shows the main window and runs until the user closes it.
class CSkylarkApp : public QApplication {
  public:
    CSkylarkApp(int& argc, char** argv);

    // Runs the main window until it closes; returns the exit code.
    int InitInstance();
};

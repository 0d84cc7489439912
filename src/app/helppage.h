#pragma once

#include <QString>

class QWidget;

// The Chinese help page the program carries, for a program in programFolder: beside the program
// in a build tree, in share/skylark/ beside bin/ when installed. Empty when neither holds it.
QString HelpPagePath(const QString& programFolder);

// Opens the help page in the system's browser; tells the user when it cannot.
void OpenHelpPage(QWidget* parent);

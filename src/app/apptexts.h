#pragma once

#include <QString>

// Texts of the main window that the program keeps enciphered.
QString StartupNoticeText();
QString SplashText();

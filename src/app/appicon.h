#pragma once

#include <QIcon>

// The program's icon, in the sizes the desktop's icon theme uses.
QIcon AppIcon();

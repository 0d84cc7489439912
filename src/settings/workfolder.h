#pragma once

#include <QString>

// The folder the settings files live in: the current directory, ending with "/".
QString CurrentWorkFolder();

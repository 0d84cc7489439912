#pragma once

#include <QString>

// Messages of the download command that the program keeps enciphered.
QString NoAlbumSelectedMessage();

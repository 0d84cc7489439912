#pragma once

#include "model/fetchfailure.h"

#include <QString>

// Messages of the download command that the program keeps enciphered.
QString NoAlbumSelectedMessage();

// Why a picture is not on disk, as the user is told.
QString PictureFailureText(FetchFailure why);

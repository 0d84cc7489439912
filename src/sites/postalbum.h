#pragma once

#include "model/albumlist.h"
#include "sites/interfacepost.h"

// The album of a post the interface listed, its post page at pageUrl; the listing's pictures
// are its pictures.
ST_PERLISTRECORD PostAlbum(const AppPost& post, const QString& pageUrl);

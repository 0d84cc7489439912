#pragma once

#include "download/picpool.h"

// One worker's picture: downloads job `job` of the pool into its file and returns how it
// ended, saved or not. Any failure, a thrown one included, counts as a picture not saved; one
// that ends after the pool was cancelled counts as cut off.
PicPool::Ended DownOnePicFunc(const PicPool& pool, int job);

#pragma once

#include <memory>

class PicPool;

// One worker: downloads job `job` of the pool into its file and reports the end, saved or not,
// with the slot it ran in. Any failure, a thrown one included, counts as a picture not saved.
void DownOnePicFunc(std::shared_ptr<PicPool> pool, int job, int slot);

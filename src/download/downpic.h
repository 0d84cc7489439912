#pragma once

#include <memory>

class JobWindow;
class PicPool;
class PictureWorkers;
class PoolControl;

// The album's pictures on the run's workers: keeps up to threadCount of them busy, one picture
// each, hands the jobs out in list order, tells of each picture that ends, and returns when
// every job is done or, after a stop, when the transfers under way have been cut off.
void DownPicFunc(const std::shared_ptr<PicPool>& pool, PoolControl& control, JobWindow& window,
                 PictureWorkers& workers);

#pragma once

#include <memory>
#include <thread>

class JobWindow;
class PicPool;
class PoolControl;

// Starts the pool's coordinator on a thread of its own; the caller joins it. An empty (not
// joinable) thread when it cannot be created.
std::thread StartDownPic(std::shared_ptr<PicPool> pool, PoolControl& control, JobWindow& window);

// The coordinator: keeps up to threadCount workers busy, one picture each, hands the jobs out
// in list order, shows the progress in label 1006, and ends when every job is done or the
// stop flag is set. Workers still running then finish in the background.
void DownPicFunc(std::shared_ptr<PicPool> pool, PoolControl& control, JobWindow& window);

#pragma once

#include <chrono>
#include <functional>

// A job's question whether the user has stopped it.
using StopQuery = std::function<bool()>;

// Sleeps for the duration, or less when the job is stopped meanwhile; false when stopped.
bool PauseUnlessStopped(std::chrono::milliseconds duration, const StopQuery& stopped);

// The one clock of the platform: monotonic time for the frames, the watch's deadlines and the
// printer's patience.
#pragma once

#include <cstdint>

constexpr std::int64_t nanosecondsPerMillisecond = 1'000'000;

std::int64_t monotonicNanoseconds();

// The level watch's side of the terminal's wait (terminal_keys.cpp): the descriptor to poll
// beside the keyboard, the time the watch wants to look again, and whether it has news for
// levelChanged.
#pragma once

#include <cstdint>

// -1 while there is nothing to poll.
int levelWatchDescriptor();
// Monotonic nanoseconds; -1 for no deadline.
std::int64_t levelWatchDeadline();
// Takes what the descriptor holds (when the poll found it readable) and the deadlines met by now;
// true when levelChanged will give true.
bool levelWatchNews(std::int64_t now, bool readable);

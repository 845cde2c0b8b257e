// The printout: the whole map as a picture of characters, under a header, ending the page.
#pragma once

#include "level_id.h"
#include "level_map.h"

// Sends the level's printout to the printer and puts it on the device: 0 when it got there,
// else why not (an errno value).
int printMap(const LevelMap& map, LevelId id);

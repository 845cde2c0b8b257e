// The printout: the whole map as a picture of characters, under a header, ending the page.
#pragma once

#include "level_id.h"
#include "level_map.h"

// Sends the level's printout to the printer and puts it on the device.
void printMap(const LevelMap& map, LevelId id);

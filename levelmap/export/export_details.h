// What an export says about its level beside the cells, and how large it draws them: what every
// format's writer gets.
#pragma once

#include "level_id.h"
#include "level_map.h"

struct Gallery;

struct ExportDetails {
  int scale = 1;  // PNG and HTML: each pixel drawn scale x scale
  LevelId level = {'1', '1'};
  const char* levelFileName = "";
  const char* levelsFolderName = "";  // the last part of the levels folder's name
  // HTML: the level file as it was read, for the page to hand back and to tell which cells it
  // held; without one, the page takes the map for a whole file.
  const LevelFileCopy* file = nullptr;
  // HTML: a page of this gallery, which keeps its picture for the index, and the levels of the
  // gallery before and after it (nullptr: none).
  Gallery* gallery = nullptr;
  const LevelId* previousLevel = nullptr;
  const LevelId* nextLevel = nullptr;
};

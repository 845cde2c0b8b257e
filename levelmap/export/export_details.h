// What an export says about its level beside the cells, and how large it draws them: what every
// format's writer gets.
#pragma once

#include "level_id.h"

struct Gallery;

struct ExportDetails {
  int scale = 1;  // PNG and HTML: each pixel drawn scale x scale
  LevelId level = {'1', '1'};
  const char* levelFileName = "";
  const char* levelsFolderName = "";  // the last part of the levels folder's name
  // HTML: a page of this gallery, which keeps its picture for the index.
  Gallery* gallery = nullptr;
};

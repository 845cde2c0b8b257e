// The gallery of --export-all's web pages: the levels whose pages were written, each with its
// thumbnail, and the index page that leads to them.
#pragma once

#include <cstddef>
#include <cstdio>

#include "html_encoding.h"
#include "level_id.h"
#include "level_map.h"
#include "map_writers.h"
#include "psf_font.h"

constexpr int galleryCapacity = 36;  // three episodes of twelve levels
constexpr char galleryIndexName[] = "index.html";
// The extension of the pages the index leads to: a level's page is its level file's name, a dot
// and this.
constexpr char pageExtension[] = "html";
constexpr int thumbnailWidth = imageWidth / 4;
constexpr int thumbnailHeight = imageHeight / 4;

// One level of a gallery, with its thumbnail: a pixel a cell, shown a quarter of the page's size.
struct GalleryLevel {
  LevelId level;
  char levelFileName[levelFileNameSize];
  char* png;  // from open_memstream, freed by freeGallery
  std::size_t pngSize;
  FileSize fileSize;
};

// The levels whose pages were written so far, in order.
struct Gallery {
  int count;
  GalleryLevel levels[galleryCapacity];
};

// Keeps the level's thumbnail at the end of the gallery, while there is room; false when the
// thumbnail could not be made.
bool keepInGallery(Gallery& gallery, const LevelMap& map, const PcFont& font, LevelId level,
                   const char* levelFileName, const FileSize& fileSize);

// The gallery's index: each level as a thumbnail, its name and its file's size, leading to its
// page.
bool writeGalleryIndex(const Gallery& gallery, const char* levelsFolderName, std::FILE* out);

// Forgets the last level kept (one whose page could not be written after all).
void dropLastFromGallery(Gallery& gallery);
void freeGallery(Gallery& gallery);

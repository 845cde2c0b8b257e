// A level as one self-contained web page, and a gallery page of several: the PNG picture inline,
// an invisible text layer over it for the browser's find and copy, and the value of the cell
// under the pointer. Nothing in a page reaches outside it: its Content-Security-Policy allows only
// its own inline style and script and data: pictures.
#pragma once

#include <cstddef>
#include <cstdio>

#include "export.h"
#include "map_writers.h"

constexpr int galleryCapacity = 36;  // three episodes of twelve levels
constexpr char galleryIndexName[] = "index.html";
constexpr int thumbnailWidth = imageWidth / 4;
constexpr int thumbnailHeight = imageHeight / 4;

// One level of a gallery, with its thumbnail: a pixel a cell, shown a quarter of the page's size.
struct GalleryLevel {
  LevelId level;
  char levelFileName[levelFileNameSize];
  char* png;  // from open_memstream, freed by freeGallery
  std::size_t pngSize;
};

// The levels whose pages were written so far, in order.
struct Gallery {
  int count;
  GalleryLevel levels[galleryCapacity];
};

// The page of one level; with details.gallery, it links back to the gallery's index and leaves
// its picture to the gallery. False when writing failed.
bool writeHtmlPage(const LevelMap& map, const PcFont& font, const ExportDetails& details,
                   std::FILE* out);

// The gallery's index: each level as a thumbnail and its name, leading to its page.
bool writeGalleryIndex(const Gallery& gallery, const char* levelsFolderName, std::FILE* out);

// Writes folder/index.html whole or not at all; false with a one-line reason in error.
bool exportGalleryIndex(const Gallery& gallery, const char* levelsFolderName, const char* folder,
                        char* error, std::size_t errorSize);

void freeGallery(Gallery& gallery);

// The last part of a folder's name, as the system resolves it where it can: "." gives the name
// of the current folder.
void folderBaseName(const char* folder, char* name, std::size_t size);

// Text for an element or a quoted attribute: & < > " ' as character references, control
// characters as U+FFFD.
bool writeHtmlEscaped(const char* text, std::FILE* out);

// A file name as a relative URL: every byte but letters, digits and - . _ ~ percent-encoded.
bool writeUrlEscaped(const char* text, std::FILE* out);

bool writeBase64(const unsigned char* data, std::size_t size, std::FILE* out);

// The cells row by row as the level file holds them, two bytes each with the high byte first,
// compressed by zlib (which a browser's DecompressionStream("deflate") inflates), in base64.
bool writeCellData(const LevelMap& map, std::FILE* out);
// The text export's 90 lines (without the last line's end), packed the same way: the page's
// script lays them over the picture, the picture's own text in a tenth of its size.
bool writeTextData(const LevelMap& map, std::FILE* out);

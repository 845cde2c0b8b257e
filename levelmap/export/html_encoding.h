// What both web pages (a level's page and the gallery's index) are written with: the head and its
// policy, a level's name, an inline picture, and the encoders: text escaped for HTML and for
// URLs, base64, and the map's cells and text deflated for the page's script.
#pragma once

#include <cstddef>
#include <cstdio>

#include "level_id.h"
#include "level_map.h"

bool putText(const char* text, std::FILE* out);

// How long a level file is, as a page tells it.
struct FileSize {
  int bytes;     // the whole file's, when whole; else as many as were kept of it
  bool whole;    // false: the file is longer than the bytes kept of it
  int mapBytes;  // of the map's: levelFileBytes, or fewer for a short file
};
// A copy's size; without a copy, the map taken for a whole file.
FileSize fileSizeOf(const LevelFileCopy* file);
// "23040 bytes", or "over 1048576 bytes" for a file longer than was kept.
bool writeFileSize(const FileSize& size, std::FILE* out);
// For a file that is not exactly a level's length: "short: file holds 1000 of 23040 bytes" or
// "long: file holds 60 bytes after the map"; nothing for one that is.
bool writeFileNote(const FileSize& size, std::FILE* out);

// The start of either page, up to its title. Nothing in a page reaches outside it: its
// Content-Security-Policy allows only its own inline style and script and data: pictures.
bool writePageHead(std::FILE* out);

// "Episode 1, level A", the way a page and the gallery name a level.
bool writeLevelName(LevelId level, std::FILE* out);

// A PNG picture as a data: URL.
bool writePicture(const char* png, std::size_t size, std::FILE* out);

// Text for an element or a quoted attribute, valid UTF-8 whatever bytes it is given: & < > " '
// as character references; control characters (a line end too) and bytes that are not UTF-8 as
// U+FFFD, so that they show and never break the page.
bool writeHtmlEscaped(const char* text, std::FILE* out);

// A file name as a relative URL: every byte but letters, digits and - . _ ~ percent-encoded.
bool writeUrlEscaped(const char* text, std::FILE* out);

bool writeBase64(const unsigned char* data, std::size_t size, std::FILE* out);

// The level file's bytes as they were read (the cells row by row, two bytes each with the high
// byte first, and any bytes after them), compressed by zlib (which a browser's
// DecompressionStream("deflate") inflates), in base64: only the map's bytes of a file longer than
// its copy. Without a copy of the file, the map's cells as a whole file would hold them.
bool writeFileData(const LevelMap& map, const LevelFileCopy* file, std::FILE* out);
// The text export's 90 lines (without the last line's end), packed the same way: the page's
// script lays them over the picture, the picture's own text in a tenth of its size.
bool writeTextData(const LevelMap& map, std::FILE* out);

// A level as one self-contained web page: the PNG picture inline, fitted to the window and zoomed
// by the page's script, an invisible text layer over it for the browser's find and copy, the
// value of the cell under the pointer in row 24's words, a grid, a legend of the cells' values,
// and the level file's own bytes to download. A page of --export-all's gallery links back to its
// index and to its neighbours, and leaves its thumbnail to the gallery (html_gallery.h); the
// pieces both pages share are in html_encoding.h.
#pragma once

#include <cstdio>

#include "export_details.h"
#include "html_gallery.h"
#include "level_map.h"
#include "psf_font.h"

// The page of one level; with details.gallery, it links back to the gallery's index and keeps
// its thumbnail there. False when writing failed.
bool writeHtmlPage(const LevelMap& map, const PcFont& font, const ExportDetails& details,
                   std::FILE* out);

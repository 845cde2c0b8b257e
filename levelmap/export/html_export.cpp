// A level's web page, written as text around the PNG export's picture in base64, with the style
// of pages.css and level_page.css and the script of level_page.js (embedded by the build), and
// the numbers that script needs as the map's data.
#include "html_export.h"

#include <cstdlib>

#include "cell_counts.h"
#include "cell_words.h"
#include "html_assets.h"
#include "html_encoding.h"
#include "map_writers.h"

namespace {

// The text layer's font size at scale 1: a monospace glyph of this size is about a cell wide, so
// the spacing that makes it exactly one cell wide stays small.
constexpr int textSize = 14;

// "Episode 1, level A: worldalA.vt1 in demo"
bool writeFullName(LevelId level, const char* fileName, const char* folderName, std::FILE* out) {
  bool written =
      writeLevelName(level, out) && putText(": ", out) && writeHtmlEscaped(fileName, out);
  if (folderName[0] != '\0')
    written = written && putText(" in ", out) && writeHtmlEscaped(folderName, out);
  return written;
}

// The picture at the export's scale, in memory; the buffer is the caller's to free.
bool pngInMemory(const LevelMap& map, const PcFont& font, int scale, char*& data,
                 std::size_t& size) {
  data = nullptr;
  size = 0;
  std::FILE* memory = open_memstream(&data, &size);
  if (memory == nullptr) return false;
  const bool written = writePng(map, font, memory, scale);
  if (std::fclose(memory) != 0 || !written) {
    std::free(data);
    data = nullptr;
    return false;
  }
  return true;
}

// The script's sizes, from the constants the picture and the map window are drawn by, and the
// words a cell is named in on row 24.
bool writeMapData(int scale, std::FILE* out) {
  return std::fprintf(out,
                      " data-scale=\"%d\" data-cell-width=\"%d\" data-cell-height=\"%d\""
                      " data-columns=\"%d\" data-rows=\"%d\"",
                      scale, cellWidth, glyphHeight, mapColumns, mapRows) > 0 &&
         putText(" data-position-format=\"", out) && writeHtmlEscaped(positionFormat, out) &&
         putText("\" data-cell-format=\"", out) && writeHtmlEscaped(cellFormat, out) &&
         putText("\" data-past-the-end-format=\"", out) &&
         writeHtmlEscaped(pastTheEndFormat, out) && putText("\"", out);
}

// A link to another page of the gallery, named by its level.
bool writeLevelLink(const LevelId& level, const char* rel, const char* before, const char* after,
                    std::FILE* out) {
  char fileName[levelFileNameSize];
  nameLevelFile(level, fileName);
  return putText(" <a rel=\"", out) && putText(rel, out) && putText("\" href=\"", out) &&
         writeUrlEscaped(fileName, out) && putText(".", out) &&
         writeUrlEscaped(pageExtension, out) && putText("\">", out) && putText(before, out) &&
         writeLevelName(level, out) && putText(after, out) && putText("</a>", out);
}

bool writeNavigation(const ExportDetails& details, std::FILE* out) {
  bool written = putText("<nav><a href=\"", out) && writeUrlEscaped(galleryIndexName, out) &&
                 putText("\">All levels</a>", out);
  if (details.previousLevel != nullptr)
    written = written && writeLevelLink(*details.previousLevel, "prev", "\xE2\x86\x90 ", "", out);
  if (details.nextLevel != nullptr)
    written = written && writeLevelLink(*details.nextLevel, "next", "", " \xE2\x86\x92", out);
  return written && putText("</nav>\n", out);
}

// The zoom's buttons, the grid's switch and the level file's link; the script gives them their
// work, and the link the file's bytes.
bool writeTools(const ExportDetails& details, const FileSize& size, std::FILE* out) {
  bool written = putText(
      "<div class=\"tools\">\n"
      "<span class=\"zoom\"><button id=\"zoom-out\" type=\"button\" title=\"Zoom out (-)\">"
      "\xE2\x88\x92</button><button id=\"zoom-fit\" type=\"button\" title=\"Fit the window's "
      "width\">Fit</button><button id=\"zoom-one\" type=\"button\" title=\"Pixel for pixel "
      "(0)\">1:1</button><button id=\"zoom-in\" type=\"button\" title=\"Zoom in (+)\">+</button>"
      " <output id=\"zoom\">100 %</output></span>\n"
      "<label><input id=\"grid\" type=\"checkbox\"> Grid</label>\n",
      out);
  // Only a file the page carries whole is a link.
  if (size.whole)
    written = written && putText("<a id=\"download\" download=\"", out) &&
              writeHtmlEscaped(details.levelFileName, out) && putText("\">", out);
  else
    written = written && putText("<span>", out);
  written = written && putText("Level file ", out) &&
            writeHtmlEscaped(details.levelFileName, out) && putText(", ", out) &&
            writeFileSize(size, out);
  return written &&
         putText(size.whole ? "</a>\n" : ": too long for the page to carry</span>\n", out) &&
         putText("</div>\n", out);
}

// The values the file's cells hold, most frequent first, each a button that marks its cells; the
// script draws each one's glyph from the picture.
bool writeLegend(const LevelMap& map, const FileSize& size, std::FILE* out) {
  static CellCount counts[mapRows * mapColumns];
  const int distinct = countCellValues(map, size.mapBytes, counts);
  bool written = std::fprintf(out,
                              "<section class=\"legend\">\n<h2>%d cell values</h2>\n"
                              "<ol id=\"legend\" class=\"values\">\n",
                              distinct) > 0;
  for (int i = 0; written && i < distinct; ++i)
    written =
        std::fprintf(out,
                     "<li><button type=\"button\" aria-pressed=\"false\" data-value=\"%d\">"
                     "<canvas width=\"%d\" height=\"%d\"></canvas><code>%04X</code> "
                     "<span class=\"count\">%d</span></button></li>\n",
                     counts[i].value, cellWidth, glyphHeight, counts[i].value, counts[i].count) > 0;
  return written && putText("</ol>\n</section>\n", out);
}

bool writePageBody(const LevelMap& map, const ExportDetails& details, const char* png,
                   std::size_t pngSize, std::FILE* out) {
  const int scale = details.scale;
  const int width = imageWidth * scale;
  const int height = imageHeight * scale;
  const FileSize size = fileSizeOf(details.file);
  bool written = details.gallery == nullptr || writeNavigation(details, out);
  written = written && putText("<h1>", out) &&
            writeFullName(details.level, details.levelFileName, details.levelsFolderName, out) &&
            putText("</h1>\n", out) && writeTools(details, size, out) &&
            putText("<main class=\"page\">\n<div id=\"view\" class=\"view\">\n", out);
  written = written &&
            std::fprintf(out,
                         "<div id=\"sizer\" class=\"sizer\" style=\"width: %dpx; height: %dpx\">\n"
                         "<div id=\"map\" class=\"map\" style=\"width: %dpx; height: %dpx\"",
                         width, height, width, height) > 0 &&
            writeMapData(scale, out) && putText(" data-file=\"", out) &&
            writeFileData(map, details.file, out) && putText("\" data-text=\"", out) &&
            writeTextData(map, out) && putText("\">\n<img src=\"", out) &&
            writePicture(png, pngSize, out) &&
            std::fprintf(out, "\" width=\"%d\" height=\"%d\" draggable=\"false\" alt=\"", width,
                         height) > 0 &&
            writeLevelName(details.level, out) && putText("\">\n", out);
  written = written &&
            std::fprintf(out,
                         "<pre id=\"text\" class=\"text\" style=\"width: %dpx; font-size: %dpx;"
                         " line-height: %dpx; letter-spacing: calc(%dpx - 1ch)\">",
                         width, textSize * scale, glyphHeight * scale, cellWidth * scale) > 0 &&
            std::fprintf(out,
                         "</pre>\n</div>\n<canvas id=\"marks\" class=\"marks\" width=\"%d\" "
                         "height=\"%d\"></canvas>\n<div id=\"grid-lines\" class=\"grid\" "
                         "hidden></div>\n<div id=\"hover\" class=\"hover\" hidden></div>\n"
                         "</div>\n</div>\n",
                         mapColumns, mapRows) > 0;
  return written &&
         putText("<p id=\"cell\" class=\"cell\">Point at a cell for its value.</p>\n</main>\n",
                 out) &&
         writeLegend(map, size, out) && putText("<script>\n", out) && putText(pageScript, out) &&
         putText("</script>\n", out) && putText("</body>\n</html>\n", out);
}

}  // namespace

bool writeHtmlPage(const LevelMap& map, const PcFont& font, const ExportDetails& details,
                   std::FILE* out) {
  char* png = nullptr;
  std::size_t pngSize = 0;
  if (!pngInMemory(map, font, details.scale, png, pngSize)) return false;
  const bool written =
      writePageHead(out) && putText("<title>", out) &&
      writeFullName(details.level, details.levelFileName, details.levelsFolderName, out) &&
      putText("</title>\n<style>\n", out) && putText(sharedStyle, out) && putText(pageStyle, out) &&
      putText("</style>\n</head>\n<body>\n", out) &&
      writePageBody(map, details, png, pngSize, out) && std::fflush(out) == 0 && !std::ferror(out);
  std::free(png);
  if (!written || details.gallery == nullptr) return written;
  return keepInGallery(*details.gallery, map, font, details.level, details.levelFileName,
                       fileSizeOf(details.file));
}

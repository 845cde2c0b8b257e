// A level's web page, written as text around the PNG export's picture in base64, with the style
// of pages.css and level_page.css and the script of level_page.js (embedded by the build), and
// the numbers that script needs as the map's data.
#include "html_export.h"

#include <cstdlib>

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

// The script's sizes and rule, from the constants the picture and the map window are drawn by.
bool writeMapData(int scale, std::FILE* out) {
  return std::fprintf(out,
                      " data-scale=\"%d\" data-cell-width=\"%d\" data-cell-height=\"%d\""
                      " data-columns=\"%d\" data-rows=\"%d\" data-first-attribute-kind=\"%d\"",
                      scale, cellWidth, glyphHeight, mapColumns, mapRows, firstAttributeKind) > 0;
}

bool writePageBody(const LevelMap& map, const ExportDetails& details, const char* png,
                   std::size_t pngSize, std::FILE* out) {
  const int scale = details.scale;
  const int width = imageWidth * scale;
  const int height = imageHeight * scale;
  bool written = true;
  if (details.gallery != nullptr)
    written = putText("<nav><a href=\"", out) && writeUrlEscaped(galleryIndexName, out) &&
              putText("\">All levels</a></nav>\n", out);
  written = written && putText("<h1>", out) &&
            writeFullName(details.level, details.levelFileName, details.levelsFolderName, out) &&
            putText("</h1>\n<main class=\"page\">\n", out);
  written = written &&
            std::fprintf(out, "<div id=\"map\" class=\"map\" style=\"width: %dpx; height: %dpx\"",
                         width, height) > 0 &&
            writeMapData(scale, out) && putText(" data-cells=\"", out) && writeCellData(map, out) &&
            putText("\" data-text=\"", out) && writeTextData(map, out) &&
            putText("\">\n<img src=\"", out) && writePicture(png, pngSize, out) &&
            std::fprintf(out, "\" width=\"%d\" height=\"%d\" draggable=\"false\" alt=\"", width,
                         height) > 0 &&
            writeLevelName(details.level, out) && putText("\">\n", out);
  written = written &&
            std::fprintf(out,
                         "<pre id=\"text\" class=\"text\" style=\"width: %dpx; font-size: %dpx;"
                         " line-height: %dpx; letter-spacing: calc(%dpx - 1ch)\">",
                         width, textSize * scale, glyphHeight * scale, cellWidth * scale) > 0 &&
            putText("</pre>\n</div>\n", out);
  return written &&
         putText("<p id=\"cell\" class=\"cell\">Point at a cell for its value.</p>\n</main>\n",
                 out) &&
         putText("<script>\n", out) && putText(pageScript, out) && putText("</script>\n", out) &&
         putText("</body>\n</html>\n", out);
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
  return keepInGallery(*details.gallery, map, font, details.level, details.levelFileName);
}

// The web page exports: a level's page and the gallery's index, written as text around the PNG
// export's picture in base64.
#include "html_export.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Every page allows only what it holds: no network, not even a file beside it.
constexpr char pageHead[] =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
    "style-src 'unsafe-inline'; script-src 'unsafe-inline'; base-uri 'none'; "
    "form-action 'none'\">\n"
    "<link rel=\"icon\" href=\"data:,\">\n";

// Every length is a whole number of pixels, so that the picture starts on a pixel and the
// browser draws it unchanged.
constexpr char sharedStyle[] =
    "html { background: #000; color: #aaa; }\n"
    "body { margin: 0; padding: 8px; font: 16px/20px sans-serif; }\n"
    "h1 { margin: 0 0 8px; font-size: 20px; line-height: 24px; color: #fff; }\n"
    "a { color: #5ff; }\n"
    "nav { margin: 0 0 8px; }\n";

constexpr char pageStyle[] =
    ".page { display: flex; align-items: flex-start; gap: 16px; }\n"
    ".map { position: relative; flex: none; }\n"
    ".map img { display: block; image-rendering: pixelated; }\n"
    // Transparent characters over their cells: find highlights them in place, a selection copies
    // them. The script sets the spacing that makes each character exactly one cell wide.
    ".text { position: absolute; left: 0; top: 0; margin: 0; color: transparent;"
    " font-family: monospace; white-space: pre; font-kerning: none;"
    " font-variant-ligatures: none; -webkit-user-select: text; user-select: text;"
    " cursor: crosshair; }\n"
    ".text::selection, .text ::selection { background: rgba(85, 255, 255, 0.4); }\n"
    // Beside the map while the page scrolls; it wraps where the window is too narrow for it.
    ".cell { position: sticky; top: 8px; flex: 1 1 0; min-width: 18ch; margin: 0;"
    " font-family: monospace; white-space: pre-wrap; color: #fff; }\n";

// The value of the cell under the pointer, from the cells in data-cells; the text layer, from the
// lines in data-text, its spacing measured for each character in the font the browser chose. Both
// are inflated first; map's data-ready then says that the page is complete.
constexpr char pageScript[] = R"(<script>
"use strict";
(() => {
  const map = document.getElementById("map");
  const text = document.getElementById("text");
  const line = document.getElementById("cell");
  const scale = Number(map.dataset.scale);
  const cellWidth = 9 * scale, cellHeight = 16 * scale, columns = 128, rows = 90;
  const cells = new Uint16Array(columns * rows);
  let ready = false, pointer = null;
  const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, "0");
  const show = () => {
    const box = map.getBoundingClientRect();
    const column = Math.floor((pointer.x - box.left) / cellWidth);
    const row = Math.floor((pointer.y - box.top) / cellHeight);
    if (column < 0 || column >= columns || row < 0 || row >= rows) return;
    const value = cells[row * columns + column], kind = value & 0xFF;
    line.textContent = "Position: " + String(column).padStart(3, "0") + ", " +
      String(row).padStart(2, "0") + "  Cell " + hex(value, 4) + "  kind " + hex(kind, 2) +
      (kind >= 0x31 ? "  attribute " : "  detail ") + hex(value >> 8, 2);
  };
  map.addEventListener("mousemove", (event) => {
    pointer = {x: event.clientX, y: event.clientY};
    if (ready) show();
  });
  const inflated = (data) => {
    const packed = Uint8Array.from(atob(data), (character) => character.charCodeAt(0));
    return new Response(new Blob([packed]).stream().pipeThrough(
      new DecompressionStream("deflate"))).arrayBuffer();
  };
  Promise.all([inflated(map.dataset.cells), inflated(map.dataset.text)]).then(([cellData, lines]) => {
    const bytes = new DataView(cellData);
    for (let i = 0; i < cells.length && 2 * i + 1 < bytes.byteLength; ++i)
      cells[i] = bytes.getUint16(2 * i);
    text.textContent = new TextDecoder().decode(lines);
    fitText();
    ready = true;
    map.dataset.ready = "true";
    if (pointer) show();
  });

  function fitText() {
    const characters = [...new Set(text.textContent.replace(/\n/g, ""))];
    const probe = text.cloneNode(false);
    probe.removeAttribute("id");
    probe.style.visibility = "hidden";
    probe.style.letterSpacing = "0";
    for (const character of characters) {
      const sample = document.createElement("span");
      sample.textContent = character.repeat(16);
      probe.append(sample, document.createElement("br"));
    }
    map.append(probe);
    const spacing = new Map();
    probe.querySelectorAll("span").forEach((sample, i) =>
      spacing.set(characters[i], cellWidth - sample.getBoundingClientRect().width / 16));
    probe.remove();
    const counts = new Map();
    for (const character of text.textContent) {
      const space = spacing.get(character);
      if (space !== undefined) counts.set(space, (counts.get(space) || 0) + 1);
    }
    let common = 0, most = -1;
    for (const [space, count] of counts) if (count > most) [common, most] = [space, count];
    text.style.letterSpacing = common + "px";
    if (counts.size <= 1) return;
    const fitted = document.createDocumentFragment();
    let plain = "";
    const source = text.textContent;
    for (let i = 0; i < source.length; ) {
      const character = source[i];
      const space = spacing.get(character);
      if (space === undefined || space === common) {
        plain += character;
        ++i;
        continue;
      }
      let same = "";
      while (i < source.length && spacing.get(source[i]) === space) same += source[i++];
      fitted.append(plain);
      plain = "";
      const odd = document.createElement("span");
      odd.style.letterSpacing = space + "px";
      odd.textContent = same;
      fitted.append(odd);
    }
    fitted.append(plain);
    text.replaceChildren(fitted);
  }
})();
</script>
)";

constexpr char indexStyle[] =
    ".levels { display: flex; flex-wrap: wrap; gap: 16px; margin: 0; padding: 0;"
    " list-style: none; }\n"
    ".levels a { display: block; text-decoration: none; }\n"
    ".levels img { display: block; margin: 0 0 4px; image-rendering: pixelated; }\n";

// The text layer's font size at scale 1: a monospace glyph of this size is about a cell wide, so
// the spacing that makes it exactly one cell wide stays small.
constexpr int textSize = 14;

// Base64 goes out in pieces of this many bytes of data.
constexpr std::size_t base64Chunk = 3 * 1024;

bool putText(const char* text, std::FILE* out) {
  return std::fputs(text, out) >= 0;
}

// "Episode 1, level A", the way a page and the gallery name a level.
bool writeLevelName(LevelId level, std::FILE* out) {
  const char episode[2] = {level.episode, '\0'};
  const char number[2] = {level.level, '\0'};
  return putText("Episode ", out) && writeHtmlEscaped(episode, out) && putText(", level ", out) &&
         writeHtmlEscaped(number, out);
}

// "Episode 1, level A: worldalA.vt1 in demo"
bool writeFullName(LevelId level, const char* fileName, const char* folderName, std::FILE* out) {
  bool written =
      writeLevelName(level, out) && putText(": ", out) && writeHtmlEscaped(fileName, out);
  if (folderName[0] != '\0')
    written = written && putText(" in ", out) && writeHtmlEscaped(folderName, out);
  return written;
}

// The picture at the export's scale, in memory; the buffer is the caller's to free.
// At scale 0, the thumbnail.
bool pngInMemory(const LevelMap& map, const PcFont& font, int scale, char*& data,
                 std::size_t& size) {
  data = nullptr;
  size = 0;
  std::FILE* memory = open_memstream(&data, &size);
  if (memory == nullptr) return false;
  const bool written =
      scale == 0 ? writeThumbnailPng(map, font, memory) : writePng(map, font, memory, scale);
  if (std::fclose(memory) != 0 || !written) {
    std::free(data);
    data = nullptr;
    return false;
  }
  return true;
}

// Bytes compressed by zlib (which a browser's DecompressionStream("deflate") inflates), in base64.
bool writeDeflated(const unsigned char* bytes, std::size_t size, std::FILE* out) {
  // The text of a map at three bytes a character, with zlib's bound for it.
  static unsigned char packed[mapRows * (mapColumns * 3 + 1) * 101 / 100 + 64];
  uLongf packedSize = sizeof packed;
  // The best compression takes ten times as long for a tenth less.
  return compressBound(size) <= sizeof packed &&
         compress2(packed, &packedSize, bytes, size, Z_DEFAULT_COMPRESSION) == Z_OK &&
         writeBase64(packed, packedSize, out);
}

bool writePicture(const char* png, std::size_t size, std::FILE* out) {
  return putText("data:image/png;base64,", out) &&
         writeBase64(reinterpret_cast<const unsigned char*>(png), size, out);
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
            std::fprintf(out, " data-scale=\"%d\" data-cells=\"", scale) > 0 &&
            writeCellData(map, out) && putText("\" data-text=\"", out) && writeTextData(map, out) &&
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
         putText(pageScript, out) && putText("</body>\n</html>\n", out);
}

struct IndexToWrite {
  const Gallery& gallery;
  const char* levelsFolderName;
};

bool writeIndexTo(std::FILE* out, const void* context) {
  const auto& what = *static_cast<const IndexToWrite*>(context);
  return writeGalleryIndex(what.gallery, what.levelsFolderName, out);
}

bool writeGalleryTitle(const char* levelsFolderName, std::FILE* out) {
  if (levelsFolderName[0] == '\0') return putText("Levels", out);
  return putText("Levels in ", out) && writeHtmlEscaped(levelsFolderName, out);
}

}  // namespace

bool writeHtmlEscaped(const char* text, std::FILE* out) {
  const char* plain = text;  // the start of the bytes that go out as they are
  for (const char* at = text;; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    const char* reference = nullptr;
    switch (byte) {
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '"': reference = "&quot;"; break;
      case '\'': reference = "&#39;"; break;
      default:
        if ((byte < 0x20 && byte != '\n' && byte != '\0') || byte == 0x7F)
          reference = "\xEF\xBF\xBD";
    }
    if (reference == nullptr && byte != '\0') continue;
    const auto length = static_cast<std::size_t>(at - plain);
    if (std::fwrite(plain, 1, length, out) != length) return false;
    if (byte == '\0') return true;
    if (std::fputs(reference, out) < 0) return false;
    plain = at + 1;
  }
}

bool writeUrlEscaped(const char* text, std::FILE* out) {
  for (const char* at = text; *at != '\0'; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || std::strchr("-._~", byte) != nullptr;
    if (plain ? std::fputc(byte, out) == EOF : std::fprintf(out, "%%%02X", byte) < 0) return false;
  }
  return true;
}

bool writeBase64(const unsigned char* data, std::size_t size, std::FILE* out) {
  constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  char chunk[base64Chunk / 3 * 4];
  std::size_t used = 0;
  for (std::size_t at = 0; at < size; at += 3) {
    const std::size_t left = size - at;
    const unsigned bits = static_cast<unsigned>(data[at]) << 16 |
                          (left > 1 ? static_cast<unsigned>(data[at + 1]) << 8 : 0) |
                          (left > 2 ? data[at + 2] : 0);
    chunk[used++] = digits[bits >> 18 & 0x3F];
    chunk[used++] = digits[bits >> 12 & 0x3F];
    chunk[used++] = left > 1 ? digits[bits >> 6 & 0x3F] : '=';
    chunk[used++] = left > 2 ? digits[bits & 0x3F] : '=';
    if (used == sizeof chunk) {
      if (std::fwrite(chunk, 1, used, out) != used) return false;
      used = 0;
    }
  }
  return std::fwrite(chunk, 1, used, out) == used;
}

bool writeCellData(const LevelMap& map, std::FILE* out) {
  static unsigned char bytes[mapRows * mapColumns * 2];
  unsigned char* at = bytes;
  for (const auto& row : map)
    for (const MapCell cell : row) {
      *at++ = static_cast<unsigned char>(cell >> 8);
      *at++ = static_cast<unsigned char>(cell & 0xFF);
    }
  return writeDeflated(bytes, sizeof bytes, out);
}

bool writeTextData(const LevelMap& map, std::FILE* out) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&text, &size);
  if (memory == nullptr) return false;
  const bool made = writeText(map, memory);
  bool written = std::fclose(memory) == 0 && made;
  // The last line's end would make an empty 91st row.
  if (written && size > 0 && text[size - 1] == '\n') --size;
  written = written && writeDeflated(reinterpret_cast<const unsigned char*>(text), size, out);
  std::free(text);
  return written;
}

void folderBaseName(const char* folder, char* name, std::size_t size) {
  char resolved[PATH_MAX];
  const char* full = realpath(folder, resolved) != nullptr ? resolved : folder;
  std::size_t end = std::strlen(full);
  while (end > 1 && full[end - 1] == '/') --end;
  std::size_t start = end;
  while (start > 0 && full[start - 1] != '/') --start;
  if (start == end && end > 0) start = end - 1;  // the root, "/"
  std::snprintf(name, size, "%.*s", static_cast<int>(end - start), full + start);
}

bool writeHtmlPage(const LevelMap& map, const PcFont& font, const ExportDetails& details,
                   std::FILE* out) {
  char* png = nullptr;
  std::size_t pngSize = 0;
  if (!pngInMemory(map, font, details.scale, png, pngSize)) return false;
  const bool written =
      putText(pageHead, out) && putText("<title>", out) &&
      writeFullName(details.level, details.levelFileName, details.levelsFolderName, out) &&
      putText("</title>\n<style>\n", out) && putText(sharedStyle, out) && putText(pageStyle, out) &&
      putText("</style>\n</head>\n<body>\n", out) &&
      writePageBody(map, details, png, pngSize, out) && std::fflush(out) == 0 && !std::ferror(out);
  std::free(png);
  Gallery* gallery = details.gallery;
  if (!written || gallery == nullptr || gallery->count >= galleryCapacity) return written;
  GalleryLevel& kept = gallery->levels[gallery->count];
  if (!pngInMemory(map, font, 0, kept.png, kept.pngSize)) return false;
  ++gallery->count;
  kept.level = details.level;
  std::snprintf(kept.levelFileName, sizeof kept.levelFileName, "%s", details.levelFileName);
  return true;
}

bool writeGalleryIndex(const Gallery& gallery, const char* levelsFolderName, std::FILE* out) {
  bool written = putText(pageHead, out) && putText("<title>", out) &&
                 writeGalleryTitle(levelsFolderName, out) && putText("</title>\n<style>\n", out) &&
                 putText(sharedStyle, out) && putText(indexStyle, out) &&
                 putText("</style>\n</head>\n<body>\n<h1>", out) &&
                 writeGalleryTitle(levelsFolderName, out) &&
                 putText("</h1>\n<ul class=\"levels\">\n", out);
  for (int i = 0; written && i < gallery.count; ++i) {
    const GalleryLevel& level = gallery.levels[i];
    written = putText("<li><a href=\"", out) && writeUrlEscaped(level.levelFileName, out) &&
              putText(".", out) && writeUrlEscaped(formatInfo(ExportFormat::html)->name, out) &&
              putText("\"><img src=\"", out) && writePicture(level.png, level.pngSize, out) &&
              std::fprintf(out, "\" width=\"%d\" height=\"%d\" alt=\"\">", thumbnailWidth,
                           thumbnailHeight) > 0 &&
              writeLevelName(level.level, out) && putText("<br>", out) &&
              writeHtmlEscaped(level.levelFileName, out) && putText("</a></li>\n", out);
  }
  return written && putText("</ul>\n</body>\n</html>\n", out) && std::fflush(out) == 0 &&
         !std::ferror(out);
}

bool exportGalleryIndex(const Gallery& gallery, const char* levelsFolderName, const char* folder,
                        char* error, std::size_t errorSize) {
  char path[PATH_MAX];
  const int length = std::snprintf(path, sizeof path, "%s/%s", folder, galleryIndexName);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
    std::snprintf(error, errorSize, "cannot write %s/%s: the name is too long", folder,
                  galleryIndexName);
    return false;
  }
  const IndexToWrite what = {gallery, levelsFolderName};
  return writeExportFile(path, writeIndexTo, &what, error, errorSize);
}

void freeGallery(Gallery& gallery) {
  for (int i = 0; i < gallery.count; ++i) {
    std::free(gallery.levels[i].png);
    gallery.levels[i].png = nullptr;
  }
  gallery.count = 0;
}

// The table of export formats, and the lookups by format, by name and by a file's extension.
#include "export_formats.h"

#include <strings.h>

#include <cstring>

#include "html_export.h"
#include "html_gallery.h"

namespace {

// Only the scale is taken from the details; the font is passed on so that the picture is drawn
// with its glyphs.
bool writeScaledPng(const LevelMap& map, const PcFont& pcFont, const ExportDetails& details,
                    std::FILE* out) {
  return writePng(map, pcFont, out, details.scale);
}

// The text writers ignore the font and the details, which they take only so that every row of the
// table has the same writer type.
bool writeTextOnly(const LevelMap& map, const PcFont&, const ExportDetails&, std::FILE* out) {
  return writeText(map, out);
}

bool writeColourTextOnly(const LevelMap& map, const PcFont&, const ExportDetails&, std::FILE* out) {
  return writeColourText(map, out);
}

}  // namespace

// clang-format off
const ExportFormatInfo exportFormats[] = {
    // format            name           other    kind
    //                   font   binary scaled gallery writer
    {ExportFormat::png,  "png",         nullptr, "PNG picture",
                         true,  true,  true,  false,  writeScaledPng},
    {ExportFormat::txt,  "txt",         nullptr, "plain UTF-8 text",
                         false, false, false, false,  writeTextOnly},
    {ExportFormat::ans,  "ans",         nullptr, "UTF-8 text in 24-bit colour",
                         false, false, false, false,  writeColourTextOnly},
    // The gallery's index links its pages by this name.
    {ExportFormat::html, pageExtension, "htm",   "self-contained web page",
                         true,  false, true,  true,   writeHtmlPage},
};
// clang-format on
const int exportFormatCount = sizeof exportFormats / sizeof exportFormats[0];

// A linear search of the table; none has no row, so it gives nullptr.
const ExportFormatInfo* formatInfo(ExportFormat format) {
  for (const ExportFormatInfo& info : exportFormats)
    if (info.format == format) return &info;
  return nullptr;
}

// An exact, case-sensitive match on the name alone: a format's other extension is not taken here,
// so "htm" gives none.
ExportFormat formatNamed(const char* name) {
  for (const ExportFormatInfo& info : exportFormats)
    if (std::strcmp(info.name, name) == 0) return info.format;
  return ExportFormat::none;
}

// Only a dot after the last slash starts an extension: "dir.v2/map" gives none, and so does "map."
// (an empty extension). Both names are compared in any case, so "MAP.HTM" gives html through its
// other extension.
ExportFormat formatOfName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  const char* slash = std::strrchr(name, '/');
  if (dot == nullptr || (slash != nullptr && dot < slash)) return ExportFormat::none;
  for (const ExportFormatInfo& info : exportFormats)
    if (strcasecmp(info.name, dot + 1) == 0 ||
        (info.otherExtension != nullptr && strcasecmp(info.otherExtension, dot + 1) == 0))
      return info.format;
  return ExportFormat::none;
}

void listFormats(const char* prefix, char* text, std::size_t size) {
  std::size_t used = 0;
  text[0] = '\0';
  // snprintf returns the length it would have written, so once the text is cut short, used reaches
  // size and the loop stops there.
  for (int i = 0; i < exportFormatCount && used < size; ++i) {
    // For four formats: none before the first, ", " before the second and third, and " or " before
    // the last.
    const char* separator = i == 0 ? "" : (i + 1 == exportFormatCount ? " or " : ", ");
    const int length =
        std::snprintf(text + used, size - used, "%s%s%s", separator, prefix, exportFormats[i].name);
    if (length < 0) return;
    used += static_cast<std::size_t>(length);
  }
}

void listFormatsWith(bool ExportFormatInfo::*column, char* text, std::size_t size) {
  int count = 0;
  // The count is taken first so that the last format listed gets " and ": of two, the second.
  for (const ExportFormatInfo& info : exportFormats) count += info.*column ? 1 : 0;
  std::size_t used = 0;
  text[0] = '\0';
  int listed = 0;
  for (int i = 0; i < exportFormatCount && used < size; ++i) {
    if (!(exportFormats[i].*column)) continue;
    const char* separator = listed == 0 ? "" : (listed + 1 == count ? " and " : ", ");
    const int length =
        std::snprintf(text + used, size - used, "%s%s", separator, exportFormats[i].name);
    if (length < 0) return;
    used += static_cast<std::size_t>(length);
    ++listed;
  }
}

// A format with no row (none) writes nothing and gives false.
bool writeMap(const LevelMap& map, ExportFormat format, const PcFont& pcFont, std::FILE* out,
              const ExportDetails& details) {
  const ExportFormatInfo* info = formatInfo(format);
  return info != nullptr && info->write(map, pcFont, details, out);
}

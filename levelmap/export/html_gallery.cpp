// The gallery's thumbnails and its index page.
#include "html_gallery.h"

#include <cstdlib>

#include "html_assets.h"

namespace {

bool writeGalleryTitle(const char* levelsFolderName, std::FILE* out) {
  if (levelsFolderName[0] == '\0') return putText("Levels", out);
  return putText("Levels in ", out) && writeHtmlEscaped(levelsFolderName, out);
}

}  // namespace

bool keepInGallery(Gallery& gallery, const LevelMap& map, const PcFont& font, LevelId level,
                   const char* levelFileName, const FileSize& fileSize) {
  // A full gallery still answers true, so a level past galleryCapacity keeps its own page but is
  // left out of the index; false only means a thumbnail could not be made.
  if (gallery.count >= galleryCapacity) return true;
  GalleryLevel& kept = gallery.levels[gallery.count];
  kept.png = nullptr;
  kept.pngSize = 0;
  // open_memstream fills png and pngSize only once the stream is flushed or closed, so the
  // thumbnail's bytes are complete only after the fclose below.
  std::FILE* memory = open_memstream(&kept.png, &kept.pngSize);
  if (memory == nullptr) return false;
  const bool written = writeThumbnailPng(map, font, memory);
  // On a failed write or close the buffer is freed and count is not advanced, so the next call
  // reuses this slot.
  if (std::fclose(memory) != 0 || !written) {
    std::free(kept.png);
    kept.png = nullptr;
    return false;
  }
  // Counting the slot only after its thumbnail exists means dropLastFromGallery and freeGallery
  // only free slots that hold a buffer.
  ++gallery.count;
  kept.level = level;
  kept.fileSize = fileSize;
  // A longer name is cut to levelFileNameSize - 1 characters.
  std::snprintf(kept.levelFileName, sizeof kept.levelFileName, "%s", levelFileName);
  return true;
}

bool writeGalleryIndex(const Gallery& gallery, const char* levelsFolderName, std::FILE* out) {
  bool written =
      writePageHead(out) && putText("<title>", out) && writeGalleryTitle(levelsFolderName, out) &&
      putText("</title>\n<style>\n", out) && putText(sharedStyle, out) &&
      putText(galleryStyle, out) && putText("</style>\n</head>\n<body>\n<h1>", out) &&
      writeGalleryTitle(levelsFolderName, out) && putText("</h1>\n<ul class=\"levels\">\n", out);
  // The loop stops at the first failed write.
  for (int i = 0; written && i < gallery.count; ++i) {
    const GalleryLevel& level = gallery.levels[i];
    // The link is the level file's name, a dot and pageExtension, so a file named LEVEL1 leads to
    // LEVEL1.html.
    written = putText("<li><a href=\"", out) && writeUrlEscaped(level.levelFileName, out) &&
              putText(".", out) && writeUrlEscaped(pageExtension, out) &&
              putText("\"><img src=\"", out) && writePicture(level.png, level.pngSize, out) &&
              std::fprintf(out, "\" width=\"%d\" height=\"%d\" alt=\"\">", thumbnailWidth,
                           thumbnailHeight) > 0 &&
              writeLevelName(level.level, out) && putText("<br>", out) &&
              writeHtmlEscaped(level.levelFileName, out) &&
              putText("</a><span class=\"size\">", out) && writeFileSize(level.fileSize, out) &&
              putText("</span><span class=\"note\">", out) && writeFileNote(level.fileSize, out) &&
              putText("</span></li>\n", out);
  }
  // The flush and ferror catch write errors that stdio held back from the puts above.
  return written && putText("</ul>\n</body>\n</html>\n", out) && std::fflush(out) == 0 &&
         !std::ferror(out);
}

void dropLastFromGallery(Gallery& gallery) {
  if (gallery.count == 0) return;
  --gallery.count;
  std::free(gallery.levels[gallery.count].png);
  gallery.levels[gallery.count].png = nullptr;
}

// Drops slots from the end until count is 0, freeing each thumbnail.
void freeGallery(Gallery& gallery) {
  while (gallery.count > 0) dropLastFromGallery(gallery);
}

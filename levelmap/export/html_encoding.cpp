// The pieces both web pages are written with, and the encoders of their text and data.
#include "html_encoding.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "cell_words.h"
#include "map_writers.h"

namespace {

// Every page allows only what it holds: no network, not even a file beside it.
constexpr char pageHead[] =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
    "style-src 'unsafe-inline'; script-src 'unsafe-inline'; base-uri 'none'; "
    "form-action 'none'\">\n"
    "<link rel=\"icon\" href=\"data:,\">\n";

// Where a name holds a character that would not show, or bytes that are not UTF-8.
constexpr char replacementCharacter[] = "\xEF\xBF\xBD";

// The range the byte after a lead byte may take (the later ones are 0x80 to 0xBF): what keeps out
// overlong forms, the surrogates and code points past U+10FFFF.
struct LeadRange {
  unsigned char first;
  unsigned char last;
  unsigned char secondLow;
  unsigned char secondHigh;
  int length;
};
constexpr LeadRange leadRanges[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
    {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
    {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

// How many bytes of text after its first one continue the UTF-8 character it starts (which may
// be fewer than the character needs), and how many it needs; 0 needed for a byte that starts none.
int continuedBytes(const char* text, int& needed) {
  const auto lead = static_cast<unsigned char>(text[0]);
  needed = 0;
  for (const LeadRange& range : leadRanges) {
    if (lead < range.first || lead > range.last) continue;
    needed = range.length;
    int continued = 0;
    for (int i = 1; i < range.length; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      const bool fits = i == 1 ? byte >= range.secondLow && byte <= range.secondHigh
                               : byte >= 0x80 && byte <= 0xBF;
      if (!fits) break;
      ++continued;
    }
    return continued;
  }
  return 0;
}

// The length of the whole UTF-8 character at text, or 0 when the bytes there are not one.
std::size_t utf8Length(const char* text) {
  int needed = 0;
  const int continued = continuedBytes(text, needed);
  return needed > 0 && continued == needed - 1 ? static_cast<std::size_t>(needed) : 0;
}

// The bytes that one U+FFFD stands for where utf8Length found no character: the lead and as many
// as fit after it, as a browser's decoder counts them.
std::size_t invalidLength(const char* text) {
  int needed = 0;
  return 1 + static_cast<std::size_t>(continuedBytes(text, needed));
}

// Base64 goes out in pieces of this many bytes of data.
constexpr std::size_t base64Chunk = 3 * 1024;

// Bytes compressed by zlib (which a browser's DecompressionStream("deflate") inflates), in base64.
// The largest are a level file's kept bytes; the text of a map, at three bytes a character, is
// less.
bool writeDeflated(const unsigned char* bytes, std::size_t size, std::FILE* out) {
  static_assert(mapRows * (mapColumns * 3 + 1) < keptFileBytes);
  // zlib's bound for the largest.
  static unsigned char packed[keptFileBytes + keptFileBytes / 1000 + 64];
  uLongf packedSize = sizeof packed;
  // The best compression takes ten times as long for a tenth less.
  return compressBound(size) <= sizeof packed &&
         compress2(packed, &packedSize, bytes, size, Z_DEFAULT_COMPRESSION) == Z_OK &&
         writeBase64(packed, packedSize, out);
}

}  // namespace

bool putText(const char* text, std::FILE* out) {
  return std::fputs(text, out) >= 0;
}

FileSize fileSizeOf(const LevelFileCopy* file) {
  if (file == nullptr) return {levelFileBytes, true, levelFileBytes};
  return {file->size, file->whole, file->size < levelFileBytes ? file->size : levelFileBytes};
}

bool writeFileSize(const FileSize& size, std::FILE* out) {
  return std::fprintf(out, size.whole ? "%d bytes" : "over %d bytes", size.bytes) > 0;
}

bool writeFileNote(const FileSize& size, std::FILE* out) {
  if (size.bytes < levelFileBytes)
    return putText("short: ", out) &&
           std::fprintf(out, shortFileFormat, size.bytes, levelFileBytes) > 0;
  if (!size.whole) return putText("long: file holds more after the map than a page carries", out);
  if (size.bytes > levelFileBytes)
    return std::fprintf(out, "long: file holds %d bytes after the map",
                        size.bytes - levelFileBytes) > 0;
  return true;
}

bool writePageHead(std::FILE* out) {
  return putText(pageHead, out);
}

bool writeLevelName(LevelId level, std::FILE* out) {
  const char episode[2] = {level.episode, '\0'};
  const char number[2] = {level.level, '\0'};
  return putText("Episode ", out) && writeHtmlEscaped(episode, out) && putText(", level ", out) &&
         writeHtmlEscaped(number, out);
}

bool writePicture(const char* png, std::size_t size, std::FILE* out) {
  return putText("data:image/png;base64,", out) &&
         writeBase64(reinterpret_cast<const unsigned char*>(png), size, out);
}

bool writeHtmlEscaped(const char* text, std::FILE* out) {
  const char* plain = text;  // the start of the bytes that go out as they are
  for (const char* at = text;;) {
    const auto byte = static_cast<unsigned char>(*at);
    const char* reference = nullptr;
    std::size_t length = 1;  // of the character at at
    switch (byte) {
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '"': reference = "&quot;"; break;
      case '\'': reference = "&#39;"; break;
      default:
        if (byte >= 0x80) {
          const std::size_t valid = utf8Length(at);
          length = valid > 0 ? valid : invalidLength(at);
          // U+0080 to U+009F, the second set of control characters.
          if (valid == 0 || (byte == 0xC2 && static_cast<unsigned char>(at[1]) < 0xA0))
            reference = replacementCharacter;
        } else if ((byte < 0x20 && byte != '\0') || byte == 0x7F) {
          reference = replacementCharacter;
        }
    }
    if (reference == nullptr && byte != '\0') {
      at += length;
      continue;
    }
    const auto plainLength = static_cast<std::size_t>(at - plain);
    if (std::fwrite(plain, 1, plainLength, out) != plainLength) return false;
    if (byte == '\0') return true;
    if (std::fputs(reference, out) < 0) return false;
    at += length;
    plain = at;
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

bool writeFileData(const LevelMap& map, const LevelFileCopy* file, std::FILE* out) {
  if (file != nullptr) {
    // Of a file too long to hand back, the map's bytes are all the page needs.
    const FileSize size = fileSizeOf(file);
    return writeDeflated(file->bytes,
                         static_cast<std::size_t>(size.whole ? size.bytes : size.mapBytes), out);
  }
  static unsigned char bytes[levelFileBytes];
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

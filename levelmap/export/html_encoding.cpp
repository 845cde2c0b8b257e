// The pieces both web pages are written with, and the encoders of their text and data.
#include "html_encoding.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "map_writers.h"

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

// Base64 goes out in pieces of this many bytes of data.
constexpr std::size_t base64Chunk = 3 * 1024;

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

}  // namespace

bool putText(const char* text, std::FILE* out) {
  return std::fputs(text, out) >= 0;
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

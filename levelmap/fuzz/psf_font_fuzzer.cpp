// Fuzzes the font reader with any bytes: it reads a font or gives a reason, never more.
#include <cstdint>
#include <cstdlib>

#include "psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static PcFont font;
  const char* reason = nullptr;
  if (!parsePcFont(data, size, font, &reason) && reason == nullptr) std::abort();
  return 0;
}

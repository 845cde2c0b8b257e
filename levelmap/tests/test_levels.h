// Level files made for the unit tests, whose every cell can be told from the map position.
#pragma once

#include <cstdint>
#include <vector>

#include "level_map.h"

// A level whose cell at map row r, column c is the letter 'A' + (r + c) % 26 in attribute r % 16.
inline std::vector<std::uint8_t> letterLevel() {
  std::vector<std::uint8_t> bytes;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) {
      bytes.push_back(static_cast<std::uint8_t>(r % 16));
      bytes.push_back(static_cast<std::uint8_t>('A' + (r + c) % 26));
    }
  return bytes;
}

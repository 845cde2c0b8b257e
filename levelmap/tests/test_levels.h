// Level files made for the unit tests, whose every cell can be told from the map position.
#pragma once

#include <cstdint>
#include <utility>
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

// Kind 0x41 ('A') in attribute 0x1E (yellow on blue, drawn as stored) everywhere, but for the
// given cells, each by its index in the map (at gives it) and its value.
constexpr MapCell plainCell = 0x1E41;

constexpr int at(int mapRow, int mapColumn) {
  return mapRow * mapColumns + mapColumn;
}

inline std::vector<std::uint8_t> levelBytes(const std::vector<std::pair<int, MapCell>>& cells) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < mapRows * mapColumns; ++i) {
    bytes.push_back(plainCell >> 8);
    bytes.push_back(plainCell & 0xFF);
  }
  for (const auto& [index, value] : cells) {
    bytes[2 * static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value >> 8);
    bytes[2 * static_cast<std::size_t>(index) + 1] = static_cast<std::uint8_t>(value & 0xFF);
  }
  return bytes;
}

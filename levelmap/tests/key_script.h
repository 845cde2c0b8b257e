// Key scripts for the in-memory keyboard, written as the keys a user presses.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pc_keys.h"

// An extended key as readRawKey gives it: the prefix, then the scan code.
inline std::vector<int> extendedKey(std::uint8_t scanCode) {
  return {extendedPrefix, scanCode};
}

inline std::vector<int> repeated(const std::vector<int>& press, int times) {
  std::vector<int> codes;
  for (int i = 0; i < times; ++i) codes.insert(codes.end(), press.begin(), press.end());
  return codes;
}

// Presses, or runs of presses, one after the other.
inline std::vector<int> joined(std::initializer_list<std::vector<int>> presses) {
  std::vector<int> codes;
  for (const std::vector<int>& press : presses)
    codes.insert(codes.end(), press.begin(), press.end());
  return codes;
}

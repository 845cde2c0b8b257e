// A whole file's bytes, for tests that look at what a program wrote: as a std::string by default,
// or as any container of bytes (std::vector<unsigned char>).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

// Empty when the file cannot be read.
template <class Bytes = std::string>
Bytes fileContents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test_support

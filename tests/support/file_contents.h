// A whole file's bytes, for tests that look at what a program wrote: as a std::string by default,
// or as any container of bytes (std::vector<unsigned char>).
#pragma once

#include <unistd.h>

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

// Whatever a descriptor opened without blocking has to give now.
inline std::string availableBytes(int fd) {
  std::string bytes;
  char part[4096];
  for (ssize_t got; (got = ::read(fd, part, sizeof part)) > 0;)
    bytes.append(part, static_cast<std::size_t>(got));
  return bytes;
}

}  // namespace test_support

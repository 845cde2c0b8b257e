// For the kill test: saves an edited worldal1.vt1 in the folder given, as the viewer's W does on
// its first save (with the backup), then pauses, which tells the tracer that the save is over.
// The edit turns every byte of the map over; the bytes after the map stay.
#include <time.h>

#include <cstdio>
#include <vector>

#include "platform.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  constexpr int mapBytes = 23040;
  char path[4096];
  std::snprintf(path, sizeof path, "%s/worldal1.vt1", argv[1]);
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 1;
  std::vector<std::uint8_t> loaded(mapBytes);
  const auto got = static_cast<int>(std::fread(loaded.data(), 1, loaded.size(), file));
  std::fclose(file);
  std::vector<std::uint8_t> edited(mapBytes);
  for (int i = 0; i < mapBytes; ++i)
    edited[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(~loaded[static_cast<std::size_t>(i)]);
  const LevelSave save = {edited.data(), mapBytes, loaded.data(), got, true, false, true};
  const LevelSaveResult result = saveLevelFile(argv[1], "worldal1.vt1", save);
  const timespec pause = {0, 1000};
  nanosleep(&pause, nullptr);
  return result.outcome == LevelSaveOutcome::saved ? 0 : 1;
}

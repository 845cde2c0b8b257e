// Which level, and the name of its file.
#include "level_id.h"

#include <cstring>

std::uint8_t upperCase(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - ('a' - 'A')) : code;
}

bool isEpisodeCharacter(std::uint8_t code) {
  return code >= '1' && code <= '3';
}

bool isLevelCharacter(std::uint8_t code) {
  return (code >= '1' && code <= '9') || (code >= 'A' && code <= 'C');
}

// Copies the whole template, terminator included, then overwrites its two level characters:
// episode '2' with level 'A' gives worldalA.vt2.
void nameLevelFile(LevelId id, char (&name)[levelFileNameSize]) {
  std::memcpy(name, firstLevelFileName, levelFileNameSize);
  name[levelCharacterIndex] = id.level;
  name[episodeCharacterIndex] = id.episode;
}

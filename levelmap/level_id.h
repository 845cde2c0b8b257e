// Which level: its episode and level characters, the characters the level prompt and -l take, and
// the name of the file that holds the level.
#pragma once

#include <cstdint>

struct LevelId {
  char episode;  // '1' to '3'
  char level;    // '1' to '9', 'A' to 'C'
};

// Every level there can be, in the order the exports visit them.
constexpr char episodeCharacters[] = "123";
constexpr char levelCharacters[] = "123456789ABC";

// "worldal" level ".vt" episode, zero-terminated; the file name's characters of the LevelId.
// The first level, the one shown at start, names every other by its two characters.
constexpr char firstLevelFileName[] = "worldal1.vt1";
constexpr LevelId firstLevel = {'1', '1'};
constexpr int levelFileNameSize = sizeof firstLevelFileName;
constexpr int levelCharacterIndex = 7;
constexpr int episodeCharacterIndex = 11;

// A letter 'a' to 'z' as its capital; any other code as it is.
std::uint8_t upperCase(std::uint8_t code);
// The prompt's characters: episode '1' to '3'; level '1' to '9' or 'A' to 'C' (upper-case first).
bool isEpisodeCharacter(std::uint8_t code);
bool isLevelCharacter(std::uint8_t code);

// The name of the file of the level, "worldal1.vt1" for episode 1, level 1.
void nameLevelFile(LevelId id, char (&name)[levelFileNameSize]);

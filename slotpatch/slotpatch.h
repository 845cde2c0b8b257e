// The save slot patcher: its state and its one run from the prompt to the end.
#pragma once

#include <cstdint>

#include "line_editor.h"

constexpr int saveRecordSize = 92;
constexpr int slotTextChars = 255;
constexpr int saveFileNameChars = 79;

// Characters as the terminal encodes them, so a character may take several bytes.
template <int Characters>
struct Text {
  int length;                                 // characters
  int size;                                   // bytes
  char bytes[Characters * maxCharBytes + 1];  // NUL-terminated
};

struct SaveRecord {
  std::uint8_t bytes[saveRecordSize];  // position p (1 to 92) is bytes[p - 1]
};

enum class FileStep { readByte, closeAfterReading, openForWriting, writeByte, closeAfterWriting };

struct SlotPatcher {
  Text<saveFileNameChars> saveFile;  // the name the save file is bound to
  std::uint16_t position;            // runs over the record's positions 1 to 92
  Text<slotTextChars> slotNumber;    // the line typed at the prompt
  SaveRecord saveRecord;
};

extern SlotPatcher patcher;

// What the command line chose: the slot given there (null: asked for at the prompt), and whether
// the save file is kept as it was before it is written back.
struct RunChoices {
  const char* slot;
  bool backup;
};

// The ends a script tells apart beside 0 and the run-time error numbers.
constexpr int noSuchSlotStatus = 1;    // only for a slot given on the command line
constexpr int backupFailedStatus = 3;  // the save file is untouched

void resetSlotPatcher();
void bindSaveFile();
int runtimeErrorNumber(FileStep step, int code);
const char* fileStepLocation(FileStep step);
// The whole run; gives the exit status.
int runSlotpatch(const RunChoices& choices);

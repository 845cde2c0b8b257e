// The run: prompt (or the slot from the command line), read the save record, keep a backup when
// asked, set two bytes to 255, write it back, closing text.
#include "slotpatch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

SlotPatcher patcher;

namespace {

constexpr char promptText[] = "Bitte Programmnummer (1-9) angeben:";
constexpr char notPresentText[] = "Fehler !! Programmnummer nicht vorhanden.";
// Code page 437: 0x81 is u with diaeresis; the grave accent stands for an apostrophe.
constexpr const char* closingText[] = {
    "So fertig , jetzt kann`s losgehen.",
    "",
    "Bitte vergessen Sie nicht den Betrag an die genannte Adresse zu",
    ("\x81"
     "berweisen. "),
    "             Ciao.......",
};
constexpr char namePrefix[] = "saved";
constexpr char nameSuffix[] = ".ck1";
constexpr int patchedPositions[] = {51, 53};
constexpr std::uint8_t patchValue = 255;

template <int Characters>
void clearText(Text<Characters>& text) {
  text.length = 0;
  text.size = 0;
  text.bytes[0] = '\0';
}

// Stops at the text's room, as a concatenation of fixed-size texts does.
template <int Characters>
void appendText(Text<Characters>& text, const char* bytes, int size) {
  int at = 0;
  while (at < size && text.length < Characters) {
    int charSize = characterSize(bytes + at, size - at);
    std::memcpy(text.bytes + text.size, bytes + at, static_cast<std::size_t>(charSize));
    text.size += charSize;
    text.length += 1;
    at += charSize;
  }
  text.bytes[text.size] = '\0';
}

template <int Characters>
void appendText(Text<Characters>& text, const char* cString) {
  appendText(text, cString, static_cast<int>(std::strlen(cString)));
}

void readSlotNumber() {
  char line[lineMaxChars * maxCharBytes + 1];
  int size = platform::consoleReadLine(line, static_cast<int>(sizeof line));
  clearText(patcher.slotNumber);
  appendText(patcher.slotNumber, line, size);
}

int runtimeError(FileStep step, int code) {
  int number = runtimeErrorNumber(step, code);
  char report[64];
  std::snprintf(report, sizeof report, "Runtime error %03d at %s.\r\n", number,
                fileStepLocation(step));
  platform::writeReport(report);
  return number;
}

int notPresentEnd() {
  platform::consoleClear();
  platform::consoleWrite(notPresentText);
  platform::consoleEndLine();
  return 0;
}

// A script reads the message on its standard error, and only the exit status tells the end.
int noSuchSlotEnd() {
  platform::writeMessage(notPresentText);
  return noSuchSlotStatus;
}

// From the open save file, so that the backup holds what was read, whatever the name meanwhile
// names.
int backUpSaveFile() {
  char backupName[512];
  int code = platform::fileBackUp(backupName, static_cast<int>(sizeof backupName));
  if (code == 0) return 0;
  char message[sizeof backupName + 128];
  std::snprintf(message, sizeof message, "slotpatch: cannot keep the save file as '%s': %s\n",
                backupName, std::strerror(code));
  platform::writeError(message);
  return backupFailedStatus;
}

int readSaveRecord(bool backup) {
  for (patcher.position = 1; patcher.position <= saveRecordSize; ++patcher.position) {
    int code = platform::fileReadByte(patcher.saveRecord.bytes[patcher.position - 1]);
    if (code != 0) return runtimeError(FileStep::readByte, code);
  }
  if (backup) {
    if (int status = backUpSaveFile(); status != 0) return status;
  }
  int code = platform::fileClose();
  return code == 0 ? 0 : runtimeError(FileStep::closeAfterReading, code);
}

int writeSaveRecord() {
  int code = platform::fileOpenForWriting(patcher.saveFile.bytes);
  if (code != 0) return runtimeError(FileStep::openForWriting, code);
  for (patcher.position = 1; patcher.position <= saveRecordSize; ++patcher.position) {
    code = platform::fileWriteByte(patcher.saveRecord.bytes[patcher.position - 1]);
    if (code != 0) return runtimeError(FileStep::writeByte, code);
  }
  code = platform::fileClose();
  return code == 0 ? 0 : runtimeError(FileStep::closeAfterWriting, code);
}

void showClosingText(bool asking) {
  if (asking) platform::consoleClear();
  for (const char* row : closingText) {
    platform::consoleWrite(row);
    platform::consoleEndLine();
  }
}

}  // namespace

void resetSlotPatcher() {
  clearText(patcher.saveFile);
  patcher.position = 0;
  clearText(patcher.slotNumber);
  std::memset(patcher.saveRecord.bytes, 0, sizeof patcher.saveRecord.bytes);
}

void bindSaveFile() {
  Text<slotTextChars> name;
  clearText(name);
  appendText(name, namePrefix);
  appendText(name, patcher.slotNumber.bytes, patcher.slotNumber.size);
  appendText(name, nameSuffix);
  clearText(patcher.saveFile);
  appendText(patcher.saveFile, name.bytes, name.size);
}

int runtimeErrorNumber(FileStep step, int code) {
  bool reading = step == FileStep::readByte || step == FileStep::closeAfterReading;
  switch (code) {
    case platform::endOfFile: return 100;
    case platform::shortWrite:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // beyond the file-size limit
      return 101;
    case EROFS:  // write-protected
      return 150;
    case ENOMEDIUM:  // drive not ready
    case ENXIO:
    case ENODEV: return 152;
    case EIO:  // read fault or write fault
      return reading ? 161 : 160;
    default: return code;
  }
}

const char* fileStepLocation(FileStep step) {
  switch (step) {
    case FileStep::readByte: return "0001:0010";
    case FileStep::closeAfterReading: return "0001:0020";
    case FileStep::openForWriting: return "0001:0030";
    case FileStep::writeByte: return "0001:0040";
    case FileStep::closeAfterWriting: return "0001:0050";
  }
  return "0001:0000";
}

// With a slot from the command line there is no prompt and no pause, and nothing is cleared: the
// closing text and the messages are all a script sees.
int runSlotpatch(const RunChoices& choices) {
  resetSlotPatcher();
  bool asking = choices.slot == nullptr;
  if (asking) {
    platform::consoleClear();
    platform::consoleWrite(promptText);
    readSlotNumber();
  } else {
    appendText(patcher.slotNumber, choices.slot);
  }
  bindSaveFile();
  if (platform::fileOpenExisting(patcher.saveFile.bytes) != 0)
    return asking ? notPresentEnd() : noSuchSlotEnd();
  if (int status = readSaveRecord(choices.backup); status != 0) return status;
  for (int position : patchedPositions) patcher.saveRecord.bytes[position - 1] = patchValue;
  bindSaveFile();
  if (int status = writeSaveRecord(); status != 0) return status;
  showClosingText(asking);
  if (asking) platform::pause(10000);
  return 0;
}

// The PC the viewer runs on, as the rest of levelmap sees it: the 80x25 text screen and its cells,
// the attribute's bits, one input stream (keys, the mouse, the flicker's frames, the followed
// level's news), the printer, the level files read from a named folder, the watch of the followed
// level and the look-ups for comparing folders. Text output and cell access are screen_memory.cpp,
// shared by every console. The program links the terminal (terminal_*.cpp through ncursesw, its
// internals in terminal.h; key_input.cpp, mouse_reports.cpp and keys.cpp turn what the terminal
// sends into PC keys and mouse events), level_file.cpp, level_folders.cpp, level_watch.cpp and
// printer.cpp; the unit tests link tests/fake_platform.cpp in their place. The exports' own files
// are behind export_files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Character code in the low byte, attribute in the high byte.
using ScreenCell = std::uint16_t;

constexpr std::uint8_t cellCode(ScreenCell cell) {
  return static_cast<std::uint8_t>(cell & 0xFF);
}
constexpr std::uint8_t cellAttribute(ScreenCell cell) {
  return static_cast<std::uint8_t>(cell >> 8);
}
constexpr ScreenCell screenCell(std::uint8_t code, std::uint8_t attribute) {
  return static_cast<ScreenCell>(attribute << 8 | code);
}

// The attribute's bits: 0 to 3 the foreground colour, 4 to 6 the background, 7 blinking. Colours
// are the PC's numbers (bit 0 blue, 1 green, 2 red, 3 bright); the terminal's colours are chosen
// from them in terminal_looks.cpp, the exports' in pc_colours.cpp.
constexpr int foregroundOf(std::uint8_t attribute) {
  return attribute & 0x0F;
}
constexpr int backgroundOf(std::uint8_t attribute) {
  return attribute >> 4 & 0x07;
}
constexpr bool blinks(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

constexpr int screenColumns = 80;
constexpr int screenRows = 25;

// Opens whichever of standard input, output and error is closed on /dev/null, so that no file the
// program opens later is taken for one of them; reading or writing it still fails (EBADF) as it
// would have. Called first thing.
void openStandardDescriptors();

// The console's start and end. consoleStart gives false, having said why on standard error and
// leaving the terminal untouched, when there is no terminal to run on. consoleEnd leaves the
// terminal as a shell expects it and may be called more than once.
bool consoleStart();
void consoleEnd();

// Text output and clearing (text positions count from 1).
void setTextAttribute(std::uint8_t attribute);
void clearScreen();
void moveTextCursor(int column, int row);
void writeFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
void writeChar(std::uint8_t code);

// Direct cell access (rows and columns count from 0).
int currentTextMode();
void selectScreenBuffer(int mode);
ScreenCell readCell(int row, int column);
void writeCell(int row, int column, ScreenCell cell);

// The viewer's idle loop flickers the cursor cell through this many cell writes a cycle: four
// dark backgrounds, then the cell restored. The terminal shows each frame after a different write
// of the cycle, so that over five frames the user sees every look of the flicker.
constexpr int flickerCycleWrites = 5;

// Keyboard: an extended key gives 0, then its scan code on the next read; readRawKey passes over
// the mouse events before its key.
std::uint8_t readRawKey();

// The mouse, where it was asked for: a press of the first button, a step of the wheel or a press
// of the third button, on a screen cell (rows and columns count from 0), in its order among the
// keys.
enum class MouseAction : std::uint8_t { press, wheelUp, wheelDown, rightPress };
struct MouseEvent {
  MouseAction action;
  int row;
  int column;
};

// Something besides the keyboard that can end a wait (the watch of the followed level): the
// descriptor to poll (-1 while there is none), the monotonic time at which it wants to look again
// (-1 for none), and, after each poll, whether it has news (readable: the poll found the
// descriptor readable).
struct WakeSource {
  int (*descriptor)();
  std::int64_t (*deadline)();
  bool (*news)(std::int64_t now, bool readable);
};
// The one wake source that nextInput also waits on; nullptr for none.
void wakeOn(const WakeSource* source);

// What ended a wait: a key waits (readRawKey reads it), a mouse event came (taken, in mouse), the
// next frame of the flicker is due, or the wake source has news.
enum class InputKind : std::uint8_t { key, mouse, frame, wake };
struct InputEvent {
  InputKind kind;
  MouseEvent mouse;
};
// Waits for the next of them; it consumes no key.
InputEvent nextInput();

// Printer: bytes go out unchanged; printerFinish puts everything written so far on the device and
// gives 0 when all of it got there, else why not (an errno value; ETIMEDOUT for a device or a
// lock that held it up too long).
void printerWrite(const void* bytes, std::size_t count);
int printerFinish();

// Level files, read-only and byte by byte; -1 at the end of the file and after it. levelFileOpen
// takes the exact name in folder first, then one that differs only in case; when neither opens,
// error says why: an errno value (ENOENT alone means there is no such file, also ignoring case),
// or levelFileNotRegular for a folder, a device or a FIFO.
constexpr int levelFileNotRegular = -1;
bool levelFileOpen(const char* folder, const char* name, int& error);
// An error of levelFileOpen in words.
inline const char* levelFileErrorText(int error) {
  return error == levelFileNotRegular ? "not a regular file" : std::strerror(error);
}
int levelFileReadByte();
void levelFileClose();

// On standard error: the level file of that name could not be opened in folder, and why (an
// error of levelFileOpen); there is no level file at all in folder.
void reportUnopenedLevel(const char* folder, const char* fileName, int error);
void reportNoLevels(const char* folder);

// Saving an edited level (only the viewer's --edit writes a level file). The whole map goes into
// a new file in the level file's folder (where a link points, for a link), followed by the bytes
// that the old file held after the map; the new file is flushed to the disk, given the old one's
// mode and owner and renamed over it, and the folder is flushed too. Before that, the file on
// disk is checked against the one loaded (its first loadedBytes bytes, and no more when fewer
// than a map's; no file at all when loadedOpened is false) unless overwrite says otherwise; with
// backup, the file as it stands is first kept beside the level as NAME~, written the same way. A
// failure leaves every file as it was.
struct LevelSave {
  const std::uint8_t* map;     // the whole map, each cell's high byte first
  int mapBytes;                // its length, at most maxMapBytes; the old file's tail follows it
  const std::uint8_t* loaded;  // the map as loaded, in the same form
  int loadedBytes;             // of the map that the file held at the load
  bool loadedOpened;
  bool overwrite;  // write whatever the file holds now
  bool backup;
};
enum class LevelSaveOutcome : std::uint8_t { saved, changedOnDisk, failed };
struct LevelSaveResult {
  LevelSaveOutcome outcome;
  int error;               // failed: the errno value
  const char* failedStep;  // failed: what could not be done, in words
};
constexpr int maxMapBytes = 1 << 16;
LevelSaveResult saveLevelFile(const char* folder, const char* name, const LevelSave& save);
// What a hang-up, a stop signal or a vanished terminal writes before the program ends: the whole
// map (count bytes, kept by the caller) as NAME.unsaved beside the level, atomically, said on
// standard error. nullptr for map: nothing to write. The strings and bytes must outlive the run.
void keepUnsavedOnExit(const char* folder, const char* name, const std::uint8_t* map,
                       std::size_t count);

// The viewer's colours: the terminal's own, or the PC's exact ones where the terminal can show
// them. Set before consoleStart.
void consoleUsePcColours(bool pcColours);

// Following the level file that is shown: the levels folder is watched (inotify), not the file,
// so that every way of saving is seen; where inotify cannot be had, the file's size, time and
// identity are looked at every second instead. The watch wakes nextInput through
// levelWatchWakeSource, and levelChanged then says whether the file should be read again (once
// for each news). followLevelFile starts the watch or moves it to another file.
enum class LevelWatch { events, polling };
LevelWatch followLevelFile(const char* folder, const char* fileName);
bool levelChanged();
extern const WakeSource levelWatchWakeSource;

// For comparing two folders of levels: whether a folder can be listed (0, else the system's
// error number), and how the level file of that name (or of a name differing only in case, as
// levelFileOpen takes it) stands in a folder; error is levelFileOpen's when unreadable (a name
// that is there but is no regular file, or cannot be opened).
enum class LevelFilePresence { present, missing, unreadable };
int levelFolderError(const char* folder);
LevelFilePresence levelFilePresence(const char* folder, const char* name, int& error);

// Mouse reports, where the terminal has them (else said once the terminal is handed back). Set
// before consoleStart.
void consoleUseMouse(bool mouse);

// The overview: a picture over the whole terminal, of at most overviewMaxColumns by
// overviewMaxRows characters, in colours of its own rather than the PC's 16. Each character is
// an upper half block in the upper colour over the lower one, or a text character in the upper
// colour on the lower. While it is shown it stands in place of the screen, which stays as it was
// underneath; both are presented the same way, a frame at a time and only what changed.
constexpr int overviewMaxColumns = 128;
constexpr int overviewMaxRows = 46;
struct OverviewCell {
  std::uint32_t upper;  // 0xRRGGBB
  std::uint32_t lower;
  char text;  // '\0' for the half block, else a printable ASCII character
};
// The characters the terminal has room for now, within the maximum.
void overviewSize(int& columnCount, int& rowCount);
// Shows the overview in place of the screen (cleared to black when it starts), or the screen again.
void overviewShow(bool shown);
void overviewPut(int row, int column, OverviewCell cell);

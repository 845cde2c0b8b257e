// The in-memory console, printer and level files that the viewer's unit tests run on.
#include "fake_platform.h"

#include <deque>
#include <map>

#include "screen_memory.h"

namespace {

struct Fake {
  std::deque<int> keys;
  std::map<std::string, std::vector<std::uint8_t>> files;
  const std::vector<std::uint8_t>* openFile;  // the level file being read
  std::size_t readPosition;
  std::vector<std::string> opened;
  int openCount;
  std::vector<std::uint8_t> printed;
  bool printerFails;
  int printerFinishes;
  int polls;
  int cellWrites;
  int watchRow = -1;
  int watchColumn = -1;
  std::vector<ScreenCell> looks;
  void (*onKeyWait)();
};

Fake fake;

// Above every code: the action, the row and the column, seven bits each.
constexpr int mouseFlag = 1 << 21;

bool isMouseEntry(int entry) {
  return entry >= 0 && (entry & mouseFlag) != 0;
}

}  // namespace

int mouseEntry(MouseAction action, int row, int column) {
  return mouseFlag | static_cast<int>(action) << 14 | row << 7 | column;
}

void fakeReset() {
  fake = Fake{};
  screenMemory = ScreenMemory{{}, 1, 1, 0x07, 0};
}

void fakeKeys(const std::vector<int>& codes) {
  fake.keys.insert(fake.keys.end(), codes.begin(), codes.end());
}

void fakeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fake.files[name] = bytes;
}
void fakeFailPrinter(bool fail) {
  fake.printerFails = fail;
}
void fakeOnKeyWait(void (*check)()) {
  fake.onKeyWait = check;
}

const std::vector<std::uint8_t>& fakePrinted() {
  return fake.printed;
}
int fakePrinterFinishes() {
  return fake.printerFinishes;
}
int fakeFlickerPolls() {
  return fake.polls;
}
int fakeCellWrites() {
  return fake.cellWrites;
}
std::vector<std::string> fakeFilesOpened() {
  return fake.opened;
}
int fakeOpenLevelFiles() {
  return fake.openCount;
}
std::size_t fakeBytesRead() {
  return fake.readPosition;
}

std::string fakeRowText(int row, int fromColumn, int toColumn) {
  std::string text;
  for (int c = fromColumn; c <= toColumn; ++c)
    text += static_cast<char>(screenMemory.cells[row - 1][c - 1] & 0xFF);
  return text;
}

bool consoleStart() {
  return true;
}
void consoleEnd() {}

void fakeWatchCell(int row, int column) {
  fake.watchRow = row;
  fake.watchColumn = column;
  fake.looks.clear();
}

const std::vector<ScreenCell>& fakeWatchedLooks() {
  return fake.looks;
}

void displayCellWritten() {
  ++fake.cellWrites;
  if (fake.watchRow >= 0) fake.looks.push_back(screenMemory.cells[fake.watchRow][fake.watchColumn]);
}
void displayBell() {}

bool keyWaiting() {
  ++fake.polls;
  if (fake.onKeyWait != nullptr) fake.onKeyWait();
  if (fake.keys.empty()) throw KeysRanOut{};
  if (fake.keys.front() != idle) return true;
  fake.keys.pop_front();
  return false;
}

std::uint8_t readRawKey() {
  while (!fake.keys.empty() && (fake.keys.front() == idle || isMouseEntry(fake.keys.front())))
    fake.keys.pop_front();
  if (fake.keys.empty()) throw KeysRanOut{};
  const int code = fake.keys.front();
  fake.keys.pop_front();
  return static_cast<std::uint8_t>(code);
}

bool readMouseEvent(MouseEvent& event) {
  if (fake.keys.empty() || fake.keys.front() == idle || !isMouseEntry(fake.keys.front()))
    return false;
  const int entry = fake.keys.front();
  fake.keys.pop_front();
  event = {static_cast<MouseAction>(entry >> 14 & 0x7F), entry >> 7 & 0x7F, entry & 0x7F};
  return true;
}

void printerWrite(const void* bytes, std::size_t count) {
  if (fake.printerFails) return;
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  fake.printed.insert(fake.printed.end(), from, from + count);
}

void printerFinish() {
  ++fake.printerFinishes;
}

bool levelFileOpen(const char* name) {
  fake.opened.push_back(name);
  const auto found = fake.files.find(name);
  if (found == fake.files.end()) return false;
  fake.openFile = &found->second;
  fake.readPosition = 0;
  ++fake.openCount;
  return true;
}

int levelFileReadByte() {
  if (fake.openFile == nullptr) return -1;
  if (fake.readPosition >= fake.openFile->size()) return -1;
  return (*fake.openFile)[fake.readPosition++];
}

void levelFileClose() {
  fake.openFile = nullptr;
  --fake.openCount;
}

void reportUnopenedLevel(const char* fileName) {
  std::fprintf(stderr, "levelmap: cannot open the level file %s\n", fileName);
}

void reportNoLevels() {
  std::fputs("levelmap: no level files\n", stderr);
}

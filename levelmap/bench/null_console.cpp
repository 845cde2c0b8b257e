// A console that shows nothing and a printer that drops everything, so the benchmarks time the
// viewer's own work on real level files.
#include "screen_memory.h"

bool consoleStart() {
  return true;
}
void consoleEnd() {}
void displayCellWritten() {}
void displayBell() {}
void wakeOn(const WakeSource*) {}
InputEvent nextInput() {
  return {InputKind::key, {}};
}
std::uint8_t readRawKey() {
  return 27;
}
void printerWrite(const void*, std::size_t) {}
int printerFinish() {
  return 0;
}
void overviewSize(int& columns, int& rows) {
  columns = overviewMaxColumns;
  rows = overviewMaxRows;
}
void overviewShow(bool) {}
void overviewPut(int, int, OverviewCell) {}

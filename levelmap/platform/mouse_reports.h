// Mouse reports among the bytes a terminal sends, in either form it may use: SGR, ESC [ < and the
// button, the column and the row in decimal between semicolons, then M for a press or m for a
// release; X10, ESC [ M and three raw bytes, the button, the column and the row, each a value plus
// 32. Columns and rows count from 1. Fed one byte at a time, across as many reads as it takes.
#pragma once

#include <cstdint>

#include "platform.h"

enum class ReportPart : std::uint8_t { none, escape, bracket, sgr, x10 };

// The report under way: where in it the last byte was, and its values so far. An SGR report of
// any length needs no more than this; its values are held at largestReportValue.
struct MouseReportDecoder {
  ReportPart part;
  int values[3];   // -1 for an SGR parameter without a digit yet
  int valueCount;  // the values begun: SGR up to one past three, X10 up to three
};

constexpr int largestReportValue = 99'999;

// What one byte gave: the bytes that belong to no report, oldest first (an Esc and a bracket held
// in case a report followed them, and the byte itself), and the mouse event of a report it ended.
struct MouseDecoded {
  std::uint8_t bytes[3];
  int byteCount;
  bool hasEvent;
  MouseEvent event;
};

MouseDecoded feedMouseByte(MouseReportDecoder& decoder, std::uint8_t byte);

// Something that is no byte came (a key the terminal's description names, or a pause): the bytes
// held that began no report yet are given back, and a report under way is dropped.
MouseDecoded endMouseBytes(MouseReportDecoder& decoder);

// Past ESC [ < or ESC [ M: only the report's own bytes, a byte no report holds or a pause end it.
bool mouseReportUnderWay(const MouseReportDecoder& decoder);

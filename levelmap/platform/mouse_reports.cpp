// The mouse reports' decoder: a byte at a time, a few values of state, no byte kept but the Esc
// and the bracket that may begin a report.
#include "mouse_reports.h"

#include <algorithm>

namespace {

constexpr std::uint8_t escape = 0x1B;

// Both forms share the button's bits: 0 to 2 the first, middle and third button (3 a release in
// X10), 4 Shift, 8 Alt, 16 Ctrl, 32 motion, 64 the wheel (0 up, 1 down), 128 the buttons past 7.
bool reportEvent(int button, int column, int row, MouseEvent& event) {
  if (column < 1 || row < 1 || (button & (32 | 128)) != 0) return false;
  MouseAction action;
  if ((button & 64) != 0) {
    if ((button & 3) > 1) return false;  // sideways
    action = (button & 3) == 0 ? MouseAction::wheelUp : MouseAction::wheelDown;
  } else if ((button & 3) == 0) {
    action = MouseAction::press;
  } else if ((button & 3) == 2) {
    action = MouseAction::rightPress;
  } else {
    return false;  // the middle button, or a release
  }
  event = {action, row - 1, column - 1};
  return true;
}

void release(MouseDecoded& decoded, std::uint8_t byte) {
  decoded.bytes[decoded.byteCount++] = byte;
}

void endHeld(MouseReportDecoder& decoder, MouseDecoded& decoded) {
  if (decoder.part == ReportPart::escape || decoder.part == ReportPart::bracket)
    release(decoded, escape);
  if (decoder.part == ReportPart::bracket) release(decoded, '[');
  decoder = {};
}

// Digits and semicolons go on for as long as the terminal sends them; the values past the third
// are not kept, and such a report names no event.
bool takeSgrByte(MouseReportDecoder& decoder, std::uint8_t byte, MouseDecoded& decoded) {
  if (byte >= '0' && byte <= '9') {
    if (decoder.valueCount <= 3) {
      int& value = decoder.values[decoder.valueCount - 1];
      value = std::min(std::max(value, 0) * 10 + (byte - '0'), largestReportValue);
    }
    return true;
  }
  if (byte == ';') {
    if (decoder.valueCount <= 3) ++decoder.valueCount;
    return true;
  }
  if (byte != 'M' && byte != 'm') return false;
  const int* values = decoder.values;
  decoded.hasEvent = byte == 'M' && decoder.valueCount == 3 && values[0] >= 0 &&
                     reportEvent(values[0], values[1], values[2], decoded.event);
  decoder = {};
  return true;
}

// X10 values start at 32: a control byte is in no report.
bool takeX10Byte(MouseReportDecoder& decoder, std::uint8_t byte, MouseDecoded& decoded) {
  if (byte < 32) return false;
  decoder.values[decoder.valueCount++] = byte - 32;
  if (decoder.valueCount == 3) {
    const int* values = decoder.values;
    decoded.hasEvent = reportEvent(values[0], values[1], values[2], decoded.event);
    decoder = {};
  }
  return true;
}

void takeByte(MouseReportDecoder& decoder, std::uint8_t byte, MouseDecoded& decoded) {
  switch (decoder.part) {
    case ReportPart::none:
      if (byte == escape)
        decoder.part = ReportPart::escape;
      else
        release(decoded, byte);
      return;
    case ReportPart::escape:
      if (byte == '[') {
        decoder.part = ReportPart::bracket;
        return;
      }
      break;
    case ReportPart::bracket:
      if (byte == '<') {
        decoder = {ReportPart::sgr, {-1, -1, -1}, 1};
        return;
      }
      if (byte == 'M') {
        decoder = {ReportPart::x10, {0, 0, 0}, 0};
        return;
      }
      break;
    case ReportPart::sgr:
      if (takeSgrByte(decoder, byte, decoded)) return;
      break;
    case ReportPart::x10:
      if (takeX10Byte(decoder, byte, decoded)) return;
      break;
  }
  // The byte ends what was held; it may begin a report of its own, as an Esc does.
  endHeld(decoder, decoded);
  takeByte(decoder, byte, decoded);
}

}  // namespace

MouseDecoded feedMouseByte(MouseReportDecoder& decoder, std::uint8_t byte) {
  MouseDecoded decoded = {};
  takeByte(decoder, byte, decoded);
  return decoded;
}

MouseDecoded endMouseBytes(MouseReportDecoder& decoder) {
  MouseDecoded decoded = {};
  endHeld(decoder, decoded);
  return decoded;
}

bool mouseReportUnderWay(const MouseReportDecoder& decoder) {
  return decoder.part == ReportPart::sgr || decoder.part == ReportPart::x10;
}

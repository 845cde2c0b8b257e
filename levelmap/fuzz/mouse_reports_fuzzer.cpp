// Fuzzes the mouse reports' decoder on any bytes: it gives back only bytes it was fed, in their
// order, never more events than reports could begin, cells on the screen's side of 0; and
// whatever came before, a control byte ends it, and a key and reports of both forms after it
// decode as ever.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mouse_reports.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

struct Decoded {
  std::vector<std::uint8_t> bytes;
  std::vector<MouseEvent> events;
};

void collect(const MouseDecoded& decoded, Decoded& into) {
  check(decoded.byteCount >= 0 && decoded.byteCount <= 3);
  into.bytes.insert(into.bytes.end(), decoded.bytes, decoded.bytes + decoded.byteCount);
  if (!decoded.hasEvent) return;
  const MouseEvent& event = decoded.event;
  check(event.row >= 0 && event.column >= 0);
  check(event.row < largestReportValue && event.column < largestReportValue);
  into.events.push_back(event);
}

bool isSubsequence(const std::vector<std::uint8_t>& part, const std::uint8_t* data,
                   std::size_t size) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < size && at < part.size(); ++i)
    if (data[i] == part[at]) ++at;
  return at == part.size();
}

// A control byte and a key, then a press in the SGR form and a wheel step in the X10 form.
constexpr std::uint8_t probe[] = {'\r', 'k', 0x1B, '[', '<', '0', ';', '3', ';',
                                  '2',  'M', 0x1B, '[', 'M', 'a', '%', '$', 'z'};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MouseReportDecoder decoder = {};
  Decoded decoded;
  std::size_t escapes = 0;
  for (std::size_t i = 0; i < size; ++i) {
    escapes += data[i] == 0x1B ? 1 : 0;
    collect(feedMouseByte(decoder, data[i]), decoded);
  }
  MouseReportDecoder ended = decoder;
  collect(endMouseBytes(ended), decoded);
  check(ended.part == ReportPart::none && !mouseReportUnderWay(ended));
  check(decoded.events.size() <= escapes);
  check(isSubsequence(decoded.bytes, data, size));

  // A control byte ends whatever was under way: what is held before it comes back first.
  Decoded after;
  for (std::uint8_t byte : probe) collect(feedMouseByte(decoder, byte), after);
  const std::size_t keys = after.bytes.size();
  check(keys >= 3 && keys <= 5);
  check(std::vector<std::uint8_t>(after.bytes.end() - 3, after.bytes.end()) ==
        std::vector<std::uint8_t>({'\r', 'k', 'z'}));
  if (keys >= 4) check(after.bytes[0] == 0x1B);
  if (keys == 5) check(after.bytes[1] == '[');
  check(after.events.size() == 2);
  check(after.events[0].action == MouseAction::press && after.events[0].row == 1 &&
        after.events[0].column == 2);
  check(after.events[1].action == MouseAction::wheelDown && after.events[1].row == 3 &&
        after.events[1].column == 4);
  return 0;
}

// The mouse reports' decoder on its own, byte by byte: what it gives back as bytes, the events of
// the reports, and what it still holds when the bytes run out.
#include "mouse_reports.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "case_name.h"

namespace {

// The bytes given back as they are, each event as "{press 4,10}" (row, column from 0), then "|"
// and what the end of the bytes gives back, or "|report" for a report still under way.
std::string decode(const std::string& bytes) {
  MouseReportDecoder decoder = {};
  std::string read;
  const auto take = [&read](const MouseDecoded& decoded) {
    read.append(reinterpret_cast<const char*>(decoded.bytes),
                static_cast<std::size_t>(decoded.byteCount));
    if (!decoded.hasEvent) return;
    const MouseEvent& event = decoded.event;
    const char* action = event.action == MouseAction::press        ? "press "
                         : event.action == MouseAction::rightPress ? "right "
                         : event.action == MouseAction::wheelUp    ? "up "
                                                                   : "down ";
    read += "{" + (action + std::to_string(event.row) + "," + std::to_string(event.column)) + "}";
  };
  for (char byte : bytes) take(feedMouseByte(decoder, static_cast<std::uint8_t>(byte)));
  read += "|";
  if (mouseReportUnderWay(decoder)) read += "report";
  take(endMouseBytes(decoder));
  EXPECT_EQ(decoder.part, ReportPart::none);
  return read;
}

std::string sgr(const std::string& parameters, char end = 'M') {
  return "\x1b[<" + parameters + end;
}
std::string x10(int button, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::string read;
};

const DecodeCase decodeCases[] = {
    // What each form names.
    {"SGR press", sgr("0;11;5"), "{press 4,10}|"},
    {"SGR release", sgr("0;11;5", 'm'), "|"},
    {"SGR third button", sgr("2;3;4"), "{right 3,2}|"},
    {"SGR middle button", sgr("1;3;4"), "|"},
    {"SGR wheel", sgr("64;3;2") + sgr("65;80;25"), "{up 1,2}{down 24,79}|"},
    {"SGR wheel sideways", sgr("66;1;1") + sgr("67;1;1"), "|"},
    {"SGR motion", sgr("32;5;5") + sgr("35;5;5"), "|"},
    {"SGR buttons past 7", sgr("128;5;5") + sgr("130;5;5"), "|"},
    {"SGR press with Shift, Alt and Ctrl", sgr("28;7;3"), "{press 2,6}|"},
    {"SGR far right and down", sgr("0;200;60"), "{press 59,199}|"},
    {"SGR column or row 0", sgr("0;0;5") + sgr("0;5;0"), "|"},
    {"X10 press and release", x10(0, 11, 5) + x10(3, 11, 5), "{press 4,10}|"},
    {"X10 third and middle button", x10(2, 3, 4) + x10(1, 3, 4), "{right 3,2}|"},
    {"X10 wheel", x10(64, 1, 1) + x10(65, 2, 2), "{up 0,0}{down 1,1}|"},
    {"X10 motion", x10(32, 9, 9), "|"},
    {"X10 Ctrl and press", x10(16, 3, 4), "{press 3,2}|"},
    {"X10 the farthest cell", "\x1b[M \xff\xff", "{press 222,222}|"},
    // Reports that name nothing, however long.
    {"SGR without parameters", sgr(""), "|"},
    {"SGR empty parameters", sgr(";;"), "|"},
    {"SGR two parameters", sgr("0;1"), "|"},
    {"SGR four parameters", sgr("0;1;1;1"), "|"},
    {"SGR a value past the largest is held there", sgr("0;99999999999999999999;1"),
     "{press 0," + std::to_string(largestReportValue - 1) + "}|"},
    // Bytes around and between reports.
    {"keys around a report", "a" + sgr("0;1;1") + "b", "a{press 0,0}b|"},
    {"reports back to back", sgr("0;1;1") + x10(0, 2, 2) + sgr("64;3;3"),
     "{press 0,0}{press 1,1}{up 2,2}|"},
    {"Esc and a letter", "\x1bx", "\x1bx|"},
    {"Esc, bracket and a letter", "\x1b[A", "\x1b[A|"},
    {"Esc before a report", "\x1b" + sgr("0;1;1"), "\x1b{press 0,0}|"},
    {"Esc and bracket before a report", "\x1b[" + sgr("0;1;1"), "\x1b[{press 0,0}|"},
    {"bytes past 127 outside a report", "\xc3\xa9\xff", "\xc3\xa9\xff|"},
    // Reports cut short: the byte that cuts one is read as ever.
    {"SGR cut by a letter", "\x1b[<0;1x", "x|"},
    {"SGR cut by a control byte", "\x1b[<0;1\r", "\r|"},
    {"SGR cut by a byte past 127", "\x1b[<0;1\xc3\xa9", "\xc3\xa9|"},
    {"SGR cut by another report", "\x1b[<0;1" + sgr("0;2;2"), "{press 1,1}|"},
    {"SGR cut by an X10 report", "\x1b[<0;1" + x10(0, 2, 2), "{press 1,1}|"},
    {"X10 cut by a control byte", "\x1b[M \x01", "\x01|"},
    {"X10 cut by an SGR report", "\x1b[M" + sgr("0;2;2"), "{press 1,1}|"},
    {"X10 cut by an Esc and a letter", "\x1b[M!\x1bOA", "\x1bOA|"},
    {"X10 cut by Esc twice", "\x1b[M \x1b\x1b", "\x1b|\x1b"},
    // Ends with something held.
    {"a lone Esc", "\x1b", "|\x1b"},
    {"Esc and a bracket", "\x1b[", "|\x1b["},
    {"SGR begun", "\x1b[<", "|report"},
    {"SGR midway", "\x1b[<0;12", "|report"},
    {"X10 begun", "\x1b[M", "|report"},
    {"X10 two bytes in", "\x1b[M !", "|report"},
};

class MouseDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(MouseDecoding, GivesTheEventsAndTheOtherBytes) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Bytes, MouseDecoding, ::testing::ValuesIn(decodeCases),
                         test_support::caseName<DecodeCase>);

// Pasted text may hold a report of any length; it is taken whole and names nothing, and the next
// report and key come through.
TEST(MouseDecodingLength, AReportOfThousandsOfParametersIsTakenWhole) {
  std::string parameters = "1";
  for (int i = 0; i < 5000; ++i) parameters += ";1";
  EXPECT_EQ(decode(sgr(parameters) + sgr("0;2;3") + "k"), "{press 2,1}k|");
  EXPECT_EQ(decode(sgr(std::string(5000, '7') + ";1;1") + "k"), "k|");
}

// Each value of an X10 report is one raw byte: any from 32 up is a value (a column or a row up
// to 223), any below cuts the report short and is read as a byte of its own, with what follows.
TEST(MouseDecodingX10, EveryByteInEveryPlace) {
  const std::string plain = " !!";  // a press at the first cell
  for (int place = 0; place < 3; ++place) {
    for (int value = 0; value < 256; ++value) {
      std::string report = plain;
      report[static_cast<std::size_t>(place)] = static_cast<char>(value);
      const std::string read = decode("\x1b[M" + report + "k");
      const std::string where = "byte " + std::to_string(value) + " at " + std::to_string(place);
      if (value < 32) {
        const std::string after = report.substr(static_cast<std::size_t>(place));
        EXPECT_EQ(read, after + "k|") << where;
      } else if (place > 0) {
        const int cell = value - 32 - 1;
        const std::string at =
            place == 1 ? "0," + std::to_string(cell) : std::to_string(cell) + ",0";
        EXPECT_EQ(read, value == 32 ? "k|" : "{press " + at + "}k|") << where;
      } else {
        // The button's meanings are in the table above; here only that nothing else comes.
        EXPECT_TRUE(std::regex_match(read, std::regex(R"(^(\{(press|right|up|down) 0,0\})?k\|$)")))
            << where << ": " << read;
      }
    }
  }
}

}  // namespace

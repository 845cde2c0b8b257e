// The one table from terminal key names to PC key codes, and typed characters to code page 437.
#include "keys.h"

#include <cstring>

#include "cp437.h"

namespace {

struct KeyRow {
  const char* name;   // as keyname() gives it, "M-" in front for Alt
  std::uint8_t code;  // the scan code, or the character code of an ordinary key
  bool ordinary = false;
};

// Shifted cursor keys give the plain key's scan code, as on the PC; Ctrl+Shift counts as Ctrl and
// Alt+Shift as Alt. Terminals report Shift+F1 as F13, Ctrl+F1 as F25, Ctrl+Shift+F1 as F37,
// Alt+F1 as F49 and Alt+Shift+F1 as F61.
// clang-format off
constexpr KeyRow keyTable[] = {
    {"KEY_BACKSPACE", 8, true}, {"KEY_ENTER", 13, true}, {"KEY_BTAB", 15},
    {"kpADD", '+', true}, {"kpSUB", '-', true}, {"kpMUL", '*', true}, {"kpDIV", '/', true},
    {"kpCMA", ',', true},

    {"KEY_UP", 72}, {"KEY_SR", 72}, {"kUP", 72}, {"kUP3", 152}, {"kUP4", 152}, {"kUP5", 141},
    {"kUP6", 141}, {"ka2", 72},
    {"KEY_DOWN", 80}, {"KEY_SF", 80}, {"kDN", 80}, {"kDN3", 160}, {"kDN4", 160}, {"kDN5", 145},
    {"kDN6", 145}, {"kc2", 80},
    {"KEY_LEFT", 75}, {"KEY_SLEFT", 75}, {"kLFT3", 155}, {"kLFT4", 155}, {"kLFT5", 115},
    {"kLFT6", 115}, {"kb1", 75},
    {"KEY_RIGHT", 77}, {"KEY_SRIGHT", 77}, {"kRIT3", 157}, {"kRIT4", 157}, {"kRIT5", 116},
    {"kRIT6", 116}, {"kb3", 77},
    {"KEY_HOME", 71}, {"KEY_SHOME", 71}, {"kHOM3", 151}, {"kHOM4", 151}, {"kHOM5", 119},
    {"kHOM6", 119}, {"KEY_A1", 71},
    {"KEY_END", 79}, {"KEY_SEND", 79}, {"kEND3", 159}, {"kEND4", 159}, {"kEND5", 117},
    {"kEND6", 117}, {"KEY_C1", 79},
    {"KEY_PPAGE", 73}, {"KEY_SPREVIOUS", 73}, {"kPRV3", 153}, {"kPRV4", 153}, {"kPRV5", 132},
    {"kPRV6", 132}, {"KEY_A3", 73},
    {"KEY_NPAGE", 81}, {"KEY_SNEXT", 81}, {"kNXT3", 161}, {"kNXT4", 161}, {"kNXT5", 118},
    {"kNXT6", 118}, {"KEY_C3", 81},
    {"KEY_IC", 82}, {"KEY_SIC", 82}, {"kIC3", 162}, {"kIC4", 162}, {"kIC5", 146}, {"kIC6", 146},
    {"kpZRO", 82},
    {"KEY_DC", 83}, {"KEY_SDC", 83}, {"kDC3", 163}, {"kDC4", 163}, {"kDC5", 147}, {"kDC6", 147},
    {"kpDOT", 83},

    {"KEY_F(1)", 59}, {"KEY_F(2)", 60}, {"KEY_F(3)", 61}, {"KEY_F(4)", 62}, {"KEY_F(5)", 63},
    {"KEY_F(6)", 64}, {"KEY_F(7)", 65}, {"KEY_F(8)", 66}, {"KEY_F(9)", 67}, {"KEY_F(10)", 68},
    {"KEY_F(11)", 133}, {"KEY_F(12)", 134},
    {"KEY_F(13)", 84}, {"KEY_F(14)", 85}, {"KEY_F(15)", 86}, {"KEY_F(16)", 87}, {"KEY_F(17)", 88},
    {"KEY_F(18)", 89}, {"KEY_F(19)", 90}, {"KEY_F(20)", 91}, {"KEY_F(21)", 92}, {"KEY_F(22)", 93},
    {"KEY_F(23)", 135}, {"KEY_F(24)", 136},
    {"KEY_F(25)", 94}, {"KEY_F(26)", 95}, {"KEY_F(27)", 96}, {"KEY_F(28)", 97}, {"KEY_F(29)", 98},
    {"KEY_F(30)", 99}, {"KEY_F(31)", 100}, {"KEY_F(32)", 101}, {"KEY_F(33)", 102},
    {"KEY_F(34)", 103}, {"KEY_F(35)", 137}, {"KEY_F(36)", 138},
    {"KEY_F(37)", 94}, {"KEY_F(38)", 95}, {"KEY_F(39)", 96}, {"KEY_F(40)", 97}, {"KEY_F(41)", 98},
    {"KEY_F(42)", 99}, {"KEY_F(43)", 100}, {"KEY_F(44)", 101}, {"KEY_F(45)", 102},
    {"KEY_F(46)", 103}, {"KEY_F(47)", 137}, {"KEY_F(48)", 138},
    {"KEY_F(49)", 104}, {"KEY_F(50)", 105}, {"KEY_F(51)", 106}, {"KEY_F(52)", 107},
    {"KEY_F(53)", 108}, {"KEY_F(54)", 109}, {"KEY_F(55)", 110}, {"KEY_F(56)", 111},
    {"KEY_F(57)", 112}, {"KEY_F(58)", 113}, {"KEY_F(59)", 139}, {"KEY_F(60)", 140},
    {"KEY_F(61)", 104}, {"KEY_F(62)", 105}, {"KEY_F(63)", 106},

    // Alt with a letter gives the scan code of the letter's key, so rows follow the keyboard.
    {"M-q", 16}, {"M-w", 17}, {"M-e", 18}, {"M-r", 19}, {"M-t", 20}, {"M-y", 21}, {"M-u", 22},
    {"M-i", 23}, {"M-o", 24}, {"M-p", 25}, {"M-[", 26}, {"M-]", 27}, {"M-^M", 28},
    {"M-a", 30}, {"M-s", 31}, {"M-d", 32}, {"M-f", 33}, {"M-g", 34}, {"M-h", 35}, {"M-j", 36},
    {"M-k", 37}, {"M-l", 38}, {"M-;", 39}, {"M-'", 40}, {"M-`", 41}, {"M-\\", 43},
    {"M-z", 44}, {"M-x", 45}, {"M-c", 46}, {"M-v", 47}, {"M-b", 48}, {"M-n", 49}, {"M-m", 50},
    {"M-,", 51}, {"M-.", 52}, {"M-/", 53},
    {"M-1", 120}, {"M-2", 121}, {"M-3", 122}, {"M-4", 123}, {"M-5", 124}, {"M-6", 125},
    {"M-7", 126}, {"M-8", 127}, {"M-9", 128}, {"M-0", 129}, {"M--", 130}, {"M-=", 131},
    {"M-KEY_BACKSPACE", 14}, {"M-^?", 14}, {"M-^I", 165},
    // Some terminals send Alt with a cursor key as Esc in front of the plain key.
    {"M-KEY_HOME", 151}, {"M-KEY_UP", 152}, {"M-KEY_PPAGE", 153}, {"M-KEY_LEFT", 155},
    {"M-KEY_RIGHT", 157}, {"M-KEY_END", 159}, {"M-KEY_DOWN", 160}, {"M-KEY_NPAGE", 161},
    {"M-KEY_IC", 162}, {"M-KEY_DC", 163},
};
// clang-format on

constexpr PcKey noKey = {{0, 0}, 0};

}  // namespace

PcKey pcKeyForName(const char* name) {
  if (name == nullptr) return noKey;
  for (const KeyRow& row : keyTable) {
    if (std::strcmp(row.name, name) != 0) continue;
    if (row.ordinary) return {{row.code, 0}, 1};
    return {{0, row.code}, 2};
  }
  return noKey;
}

PcKey pcKeyForCharacter(char32_t typed) {
  // A lone 0 would make the viewer take the next key's code for a scan code.
  if (typed == 0) return {{0, 3}, 2};
  int code = cp437FromUnicode(typed);
  if (code < 0) return noKey;
  return {{static_cast<std::uint8_t>(code), 0}, 1};
}

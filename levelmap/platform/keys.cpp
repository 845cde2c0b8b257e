// The one table from terminal key names to PC key codes, and typed characters to code page 437.
#include "keys.h"

#include <cstring>

#include "cp437.h"
#include "pc_keys.h"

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
    {"KEY_BACKSPACE", keyBackspace, true}, {"KEY_ENTER", keyEnter, true},
    {"KEY_BTAB", scanShiftTab},
    {"kpADD", '+', true}, {"kpSUB", '-', true}, {"kpMUL", '*', true}, {"kpDIV", '/', true},
    {"kpCMA", ',', true},

    // The suffix of a modified key's name: 3 Alt, 4 Alt+Shift, 5 Ctrl, 6 Ctrl+Shift. The keypad
    // without Num Lock gives the cursor block's codes.
    {"KEY_UP", scanUp}, {"KEY_SR", scanUp}, {"kUP", scanUp}, {"kUP3", scanAltUp},
    {"kUP4", scanAltUp}, {"kUP5", scanCtrlUp}, {"kUP6", scanCtrlUp}, {"ka2", scanUp},
    {"KEY_DOWN", scanDown}, {"KEY_SF", scanDown}, {"kDN", scanDown}, {"kDN3", scanAltDown},
    {"kDN4", scanAltDown}, {"kDN5", scanCtrlDown}, {"kDN6", scanCtrlDown}, {"kc2", scanDown},
    {"KEY_LEFT", scanLeft}, {"KEY_SLEFT", scanLeft}, {"kLFT3", scanAltLeft},
    {"kLFT4", scanAltLeft}, {"kLFT5", scanCtrlLeft}, {"kLFT6", scanCtrlLeft}, {"kb1", scanLeft},
    {"KEY_RIGHT", scanRight}, {"KEY_SRIGHT", scanRight}, {"kRIT3", scanAltRight},
    {"kRIT4", scanAltRight}, {"kRIT5", scanCtrlRight}, {"kRIT6", scanCtrlRight},
    {"kb3", scanRight},
    {"KEY_HOME", scanHome}, {"KEY_SHOME", scanHome}, {"kHOM3", scanAltHome},
    {"kHOM4", scanAltHome}, {"kHOM5", scanCtrlHome}, {"kHOM6", scanCtrlHome},
    {"KEY_A1", scanHome},
    {"KEY_END", scanEnd}, {"KEY_SEND", scanEnd}, {"kEND3", scanAltEnd}, {"kEND4", scanAltEnd},
    {"kEND5", scanCtrlEnd}, {"kEND6", scanCtrlEnd}, {"KEY_C1", scanEnd},
    {"KEY_PPAGE", scanPgUp}, {"KEY_SPREVIOUS", scanPgUp}, {"kPRV3", scanAltPgUp},
    {"kPRV4", scanAltPgUp}, {"kPRV5", scanCtrlPgUp}, {"kPRV6", scanCtrlPgUp},
    {"KEY_A3", scanPgUp},
    {"KEY_NPAGE", scanPgDn}, {"KEY_SNEXT", scanPgDn}, {"kNXT3", scanAltPgDn},
    {"kNXT4", scanAltPgDn}, {"kNXT5", scanCtrlPgDn}, {"kNXT6", scanCtrlPgDn},
    {"KEY_C3", scanPgDn},
    {"KEY_IC", scanInsert}, {"KEY_SIC", scanInsert}, {"kIC3", scanAltInsert},
    {"kIC4", scanAltInsert}, {"kIC5", scanCtrlInsert}, {"kIC6", scanCtrlInsert},
    {"kpZRO", scanInsert},
    {"KEY_DC", scanDelete}, {"KEY_SDC", scanDelete}, {"kDC3", scanAltDelete},
    {"kDC4", scanAltDelete}, {"kDC5", scanCtrlDelete}, {"kDC6", scanCtrlDelete},
    {"kpDOT", scanDelete},

    {"KEY_F(1)", scanF1}, {"KEY_F(2)", scanF1 + 1}, {"KEY_F(3)", scanF1 + 2},
    {"KEY_F(4)", scanF1 + 3}, {"KEY_F(5)", scanF1 + 4}, {"KEY_F(6)", scanF1 + 5},
    {"KEY_F(7)", scanF1 + 6}, {"KEY_F(8)", scanF1 + 7}, {"KEY_F(9)", scanF1 + 8},
    {"KEY_F(10)", scanF1 + 9}, {"KEY_F(11)", scanF11}, {"KEY_F(12)", scanF12},
    {"KEY_F(13)", scanShiftF1}, {"KEY_F(14)", scanShiftF1 + 1}, {"KEY_F(15)", scanShiftF1 + 2},
    {"KEY_F(16)", scanShiftF1 + 3}, {"KEY_F(17)", scanShiftF1 + 4}, {"KEY_F(18)", scanShiftF1 + 5},
    {"KEY_F(19)", scanShiftF1 + 6}, {"KEY_F(20)", scanShiftF1 + 7}, {"KEY_F(21)", scanShiftF1 + 8},
    {"KEY_F(22)", scanShiftF1 + 9}, {"KEY_F(23)", scanShiftF11}, {"KEY_F(24)", scanShiftF12},
    {"KEY_F(25)", scanCtrlF1}, {"KEY_F(26)", scanCtrlF1 + 1}, {"KEY_F(27)", scanCtrlF1 + 2},
    {"KEY_F(28)", scanCtrlF1 + 3}, {"KEY_F(29)", scanCtrlF1 + 4}, {"KEY_F(30)", scanCtrlF1 + 5},
    {"KEY_F(31)", scanCtrlF1 + 6}, {"KEY_F(32)", scanCtrlF1 + 7}, {"KEY_F(33)", scanCtrlF1 + 8},
    {"KEY_F(34)", scanCtrlF1 + 9}, {"KEY_F(35)", scanCtrlF11}, {"KEY_F(36)", scanCtrlF12},
    {"KEY_F(37)", scanCtrlF1}, {"KEY_F(38)", scanCtrlF1 + 1}, {"KEY_F(39)", scanCtrlF1 + 2},
    {"KEY_F(40)", scanCtrlF1 + 3}, {"KEY_F(41)", scanCtrlF1 + 4}, {"KEY_F(42)", scanCtrlF1 + 5},
    {"KEY_F(43)", scanCtrlF1 + 6}, {"KEY_F(44)", scanCtrlF1 + 7}, {"KEY_F(45)", scanCtrlF1 + 8},
    {"KEY_F(46)", scanCtrlF1 + 9}, {"KEY_F(47)", scanCtrlF11}, {"KEY_F(48)", scanCtrlF12},
    {"KEY_F(49)", scanAltF1}, {"KEY_F(50)", scanAltF1 + 1}, {"KEY_F(51)", scanAltF1 + 2},
    {"KEY_F(52)", scanAltF1 + 3}, {"KEY_F(53)", scanAltF1 + 4}, {"KEY_F(54)", scanAltF1 + 5},
    {"KEY_F(55)", scanAltF1 + 6}, {"KEY_F(56)", scanAltF1 + 7}, {"KEY_F(57)", scanAltF1 + 8},
    {"KEY_F(58)", scanAltF1 + 9}, {"KEY_F(59)", scanAltF11}, {"KEY_F(60)", scanAltF12},
    {"KEY_F(61)", scanAltF1}, {"KEY_F(62)", scanAltF1 + 1}, {"KEY_F(63)", scanAltF1 + 2},

    // Alt with a letter gives the scan code of the letter's key, so rows follow the keyboard.
    {"M-q", scanAltQ}, {"M-w", scanAltQ + 1}, {"M-e", scanAltQ + 2}, {"M-r", scanAltQ + 3},
    {"M-t", scanAltQ + 4}, {"M-y", scanAltQ + 5}, {"M-u", scanAltQ + 6}, {"M-i", scanAltQ + 7},
    {"M-o", scanAltQ + 8}, {"M-p", scanAltQ + 9}, {"M-[", scanAltQ + 10}, {"M-]", scanAltQ + 11},
    {"M-^M", scanAltEnter}, {"M-a", scanAltA}, {"M-s", scanAltA + 1}, {"M-d", scanAltA + 2},
    {"M-f", scanAltA + 3}, {"M-g", scanAltA + 4}, {"M-h", scanAltA + 5}, {"M-j", scanAltA + 6},
    {"M-k", scanAltA + 7}, {"M-l", scanAltA + 8}, {"M-;", scanAltA + 9}, {"M-'", scanAltA + 10},
    {"M-`", scanAltA + 11}, {"M-\\", scanAltBackslash}, {"M-z", scanAltZ}, {"M-x", scanAltZ + 1},
    {"M-c", scanAltZ + 2}, {"M-v", scanAltZ + 3}, {"M-b", scanAltZ + 4}, {"M-n", scanAltZ + 5},
    {"M-m", scanAltZ + 6}, {"M-,", scanAltZ + 7}, {"M-.", scanAltZ + 8}, {"M-/", scanAltZ + 9},
    {"M-1", scanAlt1}, {"M-2", scanAlt1 + 1}, {"M-3", scanAlt1 + 2}, {"M-4", scanAlt1 + 3},
    {"M-5", scanAlt1 + 4}, {"M-6", scanAlt1 + 5}, {"M-7", scanAlt1 + 6}, {"M-8", scanAlt1 + 7},
    {"M-9", scanAlt1 + 8}, {"M-0", scanAlt1 + 9}, {"M--", scanAlt1 + 10}, {"M-=", scanAlt1 + 11},
    {"M-KEY_BACKSPACE", scanAltBackspace}, {"M-^?", scanAltBackspace}, {"M-^I", scanAltTab},
    // Some terminals send Alt with a cursor key as Esc in front of the plain key.
    {"M-KEY_HOME", scanAltHome}, {"M-KEY_UP", scanAltUp}, {"M-KEY_PPAGE", scanAltPgUp},
    {"M-KEY_LEFT", scanAltLeft}, {"M-KEY_RIGHT", scanAltRight}, {"M-KEY_END", scanAltEnd},
    {"M-KEY_DOWN", scanAltDown}, {"M-KEY_NPAGE", scanAltPgDn}, {"M-KEY_IC", scanAltInsert},
    {"M-KEY_DC", scanAltDelete},
};
// clang-format on

constexpr PcKey noKey = {{0, 0}, 0};

}  // namespace

PcKey pcKeyForName(const char* name) {
  if (name == nullptr) return noKey;
  for (const KeyRow& row : keyTable) {
    if (std::strcmp(row.name, name) != 0) continue;
    if (row.ordinary) return {{row.code, 0}, 1};
    return {{extendedPrefix, row.code}, 2};
  }
  return noKey;
}

PcKey pcKeyForCharacter(char32_t typed) {
  // A lone 0 would make the viewer take the next key's code for a scan code.
  if (typed == 0) return {{extendedPrefix, scanCtrl2}, 2};
  int code = cp437FromUnicode(typed);
  if (code < 0) return noKey;
  return {{static_cast<std::uint8_t>(code), 0}, 1};
}

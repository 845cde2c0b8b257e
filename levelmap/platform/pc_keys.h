// The codes a PC keyboard gives: an ordinary key gives its character code, an extended key gives
// extendedPrefix and then its scan code. The numbers are the PC's own and must not change.
#pragma once

#include <cstdint>

constexpr std::uint8_t extendedPrefix = 0;

// Ordinary keys that have no printable character.
constexpr std::uint8_t keyBackspace = '\b';  // 8
constexpr std::uint8_t keyTab = '\t';        // 9
constexpr std::uint8_t keyEnter = '\r';      // 13
constexpr std::uint8_t keyEsc = 0x1B;        // 27
constexpr std::uint8_t keyCtrlS = 0x13;      // 19

// The cursor block. Shift with one of these gives the plain key's scan code.
constexpr std::uint8_t scanHome = 71;
constexpr std::uint8_t scanUp = 72;
constexpr std::uint8_t scanPgUp = 73;
constexpr std::uint8_t scanLeft = 75;
constexpr std::uint8_t scanRight = 77;
constexpr std::uint8_t scanEnd = 79;
constexpr std::uint8_t scanDown = 80;
constexpr std::uint8_t scanPgDn = 81;
constexpr std::uint8_t scanInsert = 82;
constexpr std::uint8_t scanDelete = 83;

constexpr std::uint8_t scanCtrlLeft = 115;
constexpr std::uint8_t scanCtrlRight = 116;
constexpr std::uint8_t scanCtrlEnd = 117;
constexpr std::uint8_t scanCtrlPgDn = 118;
constexpr std::uint8_t scanCtrlHome = 119;
constexpr std::uint8_t scanCtrlPgUp = 132;
constexpr std::uint8_t scanCtrlUp = 141;
constexpr std::uint8_t scanCtrlDown = 145;
constexpr std::uint8_t scanCtrlInsert = 146;
constexpr std::uint8_t scanCtrlDelete = 147;

constexpr std::uint8_t scanAltHome = 151;
constexpr std::uint8_t scanAltUp = 152;
constexpr std::uint8_t scanAltPgUp = 153;
constexpr std::uint8_t scanAltLeft = 155;
constexpr std::uint8_t scanAltRight = 157;
constexpr std::uint8_t scanAltEnd = 159;
constexpr std::uint8_t scanAltDown = 160;
constexpr std::uint8_t scanAltPgDn = 161;
constexpr std::uint8_t scanAltInsert = 162;
constexpr std::uint8_t scanAltDelete = 163;

// Function keys: F1 to F10 follow each other from the block's first code; F11 and F12 came later
// and sit apart.
constexpr std::uint8_t scanF1 = 59;
constexpr std::uint8_t scanF11 = 133;
constexpr std::uint8_t scanF12 = 134;
constexpr std::uint8_t scanShiftF1 = 84;
constexpr std::uint8_t scanShiftF11 = 135;
constexpr std::uint8_t scanShiftF12 = 136;
constexpr std::uint8_t scanCtrlF1 = 94;
constexpr std::uint8_t scanCtrlF11 = 137;
constexpr std::uint8_t scanCtrlF12 = 138;
constexpr std::uint8_t scanAltF1 = 104;
constexpr std::uint8_t scanAltF11 = 139;
constexpr std::uint8_t scanAltF12 = 140;

// Alt with a letter or a digit gives the scan code of its key; the codes run along each row of
// the keyboard from the key named here.
constexpr std::uint8_t scanAltQ = 16;   // q w e r t y u i o p [ ]
constexpr std::uint8_t scanAltA = 30;   // a s d f g h j k l ; ' `
constexpr std::uint8_t scanAltZ = 44;   // z x c v b n m , . /
constexpr std::uint8_t scanAlt1 = 120;  // 1 2 3 4 5 6 7 8 9 0 - =
constexpr std::uint8_t scanAltBackslash = 43;
constexpr std::uint8_t scanAltEnter = 28;
constexpr std::uint8_t scanAltBackspace = 14;
constexpr std::uint8_t scanAltTab = 165;

constexpr std::uint8_t scanShiftTab = 15;
constexpr std::uint8_t scanCtrl2 = 3;  // Ctrl+2, which is also how the PC gives NUL

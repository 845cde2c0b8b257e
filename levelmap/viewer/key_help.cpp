// The key help table, kept beside the command table: a row there needs its line here.
#include "key_help.h"

#include "pc_keys.h"
#include "viewer.h"

// Each row's keyValue must be the key value of a row of the command table. The order here is the
// order of the help screen's two columns and of --help's list.
const KeyHelp keyHelp[] = {
    {keyEsc, "Esc", "quit"},
    {-scanUp, "Up", "up a row"},
    {-scanDown, "Down", "down a row"},
    {-scanRight, "Right", "right a column"},
    {-scanLeft, "Left", "left a column"},
    {-scanPgUp, "PgUp", "up 8 rows"},
    {-scanPgDn, "PgDn", "down 8 rows"},
    {keyTab, "Tab", "right 16 columns"},
    {-scanShiftTab, "Shift+Tab", "left 16 columns"},
    {'L', "L", "select a level"},
    {'P', "P", "print to levelmap.prn"},
    {mouseKey(MouseAction::press), "Click", "cursor onto the cell (-m)"},
    {mouseKey(MouseAction::wheelUp), "Wheel up", "scroll 3 rows up (-m)"},
    {mouseKey(MouseAction::wheelDown), "Wheel down", "scroll 3 rows down (-m)"},
    {'?', "?", "this help"},
    {-scanF1, "F1", "this help"},
    {'*', "*", "mark cells like the cursor"},
    {'/', "/", "find a cell value or kind"},
    {']', "]", "next marked cell"},
    {'[', "[", "previous marked cell"},
    {'C', "C", "clear changes and matches"},
    {'G', "G", "go to COLUMN,ROW or @OFFSET"},
    {'O', "O", "the whole map at a glance"},
    {keyEnter, "Enter", "set the cell (-e)"},
    {'Y', "Y", "pick the pen or copy (-e)"},
    {' ', "Space", "put the pen or fill (-e)"},
    {'V', "V", "select a rectangle (-e)"},
    {'I', "I", "paste the copy (-e)"},
    {'U', "U", "undo (-e)"},
    {'R', "R", "redo (-e)"},
    {'W', "W", "save, keeping NAME~ (-e)"},
    {keyCtrlS, "Ctrl+S", "save (-e)"},
    {mouseKey(MouseAction::rightPress), "Right click", "put the pen there (-e -m)"},
};
// Counted from the array, so a new row needs nothing else. The help screen shows at most 2 *
// helpColumnLines rows, 34; the 33 rows here all fit, but a row past 34 would be printed only by
// printKeyHelp.
const int keyHelpCount = sizeof keyHelp / sizeof keyHelp[0];

// %-12s pads each key to the help screen's keyWidth, so the longest name, "Right click" at 11
// characters, still keeps a space before its help.
void printKeyHelp(std::FILE* out) {
  for (const KeyHelp& row : keyHelp) std::fprintf(out, "  %-12s%s\n", row.key, row.help);
}

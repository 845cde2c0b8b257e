// How a cell is named to the user, on row 24 and on a level's web page alike: one set of words
// for both. A page's script fills in these printf forms itself (only %0NX and %0Nd occur), so a
// new form keeps to those.
#pragma once

// The cell's value, its kind (the low byte), its high byte and where its high byte stands in the
// level file.
constexpr char cellFormat[] = "Cell %04X kind %02X high %02X offset %04X";
// A cell the file did not hold has no value to show.
constexpr char pastTheEndFormat[] = "Cell past the file's end, offset %04X";
// Where a cell stands, as the status line numbers it.
constexpr char positionFormat[] = "Position: %03d, %02d";

// How much of a level its file held, for a file shorter than a level.
constexpr char shortFileFormat[] = "file holds %d of %d bytes";

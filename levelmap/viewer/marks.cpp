// The looks of the marks: each kind changes the colours of the glyph beneath it, in the order of
// markLooks, so that a cell with several marks shows each of them.
#include "marks.h"

#include <iterator>

namespace {

// The glyph's colours as a mark changes them; the character and the blinking stay.
struct Colours {
  int foreground;  // 0 to 15
  int background;  // 0 to 7
};

// A change of the followed file: the colours swapped (the foreground's brightness is lost, as a
// background has none); where they are the same colour, black on grey, so that a changed blank
// shows too.
Colours swapped(Colours colours) {
  const int foreground = colours.foreground & 0x07;
  if (foreground == colours.background) return {0, 7};
  return {colours.background, foreground};
}

// A difference from the compared copy: a background of red, or magenta or brown where the cell
// already has red, so that the glyph stays as it was and the mark never looks like the swapped
// colours of a change.
Colours onRed(Colours colours) {
  int mark = 4;
  while (mark == (colours.foreground & 0x07) || mark == colours.background) ++mark;
  return {colours.foreground, mark};
}

// A match of the last search: black on brown, or on cyan where the glyph is already black on
// brown, so that the character stays readable and looks like neither of the marks above.
Colours highlighted(Colours colours) {
  const int mark = colours.foreground == 0 && colours.background == 6 ? 3 : 6;
  return {0, mark};
}

// An edited cell that is not saved: the glyph on green, or cyan where it is green already, so
// that it is told apart from a difference (red) and a change (swapped colours).
Colours onGreen(Colours colours) {
  const int mark = (colours.foreground & 0x07) == 2 || colours.background == 2 ? 3 : 2;
  return {colours.foreground, mark};
}

// The selection: the glyph's colours inverted bit by bit, so that every cell inside it, marked
// or not, looks different from the same cell outside.
Colours inverted(Colours colours) {
  return {(~colours.foreground & 0x07) | 0x08, ~colours.background & 0x07};
}

struct MarkLook {
  CellMarks kind;
  Colours (*look)(Colours colours);
};

// A new kind of mark is a bit in marks.h and a row here.
constexpr MarkLook markLooks[] = {
    {markDiffers, onRed},  {markChanged, swapped},   {markMatch, highlighted},
    {markEdited, onGreen}, {markSelected, inverted},
};

}  // namespace

ScreenCell markedGlyph(ScreenCell glyph, CellMarks marks) {
  if (marks == 0) return glyph;
  const std::uint8_t attribute = cellAttribute(glyph);
  Colours colours = {foregroundOf(attribute), backgroundOf(attribute)};
  for (const MarkLook& mark : markLooks)
    if ((marks & mark.kind) != 0) colours = mark.look(colours);
  const int blinking = blinks(attribute) ? 0x80 : 0;
  return screenCell(cellCode(glyph), static_cast<std::uint8_t>(blinking | colours.background << 4 |
                                                               colours.foreground));
}

void clearMarks(MapMarks& marks, CellMarks kinds) {
  for (auto& row : marks)
    for (CellMarks& cell : row) cell = static_cast<CellMarks>(cell & ~kinds);
}

int countMarks(const MapMarks& marks, CellMarks kinds) {
  int count = 0;
  for (const auto& row : marks)
    for (const CellMarks cell : row) count += (cell & kinds) != 0 ? 1 : 0;
  return count;
}

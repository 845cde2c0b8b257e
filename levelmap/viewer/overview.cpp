#include "overview.h"

#include <algorithm>

#include "cp437.h"
#include "pc_colours.h"
#include "pc_keys.h"

namespace {

constexpr std::uint32_t frameColour = 0xFFFFFF;  // bright white
constexpr std::uint32_t offMapColour = 0x000000;

// The overview's line of help, in the viewer's own text colours.
constexpr const char* captionText =
    "Arrows, PgUp, PgDn, Tab move the frame | Enter = Go there | O, Esc = Back";
constexpr OverviewCell captionLook = {0xFFFFFF, 0x0000AA, ' '};

// A block this large is only met in a terminal far smaller than the viewer's screen; its
// colours past the first few are too rare to win.
constexpr int maxBlockColours = 16;

// What the overview works on while it is open: where the frame is and how the map fills the
// terminal.
struct OverviewState {
  int frameColumn;  // the origin the window would have
  int frameRow;
  int terminalColumns;
  int terminalRows;
  OverviewLayout layout;
};

// The keys that move the frame: the arrows by one block, so that every step shows; the page
// and tab keys by as many cells as they move the window.
struct FrameMove {
  KeyCode key;
  int dx;
  int dy;
  bool byBlock;
};
constexpr FrameMove frameMoves[] = {
    {-scanUp, 0, -1, true},         {-scanDown, 0, 1, true},   {-scanLeft, -1, 0, true},
    {-scanRight, 1, 0, true},       {-scanPgUp, 0, -8, false}, {-scanPgDn, 0, 8, false},
    {-scanShiftTab, -16, 0, false}, {keyTab, 16, 0, false},
};

int inkOf(const Viewer& viewer, std::uint8_t code) {
  if (viewer.options.glyphInk != nullptr) return viewer.options.glyphInk[code];
  // Without the console's font: a blank lights nothing, every other glyph about half its cell.
  return isBlankCode(code) ? 0 : cellPixelCount / 2;
}

// Whether the block holds a cell of the window's outline.
bool onFrame(const OverviewState& state, int firstRow, int firstColumn, int rows, int columns) {
  const int top = state.frameRow;
  const int left = state.frameColumn;
  const int bottom = top + windowRows - 1;
  const int right = left + windowColumns - 1;
  const int lastRow = firstRow + rows - 1;
  const int lastColumn = firstColumn + columns - 1;
  const bool meets =
      firstRow <= bottom && lastRow >= top && firstColumn <= right && lastColumn >= left;
  const bool inside =
      firstRow > top && lastRow < bottom && firstColumn > left && lastColumn < right;
  return meets && !inside;
}

std::uint32_t halfColour(const Viewer& viewer, const OverviewState& state, int half, int column) {
  const OverviewLayout& layout = state.layout;
  const int firstRow = half * layout.blockRows;
  const int firstColumn = column * layout.blockColumns;
  if (onFrame(state, firstRow, firstColumn, layout.blockRows, layout.blockColumns))
    return frameColour;
  return overviewBlockColour(viewer, firstRow, firstColumn, layout.blockRows, layout.blockColumns);
}

void drawCaption(const OverviewState& state) {
  const int row = state.layout.captionRow;
  if (row < 0) return;
  const char* text = captionText;
  for (int c = 0; c < state.terminalColumns && c < overviewMaxColumns; ++c) {
    OverviewCell cell = {0, 0, ' '};
    if (*text != '\0') {
      cell = captionLook;
      cell.text = *text++;
    }
    overviewPut(row, c, cell);
  }
}

// The whole overview, every time: the platform sends only what changed.
void drawOverview(const Viewer& viewer, const OverviewState& state) {
  const OverviewLayout& layout = state.layout;
  for (int r = 0; r < layout.rows; ++r)
    for (int c = 0; c < layout.columns; ++c)
      overviewPut(
          r, c,
          {halfColour(viewer, state, 2 * r, c), halfColour(viewer, state, 2 * r + 1, c), '\0'});
  drawCaption(state);
}

// Takes the terminal's size; true when it changed since the layout was made.
bool takeSize(OverviewState& state) {
  int columns;
  int rows;
  overviewSize(columns, rows);
  if (columns == state.terminalColumns && rows == state.terminalRows) return false;
  state.terminalColumns = columns;
  state.terminalRows = rows;
  state.layout = overviewLayout(columns, rows);
  return true;
}

void moveFrame(OverviewState& state, KeyCode key) {
  for (const FrameMove& move : frameMoves)
    if (move.key == key) {
      state.frameColumn += move.dx * (move.byBlock ? state.layout.blockColumns : 1);
      state.frameRow += move.dy * (move.byBlock ? state.layout.blockRows : 1);
      clampOrigin(state.frameColumn, state.frameRow);
      return;
    }
}

// A click centres the frame on the cell under the pointer: the block of the half clicked.
void centreFrame(OverviewState& state, const MouseEvent& mouse) {
  const OverviewLayout& layout = state.layout;
  if (mouse.row >= layout.rows || mouse.column >= layout.columns) return;
  const int mapRow = 2 * mouse.row * layout.blockRows + layout.blockRows;
  const int mapColumn = mouse.column * layout.blockColumns + layout.blockColumns / 2;
  state.frameColumn = mapColumn - windowColumns / 2;
  state.frameRow = mapRow - windowRows / 2;
  clampOrigin(state.frameColumn, state.frameRow);
}

}  // namespace

OverviewLayout overviewLayout(int terminalColumns, int terminalRows) {
  const int columns = std::max(terminalColumns, 1);
  const int rows = std::max(terminalRows, 1);
  const int pictureRows = rows > 1 ? rows - 1 : rows;
  OverviewLayout layout;
  layout.blockColumns = (mapColumns + columns - 1) / columns;
  layout.blockRows = (mapRows + 2 * pictureRows - 1) / (2 * pictureRows);
  layout.columns = (mapColumns + layout.blockColumns - 1) / layout.blockColumns;
  const int halves = (mapRows + layout.blockRows - 1) / layout.blockRows;
  layout.rows = (halves + 1) / 2;
  layout.captionRow = rows > 1 ? rows - 1 : -1;
  return layout;
}

std::uint32_t overviewCellColour(const Viewer& viewer, int mapRow, int mapColumn) {
  const ScreenCell glyph =
      markedGlyph(cellGlyph(viewer.levelMap[mapRow][mapColumn]), viewer.marks[mapRow][mapColumn]);
  return rgbValue(cellSeenFromAfar(cellAttribute(glyph), inkOf(viewer, cellCode(glyph))));
}

std::uint32_t overviewBlockColour(const Viewer& viewer, int firstRow, int firstColumn, int rows,
                                  int columns) {
  const int lastRow = std::min(firstRow + rows, mapRows);
  const int lastColumn = std::min(firstColumn + columns, mapColumns);
  bool anyMarked = false;
  for (int r = firstRow; r < lastRow; ++r)
    for (int c = firstColumn; c < lastColumn; ++c) anyMarked = anyMarked || viewer.marks[r][c] != 0;
  std::uint32_t colours[maxBlockColours];
  int counts[maxBlockColours];
  int kept = 0;
  for (int r = firstRow; r < lastRow; ++r)
    for (int c = firstColumn; c < lastColumn; ++c) {
      if (anyMarked && viewer.marks[r][c] == 0) continue;
      const std::uint32_t colour = overviewCellColour(viewer, r, c);
      int i = 0;
      while (i < kept && colours[i] != colour) ++i;
      if (i < kept) {
        ++counts[i];
      } else if (kept < maxBlockColours) {
        colours[kept] = colour;
        counts[kept++] = 1;
      }
    }
  if (kept == 0) return offMapColour;
  int best = 0;
  for (int i = 1; i < kept; ++i)
    if (counts[i] > counts[best]) best = i;
  return colours[best];
}

void clampOrigin(int& originColumn, int& originRow) {
  originColumn = std::clamp(originColumn, 0, maxOriginColumn);
  originRow = std::clamp(originRow, 0, maxOriginRow);
}

Reaction overviewCommand(Viewer& viewer, const InputEvent&) {
  viewer.infoRowLive = true;
  OverviewState state = {viewer.mapView.originColumn, viewer.mapView.originRow, -1, -1, {}};
  takeSize(state);
  overviewShow(true);
  drawOverview(viewer, state);
  for (;;) {
    const InputEvent event = nextInput();
    bool redraw = takeSize(state);
    if (redraw) overviewShow(true);
    if (event.kind == InputKind::wake && viewer.options.follow && levelChanged()) {
      reloadFollowedLevel(viewer);
      redraw = true;
    } else if (event.kind == InputKind::mouse && event.mouse.action == MouseAction::press) {
      centreFrame(state, event.mouse);
      redraw = true;
    } else if (event.kind == InputKind::key) {
      const KeyCode key = readKeyCode();
      if (key == 'O' || key == static_cast<KeyCode>(keyEsc)) break;
      if (key == static_cast<KeyCode>(keyEnter)) {
        viewer.mapView.originColumn = static_cast<std::int16_t>(state.frameColumn);
        viewer.mapView.originRow = static_cast<std::int16_t>(state.frameRow);
        break;
      }
      moveFrame(state, key);
      redraw = true;
    }
    if (redraw) drawOverview(viewer, state);
  }
  overviewShow(false);
  return reaction::repaintWindow;
}

// Writes a few invented demo levels into a folder: frames, shaded walls, mazes, every detail
// glyph and coloured cells, for several episodes and levels.
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int rows = 90;
constexpr int columns = 128;

// One level in memory, row by row, one 16-bit value per cell with the attribute in the high byte
// and the kind in the low byte.
struct Level {
  std::uint16_t cells[rows][columns];
};

// Puts high in the upper byte and kind in the lower: cell(0x0E, 0x31) is 0x0E31.
std::uint16_t cell(unsigned high, unsigned kind) {
  return static_cast<std::uint16_t>(high << 8 | kind);
}

// Kinds of the shaded walls: light, medium, dark; floor is kind 0.
constexpr unsigned lightWall = 0x18;
constexpr unsigned mediumWall = 0x26;
constexpr unsigned darkWall = 0x19;
constexpr unsigned detail = 0x30;

// Cells past the last row or column are left out, so a rectangle that runs off the bottom or right
// edge is cut off there.
void fill(Level& level, int top, int left, int height, int width, std::uint16_t value) {
  for (int r = top; r < top + height && r < rows; ++r)
    for (int c = left; c < left + width && c < columns; ++c) level.cells[r][c] = value;
}

// Draws four one-cell-thick lines: the top row, the bottom row, the left column and the right
// column.
void frame(Level& level, int top, int left, int height, int width, std::uint16_t value) {
  fill(level, top, left, 1, width, value);
  fill(level, top + height - 1, left, 1, width, value);
  fill(level, top, left, height, 1, value);
  fill(level, top, left + width - 1, height, 1, value);
}

// Letters and digits from '1' up draw as themselves in the attribute given; a blank is floor.
void text(Level& level, int row, int column, const std::string& words, unsigned attribute) {
  for (char ch : words) {
    const auto code = static_cast<unsigned char>(ch);
    // Any character below 0x31, such as the blank, punctuation or '0', becomes floor.
    level.cells[row][column++] = code >= 0x31 ? cell(attribute, code) : cell(0, 0);
  }
}

// A maze carved by a depth-first walk over a grid of rooms; the same seed gives the same maze.
void maze(Level& level, int top, int left, int roomRows, int roomColumns, unsigned wallKind,
          std::uint32_t seed) {
  // Walls over the whole block first; room (r, c) then sits at top + 1 + 2r, left + 1 + 2c, and
  // walls remain where no passage is carved. With 35 by 61 rooms the block is 71 by 123 cells.
  fill(level, top, left, roomRows * 2 + 1, roomColumns * 2 + 1, cell(0, wallKind));
  // Sized for at most 45 by 64 rooms, and cleared on each call because it is static.
  static bool seen[45][64];
  for (auto& row : seen)
    for (bool& s : row) s = false;
  static int stack[45 * 64][2];
  int depth = 0;
  stack[depth][0] = 0;
  stack[depth][1] = 0;
  ++depth;
  seen[0][0] = true;
  // Opens room (0, 0), where the walk starts.
  level.cells[top + 1][left + 1] = 0;
  while (depth > 0) {
    const int r = stack[depth - 1][0];
    const int c = stack[depth - 1][1];
    int choices[4][2];
    int count = 0;
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : steps) {
      const int nr = r + step[0];
      const int nc = c + step[1];
      if (nr < 0 || nr >= roomRows || nc < 0 || nc >= roomColumns || seen[nr][nc]) continue;
      choices[count][0] = nr;
      choices[count][1] = nc;
      ++count;
    }
    if (count == 0) {
      --depth;
      continue;
    }
    // Advances a linear congruential generator and picks a neighbour from bits 16 and up of the
    // seed.
    seed = seed * 1103515245u + 12345u;
    const int pick = static_cast<int>((seed >> 16) % static_cast<unsigned>(count));
    const int nr = choices[pick][0];
    const int nc = choices[pick][1];
    seen[nr][nc] = true;
    // The wall between two adjacent rooms lies at the sum of their indices: going from (0, 0) to
    // (0, 1) opens column left + 1 + 1, which lies between the rooms at left + 1 and left + 3.
    level.cells[top + 1 + r + nr][left + 1 + c + nc] = 0;
    level.cells[top + 1 + 2 * nr][left + 1 + 2 * nc] = 0;
    stack[depth][0] = nr;
    stack[depth][1] = nc;
    ++depth;
  }
}

// Every detail glyph once, in rows of 24 with a floor cell between them.
void detailGallery(Level& level, int top, int left) {
  // Four rows of 24, on every other row and column, with the high byte d choosing the glyph, so
  // the last one stands at top + 6, left + 46.
  for (int d = 0; d < 96; ++d)
    level.cells[top + 2 * (d / 24)][left + 2 * (d % 24)] = cell(d, detail);
}

// Coloured cells: each foreground on each background, and the word in its own colours.
void colourChart(Level& level, int top, int left) {
  // The high byte is the attribute, background << 4 | foreground, on kind 0xFE: 8 rows by 16
  // columns.
  for (int background = 0; background < 8; ++background)
    for (int foreground = 0; foreground < 16; ++foreground)
      level.cells[top + background][left + foreground] = cell(background << 4 | foreground, 0xFE);
}

// Four detail cells in a row, with high bytes 55 to 58.
void vorn(Level& level, int row, int column) {
  for (int i = 0; i < 4; ++i) level.cells[row][column + i] = cell(55 + i, detail);
}

// The maze starts at row 18 and takes 71 rows and 123 columns, so it ends on row 88 and column
// 124, inside the frame.
void firstLevel(Level& level, std::uint32_t seed, unsigned mazeWall) {
  frame(level, 0, 0, rows, columns, cell(0, mediumWall));
  text(level, 2, 4, "Demo Level", 0x0E);
  vorn(level, 2, 16);
  detailGallery(level, 4, 4);
  colourChart(level, 4, 56);
  text(level, 13, 56, "ABCDEFGH", 0x1E);
  text(level, 14, 56, "abcdefgh", 0x4F);
  text(level, 15, 56, "Blinking", 0x8C);
  fill(level, 4, 76, 6, 12, cell(0, lightWall));
  fill(level, 4, 90, 6, 12, cell(0, mediumWall));
  fill(level, 4, 104, 6, 12, cell(0, darkWall));
  fill(level, 11, 76, 4, 40, cell(20, detail));
  maze(level, 18, 2, 35, 61, mazeWall, seed);
}

void roomsLevel(Level& level, std::uint32_t seed) {
  frame(level, 0, 0, rows, columns, cell(0, darkWall));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) {
      // The rooms are 20 rows by 19 columns, spaced every 22 rows and 21 columns; the last one
      // covers rows 68 to 87 and columns 107 to 125.
      const int top = 2 + r * 22;
      const int left = 2 + c * 21;
      frame(level, top, left, 20, 19, cell(0, (r + c) % 2 ? lightWall : mediumWall));
      seed = seed * 1103515245u + 12345u;
      // The kind falls between 0x31 and 0xFE, and the high byte below falls between 0x0A and 0x0F.
      const unsigned treasure = 0x31 + (seed >> 16) % 0xCE;
      level.cells[top + 10][left + 9] = cell(0x0A + (seed >> 8) % 6, treasure);
      // Doorways: the middle of the left wall and the middle of the top wall.
      level.cells[top + 10][left] = 0;
      level.cells[top][left + 9] = 0;
    }
  vorn(level, 1, 60);
}

bool save(const Level& level, const std::string& folder, char levelCharacter, char episode) {
  // Level 'A' of episode '1' is saved as worldalA.vt1.
  const std::string name = folder + "/worldal" + levelCharacter + ".vt" + episode;
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  for (const auto& row : level.cells)
    for (std::uint16_t value : row) {
      // High byte first, then the low byte.
      std::fputc(value >> 8, file);
      std::fputc(value & 0xFF, file);
    }
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_levels FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  struct Plan {
    char episode, level;
    bool rooms;
    std::uint32_t seed;
    unsigned wall;
  };
  const Plan plans[] = {
      {'1', '1', false, 1, mediumWall}, {'1', '2', false, 7, lightWall},
      {'1', 'A', true, 3, 0},           {'2', '1', true, 11, 0},
      {'2', 'C', false, 5, darkWall},   {'3', '1', false, 9, mediumWall},
      {'3', 'B', true, 13, 0},
  };
  // Static, so the 23,040-byte level does not sit on the stack; it is reset for each plan so that
  // no cells carry over from the level before.
  static Level level;
  for (const Plan& plan : plans) {
    level = Level{};
    if (plan.rooms)
      roomsLevel(level, plan.seed);
    else
      firstLevel(level, plan.seed, plan.wall);
    // Stops at the first level that cannot be written, naming the folder, and exits with status 1.
    if (!save(level, folder, plan.level, plan.episode)) {
      std::perror(folder.c_str());
      return 1;
    }
  }
  return 0;
}

#!/usr/bin/env python3
"""Reads a tmux pane captured with colours (capture-pane -p -e) back into PC screen cells.

  screen_cells.py look ROW COLUMN [COUNT]  cells as glyph and PC attribute: "A1E █0C"
  screen_cells.py uniform ROW ATTRIBUTE [whole]
                                           every cell of the row in ATTRIBUTE (hex); of a blank
                                           only the background counts. tmux reports no cells for
                                           the end of a row cleared in a background colour, so
                                           only reported cells count, unless "whole" asks for 80
  screen_cells.py window LEVEL [SKIP_COLUMN SKIP_ROW]
                                           the map window against a level file at origin (0, 0);
                                           cells of kind 0x30 and the skipped cell are not compared,
                                           nor blanks in the unreported end of a row
  screen_cells.py drawn STREAM ROW COLUMN
                                           the looks written to that cell in a file of the bytes a
                                           program wrote to its terminal (tmux pipe-pane), in order
  screen_cells.py level PATH ROW,COLUMN,VALUE ...
                                           writes a level file of kind-0 cells with those values
Rows and columns count from 1 on the screen and from 0 in the map. A blank's foreground cannot be
seen, nor its blinking, and curses may clear rather than draw it, so a blank shows as " ?" and
its background.
"""
import re
import sys

SGR = re.compile(r"\x1b\[([0-9;]*)m")
MAP_ROWS, MAP_COLUMNS = 90, 128


def pc_colour(terminal):
    """Terminal colours count red-green-blue from bit 0, PC colours blue-green-red."""
    return (terminal & 1) << 2 | (terminal & 2) | (terminal & 4) >> 2 | (terminal & 8)


def apply_sgr(state, params):
    """Carries one SGR sequence's parameters into state: fg, bg (terminal colours) and blink."""
    i = 0
    while i < len(params):
        p = params[i]
        if p == 0:
            state.clear()
        elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
            state["fg" if p == 38 else "bg"] = params[i + 2]
            i += 2
        elif 30 <= p <= 37:
            state["fg"] = p - 30
        elif 90 <= p <= 97:
            state["fg"] = p - 90 + 8
        elif 40 <= p <= 47:
            state["bg"] = p - 40
        elif 100 <= p <= 107:
            state["bg"] = p - 100 + 8
        elif p == 39:
            state.pop("fg", None)
        elif p == 49:
            state.pop("bg", None)
        elif p == 5:
            state["blink"] = True
        elif p == 25:
            state["blink"] = False
        i += 1


def styled(glyph, state):
    return (glyph, state.get("fg"), state.get("bg"), state.get("blink", False))


def parse(text):
    """Each row as a list of (glyph, foreground, background, blink); tmux carries SGR over rows."""
    rows, state = [], {}
    for line in text.split("\n"):
        cells, at = [], 0
        while at < len(line):
            match = SGR.match(line, at)
            if not match:
                cells.append(styled(line[at], state))
                at += 1
                continue
            apply_sgr(state, [int(p or 0) for p in match.group(1).split(";")] if match.group(1) else [0])
            at = match.end()
        rows.append(cells)
    return rows


def drawn_looks(stream, row, column, columns=80, rows=25):
    """Every look written to one cell in a terminal's byte stream, in order, repeats dropped.

    A terminal emulator follows the cursor, so no write is missed the way a sampled screen misses
    a look that lasts only a moment. Its own colours cannot tell bright from normal, hence the
    attributes are tracked here from the same SGR parameters."""
    import pyte

    looks = []

    class Recorder(pyte.Screen):
        def __init__(self):
            super().__init__(columns, rows)
            self.sgr = {}

        def select_graphic_rendition(self, *attrs):
            apply_sgr(self.sgr, list(attrs) or [0])
            super().select_graphic_rendition(*attrs)

        def draw(self, data):
            for glyph in data:
                if (self.cursor.y, self.cursor.x) == (row - 1, column - 1):
                    found = look_of(styled(glyph, self.sgr))
                    if not looks or looks[-1] != found:
                        looks.append(found)
                super().draw(glyph)

    pyte.ByteStream(Recorder()).feed(stream)
    return looks


def attribute(cell):
    glyph, fg, bg, blink = cell
    if glyph == " ":
        return "??" if bg is None or bg > 7 else "?%X" % pc_colour(bg)
    high = "?" if bg is None or bg > 7 else "%X" % ((8 if blink else 0) | pc_colour(bg))
    low = "?" if fg is None or fg > 15 else "%X" % pc_colour(fg)
    return high + low


def cell_at(rows, row, column):
    line = rows[row - 1] if row - 1 < len(rows) else []
    return line[column - 1] if column - 1 < len(line) else (" ", None, None, False)


def look_of(cell):
    return cell[0] + attribute(cell)


def look(rows, row, column):
    return look_of(cell_at(rows, row, column))


# The characters of code page 437 that the rules below can give, by code.
CP437 = (" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
         " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
         "`abcdefghijklmnopqrstuvwxyz{|}~⌂"
         "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
         "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
         "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ")


def expected_look(value):
    """What the window shows for a map cell, or None for the detail kind 0x30."""
    kind, high = value & 0xFF, value >> 8
    if kind <= 0x17:
        return " ?0"
    if kind in (0x18, 0x23):
        return "░08"
    if kind <= 0x25:
        return "▓07"
    if kind <= 0x2F:
        return "▒07"
    if kind == 0x30:
        return "?08" if high >= 0x60 else None
    if CP437[kind] == " ":
        return " ?%X" % (high >> 4 & 7)
    return CP437[kind] + "%02X" % high


def read_level(path):
    data = open(path, "rb").read()[: 2 * MAP_ROWS * MAP_COLUMNS]
    data += bytes(2 * MAP_ROWS * MAP_COLUMNS - len(data))
    return [[data[256 * r + 2 * c] << 8 | data[256 * r + 2 * c + 1] for c in range(MAP_COLUMNS)]
            for r in range(MAP_ROWS)]


def main(args):
    command = args[0]
    if command == "level":
        cells = bytearray(2 * MAP_ROWS * MAP_COLUMNS)
        for given in args[2:]:
            row, column, value = (int(part, 0) for part in given.split(","))
            cells[256 * row + 2 * column] = value >> 8
            cells[256 * row + 2 * column + 1] = value & 0xFF
        open(args[1], "wb").write(cells)
        return 0
    if command == "drawn":
        with open(args[1], "rb") as stream:
            print(" ".join(drawn_looks(stream.read(), int(args[2]), int(args[3]))))
        return 0
    rows = parse(sys.stdin.read())
    if command == "look":
        row, column = int(args[1]), int(args[2])
        count = int(args[3]) if len(args) > 3 else 1
        print(" ".join(look(rows, row, column + i) for i in range(count)))
        return 0
    if command == "uniform":
        row, wanted = int(args[1]), int(args[2], 16)
        whole = len(args) > 3 and args[3] == "whole"
        line = rows[row - 1] if row - 1 < len(rows) else []
        wrong = [] if whole or line else ["the row is empty"]
        for column in range(1, 81 if whole else len(line) + 1):
            cell = cell_at(rows, row, column)
            got = attribute(cell)
            if got != ("?%X" % (wanted >> 4 & 7) if cell[0] == " " else "%02X" % wanted):
                wrong.append("column %d: %r in %s" % (column, cell[0], got))
        print("\n".join(wrong[:10]))
        return 1 if wrong else 0
    if command == "window":
        level = read_level(args[1])
        skip = (int(args[2]), int(args[3])) if len(args) > 3 else None
        wrong = []
        for r in range(20):
            for c in range(80):
                wanted = expected_look(level[r][c])
                if wanted is None or (c, r) == skip:
                    continue
                if wanted[0] == " " and c >= len(rows[r]):
                    continue  # a blank in the cleared end of the row
                got = look(rows, r + 1, c + 1)
                if got != wanted:
                    wrong.append("window column %d, row %d: wanted %r, got %r" % (c, r, wanted, got))
        print("\n".join(wrong[:10]))
        return 1 if wrong else 0
    print("unknown command " + command, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""What the real viewer costs on a terminal: idle CPU and output, and the bytes of single keys.

  pty_bench.py LEVELMAP DEMO_FOLDER

Runs LEVELMAP in a pseudo-terminal of 80x25 (TERM=xterm-256color) in DEMO_FOLDER. A small
emulation of the terminal follows the output, so each key's bytes stand beside the number of
screen cells they changed. Then the same with --follow: idle CPU and output, and the time from a
save (the writer's rename or close) to the screen showing the new content, over many saves in a
copy of the folder; and the time --diff takes over two folders of 36 levels. A run with --mouse puts clicks and
wheel steps beside the arrow keys, in bytes and in the time from sending to the first byte of
the answer. Then a terminal of 10,000 by 10,000 cells beside one of 80x25: the bytes and the time
to the first screen, the peak memory and the idle CPU. Last, the whole map (O) in 80x25 and in
128x46: the bytes of opening it and of moving its frame, and idle CPU while it is open.
"""
import fcntl
import os
import pty
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

COLUMNS, ROWS = 80, 25
FRAME_SECONDS = 0.125  # the layer's frame period; keys are sent just after a frame
IDLE_SECONDS = 5.0


class Screen:
    """Enough of a terminal for what curses sends to xterm-256color: cells with their SGR state."""

    CSI = re.compile(rb"\x1b\[([?>=]?)([0-9;]*)([ -/]*)([@-~])")

    def __init__(self):
        self.blank = (" ", ())
        self.cells = [[self.blank] * COLUMNS for _ in range(ROWS)]
        self.row = self.column = 0
        self.top, self.bottom = 0, ROWS - 1
        self.sgr = ()
        self.wrap_pending = False
        self.last = " "
        self.pending = b""

    def snapshot(self):
        return [list(line) for line in self.cells]

    def erased(self):
        # Background-colour erase: cleared cells take the current background.
        return (" ", tuple(p for p in self.sgr if p.startswith("bg")))

    def scroll_up(self, count=1):
        for _ in range(count):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [self.erased()] * COLUMNS)

    def scroll_down(self, count=1):
        for _ in range(count):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [self.erased()] * COLUMNS)

    def line_feed(self):
        if self.row == self.bottom:
            self.scroll_up()
        elif self.row < ROWS - 1:
            self.row += 1

    def put(self, character):
        if self.wrap_pending:
            self.column = 0
            self.line_feed()
            self.wrap_pending = False
        self.cells[self.row][self.column] = (character, self.sgr)
        self.last = character
        if self.column == COLUMNS - 1:
            self.wrap_pending = True
        else:
            self.column += 1

    def set_sgr(self, params):
        state = dict(p.split("=", 1) for p in self.sgr)
        values = [int(p or 0) for p in params.split(";")] if params else [0]
        i = 0
        while i < len(values):
            v = values[i]
            if v == 0:
                state = {}
            elif v in (38, 48) and i + 2 < len(values):
                state["fg" if v == 38 else "bg"] = str(values[i + 2])
                i += 2
            elif 30 <= v <= 37 or 90 <= v <= 97:
                state["fg"] = str(v)
            elif 40 <= v <= 47 or 100 <= v <= 107:
                state["bg"] = str(v)
            elif v == 39:
                state.pop("fg", None)
            elif v == 49:
                state.pop("bg", None)
            else:
                state["a%d" % v] = "1"
            i += 1
        self.sgr = tuple(sorted("%s=%s" % item for item in state.items()))

    def csi(self, private, params, final):
        numbers = [int(p) if p else 0 for p in params.split(";")] if params else []
        first = numbers[0] if numbers else 0
        count = max(first, 1)
        self.wrap_pending = False
        if private:
            if final in "hl" and params == "1049":
                self.cells = [[self.blank] * COLUMNS for _ in range(ROWS)]
            return
        if final in "Hf":
            self.row = min(max(first, 1), ROWS) - 1
            self.column = min(max(numbers[1] if len(numbers) > 1 else 1, 1), COLUMNS) - 1
        elif final == "d":
            self.row = min(count, ROWS) - 1
        elif final in "G`":
            self.column = min(count, COLUMNS) - 1
        elif final == "A":
            self.row = max(self.row - count, 0)
        elif final == "B":
            self.row = min(self.row + count, ROWS - 1)
        elif final == "C":
            self.column = min(self.column + count, COLUMNS - 1)
        elif final == "D":
            self.column = max(self.column - count, 0)
        elif final == "K":
            span = {0: range(self.column, COLUMNS), 1: range(0, self.column + 1)}.get(first, range(COLUMNS))
            for c in span:
                self.cells[self.row][c] = self.erased()
        elif final == "J":
            rows = {0: range(self.row + 1, ROWS), 1: range(0, self.row)}.get(first, range(ROWS))
            if first == 0:
                self.csi("", "0", "K")
            for r in rows:
                self.cells[r] = [self.erased()] * COLUMNS
        elif final == "X":
            for c in range(self.column, min(self.column + count, COLUMNS)):
                self.cells[self.row][c] = self.erased()
        elif final == "@":
            line = self.cells[self.row]
            self.cells[self.row] = (line[: self.column] + [self.erased()] * count + line[self.column:])[:COLUMNS]
        elif final == "P":
            line = self.cells[self.row]
            self.cells[self.row] = line[: self.column] + line[self.column + count:] + [self.erased()] * count
        elif final in "LM" and self.top <= self.row <= self.bottom:
            saved = self.top
            self.top = self.row
            (self.scroll_down if final == "L" else self.scroll_up)(count)
            self.top = saved
        elif final == "S":
            self.scroll_up(count)
        elif final == "T":
            self.scroll_down(count)
        elif final == "r":
            self.top = max(first, 1) - 1
            self.bottom = (numbers[1] if len(numbers) > 1 and numbers[1] else ROWS) - 1
            self.row = self.column = 0
        elif final == "b":
            for _ in range(count):
                self.put(self.last)
        elif final == "m":
            self.set_sgr(params)

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        at = 0
        while at < len(data):
            byte = data[at]
            if byte == 0x1B:
                match = self.CSI.match(data, at)
                if match:
                    self.csi(match.group(1).decode(), match.group(2).decode(), match.group(4).decode())
                    at = match.end()
                    continue
                if at + 1 >= len(data):
                    break
                follower = data[at + 1:at + 2]
                if follower == b"[":
                    break  # a sequence cut by the read
                if follower == b"]":
                    end = data.find(b"\x07", at)
                    if end < 0:
                        break
                    at = end + 1
                    continue
                if follower in b"()*+":
                    at += 3
                    continue
                if follower == b"M":
                    if self.row == self.top:
                        self.scroll_down()
                    elif self.row > 0:
                        self.row -= 1
                at += 2
                continue
            if byte == 0x0D:
                self.column, self.wrap_pending = 0, False
            elif byte == 0x0A:
                self.line_feed()
            elif byte == 0x08:
                self.column, self.wrap_pending = max(self.column - 1, 0), False
            elif byte >= 0x20:
                length = 1 if byte < 0x80 else 2 if byte < 0xE0 else 3 if byte < 0xF0 else 4
                if at + length > len(data):
                    break
                self.put(data[at:at + length].decode("utf-8", "replace"))
                at += length
                continue
            at += 1
        self.pending = data[at:]


def visible(cell):
    """A blank shows its background only."""
    glyph, sgr = cell
    return (glyph, tuple(p for p in sgr if p.startswith("bg"))) if glyph == " " else cell


def changed_cells(before, after):
    return sum(1 for r in range(ROWS) for c in range(COLUMNS) if visible(before[r][c]) != visible(after[r][c]))


class Viewer:
    def __init__(self, binary, folder, arguments=(), rows=ROWS, columns=COLUMNS):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # The size is the terminal's before the viewer starts, so that it takes it at once.
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
            os.chdir(folder)
            os.environ.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
            os.execv(binary, [binary, *arguments])
        self.screen = Screen()
        self.received = 0

    def take(self, data):
        self.screen.feed(data)
        self.received += len(data)

    def read_for(self, seconds):
        """Everything the viewer writes within the given time."""
        total, end = 0, time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return total
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    return total
                if not data:
                    return total
                self.take(data)
                total += len(data)

    def wait_for_frame(self):
        """Returns just after a frame's output, when the next frame is furthest away."""
        while True:
            ready, _, _ = select.select([self.fd], [], [], 1.0)
            if not ready:
                return
            self.take(os.read(self.fd, 65536))
            if not select.select([self.fd], [], [], 0.005)[0]:
                return

    def key(self, keys):
        """The bytes and changed cells of keys sent between two frames."""
        self.wait_for_frame()
        before = self.screen.snapshot()
        os.write(self.fd, keys)
        written = self.read_for(FRAME_SECONDS * 0.7)
        return written, changed_cells(before, self.screen.snapshot())

    def read_until(self, condition, seconds):
        """Reads until condition() holds for the emulated screen; the time it held, or None."""
        end = time.monotonic() + seconds
        while not condition():
            left = end - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                self.take(os.read(self.fd, 65536))
        return time.monotonic()

    def answer_seconds(self, keys):
        """The time from sending keys between two frames to the first byte of the answer."""
        self.wait_for_frame()
        start = time.monotonic()
        os.write(self.fd, keys)
        select.select([self.fd], [], [], 1.0)
        elapsed = time.monotonic() - start
        self.read_for(FRAME_SECONDS * 0.7)
        return elapsed

    def peak_kilobytes(self):
        for line in open("/proc/%d/status" % self.pid):
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        return 0

    def cpu_seconds(self):
        fields = open("/proc/%d/stat" % self.pid).read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def quit(self):
        os.write(self.fd, b"\x1b")
        self.read_for(0.5)
        _, status = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(status)


def idle_figures(viewer):
    """CPU share of one core and bytes per second while nobody types."""
    cpu_before = viewer.cpu_seconds()
    idle_bytes = viewer.read_for(IDLE_SECONDS)
    return (viewer.cpu_seconds() - cpu_before) / IDLE_SECONDS, idle_bytes / IDLE_SECONDS


LEVEL_BYTES = 23040
SAVES = 60
# The saved cell: map column 3, row 2, on the screen's row 3, column 4 while the view is at the
# start; it alternates between two letters so that each save changes it.
SAVED_ROW, SAVED_COLUMN = 2, 3


def save(path, letter, by_rename):
    data = bytearray(open(path, "rb").read().ljust(LEVEL_BYTES, b"\0")[:LEVEL_BYTES])
    at = 2 * (SAVED_ROW * 128 + SAVED_COLUMN)
    data[at:at + 2] = bytes([0x1E, ord(letter)])
    if by_rename:
        with open(path + ".tmp", "wb") as out:
            out.write(data)
        os.rename(path + ".tmp", path)
    else:
        with open(path, "r+b") as out:
            out.write(data)
    return time.monotonic()


def follow_figures(binary, folder):
    """Idle figures with --follow, then the latency of saves made by rename and by write-and-close."""
    copy = tempfile.mkdtemp(prefix="levelmap-bench-")
    try:
        for name in os.listdir(folder):
            shutil.copy(os.path.join(folder, name), copy)
        level = os.path.join(copy, "worldal1.vt1")
        viewer = Viewer(binary, copy, ["--follow"])
        viewer.read_for(1.0)
        cpu, output = idle_figures(viewer)
        print("  idle CPU with --follow               %7.2f %% of one core" % (100 * cpu))
        print("  idle output with --follow            %7.0f bytes/s" % output)
        for what, by_rename in (("rename", True), ("write and close", False)):
            latencies = []
            for i in range(SAVES):
                letter = "AB"[i % 2]
                shown = lambda: viewer.screen.cells[SAVED_ROW][SAVED_COLUMN][0] == letter
                # Saves fall anywhere between two frames.
                viewer.read_for(0.03 + 0.0037 * (i % 27))
                saved = save(level, letter, by_rename)
                seen = viewer.read_until(shown, 2.0)
                if seen is not None:
                    latencies.append(seen - saved)
            if not latencies:
                print("  save to screen (%s): never shown" % what)
                continue
            latencies.sort()
            print("  save to screen, %-19s %7.1f ms median, %5.1f ms 90th, %5.1f ms max over %d "
                  "saves (target median <= 20 ms)" % (what + ":", 1000 * statistics.median(latencies),
                                                      1000 * latencies[int(0.9 * len(latencies)) - 1],
                                                      1000 * latencies[-1], len(latencies)))
        viewer.quit()
    finally:
        shutil.rmtree(copy)


def diff_figures(binary, folder):
    """--diff over every level there can be (36) in two folders, one with a changed cell per level."""
    names = sorted(n for n in os.listdir(folder) if n.startswith("worldal"))
    base = tempfile.mkdtemp(prefix="levelmap-bench-diff-")
    try:
        ours, theirs = os.path.join(base, "ours"), os.path.join(base, "theirs")
        os.mkdir(ours)
        os.mkdir(theirs)
        index = 0
        for episode in "123":
            for level in "123456789ABC":
                name = "worldal%s.vt%s" % (level, episode)
                data = bytearray(open(os.path.join(folder, names[index % len(names)]), "rb").read())
                index += 1
                open(os.path.join(theirs, name), "wb").write(data)
                data[2 * (index * 97 % (90 * 128))] ^= 0x01
                open(os.path.join(ours, name), "wb").write(data)
        times = []
        for _ in range(15):
            started = time.monotonic()
            result = subprocess.run([binary, "-d", ours, "--diff=" + theirs], stdout=subprocess.PIPE)
            times.append(time.monotonic() - started)
        lines = result.stdout.count(b"\n")
        print("  --diff over 36 levels                %7.1f ms median of %d runs (status %d, %d lines)"
              % (1000 * statistics.median(times), len(times), result.returncode, lines))
    finally:
        shutil.rmtree(base)


def main(args):
    if len(args) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    viewer = Viewer(os.path.abspath(args[0]), args[1])
    started = viewer.read_for(1.0)
    print("terminal figures (80x25, xterm-256color):")
    print("  start-up output                      %7d bytes" % started)

    cpu, output = idle_figures(viewer)
    print("  idle CPU                             %7.2f %% of one core   (target < 1 %%)" % (100 * cpu))
    print("  idle output                          %7.0f bytes/s         (target < 2048)" % output)

    figures = [
        ("key without a row ('x')", b"x"),
        ("level reload, same level (L 1 1)", b"L11"),
        ("level switch (L 2 1)", b"L21"),
        ("level switch back (L 1 1)", b"L11"),
        ("cursor move only (Right)", b"\x1bOC"),
    ]
    for what, keys in figures:
        written, cells = viewer.key(keys)
        print("  %-36s %7d bytes, %4d cells changed" % (what, written, cells))
    for _ in range(19):
        viewer.key(b"\x1bOC")
    written, cells = viewer.key(b"\x1bOC")
    print("  %-36s %7d bytes, %4d cells changed" % ("column scroll (Right at column 60)", written, cells))
    for _ in range(6):
        viewer.key(b"\x1bOB")
    written, cells = viewer.key(b"\x1bOB")
    print("  %-36s %7d bytes, %4d cells changed" % ("row scroll (Down at row 16)", written, cells))

    status = viewer.quit()
    print("  exit status after Esc                %7d" % status)
    follow_figures(os.path.abspath(args[0]), args[1])
    diff_figures(os.path.abspath(args[0]), args[1])
    mouse_figures(*args)
    large_terminal_figures(os.path.abspath(args[0]), args[1])
    find_figures(os.path.abspath(args[0]), args[1])
    overview_figures(*args)
    edit_figures(*args)
    return 0


TITLE = "Vorn Tasil Level Mapper V1.0"
LARGE = 10000


def large_terminal_figures(binary, folder):
    """The first screen, the peak memory and the idle CPU of a huge terminal beside 80x25."""
    print("a terminal of %d by %d cells beside one of 80x25:" % (LARGE, LARGE))
    for rows, columns in ((ROWS, COLUMNS), (LARGE, LARGE)):
        started = time.monotonic()
        viewer = Viewer(binary, folder, rows=rows, columns=columns)
        title = lambda: "".join(cell[0] for cell in viewer.screen.cells[20][5:5 + len(TITLE)]) == TITLE
        shown = viewer.read_until(title, 120.0)
        size = "%dx%d" % (columns, rows)
        if shown is None:
            print("  %-12s no first screen within 120 s" % size)
        else:
            print("  %-12s first screen %7.1f ms, %6d bytes" % (size, 1000 * (shown - started),
                                                                viewer.received))
        viewer.read_for(1.0)
        cpu, output = idle_figures(viewer)
        print("  %-12s peak memory %8d kB, idle CPU %5.2f %% of one core, idle output %5.0f bytes/s"
              % (size, viewer.peak_kilobytes(), 100 * cpu, output))
        viewer.quit()


def find_figures(binary, folder):
    """The bytes of finding: the help screen, a search, jumps inside the window and out of it."""
    viewer = Viewer(binary, folder)
    viewer.read_for(1.0)
    print("finding figures (80x25):")
    figures = [
        ("help screen (?)", b"?"),
        ("help screen closed (x)", b"x"),
        ("search of the cursor's value (*)", b"*"),
        ("search cleared (C)", b"C"),
        ("go to in the window (G 41,11 Enter)", b"G41,11\r"),
        ("go to out of it (G 100,60 Enter)", b"G100,60\r"),
        ("go to by offset (G @0A50 Enter)", b"G@0A50\r"),
    ]
    for what, keys in figures:
        written, cells = viewer.key(keys)
        print("  %-36s %7d bytes, %4d cells changed" % (what, written, cells))
    # A jump's own bytes, without the prompt's: the cursor move of a key for comparison.
    written, cells = viewer.key(b"\x1bOC")
    print("  %-36s %7d bytes, %4d cells changed" % ("cursor move for comparison (Right)", written, cells))
    cpu, _ = idle_figures(viewer)
    print("  idle CPU after finding               %7.2f %% of one core   (target < 1 %%)" % (100 * cpu))
    viewer.quit()


def click(column, row):
    """A press and release of the first button in the SGR form, counting from 1."""
    return b"\x1b[<0;%d;%dM\x1b[<0;%d;%dm" % (column, row, column, row)


def mouse_figures(binary, folder):
    viewer = Viewer(os.path.abspath(binary), folder, ["--mouse"])
    viewer.read_for(1.0)
    print("with --mouse (the cursor starts on the screen's column 41, row 11):")
    figures = [
        ("cursor move (Right)", b"\x1bOC"),
        ("click on the cell to its right", click(43, 11)),
        ("cursor move (Down)", b"\x1bOB"),
        ("click on the cell below", click(43, 13)),
        ("click far away (column 5, row 2)", click(5, 2)),
        ("click below the window", click(10, 23)),
        ("wheel step down (3 rows)", b"\x1b[<65;40;10M"),
        ("wheel step up (3 rows)", b"\x1b[<64;40;10M"),
    ]
    for what, keys in figures:
        written, cells = viewer.key(keys)
        print("  %-36s %7d bytes, %4d cells changed" % (what, written, cells))
    # Back and forth, so that every one moves the cursor.
    answers = {"Right and Left": (b"\x1bOC", b"\x1bOD"), "clicks": (click(20, 5), click(21, 5))}
    for what, (there, back) in answers.items():
        times = sorted(viewer.answer_seconds(there if i % 2 == 0 else back) for i in range(20))
        print("  answer to %-26s %7.2f ms median, %.2f ms slowest of 20"
              % (what, 1000 * times[10], 1000 * times[-1]))
    print("  exit status after Esc                %7d" % viewer.quit())


def overview_figures(binary, folder):
    """O on the first demo level: its opening, a frame move and idle, in 80x25 with the cells
    changed, then in 128x46, where the emulated screen is too small to count cells."""
    viewer = Viewer(os.path.abspath(binary), folder)
    viewer.read_for(1.0)
    print("the whole map (O), 80x25: 64x23 characters of 2x2 cells:")
    figures = [
        ("opening it (O)", b"o"),
        ("frame move (Down, 2 rows)", b"\x1bOB"),
        ("frame move (Tab, 16 columns)", b"\t"),
    ]
    for what, keys in figures:
        written, cells = viewer.key(keys)
        print("  %-36s %7d bytes, %4d cells changed" % (what, written, cells))
    cpu, output = idle_figures(viewer)
    print("  idle CPU with it open                %7.2f %% of one core   (target < 1 %%)" % (100 * cpu))
    print("  idle output with it open             %7.0f bytes/s" % output)
    written, cells = viewer.key(b"\r")
    print("  %-36s %7d bytes, %4d cells changed" % ("closing it there (Enter)", written, cells))
    viewer.quit()

    viewer = Viewer(os.path.abspath(binary), folder, rows=46, columns=128)
    viewer.read_for(1.0)
    print("the whole map (O), 128x46: 128x45 characters of a cell a half:")
    for what, keys in [("opening it (O)", b"o"), ("frame move (Down, 1 row)", b"\x1bOB"),
                       ("frame move (Tab, 16 columns)", b"\t")]:
        viewer.wait_for_frame()
        os.write(viewer.fd, keys)
        print("  %-36s %7d bytes" % (what, viewer.read_for(FRAME_SECONDS * 2)))
    cpu, output = idle_figures(viewer)
    print("  idle CPU with it open                %7.2f %% of one core   (target < 1 %%)" % (100 * cpu))
    viewer.wait_for_frame()
    os.write(viewer.fd, b"\x1b")
    print("  %-36s %7d bytes" % ("closing it (Esc)", viewer.read_for(FRAME_SECONDS * 2)))
    viewer.quit()


def edit_figures(binary, folder):
    """The edit keys' output, on a copy of the level so that the folder given stays as it is."""
    with tempfile.TemporaryDirectory() as scratch:
        shutil.copy(os.path.join(folder, "worldal1.vt1"), scratch)
        viewer = Viewer(os.path.abspath(binary), scratch, ["--edit"])
        viewer.read_for(1.0)
        print("with --edit (a copy of worldal1.vt1):")
        figures = [
            ("cursor move (Right)", b"\x1bOC"),
            ("pick (Y)", b"y"),
            ("put (Right, Space)", b"\x1bOC "),
            ("undo (U)", b"u"),
            ("redo (R)", b"r"),
            ("selection start (V)", b"v"),
            ("selection stretched (Tab)", b"\t"),
            ("selection stretched (PgDn)", b"\x1b[6~"),
            ("fill of the selection (Space)", b" "),
            ("undo of the fill (U)", b"u"),
        ]
        for what, keys in figures:
            written, cells = viewer.key(keys)
            print("  %-36s %7d bytes, %4d cells changed" % (what, written, cells))
        viewer.key(b" ")
        start = time.monotonic()
        viewer.key(b"w")
        print("  save (W), answered within            %7.1f ms" % (1000 * (time.monotonic() - start)))
        print("  exit status after Esc                %7d" % viewer.quit())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Soak test: many random keys against the real viewer in a pseudo-terminal.

Movement keys, level prompts with random choices, printouts and unknown keys, then Esc.
Fails when the viewer dies, when its memory grows, or when a printout is not whole.
Usage: soak.py VIEWER DEMO_FOLDER [KEYS]
"""
import fcntl
import os
import pty
import random
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time

PRINTOUT = 11740
LEVEL_NAME = re.compile(r"worldal[1-9a-c]\.vt[1-3]", re.IGNORECASE)
DEADLINE_SECONDS = 120  # generous: CI runs this on a loaded machine
MOVES = [b"\x1b[A", b"\x1b[B", b"\x1b[C", b"\x1b[D", b"\x1b[5~", b"\x1b[6~", b"\t", b"\x1b[Z"]
# Keys without a command (F1 opens the help screen, so F2 stands in for the function keys).
UNKNOWN = [b"x", b"q", b"7", b" ", b"\x1bOQ", b"\x1b[15~", b"\x1b[H", b"\x1b[F", b"\xc3\xbc", b"\xc2\xbb"]
PROMPT = [b"1", b"2", b"3", b"4", b"0", b"a", b"b", b"c", b"C", b"9", b"5", b"d", b"x"]


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def unread(terminal):
    """Bytes typed into the viewer's terminal that it has not read yet."""
    return struct.unpack("i", fcntl.ioctl(terminal, termios.FIONREAD, b"\0\0\0\0"))[0]


def send(fd, data):
    """Writes without ever blocking while the viewer waits for its own output to be read."""
    while data:
        try:
            data = data[os.write(fd, data):]
        except BlockingIOError:
            drain(fd, 0.01)


def drain(fd, timeout):
    ready, _, _ = select.select([fd], [], [], timeout)
    if not ready:
        return 0
    try:
        return len(os.read(fd, 65536))
    except BlockingIOError:
        return 0
    except OSError:
        return -1


def main():
    viewer = os.path.abspath(sys.argv[1])
    demo = sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
    folder = tempfile.mkdtemp(prefix="levelmap-soak-")
    # The level files alone: a levelmap.prn left in the demo folder would count as printouts.
    for name in os.listdir(demo):
        path = os.path.join(demo, name)
        if LEVEL_NAME.fullmatch(name) and os.path.isfile(path):
            shutil.copy(path, folder)
    rng = random.Random(20261215)

    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
        os.execve(viewer, [viewer], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.kill(pid, signal.SIGWINCH)
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)

    prints = 0
    sent = 0
    early_rss = None
    peak_rss = 0
    start = time.time()
    while sent < count:
        roll = rng.random()
        if roll < 0.70:
            key = rng.choice(MOVES)
        elif roll < 0.80:
            key = b"L" + rng.choice(PROMPT) + rng.choice(PROMPT)
        elif roll < 0.81:
            key = rng.choice([b"P", b"p"])
            prints += 1
        else:
            key = rng.choice(UNKNOWN)
        send(fd, key)
        sent += 1
        # Keep the output flowing, and let the viewer keep up so input never piles up unboundedly.
        while drain(fd, 0) > 0:
            pass
        if sent % 200 == 0:
            while drain(fd, 0.02) > 0:
                pass
        if sent % 5000 == 0:
            rss = rss_kib(pid)
            peak_rss = max(peak_rss, rss)
            if sent == 10000:
                early_rss = rss
    # The cursor keeps flickering, so the output never falls silent: the viewer has caught up once
    # its terminal holds no unread input.
    terminal = os.open(f"/proc/{pid}/fd/0", os.O_RDONLY | os.O_NOCTTY)
    deadline = time.time() + DEADLINE_SECONDS
    while unread(terminal) and time.time() < deadline:
        drain(fd, 0.05)
    os.close(terminal)
    final_rss = rss_kib(pid)
    peak_rss = max(peak_rss, final_rss)
    send(fd, b"\x1b")
    deadline = time.time() + DEADLINE_SECONDS
    status = None
    while time.time() < deadline:
        drain(fd, 0.1)
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        status = None
    elapsed = time.time() - start

    failures = []
    if status is None or not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        failures.append(f"viewer did not end with status 0 after Esc (wait status {status})")
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    growth = final_rss - (early_rss or final_rss)
    if growth > 1024:
        failures.append(f"memory grew by {growth} KiB after the first 10,000 keys")
    printed = b""
    path = os.path.join(folder, "levelmap.prn")
    if os.path.exists(path):
        with open(path, "rb") as f:
            printed = f.read()
    if len(printed) != prints * PRINTOUT:
        failures.append(f"levelmap.prn holds {len(printed)} bytes, wanted {prints} printouts of {PRINTOUT}")
    for i in range(len(printed) // PRINTOUT):
        page = printed[i * PRINTOUT:(i + 1) * PRINTOUT]
        if not page.startswith(b"Vorn Tasil Map:  Episode ") or not page.endswith(b"\r\n\x0c"):
            failures.append(f"printout {i} is not whole")
            break
    shutil.rmtree(folder, ignore_errors=True)

    print(f"soak: {sent} keys in {elapsed:.1f} s, {prints} printouts, "
          f"RSS after 10,000 keys {early_rss} KiB, at the end {final_rss} KiB, peak {peak_rss} KiB")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

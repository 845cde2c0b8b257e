"""levelmap's web pages in headless Chromium.

A page's map, screenshot at device scale 1, is the PNG export pixel for pixel at scales 1 and 2;
the pointer over a cell names it; the invisible text layer holds every row, each character over
its cell, for find and for a mouse selection; nothing is requested from outside the page; names
from outside show as text; a gallery of the demo levels leads to every page and back.

Usage: html_pages_test.py LEVELMAP DEMO_FOLDER WORK_FOLDER CHROMIUM
"""

import base64
import io
import os
import pathlib
import shutil
import subprocess
import sys

from PIL import Image

import cdp

program, demo, work, chromium = sys.argv[1:5]
work = pathlib.Path(work)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)
    return condition


def levelmap(*arguments, folder=demo):
    subprocess.run([program, "-d", folder, *arguments], check=True, cwd=work,
                   stdout=subprocess.DEVNULL)


def cells_of(level_file):
    """The map's 16-bit values, row by row: 90 rows of 128, high byte first."""
    data = pathlib.Path(level_file).read_bytes()[:23040].ljust(23040, b"\0")
    return [data[i] << 8 | data[i + 1] for i in range(0, len(data), 2)]


def cell_line(column, row, value):
    kind = value & 0xFF
    name = "attribute" if kind >= 0x31 else "detail"
    return "Position: %03d, %02d  Cell %04X  kind %02X  %s %02X" % (
        column, row, value, kind, name, value >> 8)


def pixels(png_bytes):
    picture = Image.open(io.BytesIO(png_bytes))
    return picture.size, picture.convert("RGB").tobytes()


def map_box(page):
    return page.evaluate(
        "(() => { const b = document.getElementById('map').getBoundingClientRect();"
        " return [b.x, b.y, b.width, b.height]; })()")


# Where each character of the text layer stands against its cell, in CSS pixels: the largest
# distance of a character's left edge from its cell's and of its middle from its row's, and
# whether every character lies on its row.
PLACEMENT = """(() => {
  const map = document.getElementById('map').getBoundingClientRect();
  const scale = Number(document.getElementById('map').dataset.scale);
  const walker = document.createTreeWalker(document.getElementById('text'), NodeFilter.SHOW_TEXT);
  let row = 0, column = 0, worst = 0, offRow = 0;
  const range = document.createRange();
  for (let node; (node = walker.nextNode()); ) {
    for (let i = 0; i < node.length; ++i) {
      if (node.data[i] === '\\n') { ++row; column = 0; continue; }
      range.setStart(node, i); range.setEnd(node, i + 1);
      const box = range.getBoundingClientRect();
      worst = Math.max(worst, Math.abs(box.left - map.left - column * 9 * scale));
      const middle = (box.top + box.bottom) / 2 - map.top;
      if (middle < row * 16 * scale || middle >= (row + 1) * 16 * scale) ++offRow;
      ++column;
    }
  }
  return [worst, offRow, row + 1];
})()"""


def check_page(page, scale, level, cells, text_lines):
    """One page opened from disk: picture, pointer, text, find, selection, requests."""
    name = "%s at scale %d" % (level, scale)
    html = work / ("%s.%d.html" % (level, scale))
    png = work / ("%s.%d.png" % (level, scale))
    levelmap("-l", episode_level(level), "--scale=%d" % scale, "-o", str(html))
    levelmap("-l", episode_level(level), "--scale=%d" % scale, "-o", str(png))
    url = html.resolve().as_uri()
    before = len(page.requests())
    page.open(url)
    page.wait_until("document.getElementById('map').dataset.ready === 'true'",
                    "%s: the page to lay its text" % name)

    x, y, width, height = map_box(page)
    check((width, height) == (1152 * scale, 1440 * scale), "%s: map box %sx%s" % (name, width, height))
    check(x == int(x) and y == int(y), "%s: the map starts between pixels at %s,%s" % (name, x, y))
    shot = page.call("Page.captureScreenshot", {
        "format": "png", "clip": {"x": x, "y": y, "width": width, "height": height, "scale": 1}})
    shot_size, shot_pixels = pixels(base64.b64decode(shot["data"]))
    png_size, png_pixels = pixels(png.read_bytes())
    if check(shot_size == png_size, "%s: screenshot %s, PNG %s" % (name, shot_size, png_size)):
        if shot_pixels != png_pixels:
            differ = [i // 3 for i in range(0, len(png_pixels), 3)
                      if shot_pixels[i:i + 3] != png_pixels[i:i + 3]]
            first = differ[0]
            check(False, "%s: %d pixels differ from the PNG, the first at %d,%d: %s, not %s" % (
                name, len(differ), first % png_size[0], first // png_size[0],
                tuple(shot_pixels[3 * first:3 * first + 3]),
                tuple(png_pixels[3 * first:3 * first + 3])))

    # The pointer: a cell in each corner, the viewer's start cell, and the first cell of each
    # sort of kind (a shade, a detail, a character with its attribute).
    chosen = [(0, 0), (127, 0), (0, 89), (127, 89), (40, 10)]
    for sort in (lambda kind: kind < 0x30, lambda kind: kind == 0x30, lambda kind: kind >= 0x31):
        index = next((i for i, value in enumerate(cells) if sort(value & 0xFF)), None)
        if check(index is not None, "%s: the level has no cell of each sort" % level):
            chosen.append((index % 128, index // 128))
    for column, row in chosen:
        # Near the cell's bottom right corner, inside it.
        page.mouse("mouseMoved", x + (column + 1) * 9 * scale - 1, y + (row + 1) * 16 * scale - 1)
        wanted = cell_line(column, row, cells[row * 128 + column])
        try:
            page.wait_until("document.getElementById('cell').textContent === %r" % wanted,
                            "%s: the line for cell %d,%d" % (name, column, row))
        except TimeoutError as error:
            check(False, str(error))

    layer = page.evaluate("document.getElementById('text').textContent").split("\n")
    check(layer == text_lines, "%s: the text layer is not the text export's 90 lines" % name)
    body = page.evaluate("document.body.innerText")
    check(all(line in body for line in text_lines), "%s: the page's text lacks a row" % name)
    worst, off_row, rows = page.evaluate(PLACEMENT)
    check(rows == 90 and worst <= 0.5 and off_row == 0,
          "%s: characters off their cells: %s px at worst, %d off their rows, %d rows" % (
              name, worst, off_row, rows))

    # Find, as the browser's own search does it: the first match is selected where it stands.
    for row, line in enumerate(text_lines):
        words = [word for word in line.split() if len(word) >= 3 and "".join(text_lines).count(word) == 1]
        if words:
            break
    if check(words, "%s: no word to find" % name):
        word = words[0]
        column = line.index(word)
        found = page.evaluate(
            "(() => { getSelection().removeAllRanges(); if (!window.find(%r, true)) return null;"
            " const b = getSelection().getRangeAt(0).getBoundingClientRect();"
            " return [getSelection().toString(), b.left, b.top + b.height / 2]; })()" % word)
        check(found is not None and found[0] == word
              and abs(found[1] - x - column * 9 * scale) <= 0.5
              and 0 <= found[2] - y - row * 16 * scale < 16 * scale,
              "%s: find %r gave %r, not at cell %d,%d" % (name, word, found, column, row))

    # A selection with the mouse over two rows copies the characters of the cells under it.
    start, end = (3, 20), (70, 21)
    page.evaluate("getSelection().removeAllRanges()")
    page.mouse("mousePressed", x + start[0] * 9 * scale + 1, y + start[1] * 16 * scale + 8 * scale,
               "left", 1)
    page.mouse("mouseMoved", x + (end[0] + 1) * 9 * scale - 1, y + end[1] * 16 * scale + 8 * scale,
               "left", 1)
    page.mouse("mouseReleased", x + (end[0] + 1) * 9 * scale - 1,
               y + end[1] * 16 * scale + 8 * scale, "left", 1)
    wanted = text_lines[start[1]][start[0]:] + "\n" + text_lines[end[1]][:end[0] + 1]
    selected = page.evaluate("getSelection().toString()")
    check(selected == wanted, "%s: the selection copies %r, not %r" % (name, selected, wanted))

    outside = [request for request in page.requests()[before:] if request != url and not request.startswith("data:")]
    check(not outside, "%s: requests beyond the page: %s" % (name, outside))
    # The page's policy refuses any connection it might try.
    refused = page.evaluate(
        "new Promise((done) => { document.addEventListener('securitypolicyviolation',"
        " (event) => done(event.effectiveDirective));"
        " fetch('http://127.0.0.1:9/').catch(() => {}); })")
    check(refused == "connect-src", "%s: a connection was not refused by the policy: %r" % (name, refused))


def episode_level(level):
    """worldalA.vt1 -> 1A, as -l takes it."""
    return level[11] + level[7]


def check_outside_names(page):
    """A levels folder whose name is markup shows that name as text, and nothing else runs."""
    folder = work / "<img src=x onerror=document.title='ran'>&\"'"
    folder.mkdir()
    shutil.copy(pathlib.Path(demo) / "worldal1.vt1", folder)
    levelmap("-o", "named.html", folder=str(folder))
    page.open((work / "named.html").resolve().as_uri())
    title, images, scripts = page.evaluate(
        "[document.title, document.images.length, document.scripts.length]")
    wanted = "Episode 1, level 1: worldal1.vt1 in " + folder.name
    check((title, images, scripts) == (wanted, 1, 1),
          "a folder named as markup: title %r, %d images, %d scripts" % (title, images, scripts))


def check_gallery(page, levels):
    site = work / "site"
    levelmap("--export-all=" + str(site), "--format=html")
    index = (site / "index.html").resolve().as_uri()
    before = len(page.requests())
    page.open(index)
    links = page.evaluate("[...document.querySelectorAll('a')].map((a) => a.getAttribute('href'))")
    check(links == [level + ".html" for level in levels], "the gallery links %s" % links)
    thumbnails = page.evaluate(
        "[...document.querySelectorAll('a img')].map((i) => i.complete && i.naturalWidth)")
    check(thumbnails == [128] * len(levels), "the gallery's thumbnails: %s" % thumbnails)
    for level in levels:
        page.evaluate("document.querySelector('a[href=\"%s.html\"]').click()" % level)
        page.wait_until("location.href.endsWith('/%s.html') && document.readyState === 'complete'"
                        % level, "the page of " + level)
        heading = page.evaluate("document.querySelector('h1').textContent")
        check(level in heading, "the page of %s is headed %r" % (level, heading))
        page.evaluate("document.querySelector('nav a').click()")
        page.wait_until("location.href === %r && document.readyState === 'complete'" % index,
                        "the way back from " + level)
    outside = [request for request in page.requests()[before:]
               if not request.startswith("file://" + str(site.resolve()) + "/")
               and not request.startswith("data:")]
    check(not outside, "the gallery requests %s" % outside)


def main():
    # In the order of --export-all: by episode, then by level.
    levels = sorted((name for name in os.listdir(demo) if name.startswith("worldal")),
                    key=lambda name: (name[11], "123456789ABC".index(name[7])))
    browser = cdp.Browser(chromium, str(work / "chromium.log"))
    try:
        page = cdp.Page(browser, 2700, 3000)
        level = "worldal1.vt1"
        cells = cells_of(pathlib.Path(demo) / level)
        levelmap("-l", episode_level(level), "-o", str(work / "map.txt"))
        text_lines = (work / "map.txt").read_text(encoding="utf-8").rstrip("\n").split("\n")
        for scale in (1, 2):
            check_page(page, scale, level, cells, text_lines)
        check_outside_names(page)
        check_gallery(page, levels)
    except Exception:
        log = (work / "chromium.log").read_text(errors="replace")
        print("--- chromium's log:\n" + log[-3000:], file=sys.stderr)
        raise
    finally:
        browser.close()
    if failures:
        sys.exit(1)
    print("the pages show the PNG's pixels, name the cells, hold the text and stay within themselves")


main()

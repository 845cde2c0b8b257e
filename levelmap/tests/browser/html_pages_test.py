"""levelmap's web pages in headless Chromium.

A page's map at 1:1, screenshot at device scale 1, is the PNG export pixel for pixel at scales 1
and 2; the pointer over a cell names it as row 24 does; the invisible text layer holds every row,
each character over its cell, for find and for a mouse selection; nothing is requested from
outside the page; names from outside show as text. The picture fits a laptop's window and a
phone's, zooms by its keys, outlines the cell under the pointer and draws a grid with rulers; the
legend counts the cells as --stats does and marks them; the download is the level file's bytes;
a gallery of the demo levels leads to every page, from one to the next, and back.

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
    """Where the cell stands, as the status line says it, and the cell in row 24's words."""
    return "Position: %03d, %02d  Cell %04X kind %02X high %02X offset %04X" % (
        column, row, value, value & 0xFF, value >> 8, 2 * (row * 128 + column))


def pixels(png_bytes):
    picture = Image.open(io.BytesIO(png_bytes))
    return picture.size, picture.convert("RGB").tobytes()


def box(page, selector):
    return page.evaluate(
        "(() => { const b = document.querySelector(%r).getBoundingClientRect();"
        " return [b.x, b.y, b.width, b.height]; })()" % selector)


def map_box(page):
    return box(page, "#map")


def open_page(page, url, what):
    page.open(url)
    page.wait_until("document.getElementById('map').dataset.ready === 'true'",
                    "%s: the page to lay its text" % what)


def wait_for_line(page, wanted, what):
    try:
        page.wait_until("document.getElementById('cell').textContent === %r" % wanted, what)
    except TimeoutError as error:
        check(False, str(error))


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
    open_page(page, url, name)
    # Pixel for pixel, with the pointer off the map, whose outline would show in the picture.
    page.mouse("mouseMoved", 0, 0)
    page.key("0")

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
        wait_for_line(page, cell_line(column, row, cells[row * 128 + column]),
                      "%s: the line for cell %d,%d" % (name, column, row))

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


# The zoom's sizes, in the font's pixels a picture's pixel is shown as, from 1:8 to 16:1.
ZOOM_STEPS = [1 / 8, 1 / 6, 1 / 4, 1 / 3, 1 / 2, 1, 2, 3, 4, 6, 8, 12, 16]


def zoom_of(page, scale):
    """The font's pixels a picture's pixel is shown as, from the map's width on screen."""
    return map_box(page)[2] / 1152


def check_fit_and_zoom(page, scale, level, cells):
    """A laptop's window: the picture fits its width, the keys and buttons zoom it, the cell under
    the pointer is outlined, the grid's rulers number the cells."""
    name = "%s at scale %d in 1400 x 1000" % (level, scale)
    html = work / ("%s.%d.html" % (level, scale))
    page.size(1400, 1000)
    open_page(page, html.resolve().as_uri(), name)
    x, y, width, height = map_box(page)
    view = page.evaluate("(() => { const v = document.getElementById('view');"
                         " return [v.scrollWidth, v.clientWidth]; })()")
    check(width == 1152 and x >= 0 and x + width <= 1400 and view[0] <= view[1],
          "%s: the map's whole width is not in view: %s wide at %s, box %s" % (name, width, x, view))

    # From the fit, each key goes one step up or down the zoom's sizes; 0 shows the picture 1:1.
    size = 1
    for key in ("+", "+", "-", "-", "-", "0", "+", "="):
        page.key(key)
        if key == "0":
            size = scale
        else:
            at = ZOOM_STEPS.index(size)
            size = ZOOM_STEPS[at + 1 if key in "+=" else at - 1]
        shown = zoom_of(page, scale)
        check(abs(shown - size) < 1e-6, "%s: after %r the zoom is %s, not %s" % (name, key, shown, size))
        wide = page.evaluate("document.scrollingElement.scrollWidth")
        check(wide <= 1400, "%s: at zoom %s the page scrolls sideways, %d wide" % (name, size, wide))
    page.evaluate("document.getElementById('zoom-fit').click()")
    check(map_box(page)[2] == 1152, "%s: Fit does not fit the width again" % name)

    # The outline stands on the cell under the pointer, and stays on it through a zoom.
    column, row = 20, 10
    page.evaluate("document.getElementById('view').scrollTo(0, 0)")
    x, y, _, _ = map_box(page)
    page.mouse("mouseMoved", x + column * 9 + 4, y + row * 16 + 8)
    wait_for_line(page, cell_line(column, row, cells[row * 128 + column]),
                  "%s: the line for cell %d,%d" % (name, column, row))
    for key in ("", "+"):
        if key:
            page.key(key)
        zoom = zoom_of(page, scale)
        x, y, _, _ = map_box(page)
        outline = box(page, "#hover")
        wanted = [x + column * 9 * zoom, y + row * 16 * zoom, 9 * zoom, 16 * zoom]
        check(all(abs(a - b) <= 0.5 for a, b in zip(outline, wanted)),
              "%s: at zoom %s the outline is %s, not on the cell at %s" % (name, zoom, outline, wanted))
    page.mouse("mouseMoved", 0, 0)
    check(page.evaluate("document.getElementById('hover').hidden"),
          "%s: the outline stays when the pointer leaves the map" % name)

    # The grid's rulers: every 8 columns and rows, numbered as the status line numbers them.
    page.evaluate("document.getElementById('grid').click()")
    zoom = zoom_of(page, scale)
    x, y, _, _ = map_box(page)
    labels = page.evaluate(
        "[...document.querySelectorAll('#grid-lines .ruler')].map((ruler) =>"
        " [...ruler.children].map((label) => { const b = label.getBoundingClientRect();"
        " return [label.textContent, b.left, b.top]; }))")
    columns, rows = labels
    check([text for text, _, _ in columns] == ["%03d" % c for c in range(0, 128, 8)]
          and [text for text, _, _ in rows] == ["%02d" % r for r in range(0, 90, 8)],
          "%s: the rulers read %s" % (name, labels))
    check(all(abs(left - x - 8 * i * 9 * zoom) <= 0.5 for i, (_, left, _) in enumerate(columns))
          and all(abs(top - y - 8 * i * 16 * zoom) <= 0.5 for i, (_, _, top) in enumerate(rows) if i),
          "%s: the rulers' numbers stand off their lines: %s" % (name, labels))
    check(page.evaluate("getComputedStyle(document.getElementById('grid-lines')).display !== 'none'"),
          "%s: the grid does not show" % name)
    page.evaluate("document.getElementById('grid').click()")
    check(page.evaluate("getComputedStyle(document.getElementById('grid-lines')).display === 'none'"),
          "%s: the grid does not go" % name)


def check_phone(page, level, cells):
    """A phone 390 px wide: nothing scrolls sideways but the picture in its box, a tap names a
    cell, and the cell line is on the screen."""
    name = "%s on a phone" % level
    page.size(390, 844, mobile=True)
    open_page(page, (work / ("%s.1.html" % level)).resolve().as_uri(), name)
    for zoom in ("fitted", "1:1"):
        if zoom == "1:1":
            page.key("0")
        x, y, width, height = map_box(page)
        zoom_now = width / 1152
        # The cell in the middle of the picture's box.
        left, top, view_width, view_height = box(page, "#view")
        column = int((left + view_width / 2 - x) / (9 * zoom_now))
        row = int((top + view_height / 2 - y) / (16 * zoom_now))
        page.tap(x + (column + 0.5) * 9 * zoom_now, y + (row + 0.5) * 16 * zoom_now)
        wait_for_line(page, cell_line(column, row, cells[row * 128 + column]),
                      "%s, %s: the line for the tapped cell %d,%d" % (name, zoom, column, row))
        left, top, line_width, line_height = box(page, "#cell")
        check(left >= 0 and top >= 0 and left + line_width <= 390 and top + line_height <= 844,
              "%s, %s: the cell line is off the screen at %s" % (
                  name, zoom, [left, top, line_width, line_height]))
        page_width, view_width, view_room = page.evaluate(
            "(() => { const v = document.getElementById('view');"
            " return [document.scrollingElement.scrollWidth, v.scrollWidth, v.clientWidth]; })()")
        check(page_width <= 390, "%s, %s: the page scrolls sideways, %d wide" % (name, zoom, page_width))
        if zoom == "fitted":
            check(x >= 0 and x + width <= 390, "%s: the fitted map is %s wide at %s" % (name, width, x))
        else:
            check(view_width > view_room, "%s: at 1:1 the picture does not scroll in its box" % name)


def stats_of(level, folder=demo):
    """--stats' lines for the level: (value, count), most frequent first."""
    lines = subprocess.run([program, "-d", folder, "--stats", "-l", episode_level(level)],
                           check=True, capture_output=True, text=True, cwd=work).stdout.split("\n")
    return [(int(value, 16), int(count)) for name, value, count in
            (line.split() for line in lines if line)]


def check_legend(page, level, cells):
    """The legend names the values --stats counts, draws each one's glyph as the picture does,
    and marks the cells of a value when it is pressed."""
    name = "%s's legend" % level
    page.size(2700, 3000)
    open_page(page, (work / ("%s.1.html" % level)).resolve().as_uri(), name)
    shown = page.evaluate(
        "[...document.querySelectorAll('#legend button')].map((b) =>"
        " [Number(b.dataset.value), Number(b.querySelector('.count').textContent),"
        " b.querySelector('code').textContent])")
    counted = stats_of(level)
    check([(value, count) for value, count, _ in shown] == counted,
          "%s: %d values shown, --stats counts %d; first %s and %s" % (
              name, len(shown), len(counted), shown[:3], counted[:3]))
    check(all(text == "%04X" % value for value, _, text in shown), "%s: values misnamed" % name)

    png_size, png_pixels = pixels((work / ("%s.1.png" % level)).read_bytes())
    for i in range(min(3, len(shown))):
        value = shown[i][0]
        first = cells.index(value)
        column, row = first % 128, first // 128
        glyph = page.evaluate(
            "(() => { const c = document.querySelectorAll('#legend canvas')[%d];"
            " return [...c.getContext('2d').getImageData(0, 0, 9, 16).data]; })()" % i)
        wanted = []
        for y in range(16):
            for x in range(9):
                at = 3 * ((row * 16 + y) * png_size[0] + column * 9 + x)
                wanted += list(png_pixels[at:at + 3]) + [255]
        check(glyph == wanted, "%s: the glyph of %04X is not the picture's cell %d,%d" % (
            name, value, column, row))

    # Pressed, a value marks exactly its cells; pressed again, none.
    marked = """(() => { const d = document.getElementById('marks').getContext('2d')
        .getImageData(0, 0, 128, 90).data; const at = [];
        for (let i = 0; i < 128 * 90; ++i) if (d[4 * i + 3] > 0) at.push(i); return at; })()"""
    value = shown[1][0]
    page.evaluate("document.querySelectorAll('#legend button')[1].click()")
    check(page.evaluate(marked) == [i for i, cell in enumerate(cells) if cell == value],
          "%s: %04X's marks are not its cells" % (name, value))
    check(page.evaluate("document.querySelectorAll('#legend button')[1].getAttribute('aria-pressed')")
          == "true", "%s: the pressed value does not say so" % name)
    page.evaluate("document.querySelectorAll('#legend button')[1].click()")
    check(page.evaluate(marked) == [], "%s: the marks stay after the second press" % name)


def check_download(page, level):
    """The link hands back the level file's own bytes under its name: a tail after the map too."""
    folder = work / "with a tail"
    folder.mkdir()
    data = (pathlib.Path(demo) / level).read_bytes() + b"bytes after the map\n"
    (folder / level).write_bytes(data)
    html = work / "tail.html"
    levelmap("-l", episode_level(level), "-o", str(html), folder=str(folder))
    downloads = work / "downloads"
    downloads.mkdir()
    page.browser.call("Browser.setDownloadBehavior", {
        "behavior": "allow", "downloadPath": str(downloads), "eventsEnabled": True})
    open_page(page, html.resolve().as_uri(), "the page of a level with a tail")
    since = len(page.browser.events)
    page.evaluate("document.getElementById('download').click()")
    began = page.browser.wait_event("Browser.downloadWillBegin", since=since)
    check(began["suggestedFilename"] == level, "the download is named %r" % began["suggestedFilename"])
    progress = page.browser.wait_event("Browser.downloadProgress", since=since,
                                       where=lambda params: params["state"] != "inProgress")
    check(progress["state"] == "completed", "the download ended %s" % progress["state"])
    got = (downloads / level).read_bytes() if (downloads / level).exists() else b""
    check(got == data, "the download holds %d bytes, not the file's %d" % (len(got), len(data)))


def check_gallery(page, levels):
    """The index leads to every page and gives each file's size; each page leads back, and on to
    the level before and after it."""
    folder = work / "gallery levels"
    shutil.copytree(demo, folder)
    short, long = levels[1], levels[2]
    (folder / short).write_bytes((folder / short).read_bytes()[:1000])
    (folder / long).write_bytes((folder / long).read_bytes() + b"tail!")
    site = work / "site"
    levelmap("--export-all=" + str(site), "--format=html", folder=str(folder))
    index = (site / "index.html").resolve().as_uri()
    before = len(page.requests())
    page.open(index)
    links = page.evaluate("[...document.querySelectorAll('a')].map((a) => a.getAttribute('href'))")
    check(links == [level + ".html" for level in levels], "the gallery links %s" % links)
    thumbnails = page.evaluate(
        "[...document.querySelectorAll('a img')].map((i) => i.complete && i.naturalWidth)")
    check(thumbnails == [128] * len(levels), "the gallery's thumbnails: %s" % thumbnails)
    sizes = page.evaluate("[...document.querySelectorAll('li')].map((li) => li.innerText)")
    for level, text in zip(levels, sizes):
        wanted = {short: ["1000 bytes", "short: file holds 1000 of 23040 bytes"],
                  long: ["23045 bytes", "long: file holds 5 bytes after the map"]}.get(
                      level, ["23040 bytes"])
        lines = [line for line in text.split("\n") if line]
        check(lines[1:] == [level] + wanted, "the index says %r of %s, not %r" % (lines, level, wanted))
    for i, level in enumerate(levels):
        page.evaluate("document.querySelector('a[href=\"%s.html\"]').click()" % level)
        page.wait_until("location.href.endsWith('/%s.html') && document.readyState === 'complete'"
                        % level, "the page of " + level)
        heading = page.evaluate("document.querySelector('h1').textContent")
        check(level in heading, "the page of %s is headed %r" % (level, heading))
        neighbours = page.evaluate(
            "['prev', 'next'].map((rel) => { const a = document.querySelector('nav a[rel=' + rel + ']');"
            " return a && a.getAttribute('href'); })")
        wanted = [levels[i - 1] + ".html" if i > 0 else None,
                  levels[i + 1] + ".html" if i + 1 < len(levels) else None]
        check(neighbours == wanted, "the page of %s leads to %s, not %s" % (level, neighbours, wanted))
        if i + 1 < len(levels):
            page.evaluate("document.querySelector('nav a[rel=next]').click()")
            page.wait_until("location.href.endsWith('/%s.html') && document.readyState === 'complete'"
                            % levels[i + 1], "the way on from " + level)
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
        for scale in (1, 2):
            check_fit_and_zoom(page, scale, level, cells)
        check_phone(page, level, cells)
        check_legend(page, level, cells)
        check_download(page, level)
        page.size(2700, 3000)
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
    print("the pages show the PNG's pixels, fit and zoom, name the cells, hold the text, count the"
          " values, hand back the file and stay within themselves")


main()

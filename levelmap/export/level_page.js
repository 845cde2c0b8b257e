// A level's page. The map's data carries the level file's bytes and the text layer's lines, both
// deflated; the map's data-ready says that they are in place. The sizes and the words a cell is
// named in come from the map's other data, written by the program from its own constants. The
// picture fits the window's width until the zoom is set by hand. Lines that hold only a comment
// stay out of the page.
"use strict";
(() => {
  const element = (id) => document.getElementById(id);
  const map = element("map"), view = element("view"), sizer = element("sizer");
  const text = element("text"), line = element("cell"), hover = element("hover");
  const marks = element("marks"), grid = element("grid-lines"), zoomShown = element("zoom");
  const picture = map.querySelector("img");
  const data = map.dataset;
  const scale = Number(data.scale);
  // A cell in the font's pixels, and in the picture's.
  const glyphWidth = Number(data.cellWidth), glyphHeight = Number(data.cellHeight);
  const cellWidth = glyphWidth * scale, cellHeight = glyphHeight * scale;
  const columns = Number(data.columns), rows = Number(data.rows);
  const width = columns * cellWidth, height = rows * cellHeight;
  const cells = new Uint16Array(columns * rows);
  // How many cells the file held whole.
  let held = 0;
  let ready = false, pointer = null, zoom = 1, fitting = true;

  // The printf forms the program names cells in: only %0NX and %0Nd occur.
  const formatted = (form, ...values) => {
    let next = 0;
    return form.replace(/%0(\d)([Xd])/g, (match, digits, type) => {
      const value = values[next++];
      return (type === "X" ? value.toString(16).toUpperCase() : String(value))
        .padStart(Number(digits), "0");
    });
  };
  const [columnDigits, rowDigits] =
    [...data.positionFormat.matchAll(/%0(\d)d/g)].map((found) => Number(found[1]));

  const cellAt = (x, y) => {
    const box = map.getBoundingClientRect();
    const column = Math.floor((x - box.left) / (cellWidth * zoom));
    const row = Math.floor((y - box.top) / (cellHeight * zoom));
    return column >= 0 && column < columns && row >= 0 && row < rows ? {column, row} : null;
  };
  const show = () => {
    const at = cellAt(pointer.x, pointer.y);
    if (at === null) {
      hover.hidden = true;
      return;
    }
    const index = at.row * columns + at.column, value = cells[index], offset = 2 * index;
    line.textContent = formatted(data.positionFormat, at.column, at.row) + "  " +
      (index < held ? formatted(data.cellFormat, value, value & 0xFF, value >> 8, offset)
                    : formatted(data.pastTheEndFormat, offset));
    placeHover(at);
  };
  let hovered = null;
  const placeHover = (at) => {
    hovered = at;
    if (at === null) return;
    hover.hidden = false;
    hover.style.left = at.column * cellWidth * zoom + "px";
    hover.style.top = at.row * cellHeight * zoom + "px";
    hover.style.width = cellWidth * zoom + "px";
    hover.style.height = cellHeight * zoom + "px";
  };
  const pointed = (event) => {
    pointer = {x: event.clientX, y: event.clientY};
    if (ready) show();
  };
  sizer.addEventListener("pointermove", pointed);
  // A tap on a phone, as well as a click.
  sizer.addEventListener("click", pointed);
  sizer.addEventListener("pointerleave", () => {
    hover.hidden = true;
    hovered = null;
  });

  // The zoom, in the font's pixels a picture's pixel is shown as: whole ones from 1 up, and a
  // few fractions for a small window.
  const steps = [1 / 8, 1 / 6, 1 / 4, 1 / 3, 1 / 2, 1, 2, 3, 4, 6, 8, 12, 16];
  const fitZoom = () => {
    const room = view.parentElement.clientWidth - (view.offsetWidth - view.clientWidth);
    const fitted = room / (columns * glyphWidth);
    return (fitted >= 1 ? Math.floor(fitted) : fitted) / scale;
  };
  const setZoom = (wanted) => {
    // The cell in the middle of the box stays there.
    const middleX = (view.scrollLeft + view.clientWidth / 2) / zoom;
    const middleY = (view.scrollTop + view.clientHeight / 2) / zoom;
    zoom = wanted;
    sizer.style.width = width * zoom + "px";
    sizer.style.height = height * zoom + "px";
    map.style.transform = zoom === 1 ? "" : "scale(" + zoom + ")";
    zoomShown.textContent = Math.round(zoom * 100) + " %";
    view.scrollLeft = middleX * zoom - view.clientWidth / 2;
    view.scrollTop = middleY * zoom - view.clientHeight / 2;
    drawGrid();
    if (hovered !== null) placeHover(hovered);
  };
  const step = (direction) => {
    const now = zoom * scale;
    const next = direction > 0 ? steps.find((size) => size > now * 1.001)
                               : steps.findLast((size) => size < now / 1.001);
    if (next === undefined) return;
    fitting = false;
    setZoom(next / scale);
  };
  const actualSize = () => {
    fitting = false;
    setZoom(1);
  };
  element("zoom-in").addEventListener("click", () => step(1));
  element("zoom-out").addEventListener("click", () => step(-1));
  element("zoom-one").addEventListener("click", actualSize);
  element("zoom-fit").addEventListener("click", () => {
    fitting = true;
    setZoom(fitZoom());
  });
  document.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const keys = {"+": () => step(1), "=": () => step(1), "-": () => step(-1), "0": actualSize};
    if (!(event.key in keys)) return;
    event.preventDefault();
    keys[event.key]();
  });
  window.addEventListener("resize", () => {
    if (fitting) setZoom(fitZoom());
  });

  // The grid: a line at each cell's edge (left out where cells are too small to tell apart), a
  // brighter one every 8 cells, and rulers numbered as the status line numbers cells, which stay
  // at the box's edges as it scrolls.
  const rulerEvery = 8;
  const columnRuler = document.createElement("div"), rowRuler = document.createElement("div");
  columnRuler.className = rowRuler.className = "ruler";
  for (let column = 0; column < columns; column += rulerEvery) {
    const label = document.createElement("span");
    label.textContent = String(column).padStart(columnDigits, "0");
    columnRuler.append(label);
  }
  for (let row = 0; row < rows; row += rulerEvery) {
    const label = document.createElement("span");
    label.textContent = String(row).padStart(rowDigits, "0");
    rowRuler.append(label);
  }
  grid.append(columnRuler, rowRuler);
  const lines = (colour) => "linear-gradient(to right, " + colour + " 1px, transparent 1px), " +
    "linear-gradient(to bottom, " + colour + " 1px, transparent 1px)";
  function drawGrid() {
    const across = cellWidth * zoom, down = cellHeight * zoom;
    const wide = rulerEvery * across + "px " + rulerEvery * down + "px";
    const fine = across >= 4;
    grid.style.backgroundImage =
      lines("rgba(255, 255, 85, 0.7)") + (fine ? ", " + lines("rgba(255, 255, 255, 0.25)") : "");
    grid.style.backgroundSize =
      wide + ", " + wide + (fine ? ", " + across + "px " + down + "px, " + across + "px " +
                                       down + "px" : "");
    [...columnRuler.children].forEach((label, i) => {
      label.style.left = i * rulerEvery * across + "px";
    });
    // The first row's number stands below the first column's.
    [...rowRuler.children].forEach((label, i) => {
      label.style.top = (i === 0 ? columnRuler.firstChild.offsetHeight : i * rulerEvery * down) +
        "px";
    });
  }
  view.addEventListener("scroll", () => {
    columnRuler.style.top = view.scrollTop + "px";
    rowRuler.style.left = view.scrollLeft + "px";
  });
  element("grid").addEventListener("change", (event) => {
    grid.hidden = !event.target.checked;
    drawGrid();
  });

  // The legend: each value's glyph taken from the picture where the value first stands, and a
  // press that marks all its cells.
  const marked = new Set();
  const drawMarks = () => {
    const paint = marks.getContext("2d");
    paint.clearRect(0, 0, columns, rows);
    paint.fillStyle = "rgba(255, 255, 85, 0.6)";
    for (let i = 0; i < held; ++i)
      if (marked.has(cells[i])) paint.fillRect(i % columns, Math.floor(i / columns), 1, 1);
  };
  const legend = [...document.querySelectorAll("#legend button")];
  for (const button of legend)
    button.addEventListener("click", () => {
      const value = Number(button.dataset.value);
      const marking = !marked.has(value);
      if (marking) marked.add(value);
      else marked.delete(value);
      button.setAttribute("aria-pressed", String(marking));
      drawMarks();
    });
  const drawLegend = () => {
    const first = new Map();
    for (let i = held - 1; i >= 0; --i) first.set(cells[i], i);
    for (const button of legend) {
      const index = first.get(Number(button.dataset.value));
      if (index === undefined) continue;
      const paint = button.querySelector("canvas").getContext("2d");
      paint.imageSmoothingEnabled = false;
      paint.drawImage(picture, (index % columns) * cellWidth, Math.floor(index / columns) * cellHeight,
                      cellWidth, cellHeight, 0, 0, glyphWidth, glyphHeight);
    }
  };

  setZoom(fitZoom());
  const inflated = (packed) => {
    const bytes = Uint8Array.from(atob(packed), (character) => character.charCodeAt(0));
    return new Response(new Blob([bytes]).stream().pipeThrough(
      new DecompressionStream("deflate"))).arrayBuffer();
  };
  Promise.all([inflated(data.file), inflated(data.text), picture.decode()]).then(([file, lines]) => {
    const bytes = new Uint8Array(file);
    held = Math.min(cells.length, Math.floor(bytes.length / 2));
    for (let i = 0; i < held; ++i) cells[i] = bytes[2 * i] << 8 | bytes[2 * i + 1];
    const download = element("download");
    if (download !== null)
      download.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
    text.textContent = new TextDecoder().decode(lines);
    fitText();
    drawLegend();
    ready = true;
    map.dataset.ready = "true";
    if (pointer) show();
  });

  // Each character's width is measured over this many of it, to see fractions of a pixel, in the
  // map's own pixels: the zoom is left off while it is measured.
  function fitText() {
    const samples = 16;
    const characters = [...new Set(text.textContent.replace(/\n/g, ""))];
    const probe = text.cloneNode(false);
    probe.removeAttribute("id");
    probe.style.visibility = "hidden";
    probe.style.letterSpacing = "0";
    for (const character of characters) {
      const sample = document.createElement("span");
      sample.textContent = character.repeat(samples);
      probe.append(sample, document.createElement("br"));
    }
    map.append(probe);
    const zoomed = map.style.transform;
    map.style.transform = "";
    const spacing = new Map();
    probe.querySelectorAll("span").forEach((sample, i) =>
      spacing.set(characters[i], cellWidth - sample.getBoundingClientRect().width / samples));
    map.style.transform = zoomed;
    probe.remove();
    const counts = new Map();
    for (const character of text.textContent) {
      const space = spacing.get(character);
      if (space !== undefined) counts.set(space, (counts.get(space) || 0) + 1);
    }
    let common = 0, most = -1;
    for (const [space, count] of counts) if (count > most) [common, most] = [space, count];
    text.style.letterSpacing = common + "px";
    if (counts.size <= 1) return;
    const fitted = document.createDocumentFragment();
    let plain = "";
    const source = text.textContent;
    for (let i = 0; i < source.length; ) {
      const character = source[i];
      const space = spacing.get(character);
      if (space === undefined || space === common) {
        plain += character;
        ++i;
        continue;
      }
      let same = "";
      while (i < source.length && spacing.get(source[i]) === space) same += source[i++];
      fitted.append(plain);
      plain = "";
      const odd = document.createElement("span");
      odd.style.letterSpacing = space + "px";
      odd.textContent = same;
      fitted.append(odd);
    }
    fitted.append(plain);
    text.replaceChildren(fitted);
  }
})();

// A level's page: the value of the cell under the pointer, from the cells in the map's
// data-cells; the text layer, from the lines in data-text, its spacing measured for each
// character in the font the browser chose. Both are inflated first; the map's data-ready then
// says that the page is complete. The sizes and the kinds' rule come from the map's other data,
// written by the program from its own constants. Lines that hold only a comment stay out of the
// page.
"use strict";
(() => {
  const map = document.getElementById("map");
  const text = document.getElementById("text");
  const line = document.getElementById("cell");
  const scale = Number(map.dataset.scale);
  const cellWidth = Number(map.dataset.cellWidth) * scale;
  const cellHeight = Number(map.dataset.cellHeight) * scale;
  const columns = Number(map.dataset.columns), rows = Number(map.dataset.rows);
  const firstAttributeKind = Number(map.dataset.firstAttributeKind);
  const cells = new Uint16Array(columns * rows);
  let ready = false, pointer = null;
  const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, "0");
  const show = () => {
    const box = map.getBoundingClientRect();
    const column = Math.floor((pointer.x - box.left) / cellWidth);
    const row = Math.floor((pointer.y - box.top) / cellHeight);
    if (column < 0 || column >= columns || row < 0 || row >= rows) return;
    const value = cells[row * columns + column], kind = value & 0xFF;
    line.textContent = "Position: " + String(column).padStart(3, "0") + ", " +
      String(row).padStart(2, "0") + "  Cell " + hex(value, 4) + "  kind " + hex(kind, 2) +
      (kind >= firstAttributeKind ? "  attribute " : "  detail ") + hex(value >> 8, 2);
  };
  map.addEventListener("mousemove", (event) => {
    pointer = {x: event.clientX, y: event.clientY};
    if (ready) show();
  });
  const inflated = (data) => {
    const packed = Uint8Array.from(atob(data), (character) => character.charCodeAt(0));
    return new Response(new Blob([packed]).stream().pipeThrough(
      new DecompressionStream("deflate"))).arrayBuffer();
  };
  Promise.all([inflated(map.dataset.cells), inflated(map.dataset.text)]).then(([cellData, lines]) => {
    const bytes = new DataView(cellData);
    for (let i = 0; i < cells.length && 2 * i + 1 < bytes.byteLength; ++i)
      cells[i] = bytes.getUint16(2 * i);
    text.textContent = new TextDecoder().decode(lines);
    fitText();
    ready = true;
    map.dataset.ready = "true";
    if (pointer) show();
  });

  // Each character's width is measured over this many of it, to see fractions of a pixel.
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
    const spacing = new Map();
    probe.querySelectorAll("span").forEach((sample, i) =>
      spacing.set(characters[i], cellWidth - sample.getBoundingClientRect().width / samples));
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

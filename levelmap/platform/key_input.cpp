// Decodes curses' reads into PC key codes and mouse events: ncurses matches the keys' escape
// sequences through terminfo, the mouse reports are decoded here from their bytes, and the other
// bytes make characters by the locale.
#include "key_input.h"

#include <curses.h>
#include <term.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "keys.h"

namespace {

// Every button's press and release, and the wheel (buttons 4 and 5): what curses asks the terminal
// for; it reads none of them.
constexpr mmask_t mouseReports =
    BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED | BUTTON2_RELEASED | BUTTON3_PRESSED |
    BUTTON3_RELEASED | BUTTON4_PRESSED | BUTTON4_RELEASED | BUTTON5_PRESSED | BUTTON5_RELEASED;

// Without the mouse asked for, a report's bytes are keys as any others.
bool decodingMouse = false;

std::int64_t monotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void addCode(KeyRing& ring, std::uint8_t code) {
  ring.codes[(ring.first + ring.count++) % keyCapacity] = code;
}

void addKey(KeyRing& ring, const PcKey& key) {
  for (int i = 0; i < key.count; ++i) addCode(ring, key.codes[i]);
}

// An Esc that nothing followed is a key of its own.
void releaseEscape(KeyRing& ring) {
  if (!ring.escapeHeld) return;
  ring.escapeHeld = false;
  addCode(ring, 27);
}

void addMouseEvent(KeyRing& ring, const MouseEvent& event) {
  releaseEscape(ring);
  if (ring.mouseCount == mouseCapacity) {
    ring.firstMouse = (ring.firstMouse + 1) % mouseCapacity;
    --ring.mouseCount;
  }
  const int at = (ring.firstMouse + ring.mouseCount++) % mouseCapacity;
  ring.mice[at] = event;
  ring.keysAhead[at] = ring.count;
}

// The terminal sends Alt+key as Esc and the key; curses, finding no sequence, gives them apart.
PcKey altKey(int kind, wint_t key) {
  const PcKey none = {{0, 0}, 0};
  if (kind == KEY_CODE_YES && key == KEY_RESIZE) return none;
  if (kind != KEY_CODE_YES && key >= 0x80) return none;
  const int named =
      kind == KEY_CODE_YES ? static_cast<int>(key) : std::tolower(static_cast<int>(key));
  const char* keyName = keyname(named);
  if (keyName == nullptr) return none;
  char name[64];
  std::snprintf(name, sizeof name, "M-%s", keyName);
  return pcKeyForName(name);
}

void addPlainKey(KeyRing& ring, int kind, wint_t key, SizeChanged sizeChanged) {
  if (kind != KEY_CODE_YES)
    addKey(ring, pcKeyForCharacter(static_cast<char32_t>(key)));
  else if (key == KEY_RESIZE)
    sizeChanged();
  else
    addKey(ring, pcKeyForName(keyname(static_cast<int>(key))));
}

// A character or a key curses named. An Esc waits for what follows it within the same take,
// which makes it an Alt key or leaves it alone.
void addToken(KeyRing& ring, int kind, wint_t key, SizeChanged sizeChanged) {
  if (ring.escapeHeld) {
    ring.escapeHeld = false;
    const PcKey alt = altKey(kind, key);
    if (alt.count > 0) {
      addKey(ring, alt);
      return;
    }
    addCode(ring, 27);
  } else if (kind != KEY_CODE_YES && key == 27) {
    ring.escapeHeld = true;
    return;
  }
  addPlainKey(ring, kind, key, sizeChanged);
}

// Bytes that belong to no report, made characters by the locale: a byte that spoils a character
// ends it and begins anew.
void addCharacterByte(KeyRing& ring, std::uint8_t byte, SizeChanged sizeChanged) {
  const char bytes[1] = {static_cast<char>(byte)};
  wchar_t character = 0;
  std::size_t taken = std::mbrtowc(&character, bytes, 1, &ring.character);
  if (taken == static_cast<std::size_t>(-1)) {
    ring.character = {};
    taken = std::mbrtowc(&character, bytes, 1, &ring.character);
  }
  if (taken == static_cast<std::size_t>(-2)) return;
  if (taken == static_cast<std::size_t>(-1)) {
    ring.character = {};
    return;
  }
  addToken(ring, OK, static_cast<wint_t>(character), sizeChanged);
}

void addBytes(KeyRing& ring, const MouseDecoded& decoded, SizeChanged sizeChanged) {
  for (int i = 0; i < decoded.byteCount; ++i) addCharacterByte(ring, decoded.bytes[i], sizeChanged);
  if (decoded.hasEvent) addMouseEvent(ring, decoded.event);
}

void addByte(KeyRing& ring, std::uint8_t byte, SizeChanged sizeChanged) {
  if (decodingMouse)
    addBytes(ring, feedMouseByte(ring.report, byte), sizeChanged);
  else
    addCharacterByte(ring, byte, sizeChanged);
}

// Curses names a key the description gives as one byte (Backspace is DEL) even inside a report,
// where the byte is one of its values.
int byteOfKey(int key) {
  char* bound = keybound(key, 0);
  const int byte = bound != nullptr && bound[0] != '\0' && bound[1] == '\0'
                       ? static_cast<unsigned char>(bound[0])
                       : -1;
  std::free(bound);
  return byte;
}

void addRead(KeyRing& ring, int kind, wint_t key, SizeChanged sizeChanged) {
  if (kind != KEY_CODE_YES) {
    addByte(ring, static_cast<std::uint8_t>(key), sizeChanged);
    return;
  }
  if (decodingMouse && mouseReportUnderWay(ring.report)) {
    const int byte = byteOfKey(static_cast<int>(key));
    if (byte >= 0) {
      addByte(ring, static_cast<std::uint8_t>(byte), sizeChanged);
      return;
    }
  }
  addBytes(ring, endMouseBytes(ring.report), sizeChanged);
  ring.character = {};
  addToken(ring, kind, key, sizeChanged);
}

// Curses found nothing more, having waited its escape delay after an Esc or an Esc and a bracket:
// those are keys. A report under way may have its rest in a later read; the pause starts here,
// not at a stop for room, when the rest was already there.
void endInput(KeyRing& ring, SizeChanged sizeChanged) {
  if (!mouseReportUnderWay(ring.report))
    addBytes(ring, endMouseBytes(ring.report), sizeChanged);
  else if (ring.reportWaitsSince == 0)
    ring.reportWaitsSince = monotonicNanoseconds();
  releaseEscape(ring);
}

}  // namespace

bool startMouseReports() {
  const char* report = tigetstr("kmous");
  if (report == nullptr || report == reinterpret_cast<const char*>(-1) || *report == '\0')
    return false;
  if (mousemask(mouseReports, nullptr) == 0) return false;
  // Curses' own reading of the reports is taken out of its key table for good (it would enable it
  // again on every switch); their bytes then come through as they are.
  if (key_defined(report) == KEY_MOUSE) define_key(report, 0);
  decodingMouse = true;
  return true;
}

int readCursesKey(wint_t* key) {
  const int read = wgetch(stdscr);
  if (read == ERR) return ERR;
  *key = static_cast<wint_t>(read);
  return read > 0xFF ? KEY_CODE_YES : OK;
}

void takeKeyInput(KeyRing& ring, CursesRead read, SizeChanged sizeChanged) {
  const std::int64_t escapeDelay = std::int64_t{get_escdelay()} * 1'000'000;
  if (ring.reportWaitsSince != 0 && monotonicNanoseconds() - ring.reportWaitsSince > escapeDelay)
    ring.report = {};
  while (ring.count <= keyCapacity - codesPerRead) {
    wint_t key;
    const int kind = read(&key);
    if (kind == ERR) {
      endInput(ring, sizeChanged);
      return;
    }
    ring.reportWaitsSince = 0;
    addRead(ring, kind, key, sizeChanged);
  }
}

std::uint8_t popKeyCode(KeyRing& ring) {
  dropLeadingMouseEvents(ring);
  const std::uint8_t code = ring.codes[ring.first];
  ring.first = (ring.first + 1) % keyCapacity;
  --ring.count;
  for (int i = 0; i < ring.mouseCount; ++i) --ring.keysAhead[(ring.firstMouse + i) % mouseCapacity];
  return code;
}

bool popMouseEvent(KeyRing& ring, MouseEvent& event) {
  if (ring.mouseCount == 0 || ring.keysAhead[ring.firstMouse] > 0) return false;
  event = ring.mice[ring.firstMouse];
  ring.firstMouse = (ring.firstMouse + 1) % mouseCapacity;
  --ring.mouseCount;
  return true;
}

void dropLeadingMouseEvents(KeyRing& ring) {
  MouseEvent event;
  while (popMouseEvent(ring, event)) {
  }
}

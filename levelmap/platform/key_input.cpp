// Decodes curses' reads into PC key codes; ncurses matches the escape sequences through terminfo.
#include "key_input.h"

#include <curses.h>
#include <term.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "keys.h"

namespace {

// Every button's press and release, and the wheel (buttons 4 and 5).
constexpr mmask_t mouseReports =
    BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED | BUTTON2_RELEASED | BUTTON3_PRESSED |
    BUTTON3_RELEASED | BUTTON4_PRESSED | BUTTON4_RELEASED | BUTTON5_PRESSED | BUTTON5_RELEASED;

constexpr char sgrReport[] = "\033[<";
constexpr char x10Report[] = "\033[M";

// The key code given to the X10 form where curses reads the SGR form; 0 when there is none.
int x10ReportKey = 0;

int unusedKeyCode() {
  for (int code = KEY_MAX + 1; code < 0x7FFF; ++code)
    if (has_key(code) == FALSE && keyname(code) == nullptr) return code;
  return 0;
}

void addMouse(KeyPress& press, MouseAction action, int row, int column) {
  if (press.mouseCount < mouseRun) press.mice[press.mouseCount++] = {action, row, column};
}

// Curses hands the reports of a run newest first.
void addMouseRun(KeyPress& press) {
  MEVENT newestFirst[mouseRun];
  int count = 0;
  MEVENT report;
  while (getmouse(&report) == OK)
    if (count < mouseRun) newestFirst[count++] = report;
  while (count > 0) {
    const MEVENT& oldest = newestFirst[--count];
    if (oldest.bstate & BUTTON1_PRESSED)
      addMouse(press, MouseAction::press, oldest.y, oldest.x);
    else if (oldest.bstate & BUTTON3_PRESSED)
      addMouse(press, MouseAction::pressThird, oldest.y, oldest.x);
    else if (oldest.bstate & BUTTON4_PRESSED)
      addMouse(press, MouseAction::wheelUp, oldest.y, oldest.x);
    else if (oldest.bstate & BUTTON5_PRESSED)
      addMouse(press, MouseAction::wheelDown, oldest.y, oldest.x);
  }
}

// ESC [ M and three characters, each a value plus 32: the button with its modifier bits (4 Shift,
// 8 Alt, 16 Ctrl, 32 motion, 64 wheel), the column and the row, both counting from 1. A value
// past 95, beyond the viewer's screen anyway, cannot be told from a character.
void addX10Report(CursesRead read, KeyPress& press) {
  int values[3];
  bool inRange = true;
  for (int& value : values) {
    wint_t character;
    if (read(&character) != OK) return;
    value = static_cast<int>(character) - 32;
    inRange = inRange && value >= 0 && value < 96;
  }
  if (!inRange) return;
  const int button = values[0];
  const int row = values[2] - 1;
  const int column = values[1] - 1;
  if ((button & 32) != 0 || row < 0 || column < 0) return;
  if ((button & 64) != 0) {
    if ((button & 3) == 0) addMouse(press, MouseAction::wheelUp, row, column);
    if ((button & 3) == 1) addMouse(press, MouseAction::wheelDown, row, column);
  } else if ((button & 3) == 0) {
    addMouse(press, MouseAction::press, row, column);
  } else if ((button & 3) == 2) {
    addMouse(press, MouseAction::pressThird, row, column);
  }
}

void addKey(KeyPress& press, const PcKey& key) {
  for (int i = 0; i < key.count; ++i) press.codes[press.count++] = key.codes[i];
}

void addRead(KeyPress& press, int kind, wint_t key, CursesRead read, SizeChanged sizeChanged) {
  if (kind != KEY_CODE_YES) {
    addKey(press, pcKeyForCharacter(static_cast<char32_t>(key)));
  } else if (key == KEY_RESIZE) {
    sizeChanged();
  } else if (key == KEY_MOUSE) {
    addMouseRun(press);
  } else if (x10ReportKey != 0 && key == static_cast<wint_t>(x10ReportKey)) {
    addX10Report(read, press);
  } else {
    addKey(press, pcKeyForName(keyname(static_cast<int>(key))));
  }
}

// The terminal sends Alt+key as Esc and the key; curses, finding no sequence, gives them apart.
PcKey altKey(int kind, wint_t key) {
  const PcKey none = {{0, 0}, 0};
  if (kind == KEY_CODE_YES && (key == KEY_RESIZE || key == KEY_MOUSE)) return none;
  if (kind != KEY_CODE_YES && key >= 0x80) return none;
  const int named =
      kind == KEY_CODE_YES ? static_cast<int>(key) : std::tolower(static_cast<int>(key));
  const char* keyName = keyname(named);
  if (keyName == nullptr) return none;
  char name[64];
  std::snprintf(name, sizeof name, "M-%s", keyName);
  return pcKeyForName(name);
}

}  // namespace

bool startMouseReports() {
  const char* report = tigetstr("kmous");
  if (report == nullptr || report == reinterpret_cast<const char*>(-1) || *report == '\0')
    return false;
  if (mousemask(mouseReports, nullptr) == 0) return false;
  mouseinterval(0);
  // A terminal that lacks the SGR form answers the request for it in the X10 form.
  if (x10ReportKey == 0 && std::strcmp(report, sgrReport) == 0 && key_defined(x10Report) == 0) {
    x10ReportKey = unusedKeyCode();
    if (x10ReportKey != 0 && define_key(x10Report, x10ReportKey) != OK) x10ReportKey = 0;
  }
  return true;
}

int readCursesKey(wint_t* key) {
  for (;;) {
    const int kind = wget_wch(stdscr, key);
    if (kind != ERR) return kind;
    // wget_wch also gives ERR for bytes that make no character, keeping back what came after
    // them; wgetch gives ERR only when nothing is left. What it takes it hands back.
    const int next = wgetch(stdscr);
    if (next == ERR) return ERR;
    ungetch(next);
  }
}

bool readKeyPress(CursesRead read, SizeChanged sizeChanged, KeyPress& press) {
  press.count = 0;
  press.mouseCount = 0;
  wint_t key;
  const int kind = read(&key);
  if (kind == ERR) return false;
  if (kind == KEY_CODE_YES || key != 27) {
    addRead(press, kind, key, read, sizeChanged);
    return true;
  }
  wint_t next;
  const int nextKind = read(&next);
  if (nextKind != ERR) {
    const PcKey alt = altKey(nextKind, next);
    if (alt.count > 0) {
      addKey(press, alt);
      return true;
    }
  }
  press.codes[press.count++] = 27;
  if (nextKind != ERR) addRead(press, nextKind, next, read, sizeChanged);
  return true;
}

void takeKeyInput(KeyRing& ring, CursesRead read, SizeChanged sizeChanged) {
  KeyPress press;
  while (ring.count <= keyCapacity - static_cast<int>(sizeof press.codes) &&
         readKeyPress(read, sizeChanged, press)) {
    for (int i = 0; i < press.mouseCount; ++i) {
      if (ring.mouseCount == mouseCapacity) {
        ring.firstMouse = (ring.firstMouse + 1) % mouseCapacity;
        --ring.mouseCount;
      }
      const int at = (ring.firstMouse + ring.mouseCount++) % mouseCapacity;
      ring.mice[at] = press.mice[i];
      ring.keysAhead[at] = ring.count;
    }
    for (int i = 0; i < press.count; ++i)
      ring.codes[(ring.first + ring.count++) % keyCapacity] = press.codes[i];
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

// Decodes curses' reads into PC key codes; ncurses matches the escape sequences through terminfo.
#include "key_input.h"

#include <curses.h>

#include <cctype>
#include <cstdio>

#include "keys.h"

namespace {

void addKey(KeyPress& press, const PcKey& key) {
  for (int i = 0; i < key.count; ++i) press.codes[press.count++] = key.codes[i];
}

void addRead(KeyPress& press, int kind, wint_t key, SizeChanged sizeChanged) {
  if (kind != KEY_CODE_YES) {
    addKey(press, pcKeyForCharacter(static_cast<char32_t>(key)));
  } else if (key == KEY_RESIZE) {
    sizeChanged();
  } else {
    addKey(press, pcKeyForName(keyname(static_cast<int>(key))));
  }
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

}  // namespace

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
  wint_t key;
  const int kind = read(&key);
  if (kind == ERR) return false;
  if (kind == KEY_CODE_YES || key != 27) {
    addRead(press, kind, key, sizeChanged);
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
  if (nextKind != ERR) addRead(press, nextKind, next, sizeChanged);
  return true;
}

void takeKeyInput(KeyRing& ring, CursesRead read, SizeChanged sizeChanged) {
  KeyPress press;
  while (ring.count <= keyCapacity - static_cast<int>(sizeof press.codes) &&
         readKeyPress(read, sizeChanged, press))
    for (int i = 0; i < press.count; ++i)
      ring.codes[(ring.first + ring.count++) % keyCapacity] = press.codes[i];
}

std::uint8_t popKeyCode(KeyRing& ring) {
  const std::uint8_t code = ring.codes[ring.first];
  ring.first = (ring.first + 1) % keyCapacity;
  --ring.count;
  return code;
}

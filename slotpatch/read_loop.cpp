// The line input's read loop: the bytes through the line editor until Enter, Ctrl-C or the end.
#include "read_loop.h"

LineEnd readEditedLine(LineEditor& editor, const Keyboard& keyboard) {
  lineEditorReset(editor);
  bool anyByte = false;
  for (;;) {
    unsigned char byte = 0;
    switch (keyboard.read(lineEditorAwaitsSequence(editor), byte)) {
      case KeyRead::byte: anyByte = true; break;
      case KeyRead::quiet: keyboard.show(lineEditorIdle(editor)); continue;
      case KeyRead::again: continue;
      case KeyRead::hungUp: return LineEnd::hungUp;
      case KeyRead::ended:
        if (!anyByte) return LineEnd::noInput;
        byte = '\r';
        break;
    }
    LineEvent event = lineEditorFeed(editor, byte);
    keyboard.show(event);
    if (event.userBreak) return LineEnd::userBreak;
    if (event.enter) return LineEnd::enter;
  }
}

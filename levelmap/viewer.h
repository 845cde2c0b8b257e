// The viewer's screen, its command loop and the commands behind its keys.
#pragma once

#include <cstdint>

using KeyCode = std::int8_t;

struct Command {
  std::int16_t keyValue;
  bool (*action)();  // false ends the command loop
};

extern const Command commandTable[];
extern const int commandCount;

// Start-up, the command loop and back: the whole run of the viewer on a started console.
void runViewer();

void setUpScreen();
void drawWindow();
void showStatus();
void flickerCursor();
KeyCode readKeyCode();
void commandLoop();
void selectLevel();
void moveCursor(std::int16_t dx, std::int16_t dy);
void printMap();

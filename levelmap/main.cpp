// The level map viewer: start the console, run the viewer, hand the terminal back.
#include <clocale>

#include "platform.h"
#include "viewer.h"

int main() {
  openStandardDescriptors();
  std::setlocale(LC_ALL, "");
  if (!consoleStart()) return 1;
  runViewer();
  consoleEnd();
  return 0;
}

// The help screen over the map window: every key and mouse action, and the options in use.
#pragma once

#include "viewer.h"

// Shows the help screen until any key, then the window is painted again.
Reaction showHelp(Viewer& viewer, const InputEvent& event);

// The help screen's lines as they are drawn, for the tests: the lines of key help a column holds.
constexpr int helpColumnLines = 17;

// What a command of the viewer tells the command loop to do next; apart from viewer.h so that
// the files of the commands that viewer.h holds the state of can name it too.
#pragma once

// The flags: the window is painted after every key and mouse event, as the screen's rules say;
// the others are asked for by the commands that need them.
using Reaction = unsigned;
namespace reaction {
constexpr Reaction repaintWindow = 1 << 0;
constexpr Reaction loadLevel = 1 << 1;  // the chosen level is loaded first
constexpr Reaction quit = 1 << 2;       // the command loop ends
}  // namespace reaction

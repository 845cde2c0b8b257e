// curses reading from a pipe instead of a terminal: bytes go in as a terminal would send them.
#pragma once

#include <cstddef>
#include <cstdint>

// Starts curses for xterm-256color on the pipe, with keypad and no escape delay; once a process.
bool pipeTerminalStart();

// Puts bytes into the pipe, which curses then reads through readCursesKey; 4096 bytes always fit.
void pipeTerminalSend(const std::uint8_t* bytes, std::size_t count);

// Bytes sent but not yet taken by curses.
int pipeTerminalPending();

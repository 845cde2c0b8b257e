// Between the level files and the terminal's ways out: the unsaved edits written on the way out.
#pragma once

// Writes what keepUnsavedOnExit was last given, once, and says so on standard error. Called after
// the terminal is handed back, outside any signal handler.
void writeUnsavedEdits();

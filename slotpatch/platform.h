// What slotpatch needs from the system: the console, a pause, the save file's steps, standard
// output, exit. The program links the real one (console.cpp, signals.cpp, process.cpp and
// save_file.cpp); the unit tests link a fake.
#pragma once

namespace platform {

// console.cpp, signals.cpp, process.cpp: the terminal, the user break and the other signals, the
// pause, standard output and the program's end.

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no file opened later
// can take one of them. Called first.
void openStandardDescriptors();
// Finds the console (the controlling terminal, else standard input and output) and takes
// over its modes until the program ends.
void consoleOpen();
// The console operations act on a pending user break first: it ends the program.
void consoleClear();
void consoleWrite(const char* text);  // code page 437 text, no line end
void consoleEndLine();
// For a slot given on the command line, in place of consoleOpen: the console's texts go to standard
// output as plain lines in the locale's encoding, clearing does nothing, the terminal's modes stay
// as they are, and a user break ends the program as on the console but writes nothing.
void scriptOpen();
// Reads one edited line with echo; gives its bytes as typed, NUL-terminated. Without a line it
// ends the program: Ctrl-C, a hang-up, an input that ends at once (see read_loop.h).
int consoleReadLine(char* line, int capacity);

// Does not read the keyboard; a user break meanwhile waits for the end.
void pause(int milliseconds);

// Standard output, for the run-time error report only.
void writeReport(const char* text);
// Standard error: the bytes as they are, and a code page 437 message as one line behind the
// program's name, in the locale's encoding.
void writeError(const char* text);
void writeMessage(const char* text);

[[noreturn]] void exitProgram(int status);

// save_file.cpp: the file steps on the one save file, a regular file. Each gives 0, an errno
// value, or one of these.
constexpr int endOfFile = -1;   // a read found no further byte
constexpr int shortWrite = -2;  // a write stored fewer bytes than asked

int fileOpenExisting(const char* name);  // read and write access, never creates
int fileReadByte(unsigned char& byte);
int fileClose();
int fileOpenForWriting(const char* name);  // at the first byte; keeps what lies behind
int fileWriteByte(unsigned char byte);
// Keeps the whole of the save file opened by fileOpenExisting, as it is now, beside it under its
// name on disk with "~" behind: a new file of the save file's mode, renamed into place once
// complete. Gives the backup's name, also when it could not be written.
int fileBackUp(char* backupName, int capacity);

}  // namespace platform

// Names compared ignoring the case of the ASCII letters only, as DOS compares them, whatever the
// locale says about other letters (a Turkish dotless i is no I).
#pragma once

bool sameIgnoringAsciiCase(const char* a, const char* b);

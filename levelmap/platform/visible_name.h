// Names from outside (arguments, file and folder names) as they can be shown on one line of a
// terminal or of the viewer's screen: drawn, never obeyed.
#pragma once

#include <cstddef>

// Writes name into out with each control byte as a visible stand-in, as cat -v and less show
// them: C0 controls and DEL in caret notation ("^J", "^?"), C1 controls, as a byte or written in
// UTF-8, as "M-^[". Every other byte, UTF-8 characters included, stays as it is. out is always
// terminated, and a name too long for it is cut before the first stand-in or character that does
// not fit whole. Gives out, or "" when size is 0.
const char* visibleName(const char* name, char* out, std::size_t size);

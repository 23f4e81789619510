// Small drawing helpers of the second-half screens. Kept local until the
// shared widget set of the launcher covers them.
#pragma once

#include <cstddef>

#include "imgui_compat.h"
#include "launcher_types.h"

namespace s2 {

inline ImVec4 col(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Plain text in a colour; the text is never taken as a format.
void text_in(const ThemeColor& c, const char* text);
void text_wrapped_in(const ThemeColor& c, const char* text);

// Copies text bounded by the destination, always NUL-terminated.
void copy(char* dst, size_t size, const char* src);

}  // namespace s2

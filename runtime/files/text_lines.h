// Lines of text files written by hand, in whatever editor: every reader of
// such a file splits it here, so a byte-order mark at the start and the
// three line ends (LF, CRLF and a lone CR, as old Mac editors write) read
// the same in all of them.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The UTF-8 byte-order mark some editors put at the start of a file.
constexpr std::string_view TEXT_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Reads one line into out (cap bytes), without its line end. At the start of
// the file a byte-order mark is stepped over: it would hide the first line's
// header or key. A line that does not fit is still read to its end, so its
// tail never turns into a line of its own; too_long then tells the caller,
// and out holds the line's start. False when the file has no more lines.
bool read_text_line(FILE* f, char* out, size_t cap, bool* too_long);
// The same, the line whole however long (the file's own bound limits it).
bool read_text_line(FILE* f, std::string* out);

// The same over text already in memory: the line starting at *pos, and *pos
// moved past its end. At position 0 a byte-order mark is stepped over.
bool next_text_line(std::string_view text, size_t* pos, std::string_view* line);

// Why a text file is not UTF-8 as these readers take it, as judged by the
// byte-order mark it starts with: a UTF-16 or UTF-32 one, or a second mark
// after the UTF-8 one. Read line by line, such a file is bytes of no line
// its reader knows; its reader refuses it whole with this reason instead,
// in the words of a refusal ("it is UTF-16 text (it starts with the
// byte-order mark FF FE), not UTF-8; not read"). Empty when it is none of
// these. start: the file's first bytes (six are enough).
std::string text_not_utf8(std::string_view start);
// The same for the file f reads, which is at its start; f is left there.
std::string text_not_utf8(FILE* f);

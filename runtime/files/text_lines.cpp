#include "runtime/files/text_lines.h"

namespace {

// At the start of the file, past a byte-order mark when there is one.
// Only a stream at offset 0 can hold one before its first line; the
// first bytes are read again when they are not one.
void skip_mark_at_start(FILE* f) {
  if (std::ftell(f) != 0) return;
  char head[3];
  const size_t got = std::fread(head, 1, sizeof head, f);
  if (got == sizeof head && std::string_view(head, got) == TEXT_BYTE_ORDER_MARK) return;
  std::clearerr(f);
  std::fseek(f, 0, SEEK_SET);
}

// Calls take(c) for each character of the line; false at the end of the file.
template <class Take>
bool read_line(FILE* f, Take take) {
  skip_mark_at_start(f);
  bool any = false;
  for (int c; (c = std::getc(f)) != EOF;) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      const int next = std::getc(f);
      if (next != '\n' && next != EOF) std::ungetc(next, f);
      break;
    }
    take(char(c));
  }
  return any;
}

}  // namespace

bool read_text_line(FILE* f, char* out, size_t cap, bool* too_long) {
  if (too_long) *too_long = false;
  if (!out || cap == 0) return false;
  out[0] = '\0';
  if (!f) return false;
  size_t n = 0;
  bool over = false;
  const bool any = read_line(f, [&](char c) {
    if (n + 1 < cap) out[n++] = c;
    else over = true;
  });
  out[n] = '\0';
  if (too_long) *too_long = over;
  return any;
}

bool read_text_line(FILE* f, std::string* out) {
  if (!out) return false;
  out->clear();
  if (!f) return false;
  return read_line(f, [&](char c) { out->push_back(c); });
}

bool next_text_line(std::string_view text, size_t* pos, std::string_view* line) {
  if (*pos == 0 && text.substr(0, TEXT_BYTE_ORDER_MARK.size()) == TEXT_BYTE_ORDER_MARK)
    *pos = TEXT_BYTE_ORDER_MARK.size();
  if (*pos >= text.size()) return false;
  const size_t end = text.find_first_of("\r\n", *pos);
  if (end == std::string_view::npos) {
    *line = text.substr(*pos);
    *pos = text.size();
    return true;
  }
  *line = text.substr(*pos, end - *pos);
  *pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  return true;
}

namespace {

struct Mark {
  std::string_view bytes;
  const char* encoding;
  const char* written;  // the bytes as a message shows them
};

// UTF-32's little-endian mark starts with UTF-16's: it is looked for first.
constexpr Mark MARKS[] = {
    {TEXT_BYTE_ORDER_MARK, "UTF-8", "EF BB BF"},
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32", "FF FE 00 00"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32", "00 00 FE FF"},
    {"\xFF\xFE", "UTF-16", "FF FE"},
    {"\xFE\xFF", "UTF-16", "FE FF"},
};

const Mark* mark_at_start(std::string_view text) {
  for (const Mark& mark : MARKS)
    if (text.substr(0, mark.bytes.size()) == mark.bytes) return &mark;
  return nullptr;
}

}  // namespace

std::string text_not_utf8(std::string_view start) {
  const Mark* first = mark_at_start(start);
  if (!first) return {};
  if (first->bytes != TEXT_BYTE_ORDER_MARK)
    return std::string("it is ") + first->encoding + " text (it starts with the byte-order mark " + first->written +
           "), not UTF-8; not read";
  const Mark* second = mark_at_start(start.substr(first->bytes.size()));
  if (!second) return {};
  return std::string("it starts with two byte-order marks (") + first->written + ", then " + second->written +
         "), not plain UTF-8 text; not read";
}

std::string text_not_utf8(FILE* f) {
  if (!f || std::ftell(f) != 0) return {};
  char head[8];
  const size_t got = std::fread(head, 1, sizeof head, f);
  std::clearerr(f);
  std::fseek(f, 0, SEEK_SET);
  return text_not_utf8(std::string_view(head, got));
}

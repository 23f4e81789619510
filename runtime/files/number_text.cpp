#include "runtime/files/number_text.h"

#include "runtime/files/read_file.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Past every range any reader has; counting stops here, so a number of a
// thousand digits is simply too large rather than wrapped.
constexpr unsigned long long SATURATED = 1000000000000000000ull;  // 10^18

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whole digits into *v, held at SATURATED; false when there are none or
// anything else follows them.
bool digits_to_end(const char* p, unsigned long long* v) {
  if (!is_digit(*p)) return false;
  unsigned long long n = 0;
  for (; *p; ++p) {
    if (!is_digit(*p)) return false;
    n = n >= SATURATED ? SATURATED : n * 10 + static_cast<unsigned>(*p - '0');
  }
  *v = n;
  return true;
}

std::string format_decimal(double v) {
  char text[64];
  snprintf(text, sizeof text, "%g", v);
  return text;
}

// The line for an environment value that is not taken as written.
void say_env(const char* name, const char* value, const std::string& what, const std::string& outcome) {
  number_note_once(std::string("[env] ") + name + "=" + value + " is not " + what + "; " + outcome);
}

}  // namespace

NumberRead read_whole_number(const char* text, long long min, long long max, long long* out) {
  if (!text) return NumberRead::not_a_number;
  const bool negative = *text == '-';
  unsigned long long v = 0;
  if (!digits_to_end(negative ? text + 1 : text, &v)) return NumberRead::not_a_number;
  // Zero has no sign: "-0" is not written by anyone meaning 0.
  if (negative && v == 0) return NumberRead::not_a_number;
  // Up to 19 digits are counted exactly, past what a long long holds: such a
  // number is out of range on its own side before it is made signed.
  if (v >= SATURATED) {
    *out = negative ? min : max;
    return NumberRead::out_of_range;
  }
  const long long n = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  if (n < min) {
    *out = min;
    return NumberRead::out_of_range;
  }
  if (n > max) {
    *out = max;
    return NumberRead::out_of_range;
  }
  *out = n;
  return NumberRead::ok;
}

NumberRead read_unsigned_number(const char* text, long long min, long long max, long long* out) {
  if (text && *text == '-') return NumberRead::not_a_number;
  return read_whole_number(text, min, max, out);
}

bool parse_whole_number(const char* text, long long min, long long max, long long* out) {
  long long v = 0;
  if (read_whole_number(text, min, max, &v) != NumberRead::ok) return false;
  *out = v;
  return true;
}

long long read_leading_number(const char* text, long long min, long long max) {
  std::string number = "0";  // no digits read as 0
  if (text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    const char* digits = text;
    while (is_digit(*text)) ++text;
    while (digits + 1 < text && *digits == '0') ++digits;
    // Zero takes no sign in the reader: "-0" and "-000" are 0.
    if (text > digits && !(text == digits + 1 && *digits == '0'))
      number = (negative ? "-" : "") + std::string(digits, static_cast<size_t>(text - digits));
  }
  long long v = 0;
  read_whole_number(number.c_str(), min, max, &v);
  return v;
}

NumberRead read_decimal_number(const char* text, double min, double max, double* out) {
  if (!text || !is_digit(*text)) return NumberRead::not_a_number;
  // Every digit into one integer, then one division: the result is the
  // nearest double to the text while both fit 53 bits, and no locale's
  // decimal separator is involved (strtod would take "59,94" in some).
  unsigned long long mantissa = 0;
  int scale = 0;  // digits of the fraction kept in the mantissa
  bool too_large = false;
  const char* p = text;
  for (; is_digit(*p); ++p) {
    if (mantissa >= SATURATED / 10) too_large = true;
    else mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  }
  if (*p == '.') {
    ++p;
    if (!is_digit(*p)) return NumberRead::not_a_number;
    for (; is_digit(*p); ++p) {
      // Digits past the 17th that count add nothing a double can hold; the
      // zeros before the first that counts only move it ("0.000...01").
      if (mantissa < SATURATED / 10) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++scale;
      }
    }
  }
  if (*p) return NumberRead::not_a_number;
  double v = static_cast<double>(mantissa);
  if (scale > 0) {
    double divisor = 1;
    for (int i = 0; i < scale; ++i) divisor *= 10;
    v /= divisor;
  }
  // Past what a double holds, a number above 0 is still above 0: never the
  // 0 that some readers take as "keep the default".
  if (v == 0 && mantissa != 0) v = std::numeric_limits<double>::denorm_min();
  if (too_large || v > max) {
    *out = max;
    return NumberRead::out_of_range;
  }
  if (v < min) {
    *out = min;
    return NumberRead::out_of_range;
  }
  *out = v;
  return NumberRead::ok;
}

bool parse_decimal_number(const char* text, double min, double max, double* out) {
  double v = 0;
  if (read_decimal_number(text, min, max, &v) != NumberRead::ok) return false;
  *out = v;
  return true;
}

NumberRead read_hex_number(const char* text, unsigned long long max, unsigned long long* out) {
  if (!text) return NumberRead::not_a_number;
  const char* p = text;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  if (hex_value(*p) < 0) return NumberRead::not_a_number;
  unsigned long long v = 0;
  bool too_large = false;
  for (; *p; ++p) {
    const int d = hex_value(*p);
    if (d < 0) return NumberRead::not_a_number;
    if (v > (~0ull >> 4)) too_large = true;
    else v = v * 16 + static_cast<unsigned>(d);
  }
  if (too_large || v > max) {
    *out = max;
    return NumberRead::out_of_range;
  }
  *out = v;
  return NumberRead::ok;
}

bool env_whole_number(const char* name, long long min, long long max, OutOfRange how, long long* out) {
  const char* value = getenv(name);
  if (!value || !*value) return false;
  long long v = 0;
  const NumberRead r = read_unsigned_number(value, min, max, &v);
  if (r == NumberRead::ok) {
    *out = v;
    return true;
  }
  const std::string what = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  const bool held = r == NumberRead::out_of_range && how == OutOfRange::hold;
  say_env(name, value, what, held ? "held to " + std::to_string(v) : "ignored");
  if (held) *out = v;
  return held;
}

bool env_decimal_number(const char* name, double min, double max, OutOfRange how, double* out) {
  const char* value = getenv(name);
  if (!value || !*value) return false;
  double v = 0;
  const NumberRead r = read_decimal_number(value, min, max, &v);
  if (r == NumberRead::ok) {
    *out = v;
    return true;
  }
  const std::string what = "a decimal number from " + format_decimal(min) + " to " + format_decimal(max);
  const bool held = r == NumberRead::out_of_range && how == OutOfRange::hold;
  say_env(name, value, what, held ? "held to " + format_decimal(v) : "ignored");
  if (held) *out = v;
  return held;
}

bool env_hex_number(const char* name, unsigned long long max, unsigned long long* out) {
  const char* value = getenv(name);
  if (!value || !*value) return false;
  unsigned long long v = 0;
  if (read_hex_number(value, max, &v) == NumberRead::ok) {
    *out = v;
    return true;
  }
  char range[40];
  snprintf(range, sizeof range, "0 to %llX", max);
  say_env(name, value, std::string("a hexadecimal number from ") + range, "ignored");
  return false;
}

void number_note_once(const std::string& line) { say_once(line, line); }

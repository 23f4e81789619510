// The one reader of numbers written as text: options, debug.ini,
// settings.ini and the environment of the program and the launcher all read
// their numbers here, so a value means the same wherever it is written.
//
// A whole number is decimal digits, with '-' before them for a number below
// 0; nothing before or after them: no '+', no blanks, no "0x", no exponent,
// no "-0". A decimal number is digits with an optional '.' and more digits
// ("59.94"), never signed. A hexadecimal number is hex digits with an
// optional "0x". Numbers of any length are read without wrapping: one past
// the range is out of range, however many digits it has.
#pragma once
#include <string>

enum class NumberRead {
  ok,
  not_a_number,
  out_of_range,  // a number, below min or above max: out holds the nearer end
};

NumberRead read_whole_number(const char* text, long long min, long long max, long long* out);
// A whole number as options and the environment write it, which has no
// sign: "-5" is not a number there, rather than one below the range.
NumberRead read_unsigned_number(const char* text, long long min, long long max, long long* out);
// True only for a number within [min, max]; out is left alone otherwise.
bool parse_whole_number(const char* text, long long min, long long max, long long* out);

// The lenient reading some file formats have always had (blanks, a sign,
// then the digits before anything else; no digits reads as 0), the number
// itself read by read_whole_number and held to [min, max]. For readers that
// take "40 ; Start" as 40 and name what was not written as a number.
long long read_leading_number(const char* text, long long min, long long max);

NumberRead read_decimal_number(const char* text, double min, double max, double* out);
bool parse_decimal_number(const char* text, double min, double max, double* out);

NumberRead read_hex_number(const char* text, unsigned long long max, unsigned long long* out);

// What a value that is a number outside its range becomes.
enum class OutOfRange { hold, ignore };

// Environment variables holding a number. Unset or empty: false, nothing
// said. Otherwise one line on stderr for a value that is not taken as
// written, once in the run ("[env] NAME=VALUE is not a whole number from MIN
// to MAX; ignored" or "...; held to N"), and true when out was set.
bool env_whole_number(const char* name, long long min, long long max, OutOfRange how, long long* out);
bool env_decimal_number(const char* name, double min, double max, OutOfRange how, double* out);
bool env_hex_number(const char* name, unsigned long long max, unsigned long long* out);

// Prints "<line>\n" to stderr the first time this text is given in the run:
// for readers whose values are read again and again (a per-frame look-up, a
// file read after the launcher too), so the same complaint is said once.
void number_note_once(const std::string& line);

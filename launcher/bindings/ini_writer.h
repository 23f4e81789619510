// In-place ini key writer: sets one key of one section of a hand-editable
// file and keeps every other line (comments, blank lines, other sections,
// unknown keys, their order).
#pragma once

#include <cstddef>

// Sets key = value (null value: empty) in [section]. A missing file is
// created with the header and the key line. A file that exists but cannot be
// read (binds_slurp: one that is not UTF-8 text too) is left untouched. The
// file is replaced through a temporary sibling. Returns true when the file
// now holds the value.
bool binds_write_ini_value(const char* path, const char* section, const char* key, const char* value);

// Whole file in a malloc'd buffer with a NUL after the last byte; *length
// gets the byte count. Null and length 0 when it cannot be read. The caller
// frees the buffer with free().
char* binds_read_file(const char* path, size_t* length);

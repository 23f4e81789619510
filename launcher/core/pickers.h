// Desktop file pickers (zenity or kdialog as child processes).
#pragma once

#include <cstddef>

bool picker_available();
// Each open and save call pairs a pattern array with its length in count, and an output buffer
// with its size in capacity. The int result is the only status the declaration returns.
int picker_open_file(const char* title, const char* const* patterns, int count, const char* filter_label, char* out,
                     size_t capacity);
int picker_open_folder(const char* title, char* out, size_t capacity);
int picker_save_file(const char* title, const char* const* patterns, int count, const char* filter_label, char* out,
                     size_t capacity);
int picker_try_open_file(const char* title, const char* const* patterns, int count, const char* filter_label,
                         char* out, size_t capacity);
int picker_try_open_folder(const char* title, char* out, size_t capacity);
int picker_try_save_file(const char* title, const char* const* patterns, int count, const char* filter_label,
                         char* out, size_t capacity);
int picker_try_game_file(char* out, size_t capacity);
int picker_selftest();

// Internal steps, exposed for tests.
bool picker_find_in_path(const char* name);
bool picker_desktop_prefers_kdialog();
// The array bound in this parameter is not enforced, because the parameter decays to a pointer.
// The caller still has to supply 256 writable chars.
void picker_join_patterns(char out[256], const char* const* patterns, int count);
int picker_accept_pick(const char* title, const char* const* patterns, int count, char* path);
int run_picker_process(const char* const* argv, char* out, size_t capacity);

// The target of a symbolic link, read whole.
#pragma once
#include <string>

// The link's whole target, however long (readlink cuts a target longer than
// its buffer without a word). False, with errno set, when it cannot be read.
bool read_link_whole(const char* path, std::string* out);

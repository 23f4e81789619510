// The words both the readers and the writers use for a path that is not a
// regular file.
#pragma once
#include <sys/types.h>

// "it is a FIFO, not a regular file; <tail>", for the S_IFMT bits of type.
const char* file_kind_refusal(mode_t type, bool reading);

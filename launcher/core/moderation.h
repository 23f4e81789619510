// Accounts the player ignores or blocks in network play (moderation.ini).
#pragma once

#include <cstddef>

struct ModerationEntry {
    char id[40];
    char label[64];
    int kind;   // 0 none, 1 ignored, 2 blocked
};

constexpr int MODERATION_MAX_ENTRIES = 512;

// Reads <dir>/moderation.ini. A file that is there but cannot be read (or is
// not UTF-8 text) is said once and the list starts empty; the first save
// then keeps it aside as "moderation.ini.bak" (the first free backup name)
// before writing the list, or writes nothing when it cannot.
void moderation_load(const char* dir);
// Replaces the file whole with the list; 0 when it is in place.
int moderation_save();
int moderation_kind(const char* id);
bool moderation_is_listed(const char* id);
bool moderation_is_blocked(const char* id);
void moderation_set(const char* id, const char* label, int kind);
int moderation_count();
int moderation_entry(int index, char* id, size_t id_size, char* label, size_t label_size, int* kind);
int moderation_blocked_ids(char* buffer, size_t size);

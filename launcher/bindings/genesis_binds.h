// Genesis key and pad bindings of players 1-4, kept in the player sections
// [input.p1]..[input.p4] of settings.ini ("key.<Slot>" and "pad.<Slot>" keys).
#pragma once

#include "launcher_types.h"

#include <cstdint>

constexpr int GENESIS_BIND_PLAYERS = 4;
constexpr int GENESIS_BIND_SLOTS = 12;

extern const char* const GENESIS_SLOT_NAMES[GENESIS_BIND_SLOTS];

// kind 0 none, 1 controller button, 2 controller axis; sign -1/+1 for axes.
struct GenesisPadBinding {
    int32_t kind;
    int32_t index;
    int32_t sign;
};

struct GenesisBindings {
    BindingCode keys[GENESIS_BIND_PLAYERS][GENESIS_BIND_SLOTS];
    GenesisPadBinding pads[GENESIS_BIND_PLAYERS][GENESIS_BIND_SLOTS];
    bool loaded;
};

// Default key of a player (0-based) and slot, and the pad default of a slot.
BindingCode genesis_default_key(int player, int slot);
GenesisPadBinding genesis_default_pad(int slot);

// Every operation takes the settings file first; null or empty means
// "settings.ini". Players are 0-based (0-3), slots 0-11.
void genesis_binds_defaults(const char* path);
void genesis_binds_load(const char* path);
// Rewrites the player's section in place; false when it could not be written
// (stderr says why at the first failure of a streak; the screen note every
// time). A settings.ini that could not be read is moved aside first
// (launcher_save_file) and the section starts a new file.
bool genesis_binds_save(const char* path, int player);
BindingCode genesis_binds_get_key(const char* path, int player, int slot);
void genesis_binds_get_pad(const char* path, int player, int slot, int* kind, int* index, int* sign);
void genesis_binds_set_key(const char* path, int player, int slot, BindingCode code);
void genesis_binds_set_pad(const char* path, int player, int slot, int kind, int index, int sign);
void genesis_binds_reset_player(const char* path, int player);

// The module's table (for the launcher and tests to inspect).
const GenesisBindings& genesis_binds_table();
// Value text of a pad binding as written to the file: "button:%d",
// "axis:%d:%c" or "none".
void genesis_pad_value_text(const GenesisPadBinding& pad, char* out, int size);

// Gamepad mapping stores kept in an input.ini: for each console input the SDL
// game-controller source that drives it ("dpup", "lefty-"), once globally and
// once per gamepad GUID, with each gamepad's name, a user-named flag and a
// dead zone. One constant PadBindsSpec describes each console's inputs.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int KUI_PAD_MAX_STORES = 4;
constexpr int PAD_BINDS_MAX_DEVICES = 16;
constexpr int PAD_BINDS_MAX_INPUTS = 24;
constexpr int PAD_BINDS_SOURCE_BYTES = 48;

struct PadBindsSpec {
    const char* const* input_names;
    const char* const* default_sources;
    int32_t input_count;
    int32_t dup_length;
    int32_t default_deadzone;
    int32_t column_width;
    const char* header_text;
    const char* const* upgrade_markers;  // null-terminated, or null
    int32_t dup_start;
};

struct PadBindsDevice {
    char guid[40];
    char name[64];
    uint32_t name_custom;
    int32_t deadzone;
    char mapping[PAD_BINDS_MAX_INPUTS][PAD_BINDS_SOURCE_BYTES];
    uint32_t in_use;
};

struct PadBindsStore {
    const PadBindsSpec* spec;
    char mapping[PAD_BINDS_MAX_INPUTS][PAD_BINDS_SOURCE_BYTES];
    PadBindsDevice devices[PAD_BINDS_MAX_DEVICES];
    uint32_t loaded;
    char path[1024];
};

extern const PadBindsSpec PSX_PAD_SPEC;
extern const PadBindsSpec SNES_PAD_SPEC;
extern const PadBindsSpec N64_PAD_SPEC;

// Generic operations. A null path means "input.ini".
PadBindsStore* pad_binds_store_for(const PadBindsSpec* spec, const char* path);
PadBindsStore* pad_binds_reload(const PadBindsSpec* spec, const char* path);
void pad_binds_load(PadBindsStore* store, const char* path);
// False when the file was left as it was (old content unreadable, or the new
// content could not be written).
bool pad_binds_save(PadBindsStore* store, const char* path);
void pad_binds_get_source(const PadBindsSpec* spec, const char* path, const char* guid, int input, char* out, int size);
bool pad_binds_set_pad_source(const PadBindsSpec* spec, const char* path, const char* guid, int input, int kind,
                              int number, int direction);
void pad_binds_note_device(const PadBindsSpec* spec, const char* path, const char* guid, const char* sdl_name,
                           int deadzone);
void pad_binds_set_device(const PadBindsSpec* spec, const char* path, const char* guid, const char* name,
                          int custom, int deadzone);
void pad_binds_rename_device(const PadBindsSpec* spec, const char* path, const char* guid, const char* name);
void pad_binds_forget_device(const PadBindsSpec* spec, const char* path, const char* guid);
void pad_binds_reset_device(const PadBindsSpec* spec, const char* path, const char* guid);
int pad_binds_device_count(const PadBindsSpec* spec, const char* path);
int pad_binds_device_at(const PadBindsSpec* spec, const char* path, int n, char* guid_out, int guid_size,
                        char* name_out, int name_size);
void pad_binds_device_name(const PadBindsSpec* spec, const char* path, const char* guid, char* out, int size);
bool pad_binds_name_is_custom(const PadBindsSpec* spec, const char* path, const char* guid);
int pad_binds_device_deadzone(const PadBindsSpec* spec, const char* path, const char* guid);
void sibling_path(const char* base, const char* file_name, char* out, size_t out_size);
// Releases every store (launcher teardown and tests).
void pad_binds_clear_stores();

// Per-console members: each passes its PadBindsSpec and forwards the rest.
#define PAD_BINDS_CONSOLE_DECLS(prefix)                                                                       \
    PadBindsStore* prefix##_pad_binds_reload(const char* path);                                               \
    void prefix##_pad_binds_get_source(const char* path, const char* guid, int input, char* out, int size);   \
    bool prefix##_pad_binds_set_pad_source(const char* path, const char* guid, int input, int kind, int number, \
                                           int direction);                                                    \
    void prefix##_pad_binds_reset_device(const char* path, const char* guid);                                 \
    void prefix##_pad_binds_note_device(const char* path, const char* guid, const char* sdl_name, int deadzone); \
    void prefix##_pad_binds_set_device(const char* path, const char* guid, const char* name, int custom,       \
                                       int deadzone);                                                         \
    void prefix##_pad_binds_rename_device(const char* path, const char* guid, const char* name);              \
    void prefix##_pad_binds_forget_device(const char* path, const char* guid);                                \
    int prefix##_pad_binds_device_count(const char* path);                                                    \
    int prefix##_pad_binds_device_at(const char* path, int n, char* guid_out, int guid_size, char* name_out,  \
                                     int name_size);                                                          \
    void prefix##_pad_binds_device_name(const char* path, const char* guid, char* out, int size);             \
    bool prefix##_pad_binds_name_is_custom(const char* path, const char* guid);                               \
    int prefix##_pad_binds_device_deadzone(const char* path, const char* guid);

PAD_BINDS_CONSOLE_DECLS(psx)
PAD_BINDS_CONSOLE_DECLS(snes)
PAD_BINDS_CONSOLE_DECLS(n64)

// Super Nintendo lookups: alias of a control name ("dpadup" -> "dpup"), null
// when unknown; input index of a display slot, -1 outside 0..11.
const char* snes_pad_alias(const char* name);
int snes_pad_slot_input(int slot);

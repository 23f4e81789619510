// IPS, IPS32 and BPS patch application and the patched-ROM cache.
#pragma once

#include <cstddef>
#include <cstdint>

struct LauncherModel;

// Largest output any patch may produce; a patch that declares more is refused
// before anything is allocated.
constexpr size_t PATCH_MAX_OUTPUT = 64u * 1024u * 1024u;

// Each returns true with a new malloc'd buffer the caller frees.
bool apply_patch(const uint8_t* src, size_t src_size, const uint8_t* patch, size_t patch_size,
                 uint8_t** out, size_t* out_size);
bool apply_ips(const uint8_t* src, size_t src_size, const uint8_t* patch, size_t patch_size,
               uint8_t** out, size_t* out_size);
bool apply_bps(const uint8_t* src, size_t src_size, const uint8_t* patch, size_t patch_size,
               uint8_t** out, size_t* out_size);

bool build_patched_rom_cache(LauncherModel* model);
void write_msu1_patched_rom(LauncherModel* model);
void model_skip_msu1_patch(LauncherModel* model);
void model_set_rom_patch(LauncherModel* model, const char* path);
void model_clear_rom_patch(LauncherModel* model);
void model_toggle_rom_patch(LauncherModel* model);

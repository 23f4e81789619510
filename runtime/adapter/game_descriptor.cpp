// This game's descriptor: the constants and adapter operations through which
// the generic runtime reaches everything game-specific. A null slot means the
// feature is absent.
#include "game_descriptor.h"

#include <cstring>

#include "runtime/adapter/cheats.h"
#include "runtime/adapter/mods.h"
#include "runtime/adapter/widescreen.h"
#include "runtime/exec/dispatch.h"

#ifndef VXM_ROM_SIZE
// Builds that do not define the ROM size get 0, which the descriptor header treats as not checked.
#define VXM_ROM_SIZE 0
#endif
#ifndef VXM_ROM_CRC32
// Likewise a missing CRC32 becomes 0, so the ROM checksum is not checked.
#define VXM_ROM_CRC32 0
#endif

namespace {

// Descriptor rows take a caller's buffer; the providers format into their own.
int copy_json(int provider, char* buffer, size_t capacity) {
  // Returns the full text length even when the copy is cut short, so a caller can spot truncation
  // by comparing it with capacity. A null buffer or zero capacity only measures. For a
  // 10-character text and capacity 4, three characters and a terminator are copied and 10 is
  // returned.
  const char* text = widescreen_json_text(provider);
  size_t length = std::strlen(text);
  if (buffer && capacity > 0) {
    size_t n = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
  }
  return static_cast<int>(length);
}

// Each provider first calls its widescreen function with zero or null arguments. It then copies
// the text that widescreen_json_text gives for its own slot number, 0 to 3.
int provide_custom_video(char* buffer, size_t capacity) {
  custom_video(0);
  return copy_json(0, buffer, capacity);
}
int provide_spawns(char* buffer, size_t capacity) {
  vxm_spawns(0, nullptr);
  return copy_json(1, buffer, capacity);
}
int provide_history(char* buffer, size_t capacity) {
  custom_video_history(0, nullptr);
  return copy_json(2, buffer, capacity);
}
int provide_sprites(char* buffer, size_t capacity) {
  custom_video_sprites(0);
  return copy_json(3, buffer, capacity);
}

// The descriptor's json_provider_count of 4 must stay equal to the number of rows here.
const JsonProvider JSON_PROVIDERS[4] = {
    {"custom_video", provide_custom_video},
    {"vxm_spawns", provide_spawns},
    {"custom_video_history", provide_history},
    {"custom_video_sprites", provide_sprites},
};

}  // namespace

// Reset and state load both run widescreen_reset, and the address hook is adapter_address_hook,
// which runs the cheats before the widescreen hooks.
const GameDescriptor GAME_DESCRIPTOR = {
    .widescreen_ops = &WIDESCREEN_OPS,
    .default_video_mode = "fit",
    .player_count = 0,
    .load_mod_settings = mods_load_settings,
    .decorate_mods = mods_install_decorator,
    .save_blocker = nullptr,
    .adapter_state_name = nullptr,
    .adapter_state_size = nullptr,
    .save_adapter_state = nullptr,
    .load_adapter_state = nullptr,
    .vblank_wait_hook = nullptr,
    .title = "Vexmarrow",
    .short_name = "VXM",
    .box_art_name = nullptr,
    .rom_crc32 = static_cast<uint32_t>(VXM_ROM_CRC32),
    .rom_size = static_cast<uint32_t>(VXM_ROM_SIZE),
    .floor_default = 1,
    .sram_start = 0,
    .sram_end = 0,
    .sram_file_name = nullptr,
    .on_sram_loaded = nullptr,
    .on_sram_flushed = nullptr,
    .reset_entry = dispatch_enter_reset,
    .vblank_entry = dispatch_enter_vblank,
    .hblank_entry = dispatch_enter_hblank,
    .restart_address = 0,
    .restart_address_hook = nullptr,
    .dispatcher_address = 0,
    .irq_wait_hook = nullptr,
    .on_reset = widescreen_reset,
    .on_state_loaded = widescreen_reset,
    .dispatch_miss_hook = nullptr,
    .address_hook = adapter_address_hook,
    .cycle_divisor = nullptr,
    .boundary_check = nullptr,
    .json_providers = JSON_PROVIDERS,
    .json_provider_count = 4,
    .save_game_section = nullptr,
    .load_game_section = nullptr,
    .write_sync = mods_write_sync,
    .parse_sync = mods_parse_sync,
};

// The one constant record through which the generic runtime reaches this game.
// Every function slot is optional: null (or 0) means the feature is absent
// and the runtime's built-in behaviour applies.
#pragma once
#include <cstddef>
#include <cstdint>

struct WidescreenOps;
struct ModsService;
struct ChipBlock;

struct JsonProvider {
  const char* name;
  int (*provide)(char* buffer, size_t capacity);
};

struct GameDescriptor {
  const WidescreenOps* widescreen_ops;
  const char* default_video_mode;
  uint32_t player_count;  // 0 means 2; capped at 6
  void (*load_mod_settings)(const char* settings_path);
  ModsService* (*decorate_mods)(ModsService* service);
  const char* (*save_blocker)();
  const char* adapter_state_name;
  size_t (*adapter_state_size)();
  size_t (*save_adapter_state)(uint8_t* buffer, size_t capacity);
  int (*load_adapter_state)(const uint8_t* buffer, size_t size);
  int (*vblank_wait_hook)();
  const char* title;
  const char* short_name;
  const char* box_art_name;
  uint32_t rom_crc32;  // 0: not checked
  uint32_t rom_size;   // 0: not checked; also the code limit of dispatch misses
  uint32_t floor_default;
  uint32_t sram_start;
  uint32_t sram_end;
  const char* (*sram_file_name)();
  void (*on_sram_loaded)(const char* path, const uint8_t* bytes, size_t size, int flag);
  void (*on_sram_flushed)(const char* path, const uint8_t* bytes, size_t size);
  void (*reset_entry)();
  void (*vblank_entry)();
  void (*hblank_entry)();
  uint32_t restart_address;
  uint32_t (*restart_address_hook)(uint8_t value);
  uint32_t dispatcher_address;
  void (*irq_wait_hook)();
  void (*on_reset)();
  void (*on_state_loaded)();
  int (*dispatch_miss_hook)(uint32_t address);
  int (*address_hook)(uint32_t address);
  // Slice budget in, divisor of the charged 68000 cycles out (0 counts as 1).
  uint32_t (*cycle_divisor)(uint64_t budget);
  // At a WaitForVint: non-zero when the boundary hold may engage.
  int (*boundary_check)();
  const JsonProvider* json_providers;
  uint64_t json_provider_count;
  size_t (*save_game_section)(uint8_t* buffer, size_t capacity);
  int (*load_game_section)(const uint8_t* buffer, size_t size);
  void (*write_sync)(char* buffer, size_t capacity);
  int (*parse_sync)(const char* text);
};

// This game's descriptor. The adapter functions it will point at are filled
// in as the game adapter grows; until then those slots are null.
extern const GameDescriptor GAME_DESCRIPTOR;

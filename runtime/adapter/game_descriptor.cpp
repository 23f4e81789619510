// This game's descriptor. Adapter operations not yet written stay null, which
// the runtime reads as "feature absent".
#include "game_descriptor.h"

#include "runtime/exec/dispatch.h"

#ifndef VXM_ROM_SIZE
#define VXM_ROM_SIZE 0
#endif
#ifndef VXM_ROM_CRC32
#define VXM_ROM_CRC32 0
#endif

const GameDescriptor GAME_DESCRIPTOR = {
    .widescreen_ops = nullptr,
    .default_video_mode = "fit",
    .player_count = 0,
    .load_mod_settings = nullptr,
    .decorate_mods = nullptr,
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
    .on_reset = nullptr,
    .on_state_loaded = nullptr,
    .dispatch_miss_hook = nullptr,
    .address_hook = nullptr,
    .cycle_divisor = nullptr,
    .boundary_check = nullptr,
    .json_providers = nullptr,
    .json_provider_count = 0,
    .save_game_section = nullptr,
    .load_game_section = nullptr,
    .write_sync = nullptr,
    .parse_sync = nullptr,
};

// Native save states, rewind, the determinism probe and the state screens,
// as the frame loop uses them.
#pragma once
#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;
struct RuntimeMenuItem;
struct TickHooks;

// Whole-machine hash record: cpu, timing, ram, z80, z80 ram, bus, vdp, fm, psg, evq.
struct MachineHashRecord {
  uint64_t digest[10];
};
enum MachineHashPart { MH_CPU, MH_TIMING, MH_RAM, MH_Z80, MH_Z80_RAM, MH_BUS, MH_VDP, MH_FM, MH_PSG, MH_EVQ };
uint64_t machine_state_hash(MachineHashRecord* out);

int native_state_save(const char* path);
int native_state_load(const char* path);
void thumb_save_after_native_save(int slot);
int runtime_menu_action(void* context, const RuntimeMenuItem* item);

void rewind_init(const char* exe_dir, int enabled, int depth, int interval);
void rewind_frame(const uint32_t* pixels, int stride, int width, int height);
void rewind_shutdown();

int rewind_screen_open();
int slot_screen_open();
// Runs the open screen modally; clears *running on a quit.
void state_screen_run(SDL_Renderer* renderer, SDL_Texture* texture, int* running, int fast_forward);

void rb_probe_set_hooks(const TickHooks* hooks);
int rb_probe_armed();
void rb_probe_pre_tick();
void rb_probe_post_tick();
void rb_probe_report();
void rb_digest_every_frame();

// The widescreen mod: mode state, game-state capture, the address hooks that
// widen the game's object window, the extension renderer and its diagnostics.
// Everything lives in one fixed global block for the whole run.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/adapter/widescreen_ops.h"

struct ChipBlock;

// ---- Records ---------------------------------------------------------------

// One sprite piece drawn by the object manager, in world (or screen) pixels.
struct SpritePiece {
  int32_t x;
  int32_t y;
  uint16_t attr;  // tile 0-10, h-flip 11, v-flip 12, palette 13-14, priority 15
  uint16_t x_fraction;
  uint16_t object;  // low word of the slot address
  uint16_t type;
  uint8_t size;  // bits 0-1 height - 1, bits 2-3 width - 1 (cells)
  uint8_t screen;
  uint8_t front;
  uint8_t parallax;
};
static_assert(sizeof(SpritePiece) == 20);

constexpr uint32_t WS_MAX_PIECES = 2048;
constexpr uint32_t WS_SPRITE_TABLE_BYTES = 640;

// The game state behind one uploaded picture.
struct WidescreenSnapshot {
  uint8_t ram[65536];
  uint8_t sprite_table[WS_SPRITE_TABLE_BYTES];
  SpritePiece pieces[WS_MAX_PIECES];
  uint32_t piece_count;
  uint32_t serial;  // 0 = empty
  int32_t camera_x;
  int32_t camera_y;
  uint32_t stage;
};
static_assert(sizeof(WidescreenSnapshot) == 107156);

struct WaveRecord {
  uint32_t serial;
  uint16_t phase;
  uint16_t step;
  uint16_t camera_y;
  uint16_t offset;
  uint16_t base;
  uint8_t shift;
  uint8_t floor;
};

struct BandEntry {
  int32_t base;
  int32_t source;
  uint16_t scroll;
  uint8_t shift;
  uint8_t valid;
};

struct BandRecord {
  BandEntry entries[32];
  uint32_t serial;
  uint32_t scroll_mode;
  uint32_t stage;
};

struct SpawnRecord {
  uint32_t serial;
  uint32_t frame;
  uint32_t caller;
  uint32_t writer;
  uint32_t creator;
  uint16_t slot;
  uint16_t type;
  uint16_t camera;
  int16_t x;
  int16_t screen_x;
  int16_t shift;
  uint8_t map;
  uint8_t stage;
  uint8_t filled;
  uint8_t flags;
};

struct SlotWatch {
  uint32_t writer;
  uint32_t creator;
};

struct FrameRecord {
  uint32_t frame;
  uint32_t serial;
  int32_t camera;
  int32_t native_camera;
  int32_t actor_camera;
  int32_t view_left;
  int32_t origin;
  int32_t room_left;
  int32_t room_right;
  uint16_t stage;
  uint16_t map;
  uint16_t width;
  uint16_t sprites;
  uint8_t kind;
  uint8_t wrap_a;
  uint8_t wrap_b;
  uint8_t copied;
  uint8_t native_lines;
  uint8_t sparse_a;
  uint8_t sparse_b;
  uint8_t reserved;
};

constexpr uint32_t WS_SPAWN_LOG = 4096;
constexpr uint32_t WS_FRAME_HISTORY = 4096;
constexpr uint32_t WS_TILES = 2048;

struct WidescreenState {
  // Mode
  uint32_t mode;  // 0 off, 1 fit, 2 fixed ratio
  double ratio;
  int32_t last_width;

  // Capture
  WidescreenSnapshot staging;
  WidescreenSnapshot ring[3];
  WidescreenSnapshot current_buffer;
  WidescreenSnapshot* current;  // null or &current_buffer
  uint32_t published;
  uint32_t sprite_overflow;
  WaveRecord waves[2][4];
  uint32_t wave_counter;
  BandRecord bands[3];
  uint32_t band_counter;

  // Hooks and spawn log
  int32_t expanded;
  uint32_t spawned;
  uint32_t edge_shifts;
  SpawnRecord spawn_log[WS_SPAWN_LOG];
  uint32_t spawn_count;
  uint32_t processed;
  SlotWatch slot_watch[64];
  uint16_t last_type[64];
  int32_t write_watch_installed;

  // Renderer
  uint32_t palette[192];
  uint8_t* sprite_flags;
  uint8_t* sprite_colours;
  int32_t buffer_capacity;
  uint32_t frames, wide_lines, native_lines, terrain_checks, terrain_errors, wave_hits, wave_misses;
  int32_t width, scene, camera, view_left, room_left, room_right, native_x, bg_x_128;
  int32_t clip_left, clip_right;
  uint8_t tile_empty[WS_TILES];
  uint8_t tile_uniform[WS_TILES];
  uint8_t column_empty[2][128];
  uint8_t column_sparse[2][128];
  uint8_t island[2];
  int32_t island_start[2];
  int32_t island_width[2];
  const WaveRecord* chosen_wave[2];
  uint32_t average[3];
  FrameRecord history[WS_FRAME_HISTORY];
  uint32_t history_count;
};

extern WidescreenState g_widescreen;

// Back to the start-up state of everything (tests and a fresh run).
void widescreen_state_init();

// ---- Modes -----------------------------------------------------------------
int widescreen_set_mode(const char* name);
WidescreenMode widescreen_get_mode();
int widescreen_width(int window_width, int window_height, int base_width, int frame_height);
void widescreen_reset();
extern const WidescreenOps WIDESCREEN_OPS;

// ---- Scene kind, room and view ----------------------------------------------
enum SceneKind : int { SCENE_NONE = 0, SCENE_TILED = 1, SCENE_PLANAR = 2 };

struct WidescreenRoom {
  int valid;
  int lo;
  int hi;
};

// `ram` is a 64 KB image of work RAM (live or a snapshot's copy).
int widescreen_scene_kind(const uint8_t* ram);
WidescreenRoom widescreen_room(int cx, const uint8_t* ram);
int widescreen_view_left(int cx, int wide_width, const uint8_t* ram);
uint16_t widescreen_layout_cell(const uint8_t* ram, int x, int y);
// The layout variables of one state, read once for many cell look-ups.
struct LayoutView {
  const uint8_t* state;
  uint32_t layout, block_defs, x_mask, y_mask, stride;
  int right;
};
LayoutView widescreen_layout_view(const uint8_t* ram);
uint16_t widescreen_layout_cell_in(const LayoutView& view, int x, int y);
// Cartridge below $100000, the RAM image from $FF0000, 0 in between.
uint8_t widescreen_read8(const uint8_t* ram, uint32_t address);
uint16_t widescreen_read16(const uint8_t* ram, uint32_t address);
const char* widescreen_scene_name(int kind);

// ---- Address hooks, spawn range, spawn log ----------------------------------
int widescreen_address_hook(uint32_t address);
int widescreen_set_spawn_range(const char* name);
const char* widescreen_get_spawn_range();
void widescreen_slot_write_watch(uint32_t address, uint8_t value, uint32_t slice_cycles);
void widescreen_fill_spawn_record(SpawnRecord* record);
// True for the 43 addresses the widescreen mod answers.
int widescreen_is_hook_address(uint32_t address);

// ---- Extension renderer ------------------------------------------------------
void widescreen_render(const ChipBlock* chip, int line, const uint32_t* native, int native_width, uint32_t* row,
                       int wide_width);
bool widescreen_plane_has_gap(const ChipBlock* chip, int plane, int scroll);
void widescreen_draw_sprite_piece(const ChipBlock* chip, const SpritePiece& piece, int line, int wide_width,
                                  int native_x, int ref_x, int ref_y, bool shadow_highlight);

// ---- Diagnostics ---------------------------------------------------------------
void custom_video(int id);
void vxm_spawns(int id, const char* request);
void custom_video_history(int id, const char* request);
void custom_video_sprites(int id);
// The text each provider formatted last (for tests and the providers' callers).
const char* widescreen_json_text(int provider);

// Session host services the adapter reports through.
uint32_t session_frame_stamp();
void session_publish_json(const char* text);

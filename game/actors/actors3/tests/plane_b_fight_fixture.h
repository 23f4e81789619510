// Shared set-up of the plane-B body fight's tests: the body's handler, its
// states and substates, its weak point steps, companion and flash mirror,
// with the display and motion routines they call, all by address; the
// tables they read, in the image; recording stand-ins for plane B's scroll,
// the band raster step and the palette copy.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"

// X-macro naming each routine that runs by address. It expands once into declarations and once
// into the address/function pairs given to routines(), so a name added here is covered in both
// places.
#define PLANE_B_FIGHT_ROUTINES(X)                                                                     \
  X(actor_plane_body) X(actor_plane_body_successor) X(actor_plane_body_init)                         \
  X(actor_plane_body_draw_art) X(actor_plane_body_park) X(actor_plane_body_park_wait)                \
  X(actor_plane_body_start_fight) X(actor_plane_body_fight) X(actor_plane_body_band_start)           \
  X(actor_plane_body_band_place) X(actor_plane_body_band_open) X(actor_plane_body_pause)             \
  X(actor_plane_body_pause_wait) X(actor_plane_body_hop_start) X(actor_plane_body_hop)               \
  X(actor_plane_body_glide) X(actor_plane_body_repeat) X(actor_damp_y_velocity)                      \
  X(actor_weak_point_spawn) X(actor_weak_point_extend) X(actor_weak_point_exposed)                   \
  X(actor_weak_point_close) X(actor_weak_point_retract) X(actor_weak_point_idle)                     \
  X(actor_body_companion) X(actor_flash_mirror_part)                                                 \
  X(act_bgbody_blink_home) X(act_bgbody_flash_palette) X(act_bgbody_raster_band)                     \
  X(act_bgbody_place_hitbox) X(act_bgbody_make_hitbox) X(act_bgbody_band_open)                       \
  X(act_bgbody_band_close) X(act_bgbody_set_repeats) X(act_bgbody_hitbox_on)                         \
  X(act_bgbody_hitbox_off) X(act_bgbody_pick_direction) X(act_bgbody_launch) X(act_bgbody_home_x)    \
  X(act_bgbody_fall_in_box) X(act_bgbody_ext_step) X(act_bgbody_hit_sound)                           \
  X(act_bgbody_award_points) X(act_bgbody_rebound_in_box) X(act_bgbody_friction)                     \
  X(act_bgbody_friction_x) X(act_bgbody_place_ext) X(act_bgbody_ext_offset)

#define PLANE_B_FIGHT_DECLARE(name) void name();
PLANE_B_FIGHT_ROUTINES(PLANE_B_FIGHT_DECLARE)
#undef PLANE_B_FIGHT_DECLARE

namespace plane_b_fight {

constexpr int BODY = 3;         // the slot whose +124 the flash mirror feeds
constexpr int WEAK_POINT = 18;  // $FFC900
constexpr int BOX = 19;         // $FFC980
constexpr int COMPANION = 20;   // $FFCA00
// The fight-substate table's entry 9 points here, and plane_b_world stubs this address, so
// reaching substate 9 only counts a call.
constexpr uint32_t DEFEAT = 0x01DE1C;  // substate 9: not among these routines
// Four 16-colour rows of 32 bytes are written here, row k at +32k, and the flash palette table
// points at them.
constexpr uint32_t PALETTE_ROWS = 0x030000;

// Converts to 16.16 fixed point, truncating toward zero: FX(2) is 0x00020000 and FX(-3) is
// 0xFFFD0000 once cast to uint32_t.
constexpr int32_t FX(double v) { return static_cast<int32_t>(v * 65536.0); }
// 16.16 positions whose high words are the pixels: 0x0BA0 and 0x0080 for home, 0x0CB0 and 0x0130
// for park.
constexpr uint32_t HOME_X = 0x0BA00000, HOME_Y = 0x00800000;
constexpr uint32_t PARK_X = 0x0CB00000, PARK_Y = 0x01300000;

// Direction vectors {dx, dy}, radius per extension (the product keeps its
// low word), band half-heights per opening frame.
constexpr int16_t VECTORS[8][2] = {{40, 0}, {28, 28}, {0, 40}, {-28, 28}, {-40, 0}, {-28, -28}, {0, -40}, {28, -28}};
// Extension 15 gives 240, and the cast keeps the low word.
inline int16_t radius(int ext) { return static_cast<int16_t>(ext * 16); }
// Frame 0 gives 5 and frame 14 gives 47; the integration test expects raster_hold to end at
// band_height(14).
inline uint16_t band_height(int frame) { return static_cast<uint16_t>(3 * frame + 5); }
inline uint16_t weak_frame(int dir) { return static_cast<uint16_t>(70 + dir); }
// Directions 4-7 set 0x0100 and odd directions set bit 0, so direction 5 gives 0x0101 and
// direction 2 gives 0x0000.
inline uint16_t weak_facing(int dir) { return static_cast<uint16_t>(dir < 4 ? 0x0000 : 0x0100) | (dir & 1); }

}  // namespace plane_b_fight

// Adds this world to any base fixture that supplies routines, stub, image and call_on.
template <class Base>
class PlaneBFightWorld : public Base {
 protected:
  // Call after the base fixture's SetUp and before install().
  void plane_b_world() {
    using namespace plane_b_fight;
#define PLANE_B_FIGHT_ENTRY(name) {at::name, name},
    this->routines({PLANE_B_FIGHT_ROUTINES(PLANE_B_FIGHT_ENTRY)});
#undef PLANE_B_FIGHT_ENTRY
    // Records plane B's scroll words as signed pixels on each call, so a test can compare the
    // whole sequence.
    this->stub(at::cam_scroll_plane_b, [this] {
      plane_b.push_back({static_cast<int16_t>(ram16(ram::plane_b_x)), static_cast<int16_t>(ram16(ram::plane_b_y))});
    });
    // Records the raster timer each time a band step is requested.
    this->stub(at::raster_band_step, [this] { band_centres.push_back(static_cast<int16_t>(ram16(ram::raster_timer))); });
    // pal_copy_16: 16 colours from A3 to A2, both left 32 bytes on.
    this->stub(at::pal_copy_16, [] {
      CpuBlock& c = g_machine.cpu;
      for (uint32_t i = 0; i < 32; i += 2) ram_w16(c.a[2] + i, glue_read16(c.a[3] + i));
      // Advancing both pointers by 32 lets back-to-back calls copy consecutive rows.
      c.a[2] += 32;
      c.a[3] += 32;
    });
    this->stub(DEFEAT, [this] {
      defeat_calls += 1;
      // Zeroes the first word at the body slot's address.
      if (defeat_frees) ram_w16(slot::address(plane_b_fight::BODY), 0);
    });
    RomImage& img = this->image();
    // A state number indexes these tables directly: six body states (0-5), ten fight substates
    // (0-9, ending in DEFEAT) and six weak-point phases.
    img.state_table(rom::BGBODY_STATES, {at::actor_plane_body_init, at::actor_plane_body_draw_art,
                                         at::actor_plane_body_park, at::actor_plane_body_park_wait,
                                         at::actor_plane_body_start_fight, at::actor_plane_body_fight});
    img.state_table(rom::BGBODY_FIGHT_STATES,
                    {at::actor_plane_body_band_start, at::actor_plane_body_band_place, at::actor_plane_body_band_open,
                     at::actor_plane_body_pause, at::actor_plane_body_pause_wait, at::actor_plane_body_hop_start,
                     at::actor_plane_body_hop, at::actor_plane_body_glide, at::actor_plane_body_repeat, DEFEAT});
    img.state_table(rom::BGBODY_EXT_PHASES, {at::actor_weak_point_spawn, at::actor_weak_point_extend,
                                             at::actor_weak_point_exposed, at::actor_weak_point_close,
                                             at::actor_weak_point_retract, at::actor_weak_point_idle});
    // Heights for opening frames 0-14: 5, 8, …, 47.
    for (int k = 0; k < 15; ++k) rom_w16(rom::BGBODY_BAND_HEIGHTS + 2 * k, band_height(k));
    for (int d = 0; d < 8; ++d) {
      rom_w16(rom::BGBODY_WEAK_FRAMES + 2 * d, weak_frame(d));
      rom_w16(rom::BGBODY_WEAK_FACING + 2 * d, weak_facing(d));
      // Eight-byte entries per direction. x is 2.0·(d−3), so direction 0 gives −6.0, direction 3
      // gives 0 and direction 7 gives +8.0; y is always −3.0.
      rom_w32(rom::BGBODY_LAUNCH_VELS + 8 * d, static_cast<uint32_t>(FX(2) * (d - 3)));
      rom_w32(rom::BGBODY_LAUNCH_VELS + 8 * d + 4, static_cast<uint32_t>(FX(-3)));
      rom_w16(rom::BGBODY_EXT_VECTORS + 4 * d, static_cast<uint16_t>(VECTORS[d][0]));
      rom_w16(rom::BGBODY_EXT_VECTORS + 4 * d + 2, static_cast<uint16_t>(VECTORS[d][1]));
    }
    // Sixteen radius words, 0 to 240.
    for (int e = 0; e < 16; ++e) rom_w16(rom::BGBODY_EXT_SCALES + 2 * e, static_cast<uint16_t>(radius(e)));
    // Four directions picked by index; index 2 holds direction 0.
    img.words(rom::BGBODY_EXT_DIRS, {2, 5, 0, 7});
    img.words(rom::BGBODY_REPEATS, {1, 2, 3, 4});
    for (uint32_t k = 0; k < 4; ++k) {
      rom_w32(rom::BGBODY_FLASH_PALETTES + 4 * k, PALETTE_ROWS + 32 * k);
      // Colour i of row k reads 0x0100·k + i, so row 3 colour 5 is 0x0305 and row 0 colour 0 is
      // 0x0000.
      for (uint32_t i = 0; i < 16; ++i) rom_w16(PALETTE_ROWS + 32 * k + 2 * i, 0x0100 * k + i);
    }
  }

  // Runs an entry with the body's slot as the current object.
  void run_body(uint32_t entry) {
    this->call_on(entry, plane_b_fight::BODY);
  }

  struct PlaneB {
    int16_t x, y;
    // The defaulted equality lets recorded vectors be compared with EXPECT_EQ.
    bool operator==(const PlaneB&) const = default;
  };
  std::vector<PlaneB> plane_b;
  std::vector<int16_t> band_centres;
  int defeat_calls = 0;
  bool defeat_frees = false;  // the defeat stand-in empties the body's slot
};

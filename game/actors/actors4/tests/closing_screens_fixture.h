// Fixture of the closing-screen handlers: the handlers and the shared steps
// they call by address, recording stand-ins for the services around them
// (sounds, slot clears, debris, stage advance, difficulty option, scroll
// geometry, tile drawing, the priority strips).
#pragma once
#include <cstdint>
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

struct DebrisCall {
  uint16_t mask, dx, dy, spread_x, spread_y, type;
  uint32_t vx, vy;
  bool operator==(const DebrisCall&) const = default;
};

struct TileCall {
  uint32_t a0, d3, d4, d5;
  bool operator==(const TileCall&) const = default;
};

class ClosingScreenTest : public GameTest {
 protected:
  static constexpr uint16_t NEXT_STAGE_OFFSET = 10;  // the stand-in's stage_advance adds this

  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::actor_next_state_clear82, actor_next_state_clear82},
              {at::actor_set_anim_script, actor_set_anim_script},
              {at::actor_apply_acceleration, actor_apply_acceleration}});
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS);
    // obj_spawn_debris: keeps A1, leaves D6.w halved.
    stub(at::obj_spawn_debris, [this] {
      CpuBlock& c = cpu();
      debris.push_back({static_cast<uint16_t>(c.d[0]), static_cast<uint16_t>(c.d[2]),
                        static_cast<uint16_t>(c.d[3]), static_cast<uint16_t>(c.d[6]),
                        static_cast<uint16_t>(c.d[7]), static_cast<uint16_t>(c.a[3]), c.d[4], c.d[5]});
      c.d[6] = (c.d[6] & 0xFFFF0000u) | ((c.d[6] & 0xFFFF) >> 1);
      c.d[0] = c.d[1] = c.d[2] = c.d[3] = CLOBBER;
      c.a[2] = CLOBBER;
    });
    // stage_advance: the next stage is the current one + 10; D0 kept.
    stub(at::stage_advance, [] { ram_w16(ram::stage_id, (ram16(ram::stage_id) + NEXT_STAGE_OFFSET) & 0xFF); });
    stub(at::util_apply_difficulty_option, [this] { applied.push_back(static_cast<uint16_t>(cpu().d[0])); });
    stub(at::scroll_set_geometry, [this] { geometries.push_back(ram16(ram::scroll_geometry)); });
    stub(at::gfx_draw_tile_strings, [this] {
      text_lists.push_back(cpu().a[0] & 0xFFFFFF);
      cpu().d[1] = CLOBBER;
    });
    stub(at::gfx_draw_tiles_at, [this] {
      CpuBlock& c = cpu();
      tiles.push_back({c.a[0] & 0xFFFFFF, c.d[3] & 0xFFFF, c.d[4] & 0xFFFF, c.d[5] & 0xFFFF});
      c.d[3] = CLOBBER;
    });
    // The strips: A1 kept, D0.w = $FFFF, D4 = 0, the rest changed.
    stub(at::actor_draw_priority_strips, [this] {
      ++strips;
      CpuBlock& c = cpu();
      c.d[0] = 0xFFFF;
      c.d[4] = 0;
      c.d[1] = c.d[2] = c.d[3] = c.d[5] = c.d[6] = c.d[7] = CLOBBER;
      c.a[0] = c.a[2] = c.a[3] = CLOBBER;
    });
  }

  int writes_to_vdp_ctrl(uint16_t value) {
    int n = 0;
    for (const DevAccess& a : log_words(log()))
      if (a.op == 'W' && a.address == 0xC00004 && a.value == value) ++n;
    return n;
  }

  std::vector<DebrisCall> debris;
  std::vector<uint16_t> applied, geometries;
  std::vector<uint32_t> text_lists;
  std::vector<TileCall> tiles;
  int strips = 0;
};

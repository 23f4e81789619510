// The closing screens run together by the real object manager (with the real
// slot clears and the shared steps): the drifting stage-ender sets up its
// screen, drifts, slows and ends the stage; the swaying backdrop sways plane
// B and its companion and drives two depth particles, one receding and one
// approaching, which end in their 56th frame. Every frame is checked against
// a model worked out from the handlers' rules.
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "game/testing/game_kit.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int DRIFT = 2, STILL = 3, SWAY = 4, OUT = 5, IN = 6, COMPANION = 33;
constexpr uint16_t DRIFT_TYPE = 200, SWAY_TYPE = 220, OUT_TYPE = 380, IN_TYPE = 381;
constexpr uint32_t DRIFT_STATES[] = {0x021006, 0x02107C, 0x02109A, 0x0210DA, 0x021104};
constexpr int CX = 288, CY = 144;  // the backdrop's vanishing point
constexpr int FRAMES = 720;

int32_t sx16(uint32_t v) { return static_cast<int16_t>(v); }

// The drifting stage-ender's course: state, position and velocity after each
// frame. The manager moves it from the second frame on (flags bit 0 is set
// in the first).
struct DriftModel {
  int state = 0, timer = 0;
  int64_t x = 0, y = 0, vx = 0, vy = 0;
  int slowed = 0, crawled = 0, ended = 0;
  void frame(int f) {
    if (f == 1) {
      x = int64_t(368) << 16;
      y = 0;
      vx = -0x4000;
      vy = 0x4000;
      state = 1;
      return;  // y 0 < 80: state 1 returns at once
    }
    x += vx;
    y += vy;
    if (state == 1) {
      if ((y >> 16) < 80) return;
      timer = 10;
      state = 2;
      slowed = f;
    }
    if (state == 2) {
      if (--timer >= 0) return;
      vx = -0x800;
      vy = 0x800;
      state = 3;
      crawled = f;
    }
    vx = std::min<int64_t>(vx + 0x20, 0x1000);
    if (state == 3 && (y >> 16) >= 94) {
      state = 4;
      ended = f;
    }
  }
};

// The backdrop's springs and the particles' projection.
struct SwayModel {
  int32_t x = 0, y = 0, vx = 0, vy = 0;
  void frame(int f) {
    if (f == 1) {
      x = 0x00400000;
      y = 0x00300000;
    } else {
      x += vx;
      y += vy;
    }
    vx -= x >> 11;
    vy -= y >> 10;
  }
  int32_t drift_x() const { return vx * 4; }
  int32_t drift_y() const { return vy * 4; }
};

struct ParticleModel {
  int32_t wx, wy, depth, step;
  bool gone = false;
  int drawn_x = 0, drawn_y = 0;
  static int project(int32_t world, int centre, int32_t depth) {
    const int32_t diff = sx16(static_cast<uint32_t>((world >> 16) - centre));
    const int32_t scaled = (diff & ~0xFFFF) | ((diff << 7) & 0xFFFF);  // only the low word shifts
    return static_cast<int16_t>(scaled / depth + centre);
  }
  void frame(const SwayModel& s) {
    depth += step;
    if (depth >= 1024 || depth < 128) {
      gone = true;
      return;
    }
    wx += s.drift_x();
    wy += s.drift_y();
    drawn_x = project(wx, CX, depth);
    drawn_y = project(wy, CY, depth);
  }
};

class ClosingScreensRunTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    routines({{at::actor_drift_stage_end, actor_drift_stage_end},
              {at::actor_draw_priority_strips, actor_draw_priority_strips},
              {at::actor_next_state_clear82, actor_next_state_clear82},
              {at::actor_set_anim_script, actor_set_anim_script},
              {at::actor_apply_acceleration, actor_apply_acceleration},
              {at::actor_sway_backdrop, actor_sway_backdrop},
              {at::actor_depth_particle_out, actor_depth_particle_out},
              {at::actor_depth_particle_in, actor_depth_particle_in},
              {at::depth_project, depth_project},
              {at::actor_particle_delete, actor_particle_delete}});
    stand_in_services(SVC_SOUND);
    stub(at::scroll_set_geometry);
    stub(at::gfx_draw_tile_strings);
    stub(at::stage_advance, [] { ram_w16(ram::stage_id, ram16(ram::stage_id) + 1); });
    handler_stub(1);  // the still sprite and the companion: drawn, driven by their creators
    for (auto [type, handler] : {std::pair{DRIFT_TYPE, at::actor_drift_stage_end},
                                 std::pair{SWAY_TYPE, at::actor_sway_backdrop},
                                 std::pair{OUT_TYPE, at::actor_depth_particle_out},
                                 std::pair{IN_TYPE, at::actor_depth_particle_in}})
      rom_w32(rom::object_type_table + 4u * type, handler);
    image()
        .state_table(rom::DRIFT_STATE_TABLE, {DRIFT_STATES[0], DRIFT_STATES[1], DRIFT_STATES[2], DRIFT_STATES[3],
                                              DRIFT_STATES[4]})
        .bytes(rom::STRIP_ROW_TABLE, {0, 1, 2, 3, 24, 25, 26, 27})
        .words(rom::PARTICLE_OUT_FRAMES, {0, 0, 0, 0, 0, 0, 0, 0})
        .words(rom::PARTICLE_IN_FRAMES, {0, 0, 0, 0})
        // Every animation script ends at once on frame 0.
        .words(rom::DRIFT_ANIM_DESCENT, {0, 0, 0, 0})
        .words(rom::SWAY_COMPANION_ANIM, {0, 0});
    // The still sprite's frame: one piece.
    rom_w16(rom::OBJECT_MAPPING_TABLE + 2 * 0x0308, 0x0800);
    image().words(rom::OBJECT_MAPPING_TABLE + 0x0800, {0, 0, 0, 0x05, 1});
    install();
    ram_w16(ram::difficulty, 0);
    ram_w16(ram::stage_id, 12);
    SlotBuilder(DRIFT).type(DRIFT_TYPE);
    SlotBuilder(SWAY).type(SWAY_TYPE);
    SlotBuilder(OUT).type(OUT_TYPE).pos(CX + 100, CY - 40);
    SlotBuilder(IN).type(IN_TYPE).pos(CX - 300, CY + 90);
  }
};

TEST_F(ClosingScreensRunTest, DriftEndsTheStageWhileTheBackdropDrivesTheParticles) {
  DriftModel drift;
  SwayModel sway;
  ParticleModel out{int32_t(CX + 100) << 16, int32_t(CY - 40) << 16, 128, 16};
  ParticleModel in{int32_t(CX - 300) << 16, int32_t(CY + 90) << 16, 1023, -16};
  std::vector<int> stage_end_frames;
  for (int f = 1; f <= FRAMES; ++f) {
    SCOPED_TRACE(f);
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
    drift.frame(f);
    sway.frame(f);
    for (ParticleModel* p : {&out, &in})
      if (!p->gone) p->frame(sway);

    ASSERT_EQ(slot_get(DRIFT, obj::state), static_cast<uint32_t>(drift.state));
    ASSERT_EQ(slot_get(DRIFT, obj::x), static_cast<uint32_t>(drift.x));
    ASSERT_EQ(slot_get(DRIFT, obj::y), static_cast<uint32_t>(drift.y));
    ASSERT_EQ(slot_get_signed(DRIFT, obj::x_vel), drift.vx);
    if (ram16(ram::stage_end_status) == 1 && stage_end_frames.empty()) stage_end_frames.push_back(f);

    ASSERT_EQ(slot_get_signed(SWAY, obj::x), sway.x);
    ASSERT_EQ(slot_get_signed(SWAY, obj::y), sway.y);
    ASSERT_EQ(static_cast<int32_t>(ram32(ram::effect_offset)), sway.drift_x());
    ASSERT_EQ(static_cast<int32_t>(ram32(ram::effect_offset + 4)), sway.drift_y());
    const int bx = static_cast<int16_t>(sway.x >> 16) >> 5;
    ASSERT_EQ(sx16(ram16(ram::plane_b_x)), bx);
    ASSERT_EQ(slot_x(COMPANION), 224 + bx);

    for (auto [slot, p] : {std::pair{OUT, &out}, std::pair{IN, &in}}) {
      ASSERT_EQ(slot_get(slot, obj::type) == 0, p->gone) << slot;
      if (p->gone) continue;
      ASSERT_EQ(slot_x(slot), p->drawn_x) << slot;
      ASSERT_EQ(slot_y(slot), p->drawn_y) << slot;
    }
    if (f == 55) {
      EXPECT_FALSE(out.gone);
      EXPECT_FALSE(in.gone);
    }
    if (f == 56) {
      EXPECT_TRUE(out.gone);
      EXPECT_TRUE(in.gone);
    }
  }
  // The frames worked out in the handlers' rules: y reaches 80 in frame 321
  // (0.25 a frame from frame 2), the eleventh count is frame 331, and y 94 at
  // 1/32 a frame from 82.5 takes 368 more frames.
  EXPECT_EQ(drift.slowed, 321);
  EXPECT_EQ(drift.crawled, 331);
  EXPECT_EQ(drift.ended, 699);
  EXPECT_EQ(stage_end_frames, (std::vector<int>{699}));
  EXPECT_EQ(ram16(ram::stage_id), 53u);  // difficulty 0
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x045B}));
  EXPECT_EQ(slot_get(STILL, obj::type), 1u);
  EXPECT_EQ(slot_get(STILL, obj::frame), 0x0308u);
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 9u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The segmented set piece's controller: the destroyed check and hit flash
// before the dispatch, the set-up, the camera pan that closes the arena, the
// pause, and the sink with its hand-over to the first pattern.
#include "segmented_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class SegmentedOpeningTest : public SegmentedTest {};

// hp negative leaves for the destroyed sequence before anything else, in
// every state (the set-up too); otherwise only a negative pending damage
// starts the flash.
TEST_F(SegmentedOpeningTest, DestroyedCheckAndFlashComeBeforeTheDispatch) {
  for (uint16_t state : {0, 2, 3, 4}) {
    SCOPED_TRACE(state);
    controller(state);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::hp, 0xFFFF).field(obj::damage, 0x8000);
    ram_w16(ram::flash_timer, 0);
    clear_calls();
    frame();
    const std::vector<uint32_t> seen = call_addresses();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], at::hud_award_points_for_object) << "the destroyed sequence runs first";
    EXPECT_EQ(calls_at(at::obj_hit_sound_once).size(), 0u);
    EXPECT_EQ(ram16(slot_at(CONTROLLER) + obj::state.offset), 8);
  }
  struct Row {
    uint16_t damage, flash;
  };
  for (const Row& r : {Row{0, 0}, Row{5, 0}, Row{0x7FFF, 0}, Row{0xFFFF, 3}, Row{0x8000, 3}}) {
    SCOPED_TRACE(r.damage);
    controller(3);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::damage, r.damage).field(obj::timer, 10);
    ram_w16(ram::flash_timer, 0);
    clear_calls();
    frame();
    EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::obj_hit_sound_once});
    EXPECT_EQ(ram16(ram::flash_timer), r.flash);
    EXPECT_EQ(ram16(slot_at(CONTROLLER) + obj::timer.offset), 9) << "count-down ran";
  }
}

// The starting object frees its own slot and builds the controller in
// $FFC400; the ring is filled with the start point, bytes 9-15 untouched.
TEST_F(SegmentedOpeningTest, SetUpBuildsControllerAndRingFromTheStartPoint) {
  constexpr int STARTER = 12;
  SlotBuilder(STARTER).type(200).state(0).x(77);
  for (uint32_t a = RING; a < RING + 0x704; a += 4) ram_w32(a, 0xA5A5A5A5);
  SlotBuilder(TAIL).x_fx(0x12345678).y_fx(0x0ABCDEF0);
  ram_w32(part(0) + 82, 0x11111111);
  ram_w32(part(0) + segmented_head::sink_speed.offset, 0x22222222);
  const HandlerRun r = run_handler(at::actor_segmented_setpiece, STARTER);
  EXPECT_TRUE(r.freed);

  const uint32_t x0 = 0x14000000 + START_DX, y0 = fx(CAM_Y) + START_DY;
  EXPECT_EQ(call_addresses(),
            (std::vector<uint32_t>{at::obj_hit_sound_once, at::plane_anim_a_stop, at::raster_off,
                                   at::actor_delete_group_d500, at::obj_delete, PREPARE_PARTS, PREPARE_PARTS,
                                   at::snd_request}));
  const std::vector<StubCall> prep = calls_at(PREPARE_PARTS);
  ASSERT_EQ(prep.size(), 2u);
  struct Prep {
    uint32_t a2, d7, a3;
    uint8_t d3;
  };
  const Prep want[2] = {{0xFF000000u | ram::thrower_slot, 12, 0x0339E6, 0}, {0xFF000000u | ram::effect_pool, 11, 0x0339EE, 0xFF}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prep[i].cpu.a[2], want[i].a2);
    EXPECT_EQ(prep[i].cpu.d[7], want[i].d7);
    EXPECT_EQ(prep[i].cpu.a[3], want[i].a3);
    EXPECT_EQ(prep[i].cpu.d[3] & 0xFF, want[i].d3);
    EXPECT_EQ(prep[i].cpu.d[5], x0);
    EXPECT_EQ(prep[i].cpu.d[6], y0);
  }

  const uint32_t c = slot_at(CONTROLLER);
  EXPECT_EQ(ram16(c + obj::type.offset), 91);
  EXPECT_EQ(ram16(c + obj::state.offset), 1);
  EXPECT_EQ(ram16(c + obj::substate.offset), 0);
  EXPECT_EQ(ram32(c + segmented::target_x.offset), x0);
  EXPECT_EQ(ram32(c + segmented::target_y.offset), y0);
  EXPECT_EQ(ram32(c + segmented::ring_ptr.offset), 0xFFFF4000u);
  EXPECT_EQ(ram8(c + obj::flags.offset) & 0xC0, 0xC0);
  EXPECT_EQ(ram16(c + obj::hit_flash.offset), 0);
  EXPECT_EQ(ram8(c + obj::hidden.offset), 1);
  EXPECT_EQ(ram16(c + obj::hp.offset), 160);
  EXPECT_EQ(ram32(c + obj::x.offset), 0x12345678u);
  EXPECT_EQ(ram32(c + obj::y.offset), 0x0ABCDEF0u);
  EXPECT_EQ(ram32(c + segmented::drift_x.offset), 0u);
  EXPECT_EQ(ram32(c + segmented::drift_y.offset), 0x6000u);
  EXPECT_EQ(ram32(part(0) + 82), 0u);
  EXPECT_EQ(ram32(part(0) + segmented_head::sink_speed.offset), 0u);
  for (int i : {0, 1, 57, 111}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ram32(entry(i)), x0);
    EXPECT_EQ(ram32(entry(i) + 4), y0);
    EXPECT_EQ(ram8(entry(i) + 8), 0);
    EXPECT_EQ(ram8(entry(i) + 9), 0xA5);
    EXPECT_EQ(ram32(entry(i) + 12), 0xA5A5A5A5u);
  }
  EXPECT_EQ(ram32(RING + 0x700), 0xA5A5A5A5u) << "nothing past the ring";
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x06E0});
}

// The pan: the arena's bounds follow the camera every frame until both pan
// phases read exactly 2, on that frame too; then the camera is free, the
// pause of 33 frames runs and ends with its sound.
TEST_F(SegmentedOpeningTest, PanClosesTheArenaThenThePauseRuns) {
  controller(1);
  ram_w16(ram::camera_mode, 0);
  ram_w32(ram::pan_target_y, 0);
  frame();
  EXPECT_EQ(ram16(ram::camera_mode), 3);
  EXPECT_EQ(ram32(ram::pan_speed_x), 0x8000u);
  EXPECT_EQ(ram32(ram::pan_speed_y), 0x8000u);
  EXPECT_EQ(ram32(ram::pan_target_x), 0x14000000u);
  EXPECT_EQ(ram32(ram::pan_target_y), fx(CAM_Y));
  EXPECT_EQ(ram16(slot_at(CONTROLLER) + obj::state.offset), 2) << "straight into the arena closing";
  EXPECT_EQ(ram16(ram::player_limits), CAM_X);

  struct Row {
    int32_t cam_x;
    uint16_t phase_x, phase_y;
    uint16_t state_after, camera_mode;
  };
  const Row rows[] = {
      {4810, 1, 1, 2, 3}, {4820, 2, 1, 2, 3}, {4830, 1, 2, 2, 3}, {4840, 3, 2, 2, 3}, {4850, 2, 2, 3, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cam_x);
    ram_w32(ram::camera_x, fx(r.cam_x) | 0x8000);
    ram_w16(ram::pan_state_x, r.phase_x);
    ram_w16(ram::pan_state_y, r.phase_y);
    services().sounds.clear();
    frame();
    EXPECT_EQ(ram16(ram::player_limits), r.cam_x);
    EXPECT_EQ(ram16(ram::player_limits + 2), r.cam_x + 320);
    EXPECT_EQ(ram16(ram::camera_limits), r.cam_x);
    EXPECT_EQ(ram16(slot_at(CONTROLLER) + obj::state.offset), r.state_after);
    EXPECT_EQ(ram16(ram::camera_mode), r.camera_mode);
    EXPECT_EQ(services().sounds, r.state_after == 3 ? std::vector<uint16_t>{0x06FF} : std::vector<uint16_t>{});
  }
  EXPECT_EQ(ram16(slot_at(CONTROLLER) + obj::timer.offset), 32);

  // The pause: bounds no longer rewritten, state 4 on the 33rd frame.
  ram_w32(ram::camera_x, fx(5000));
  services().sounds.clear();
  frame(32);
  EXPECT_EQ(ram16(slot_at(CONTROLLER) + obj::state.offset), 3);
  EXPECT_TRUE(services().sounds.empty());
  frame();
  EXPECT_EQ(ram16(slot_at(CONTROLLER) + obj::state.offset), 4);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x06A5});
  EXPECT_EQ(ram16(ram::player_limits), 4850);
}

// The sink: sink speed grows by $600 a frame and carries target_y along; a
// head at or above camera_y + 240 keeps sinking, one pixel lower ends it and
// places head and target for the first pattern.
TEST_F(SegmentedOpeningTest, SinkEndsOnePixelBelowTheScreenEdge) {
  struct Row {
    int32_t head_y;
    bool ends;
  };
  for (const Row& r : {Row{CAM_Y + 100, false}, Row{CAM_Y + 240, false}, Row{CAM_Y + 241, true}}) {
    SCOPED_TRACE(r.head_y);
    controller(4);
    // The head moves by its own velocity in the body update, after the
    // compare.
    SlotBuilder(HEAD).x_fx(fx(900) | 0x4444).y_fx(fx(r.head_y) | 0x1234).vel(0x10000, 0);
    ram_w8(part(0) + segmented_part::layer_flag.offset, 0xFF);
    ram_w32(part(0) + segmented_head::sink_speed.offset, 0x1000);
    clear_calls();
    frame();
    const uint32_t c = slot_at(CONTROLLER);
    EXPECT_EQ(ram32(part(0) + segmented_head::sink_speed.offset), 0x1600u);
    const std::vector<StubCall> steer = calls_at(HEAD_STEER);
    ASSERT_EQ(steer.size(), 1u);
    EXPECT_EQ(steer[0].cpu.d[0], 0x6A000u);
    EXPECT_EQ(steer[0].cpu.d[1], 2u);
    EXPECT_EQ(steer[0].cpu.d[2], 2u);
    EXPECT_EQ(calls_at(PLACE_PARTS).size(), 1u) << "the body update ran";
    EXPECT_EQ(ram8(part(0) + segmented_part::layer_flag.offset), 0);
    EXPECT_EQ(ram16(c + obj::state.offset), r.ends ? 5 : 4);
    if (r.ends) {
      EXPECT_EQ(ram32(c + segmented::target_x.offset), fx(CAM_X + 160));
      EXPECT_EQ(ram32(c + segmented::target_y.offset), fx(CAM_Y + 112));
      EXPECT_EQ(ram32(part(0) + obj::x.offset), fx(CAM_X + 160)) << "velocity cleared before the move";
      EXPECT_EQ(ram32(part(0) + obj::x_vel.offset), 0u);
    } else {
      EXPECT_EQ(ram32(c + segmented::target_y.offset), fx(500) + 0x1600);
      EXPECT_EQ(ram32(part(0) + obj::x.offset), fx(901) | 0x4444);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

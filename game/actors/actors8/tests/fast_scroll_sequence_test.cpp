// The fast-scroll sequence: its set-up, the props and the scroll, the
// timers that count to exactly 0 or past it, the raster line table, the
// flashing prop and the countdown with the camera bob.
#include "sequence_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
constexpr int CONTROLLER = 2, FLASH = 3, TALL = 4, LOW = 5;

class FastScrollTest : public ControllerTest<CONTROLLER, 266> {};

TEST_F(FastScrollTest, SetUpAndPlacingTheProps) {
  SlotBuilder(CONTROLLER).type(7).state(3).hp(9);
  const uint32_t cleared[] = {ram::camera_x, ram::camera_y, ram::camera_x_step, ram::camera_y_step,
                              ram::plane_b_x, ram::plane_b_y, ram::plane_b_x_step, ram::plane_b_y_step};
  for (uint32_t a : cleared) ram_w32(a, 0x11112222);
  ram_w16(ram::scroll_mode, 4);
  cpu().a[0] = 0x00123456;
  call(at::seq266_setup);
  EXPECT_EQ(call_addresses().front(), at::gfx_fill_plane_a_top);
  EXPECT_EQ(call_addresses()[1], at::gfx_fill_plane_a_bottom);
  EXPECT_EQ(decodes, (std::vector<DecodeCall>{{at::decomp_to_vram, 0xC000, rom::SEQ266_PLANE_ART, ram::work_buffer},
                                              {at::decomp_to_vram, 0x4800, rom::SEQ266_SPRITE_ART, ram::work_buffer}}));
  EXPECT_EQ(cpu().a[0], CLOBBER) << "saved around the first decoder only";
  for (uint32_t a : cleared) EXPECT_EQ(ram32(a), 0u) << std::hex << a;
  EXPECT_EQ(ram16(ram::player_state), 18u);
  EXPECT_EQ(ram16(ram::scroll_mode), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::type), 266u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::hp), 0u);

  clear_log();
  SlotBuilder(TALL).type(1).hp(5);
  run_controller(at::seq266_dispatch, 0, 0);
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', 0xC00004, 0x9200}}));
  EXPECT_EQ(ram16(ram::camera_y), 128u);
  EXPECT_EQ(ram16(ram::camera_x), 0xFC80u);
  struct Prop {
    int slot;
    uint16_t x, y, frame;
  } props[] = {{TALL, 160, 256, 805}, {LOW, 256, 224, 776}};
  for (const Prop& p : props) {
    EXPECT_EQ(slot_get(p.slot, obj::type), 213u);
    EXPECT_EQ(slot_get(p.slot, obj::x), uint32_t{p.x} << 16);
    EXPECT_EQ(slot_get(p.slot, obj::y), uint32_t{p.y} << 16);
    EXPECT_EQ(slot_get(p.slot, obj::frame), p.frame);
    EXPECT_EQ(slot_get(p.slot, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(p.slot, obj::hp), 0u);
  }
  EXPECT_EQ(ram16(ram::scroll_mode), 21u);
  EXPECT_EQ(ram16(ram::player_state), 30u);
  EXPECT_EQ(state(), 1u);
  EXPECT_EQ(timer(), 60);
}

// The props part on every eighth frame while the tall one is below 224; the
// camera and the low prop's drift never stop; the wait counts to exactly 0.
TEST_F(FastScrollTest, ScrollAndWait) {
  struct Case {
    uint16_t counter;
    int16_t tall_y, timer;
    int16_t tall_after, low_after;
    uint16_t next;
    int16_t timer_after;
  } cases[] = {
      {8, 225, 5, 224, 201, 1, 4},   {16, 224, 5, 224, 200, 1, 4}, {9, 300, 5, 300, 200, 1, 4},
      {0, 1000, 1, 999, 201, 2, 0},  {7, 100, 0, 100, 200, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.counter << " " << c.tall_y << " " << c.timer);
    SlotBuilder(TALL).type(213).y(c.tall_y);
    SlotBuilder(LOW).type(213).x_fx(0x01000000).y(200);
    ram_w16(ram::camera_x, 100);
    frame(c.counter);
    run_controller(at::seq266_state_scroll, 1, c.timer);
    EXPECT_EQ(slot_y(TALL), c.tall_after);
    EXPECT_EQ(slot_y(LOW), c.low_after);
    EXPECT_EQ(slot_get(LOW, obj::x), 0x00FE8000u);
    EXPECT_EQ(ram16(ram::camera_x), 140u);
    EXPECT_EQ(state(), c.next);
    EXPECT_EQ(timer(), c.timer_after);
  }
}

TEST_F(FastScrollTest, PropAnimationsAndSounds) {
  struct Case {
    uint32_t entry;
    uint32_t script;
    int16_t timer;
    S sounds;
  } cases[] = {
      {at::seq266_state_anim_a, rom::SEQ266_PROP_ANIM_A, 43, {}},
      {at::seq266_state_anim_b, rom::SEQ266_PROP_ANIM_B, 7, {0x0483}},
      {at::seq266_state_anim_c, rom::SEQ266_PROP_ANIM_C, 304, {0x06B9}},
  };
  for (const Case& c : cases) {
    services().sounds.clear();
    SlotBuilder(TALL).type(213).field(obj::anim_timer, 3).field(obj::anim_delay, 4).anim_script(0x1234);
    run_controller(c.entry, 1, 7);
    EXPECT_EQ(slot_get(TALL, obj::anim_script), c.script);
    EXPECT_EQ(ram32(slot::address(TALL) + obj::anim_timer), 0u);
    EXPECT_EQ(timer(), c.timer);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(services().sounds, c.sounds);
  }
}

// The hold between the third animation's wait and the raster: 48 frames of
// timer for the wait after it, reached through the dispatch's table.
TEST_F(FastScrollTest, HoldSetsTheNextWaitThroughTheStateTable) {
  services().sounds.clear();
  run_controller(at::seq266_dispatch, 7, 3);
  EXPECT_EQ(state(), 8u);
  EXPECT_EQ(timer(), 48);
  EXPECT_TRUE(services().sounds.empty());
}

// Even frames: 33 zeros then 257 lines of 128; odd frames: the ramp from
// -(step x 32) up by step, held at 256; the step falls on every fourth frame
// down to 0.
TEST_F(FastScrollTest, RasterLineTable) {
  struct Case {
    uint16_t counter, step, step_after;
  } cases[] = {{1, 8, 8}, {4, 8, 7}, {2, 3, 3}, {5, 3, 3}, {8, 0, 0}, {9, 0, 0}, {3, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.counter << " step " << c.step);
    for (uint32_t a = ram::raster_line_table; a < ram::raster_line_table + 600; a += 2) ram_w16(a, 0x5555);
    SlotBuilder(CONTROLLER).type(266).field(seq266::ramp_step, c.step);
    frame(c.counter);
    call_on(at::seq266_raster_fill, CONTROLLER);
    std::vector<uint16_t> want(33, 0);
    int16_t v = static_cast<int16_t>(-32 * c.step);
    for (int line = 0; line < 257; ++line) {
      if (c.counter & 1) {
        want.push_back(static_cast<uint16_t>(v));
        if (v < 256) v = static_cast<int16_t>(v + c.step);
      } else {
        want.push_back(128);
      }
    }
    want.push_back(0x5555);
    std::vector<uint16_t> got;
    for (uint32_t i = 0; i < want.size(); ++i) got.push_back(ram16(ram::raster_line_table + 2 * i));
    EXPECT_EQ(got, want);
    EXPECT_EQ(slot_get(CONTROLLER, seq266::ramp_step), c.step_after);
  }
}

TEST_F(FastScrollTest, RasterStartAndRun) {
  run_controller(at::seq266_state_raster_start, 1, 0);
  EXPECT_EQ(services().sounds, S{0x0091});
  EXPECT_EQ(ram16(ram::raster_swap_armed), 1u);
  EXPECT_EQ(ram16(ram::raster_mode), 8u);
  EXPECT_EQ(slot_get(CONTROLLER, seq266::ramp_step), 8u);
  EXPECT_EQ(timer(), 64);
  int frames = 0;
  do {
    ram_w16(ram::camera_y, 9);
    frame(static_cast<uint16_t>(frames));
    call(at::seq266_state_raster_run);
    ++frames;
    EXPECT_EQ(ram16(ram::camera_y), 0u);
  } while (state() == 2 && frames < 100);
  EXPECT_EQ(frames, 64);
  EXPECT_EQ(timer(), 48);
  EXPECT_EQ(ram16(ram::raster_swap_armed), 0u);
  EXPECT_EQ(ram16(ram::raster_mode), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, seq266::ramp_step), 0u) << "flat after 32 steps";
}

// The prop shows from the flash state until the timer passes 32: 16 frames.
TEST_F(FastScrollTest, FlashPropShowsFor16Frames) {
  SlotBuilder(FLASH).type(9).hp(4);
  run_controller(at::seq266_state_flash_prop, 1, 0);
  EXPECT_EQ(slot_get(FLASH, obj::type), 213u);
  EXPECT_EQ(slot_x(FLASH), 95);
  EXPECT_EQ(slot_y(FLASH), 128);
  EXPECT_EQ(slot_get(FLASH, obj::anim_script), rom::SEQ266_FLASH_PROP_ANIM);
  EXPECT_EQ(slot_get(FLASH, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(FLASH, obj::hp), 0u);
  EXPECT_EQ(timer(), 48);
  int shown = 0, frames = 0;
  do {
    call(at::seq266_state_remove_prop);
    ++frames;
    shown += slot_get(FLASH, obj::type) == 213;
  } while (state() == 2 && frames < 100);
  EXPECT_EQ(shown, 16) << "cleared in its 17th frame of the state";
  EXPECT_EQ(frames, 48);
}

// The end comes on the 129th frame; the bob runs in every frame of the
// countdown and after it, with its sound when the phase's low byte is 0.
TEST_F(FastScrollTest, CountdownEndsTheStageWhileTheCameraBobs) {
  services().wave = [](uint8_t i) { return static_cast<uint8_t>(i == 0 ? 0x7F : i == 4 ? 0x80 : i); };
  run_controller(at::seq266_state_final_wait, 13, 0);
  EXPECT_EQ(timer(), 128);
  std::vector<int16_t> camera;
  int end_frame = -1;
  for (int f = 1; f <= 130; ++f) {
    call(at::seq266_dispatch);
    if (end_frame < 0 && ram16(ram::stage_end_status)) end_frame = f;
    camera.push_back(static_cast<int16_t>(ram16(ram::camera_y)));
  }
  EXPECT_EQ(end_frame, 129);
  EXPECT_EQ(state(), 15u);
  EXPECT_EQ(camera[0], 7) << "0x7F >> 4";
  EXPECT_EQ(camera[1], -8) << "0x80 sign-extended, >> 4";
  EXPECT_EQ(camera[2], 0);
  EXPECT_EQ(slot_get(CONTROLLER, seq266::bob_phase), 4u * 130);
  // Sounds: the bob's on frames 1, 65 and 129 (phase 0, 256, 512), the end on 129.
  EXPECT_EQ(services().sounds, (S{0x0292, 0x0292, 0x06E0, 0x0292}));
}

}  // namespace VXM_TEST_FILE
}  // namespace

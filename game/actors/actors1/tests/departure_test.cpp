// The departure cutscene: the controller's nine states frame by frame with
// the carrier it drives, the carrier's flash and shake, and the overlay.
#include "journeys_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int CONTROLLER = 10, CARRIER = 5, OVERLAY = 4;

class DepartureTest : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    image().lng(rom::object_type_table + 4 * 253, at::actor_departure_carrier)
        .lng(rom::object_type_table + 4 * 254, at::actor_still_sprite_311)
        .lng(rom::object_type_table + 4 * 120, at::actor_departure_cutscene);
    stub(at::stage_sequence_restart);
    use();
    SlotBuilder(slot::PLAYER).pos(104, 150).vel(0x10000, 0x10000).hp(16).state(3)
        .field(obj::anim_timer, 4).field(obj::anim_delay, 2);
    SlotBuilder(CONTROLLER).type(120).pos(0, 0);
  }
  // One frame of the object pass over the controller, carrier and overlay
  // (slots in the manager's order), the frame counter stepped after it.
  void frame() {
    for (int n : {OVERLAY, CARRIER, CONTROLLER})
      if (slot_get(n, obj::type) != 0) run_type(n);
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
  }
};

TEST_F(DepartureTest, TheControllersStatesAndWhenTheyBegin) {
  ram_w32(ram::camera_x_step, 0x8000);
  ram_w32(ram::shake_a_amplitude, 0x0000ABCD);
  // The frame in which each state first runs (state 0 in frame 1).
  std::vector<int> began(9, 0);
  std::vector<int> carrier_began(5, 0);
  int frame_no = 0;
  while (frame_no < 600 && calls_to(at::stage_sequence_restart) == 0) {
    ++frame_no;
    uint16_t state = static_cast<uint16_t>(slot_get(CONTROLLER, obj::state));
    if (state < 9 && began[state] == 0) began[state] = frame_no;
    if (slot_get(CARRIER, obj::type) == 253) {
      uint16_t cs = static_cast<uint16_t>(slot_get(CARRIER, obj::state));
      if (cs < 5 && carrier_began[cs] == 0) carrier_began[cs] = frame_no;
    }
    if (state == 8 && frame_no == began[8] + 3) end_fade();
    frame();
    if (frame_no == 1) {
      EXPECT_EQ(ram16(ram::player_state), 30u);
      EXPECT_EQ(slot_get(slot::PLAYER, obj::anim_script), rom::PLAYER_STATE18_ANIMATION);
      EXPECT_EQ(slot_get(slot::PLAYER, obj::anim_timer), 0u);
      EXPECT_EQ(slot_get(slot::PLAYER, obj::anim_delay), 0u);
      EXPECT_EQ(ram32(ram::player_x_vel), 0u);
      EXPECT_EQ(ram32(ram::player_y_vel), 0u);
      EXPECT_EQ(slot_get(slot::PLAYER, obj::x_min), 0xF000u);
      EXPECT_EQ(slot_get(slot::PLAYER, obj::x_max), 0x7FFFu);
    }
  }
  // 1 frame set-up, 65 waiting, 61 walking (104 down to -256 stays, -262
  // ends), 1 placing, 96 bringing the carrier from 992 to 224, 41 running
  // back (-262 + 12 n >= 224), 49 waiting, 1 fading out, then the fade.
  EXPECT_EQ(began, (std::vector<int>{1, 2, 67, 128, 129, 225, 266, 315, 316}));
  EXPECT_EQ(carrier_began, (std::vector<int>{129, 130, 266, 267, 316}))
      << "the carrier is placed in frame 128 and runs from the next; the controller moves it on in frame 265; 48 shaking frames and the one that ends them";
  EXPECT_EQ(frame_no, 319) << "three frames of fade, then the restart";
  EXPECT_EQ(ram16(ram::stage_id), 16u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06E3, 0x0470}));
  EXPECT_EQ(slot_get(slot::PLAYER, obj::type), 0u) << "the player slot is cleared";
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 4u);
  EXPECT_EQ(slot_get(CARRIER, obj::x), 224u << 16);
  EXPECT_EQ(slot_get(CARRIER, obj::y), 128u << 16);
  EXPECT_EQ(slot_get(CARRIER, obj::frame), 310u);
  EXPECT_EQ(slot_get(CARRIER, obj::priority), 1u);
  EXPECT_EQ(slot_get(OVERLAY, obj::type), 254u);
  EXPECT_EQ(slot_get(OVERLAY, obj::frame), 311u);
  EXPECT_EQ(slot_y(OVERLAY), 128);
  EXPECT_EQ(slot_x(OVERLAY), 224);
  EXPECT_EQ(ram16(ram::flash_timer), 7u);
  EXPECT_EQ(ram32(ram::shake_a_amplitude), 0x0008ABCDu) << "only the whole-pixel word";
  for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), 0u);
  EXPECT_EQ(scripts, (std::vector<uint32_t>{rom::PALETTE_FADE_SCRIPT}));
  // The shards: frames 2 mod 4 of the 48 active frames, beside the carrier.
  int shards = 0;
  for (int n = 33; n <= 47; ++n)
    if (slot_get(n, obj::type) == 54) {
      ++shards;
      EXPECT_EQ(slot_x(n), 256);
      EXPECT_EQ(slot_y(n), 128);
    }
  EXPECT_EQ(shards, 12);
  // The restart runs on every frame the record stays idle.
  frame();
  frame();
  EXPECT_EQ(calls_to(at::stage_sequence_restart), 3);
}

TEST_F(DepartureTest, SignedPixelTestsOfTheMoves) {
  // Walking off: stays at -256, leaves below it; only pixel words move.
  struct Walk {
    int16_t x;
    uint16_t state;
  } walks[] = {{-250, 2}, {-249, 2}, {-251, 3}, {0x7FFF, 2}};
  for (const Walk& w : walks) {
    SlotBuilder(CONTROLLER).type(120).state(2);
    SlotBuilder(slot::PLAYER).x_fx((static_cast<uint32_t>(static_cast<uint16_t>(w.x)) << 16) | 0x1234);
    run_type(CONTROLLER);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), w.state) << w.x;
    EXPECT_EQ(ram16(ram::player_x + 2), 0x1234u);
  }
  // The carrier stops on 224 even when a step passes it.
  for (int16_t x : {233, 232, 229}) {
    SlotBuilder(CONTROLLER).type(120).state(4);
    SlotBuilder(CARRIER).type(253).state(1).x(x);
    run_type(CONTROLLER);
    EXPECT_EQ(slot_x(CARRIER), x - 8 > 224 ? x - 8 : 224) << x;
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), x - 8 > 224 ? 4u : 5u) << x;
  }
  // Running back ends on the frame the player reaches or passes the carrier.
  struct Run {
    int16_t x;
    bool removed;
  } runs[] = {{211, false}, {212, true}, {220, true}, {-300, false}};
  for (const Run& r : runs) {
    SlotBuilder(CONTROLLER).type(120).state(5);
    SlotBuilder(CARRIER).type(253).state(1).x(224);
    SlotBuilder(slot::PLAYER).type(1).x(r.x);
    run_type(CONTROLLER);
    EXPECT_EQ(slot_get(slot::PLAYER, obj::type), r.removed ? 0u : 1u) << r.x;
    EXPECT_EQ(slot_get(CARRIER, obj::state), r.removed ? 2u : 1u) << r.x;
  }
}

TEST_F(DepartureTest, ShardsNeedAFreeSlotAmongFifteen) {
  SlotBuilder(CARRIER).type(253).state(3).timer(10).pos(224, 128);
  services().free_slots = {NO_SLOT, 40};
  for (uint16_t fc : {2, 6}) {
    ram_w16(ram::frame_counter, fc);
    run_type(CARRIER);
  }
  EXPECT_EQ(slot_get(40, obj::type), 54u);
  EXPECT_EQ(slot_x(40), 256);
  const std::deque<StubCall>& all = calls();
  int searches = 0;
  for (const StubCall& c : all)
    if (c.address == at::obj_find_free_slot_down) {
      ++searches;
      EXPECT_EQ(c.cpu.a[2], 0xFF000000u | slot::address(slot::EFFECTS_LAST));
      EXPECT_EQ(c.cpu.d[0] & 0xFFFF, 14u);
    }
  EXPECT_EQ(searches, 2);
}

TEST_F(DepartureTest, StillSpriteSetsItsFrameOnce) {
  SlotBuilder(OVERLAY).type(254).frame(5);
  run_type(OVERLAY);
  EXPECT_EQ(slot_get(OVERLAY, obj::frame), 311u);
  EXPECT_EQ(slot_get(OVERLAY, obj::priority), 1u);
  EXPECT_EQ(slot_get(OVERLAY, obj::state), 1u);
  slot_put(OVERLAY, obj::frame, 9);
  run_type(OVERLAY, 3);
  EXPECT_EQ(slot_get(OVERLAY, obj::frame), 9u);
  EXPECT_EQ(slot_get(OVERLAY, obj::state), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

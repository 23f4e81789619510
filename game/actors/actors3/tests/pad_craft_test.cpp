// The craft that carries the player: the ride's set-up, the pad steering
// with the player's own motion routines, the knock-down fall, the blink, the
// other riding branch and the end on the player's death.
#include <cstring>
#include <vector>

#include "game/testing/game_kit.h"

// The craft routine and the player motion routines it calls, each bound to its address in SetUp.
void actor_pad_craft();
void act_exitseq_clamp_box();
void player_decay_velocity();
void player_decay_x_vel();
void player_decay_y_vel();
void player_accel_x_from_pad_fast();
void player_accel_y_from_pad_fast();
void player_accel_x_from_pad();
void player_accel_y_from_pad();

namespace {
namespace VXM_TEST_FILE {

constexpr int CRAFT = 7;
// Bit masks for ram::pad_held.
constexpr uint8_t UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8;
// The player's stand_flags byte; the tests write 0x02 there to mark the player as knocked down.
constexpr uint32_t KNOCKED = player_field(obj::stand_flags);

class PadCraftTest : public GameTest {
 protected:
  // All of m68k RAM is zeroed after install(), so each test starts from zeroed RAM and writes only
  // what it needs.
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::actor_pad_craft, actor_pad_craft},
              {at::act_exitseq_clamp_box, act_exitseq_clamp_box},
              {at::player_decay_velocity, player_decay_velocity},
              {at::player_decay_x_vel, player_decay_x_vel},
              {at::player_decay_y_vel, player_decay_y_vel},
              {at::player_accel_x_from_pad_fast, player_accel_x_from_pad_fast},
              {at::player_accel_y_from_pad_fast, player_accel_y_from_pad_fast},
              {at::player_accel_x_from_pad, player_accel_x_from_pad},
              {at::player_accel_y_from_pad, player_accel_y_from_pad}});
    stand_in_services(SVC_SLOT_CLEARS);
    // Hides the player and clobbers A1, so the set-up test can check that the craft reloads its
    // own slot address afterwards.
    stub(at::player_set_state_43, [] {
      ram_w8(ram::player_hidden, 0xFF);
      g_machine.cpu.a[1] = CLOBBER;
    });
    // The emit routine does nothing but still shows up in call_addresses().
    stub(at::act_exitseq_emit312_narrow);
    install();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  }
  void frame() {
    call_on(at::actor_pad_craft, CRAFT);
  }
};

// A player_hp of 0xFFFF ends the ride at once. It sets stage_id to 32, unhides the player and
// clears the craft through obj_clear_slot_a1 as the only call, leaving hp as it was.
TEST_F(PadCraftTest, DeadPlayerEndsTheRideBeforeAnySetUp) {
  ram_w16(ram::player_hp, 0xFFFF);
  ram_w8(ram::player_hidden, 0xFF);
  SlotBuilder(CRAFT).type(300);
  frame();
  EXPECT_EQ(ram16(ram::stage_id), 32u);
  EXPECT_EQ(ram8(ram::player_hidden), 0u);
  EXPECT_EQ(slot_get(CRAFT, obj::type), 0u);
  EXPECT_EQ(ram16(ram::player_hp), 0xFFFFu);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::obj_clear_slot_a1}));
}

// The set-up sets hp to 63 and calls player_set_state_43 with A1 = 0xFFFFC000. It then fills in
// the craft and places the player at (160, 152), all within one call.
TEST_F(PadCraftTest, SetUpHidesThePlayerAndRidesInTheSameCall) {
  ram_w16(ram::player_hp, 5);
  SlotBuilder(CRAFT).type(300).field(obj::hidden, 3).anim_script(0x111111).field(obj::anim_timer, 4);
  // The word at craft offset 96 must be cleared by the set-up.
  ram_w16(slot::address(CRAFT) + 96, 0x1234);
  frame();
  EXPECT_EQ(ram16(ram::player_hp), 63u);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].address, at::player_set_state_43);
  EXPECT_EQ(calls()[0].cpu.a[1], 0xFFFFC000u);
  EXPECT_EQ(slot_get(CRAFT, obj::state), 1u) << "A1 came back to the craft";
  EXPECT_EQ(slot_get(CRAFT, obj::events), 0u);
  EXPECT_EQ(slot_get(CRAFT, obj::flags), 1u);
  EXPECT_EQ(slot_get(CRAFT, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(CRAFT, obj::box_w), 8u);
  EXPECT_EQ(slot_get(CRAFT, obj::box_h), 32u);
  EXPECT_EQ(ram16(slot::address(CRAFT) + 96), 0u);
  EXPECT_EQ(slot_get(CRAFT, obj::anim_script), rom::DESCENT_CARRIER_RIDE_ANIM);
  EXPECT_EQ(slot_get(CRAFT, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(CRAFT, obj::hidden), 0u);
  EXPECT_EQ(ram8(ram::player_hidden), 0xFFu);
  EXPECT_EQ(static_cast<int16_t>(ram16(ram::player_x)), 160);
  EXPECT_EQ(static_cast<int16_t>(ram16(ram::player_y)), 152);
}

// With left and right both held, x_vel reaches 0.75 on the first frame and grows by 0.5 a frame up
// to 3.75. After that it cycles through 3.5, 4.0 and 3.75.
TEST_F(PadCraftTest, RightHeldSettlesBetweenThreeAndAHalfAndFour) {
  ram_w8(ram::pad_held, RIGHT | LEFT);
  SlotBuilder(CRAFT).type(300).state(1).pos(160, 160);
  std::vector<int32_t> seen;
  for (int f = 0; f < 12; ++f) {
    frame();
    seen.push_back(slot_get_signed(CRAFT, obj::x_vel));
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0xC000, 0x14000, 0x1C000, 0x24000, 0x2C000, 0x34000, 0x3C000, 0x38000,
                                        0x40000, 0x3C000, 0x38000, 0x40000}));
}

// When knocked down, x_vel is zeroed and y_vel ends at 7.75 (0x7C000) with no pad, with DOWN, or
// with UP and DOWN together. UP alone leaves it at 7.0 (0x70000).
TEST_F(PadCraftTest, KnockedDownFallsAtEightLessTheDecay) {
  struct Case {
    uint8_t pad;
    int32_t y_vel_after;
  } cases[] = {{0, 0x7C000}, {DOWN, 0x7C000}, {UP, 0x70000}, {UP | DOWN, 0x7C000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad);
    ram_w8(ram::pad_held, c.pad);
    ram_w8(KNOCKED, 0x02);
    SlotBuilder(CRAFT).type(300).state(1).pos(160, 160).vel(0x30000, -0x10000);
    frame();
    EXPECT_EQ(slot_get_signed(CRAFT, obj::x_vel), 0);
    EXPECT_EQ(slot_get_signed(CRAFT, obj::y_vel), c.y_vel_after);
  }
}

// While player_timer is negative, the craft's hidden byte toggles between 0xFF and 0 each frame;
// once the timer is 0 it stays 0.
TEST_F(PadCraftTest, BlinksWhileThePlayersTimerIsNegative) {
  SlotBuilder(CRAFT).type(300).state(1).pos(160, 160);
  ram_w16(ram::player_timer, 0xFFF0);
  std::vector<uint32_t> hidden;
  for (int f = 0; f < 3; ++f) {
    frame();
    hidden.push_back(slot_get(CRAFT, obj::hidden));
  }
  ram_w16(ram::player_timer, 0);
  frame();
  hidden.push_back(slot_get(CRAFT, obj::hidden));
  EXPECT_EQ(hidden, (std::vector<uint32_t>{0xFF, 0x00, 0xFF, 0x00}));
}

// In state 2, one frame with RIGHT gives x_vel 0.5, writes 0xFF00 to player_timer and clears
// hidden. The emit routine is the only call, and the state stays 2.
TEST_F(PadCraftTest, OtherBranchStepsByAHalfAndForcesThePlayersTimer) {
  ram_w8(ram::pad_held, RIGHT);
  SlotBuilder(CRAFT).type(300).state(2).pos(160, 160).field(obj::hidden, 0xFF);
  frame();
  EXPECT_EQ(slot_get_signed(CRAFT, obj::x_vel), 0x8000);
  EXPECT_EQ(ram16(ram::player_timer), 0xFF00u);
  EXPECT_EQ(slot_get(CRAFT, obj::hidden), 0u);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::act_exitseq_emit312_narrow}));
  EXPECT_EQ(slot_get(CRAFT, obj::state), 2u);
}

// From the cases: x 300 ends at 288, and x 20 ends at 32 when moving left but stays 20 when moving
// right. y 250 ends at 224 and y 60 ends at 80.
TEST_F(PadCraftTest, PlayBoxHoldsTheCraftAndThePlayerRidesEightAbove) {
  struct Case {
    int x, y;
    int32_t x_vel, y_vel;
    int x_after, y_after;
  } cases[] = {
      {300, 100, 0x10000, 0x10000, 288, 100},
      {20, 250, -0x10000, 0x10000, 32, 224},
      {20, 60, 0x10000, -0x10000, 20, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ram_w32(ram::player_x, 0x00001111);
    ram_w32(ram::player_y, 0x00002222);
    SlotBuilder(CRAFT).type(300).state(1).pos(c.x, c.y).vel(c.x_vel, c.y_vel);
    // Gives the craft's x a 0x8000 fraction while keeping the rest of the slot as built.
    SlotBuilder(CRAFT, SlotBuilder::keep).field(obj::x, (static_cast<uint32_t>(c.x) << 16) | 0x8000);
    frame();
    EXPECT_EQ(slot_x(CRAFT), c.x_after);
    EXPECT_EQ(slot_y(CRAFT), c.y_after);
    // Only the high (pixel) words of the player's position are written: x takes the craft's x and
    // y is 8 pixels above it, while the low words 0x1111 and 0x2222 survive.
    EXPECT_EQ(ram32(ram::player_x), (static_cast<uint32_t>(c.x_after) << 16) | 0x1111) << "pixel words only";
    EXPECT_EQ(ram32(ram::player_y), (static_cast<uint32_t>(c.y_after - 8) << 16) | 0x2222);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

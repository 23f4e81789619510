// The flyer encounter's controller: its lead-in timers and the double
// countdown, the trail flyer it creates, the watch that feeds the sides by
// the trail flyer's state, the final wait, and the three hook sites.
#include "encounter_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int CONTROLLER = 5;

class FlyerEncounterTest : public EncounterTest {
 protected:
  void SetUp() override {
    EncounterTest::SetUp();
    install();
    ram_w16(ram::random_value, 0x1234);
  }
  SlotBuilder controller(uint16_t state, uint16_t timer_1 = 0, uint16_t timer_2 = 0) {
    SlotBuilder c(CONTROLLER);
    c.type(230).state(state).field(encounter::spawn_timer_1, timer_1).field(encounter::spawn_timer_2, timer_2);
    return c;
  }
  void frame() { call_on(at::setpiece_flyer_encounter, CONTROLLER); }
  uint16_t state() const { return static_cast<uint16_t>(slot_get(CONTROLLER, obj::state)); }
};

// With both side slots free: $FFC800's flyer on the 10th frame of state 1,
// $FFC500's on the 61st, state 2 on the 91st, then the lead-in of 121
// frames and the trail flyer.
TEST_F(FlyerEncounterTest, LeadInSpawnsOnItsTimersAndBringsTheTrailFlyer) {
  controller(0).flags(0x13).field(obj::events, 0x20);
  frame();
  EXPECT_EQ(state(), 1);
  EXPECT_EQ(slot_get(CONTROLLER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::events) << 8 | slot_get(CONTROLLER, obj::flags), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, encounter::spawn_timer_1), 120u);
  EXPECT_EQ(slot_get(CONTROLLER, encounter::spawn_timer_2), 9u);
  int side_2 = -1, side_1 = -1, state_2 = -1, state_4 = -1;
  for (int f = 1; f < 400 && state_4 < 0; ++f) {
    frame();
    if (side_2 < 0 && slot_get(SIDE_2, obj::type) == 231) side_2 = f;
    if (side_1 < 0 && slot_get(SIDE_1, obj::type) == 231) side_1 = f;
    if (state_2 < 0 && state() == 2) state_2 = f;
    if (state_4 < 0 && state() == 4) state_4 = f;
  }
  EXPECT_EQ(side_2, 10);
  EXPECT_EQ(side_1, 61);
  EXPECT_EQ(state_2, 91);
  EXPECT_EQ(state_4, 92 + 121);
  EXPECT_EQ(spawner_calls.front(), (std::pair<uint16_t, uint16_t>{30, 15}));
  EXPECT_EQ(spawner_calls.back(), (std::pair<uint16_t, uint16_t>{80, 65}));
  EXPECT_EQ(slot_get(SIDE_1, obj::x), 0x01600000u);
  EXPECT_EQ(slot_get(SIDE_1, obj::y) >> 16, 0x34u);
  // The trail flyer: type, state 0, x word 352, y word 80, no flags; the
  // fraction words keep what the slot held.
  EXPECT_EQ(slot_get(TRAIL, obj::type), 232u);
  EXPECT_EQ(slot_get(TRAIL, obj::x) >> 16, 352u);
  EXPECT_EQ(slot_get(TRAIL, obj::y) >> 16, 80u);
  EXPECT_EQ(ram32(slot::address(TRAIL) + obj::state), 0u);
  EXPECT_EQ(hooks().back().address, 0x0391A0u);
  EXPECT_EQ(hooks().back().a2, slot::address(TRAIL));
}

TEST_F(FlyerEncounterTest, TrailFlyerKeepsTheFractionWordsItsSlotHeld) {
  SlotBuilder t(TRAIL);
  t.type(0).x_fx(0x00001111).y_fx(0x00002222).flags(0x40).field(obj::events, 0x10);
  SlotBuilder{SIDE_1}.type(231);
  SlotBuilder{SIDE_2}.type(231);
  controller(3, 0);
  frame();
  EXPECT_EQ(slot_get(TRAIL, obj::x), 0x01601111u);
  EXPECT_EQ(slot_get(TRAIL, obj::y), 0x00502222u);
  EXPECT_EQ(slot_get(TRAIL, obj::flags), 0u);
  EXPECT_EQ(state(), 4);
}

// The watch by the trail flyer's type and state.
TEST_F(FlyerEncounterTest, WatchFeedsTheSidesOnlyWhileTheTrailFlyerFights) {
  struct Case {
    uint16_t trail_type, trail_state;
    uint16_t next_state;
    bool fed;
  } cases[] = {
      {0, 2, 5, false}, {232, 4, 5, false}, {232, 1, 4, false}, {232, 2, 4, true}, {232, 3, 4, true}, {99, 0, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trail_type << " " << c.trail_state);
    SlotBuilder{SIDE_1};
    SlotBuilder{SIDE_2};
    SlotBuilder t(TRAIL);
    t.type(c.trail_type).state(c.trail_state);
    controller(4, 0, 5);
    frame();
    EXPECT_EQ(state(), c.next_state);
    EXPECT_EQ(slot_get(SIDE_1, obj::type), c.fed ? 231u : 0u);
    // Fed: the first slot's countdown ran out and reloads with 120; the
    // second counts down.
    EXPECT_EQ(slot_get(CONTROLLER, encounter::spawn_timer_1), c.fed ? 120u : 0u);
    EXPECT_EQ(slot_get(CONTROLLER, encounter::spawn_timer_2), c.fed ? 4u : 5u);
  }
  // The second slot's reload is 180.
  SlotBuilder{SIDE_2};
  SlotBuilder t(TRAIL);
  t.type(232).state(2);
  controller(4, 5, 0);
  frame();
  EXPECT_EQ(slot_get(CONTROLLER, encounter::spawn_timer_2), 180u);
  EXPECT_EQ(slot_get(SIDE_2, obj::type), 231u);
}

// The inline spawner of the watch: a slot that holds a homing flyer keeps
// its countdown; any other object is overwritten when the countdown runs out.
TEST_F(FlyerEncounterTest, SideSlotsAreTakenOverOnlyWhenTheirCountdownRunsOut) {
  struct Case {
    uint16_t side_type, timer;
    uint16_t type_after, timer_after;
  } cases[] = {{231, 0, 231, 0}, {99, 0, 231, 120}, {99, 1, 99, 0}, {0, 0, 231, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side_type << " " << c.timer);
    SlotBuilder s(SIDE_1);
    s.type(c.side_type).state(7).substate(3).pos(10, 20).vel(5, 6).field(obj::events, 0x1234).hp(9);
    SlotBuilder{SIDE_2}.type(231);
    SlotBuilder{TRAIL}.type(232).state(2);
    controller(4, c.timer, 3);
    frame();
    EXPECT_EQ(slot_get(SIDE_1, obj::type), c.type_after);
    EXPECT_EQ(slot_get(CONTROLLER, encounter::spawn_timer_1), c.timer_after);
    EXPECT_EQ(slot_get(CONTROLLER, encounter::spawn_timer_2), 3u);
    if (c.type_after == 231 && c.side_type != 231) {
      EXPECT_EQ(ram32(slot::address(SIDE_1) + obj::state), 0u);
      EXPECT_EQ(slot_get(SIDE_1, obj::x), 0x01600000u);
      EXPECT_EQ(slot_get(SIDE_1, obj::y), 0x00340000u);  // the integer word only
      EXPECT_EQ(slot_get(SIDE_1, obj::x_vel), 0u);
      EXPECT_EQ(slot_get(SIDE_1, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(SIDE_1, obj::events), 0u);
      EXPECT_EQ(slot_get(SIDE_1, obj::hp), 9u);  // the rest kept
    }
  }
}

TEST_F(FlyerEncounterTest, FinalWaitFreesTheControllerOnceAllThreeSlotsAreEmpty) {
  struct Case {
    uint16_t side_1, side_2, trail;
    bool freed;
  } cases[] = {{0, 0, 0, true}, {231, 0, 0, false}, {0, 5, 0, false}, {0, 0, 232, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side_1 << " " << c.side_2 << " " << c.trail);
    SlotBuilder{SIDE_1}.type(c.side_1);
    SlotBuilder{SIDE_2}.type(c.side_2);
    SlotBuilder{TRAIL}.type(c.trail);
    controller(5);
    frame();
    EXPECT_EQ(slot_get(CONTROLLER, obj::type), c.freed ? 0u : 230u);
  }
}

// With the hook absent, or answering 0, the three sites change nothing; a
// hook that reports it handled the routine ends the frame at once.
TEST_F(FlyerEncounterTest, HookSitesPassTheNewObjectAndStopOnlyWhenHandled) {
  struct Case {
    int hook;  // 0 absent, 1 answers 0, 2 answers 1, 3 shifts x and answers 0
    uint32_t side_x, trail_x;
    bool rest_written;
  } cases[] = {
      {0, 0x01600000, 352, true},
      {1, 0x01600000, 352, true},
      {2, 0x01600000, 352, false},
      {3, 0x01A00000, 416, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    if (c.hook) hook_on();
    else descriptor_.address_hook = nullptr;
    hook_answer = c.hook == 2 ? 1 : 0;
    hook_shifts = c.hook == 3;
    clear_hooks();
    // The watch's inline spawner, both slots due.
    SlotBuilder{SIDE_1}.type(99).vel(5, 5);
    SlotBuilder{SIDE_2}.type(99).vel(5, 5);
    SlotBuilder{TRAIL}.type(232).state(2);
    controller(4, 0, 0);
    frame();
    EXPECT_EQ(slot_get(SIDE_1, obj::x), c.side_x);
    EXPECT_EQ(slot_get(SIDE_1, obj::x_vel), c.rest_written ? 0u : 5u);
    EXPECT_EQ(slot_get(CONTROLLER, encounter::spawn_timer_1), c.rest_written ? 120u : 0xFFFFu);
    EXPECT_EQ(slot_get(SIDE_2, obj::type), c.rest_written ? 231u : 99u);
    if (c.hook) {
      EXPECT_EQ(hook_sites(), c.rest_written ? (std::vector<uint32_t>{0x0390D0, 0x03910E})
                                      : (std::vector<uint32_t>{0x0390D0}));
      EXPECT_EQ(hooks().front().a2, slot::address(SIDE_1));
    }
    // The trail flyer's site in state 3.
    SlotBuilder{SIDE_1}.type(231);
    SlotBuilder{SIDE_2}.type(231);
    SlotBuilder{TRAIL}.y(7);
    controller(3, 0);
    frame();
    EXPECT_EQ(slot_get(TRAIL, obj::x) >> 16, c.trail_x);
    EXPECT_EQ(slot_get(TRAIL, obj::y) >> 16, c.rest_written ? 80u : 7u);
    EXPECT_EQ(state(), c.rest_written ? 4 : 3);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

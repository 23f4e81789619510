// The segmented set piece's movement patterns: the weave's probe band and
// pass count, the fixed lines the rise and the arc wait for, the drop's
// chase and its two ends, the placing substates, and which start of the
// body update each substate ends in.
#include <functional>

#include "segmented_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class SegmentedPatternsTest : public SegmentedTest {
 protected:
  static constexpr uint16_t RISE = 5, DROP = 6, ARC = 7;
  uint32_t c() const { return slot_at(CONTROLLER); }
  uint16_t state() const { return ram16(c() + obj::state.offset); }
  uint16_t substate() const { return ram16(c() + obj::substate.offset); }
  int16_t timer() const { return static_cast<int16_t>(ram16(c() + obj::timer.offset)); }
  void at_substate(uint16_t state, uint16_t sub) {
    controller(state);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).substate(sub);
    SlotBuilder(HEAD).pos(1000, CAM_Y + 100);
    ram_w16(ram::frame_counter, 1);
    services().sounds.clear();
    clear_calls();
  }
};

// Each substate ends in the drift start (the ring shifted) or the plain one.
TEST_F(SegmentedPatternsTest, EachSubstateEndsAtItsStartOfTheBodyUpdate) {
  struct Row {
    uint16_t state, sub;
    bool drift;
  };
  const Row rows[] = {{RISE, 0, false}, {RISE, 1, true},  {RISE, 2, true},  {RISE, 3, true},
                      {DROP, 0, false}, {DROP, 1, false}, {DROP, 2, true},  {DROP, 3, false},
                      {DROP, 4, false}, {DROP, 5, false}, {DROP, 6, false}, {ARC, 0, true},
                      {ARC, 1, true},   {ARC, 2, true},   {ARC, 3, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.state << "/" << r.sub);
    at_substate(r.state, r.sub);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(segmented::drift_x, 0x10000);
    frame();
    EXPECT_EQ(ram32(entry(50)), r.drift ? fx(1001) : fx(1000));
    EXPECT_EQ(calls_at(PLACE_PARTS).size(), 1u);
  }
}

// The weave probes only while moving down or still, with the head 80-127
// pixels below camera_y and the wait run out; a toggle restarts the 50-frame
// wait and counts a pass, a failed probe retries next frame, and the third
// toggle ends the weave.
TEST_F(SegmentedPatternsTest, WeaveProbesInTheBandOnceTheWaitIsOver) {
  struct Row {
    const char* what;
    int32_t y_vel;
    int32_t dy;  // head y - camera_y, pixels
    int16_t timer_before;
    bool carry;
    uint16_t passes_before;
    bool probes;
    int16_t timer_after;
    uint16_t passes_after, sub_after;
  };
  const Row rows[] = {
      {"band top", 0, 80, 0, true, 2, true, 50, 1, 1},
      {"band bottom", 0x20000, 127, 0, true, 2, true, 50, 1, 1},
      {"above the band", 0, 79, 0, true, 2, false, -1, 2, 1},
      {"below the band", 0, 128, 0, true, 2, false, -1, 2, 1},
      {"moving up", -0x10000, 100, 0, true, 2, false, -1, 2, 1},
      {"wait not over", 0, 100, 1, true, 2, false, 0, 2, 1},
      {"probe fails", 0, 100, 0, false, 2, true, 0, 2, 1},
      {"third pass", 0, 100, 0, true, 0, true, 50, 0xFFFF, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    at_substate(RISE, 1);
    SlotBuilder(CONTROLLER, SlotBuilder::keep)
        .field(obj::timer, static_cast<uint16_t>(r.timer_before))
        .field(segmented::pass_count, r.passes_before)
        .field(segmented::target_x, fx(1000)).field(segmented::target_y, fx(CAM_Y + 400));
    SlotBuilder(HEAD).pos(1000, CAM_Y + r.dy).vel(0, r.y_vel);
    toggle_carry = {r.carry};
    frame();
    EXPECT_EQ(calls_at(TOGGLE_LAYER).size(), r.probes ? 1u : 0u);
    EXPECT_EQ(timer(), r.timer_after);
    EXPECT_EQ(ram16(c() + segmented::pass_count.offset), r.passes_after);
    EXPECT_EQ(substate(), r.sub_after);
    EXPECT_EQ(services().sounds, r.sub_after == 2 ? std::vector<uint16_t>{0x0442} : std::vector<uint16_t>{});
    // Steering: x at the target counts as not below it (-0.1953125), y below it (+0.1953125).
    EXPECT_EQ(static_cast<int32_t>(ram32(part(0) + obj::x_vel.offset)), -0x3200);
    EXPECT_EQ(static_cast<int32_t>(ram32(part(0) + obj::y_vel.offset)), std::min(r.y_vel + 0x3200, 0x38000));
  }
}

// The weave and the rise's exit steer the head's x toward target_x: up while
// it is below the target, down from the target on.
TEST_F(SegmentedPatternsTest, WeaveAndExitSteerTowardTheTargetX) {
  struct Row { uint16_t sub; int32_t head_x; int32_t x_vel_after; } rows[] = {
      {1, 999, 0x3200}, {1, 1000, -0x3200}, {2, 999, 0x8A00}, {2, 1000, -0x8A00}, {2, 1001, -0x8A00},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.sub << " " << r.head_x);
    at_substate(RISE, r.sub);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::timer, 5)
        .field(segmented::target_x, fx(1000)).field(segmented::target_y, fx(CAM_Y + 400));
    SlotBuilder(HEAD).pos(r.head_x, CAM_Y + 100);
    toggle_carry = {false};
    frame();
    EXPECT_EQ(static_cast<int32_t>(ram32(part(0) + obj::x_vel.offset)), r.x_vel_after);
    EXPECT_EQ(substate(), r.sub);
  }
}

// The waits at the ends of the patterns: fixed world lines for the rise,
// target_y - 8 for the drop, the screen for the arc, all on the frame's
// values before the body moves.
TEST_F(SegmentedPatternsTest, PatternEndsWaitForTheirLines) {
  struct Row {
    const char* what;
    uint16_t state, sub;
    std::function<void()> place;
    uint16_t state_after, sub_after;
  };
  const int32_t TY = CAM_Y + 200;
  const Row rows[] = {
      {"rise exit at -24.0", RISE, 2, [] { SlotBuilder(HEAD, SlotBuilder::keep).y_fx(0xFFE80000u); }, RISE, 2},
      {"rise exit above -24.0", RISE, 2, [] { SlotBuilder(HEAD, SlotBuilder::keep).y_fx(0xFFE7FFFFu); }, RISE, 3},
      {"rise clear at 8.0", RISE, 3, [] { SlotBuilder(TAIL).y_fx(fx(8)); }, RISE, 3},
      {"rise clear above 8.0", RISE, 3, [] { SlotBuilder(TAIL).y_fx(fx(8) - 1); }, DROP, 0},
      {"drop clear at target - 8", DROP, 6, [=] { SlotBuilder(TAIL).y(TY - 8); }, DROP, 6},
      {"drop clear past it", DROP, 6, [=] { SlotBuilder(TAIL).y(TY - 7); }, RISE, 0},
      {"settle at target - 8", DROP, 5, [=] { SlotBuilder(HEAD, SlotBuilder::keep).y(TY - 8); }, DROP, 5},
      {"settle past it", DROP, 5, [=] { SlotBuilder(HEAD, SlotBuilder::keep).y(TY - 7); }, DROP, 6},
      {"fall at target", DROP, 1, [=] { SlotBuilder(HEAD, SlotBuilder::keep).y(TY); }, DROP, 1},
      {"fall past target", DROP, 1, [=] { SlotBuilder(HEAD, SlotBuilder::keep).y(TY + 1); }, DROP, 2},
      {"dive above the line", ARC, 2, [] { SlotBuilder(HEAD, SlotBuilder::keep).y(CAM_Y + 258); }, ARC, 2},
      {"dive at the line", ARC, 2, [] { SlotBuilder(HEAD, SlotBuilder::keep).y(CAM_Y + 259); }, ARC, 3},
      {"arc clear at +255", ARC, 3, [] { SlotBuilder(TAIL).y(CAM_Y + 255); }, ARC, 3},
      {"arc clear past it", ARC, 3, [] { SlotBuilder(TAIL).y(CAM_Y + 256); }, ARC + 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    at_substate(r.state, r.sub);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(segmented::target_x, fx(1000)).field(segmented::target_y, fx(TY));
    r.place();
    frame();
    EXPECT_EQ(state(), r.state_after);
    EXPECT_EQ(substate(), r.sub_after);
  }
}

// The arc's climb stops when the rising target reaches camera_y AND $30
// (600 AND 48 = 16), not the screen top; then the dive aims at the bottom.
TEST_F(SegmentedPatternsTest, ArcClimbComparesWithCameraYMaskedTo48) {
  for (int32_t ty_after : {17, 16, -5}) {
    SCOPED_TRACE(ty_after);
    at_substate(ARC, 1);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(segmented::target_y, fx(ty_after) + 0xC800);
    frame();
    const std::vector<StubCall> steer = calls_at(HEAD_STEER);
    ASSERT_EQ(steer.size(), 1u);
    EXPECT_EQ(steer[0].cpu.d[0], 0x30000u);
    EXPECT_EQ(steer[0].cpu.d[1], 1u);
    EXPECT_EQ(steer[0].cpu.d[2], 2u);
    const bool done = ty_after <= 16;
    EXPECT_EQ(substate(), done ? 2 : 1);
    EXPECT_EQ(ram32(c() + segmented::target_y.offset), done ? fx(CAM_Y + 263) : fx(ty_after));
    EXPECT_EQ(services().sounds, done ? std::vector<uint16_t>{0x0043} : std::vector<uint16_t>{});
  }
}

// The chase pulls by (player - head) ASR 9 on each axis, keeping the sign;
// when its time is up it aims below the screen and jumps to substate 5.
// Without carry the head leaves below the screen and the wait begins.
TEST_F(SegmentedPatternsTest, ChasePullsTowardThePlayerOrLeaves) {
  struct Row {
    bool carry;
    int16_t timer_before;
    uint16_t sub_after;
    int16_t timer_after;
  };
  for (const Row& r : {Row{true, 5, 3, 4}, Row{true, 0, 5, -1}, Row{false, 5, 4, 180}}) {
    SCOPED_TRACE(testing::Message() << r.carry << " " << r.timer_before);
    at_substate(DROP, 3);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::timer, static_cast<uint16_t>(r.timer_before));
    SlotBuilder(HEAD).pos(1000, CAM_Y + 100).vel(0x100, 0x100);
    ram_w32(ram::player_x, fx(1000) + 0x40000);   // 4 pixels right: +$200
    ram_w32(ram::player_y, fx(CAM_Y + 100) - 0x40001);  // just over 4 up: -$201 (ASR rounds down)
    probe_carry = {r.carry};
    frame();
    EXPECT_EQ(substate(), r.sub_after);
    EXPECT_EQ(timer(), r.timer_after);
    if (r.carry) {
      EXPECT_EQ(ram32(part(0) + obj::x_vel.offset), 0x300u);
      EXPECT_EQ(static_cast<int32_t>(ram32(part(0) + obj::y_vel.offset)), 0x100 - 0x201);
    } else {
      EXPECT_EQ(ram32(part(0) + obj::x.offset), fx(CAM_X + 160));
      EXPECT_EQ(ram32(part(0) + obj::y.offset), fx(CAM_Y + 264));
      EXPECT_EQ(ram32(part(0) + obj::x_vel.offset), 0u);
    }
    if (r.sub_after == 5) {
      EXPECT_EQ(ram32(c() + segmented::target_x.offset), fx(CAM_X + 160));
      EXPECT_EQ(ram32(c() + segmented::target_y.offset), fx(CAM_Y + 248));
    }
  }
  // The wait after leaving: 181 frames, then state 5 again.
  at_substate(DROP, 4);
  SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::timer, 180);
  frame(180);
  EXPECT_EQ(state(), DROP);
  frame();
  EXPECT_EQ(state(), RISE);
  EXPECT_EQ(substate(), 0);
}

// The placing substates: the head placer's registers, where the head is put,
// the sound and the counters they load.
TEST_F(SegmentedPatternsTest, EnteringSubstatesPlaceTheHead) {
  // Rise: below the screen's middle bottom; the toggle runs when the head's
  // flag equals the player's priority byte.
  for (uint8_t priority : {0x00, 0x80}) {
    SCOPED_TRACE(priority);
    at_substate(RISE, 0);
    ram_w8(ram::player_priority, priority);
    frame();
    const std::vector<StubCall> place = calls_at(PLACE_HEAD);
    ASSERT_EQ(place.size(), 1u);
    EXPECT_EQ(place[0].cpu.d[1] & 0xFFFF, 0xFFE0u);
    EXPECT_EQ(place[0].cpu.d[2] & 0xFFFF, 80u);
    EXPECT_EQ(place[0].cpu.d[3], 0u);
    EXPECT_EQ(place[0].cpu.d[4], 0x6000u);
    EXPECT_EQ(ram32(part(0) + obj::x.offset), fx(CAM_X + 160));
    EXPECT_EQ(ram32(part(0) + obj::y.offset), fx(CAM_Y + 240));
    EXPECT_EQ(calls_at(TOGGLE_LAYER).size(), priority == 0 ? 1u : 0u);
    EXPECT_EQ(timer(), 50);
    EXPECT_EQ(ram16(c() + segmented::pass_count.offset), 2);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0442});
    EXPECT_EQ(substate(), 1);
  }
  // Drop: at target_x plus half the placer's D1.w (arithmetic), one pixel
  // above the screen top.
  at_substate(DROP, 0);
  SlotBuilder(CONTROLLER, SlotBuilder::keep).field(segmented::target_x, fx(1200) | 0x8000);
  place_head_d1 = static_cast<uint16_t>(-45);
  frame();
  EXPECT_EQ(ram32(part(0) + obj::x.offset), fx(1200 - 23) | 0x8000);
  EXPECT_EQ(ram32(part(0) + obj::y.offset), fx(CAM_Y - 1));
  EXPECT_EQ(calls_at(LAYER_EFFECT).size(), 1u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0043});
  // Fall: once past the target the drift becomes 0.75 downward.
  at_substate(DROP, 1);
  SlotBuilder(CONTROLLER, SlotBuilder::keep).field(segmented::target_y, fx(CAM_Y));
  frame();
  EXPECT_EQ(ram32(c() + segmented::drift_y.offset), 0xC000u);
  EXPECT_EQ(timer(), 100);
  // Arc: at the target, the head's +82 long cleared.
  at_substate(ARC, 0);
  SlotBuilder(CONTROLLER, SlotBuilder::keep).field(segmented::target_x, fx(1111)).field(segmented::target_y, fx(333));
  ram_w32(part(0) + 82, 0xFFFFFFFF);
  frame();
  const std::vector<StubCall> place = calls_at(PLACE_HEAD);
  ASSERT_EQ(place.size(), 1u);
  EXPECT_EQ(place[0].cpu.d[1], 64u);
  EXPECT_EQ(place[0].cpu.d[2] & 0xFFFF, 252u);
  EXPECT_EQ(place[0].cpu.d[4], 0xE000u);
  EXPECT_EQ(ram32(part(0) + obj::x.offset), fx(1111));
  EXPECT_EQ(ram32(part(0) + obj::y.offset), fx(333));
  EXPECT_EQ(ram32(part(0) + 82), 0u);
}

// The hover steers by +0.2578125 / -0.12890625 in y and 0.15625 in x, asks
// for the layer effect every 16th frame, and after 101 frames the chase
// begins with 120 frames.
TEST_F(SegmentedPatternsTest, HoverSteersAndCountsDown) {
  struct Row {
    int32_t head_x, head_y;
    int32_t x_vel, y_vel;
  };
  for (const Row& r : {Row{999, CAM_Y + 99, 0x2800, 0x4200}, Row{1000, CAM_Y + 100, -0x2800, -0x2100},
                       Row{1001, CAM_Y + 101, -0x2800, -0x2100}}) {
    at_substate(DROP, 2);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::timer, 5)
        .field(segmented::target_x, fx(1000)).field(segmented::target_y, fx(CAM_Y + 100));
    SlotBuilder(HEAD).pos(r.head_x, r.head_y);
    frame();
    EXPECT_EQ(static_cast<int32_t>(ram32(part(0) + obj::x_vel.offset)), r.x_vel);
    EXPECT_EQ(static_cast<int32_t>(ram32(part(0) + obj::y_vel.offset)), r.y_vel);
  }
  for (uint16_t counter : {16, 17, 32}) {
    at_substate(DROP, 2);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::timer, 0);
    ram_w16(ram::frame_counter, counter);
    frame();
    EXPECT_EQ(calls_at(LAYER_EFFECT).size(), counter % 16 == 0 ? 1u : 0u);
    EXPECT_EQ(substate(), 3);
    EXPECT_EQ(timer(), 120);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

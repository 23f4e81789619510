// The figure's part rig: the six anchored parts follow plane B, the
// fourteen stepped parts get the mode's step list and run their steps, and
// the limb mover reports a finished step.
#include "game/actors/actors6/tests/figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

class FigureRigTest : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    use();
    install();
    SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(20);
  }
  static std::vector<StepCall> rig_steps(int mode) {
    std::vector<StepCall> out;
    for (int i = 13; i >= 0; --i)
      out.push_back({slot::address(PART_FIRST + i), slot::address(PARTNER_FIRST + i), step_index(mode, i)});
    return out;
  }
};

// x = plane_b_x + xoff, y = yoff - plane_b_y, 16-bit with wrap-around; the
// fraction words of the positions stay.
TEST_F(FigureRigTest, AnchoredPartsFollowPlaneB) {
  struct Case { uint16_t bx, by; } cases[] = {{192, 112}, {0, 0}, {0x7FF0, 0xFFF0}, {0xFFFF, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bx << ", " << c.by);
    ram_w32(ram::plane_b_x, static_cast<uint32_t>(c.bx) << 16 | 0x4321);
    ram_w32(ram::plane_b_y, static_cast<uint32_t>(c.by) << 16 | 0x8765);
    for (int i = 0; i < 6; ++i) SlotBuilder(ANCHOR_FIRST + i).type(PART_TYPE).vel(0, 0)
        .field(obj::x, 0x00001111).field(obj::y, 0x00002222);
    run_state(at::actor_figure_rig_mode0_02973c);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(slot_get(ANCHOR_FIRST + i, obj::x), static_cast<uint32_t>(static_cast<uint16_t>(c.bx + anchor_x(i))) << 16 | 0x1111);
      EXPECT_EQ(slot_get(ANCHOR_FIRST + i, obj::y), static_cast<uint32_t>(static_cast<uint16_t>(anchor_y(i) - c.by)) << 16 | 0x2222);
    }
  }
}

// Each entry's mode selects the step list; every part's step runs right after
// its index is written, part 13 first, with its partner in A2; A1 and D7
// come back as they went in (the mode in D7's low word, its high word kept).
TEST_F(FigureRigTest, ModeEntriesStepTheFourteenPartsWithTheirList) {
  struct Case { uint32_t entry; int mode; bool anchors; } cases[] = {
      {at::actor_figure_rig_mode0_02973c, 0, true}, {at::actor_figure_rig_mode1_029744, 1, true},
      {at::actor_figure_rig_mode2_02974a, 2, true}, {at::actor_figure_rig_mode5_029750, 5, true},
      {at::actor_figure_rig_029754, 4, true},       {at::actor_figure_step_parts_0297ce, 3, false},
  };
  ram_w32(ram::plane_b_x, 192u << 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    steps_.clear();
    SlotBuilder(ANCHOR_FIRST).type(PART_TYPE).pos(7, 7);
    cpu().d[7] = 0xABCD0000u | static_cast<uint32_t>(c.mode);
    run_state(c.entry);
    EXPECT_EQ(steps_, rig_steps(c.mode));
    EXPECT_EQ(step_bytes(), list_of(c.mode));
    EXPECT_EQ(cpu().d[7], 0xABCD0000u | static_cast<uint32_t>(c.mode));
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(CONTROLLER));
    EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(slot_x(ANCHOR_FIRST), c.anchors ? 192 + anchor_x(0) : 7);
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

// The lead part's step runs first with the limb's index, then the rig in
// mode 2 steps all fourteen (the lead, a stepped part, a second time).
TEST_F(FigureRigTest, LimbMoverReportsAFinishedStep) {
  constexpr int LEAD = PART_FIRST + 2;
  constexpr int FOLLOW_A = 45, FOLLOW_B = 46;
  for (bool done : {false, true}) {
    SCOPED_TRACE(done);
    steps_.clear();
    step_done_ = [done](const StepCall& s) { return done && s.step == 0x77; };
    ram_w16(slot_field(CONTROLLER, obj::substate), 3);
    cpu().a[4] = slot::address(LEAD);
    cpu().a[2] = slot::address(FOLLOW_A);
    cpu().a[3] = slot::address(FOLLOW_B);
    cpu().d[1] = 0x12345677;
    cpu().d[0] = 0x55555555;
    run_state(at::actor_figure_move_limb_029284);

    ASSERT_EQ(steps_.size(), 15u);
    EXPECT_EQ(steps_[0], (StepCall{slot::address(LEAD), slot::address(FOLLOW_A), 0x77}));
    EXPECT_EQ(std::vector<StepCall>(steps_.begin() + 1, steps_.end()), rig_steps(2));
    EXPECT_EQ(ram8(slot_field(FOLLOW_A, obj::step_routine)), 0x77u);
    EXPECT_EQ(ram8(slot_field(FOLLOW_B, obj::step_routine)), 0x77u);
    EXPECT_EQ(ram8(slot_field(LEAD, obj::step_routine)), step_index(2, 2));
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(CONTROLLER));
    EXPECT_EQ(cpu().d[7] & 0xFFFF, 2u);
    if (done) {
      EXPECT_EQ(cpu().d[0] & 0xFFFF, 1u);
      EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 16u);
    } else {
      EXPECT_EQ(cpu().d[0], 0u);
      EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 3u);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

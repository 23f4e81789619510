// The harmful, hidden, burst, target, inert and loose parts.
#include "set_piece_parts_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece_test;

constexpr int PART = 12;

// Fixture for the passive set-piece parts: it enables the sound, slot-clear and points services,
// builds one part record before install() and then places the body at 300,200. The record's first
// offset is x: with the body at 300, the first frame puts the part at 280 facing right and at 320
// when the body faces the other way.
class PassivePartsTest : public SetPiecePartsTest {
 protected:
  void SetUp() override {
    SetPiecePartsTest::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_POINTS);
    // Keeps the record's address so each test can hand it to part() for the part slot.
    rec_ = record(0, {-20, 10, 8, 8});
    install();
    body(300, 200);
  }
  uint32_t rec_ = 0;
};

// Slot 4's flags reach the harmful part with bits 6 and 7 always clear.
TEST_F(PassivePartsTest, HarmPartHurtsExactlyWhenSlotFourDoes) {
  // The harmful part first takes its position from the body and afterwards from the lead slot plus
  // the record's offsets.
  part(PART, rec_);
  SlotBuilder(LEAD).type(5).pos(700, 400);
  put_events(LEAD, 0x00D0);
  run_handler(at::act_planebody_harm_part, PART);
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  // 0x00D0 with bits 6 (0x40) and 7 (0x80) cleared leaves 0x0010, and part_mask holds the same
  // value.
  EXPECT_EQ(events_word(PART), 0x0010u);
  EXPECT_EQ(slot_get(PART, obj::part_mask), 0x0010u);
  EXPECT_EQ(slot_get(PART, obj::anim_script), 0x0001B574u);
  EXPECT_EQ(pixel(slot_get(PART, obj::x)), 280) << "first frame beside the body";
  struct Case { uint16_t lead; uint16_t events; };
  // 0x05FF loses 0xC0 to give 0x053F, and 0x00C0 loses every bit it has.
  for (const Case& c : {Case{0x00D0, 0x0010}, Case{0x00C0, 0x0000}, Case{0x05FF, 0x053F}}) {
    put_events(LEAD, c.lead);
    run_handler(at::act_planebody_harm_part, PART);
    EXPECT_EQ(events_word(PART), c.events) << std::hex << c.lead;
  }
  // 700 - 20 and 400 + 10: once running, the part tracks the lead slot and not the body at
  // 300,200.
  EXPECT_EQ(pixel(slot_get(PART, obj::x)), 680);
  EXPECT_EQ(pixel(slot_get(PART, obj::y)), 410);
}

TEST_F(PassivePartsTest, HiddenAndInertPartsStayHiddenAndFollowTheBodysFlags) {
  // Both handlers run the same script, and the last three checks split their results by handler.
  for (uint32_t handler : {at::act_planebody_hidden_part, at::act_planebody_inert_part}) {
    SCOPED_TRACE(testing::Message() << std::hex << handler);
    part(PART, rec_);
    // Damage is planted before the first frame so the last check can tell whether the handler
    // clears it.
    slot_put(PART, obj::damage, 0xFFF0);
    // The body faces 1, so the -20 offset is mirrored to 300 + 20 = 320.
    body(300, 200, 1, 0x00D0);
    run_handler(handler, PART);
    EXPECT_EQ(slot_get(PART, obj::state), 1u);
    EXPECT_EQ(slot_get(PART, obj::hidden), 1u);
    EXPECT_EQ(pixel(slot_get(PART, obj::x)), 320);
    // Unlike the harmful part, these parts copy the body's flags unmasked, so 0x0090 reaches the
    // events word whole.
    body(300, 200, 1, 0x0090);
    run_handler(handler, PART);
    EXPECT_EQ(events_word(PART), 0x0090u);
    const bool inert = handler == at::act_planebody_inert_part;
    EXPECT_EQ(slot_get(PART, obj::anim_script), inert ? 0u : 0x0001B80Cu);
    EXPECT_EQ(slot_get(PART, obj::hp), inert ? 0xFFFFu : 0u) << "the inert part's hits leave no trace";
    EXPECT_EQ(slot_get(PART, obj::damage), inert ? 0u : 0xFFF0u);
  }
}

TEST_F(PassivePartsTest, BurstWaitsForTheBlockStepThenSprays33FramesAwayFromTheBodysFacing) {
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "facing " << int(facing));
    clear_calls();
    body(300, 200, facing);
    part(PART, rec_);
    // The first frame only sets the part up: it becomes hidden and waits in state 1.
    run_handler(at::act_planebody_burst_part, PART);
    EXPECT_EQ(slot_get(PART, obj::hidden), 1u);
    run_handler(at::act_planebody_burst_part, PART, 3);
    EXPECT_EQ(slot_get(PART, obj::state), 1u) << "waits to be triggered";
    // Setting state 2 stands for the trigger another object would give.
    slot_put(PART, obj::state, 2);
    // A non-zero block script means the block step is still busy, so the burst waits in state 2
    // and leaves the script alone.
    ram_w32(ram::anim_b_script, 0x00012340);
    run_handler(at::act_planebody_burst_part, PART, 2);
    EXPECT_EQ(slot_get(PART, obj::state), 2u);
    EXPECT_EQ(ram32(ram::anim_b_script), 0x00012340u);
    // A cleared script lets the burst start its own script chosen by facing, zero the timer and
    // move to state 3 without spawning debris that frame.
    ram_w32(ram::anim_b_script, 0);
    ram_w16(ram::anim_b_timer, 4);
    run_handler(at::act_planebody_burst_part, PART);
    EXPECT_EQ(ram32(ram::anim_b_script), facing ? rom::PLANEBODY_BURST_SCRIPT_B : rom::PLANEBODY_BURST_SCRIPT_A);
    EXPECT_EQ(ram16(ram::anim_b_timer), 0u);
    EXPECT_EQ(slot_get(PART, obj::state), 3u);
    EXPECT_EQ(calls_to(at::obj_spawn_debris312), 0);
    int frames = 0;
    // The 60-frame cap keeps the loop finite if state 3 never ends.
    while (slot_get(PART, obj::state) == 3 && frames < 60) {
      run_handler(at::act_planebody_burst_part, PART);
      ++frames;
    }
    EXPECT_EQ(frames, 33);
    EXPECT_EQ(slot_get(PART, obj::state), 1u) << "can be triggered again";
    const auto debris = calls_at(at::obj_spawn_debris312);
    // One debris spawn per frame of state 3, so 33 calls in all.
    ASSERT_EQ(debris.size(), 33u);
    EXPECT_EQ(debris[0].cpu.d[0] & 0xFFFF, 1u);
    EXPECT_EQ(debris[0].cpu.d[2] & 0xFFFF, 0u);
    EXPECT_EQ(debris[0].cpu.d[3] & 0xFFFF, 0xFFF0u) << "16 pixels above";
    // x speed is +5.0 or -5.0 in 16.16: facing 1 sprays right (0x00050000) and facing 0 sprays
    // left (0xFFFB0000).
    EXPECT_EQ(debris[0].cpu.d[4], facing ? 0x00050000u : 0xFFFB0000u);
    EXPECT_EQ(debris[0].cpu.d[5] | debris[0].cpu.d[6] | debris[0].cpu.d[7], 0u);
    EXPECT_EQ(events_word(PART), 0x00D0u) << "hidden, yet it hurts and can be hit with the body";
  }
}

TEST_F(PassivePartsTest, TargetIsShownAndMadeAttackableByAnotherObject) {
  part(PART, rec_);
  // The first frame hides the target, sets 192 scaled to 144 hit points, sets part_mask 0x0090 and
  // starts its animation.
  run_handler(at::act_planebody_target_part, PART);
  EXPECT_EQ(slot_get(PART, obj::hidden), 1u);
  EXPECT_EQ(slot_get(PART, obj::hp), 144u) << "192 scaled";
  EXPECT_EQ(slot_get(PART, obj::part_mask), 0x0090u);
  EXPECT_EQ(slot_get(PART, obj::anim_script), 0x0001CE44u);
  run_handler(at::act_planebody_target_part, PART, 2);
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  EXPECT_EQ(events_word(PART), 0x0090u) << "hurts while hidden, not attackable";
  // State 2 stands for another object's request to show the target.
  slot_put(PART, obj::state, 2);
  // Negative hit points would destroy other parts, so they show whether the target ever checks
  // them.
  slot_put(PART, obj::hp, 0xFFF0);
  run_handler(at::act_planebody_target_part, PART);
  EXPECT_EQ(slot_get(PART, obj::hidden), 0u);
  // Showing it adds bit 6 (0x40) to the mask, turning 0x0090 into 0x00D0.
  EXPECT_EQ(slot_get(PART, obj::part_mask), 0x00D0u);
  EXPECT_EQ(slot_get(PART, obj::anim_script), 0x0001BDECu);
  EXPECT_EQ(slot_get(PART, obj::state), 3u);
  run_handler(at::act_planebody_target_part, PART, 3);
  EXPECT_EQ(slot_get(PART, obj::state), 3u) << "never tests its hit points";
  EXPECT_EQ(slot_get(PART, obj::hp), 0xFFF0u);
  // No points are awarded, because the hit points are never tested.
  EXPECT_TRUE(services().awards.empty());
}

TEST_F(PassivePartsTest, LooseBlinksSixteenFramesThenFliesOffWhenDestroyed) {
  // The loose part needs no record: its offset, box and hit points are fixed.
  SlotBuilder(PART).type(320);
  std::vector<int> hidden;
  for (int f = 1; f <= 20; ++f) {
    // Moving the body one pixel a frame and flipping its facing shows the part tracks x - 36 with
    // no mirroring.
    body(300 + f, 200, uint8_t(f & 1));
    run_handler(at::act_planebody_loose_part, PART);
    hidden.push_back(slot_get(PART, obj::hidden) ? 1 : 0);
    EXPECT_EQ(pixel(slot_get(PART, obj::x)), 300 + f - 36) << "not mirrored";
    EXPECT_EQ(pixel(slot_get(PART, obj::y)), 208);
  }
  // It is hidden on each odd frame of the first 16 and stays shown after that.
  EXPECT_EQ(hidden, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(events_word(PART), 0x0040u) << "attackable whatever the body";
  EXPECT_EQ(slot_get(PART, obj::box_w), 8u);
  EXPECT_EQ(slot_get(PART, obj::box_h), 16u);
  EXPECT_EQ(slot_get(PART, obj::hp), 96u);

  // Destroyed during the blink: +28 stays as that frame left it.
  SlotBuilder(PART).type(320);
  // Three frames end on an odd blink frame, leaving hidden at 0xFF.
  run_handler(at::act_planebody_loose_part, PART, 3);
  ASSERT_EQ(slot_get(PART, obj::hidden), 0xFFu);
  // Negative hit points mark it destroyed, and the hit flash of 12 is what gets relayed.
  slot_put(PART, obj::hp, 0xFFFF);
  slot_put(PART, obj::hit_flash, 12);
  run_handler(at::act_planebody_loose_part, PART);
  // The award uses the part's type, 320.
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{320}));
  EXPECT_EQ(ram16(RELAYED_FLASH), 12u);
  EXPECT_EQ(slot_get(PART, obj::state), 3u);
  EXPECT_EQ(events_word(PART), 0x0003u);
  // It is launched at +8.0 x and -4.0 y per frame in 16.16.
  EXPECT_EQ(slot_get(PART, obj::x_vel), 0x00080000u);
  EXPECT_EQ(slot_get(PART, obj::y_vel), 0xFFFC0000u);
  const uint32_t x = slot_get(PART, obj::x), y = slot_get(PART, obj::y);
  run_handler(at::act_planebody_loose_part, PART, 2);
  // Two frames move it by 2 x 8.0 and 2 x -4.0, the blink is frozen at 0xFF, and no second award
  // is made.
  EXPECT_EQ(slot_get(PART, obj::x), x + 0x00100000u) << "the manager moves it";
  EXPECT_EQ(slot_get(PART, obj::y), y - 0x00080000u);
  EXPECT_EQ(slot_get(PART, obj::hidden), 0xFFu);
  EXPECT_EQ(services().awards.size(), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

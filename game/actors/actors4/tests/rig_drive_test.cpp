// The rig's running state: the input byte from its script and rules, the
// drive of the rig and its parts, and the jump to the substate step.
#include <vector>

#include "rig_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The three part slots follow the rig's slot; the drive test reads each one's x_vel, the middle
// one's y and the lower one's frame.
constexpr int UPPER = 16, MIDDLE = 17, LOWER = 18;
constexpr uint32_t SCRIPT = rom::RIG_INPUT_SCRIPT;
constexpr uint32_t SCRIPT_LOOP = 0x023E00;  // where the script's jump leads
constexpr uint32_t STEP_A = 0x024000;       // two substate steps the table leads to
constexpr uint32_t STEP_B = 0x024100;

class RigDriveTest : public GameTest {
 protected:
  // Registers the running routines one entry at a time and stands in the sound service, so sound
  // requests collect in services().sounds for the tests to compare.
  void SetUp() override {
    GameTest::SetUp();
    for (const DispatchEntry& e : rig_test::running_routines()) routines({e});
    stand_in_services(SVC_SOUND);
    // The direction to the player: answers `direction` in D4, upper bits clear.
    stub(at::math_direction_to_player, [this] {
      // Counts each call, so a row can tell whether the seek rule asked for the player's direction
      // on that frame.
      ++seeks;
      cpu().d[4] = direction;
      // Clobbers D3, D5 and D6, so a rule that counted on them across the call would fail here.
      cpu().d[3] = cpu().d[5] = cpu().d[6] = CLOBBER;
    });
    // Counts spawns; the run test expects exactly one per running frame.
    stub(at::actor_spawn_type44_child, [this] { ++spawns; });
    // Records which slot is bobbed (A2) and checks that the drive passes 2 in D2 and 3 in D3.
    stub(at::actor_bob_a2_y, [this] {
      jiggles.push_back(cpu().a[2]);
      EXPECT_EQ(cpu().d[2], 2u);
      EXPECT_EQ(cpu().d[3], 3u);
    });
    // The two substate steps only record that they ran, so the run test can see which entry of the
    // substate table was taken.
    stub(STEP_A, [this] { steps.push_back(STEP_A); });
    stub(STEP_B, [this] { steps.push_back(STEP_B); });
    // Script: right (its count is overridden by the start), nothing for 1,
    // left for 2, then a jump to a loop of A for 1 frame.
    image()
        .bytes(SCRIPT, {0x08, 3, 0x00, 1, 0x04, 2})
        .words(SCRIPT + 6, {0xFFFF})
        .longs(SCRIPT + 8, {SCRIPT_LOOP})
        .bytes(SCRIPT_LOOP, {0x40, 1})
        .words(SCRIPT_LOOP + 2, {0xFFFF})
        .longs(SCRIPT_LOOP + 4, {SCRIPT_LOOP})
        .state_table(rom::RIG_SUBSTATE_TABLE, {STEP_A, STEP_B, STEP_A, STEP_A, STEP_B, STEP_A, STEP_B, STEP_A,
                                                STEP_A, STEP_A, STEP_A, STEP_A, STEP_A});
    install();
    // The drive loads its part slots from these longs, so they must be written before any call.
    rig_test::record_rig_slots();
    // The routines find the rig through A1, which starts on the same slot that record_rig_slots
    // stores as rig::SLOTS.
    cpu().a[1] = 0xFF000000u | ram::set_piece_slot_15;
  }
  // A rig in its running state at screen x 300, with its parts; its script
  // stands on the loop entry (A) with frames left on it.
  void rig(uint16_t substate, uint8_t input = 0) {
    // State 3 is the running state; x_vel holds 0x1234ABCD so a row can tell whether the drive
    // rewrote the whole long or only its integer word.
    SlotBuilder(rig::RIG_SLOT)
        .type(120).state(3).substate(substate).y(200).field(obj::x_vel, 0x1234ABCD)
        .field(obj::screen_x, 300).field(obj::rig_input, input)
        .field(obj::rig_script, SCRIPT_LOOP).field(obj::rig_script_timer, 100);
    // Parts take types 66, 67 and 68 at y 150; their x_vel low word 0xAAAA must come through the
    // drive untouched.
    for (int p : {UPPER, MIDDLE, LOWER}) SlotBuilder(p).type(66 + p - UPPER).y(150).field(obj::x_vel, 0x5555AAAA);
  }
  // What the direction stub answers; the rules test sets it per row, where 0 makes the seek rule
  // ask for right (0x08).
  uint32_t direction = 5;
  int seeks = 0, spawns = 0;
  std::vector<uint32_t> jiggles, steps;
};

TEST_F(RigDriveTest, ScriptGivesEachEntryItsFramesThenOneFrameWithoutInput) {
  rig(0);
  ram_w16(ram::frame_counter, 0x0180);  // seek rule off, no button frame
  call(at::actor_rig_script_start);
  EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::rig_script), SCRIPT);
  // The first entry for 32 frames whatever its own count says; each later
  // entry for its count, after one frame on which it is fetched (0x99 stays).
  std::vector<uint8_t> expected(32, 0x08);
  // After the 32 frames: a fetch frame for the idle entry, its one frame of 0x00, a fetch, two
  // frames of left, one fetch that follows the jump and takes A, then A and a fetch alternating as
  // the one-frame loop repeats.
  for (uint8_t b : {0x99, 0x00, 0x99, 0x04, 0x04, 0x99, 0x40, 0x99, 0x40, 0x99}) expected.push_back(b);
  std::vector<uint8_t> seen;
  for (size_t f = 0; f < expected.size(); ++f) {
    // Resets the byte to 0x99 before each frame, so a frame on which the routine only fetches and
    // writes no input shows as 0x99.
    slot_put(rig::RIG_SLOT, obj::rig_input, 0x99);
    call(at::actor_rig_script_input);
    seen.push_back(static_cast<uint8_t>(slot_get(rig::RIG_SLOT, obj::rig_input)));
  }
  EXPECT_EQ(seen, expected);
  // The script ends on its loop entry: the 0xFFFF word jumps the pointer back to SCRIPT_LOOP
  // instead of letting it run on.
  EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::rig_script), SCRIPT_LOOP);
}

TEST_F(RigDriveTest, RulesBuildTheInputByteLaterRulesReplacingEarlierOnes) {
  struct Case {
    const char* name;
    uint16_t frame;
    int16_t screen_x;
    uint16_t substate;
    uint32_t direction;
    uint16_t toggle;
    uint8_t input;
    uint16_t toggle_after;
    int seeks;
  } cases[] = {
      {"script alone", 0x0180, 300, 0, 0, 0, 0x40, 0, 0},
      {"seek: player in direction 0", 0x0105, 300, 0, 0, 0, 0x08, 0, 1},
      {"seek: another direction", 0x0105, 300, 0, 1, 0, 0x40, 0, 1},
      {"seek off from low byte 128", 0x0180, 300, 0, 0, 0, 0x40, 0, 0},
      {"right edge at 376", 0x0180, 376, 0, 0, 0, 0x04, 0, 0},
      {"inside at 375", 0x0180, 375, 0, 0, 0, 0x40, 0, 0},
      {"left edge at 240", 0x0180, 240, 0, 0, 0, 0x08, 0, 0},
      {"inside at 241", 0x0180, 241, 0, 0, 0, 0x40, 0, 0},
      {"negative screen x", 0x0180, -20, 0, 0, 0, 0x08, 0, 0},
      {"substate 3 masks the edge's left", 0x0180, 400, 3, 0, 0, 0x00, 0, 0},
      {"substate 3 masks the seek's right", 0x0105, 300, 3, 0, 0, 0x00, 0, 1},
      {"button frame: A over the edge", 0x0200, 400, 0, 0, 0, 0x40, 1, 1},
      {"button frame: B next time", 0x0200, 100, 0, 0, 1, 0x10, 0, 1},
      {"button frame in substate 5 still writes", 0x0200, 400, 5, 0, 1, 0x10, 0, 1},
  };
  // The frame counter's low byte picks the rules: 0x05 and 0x00 run the seek, 0x80 does not, and
  // 0x00 is also the button frame, where the toggle gives A (0x40) at 0 or B (0x10) at 1, flips,
  // and replaces what the edge or seek wrote.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the input at 0x77, so every row also shows that the byte is rebuilt rather than kept.
    rig(c.substate, 0x77);
    seeks = 0;
    direction = c.direction;
    // Screen x is compared signed: -20 lies past the left edge and asks for right, like 240.
    slot_put(rig::RIG_SLOT, obj::screen_x, static_cast<uint16_t>(c.screen_x));
    // The button mark starts at 0x5A; only a button frame clears it.
    slot_put(rig::RIG_SLOT, obj::rig_button_mark, 0x5A);
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(rig::BUTTON_TOGGLE, c.toggle);
    call(at::actor_rig_input);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::rig_input), c.input);
    EXPECT_EQ(ram16(rig::BUTTON_TOGGLE), c.toggle_after);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::rig_button_mark), (c.frame & 0xFF) == 0 ? 0u : 0x5Au);
    EXPECT_EQ(seeks, c.seeks);
  }
}

TEST_F(RigDriveTest, FarEdgeVariantTakesTheLeftBoundAt288) {
  struct Case {
    int16_t screen_x;
    uint8_t input;
  } cases[] = {{288, 0x08}, {289, 0x00}, {376, 0x04}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen_x);
    rig(0);
    slot_put(rig::RIG_SLOT, obj::screen_x, static_cast<uint16_t>(c.screen_x));
    // Only the edge rule runs here, so 289, inside the bounds, gives 0x00 rather than the script's
    // A; the bound stays in D2's low word.
    call(at::actor_rig_edge_input_288);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::rig_input), c.input);
    EXPECT_EQ(cpu().d[2] & 0xFFFF, 288u);
  }
}

TEST_F(RigDriveTest, DriveActsOnTheInputByte) {
  struct Case {
    const char* name;
    uint8_t input;
    uint16_t substate, frame;
    uint16_t substate_after;
    uint32_t rig_x_vel;      // the rig's x_vel afterwards
    uint16_t part_vel_word;  // the integer word the parts get
    bool middle_reset, sound, jiggle;
    uint16_t lower_frame;    // 0 = untouched
  } cases[] = {
      {"idle in 0 resets the middle part", 0x00, 0, 0x11, 0, 0x0000ABCD, 0, true, false, false, 0},
      {"idle in 2 leaves it", 0x00, 2, 0x11, 2, 0x0000ABCD, 0, false, false, false, 0},
      {"A in 0", 0x40, 0, 0x11, 1, 0x0000ABCD, 0, false, false, false, 0},
      {"B in 0", 0x10, 0, 0x11, 6, 0x0000ABCD, 0, false, false, false, 0},
      {"A and B in 0 give 1", 0x50, 0, 0x11, 1, 0x0000ABCD, 0, false, false, false, 0},
      {"A in 3 does nothing", 0x40, 3, 0x11, 3, 0x0000ABCD, 0, false, false, false, 0},
      {"right on a sound frame", 0x08, 0, 0x14, 0, 0x00010000, 1, false, true, true, 124},
      {"left off the sound frame", 0x04, 0, 0x13, 0, 0xFFFF0000, 0xFFFF, false, false, true, 125},
      {"right wins over left", 0x0C, 0, 0x12, 0, 0x00010000, 1, false, false, true, 125},
      {"moving in 1 keeps the middle part still", 0x08, 1, 0x10, 1, 0x00010000, 1, false, true, false, 124},
      {"moving in 4 keeps the middle part still", 0x04, 4, 0x11, 4, 0xFFFF0000, 0xFFFF, false, false, false, 124},
      {"A then right: press, then move in 1", 0x48, 0, 0x11, 1, 0x00010000, 1, false, false, false, 124},
  };
  // Input bits are 0x40 A, 0x10 B, 0x08 right and 0x04 left; in substate 0 A wins over B and right
  // over left, and A switches to substate 1 before the move, so 0x48 moves as substate 1 does.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig(c.substate, c.input);
    jiggles.clear();
    services().sounds.clear();
    ram_w16(ram::frame_counter, c.frame);
    call(at::actor_rig_drive);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::substate), c.substate_after);
    // Idle clears only the integer word (0x1234ABCD becomes 0x0000ABCD); a move writes the whole
    // long, 0x00010000 right or 0xFFFF0000 left.
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::x_vel), c.rig_x_vel);
    for (int p : {UPPER, MIDDLE, LOWER})
      EXPECT_EQ(slot_get(p, obj::x_vel), static_cast<uint32_t>(c.part_vel_word) << 16 | 0xAAAA) << p;
    // Only an idle rig in substate 0 sets the middle part's y to 172; every other row leaves it at
    // 150.
    EXPECT_EQ(slot_get(MIDDLE, obj::y) >> 16, c.middle_reset ? 172u : 150u);
    // Of these rows, frames 0x14 and 0x10 give the move sound 0x0412; 0x13, 0x12 and 0x11 do not.
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0412} : std::vector<uint16_t>{});
    EXPECT_EQ(jiggles, c.jiggle ? std::vector<uint32_t>{0xFF000000u | ram::set_piece_slot_17} : std::vector<uint32_t>{});
    // While moving, the lower part's frame is 124 plus bit 1 of the frame counter: 0x14 gives 124,
    // 0x13 gives 125.
    EXPECT_EQ(slot_get(LOWER, obj::frame), c.lower_frame);
    // A2 ends on the middle part when it was bobbed and on the lower part otherwise; A3 and A4
    // hold the middle and upper parts, all from the recorded slot longs.
    EXPECT_EQ(cpu().a[2] & 0xFFFFFF, c.jiggle ? ram::set_piece_slot_17 : ram::rally_arm_left);
    EXPECT_EQ(cpu().a[3] & 0xFFFFFF, ram::set_piece_slot_17);
    EXPECT_EQ(cpu().a[4] & 0xFFFFFF, ram::right_part_slot);
  }
}

TEST_F(RigDriveTest, RunningFrameSpawnsDrivesAndRunsTheSubstateStep) {
  struct Case {
    uint16_t substate;
    uint32_t step;
  } cases[] = {{0, STEP_B}, {1, STEP_B}, {4, STEP_B}, {12, STEP_A}};
  // Low byte 0x81 keeps the seek and button rules quiet; the step is picked after the drive, so 0
  // becomes 1 whose entry is B, 1 and 4 keep their B entries, and 12 takes entry 12, A.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substate);
    rig(c.substate);
    spawns = 0;
    steps.clear();
    ram_w16(ram::frame_counter, 0x0181);
    // Substate 0 gets A from the script's loop entry, and so runs step 1.
    call(at::actor_rig_run);
    EXPECT_EQ(spawns, 1);
    EXPECT_EQ(steps, std::vector<uint32_t>{c.step});
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

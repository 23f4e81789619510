// The player lifters through their state tables: the take, the 31-frame
// pull with its sparkles, the lift with its flicker and end test, and the
// hand-over to the zone or trigger their tables name.
#include "journeys_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Tests drive the two lifter handlers, twin A through actor_lifter_to_transition and twin B
// through actor_lifter_to_exit, one state at a time: set-up (state 1), the take (2), the pull (3
// after 31 frames), the lift with its flicker, and the hand-over from state 4. SetUp writes six
// rows into the transition table and the exit table, two box records, a player standing in state 4
// and a following camera. make_lifter fills the lifter's slot with non-zero hidden, animation,
// flag and event values so each clear the handlers make shows. Later tests skip the earlier states
// by writing the state with SlotBuilder::keep.
constexpr int LIFTER = 14;
// Only row 0 points at this record; rows 1 to 5 point at OTHER_RECORD, so box width 10 against 6
// tells which row a lifter used.
constexpr uint32_t ZONE_RECORD = 0x040000;    // row 0 of the transition table
constexpr uint32_t OTHER_RECORD = 0x040100;
// Transition rows hold types 160 to 165; 162 is the row whose handler is actor_become_stage_exit,
// and 199 is in no row.
constexpr uint16_t TYPE_A_ZONE = 160, TYPE_A_EXIT = 162, TYPE_A_UNLISTED = 199;
// Exit rows hold types 170 to 175; 198 is in no row, and the hand-over test expects such a type to
// get row 0's result.
constexpr uint16_t TYPE_B_FIRST = 170, TYPE_B_UNLISTED = 198;

class LiftersTest : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    // Record words are box width, box height and a third word the tests never check.
    image().words(ZONE_RECORD, {10, 18, 0x0EEE});
    image().words(OTHER_RECORD, {6, 30, 0x0EEE});
    // Each transition row is 12 bytes: type word, a word that is 44 for the exit row and 3 + row
    // otherwise, the record long, then the handler long. Row 2, for example, is 162, 44,
    // OTHER_RECORD, actor_become_stage_exit.
    for (uint32_t row = 0; row < 6; ++row) {
      uint32_t at_row = rom::LIFTER_TRANSITION_TABLE + 12 * row;
      bool exit = TYPE_A_ZONE + row == TYPE_A_EXIT;
      image().words(at_row, {uint16_t(TYPE_A_ZONE + row), uint16_t(exit ? 44 : 3 + row)});
      image().longs(at_row + 4, {row == 0 ? ZONE_RECORD : OTHER_RECORD,
                                 exit ? at::actor_become_stage_exit : at::actor_become_area_transition});
      // Exit rows are 4 bytes, type then destination, so type 173 sits in row 3 with destination
      // 53.
      image().words(rom::LIFTER_EXIT_TABLE + 4 * row, {uint16_t(TYPE_B_FIRST + row), uint16_t(50 + row)});
    }
    use();
    // Player state 4, hp 16 and non-zero velocities are the values a successful take overwrites;
    // the camera mode and steps below are likewise non-zero so the take's clearing of them shows.
    SlotBuilder(slot::PLAYER).pos(180, 260).vel(0x20000, 0x10000).hp(16).state(4);
    ram_w16(ram::camera_mode, 1);
    ram_w32(ram::camera_x_step, 0x10000);
    ram_w32(ram::camera_y_step, 0x10000);
  }
  void make_lifter(uint16_t type) {
    // Position (200, 300) is the point the pull aims near and where the hand-over parks the
    // player; the other fields start non-zero so set-up's clears can be seen.
    SlotBuilder(LIFTER).type(type).pos(200, 300).field(obj::hidden, 1).field(obj::flip_v, 1)
        .field(obj::anim_timer, 5).field(obj::anim_delay, 6).flags(0x13).field(obj::events, 0x20);
  }
  // Both helpers run the handler on slot LIFTER for the given number of frames and return whether
  // it was freed and how many frames ran.
  HandlerRun run_a(int frames = 1) { return run_handler(at::actor_lifter_to_transition, LIFTER, frames); }
  HandlerRun run_b(int frames = 1) { return run_handler(at::actor_lifter_to_exit, LIFTER, frames); }
};

// Twin A takes its box from its transition row's record and keeps events and flags; twin B uses a
// fixed 8 by 16 box and clears both. Each set-up frame already calls the overlap check once.
TEST_F(LiftersTest, SetUpOfTheTwins) {
  make_lifter(TYPE_A_ZONE);
  run_a();
  EXPECT_EQ(slot_get(LIFTER, obj::state), 1u);
  EXPECT_EQ(ram16(slot::address(LIFTER) + obj::hidden.offset), 0u) << "hidden and the byte after it";
  EXPECT_EQ(slot_get(LIFTER, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(LIFTER, obj::anim_delay), 0u);
  EXPECT_EQ(slot_get(LIFTER, obj::anim_script), rom::LIFTER_A_ANIMATION);
  EXPECT_EQ(slot_get(LIFTER, obj::box_w), 10u) << "from its row's record";
  EXPECT_EQ(slot_get(LIFTER, obj::box_h), 18u);
  EXPECT_EQ(slot_get(LIFTER, obj::flags), 0x13u) << "twin A keeps events and flags";
  EXPECT_EQ(calls_to(at::obj_overlap_player), 1) << "waits for the player in the set-up frame";

  // The same slot is rebuilt for twin B without clearing the call log, so the overlap count below
  // is cumulative: 2.
  make_lifter(TYPE_B_FIRST);
  run_b();
  EXPECT_EQ(slot_get(LIFTER, obj::state), 1u);
  EXPECT_EQ(slot_get(LIFTER, obj::anim_script), rom::LIFTER_B_ANIMATION);
  EXPECT_EQ(slot_get(LIFTER, obj::box_w), 8u);
  EXPECT_EQ(slot_get(LIFTER, obj::box_h), 16u);
  EXPECT_EQ(slot_get(LIFTER, obj::flags), 0u);
  EXPECT_EQ(slot_get(LIFTER, obj::events), 0u);
  EXPECT_EQ(calls_to(at::obj_overlap_player), 2);
}

// An hp of -1 blocks the take while 0 allows it, so the handlers test the sign of hp, not zero. A
// taken lifter moves to state 2 with timer 30 and puts the player in state 30 with no velocity and
// a frozen camera.
TEST_F(LiftersTest, TakeNeedsALivingPlayerInTheBox) {
  struct Case {
    bool twin_b, touch;
    int16_t hp;
    bool taken;
  } cases[] = {{false, false, 16, false}, {false, true, -1, false}, {false, true, 0, true},
               {true, false, 16, false},  {true, true, -1, false},  {true, true, 16, true}};
  for (const Case& c : cases) {
    SlotBuilder(slot::PLAYER).pos(180, 260).vel(0x20000, 0x10000).hp(c.hp).state(4);
    ram_w16(ram::camera_mode, 1);
    make_lifter(c.twin_b ? TYPE_B_FIRST : TYPE_A_ZONE);
    touching = c.touch;
    c.twin_b ? run_b() : run_a();
    // Untaken cases run two more frames to show the lifter keeps waiting in state 1 and the player
    // stays in state 4.
    if (!c.taken) c.twin_b ? run_b(2) : run_a(2);
    EXPECT_EQ(slot_get(LIFTER, obj::state), c.taken ? 2u : 1u) << c.twin_b << c.touch << c.hp;
    EXPECT_EQ(ram16(ram::player_state), c.taken ? 30u : 4u);
    if (!c.taken) continue;
    EXPECT_EQ(ram32(ram::player_x_vel), 0u);
    EXPECT_EQ(ram32(ram::player_y_vel), 0u);
    EXPECT_EQ(slot_get(slot::PLAYER, obj::anim_script),
              c.twin_b ? rom::LIFTER_B_PLAYER_ANIMATION : rom::LIFTER_A_PLAYER_ANIMATION);
    EXPECT_EQ(slot_get(LIFTER, obj::anim_timer), 0u);
    EXPECT_EQ(ram16(ram::camera_mode), 0u);
    EXPECT_EQ(ram32(ram::camera_x_step), 0u);
    EXPECT_EQ(ram32(ram::camera_y_step), 0u);
    EXPECT_EQ(slot_get(LIFTER, obj::timer), 30u);
  }
}

// Each pull frame moves the player by the distance to (200, 286) shifted right by 3 in x and by 6
// in y. Case 1: 20 pixels in x gives 20 << 13, 2.5 pixels; 26 in y gives 26 << 10. Arithmetic
// shifts round down, so a distance of -1 still moves -1 while +7 and +63 move nothing.
TEST_F(LiftersTest, PullStepsAreArithmeticShiftsOfTheDistance) {
  // Lifter at (200, 300): the pull aims at y 286.
  struct Case {
    uint32_t x, y, new_x, new_y;
  } cases[] = {
      {180u << 16, 260u << 16, (180u << 16) + (20u << 13), (260u << 16) + (26u << 10)},
      {(200u << 16) - 7, (286u << 16) - 63, (200u << 16) - 7, (286u << 16) - 63},  // below one step: none
      {(200u << 16) + 1, (286u << 16) + 1, 200u << 16, 286u << 16},                // a small excess: -1
      {260u << 16, 350u << 16, (260u << 16) - (60u << 13), (350u << 16) - (64u << 10)},
  };
  for (bool twin_b : {false, true})
    for (const Case& c : cases) {
      make_lifter(twin_b ? TYPE_B_FIRST : TYPE_A_ZONE);
      // keep rebuilds only the named fields, so the lifter enters the pull directly with timer 10.
      SlotBuilder(LIFTER, SlotBuilder::keep).state(2).timer(10);
      ram_w32(ram::player_x, c.x);
      ram_w32(ram::player_y, c.y);
      twin_b ? run_b() : run_a();
      EXPECT_EQ(ram32(ram::player_x), c.new_x) << std::hex << c.x << (twin_b ? " twin B" : " twin A");
      EXPECT_EQ(ram32(ram::player_y), c.new_y) << std::hex << c.y << (twin_b ? " twin B" : " twin A");
    }
}

// The take sets the timer to 30 and each pull frame lowers it, so frame 31 leaves it at -1
// (0xFFFF) and the state at 3. One sparkle is spawned per pull frame near the lifter; the
// free-slot list gives slot 50 on the first frame and none on the second, which is why 30 sparkles
// are expected, not 31.
TEST_F(LiftersTest, ThirtyOneFramesOfPullWithASparkleEachThenTheLift) {
  for (bool twin_b : {false, true}) {
    SCOPED_TRACE(twin_b ? "twin B" : "twin A");
    SlotBuilder(slot::PLAYER).pos(180, 260).vel(0x20000, 0x10000).hp(16).state(4);
    make_lifter(twin_b ? TYPE_B_FIRST : TYPE_A_ZONE);
    touching = true;
    effects.clear();
    points_near.clear();
    services().sounds.clear();
    auto run = [&] { twin_b ? run_b() : run_a(); };
    run();
    ASSERT_EQ(slot_get(LIFTER, obj::state), 2u);
    services().free_slots = {50, NO_SLOT};  // the second frame finds no free slot
    for (int frame = 1; frame <= 31; ++frame) {
      EXPECT_EQ(slot_get(LIFTER, obj::state), 2u) << frame;
      run();
      EXPECT_EQ(slot_get(LIFTER, obj::timer), uint32_t((30 - frame) & 0xFFFF)) << frame;
      for (const SpawnedEffect& e : effects) ram_w16(e.slot, 0);  // short-lived sparkles
    }
    EXPECT_EQ(slot_get(LIFTER, obj::state), 3u);
    EXPECT_EQ(slot_get(LIFTER, obj::lift_y), ram32(ram::player_y)) << "the last pull is kept";
    EXPECT_EQ(slot_get(LIFTER, obj::lift_y_vel), 0u);
    // Across the take and all 31 pull frames exactly one sound is played.
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x007D}));
    ASSERT_EQ(effects.size(), 30u) << "one sparkle per frame but the one without a slot";
    EXPECT_EQ(effects[0].slot, slot::address(50));
    // The first sparkle starts 31.5 pixels right of the lifter (63 << 15) and 0.5 pixels above its
    // y; its y velocity 0xFFFCD000 is -0x33000, about 3.2 pixels upward per frame.
    EXPECT_EQ(effects[0].x, (200u << 16) + (63u << 15));
    EXPECT_EQ(effects[0].y, (300u << 16) + (31u << 15) - 0x000F0000u) << "15 pixels above the point";
    EXPECT_EQ(effects[0].x_vel, 0u);
    EXPECT_EQ(effects[0].y_vel, 0xFFFCD000u);
    EXPECT_EQ(effects[0].record, twin_b ? rom::LIFTER_B_PULL_SPARKLE : rom::LIFTER_A_PULL_SPARKLE);
    EXPECT_EQ(points_near[0], slot::address(LIFTER));
  }
}

// Each lift frame lowers lift_y_vel by 0x5000 and adds it to lift_y, so after n frames the lift
// has moved -0x5000 * n(n+1)/2; frame 3 has moved -0x1E000, about 1.9 pixels. The player is shown
// 50 pixels higher on frames divisible by 4, 16 higher on other even frames and unshifted on odd
// ones. The palette override is 0x81 while shifted and 0x82 or 0x83 by twin otherwise. The lift
// ends, with override 0 and state 4, once the shown y is at or above the camera's top.
TEST_F(LiftersTest, LiftFlickersAndEndsOnTheShiftedPosition) {
  for (bool twin_b : {false, true}) {
    make_lifter(twin_b ? TYPE_B_FIRST : TYPE_A_ZONE);
    constexpr uint32_t START_Y = 286u << 16;
    SlotBuilder(LIFTER, SlotBuilder::keep).state(3).field(obj::lift_y, START_Y).field(obj::lift_y_vel, 0);
    ram_w32(ram::camera_y, 200u << 16);
    effects.clear();
    fill_effect_pool(0);
    int frame = 0;
    while (slot_get(LIFTER, obj::state) == 3 && frame < 200) {
      ++frame;
      ram_w16(ram::frame_counter, frame);
      twin_b ? run_b() : run_a();
      // Worked per frame so the expected velocity, position and shown y all come from the frame
      // number alone.
      int32_t moved = -0x5000 * frame * (frame + 1) / 2;
      uint32_t lift_y = START_Y + static_cast<uint32_t>(moved);
      EXPECT_EQ(slot_get_signed(LIFTER, obj::lift_y_vel), -0x5000 * frame);
      EXPECT_EQ(slot_get(LIFTER, obj::lift_y), lift_y) << frame;
      uint32_t shift = frame % 4 == 0 ? 50 : frame % 2 == 0 ? 16 : 0;
      uint32_t shown = lift_y - (shift << 16);
      EXPECT_EQ(ram32(ram::player_y), shown) << frame;
      // The comparison uses the signed pixel word of the shown position against camera y 200.
      bool over = static_cast<int16_t>(shown >> 16) <= 200;
      uint8_t override = over ? 0 : shift ? 0x81 : twin_b ? 0x82 : 0x83;
      EXPECT_EQ(ram8(ram::player_palette_override), override) << frame;
      EXPECT_EQ(slot_get(LIFTER, obj::state), over ? 4u : 3u) << frame;
    }
    // 86 pixels below the top: frame 12 has moved 24.4 pixels and shows 50
    // higher, still 11 below; frame 14 has moved 32.8 and shows 16 higher;
    // frame 16 has moved 42.5 and, 50 higher, is 6.5 above the top.
    EXPECT_EQ(frame, 16) << twin_b;
    // One lift sparkle per frame, 16 in all, starting 7.5 pixels right of the player (15 << 15)
    // with y velocity one pixel per frame.
    EXPECT_EQ(effects.size(), 16u);
    EXPECT_EQ(effects[0].y_vel, 0x00010000u);
    EXPECT_EQ(effects[0].record, twin_b ? rom::LIFTER_B_LIFT_SPARKLE : rom::LIFTER_A_LIFT_SPARKLE);
    EXPECT_EQ(points_near.back(), slot::address(slot::PLAYER)) << "sparkles around the player";
    EXPECT_EQ(effects[0].x, (180u << 16) + (15u << 15));
  }
}

// One hand-over case: the lifter's type and twin, the type it becomes (97 from a transition row,
// 240 from an exit), the expected destination, and the expected record for type 97.
struct HandOver {
  uint16_t type;
  bool twin_b;
  uint16_t new_type, destination;
  uint32_t record;
};

// From state 4, one frame hides the player, parks it at the lifter's (200, 300) with no y velocity
// and leaves it in state 30, then turns the lifter into its row's type and runs that type's set-up
// at once. Type 97 takes the row's record and that record's box width; type 240 takes its
// destination, 44 from the transition row's word or 50 + row from the exit table, and a box 24
// high. Unlisted types get row 0.
TEST_F(LiftersTest, HandOverParksThePlayerAndBecomesWhatTheTableSays) {
  HandOver cases[] = {
      {TYPE_A_ZONE, false, 97, 0, ZONE_RECORD},
      {TYPE_A_ZONE + 1, false, 97, 0, OTHER_RECORD},
      {TYPE_A_UNLISTED, false, 97, 0, ZONE_RECORD},  // row 0
      {TYPE_A_EXIT, false, 240, 44, 0},
      {TYPE_B_FIRST + 3, true, 240, 53, 0},
      {TYPE_B_UNLISTED, true, 240, 50, 0},  // row 0
  };
  for (const HandOver& c : cases) {
    make_lifter(c.type);
    SlotBuilder(LIFTER, SlotBuilder::keep).state(4).substate(7).field(obj::transition_record, 0);
    SlotBuilder(slot::PLAYER).pos(210, 80).vel(0, -0x30000).hp(16).state(30);
    ram_w16(ram::stage_id, 1);
    touching = false;
    HandlerRun r = c.twin_b ? run_b() : run_a();
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(ram8(ram::player_hidden), 1u);
    EXPECT_EQ(ram32(ram::player_x), 200u << 16);
    EXPECT_EQ(ram32(ram::player_y), 300u << 16);
    EXPECT_EQ(ram32(ram::player_y_vel), 0u);
    EXPECT_EQ(ram16(ram::player_state), 30u);
    EXPECT_EQ(slot_get(LIFTER, obj::type), c.new_type) << c.type;
    EXPECT_EQ(slot_get(LIFTER, obj::state), 1u) << "the new type's set-up ran in the same frame";
    EXPECT_EQ(slot_get(LIFTER, obj::substate), 0u);
    if (c.new_type == 97) {
      EXPECT_EQ(slot_get(LIFTER, obj::transition_record), c.record);
      EXPECT_EQ(slot_get(LIFTER, obj::box_w), c.record == ZONE_RECORD ? 10u : 6u);
    } else {
      EXPECT_EQ(slot_get(LIFTER, exit_trigger::destination), c.destination) << c.type;
      EXPECT_EQ(slot_get(LIFTER, obj::box_h), 24u);
    }
  }
}

// With contact in the hand-over frame the new exit trigger's set-up ends the stage in that same
// frame: stage_id becomes the row's 44, stage_end_status 1, and the slot is freed, so the second
// of the two requested frames never runs.
TEST_F(LiftersTest, TheHiddenPlayerEndsTheJourneyAtOnce) {
  make_lifter(TYPE_A_EXIT);
  SlotBuilder(LIFTER, SlotBuilder::keep).state(4);
  touching = true;
  HandlerRun r = run_a(2);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(r.frames, 1);
  EXPECT_EQ(ram16(ram::stage_id), 44u);
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
}

// The transition lookup for type 165, row 5, reports the row's word 3 + 5 = 8 in D1, its record in
// A3 and its handler in A4; the exit lookup for type 175 reports destination 55.
TEST_F(LiftersTest, LookupsReportTheirRow) {
  SlotBuilder(LIFTER).type(TYPE_A_ZONE + 5);
  call_on(at::lifter_lookup_transition, LIFTER);
  EXPECT_EQ(cpu().d[1] & 0xFFFF, 8u);
  EXPECT_EQ(cpu().a[3], OTHER_RECORD);
  EXPECT_EQ(cpu().a[4], at::actor_become_area_transition);
  SlotBuilder(LIFTER).type(TYPE_B_FIRST + 5);
  call(at::lifter_lookup_exit_stage);
  EXPECT_EQ(cpu().d[1] & 0xFFFF, 55u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

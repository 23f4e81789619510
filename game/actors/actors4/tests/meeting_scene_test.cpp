// The meeting scene's parts, state by state: what each state needs to move
// on, what it leaves for the next, the cues it sends, and the boundary
// frames of its timers and positions.
#include <vector>

#include "part_state_case.h"

namespace {
namespace VXM_TEST_FILE {

using MeetingTest = PartTableTest;
using V = std::vector<int>;
using S = std::vector<uint16_t>;

// check() reads the cue word of each of these slots to build the cued list. A to D are the scene's
// four slots.
const V PARTS = {3, 4, 5, 6};
constexpr int A = scene::MEET_A, B = scene::MEET_B, C = scene::MEET_C, D = scene::MEET_D;

// In the sway, each call adds the current thrust to x_vel before any turn. At 224 the x_vel 0x100
// becomes 0x100 - 0x800 = -0x700 and only then does the thrust flip. Braking moves x_vel 0x4000
// toward zero and stops at 0, so 0x10000 becomes 0xC000 and -0x2000 becomes 0. The walk clamps
// -0x7E00 - 0x400 to the -0x8000 limit. The approach meets when x - 16 <= B's x as signed words:
// 166 - 16 = 150 meets, while 167 - 16 = 151 goes on.
TEST_F(MeetingTest, FigureAStates) {
  const PartCase cases[] = {
      {"set-up falls into the sway", {.state = 0, .x = 5, .y = 5},
       {.state = 1, .x = 240, .y = 160, .thrust = -0x800, .limit = 0x8000, .x_vel = -0x800, .facing = 0, .anim = rom::MEET_A_SWAY_ANIMATION, .cued = V{}}},
      {"sway left above the bound", {.state = 1, .x = 225, .thrust = -0x800, .limit = 0x8000},
       {.state = 1, .thrust = -0x800, .x_vel = -0x800}},
      {"sway turns at 224", {.state = 1, .x = 224, .thrust = -0x800, .limit = 0x8000, .x_vel = 0x100},
       {.state = 1, .thrust = 0x800, .x_vel = -0x700, .facing = 1}},
      {"the thrust's sign decides, not the velocity's", {.state = 1, .x = 255, .thrust = 0x800, .limit = 0x8000, .x_vel = -0x4000},
       {.state = 1, .thrust = 0x800, .x_vel = -0x3800}},
      {"sway turns at 256", {.state = 1, .x = 256, .thrust = 0x800, .limit = 0x8000},
       {.state = 1, .thrust = -0x800, .x_vel = 0x800, .facing = 0}},
      {"cue ends the sway", {.state = 1, .cue = 1, .x = 230, .thrust = 0x800, .limit = 0x8000},
       {.state = 2, .timer = 64, .facing = 0, .anim = rom::MEET_A_CUED_ANIMATION}},
      {"brake counts down", {.state = 2, .timer = 0x0000, .x_vel = 0x10000},
       {.state = 3, .timer = 0xFFFF, .x_vel = 0xC000, .anim = rom::MEET_A_REST_ANIMATION}},
      {"brake holds while the timer stays 0 or more", {.state = 2, .timer = 1, .x_vel = -0x2000},
       {.state = 2, .timer = 0, .x_vel = 0}},
      {"wait brakes without a cue", {.state = 3, .x_vel = -0x6000}, {.state = 3, .x_vel = -0x2000}},
      {"wait sets off on the cue", {.state = 3, .cue = 1},
       {.state = 4, .timer = 64, .thrust = -0x400, .limit = 0x8000, .anim = rom::MEET_A_SWAY_ANIMATION}},
      {"walk starts slowly", {.state = 4, .timer = 10, .thrust = -0x400, .limit = 0x8000, .x_vel = -0x7E00},
       {.state = 4, .timer = 9, .x_vel = -0x8000}},
      {"walk speeds up after its timer", {.state = 4, .timer = 0, .thrust = -0x400, .limit = 0x8000},
       {.state = 5, .thrust = -0x1000, .limit = 0x1C000, .anim = rom::MEET_A_RUN_ANIMATION}},
      {"approach: x - 16 right of B goes on", {.state = 5, .x = 167, .thrust = -0x1000, .limit = 0x1C000, .b_x = 150},
       {.state = 5, .x_vel = -0x1000, .cued = V{}, .sounds = S{}}},
      {"approach: x - 16 at B's x meets", {.state = 5, .x = 166, .thrust = -0x1000, .limit = 0x1C000, .x_vel = -0x10000, .b_x = 150},
       {.state = 6, .timer = 320, .thrust = 0, .x_vel = 0, .facing = 0, .anim = rom::MEET_A_MEET_ANIMATION, .cued = V{B}, .sounds = S{0x005F}}},
      {"approach compares signed words", {.state = 5, .x = 5, .thrust = -0x1000, .limit = 0x1C000, .b_x = -11},
       {.state = 6, .cued = V{B}}},
      {"hold cues the carrier when its timer goes below 0", {.state = 6, .timer = 0},
       {.state = 6, .substate = 1, .timer = 0xFFFF, .cued = V{C}}},
      {"hold cues the carrier once", {.state = 6, .substate = 1, .timer = 0xFFFF},
       {.state = 6, .substate = 1, .timer = 0xFFFE, .cued = V{}}},
      {"hold ends on the cue", {.state = 6, .substate = 1, .cue = 1, .timer = 0xFFF0},
       {.state = 7, .substate = 0, .anim = rom::MEET_A_TURN_ANIMATION}},
      {"cue in the hold's first frame: carrier cued too", {.state = 6, .cue = 1, .timer = 0},
       {.state = 7, .cued = V{C}}},
      {"last cue waits", {.state = 7}, {.state = 7, .anim = 0}},
      {"last cue", {.state = 7, .cue = 1}, {.state = 8, .anim = rom::MEET_A_REST_ANIMATION}},
      {"idle", {.state = 8, .cue = 1, .x = 7}, {.state = 8, .x = 7, .anim = 0, .cued = V{}}},
  };
  // Each case is built fresh and stepped once on slot A.
  for (const PartCase& c : cases) check(at::actor_meet_a_step, A, PARTS, c);
}

// Figure B's boundaries run as follows. Descent moves on at y 80. Landing past 160 is clamped to
// 160 and cues A and C. Each velocity is clamped to its limit: 0x7F00 + 0x400 gives 0x8000,
// 0x1B800 + 0x1000 gives 0x1C000, and -0x1BC00 - 0x800 gives -0x1C000. The countdown moves on only
// when the timer goes below 0, from 0 to state 7, cueing A and D.
TEST_F(MeetingTest, FigureBStates) {
  const PartCase cases[] = {
      {"set-up falls into the descent", {.state = 0, .x = 1, .y = 1},
       {.state = 1, .x = 80, .y = -96, .y_vel = 0x8000, .facing = 0, .anim = rom::MEET_B_DESCEND_ANIMATION, .cued = V{}, .sounds = S{0x0060}}},
      {"descent above 80", {.state = 1, .y = 79}, {.state = 1, .cued = V{}}},
      {"descent at 80 cues A", {.state = 1, .y = 80}, {.state = 2, .cued = V{A}}},
      {"landing above 160", {.state = 2, .y = 159, .y_vel = 0x8000}, {.state = 2, .y_vel = 0x8000, .cued = V{}}},
      {"landing past 160 stops at 160", {.state = 2, .y = 161, .y_vel = 0x8000},
       {.state = 3, .timer = 60, .y = 160, .thrust = 0x400, .limit = 0x8000, .y_vel = 0, .facing = 1, .anim = rom::MEET_B_LAND_ANIMATION, .cued = V{A, C}}},
      {"walk starts slowly", {.state = 3, .timer = 0, .thrust = 0x400, .limit = 0x8000, .x_vel = 0x7F00},
       {.state = 4, .thrust = 0x1000, .limit = 0x1C000, .x_vel = 0x8000, .anim = rom::MEET_B_RUN_ANIMATION}},
      {"approach keeps accelerating", {.state = 4, .thrust = 0x1000, .limit = 0x1C000, .x_vel = 0x1B800},
       {.state = 4, .x_vel = 0x1C000, .hidden = 0}},
      {"the meeting hides B and stops it", {.state = 4, .cue = 1, .thrust = 0x1000, .limit = 0x1C000, .x_vel = 0x1C000},
       {.state = 5, .thrust = 0, .x_vel = 0, .hidden = 1}},
      {"wait", {.state = 5}, {.state = 5, .timer = 0}},
      {"the carrier's cue starts the countdown", {.state = 5, .cue = 1}, {.state = 6, .timer = 64}},
      {"reappear counts down", {.state = 6, .timer = 1}, {.state = 6, .timer = 0, .hidden = 0, .cued = V{}}},
      {"reappear below 0 leaves", {.state = 6, .timer = 0},
       {.state = 7, .thrust = -0x800, .limit = 0x1C000, .facing = 0, .hidden = 0, .anim = rom::MEET_B_RUN_ANIMATION, .cued = V{A, D}}},
      {"leave accelerates to -1.75", {.state = 7, .thrust = -0x800, .limit = 0x1C000, .x_vel = -0x1BC00},
       {.state = 7, .x_vel = -0x1C000}},
  };
  // Each case is built fresh and stepped once on slot B.
  for (const PartCase& c : cases) check(at::actor_meet_b_step, B, PARTS, c);
}

// The carrier's set-up takes over the player. It hides the player, sets the player's state to 30
// and x_min to 0xFF00, and clears the player's facing, which was seeded to 1 here.
TEST_F(MeetingTest, CarrierStatesTakeThePlayerOver) {
  ram_w16(player_field(obj::x_min), 0x40);
  ram_w8(ram::player_facing, 1);
  const PartCase init = {"set-up", {.state = 0}, {.state = 1, .x = 80, .y = 160, .hidden = 1}};
  check(at::actor_meet_c_step, C, PARTS, init);
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  EXPECT_EQ(ram16(ram::player_state), 30u);
  EXPECT_EQ(ram16(player_field(obj::x_min)), 0xFF00u);
  EXPECT_EQ(ram8(ram::player_facing), 0u);

  // Each player animation start writes the script pointer 4 bytes into player_anim and clears the
  // two words before it. That is why the words are seeded with 0x00050006 before each start.
  const uint32_t PLAYER_SCRIPT = ram::player_anim + 4;
  auto player_anim = [&](uint32_t script) {
    EXPECT_EQ(ram32(PLAYER_SCRIPT), script);
    EXPECT_EQ(ram16(ram::player_anim), 0u);
    EXPECT_EQ(ram16(ram::player_anim + 2), 0u);
  };
  ram_w32(ram::player_anim, 0x00050006);
  check(at::actor_meet_c_step, C, PARTS, {"reveal waits", {.state = 1}, {.state = 1}});
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  check(at::actor_meet_c_step, C, PARTS, {"reveal", {.state = 1, .cue = 1}, {.state = 2}});
  EXPECT_EQ(ram8(ram::player_hidden), 0u);
  player_anim(rom::MEET_PLAYER_SHOWN_ANIMATION);

  ram_w32(ram::player_anim, 0x00050006);
  check(at::actor_meet_c_step, C, PARTS,
        {"walk start", {.state = 2, .cue = 1}, {.state = 3, .timer = 128, .thrust = -0x400, .limit = 0x8000}});
  player_anim(rom::MEET_PLAYER_WALK_ANIMATION);

  check(at::actor_meet_c_step, C, PARTS,
        {"walk", {.state = 3, .timer = 1, .thrust = -0x400, .limit = 0x8000, .x_vel = -0x7F00},
         {.state = 3, .timer = 0, .x_vel = -0x8000, .cued = V{}}});
  ram_w32(ram::player_anim, 0x00050006);
  check(at::actor_meet_c_step, C, PARTS,
        {"walk ends below 0", {.state = 3, .timer = 0, .thrust = -0x400, .limit = 0x8000, .x_vel = -0x8000},
         {.state = 4, .thrust = -0x4000, .limit = 0x30000, .x_vel = -0x8000, .cued = V{A, B}}});
  // At the end of the walk the player faces 1 again, and the turn animation starts.
  EXPECT_EQ(ram8(ram::player_facing), 1u);
  player_anim(rom::PLAYER_ANIM_TURN);

  check(at::actor_meet_c_step, C, PARTS,
        {"idle keeps its velocity", {.state = 4, .cue = 1, .thrust = -0x4000, .limit = 0x30000, .x_vel = -0x8000},
         {.state = 4, .x_vel = -0x8000, .cued = V{}}});
}

// The walk's timer of 128 gives 129 calls of thrust before the player turns.
TEST_F(MeetingTest, CarrierWalksFor129Calls) {
  // A cue in state 2 sets the timer to 128 and state 3. The state moves only when the timer goes
  // from 0 to below 0, which takes 129 more calls.
  SlotBuilder(C).type(1).state(2).field(obj::cue, 1);
  call_on(at::actor_meet_c_step, C);
  int calls = 0;
  while (slot_get(C, obj::state) == 3 && calls < 500) {
    call_on(at::actor_meet_c_step, C);
    ++calls;
  }
  EXPECT_EQ(calls, 129);
  EXPECT_EQ(slot_get_signed(C, obj::x_vel), -0x8000) << "capped at -0.5";
}

// Figure A's hold: the carrier is cued on the 321st call and only then.
TEST_F(MeetingTest, HoldCuesTheCarrierOnceOnThe321stCall) {
  // A timer of 320 goes below 0 on the 321st call. Substate 1 then stops the cue from repeating,
  // and with no cue of its own A stays in state 6.
  SlotBuilder(A).type(1).state(6).timer(320);
  std::vector<int> cued_at;
  for (int n = 1; n <= 400; ++n) {
    // C's cue is cleared before each call, so a repeated cue would be recorded.
    ram_w16(scene::cue_of(C), 0);
    call_on(at::actor_meet_a_step, A);
    if (ram16(scene::cue_of(C)) == 1) cued_at.push_back(n);
  }
  EXPECT_EQ(cued_at, std::vector<int>{321});
  EXPECT_EQ(slot_get(A, obj::state), 6u);
}

// After its cue, D waits until B's x is 80 or less; 81 still holds. It then starts the fade script
// with A1 set to the script, and it moves to state 3 whether or not palette record zero is busy.
TEST_F(MeetingTest, SceneClockWaitsForBToLeaveThenStartsTheFade) {
  check(at::actor_meet_d_step, D, PARTS, {"start", {.state = 0}, {.state = 1}});
  check(at::actor_meet_d_step, D, PARTS, {"wait", {.state = 1}, {.state = 1}});
  check(at::actor_meet_d_step, D, PARTS, {"cue", {.state = 1, .cue = 1}, {.state = 2}});
  EXPECT_TRUE(scene_calls.empty());
  check(at::actor_meet_d_step, D, PARTS, {"B right of 80", {.state = 2, .b_x = 81}, {.state = 2}});
  EXPECT_TRUE(scene_calls.empty());

  // A busy palette record starts nothing; the state moves on all the same.
  for (uint16_t busy : {0, 3}) {
    scene_calls.clear();
    ram_w16(ram::palette_scripts, busy);
    check(at::actor_meet_d_step, D, PARTS, {"B at 80", {.state = 2, .b_x = 80}, {.state = 3}});
    ASSERT_EQ(scene_calls.size(), 1u);
    EXPECT_EQ(scene_calls[0].entry, at::pal_start_script);
    EXPECT_EQ(scene_calls[0].a1, rom::MEET_FADE_PALETTE_SCRIPT);
    // A palette record of 0 is set to 5; a busy value such as 3 is left as it is.
    EXPECT_EQ(ram16(ram::palette_scripts), busy ? busy : 0x05u);
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(D)) << "A1 kept";
  }
}

TEST_F(MeetingTest, SceneClockClosesTheSceneOncePaletteRecordZeroIsIdle) {
  // Slots 2 to 7 get types 52 to 57, so each slot's survival or clearing can be told apart.
  for (int n = 2; n <= 7; ++n) SlotBuilder(n).type(50 + n).pos(n, n);
  ram_w16(ram::palette_scripts, 5);
  SlotBuilder(D, SlotBuilder::keep).type(1).state(3);
  // While palette record zero is nonzero, state 3 calls nothing and keeps the object.
  call_on(at::actor_meet_d_step, D);
  EXPECT_TRUE(scene_calls.empty());
  EXPECT_EQ(slot_get(D, obj::type), 1u);

  ram_w16(ram::palette_scripts, 0);
  // plane_b_y and the scroll step are seeded nonzero so the closing writes show. The high word of
  // plane_b_y becomes 0x0100, and the scroll mode becomes 6 with its step reset to 0.
  ram_w32(ram::plane_b_y, 0x00123456);
  ram_w16(ram::scroll_mode_step, 9);
  call_on(at::actor_meet_d_step, D);
  EXPECT_EQ(scene_entries(), (std::vector<uint32_t>{at::pal_start_script, at::gfx_fill_plane_a_top,
                                                    at::actor_draw_priority_strips}));
  EXPECT_EQ(scene_calls[0].a1, rom::MEET_CLOSE_PALETTE_SCRIPT);
  EXPECT_EQ(scene_calls[1].a1 & 0xFFFFFF, slot::address(D));
  EXPECT_EQ(ram32(ram::plane_b_y), 0x01003456u) << "only the pixel word";
  EXPECT_EQ(ram16(ram::scroll_mode), 6u);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0u);
  // Slots 2 to 6 are cleared in order. Slot 2 is then rebuilt as type 373 in state 0 at x 0, while
  // slot 7 keeps its type.
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(2), slot::address(3), slot::address(4),
                                                             slot::address(5), slot::address(6)}));
  EXPECT_EQ(slot_get(2, obj::type), 373u);
  EXPECT_EQ(slot_get(2, obj::state), 0u);
  EXPECT_EQ(slot_x(2), 0);
  for (int n = 3; n <= 6; ++n) EXPECT_EQ(slot_get(n, obj::type), 0u) << n;
  EXPECT_EQ(slot_get(7, obj::type), 57u) << "slot 7 is not the scene's";
}

}  // namespace VXM_TEST_FILE
}  // namespace

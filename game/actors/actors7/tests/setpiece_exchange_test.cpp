// The contest's scroll sequence and strike exchange: the two sides' shifts
// kept on the screen and apart, the fixed and wrapping parts, the strike
// test's reach, the toll of a strike, the recoil and flash frame by frame,
// and the pad gate.
#include <algorithm>

#include "setpiece_parts_fixture.h"

namespace setpiece_test {
namespace {
namespace VXM_TEST_FILE {

// Runs the contest's scroll step and strike steps on a prepared image and checks RAM, slot fields
// and recorded calls afterwards. ScrollTest writes the wrapping-part and fixed-part tables and
// their coordinates before prepare, so each scroll case only seeds positions and pending shifts,
// calls the scroll sequence once and reads back where everything moved. Each StrikeTest case sets
// one side's phase, positions and counters, then calls one strike step. The recoil test instead
// calls a side's recoil entry once a frame, for as many frames as its flash timer holds. Named
// case tables under SCOPED_TRACE carry every expectation.
constexpr int WRAP_FIRST = 25;             // slots 25-28
constexpr int FIXED_0 = 31, FIXED_1A = 32, FIXED_1B = 33;
constexpr uint16_t OBJECT_X = 1000, CAMERA_X = 500, SCENE_X = 1000;

class ScrollTest : public SetpieceTest {
 protected:
  void SetUp() override {
    SetpieceTest::SetUp();
    // Wrap-table entries carry a 0xFF top byte over the slot address, while the fixed-part tables
    // below hold plain slot addresses.
    for (int i = 0; i < 4; ++i)
      image().lng(rom::SETPIECE_WRAP_PART_SLOTS + 4 * i, 0xFF000000u | slot::address(WRAP_FIRST + i));
    image().lng(rom::SETPIECE_FIXED_PARTS_0, slot::address(FIXED_0));
    image().longs(rom::SETPIECE_FIXED_PARTS_1, {slot::address(FIXED_1A), slot::address(FIXED_1B)});
    // Part 0's x of 0x1150 and part 1A's 0x2010 have bits above the screen range, and the
    // fixed-part test shows them dropped under geometry 1.
    image().word(rom::SETPIECE_FIXED_PARTS_0_X, 0x1150).word(rom::SETPIECE_FIXED_PARTS_0_Y, 300);
    image().words(rom::SETPIECE_FIXED_PARTS_1_X, {0x2010, 0x3020}).words(rom::SETPIECE_FIXED_PARTS_1_Y, {40, 60});
    // These two step groups are the ones the scroll case later expects to find in stand_in_d7,
    // with their D7 values.
    prepare({at::stepgroup_run_c, at::stepgroup_run_d});
  }
};

// Each pending shift is applied and then zeroed. A rival past x 320 moves both sides left by the
// excess. With 330, the player goes from 100 to 90, the scene from 1000 to 990 and the camera up
// by 10, and wrapping part 0 goes from 2 to 2 - 10 masked to 9 bits, which is 504. When the rival
// is less than 128 right of the player, half the shortfall moves the player left and the scene,
// camera and objects the other way. For example, 200 against 150 is 78 short, so each moves 39;
// 201 is 77 short, and the odd pixel is lost.
TEST_F(ScrollTest, ShiftsAreKeptOnTheScreenAndTheSidesApart) {
  struct Case {
    const char* name;
    int16_t rival_x, player_x, scene_shift, player_shift;
    int16_t player_after, scene_after, camera_move, object_move, wrap_x, same_way;
  } cases[] = {
      {"nothing to do", 300, 100, 0, 0, 100, 1000, 0, 0, 2, 0},
      {"rival past 320: both sides left", 330, 100, 0, 0, 90, 990, 10, -10, 504, -10},
      {"rival 5 past 320: wrapping parts wrap below 0", 325, 100, 0, 0, 95, 995, 5, -5, 509, -5},
      {"too close: the gap split", 200, 150, 0, 0, 111, 1039, 39, -39, 2, 0},
      {"odd deficit: a pixel dropped", 201, 150, 0, 0, 112, 1038, 38, -38, 2, 0},
      {"pending player shift", 300, 100, 0, 7, 107, 1000, -7, 0, 2, 0},
      {"pending scene shift", 250, 100, 25, 0, 100, 1025, 0, 0, 2, 0},
      {"player pushed past the left edge", 300, 10, 0, -20, 0, 1010, 10, 10, 12, 10},
      {"the gap split pushes the player past the left edge", 60, 10, 0, 0, 0, 1039, 10, -10, 2, 0},
      {"rival left of the screen: its distance counts", -50, 100, 0, 0, 11, 1089, 89, -89, 2, 0},
      {"player left of 0 when the rival passes 320", 330, -5, 0, 0, 0, 990, -5, 5, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The player stops at x 0. The camera and objects then move only by what the player really
    // moved, while the scene takes the whole shift. A rival at 60 with the player at 10 moves the
    // scene 39 but the camera only 10. A pending player shift of -20 from 10 leaves 10 over, and
    // that 10 goes to the scene, camera, objects and wrapping parts as a same-way shift.
    set_piece(15);
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep).field(setpiece::scene_x, SCENE_X);
    // The low words set fractions. The player's 0x8000 must come back unchanged once its whole
    // part has moved, and the rival's whole x must not move at all.
    SlotBuilder(setpiece::RIVAL_SLOT).field(obj::x, static_cast<uint32_t>(c.rival_x) << 16 | 0x1234);
    SlotBuilder(slot::PLAYER).field(obj::x, static_cast<uint32_t>(c.player_x) << 16 | 0x8000);
    // Members 0-9 of groups 2 and 3 all start at 1000, and every one of them must end at 1000 plus
    // object_move.
    for (int g = 2; g < 4; ++g)
      for (int i = 0; i < 10; ++i) SlotBuilder(member_slot(g, i)).field(obj::x, OBJECT_X << 16);
    // Part 0 starts at 2, so a left shift shows the 9-bit wrap below 0. Parts 1-3 start at 0x0202,
    // which the step masks to 2 even when nothing moves.
    for (int i = 0; i < 4; ++i) SlotBuilder(WRAP_FIRST + i).field(obj::x, (i == 0 ? 2u : 0x0202u) << 16);
    ram_w32(ram::camera_x, CAMERA_X << 16);
    ram_w16(ram::setpiece_scene_shift, static_cast<uint16_t>(c.scene_shift));
    ram_w16(ram::setpiece_player_shift, static_cast<uint16_t>(c.player_shift));
    ram_w16(ram::setpiece_same_way_shift, 0);
    // Cleared per case, so every scroll step must be seen running step group C with D7 at 10 and
    // then D with 5, whatever the shifts are.
    stand_in_d7.clear();
    call(at::setpiece_scroll_sequence);
    EXPECT_EQ(slot_x(slot::PLAYER), c.player_after);
    EXPECT_EQ(ram16(ram::player_x + 2), 0x8000u);  // the fraction stays
    EXPECT_EQ(sget(setpiece::scene_x), c.scene_after);
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::plane_b_x)), c.scene_after);
    // Camera movement is read as the change of its whole word from 500. A pending player shift of
    // 7 moves the camera by -7 while the objects stay put.
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::camera_x) - CAMERA_X), c.camera_move);
    for (int g = 2; g < 4; ++g)
      for (int i = 0; i < 10; ++i) EXPECT_EQ(slot_x(member_slot(g, i)), OBJECT_X + c.object_move);
    EXPECT_EQ(slot_x(WRAP_FIRST), c.wrap_x);
    EXPECT_EQ(slot_x(WRAP_FIRST + 1), (0x0202 + c.same_way) & 0x1FF);  // masked even without a shift
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::setpiece_same_way_shift)), c.same_way);
    EXPECT_EQ(ram16(ram::setpiece_scene_shift), 0u);
    EXPECT_EQ(ram16(ram::setpiece_player_shift), 0u);
    EXPECT_EQ(ram16(ram::setpiece_wrap_shift), 0u);
    EXPECT_EQ(slot_x(setpiece::RIVAL_SLOT), c.rival_x);
    EXPECT_EQ(stand_in_d7, (std::vector<Seen>{{at::stepgroup_run_c, 10}, {at::stepgroup_run_d, 5}}));
  }
}

// Geometry 1 drops the high bits of each table x and subtracts the camera from both coordinates.
// For example, 0x1150 gives 0x150 - 100 = 236, and y 300 gives 250. With geometry 0 the table
// values land as given. Part 0 ends visible, and both part-1 entries end hidden.
TEST_F(ScrollTest, FixedPartsArePlacedOnTheScreenWithTheScreenGeometry) {
  struct Case {
    uint16_t geometry;
    int16_t x0, y0, x1a, y1a;
  } cases[] = {{1, 236, 250, 0x010 - 100, 40 - 50}, {0, 0x1150, 300, 0x2010, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.geometry);
    ram_w16(ram::scroll_geometry, c.geometry);
    ram_w16(ram::camera_x, 100);
    ram_w16(ram::camera_y, 50);
    call(at::setpiece_parts_set_1);
    // Set 1's registers are checked before set 0 runs: A2 must be left on part 1A's slot and D0's
    // low word at 0xFFFF.
    EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(FIXED_1A));
    EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
    call(at::setpiece_parts_set_0);
    EXPECT_EQ(slot_x(FIXED_0), c.x0);
    EXPECT_EQ(slot_y(FIXED_0), c.y0);
    EXPECT_EQ(slot_x(FIXED_1A), c.x1a);
    EXPECT_EQ(slot_y(FIXED_1A), c.y1a);
    EXPECT_EQ(slot_get(FIXED_0, obj::hidden), 0u);
    EXPECT_EQ(slot_get(FIXED_1A, obj::hidden), 1u);
    EXPECT_EQ(slot_get(FIXED_1B, obj::hidden), 1u);
  }
}

// ---- Strikes ------------------------------------------------------------------------------

class StrikeTest : public SetpieceTest {
 protected:
  void SetUp() override {
    SetpieceTest::SetUp();
    prepare();
  }
};

// A strike lands only while the side's group state is 2 and the striker is less than 72 pixels
// away on either side. Against 400, strikers at 329 and 471 are 71 away and land, while 328 is 72
// away and misses. The player side reads group B's state, and the rival side reads group D's. A
// landed strike sets the struck count to 1, the flash timer to 21 and the hit stop to 16. It also
// requests sound 0x047F and calls the side's effect routine with the striker's x and y in D5 and
// D6.
TEST_F(StrikeTest, AStrikeLandsInTheStrikingPhaseWithin72Pixels) {
  struct Case {
    const char* name;
    bool player_side;
    uint16_t phase;
    int16_t struck_x, striker_x;
    bool strike;
  } cases[] = {
      {"player side, 72 apart", true, 2, 400, 328, false},
      {"player side, 71 apart", true, 2, 400, 329, true},
      {"player side, striker on the right", true, 2, 400, 471, true},
      {"player side, other phase", true, 1, 400, 400, false},
      {"rival side, 71 apart", false, 2, 300, 229, true},
      {"rival side, phase 3", false, 3, 300, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_calls();
    services().sounds.clear();
    set_piece(15);
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep)
        .field(c.player_side ? setpiece::group_b_state : setpiece::group_d_state, c.phase);
    const int struck = c.player_side ? slot::PLAYER : setpiece::RIVAL_SLOT;
    const int striker = c.player_side ? setpiece::PLAYER_STRIKER_SLOT : setpiece::RIVAL_STRIKER_SLOT;
    SlotBuilder(struck).pos(c.struck_x, 200);
    SlotBuilder(striker).pos(c.striker_x, 180);
    const uint32_t count = c.player_side ? ram::setpiece_player_struck_count : ram::setpiece_rival_struck_count;
    const uint32_t timer = c.player_side ? ram::setpiece_player_flash_timer : ram::setpiece_rival_flash_timer;
    ram_w16(count, 0);
    ram_w16(timer, 0);
    ram_w16(ram::attack_hit_stop, 0);
    ram_w32(ram::setpiece_player_recoil_speed, 0);
    ram_w32(ram::setpiece_rival_recoil_speed, 0);
    // 0xFFF20000 and 0x000E0000 are -14.0 and +14.0 as 16.16 values, the starting speeds that the
    // recoil test eases from.
    call(c.player_side ? at::setpiece_strike_test_player : at::setpiece_strike_test_rival);
    // The speed is set whether or not the strike lands.
    EXPECT_EQ(ram32(c.player_side ? ram::setpiece_player_recoil_speed : ram::setpiece_rival_recoil_speed),
              c.player_side ? 0xFFF20000u : 0x000E0000u);
    EXPECT_EQ(ram16(count), c.strike ? 1u : 0u);
    EXPECT_EQ(ram16(timer), c.strike ? 21u : 0u);
    EXPECT_EQ(ram16(ram::attack_hit_stop), c.strike ? 16u : 0u);
    EXPECT_EQ(services().sounds, c.strike ? std::vector<uint16_t>{0x047F} : std::vector<uint16_t>{});
    const uint32_t marker = c.player_side ? at::setpiece_impact_spawn : at::setpiece_rival_strike_effect;
    const auto seen = call_addresses();
    const bool marked = std::find(seen.begin(), seen.end(), marker) != seen.end();
    EXPECT_EQ(marked, c.strike);
    for (const StubCall& s : calls())
      if (s.address == marker) {
        EXPECT_EQ(static_cast<int16_t>(s.cpu.d[5]), c.striker_x);
        EXPECT_EQ(static_cast<int16_t>(s.cpu.d[6]), 180);
        // The return address 0x02BE5C pins which call site inside the strike test made the effect
        // call.
        EXPECT_EQ(s.return_pc, 0x02BE5Cu);
      }
  }
}

// The toll is 16 at difficulty 0 or 1, 24 at 2 and 64 at 3, and 0xFFFF takes 64 just as 3 does.
// Only a result below zero defeats the player, so 16 - 16 = 0 stands and 15 - 16 = -1 falls. A
// defeat sets the player state to 35 and the set piece's state to 16, zeroes the command source,
// sets the catch latch to 0xFFFF and leaves A1 on the general pool. The struck count goes from 1
// to 2 either way.
TEST_F(StrikeTest, ThePlayersTollGoesByDifficulty) {
  struct Case {
    uint16_t difficulty;
    int16_t hp, hp_after;
    bool defeated;
  } cases[] = {
      {0, 50, 34, false}, {1, 50, 34, false},  {2, 50, 26, false}, {3, 100, 36, false},
      {0xFFFF, 100, 36, false}, {0, 16, 0, false}, {0, 15, -1, true}, {2, 20, -4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << ", " << c.hp);
    set_piece(15);
    SlotBuilder(slot::PLAYER).state(4).field(obj::hp, static_cast<uint16_t>(c.hp));
    ram_w16(ram::difficulty, c.difficulty);
    ram_w16(ram::setpiece_player_struck_count, 1);
    ram_w16(setpiece::command_source, 2);
    ram_w16(setpiece::caught_latch, 0);
    call(at::setpiece_player_struck);
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::player_hp)), c.hp_after);
    EXPECT_EQ(ram16(ram::setpiece_player_struck_count), 2u);
    EXPECT_EQ(ram16(ram::player_state), c.defeated ? 35u : 4u);
    EXPECT_EQ(get(obj::state), c.defeated ? 16u : 15u);
    EXPECT_EQ(ram16(setpiece::command_source), c.defeated ? 0u : 2u);
    EXPECT_EQ(ram16(setpiece::caught_latch), c.defeated ? 0xFFFFu : 0u);
    if (c.defeated) {
      EXPECT_EQ(cpu().a[1], 0xFF000000u | ram::general_pool);
    }
  }
}

// Each call takes one hit off the rival's count. The call that takes it from 1 to 0 stretches the
// flash timer from 21 to 48 frames, which the recoil test then plays out.
TEST_F(StrikeTest, TheRivalsLastHitFlashesLonger) {
  for (uint16_t hits : {2, 1}) {
    ram_w16(ram::setpiece_rival_hits_left, hits);
    ram_w16(ram::setpiece_rival_flash_timer, 21);
    ram_w16(ram::setpiece_rival_struck_count, 1);
    call(at::setpiece_rival_struck);
    EXPECT_EQ(ram16(ram::setpiece_rival_hits_left), hits - 1u);
    EXPECT_EQ(ram16(ram::setpiece_rival_flash_timer), hits == 1 ? 48u : 21u);
    EXPECT_EQ(ram16(ram::setpiece_rival_struck_count), 2u);
  }
}

// Each frame's shift is the whole part of a recoil speed that eases half a pixel toward zero per
// frame and stops there. So -14.0, -13.5, -13.0 give -14, -14, -13, and +14.0 gives 14, 13, 13.
// The player's 21 frames sum to -194, and the rival's 48 sum to 196, with the shift at 0 from
// frame 28. Odd frames other than the last copy the flash palette to the side's line, and the
// other frames copy the side's own colours. Every frame marks the palette dirty, and the last
// frame clears the struck count.
TEST_F(StrikeTest, RecoilShiftsEaseOffAndTheFlashShowsOnOddFrames) {
  struct Side {
    const char* name;
    uint32_t entry, speed, shift, timer, count, line, colours;
    uint32_t start_speed;
    uint16_t frames;
    std::vector<int16_t> first;  // the first shifts
    int total;
  } sides[] = {
      {"player", at::setpiece_player_recoil, ram::setpiece_player_recoil_speed, ram::setpiece_player_shift,
       ram::setpiece_player_flash_timer, ram::setpiece_player_struck_count, ram::palette_line_3,
       rom::SETPIECE_PLAYER_SIDE_PALETTE, 0xFFF20000, 21, {-14, -14, -13, -13, -12}, -194},
      {"rival, last hit", at::setpiece_rival_recoil, ram::setpiece_rival_recoil_speed, ram::setpiece_scene_shift,
       ram::setpiece_rival_flash_timer, ram::setpiece_rival_struck_count, ram::palette_line_1,
       rom::SCENE_PALETTE_LINE_C, 0x000E0000, 48, {14, 13, 13, 12, 12}, 196},
  };
  for (const Side& s : sides) {
    SCOPED_TRACE(s.name);
    palette_copies.clear();
    ram_w32(s.speed, s.start_speed);
    ram_w16(s.timer, s.frames);
    ram_w16(s.count, 2);
    std::vector<int16_t> shifts;
    int total = 0;
    for (uint16_t f = 1; f <= s.frames; ++f) {
      ram_w16(ram::frame_counter, f);
      ram_w8(ram::palette_dirty, 0);
      call(s.entry);
      const int16_t shift = static_cast<int16_t>(ram16(s.shift));
      shifts.push_back(shift);
      total += shift;
      EXPECT_EQ(ram8(ram::palette_dirty), 1u);
      EXPECT_EQ(ram16(s.count), f == s.frames ? 0u : 2u) << f;
      const uint32_t colours = (f % 2 == 1 && f != s.frames) ? rom::FIGURE_FLASH_PALETTE : s.colours;
      ASSERT_EQ(palette_copies.size(), f);
      EXPECT_EQ(palette_copies.back(), (std::pair<uint32_t, uint32_t>{colours, s.line})) << f;
      if (f >= 28) {
        EXPECT_EQ(shift, 0) << f;
      }
    }
    EXPECT_EQ(std::vector<int16_t>(shifts.begin(), shifts.begin() + 5), s.first);
    EXPECT_EQ(total, s.total);
  }
}

// Group D's commands take the pad byte only when the player's priority byte is 0, no strike is
// counted and group D's state is 0 or 0xFFFF. Otherwise the commands are cleared rather than left
// at their earlier 0x77.
TEST_F(StrikeTest, PadReachesThePlayerSideOnlyWhileItIsFree) {
  struct Case {
    uint8_t priority;
    uint16_t struck, seq;
    uint8_t commands;
  } cases[] = {{0, 0, 0, 0x5A}, {0, 0, 0xFFFF, 0x5A}, {1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.priority) << " " << c.struck << " " << c.seq);
    set_piece(15);
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep).field(setpiece::group_d_state, c.seq).field(setpiece::commands_d, 0x77);
    ram_w8(ram::player_priority, c.priority);
    ram_w16(ram::setpiece_player_struck_count, c.struck);
    ram_w8(ram::pad_held, 0x5A);
    call(at::setpiece_pad_gate);
    EXPECT_EQ(get(setpiece::commands_d), c.commands);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace setpiece_test

// The summoner set piece: the placed object's set-up frame, the fall, the
// walk to its end, the wait that creates the figure controller, and the
// watch of the controller's state word.
#include "game/actors/actors6/tests/figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

// Slot of the placed object (type 207) whose first frame starts the set piece.
constexpr int PLACED = 30;

class SummonerTest : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    use();
    stub(SUMMONER_STATE8);
    stub(SUMMONER_STATE9);
    // The table is indexed by the state word, 0 to 9. States 8 and 9 are stubs, so tests can count
    // calls into them.
    image().state_table(rom::SUMMONER_STATE_TABLE,
                        {0x0288DE, at::actor_summoner_fall_028970, at::actor_summoner_walk_028998,
                         at::actor_summoner_wait_0289dc, at::actor_summoner_watch_25_0289ec,
                         at::actor_summoner_watch_26_028a18, at::actor_summoner_watch_35_028a34,
                         at::actor_summoner_leave_028bb2, SUMMONER_STATE8, SUMMONER_STATE9});
    install();
  }
  // Runs the summoner handler on the summoner slot for the given number of frames.
  HandlerRun run(int frames = 1) { return run_handler(at::actor_summoner_02886c, SUMMONER, frames); }
};

TEST_F(SummonerTest, SetUpFrameFreezesTheCameraAndCreatesTheSummoner) {
  // Camera words and palette flag are preset to non-zero values, so the set-up's writes show.
  ram_w16(ram::camera_mode, 3);
  ram_w32(ram::camera_x_step, 0x00012345);
  ram_w32(ram::camera_y_step, 0xFFFF0000);
  ram_w8(ram::palette_dirty, 0x02);
  SlotBuilder(PLACED).type(207).pos(500, 60);
  // Whatever the summoner's slot held is replaced.
  SlotBuilder(SUMMONER).type(99).state(6).vel(0x30000, 0x10000).field(obj::hidden, 1);

  // Asked for three frames, the run stops after one because the placed object frees itself.
  HandlerRun r = run_handler(at::actor_summoner_02886c, PLACED, 3);

  EXPECT_EQ(r.frames, 1);
  EXPECT_TRUE(r.freed);
  // The placed object frees itself; the summoner's slot is cleared as it is filled.
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(PLACED), slot::address(SUMMONER)}));
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(ram32(ram::camera_y_step), 0u);
  EXPECT_EQ(ram16(ram::player_special_flag), 1u);
  // The set-up also writes the player's x_max (11776) and sets the player special flag to 1.
  EXPECT_EQ(ram16(slot_field(slot::PLAYER, obj::x_max)), 11776u);

  // The summoner starts in state 1 (the fall) at (11680, 190), with y_vel 4.0 and hp 192.
  struct Field { SlotField f; uint32_t v; } fields[] = {
      {obj::type, SUMMONER_TYPE}, {obj::state, 1}, {obj::frame, 366}, {obj::events, 0},
      {obj::flags, 0x11}, {obj::timer, 3}, {obj::x, 11680u << 16}, {obj::y, 190u << 16},
      {obj::x_vel, 0}, {obj::y_vel, 0x00040000}, {obj::box_w, 8}, {obj::box_h, 48},
      {obj::contact_damage, 16}, {obj::hp, 192}, {obj::hidden, 0}, {obj::priority, 0},
  };
  // The field offset in the message identifies which expectation failed.
  for (const Field& f : fields) EXPECT_EQ(slot_get(SUMMONER, f.f), f.v) << "offset " << int(f.f.offset);
  EXPECT_EQ(palette(1), normal_colours());
  // 0x02 becomes 0x03: bit 0 is set and the bit already present is kept.
  EXPECT_EQ(ram8(ram::palette_dirty), 0x03u);
}

// Palette line 1 is reloaded in states 0-2 while the player lives, and left
// alone (dirty bit included) while the player's hit points are negative.
TEST_F(SummonerTest, PaletteRefreshOnlyWhileThePlayerLives) {
  // States 0 to 2 copy while the player's hp word is zero or positive (0, 5, 0x7FFF) and skip it
  // when negative (-1, -32768); state 3 never copies.
  struct Case { int state; int16_t player_hp; bool copied; } cases[] = {
      {0, 0, true}, {0, -1, false}, {1, 5, true}, {1, -1, false}, {2, 0x7FFF, true}, {2, -32768, false},
      {3, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    for (int i = 0; i < 16; ++i) ram_w16(palette_line(1) + 2 * i, 0x0AAA);
    ram_w8(ram::palette_dirty, 0);
    ram_w16(ram::player_hp, static_cast<uint16_t>(c.player_hp));
    // State 0 is the placed object's set-up, so it runs from the placed slot as type 207.
    const int s = c.state == 0 ? PLACED : SUMMONER;
    SlotBuilder(s).type(c.state == 0 ? 207 : SUMMONER_TYPE).state(c.state).field(obj::substate, 5)
        .pos(11000, 100);
    run_handler(at::actor_summoner_02886c, s);
    EXPECT_EQ(palette(1) == normal_colours(), c.copied);
    EXPECT_EQ(ram8(ram::palette_dirty), c.copied ? 1u : 0u);
  }
}

TEST_F(SummonerTest, DestroyedSummonerGoesToStateNineOnce) {
  // hp 0xFFFB is -5 as a signed word.
  SlotBuilder(SUMMONER).type(SUMMONER_TYPE).state(4).field(obj::hp, 0xFFFB);
  run();
  EXPECT_EQ(slot_get(SUMMONER, obj::hp), 0u);
  EXPECT_EQ(slot_get(SUMMONER, obj::state), 9u);
  // One call only: the handler zeroes hp as it switches to state 9, so the death check does not
  // fire again.
  ASSERT_EQ(calls_to(SUMMONER_STATE9), 1);
  // A1 carries the summoner's slot address; only its low 24 bits are compared.
  EXPECT_EQ(calls().back().cpu.a[1] & 0xFFFFFF, slot::address(SUMMONER));
}

// The terrain response runs every frame of the fall, also on the frame of
// landing; only a non-zero low word of D2 counts as contact.
TEST_F(SummonerTest, FallLandsOnContactAndAlwaysAppliesTheTerrainResponse) {
  // Low words 0 and 0x00050000 are both zero and keep the fall going; 0x00000001 and 0x00000100
  // land it (state 2, landed script, facing 1).
  struct Case { uint32_t d2; uint16_t state; uint32_t script; uint8_t facing; } cases[] = {
      {0x00000000, 1, 0, 0},
      {0x00050000, 1, 0, 0},
      {0x00000001, 2, rom::SUMMONER_ANIM_LANDED, 1},
      {0x00000100, 2, rom::SUMMONER_ANIM_LANDED, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d2);
    SlotBuilder(SUMMONER).type(SUMMONER_TYPE).state(1).pos(11680, 190).vel(0, 0x40000);
    TerrainAnswer t;
    t.d2 = c.d2;
    // 0x00D20000 is y 210 px. The answer's position and velocity must end up in the slot whether
    // or not the summoner lands.
    t.slope_y = 0x00D20000;
    t.slope_y_vel = 0x8000;
    services().terrain = {t};
    services().probes.clear();
    // With .move off, the y and y_vel read afterwards are exactly the terrain answer's values.
    run_handler(at::actor_summoner_02886c, SUMMONER, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(SUMMONER, obj::state), c.state);
    EXPECT_EQ(slot_get(SUMMONER, obj::anim_script), c.script);
    EXPECT_EQ(slot_get(SUMMONER, obj::facing), c.facing);
    ASSERT_EQ(services().probes.size(), 1u);
    // The single probe uses the y the summoner had before the response, 190 px.
    EXPECT_EQ(services().probes[0].y, 190u << 16);
    EXPECT_EQ(slot_get(SUMMONER, obj::y), 0x00D20000u);
    EXPECT_EQ(slot_get(SUMMONER, obj::y_vel), 0x8000u);
  }
}

// The walk sets the integer word of x_vel to 2 every frame (the fraction
// stays) and ends on the first frame whose x word, unsigned, is 11,819 or more.
TEST_F(SummonerTest, WalkEndsAtTheUnsignedBoundary) {
  // A start x_vel of 0x00058000 shows only the integer word changing: 2 while walking
  // (0x00028000), 0 once ended (0x00008000). 0xFFF0 is 65520 unsigned, so it ends the walk like
  // 11900.
  struct Case { uint16_t x; uint16_t state; uint32_t x_vel; uint16_t substate; uint8_t facing; uint32_t script; } cases[] = {
      {11818, 2, 0x00028000, 0, 1, rom::SUMMONER_ANIM_LANDED},
      {11819, 3, 0x00008000, 16, 0, rom::SUMMONER_ANIM_STAND},
      {11900, 3, 0x00008000, 16, 0, rom::SUMMONER_ANIM_STAND},
      {0xFFF0, 3, 0x00008000, 16, 0, rom::SUMMONER_ANIM_STAND},
      {100, 2, 0x00028000, 0, 1, rom::SUMMONER_ANIM_LANDED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SlotBuilder(SUMMONER).type(SUMMONER_TYPE).state(2).pos(c.x, 200).vel(0x00058000, 0)
        .field(obj::facing, 1).field(obj::anim_script, rom::SUMMONER_ANIM_LANDED);
    run_handler(at::actor_summoner_02886c, SUMMONER, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(SUMMONER, obj::state), c.state);
    EXPECT_EQ(slot_get(SUMMONER, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(SUMMONER, obj::substate), c.substate);
    EXPECT_EQ(slot_get(SUMMONER, obj::facing), c.facing);
    EXPECT_EQ(slot_get(SUMMONER, obj::anim_script), c.script);
  }
}

TEST_F(SummonerTest, WalkSoundFollowsTheFrameCounterOnly) {
  // 0x0205 is requested at counters 0, 8 and 0x0FF8 but not at 1, 7 or 0xFFFF; the position is the
  // same in every case.
  struct Case { uint16_t counter; bool sound; } cases[] = {
      {0, true}, {1, false}, {7, false}, {8, true}, {0x0FF8, true}, {0xFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    services().sounds.clear();
    ram_w16(ram::frame_counter, c.counter);
    SlotBuilder(SUMMONER).type(SUMMONER_TYPE).state(2).pos(11700, 200);
    run_handler(at::actor_summoner_02886c, SUMMONER, 1, ManagerRegs{.move = false});
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0205} : std::vector<uint16_t>{});
  }
}

// The figure controller appears on the 16th frame of the wait, made from a
// cleared slot whatever slot 3 held.
TEST_F(SummonerTest, WaitCreatesTheFigureControllerOnItsSixteenthFrame) {
  // The flash bytes stay at 5 and 0 until the controller is made, then become 0 and 8.
  ram_w8(FLASH_COUNT, 5);
  ram_w8(FLASH_SPARE, 0);
  // Substate 16 counts the wait: after 15 frames it reads 1, and the 16th frame creates the
  // controller.
  SlotBuilder(SUMMONER).type(SUMMONER_TYPE).state(3).field(obj::substate, 16);
  run(15);
  EXPECT_EQ(slot_get(CONTROLLER, obj::type), 0u);
  EXPECT_EQ(slot_get(SUMMONER, obj::state), 3u);
  EXPECT_EQ(slot_get(SUMMONER, obj::substate), 1u);
  EXPECT_EQ(ram8(FLASH_COUNT), 5u);

  // Junk placed in the controller slot (type 55, position, velocity, substate 9) must all be gone
  // after the creation.
  SlotBuilder(CONTROLLER).type(55).pos(40, 50).vel(0x10000, 0).field(obj::substate, 9);
  run();
  EXPECT_EQ(slot_get(SUMMONER, obj::state), 4u);
  struct Field { SlotField f; uint32_t v; } fields[] = {
      {obj::type, CONTROLLER_TYPE}, {obj::state, 1}, {obj::substate, 0}, {obj::frame, 0},
      {obj::events, 0}, {obj::flags, 0x01}, {obj::priority, 0xFF}, {obj::hidden, 1},
      {obj::facing, 0}, {obj::timer, 3}, {obj::x, 0}, {obj::y, 0}, {obj::x_vel, 0},
      {obj::box_w, 16}, {obj::box_h, 16}, {obj::hp, 128},
  };
  for (const Field& f : fields) EXPECT_EQ(slot_get(CONTROLLER, f.f), f.v) << "offset " << int(f.f.offset);
  EXPECT_EQ(ram8(FLASH_COUNT), 0u);
  EXPECT_EQ(ram8(FLASH_SPARE), 8u);
}

// The watch: (summoner state, figure state) -> next state and script. 45 is
// tested before 25; a freed controller (state 0) is waited on for ever.
TEST_F(SummonerTest, WatchFollowsTheFigureControllersStates) {
  // In state 4, figure 45 leaves (7) and 25 goes to 5 with cue A. In state 5, 26 goes to 6 with
  // cue B. In state 6, 35 returns to 4 with the stand script. Every other pair keeps the state and
  // leaves the script at 0.
  struct Case { uint16_t state, figure; uint16_t next; uint32_t script; } cases[] = {
      {4, 45, 7, 0},
      {4, 25, 5, rom::SUMMONER_ANIM_CUE_A},
      {4, 26, 4, 0},
      {4, 35, 4, 0},
      {4, 0, 4, 0},
      {5, 26, 6, rom::SUMMONER_ANIM_CUE_B},
      {5, 25, 5, 0},
      {5, 45, 5, 0},
      {6, 35, 4, rom::SUMMONER_ANIM_STAND},
      {6, 45, 6, 0},
      {6, 0, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " / " << c.figure);
    SlotBuilder(SUMMONER).type(SUMMONER_TYPE).state(c.state).pos(11819, 200);
    // Figure 0 builds the controller slot with type 0 and state 0, as a freed slot would read.
    SlotBuilder(CONTROLLER).type(c.figure ? CONTROLLER_TYPE : 0).state(c.figure);
    run();
    EXPECT_EQ(slot_get(SUMMONER, obj::state), c.next);
    EXPECT_EQ(slot_get(SUMMONER, obj::anim_script), c.script);
  }
}

TEST_F(SummonerTest, LeaveFreesTheSummonerOnlyWhenTheFigureReachesFortyFive) {
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(44);
  SlotBuilder(SUMMONER).type(SUMMONER_TYPE).state(7);
  // Controller state 44: three frames pass with the summoner kept in state 7.
  HandlerRun waiting = run(3);
  EXPECT_FALSE(waiting.freed);
  EXPECT_EQ(slot_get(SUMMONER, obj::state), 7u);

  // Writes the controller's state word directly, so the summoner slot keeps what the waiting
  // frames left.
  ram_w16(slot_field(CONTROLLER, obj::state), 45);
  HandlerRun gone = run(3);
  EXPECT_EQ(gone.frames, 1);
  EXPECT_TRUE(gone.freed);
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(SUMMONER)}));
}

}  // namespace VXM_TEST_FILE
}  // namespace

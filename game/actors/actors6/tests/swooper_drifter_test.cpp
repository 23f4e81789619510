// The sinking drifter (relocation, wait, sink, wave drift), the swooper (set-
// up, priority, flight phases, terrain step, destruction) and the removal of
// every swooper at once.
#include "enemies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot used both as the drifter's placed slot and as the swooper's slot.
constexpr int FLYER = 7;
constexpr uint16_t SWOOPER_TYPE = 125;
// Terrain answer of kind 1, used as a probe that meets terrain.
const TerrainAnswer SOLID = terrain_kind(1);

class SwooperDrifterTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    // Surface line at y 300 in 16.16; the player is at (100, 100) with priority byte 0xFF.
    ram_w32(ram::surface_level, 300u << 16);
    SlotBuilder(slot::PLAYER).pos(100, 100);
    ram_w8(ram::player_priority, 0xFF);
  }
  HandlerRun drifter(int slot, int frames = 1) { return handler(at::actor_sink_and_drift_0277ba, slot, frames); }
  HandlerRun swooper(int frames = 1) { return handler(at::actor_swooper_0278f8, FLYER, frames); }
  void flying(uint16_t phase, int32_t x, int32_t y) {
    SlotBuilder(FLYER).type(SWOOPER_TYPE).state(1).substate(phase).pos(x, y).flags(0xD1).hp(20);
  }
};

TEST_F(SwooperDrifterTest, DrifterMovesIntoTheFirstFreeSlotOfTheTopEleven) {
  // Slots 60 to 63 are taken, so the top free slot is 59.
  occupy(60, 63);
  // x_fx 0x005A8000 is 90.5 px; the moved copy keeps only the integer part, x 90 << 16.
  SlotBuilder(FLYER).type(130).pos(90, 40).x_fx(0x005A8000).field(obj::anim_timer, 3);
  drifter(FLYER);
  EXPECT_EQ(slot_get(FLYER, obj::type), 0u) << "the placed slot is freed";
  const int moved = 59;
  struct Want {
    SlotField field;
    uint32_t value;
  };
  const Want want[] = {
      {obj::type, 130},     {obj::state, 1},       {obj::x, 90u << 16},  {obj::y, 40u << 16},
      {obj::flags, 0xD1},   {obj::hp, 20},         {obj::damage, 0},     {obj::box_w, 16},
      {obj::box_h, 8},      {obj::contact_damage, 8}, {obj::frame, 297}, {obj::anim_timer, 0},
  };
  for (const Want& w : want) EXPECT_EQ(slot_get(moved, w.field), w.value) << "+" << int(w.field.offset);
}

TEST_F(SwooperDrifterTest, DrifterWithoutAFreeTopSlotStaysAndTriesAgain) {
  // The search count is the state table's word (10): slots 63 down to 53.
  occupy(53, 63);
  // Slot 52 lies below the searched range, so it is never taken even though it is checked.
  SlotBuilder(52).type(88).state(4);
  SlotBuilder(FLYER).type(130).pos(90, 40);
  RamSnapshot before = ram_snapshot();
  drifter(FLYER);
  // Apart from the excluded range, RAM is identical after the failed search.
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty()) << "nothing taken or freed";
  EXPECT_TRUE(services().cleared_slots.empty());
  // Rebuilding slot 55 with no type frees it, and the next search finds it.
  SlotBuilder(55);
  drifter(FLYER);
  EXPECT_EQ(slot_get(55, obj::type), 130u);
  EXPECT_EQ(slot_get(52, obj::type), 88u);
  EXPECT_EQ(slot_get(FLYER, obj::type), 0u);
}

TEST_F(SwooperDrifterTest, DrifterWaitsSinksAndDriftsOnTheWave) {
  const int d = 59;
  SlotBuilder(d).type(130).state(1).pos(276, 200).flags(0xD1).hp(20);
  drifter(d);
  // The player is at x 100: 176 px keeps the drifter waiting, 175 px starts the sink.
  EXPECT_EQ(slot_get(d, obj::state), 1u) << "176 px away";
  SlotBuilder(d, SlotBuilder::keep).x(275);
  drifter(d);
  EXPECT_EQ(slot_get(d, obj::state), 2u);
  EXPECT_EQ(slot_get(d, obj::anim_script), rom::SWOOPER_ANIM);

  SlotBuilder(d, SlotBuilder::keep).y(351);
  drifter(d);
  // Sinking at 2.0 px per frame until y 352, where it turns to drift left at -1.0.
  EXPECT_EQ(slot_get(d, obj::y_vel), 0x00020000u);
  EXPECT_EQ(slot_get(d, obj::state), 2u);
  SlotBuilder(d, SlotBuilder::keep).y(352);
  drifter(d);
  EXPECT_EQ(slot_get(d, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(d, obj::x_vel), 0xFFFF0000u);
  EXPECT_EQ(slot_get(d, obj::state), 3u);

  // The y word is 352 plus a quarter of the wave byte (arithmetic), the
  // phase stepping by 2 from 0.
  image().byte(rom::WAVE_TABLE + 0, 0x10).byte(rom::WAVE_TABLE + 2, 0xF0).byte(rom::WAVE_TABLE + 4, 0xFF);
  // 0x10 / 4 = 4 gives 356; 0xF0 is -16, and -16 / 4 = -4 gives 348; 0xFF is -1, and an arithmetic
  // shift keeps it -1, giving 351.
  const int32_t want_y[] = {356, 348, 351};
  for (int32_t y : want_y) {
    drifter(d);
    EXPECT_EQ(slot_y(d), y);
    EXPECT_EQ(slot_get(d, obj::x_vel), 0xFFFF8000u);
  }
  EXPECT_EQ(slot_get(d, obj::timer), 6u);
  EXPECT_TRUE(services().sounds.empty());

  // hp -2 while drifting gives state 4 with sound 0x043F.
  SlotBuilder(d, SlotBuilder::keep).hp(-2);
  drifter(d);
  EXPECT_EQ(slot_get(d, obj::state), 4u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x043F}));
  // Destroyed while waiting or sinking: state 4 at once, no sound.
  for (uint16_t state : {1, 2}) {
    SlotBuilder(d, SlotBuilder::keep).state(state).hp(-1);
    drifter(d);
    EXPECT_EQ(slot_get(d, obj::state), 4u);
  }
  // Only the drifting death produced a sound.
  EXPECT_EQ(services().sounds.size(), 1u);
}

TEST_F(SwooperDrifterTest, SwooperSetUpAndItsPriorityRule) {
  ram_w8(ram::player_priority, 0);
  // Fractions are dropped: 0x00508000 becomes 0x00500000, and 0x00289000 becomes 0x00280000.
  SlotBuilder(FLYER).type(140).x_fx(0x00508000).y_fx(0x00289000);
  swooper();
  EXPECT_EQ(slot_get(FLYER, obj::type), SWOOPER_TYPE);
  EXPECT_EQ(slot_get(FLYER, obj::state), 1u);
  EXPECT_EQ(slot_get(FLYER, obj::x), 0x00500000u);
  EXPECT_EQ(slot_get(FLYER, obj::y), 0x00280000u);
  EXPECT_EQ(slot_get(FLYER, obj::frame), 297u);
  EXPECT_EQ(slot_get(FLYER, obj::flags), 0xD1u);
  EXPECT_EQ(slot_get(FLYER, obj::hp), 20u);
  EXPECT_EQ(slot_get(FLYER, obj::timer), 3u);
  EXPECT_EQ(slot_get(FLYER, obj::priority), 0xFFu) << "the set-up writes it after the rule";
  swooper();
  // From the second frame the priority follows the player's byte: 0 gives 0, 1 gives 0xFF.
  EXPECT_EQ(slot_get(FLYER, obj::priority), 0u);
  ram_w8(ram::player_priority, 1);
  swooper();
  EXPECT_EQ(slot_get(FLYER, obj::priority), 0xFFu);
}

TEST_F(SwooperDrifterTest, SwoopStartsWithin80PixelsAimedAtThePlayer) {
  services().direction = [](int32_t, int32_t) -> uint8_t { return 0; };  // right
  flying(0, 19, 100);
  // x 19 is 81 px from the player, so the swooper stays in substate 0 and no terrain probe runs.
  swooper();
  EXPECT_EQ(slot_get(FLYER, obj::substate), 0u) << "81 px away";
  EXPECT_TRUE(services().probes.empty());
  SlotBuilder(FLYER, SlotBuilder::keep).x(20);
  swooper();
  EXPECT_EQ(slot_get(FLYER, obj::substate), 1u);
  // 255 * 48 << 4 is 0x0002FD00; timer 48 bounds the swoop.
  EXPECT_EQ(slot_get(FLYER, obj::x_vel), static_cast<uint32_t>(255 * 48) << 4);
  EXPECT_EQ(slot_get(FLYER, obj::timer), 48u);
  EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::SWOOPER_ANIM);
  EXPECT_EQ(services().probes.size(), 2u) << "the terrain step ran";
}

TEST_F(SwooperDrifterTest, SwoopLevelsOffInTheRandomHeightBandOrWhenItsTimeIsUp) {
  // With random 5, the band runs from 53 to 60 px below the swooper.
  ram_w16(ram::random_value, 0x0005);  // band 53-60 px
  struct Case {
    int32_t player_y;  // the swooper is at y 100
    uint16_t timer;
    bool levels_off;
  };
  const Case cases[] = {
      {152, 10, false}, {153, 10, true}, {160, 10, true}, {161, 10, false}, {300, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_y);
    SlotBuilder(slot::PLAYER).pos(100, c.player_y);
    flying(1, 150, 100);
    SlotBuilder(FLYER, SlotBuilder::keep).timer(c.timer).vel(0x10000, 0x10000);
    swooper();
    EXPECT_EQ(slot_get(FLYER, obj::substate), c.levels_off ? 2u : 1u);
    if (c.levels_off) {
      EXPECT_EQ(slot_get(FLYER, obj::y_vel), 0u);
      // (5 & 63) | 16 = 21 frames.
      EXPECT_EQ(slot_get(FLYER, obj::timer), (5u & 63) | 16);
    } else {
      EXPECT_EQ(slot_get(FLYER, obj::y_vel), 0x10000u);
    }
  }
}

TEST_F(SwooperDrifterTest, HoverRiseAndPauseLeadBackToTheAim) {
  ram_w16(ram::random_value, 0x0023);
  flying(2, 150, 100);
  SlotBuilder(FLYER, SlotBuilder::keep).timer(2).x_vel(0x4000);
  // Counter 0x20 has bit 5 set: y_vel -0.5; 0x1F has it clear: +0.5.
  ram_w16(ram::frame_counter, 0x20);
  swooper();
  EXPECT_EQ(slot_get(FLYER, obj::y_vel), 0xFFFF8000u) << "bit 5 set: up";
  ram_w16(ram::frame_counter, 0x1F);
  swooper();
  EXPECT_EQ(slot_get(FLYER, obj::y_vel), 0x00008000u);
  EXPECT_EQ(slot_get(FLYER, obj::x_vel), 0x4000u) << "the level-off's speed stays";
  swooper();
  // The third frame's timer run-out begins the rise: substate 3, timer 3, y_vel -1.0.
  EXPECT_EQ(slot_get(FLYER, obj::substate), 3u);
  EXPECT_EQ(slot_get(FLYER, obj::timer), 3u);
  EXPECT_EQ(slot_get(FLYER, obj::y_vel), 0xFFFF0000u);

  swooper(3);
  EXPECT_EQ(slot_get(FLYER, obj::substate), 3u);
  const size_t probes = services().probes.size();
  // The fourth frame after that pauses (substate 4), zeroing both velocities for 16 frames.
  swooper();
  EXPECT_EQ(slot_get(FLYER, obj::substate), 4u);
  EXPECT_EQ(slot_get(FLYER, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(FLYER, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(FLYER, obj::timer), 16u);
  EXPECT_EQ(services().probes.size(), probes) << "no terrain step on that frame";

  swooper(16);
  EXPECT_EQ(slot_get(FLYER, obj::substate), 4u);
  // The frame after the 16-frame pause aims again, with the swoop's 48-frame timer.
  swooper();
  EXPECT_EQ(slot_get(FLYER, obj::substate), 1u) << "aimed again";
  EXPECT_EQ(slot_get(FLYER, obj::timer), 48u);
}

TEST_F(SwooperDrifterTest, TerrainStepLooksEightFramesAheadAndTurnsBelowTheSurface) {
  struct Case {
    int32_t y;
    std::deque<TerrainAnswer> answers;
    uint32_t want_x, want_y;
  };
  // An empty queue meets nothing. SOLID first zeroes x_vel, and SOLID second zeroes y_vel. At y
  // 301, below the surface at 300, x_vel is zeroed and y_vel negated to -0.5.
  const Case cases[] = {
      {100, {}, 0x00010000, 0x00008000},
      {100, {SOLID}, 0, 0x00008000},
      {100, {TerrainAnswer{}, SOLID}, 0x00010000, 0},
      {300, {}, 0x00010000, 0x00008000},     // on the surface line
      {301, {}, 0, 0xFFFF8000},              // below it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    flying(3, 150, c.y);
    SlotBuilder(FLYER, SlotBuilder::keep).vel(0x10000, 0x8000);
    // Each probe takes the next queued answer.
    services().terrain = c.answers;
    services().probes.clear();
    call_on(at::actor_swooper_terrain_step_027ad0, FLYER);
    EXPECT_EQ(slot_get(FLYER, obj::x_vel), c.want_x);
    EXPECT_EQ(slot_get(FLYER, obj::y_vel), c.want_y);
    ASSERT_EQ(services().probes.size(), 2u);
    // Probes look 8 frames ahead: 150 px plus 8 * 1.0 gives x 158 px.
    EXPECT_EQ(services().probes[0].x, (150u << 16) + 8 * 0x10000u);
    EXPECT_EQ(services().probes[0].y, static_cast<uint32_t>(c.y) << 16);
  }
}

TEST_F(SwooperDrifterTest, DestroyedSwooperSoundsThenPuffsScoresAndFrees) {
  flying(2, 150, 100);
  SlotBuilder(FLYER, SlotBuilder::keep).hp(-1);
  // hp -1 sets state 2 and requests 0x043F; the puff waits for the next frame.
  swooper();
  EXPECT_EQ(slot_get(FLYER, obj::state), 2u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x043F}));
  EXPECT_EQ(calls_to(at::actor_emit_type45), 0);
  HandlerRun r = swooper();
  EXPECT_TRUE(r.freed);
  ASSERT_EQ(calls_to(at::actor_emit_type45), 1);
  // The puff is emitted with D0's low word 0.
  EXPECT_EQ(last_call_to(at::actor_emit_type45)->cpu.d[0] & 0xFFFF, 0u);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{SWOOPER_TYPE}));
}

TEST_F(SwooperDrifterTest, PuffAllRemovesType125InSlots2To46Only) {
  // Slots 0, 1, 47 and 63 hold type 125 but lie outside 2 to 46, so they survive; slot 21's type
  // 124 is not matched.
  for (int n : {0, 1, 2, 20, 46, 47, 63}) SlotBuilder(n).type(SWOOPER_TYPE);
  SlotBuilder(21).type(124);
  // A1 is preset to show that the routine gives it back unchanged.
  cpu().a[1] = 0x00FFC500;
  call(at::actor_puff_all_type125);
  EXPECT_EQ(services().cleared_slots,
            (std::vector<uint32_t>{slot::address(2), slot::address(20), slot::address(46)}));
  std::vector<uint32_t> puffed;
  for (const StubCall& c : calls())
    if (c.address == at::actor_emit_type45) puffed.push_back(c.cpu.a[1] & 0xFFFFFF);
  // Puffs are emitted in ascending slot order, one per cleared slot.
  EXPECT_EQ(puffed, (std::vector<uint32_t>{slot::address(2), slot::address(20), slot::address(46)}));
  for (int n : {0, 1, 47, 63}) EXPECT_EQ(slot_get(n, obj::type), SWOOPER_TYPE) << n;
  EXPECT_EQ(slot_get(21, obj::type), 124u);
  EXPECT_EQ(cpu().a[1], 0x00FFC500u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The hidden walker and its markers: making the walker in its fixed slot,
// the two dispatchers, waking at its distance (and the quiet type-260
// variant), opening the layout section, the timed states at their boundary
// frames, the walk pattern by phase with the hop, hurt and break, the falling
// pieces, and a full slot table at the break.
#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arena7;

// Slot indices used here: the marker lives in slot 20, and slot 33 holds the walker in the tests
// that are not about the fixed slots.
constexpr int MARKER = 20, WALKER = 33;

// Builds a terrain answer that differs from the default only in its D2 value. In these cases a
// nonzero high word of D2 marks a hit.
TerrainAnswer terrain(uint32_t d2) {
  TerrainAnswer t;
  t.d2 = d2;
  return t;
}

// Each test turns on the sound, slot-clear, free-slot, terrain and points services that the walker
// code calls.
class HiddenWalkerTest : public Arena7Test {
 protected:
  void SetUp() override {
    Arena7Test::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS | SVC_TERRAIN | SVC_POINTS);
  }
  // A walker in the walk state at (400, 300), the player at player_x.
  void walking(int16_t player_x, uint16_t steps, int32_t x_vel) {
    // The player is built type 1 in state 2, and the walker is built already woken: state 4, hp 32
    // and flags 0xD1.
    SlotBuilder(PLAYER).type(1).state(2).pos(player_x, 300);
    SlotBuilder(WALKER).type(WALKER_TYPE).state(4).pos(400, 300).x_vel(x_vel).hp(32).flags(0xD1)
        .field(hidden_walker::step_count, steps);
  }
};

TEST_F(HiddenWalkerTest, MarkersMakeTheirWalkerAndGo) {
  // The four marker entries differ only in which fixed slot they fill and the timer they leave:
  // marker k writes WALKER_SLOTS[k] with timer k.
  const uint32_t markers[4] = {at::walker_marker_d080, at::walker_marker_d100, at::walker_marker_d180,
                               at::walker_marker_d200};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // A walker already in the fixed slot is replaced, not merged.
    SlotBuilder(WALKER_SLOTS[k]).type(WALKER_TYPE).state(5).hp(-4).flags(0xD1).timer(9);
    // The marker's full 32-bit x and y, fractions included, are copied to the walker, and the
    // marker's own slot is then freed (type 0).
    SlotBuilder(MARKER).type(300 + k).x_fx(0x01234567).y_fx(0x00AB8001);
    call_on(markers[k], MARKER);
    EXPECT_EQ(slot_get(MARKER, obj::type), 0u);
    const int w = WALKER_SLOTS[k];
    EXPECT_EQ(slot_get(w, obj::type), WALKER_TYPE);
    EXPECT_EQ(slot_get(w, obj::x), 0x01234567u);
    EXPECT_EQ(slot_get(w, obj::y), 0x00AB8001u);
    // This timer is the section index that walker_open_layout later uses to choose which part of
    // the layout it opens.
    EXPECT_EQ(slot_get(w, obj::timer), static_cast<uint32_t>(k));
    EXPECT_EQ(slot_get(w, obj::state), 0u);
    EXPECT_EQ(slot_get(w, obj::hp), 0u);
    EXPECT_EQ(slot_get(w, obj::flags), 0u);
  }
}

// State 2 hides the walker and stops it: flags 0xD1 become 0x11, both velocities become 0, the
// frame becomes 622, the priority 0xFF, and the state moves to 3.
TEST_F(HiddenWalkerTest, HiddenDispatchRunsItsOwnCodeOnlyForOffset14) {
  SlotBuilder(WALKER).type(300).state(2).vel(0x10000, 0x20000).flags(0xD1);
  call_on(at::walker_hidden_dispatch, WALKER);
  EXPECT_EQ(slot_get(WALKER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(WALKER, obj::flags), 0x11u);
  EXPECT_EQ(slot_get(WALKER, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(WALKER, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(WALKER, obj::frame), 622u);
  EXPECT_EQ(slot_get(WALKER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(WALKER, obj::state), 3u);
  // Other entries go through the jump: to the image and to a walker state.
  SlotBuilder(WALKER).type(300).state(1);
  call_on(at::walker_hidden_dispatch, WALKER);
  EXPECT_EQ(calls_to(IMAGE_HIDDEN_STATE), 1);
  EXPECT_EQ(slot_get(WALKER, obj::hidden), 0u);
  // With substate 1 in state 3 the pause ends on this call.
  SlotBuilder(WALKER).type(300).state(3).substate(1);
  call_on(at::walker_hidden_dispatch, WALKER);
  EXPECT_EQ(slot_get(WALKER, obj::state), 4u);  // the pause ended
}

TEST_F(HiddenWalkerTest, WakesWithinItsDistance) {
  // With the walker at x 400, it wakes for a player within 127 pixels on either side: 527 and 273
  // wake, 528 and 272 do not. The quiet type wakes the same way, but it neither opens the layout
  // nor clears hidden.
  struct Case {
    uint16_t type;
    int16_t player_x;
    bool wakes;
  } cases[] = {{WALKER_TYPE, 527, true},  {WALKER_TYPE, 528, false}, {WALKER_TYPE, 273, true},
               {WALKER_TYPE, 272, false}, {QUIET_TYPE, 500, true},   {QUIET_TYPE, 700, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.player_x);
    // All six bytes of section 2 are set to 0x0F first, and the walker's timer of 2 selects that
    // section. Only an opening walker overwrites them with SECTION_BLOCKS.
    for (int k = 0; k < 6; ++k) ram_w8(ram::stage_layout + section_offset(2, k), 0x0F);
    ram_w32(ram::anim_b_script, 0);
    SlotBuilder(PLAYER).type(1).state(2).pos(c.player_x, 300);
    SlotBuilder(WALKER).type(c.type).pos(400, 300).timer(2).flags(0x02).field(obj::hidden, 1);
    call_on(at::walker_dispatch, WALKER);
    const bool opens = c.wakes && c.type == WALKER_TYPE;
    EXPECT_EQ(slot_get(WALKER, obj::state), c.wakes ? 1u : 0u);
    // Waking sets state 1, flags 0x91, hp 32, a 16x48 box, contact damage 16 and substate 8. A
    // walker that does not wake keeps everything as it was built.
    EXPECT_EQ(slot_get(WALKER, obj::flags), c.wakes ? 0x91u : 0x02u);
    EXPECT_EQ(slot_get(WALKER, obj::hp), c.wakes ? 32u : 0u);
    EXPECT_EQ(slot_get(WALKER, obj::box_w), c.wakes ? 16u : 0u);
    EXPECT_EQ(slot_get(WALKER, obj::box_h), c.wakes ? 48u : 0u);
    EXPECT_EQ(slot_get(WALKER, obj::contact_damage), c.wakes ? 16u : 0u);
    EXPECT_EQ(slot_get(WALKER, obj::substate), c.wakes ? 8u : 0u);
    EXPECT_EQ(slot_get(WALKER, obj::hidden), opens ? 0u : 1u);
    EXPECT_EQ(ram32(ram::anim_b_script), opens ? section_script(2) : 0u);
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(ram8(ram::stage_layout + section_offset(2, k)), opens ? SECTION_BLOCKS[k] : 0x0F);
  }
}

// For section index i, the call leaves D5 = i, D6 = 2i and D7 = 4i, with D4's low word set to
// 0xFFFF. It also starts section_script(i) with the animation timer reset from 7 to 0.
TEST_F(HiddenWalkerTest, OpeningASectionLeavesItsIndexInRegisters) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ram_w16(ram::anim_b_timer, 7);
    SlotBuilder(WALKER).type(WALKER_TYPE).timer(i);
    // RAM may change only in three places: the animation timer-to-script range, the 0x2A0-byte
    // window starting at stage_layout + 0x100*i, and the top of RAM from 0xFFFE00 - 64.
    const RamSnapshot before = ram_snapshot();
    call_on(at::walker_open_layout, WALKER);
    EXPECT_EQ(ram32(ram::anim_b_script), section_script(i));
    EXPECT_EQ(ram16(ram::anim_b_timer), 0u);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ram8(ram::stage_layout + section_offset(i, k)), SECTION_BLOCKS[k]);
    EXPECT_EQ(cpu().d[4] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(cpu().d[5] & 0xFFFF, static_cast<uint32_t>(i));
    EXPECT_EQ(cpu().d[6] & 0xFFFF, static_cast<uint32_t>(2 * i));
    EXPECT_EQ(cpu().d[7] & 0xFFFF, static_cast<uint32_t>(4 * i));
    // Nothing of the layout but the six bytes.
    EXPECT_EQ(ram_changes_outside(before, {{ram::anim_b_timer, ram::anim_b_script + 3},
                                           {ram::stage_layout + 0x100u * i, ram::stage_layout + 0x100u * i + 0x2A0},
                                           {0xFFFE00 - 64, 0xFFFFFF}})
                  .size(),
              0u);
    // The six bytes are zeroed again so that section i's blocks do not carry over into the next
    // iteration.
    for (int k = 0; k < 6; ++k) ram_w8(ram::stage_layout + section_offset(i, k), 0);
  }
}

TEST_F(HiddenWalkerTest, TimedStatesEndOnTheirLastFrame) {
  // State 1 lasts 8 frames and plays 0x026F on its last one. States 2 and 3 last 32 frames, and
  // state 3 sets a shake amplitude of 4 on every frame. The states ending 1 and 2 reload a count
  // of 32 for the next state, and the end of state 3 restores flags 0xD1.
  struct Case {
    uint16_t state, count;
    uint16_t sound;
    bool shakes;
  } cases[] = {{1, 8, 0x026F, false}, {2, 32, 0, false}, {3, 32, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SlotBuilder(WALKER).type(WALKER_TYPE).state(c.state).substate(c.count).pos(400, 300).flags(0x91);
    for (int frame = 1; frame <= c.count; ++frame) {
      SCOPED_TRACE(frame);
      services().sounds.clear();
      // The amplitude is cleared before each frame so the check sees only what this frame wrote.
      ram_w16(ram::shake_a_amplitude, 0);
      call_on(at::walker_dispatch, WALKER);
      const bool last = frame == c.count;
      EXPECT_EQ(slot_get(WALKER, obj::state), last ? c.state + 1u : c.state);
      EXPECT_EQ(ram16(ram::shake_a_amplitude), c.shakes ? 4u : 0u);
      EXPECT_EQ(services().sounds, (last && c.sound ? std::vector<uint16_t>{c.sound} : std::vector<uint16_t>{}));
      if (last && c.state < 3) {
        EXPECT_EQ(slot_get(WALKER, obj::substate), 32u);
      }
      EXPECT_EQ(slot_get(WALKER, obj::flags), last && c.state == 3 ? 0xD1u : 0x91u);
    }
  }
}

TEST_F(HiddenWalkerTest, WalkPatternByPhase) {
  // The phase is the low byte of the step count after it is incremented: 0x00FF gives 0, 0x040E
  // gives 15, 0x0053 gives 84, and 0x00FE gives 255. The speed moves by 0x6000 at a time, and the
  // limits test only the integer word. Right speeds up only below 2, so 0x24000 is held. Left
  // speeds up only while the word is -2 or more, so -0x1E000 (word -2) becomes -0x24000, and
  // -0x24000 (word -3) is held.
  struct Case {
    uint16_t steps;  // before the step
    int16_t player_x;
    int32_t x_vel, next_x_vel;
    uint8_t facing;
  } cases[] = {
      {0x00FF, 200, 0x20000, 0, 9},               // phase 0: stand, facing kept
      {0x040E, 600, -0x8000, 0, 9},               // phase 15
      {0x000F, 600, 0, 0x6000, 1},                // phase 16: chase right
      {0x000F, 399, 0, -0x6000, 0},               // chase left
      {0x0053, 400, 0x10000, 0x16000, 1},         // phase 84: level counts as right
      {0x0054, 200, 0x20000, 0x20000, 1},         // phase 85: right, at the limit of 2
      {0x0054, 200, 0x24000, 0x24000, 1},         // 2.25 still has the integer word 2
      {0x00A9, 600, 0x10000, 0x0A000, 0},         // phase 170: left
      {0x00FE, 600, -0x30000, -0x30000, 0},       // phase 255: at the left limit
      {0x00FE, 600, -0x24000, -0x24000, 0},       // -2.25 already has the integer word -3
      {0x00FE, 600, -0x1E000, -0x24000, 0},       // -1.875 still speeds up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps << " " << c.player_x);
    walking(c.player_x, c.steps, c.x_vel);
    // Facing is set to 9 so the standing phases can show they leave it untouched.
    SlotBuilder(WALKER, SlotBuilder::keep).facing(9);
    call_on(at::walker_walk_step, WALKER);
    // The step count wraps at 16 bits.
    EXPECT_EQ(slot_get(WALKER, hidden_walker::step_count), (c.steps + 1u) & 0xFFFF);
    EXPECT_EQ(slot_get_signed(WALKER, obj::x_vel), c.next_x_vel);
    EXPECT_EQ(slot_get(WALKER, obj::facing), c.facing);
  }
}

TEST_F(HiddenWalkerTest, FrameByCounterAndHopWhenBlocked) {
  // In the unblocked cases counter 0x07 picks frame 626 and 0x08 picks 625. When blocked, the
  // walker always shows 626, its x speed becomes 0 and its y speed -2.0 (0xFFFE0000) for the hop.
  struct Case {
    uint16_t frame_counter;
    bool blocked;
    uint16_t frame;
  } cases[] = {{0x07, false, 626}, {0x08, false, 625}, {0x08, true, 626}, {0x17, true, 626}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame_counter << " " << c.blocked);
    walking(600, 0x0054, 0x10000);
    ram_w16(ram::frame_counter, c.frame_counter);
    services().probes.clear();
    // The answers are handed out in probe order: the default for the ground probe, then the chosen
    // D2 for the probe one pixel up. A high word of 3 counts as blocked.
    services().terrain = {TerrainAnswer{}, terrain(c.blocked ? 0x00030004u : 0x00000004u)};
    call_on(at::walker_walk_step, WALKER);
    EXPECT_EQ(slot_get(WALKER, obj::frame), c.frame);
    EXPECT_EQ(slot_get_signed(WALKER, obj::x_vel), c.blocked ? 0 : 0x16000);
    EXPECT_EQ(slot_get(WALKER, obj::y_vel), c.blocked ? 0xFFFE0000u : 0u);
    // The ground under the next position, then one pixel up at the next x.
    ASSERT_EQ(services().probes.size(), 2u);
    // The walker is at 400 with speed 1.0 and speeds up to 1.375 (0x16000). So the first probe is
    // at 401 (0x0191), the second at 400 + 1.375 = 0x01916000, and the second probe's y is 300 - 1
    // = 299 (0x012B).
    EXPECT_EQ(services().probes[0].x, 0x01910000u);
    EXPECT_EQ(services().probes[1].x, 0x01916000u);
    EXPECT_EQ(services().probes[1].y, 0x012B0000u);
  }
}

TEST_F(HiddenWalkerTest, HitsHurtAndBreak) {
  // A pending damage of 0xFFF0 is never cleared by the dispatcher in these cases. While walking it
  // starts the hurt (flags 0x11), or sends the walker straight to the break when hp is already
  // below 0. During the hurt a negative hp also sends it to the break, and substate 1 returns it
  // to walking with flags 0xD1.
  struct Case {
    uint16_t state;
    int16_t hp;
    uint16_t damage, substate;
    uint16_t next_state;
    uint8_t flags;
  } cases[] = {
      {4, 32, 0, 0, 4, 0xD1},        // walking, nothing pending
      {4, 32, 0xFFF0, 0, 5, 0x11},   // hit: hurt for 32 frames, not attackable
      {4, -1, 0xFFF0, 0, 6, 0xD1},   // below 0: straight to the break
      {5, -1, 0, 20, 6, 0x11},       // hurt and already destroyed
      {5, 32, 0xFFF0, 20, 5, 0x11},  // hurt keeps its pending hit
      {5, 32, 0xFFF0, 1, 4, 0xD1},   // the last hurt frame: attackable again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.hp << " " << c.substate);
    walking(600, 0x0030, 0);
    SlotBuilder(WALKER, SlotBuilder::keep).state(c.state).hp(c.hp).field(obj::damage, c.damage)
        .substate(c.substate).flags(c.state == 5 ? 0x11 : 0xD1);
    call_on(at::walker_dispatch, WALKER);
    EXPECT_EQ(slot_get(WALKER, obj::state), c.next_state);
    EXPECT_EQ(slot_get(WALKER, obj::flags), c.flags);
    EXPECT_EQ(slot_get(WALKER, obj::damage), c.damage);
  }
}

// The palette override is 0xFE on odd frames and 0 on even ones. On frame 32 the hurt ends back in
// state 4 with the override at 0, even though 32 is even anyway.
TEST_F(HiddenWalkerTest, HurtFlickersOnOddFramesAndEndsUnflashed) {
  walking(600, 0x0030, 0);
  SlotBuilder(WALKER, SlotBuilder::keep).state(5).substate(32).flags(0x11);
  for (int frame = 1; frame <= 32; ++frame) {
    SCOPED_TRACE(frame);
    ram_w16(ram::frame_counter, static_cast<uint16_t>(frame));
    call_on(at::walker_dispatch, WALKER);
    const bool last = frame == 32;
    EXPECT_EQ(slot_get(WALKER, obj::palette_override), !last && (frame & 1) ? 0xFEu : 0u);
    EXPECT_EQ(slot_get(WALKER, obj::state), last ? 4u : 5u);
  }
}

// The four pieces take free slots 10 to 13 with frames 627 to 630. Each starts 32 pixels above the
// walker (300 - 32 = 268) and takes its velocities from the tables in reverse, so slot 10 uses
// entry 3. The break then plays 0x0473, gives one award and frees the walker.
TEST_F(HiddenWalkerTest, BreakThrowsFourPiecesAwardsAndGoes) {
  walking(600, 0x0030, 0);
  SlotBuilder(WALKER, SlotBuilder::keep).state(6);
  services().free_slots = {10, 11, 12, 13};
  call_on(at::walker_dispatch, WALKER);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const int s = 10 + k;
    EXPECT_EQ(slot_get(s, obj::type), PIECE_TYPE);
    EXPECT_EQ(slot_get(s, obj::frame), 627u + k);
    EXPECT_EQ(slot_get(s, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(s, obj::flags), 1u);
    EXPECT_EQ(slot_x(s), 400);
    EXPECT_EQ(slot_y(s), 268);
    EXPECT_EQ(slot_get_signed(s, obj::x_vel), PIECE_X_VELS[3 - k]);
    EXPECT_EQ(slot_get_signed(s, obj::y_vel), PIECE_Y_VELS[3 - k]);
  }
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0473});
  EXPECT_EQ(services().awards.size(), 1u);
  EXPECT_EQ(slot_get(WALKER, obj::type), 0u);
}

// Once the free-slot service returns NO_SLOT, only the first piece is written, yet the sound still
// plays and the walker is still freed. Outside the two 128-byte slots and the top of RAM, nothing
// changes.
TEST_F(HiddenWalkerTest, BreakWithAFullTableWritesNothingPastIt) {
  walking(600, 0x0030, 0);
  SlotBuilder(WALKER, SlotBuilder::keep).state(6);
  services().free_slots = {10, NO_SLOT, NO_SLOT, NO_SLOT};
  const RamSnapshot before = ram_snapshot();
  call_on(at::walker_dispatch, WALKER);
  EXPECT_EQ(slot_get(10, obj::frame), 627u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0473});
  EXPECT_EQ(slot_get(WALKER, obj::type), 0u);
  EXPECT_EQ(ram_changes_outside(before, {{slot::address(10), slot::address(10) + 127},
                                         {slot::address(WALKER), slot::address(WALKER) + 127},
                                         {0xFFFE00 - 128, 0xFFFFFF}}),
            std::vector<uint32_t>{});
}

// A D2 high word of 1 makes the piece vanish. A zero high word lets it fall on, adding 0x3000 to
// its y speed (0x10000 to 0x13000) and making one type-45 emit with D0 = frame counter & 3.
TEST_F(HiddenWalkerTest, PieceFallsUntilItMeetsTerrain) {
  struct Case {
    uint32_t d2;
    uint16_t frame_counter;
    bool vanishes;
  } cases[] = {{0, 4, false}, {0, 5, false}, {0x00010002, 4, true}, {0x00000002, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d2 << " " << c.frame_counter);
    // The recorded calls are cleared so the emit count covers only this case.
    clear_calls();
    SlotBuilder(12).type(PIECE_TYPE).pos(300, 200).y_vel(0x10000);
    ram_w16(ram::frame_counter, c.frame_counter);
    services().terrain = {terrain(c.d2)};
    call_on(at::walker_piece_fall, 12);
    EXPECT_EQ(slot_get(12, obj::type), c.vanishes ? 0u : PIECE_TYPE);
    if (c.vanishes) continue;
    EXPECT_EQ(slot_get(12, obj::y_vel), 0x13000u);
    ASSERT_EQ(calls_to(at::actor_emit_type45), 1);
    for (const StubCall& call : calls()) {
      if (call.address == at::actor_emit_type45) {
        EXPECT_EQ(call.cpu.d[0] & 0xFFFF, c.frame_counter & 3u);
      }
    }
    // After the emit, A1 still points at the piece's own slot.
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(12));
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

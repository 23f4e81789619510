// The boss set piece: the defeat check and dispatch, the arena preparation
// of the starter, the body's assembly, the guard parts, the body step and
// mover, the flight blocks, the child spawner and the shot.
#include <functional>

#include "arena_fixture.h"

// The game's dispatch table, searched by the in-place test to show that the body steps have no
// entry.
extern const DispatchEntry game_dispatch_table[];
extern const size_t game_dispatch_count;

namespace {
namespace VXM_TEST_FILE {

// The starter runs from slot 10; the boss occupies slot 4, followed by its nine body segments and
// four guard parts.
constexpr int STARTER = 10, BOSS = 4;
constexpr int SEGMENT_FIRST = 5, GUARD_FIRST = 14;  // $FFC280 and $FFC700
constexpr int AFTER_GUARDS = 18;                    // $FFC900
// Table words outside the handler's own blocks lead here.
constexpr uint32_t OTHER_BLOCK = 0x028400;
// Written to the hit-point factor table. The real scaler gives v * (factor + 1) / 4.
constexpr uint16_t FACTOR[4] = {1, 3, 5, 7};
constexpr uint16_t DIFFICULTY = 2;                  // scaled = v * 6 / 4
// Mirrors the scaler for difficulty 2: scaled(80) = 80 * 6 / 4 = 120, and scaled(160) = 240.
constexpr uint16_t scaled(uint16_t v) { return static_cast<uint16_t>(v * (FACTOR[DIFFICULTY] + 1) / 4); }

class BossTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    image().state_table(rom::BOSS_STATE_TABLE,
                        {0x027EA4, 0x027EB0, 0x027EC4, 0x027F08, 0x027F30, 0x027F1C, 0x027F42, 0x027F68,  // 0-7
                         0x027FA4, 0x028062, 0x0280B6,                                                    // 8-10
                         0x0280DE, 0x028102, 0x028120, 0x02813E, 0x028166, 0x028172, 0x028196, 0x0281D0,  // 11-18
                         0x028204, 0x028234, 0x028262, 0x028278, 0x02829C, 0x0282B6, 0x0282CA, 0x0282F0,  // 19-26
                         0x0282FE, 0x02832C,                                                              // 27-28
                         OTHER_BLOCK, OTHER_BLOCK, OTHER_BLOCK, OTHER_BLOCK, OTHER_BLOCK, OTHER_BLOCK,      // 29-34
                         OTHER_BLOCK, OTHER_BLOCK});
    for (int i = 0; i < 4; ++i) image().word(rom::HIT_POINT_FACTOR_TABLE + 2 * i, FACTOR[i]);
    // Distinct palette words, so the copy into palette-buffer entries 32 to 47 can be told from
    // the 0x0222 fill.
    for (uint32_t i = 0; i < 16; ++i) image().word(rom::BOSS_ARENA_PALETTE + 2 * i, 0x0A00 + i);
    routines({{at::util_scale_hit_points, util_scale_hit_points}, {at::pal_copy_16, pal_copy_16}});
    use(SVC_SOUND);
    ram_w16(ram::difficulty, DIFFICULTY);
  }
  void stub_extra() override {
    stub(at::scroll_set_geometry, [this] { geometry_seen.push_back(ram16(ram::scroll_geometry)); });
    // Records the art set in A0 and queues art_pieces - 1. Each step call then counts down until
    // bit 15 is set: with 3 pieces the queue goes 2, 1, 0, 0xFFFF.
    stub(at::decomp_art_begin, [this] {
      art_sets.push_back(tr_a(0));
      ram_w16(ram::art_queue, art_pieces - 1);
    });
    stub(at::decomp_art_step, [] {
      if (!(ram16(ram::art_queue) & 0x8000)) ram_w16(ram::art_queue, ram16(ram::art_queue) - 1);
    });
    // The body step's re-layout. Tests set relayout to move the boss, so they can check the step's
    // compensation.
    stub(at::actor_set_part5_frame_b, [this] {
      if (relayout) relayout();
    });
    // Keeps A1; A2, D0 and D1 changed.
    stub(at::actor_emit_type45, [] {
      tr_a(2) = CLOBBER;
      tr_d(0) = tr_d(1) = CLOBBER;
    });
    stub(at::actor_spawn_child_periodic);
    stub(at::actor_boss_step_028452);
    stub(at::actor_boss_step_028460);
    stub(at::actor_boss_step_028466);
    // Records the boss's state on entry, which shows which state the dispatch reached.
    stub(OTHER_BLOCK, [this] { other_block_states.push_back(ram16(slot_field(BOSS, obj::state))); });
  }
  // Runs the set piece's handler on a slot for the given number of frames under the manager
  // registers given.
  HandlerRun run(int slot, int frames = 1, ManagerRegs regs = ManagerRegs{}) {
    return run_handler(at::actor_boss_set_piece_027e28, slot, frames, regs);
  }
  size_t count(uint32_t address) const { return calls_at(address).size(); }
  // A routine called with A1 = the boss, as the handler's blocks call it.
  void call_on_boss(uint32_t address) {
    // A1 carries 0xFF in its top byte above the slot's 24-bit address.
    tr_a(1) = 0xFF000000u | slot::address(BOSS);
    call(address);
  }
  // The boss in its slot with its body: segments 35-43 and four guard parts.
  void assembled(int16_t x, int16_t y, uint16_t state) {
    // Boss type 160 with flags 0x91. Segments of types 35 to 43 hang 10 pixels apart below it, and
    // the four guards stand 16 up, 28 + 8i pixels to its left.
    SlotBuilder(BOSS).type(160).state(state).pos(x, y).facing(1).field(obj::hidden, 1).flags(0x91);
    for (int i = 0; i < 9; ++i) SlotBuilder(SEGMENT_FIRST + i).type(35 + i).pos(x, y + 10 * i).flags(0x11);
    for (int i = 0; i < 4; ++i) SlotBuilder(GUARD_FIRST + i).type(161).pos(x - 28 - 8 * i, y - 16).flags(0x91);
  }

  std::vector<uint16_t> geometry_seen;
  std::vector<uint32_t> art_sets;
  std::vector<uint16_t> other_block_states;
  uint16_t art_pieces = 3;
  std::function<void()> relayout;
};

// In every state below 34, negative points force state 34 with points 0 and flags 0xFF cleared of
// 0x40 and 0x10, which gives 0xAF. Dispatch then reaches state 34's block in the same frame. Zero,
// positive points and states 34 and up are left as they are.
TEST_F(BossTest, NegativeHitPointsBelowState34ForceTheDefeatStateInTheSameFrame) {
  struct Case {
    uint16_t state;
    int16_t hp;
    uint16_t state_after;
    int16_t hp_after;
    uint8_t flags_after;
  } cases[] = {{29, -1, 34, 0, 0xAF},      {33, INT16_MIN, 34, 0, 0xAF}, {12, -1, 34, 0, 0xAF},
               {33, 0, 33, 0, 0xFF},       {33, INT16_MAX, 33, INT16_MAX, 0xFF},
               {34, -1, 34, -1, 0xFF},     {36, -100, 36, -100, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hp " << c.hp);
    other_block_states.clear();
    SlotBuilder(BOSS).type(160).state(c.state).hp(c.hp).flags(0xFF);
    run(BOSS);
    EXPECT_EQ(slot_get(BOSS, obj::state), c.state_after);
    EXPECT_EQ(slot_get_signed(BOSS, obj::hp), c.hp_after);
    EXPECT_EQ(slot_get(BOSS, obj::flags), c.flags_after);
    EXPECT_EQ(other_block_states, std::vector<uint16_t>{c.state_after}) << "the block of the state, through the table";
  }
}

TEST_F(BossTest, StarterPreparesTheArenaAndHandsOverToTheBossInItsSlot) {
  // The boss slot is filled with 0x44, so the final image can show that the handover wrote every
  // byte.
  fill_slot(BOSS, 0x44);
  SlotBuilder(STARTER).type(99).pos(500, 60);
  ram_w16(ram::scroll_geometry, 3);
  ram_w8(ram::palette_dirty, 0x80);
  // A non-zero script, written again before each art set, so its clearing in the art frame can be
  // seen.
  ram_w32(ram::anim_a_script, 0x012345);
  for (uint32_t i = 0; i < 64; ++i) ram_w16(ram::palette_buffer + 2 * i, 0x0222);

  run(STARTER);
  // The first run asks for scroll step 2. The starter then waits in state 1 until the step reads
  // 3.
  EXPECT_EQ(ram16(ram::scroll_mode_step), 2u);
  EXPECT_EQ(slot_get(STARTER, obj::state), 1u);
  run(STARTER, 3);
  EXPECT_EQ(slot_get(STARTER, obj::state), 1u) << "waits while the step is not 3";
  ram_w16(ram::scroll_mode_step, 3);
  run(STARTER);
  EXPECT_EQ(slot_get(STARTER, obj::state), 2u);
  EXPECT_EQ(slot_get(STARTER, obj::substate), 32u);
  // The substate of 32 counts frames: 31 runs apply nothing, and the 32nd applies record 6, sets
  // the layout and palette, and marks the palette dirty.
  run(STARTER, 31);
  EXPECT_TRUE(geometry_seen.empty()) << "31 frames of countdown";
  EXPECT_EQ(slot_get(STARTER, obj::state), 2u);
  run(STARTER);
  EXPECT_EQ(geometry_seen, std::vector<uint16_t>{6}) << "record 6 applied on the 32nd run";
  EXPECT_EQ(ram16(ram::scroll_geometry), 1u);
  EXPECT_EQ(ram16(ram::scroll_geometry_applied), 1u);
  EXPECT_EQ(ram32(ram::layout_ptr) & 0xFFFFFF, ram::boss_arena_layout);
  // Bit 0 is added to the dirty byte and 0x80 is kept.
  EXPECT_EQ(ram8(ram::palette_dirty), 0x81u);
  for (uint32_t i = 0; i < 64; ++i)
    EXPECT_EQ(ram16(ram::palette_buffer + 2 * i), i >= 32 && i < 48 ? 0x0A00u + (i - 32) : 0x0222u) << i;
  EXPECT_EQ(slot_get(STARTER, obj::state), 3u);

  // Two art sets, each waited for until its pieces-left word reads negative.
  for (uint32_t set : {rom::BOSS_ART_A, rom::BOSS_ART_B}) {
    SCOPED_TRACE(set);
    const uint16_t state = static_cast<uint16_t>(slot_get(STARTER, obj::state));
    ram_w32(ram::anim_a_script, 0x012345);
    run(STARTER);
    EXPECT_EQ(art_sets.back(), set);
    EXPECT_EQ(ram32(ram::anim_a_script), 0u);
    EXPECT_EQ(slot_get(STARTER, obj::state), state + 1u);
    // With 3 pieces, the art frame queues 2, and the next two runs step to 1 and 0 without
    // advancing. The third reaches 0xFFFF and advances.
    run(STARTER, art_pieces - 1);
    EXPECT_EQ(slot_get(STARTER, obj::state), state + 1u) << "pieces still to send";
    run(STARTER);
    EXPECT_EQ(slot_get(STARTER, obj::state), state + 2u) << "in the frame the last piece is queued";
  }

  // The last run frees and zeroes the starter and builds the boss from scratch in slot 4. Every
  // byte not listed in the expected image is 0, so the 0x44 fill is gone.
  HandlerRun last = run(STARTER);
  EXPECT_TRUE(last.freed);
  EXPECT_EQ(slot_bytes(STARTER), std::vector<uint8_t>(slot::BYTES, 0));
  SlotImage expect;
  expect.field(obj::type, 160).field(obj::state, 8).field(obj::frame, 0x39).field(obj::priority, 0xFF)
      .field(obj::facing, 1).field(obj::hidden, 1).field(obj::flags, 0x91).field(obj::timer, 3)
      .field(boss::self, slot::address(BOSS)).field(boss::creation_96, 0xFFFF);
  EXPECT_EQ(slot_bytes(BOSS), expect.bytes);
}

TEST_F(BossTest, BossAssemblesItsBodyOverThreeFrames) {
  for (int s = SEGMENT_FIRST; s <= AFTER_GUARDS; ++s) fill_slot(s, 0x77);
  // The points end at 5. Negative points in state 8 would start the defeat instead of the
  // assembly, and the second frame clears the points and damage again.
  SlotBuilder(BOSS).type(160).state(8).pos(200, 100).facing(1).field(obj::hidden, 1).flags(0x91).hp(-5)
      .field(obj::damage, 0xFFF0);
  slot_put(BOSS, obj::hp, 5);
  // First frame: 48 x 48 box, then segments and guards built over the 0x77 fill.
  run(BOSS);
  EXPECT_EQ(slot_get(BOSS, obj::state), 9u);
  EXPECT_EQ(slot_get(BOSS, obj::box_w), 48u);
  EXPECT_EQ(slot_get(BOSS, obj::box_h), 48u);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const int s = SEGMENT_FIRST + i;
    EXPECT_EQ(slot_get(s, obj::type), 35u + i);
    EXPECT_EQ(slot_get(s, obj::flags), 0x11u) << "cleared first, then bits 0 and 4";
    EXPECT_EQ(slot_get(s, obj::box_w), 8u);
    EXPECT_EQ(slot_get(s, obj::box_h), 53u);
    EXPECT_EQ(slot_get(s, obj::contact_damage), 16u);
    // The last four segments get the 0xFE palette override; the first five keep 0.
    EXPECT_EQ(slot_get(s, obj::palette_override), i >= 5 ? 0xFEu : 0u);
    EXPECT_EQ(slot_get(s, obj::x), 0u);
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int s = GUARD_FIRST + i;
    EXPECT_EQ(slot_get(s, obj::type), 161u);
    EXPECT_EQ(slot_get(s, obj::frame), 0x13Du);
    EXPECT_EQ(slot_get(s, obj::flags), 0x91u);
    EXPECT_EQ(slot_get(s, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(s, obj::timer), 3u);
    EXPECT_EQ(slot_get(s, obj::box_w), 8u);
    EXPECT_EQ(slot_get(s, obj::box_h), 16u);
    EXPECT_EQ(slot_x(s), 172 - 8 * i);
    EXPECT_EQ(slot_y(s), 84);
    // Each guard's scaled points are written one slot further on, and the next guard's build
    // clears that slot. Only slot 18, past the last guard, keeps 120.
    EXPECT_EQ(slot_get(s, obj::hp), 0u) << "the scaled points went to the next slot, cleared again";
  }
  std::vector<uint8_t> after = std::vector<uint8_t>(slot::BYTES, 0x77);
  after[obj::hp] = scaled(80) >> 8;
  after[obj::hp + 1] = scaled(80) & 0xFF;
  EXPECT_EQ(slot_bytes(AFTER_GUARDS), after) << "$FFC900 keeps the last scaled value";

  // Second frame: state 10 with timer 176 and swing 72, points and damage cleared, and segments 1
  // and 6 placed on the boss's x.
  run(BOSS);
  EXPECT_EQ(slot_get(BOSS, obj::state), 10u);
  EXPECT_EQ(slot_get(BOSS, obj::timer), 176u);
  EXPECT_EQ(slot_get(BOSS, boss::swing_b), 72u);
  EXPECT_EQ(slot_get(BOSS, obj::box_w), 24u);
  EXPECT_EQ(slot_get(BOSS, obj::box_h), 48u);
  EXPECT_EQ(slot_get(BOSS, obj::hp), 0u);
  EXPECT_EQ(slot_get(BOSS, obj::damage), 0u);
  EXPECT_EQ(slot_x(SEGMENT_FIRST + 6), 200) << "$FFC580";
  EXPECT_EQ(slot_x(SEGMENT_FIRST + 1), 200) << "$FFC300";
  EXPECT_EQ(slot_get(SEGMENT_FIRST + 6, obj::timer), 0u);

  // Third frame: state 11, control 8, one re-layout and the guard parts placed.
  run(BOSS);
  EXPECT_EQ(slot_get(BOSS, obj::state), 11u);
  EXPECT_EQ(slot_get(BOSS, obj::box_w), 16u);
  EXPECT_EQ(slot_get(BOSS, obj::box_h), 32u);
  EXPECT_EQ(slot_get(BOSS, boss::control), 8u);
  EXPECT_EQ(count(at::actor_set_part5_frame_b), 1u);
  // Facing right: the first part furthest out, $FFC880 nearest.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slot_x(GUARD_FIRST + i), 200 + 52 - 8 * i) << i;
  // Only the first guard gets bit 0x40, making 0x91 into 0xD1.
  EXPECT_EQ(slot_get(GUARD_FIRST, obj::flags), 0xD1u) << "the first part is attackable";
  EXPECT_EQ(slot_get(GUARD_FIRST + 1, obj::flags), 0x91u);
}

// Only the first occupied guard slot is tested for negative points. A hit one is cleared, type 45
// is emitted with D0 = 0, and the next slot gets 120 points, damage 0 and bit 0x40. When the last
// slot, of any type, falls, the boss gets 240 points and becomes attackable.
TEST_F(BossTest, GuardPartsFallOneAfterAnotherThenTheBossTakesTheHits) {
  struct Case {
    const char* what;
    uint16_t types[4];
    int16_t hp[4];
    int cleared;          // guard index cleared, -1 none
    int heir;             // guard index given 80 scaled points, -1 none
    int16_t boss_hp;
    bool boss_attackable;
  } cases[] = {
      {"all alive", {161, 161, 161, 161}, {0, 0, 0, 0}, -1, -1, 0, false},
      {"first destroyed", {161, 161, 161, 161}, {-1, -1, 0, 0}, 0, 1, 0, false},
      {"second destroyed", {0, 161, 161, 161}, {0, INT16_MIN, -1, 0}, 1, 2, 0, false},
      {"third alive", {0, 0, 161, 161}, {0, 0, 0x00FF, -1}, -1, -1, 0, false},
      {"fourth destroyed", {0, 0, 0, 161}, {0, 0, 0, -1}, 3, -1, static_cast<int16_t>(scaled(160)), true},
      {"any object in the last slot", {0, 0, 0, 50}, {0, 0, 0, -2}, 3, -1, static_cast<int16_t>(scaled(160)), true},
      {"last slot empty", {0, 0, 0, 0}, {0, 0, 0, 0}, -1, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_calls();
    assembled(200, 100, 40);
    for (int i = 0; i < 4; ++i)
      SlotBuilder(GUARD_FIRST + i, SlotBuilder::keep).type(c.types[i]).hp(c.hp[i]).field(obj::damage, 0xFFF8);
    call_on_boss(at::actor_boss_parts_update_028550);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const int s = GUARD_FIRST + i;
      if (i == c.cleared) {
        EXPECT_EQ(slot_get(s, obj::type), 0u);
        EXPECT_EQ(slot_get(s, obj::hp), 0u);
      } else if (i == c.heir) {
        EXPECT_EQ(slot_get(s, obj::hp), scaled(80));
        EXPECT_EQ(slot_get(s, obj::damage), 0u);
        EXPECT_EQ(slot_get(s, obj::flags) & 0x40, 0x40u);
      } else {
        EXPECT_EQ(slot_get_signed(s, obj::hp), c.hp[i]);
        EXPECT_EQ(slot_get(s, obj::damage), 0xFFF8u);
      }
    }
    EXPECT_EQ(count(at::actor_emit_type45), c.cleared >= 0 ? 1u : 0u);
    if (c.cleared >= 0) {
      StubCall e = calls_at(at::actor_emit_type45)[0];
      EXPECT_EQ(e.cpu.d[0] & 0xFFFF, 0u);
      EXPECT_EQ(e.cpu.a[1] & 0xFFFFFF, slot::address(BOSS));
    }
    EXPECT_EQ(slot_get_signed(BOSS, obj::hp), c.boss_hp);
    EXPECT_EQ((slot_get(BOSS, obj::flags) & 0x40) != 0, c.boss_attackable);
    // A1 still holds the boss after the update.
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(BOSS));
  }
}

// Guards stand by slot index, 52 - 8i pixels to the side the boss faces: slot 1 at 44, slot 3 at
// 28, all 16 above it. Empty slots keep their (7, 7).
TEST_F(BossTest, GuardPartsStandBySlotOnTheSideTheBossFaces) {
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(facing));
    assembled(200, 100, 40);
    SlotBuilder(BOSS, SlotBuilder::keep).facing(facing);
    SlotBuilder(GUARD_FIRST).type(0).pos(7, 7);
    SlotBuilder(GUARD_FIRST + 2).type(0).pos(7, 7);
    call_on_boss(at::actor_boss_parts_update_028550);
    const int sign = facing ? 1 : -1;
    EXPECT_EQ(slot_x(GUARD_FIRST + 1), 200 + sign * 44) << "$FFC780";
    EXPECT_EQ(slot_x(GUARD_FIRST + 3), 200 + sign * 28) << "$FFC880";
    EXPECT_EQ(slot_y(GUARD_FIRST + 1), 84);
    EXPECT_EQ(slot_x(GUARD_FIRST), 7) << "free slots are not moved";
    EXPECT_EQ(slot_x(GUARD_FIRST + 2), 7);
  }
}

// The step adds the body's y speed's high word to the ten body slots. It then shifts them by the x
// the re-layout moved, clears the saved x and sets pose 4. Under a boss palette of 0 the last four
// body slots get 0xFE; otherwise all ten take the boss's value.
TEST_F(BossTest, BodyStepShiftsTheTenBodySlotsAndSetsTheirPalette) {
  struct Case {
    uint8_t boss_palette;
    uint8_t expect[10];
  } cases[] = {{0, {0, 0, 0, 0, 0, 0, 0xFE, 0xFE, 0xFE, 0xFE}}, {5, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}}};
  // The re-layout moves the boss 3 pixels left: the step moves everything back by 3.
  relayout = [] { ram_w16(slot_field(BOSS, obj::x), ram16(slot_field(BOSS, obj::x)) - 3); };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.boss_palette));
    clear_calls();
    assembled(200, 100, 40);
    // Segments start with override 0x33, so each case shows it overwritten.
    SlotBuilder(BOSS, SlotBuilder::keep).field(obj::palette_override, c.boss_palette)
        .field(boss::body_y_vel, 0x0002C000);
    for (int s = SEGMENT_FIRST; s < SEGMENT_FIRST + 9; ++s)
      SlotBuilder(s, SlotBuilder::keep).x_fx(0x00649000).field(obj::palette_override, 0x33);
    call_on_boss(at::actor_boss_body_step_028488);
    EXPECT_EQ(slot_get(BOSS, boss::pose), 4u);
    EXPECT_EQ(slot_get(BOSS, boss::body_x_vel) >> 16, 0u) << "the saved x is cleared";
    EXPECT_EQ(slot_x(BOSS), 200);
    EXPECT_EQ(slot_y(BOSS), 102) << "the high word of the y velocity";
    for (int i = 0; i < 9; ++i) {
      const int s = SEGMENT_FIRST + i;
      EXPECT_EQ(slot_get(s, obj::x), 0x00679000u) << "word addition, fraction kept";
      EXPECT_EQ(slot_y(s), 102 + 10 * i);
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(slot_get(BOSS + i, obj::palette_override), c.expect[i]) << i;
    EXPECT_EQ(slot_x(GUARD_FIRST + 3), 228) << "the guard parts update ran";
    EXPECT_EQ(count(at::actor_set_part5_frame_b), 1u);
  }

  // Twice: two re-layouts and two update passes. The heir's new points end
  // its pass; the third part's negative points wait for a later pass.
  clear_calls();
  // Guards 0 and 2 are negative. The first pass clears guard 0 and gives guard 1 its 120. That new
  // positive heir ends the second pass, so guard 2 stays at 0xFFFF.
  assembled(200, 100, 40);
  slot_put(GUARD_FIRST, obj::hp, 0xFFFF);
  slot_put(GUARD_FIRST + 2, obj::hp, 0xFFFF);
  call_on_boss(at::actor_boss_body_step_twice_02847e);
  EXPECT_EQ(count(at::actor_set_part5_frame_b), 2u);
  EXPECT_EQ(count(at::actor_emit_type45), 1u);
  EXPECT_EQ(slot_get(GUARD_FIRST, obj::type), 0u);
  EXPECT_EQ(slot_get(GUARD_FIRST + 1, obj::hp), scaled(80));
  EXPECT_EQ(slot_get(GUARD_FIRST + 2, obj::hp), 0xFFFFu);
  EXPECT_EQ(slot_get(BOSS, boss::control), 8u);
  EXPECT_EQ(slot_x(BOSS), 200) << "each pass shifts the body back by what its re-layout moved";
}

// The body speeds, -1.5 px in x and a quarter pixel in y, are added to the 14 slots from the boss
// on. A type 73 at A3 skips the move, but the palette pass and guard update still run.
TEST_F(BossTest, MoverMovesAllFourteenSlotsUnlessA3PointsAtType73) {
  for (uint16_t at_a3 : {160, 73}) {
    SCOPED_TRACE(at_a3);
    assembled(200, 100, 40);
    SlotBuilder(BOSS, SlotBuilder::keep).field(boss::body_x_vel, 0xFFFE8000).field(boss::body_y_vel, 0x00004000);
    // A part that is no longer type 161 is left where the mover puts it.
    SlotBuilder(GUARD_FIRST + 1, SlotBuilder::keep).type(90);
    SlotBuilder(30).type(at_a3);
    std::vector<uint32_t> x0, y0;
    for (int s = BOSS; s < BOSS + 14; ++s) {
      x0.push_back(slot_get(s, obj::x));
      y0.push_back(slot_get(s, obj::y));
    }
    // A3 points at slot 30, whose type decides whether the body moves.
    tr_a(3) = 0xFF000000u | slot::address(30);
    call_on_boss(at::actor_boss_move_body_0284f8);
    const bool moves = at_a3 != 73;
    // Guard 0 is left out because the update places it afresh; guards 2 and 3 are not checked.
    for (int s = BOSS; s < GUARD_FIRST + 2; ++s) {
      if (s == GUARD_FIRST) continue;  // placed again by the update
      SCOPED_TRACE(s);
      EXPECT_EQ(slot_get(s, obj::x), x0[s - BOSS] + (moves ? 0xFFFE8000u : 0u));
      EXPECT_EQ(slot_get(s, obj::y), y0[s - BOSS] + (moves ? 0x4000u : 0u));
    }
    EXPECT_EQ(slot_get(SEGMENT_FIRST + 8, obj::palette_override), 0xFEu) << "the palette pass runs either way";
    EXPECT_EQ(slot_x(GUARD_FIRST), slot_x(BOSS) + 52) << "then the guard parts update";
  }
}

// Without the body steps at their addresses (no table entry, no stand-in):
// a call by address would reach the $4AFC image, so the sweep's branch into
// the mover must run it in place, guard parts update included.
class BossBodyInPlaceTest : public BossTest {
 protected:
  // Set in the constructor, which gtest runs before SetUp.
  BossBodyInPlaceTest() { boss_image_code = false; }
};

TEST_F(BossBodyInPlaceTest, BodyStepsHaveNoTableEntryAndTheSweepRunsTheMoverInPlace) {
  for (uint32_t address : {at::actor_boss_body_step_twice_02847e, at::actor_boss_body_step_028488,
                           at::actor_boss_move_body_0284f8, at::actor_boss_parts_update_028550})
    for (size_t i = 0; i < game_dispatch_count; ++i)
      EXPECT_NE(game_dispatch_table[i].address, address) << std::hex << address;

  // State 13 with a y speed of 2 px. One frame turns the x speed into 0xFFFFF000 and moves every
  // body slot by it, while all 14 slots drop 2 pixels.
  assembled(200, 100, 13);  // the sweep left, with room to go on
  SlotBuilder(BOSS, SlotBuilder::keep).field(boss::body_x_vel, 0).field(boss::body_y_vel, 0x00020000);
  std::vector<uint32_t> x0;
  for (int s = BOSS; s < BOSS + 14; ++s) x0.push_back(slot_get(s, obj::x));
  run(BOSS);
  EXPECT_EQ(slot_get(BOSS, obj::state), 13u);
  EXPECT_EQ(slot_get(BOSS, boss::body_x_vel), 0xFFFFF000u);
  for (int s = BOSS; s < BOSS + 10; ++s)
    EXPECT_EQ(slot_get(s, obj::x), x0[s - BOSS] - 0x1000u) << "body slot " << s;
  for (int i = 0; i < 14; ++i) EXPECT_EQ(slot_y(BOSS + i), (i < 10 ? 100 + 10 * (i > 0 ? i - 1 : 0) : 84) + 2) << i;
  EXPECT_EQ(slot_x(GUARD_FIRST), slot_x(BOSS) + 52) << "the guard parts update placed the parts";
  EXPECT_EQ(slot_get(GUARD_FIRST, obj::flags) & 0x40, 0x40u);
  EXPECT_EQ(slot_get(SEGMENT_FIRST + 8, obj::palette_override), 0xFEu) << "the palette pass ran";
}

// The flight blocks: from a state with the given boss, frames until the
// result; every block's boundary frame.
TEST_F(BossTest, FlightBlocksAdvanceOnTheirBoundaryFrames) {
  struct Case {
    const char* what;
    uint16_t state;
    int32_t x, y;       // 16.16
    uint16_t sub, timer;
    int32_t vx, vy;     // body velocities
    int frames;
    uint16_t state_out;
    int32_t x_out, y_out;
    uint16_t sub_out;
    int32_t vx_out, vy_out;
  };
  // One pixel in 16.16.
  constexpr int32_t P = 0x10000;
  // The limits are strict: descending from y 158 at 2 px a frame stays in state 12 at 160 and
  // leaves at 162. Charging left at 6 px leaves only at 58, past 64. The hover and settle swings
  // end on timer 176 to 183, but not on 175 or 184.
  const Case cases[] = {
      {"fly in", 11, 0, 0, 0, 0, 0, 0, 1, 12, 0, 0, 0, 6 * P, 2 * P},
      {"descend past y 160", 12, 100 * P, 158 * P, 0, 0, 6 * P, 2 * P, 2, 13, 112 * P, 162 * P, 0, 0, 0},
      {"descend stays at y 160", 12, 100 * P, 158 * P, 0, 0, 6 * P, 2 * P, 1, 12, 106 * P, 160 * P, 0, 6 * P, 2 * P},
      {"sweep left past -96", 13, -95 * P, 50 * P, 0, 0, 0, 0, 7, 14, -95 * P - 21 * 0x1000, 50 * P, 0, -0x6000, 0},
      {"back right below x 32", 14, 26 * P, 50 * P, 0, 0, -0x6000, 0, 1, 14, 29 * P, 50 * P, 0, 3 * P, 0},
      {"back right to x 32", 14, 29 * P, 50 * P, 0, 0, -0x6000, 0, 1, 15, 32 * P, 50 * P, 1, 0, 0},
      {"pause", 15, 32 * P, 50 * P, 1, 0, 0, 0, 1, 16, 32 * P, 50 * P, 0, 0, 0},
      {"pause counting", 15, 32 * P, 50 * P, 3, 0, 0, 0, 1, 15, 32 * P, 50 * P, 2, 0, 0},
      {"drift right to 64", 16, 62 * P + 0x4000, 50 * P, 0, 0, 0, 0, 7, 17, 64 * P, 50 * P, 0, 0, 0},
      {"hover: swing 175", 17, 64 * P, 50 * P, 0, 175, 3, 3, 1, 17, 64 * P, 50 * P, 0, 3, 3},
      {"hover: swing 176", 17, 64 * P, 50 * P, 0, 176, 3, 3, 1, 18, 64 * P, 50 * P, 0, 0, 0},
      {"hover: swing 183", 17, 64 * P, 50 * P, 0, 183, 3, 3, 1, 18, 64 * P, 50 * P, 0, 0, 0},
      {"hover: swing 184", 17, 64 * P, 50 * P, 0, 184, 3, 3, 1, 17, 64 * P, 50 * P, 0, 3, 3},
      {"climb past 416", 18, 410 * P, 100 * P, 0, 0, 0x5F000, 0, 2, 19, 422 * P + 0x1000, 100 * P - 0x300, 0, 0, 0},
      {"drift back onto 288", 19, 289 * P, 50 * P, 0, 0, 0, 0, 1, 20, 288 * P + 0x8000, 50 * P, 160, 0, 0},
      {"drift back two frames", 19, 290 * P + 0x4000, 50 * P, 0, 0, 0, 0, 3, 20, 288 * P + 0xC000, 50 * P, 160, 0, 0},
      {"hover drift", 20, 100 * P, 50 * P, 1, 0, 0, 0, 1, 21, 100 * P + 0x2000, 50 * P, 160, 0, 0},
      {"hover count", 21, 100 * P, 50 * P, 2, 0, 0, 0, 2, 22, 100 * P, 50 * P, 0, 0, 0},
      {"settle: y shift then stop", 22, 100 * P, 100 * P, 0, 176, 0, 2 * P, 1, 23, 100 * P, 102 * P, 0, 0, 0},
      {"settle: swing 175 shifts on", 22, 100 * P, 100 * P, 0, 175, 0, 2 * P, 1, 22, 100 * P, 102 * P, 0, 0, 2 * P},
      {"settle: swing 183 stops", 22, 100 * P, 100 * P, 0, 183, 0, 2 * P, 1, 23, 100 * P, 102 * P, 0, 0, 0},
      {"settle: swing 184 shifts on", 22, 100 * P, 100 * P, 0, 184, 0, 2 * P, 1, 22, 100 * P, 102 * P, 0, 0, 2 * P},
      {"charge left below 64", 23, 70 * P, 50 * P, 0, 0, 0, 0, 2, 24, 58 * P, 50 * P, 0, -6 * P, 0},
      {"pace right to 352", 24, 348 * P + 0x1234, 50 * P, 0, 0, 0, 0, 2, 25, 352 * P + 0x1234, 50 * P, 0, 0, 0},
      {"pace left below 112", 25, 114 * P, 50 * P, 0, 0, 0, 0, 3, 26, 108 * P, 50 * P, 8, 0, 0},
      {"pace wait", 26, 108 * P, 50 * P, 2, 0, 0, 0, 2, 27, 108 * P, 50 * P, 0, 0, 0},
      {"jump: swing 16", 27, 108 * P, 50 * P, 0, 16, 0, 0, 1, 27, 108 * P, 50 * P, 0, 0, 0},
      {"jump: swing 15", 27, 108 * P, 50 * P, 0, 15, 0, 0, 1, 28, 108 * P, 50 * P, 0, 4 * P, -5 * P},
      {"fall: rising above 144 goes on", 28, 108 * P, 150 * P, 0, 0, 0, -0x9000, 2, 28, 108 * P,
       150 * P - 0x6000 - 0x3000, 0, 0, -0x3000},
      {"fall: stops once not rising", 28, 108 * P, 150 * P, 0, 0, 0, -0x9000, 3, 29, 108 * P,
       150 * P - 0x6000 - 0x3000, 0, 0, 0},
      {"fall: falling below 144 goes on", 28, 108 * P, 140 * P, 0, 0, 0, 0x1000, 1, 28, 108 * P, 140 * P + 0x4000,
       0, 0, 0x4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_calls();
    services().sounds.clear();
    assembled(100, 50, c.state);
    SlotBuilder(BOSS, SlotBuilder::keep).x_fx(static_cast<uint32_t>(c.x)).y_fx(static_cast<uint32_t>(c.y))
        .substate(c.sub).timer(c.timer).field(boss::body_x_vel, static_cast<uint32_t>(c.vx))
        .field(boss::body_y_vel, static_cast<uint32_t>(c.vy));
    // The manager's own motion is off, so positions change only by the blocks' moves.
    run(BOSS, c.frames, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(BOSS, obj::state), c.state_out);
    EXPECT_EQ(slot_get_signed(BOSS, obj::x), c.x_out) << std::hex << slot_get(BOSS, obj::x);
    EXPECT_EQ(slot_get_signed(BOSS, obj::y), c.y_out) << std::hex << slot_get(BOSS, obj::y);
    EXPECT_EQ(slot_get(BOSS, obj::substate), c.sub_out);
    EXPECT_EQ(slot_get_signed(BOSS, boss::body_x_vel), c.vx_out);
    EXPECT_EQ(slot_get_signed(BOSS, boss::body_y_vel), c.vy_out);
  }
  // No case reached a state led to OTHER_BLOCK.
  EXPECT_TRUE(other_block_states.empty());
}

// For each flight state: spawner calls, re-layouts, which local step runs and the sounds. With
// timer 180, inside the 176 to 183 window, the hover sounds 0x007A, and state 11 sounds 0x0479.
TEST_F(BossTest, FlightBlocksCallTheirStepsSpawnerAndSounds) {
  struct Case {
    uint16_t state;
    uint16_t timer;
    size_t spawns, relayouts;
    uint32_t local_step;
    std::vector<uint16_t> sounds;
  } cases[] = {{11, 0, 1, 0, 0, {0x0479}}, {12, 0, 1, 0, 0, {}},       {13, 0, 1, 0, 0, {}},
               {14, 0, 1, 0, 0, {}},       {16, 0, 0, 1, at::actor_boss_step_028466, {}},
               {17, 180, 0, 1, at::actor_boss_step_028466, {0x007A}},   {18, 0, 1, 0, 0, {}},
               {19, 0, 0, 1, at::actor_boss_step_028460, {}},          {20, 0, 0, 1, at::actor_boss_step_028452, {}},
               {24, 0, 0, 2, 0, {}},       {25, 0, 0, 1, at::actor_boss_step_028460, {}}, {27, 50, 0, 2, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    clear_calls();
    services().sounds.clear();
    assembled(100, 50, c.state);
    SlotBuilder(BOSS, SlotBuilder::keep).substate(5).timer(c.timer);
    run(BOSS);
    EXPECT_EQ(count(at::actor_spawn_child_periodic), c.spawns);
    EXPECT_EQ(count(at::actor_set_part5_frame_b), c.relayouts);
    for (uint32_t step : {at::actor_boss_step_028452, at::actor_boss_step_028460, at::actor_boss_step_028466})
      EXPECT_EQ(count(step), step == c.local_step ? 1u : 0u) << std::hex << step;
    EXPECT_EQ(services().sounds, c.sounds);
  }
}

TEST_F(BossTest, ChargeMoverReadsTheManagersA3) {
  // Block $02829C calls the mover without the spawner: A3 is the manager's
  // mapping-table pointer, and a 73 there holds the body still.
  for (uint16_t first_word : {0x0000, 0x0049}) {
    SCOPED_TRACE(first_word);
    // The first word of the mapping table is what A3 reaches. 0x0049 is 73, which holds the body;
    // otherwise the charge moves it 6 pixels left.
    image().word(rom::OBJECT_MAPPING_TABLE, first_word);
    assembled(100, 50, 23);
    run(BOSS, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_x(BOSS), first_word == 73 ? 100 : 94);
    EXPECT_EQ(slot_x(SEGMENT_FIRST), first_word == 73 ? 100 : 94);
  }
}

TEST_F(BossTest, ChildSpawnerHandsTheBossAndItsTablesOn) {
  assembled(100, 50, 40);
  slot_put(BOSS, obj::y_vel, 0x12345);
  // The spawner is called with the boss in A3, the x tables in A4 and A5, type 44 in D4 and speed
  // 0xFFF0 in D5's low word. The boss's y speed is zeroed.
  call_on_boss(at::actor_boss_spawn_type44_028766);
  std::vector<StubCall> s = calls_at(at::actor_spawn_child_periodic);
  ASSERT_EQ(s.size(), 1u);
  const CpuBlock& r = s[0].cpu;
  EXPECT_EQ(r.a[3] & 0xFFFFFF, slot::address(BOSS));
  EXPECT_EQ(r.a[4], rom::BOSS_CHILD_X_OFFSETS);
  EXPECT_EQ(r.a[5], rom::BOSS_CHILD_X_SPEEDS);
  EXPECT_EQ(r.d[2], 1u);
  EXPECT_EQ(r.d[3], 0u);
  EXPECT_EQ(r.d[4], 44u);
  EXPECT_EQ(r.d[5] & 0xFFFF, 0xFFF0u);
  EXPECT_EQ(r.d[6], 4u);
  EXPECT_EQ(r.d[7], rom::BOSS_CHILD_ANIMATION);
  EXPECT_EQ(slot_get(BOSS, obj::y_vel), 0u);
}

// Only slot 63 is free, so the shot lands there, 35 above the boss. Facing 0 starts it 80 pixels
// left at -5 px; any other facing starts it 80 right at 3 px with facing stored as 1.
TEST_F(BossTest, ShotStartsOnTheFacingSideAndAFullTableMakesNone) {
  struct Case {
    uint8_t facing;
    int16_t x;
    int32_t x_vel;
  } cases[] = {{0, 120, -5 * 0x10000}, {1, 280, 3 * 0x10000}, {7, 280, 3 * 0x10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.facing));
    services().sounds.clear();
    // Every slot but 63 is taken; slot 4 is then rebuilt as the boss.
    for (int s = 0; s < slot::COUNT; ++s) SlotBuilder(s).type(s == 63 ? 0 : 1);
    SlotBuilder(BOSS).type(160).pos(200, 100).facing(c.facing);
    tr_a(1) = 0xFF000000u | slot::address(BOSS);
    call(at::actor_boss_fire_type73_028680);
    const int shot = 63;
    EXPECT_EQ(slot_get(shot, obj::type), 73u);
    EXPECT_EQ(slot_get(shot, obj::frame), 0x13Cu);
    EXPECT_EQ(slot_x(shot), c.x);
    EXPECT_EQ(slot_y(shot), 65);
    EXPECT_EQ(slot_get_signed(shot, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(shot, obj::facing), c.facing ? 1u : 0u);
    EXPECT_EQ(slot_get(shot, obj::flags), 0x13u);
    EXPECT_EQ(slot_get(shot, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(shot, obj::timer), 9u);
    EXPECT_EQ(slot_get(shot, obj::box_w), 16u);
    EXPECT_EQ(slot_get(shot, obj::box_h), 8u);
    EXPECT_EQ(slot_get(shot, obj::anim_script), rom::BOSS_SHOT_ANIMATION);
    EXPECT_EQ(slot_get(shot, obj::contact_damage), 16u);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0031});
  }

  // Every slot taken: the search (its count the frame word, 316) stops at
  // the table's edge; nothing is written, the sound is asked all the same.
  services().sounds.clear();
  for (int s = 0; s < slot::COUNT; ++s) SlotBuilder(s).type(1);
  SlotBuilder(BOSS).type(160).pos(200, 100);
  tr_a(1) = 0xFF000000u | slot::address(BOSS);
  // The snapshot lets the test require that nothing outside the stack and the first sound-slot
  // bytes changed.
  RamSnapshot before = ram_snapshot();
  call(at::actor_boss_fire_type73_028680);
  EXPECT_EQ(ram_changes_outside(before, {STACK_BYTES, {ram::sound_slots, ram::sound_slots + 3}}),
            std::vector<uint32_t>{});
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0031});
}

}  // namespace VXM_TEST_FILE
}  // namespace

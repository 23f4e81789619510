// Attack placement, the charge and its sparkles, the player's effects, the
// charged moves and the surface dispatch.
#include <algorithm>
#include <string>
#include <vector>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The highest effect slot the tests use; `effect_slots` walks from here down to 24, so the slots
// it returns are listed highest first.
constexpr int SPARKLE_TOP = 31;  // effect and sparkle slots 31 down to 24

// Fixture for the charge, effect, charged-move and surface routines: each is registered under its
// address, the actor initialisers and two state setters are stubbed, sound requests are recorded,
// and the small tables these routines read are written into the image.
class ChargeTest : public SupportTest {
 protected:
  // The tables are written after `install()`, so each test starts with these values unless it
  // writes its own entries.
  void SetUp() override {
    SupportTest::SetUp();
    routines({{at::player_place_attack, player_place_attack},
              {at::player_place_attack_object, player_place_attack_object},
              {at::player_place_attack_object_b, player_place_attack_object_b},
              {at::player_update_charge, player_update_charge},
              {at::player_charge_drain, player_charge_drain},
              {at::player_charge_fill, player_charge_fill},
              {at::player_charge_sparkle, player_charge_sparkle},
              {at::player_spawn_effect_a, player_spawn_effect_a},
              {at::player_spawn_effect_b, player_spawn_effect_b},
              {at::player_spawn_trail_effect, player_spawn_trail_effect},
              {at::player_effect_return, player_effect_return},
              {at::player_alloc_effect_slot, player_alloc_effect_slot},
              {at::player_charged_move_a, player_charged_move_a},
              {at::player_charged_move_b, player_charged_move_b},
              {at::player_charged_move_forward_a, player_charged_move_forward_a},
              {at::player_charged_move_up_right, player_charged_move_up_right},
              {at::player_charged_move_up_left, player_charged_move_up_left},
              {at::player_charged_move_up, player_charged_move_up},
              {at::player_set_state_6, player_set_state_6},
              {at::player_set_state_9, player_set_state_9},
              {at::player_set_state_22, player_set_state_22},
              {at::player_charged_move_down, player_charged_move_down},
              {at::player_charged_move_forward_b, player_charged_move_forward_b},
              {at::player_charged_move_down_right, player_charged_move_down_right},
              {at::player_charged_move_down_left, player_charged_move_down_left},
              {at::player_charged_move_sound, player_charged_move_sound},
              {at::player_face_from_pad, player_face_from_pad},
              {at::player_surface_dispatch, player_surface_dispatch},
              {at::player_surface_dispatch_above, player_surface_dispatch_above},
              {at::player_submerged_state_31, player_submerged_state_31},
              {at::player_submerged_return_a, player_submerged_return_a},
              {at::player_submerged_return_b, player_submerged_return_b},
              {at::player_submerged_return_c, player_submerged_return_c},
              {at::player_submerged_state_34, player_submerged_state_34},
              {at::player_submerged_drift, player_submerged_drift},
              {at::player_above_return_a, player_above_return_a},
              {at::player_above_return_b, player_above_return_b},
              {at::player_above_state_0, player_above_state_0},
              {at::player_above_state_5, player_above_state_5},
              {at::player_above_return_c, player_above_return_c}});
    // The initialisers mark their slot with the type, as the real ones do first.
    stub(at::actor_init_type9, [this] { ram_w16(cpu().a[2] & 0xFFFFFF, 9); });
    // Each initialiser stub writes its number to the slot's type word, so a test can read
    // `obj::type` to see which one ran: 9 for the attack slot, 11 for the effect slots.
    stub(at::actor_init_type8, [this] { ram_w16(cpu().a[2] & 0xFFFFFF, 8); });
    stub(at::actor_init_type11, [this] { ram_w16(cpu().a[2] & 0xFFFFFF, 11); });
    // These two setters are stubbed out, so the surface handlers that continue into them leave the
    // state at 3; the tests count the calls instead.
    stub(at::player_set_state_31);
    stub(at::player_set_state_0);
    // With the sound service stood in, `services().sounds` records each requested sound id in
    // order.
    stand_in_services(SVC_SOUND);
    install();
    // Attack offsets are indexed by facing: with the player at x 100 they give 120 facing right
    // and 80 facing left. The speed words are pixel words, which is why the placement test expects
    // `x_vel * 65536`.
    image().words(rom::PLAYER_ATTACK_X_OFFSETS, {20, static_cast<uint16_t>(-20)});
    image().words(rom::PLAYER_ATTACK_SPEEDS_A, {6, static_cast<uint16_t>(-6)});
    image().words(rom::PLAYER_ATTACK_SPEEDS_B, {4, static_cast<uint16_t>(-4)});
    // Facing 1 selects -8, so a sparkle from a player at x 100 appears at 92.
    image().words(rom::CHARGE_SPARKLE_X_OFFSETS, {8, static_cast<uint16_t>(-8)});
    // Mask entry i holds only bit i, so a frame counter with only bit e clear lets exactly entry e
    // through.
    for (int i = 0; i < 8; ++i) image().word(rom::CHARGE_SPARKLE_MASKS + 2 * i, 1u << i);
  }
  // The held buttons sit in the high byte of the pad word, so bit 0x40 becomes 0x4000.
  void pad(uint32_t bits) { ram_w16(ram::pad_held, bits << 8); }
  // Signed read, so negative velocities compare as negative numbers and not as large unsigned
  // values.
  int32_t get(int s, SlotField f) { return slot_get_signed(s, f); }
  // Returns the occupied effect slots from 31 down to 24, taking a nonzero type word to mean
  // occupied.
  std::vector<int> effect_slots() {
    std::vector<int> v;
    for (int s = SPARKLE_TOP; s >= 24; --s)
      if (slot_get(s, obj::type) != 0) v.push_back(s);
    return v;
  }
};

// All three entries write the attack to the same slot, with type 9 and the player's word +26
// copied across. Only the first placement entry puts it 16 above the player: 200 becomes 184 with
// D2 at 0. The two object entries add D2 to y instead: 200 + 0 and 200 - 8.
TEST_F(ChargeTest, PlacementByFacingAndNotWhileTheAttackObjectLives) {
  struct Case { std::string what; uint32_t entry; uint16_t word26; int16_t d2; int x, x_vel, y; };
  const Case cases[] = {
      {"facing right, 16 above", at::player_place_attack, 0x0000, 0, 120, 6, 184},
      {"facing left", at::player_place_attack, 0x0100, 0, 80, -6, 184},
      {"second table, D2 0", at::player_place_attack_object_b, 0x0100, 0, 80, -4, 200},
      {"first table, D2 -8", at::player_place_attack_object, 0x0001, -8, 120, 6, 192},
  };
  for (const Case& c : cases) {
    // Clears the attack slot so its type is 0 and placement goes ahead.
    SlotBuilder{slot::ATTACK};
    SlotBuilder(0).pos(100, 200);
    // The word's high byte picks the facing entry: 0x0100 gives -20 and -6, while 0x0001 still
    // picks the right-facing entry.
    ram_w16(slot::address(0) + 26, c.word26);
    // Only the low word of D2 is set; the high word is zero.
    cpu().d[2] = static_cast<uint16_t>(c.d2);
    call_on(c.entry, 0);
    EXPECT_EQ(get(slot::ATTACK, obj::type), 9) << c.what;
    EXPECT_EQ(slot_x(slot::ATTACK), c.x) << c.what;
    EXPECT_EQ(slot_y(slot::ATTACK), c.y) << c.what;
    EXPECT_EQ(get(slot::ATTACK, obj::x_vel), c.x_vel * 65536) << c.what;
    EXPECT_EQ(ram16(slot::address(slot::ATTACK) + 26), c.word26) << c.what;
  }
  // While the attack slot's type is 9, no placement entry moves it, restarts its timer or calls an
  // initialiser, and each returns with A2 still pointing at that slot.
  for (uint32_t entry : {at::player_place_attack, at::player_place_attack_object, at::player_place_attack_object_b}) {
    SlotBuilder(slot::ATTACK).type(9).pos(5, 6).timer(3);
    SlotBuilder(0).pos(100, 200);
    clear_calls();
    call_on(entry, 0);
    EXPECT_EQ(slot_x(slot::ATTACK), 5) << std::hex << entry;
    EXPECT_EQ(slot_get(slot::ATTACK, obj::timer), 3u) << std::hex << entry;
    EXPECT_TRUE(calls().empty()) << std::hex << entry;
    EXPECT_EQ(cpu().a[2], reg(slot::ATTACK)) << std::hex << entry;
  }
}

// Frame counter 0xFF passes no sparkle mask, so this test sees only charge changes and sounds.
TEST_F(ChargeTest, FillAndDrainFrameByFrame) {
  SlotBuilder(0).pos(100, 200);
  ram_w16(ram::frame_counter, 0xFF);  // no sparkle passes its mask
  pad(0x40);
  // With button 0x40 held, the charge rises by one per frame from 0. A sound is requested only on
  // the frame the charge reaches 63.
  for (int f = 1; f <= 63; ++f) {
    services().sounds.clear();
    call_on(at::player_update_charge, 0);
    EXPECT_EQ(get(0, obj::charge), f);
    EXPECT_EQ(services().sounds.size(), f == 63 ? 1u : 0u) << f;
  }
  pad(0);
  // After release the charge falls by 4 per frame from 63 (59, 55, ..., 3). The next step would go
  // below zero, so it lands on 0 instead.
  const int expect[] = {59, 55, 51, 47, 43, 39, 35, 31, 27, 23, 19, 15, 11, 7, 3, 0};
  for (int v : expect) {
    call_on(at::player_update_charge, 0);
    EXPECT_EQ(get(0, obj::charge), v);
    EXPECT_EQ(get(0, obj::charge_time), 0);
  }
}

// At full charge with the button held, `charge_time` counts frames up to 1800 and stops there. A
// sound comes every 8 frames (times 0, 8, ..., 1792), which is 225 sounds; after the cap, sound
// 0x000A plays every frame.
TEST_F(ChargeTest, HoldAtFullChargeCountsTo1800AndThenSoundsEveryFrame) {
  SlotBuilder(0).field(obj::charge, 63).field(obj::charge_time, 0);
  ram_w16(ram::frame_counter, 0xFF);
  pad(0x40);
  int sounds_before_cap = 0;
  for (int f = 0; f < 1800; ++f) {
    services().sounds.clear();
    call_on(at::player_update_charge, 0);
    sounds_before_cap += static_cast<int>(services().sounds.size());
  }
  EXPECT_EQ(sounds_before_cap, 225) << "at charge times 0, 8, ..., 1792";
  EXPECT_EQ(get(0, obj::charge_time), 1800);
  for (int f = 0; f < 3; ++f) {
    services().sounds.clear();
    call_on(at::player_update_charge, 0);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x000A});
    EXPECT_EQ(get(0, obj::charge_time), 1800);
  }
}

TEST_F(ChargeTest, SparkleMaskEntryByChargeAndItsPlacement) {
  struct Case { int charge, entry; };  // entry -1: no sparkle at all
  // The mask entry depends on the charge. Charges up to 30 give no sparkle, 31 and anything from
  // 60 up use entry 7, and 32 to 35 use entry 0. Each further 4 moves one entry along, so 36 uses
  // 1 and 59 uses 6.
  const Case cases[] = {{30, -1}, {31, 7}, {32, 0}, {35, 0}, {36, 1}, {59, 6}, {60, 7}, {63, 7}};
  for (const Case& c : cases) {
    for (int e = 0; e < 8; ++e) {
      // Empties all eight slots before each trial, so a spawned sparkle can only come from this
      // call.
      for (int s = 24; s <= SPARKLE_TOP; ++s) SlotBuilder{s};
      SlotBuilder(0).pos(100, 200).facing(1).vel(-3, 0x00010001).field(obj::charge, static_cast<uint32_t>(c.charge));
      ram_w16(ram::frame_counter, 0xFF & ~(1u << e));  // only mask entry e lets a sparkle through
      // D2 is the sparkle's y offset: 200 + (-4) = 196.
      cpu().d[2] = static_cast<uint16_t>(-4);
      call_on(at::player_charge_sparkle, 0);
      bool spawned = !effect_slots().empty();
      EXPECT_EQ(spawned, e == c.entry) << "charge " << c.charge << " entry " << e;
      if (spawned) {
        // A sparkle takes the topmost free slot, 31. Its velocity is the player's halved by an
        // arithmetic shift: x -3 gives -2, and y 0x10001 gives 0x8000.
        EXPECT_EQ(effect_slots(), std::vector<int>{SPARKLE_TOP});
        EXPECT_EQ(slot_x(SPARKLE_TOP), 92);
        EXPECT_EQ(slot_y(SPARKLE_TOP), 196);
        EXPECT_EQ(get(SPARKLE_TOP, obj::x_vel), -2) << "arithmetic shift of an odd negative";
        EXPECT_EQ(get(SPARKLE_TOP, obj::y_vel), 0x8000);
      }
    }
  }
  // With every sparkle slot occupied and frame 0 passing every mask, no initialiser is called.
  for (int s = 24; s <= SPARKLE_TOP; ++s) SlotBuilder(s).type(50);
  ram_w16(ram::frame_counter, 0);
  clear_calls();
  call_on(at::player_charge_sparkle, 0);
  EXPECT_TRUE(calls().empty()) << "all sparkle slots in use";
}

// Effects a and b move left at fixed speeds (2 and 32 pixels) whatever the player's velocity. The
// trail moves at minus half the player's velocity: 0x30000 gives -0x18000, and -1 shifts to -1 and
// negates to 1. Trails appear only on even frames.
TEST_F(ChargeTest, EffectsMoveLeftOrAgainstHalfThePlayersVelocity) {
  struct Case { std::string what; uint32_t entry; uint32_t frame; int32_t px, py; bool made; int32_t vx, vy; };
  const Case cases[] = {
      {"effect a", at::player_spawn_effect_a, 1, 0x30000, 0, true, -0x20000, 0},
      {"effect b", at::player_spawn_effect_b, 1, 0x30000, 0, true, -0x200000, 0},
      {"trail moving right", at::player_spawn_trail_effect, 2, 0x30000, 0x10000, true, -0x18000, -0x8000},
      {"trail moving left", at::player_spawn_trail_effect, 2, -0x30000, 0, true, 0x18000, 0},
      {"trail smallest negative step", at::player_spawn_trail_effect, 2, -1, 0, true, 1, 0},
      {"trail on an odd frame", at::player_spawn_trail_effect, 3, 0x30000, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    for (int s = 24; s <= SPARKLE_TOP; ++s) SlotBuilder{s};
    // Allocation scans down from slot 31, so with 31 taken the effect goes to slot 30.
    SlotBuilder(SPARKLE_TOP).type(50);  // the first free one is slot 30
    SlotBuilder(0).pos(100, 200).vel(c.px, c.py);
    ram_w16(ram::frame_counter, c.frame);
    call_on(c.entry, 0);
    EXPECT_EQ(slot_get(30, obj::type), c.made ? 11u : 0u) << c.what;
    if (c.made) {
      EXPECT_EQ(slot_x(30), 100) << c.what;
      EXPECT_EQ(slot_y(30), 200) << c.what;
      EXPECT_EQ(get(30, obj::x_vel), c.vx) << c.what;
      EXPECT_EQ(get(30, obj::y_vel), c.vy) << c.what;
    }
  }
  // No free slot: nothing is written, whichever effect asked.
  for (uint32_t entry : {at::player_spawn_effect_a, at::player_spawn_effect_b, at::player_spawn_trail_effect}) {
    // When every slot from 23 to 31 is occupied, the search stops with A2 one slot (128 bytes)
    // below slot 24. A3 holds the lower bound, and no slot, including 23, is written.
    for (int s = 23; s <= SPARKLE_TOP; ++s) SlotBuilder(s).type(50);
    ram_w16(ram::frame_counter, 2);
    call_on(entry, 0);
    EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(23)) << "128 bytes below the lower bound";
    EXPECT_EQ(cpu().a[3] & 0xFFFFFF, slot::address(24));
    for (int s = 23; s <= SPARKLE_TOP; ++s) {
      EXPECT_EQ(slot_get(s, obj::type), 50u) << std::hex << entry << " slot " << std::dec << s;
      EXPECT_EQ(slot_get(s, obj::x_vel), 0u) << std::hex << entry << " slot " << std::dec << s;
    }
  }
}

// Table A: entry 0 (no mask) -> move down; entry 8 - i for mask i.
TEST_F(ChargeTest, ChargedMovesByTheFirstMatchingMask) {
  // These are the pad bits: up 0x01, down 0x02, left 0x04, right 0x08. A mask matches only when
  // all of its bits are held, so 0x39 matches up-right before up or right.
  const uint16_t masks[8] = {0x09, 0x05, 0x0A, 0x06, 0x01, 0x02, 0x08, 0x04};  // UR UL DR DL U D R L
  for (int i = 0; i < 8; ++i) image().word(rom::PAD_DIRECTION_MASKS + 2 * i, masks[i]);
  const uint32_t targets[9] = {at::player_charged_move_down, at::player_charged_move_forward_a,
                               at::player_charged_move_forward_b, at::player_charged_move_down,
                               at::player_charged_move_up, at::player_charged_move_down_left,
                               at::player_charged_move_down_right, at::player_charged_move_up_left,
                               at::player_charged_move_up_right};
  for (int i = 0; i < 9; ++i) {
    // Table entries are 16-bit offsets from the table's own start. Both tables name the same nine
    // targets.
    image().word(rom::CHARGED_MOVE_TABLE_A + 2 * i, (targets[i] - rom::CHARGED_MOVE_TABLE_A) & 0xFFFF);
    image().word(rom::CHARGED_MOVE_TABLE_B + 2 * i, (targets[i] - rom::CHARGED_MOVE_TABLE_B) & 0xFFFF);
  }
  struct Case { std::string what; uint32_t entry; int charge; uint32_t pad; uint8_t facing; uint32_t state; int32_t vx, vy; uint32_t script; };
  // The moves need a charge of at least 59. Diagonals move 8 pixels on each axis and straight
  // moves 10. Up diagonals share script 0xFD66 and down diagonals share 0xFD84. With no mask
  // matched, entry 0 gives the downward move, state 7.
  const Case cases[] = {
      {"charge 58: nothing", at::player_charged_move_a, 58, 0x09, 0, 77, 1, 1, 0x1234},
      {"charge 58 on the second entry: nothing", at::player_charged_move_b, 58, 0x09, 0, 77, 1, 1, 0x1234},
      {"up-right", at::player_charged_move_a, 59, 0x09, 0, 10, 0x80000, -0x80000, 0xFD66},
      {"up-right wins over up with extra bits", at::player_charged_move_b, 63, 0x39, 0, 10, 0x80000, -0x80000, 0xFD66},
      {"up alone", at::player_charged_move_a, 63, 0x01, 0, 6, 0, -0xA0000, 0xFD5C},
      {"right faces right and moves right", at::player_charged_move_a, 63, 0x08, 0, 11, 0xA0000, 0, 0xFD7A},
      {"left faces left and moves left", at::player_charged_move_a, 63, 0x04, 0, 8, -0xA0000, 0, 0xFD70},
      {"no mask: entry 0", at::player_charged_move_a, 63, 0x00, 1, 7, 0, 0xA0000, 0xFD8E},
      {"down-left", at::player_charged_move_b, 63, 0x06, 0, 10, -0x80000, 0x80000, 0xFD84},
      {"up-left", at::player_charged_move_a, 63, 0x05, 0, 10, -0x80000, -0x80000, 0xFD66},
      {"down-right", at::player_charged_move_b, 63, 0x0A, 1, 10, 0x80000, 0x80000, 0xFD84},
  };
  for (const Case& c : cases) {
    SlotBuilder(0).state(77).vel(1, 1).anim_script(0x1234).facing(c.facing).field(obj::charge, static_cast<uint32_t>(c.charge))
        .field(obj::timer, 9);
    pad(c.pad);
    services().sounds.clear();
    call_on(c.entry, 0);
    EXPECT_EQ(slot_get(0, obj::state), c.state) << c.what;
    EXPECT_EQ(get(0, obj::x_vel), c.vx) << c.what;
    EXPECT_EQ(get(0, obj::y_vel), c.vy) << c.what;
    EXPECT_EQ(slot_get(0, obj::anim_script), c.script) << c.what;
    // No move spends the charge; it keeps its value whether or not a move was made.
    EXPECT_EQ(get(0, obj::charge), c.charge) << c.what;
    bool moved = c.charge >= 59;
    EXPECT_EQ(services().sounds, moved ? std::vector<uint16_t>{0x0269} : std::vector<uint16_t>{}) << c.what;
    // A move requests sound 0x0269 and clears the timer. Below the threshold, the timer, the
    // facing and the rest of the slot stay as set up.
    EXPECT_EQ(slot_get(0, obj::timer), moved ? 0u : 9u) << c.what;
    if (!moved) {
      EXPECT_EQ(slot_get(0, obj::facing), c.facing) << c.what;
    }
  }
  // With this flag set, the same up move requests sound 0x0007 instead of 0x0269.
  ram_w16(ram::player_special_flag, 1);
  SlotBuilder(0).field(obj::charge, 63);
  pad(0x01);
  services().sounds.clear();
  call_on(at::player_charged_move_a, 0);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0007});
}

TEST_F(ChargeTest, SurfaceDispatchPicksTheTableByTheHeadPoint) {
  // State 3: submerged entry drift-with-state-34, above entry state 5.
  for (int s = 0; s < 44; ++s) {
    // Every entry names a plain return except entry +6 (state 3 times 2), so only a handler run
    // for state 3 can change the slot.
    image().word(rom::SURFACE_SUBMERGED_TABLE + 2 * s, (at::player_submerged_return_a - rom::SURFACE_SUBMERGED_TABLE) & 0xFFFF);
    image().word(rom::SURFACE_ABOVE_TABLE + 2 * s, (at::player_above_return_c - rom::SURFACE_ABOVE_TABLE) & 0xFFFF);
  }
  image().word(rom::SURFACE_SUBMERGED_TABLE + 6, (at::player_submerged_state_34 - rom::SURFACE_SUBMERGED_TABLE) & 0xFFFF);
  image().word(rom::SURFACE_ABOVE_TABLE + 6, (at::player_above_state_5 - rom::SURFACE_ABOVE_TABLE) & 0xFFFF);
  struct Case { std::string what; uint32_t level; uint32_t y; uint32_t state; int x; };
  // With the level at 64 pixels, a player at y 76 or more (12 below the line) counts as submerged:
  // it gets state 34 and drifts 3 pixels left to x 97. One fraction less leaves it above, with
  // state 5. Level 0x00008000 runs neither entry.
  const Case cases[] = {
      {"no surface", 0x00008000, 0x00500000, 3, 100},
      {"exactly 12 below the line: submerged", 0x00400000, 0x004C0000, 34, 97},
      {"a fraction less: above", 0x00400000, 0x004BFFFF, 5, 100},
  };
  for (const Case& c : cases) {
    ram_w32(ram::surface_level, c.level);
    SlotBuilder(0).state(3).x(100).y_fx(c.y);
    call_on(at::player_surface_dispatch, 0);
    EXPECT_EQ(slot_get(0, obj::state), c.state) << c.what;
    EXPECT_EQ(slot_x(0), c.x) << c.what;
  }
}

// The two setters the charged moves' neighbours provide: their state,
// animation and cleared animation words and timer, velocities untouched;
// state 9 also clears word +126 and asks for sound $001C.
TEST_F(ChargeTest, StateNineAndTwentyTwoSetters) {
  struct Case { uint32_t entry; uint32_t state, script; std::vector<uint16_t> sounds; uint32_t aux_mode; };
  const Case cases[] = {
      {at::player_set_state_9, 9, 0xFD98, {0x001C}, 0},
      {at::player_set_state_22, 22, 0xFDF6, {}, 0xBEEF},
  };
  for (const Case& c : cases) {
    SlotBuilder(0).state(77).vel(0x12345, -0x6789).anim_script(0x1234).field(obj::anim_timer, 5)
        .field(obj::anim_delay, 6).field(obj::timer, 9);
    // Seeded so the test can see whether the setter clears this word: state 9 writes 0 to it,
    // state 22 leaves 0xBEEF.
    ram_w16(slot::address(0) + obj::aux_mode, 0xBEEF);
    services().sounds.clear();
    call_on(c.entry, 0);
    EXPECT_EQ(slot_get(0, obj::state), c.state) << c.state;
    EXPECT_EQ(slot_get(0, obj::anim_script), c.script) << c.state;
    EXPECT_EQ(slot_get(0, obj::anim_timer), 0u) << c.state;
    EXPECT_EQ(slot_get(0, obj::anim_delay), 0u) << c.state;
    EXPECT_EQ(slot_get(0, obj::timer), 0u) << c.state;
    EXPECT_EQ(get(0, obj::x_vel), 0x12345) << c.state;
    EXPECT_EQ(get(0, obj::y_vel), -0x6789) << c.state;
    EXPECT_EQ(slot_get(0, obj::aux_mode), c.aux_mode) << c.state;
    EXPECT_EQ(services().sounds, c.sounds) << c.state;
  }
}

// Every handler the two surface tables can name, reached through the
// dispatch: the returns change nothing, the others set their state (two by
// the state setters they continue into) or drift the player left.
TEST_F(ChargeTest, EverySurfaceHandlerThroughItsTable) {
  struct Case {
    uint32_t handler;
    bool submerged;
    uint32_t state;
    int x;
    uint32_t setter;  // the setter it continues into, 0 for none
  };
  const Case cases[] = {
      {at::player_submerged_state_31, true, 3, 100, at::player_set_state_31},
      {at::player_submerged_return_a, true, 3, 100, 0},
      {at::player_submerged_return_b, true, 3, 100, 0},
      {at::player_submerged_return_c, true, 3, 100, 0},
      {at::player_submerged_state_34, true, 34, 97, 0},
      {at::player_submerged_drift, true, 3, 97, 0},
      {at::player_above_return_a, false, 3, 100, 0},
      {at::player_above_return_b, false, 3, 100, 0},
      {at::player_above_state_0, false, 3, 100, at::player_set_state_0},
      {at::player_above_state_5, false, 5, 100, 0},
      {at::player_above_return_c, false, 3, 100, 0},
  };
  // The level is 64 pixels, so y 96 is submerged and y 48 is above.
  ram_w32(ram::surface_level, 0x00400000);
  for (const Case& c : cases) {
    // Only state 3's entry of the table in use names the handler; the
    // other table's entry would set a state, so the wrong table shows.
    const uint32_t table = c.submerged ? rom::SURFACE_SUBMERGED_TABLE : rom::SURFACE_ABOVE_TABLE;
    const uint32_t other = c.submerged ? rom::SURFACE_ABOVE_TABLE : rom::SURFACE_SUBMERGED_TABLE;
    const uint32_t other_handler = c.submerged ? at::player_above_state_5 : at::player_submerged_state_34;
    // The table in use names the handler under test, and the other table names a state-setting
    // handler, so dispatching through the wrong table shows up as a changed state.
    image().word(table + 6, (c.handler - table) & 0xFFFF);
    image().word(other + 6, (other_handler - other) & 0xFFFF);
    SlotBuilder(0).state(3).x(100).y_fx(c.submerged ? 0x00600000 : 0x00300000);
    clear_calls();
    // Every handler, including those that continue into a setter, must return with the stack
    // pointer where the dispatch found it.
    const uint32_t sp = cpu().a[7];
    call_on(at::player_surface_dispatch, 0);
    EXPECT_EQ(slot_get(0, obj::state), c.state) << std::hex << c.handler;
    EXPECT_EQ(slot_x(0), c.x) << std::hex << c.handler;
    EXPECT_EQ(cpu().a[7], sp) << std::hex << c.handler;
    for (uint32_t setter : {at::player_set_state_31, at::player_set_state_0})
      EXPECT_EQ(calls_to(setter), setter == c.setter ? 1 : 0) << std::hex << c.handler << " " << setter;
    // Each stubbed call must see A1 still pointing at the player's slot.
    for (const StubCall& k : calls()) EXPECT_EQ(k.cpu.a[1] & 0xFFFFFF, slot::address(0)) << std::hex << k.address;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

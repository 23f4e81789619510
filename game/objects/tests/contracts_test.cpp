// Contracts of the spawning, explosion, sound, reflection, block and fan
// routines: the fields they write, the registers they leave, their branches.
#include <cmath>

#include "library_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Adds nothing to LibraryTest: each test sets registers and RAM through the fixture, runs one
// entry with call, and then checks slot fields, registers and flags.
class ContractTest : public LibraryTest {};

// D0's high word becomes the type and its low word the frame. D1's low word is the events word,
// and D1's high word is read bit by bit from bit 0: priority $FF, facing, flip_v, hidden, then x
// from D2's word, y from D3's word, x_vel from D4 and y_vel from D5. The eight bits left over land
// in the timer.
TEST_F(ContractTest, InitFromRegistersWritesTheSelectedFields) {
  // d1 is the packed selector, and the other members are what each field should hold. In $0AF00003
  // the high word $0AF0 has only bits 4-7 of its low byte set, so only position and velocity are
  // taken, and $0AF0 shifted right eight times leaves 10 for the timer.
  struct Case { uint32_t d1; uint32_t x, y, xv, yv; uint8_t pri, face, flip, hid; uint16_t ev_fl, timer; } cases[] = {
      {0x00000000, 0, 0, 0, 0, 0, 0, 0, 0, 0x0000, 0},
      {0x0AF00003, 0x5678, 0x0010, 0x11111111, 0x22222222, 0, 0, 0, 0, 0x0003, 10},
      {0xFFFF4201, 0x5678, 0x0010, 0x11111111, 0x22222222, 0xFF, 1, 1, 1, 0x4201, 255},
  };
  for (const Case& c : cases) {
    // A stale type and timer show that both are overwritten; in the first case the timer is
    // overwritten with 0.
    SlotBuilder(40).field(obj::timer, 0x7777).field(obj::type, 9);
    // A1 must come back as it went in: the routine borrows it for the slot and restores it from
    // the stack.
    cpu().a[1] = 0x00ABCDEF;
    cpu().a[2] = reg(40);
    // Type $49 is in the high word and frame $D1 in the low word.
    cpu().d[0] = 0x004900D1;
    cpu().d[1] = c.d1;
    // Only the low word $5678 is used, and it goes to the pixel word of x.
    cpu().d[2] = 0x12345678;
    cpu().d[3] = 0x00000010;
    cpu().d[4] = 0x11111111;
    cpu().d[5] = 0x22222222;
    call(at::obj_init_from_registers);
    EXPECT_EQ(slot_get(40, obj::type), 0x49u);
    EXPECT_EQ(slot_get(40, obj::frame), 0xD1u);
    EXPECT_EQ(slot_get(40, obj::x), c.x << 16) << "pixel word only, fraction 0";
    EXPECT_EQ(slot_get(40, obj::y), c.y << 16);
    EXPECT_EQ(slot_get(40, obj::x_vel), c.xv);
    EXPECT_EQ(slot_get(40, obj::y_vel), c.yv);
    EXPECT_EQ(slot_get(40, obj::priority), c.pri);
    EXPECT_EQ(slot_get(40, obj::facing), c.face);
    EXPECT_EQ(slot_get(40, obj::flip_v), c.flip);
    EXPECT_EQ(slot_get(40, obj::hidden), c.hid);
    EXPECT_EQ(ram16(slot::address(40) + obj::events), c.ev_fl);
    EXPECT_EQ(slot_get(40, obj::timer), c.timer);
    EXPECT_EQ(a(1), 0x00ABCDEFu);
    // The swap leaves D0's halves exchanged.
    EXPECT_EQ(d(0), 0x00D10049u);
    // D1 ends as its entry low word over the timer left by the shifts: for $FFFF4201 that is $4201
    // over 255, so $420100FF.
    EXPECT_EQ(d(1), (c.d1 << 16) | c.timer);
    // The last store is a move, which clears carry, so a caller testing carry sees no failure.
    EXPECT_FALSE(carry());
  }
}

// The free-slot search takes its count from D0's low word. A frame word of 0 looks at slot 63
// alone and misses the free slot 62.
TEST_F(ContractTest, SpawnFromRegistersCountsWithTheFrameWordAndStopsAtTheTable) {
  occupy(0, 63, {62});
  cpu().d[0] = 0x00490000;  // frame 0: slot 63 only
  cpu().d[1] = 0;
  call(at::obj_spawn_from_registers);
  // Carry set is the failure result, and it is returned before any field is written.
  EXPECT_TRUE(carry());
  EXPECT_EQ(ram16(slot::address(62)), 0u) << "nothing written";
  // D0-D7 are saved around the search and reloaded, so they come back unchanged even on failure.
  EXPECT_EQ(d(0), 0x00490000u) << "registers as on entry";

  occupy(0, 63);
  RamSnapshot before = ram_snapshot();
  // $FFFF would count below slot 0. The search must stop at the table's start and still fail,
  // writing nowhere but the stack.
  cpu().d[0] = 0x0049FFFF;  // a frame word that counts past slot 0
  call(at::obj_spawn_from_registers);
  EXPECT_TRUE(carry());
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty()) << "no write through a failed search";
}

// obj_delete points A2 at A1's slot and clears downward from the slot's byte 80. It uses three
// movem stores of 8, 8 and 4 zeroed longs, 80 bytes in all, and A2 ends back at the slot's start.
TEST_F(ContractTest, DeleteClearsEightyBytesAndZeroesTheDataRegisters) {
  // Filling 128 bytes with $A5 lets the test see where the clear stops.
  for (uint32_t i = 0; i < 128; ++i) ram_w8(slot::address(7) + i, 0xA5);
  cpu().a[1] = reg(7);
  for (int i = 0; i < 8; ++i) cpu().d[i] = 0x1111u * static_cast<uint32_t>(i + 1);
  call(at::obj_delete);
  for (uint32_t i = 0; i < 80; ++i) EXPECT_EQ(ram8(slot::address(7) + i), 0u) << i;
  for (uint32_t i = 80; i < 128; ++i) EXPECT_EQ(ram8(slot::address(7) + i), 0xA5u) << i;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d(i), 0u);
  EXPECT_EQ(a(2), reg(7));
  // The moveq #0 loads set Z and the movem stores leave flags alone, so Z is still set on return.
  EXPECT_TRUE(zero());
}

// The actor turns into type 89 in place. Position, frame and facing stay, velocity is zeroed and
// hp becomes $7FFF. Sound $0403 and an award of the old type $33 are requested.
TEST_F(ContractTest, ExplosionInPlaceKeepsFrameAndFacingAndAwardsTheActorsType) {
  SlotBuilder(9).type(0x33).pos(120, 80).frame(0x44).facing(1).flags(0x53).hp(-2).vel(0x10000, 0x20000);
  cpu().a[1] = cpu().a[2] = reg(9);
  cpu().d[0] = 1;
  cpu().d[1] = 0;
  call(at::obj_become_explosion);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0403}));
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{0x33}));
  EXPECT_EQ(slot_get(9, obj::type), 89u);
  EXPECT_EQ(slot_x(9), 120);
  EXPECT_EQ(slot_get(9, obj::frame), 0x44u);
  EXPECT_EQ(slot_get(9, obj::facing), 1u);
  // Flags $53 keep only the $03 part.
  EXPECT_EQ(slot_get(9, obj::flags), 0x03u);
  EXPECT_EQ(slot_get(9, obj::hp), 0x7FFFu);
  EXPECT_EQ(slot_get(9, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(9, obj::anim_script), rom::EXPLOSION_ANIMATION);
  EXPECT_EQ(slot_get(9, obj::box_h), 40u);
  // The explosion's word at offset 92 takes D0's low word, 1 here.
  EXPECT_EQ(ram16(slot_field(9, explosion::param_a)), 1u) << "+92 = D0.w";
}

// Each case sets the frame counter, random word, damage and latch, calls one entry and compares
// the requested sounds. Every 16 frames plays on 32 and not 33, and every 4 frames plays on 8 and
// not 6. The hit sound plays only on non-zero damage, and the once form only while the latch is
// clear.
TEST_F(ContractTest, SoundsOnTheirConditions) {
  struct Case { uint32_t entry; uint16_t frame, random; int16_t damage; uint8_t latch; std::vector<uint16_t> sounds; } cases[] = {
      {at::obj_sound_every_16_frames, 32, 0, 0, 0, {0x028E}},
      {at::obj_sound_every_16_frames, 33, 0, 0, 0, {}},
      {at::obj_sound_every_4_frames, 8, 0, 0, 0, {0x0470}},
      {at::obj_sound_every_4_frames, 6, 0, 0, 0, {}},
      {at::obj_random_sound, 0, 0x0008, 0, 0, {0x0470}},
      {at::obj_random_sound_copy, 0, 0x0009, 0, 0, {}},
      {at::obj_hit_sound, 0, 0, -1, 0, {0x0217}},
      {at::obj_hit_sound, 0, 0, 0, 0, {}},
      {at::obj_hit_sound_once, 0, 0, -1, 0, {0x0217}},
      {at::obj_hit_sound_once, 0, 0, -1, 1, {}},
  };
  for (const Case& c : cases) {
    // The services log collects across calls, so it is emptied for each case.
    services().sounds.clear();
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::random_value, c.random);
    SlotBuilder(9).field(obj::damage, static_cast<uint16_t>(c.damage)).field(obj::flash_timer, 0);
    ram_w8(slot_field(9, obj::hit_sound_latch), c.latch);
    cpu().a[0] = cpu().a[1] = reg(9);
    call(c.entry);
    EXPECT_EQ(services().sounds, c.sounds) << std::hex << c.entry;
  }
  // After the loop, damage 0 with the latch set checks that the latch is reset.
  SlotBuilder(9).field(obj::damage, 0);
  ram_w8(slot_field(9, obj::hit_sound_latch), 1);
  call(at::obj_hit_sound_once);
  EXPECT_EQ(ram8(slot_field(9, obj::hit_sound_latch)), 0u) << "the latch clears once no damage is pending";
  ram_w16(ram::frame_counter, 6);
  // Frame 6 gives palette_override $82.
  call(at::obj_set_flash_phase);
  EXPECT_EQ(slot_get(9, obj::palette_override), 0x82u);
}

// Sources are reflected about mirror_line_y: slot 31 into 23, slot 24 into 16, and the type-9
// object in slot 32 into 34. A reflection gets type 1, the source's x and frame, y = 2 × line - y,
// and flip_v inverted. Example: y 60 about 100 gives 140, and flip_v 1 gives $FE.
TEST_F(ContractTest, MirrorSlotsReflectAboutTheLine) {
  ram_w16(ram::mirror_line_y, 100);
  for (int n = 16; n <= 31; ++n) SlotBuilder(n).type(5);
  SlotBuilder(31).type(7).pos(50, 60).frame(3).field(obj::flip_v, 1);
  // Slot 24 is a free source, so its reflection, slot 16, must lose only its type.
  SlotBuilder(24).type(0);
  // keep leaves slot 16's other bytes, so the test sees frame $99 survive.
  SlotBuilder(16, SlotBuilder::keep).frame(0x99);
  // Any type other than 9 in slot 32 clears slot 34's type.
  SlotBuilder(32).type(8);
  SlotBuilder(34).type(1);
  call(at::obj_mirror_slots);
  EXPECT_EQ(slot_get(23, obj::type), 1u);
  EXPECT_EQ(slot_y(23), 140);
  EXPECT_EQ(slot_x(23), 50);
  EXPECT_EQ(slot_get(23, obj::flip_v), 0xFEu);
  EXPECT_EQ(slot_get(16, obj::type), 0u) << "a free source clears only its reflection's type";
  EXPECT_EQ(slot_get(16, obj::frame), 0x99u);
  EXPECT_EQ(slot_get(34, obj::type), 0u) << "slot 32 of a type other than 9";
  // The player's attack object (type 9 in slot 32) gets its reflection in 34.
  SlotBuilder(32).type(9).pos(70, 90).frame(4);
  SlotBuilder(34).type(0).frame(0x55);
  call(at::obj_mirror_slots);
  EXPECT_EQ(slot_get(34, obj::type), 1u);
  EXPECT_EQ(slot_x(34), 70);
  EXPECT_EQ(slot_y(34), 110);
  EXPECT_EQ(slot_get(34, obj::frame), 4u);
}

// A3 points at 64 blocks of 32 bytes. Every word of the blocks from D0 up to, but not including,
// D1 gets bit 15 set. With D0 = 1 and D1 = 63, the last word of block 0 (offset 30) and the first
// of block 63 stay $0123, and every word in between becomes $8123.
TEST_F(ContractTest, TilePriorityMarksOnlyTheGivenBlocksAndNothingForAnEmptyRange) {
  for (uint32_t i = 0; i < 64 * 32; i += 2) ram_w16(0xFF8000 + i, 0x0123);
  cpu().a[3] = 0xFFFF8000;
  cpu().d[0] = 1;
  cpu().d[1] = 63;
  call(at::obj_set_tile_priority);
  EXPECT_EQ(ram16(0xFF8000 + 30), 0x0123u);
  EXPECT_EQ(ram16(0xFF8000 + 32), 0x8123u);
  EXPECT_EQ(ram16(0xFF8000 + 62 * 32 + 30), 0x8123u);
  EXPECT_EQ(ram16(0xFF8000 + 63 * 32), 0x0123u);
  // D0 ends with $8000 in both halves.
  EXPECT_EQ(d(0), 0x80008000u);
  RamSnapshot before = ram_snapshot();
  cpu().a[3] = 0xFFFF8000;
  // D0 = D1 is an empty range, so nothing is written.
  cpu().d[0] = 5;
  cpu().d[1] = 5;
  call(at::obj_set_tile_priority);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
}

// One slot's 128 bytes from A2 to A3, long by long: the byte after each
// block is neither copied nor touched, both pointers end past their block and
// D0 is the loop counter run out.
TEST_F(ContractTest, Copy32LongsCopiesOneSlotAndLeavesThePointersPastIt) {
  const uint32_t src = slot::address(10), dst = slot::address(14);
  for (uint32_t i = 0; i < 132; ++i) {
    ram_w8(src + i, 7 * i + 1);
    ram_w8(dst + i, 0xEE);
  }
  // A marker just before the destination catches any write below it.
  ram_w8(dst - 1, 0xEE);
  RamSnapshot before = ram_snapshot();
  cpu().a[2] = reg(10);
  cpu().a[3] = reg(14);
  cpu().d[0] = 0x12345678;
  cpu().d[1] = 0x11111111;
  call(at::obj_copy_32_longs);
  for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(ram8(dst + i), (7 * i + 1) & 0xFF) << i;
  EXPECT_EQ(ram32(dst + 128), 0xEEEEEEEEu) << "A2 + 128 is not copied";
  EXPECT_TRUE(ram_changes_outside(before, {{dst, dst + 127}, STACK_BYTES}).empty());
  EXPECT_EQ(cpu().a[2], reg(10) + 128);
  EXPECT_EQ(cpu().a[3], reg(14) + 128);
  // The high word ends zero as well, not the entry $1234.
  EXPECT_EQ(d(0), 0x0000FFFFu);
  // The copy leaves D1 untouched.
  EXPECT_EQ(d(1), 0x11111111u);
}

// Each fan needs all its slots at once. With one too few free it writes no shot, and with enough
// it writes type 19 into each. A6 and the stack pointer must come back as they were.
TEST_F(ContractTest, FansFireOnlyWhenEverySlotIsFree) {
  image().words(rom::SPREAD_SHOT_SPEED_TABLE, {0x0060});
  SlotBuilder(slot::PLAYER).pos(200, 100);
  SlotBuilder(5).type(40).pos(100, 100);
  struct Case { uint32_t entry; std::initializer_list<int> free; int fired; } cases[] = {
      {at::obj_fire_spread3, {40, 50}, 0},
      {at::obj_fire_spread3, {40, 50, 60}, 3},
      {at::obj_fire_spread5, {40, 41, 50, 60}, 0},
      {at::obj_fire_spread5, {34, 40, 41, 50, 60}, 5},
  };
  for (const Case& c : cases) {
    // Slots 34-63 are occupied except those in the case's free list.
    occupy(34, 63, c.free);
    cpu().a[1] = reg(5);
    cpu().a[6] = 0x00A6A6A6;
    call(at::obj_fire_spread3 == c.entry ? at::obj_fire_spread3 : at::obj_fire_spread5);
    int fired = 0;
    // Only the listed slots can take a new shot, so counting type 19 there counts the shots fired.
    for (int n : c.free) fired += slot_get(n, obj::type) == 19 ? 1 : 0;
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(a(6), 0x00A6A6A6u);
    EXPECT_EQ(a(7), 0xFFFFFE00u);
  }
}

// The fans open around +x while the actor is left of the player and around
// -x otherwise (equal x included), the first direction in the lowest slot:
// the three-shot fan at the speed of the table's first word, the five-shot
// fan at $90. Each shot's fields are written over what the slot held; its
// frame and mirror bytes are left.
TEST_F(ContractTest, FansOpenTowardThePlayersSide) {
  image().words(rom::SPREAD_SHOT_SPEED_TABLE, {0x0060, 0x0033});
  SlotBuilder(slot::PLAYER).pos(200, 100);
  struct Case { uint32_t entry; int actor_x; int speed; std::vector<int> directions; } cases[] = {
      {at::obj_fire_spread3, 199, 0x60, {56, 0, 8}},
      {at::obj_fire_spread3, 200, 0x60, {24, 32, 40}},
      {at::obj_fire_spread3, 300, 0x60, {24, 32, 40}},
      {at::obj_fire_spread5, 199, 0x90, {56, 60, 0, 4, 8}},
      {at::obj_fire_spread5, 200, 0x90, {24, 28, 32, 36, 40}},
  };
  const int slots[] = {40, 41, 50, 60, 61};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.entry << std::dec << " actor at " << c.actor_x);
    occupy(34, 63, {40, 41, 50, 60, 61});
    for (int n : slots) {
      // Bytes 2-127 are filled with $EE, so any field the shot leaves stays visibly $EE. Bytes 0-1
      // keep the occupied type.
      for (uint32_t i = 2; i < 128; ++i) ram_w8(slot::address(n) + i, 0xEE);
    }
    // A y with a fraction checks that the whole 16.16 long is copied.
    SlotBuilder(5).type(40).x_fx(static_cast<uint32_t>(c.actor_x) << 16).y_fx(0x00644321);
    cpu().a[1] = reg(5);
    call(c.entry);
    for (size_t i = 0; i < c.directions.size(); ++i) {
      SCOPED_TRACE(i);
      const uint32_t shot = slot::address(slots[i]);
      // Directions count 64 to a turn, so 16 is a quarter turn and 32 points along -x.
      const double angle = c.directions[i] * 3.14159265358979 / 32;
      // The stand-in's sine table: 255 at a quarter turn.
      const int32_t cosine = static_cast<int32_t>(std::lround(255 * std::cos(angle)));
      const int32_t sine = static_cast<int32_t>(std::lround(255 * std::sin(angle)));
      EXPECT_EQ(ram16(shot), 19u);
      EXPECT_EQ(ram32(shot + obj::state), 0u) << "state and substate";
      EXPECT_EQ(ram32(shot + obj::x), static_cast<uint32_t>(c.actor_x) << 16);
      EXPECT_EQ(ram32(shot + obj::y), 0x00644321u);
      // Each velocity is speed times the 255-scaled cosine or sine, times 8. Direction 0 at $60
      // gives 255 × 96 × 8 = 195840, which is $0002FD00, just under 3 pixels per frame.
      EXPECT_EQ(slot_get_signed(slots[i], obj::x_vel), cosine * c.speed * 8);
      EXPECT_EQ(slot_get_signed(slots[i], obj::y_vel), sine * c.speed * 8);
      EXPECT_EQ(ram32(shot + obj::anim_script), rom::SHOT_ANIMATION);
      EXPECT_EQ(ram8(shot + obj::hidden), 0u);
      EXPECT_EQ(ram8(shot + obj::priority), 0xFFu);
      EXPECT_EQ(ram16(shot + obj::timer), 0u);
      EXPECT_EQ(ram32(shot + obj::damage), 0u) << "damage and hp";
      EXPECT_EQ(ram16(shot + obj::events), 0x0013u) << "events 0; flags move, cull, hurt";
      // Width and height are both 4.
      EXPECT_EQ(ram32(shot + obj::box_w), 0x00040004u);
      EXPECT_EQ(ram16(shot + obj::facing), 0xEEEEu) << "mirror bytes left";
      EXPECT_EQ(ram16(shot + obj::frame), 0xEEEEu);
    }
  }
}

// The aimed shot: nothing without a free effect slot. A launch with D2 = 0
// makes the shot attackable (flags bit 6) and flies it in the given direction.
TEST_F(ContractTest, AimedShotNeedsAnEffectSlotAndLaunchesMarkAttackableShots) {
  // With the effect slots 48-63 all taken, the aimed shot writes nothing.
  occupy(48, 63);
  SlotBuilder(slot::PLAYER).pos(200, 100);
  SlotBuilder(5).type(40).pos(100, 100);
  RamSnapshot before = ram_snapshot();
  cpu().a[1] = reg(5);
  call(at::obj_fire_at_player);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());

  // Slot 50 is freed for the launches. Its frame 7 shows that the launch does not clear the slot.
  SlotBuilder(50).type(0).frame(7);
  // d2's low byte picks attackable and d4 is the direction. The signs are what the velocity must
  // have: 32 flies along -x and 16 along +y.
  struct Case { uint8_t d2; uint16_t d4; uint32_t flags; int x_sign, y_sign; } cases[] = {
      {0, 32, 0x53, -1, 0},   // attackable, flying -x
      {1, 16, 0x13, 0, 1},    // not attackable, flying +y
      {0, 0x0050, 0x53, 0, 1},  // the direction is taken AND $3F: 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.d2) << " " << c.d4);
    cpu().a[2] = reg(50);
    cpu().d[0] = 0x00641234;
    cpu().d[1] = 0x00325678;
    // Only D2's low byte matters; the high bytes are noise.
    cpu().d[2] = 0xABCDEF00 | c.d2;
    cpu().d[4] = c.d4;
    cpu().d[5] = 0x80;
    call(at::obj_launch_shot);
    EXPECT_EQ(slot_get(50, obj::type), 19u);
    EXPECT_EQ(slot_get(50, obj::flags), c.flags);
    EXPECT_EQ(slot_get(50, obj::x), 0x00641234u);
    EXPECT_EQ(slot_get(50, obj::y), 0x00325678u);
    EXPECT_EQ(slot_get(50, obj::frame), 7u) << "left as the slot held it";
    int32_t vx = slot_get_signed(50, obj::x_vel), vy = slot_get_signed(50, obj::y_vel);
    EXPECT_EQ((vx > 0) - (vx < 0), c.x_sign);
    EXPECT_EQ((vy > 0) - (vy < 0), c.y_sign);
    EXPECT_EQ(d(0), 0x00641234u) << "not aiming: D0 and D1 keep their halves";
  }
  // A shot whose state word is not 0 is left as it is: no turn, no count.
  SlotBuilder(50).type(19).state(1).timer(7).facing(1);
  cpu().a[1] = reg(50);
  call(at::obj_shot_update);
  EXPECT_EQ(slot_get(50, obj::timer), 7u);
  EXPECT_EQ(slot_get(50, obj::facing), 1u);
}

// Slot 1 takes the player's pixel x, reflected y, frame, priority, palette_override, facing and
// hidden, with flip_v inverted. Its state word is incremented and its events and flags are
// cleared. Slot 33 is cleared and given type $124.
TEST_F(ContractTest, PartnerRoutineRemakesSlot33AndReflectsThePlayer) {
  ram_w16(ram::mirror_line_y, 100);
  SlotBuilder(slot::PLAYER).type(1).x_fx(0x00501234).y_fx(0x003C5678).frame(0x21)
      .field(obj::priority, 0x80).field(obj::palette_override, 0x81).field(obj::facing, 1)
      .field(obj::flip_v, 1).field(obj::hidden, 2);
  // State $FFFF plus one wraps to 0.
  SlotBuilder(1).type(1).state(0xFFFF).field(obj::events, 0x13).field(obj::flags, 0x43);
  // Stale contents in slot 33 show it is cleared before its type is written.
  SlotBuilder(33).type(7).pos(9, 9).frame(3);
  cpu().a[1] = reg(1);
  call(at::obj_partner_routine);
  EXPECT_EQ(ram16(slot_field(1, obj::events)), 0u) << "events and flags cleared";
  EXPECT_EQ(slot_get(1, obj::state), 0u) << "the state word wraps";
  EXPECT_EQ(slot_get(33, obj::type), 0x124u);
  EXPECT_EQ(slot_get(33, obj::x), 0u) << "slot 33 cleared first";
  EXPECT_EQ(slot_get(33, obj::frame), 0u);
  // Only the pixel word of x is compared.
  EXPECT_EQ(ram16(slot_field(1, obj::x)), 0x0050u);
  EXPECT_EQ(slot_y(1), 140);
  EXPECT_EQ(slot_get(1, obj::frame), 0x21u);
  EXPECT_EQ(slot_get(1, obj::priority), 0x80u);
  EXPECT_EQ(slot_get(1, obj::palette_override), 0x81u);
  EXPECT_EQ(slot_get(1, obj::facing), 1u);
  EXPECT_EQ(slot_get(1, obj::hidden), 2u);
  EXPECT_EQ(slot_get(1, obj::flip_v), 0xFEu);
  // The routine leaves A2 at slot 0 and A3 at slot 1.
  EXPECT_EQ(a(2) & 0xFFFFFF, slot::address(0));
  EXPECT_EQ(a(3), reg(1));
}

// The flagged entry runs obj_spawn_type99 first and then writes mark 1, so the clear inside the
// spawner cannot erase the mark. The last slot is taken even though it holds type 7.
TEST_F(ContractTest, FlaggedType99TakesTheLastSlotWhateverItHolds) {
  SlotBuilder(slot::LAST).type(7).pos(30, 40).field(type99::mark, 5);
  // D0's low word AND 3 is the parameter: $1236 & 3 = 2. D0's high word $ABCD stays, so the clear
  // call must not disturb D0.
  cpu().d[0] = 0xABCD1236;
  call(at::obj_spawn_type99_flagged);
  EXPECT_EQ(slot_get(slot::LAST, obj::type), 99u);
  EXPECT_EQ(slot_get(slot::LAST, type99::parameter), 2u);
  EXPECT_EQ(slot_get(slot::LAST, type99::mark), 1u);
  EXPECT_EQ(slot_get(slot::LAST, obj::x), 0u) << "cleared before it is written";
  EXPECT_EQ(a(2) & 0xFFFFFF, slot::address(slot::LAST));
  EXPECT_EQ(d(0), 0xABCD0002u);
}

// Each entry moves one velocity $4000 toward zero and sets it to zero when its size is $4000 or
// less. $14000 becomes $10000, $3000 and -$4000 become 0, and the most negative long $80000000
// rises to $80004000. The result is also left in D0, with N and Z set from it and V and C cleared.
TEST_F(ContractTest, VelocityDecayFromEveryEntry) {
  struct Case {
    uint32_t before, after;
  } cases[] = {{0x00003000, 0}, {0xFFFFC000, 0}, {0x00014000, 0x00010000}, {0x00004000, 0},
               {0, 0},          {0xFFFEC000, 0xFFFF0000}, {0x80000000, 0x80004000}};
  for (uint32_t entry : {at::obj_decay_x_vel_b, at::obj_decay_x_vel, at::obj_decay_y_vel}) {
    bool y = entry == at::obj_decay_y_vel;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << std::hex << entry << " " << c.before);
      if (y) SlotBuilder(9).vel(0x1234, static_cast<int32_t>(c.before));
      else SlotBuilder(9).vel(static_cast<int32_t>(c.before), 0x1234);
      // V and C start set, so the test shows the routine clears them.
      cpu().sr = 0x2700 | SR_V | SR_C;
      call_on(entry, 9);
      EXPECT_EQ(slot_get(9, y ? obj::y_vel : obj::x_vel), c.after);
      // The other axis must keep its $1234.
      EXPECT_EQ(slot_get(9, y ? obj::x_vel : obj::y_vel), 0x1234u);
      EXPECT_EQ(d(0), c.after);
      EXPECT_EQ(cpu().sr & (SR_N | SR_Z | SR_V | SR_C), (c.after == 0 ? SR_Z : 0) | (c.after >> 31 ? SR_N : 0));
    }
  }
}

// A random point on screen: x from the low 9 bits folded below 320, y from
// the low byte folded below 192, plus 32; both on the camera's long.
TEST_F(ContractTest, RandomScreenPointsFoldIntoTheView) {
  // The camera longs carry fractions: the offset is added to the pixel word, and the fraction
  // $8000 or $4000 passes through.
  ram_w32(ram::camera_x, 0x01008000);
  ram_w32(ram::camera_y, 0x00404000);
  struct Case { uint16_t random; uint32_t x, y; } cases[] = {
      {0x0150, 0x01108000, 0x00B04000},  // x 336 - 320 = 16; y $50 = 80, + 32
      {0x013F, 0x023F8000, 0x009F4000},  // x 319 kept; y $3F = 63, + 32
      {0x00C0, 0x01C08000, 0x00604000},  // y 192 folds to 0, + 32
      {0x01FF, 0x01BF8000, 0x009F4000},  // x 511 - 320 = 191; y 255 - 192 = 63, + 32
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.random);
    ram_w16(ram::random_value, c.random);
    call(at::obj_random_screen_x);
    EXPECT_EQ(d(0), c.x);
    call(at::obj_random_screen_y);
    EXPECT_EQ(d(1), c.y);
  }
}

// Offsets from the random word: x from its low bits AND D6, y from its high
// byte (sign-extended) AND D7, each less half its mask (arithmetic shift, low
// word only), as whole pixels; near an actor, added to its 16.16 position.
TEST_F(ContractTest, RandomOffsetsTakeTheMaskLessHalfOfIt) {
  SlotBuilder(9).x_fx(0x0064C000).y_fx(0x00328000);
  struct Case {
    uint32_t entry;
    uint16_t random;
    uint32_t d6, d7;
    uint32_t d0, d1, d6_after, d7_after;
    // The expected low five status bits: X, N, Z, V and C.
    uint16_t ccr;
  } cases[] = {
      // $80 sign-extended AND $3F is 0: -31, and D7 halved to $1F.
      {at::obj_random_offset_y, 0x8000, 0xAAAA003F, 0x5555003F, 0x0F0F0F0F, 0xFFE10000, 0xAAAA003F, 0x5555001F, SR_X | SR_Z},
      // The high byte sign-extended: $FF80 AND $1FF = $180, less $FF.
      {at::obj_random_offset_y, 0x8000, 0xAAAA003F, 0x555501FF, 0x0F0F0F0F, 0x00810000, 0xAAAA003F, 0x555500FF, SR_Z},
      {at::obj_random_offset, 0xABCD, 0xAAAA0000, 0x55550000, 0, 0, 0xAAAA0000, 0x55550000, SR_Z},
      {at::obj_random_offset, 0xA05A, 0xAAAA00FF, 0x5555007F, 0xFFDB0000, 0xFFE10000, 0xAAAA007F, 0x5555003F, SR_X | SR_Z},
      // The top of the x range for mask $FF: $FF less $7F is +128.
      {at::obj_random_offset, 0xA0FF, 0xAAAA00FF, 0x5555007F, 0x00800000, 0xFFE10000, 0xAAAA007F, 0x5555003F, SR_X | SR_Z},
      // A mask of -1 stays -1 when halved (arithmetic shift): value + 1.
      {at::obj_random_offset, 0x1234, 0xAAAAFFFF, 0x5555FFFF, 0x12350000, 0x00130000, 0xAAAAFFFF, 0x5555FFFF, SR_X | SR_Z},
      // The actor's fractions carry: 100.75 - 37 and 50.5 - 31.
      {at::obj_random_point_near_actor, 0xA05A, 0xAAAA00FF, 0x5555007F, 0x003FC000, 0x00138000, 0xAAAA007F, 0x5555003F, SR_X | SR_C},
      {at::obj_random_point_near_actor, 0x0000, 0xAAAA0000, 0x55550000, 0x0064C000, 0x00328000, 0xAAAA0000, 0x55550000, 0},
  };
  // For $A05A with masks $FF and $7F: x = $5A = 90, less 127, is -37 ($FFDB0000); y = $FFA0 AND
  // $7F = 32, less 63, is -31 ($FFE10000). D6 and D7 are left holding the halved masks $7F and
  // $3F.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.entry << " " << c.random << " " << c.d6 << " " << c.d7);
    ram_w16(ram::random_value, c.random);
    cpu().d[0] = 0x0F0F0F0F;
    cpu().d[1] = 0xF0F0F0F0;
    cpu().d[2] = 0x22222222;
    cpu().d[6] = c.d6;
    cpu().d[7] = c.d7;
    cpu().a[1] = reg(9);
    // X, N, V and C start set, so each case shows which flags the entry leaves.
    cpu().sr = 0x2700 | SR_X | SR_N | SR_V | SR_C;
    call(c.entry);
    EXPECT_EQ(d(0), c.d0);
    EXPECT_EQ(d(1), c.d1);
    EXPECT_EQ(d(6), c.d6_after);
    EXPECT_EQ(d(7), c.d7_after);
    EXPECT_EQ(d(2), 0x22222222u);
    EXPECT_EQ(cpu().a[1], reg(9));
    EXPECT_EQ(cpu().sr & 0x1F, c.ccr);
    EXPECT_EQ(ram16(ram::random_value), c.random) << "the random word is not advanced";
  }
}

// The kind in D2's low word picks a word of TILE_RESPONSE_TABLE. With the word set for kind 3, D5
// is snapped up to the next multiple of 32 pixels and D7 is cleared: both 64 and 87 and a fraction
// become 96 ($0060). With the word set for kind 4, D5 and D7 stay as they were.
TEST_F(ContractTest, TileResponseSnapsTheProbeDownToTheNextBlock) {
  image().word(rom::TILE_RESPONSE_TABLE + 2 * 3, 0x42).word(rom::TILE_RESPONSE_TABLE + 2 * 4, 0x50);
  install();
  struct Case {
    uint32_t entry, kind, d5, d5_after, d7_after;
  } cases[] = {
      {at::obj_probe_tile_response, 3, 0x00400000, 0x00600000, 0},  // on a boundary: a full block
      {at::obj_probe_tile_response, 3, 0x00571234, 0x00600000, 0},
      {at::obj_probe_tile_response, 4, 0x00571234, 0x00571234, 0x77777777},
      {at::obj_tile_response_snap_down, 0, 0xFFF51234, 0x00000000, 0},
      {at::obj_tile_response_snap_down, 0, 0x7FF00000, 0x80000000, 0},
  };
  // Called directly, the snap works on the whole long: -11 pixels rounds up to 0, and $7FF0 wraps
  // to $8000 in the sign bit.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.entry << " " << c.d5);
    cpu().d[2] = 0x00010000 | c.kind;
    cpu().d[5] = c.d5;
    cpu().d[7] = 0x77777777;
    call(c.entry);
    EXPECT_EQ(d(5), c.d5_after);
    EXPECT_EQ(d(7), c.d7_after);
  }
}

// Both entries are a bare return. Registers, status word and RAM apart from the stack must be
// exactly as before.
TEST_F(ContractTest, LoneReturnsChangeNothing) {
  // obj_return_stub_a is added to the installed routines for this test.
  routines({{at::obj_return_stub_a, obj_return_stub_a}});
  install();
  for (uint32_t entry : {at::obj_return_stub_a, at::obj_fire_return}) {
    SCOPED_TRACE(entry);
    for (int i = 0; i < 8; ++i) {
      cpu().d[i] = 0x11111111u * static_cast<uint32_t>(i);
      // A7 is left as the fixture set it, so call can use the stack.
      if (i < 7) cpu().a[i] = 0x00FF0000u + static_cast<uint32_t>(i);
    }
    cpu().sr = 0x2700 | SR_X | SR_C;
    CpuBlock regs = cpu();
    RamSnapshot before = ram_snapshot();
    call(entry);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d(i), regs.d[i]);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a(i), regs.a[i]);
    EXPECT_EQ(cpu().sr, regs.sr);
    EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
  }
}

// The stage-clear tally's two emitters hand obj_spawn_debris its registers.
class EmitterTest : public GameTest {
 protected:
  // Only the two emitters run for real. obj_spawn_debris is a stub that records the registers it
  // is entered with.
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::obj_emit_type365, obj_emit_type365}, {at::obj_emit_type366, obj_emit_type366}});
    stub(at::obj_spawn_debris);
    install();
  }
};

// Each emitter sets only the low words of D0, D2, D3, D6 and D7, so the high halves $AAAA, $CCCC,
// $DDDD, $8888 and $9999 survive. It sets whole longs in D4, D5 and A3 and leaves A1. It then
// jumps to obj_spawn_debris, so the stub is entered with the caller's return address $000106 and
// A7 at $FFFFFDFC.
TEST_F(EmitterTest, EachSetsTheDebrisRegistersAndJumps) {
  struct Case {
    uint32_t entry;
    uint32_t d0, d2, d3, d4, d5, d6, d7, a3;
  } cases[] = {
      {at::obj_emit_type365, 0xAAAA0001, 0xCCCCFFF8, 0xDDDD0010, 0xFFFE0000, 0x00008000, 0x8888000F, 0x99990003,
       0x0000016D},
      {at::obj_emit_type366, 0xAAAA0003, 0xCCCC0000, 0xDDDDFFF4, 0xFFFF0000, 0, 0x8888001F, 0x99990003, 0x0000016E},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    clear_calls();
    cpu().d[0] = 0xAAAA5555;
    cpu().d[2] = 0xCCCC5555;
    cpu().d[3] = 0xDDDD5555;
    cpu().d[4] = cpu().d[5] = 0x55555555;
    cpu().d[6] = 0x88885555;
    cpu().d[7] = 0x99995555;
    cpu().a[1] = 0xFFFFC000;
    cpu().a[3] = 0xFFFFFFFF;
    call(c.entry);
    // The debris routine is entered exactly once.
    ASSERT_EQ(calls().size(), 1u);
    const StubCall& debris = calls().front();
    EXPECT_EQ(debris.cpu.d[0], c.d0);
    EXPECT_EQ(debris.cpu.d[2], c.d2);
    EXPECT_EQ(debris.cpu.d[3], c.d3);
    EXPECT_EQ(debris.cpu.d[4], c.d4);
    EXPECT_EQ(debris.cpu.d[5], c.d5);
    EXPECT_EQ(debris.cpu.d[6], c.d6);
    EXPECT_EQ(debris.cpu.d[7], c.d7);
    EXPECT_EQ(debris.cpu.a[3], c.a3);
    EXPECT_EQ(debris.cpu.a[1], 0xFFFFC000u);
    EXPECT_EQ(debris.return_pc, 0x000106u) << "a jump: the debris routine returns to the emitter's caller";
    EXPECT_EQ(debris.a7, 0xFFFFFDFCu);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

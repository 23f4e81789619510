// Contracts of the spawning, explosion, sound, reflection, block and fan
// routines: the fields they write, the registers they leave, their branches.
#include "library_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class ContractTest : public LibraryTest {};

TEST_F(ContractTest, InitFromRegistersWritesTheSelectedFields) {
  struct Case { uint32_t d1; uint32_t x, y, xv, yv; uint8_t pri, face, flip, hid; uint16_t ev_fl, timer; } cases[] = {
      {0x00000000, 0, 0, 0, 0, 0, 0, 0, 0, 0x0000, 0},
      {0x0AF00003, 0x5678, 0x0010, 0x11111111, 0x22222222, 0, 0, 0, 0, 0x0003, 10},
      {0xFFFF4201, 0x5678, 0x0010, 0x11111111, 0x22222222, 0xFF, 1, 1, 1, 0x4201, 255},
  };
  for (const Case& c : cases) {
    SlotBuilder(40).field(obj::timer, 0x7777).field(obj::type, 9);
    cpu().a[1] = 0x00ABCDEF;
    cpu().a[2] = reg(40);
    cpu().d[0] = 0x004900D1;
    cpu().d[1] = c.d1;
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
    EXPECT_EQ(d(0), 0x00D10049u);
    EXPECT_EQ(d(1), (c.d1 << 16) | c.timer);
    EXPECT_FALSE(carry());
  }
}

TEST_F(ContractTest, SpawnFromRegistersCountsWithTheFrameWordAndStopsAtTheTable) {
  occupy(0, 63, {62});
  cpu().d[0] = 0x00490000;  // frame 0: slot 63 only
  cpu().d[1] = 0;
  call(at::obj_spawn_from_registers);
  EXPECT_TRUE(carry());
  EXPECT_EQ(ram16(slot::address(62)), 0u) << "nothing written";
  EXPECT_EQ(d(0), 0x00490000u) << "registers as on entry";

  occupy(0, 63);
  RamSnapshot before = ram_snapshot();
  cpu().d[0] = 0x0049FFFF;  // a frame word that counts past slot 0
  call(at::obj_spawn_from_registers);
  EXPECT_TRUE(carry());
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty()) << "no write through a failed search";
}

TEST_F(ContractTest, DeleteClearsEightyBytesAndZeroesTheDataRegisters) {
  for (uint32_t i = 0; i < 128; ++i) ram_w8(slot::address(7) + i, 0xA5);
  cpu().a[1] = reg(7);
  for (int i = 0; i < 8; ++i) cpu().d[i] = 0x1111u * static_cast<uint32_t>(i + 1);
  call(at::obj_delete);
  for (uint32_t i = 0; i < 80; ++i) EXPECT_EQ(ram8(slot::address(7) + i), 0u) << i;
  for (uint32_t i = 80; i < 128; ++i) EXPECT_EQ(ram8(slot::address(7) + i), 0xA5u) << i;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d(i), 0u);
  EXPECT_EQ(a(2), reg(7));
  EXPECT_TRUE(zero());
}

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
  EXPECT_EQ(slot_get(9, obj::flags), 0x03u);
  EXPECT_EQ(slot_get(9, obj::hp), 0x7FFFu);
  EXPECT_EQ(slot_get(9, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(9, obj::anim_script), rom::EXPLOSION_ANIMATION);
  EXPECT_EQ(slot_get(9, obj::box_h), 40u);
  EXPECT_EQ(ram16(slot_field(9, explosion::param_a)), 1u) << "+92 = D0.w";
}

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
    services().sounds.clear();
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::random_value, c.random);
    SlotBuilder(9).field(obj::damage, static_cast<uint16_t>(c.damage)).field(obj::flash_timer, 0);
    ram_w8(slot_field(9, obj::hit_sound_latch), c.latch);
    cpu().a[0] = cpu().a[1] = reg(9);
    call(c.entry);
    EXPECT_EQ(services().sounds, c.sounds) << std::hex << c.entry;
  }
  SlotBuilder(9).field(obj::damage, 0);
  ram_w8(slot_field(9, obj::hit_sound_latch), 1);
  call(at::obj_hit_sound_once);
  EXPECT_EQ(ram8(slot_field(9, obj::hit_sound_latch)), 0u) << "the latch clears once no damage is pending";
  ram_w16(ram::frame_counter, 6);
  call(at::obj_set_flash_phase);
  EXPECT_EQ(slot_get(9, obj::palette_override), 0x82u);
}

TEST_F(ContractTest, MirrorSlotsReflectAboutTheLine) {
  ram_w16(ram::mirror_line_y, 100);
  for (int n = 16; n <= 31; ++n) SlotBuilder(n).type(5);
  SlotBuilder(31).type(7).pos(50, 60).frame(3).field(obj::flip_v, 1);
  SlotBuilder(24).type(0);
  SlotBuilder(16, SlotBuilder::keep).frame(0x99);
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
}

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
  EXPECT_EQ(d(0), 0x80008000u);
  RamSnapshot before = ram_snapshot();
  cpu().a[3] = 0xFFFF8000;
  cpu().d[0] = 5;
  cpu().d[1] = 5;
  call(at::obj_set_tile_priority);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
}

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
    occupy(34, 63, c.free);
    cpu().a[1] = reg(5);
    cpu().a[6] = 0x00A6A6A6;
    call(at::obj_fire_spread3 == c.entry ? at::obj_fire_spread3 : at::obj_fire_spread5);
    int fired = 0;
    for (int n : c.free) fired += slot_get(n, obj::type) == 19 ? 1 : 0;
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(a(6), 0x00A6A6A6u);
    EXPECT_EQ(a(7), 0xFFFFFE00u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

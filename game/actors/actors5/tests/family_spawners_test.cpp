// The spawners other families call: camera-placed objects in given slots,
// the falling object and its fall-back slot, and the seven tries for moving
// objects.
#include "cue_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace cue_test;

class FamilySpawnerTest : public CueTest {
 protected:
  // Fills slots first to last, inclusive; hp 5 is the marker later checks use to show a slot was
  // left alone.
  void fill_slots(int first, int last, uint32_t type = 0x77) {
    for (int n = first; n <= last; ++n) SlotBuilder(n).type(type).hp(5);
  }
};

TEST_F(FamilySpawnerTest, ThreeCameraObjectsTakeTheTableEntriesTwoToZero) {
  // Slot 4 takes entry 2: x 0xFFF0 + 0xFFFB wraps to 0xFFEB and y is 300 + 0x30; slot 5 takes
  // entry 1, 0xFFF0 + 20 wrapping to 0x0004; slot 6 takes entry 0, 0xFFFA and y 301. The camera's
  // low word of 0x8000 plays no part in the sums.
  image().words(rom::CAMERA_SPAWN_X_OFFSETS, {10, 20, 0xFFFB}).words(rom::CAMERA_SPAWN_Y_OFFSETS, {1, 2, 0x0030});
  ram_w32(ram::camera_x, 0xFFF0'8000);  // the sums are 16-bit
  ram_w32(ram::camera_y, 0x012C'0000);
  // Slots 4 to 7 are taken beforehand, yet 4 to 6 are overwritten, so the spawner writes A2's slot
  // and the next two without looking for free ones; slot 7 stays as it was.
  fill_slots(4, 7);
  cpu().a[2] = 0xFF000000u | slot::address(4);
  // The low word counts the three spawns and ends at $FFFF, while the high word 0x1234 is expected
  // back unchanged.
  cpu().d[7] = 0x12340000;
  call(at::actor_spawn_three_from_tables);
  struct Made {
    int slot;
    uint16_t x, y;
  } made[] = {{4, 0xFFEB, 300 + 0x30}, {5, 0x0004, 302}, {6, 0xFFFA, 301}};
  for (const Made& m : made) {
    SCOPED_TRACE(m.slot);
    EXPECT_EQ(slot_get(m.slot, obj::type), 0x49u);
    EXPECT_EQ(slot_get(m.slot, obj::frame), 0x24u);
    EXPECT_EQ(slot_get(m.slot, obj::x), uint32_t{m.x} << 16);
    EXPECT_EQ(slot_get(m.slot, obj::y), uint32_t{m.y} << 16);
    EXPECT_EQ(slot_get(m.slot, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(m.slot, obj::hidden), 1u);
    EXPECT_EQ(slot_get(m.slot, obj::timer), 7u);
    EXPECT_EQ(slot_get(m.slot, obj::flags), 1u);
    EXPECT_EQ(slot_get(m.slot, obj::hp), 0u);
  }
  EXPECT_EQ(slot_get(7, obj::type), 0x77u);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(7));
  EXPECT_EQ(cpu().d[7], 0x1234FFFFu);
  EXPECT_EQ(cpu().a[3], 0xFFFFD900u);
  EXPECT_EQ(cpu().a[4], rom::CAMERA_SPAWN_X_OFFSETS);
  EXPECT_EQ(cpu().a[5], rom::CAMERA_SPAWN_Y_OFFSETS);
}

// The top twelve slots (52-63) and the ground slot → where the falling
// object goes.
TEST_F(FamilySpawnerTest, FallingObjectTakesATopSlotElseTheGroundSlotOnce) {
  struct Case {
    const char* what;
    int free_top;  // -1: all twelve taken
    uint32_t ground_type;
    int filled;  // -1: nothing made
    uint32_t type;
  } cases[] = {
    {"highest free slot first", 63, 0x77, 63, 0x4D},
    {"the lowest of the twelve", 52, 0x77, 52, 0x4D},
    {"below the twelve is not searched", 51, 0x77, GROUND_SLOT, 0x4E},
    {"ground slot replaced", -1, 0x77, GROUND_SLOT, 0x4E},
    {"ground slot already holds it", -1, 0x4E, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Slots 50 to 63 start taken, so the one slot the case frees is the only free slot in that
    // range.
    fill_slots(50, 63);
    // Building a slot with no fields leaves it empty, making it the one free slot.
    if (c.free_top >= 0) SlotBuilder(c.free_top);
    SlotBuilder(GROUND_SLOT).type(c.ground_type).hp(5);
    call(at::actor_spawn_fixed_slot);
    if (c.filled < 0) {
      EXPECT_EQ(slot_get(GROUND_SLOT, obj::hp), 5u) << "left alone";
      continue;
    }
    EXPECT_EQ(slot_get(c.filled, obj::type), c.type);
    EXPECT_EQ(slot_get(c.filled, obj::frame), 0x39u);
    EXPECT_EQ(slot_get(c.filled, obj::x), 160u << 16);
    EXPECT_EQ(slot_get(c.filled, obj::y), 100u << 16);
    EXPECT_EQ(slot_get(c.filled, obj::x_vel), 0u);
    // 0x00018000 is 1.5 pixels per frame, in 16.16 fixed point.
    EXPECT_EQ(slot_get(c.filled, obj::y_vel), 0x00018000u);
    EXPECT_EQ(slot_get(c.filled, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(c.filled, obj::hidden), 0u);
    EXPECT_EQ(slot_get(c.filled, obj::timer), 1u);
    EXPECT_EQ(slot_get(c.filled, obj::flags), 1u);
    EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(c.filled));
    if (c.filled != GROUND_SLOT) {
      EXPECT_EQ(slot_get(GROUND_SLOT, obj::hp), 5u);
    }
  }
}

TEST_F(FamilySpawnerTest, SevenTriesFillOnlyTheFreeSlotsLeft) {
  image()
      .bytes(rom::SEVEN_SPAWN_FRAMES, {0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56})
      .bytes(rom::SEVEN_SPAWN_X, {0, 10, 20, 30, 40, 50, 200})
      .bytes(rom::SEVEN_SPAWN_X_VELS, {1, 2, 3, 4, 5, 6, 255})
      .bytes(rom::SEVEN_SPAWN_Y_VELS, {9, 8, 7, 6, 5, 4, 3});
  ram_w32(ram::camera_x, 0x01F4'0000);  // 500
  ram_w32(ram::camera_y, 0x0309'0000);
  // Every pool slot is taken, and then only 20, 21 and 40 are freed, leaving three free slots for
  // seven tries.
  fill_slots(slot::POOL_FIRST, slot::LAST);
  for (int n : {20, 21, 40}) SlotBuilder{n};
  SlotBuilder(CONTROLLER).type(200);
  call_on(at::actor_spawn_seven_from_tables, CONTROLLER);
  struct Made {
    int slot, entry;
  } made[] = {{20, 6}, {21, 5}, {40, 4}};
  const int x_table[7] = {0, 10, 20, 30, 40, 50, 200}, x_vel[7] = {1, 2, 3, 4, 5, 6, 255},
            y_vel[7] = {9, 8, 7, 6, 5, 4, 3};
  for (const Made& m : made) {
    SCOPED_TRACE(m.slot);
    EXPECT_EQ(slot_get(m.slot, obj::type), 0x49u);
    EXPECT_EQ(slot_get(m.slot, obj::frame), 0x50u + static_cast<uint32_t>(m.entry));
    // x is the camera's 500 plus twice the table byte, so entry 6 gives 500 + 400 = 900.
    EXPECT_EQ(slot_x(m.slot), 500 + 2 * x_table[m.entry]);
    EXPECT_EQ(slot_get(m.slot, obj::y), 0u) << "the y word is not selected";
    // A table byte of 255 becomes 255 << 16.
    EXPECT_EQ(slot_get(m.slot, obj::x_vel), static_cast<uint32_t>(x_vel[m.entry]) << 16);
    EXPECT_EQ(slot_get(m.slot, obj::y_vel), static_cast<uint32_t>(y_vel[m.entry]) << 16);
    EXPECT_EQ(slot_get(m.slot, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(m.slot, obj::timer), 0u);
    EXPECT_EQ(slot_get(m.slot, obj::flags), 1u);
  }
  // After the seven tries the low word of D7 is left at $FFFF, and A1 still points at the
  // controller's slot.
  EXPECT_EQ(cpu().d[7] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(CONTROLLER));
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The spawn and motion routines shared by the neighbouring handlers.
#include "bodies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The slot of the object that the routines are called for.
constexpr int CALLER = 12;

class SpawnMotionTest : public BodiesTest {
 protected:
  void SetUp() override {
    BodiesTest::SetUp();
    use(SVC_SOUND | SVC_FREE_SLOTS | SVC_SLOT_CLEARS);
    install();
  }
  void call_with(uint32_t routine) {
    call_on(routine, CALLER);
  }
};

TEST_F(SpawnMotionTest, TypeTwoFortyThreeOrFourNearTheCaller) {
  // caller x, random -> type, x, y of the new object (camera at 1000, caller y 100).
  struct Case { int16_t x; uint16_t r; uint16_t type; int nx, ny; } cases[] = {
      {1512, 0x0000, 243, 1640, 84},  {1511, 0x0000, 243, 1511, 68},
      {1512, 0x8000, 244, 1640, 100}, {1511, 0x8000, 244, 1511, 100},
      {1512, 0x7FFF, 243, 1767, 84},  {2000, 0xFFFF, 244, 1767, 100},
      {-500, 0x00FF, 243, -500, 68}};
  // With the camera at 1000 the cases fit this rule: a caller at x >= 1512 (camera + 512) puts the
  // new object at 1640 + (r & 0x7F), otherwise at the caller's x. Bit 15 of r picks type 244 over
  // 243. Type 243 sits 16 above the caller when placed to the right and 32 above otherwise, while
  // type 244 keeps y 100.
  for (const Case& c : cases) {
    SlotBuilder(CALLER).type(60).pos(c.x, 100);
    // Slot 55 starts hidden, so the check below shows that the spawn clears it.
    SlotBuilder(55).field(obj::hidden, 1);
    services().free_slots = {55};
    ram_w16(ram::camera_x, 1000);
    ram_w16(ram::random_value, c.r);
    call_with(at::actor_spawn_type243_or_244);
    EXPECT_EQ(slot_get(55, obj::type), c.type) << c.x << " " << c.r;
    EXPECT_EQ(slot_x(55), c.nx) << c.x << " " << c.r;
    EXPECT_EQ(slot_y(55), c.ny) << c.x << " " << c.r;
    EXPECT_EQ(slot_get(55, obj::hidden), 0u) << "a cleared slot";
  }
  EXPECT_EQ(calls().front().cpu.d[0] & 0xFFFF, 15u) << "16 slots from the top";
  // With no free slot nothing is written, and slot 55 stays empty.
  services().free_slots = {NO_SLOT};
  SlotBuilder(55);
  call_with(at::actor_spawn_type243_or_244);
  EXPECT_EQ(slot_get(55, obj::type), 0u);
}

TEST_F(SpawnMotionTest, SetTypeAnswersTheRandomNumberInD0) {
  // Bit 15 is clear in 0x7FF0, so the type is 243. The y of 33 fits 40 minus D1's low word, 7. D0
  // keeps its high word, and its low word takes the random value.
  SlotBuilder(50).pos(0, 40);
  cpu().a[2] = reg(50);
  cpu().d[1] = 0xAAAA0007;
  cpu().d[0] = 0x12340000;
  ram_w16(ram::random_value, 0x7FF0);
  call(at::actor_set_type243_or_244);
  EXPECT_EQ(cpu().d[0], 0x12347FF0u);
  EXPECT_EQ(slot_get(50, obj::type), 243u);
  EXPECT_EQ(slot_y(50), 33);
}

TEST_F(SpawnMotionTest, LeftRunnerSetsUpAndAcceleratesToFourPixels) {
  SlotBuilder(CALLER).type(61).state(4).flags(0x02);
  // Flags 0x02 become 0xD1, and state 4 becomes 5, one step on.
  call_with(at::actor_init_left_runner);
  EXPECT_EQ(slot_get(CALLER, obj::events), 0u);
  EXPECT_EQ(slot_get(CALLER, obj::flags), 0xD1u);
  EXPECT_EQ(slot_get(CALLER, obj::hp), 0xFFFFu);
  EXPECT_EQ(slot_get(CALLER, obj::box_w), 12u);
  EXPECT_EQ(slot_get(CALLER, obj::box_h), 24u);
  EXPECT_EQ(slot_get(CALLER, obj::contact_damage), 4u);
  EXPECT_EQ(slot_get(CALLER, obj::anim_script), rom::LEFT_RUNNER_ANIMATION);
  EXPECT_EQ(slot_get(CALLER, obj::x_vel), 0xFFFF0000u);
  EXPECT_EQ(slot_get(CALLER, obj::state), 5u);
  // Each call adds -0x3000, so 16 calls take -1.0 to -0x10000 - 0x30000 = -0x40000.
  for (int i = 1; i <= 16; ++i) call_with(at::actor_accel_left_runner);
  EXPECT_EQ(slot_get(CALLER, obj::x_vel), 0xFFFC0000u) << "exactly -4.0 after 16 calls";
  call_with(at::actor_accel_left_runner);
  EXPECT_EQ(slot_get(CALLER, obj::x_vel), 0xFFFC0000u) << "-4.1875 raised back";
  // A positive speed is not clamped: 0x10000 - 0x3000 = 0xD000.
  slot_put(CALLER, obj::x_vel, 0x00010000);
  call_with(at::actor_accel_left_runner);
  EXPECT_EQ(slot_get(CALLER, obj::x_vel), 0x0000D000u);
}

TEST_F(SpawnMotionTest, TypeTwoFortySevenReportsInCarryAndX) {
  SlotBuilder(CALLER).type(62).pos(300, 10);
  services().free_slots = {57};
  // SR 0x2700 has carry and X clear before each call, so the results show what the routine sets.
  cpu().sr = 0x2700;
  call_with(at::actor_spawn_type247);
  EXPECT_FALSE(carry());
  EXPECT_FALSE(extend());
  EXPECT_EQ(cpu().a[2], reg(57));
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0016}));
  EXPECT_EQ(slot_get(57, obj::type), 247u);
  EXPECT_EQ(slot_x(57), 300);
  // 10 - 24 = -14, so the new object sits 24 above the caller.
  EXPECT_EQ(slot_y(57), -14);

  services().free_slots = {NO_SLOT};
  cpu().sr = 0x2700;
  call_with(at::actor_spawn_type247);
  // With no slot the routine sets both carry and X and plays no sound.
  EXPECT_TRUE(carry());
  EXPECT_TRUE(extend());
  EXPECT_EQ(services().sounds.size(), 1u) << "no sound without a slot";
}

TEST_F(SpawnMotionTest, FillWritesFifteenWordsExactly) {
  const uint32_t row = ram::palette_target + 0x20;
  for (uint32_t a = row; a < row + 34; a += 2) ram_w16(a, 0x1111);
  // A0 holds the row's second word with its top byte set; D1's low word is the fill value.
  cpu().a[0] = 0xFF000000u | (row + 2);
  cpu().d[1] = 0xABCD0EEE;
  call(at::actor_fill_15_words);
  // The words just before and just after the 15 stay 0x1111, so the count is exact.
  EXPECT_EQ(ram16(row), 0x1111u);
  for (uint32_t a = row + 2; a < row + 32; a += 2) EXPECT_EQ(ram16(a), 0x0EEEu) << std::hex << a;
  EXPECT_EQ(ram16(row + 32), 0x1111u);
  // A0 ends just past the last word written, 30 bytes on. D0's low word ends at 0xFFFF, as a
  // count-down loop leaves it once it runs out.
  EXPECT_EQ(cpu().a[0], 0xFF000000u | (row + 32));
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The carried riser: made 48 pixels above its parent, carried while the
// parent is in state 12, released with the parent's x speed to rise and
// sway, and freed with its parent's slot.
#include "riser_family_fixture.h"

namespace riser_family {
namespace {
namespace VXM_TEST_FILE {

constexpr int PARENT = 5, CHILD = 9;

class CarriedRiserTest : public RiserFamilyTest {};

TEST_F(CarriedRiserTest, SpawnMakesACarriedChildOrNothing) {
  SlotBuilder(PARENT).type(70).pos(200, 300).facing(1);
  services().free_slots = {CHILD};
  ram_w8(slot::address(CHILD) + obj::flags, 0xFF);
  run(at::actor_spawn_type25_child, PARENT);
  EXPECT_EQ(slot_get(CHILD, obj::type), 25u);
  EXPECT_EQ(slot_get(CHILD, obj::x), fx(200));
  EXPECT_EQ(slot_get(CHILD, obj::y), fx(300));
  EXPECT_EQ(slot_get(CHILD, obj::flags), 0xFCu);
  EXPECT_EQ(slot_get(CHILD, obj::facing), 1u);
  EXPECT_EQ(slot_get(CHILD, riser::parent), 0xFF000000u | slot::address(PARENT));
  EXPECT_EQ(slot_get(CHILD, obj::y_vel), 0xFFD00000u);
  EXPECT_EQ(slot_get(CHILD, obj::anim_script), rom::COMPANION_ANIM);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(CHILD));

  const RamSnapshot before = ram_snapshot();
  services().free_slots = {NO_SLOT};
  run(at::actor_spawn_type25_child, PARENT);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
}

// Carried, released (the same frame runs the first rise), and freed with
// the parent's slot in either state.
TEST_F(CarriedRiserTest, CarriedReleasedAndFreedWithItsParent) {
  services().wave = [](uint8_t i) -> uint8_t { return i == 0x25 ? 0xFE : 0x03; };
  SlotBuilder(PARENT).type(70).state(12).pos(200, 300).x_vel(0x24000);
  SlotBuilder(CHILD).type(25).pos(0, 0).vel(0x10000, static_cast<int32_t>(0xFFD00000))
      .field(riser::parent, 0xFF000000u | slot::address(PARENT));
  run(at::actor_carried_riser, CHILD);
  EXPECT_EQ(slot_get(CHILD, obj::x), fx(201));
  EXPECT_EQ(slot_get(CHILD, obj::y), fx(252));
  EXPECT_EQ(slot_get(CHILD, obj::state), 0u);

  SlotBuilder(PARENT, SlotBuilder::keep).state(13);
  run(at::actor_carried_riser, CHILD);
  EXPECT_EQ(slot_get(CHILD, obj::state), 1u);
  EXPECT_EQ(slot_get(CHILD, riser::base_x_vel), 0x24000u);
  EXPECT_EQ(slot_get(CHILD, obj::flags) & 3u, 3u);
  EXPECT_EQ(slot_get(CHILD, riser::sway_phase), 0x25u);
  EXPECT_EQ(slot_get_signed(CHILD, obj::y_vel), -0x9000 - 0x1200);
  EXPECT_EQ(slot_get_signed(CHILD, obj::x_vel), 0x24000 - 2 * 1024);

  // The phase wraps: only its low byte indexes the wave.
  SlotBuilder(CHILD, SlotBuilder::keep).field(riser::sway_phase, 0x1200);
  run(at::actor_carried_riser, CHILD);
  EXPECT_EQ(slot_get(CHILD, riser::sway_phase), 0x1225u);
  EXPECT_EQ(slot_get_signed(CHILD, obj::x_vel), 0x24000 - 2 * 1024);
  const auto waves = calls_at(at::math_wave);
  ASSERT_EQ(waves.size(), 1u);
  EXPECT_EQ(waves[0].cpu.d[7] & 0xFFFF, 0x1225u);

  for (uint16_t parent_type : {0, 1}) {
    SlotBuilder(PARENT, SlotBuilder::keep).type(parent_type);
    SlotBuilder(CHILD, SlotBuilder::keep).type(25);
    run(at::actor_carried_riser, CHILD);
    EXPECT_EQ(slot_get(CHILD, obj::type), 0u) << parent_type;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace riser_family

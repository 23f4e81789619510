// The object manager running the library's own per-frame routines through a
// type table: an aimed shot, a thrown object, a child of an actor and a
// type-88 animation, made by their real spawners on one frame and followed
// frame by frame until the last of them has freed its slot.
#include "library_fixture.h"
#include "objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ACTOR = 5;              // the shooting actor: a recording stand-in
constexpr uint16_t ACTOR_TYPE = 40;
constexpr uint32_t TYPE88_SCRIPT = 0x040000;

class ObjectsIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : library_routine_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_MATHS | SVC_POINTS);
    // The type table names the library's handlers; every other entry is $4AFC.
    image()
        .lng(rom::object_type_table + 4 * 19, at::obj_shot_update)
        .lng(rom::object_type_table + 4 * 21, at::obj_type21_update)
        .lng(rom::object_type_table + 4 * 23, at::obj_type23_child_update)
        .lng(rom::object_type_table + 4 * 88, at::obj_type88_update)
        .words(rom::SHOT_ANIMATION, {0x0000, 0x0000})  // stays on frame 0
        .words(rom::AIMED_SHOT_SPEED_TABLE, {0x0140})
        .words(rom::SHOT_MIRROR_TABLE, {0x0000, 0x0100, 0x0101, 0x0001})
        .words(rom::TYPE21_THROWN_ANIMATION, {0x0000, 0x0000})
        .words(rom::TYPE23_CHILD_ANIMATION, {0x0000, 0x0000})
        .words(TYPE88_SCRIPT, {0x0000, 0x0000});
    handler_stub(ACTOR_TYPE);
    install();
  }
  bool carry() { return cpu().sr & SR_C; }
  static uint32_t reg(int n) { return 0xFF000000u | slot::address(n); }
};

struct Frame {
  int frame;
  std::vector<int> live;  // slots in use after the frame
  int drawn;              // object pieces in the sprite table (entries 10 on)
  int shot_x;
  std::vector<int> hurts, attackable;
};

std::vector<int> slots_of(const std::vector<uint32_t>& list) {
  std::vector<int> out;
  for (uint32_t a : list) out.push_back(slot::index(a));
  return out;
}

TEST_F(ObjectsIntegrationTest, SpawnedLibraryObjectsRunUnderTheManagerUntilTheirSlotsAreFree) {
  ram_w16(ram::screen_origin, 0);
  ram_w16(ram::screen_origin + 4, 0);
  SlotBuilder(slot::PLAYER).pos(600, 100);
  SlotBuilder(ACTOR).type(ACTOR_TYPE).pos(300, 100);

  // One spawn of each, in the order the effect slots are taken: 48, 49, 50, 51.
  call(at::obj_find_free_effect_slot);
  ASSERT_FALSE(carry());
  cpu().d[0] = 160;
  cpu().d[1] = 120;
  cpu().d[2] = 5;  // six updates
  cpu().a[3] = TYPE88_SCRIPT;
  call(at::obj_spawn_type88);
  call_on(at::obj_fire_at_player, ACTOR);
  cpu().a[1] = reg(ACTOR);
  cpu().d[5] = 20;  // 21 updates, blinking from the 17th
  cpu().d[6] = 0x00010000;
  cpu().d[7] = 0;
  call(at::obj_spawn_type21_thrown);
  cpu().a[1] = reg(ACTOR);
  cpu().d[5] = 0;
  cpu().d[6] = 2;
  cpu().d[7] = 0xFFFF;
  call(at::obj_spawn_type23_child);
  ASSERT_EQ(slot_get(48, obj::type), 88u);
  ASSERT_EQ(slot_get(49, obj::type), 19u);
  ASSERT_EQ(slot_get(50, obj::type), 21u);
  ASSERT_EQ(slot_get(51, obj::type), 23u);

  std::vector<Frame> seen;
  for (int f = 0; f < 200; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    // A cleared table shows only what this frame drew.
    for (int e = 10; e < 80; ++e) ram_w32(entry(e) + 4, 0);
    call(at::obj_run_all);
    Frame fr{f, {}, 0, slot_x(49), slots_of(box_list(ram::box_list_hurts_player)),
             slots_of(box_list(ram::box_list_attackable))};
    for (int n = 48; n < 64; ++n)
      if (slot_get(n, obj::type) != 0) fr.live.push_back(n);
    for (int e = 10; e < 80; ++e) fr.drawn += (ram16(entry(e) + 4) & 0x07FF) == 1 ? 1 : 0;
    seen.push_back(fr);
    if (fr.live.empty()) break;
  }

  // The type-88 object lives 6 updates, the child 12, the thrown object 21
  // (hidden on every other frame from its 17th); the shot hurts, moves 2
  // pixels a frame and is removed once past screen x 544. The actor (slot 5)
  // stays and is drawn throughout.
  const Frame want[] = {
      {0, {48, 49, 50, 51}, 5, 301, {49}, {}},
      {4, {48, 49, 50, 51}, 5, 309, {49}, {}},
      {5, {49, 50, 51}, 4, 311, {49}, {}},
      {10, {49, 50, 51}, 4, 321, {49}, {}},
      {11, {49, 50}, 3, 323, {49}, {}},
      {15, {49, 50}, 3, 331, {49}, {}},
      {16, {49, 50}, 2, 333, {49}, {}},
      {17, {49, 50}, 3, 335, {49}, {}},
      {19, {49, 50}, 3, 339, {49}, {}},
      {20, {49}, 2, 341, {49}, {}},
      {121, {49}, 2, 543, {49}, {}},
      {122, {}, 1, 545, {}, {}},
  };
  ASSERT_EQ(seen.size(), 123u) << "the last slot is freed in frame 122";
  for (const Frame& w : want) {
    const Frame& got = seen[static_cast<size_t>(w.frame)];
    EXPECT_EQ(got.live, w.live) << "frame " << w.frame;
    EXPECT_EQ(got.drawn, w.drawn) << "frame " << w.frame;
    EXPECT_EQ(got.shot_x, w.shot_x) << "frame " << w.frame;
    EXPECT_EQ(got.hurts, w.hurts) << "frame " << w.frame;
    EXPECT_EQ(got.attackable, w.attackable) << "frame " << w.frame;
  }
  EXPECT_EQ(slot_get(ACTOR, obj::type), ACTOR_TYPE);
}

}  // namespace VXM_TEST_FILE
}  // namespace

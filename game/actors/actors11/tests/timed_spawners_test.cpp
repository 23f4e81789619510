// The pair spawner and the type-228 generator on their 21-frame beat.
#include "spawner_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SPAWNER = 20;
constexpr uint16_t SPAWNER_TYPE = 210;
constexpr uint16_t PAIR_TYPE = 229;  // what the pair set-up routine makes of a slot

class TimedSpawnersTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    use();
    // Every general slot taken but a few, below and above the spawner.
    for (int s = 2; s < 32; ++s) SlotBuilder(s).type(1);
  }
  // The cartridge's pair set-up, which runs in the interpreter: a stand-in
  // that takes the slot (when `occupy`) and keeps every register.
  void stub_extra() override {
    stub(at::actor_pair_slot_setup, [this] {
      if (occupy) ram_w16(g_machine.cpu.a[2] & 0xFFFFFF, PAIR_TYPE);
    });
  }
  static void free_slot(int s) { SlotBuilder(s, SlotBuilder::keep).type(0); }
  std::vector<StubCall> setups() const {
    std::vector<StubCall> out;
    for (const StubCall& c : calls())
      if (c.address == at::actor_pair_slot_setup) out.push_back(c);
    return out;
  }
  HandlerRun run(uint32_t handler, int frames) { return run_handler(handler, SPAWNER, frames, ManagerRegs{.move = false}); }

  bool occupy = true;
};

TEST_F(TimedSpawnersTest, PairSpawnerHandsOutTwoSlotsEveryTwentyFirstFrame) {
  for (int s : {3, 9, 25, 26}) free_slot(s);
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE).flags(0x43);
  // The first frame only does set-up: the timer is 19 and 48 beats are left, so the first pair
  // comes on frame 21.
  run(at::actor_pair_spawner, 1);
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 19u);
  EXPECT_EQ(slot_get(SPAWNER, timed::beats_left), 48u);
  EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
  EXPECT_EQ(ram16(slot::address(SPAWNER) + 38), 0u);
  run(at::actor_pair_spawner, 19);
  EXPECT_TRUE(setups().empty()) << "frame 20: no pair yet";
  run(at::actor_pair_spawner, 1);
  std::vector<StubCall> s = setups();
  ASSERT_EQ(s.size(), 2u);
  // The lowest free slot each time, the second search after the first set-up.
  const uint32_t expect[2][4] = {{slot::address(3), 0x01500000, 0x00300000, 0x03C796},
                                 {slot::address(9), 0x01600000, 0x00D80000, 0x03C7AC}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(s[i].cpu.a[2] & 0xFFFFFF, expect[i][0]);
    EXPECT_EQ(s[i].cpu.d[0], expect[i][1]);
    EXPECT_EQ(s[i].cpu.d[1], expect[i][2]);
    EXPECT_EQ(s[i].return_pc, expect[i][3]);
    EXPECT_EQ(s[i].cpu.a[1] & 0xFFFFFF, slot::address(SPAWNER));
  }
  // After a pair, the timer is reloaded to 20 and one beat is spent, so the next pair comes on
  // frame 42. It lands in slots 25 and 26, since slots 3 and 9 now hold type 229.
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 20u);
  EXPECT_EQ(slot_get(SPAWNER, timed::beats_left), 47u);
  run(at::actor_pair_spawner, 21);
  s = setups();
  ASSERT_EQ(s.size(), 4u) << "frame 42";
  EXPECT_EQ(s[2].cpu.a[2] & 0xFFFFFF, slot::address(25));
  EXPECT_EQ(s[3].cpu.a[2] & 0xFFFFFF, slot::address(26));
}

TEST_F(TimedSpawnersTest, PairSpawnerEndsWithItsFortyNinthPair) {
  free_slot(4);
  free_slot(5);
  occupy = false;
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE);
  // With 48 beats left after set-up, the spawner makes 49 pairs, one every 21 frames. That gives
  // 96 set-ups by frame 1028, and the 49th pair plus the freeing on frame 1029, which is 49 × 21.
  EXPECT_FALSE(run(at::actor_pair_spawner, 1028).freed);
  EXPECT_EQ(setups().size(), 96u);
  EXPECT_TRUE(run(at::actor_pair_spawner, 1).freed) << "frame 1029";
  EXPECT_EQ(setups().size(), 98u);
}

TEST_F(TimedSpawnersTest, PairSpawnerGivesUpWhenThePoolRunsOut) {
  for (int free_slots : {0, 1}) {
    SCOPED_TRACE(free_slots);
    clear_calls();
    for (int s = 2; s < 32; ++s) SlotBuilder(s).type(1);
    if (free_slots) free_slot(7);
    SlotBuilder(SPAWNER).type(SPAWNER_TYPE).state(1).field(obj::timer, 0).field(timed::beats_left, 30);
    // An empty pool frees the spawner with no set-up at all; a single free slot gets one set-up
    // before the spawner frees itself.
    HandlerRun r = run(at::actor_pair_spawner, 1);
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(setups().size(), static_cast<size_t>(free_slots)) << "the second of a pair is then not placed";
  }
}

TEST_F(TimedSpawnersTest, GeneratorPlacesType228AtItsOwnPositionOnItsBeat) {
  free_slot(6);
  SlotBuilder(6, SlotBuilder::keep).state(5).substate(6).vel(0x1000, 0x2000).flags(0x53).field(obj::timer, 44)
      .field(obj::anim_script, 0x040000);
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE).x_fx(0x01234567).y_fx(0x00ABCDEF);
  // Unlike the pair spawner, the generator already places an object on its set-up frame. Slot 6,
  // the only free one, becomes type 228 with state and substate zeroed, the spawner's position and
  // zero velocity; its other fields stay as they were.
  run(at::actor_type228_generator, 1);
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 20u) << "the set-up frame is the first beat";
  EXPECT_EQ(slot_get(SPAWNER, timed::attempts_left), 48u);
  EXPECT_EQ(slot_get(6, obj::type), 228u);
  EXPECT_EQ(ram32(slot::address(6) + 2), 0u);
  EXPECT_EQ(slot_get(6, obj::x), 0x01234567u);
  EXPECT_EQ(slot_get(6, obj::y), 0x00ABCDEFu);
  EXPECT_EQ(slot_get(6, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(6, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(6, obj::flags), 0x53u) << "kept";
  EXPECT_EQ(slot_get(6, obj::timer), 44u) << "kept";
  EXPECT_EQ(slot_get(6, obj::anim_script), 0x040000u) << "kept";

  // A full pool skips the object but spends the attempt.
  run(at::actor_type228_generator, 21);
  EXPECT_EQ(slot_get(SPAWNER, timed::attempts_left), 47u);
  free_slot(11);
  run(at::actor_type228_generator, 20);
  EXPECT_EQ(slot_get(11, obj::type), 0u) << "frame 42: not yet";
  // The beats fall on frames 1, 22 and 43, 21 frames apart. The full pool on frame 22 still cost
  // an attempt, which leaves 46 after frame 43.
  run(at::actor_type228_generator, 1);
  EXPECT_EQ(slot_get(11, obj::type), 228u) << "frame 43";
  EXPECT_EQ(slot_get(SPAWNER, timed::attempts_left), 46u);
}

TEST_F(TimedSpawnersTest, GeneratorEndsOnItsFiftiethAttemptWithOrWithoutRoom) {
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE);
  // The pool stays full for this whole run. Since 1 + 49 × 21 = 1030, frame 1030 is the fiftieth
  // attempt, and on it the generator frees itself.
  EXPECT_FALSE(run(at::actor_type228_generator, 1029).freed);
  EXPECT_EQ(slot_get_signed(SPAWNER, timed::attempts_left), 0);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 0u);
  EXPECT_TRUE(run(at::actor_type228_generator, 1).freed) << "frame 1030";
}

}  // namespace VXM_TEST_FILE
}  // namespace

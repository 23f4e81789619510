// The player's attack object: its init, its ageing handler and the runner
// that tests its box each frame and ends it at the first hit.
#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ATTACK_SLOT = 32;

class AttackObjectTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    // Logs the box index from D0's low word, the table in A0 and the slot's attack power. It
    // answers hits in D7's low word only on call number hit_on, and with hit_on 0 it never hits.
    stub(at::player_attack_test_entry, [this] {
      boxes.push_back(tr_d(0) & 0xFFFF);
      tables.push_back(tr_a(0));
      damages.push_back(slot_get(ATTACK_SLOT, obj::attack_power));
      tr_d(7) = (tr_d(7) & 0xFFFF0000u) | (hit_on == static_cast<int>(boxes.size()) ? hits : 0);
    });
    use(SVC_SLOT_CLEARS);
  }

  // Frames as the vertical blank runs them: the manager (move, handler),
  // then the runner. Returns the frames in which the slot was in use.
  int run_frames(int frames) {
    // The handler runs only while the slot has a nonzero type, but the runner is called every
    // frame. A1 carries a marker so that its preservation can be checked.
    int alive = 0;
    for (int f = 0; f < frames; ++f) {
      if (slot_get(ATTACK_SLOT, obj::type) != 0) run_handler(at::actor_attack_object_step, ATTACK_SLOT);
      tr_a(1) = 0x00ABCDEF;
      call(at::actor_run_attack_object);
      EXPECT_EQ(tr_a(1), 0x00ABCDEFu) << "A1 comes back";
      if (slot_get(ATTACK_SLOT, obj::type) != 0) ++alive;
    }
    return alive;
  }

  void place() {
    ram_w8(ram::player_priority, 1);
    // A power of 99 before init shows that the runner reports 12 whatever init leaves there.
    SlotBuilder(ATTACK_SLOT).field(obj::attack_power, 99);
    // A2 names the player's attack slot; init takes its priority from player_priority, set to 1
    // above.
    tr_a(2) = 0xFF000000u | ram::player_attack_slot;
    call(at::actor_init_type9);
    // Position and velocity are written after init, so the init cannot overwrite them.
    slot_put(ATTACK_SLOT, obj::x, 100 << 16);
    slot_put(ATTACK_SLOT, obj::x_vel, 4 << 16);
  }

  std::vector<uint32_t> boxes, tables, damages;
  int hit_on = 0;
  uint32_t hits = 0;
};

TEST_F(AttackObjectTest, InitWritesTheAttackFieldsAndKeepsRegisters) {
  tr_d(0) = 0x01020304;
  place();
  EXPECT_EQ(slot_get(ATTACK_SLOT, obj::type), 9u);
  EXPECT_EQ(slot_get(ATTACK_SLOT, obj::flags), 1u);
  EXPECT_EQ(slot_get(ATTACK_SLOT, obj::priority), 1u);
  EXPECT_EQ(slot_get(ATTACK_SLOT, obj::anim_script), rom::ATTACK_OBJECT_ANIMATION);
  EXPECT_EQ(slot_get(ATTACK_SLOT, obj::attack_step), 0xFFFFu);
  EXPECT_EQ(slot_get(ATTACK_SLOT, obj::timer), 0u);
  EXPECT_EQ(tr_d(0), 0x01020304u);
}

TEST_F(AttackObjectTest, NeverHitIsTestedSixteenTimesCyclingItsFourBoxes) {
  place();
  int alive = run_frames(20);
  // Alive for 16 of 20 frames, since the handler frees the slot in frame 17, and the box index
  // cycles 0, 1, 2, 3.
  EXPECT_EQ(alive, 16);
  ASSERT_EQ(boxes.size(), 16u);
  for (size_t k = 0; k < 16; ++k) {
    EXPECT_EQ(boxes[k], k & 3) << "test " << k;
    EXPECT_EQ(damages[k], 12u) << "damage 12 whatever +94 held";
    EXPECT_EQ(tables[k] & 0xFFFFFF, rom::ATTACK_BOX_TABLE);
  }
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(ATTACK_SLOT)}))
      << "freed by its handler in frame 17";
}

TEST_F(AttackObjectTest, FirstHitEndsTheAttackInTheRunner) {
  // A hit on test n with any nonzero count ends the attack after n tests, and the slot is cleared
  // only once, by the runner.
  struct Case { int hit_on; uint32_t hits; size_t tests; } cases[] = {{1, 1, 1}, {5, 2, 5}, {16, 1, 16}};
  for (const Case& c : cases) {
    boxes.clear();
    // Reset per case, so each count covers one attack.
    services().cleared_slots.clear();
    hit_on = c.hit_on;
    hits = c.hits;
    place();
    run_frames(20);
    EXPECT_EQ(boxes.size(), c.tests) << "hit on test " << c.hit_on;
    EXPECT_EQ(services().cleared_slots.size(), 1u) << "cleared once";
    EXPECT_EQ(slot_get(ATTACK_SLOT, obj::type), 0u);
  }
}

TEST_F(AttackObjectTest, RunnerDoesNothingForAFreeSlot) {
  run_frames(3);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(services().cleared_slots.empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace

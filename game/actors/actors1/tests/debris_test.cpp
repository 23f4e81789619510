// Debris, puffs and sparks; the debris family also through the real object
// manager with a synthetic type table.
#include "actors1_fixture.h"
#include "game/objects/tests/objects_fixture.h"

// Declared here so the manager test can bind the real routine by address.
void obj_find_free_slot_down();

namespace {
namespace VXM_TEST_FILE {

// Slot index of the object under test in every DebrisTest case.
constexpr int OBJ = 40;

class DebrisTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    use(SVC_FREE_SLOTS | SVC_SLOT_CLEARS);
  }
};

// Worked example with R = 0x0078: R & 15 = 8 gives -8. Rotating 0x0078 right by 3 gives 0x000F,
// and 15 - 8 gives 7. With R = 5 the rotation moves the set bits into the top, so the result is 0
// - 8 = -8.
TEST_F(DebrisTest, DebrisEmitterSetUpTakesItsSpeedFromRandomValue) {
  // R -> x_vel integer word -(R & 15), y_vel integer word ((R ror 3) & 15) - 8.
  struct Case { uint16_t r; int16_t vx; int16_t vy; } cases[] = {
      {0x0000, 0, -8}, {0x000F, -15, -7}, {0x0078, -8, 7}, {0x0005, -5, -8}};
  for (const Case& c : cases) {
    SlotBuilder(OBJ).type(56).vel(0x1234, 0x5678).flags(0xF0);
    ram_w16(ram::random_value, c.r);
    ram_w16(ram::frame_counter, 1);
    run_handler(at::actor_debris_emitter, OBJ);
    EXPECT_EQ(static_cast<int16_t>(slot_get(OBJ, obj::x_vel) >> 16), c.vx) << c.r;
    EXPECT_EQ(slot_get(OBJ, obj::x_vel) & 0xFFFF, 0x1234u) << "fraction kept";
    // The integer word is replaced, the 0x5678 fraction is kept, and 0x6000 is added on top. This
    // is the same step that leaves a zeroed y_vel at 0x6000 in the next test.
    EXPECT_EQ(slot_get(OBJ, obj::y_vel), ((static_cast<uint32_t>(static_cast<uint16_t>(c.vy)) << 16) | 0x5678) + 0x6000)
        << c.r;
    EXPECT_EQ(slot_get(OBJ, obj::hidden), 1u);
    EXPECT_EQ(slot_get(OBJ, obj::flags), 1u);
    EXPECT_EQ(slot_get(OBJ, obj::timer), 19u);
  }
}

// Frame 8 with state 1 makes the emitter try for a puff. The single NO_SLOT answer fails that try,
// and the emitter carries on unchanged.
TEST_F(DebrisTest, DebrisMakesNoPuffWhenTheEffectPoolIsFull) {
  SlotBuilder(OBJ).type(56).state(1).timer(5);
  ram_w16(ram::frame_counter, 8);
  services().free_slots = {NO_SLOT};
  run_handler(at::actor_debris_emitter, OBJ);
  EXPECT_EQ(calls_to(at::obj_find_free_slot_down), 1);
  // D0 = 15 and A2 = slot 63 are the count and the starting slot that the emitter passes to the
  // downward search.
  EXPECT_EQ(calls().back().cpu.d[0] & 0xFFFF, 15u);
  EXPECT_EQ(calls().back().cpu.a[2] & 0xFFFFFF, slot::address(63));
  EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0x6000u) << "goes on falling";
}

// The first run turns type 3 into type 55, sets priority 0xFF and a rise of -0x4000. Sixteen more
// runs then free it, seventeen in all.
TEST_F(DebrisTest, PuffRisesAndEndsOnItsSeventeenthRun) {
  SlotBuilder(OBJ).type(3).pos(50, 50);
  run_handler(at::actor_rising_puff, OBJ);
  EXPECT_EQ(slot_get(OBJ, obj::type), 55u);
  EXPECT_EQ(slot_get(OBJ, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(OBJ, obj::y_vel), static_cast<uint32_t>(-0x4000));
  HandlerRun rest = run_handler(at::actor_rising_puff, OBJ, 30);
  EXPECT_EQ(rest.frames, 16);
  EXPECT_TRUE(rest.freed);
}

TEST_F(DebrisTest, PlainSparkSpeedsUpAndEndsOnItsTwentiethRun) {
  SlotBuilder(OBJ).type(4).state(7).pos(50, 50);
  run_handler(at::actor_spark, OBJ);
  // State 7 is not 1, so the set-up runs and then adds one, giving 8.
  EXPECT_EQ(slot_get(OBJ, obj::state), 8u) << "any state but 1 sets up, then adds 1";
  EXPECT_EQ(slot_get(OBJ, obj::x_vel), static_cast<uint32_t>(-0x28000));
  EXPECT_EQ(slot_get(OBJ, obj::anim_script), rom::SPARK_ANIMATION);
  // The slot is rebuilt so the frame count starts from a fresh spark.
  SlotBuilder(OBJ).type(4).pos(50, 50);
  HandlerRun r = run_handler(at::actor_spark, OBJ, 30);
  EXPECT_EQ(r.frames, 20);
}

// Slot 20 is the only free slot offered, so the copy must land there.
TEST_F(DebrisTest, SplittingSparkCopiesItselfOnItsThirdRunThenEnds) {
  SlotBuilder(OBJ).type(5).pos(50, 60).flags(0x10).field(obj::priority, 3);
  services().free_slots = {20};
  run_handler(at::actor_spark_splitting, OBJ, 2);
  EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
  EXPECT_EQ(slot_get(OBJ, obj::x_vel), static_cast<uint32_t>(-0x30000));
  run_handler(at::actor_spark_splitting, OBJ);
  EXPECT_EQ(slot_get(OBJ, obj::state), 3u);
  EXPECT_EQ(slot_get(OBJ, obj::x_vel), static_cast<uint32_t>(-0x38000));
  // The copy: the spark's slot before the decay, four fields changed.
  EXPECT_EQ(slot_get(20, obj::type), 5u);
  EXPECT_EQ(slot_get(20, obj::state), 2u);
  EXPECT_EQ(slot_get(20, obj::timer), 16u);
  EXPECT_EQ(slot_get(20, obj::x_vel), static_cast<uint32_t>(-0x34000));
  EXPECT_EQ(slot_get(20, obj::y_vel), static_cast<uint32_t>(-0x34000));
  EXPECT_EQ(slot_get(20, obj::x), slot_get(OBJ, obj::x));
  EXPECT_EQ(slot_get(20, obj::priority), 3u);
  // The copy keeps the spark's position and priority, and its flags gain bit 0 (0x10 becomes
  // 0x11).
  EXPECT_EQ(slot_get(20, obj::flags), 0x11u);
  EXPECT_TRUE(run_handler(at::actor_spark_splitting, OBJ).freed) << "state 3 releases";
  // The copy starts in state 2 with timer 16 and lasts 17 runs.
  HandlerRun copy = run_handler(at::actor_spark_splitting, 20, 30);
  EXPECT_EQ(copy.frames, 17);
}

// With no free slot, the third run, the one that would copy, ends the spark instead.
TEST_F(DebrisTest, SplittingSparkWithoutAFreeSlotEndsAtOnce) {
  SlotBuilder(OBJ).type(5).pos(50, 60);
  services().free_slots = {NO_SLOT};
  HandlerRun r = run_handler(at::actor_spark_splitting, OBJ, 10);
  EXPECT_EQ(r.frames, 3);
  EXPECT_TRUE(r.freed);
}

// The debris emitter and its puffs through obj_run_all.
class DebrisManagerTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // The real routines are bound to their addresses, so obj_run_all runs the emitter, the puffs
    // and the slot search as the game does.
    routines({{at::actor_debris_emitter, actor_debris_emitter},
              {at::actor_rising_puff, actor_rising_puff},
              {at::actor_release_slot, actor_release_slot},
              {at::obj_find_free_slot_down, obj_find_free_slot_down}});
    // Type 56 (the emitter) and type 55 (the puff it makes) are reached through the type table.
    rom_w32(rom::object_type_table + 4 * 56, at::actor_debris_emitter);
    rom_w32(rom::object_type_table + 4 * 55, at::actor_rising_puff);
    // Type 99 gets a stub handler, so slot 62 can hold an occupied object that does nothing.
    handler_stub(99);
    // The puff's animation: frame 0 held.
    rom_w16(rom::RISING_PUFF_ANIMATION, 5);
    rom_w16(rom::RISING_PUFF_ANIMATION + 2, 0);
    rom_w16(rom::RISING_PUFF_ANIMATION + 4, 0);
    install();
  }
};

TEST_F(DebrisManagerTest, EmitterLeavesFivePuffsThatRunInTheSameFrame) {
  make_slot(OBJ, 56, 200, 100);
  ram_w16(ram::random_value, 0x0003);  // x speed -3, y speed -8
  make_slot(62, 99, 0, 0);             // the pool search skips a used slot
  int emitter_runs = 0;
  for (int frame = 0; frame < 40; ++frame) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(frame));
    // Whether the emitter is alive is read before the pass, so the frame in which it frees itself
    // still counts as a run.
    bool alive = ram16(slot::address(OBJ)) != 0;
    call(at::obj_run_all);
    emitter_runs += alive;
    if (frame == 0) {
      EXPECT_EQ(ram16(slot::address(63)), 55u) << "first puff in slot 63";
      EXPECT_EQ(ram16(slot::address(63) + obj::state), 1u) << "ran in the same frame";
      EXPECT_EQ(ram16(slot::address(63) + obj::timer), 15u);
      // The puff's x holds the emitter's whole-pixel value, 200.
      EXPECT_EQ(ram16(slot::address(63) + obj::x), 200u) << "at the emitter's pixel position";
      EXPECT_EQ(ram8(slot::address(63) + obj::hidden), 0u);
    }
    if (frame == 4) {
      // Puffs appear on frames 0 and 4 here. The second one skips the used slot 62 and lands in
      // 61.
      EXPECT_EQ(ram16(slot::address(61)), 55u) << "second puff skips slot 62";
    }
  }
  // The emitter runs 21 times and ends itself. Only the filler in slot 62 is left among slots 48
  // to 63.
  EXPECT_EQ(emitter_runs, 21);
  EXPECT_EQ(ram16(slot::address(OBJ)), 0u);
  EXPECT_EQ(ram16(slot::address(62)), 99u);
  for (int s = 48; s <= 63; ++s)
    if (s != 62) {
      EXPECT_EQ(ram16(slot::address(s)), 0u) << "every puff ended, slot " << s;
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The hidden target with its explosion shower and the hidden damage core.
#include "bodies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index where every test in this file builds the box; all handler runs act on it.
constexpr int BOX = 20;
// Address of the target_mark field in the body-peer slot; the hidden target writes 2 there when it
// is destroyed, and the core leaves it alone.
constexpr uint32_t SLOT6_MARK = slot_field(slot::BODY_PEER, peer::target_mark);

class HiddenTargetsTest : public BodiesTest {
 protected:
  // The core's five state routines are registered in this order before install(), so its state
  // word picks them: the tests run state 3 as the shower and state 4 as the far effects.
  void SetUp() override {
    BodiesTest::SetUp();
    use(SVC_SOUND | SVC_POINTS | SVC_RANDOM | SVC_FREE_SLOTS | SVC_SLOT_CLEARS);
    image().state_table(rom::HIDDEN_CORE_STATE_TABLE,
                        {at::actor_hidden_core_setup, at::actor_hidden_core_armed,
                         at::actor_hidden_core_destroyed, at::actor_hidden_core_shower,
                         at::actor_hidden_core_far_effects});
    install();
  }
  // The frames (counted from 1) on which the stand-in at `tick` was called.
  std::vector<int> tick_frames(uint32_t handler, uint32_t tick, int frames) {
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
      int before = calls_to(tick);
      run_handler(handler, BOX);
      if (calls_to(tick) > before) out.push_back(f);
    }
    return out;
  }
  // Counts type 11 explosions over all 64 slots, so spawns are found whichever slot the free-slot
  // service handed out.
  int type11_count() {
    int n = 0;
    for (int s = 0; s < 64; ++s) n += slot_get(s, obj::type) == 11;
    return n;
  }
};

TEST_F(HiddenTargetsTest, BothSetUpAnInvisibleHurtingBoxWithScaledHitPoints) {
  for (uint32_t handler : {at::actor_hidden_target, at::actor_hidden_core}) {
    SlotBuilder(BOX).type(160).pos(300, 120);
    // With scaled_hit_points at 0, both handlers turn their 512 hit points into 384.
    ram_w16(ram::scaled_hit_points, 0);
    run_handler(handler, BOX);
    EXPECT_EQ(slot_get(BOX, obj::events), 0u);
    EXPECT_EQ(slot_get(BOX, obj::flags), 0xD0u);
    EXPECT_EQ(slot_get(BOX, obj::hidden), 1u);
    EXPECT_EQ(slot_get(BOX, obj::box_w), 16u);
    EXPECT_EQ(slot_get(BOX, obj::box_h), 32u);
    EXPECT_EQ(slot_get(BOX, obj::contact_damage), 16u);
    EXPECT_EQ(slot_get(BOX, obj::hp), 384u) << "512 scaled";
    EXPECT_EQ(slot_get(BOX, obj::state), 1u);
    EXPECT_EQ(slot_get(BOX, obj::timer), 1u) << "the set-up frame counts";
  }
}

// The target's routine first runs on frame 128 and the core's on frame 64, then once per period.
TEST_F(HiddenTargetsTest, IntactBoxesRunTheirCartridgeRoutineOnTheirPeriod) {
  SlotBuilder(BOX).type(160);
  EXPECT_EQ(tick_frames(at::actor_hidden_target, at::hidden_target_tick_01785a, 300),
            (std::vector<int>{128, 256}));
  SlotBuilder(BOX).type(161);
  EXPECT_EQ(tick_frames(at::actor_hidden_core, at::hidden_core_tick_018d98, 200),
            (std::vector<int>{64, 128, 192}));
  // The core hands its own slot address to its routine in A1.
  EXPECT_EQ(a1_at(at::hidden_core_tick_018d98).front(), reg(BOX));
}

TEST_F(HiddenTargetsTest, DestructionAwardsOnceAndStartsTheShowerInTheSameFrame) {
  for (uint32_t handler : {at::actor_hidden_target, at::actor_hidden_core}) {
    // Each pass starts with empty award and sound lists and slot 6's mark at 0, so the second
    // handler's results are not mixed with the first's.
    services().awards.clear();
    services().sounds.clear();
    ram_w8(SLOT6_MARK, 0);
    SlotBuilder(BOX).type(160).state(1).pos(300, 120).flags(0xD0).hp(0).timer(50)
        .field(obj::damage, 0xFFF0).field(hidden_target::mark, 0x55);
    run_handler(handler, BOX);
    EXPECT_EQ(slot_get(BOX, obj::state), 1u) << "hit points 0 are intact";
    EXPECT_TRUE(services().awards.empty());

    // 0xFFFF is negative as a word. Only a negative value counts as destroyed, and the handler
    // then resets it to 0.
    slot_put(BOX, obj::hp, 0xFFFF);
    ram_w16(ram::random_value, 0);
    run_handler(handler, BOX);
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{160}));
    EXPECT_EQ(slot_get(BOX, obj::hp), 0u);
    EXPECT_EQ(slot_get(BOX, obj::damage), 0u);
    EXPECT_EQ(slot_get(BOX, obj::flags), 0u) << "no longer hurts or attackable";
    EXPECT_EQ(slot_get(BOX, obj::state), 3u);
    EXPECT_EQ(slot_get(BOX, obj::timer), 1u);
    EXPECT_EQ(slot_get(62, obj::type), 11u) << "the first explosion comes in the same frame";
    // A second frame in state 3 must not award again.
    run_handler(handler, BOX);
    EXPECT_EQ(services().awards.size(), 1u);
    bool target = handler == at::actor_hidden_target;
    // The target tells slot 6, clears its mark and plays $0473; random_value
    // & 7 = 0 plays $0470 only from the next frame on. The core's shower
    // calls the random sound's second copy in both frames.
    EXPECT_EQ(ram8(SLOT6_MARK), target ? 2u : 0u);
    EXPECT_EQ(slot_get(BOX, hidden_target::mark), target ? 0u : 0x55u);
    EXPECT_EQ(services().sounds, (target ? std::vector<uint16_t>{0x0473, 0x0470} : std::vector<uint16_t>{0x0470, 0x0470}));
    // Empties the slots the explosions used, so the next handler's first explosion lands in slot
    // 62 again.
    for (int s = 55; s <= 62; ++s) SlotBuilder(s).type(0);
  }
}

TEST_F(HiddenTargetsTest, NearExplosionsDriftLeftFromARandomOffset) {
  // random_value -> offset right, offset down (r & 31, (r >> 3) & 31).
  struct Case { uint16_t r; int dx, dy; } cases[] = {
      {0x1234, 20, 6}, {0x0000, 0, 0}, {0xFFFF, 31, 31}, {0x00F8, 24, 31}, {0x8007, 7, 0}};
  for (uint32_t handler : {at::actor_hidden_target, at::actor_hidden_core}) {
    for (const Case& c : cases) {
      // X is 300.5 and y is 120.75 in 16.16. The explosion gets whole pixels only, since the
      // expected positions carry no fraction. Case 0x1234: 0x1234 & 31 = 20 and (0x1234 >> 3) & 31
      // = 6, giving (320, 126).
      SlotBuilder(BOX).type(160).state(3).x_fx(0x012C8000).y_fx(0x0078C000).timer(10);
      // Slot 58 is left with a timer and the hidden flag set, to show the spawn clears the slot
      // before using it.
      SlotBuilder(58).type(0).timer(99).field(obj::hidden, 1);
      services().free_slots = {58};
      ram_w16(ram::random_value, c.r);
      run_handler(handler, BOX);
      EXPECT_EQ(slot_get(58, obj::type), 11u);
      EXPECT_EQ(slot_get(58, obj::x), static_cast<uint32_t>(300 + c.dx) << 16) << c.r;
      EXPECT_EQ(slot_get(58, obj::y), static_cast<uint32_t>(120 + c.dy) << 16) << c.r;
      // -5.0 pixels per frame in 16.16.
      EXPECT_EQ(slot_get(58, obj::x_vel), 0xFFFB0000u);
      EXPECT_EQ(slot_get(58, obj::timer), 0u) << "a cleared slot";
      EXPECT_EQ(slot_get(58, obj::hidden), 0u);
    }
  }
  // The offsets read random_value as it stands rather than drawing from the random service.
  EXPECT_EQ(services().random_calls, 0u) << "the near shower never advances random_value";
}

TEST_F(HiddenTargetsTest, ShowerBoundariesAndFullSlots) {
  // Target: timer 143 -> 144 still spawns, the next frame frees the slot.
  SlotBuilder(BOX).type(160).state(3).pos(10, 10).timer(143);
  // Up to five frames are allowed, but the run stops once the slot is freed, so frames is 2.
  HandlerRun r = run_handler(at::actor_hidden_target, BOX, 5);
  EXPECT_EQ(r.frames, 2);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(type11_count(), 1);
  for (int s = 55; s <= 62; ++s) SlotBuilder(s).type(0);

  // Core: 144 still spawns, 145 sets state 4 without a spawn.
  SlotBuilder(BOX).type(161).state(3).pos(10, 10).timer(143);
  run_handler(at::actor_hidden_core, BOX);
  EXPECT_EQ(type11_count(), 1);
  run_handler(at::actor_hidden_core, BOX);
  EXPECT_EQ(slot_get(BOX, obj::state), 4u);
  EXPECT_EQ(slot_get(BOX, obj::timer), 145u);
  EXPECT_EQ(type11_count(), 1);
  for (int s = 55; s <= 62; ++s) SlotBuilder(s).type(0);

  // No free slot: nothing made, the timer runs on.
  for (uint32_t handler : {at::actor_hidden_target, at::actor_hidden_core}) {
    // State 3 with no free slot: the shower still counts its timer up from 20 to 21 and spawns
    // nothing.
    SlotBuilder(BOX).type(160).state(3).timer(20);
    services().free_slots = {NO_SLOT};
    run_handler(handler, BOX);
    EXPECT_EQ(slot_get(BOX, obj::timer), 21u);
    EXPECT_EQ(type11_count(), 0);
  }
}

TEST_F(HiddenTargetsTest, TargetRunsTheShowerForAnyOtherStateWord) {
  // Includes words with the sign bit set; the target keeps each of them unchanged and runs the
  // shower for it.
  for (uint16_t state : {4, 0x7FFF, 0xFFFF, 0x8000}) {
    SlotBuilder(BOX).type(160).state(state).pos(50, 60).timer(3);
    services().free_slots = {55};
    ram_w16(ram::random_value, 0);
    run_handler(at::actor_hidden_target, BOX);
    EXPECT_EQ(slot_get(BOX, obj::timer), 4u) << state;
    EXPECT_EQ(slot_get(BOX, obj::state), state);
    // random_value 0 gives a zero offset, so the explosion sits at the box's x of 50.
    EXPECT_EQ(slot_x(55), 50) << state;
  }
}

// The far effects ignore the box position. The draws $1FF3 and $ABCD give ($1F3, $1F) and ($1CD,
// $AB): the low nine bits become x and the high byte becomes y.
TEST_F(HiddenTargetsTest, CoreFinallyMakesThreeFarEffectsPerFrameFromTheTopSlots) {
  SlotBuilder(BOX).type(161).state(4).pos(10, 10);
  services().random = {0x1FF3, 0xABCD, 0x0200};
  // The middle answer has no slot, so of three attempts only two make an effect and only two
  // random draws are taken.
  services().free_slots = {63, NO_SLOT, 39};
  run_handler(at::actor_hidden_core, BOX);
  EXPECT_EQ(services().random_calls, 2u) << "no random draw for the attempt without a slot";
  EXPECT_EQ(slot_get(63, obj::type), 11u);
  EXPECT_EQ(slot_x(63), 0x1F3);
  EXPECT_EQ(slot_y(63), 0x1F);
  EXPECT_EQ(slot_get(63, obj::x_vel), 0xFFFB0000u);
  EXPECT_EQ(slot_get(39, obj::type), 11u);
  EXPECT_EQ(slot_x(39), 0x1CD);
  EXPECT_EQ(slot_y(39), 0xAB);
  // State 4 persists, so the core keeps making far effects every frame.
  EXPECT_EQ(slot_get(BOX, obj::state), 4u);
  // The searches were top searches of 25 slots: D0 = 24.
  int tops = 0;
  for (const StubCall& c : calls())
    if (c.address == at::obj_find_free_slot_top) {
      EXPECT_EQ(c.cpu.d[0] & 0xFFFF, 24u);
      ++tops;
    }
  EXPECT_EQ(tops, 3);
  // Next frame again three, with fresh numbers.
  services().free_slots = {50, 51, 52};
  run_handler(at::actor_hidden_core, BOX);
  EXPECT_EQ(type11_count(), 5);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The orbiting pair waves: the spawner's release of a pair (fields, links,
// random choices, the address hook), its failures and its count, its last
// wait; the orbiter's circling and destruction; the companion's release.
#include <cmath>

#include "wave_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SPAWNER = 2;
constexpr uint16_t SPAWNER_TYPE = 183;  // any type: the handlers are run by address
constexpr uint16_t ORBITER_TYPE = 180;
constexpr uint16_t COMPANION_TYPE = 182;

// Forms a slot pointer as the handlers store it: slot::address(s) with 0xFF in the top byte.
// Partner fields and the hook's a2 are compared against this form.
uint32_t sx(int s) { return 0xFF000000u | slot::address(s); }
// The maths stand-in's sine of an angle 0-255, magnitude 255.
int32_t sine(uint32_t angle) { return static_cast<int32_t>(std::lround(255.0 * std::sin((angle & 0xFF) * 2.0 * M_PI / 256.0))); }
// The wave stand-in used here: the index read as a signed byte.
int32_t wave(uint32_t index) { return static_cast<int8_t>(index & 0xFF); }

// Runs the pair wave's handlers by address on slots the tests prepare; the spawner helpers below
// always use slot 2 as the spawner.
class OrbitingPairsTest : public WaveTest {
 protected:
  void SetUp() override {
    WaveTest::SetUp();
    // With the wave service returning its index unchanged, expected orbit offsets can be worked
    // out with the local wave() helper, which reads that index as a signed byte.
    services().wave = [](uint8_t i) { return i; };
    image().words(rom::WAVE_TABLE, {0});
    install();
  }
  // Runs the spawner handler on slot 2 for the given number of frames; the result's freed flag
  // tells whether the slot was released.
  HandlerRun spawner(int frames = 1) { return run(at::actor_pair_wave_spawner, SPAWNER, frames); }
  // A spawner whose next frame releases a pair.
  void spawner_due(int pairs_left = 10) {
    // State 1 with timer 0 is a countdown with nothing left to wait, which the first test shows
    // ends in a release; pairs_left defaults to 10, the value set-up itself writes.
    SlotBuilder(SPAWNER).type(SPAWNER_TYPE).state(1).timer(0).field(pair_wave::pairs_left, static_cast<uint32_t>(pairs_left));
  }
};

// Frame 1 is set-up, which leaves the timer at 49; frames 2 to 50 take it to 0, and frame 51
// releases the first pair: 1 + 49 + 1 = 51.
TEST_F(OrbitingPairsTest, SetUpThenTheFirstPairOnTheFiftyFirstFrame) {
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE).flags(0x53);
  spawner();
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 49u) << "set-up runs on into the countdown";
  EXPECT_EQ(slot_get(SPAWNER, pair_wave::pairs_left), 10u);
  EXPECT_EQ(ram16(slot_field(SPAWNER, obj::events)), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
  spawner(49);
  // After 50 frames the timer has only just reached 0, and no pair exists yet.
  EXPECT_EQ(slot_get(3, obj::type), 0u) << "frame 50";
  spawner();
  EXPECT_EQ(slot_get(3, obj::type), COMPANION_TYPE) << "frame 51";
  EXPECT_EQ(slot_get(4, obj::type), ORBITER_TYPE);
  // Each release takes one from pairs_left.
  EXPECT_EQ(slot_get(SPAWNER, pair_wave::pairs_left), 9u);
}

// The pair's fields from the random value before (height) and after the
// call of util_next_random (direction, speed, delay).
TEST_F(OrbitingPairsTest, PairFieldsComeFromTheRandomValueBeforeAndAfterItsStep) {
  // before is the shared random word as the spawner finds it, after is what the single random call
  // returns; y, direction, speed and delay are the results expected from them.
  struct Case {
    uint16_t before, after;
    int16_t y;
    uint32_t direction, speed, delay;
  };
  const Case cases[] = {
      {0x00FF, 0x2A08, 167, 32, 106, 58},  // highest start, straight left, speed 106
      {0x0100, 0x0035, 40, 24, 64, 103},   // lowest start, down-left, slowest
      {0x7F80, 0xFF3F, 40, 32, 127, 113},  // fastest, longest delay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // Every byte of slots 3 to 5 is set to 0x77 and then only the type is cleared, so the slots
    // count as free yet hold 0x7777 in each field the spawner leaves unwritten, which the checks
    // on the orbiter's timer and the companion's phase rely on.
    for (int s = 3; s <= 5; ++s) fill_slot_bytes(s, 0x77);
    for (int s = 3; s <= 5; ++s) SlotBuilder(s, SlotBuilder::keep).type(0);
    spawner_due();
    ram_w16(ram::random_value, c.before);
    services().random = {c.after};
    // The counter is reset so the check below can show exactly one random call per pair.
    services().random_calls = 0;
    spawner();
    // With slots 3 to 5 free, the companion takes slot 3 and the orbiter slot 4.
    const int comp = 3, orb = 4;
    EXPECT_EQ(slot_get(orb, obj::type), ORBITER_TYPE);
    // 0x01500000 is 336 px in 16.16; the orbiter, its base point and the companion all start at
    // this x.
    EXPECT_EQ(slot_get(orb, obj::x), 0x01500000u);
    EXPECT_EQ(slot_get(orb, obj::y), static_cast<uint32_t>(c.y) << 16);
    EXPECT_EQ(slot_get(orb, pair_wave::base_x), 0x01500000u);
    EXPECT_EQ(slot_get(orb, pair_wave::base_y), static_cast<uint32_t>(c.y) << 16);
    const int32_t speed = static_cast<int32_t>(c.speed);
    // x uses the angle a quarter turn ahead and scales by 4, y scales by 2: for direction 32,
    // speed 106, angle 192 gives sine -255, so x velocity is -255 * 106 * 4 = -108120, while
    // sine(128) = 0 makes y velocity 0, a straight leftward drift.
    EXPECT_EQ(slot_get_signed(orb, pair_wave::base_x_vel), sine(4 * c.direction + 64) * speed * 4);
    EXPECT_EQ(slot_get_signed(orb, pair_wave::base_y_vel), sine(4 * c.direction) * speed * 2);
    EXPECT_EQ(slot_get(orb, obj::priority), 0xFFu);
    EXPECT_EQ(ram16(slot_field(orb, obj::events)), 0x0052u);
    EXPECT_EQ(slot_get(orb, obj::box_w), 12u);
    EXPECT_EQ(slot_get(orb, obj::box_h), 40u);
    EXPECT_EQ(slot_get(orb, obj::contact_damage), 8u);
    EXPECT_EQ(slot_get(orb, obj::hp), 0u) << "the first hit destroys it";
    EXPECT_EQ(slot_get(orb, obj::anim_script), rom::ORBITER_ANIM);
    EXPECT_EQ(slot_get(orb, pair_wave::phase), 0u);
    // The two slots point at each other through partner, in the 0xFF-topped pointer form.
    EXPECT_EQ(slot_get(orb, pair_wave::partner), sx(comp));
    EXPECT_EQ(slot_get(orb, obj::timer), 0x7777u) << "bytes the spawner does not name are kept";

    EXPECT_EQ(slot_get(comp, obj::type), COMPANION_TYPE);
    EXPECT_EQ(slot_get(comp, obj::state), 0u);
    EXPECT_EQ(slot_get(comp, obj::x), 0x01500000u);
    // The companion starts 45 px above the orbiter, the same offset the orbiter keeps applying
    // while it circles.
    EXPECT_EQ(slot_get(comp, obj::y), static_cast<uint32_t>(c.y - 45) << 16);
    EXPECT_EQ(slot_get(comp, obj::priority), 0xFFu);
    EXPECT_EQ(ram16(slot_field(comp, obj::events)), 0x0002u);
    EXPECT_EQ(slot_get(comp, obj::anim_script), rom::COMPANION_ANIM);
    EXPECT_EQ(slot_get(comp, pair_wave::partner), sx(orb));
    // The companion's phase is not written at release, so it keeps the filler bytes.
    EXPECT_EQ(slot_get(comp, pair_wave::phase), 0x7777u);

    // The delay goes into the spawner's own timer, setting the wait before the next pair.
    EXPECT_EQ(slot_get(SPAWNER, obj::timer), c.delay);
    EXPECT_EQ(services().random_calls, 1u);
    // One hook call per pair, made with a2 pointing at the orbiter after its x is written and
    // before its y.
    ASSERT_EQ(hooks().size(), 1u);
    EXPECT_EQ(hooks()[0].address, 0x03B5E0u);
    EXPECT_EQ(hooks()[0].cpu.a[2], sx(orb));
    EXPECT_EQ(hooks()[0].x, 0x01500000u);
    EXPECT_EQ(hooks()[0].y, 0u) << "the hook comes before the height";
    // Hooks are cleared so the next case counts its own call from zero.
    clear_hooks();
  }
}

// A non-zero hook answer stops the release right after the orbiter's x: the orbiter has no y or
// priority, the companion has its type but no x, and the spawner's timer and pairs_left stay as
// spawner_due left them.
TEST_F(OrbitingPairsTest, HookAnsweringNonZeroEndsTheFrameAfterTheOrbitersX) {
  hook_answer = 1;
  spawner_due();
  ram_w16(ram::random_value, 0x0010);
  spawner();
  EXPECT_EQ(slot_get(4, obj::type), ORBITER_TYPE);
  EXPECT_EQ(slot_get(4, obj::x), 0x01500000u);
  EXPECT_EQ(slot_get(4, obj::y), 0u);
  EXPECT_EQ(slot_get(4, obj::priority), 0u);
  EXPECT_EQ(slot_get(3, obj::type), COMPANION_TYPE);
  EXPECT_EQ(slot_get(3, obj::x), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 0u);
  EXPECT_EQ(slot_get(SPAWNER, pair_wave::pairs_left), 10u);
}

// Where the pair goes, or why none is made, by the free slots.
TEST_F(OrbitingPairsTest, FreeSlotsDecideWhetherAndWhereAPairGoes) {
  struct Case {
    const char* name;
    std::initializer_list<int> free;
    int companion, orbiter;  // -1: none made
  };
  // In these cases the companion takes the lowest listed free slot under 32 and the orbiter the
  // next free slot above it; with no free slot under 32, or nothing free above the one there is,
  // no pair is made.
  const Case cases[] = {
      {"no general slot", {32, 40, 60}, -1, -1},
      {"one general slot and nothing above", {17}, -1, -1},
      {"the orbiter in the attack slot", {17, 32}, 17, 32},
      {"the orbiter in the effect pool", {9, 63}, 9, 63},
      {"the orbiter below its companion", {5, 30}, 5, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every slot but the listed ones is filled, so the listed slots are the only free ones.
    fill_slots_but(c.free);
    spawner_due(6);
    spawner();
    // A failed release leaves the timer at 0 and pairs_left untouched, so the attempt uses up
    // nothing; a release here sets the wait to 50.
    EXPECT_EQ(slot_get(SPAWNER, obj::timer), c.orbiter < 0 ? 0u : 50u);
    EXPECT_EQ(slot_get(SPAWNER, pair_wave::pairs_left), c.orbiter < 0 ? 6u : 5u);
    for (int s : c.free) {
      const uint32_t want = s == c.companion ? COMPANION_TYPE : s == c.orbiter ? ORBITER_TYPE : 0u;
      EXPECT_EQ(slot_get(s, obj::type), want) << "slot " << s;
    }
  }
}

TEST_F(OrbitingPairsTest, ElevenPairsThenTheWaitForTheLastOrbiter) {
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE);
  // 51 * 11 - 1 = 560 frames: with set-up on frame 1 and a wait of 50 here, pair n lands on frame
  // 51n, so the eleventh falls on frame 561.
  spawner(51 * 11 - 1);
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  // Pair n, counted from 0, takes slots 3 + 2n and 4 + 2n, so slot 23 holds the eleventh pair's
  // companion.
  EXPECT_EQ(slot_get(3 + 2 * 10, obj::type), 0u) << "ten pairs by frame 560";
  spawner();
  EXPECT_EQ(slot_get(3 + 2 * 10, obj::type), COMPANION_TYPE) << "the eleventh on frame 561";
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 2u);
  // pairs_left counts 10 down to -1: a release happens while the count is still at least 0, giving
  // eleven, and the one that takes it below 0 moves the spawner to state 2.
  EXPECT_EQ(slot_get_signed(SPAWNER, pair_wave::pairs_left), -1);
  spawner(60);
  EXPECT_EQ(slot_get(3 + 2 * 11, obj::type), 0u) << "no twelfth pair";
}

TEST_F(OrbitingPairsTest, LastWaitEndsWhenNoOrbiterIsLeftInSlotsTwoToSixtyThree) {
  struct Case {
    int orbiter_slot;  // -1: none
    bool freed;
  };
  const Case cases[] = {{-1, true}, {1, true}, {3, false}, {31, false}, {32, false}, {63, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orbiter_slot);
    // Every other slot holds the companion type, so only the orbiter type in the tested slot
    // decides the wait.
    for (int s = 0; s < slot::COUNT; ++s) SlotBuilder(s).type(s == SPAWNER ? SPAWNER_TYPE : COMPANION_TYPE);
    if (c.orbiter_slot >= 0) SlotBuilder(c.orbiter_slot).type(ORBITER_TYPE);
    SlotBuilder(SPAWNER, SlotBuilder::keep).state(2);
    // An orbiter in slot 1 is ignored, one in slot 3, 31, 32 or 63 keeps the spawner alive, and
    // with none the spawner frees itself.
    EXPECT_EQ(spawner().freed, c.freed);
  }
  // Any state above 2 waits the same way.
  for (int s = 2; s < slot::COUNT; ++s) SlotBuilder(s).type(0);
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE).state(7);
  EXPECT_TRUE(spawner().freed);
}

// The orbiter's base point drifts; it circles it (32 px across, 16 up and
// down) and carries its companion 45 px above.
TEST_F(OrbitingPairsTest, OrbiterCirclesItsDriftingBasePoint) {
  struct Case {
    uint16_t phase;  // before the frame
  };
  const Case cases[] = {{0x0000}, {0x0078}, {0x00FC}, {0x013C}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    SlotBuilder(5).type(COMPANION_TYPE);
    // The base point moves by -0x18000 (-1.5 px) in x and 0x4000 (0.25 px) in y each frame.
    SlotBuilder(4)
        .type(ORBITER_TYPE)
        .field(pair_wave::base_x, 0x01200000)
        .field(pair_wave::base_y, 0x00600000)
        .field(pair_wave::base_x_vel, 0xFFFE8000)
        .field(pair_wave::base_y_vel, 0x00004000)
        .field(pair_wave::phase, c.phase)
        .field(pair_wave::partner, sx(5));
    run(at::actor_orbiter, 4);
    // Phase gains 4 per frame and wraps at 16 bits; 0x00FC becomes 0x0100, crossing into the next
    // low byte.
    const uint32_t p = (c.phase + 4u) & 0xFFFF;
    const uint32_t bx = 0x01200000 - 0x18000, by = 0x00604000;
    EXPECT_EQ(slot_get(4, pair_wave::phase), p);
    EXPECT_EQ(slot_get(4, pair_wave::base_x), bx);
    EXPECT_EQ(slot_get(4, pair_wave::base_y), by);
    // For phase 0x78, p is 0x7C: wave(0xBC) is -68, so x sits -68 * 0x4000 = -17 px from the base;
    // wave(0x7C) is 124, so y sits 124 * 0x2000 = +15.5 px from it.
    const uint32_t x = bx + static_cast<uint32_t>(wave(p + 0x40) * 0x4000);
    const uint32_t y = by + static_cast<uint32_t>(wave(p) * 0x2000);
    EXPECT_EQ(slot_get(4, obj::x), x);
    EXPECT_EQ(slot_get(4, obj::y), y);
    // The companion is placed from the orbiter's new position in the same frame, 0x2D (45) px up.
    EXPECT_EQ(slot_get(5, obj::x), x);
    EXPECT_EQ(slot_get(5, obj::y), y - 0x002D0000u);
  }
}

// Shot down: whatever object holds its partner slot has its state word
// advanced, and the orbiter's slot becomes the explosion.
TEST_F(OrbitingPairsTest, DestroyedOrbiterTellsItsPartnerSlotAndExplodes) {
  // A partner of any type gets the same treatment, shown with type 77.
  for (uint16_t partner_type : {COMPANION_TYPE, uint16_t{77}}) {
    SCOPED_TRACE(partner_type);
    clear_calls();
    SlotBuilder(5).type(partner_type).state(4).pos(10, 10);
    // Negative hp takes the destroyed path on this frame.
    SlotBuilder(4).type(ORBITER_TYPE).hp(-2).pos(100, 90).field(pair_wave::partner, sx(5));
    run(at::actor_orbiter, 4);
    // The partner's state goes from 4 to 5 while its position is left as it was.
    EXPECT_EQ(slot_get(5, obj::state), 5u);
    EXPECT_EQ(slot_x(5), 10) << "not moved";
    std::vector<StubCall> c = calls_at(at::obj_become_explosion);
    ASSERT_EQ(c.size(), 1u);
    // For the explosion call a1 and a2 both hold the orbiter's slot, and d0 and d1 are both 1.
    EXPECT_EQ(c[0].cpu.a[2], c[0].cpu.a[1]);
    EXPECT_EQ(c[0].cpu.a[1] & 0xFFFFFF, slot::address(4));
    EXPECT_EQ(c[0].cpu.d[0], 1u);
    EXPECT_EQ(c[0].cpu.d[1], 1u);
    EXPECT_EQ(slot_get(4, obj::type), EXPLOSION_TYPE);
  }
}

TEST_F(OrbitingPairsTest, AttachedCompanionLeavesOnceItsOrbiterSlotHoldsTypeZeroOrOne) {
  for (uint16_t t : {0, 1, 2, 180}) {
    SCOPED_TRACE(t);
    SlotBuilder(4).type(t);
    SlotBuilder(5).type(COMPANION_TYPE).pos(50, 60).field(pair_wave::partner, sx(4));
    // Types 0 and 1 in the partner slot free the companion; types 2 and 180 keep it.
    EXPECT_EQ(run(at::actor_orbiter_companion, 5).freed, t <= 1);
    if (t > 1) {
      // While kept, the companion's own handler leaves its y alone.
      EXPECT_EQ(slot_y(5), 60);
    }
  }
}

// Released on the frame after the orbiter's destruction: no longer hurts,
// then speeds up to the left and upward, wobbling, and is never freed here.
TEST_F(OrbitingPairsTest, ReleasedCompanionFliesOffUpAndLeft) {
  SlotBuilder(5).type(COMPANION_TYPE).state(1).pos(200, 100).flags(0x12).field(pair_wave::phase, 0x4444);
  const int checks[] = {1, 2, 6, 11};
  int done = 0;
  // Each pass runs k - done more frames, so the checks land on frames 1, 2, 6 and 11 counted from
  // the start.
  for (int k : checks) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(run(at::actor_orbiter_companion, 5, k - done).freed);
    done = k;
    EXPECT_EQ(slot_get(5, obj::state), 2u);
    // The 0x10 bit of flags is cleared on the first frame as state 1 becomes 2.
    EXPECT_EQ(slot_get(5, obj::flags), 0x02u);
    // Velocity grows by -0x1800 in x and -0x800 in y per frame and the base moves by the new
    // velocity, so after k frames it has moved k(k+1)/2 steps: after 6 frames, 21 * -0x1800 =
    // -0x1F800, about -2 px.
    EXPECT_EQ(slot_get_signed(5, pair_wave::base_x_vel), -0x1800 * k);
    EXPECT_EQ(slot_get_signed(5, pair_wave::base_y_vel), -0x800 * k);
    const int32_t sum = k * (k + 1) / 2;
    const uint32_t bx = (200u << 16) - static_cast<uint32_t>(0x1800 * sum);
    const uint32_t by = (100u << 16) - static_cast<uint32_t>(0x800 * sum);
    EXPECT_EQ(slot_get(5, pair_wave::base_x), bx);
    EXPECT_EQ(slot_get(5, pair_wave::base_y), by);
    // The first frame replaces the 0x4444 phase, after which the phase gains 24 per frame.
    EXPECT_EQ(slot_get(5, pair_wave::phase), static_cast<uint32_t>(24 * k));
    EXPECT_EQ(slot_get(5, obj::x), bx);
    // y wobbles around the base by wave(phase) * 0x800: at k = 6 the phase 144 gives wave -112,
    // putting y 3.5 px past the base.
    EXPECT_EQ(slot_get(5, obj::y), by - static_cast<uint32_t>(wave(24 * k) * 0x800));
  }
  // 200 more frames still do not free it.
  EXPECT_FALSE(run(at::actor_orbiter_companion, 5, 200).freed);
}

}  // namespace VXM_TEST_FILE
}  // namespace

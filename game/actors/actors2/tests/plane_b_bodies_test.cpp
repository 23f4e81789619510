// The plane-B body controllers and the plane-B body driver.
#include "bodies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int BODY = 7;
constexpr int PART_A = 11;                    // body A's and the driver's part
constexpr int PART_B1 = 33, PART_B2 = 14;     // body B's two parts
// The peer slot's body_flash field is where body B writes the larger of its parts' hit flashes.
constexpr uint32_t SLOT6_FLASH = slot_field(slot::BODY_PEER, peer::body_flash);

// State routines of the three tables: recording stand-ins in the cartridge
// stretch that the interpreter would run.
constexpr uint32_t STATE_A = 0x017700, STATE_B = 0x017B00, STATE_D = 0x018B00;

// Fixture that points the three state tables at recording routines: body A's record the body
// timer, body B's record their index and the jitter field and can overwrite the jitter, and the
// driver's record only that they were called.
class PlaneBBodiesTest : public BodiesTest {
 protected:
  void SetUp() override {
    BodiesTest::SetUp();
    use(SVC_SOUND | SVC_POINTS | SVC_RANDOM);
    std::initializer_list<uint32_t> a = {STATE_A, STATE_A + 2, STATE_A + 4};
    image().state_table(rom::PLANE_B_BODY_A_STATE_TABLE, a);
    image().state_table(rom::PLANE_B_BODY_B_STATE_TABLE,
                        {STATE_B, STATE_B + 2, STATE_B + 4, STATE_B + 6, STATE_B + 8, STATE_B + 10,
                         STATE_B + 12, STATE_B + 14, STATE_B + 16});
    image().state_table(rom::PLANE_B_BODY_STATE_TABLE, {STATE_D, STATE_D + 2});
    // Nine stubs are placed per table at 2-byte steps, enough for body B's nine states.
    for (int n = 0; n < 9; ++n) {
      stub(STATE_A + 2 * n, [this] { seen_timer.push_back(slot_get(BODY, obj::timer)); });
      stub(STATE_B + 2 * n, [this, n] {
        seen_states.push_back(n);
        seen_jitter.push_back(slot_get(BODY, plane_b_body::jitter));
        // An override set by a test shows whether plane B reads the jitter after the state routine
        // has run.
        if (state_b_jitter) slot_put(BODY, plane_b_body::jitter, *state_b_jitter);
      });
      stub(STATE_D + 2 * n);
    }
    install();
  }
  // Filled in by the state routines during run_handler and read back by the tests.
  std::vector<uint32_t> seen_timer, seen_jitter;
  std::vector<int> seen_states;
  std::optional<uint32_t> state_b_jitter;
};

TEST_F(PlaneBBodiesTest, BodyACallsItsStepsInOrderAndPlacesPlaneBWithAShake) {
  // State 1 picks STATE_A + 2, and the timer at 9 shows it is incremented before that routine
  // runs.
  SlotBuilder(BODY).type(150).state(1).x_fx(0x00C88000).y_fx(0x00644000).timer(9);
  // Damage 0xFFF0 is negative, which is what triggers the 0x0217 hit sound.
  SlotBuilder(PART_A).field(obj::damage, 0xFFF0);
  // The jitter is 0x1237 & 3 = 3, the +3 in the x check below.
  ram_w16(ram::random_value, 0x1237);
  run_handler(at::actor_plane_b_body_a, BODY);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::snd_request, at::plane_b_body_parts_017464,
                                                     STATE_A + 2, at::plane_b_body_a_after_0176e6}));
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0217}));
  EXPECT_EQ(seen_timer, (std::vector<uint32_t>{10})) << "the timer counts before the state routine";
  EXPECT_EQ(calls()[1].cpu.a[0], reg(PART_A)) << "the part step sees the part's slot in A0";
  EXPECT_EQ(a1_at(STATE_A + 2), (std::vector<uint32_t>{reg(BODY)}));
  EXPECT_EQ(ram32(ram::plane_b_x), 0x007B8000u) << "200.5 - 80 + 3";
  EXPECT_EQ(ram32(ram::plane_b_y), 0x00FBC000u) << "352 - 100.25";
}

TEST_F(PlaneBBodiesTest, PlaneBPlacementTakesWholeLongsAndWrapsItsPixelWords) {
  // x, y (16.16), random_value -> plane B x, y; the same for both bodies and
  // the driver (body B's jitter is random_value & 3 stored before its state).
  struct Case { uint32_t x, y; uint16_t r; uint32_t bx, by; } cases[] = {
      {0x00C88000, 0x00644000, 0x0003, 0x007B8000, 0x00FBC000},
      {0x00500000, 0x01600000, 0xFFFC, 0x00000000, 0x00000000},
      {0x00100001, 0x00000000, 0x0001, 0xFFC10001, 0x01600000},  // 16 - 80 + 1 wraps below 0
      {0x00000000, 0x80000000, 0x0002, 0xFFB20000, 0x81600000},  // -y of $80000000 is itself
  };
  // All three handlers share one placement, so every case must give the same result for each.
  for (uint32_t handler : {at::actor_plane_b_body_a, at::actor_plane_b_body_b, at::actor_plane_b_body}) {
    for (const Case& c : cases) {
      // No state is set here, so the placement is checked on its own.
      SlotBuilder(BODY).type(150).x_fx(c.x).y_fx(c.y);
      ram_w16(ram::random_value, c.r);
      run_handler(handler, BODY);
      EXPECT_EQ(ram32(ram::plane_b_x), c.bx) << std::hex << handler << " " << c.x;
      EXPECT_EQ(ram32(ram::plane_b_y), c.by) << std::hex << handler << " " << c.y;
    }
  }
}

TEST_F(PlaneBBodiesTest, HitSoundsOnePerPartWithNegativePendingDamage) {
  // Only the sign bit (bit 15) of each part's pending damage counts: 0x7FFF makes no sound and
  // 0xFFF0 makes one.
  struct Case { uint16_t d1, d2; size_t sounds; } cases[] = {
      {0x8000, 0xFFFF, 2}, {0xFFFF, 0x0000, 1}, {0x0000, 0x0001, 0}, {0x7FFF, 0xFFF0, 1}};
  for (const Case& c : cases) {
    services().sounds.clear();
    SlotBuilder(BODY).type(151).state(0);
    SlotBuilder(PART_B1).hp(10).field(obj::damage, c.d1);
    SlotBuilder(PART_B2).hp(10).field(obj::damage, c.d2);
    run_handler(at::actor_plane_b_body_b, BODY);
    EXPECT_EQ(services().sounds.size(), c.sounds) << c.d1 << " " << c.d2;
  }
  // Body A has one part, so a negative damage word gives exactly one sound.
  for (uint16_t d : {0x8000, 0x0000, 0x0010}) {
    services().sounds.clear();
    SlotBuilder(BODY).type(150);
    SlotBuilder(PART_A).field(obj::damage, d);
    run_handler(at::actor_plane_b_body_a, BODY);
    EXPECT_EQ(services().sounds.size(), d & 0x8000 ? 1u : 0u) << d;
  }
}

TEST_F(PlaneBBodiesTest, BodyBMergesItsPartsHitPointsAndGoesToStateEight) {
  // hp of the two parts -> destroyed (summed as a 16-bit word).
  struct Case { int16_t hp1, hp2; bool destroyed; } cases[] = {
      {16384, 16384, true}, {0, 0, false}, {-1, 0, true}, {5, -5, false}, {-32768, 32767, true},
      {100, -101, true}};
  for (const Case& c : cases) {
    seen_states.clear();
    services().awards.clear();
    SlotBuilder(BODY).type(151).state(2);
    SlotBuilder(PART_B1).hp(c.hp1).field(obj::damage, 0xFFFE);
    SlotBuilder(PART_B2).hp(c.hp2).field(obj::damage, 0xFFFD);
    run_handler(at::actor_plane_b_body_b, BODY);
    // The state routine already sees state 8, so the switch happens before the routine is called.
    EXPECT_EQ(seen_states, (std::vector<int>{c.destroyed ? 8 : 2})) << c.hp1 << " " << c.hp2;
    EXPECT_EQ(slot_get(BODY, obj::state), c.destroyed ? 8u : 2u);
    EXPECT_EQ(services().awards, (c.destroyed ? std::vector<uint16_t>{151} : std::vector<uint16_t>{}));
    // Destroying the body zeroes both parts' hit points and pending damage.
    EXPECT_EQ(slot_get(PART_B1, obj::hp), c.destroyed ? 0u : static_cast<uint16_t>(c.hp1));
    EXPECT_EQ(slot_get(PART_B2, obj::hp), c.destroyed ? 0u : static_cast<uint16_t>(c.hp2));
    EXPECT_EQ(slot_get(PART_B1, obj::damage), c.destroyed ? 0u : 0xFFFEu);
    EXPECT_EQ(slot_get(PART_B2, obj::damage), c.destroyed ? 0u : 0xFFFDu);
  }
  // Once the parts are cleared the sum is 0: no second award.
  services().awards.clear();
  seen_states.clear();
  run_handler(at::actor_plane_b_body_b, BODY);
  EXPECT_TRUE(services().awards.empty());
  EXPECT_EQ(seen_states, (std::vector<int>{8}));
}

TEST_F(PlaneBBodiesTest, BodyBCopiesTheLargerHitFlashAndTakesItsJitterBeforeTheState) {
  // The comparison is signed: -1 beats -5, and 0 beats -32768.
  struct Case { int16_t f1, f2, out; } cases[] = {{3, 7, 7}, {7, 3, 7}, {-1, -5, -1}, {-32768, 0, 0}, {4, 4, 4}};
  for (const Case& c : cases) {
    SlotBuilder(BODY).type(151).state(0);
    SlotBuilder(PART_B1).hp(1).field(obj::hit_flash, static_cast<uint16_t>(c.f1));
    SlotBuilder(PART_B2).hp(1).field(obj::hit_flash, static_cast<uint16_t>(c.f2));
    run_handler(at::actor_plane_b_body_b, BODY);
    EXPECT_EQ(ram16(SLOT6_FLASH), static_cast<uint16_t>(c.out)) << c.f1 << " " << c.f2;
  }
  // The state routine sees random_value & 3; plane B takes what it leaves.
  seen_jitter.clear();
  clear_calls();
  // The state routine writes 40 over the jitter, and plane B then uses 100 - 80 + 40.
  state_b_jitter = 40;
  SlotBuilder(BODY).type(151).state(0).pos(100, 352);
  // 0x00FE & 3 = 2 is the jitter the state routine sees.
  ram_w16(ram::random_value, 0x00FE);
  run_handler(at::actor_plane_b_body_b, BODY);
  EXPECT_EQ(seen_jitter, (std::vector<uint32_t>{2}));
  EXPECT_EQ(ram16(ram::plane_b_x), 100 - 80 + 40);
  EXPECT_EQ(call_addresses().front(), at::plane_b_body_parts_017464);
  EXPECT_EQ(calls().front().cpu.a[0], reg(PART_B2)) << "the part step sees the last part in A0";
}

TEST_F(PlaneBBodiesTest, DriverCallsThePartStepOnlyWhileItHurtsThePlayer) {
  // Bit 4 (0x10) alone decides whether the part step runs: 0xEF lacks it and 0x10 has it.
  for (uint8_t flags : {0x10, 0xEF, 0x00, 0xFF}) {
    clear_calls();
    // A timer at 0xFFFF shows the increment wraps the word to 0.
    SlotBuilder(BODY).type(152).state(1).flags(flags).timer(0xFFFF);
    SlotBuilder(PART_A).field(obj::damage, 0);
    run_handler(at::actor_plane_b_body, BODY);
    std::vector<uint32_t> expect;
    if (flags & 0x10) expect.push_back(at::plane_b_body_parts_017464);
    expect.push_back(at::plane_b_body_step_018c18);
    expect.push_back(STATE_D + 2);
    EXPECT_EQ(call_addresses(), expect) << int(flags);
    EXPECT_EQ(slot_get(BODY, obj::timer), 0u) << "the timer word wraps";
  }
}

TEST_F(PlaneBBodiesTest, DriverFlashCountdownLiftsPlaneBOnItsOddValues) {
  // +84 before the frame -> after, lifted by 256 lines.
  SlotBuilder(BODY).type(152).state(0).pos(0, 100).field(plane_b_body::flash, 5);
  ram_w16(ram::random_value, 0);
  struct Frame { uint32_t flash; bool lifted; } frames[] = {
      {4, false}, {3, true}, {2, false}, {1, true}, {0, false}, {0, false}};
  for (const Frame& f : frames) {
    run_handler(at::actor_plane_b_body, BODY);
    EXPECT_EQ(slot_get(BODY, plane_b_body::flash), f.flash);
    EXPECT_EQ(ram16(ram::plane_b_y), f.lifted ? 252 + 256 : 252) << f.flash;
  }
  // A countdown of 0x8000 runs down through odd $7FFF.
  slot_put(BODY, plane_b_body::flash, 0x8000);
  run_handler(at::actor_plane_b_body, BODY);
  EXPECT_EQ(ram16(ram::plane_b_y), 252 + 256);
}

}  // namespace VXM_TEST_FILE
}  // namespace

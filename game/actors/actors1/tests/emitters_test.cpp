// The emitter around the player and the rising particle.
#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int EMITTER = 12;
constexpr int PARTICLE = 50;

// The tests feed the free-slot list and the random draws through the fixture's services.
class EmittersTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    use(SVC_FREE_SLOTS | SVC_RANDOM);
  }
};

TEST_F(EmittersTest, EmitterPlacesTypeFortyEightNearThePlayerOnEvenFramesBelowTheLine) {
  // The emitter's line is slot 63's y less its box height less 2. A player at y 78 or more emits
  // and one at 77 does not; odd frame counters never emit.
  SlotBuilder(63).type(90).pos(0, 100).box(0, 20);  // line = 100 - 20 - 2 = 78
  SlotBuilder(EMITTER).type(91).flags(0x03);
  struct Case { int16_t py; uint16_t frame; bool emits; } cases[] = {
      {78, 0, true}, {77, 0, false}, {200, 1, false}, {200, 2, true}};
  for (const Case& c : cases) {
    // Slot 60 is prefilled as hidden with timer 33 to show that the emitter does not clear the
    // slot it takes.
    SlotBuilder(60).type(0).field(obj::hidden, 1).timer(33);
    services().free_slots = {60};
    SlotBuilder(0).type(1).pos(300, c.py);
    ram_w8(ram::player_priority, 0x80);
    ram_w16(ram::frame_counter, c.frame);
    // A random value of 7 gives dx 7 - 6 = 1, and 7 rotated left by 3 is 56, whose low four bits
    // give dy 8.
    ram_w16(ram::random_value, 0x0007);
    run_handler(at::actor_emit_around_player, EMITTER);
    EXPECT_EQ(slot_get(60, obj::type) == 48, c.emits) << c.py << " " << c.frame;
  }
  EXPECT_EQ(slot_get(EMITTER, obj::flags), 0x01u) << "never culled";
  EXPECT_EQ(slot_x(60), 300 + 7 - 6);
  EXPECT_EQ(slot_y(60), 200 + 8) << "7 rotated left by 3 is 56";
  EXPECT_EQ(slot_get(60, obj::priority), 0x80u);
  EXPECT_EQ(slot_get(60, obj::hidden), 1u) << "the slot is not cleared";
  EXPECT_EQ(slot_get(60, obj::timer), 33u);
}

TEST_F(EmittersTest, EmitterOffsetsFromRandomValue) {
  // R -> dx = (R & 31) - 6, dy = (R rol 3) & 15.
  struct Case { uint16_t r; int dx; int dy; } cases[] = {{0x001F, 25, 8}, {0xE000, -6, 7}, {0x2000, -6, 1}, {0x4001, -5, 10}};
  SlotBuilder(EMITTER).type(91).state(1);
  for (const Case& c : cases) {
    services().free_slots = {61};
    SlotBuilder(0).type(1).pos(300, 10);
    ram_w16(ram::random_value, c.r);
    run_handler(at::actor_emit_around_player, EMITTER);
    EXPECT_EQ(slot_x(61), 300 + c.dx) << c.r;
    EXPECT_EQ(slot_y(61), 10 + c.dy) << c.r;
  }
  // With no free slot the emitter places nothing, and slot 61 stays type 0.
  services().free_slots = {NO_SLOT};
  SlotBuilder(61);
  run_handler(at::actor_emit_around_player, EMITTER);
  EXPECT_EQ(slot_get(61, obj::type), 0u);
}

// The first run takes two random draws and sets acceleration -0x2000, y_vel 0x1000 and timer 39.
// Then forty more runs pass before the release, which leaves the hidden field set.
TEST_F(EmittersTest, ParticleDrawsTwiceRisesAndEndsOnItsFortyFirstRun) {
  services().random = {0x3FFF, 0x1000};
  SlotBuilder(PARTICLE).type(95).pos(100, 100).field(obj::hidden, 1);
  ram_w8(ram::player_priority, 0x80);
  tr_d(0) = 0xABCD0000;
  run_handler(at::actor_rising_particle, PARTICLE);
  EXPECT_EQ(services().random_calls, 2u);
  EXPECT_EQ(slot_get(PARTICLE, obj::priority), 0x80u);
  EXPECT_EQ(slot_get(PARTICLE, obj::flags), 1u);
  EXPECT_EQ(slot_get(PARTICLE, obj::anim_script), rom::RISING_PARTICLE_ANIMATION);
  EXPECT_EQ(slot_get(PARTICLE, particle::accel), static_cast<uint32_t>(-0x2000));
  EXPECT_EQ(slot_get(PARTICLE, obj::y_vel), 0x3000u - 0x2000u);
  EXPECT_EQ(slot_get(PARTICLE, obj::timer), 39u);
  HandlerRun rest = run_handler(at::actor_rising_particle, PARTICLE, 50);
  EXPECT_EQ(rest.frames, 40) << "released on its 41st run";
  EXPECT_EQ(slot_get(PARTICLE, obj::hidden), 1u) << "a partial release";
}

// These two draws give a particle whose y never changes over thirty runs.
TEST_F(EmittersTest, ParticleWithZeroDrawsNeverMoves) {
  services().random = {0x0FFF, 0xCFFF};
  SlotBuilder(PARTICLE).type(95).pos(100, 100);
  run_handler(at::actor_rising_particle, PARTICLE, 30);
  EXPECT_EQ(slot_get(PARTICLE, obj::y), 100u << 16);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The rising shot emitter: set-up by script number, the burst timeline
// (sound, eleven shots six frames apart, the pause, the next pair, the
// end), the values of a burst and its shots, a full pool, and the word it
// leaves at the end of each burst.
#include <algorithm>
#include <cmath>

#include "wave_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int EMITTER = 20;
constexpr uint16_t EMITTER_TYPE = 184;  // any type: the handler is run by address
constexpr uint32_t SCRIPTS = 0x050000;  // script k at SCRIPTS + 16 k
constexpr uint32_t SHOT_ANIM = 0x050100;

int32_t sine(uint32_t angle) { return static_cast<int32_t>(std::lround(255.0 * std::sin((angle & 0xFF) * 2.0 * M_PI / 256.0))); }
// The maths stand-in's direction from x0 to x1 (pixel words) and dy: like
// math_direction it takes the x difference of unsigned words, so a target
// left of 0 lies far to the right.
uint8_t direction(int32_t x0, int32_t x1, int32_t dy) {
  const uint16_t o = static_cast<uint16_t>(x0), t = static_cast<uint16_t>(x1);
  const int32_t dx = t < o ? -static_cast<int32_t>(static_cast<uint16_t>(o - t)) : static_cast<uint16_t>(t - o);
  return static_cast<uint8_t>(static_cast<int>(std::lround(std::atan2(dy, dx) * 64.0 / (2.0 * M_PI))) & 63);
}

class RisingShotTest : public WaveTest {
 protected:
  void SetUp() override {
    WaveTest::SetUp();
    image()
        .longs(rom::RISING_SHOT_SCRIPT_TABLE, {SCRIPTS, SCRIPTS + 16, SCRIPTS + 32})
        .longs(rom::RISING_SHOT_EFFECT_RECORD, {0x11112222, 0x33334444, SHOT_ANIM})
        .word(rom::RISING_SHOT_EFFECT_RECORD + 12, 0x0077);
    install();
  }
  void scripts(std::initializer_list<uint8_t> s0, std::initializer_list<uint8_t> s1 = {0x80},
               std::initializer_list<uint8_t> s2 = {0x80}) {
    image().bytes(SCRIPTS, s0).bytes(SCRIPTS + 16, s1).bytes(SCRIPTS + 32, s2);
  }
  HandlerRun frame(int frames = 1) { return run(at::actor_rising_shot_emitter, EMITTER, frames); }
  static int shots() {
    int n = 0;
    for (int s = slot::EFFECTS_FIRST; s <= slot::LAST; ++s) n += slot_get(s, obj::type) == 85;
    return n;
  }
};

TEST_F(RisingShotTest, SetUpTakesTheScriptOfItsSubstateAndWaitsFiftyFrames) {
  scripts({0x80});
  for (uint32_t sub : {0u, 1u, 2u}) {
    SCOPED_TRACE(sub);
    SlotBuilder(EMITTER).type(EMITTER_TYPE).substate(sub).flags(0x53).field(obj::events, 0x10);
    frame();
    EXPECT_EQ(slot_get(EMITTER, rising_shot::script), SCRIPTS + 16 * sub);
    EXPECT_EQ(slot_get(EMITTER, obj::state), 1u);
    EXPECT_EQ(slot_get(EMITTER, obj::substate), 0u);
    EXPECT_EQ(slot_get(EMITTER, obj::timer), 50u) << "no countdown in the set-up frame";
    EXPECT_EQ(ram16(slot_field(EMITTER, obj::events)), 0u);
    EXPECT_EQ(slot_get(EMITTER, obj::hidden), 1u);
  }
}

// Two pairs, then the end: every frame that requests the sound or makes a
// shot, and the frame of the delete, against the timings of the design.
TEST_F(RisingShotTest, BurstsFollowTheirTimeline) {
  scripts({2, 10, 18, 4, 0x80, 0});
  SlotBuilder(EMITTER).type(EMITTER_TYPE);
  std::vector<int> sound_frames, shot_frames;
  int freed_at = 0;
  for (int f = 1; f <= 300 && !freed_at; ++f) {
    const size_t sounds = services().sounds.size();
    const int before = shots();
    if (frame().freed) freed_at = f;
    if (services().sounds.size() > sounds) sound_frames.push_back(f);
    if (shots() > before) shot_frames.push_back(f);
  }
  std::vector<int> expect_shots;
  for (int burst : {52, 159})
    for (int k = 1; k <= 11; ++k) expect_shots.push_back(burst + 6 * k);
  EXPECT_EQ(sound_frames, (std::vector<int>{52, 159}));
  EXPECT_EQ(shot_frames, expect_shots);
  EXPECT_EQ(freed_at, 266) << "41 frames after the last shot the end mark is read";
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0430, 0x0430}));
}

// A burst's start: its line from the start column at y 234 to the target
// column at y 16, eight times the speed-144 velocity; the shots share it.
TEST_F(RisingShotTest, BurstLineAndItsShots) {
  struct Case {
    int8_t start, target;
  };
  const Case cases[] = {{3, -2}, {15, 15}, {0, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    for (int s = slot::EFFECTS_FIRST; s <= slot::LAST; ++s) fill_slot_bytes(s, 0);
    scripts({static_cast<uint8_t>(c.start), static_cast<uint8_t>(c.target), 0x80});
    SlotBuilder(EMITTER).type(EMITTER_TYPE).state(1).timer(0).field(rising_shot::script, SCRIPTS);
    clear_calls();
    frame();
    const int32_t x0 = c.start * 16, x1 = c.target * 16;
    std::vector<StubCall> dir = calls_at(at::math_direction);
    ASSERT_EQ(dir.size(), 1u);
    EXPECT_EQ(dir[0].cpu.d[4] & 0xFFFF, static_cast<uint32_t>(x1) & 0xFFFF);
    EXPECT_EQ(dir[0].cpu.d[5] & 0xFFFF, 16u);
    EXPECT_EQ(dir[0].cpu.d[6] & 0xFFFF, static_cast<uint32_t>(x0) & 0xFFFF);
    EXPECT_EQ(dir[0].cpu.d[7] & 0xFFFF, 234u);
    const uint32_t angle = 4u * direction(x0, x1, 16 - 234);
    const uint32_t vx = static_cast<uint32_t>(sine(angle + 64) * 144 * 8);
    const uint32_t vy = static_cast<uint32_t>(sine(angle) * 144 * 8);
    EXPECT_EQ(slot_get(EMITTER, rising_shot::shot_x), static_cast<uint32_t>(x0) << 16);
    EXPECT_EQ(slot_get_signed(EMITTER, rising_shot::target_column), x1);
    EXPECT_EQ(slot_get(EMITTER, rising_shot::shot_x_vel), vx);
    EXPECT_EQ(slot_get(EMITTER, rising_shot::shot_y_vel), vy);
    EXPECT_EQ(slot_get(EMITTER, rising_shot::shots_left), 10u);
    EXPECT_EQ(slot_get(EMITTER, obj::timer), 5u);
    EXPECT_EQ(slot_get(EMITTER, obj::state), 2u);
    EXPECT_EQ(slot_get(EMITTER, rising_shot::script), SCRIPTS + 2);
    // Two shots later: both on the same line.
    frame(12);
    for (int s : {slot::EFFECTS_FIRST, slot::EFFECTS_FIRST + 1}) {
      EXPECT_EQ(slot_get(s, obj::type), 85u);
      EXPECT_EQ(slot_get(s, obj::x), static_cast<uint32_t>(x0) << 16);
      EXPECT_EQ(slot_get(s, obj::y), 0x00EA0000u);
      EXPECT_EQ(slot_get(s, obj::x_vel), vx);
      EXPECT_EQ(slot_get(s, obj::y_vel), vy);
      EXPECT_EQ(slot_get(s, obj::flags), 0x13u) << "moves, culled, hurts the player";
      EXPECT_EQ(slot_get(s, obj::box_w), 6u);
      EXPECT_EQ(slot_get(s, obj::box_h), 8u);
      EXPECT_EQ(slot_get(s, obj::anim_script), SHOT_ANIM);
      EXPECT_EQ(ram32(slot::address(s) + 84), 0x11112222u);
      EXPECT_EQ(ram32(slot::address(s) + 88), 0x33334444u);
      EXPECT_EQ(slot_get(s, obj::timer), 0x77u);
    }
    EXPECT_EQ(slot_get(EMITTER, rising_shot::shots_left), 8u);
  }
}

// Only a negative first byte ends the script.
TEST_F(RisingShotTest, NegativeFirstByteEndsTheScript) {
  struct Case {
    uint8_t first, second;
    bool freed;
  };
  const Case cases[] = {{0x80, 0x05, true}, {0xFF, 0x00, true}, {0x00, 0x80, false}, {0x7F, 0xFF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    scripts({c.first, c.second});
    SlotBuilder(EMITTER).type(EMITTER_TYPE).state(1).timer(0).field(rising_shot::script, SCRIPTS);
    EXPECT_EQ(frame().freed, c.freed);
  }
}

TEST_F(RisingShotTest, ShotWithTheEffectSlotsFullIsSkippedButCounted) {
  fill_slots_but({5});
  SlotBuilder(EMITTER).type(EMITTER_TYPE).state(2).timer(0).field(rising_shot::shots_left, 3);
  RamSnapshot before = ram_snapshot();
  frame();
  EXPECT_EQ(slot_get(EMITTER, obj::timer), 5u);
  EXPECT_EQ(slot_get(EMITTER, rising_shot::shots_left), 2u);
  EXPECT_TRUE(ram_changes_outside(before, {{slot_field(EMITTER, obj::timer), slot_field(EMITTER, obj::timer) + 3},
                                           {0xFFFC00, 0xFFFE00}})
                  .empty());
  EXPECT_EQ(slot_get(5, obj::type), 0u) << "the search starts at slot 33";
}

// The end of a burst: back to state 1 with 40 frames, and +96 set to $1000,
// negated when the target column lies right of the player.
TEST_F(RisingShotTest, EndOfBurstLeavesADriftTowardThePlayer) {
  struct Case {
    int16_t target, player;
    int32_t drift;
  };
  const Case cases[] = {{100, 99, -0x1000}, {100, 100, 0x1000}, {-32, 5, 0x1000}, {100, -5, -0x1000}, {-32, -40, -0x1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    SlotBuilder(slot::PLAYER).pos(c.player, 100);
    SlotBuilder(EMITTER)
        .type(EMITTER_TYPE)
        .state(2)
        .timer(0)
        .field(rising_shot::shots_left, 0)
        .field(rising_shot::target_column, static_cast<uint16_t>(c.target));
    frame();
    EXPECT_EQ(slot_get(EMITTER, obj::state), 1u);
    EXPECT_EQ(slot_get(EMITTER, obj::timer), 40u);
    EXPECT_EQ(slot_get_signed(EMITTER, rising_shot::drift), c.drift);
    EXPECT_EQ(cpu().d[0] & 0xFFFF, static_cast<uint16_t>(c.target));
  }
}

// The entry on the displacement word of the state test's first branch: three
// ORIs, then the set-up from its timer on (the events word and the hidden
// byte stay as they are).
TEST_F(RisingShotTest, EntryInsideTheStateTestRunsThreeOrisThenTheSetUpTail) {
  constexpr uint32_t WORDS = ram::stage_block_defs + 0x1000;  // scratch words among the block definitions
  for (uint32_t a = WORDS; a < WORDS + 8; ++a) ram_w8(a, 0x81);
  SlotBuilder(EMITTER).type(EMITTER_TYPE).substate(2).flags(0x53).field(obj::events, 0x10);
  cpu().a[6] = 0xFF000000u | (WORDS + 8);
  cpu().d[1] = 0x11111101;
  call_on(at::actor_rising_shot_stray, EMITTER);
  EXPECT_EQ(ram32(WORDS + 4), 0xE7B5C3E9u);
  EXPECT_EQ(ram8(WORDS + 3), 0xFDu);
  EXPECT_EQ(ram8(WORDS + 2), 0x81u);
  EXPECT_EQ(cpu().a[6], 0xFF000000u | (WORDS + 3));
  EXPECT_EQ(cpu().d[1], 0x1111111Du);
  EXPECT_EQ(slot_get(EMITTER, rising_shot::script), SCRIPTS + 32);
  EXPECT_EQ(slot_get(EMITTER, obj::state), 1u);
  EXPECT_EQ(slot_get(EMITTER, obj::substate), 0u);
  EXPECT_EQ(slot_get(EMITTER, obj::timer), 50u);
  EXPECT_EQ(ram16(slot_field(EMITTER, obj::events)), 0x1053u) << "events and flags kept";
  EXPECT_EQ(slot_get(EMITTER, obj::hidden), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

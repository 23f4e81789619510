// The short-lived effects from set-up to the freed slot, and the launch
// floor, the angle-framed and the blinking objects.
#include <vector>

#include "game/testing/game_kit.h"

// Tests five short-lived effects, the launch floor, the angle-framed object and the blink toggle,
// each run on slot 30. The effects are called again and again until their slot is freed. The
// checks cover the set-up fields, the y velocity change on each call, the number of calls and how
// often the flash-phase stub ran.
void actor_rising_effect();
void actor_flashing_effect();
void actor_flashing_rising_effect();
void actor_flashing_effect_init();
void actor_flashing_rising_step();
void actor_fast_rising_effect();
void actor_flipped_effect();
void actor_launch_floor();
void actor_frame_from_angle();
void actor_blink_toggle();

namespace {
namespace VXM_TEST_FILE {

constexpr int OBJ = 30;

class ShortEffectsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_rising_effect, actor_rising_effect},
              {at::actor_flashing_effect, actor_flashing_effect},
              {at::actor_flashing_rising_effect, actor_flashing_rising_effect},
              {at::actor_flashing_effect_init, actor_flashing_effect_init},
              {at::actor_flashing_rising_step, actor_flashing_rising_step},
              {at::actor_fast_rising_effect, actor_fast_rising_effect},
              {at::actor_flipped_effect, actor_flipped_effect},
              {at::actor_launch_floor, actor_launch_floor},
              {at::actor_frame_from_angle, actor_frame_from_angle},
              {at::actor_blink_toggle, actor_blink_toggle}});
    // With the slot-clearing service enabled, a freed slot reads type 0, and that is what ends the
    // effect loop below.
    stand_in_services(SVC_SLOT_CLEARS);
    // obj_set_flash_phase: +25 = (frame_counter & 3) | $80; counted here.
    stub(at::obj_set_flash_phase, [this] {
      flashes += 1;
      ram_w8(cpu().a[1] + obj::palette_override.offset, (ram16(ram::frame_counter) & 3) | 0x80);
    });
    image();
    // Entry k holds frame 100 + k in its high word, k in the next byte and 1 in the low byte, so
    // each check can read the chosen sector back from the frame, the facing and flip_v.
    for (uint32_t k = 0; k < 16; ++k) rom_w32(rom::ANGLE_FRAME_TABLE + 4 * k, (100 + k) << 16 | (k << 8) | 1);
    install();
  }
  void run(uint32_t entry) {
    call_on(entry, OBJ);
  }
  int flashes = 0;
};

TEST_F(ShortEffectsTest, EachEffectSetsUpCountsDownAndFreesItsSlot) {
  struct Case {
    const char* what;
    uint32_t entry, anim;
    uint16_t events_flags;  // the word at +38 after the set-up
    uint16_t timer;         // after the set-up call
    int32_t setup_lift;     // y_vel change of the set-up call
    int32_t lift;           // y_vel change of every later call
    int calls;              // until the slot is freed, the set-up call included
    bool flash, flipped;
  } cases[] = {
      {"rising", at::actor_rising_effect, rom::RISING_EFFECT_ANIM, 0x0003, 33, 0, -0x1000, 35, false, false},
      {"flashing", at::actor_flashing_effect, rom::FLASHING_EFFECT_ANIM, 0x0001, 31, -0x4000, 0, 33, true, false},
      {"flashing rising", at::actor_flashing_rising_effect, rom::FLASHING_EFFECT_ANIM, 0x0001, 31, -0x4000,
       -0x4000, 33, true, false},
      {"fast rising", at::actor_fast_rising_effect, rom::FAST_RISING_EFFECT_ANIM, 0x0001, 15, -0x4000, -0x4000, 17,
       false, false},
      {"flipped", at::actor_flipped_effect, rom::FLIPPED_EFFECT_ANIM, 0x0001, 23, 0, 0, 25, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flashes = 0;
    // The events, flags, anim timer and delay are seeded so the set-up's overwrites show; the word
    // read at events is then expected as 0x0003 or 0x0001, which holds neither seeded byte.
    SlotBuilder(OBJ).type(45).pos(100, 100).y_vel(0x8000).field(obj::events, 0xFF).flags(0x80)
        .field(obj::anim_timer, 9).field(obj::anim_delay, 9);
    run(c.entry);
    EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
    EXPECT_EQ(ram16(slot_field(OBJ, obj::events)), c.events_flags);
    EXPECT_EQ(slot_get(OBJ, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(OBJ, obj::anim_script), c.anim);
    EXPECT_EQ(slot_get(OBJ, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(OBJ, obj::anim_delay), 0u);
    EXPECT_EQ(slot_get(OBJ, obj::flip_v), c.flipped ? 1u : 0u);
    EXPECT_EQ(slot_get(OBJ, obj::timer), c.timer);
    int32_t v = 0x8000 + c.setup_lift;
    EXPECT_EQ(slot_get_signed(OBJ, obj::y_vel), v);
    int calls = 1;
    // The cap of 100 calls stops the loop if an effect never frees its slot, and the count check
    // then fails.
    while (slot_get(OBJ, obj::type) != 0 && calls < 100) {
      run(c.entry);
      ++calls;
      // y_vel is checked only while the slot lives, because the freeing call clears it.
      if (slot_get(OBJ, obj::type) != 0) {
        v += c.lift;
        ASSERT_EQ(slot_get_signed(OBJ, obj::y_vel), v) << calls;
      }
    }
    // In every row this count is the set-up timer plus two; for example, 33 gives 35.
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0u) << "the freeing call ends with the cleared slot";
    // The flash stub runs on every call of a flashing effect, the set-up and freeing calls
    // included.
    EXPECT_EQ(flashes, c.flash ? c.calls : 0);
  }
}

TEST_F(ShortEffectsTest, ASpawnerSetStateSkipsTheSetUp) {
  for (uint32_t entry : {at::actor_rising_effect, at::actor_flashing_effect, at::actor_fast_rising_effect,
                         at::actor_flipped_effect}) {
    SCOPED_TRACE(entry);
    // State 1 marks the slot as already set up, so the entry only counts the timer down from 5 to
    // 4 and leaves the anim script and priority as they were built.
    SlotBuilder(OBJ).type(45).state(1).timer(5).anim_script(0x012345).flags(0x01);
    run(entry);
    EXPECT_EQ(slot_get(OBJ, obj::timer), 4u);
    EXPECT_EQ(slot_get(OBJ, obj::anim_script), 0x012345u);
    EXPECT_EQ(slot_get(OBJ, obj::priority), 0u);
  }
}

TEST_F(ShortEffectsTest, TheLaunchFloorThrowsUpAPlayerAtOrBelowItsLine) {
  // The floor sits at 0x00A00000. A player y at or past it, compared as signed, is snapped to it
  // and given y velocity 0xFFE80000, which is -24.0. The values 0x009FFFFF and the negative
  // 0xFFF00000 are left alone.
  struct Case {
    uint32_t player_y;
    bool launched;
  } cases[] = {{0x00C00000, true}, {0x00A00001, true}, {0x00A00000, true}, {0x009FFFFF, false}, {0xFFF00000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_y);
    SlotBuilder(OBJ).type(50).y_fx(0x00A00000);
    SlotBuilder(slot::PLAYER).type(1).x(5000).y_fx(c.player_y).y_vel(0x12345);
    run(at::actor_launch_floor);
    EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
    EXPECT_EQ(ram32(ram::player_y), c.launched ? 0x00A00000u : c.player_y);
    EXPECT_EQ(ram32(ram::player_y_vel), c.launched ? 0xFFE80000u : 0x12345u);
  }
}

TEST_F(ShortEffectsTest, TheAngleSelectsOneOfSixteenSectorsAndTheObjectBlinks) {
  // Sectors are 16 angle units wide, with sector 0 covering 8 to 23, so both 0 to 7 and 248 to 255
  // give 15. Only the low byte counts, as 0x0108 giving 0 and 0xFFFF giving 15 show.
  const uint16_t cases[][2] = {{0, 15}, {7, 15}, {8, 0}, {23, 0}, {24, 1}, {247, 14}, {248, 15}, {255, 15},
                               {0x0108, 0}, {0xFFFF, 15}, {0x00F7, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    SlotBuilder(OBJ).type(60).field(obj::angle, c[0]);
    run(at::actor_frame_from_angle);
    EXPECT_EQ(slot_get(OBJ, obj::frame), 100u + c[1]);
    EXPECT_EQ(slot_get(OBJ, obj::facing), c[1]);
    EXPECT_EQ(slot_get(OBJ, obj::flip_v), 1u);
  }
  // Each call complements the hidden byte, so 0x00 goes to 0xFF and back, and 0x01 goes to 0xFE
  // and back.
  for (uint8_t start : {0x00, 0x01}) {
    SlotBuilder(OBJ).type(61).field(obj::hidden, start);
    std::vector<uint32_t> seen;
    for (int k = 0; k < 3; ++k) {
      run(at::actor_blink_toggle);
      seen.push_back(slot_get(OBJ, obj::hidden));
    }
    const uint32_t flipped = static_cast<uint8_t>(~start);
    EXPECT_EQ(seen, (std::vector<uint32_t>{flipped, start, flipped}));
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

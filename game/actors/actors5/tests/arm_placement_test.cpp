// Placement at the end of an arm (radius in sixteenths or as a shift), the
// radius entries, the empty steps and the two steps that end a part.
#include <map>
#include <vector>

#include "arm_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arm_test;

// Adds only a way to replace the wave table with a few chosen values.
class ArmPlacementTest : public ArmStepTest {
 protected:
  // A wave table that is 0 except at the given indexes.
  void wave_values(std::map<uint8_t, int8_t> values) {
    // The map is captured by value, so the table outlives the call. Indexes not listed read 0,
    // which isolates the entries each case relies on.
    services().wave = [values](uint8_t i) {
      auto it = values.find(i);
      return static_cast<uint8_t>(it == values.end() ? 0 : it->second);
    };
  }
};

// X adds (wave[counter + 0x40] * radius) >> 4, and Y adds (-wave[counter] * radius) >> 4, both
// floored. For "down", 0xC0 gives X 1000 + 100 * 4 / 16 = 1025 and Y 500 + 400 / 16 = 525. For the
// floor case, Y is 500 + floor(-100 / 16) = 493. The radius is D3's signed low word, so 0xFFFC
// puts the part 25 pixels to the left.
TEST_F(ArmPlacementTest, SixteenthsRadiusPlacesAlongThePredecessorsCounter) {
  struct Case {
    const char* name;
    uint8_t pred_counter;
    std::map<uint8_t, int8_t> wave;
    uint16_t d3;
    int32_t pred_x, pred_y;
    int32_t x, y;
  } cases[] = {
      {"right", 0x00, {{0x40, 100}}, 4, 1000, 500, 1025, 500},
      {"down", 0xC0, {{0x00, 100}, {0xC0, -100}}, 4, 1000, 500, 1025, 525},
      {"radius 0 sits on the predecessor", 0x00, {{0x40, 100}}, 0, 1000, 500, 1000, 500},
      {"negative radius: the opposite side", 0x00, {{0x40, 100}}, 0xFFFC, 1000, 500, 975, 500},
      {"a product of -1 floors to -1", 0x40, {{0x80, -1}, {0x40, 100}}, 1, 1000, 500, 999, 493},
      {"pixel words wrap", 0x00, {{0x40, 100}}, 4, 0xFFF0 - 0x10000, 500, 9, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wave_values(c.wave);
    SlotBuilder(PRED).type(73).pos(c.pred_x, c.pred_y).field(obj::counter, c.pred_counter);
    // Sets the low, fractional words of the position, so the test can show that placement writes
    // only the pixel words.
    SlotBuilder(PART).type(73).x_fx(0x00001234).y_fx(0x00005678);
    // The 0xABCD high word must be ignored, since only D3's low word is the radius.
    cpu().d[3] = 0xABCD0000u | c.d3;
    step(at::actor_place_on_arm);
    EXPECT_EQ(slot_x(PART), c.x);
    EXPECT_EQ(slot_y(PART), c.y);
    EXPECT_EQ(slot_get(PART, obj::x) & 0xFFFF, 0x1234u);  // fractions kept
    EXPECT_EQ(slot_get(PART, obj::y) & 0xFFFF, 0x5678u);
    // The step leaves the Y word it stored in D2's low word, and the part's address in A1.
    EXPECT_EQ(cpu().d[2] & 0xFFFF, static_cast<uint32_t>(c.y & 0xFFFF));
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(PART));
  }
}

// With counter 0, Y adds nothing, so the stored Y is the predecessor's. Storing 0 gives Z, and
// storing -5 gives N.
TEST_F(ArmPlacementTest, FlagsAreThoseOfTheStoredYWord) {
  wave_values({{0x40, 100}});
  SlotBuilder(PRED).type(73).pos(1000, 0);
  cpu().d[3] = 4;
  step(at::actor_place_on_arm);
  EXPECT_TRUE(z());
  SlotBuilder(PRED).type(73).pos(1000, -5);
  step(at::actor_place_on_arm);
  EXPECT_FALSE(z());
  EXPECT_TRUE(n());
}

// D3 is a shift count applied to the wave byte widened to 32 bits and shifted logically. Only the
// low word is used, so small counts match a floored arithmetic shift (-100 >> 3 gives -13). Count
// 17 gives 0xFFFFFF9C >> 17 = 0x7FFF. Counts from 32 to 63 give 0, and 64 acts as 0. Negating the
// byte -128 leaves -128, so Y moves up by 128 >> 2 = 32.
TEST_F(ArmPlacementTest, ShiftRadiusUsesTheWidenedByteShiftedLogically) {
  struct Case {
    const char* name;
    uint8_t pred_counter;
    std::map<uint8_t, int8_t> wave;
    uint32_t d3;
    int32_t x, y;
  } cases[] = {
      {"shift 2 right", 0x00, {{0x40, 100}}, 2, 1025, 500},
      {"shift 3 of a negative value floors", 0x00, {{0x40, -100}}, 3, 987, 500},
      {"-128 stays -128 after the negation: lands above", 0x20, {{0x20, -128}}, 2, 1000, 468},
      {"count 17 turns a negative value large", 0x00, {{0x40, -100}}, 17, 1000 + 0x7FFF, 500},
      {"count 40 gives 0", 0x00, {{0x40, -100}}, 40, 1000, 500},
      {"count 64 is count 0", 0x00, {{0x40, -100}}, 64, 900, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wave_values(c.wave);
    SlotBuilder(PRED).type(73).pos(1000, 500).field(obj::counter, c.pred_counter);
    cpu().d[3] = c.d3;
    step(at::actor_place_on_arm_shifted);
    // Compared as words, because the count-17 case carries past 16 bits.
    EXPECT_EQ(static_cast<uint16_t>(slot_x(PART)), static_cast<uint16_t>(c.x));
    EXPECT_EQ(slot_y(PART), c.y);
  }
}

TEST_F(ArmPlacementTest, RadiusEntriesLoadTheirRadiusAndPlace) {
  struct Case {
    uint32_t entry;
    uint32_t d3;
  } cases[] = {
      {at::actor_place_on_arm_r2, 2},
      {at::actor_place_on_arm_r2_026d5c, 2},
      {at::actor_place_on_arm_r4, 4},
      {at::actor_place_on_arm_r4_02716a, 4},
  };
  // Counter 0xE0 reads non-zero sine values for both axes, so a wrong radius shows on X and Y.
  SlotBuilder(PRED).type(73).pos(1000, 500).field(obj::counter, 0xE0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto expected = placed_at(c.d3);
    SlotBuilder(PART).type(73);
    // All ones, so the check shows the entry loads the whole register.
    cpu().d[3] = 0xFFFFFFFF;
    step(c.entry);
    EXPECT_EQ(cpu().d[3], c.d3);
    EXPECT_EQ(slot_x(PART), expected.first);
    EXPECT_EQ(slot_y(PART), expected.second);
  }
}

// C and Z are set beforehand. The idle steps must keep them, the other low SR bits, D0 and all RAM
// except the stack.
TEST_F(ArmPlacementTest, IdleStepsChangeNothing) {
  for (uint32_t entry : {at::actor_step_idle, at::actor_step_idle_027168}) {
    SlotBuilder(PART).type(73).field(obj::counter, 0x33);
    cpu().d[0] = 0x11111111;
    cpu().sr = static_cast<uint16_t>((cpu().sr & ~0x1F) | SR_C | SR_Z);
    const RamSnapshot before = ram_snapshot();
    step(entry);
    EXPECT_EQ(ram_changes_outside(before, {STACK_BYTES}), std::vector<uint32_t>{});
    EXPECT_EQ(cpu().d[0], 0x11111111u);
    EXPECT_EQ(cpu().sr & 0x1F, static_cast<uint16_t>(SR_C | SR_Z));
  }
}

// 2800 zeroes exactly 20 bytes from AREA, as the untouched 0x5A at AREA + 20 shows. It leaves D0's
// low word at 0xFFFF, A2 at AREA + 20, and records one slot clear for the part.
TEST_F(ArmPlacementTest, EndingStepsFreeThePartAndSetOrClearTheWorkArea) {
  for (uint32_t a = arm_work::AREA; a < arm_work::AREA + 24; a++) ram_w8(a, 0x5A);
  step(at::actor_free_clear_work_2800);
  for (uint32_t a = arm_work::AREA; a < arm_work::AREA + 20; a++) EXPECT_EQ(ram8(a), 0u) << a;
  EXPECT_EQ(ram8(arm_work::AREA + 20), 0x5Au);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, arm_work::AREA + 20);
  EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(PART)});

  // The part is rebuilt first. 2802 stores 1 in TOUCH_A, zeroes the part's type, and adds a second
  // recorded clear, since the record accumulates over the test.
  SlotBuilder(PART).type(73);
  ram_w16(arm_work::TOUCH_A, 0xFFFF);
  step(at::actor_free_set_work_2802);
  EXPECT_EQ(ram16(arm_work::TOUCH_A), 1u);
  EXPECT_EQ(slot_get(PART, obj::type), 0u);
  EXPECT_EQ(services().cleared_slots.size(), 2u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The rally controller's volleys: which list, which slots, what each shot
// holds, and how a full object table thins a volley.
#include <array>
#include <vector>

#include "game/testing/game_kit.h"

// The routines under test, registered in SetUp at their addresses.
void act_rally_fire_volley();
void act_rally_make_shot();

namespace {
namespace VXM_TEST_FILE {

constexpr int CONTROLLER = 4;
constexpr int32_t FULL = 255 * 144 * 8;  // a cardinal direction at the volley's speed, 16.16

// Direction words of the two lists; bits above the low six are ignored.
constexpr std::array<uint16_t, 5> DIRS_5 = {0x0000, 0x0010, 0xFFE0, 0x0030, 0x4010};
constexpr std::array<uint16_t, 4> DIRS_4 = {0x0010, 0x0000, 0x0030, 0x0020};

struct Vel {
  int32_t x, y;
  bool operator==(const Vel&) const = default;
};
// Maps the low six bits of a direction to a cardinal velocity: 0 is +x, 0x10 is +y, 0x20 is -x,
// and any other value is -y. The masking turns 0xFFE0 into 0x20 and 0x4010 into 0x10.
Vel velocity_of(uint16_t dir) {
  switch (dir & 0x3F) {
    case 0x00: return {FULL, 0};
    case 0x10: return {0, FULL};
    case 0x20: return {-FULL, 0};
    default: return {0, -FULL};
  }
}

class RallyVolleysTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_rally_fire_volley, act_rally_fire_volley}, {at::act_rally_make_shot, act_rally_make_shot}});
    stand_in_services(SVC_MATHS | SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
    image();
    for (size_t i = 0; i < DIRS_5.size(); ++i) rom_w16(rom::rally_volley_dirs_5 + 2 * i, DIRS_5[i]);
    for (size_t i = 0; i < DIRS_4.size(); ++i) rom_w16(rom::rally_volley_dirs_4 + 2 * i, DIRS_4[i]);
    install();
  }
  void controller(uint16_t volleys_left) {
    SlotBuilder(CONTROLLER).type(300).state(1).x_fx(0x01004000).y_fx(0x00A78000).field(rally::volleys_left,
                                                                                          volleys_left);
  }
  void fire() {
    call_on(at::act_rally_fire_volley, CONTROLLER);
  }
  // Scans from the last slot down, so the list is highest slot first, matching the order of the
  // expectations.
  std::vector<int> shot_slots() const {
    std::vector<int> out;
    for (int s = slot::LAST; s >= 0; --s)
      if (slot_get(s, obj::type) == 0x0013) out.push_back(s);
    return out;
  }
};

// An odd count of volleys left fires the four-direction list and an even count the five. Slots are
// filled from 63 down, one for each direction in list order.
TEST_F(RallyVolleysTest, OddCountFiresTheFourListEvenTheFive) {
  for (uint16_t left : {9, 8, 1, 0}) {
    SCOPED_TRACE(left);
    // Every slot is rebuilt empty, so one case's shots don't carry into the next.
    for (int s = 0; s < slot::COUNT; ++s) SlotBuilder{s};
    controller(left);
    fire();
    const bool five = (left & 1) == 0;
    std::vector<uint16_t> dirs = five ? std::vector<uint16_t>(DIRS_5.begin(), DIRS_5.end())
                                      : std::vector<uint16_t>(DIRS_4.begin(), DIRS_4.end());
    std::vector<int> expected_slots;
    for (size_t i = 0; i < dirs.size(); ++i) expected_slots.push_back(63 - static_cast<int>(i));
    ASSERT_EQ(shot_slots(), expected_slots) << "the highest free slots of the upper area";
    for (size_t i = 0; i < dirs.size(); ++i) {
      const int s = expected_slots[i];
      EXPECT_EQ((Vel{slot_get_signed(s, obj::x_vel), slot_get_signed(s, obj::y_vel)}), velocity_of(dirs[i])) << s;
      EXPECT_EQ(slot_get(s, obj::x), 0x01004000u) << "all start at the controller's point";
      EXPECT_EQ(slot_get(s, obj::y), 0x00A78000u);
    }
    EXPECT_EQ(slot_get(CONTROLLER, rally::volleys_left), left) << "the count is the controller's to step";
  }
}

// In the first case the shots take 40, then 27 down to 24, and leave 32, 31, 28 and 12 unused. In
// the second, no usable slot is free in the upper area, so only 15 and 13 of the lower are taken
// and the volley thins to two shots. In the third, nothing is fired.
TEST_F(RallyVolleysTest, FallsBackToTheLowerAreaAndStopsWhenBothAreFull) {
  struct Case {
    const char* name;
    std::vector<int> free;      // slots left free; all others busy
    std::vector<int> expected;  // shot slots, highest first
  } cases[] = {
      {"one free above", {40, 32, 31, 28, 27, 26, 25, 24, 12}, {40, 27, 26, 25, 24}},
      {"two free below only", {32, 31, 30, 29, 28, 15, 13, 12, 0}, {15, 13}},
      {"none in either area", {32, 31, 30, 29, 28, 12, 11}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Busy slots get a nonzero type and state, so the search passes over them.
    for (int s = 0; s < slot::COUNT; ++s) SlotBuilder(s).type(1).state(9);
    for (int s : c.free) SlotBuilder{s};
    controller(8);
    std::vector<uint8_t> before;
    // The controller's slot is copied before firing, so that the check after it shows firing
    // writes nothing into the controller's slot, even when no shot is made.
    for (uint32_t i = 0; i < slot::BYTES; ++i) before.push_back(ram8(slot::address(CONTROLLER) + i));
    fire();
    EXPECT_EQ(shot_slots(), c.expected);
    for (int s : c.free) {
      bool used = false;
      for (int e : c.expected) used |= e == s;
      if (!used) {
        EXPECT_EQ(slot_get(s, obj::type), 0u) << "slot " << s << " is never used for shots";
      }
    }
    for (uint32_t i = 0; i < slot::BYTES; ++i) EXPECT_EQ(ram8(slot::address(CONTROLLER) + i), before[i]) << i;
  }
}

TEST_F(RallyVolleysTest, MakeShotClearsTheSlotAndWritesEveryField) {
  // Slot 50 starts full of other values, so every nonzero byte left after the call must come from
  // the shot.
  SlotBuilder old(50);
  old.type(77).state(3).field(obj::hp, 9).field(obj::timer, 44).field(obj::hidden, 1).field(rally::phase, 5);
  // a1 and a2 carry 0xFF in their top byte. d4 and d5 hold the velocities, -FULL (0xFFFB8480) and
  // FULL (0x00047B80), and d6 and d7 hold x and y.
  cpu().a[1] = 0xFF000000u | slot::address(CONTROLLER);
  cpu().a[2] = 0xFF000000u | slot::address(50);
  cpu().d[4] = 0xFFFB8480;
  cpu().d[5] = 0x00047B80;
  cpu().d[6] = 0x00201234;
  cpu().d[7] = 0x00305678;
  call(at::act_rally_make_shot);

  std::array<uint8_t, 128> expected{};
  // Writes a field's value into the expected image, most significant byte first.
  auto put = [&expected](SlotField f, uint32_t v) {
    for (uint32_t i = 0; i < f.bytes; ++i) expected[f.offset + i] = static_cast<uint8_t>(v >> (8 * (f.bytes - 1 - i)));
  };
  put(obj::type, 0x0013);
  put(obj::x, 0x00201234);
  put(obj::y, 0x00305678);
  put(obj::x_vel, 0xFFFB8480);
  put(obj::y_vel, 0x00047B80);
  put(obj::anim_script, at::rally_shot_anim);
  put(obj::priority, 0xFF);
  put(obj::flags, 0x13);
  put(obj::box_w, 4);
  put(obj::box_h, 4);
  // Every byte of the slot is compared, so any of the old hp, timer, hidden, state or phase values
  // that survived would fail.
  for (uint32_t i = 0; i < slot::BYTES; ++i) EXPECT_EQ(ram8(slot::address(50) + i), expected[i]) << "byte " << i;
  EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(CONTROLLER));
}

}  // namespace VXM_TEST_FILE
}  // namespace

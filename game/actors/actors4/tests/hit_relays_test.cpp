// The relays that pass a destruction on to a fixed slot, the repeat counter
// that finally unlocks the camera, and the wait for nine free slots.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

// OBJ is the slot run by every routine here. SetUp points A1 at it with 0xFF in the top byte, and
// the routines use the low 24 bits of that address.
constexpr int OBJ = 20;
constexpr int SLOT_C200 = 4;
constexpr int SLOT_C700 = 14;
// The repeat count lives in the RAM word ram::power_on_timer.
constexpr uint32_t REPEATS_LEFT = ram::power_on_timer;
// The right camera limit is the word 2 bytes into camera_limits. The player's x_max is that field
// of the object table's first slot.
constexpr uint32_t CAMERA_RIGHT = ram::camera_limits + 2;
constexpr uint32_t PLAYER_X_MAX = ram::object_table + obj::x_max.offset;

class HitRelaysTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_wait_nine_free_slots, actor_wait_nine_free_slots},
              {at::actor_repeat_then_unlock, actor_repeat_then_unlock},
              {at::actor_hit_relay_c200, actor_hit_relay_c200},
              {at::actor_hit_relay_c700, actor_hit_relay_c700}});
    stand_in_services(SVC_SLOT_CLEARS);
    // Makes the last slot a type-99 object; records the D0 it was given.
    stub(at::obj_spawn_type99, [this] { spawn_args.push_back(cpu().d[0]); });
    image();
    install();
    cpu().a[1] = 0xFF000000u | slot::address(OBJ);
  }
  std::vector<uint32_t> spawn_args;
};

// A relay fires only when its own hp is negative; 0 and positive values hold. When it fires, it
// sets the served slot's hp to -1, frees itself and leaves A2 at the served slot. It does this
// whatever type the served slot holds, even 0, and it never changes that type.
TEST_F(HitRelaysTest, RelaysPassTheirDestructionOnAndEndThemselves) {
  struct Case {
    const char* name;
    uint32_t entry;
    int served;
    uint32_t served_type;
    int32_t own_hp;
    bool fires;
  } cases[] = {
      {"c200 at -1", at::actor_hit_relay_c200, SLOT_C200, 47, -1, true},
      {"c200 on a free served slot", at::actor_hit_relay_c200, SLOT_C200, 0, -0x8000, true},
      {"c200 at 0 holds", at::actor_hit_relay_c200, SLOT_C200, 47, 0, false},
      {"c200 at 5 holds", at::actor_hit_relay_c200, SLOT_C200, 47, 5, false},
      {"c700 at -3", at::actor_hit_relay_c700, SLOT_C700, 64, -3, true},
      {"c700 on another type", at::actor_hit_relay_c700, SLOT_C700, 12, -1, true},
      {"c700 at 0 holds", at::actor_hit_relay_c700, SLOT_C700, 64, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both served slots start at hp 9, so any change to the slot that is not served shows up.
    SlotBuilder(SLOT_C200).type(c.served == SLOT_C200 ? c.served_type : 47).hp(9);
    SlotBuilder(SLOT_C700).type(c.served == SLOT_C700 ? c.served_type : 64).hp(9);
    SlotBuilder(OBJ).type(200).state(1).hp(c.own_hp);
    // A2 gets a sentinel so the test can show that a relay which holds leaves A2 untouched.
    cpu().a[2] = 0x12345678;
    call(c.entry);
    const int other = c.served == SLOT_C200 ? SLOT_C700 : SLOT_C200;
    EXPECT_EQ(slot_get_signed(other, obj::hp), 9);
    if (c.fires) {
      EXPECT_EQ(slot_get_signed(c.served, obj::hp), -1);
      EXPECT_EQ(slot_get(OBJ, obj::type), 0u);
      EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(c.served));
    } else {
      EXPECT_EQ(slot_get_signed(c.served, obj::hp), 9);
      EXPECT_EQ(slot_get(OBJ, obj::type), 200u);
      EXPECT_EQ(cpu().a[2], 0x12345678u);
    }
    EXPECT_EQ(slot_get(c.served, obj::type), c.served_type);
  }
}

// While the count is 0 or more, the routine decrements it, returns to state 6 and clears the mark,
// so 0 becomes -1 and still repeats. Once the count is negative, the object is freed and the count
// is left as it is. It unlocks only if slot 4 is not type 47 and slot 14 is not type 64. Unlocking
// writes 0x20C0 and 0x2200 and spawns one type-99 object with D0 = 3.
TEST_F(HitRelaysTest, RepeatCounterRepeatsThenUnlocksOnlyWhenBothGuardsAreGone) {
  struct Case {
    const char* name;
    int16_t repeats;
    uint16_t type_c200, type_c700;
    bool ends, unlocks;
  } cases[] = {
      {"repeats left", 5, 47, 64, false, false},
      {"0 still repeats once", 0, 47, 64, false, false},
      {"used up, both gone", -1, 0, 0, true, true},
      {"used up, types swapped count as gone", -1, 64, 47, true, true},
      {"used up, c200 still there", -1, 47, 0, true, false},
      {"used up, c700 still there", -1, 0, 64, true, false},
      {"long used up, both gone", -0x8000, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spawn_args.clear();
    ram_w16(REPEATS_LEFT, static_cast<uint16_t>(c.repeats));
    ram_w16(CAMERA_RIGHT, 0x1800);
    ram_w16(PLAYER_X_MAX, 0x1900);
    SlotBuilder(SLOT_C200).type(c.type_c200);
    SlotBuilder(SLOT_C700).type(c.type_c700);
    // State 8 and mark 0x7F make the repeat path's reset to state 6 and mark 0 visible.
    SlotBuilder(OBJ).type(210).state(8).field(repeater::mark, 0x7F);
    call(at::actor_repeat_then_unlock);
    if (!c.ends) {
      EXPECT_EQ(static_cast<int16_t>(ram16(REPEATS_LEFT)), c.repeats - 1);
      EXPECT_EQ(slot_get(OBJ, obj::type), 210u);
      EXPECT_EQ(slot_get(OBJ, obj::state), 6u);
      EXPECT_EQ(slot_get(OBJ, repeater::mark), 0u);
    } else {
      EXPECT_EQ(static_cast<int16_t>(ram16(REPEATS_LEFT)), c.repeats);
      EXPECT_EQ(slot_get(OBJ, obj::type), 0u);
      EXPECT_EQ(slot_get(OBJ, obj::state), 0u);
    }
    EXPECT_EQ(ram16(CAMERA_RIGHT), c.unlocks ? 0x20C0u : 0x1800u);
    EXPECT_EQ(ram16(PLAYER_X_MAX), c.unlocks ? 0x2200u : 0x1900u);
    EXPECT_EQ(spawn_args.size(), c.unlocks ? 1u : 0u);
    if (c.unlocks) {
      EXPECT_EQ(spawn_args[0], 3u);
    }
  }
}

// The scan covers the nine slots after its own, counting D0 down from 8. A blocker k slots ahead
// leaves D0 = 9 - k, with A2 on that slot. A full pass leaves D0 = $FFFF, with A2 ten slots on.
// Slots before its own and slots ten or more ahead are never read.
TEST_F(HitRelaysTest, SlotWaitAdvancesOnlyWhenTheNineSlotsAfterItAreFree) {
  struct Case {
    const char* name;
    int own;
    int blocker;  // slot index holding an object, or -1
    bool advances;
    uint16_t d0;  // the count left, $FFFF after a full pass
    uint32_t a2;  // the slot tested last, or the one after the last
  } cases[] = {
      {"all free", 20, -1, true, 0xFFFF, slot::address(30)},
      {"next slot used", 20, 21, false, 8, slot::address(21)},
      {"ninth slot used", 20, 29, false, 0, slot::address(29)},
      {"tenth slot used", 20, 30, true, 0xFFFF, slot::address(30)},
      {"own slot before it used", 20, 19, true, 0xFFFF, slot::address(30)},
      // Near the end the words past the object table count as slots too.
      {"last slot, zero words past the table", 63, -1, true, 0xFFFF, 0xFFE000 + 9 * 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 63's scan ends at 0xFFE000 + 9 * 128, so the nine words at 128-byte strides from
    // 0xFFE000 stand where slots 64 to 72 would be. They are zeroed for each case.
    for (int s = 10; s < 64; ++s) SlotBuilder(s).type(0);
    for (uint32_t a = 0xFFE000; a < 0xFFE000 + 9 * 128; a += 128) ram_w16(a, 0);
    if (c.blocker >= 0) SlotBuilder(c.blocker).type(33);
    SlotBuilder(c.own).type(210).state(2);
    call_on(at::actor_wait_nine_free_slots, c.own);
    EXPECT_EQ(slot_get(c.own, obj::state), c.advances ? 3u : 2u);
    EXPECT_EQ(cpu().d[0], c.d0);  // moveq sets the whole register
    EXPECT_EQ(cpu().a[2] & 0xFFFFFF, c.a2);
  }
  // A word past the end of the table holds the last slot.
  SlotBuilder(60).type(210).state(2);
  // Slot 60's scan reaches slots 61 to 63 and then the words from 0xFFE000 on. The nonzero word at
  // 0xFFE000 + 128 is the fifth slot ahead, so it blocks.
  ram_w16(0xFFE000 + 128, 1);
  call_on(at::actor_wait_nine_free_slots, 60);
  EXPECT_EQ(slot_get(60, obj::state), 2u);
  ram_w16(0xFFE000 + 128, 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace

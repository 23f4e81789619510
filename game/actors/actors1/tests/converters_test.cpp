// The converters into stage exit triggers and area transition zones, and the
// four starters with their fixed records.
#include "journeys_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index of the object under test in every case of this file.
constexpr int OBJ = 9;

class ConvertersTest : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    // Each type-table entry is four bytes, so this points type 240 at the exit trigger's routine;
    // after the conversion, run_type reaches it through the table.
    image().lng(rom::object_type_table + 4 * 240, at::actor_stage_exit_trigger);
    use();
    // The player stands on the same pixel position that the tests give the object.
    SlotBuilder(slot::PLAYER).pos(100, 100).hp(16).state(5);
  }
  // Writes three words at the address: box width, box height, then 0x0EEE. The tests expect the
  // first two in box_w and box_h after the conversion.
  void record_at(uint32_t address, uint16_t box_w, uint16_t box_h) {
    image().words(address, {box_w, box_h, 0x0EEE});
  }
};

// The first run only converts: type 240, the destination, state 0, box_h 0 and no touch check. The
// second run goes through the type table, frees the slot and writes the destination to stage_id
// (for example 41 for actor_stage_exit_to_41).
TEST_F(ConvertersTest, FixedExitsTakeEffectOneFrameLater) {
  struct Case {
    uint32_t entry;
    uint16_t destination;
  } cases[] = {{at::actor_stage_exit_to_41, 41}, {at::actor_stage_exit_to_42, 42}};
  for (const Case& c : cases) {
    SlotBuilder(OBJ).type(150).pos(100, 100);
    touching = true;
    clear_calls();
    // The first run enters through the fixed exit's own address, not through the type table.
    HandlerRun first = run_handler(c.entry, OBJ);
    EXPECT_FALSE(first.freed);
    EXPECT_EQ(slot_get(OBJ, obj::type), 240u);
    EXPECT_EQ(slot_get(OBJ, exit_trigger::destination), c.destination);
    EXPECT_EQ(slot_get(OBJ, obj::state), 0u);
    EXPECT_EQ(slot_get(OBJ, obj::box_h), 0u);
    EXPECT_EQ(calls_to(at::obj_touch_player_box), 0);
    EXPECT_TRUE(run_type(OBJ).freed);
    EXPECT_EQ(ram16(ram::stage_id), c.destination);
  }
}

TEST_F(ConvertersTest, BecomeAStageExitAndRunItsSetUpAtOnce) {
  SlotBuilder(OBJ).type(150).pos(100, 100).state(0);
  cpu().a[1] = 0xFF000000u | slot::address(OBJ);
  // Only the low byte becomes the destination: 0xABCD0033 gives 0x33, and the upper three bytes
  // are ignored.
  cpu().d[1] = 0xABCD0033;
  call(at::actor_become_stage_exit);
  EXPECT_EQ(slot_get(OBJ, obj::type), 240u);
  EXPECT_EQ(slot_get(OBJ, exit_trigger::destination), 0x33u);
  // State 1, box_h 24 and one touch call show that the exit's set-up ran inside the same call.
  EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
  EXPECT_EQ(slot_get(OBJ, obj::box_h), 24u);
  EXPECT_EQ(calls_to(at::obj_touch_player_box), 1);
}

TEST_F(ConvertersTest, BecomeAnAreaTransitionAndRunItsSetUpAtOnce) {
  record_at(0x040000, 12, 20);
  SlotBuilder(OBJ).type(150).pos(100, 100).state(0);
  cpu().a[1] = 0xFF000000u | slot::address(OBJ);
  // A3 carries the record address that is stored in transition_record; the box size comes from its
  // first two words.
  cpu().a[3] = 0x040000;
  // With the touch reported, the zone goes on past its set-up, so the state reaches 2 and
  // player_state becomes 30 in this one call.
  touching = true;
  call(at::actor_become_area_transition);
  EXPECT_EQ(slot_get(OBJ, obj::type), 97u);
  EXPECT_EQ(slot_get(OBJ, obj::transition_record), 0x040000u);
  EXPECT_EQ(slot_get(OBJ, obj::box_w), 12u);
  EXPECT_EQ(slot_get(OBJ, obj::box_h), 20u);
  EXPECT_EQ(slot_get(OBJ, obj::state), 2u) << "set-up, touch and fade start in the same frame";
  EXPECT_EQ(ram16(ram::player_state), 30u);
}

TEST_F(ConvertersTest, StartersMakeAZoneWithTheirOwnRecord) {
  struct Case {
    uint32_t entry, record;
  } cases[] = {{at::actor_area_transition_1, rom::AREA_TRANSITION_1_RECORD},
               {at::actor_area_transition_2, rom::AREA_TRANSITION_2_RECORD},
               {at::actor_area_transition_3, rom::AREA_TRANSITION_3_RECORD},
               {at::actor_area_transition_4, rom::AREA_TRANSITION_4_RECORD}};
  // The box grows by 2 per starter (4x5, 6x7, 8x9, 10x11), so each case can only pass with its own
  // record.
  uint16_t half = 4;
  for (const Case& c : cases) {
    // Each starter's record sits 0x14 bytes after its entry address.
    EXPECT_EQ(c.record, c.entry + 0x14) << "the record follows the starter";
    record_at(c.record, half, half + 1);
    SlotBuilder(OBJ).type(151).pos(100, 100);
    HandlerRun r = run_handler(c.entry, OBJ);
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(slot_get(OBJ, obj::type), 97u);
    EXPECT_EQ(slot_get(OBJ, obj::transition_record), c.record);
    EXPECT_EQ(slot_get(OBJ, obj::state), 1u) << "the zone's set-up ran in the first frame";
    EXPECT_EQ(slot_get(OBJ, obj::box_w), half);
    EXPECT_EQ(slot_get(OBJ, obj::box_h), half + 1u);
    half += 2;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

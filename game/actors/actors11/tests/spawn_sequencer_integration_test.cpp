// The object manager running a spawn sequencer through the type table over
// its whole script, with a scripted player walking right. The objects it
// creates are stand-ins of their types that leave once the player passes
// their mark (the one in slot 10 once it is marked destroyed); the
// sequencer's waits, creations and its end as a type-160 object are checked
// frame by frame against the timings of its steps.
#include <map>
#include <utility>

#include "game/objects/tests/objects_fixture.h"
#include "game/testing/game_kit.h"
#include "wave_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SEQ = 2;
constexpr int FIXED = 10;
constexpr uint16_t SEQ_TYPE = 159;  // the test's choice: the type table is ROM data
constexpr uint16_t END_TYPE = 160;

// The player's x in frame f.
int player_x(int f) { return 40 + f; }
// Where each created object leaves: the player's x, by type and substate.
const std::map<std::pair<uint16_t, uint16_t>, int>& marks() {
  static const std::map<std::pair<uint16_t, uint16_t>, int> m = {
      {{143, 0}, 260}, {{143, 1}, 270}, {{178, 1}, 290}, {{178, 2}, 300}, {{181, 0}, 320}};
  return m;
}

class SequencerIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : sequencer_entries()) routines({e});
    image()
        .lng(rom::object_type_table + 4 * SEQ_TYPE, at::actor_spawn_sequencer)
        .state_table(rom::SEQUENCER_STATE_TABLE,
                     {at::actor_seq_spawn_177_fixed, at::actor_seq_wait_timer, at::actor_seq_spawn_143_3b44e,
                      at::actor_seq_wait_link_free, at::actor_seq_spawn_143_3b48a, at::actor_seq_wait_link_free,
                      at::actor_seq_spawn_178_3b4a8, at::actor_seq_wait_timer, at::actor_seq_spawn_178_3b4cc,
                      at::actor_seq_wait_link_free, at::actor_seq_watch_second_link, at::actor_seq_wait_link_free,
                      at::actor_seq_spawn_181, at::actor_seq_wait_link_free, at::actor_seq_destroy_fixed_slot,
                      at::actor_seq_watch_second_link, at::actor_seq_wait_link_free, at::actor_seq_set_timer_90,
                      at::actor_seq_wait_timer, at::actor_seq_become_type_160});
    for (uint16_t type : {143, 178, 181}) {
      handler_stub(type, [type] {
        const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
        const uint16_t sub = ram16(a1 + obj::substate.offset);
        const int16_t px = static_cast<int16_t>(ram16(ram::player_x));
        if (px >= marks().at({type, sub})) ram_w16(a1, 0);
      });
    }
    handler_stub(177, [] {
      const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
      if (static_cast<int16_t>(ram16(a1 + obj::hp.offset)) < 0) ram_w16(a1, 0);
    });
    handler_stub(END_TYPE);
    install();
  }
  int calls_at_end() const {
    int n = 0;
    for (const StubCall& c : calls()) n += c.address == handler(END_TYPE);
    return n;
  }
};

TEST_F(SequencerIntegrationTest, ReleasesItsObjectsStepByStepAndEndsAsTypeOneSixty) {
  ram_w16(ram::screen_origin, 0);
  ram_w16(ram::screen_origin + 4, 0);
  SlotBuilder(slot::PLAYER).pos(player_x(0), 120);
  SlotBuilder(SEQ).type(SEQ_TYPE);

  // After frame f: the sequencer's state and the types in slots 3, 4 and 10.
  struct Row {
    int frame;
    uint16_t state, slot3, slot4, slot10;
  };
  const Row rows[] = {
      {0, 1, 0, 0, 177},       // type 177 into slot 10, timer 200
      {200, 1, 0, 0, 177},     // timer at 0
      {201, 2, 0, 0, 177},     // the 201st frame of the wait
      {202, 3, 143, 0, 177},   // first type 143, watched
      {219, 3, 143, 0, 177},
      {220, 3, 0, 0, 177},     // the player passes 260: it leaves after the sequencer ran
      {221, 4, 0, 0, 177},     // seen the next frame
      {222, 5, 143, 0, 177},   // second type 143 in the same slot
      {230, 5, 0, 0, 177},
      {231, 6, 0, 0, 177},
      {232, 7, 178, 0, 177},   // first type 178, timer 2
      {234, 7, 178, 0, 177},
      {235, 8, 178, 0, 177},   // its third frame
      {236, 9, 178, 178, 177}, // second type 178, held in +90
      {250, 9, 0, 178, 177},   // the first leaves
      {251, 10, 0, 178, 177},
      {252, 11, 0, 178, 177},  // now watching the second
      {260, 11, 0, 0, 177},
      {261, 12, 0, 0, 177},
      {262, 13, 181, 0, 177},  // type 181
      {280, 13, 0, 0, 177},
      {281, 14, 0, 0, 177},
      {282, 15, 0, 0, 0},      // slot 10 marked destroyed; it leaves in the same frame
      {283, 16, 0, 0, 0},      // watching slot 10
      {284, 17, 0, 0, 0},      // already free
      {285, 18, 0, 0, 0},      // timer 90
      {375, 18, 0, 0, 0},
      {376, 19, 0, 0, 0},      // the 91st frame
  };
  size_t next = 0;
  for (int f = 0; f <= 380; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    SlotBuilder(slot::PLAYER, SlotBuilder::keep).x(player_x(f));
    call(at::obj_run_all);
    SCOPED_TRACE(f);
    if (f == 201) {
      EXPECT_EQ(slot_get(FIXED, obj::substate), 1u);
    }
    if (f == 202) {
      EXPECT_EQ(slot_get(FIXED, obj::substate), 0u) << "cleared by the first type-143 step";
      EXPECT_EQ(slot_get(3, obj::substate), 0u);
    }
    if (f == 222) {
      EXPECT_EQ(slot_get(3, obj::substate), 1u);
    }
    if (f == 236) {
      EXPECT_EQ(slot_get(3, obj::substate), 1u);
      EXPECT_EQ(slot_get(4, obj::substate), 2u);
    }
    if (next < std::size(rows) && rows[next].frame == f) {
      const Row& r = rows[next++];
      EXPECT_EQ(slot_get(SEQ, obj::type), SEQ_TYPE);
      EXPECT_EQ(slot_get(SEQ, obj::state), r.state);
      EXPECT_EQ(slot_get(3, obj::type), r.slot3);
      EXPECT_EQ(slot_get(4, obj::type), r.slot4);
      EXPECT_EQ(slot_get(FIXED, obj::type), r.slot10);
    }
    if (f == 377) {
      EXPECT_EQ(slot_get(SEQ, obj::type), END_TYPE);
      EXPECT_EQ(slot_get(SEQ, obj::state), 0u);
      EXPECT_EQ(calls_at_end(), 0) << "the new type runs from the next frame";
    }
  }
  EXPECT_EQ(next, std::size(rows));
  EXPECT_EQ(calls_at_end(), 3) << "frames 378-380";
  // The sequencer's own bytes 80-127 stay with the new object.
  EXPECT_EQ(slot_get(SEQ, obj::timer), 0xFFFFu);
  EXPECT_EQ(slot_get(SEQ, sequencer::watched), 0xFF000000u | slot::address(FIXED));
  EXPECT_EQ(slot_get(SEQ, sequencer::second), 0xFF000000u | slot::address(FIXED));
}

}  // namespace VXM_TEST_FILE
}  // namespace

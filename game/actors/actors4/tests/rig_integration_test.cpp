// The rig under the real object manager: created in a low slot, it moves
// into $FFC780 and makes its parts in one pass, lands on the next frame, then
// runs its input script (right for 32 frames) and drives its parts along,
// frame by frame.
#include <vector>

#include "game/actors/state_dispatch.h"
#include "game/objects/tests/objects_fixture.h"
#include "rig_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t RIG_TYPE = 120;
constexpr int START_SLOT = 10;
constexpr int UPPER = 16, MIDDLE = 17, LOWER = 18;
// The rig's handler as the cartridge has it: a jump through its state table.
constexpr uint32_t RIG_HANDLER = 0x029FF0;
constexpr uint32_t RIG_STATES = 0x02A000;
constexpr int32_t GROUND_Y = 120;
constexpr int16_t ORIGIN_X = 908;  // the landed rig at screen x 300

void rig_handler() {
  const uint32_t target = state_table_target(RIG_STATES);
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));
}

class RigIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : rig_test::setup_routines()) routines({e});
    for (const DispatchEntry& e : rig_test::running_routines()) routines({e});
    routines({{RIG_HANDLER, rig_handler},
              {at::actor_parts_step_wait, actor_parts_step_wait}});
    stand_in_services(SVC_SOUND);
    stub(at::math_direction_to_player, [] { g_machine.cpu.d[4] = 5; });
    stub(at::actor_spawn_type44_child);
    stub(at::actor_bob_a2_y);
    // Ground from GROUND_Y down.
    stub(at::terrain_probe_at, [] {
      const bool ground = static_cast<int32_t>(g_machine.cpu.a[5]) >= (GROUND_Y << 16);
      g_machine.cpu.d[2] = ground ? 0x00010003u : 0;
      g_machine.cpu.d[5] = static_cast<uint32_t>(GROUND_Y) << 16;
    });
    stub(at::terrain_slope_by_kind);
    image()
        .state_table(RIG_STATES, {at::actor_rig_relocate, at::actor_rig_make_parts, at::actor_rig_land, at::actor_rig_run})
        .state_table(rom::RIG_SUBSTATE_TABLE, {at::actor_parts_step_wait})
        .bytes(rom::RIG_INPUT_SCRIPT, {0x08, 3});
    rom_w32(rom::object_type_table + 4 * RIG_TYPE, RIG_HANDLER);
    for (int t = 66; t <= 68; ++t) handler_stub(t);
    mapping_frames(std::vector<std::vector<Piece>>(130, {{0, 0, 0x00, 1}}));
    install();
    SlotBuilder(slot::PLAYER).type(1).pos(600, 100).hp(10);
    ram_w16(ram::screen_origin, ORIGIN_X);
  }
};

TEST_F(RigIntegrationTest, SetsUpInTwoFramesThenDrivesRightWithItsParts) {
  SlotBuilder(START_SLOT).type(RIG_TYPE).pos(1000, 100);
  // Worked out from the rules: the rig's state and x after each frame, the
  // lower part's frame, and the move sounds so far. The seek and button
  // rules stay quiet (frame_counter's low byte from $81 up).
  struct Frame {
    int f;
    uint16_t state;
    int32_t rig_x;
    uint16_t lower_frame;
    size_t sounds;
  } frames[] = {
      {0, 2, 1000, 0, 0},    // relocated and parts made in one pass
      {1, 3, 1080, 124, 0},  // landed: 80 px right, on the ground
      {2, 3, 1080, 125, 0},  // first input: right; moves from the next frame
      {3, 3, 1081, 124, 1},  // frame_counter $184: the move sound
      {4, 3, 1082, 124, 1},
      {5, 3, 1083, 125, 1},
      {6, 3, 1084, 125, 1},
      {7, 3, 1085, 124, 2},
  };
  for (const Frame& e : frames) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(0x181 + e.f));
    call(at::obj_run_all);
    SCOPED_TRACE(testing::Message() << "frame " << e.f);
    EXPECT_EQ(slot_get(START_SLOT, obj::type), 0u);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::type), RIG_TYPE);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::state), e.state);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::hidden), 1u);
    EXPECT_EQ(slot_x(rig::RIG_SLOT), e.rig_x);
    EXPECT_EQ(slot_y(rig::RIG_SLOT), e.f >= 1 ? GROUND_Y : 100);
    EXPECT_EQ(slot_get(UPPER, obj::type), 66u);
    EXPECT_EQ(slot_get(MIDDLE, obj::type), 67u);
    EXPECT_EQ(slot_get(LOWER, obj::type), 68u);
    EXPECT_EQ(slot_get(LOWER, obj::frame), e.lower_frame);
    if (e.f >= 1) {
      // The parts ride along by their copied velocity words; they lie after
      // the rig, so the manager moves them later in the same pass, one pixel
      // ahead of it while it moves.
      const int32_t ahead = e.f >= 2 ? 1 : 0;
      EXPECT_EQ(slot_x(LOWER), e.rig_x + ahead);
      EXPECT_EQ(slot_x(MIDDLE), e.rig_x + ahead);
      EXPECT_EQ(slot_x(UPPER), e.rig_x - 4 + ahead);
      EXPECT_EQ(slot_y(MIDDLE), GROUND_Y - 28);
      EXPECT_EQ(slot_get(UPPER, obj::hidden), 1u);
      EXPECT_EQ(slot_get(MIDDLE, obj::hidden), 0u);
    }
    EXPECT_EQ(services().sounds, std::vector<uint16_t>(e.sounds, 0x0412));
  }
  EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::rig_input), 0x08u);
  EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::substate), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

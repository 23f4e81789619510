// The walker under the real object manager: a type-47 lead in $FFC200
// claims its group position, makes its nine parts and its companion, is put
// beside the player and walks, frame by frame. With the fixture's square
// wave and a lower angle of 0 for phases below 96 and 64 from there, the
// tip that carries the group drags it right by 32 pixels at each swing, the
// support passing between the tips with a footstep when the other limb's
// phase enters 64-108.
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "walker_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace walker_test;

constexpr uint16_t LEAD_TYPE = 47;
constexpr uint16_t COMPANION_TYPE = 112;
constexpr int COMPANION = 50;
constexpr int32_t PLAYER_X = 6400;
constexpr int32_t ORIGIN_X = 6568;  // keeps the walker on screen

class WalkerIntegrationTest : public WalkerWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const uint32_t next = at::actor_walker_next_state;
    walker_world({at::actor_walker_claim_slot_c200, next, at::actor_walker_create_parts, next, next, next, next,
                  at::actor_walker_reset_02338e, at::actor_walker_first_step, at::actor_walker_walk, next, next},
                 SVC_MATHS | SVC_SOUND);
    for (int i = 0; i < 52; ++i) rom_w8(rom::WALKER_LOWER_ANGLES + static_cast<uint32_t>(i), i < 24 ? 0 : 64);
    rom_w32(rom::object_type_table + 4 * LEAD_TYPE, at::actor_walker_lead_main_a);
    for (int k = 1; k <= PARTS; ++k) handler_stub(FIRST_PART_TYPE - 1 + k);
    handler_stub(COMPANION_TYPE);
    mapping_frames(std::vector<std::vector<Piece>>(0x90, {{0, 0, 0x00, 1}}));
    install();
    SlotBuilder(slot::PLAYER).type(1).pos(PLAYER_X, 150).hp(10);
    ram_w16(ram::screen_origin, ORIGIN_X);
  }
  size_t spawns() const {
    size_t n = 0;
    for (const StubCall& c : calls()) n += c.address == at::actor_spawn_child_periodic;
    return n;
  }
};

TEST_F(WalkerIntegrationTest, SetUpThenWalkingFrameByFrame) {
  SlotBuilder(LEAD).type(LEAD_TYPE).pos(6000, 60);
  // Worked out from the rules: state, phases, the tip that carries, the
  // lead's position, the tips' x and the footsteps so far.
  struct Frame {
    int f;
    uint16_t state, phase_a, phase_b, support;
    int32_t lead_x, lead_y, tip_a_x, tip_b_x;
    size_t footsteps;
  } frames[] = {
      {0, 2, 0, 0, 0, 6000, 60, 0, 0, 0},          // claimed its own slot
      {1, 7, 0, 0, 0, 6000, 60, 0, 0, 0},          // parts and companion made
      {2, 8, 0, 96, 0, 6768, 80, 6768, 6768, 0},   // 368 right of the player
      // First step: tip B from 6768 to lead - 40, the ground 76 below it.
      {3, 9, 4, 100, 0, 6808, 156, 6832, 6768, 0}, {4, 9, 8, 104, 0, 6808, 156, 6832, 6768, 0},
      {10, 9, 32, 128, 0, 6808, 156, 6832, 6768, 0},
      {11, 9, 36, 132, 0, 6776, 156, 6800, 6768, 0},  // limb B folds under 64: offset -40 to -8
      {17, 9, 60, 156, 0, 6776, 156, 6800, 6768, 0},
      {18, 9, 64, 160, 1, 6808, 156, 6800, 6800, 1},  // phase A 64: tip A takes over
      {25, 9, 92, 188, 1, 6808, 156, 6800, 6800, 1},
      {26, 9, 96, 192, 1, 6840, 156, 6800, 6832, 1},  // limb A's lower angle turns to 64
      {27, 9, 100, 0, 1, 6840, 156, 6800, 6864, 1},   // phase B 192 raises to 0
      {34, 9, 128, 28, 1, 6840, 156, 6800, 6864, 1},
      {35, 9, 132, 32, 1, 6808, 156, 6800, 6832, 1},
      {42, 9, 160, 60, 1, 6808, 156, 6800, 6832, 1},
      {43, 9, 164, 64, 0, 6840, 156, 6832, 6832, 2},  // phase B 64: tip B takes over
      {47, 9, 180, 80, 0, 6840, 156, 6832, 6832, 2},
  };
  size_t next = 0;
  for (int f = 0; f <= 47; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
    if (next >= std::size(frames) || frames[next].f != f) continue;
    const Frame& e = frames[next++];
    SCOPED_TRACE(testing::Message() << "frame " << f);
    EXPECT_EQ(slot_get(LEAD, obj::state), e.state);
    EXPECT_EQ(slot_get(LEAD, obj::timer), e.phase_a);
    EXPECT_EQ(slot_get(LEAD, obj::walk_phase_b), e.phase_b);
    EXPECT_EQ(slot_get(TIP_B_SLOT, obj::support_tip), e.support);
    EXPECT_EQ(slot_x(LEAD), e.lead_x);
    EXPECT_EQ(slot_y(LEAD), e.lead_y);
    if (f >= 2) {
      EXPECT_EQ(slot_x(TIP_A_SLOT), e.tip_a_x);
      EXPECT_EQ(slot_x(TIP_B_SLOT), e.tip_b_x);
    }
    if (f >= 3) {
      EXPECT_EQ(slot_y(e.support ? TIP_A_SLOT : TIP_B_SLOT), FLOOR_Y) << "the carrying tip rests on the floor";
      EXPECT_EQ(slot_x(COMPANION), e.lead_x);
      EXPECT_EQ(slot_y(COMPANION), e.lead_y + 32);
    }
    EXPECT_EQ(services().sounds, std::vector<uint16_t>(e.footsteps, FOOTSTEP_SOUND));
  }
  EXPECT_EQ(next, std::size(frames));
  for (int k = 1; k <= PARTS; ++k) EXPECT_EQ(slot_get(part(k), obj::type), 34u + static_cast<uint32_t>(k));
  EXPECT_EQ(slot_get(COMPANION, obj::type), COMPANION_TYPE);
  // Part five shows from frame 4 on (the culling reads the screen position
  // of the frame before), so the child routine is asked every frame since.
  EXPECT_EQ(spawns(), 44u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

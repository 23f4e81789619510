// The figure set piece through the real object manager: the placed object
// hands over to the summoner, which falls, walks in, waits and creates the
// figure controller; the controller shakes the screen, reveals the body,
// makes its parts, drops the body onto its resting line and pauses.
#include "game/actors/actors6/tests/figure_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

constexpr int PLACED = 30;
constexpr uint16_t PLACED_TYPE = 207;
constexpr uint16_t SPAWNED_TYPE = 73;

class FigureIntegrationTest : public FigureKit<ObjectsTest> {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    use(SVC_SOUND | SVC_TERRAIN | SVC_MATHS);  // the manager's own slot clears
    // The summoner's scripts show frame 366 for a long time.
    for (uint32_t script : {rom::SUMMONER_ANIM_LANDED, rom::SUMMONER_ANIM_STAND, rom::SUMMONER_ANIM_CUE_A,
                            rom::SUMMONER_ANIM_CUE_B})
      image().words(script, {0x7FFF, 366});
    // One one-piece mapping frame for every frame number the set piece shows.
    mapping_frames(std::vector<std::vector<Piece>>(400, std::vector<Piece>{{0, 0, 0x00, 1}}));
    image()
        .lng(rom::object_type_table + 4 * PLACED_TYPE, at::actor_summoner_02886c)
        .lng(rom::object_type_table + 4 * SUMMONER_TYPE, at::actor_summoner_02886c)
        .lng(rom::object_type_table + 4 * CONTROLLER_TYPE, at::actor_figure_028c0e)
        .state_table(rom::SUMMONER_STATE_TABLE,
                     {0x0288DE, at::actor_summoner_fall_028970, at::actor_summoner_walk_028998,
                      at::actor_summoner_wait_0289dc, at::actor_summoner_watch_25_0289ec,
                      at::actor_summoner_watch_26_028a18, at::actor_summoner_watch_35_028a34,
                      at::actor_summoner_leave_028bb2});
    figure_states({{1, at::actor_figure_arm_countdown_028cec}, {2, at::actor_figure_shake_and_spawn_028cf8},
                   {3, at::actor_figure_reveal_028d56},        {4, at::actor_figure_make_parts_028df8},
                   {5, at::actor_figure_drop_start_028eea},    {6, at::actor_figure_drop_028f04},
                   {7, at::actor_figure_land_028f26},          {8, at::actor_figure_pause_rig0_028f74},
                   {9, at::actor_figure_pause_rig1_028f92}});
    handler_stub(SPAWNED_TYPE, [this] { ++spawned_runs_; });
    handler_stub(PART_TYPE, [this] { ++part_runs_; });
    install();
  }
  static uint16_t state_of(int s) { return static_cast<uint16_t>(slot_get(s, obj::state)); }
  int spawned_runs_ = 0;
  int part_runs_ = 0;
};

TEST_F(FigureIntegrationTest, SummonerBringsTheFigureInAndItLands) {
  ram_w16(ram::screen_origin, 11500);
  ram_w16(ram::screen_origin + 4, 0);
  SlotBuilder(slot::PLAYER).pos(11600, 200);
  SlotBuilder(PLACED).type(PLACED_TYPE).pos(11700, 150);
  // The summoner falls for three frames and lands on the fourth probe.
  TerrainAnswer air;
  air.slope_y_vel = 0x40000;
  TerrainAnswer ground;
  ground.d2 = 1;
  ground.slope_y = 200u << 16;
  services().terrain = {air, air, ground};

  // Frame -> the summoner's and the controller's state at its end; the
  // controller appears on frame 90 and runs from frame 91.
  struct Mark { int frame; uint16_t summoner, controller; } marks[] = {
      {0, 1, 0},    {2, 1, 0},    {3, 2, 0},     {73, 2, 0},    {74, 3, 0},   {89, 3, 0},
      {90, 4, 1},   {91, 4, 2},   {92, 4, 3},    {98, 4, 3},    {99, 4, 4},   {100, 4, 5},
      {101, 4, 6},  {134, 4, 6},  {135, 4, 7},   {157, 4, 7},   {158, 4, 8},  {237, 4, 8},
      {238, 4, 9},  {240, 4, 9},
  };
  size_t next = 0;
  for (int f = 0; f <= 240; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
    SCOPED_TRACE(f);
    if (f == 0) {
      EXPECT_EQ(slot_get(PLACED, obj::type), 0u);
      EXPECT_EQ(slot_get(SUMMONER, obj::type), SUMMONER_TYPE);
      EXPECT_EQ(ram16(slot_field(slot::PLAYER, obj::x_max)), 11776u);
    }
    if (f == 3) {
      EXPECT_EQ(slot_get(SUMMONER, obj::y), 200u << 16);
      // The manager has taken the landing script's first entry.
      EXPECT_EQ(slot_get(SUMMONER, obj::anim_script), rom::SUMMONER_ANIM_LANDED + 4);
      EXPECT_EQ(slot_get(SUMMONER, obj::facing), 1u);
    }
    if (f == 74) {
      EXPECT_EQ(slot_x(SUMMONER), 11820);
    }
    if (f == 92) {
      EXPECT_EQ(slot_get(SPAWNED, obj::type), SPAWNED_TYPE);
      EXPECT_EQ(spawned_runs_, 1);  // slot 4 runs after slot 3 in the same frame
      EXPECT_EQ(ram16(ram::plane_b_y), 112u);
    }
    if (f == 99) {
      std::vector<uint32_t> areas;
      for (int n = 0; n <= 6; ++n) areas.push_back(area_descriptor(n));
      EXPECT_EQ(a0_at(at::plane_draw_blocks_ff8000), areas);
    }
    if (f == 100) {
      for (int i = 0; i < 15; ++i) EXPECT_EQ(slot_get(PART_FIRST + i, obj::type), PART_TYPE) << i;
      EXPECT_EQ(part_runs_, 15);  // the parts lie above slot 3: they run in the frame they are made
      EXPECT_EQ(slot_x(ANCHOR_FIRST), 192 + anchor_x(0));
      EXPECT_EQ(slot_y(ANCHOR_FIRST), anchor_y(0) - 112);
    }
    if (f == 135) {
      EXPECT_EQ(static_cast<int16_t>(ram16(ram::plane_b_y)), -16);
    }
    if (f == 158) {
      EXPECT_EQ(static_cast<int16_t>(ram16(ram::plane_b_y)), -16);
      EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 80u);
      // The rig placed the parts before this frame's last pixel of the drop.
      EXPECT_EQ(slot_y(ANCHOR_FIRST), anchor_y(0) + 15);
    }
    if (f == 159) {
      EXPECT_EQ(slot_y(ANCHOR_FIRST), anchor_y(0) + 16);
    }
    if (next < std::size(marks) && marks[next].frame == f) {
      EXPECT_EQ(state_of(SUMMONER), marks[next].summoner);
      EXPECT_EQ(state_of(CONTROLLER), marks[next].controller);
      ++next;
    }
  }
  EXPECT_EQ(next, std::size(marks));
  std::vector<uint16_t> sounds(9, 0x0205);  // the walk: frames 8, 16, ... 72
  sounds.insert(sounds.end(), {0x0071, 0x026F, 0x002B});
  EXPECT_EQ(services().sounds, sounds);
  EXPECT_EQ(calls_to(OTHER_STATE), 0);
  EXPECT_EQ(steps_.size(), 14u * (1 + 1 + 34 + 23 + 80 + 2));
  EXPECT_EQ(step_bytes(), list_of(1));
}

}  // namespace VXM_TEST_FILE
}  // namespace

// A floor-and-ceiling walker run by the real object manager through the
// object type table, frame by frame, over a synthetic floor with a step down
// and a wall: it sets up, walks, falls off the step, rests, walks on, turns
// at the wall and again at the step.
#include <algorithm>

#include "game/objects/tests/objects_fixture.h"
#include "walkers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t WALKER_TYPE = 201;

class WalkersIntegrationTest : public WalkersTest {
 protected:
  void SetUp() override {
    WalkersTest::SetUp();
    // The manager's routines, except the searches and clears that stand-ins
    // already serve.
    routines_behind(manager_routine_entries());
    image()
        .lng(rom::object_type_table + 4 * WALKER_TYPE, at::actor_floor_ceiling_walker)
        .words(rom::WALKER_ANIM_WALK, {0x0000, 0x0000})
        .words(rom::WALKER_ANIM_AIR, {0x0000, 0x0000})
        // Mapping frame 0: one 8 x 8 piece at the origin.
        .words(rom::OBJECT_MAPPING_TABLE, {0x0002, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001});
    install();
  }
};

struct Frame {
  uint16_t state;
  int32_t x, y;
  uint8_t facing;
  bool hurts, attackable;
};

bool listed(uint32_t list, uint32_t slot_address) {
  for (uint32_t a = list; a < list + 256; a += 4) {
    uint32_t v = ram32(a);
    if (v == 0) return false;
    if ((v & 0xFFFFFF) == slot_address) return true;
  }
  return false;
}

TEST_F(WalkersIntegrationTest, WalksFallsRestsAndTurnsUnderTheObjectManager) {
  // Upper floor at y 400 left of x 600, lower floor at y 480, a wall from x 900.
  solid = [](int32_t x, int32_t y) { return (x < 600 && y >= 400) || y >= 480 || x >= 900; };
  player_at(100, 300);
  SlotBuilder(WALKER).type(WALKER_TYPE).pos(500, 380);
  services().random = {0x0003};

  std::vector<Frame> frames;
  for (int f = 0; f < 400; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
    frames.push_back({static_cast<uint16_t>(uget(obj::state)), slot_x(WALKER), slot_y(WALKER),
                      static_cast<uint8_t>(uget(obj::facing)),
                      listed(ram::box_list_hurts_player, slot::address(WALKER)),
                      listed(ram::box_list_attackable, slot::address(WALKER))});
  }

  // Set-up lands it on the upper floor facing right, without moving sideways.
  EXPECT_EQ(frames[0].state, 1u);
  EXPECT_EQ(frames[0].x, 500);
  EXPECT_EQ(frames[0].y, 400);
  EXPECT_EQ(frames[0].facing, 1u);

  // The states it went through, in order.
  std::vector<uint16_t> states;
  for (const Frame& fr : frames)
    if (states.empty() || states.back() != fr.state) states.push_back(fr.state);
  EXPECT_EQ(states, (std::vector<uint16_t>{1, 2, 3, 1}));

  // It falls where the upper floor ends, lands on the lower one and rests
  // 3 + 1 frames (random 3).
  auto fall = std::find_if(frames.begin(), frames.end(), [](const Frame& fr) { return fr.state == 2; });
  ASSERT_NE(fall, frames.end());
  EXPECT_GE(fall->x, 600);
  auto rest = std::find_if(fall, frames.end(), [](const Frame& fr) { return fr.state == 3; });
  ASSERT_NE(rest, frames.end());
  EXPECT_EQ(rest->y, 480);
  EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const Frame& fr) { return fr.state == 3; }), 4);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x047C}));

  // Turns: at the wall (24 px before its face) and at the step (24 px past it).
  std::vector<std::pair<int32_t, uint8_t>> turns;
  for (size_t i = 1; i < frames.size(); ++i)
    if (frames[i].facing != frames[i - 1].facing) turns.push_back({frames[i].x, frames[i].facing});
  ASSERT_GE(turns.size(), 2u);
  EXPECT_EQ(turns[0], (std::pair<int32_t, uint8_t>{876, 0}));
  EXPECT_EQ(turns[1], (std::pair<int32_t, uint8_t>{624, 1}));
  for (const Frame& fr : frames) {
    EXPECT_LE(fr.x, 876);
    EXPECT_TRUE(fr.hurts);
    EXPECT_TRUE(fr.attackable);
  }
  EXPECT_EQ(sget(obj::hp), -5);
}

}  // namespace VXM_TEST_FILE
}  // namespace

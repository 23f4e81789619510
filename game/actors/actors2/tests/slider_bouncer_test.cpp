// The slider and the bouncer with the shared set-up and mover: never
// destroyed, the speed-up to 4 px/frame, the bounce on terrain and the end
// left of the screen.
#include <vector>

#include "game/testing/game_kit.h"

// Native versions of the two handlers and the shared left-runner routines; SetUp pairs each with
// its address in at so that run_handler reaches them.
void act_slider_update();
void act_bouncer_update();
void actor_init_left_runner();
void actor_accel_left_runner();

namespace {
namespace VXM_TEST_FILE {

// The slot that the actor under test occupies in every case.
constexpr int RUNNER = 40;

class SliderBouncerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_slider_update, act_slider_update},
              {at::act_bouncer_update, act_bouncer_update},
              {at::actor_init_left_runner, actor_init_left_runner},
              {at::actor_accel_left_runner, actor_accel_left_runner}});
    // Only sound, slot clears and terrain are stood in, and the tests read their records through
    // services(): sounds, cleared_slots, probes and the terrain answers.
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS | SVC_TERRAIN);
    image();
    install();
  }
  HandlerRun frame(uint32_t handler, int n = 1) {
    // Runs n frames on RUNNER with ManagerRegs.move off, so the y values checked below are what
    // the handler itself writes.
    return run_handler(handler, RUNNER, n, ManagerRegs{.move = false});
  }
  // Gives a signed view, so a stored 0xFFFF0000 compares equal to -0x10000.
  static int32_t get(SlotField f) { return static_cast<int32_t>(slot_get(RUNNER, f)); }
};

TEST_F(SliderBouncerTest, FirstFrameOnlySetsUpAndNeitherCanBeDestroyed) {
  // handler, random -> y_vel after the set-up frame.
  struct Case {
    uint32_t handler;
    uint16_t random;
    int32_t y_vel;
  } cases[] = {{at::act_slider_update, 0xFFFF, 0},
               {at::act_bouncer_update, 0x00FF, -0x60000},
               {at::act_bouncer_update, 0x0100, -0x60000 - 0x200},
               {at::act_bouncer_update, 0xFFFF, -0x60000 - 0x1FE00}};
  // The bouncer's launch speed fits -0x60000 - (random >> 8) * 0x200: 0x00FF adds nothing, 0x0100
  // adds one step of 0x200, and 0xFFFF adds 255 * 0x200 = 0x1FE00. The slider leaves y_vel at 0
  // whatever random holds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    // A non-zero y_vel, hp and damage make the set-up's overwrites visible.
    SlotBuilder(RUNNER).type(50).pos(500, 300).y_vel(0x12345).hp(30).field(obj::damage, 0xFFF0);
    slot_put(RUNNER, obj::screen_x, 0xFFFF);  // left of the screen: not tested on the first frame
    ram_w16(ram::random_value, c.random);
    HandlerRun r = frame(c.handler);
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(get(obj::y_vel), c.y_vel);
    // State 1, x_vel -1.0, flags 0xD1 and hp 0xFFFF are what actor_init_left_runner sets in its
    // own test.
    EXPECT_EQ(slot_get(RUNNER, obj::state), 1u);
    EXPECT_EQ(get(obj::x_vel), -0x10000);
    EXPECT_EQ(slot_get(RUNNER, obj::flags), 0xD1u);
    EXPECT_EQ(slot_get(RUNNER, obj::hp), 0xFFFFu);
    EXPECT_EQ(slot_get(RUNNER, obj::damage), 0u);
    // The set-up frame makes no terrain probe, not even for the bouncer.
    EXPECT_TRUE(services().probes.empty());
    // Later frames force the hit points again, whatever the damage.
    slot_put(RUNNER, obj::screen_x, 10);
    slot_put(RUNNER, obj::hp, 5);
    slot_put(RUNNER, obj::damage, 0xFFF0);
    frame(c.handler);
    EXPECT_EQ(slot_get(RUNNER, obj::hp), 0xFFFFu);
    EXPECT_EQ(slot_get(RUNNER, obj::damage), 0u);
    // A later frame may probe terrain, so the record is emptied before the next case checks it.
    services().probes.clear();
  }
}

TEST_F(SliderBouncerTest, SliderSpeedsUpToFourPixelsPerFrameAndIsFreedLeftOfTheScreen) {
  SlotBuilder(RUNNER).type(50).pos(500, 300);
  frame(at::act_slider_update);
  // The actor is now on screen, so the next frames move it instead of freeing it.
  slot_put(RUNNER, obj::screen_x, 100);
  frame(at::act_slider_update, 15);
  // Each frame adds -0x3000 (0.1875 px), so 15 frames give -0x10000 - 0x2D000 = -0x3D000.
  EXPECT_EQ(get(obj::x_vel), -0x10000 - 15 * 0x3000);
  frame(at::act_slider_update);
  // The 16th step lands exactly on -0x40000, which is 4 px per frame, and the three further frames
  // hold it there.
  EXPECT_EQ(get(obj::x_vel), -0x40000);
  frame(at::act_slider_update, 3);
  EXPECT_EQ(get(obj::x_vel), -0x40000);
  EXPECT_EQ(get(obj::y_vel), 0);
  // A screen x of 0xFFFF is left of the screen, so this frame frees the slot and clears it once.
  slot_put(RUNNER, obj::screen_x, 0xFFFF);
  HandlerRun r = frame(at::act_slider_update);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(RUNNER)});
}

TEST_F(SliderBouncerTest, BouncerFallsAndBouncesOnEveryFrameOfContact) {
  // State 1 skips the set-up; y 300 makes the 16.16 y 0x012C0000.
  SlotBuilder(RUNNER).type(51).state(1).pos(500, 300).vel(-0x10000, 0x20000);
  slot_put(RUNNER, obj::screen_x, 100);
  // terrain high word -> y_vel after, y after (16.16), sound.
  struct Case {
    uint32_t d2;
    int32_t y_vel;
    uint32_t y;
    bool bounce;
  } cases[] = {
      {0x0000FFFF, 0x23000, 0x012C0000, false},             // kind alone is not contact
      {0x00010000, -0x5D000, 0x012C0000 - 0x23000, true},   // backs out by the last y_vel
      {0x80000003, -0x5D000, 0x012C0000 - 0x23000 + 0x5D000, true},
  };
  // In case 1 there is no contact: y_vel becomes 0x20000 + 0x3000 = 0x23000 and y stays put. In
  // case 2 the contact undoes the last step (y - 0x23000) and y_vel becomes -0x5D000, which is
  // -0x60000 + 0x3000. In case 3 there is contact again, giving y + 0x5D000 and the same y_vel.
  // Contact fits a non-zero high word of D2, sign bit included.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d2);
    TerrainAnswer touch;
    touch.d2 = c.d2;
    services().terrain = {touch};
    services().sounds.clear();
    frame(at::act_bouncer_update);
    EXPECT_EQ(get(obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(RUNNER, obj::y), c.y);
    EXPECT_EQ(services().sounds, c.bounce ? std::vector<uint16_t>{0x021D} : std::vector<uint16_t>{});
  }
  // There is one probe per bouncer frame, the first made through terrain_probe_object.
  EXPECT_EQ(services().probes.size(), 3u);
  EXPECT_EQ(services().probes[0].entry, at::terrain_probe_object);
  // The bouncer also speeds up by -0x3000 per frame, so three frames give -0x19000.
  EXPECT_EQ(get(obj::x_vel), -0x10000 - 3 * 0x3000);
  // A screen x of 0x8000 also counts as left of the screen; that frame frees the bouncer without a
  // fourth probe.
  slot_put(RUNNER, obj::screen_x, 0x8000);
  EXPECT_TRUE(frame(at::act_bouncer_update).freed);
  EXPECT_EQ(services().probes.size(), 3u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

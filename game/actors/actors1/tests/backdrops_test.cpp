// Backdrop objects: the parallax object's position from the camera, the
// follower's drift against slot 30 and its end, and the slot-30 clear.
#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class BackdropsTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    use(SVC_SLOT_CLEARS);
  }
};

TEST_F(BackdropsTest, ParallaxStandsAtSevenEighthsOfTheCameraCentre) {
  // camera_x (16.16) -> x (16.16): c - floor(c / 8), c = camera_x + 160.0.
  struct Case { int32_t camera; int32_t x; } cases[] = {
      {0, 140 << 16},
      {320 << 16, 420 << 16},
      {-160 << 16, 0},
      {-161 << 16, static_cast<int32_t>(0xFFFF2000)},  // c = -1.0: -1.0 - (-0.125) = -0.875
      {7, 140 * 65536 + 7 - 0},                       // c = 160.0 + 7/65536: the eighth rounds down
  };
  // Each case rebuilds slot 30 as type 7 so the set-up runs fresh. For example, camera 320.0 gives
  // c = 480.0, and 480 - 60 = 420.0. The y stays 176 and the state ends at 1.
  for (const Case& c : cases) {
    SlotBuilder(30).type(7);
    ram_w32(ram::camera_x, static_cast<uint32_t>(c.camera));
    run_handler(at::actor_backdrop_parallax, 30);
    EXPECT_EQ(slot_get(30, obj::x), static_cast<uint32_t>(c.x)) << c.camera;
    EXPECT_EQ(slot_get(30, obj::y), 176u << 16);
    EXPECT_EQ(slot_get(30, obj::state), 1u);
  }
}

TEST_F(BackdropsTest, FollowerDriftsOnePixelPerThirtyTwoRunsUntilThirtyTwoLeft) {
  SlotBuilder(30).type(7).pos(1000, 50);
  // Slot 31, type 59, follows whatever stands in slot 30.
  SlotBuilder(31).type(59);
  // runs -> x relative to the anchor (16.16).
  struct Step { int runs; int32_t dx; } steps[] = {{1, 0x400000 - 0x800}, {95, 0x400000 - 96 * 0x800},
                                                   {2976, -0x200000}, {100, -0x200000}};
  for (const Step& s : steps) {
    run_handler(at::actor_backdrop_follower, 31, s.runs);
    EXPECT_EQ(static_cast<int32_t>(slot_get(31, obj::x)) - (1000 << 16), s.dx);
  }
  EXPECT_EQ(slot_get(31, obj::timer), 0x0C00u) << "stops at 3072";
  // y sits 30 px below the anchor's 50.
  EXPECT_EQ(slot_get(31, obj::y), 80u << 16);
  EXPECT_EQ(slot_x(31) + 32, 1000);
  EXPECT_EQ(slot_get(31, obj::x) - (1000u << 16) + 0x200000u, 0u);
}

TEST_F(BackdropsTest, FollowerFreesItselfOnceTheAnchorIsGone) {
  // With slot 30 free, the first run frees the follower before any set-up.
  SlotBuilder(31).type(59);
  EXPECT_TRUE(run_handler(at::actor_backdrop_follower, 31).freed);
  EXPECT_EQ(slot_get(31, obj::state), 0u) << "no set-up";
  SlotBuilder(30).type(7);
  SlotBuilder(31).type(59);
  run_handler(at::actor_backdrop_follower, 31);
  tr_d(0) = 0x12345678;
  // Frees slot 30 through A2 and keeps D0; the follower then sees its anchor gone and frees
  // itself.
  call(at::actor_clear_slot_cf00);
  EXPECT_EQ(tr_a(2) & 0xFFFFFF, slot::address(30));
  EXPECT_EQ(tr_d(0), 0x12345678u);
  EXPECT_TRUE(run_handler(at::actor_backdrop_follower, 31).freed);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The depth particles: projection through the vanishing point, the drift,
// the depth range that ends them and the frame picked by depth.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

// P is the particle's slot, and CX, CY are the vanishing point that centre() writes in SetUp.
// Every drawn offset below is measured from this point.
constexpr int P = 40;
constexpr uint16_t CX = 160, CY = 112;

class DepthParticleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Both particle handlers share depth_project and actor_particle_delete. The delete path frees
    // the slot, which leaves its type at 0, and live() uses that as its end condition.
    routines({{at::actor_depth_particle_out, actor_depth_particle_out},
              {at::actor_depth_particle_in, actor_depth_particle_in},
              {at::depth_project, depth_project},
              {at::actor_particle_delete, actor_particle_delete}});
    stand_in_services(SVC_SLOT_CLEARS);
    // The out table has eight frame words and the in table has four. Each expected frame number
    // therefore names its table index directly, for example 103 is index 3 of the out table.
    image()
        .words(rom::PARTICLE_OUT_FRAMES, {100, 101, 102, 103, 104, 105, 106, 107})
        .words(rom::PARTICLE_IN_FRAMES, {200, 201, 202, 203});
    install();
    centre(CX, CY);
    // Drift defaults to zero, so only the projection moves the drawn position unless a test sets a
    // drift.
    drift(0, 0);
  }
  // The x and y words of the centre sit 4 bytes apart.
  static void centre(uint16_t x, uint16_t y) {
    ram_w16(ram::effect_centre, x);
    ram_w16(ram::effect_centre + 4, y);
  }
  // Drift is 16.16 fixed point per call, so 0x20000 moves two pixels.
  static void drift(int32_t x, int32_t y) {
    ram_w32(ram::effect_offset, static_cast<uint32_t>(x));
    ram_w32(ram::effect_offset + 4, static_cast<uint32_t>(y));
  }
  // Runs the particle to its end; per call its drawn offset from the centre
  // and its frame (calls that freed it are not listed).
  struct Life {
    std::vector<int> dx, dy;
    std::vector<uint16_t> frames;
    int calls = 0;
  };
  // The 100-call cap stops a particle that never ends. The call that frees the slot is counted but
  // not recorded, so calls is always one more than the number of samples, here 56 against 55.
  Life live(uint32_t handler) {
    Life l;
    for (int i = 0; i < 100 && slot_get(P, obj::type) != 0; ++i) {
      // With move false the object manager does not apply the velocity, so the handler alone
      // changes the position.
      run_handler(handler, P, 1, ManagerRegs{.move = false});
      ++l.calls;
      if (slot_get(P, obj::type) == 0) break;
      l.dx.push_back(slot_x(P) - CX);
      l.dy.push_back(slot_y(P) - CY);
      l.frames.push_back(static_cast<uint16_t>(slot_get(P, obj::frame)));
    }
    return l;
  }
};

// Depth starts at 144 and grows by 16 per call, reaching 144 + 16 * 54 = 1008 on the 55th drawn
// call; the 56th call frees the particle. Offsets are diff * 128 / depth truncated toward zero, so
// 400 * 128 / 1008 = 50.8 gives 50.
TEST_F(DepthParticleTest, RecedingParticleShrinksTowardTheCentreAndEndsInItsFiftySixthCall) {
  SlotBuilder(P).type(380).pos(CX + 400, CY - 64);
  Life l = live(at::actor_depth_particle_out);
  EXPECT_EQ(l.calls, 56);
  ASSERT_EQ(l.dx.size(), 55u);
  EXPECT_EQ(l.dx.front(), 355);  // 400 * 128 / 144
  EXPECT_EQ(l.dy.front(), -56);  // -64 * 128 / 144, toward 0
  EXPECT_EQ(l.dx.back(), 50);    // depth 1008
  EXPECT_EQ(l.dy.back(), -8);
  // Frame by (depth - 128) / 128: depth 144 frame 0, 256 frame 1, 1008 frame 6.
  EXPECT_EQ(l.frames[0], 100u);
  // The frame is (depth - 128) / 128: at depth 240 this is 112 / 128 = 0, and at depth 256 it is
  // 128 / 128 = 1.
  EXPECT_EQ(l.frames[6], 100u);   // depth 240
  EXPECT_EQ(l.frames[7], 101u);   // depth 256
  EXPECT_EQ(l.frames.back(), 106u);
  EXPECT_EQ(slot_get(P, obj::type), 0u);
}

// This runs the same 55 draws in reverse, with depth falling by 16 from 1007 to 143. The last x is
// -256 * 128 / 143 = -229.15, giving -229. The first frame is (1007 - 128) / 256 = 3, which picks
// 203.
TEST_F(DepthParticleTest, ApproachingParticleGrowsOutOfTheCentreAndEndsInItsFiftySixthCall) {
  SlotBuilder(P).type(381).pos(CX - 256, CY + 128);
  Life l = live(at::actor_depth_particle_in);
  EXPECT_EQ(l.calls, 56);
  ASSERT_EQ(l.dx.size(), 55u);
  EXPECT_EQ(l.dx.front(), -32);  // -256 * 128 / 1007
  EXPECT_EQ(l.dy.front(), 16);
  EXPECT_EQ(l.dx.back(), -229);  // depth 143
  EXPECT_EQ(l.dy.back(), 114);
  // Frame by (depth - 128) / 256: 1007 frame 3, 383 frame 0, 384 frame 1.
  EXPECT_EQ(l.frames.front(), 203u);
  EXPECT_EQ(l.frames.back(), 200u);
}

TEST_F(DepthParticleTest, ParticleOnTheVanishingPointStaysThereWithoutDrift) {
  SlotBuilder(P).type(380).pos(CX, CY);
  Life l = live(at::actor_depth_particle_out);
  EXPECT_EQ(l.dx, std::vector<int>(55, 0));
  EXPECT_EQ(l.dy, std::vector<int>(55, 0));
}

// The drift is added to the 16.16 world position before projecting. The second call is at depth
// 160 with world x at CX + 4, so 4 * 128 / 160 = 3.2 gives 3.
TEST_F(DepthParticleTest, DriftMovesTheWorldPositionBeforeTheProjection) {
  drift(0x20000, -0x10000);  // two pixels right and one up a frame
  SlotBuilder(P).type(380).pos(CX, CY);
  run_handler(at::actor_depth_particle_out, P, 1, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(P, obj::world_x), static_cast<uint32_t>(CX + 2) << 16);
  EXPECT_EQ(slot_get(P, obj::world_y), static_cast<uint32_t>(CY - 1) << 16);
  EXPECT_EQ(slot_x(P) - CX, 1);   // 2 * 128 / 144
  EXPECT_EQ(slot_y(P) - CY, 0);   // -1 * 128 / 144 truncates to 0
  run_handler(at::actor_depth_particle_out, P, 1, ManagerRegs{.move = false});
  EXPECT_EQ(slot_x(P) - CX, 3);   // 4 * 128 / 160
}

// The scaled difference diff * 128 keeps only its low word before the division by depth. For
// example, 600 * 128 = 76800 keeps 11264, and 11264 / 512 = 22. A y difference of 0 keeps the
// drawn y, and the returned D0, at CY.
TEST_F(DepthParticleTest, ProjectionKeepsTheLowWordOfTheScaledDifference) {
  struct Case {
    const char* name;
    int diff;
    uint16_t depth;
    int drawn;
  } cases[] = {
      {"-512 fits", -512, 128, -512},
      {"511 fits", 511, 256, 255},
      {"600 wraps to 11264", 600, 512, 22},
      {"-600 wraps too", -600, 512, -22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // pos(0, 0) makes the drawn x come only from this one projection. World x, world y and depth
    // are all 16.16 values.
    SlotBuilder(P).type(380).state(1).pos(0, 0)
        .field(obj::world_x, static_cast<uint32_t>(CX + c.diff) << 16)
        .field(obj::world_y, static_cast<uint32_t>(CY) << 16)
        .field(obj::depth, static_cast<uint32_t>(c.depth) << 16);
    call_on(at::depth_project, P);
    EXPECT_EQ(slot_x(P) - CX, c.drawn);
    EXPECT_EQ(slot_y(P), CY);
    EXPECT_EQ(cpu().d[0] & 0xFFFF, CY);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

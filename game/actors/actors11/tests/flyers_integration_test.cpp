// The object manager running a drone, a homing seeker and a spiral orbiter
// through the type table, frame by frame: the player's hits reach them as
// pending damage, the drone and the seeker die through their countdowns and
// the orbiter blinks, frees its slot and releases its column of reward items.
#include "flyers_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot indices. The orbiter's five reward items take slots 5 to 9 (ORBITER + 1 to ORBITER + 5).
constexpr int ORBITER = 4;
constexpr int DRONE = 12;
constexpr int SEEKER = 13;
// Type numbers; each one picks the long at `object_type_table + 4 * type` written in SetUp.
constexpr uint16_t ORBITER_TYPE = 233;
constexpr uint16_t DRONE_TYPE = 200;
constexpr uint16_t SEEKER_TYPE = 201;
constexpr uint16_t REWARD_TYPE = 297;
constexpr uint32_t DRONE_FLYING = 0x03C830;  // cartridge data: a stand-in

class FlyersIntegrationTest : public ObjectsTest {
 protected:
  // Native routines are registered at their addresses and the type table entries point at the
  // three handlers. The reward type gets a recording handler so its runs can be counted. The wave
  // service always answers 0.
  void SetUp() override {
    ObjectsTest::SetUp();
    routines({{at::actor_drone, actor_drone},
              {at::actor_drone_destroyed, actor_drone_destroyed},
              {at::actor_homing_seeker, actor_homing_seeker},
              {at::actor_seeker_set_frame, actor_seeker_set_frame},
              {at::actor_spiral_orbiter, actor_spiral_orbiter},
              {at::actor_polar_offset_03ce90, actor_polar_offset_03ce90},
              {at::actor_spiral_orbiter_step, actor_spiral_orbiter_step},
              {at::actor_spiral_orbiter_destroyed, actor_spiral_orbiter_destroyed},
              {SPIRAL_DYING, actor_spiral_orbiter_dying_code},
              {at::actor_init_shootable, actor_init_shootable},
              {at::actor_init_drone, actor_init_drone},
              {at::actor_count_down_then_delete, actor_count_down_then_delete},
              {at::obj_reset_motion, obj_reset_motion},
              {at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2}});
    stand_in_services(SVC_SOUND | SVC_POINTS | SVC_MATHS);
    // Drone state table entries 1 and 2 both lead here; a recorded call replaces that code.
    stub(DRONE_FLYING);
    image()
        .lng(rom::object_type_table + 4 * ORBITER_TYPE, at::actor_spiral_orbiter)
        .lng(rom::object_type_table + 4 * DRONE_TYPE, at::actor_drone)
        .lng(rom::object_type_table + 4 * SEEKER_TYPE, at::actor_homing_seeker)
        .words(rom::DRONE_STATE_TABLE, {8, DRONE_FLYING - rom::DRONE_STATE_TABLE, DRONE_FLYING - rom::DRONE_STATE_TABLE,
                                        0x03C8B0 - rom::DRONE_STATE_TABLE})
        .words(rom::SPIRAL_STATE_TABLE, {8, 0x03CEB4 - rom::SPIRAL_STATE_TABLE, SPIRAL_DYING - rom::SPIRAL_STATE_TABLE})
        .words(rom::SPIRAL_DYING_TABLE, {4, 0x22})
        .words(rom::DRONE_ANIM, {0x0000, 0x0000})
        .words(rom::DRONE_ANIM_WRECK, {0x0000, 0x0000})
        .words(rom::RING_PART_ANIMS, {0x0000, 0x0000});
    // All 16 words of the seeker frame table are zeroed.
    for (uint32_t k = 0; k < 16; ++k) rom_w16(rom::SEEKER_FRAME_TABLE + 2 * k, 0);
    handler_stub(REWARD_TYPE);
    services().wave = [](uint8_t) -> uint8_t { return 0; };
    install();
  }
};

TEST_F(FlyersIntegrationTest, HitsReachThemAsPendingDamageAndEachEndsItsOwnWay) {
  // Both screen origin words at +0 and +4 are zeroed before the run.
  ram_w16(ram::screen_origin, 0);
  ram_w16(ram::screen_origin + 4, 0);
  SlotBuilder(slot::PLAYER).pos(100, 120);
  SlotBuilder(ORBITER).type(ORBITER_TYPE).anim_script(rom::RING_PART_ANIMS).field(spiral::wave, 0);
  SlotBuilder(DRONE).type(DRONE_TYPE).pos(200, 100);
  SlotBuilder(SEEKER).type(SEEKER_TYPE).pos(250, 150).timer(32);

  // -1 means the slot has not been freed yet; otherwise it holds the first frame the freeing was
  // seen.
  int drone_freed = -1, seeker_freed = -1, orbiter_freed = -1;
  for (int f = 0; f < 50; ++f) {
    SCOPED_TRACE(f);
    // Each frame stores its index as the frame counter before `obj_run_all` runs every slot.
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    // Damage is written before the frame's run. The drone's hp reads -1 in frame 3, but it stays
    // in state 1 until frame 4.
    if (f == 3) slot_put(DRONE, obj::damage, 0xFFFF);
    if (f == 5) slot_put(SEEKER, obj::damage, 0xFFFE);
    if (f == 6) slot_put(ORBITER, obj::damage, 0xFFFF);
    call(at::obj_run_all);
    if (f == 0) {
      EXPECT_EQ(slot_get(DRONE, obj::state), 1u);
      EXPECT_EQ(slot_get(SEEKER, obj::state), 1u);
      EXPECT_EQ(slot_get(ORBITER, obj::state), 1u);
      EXPECT_EQ(ram16(slot::address(ORBITER) + obj::events.offset), 0x0051u);
    }
    if (f == 3) {
      EXPECT_EQ(slot_get_signed(DRONE, obj::hp), -1) << "applied after the handler ran";
      EXPECT_EQ(slot_get(DRONE, obj::state), 1u);
    }
    if (f == 4) {
      EXPECT_EQ(slot_get(DRONE, obj::state), 3u);
      // Timer 19 in frame 4, and the slot is freed in frame 24.
      EXPECT_EQ(slot_get(DRONE, obj::timer), 19u);
    }
    if (f == 6) {
      EXPECT_EQ(slot_get(SEEKER, obj::state), 2u);
    }
    if (f == 7) {
      EXPECT_EQ(slot_get(ORBITER, obj::state), 2u);
      EXPECT_EQ(slot_get(ORBITER, obj::hp), 0x7FFFu);
    }
    if (drone_freed < 0 && slot_get(DRONE, obj::type) == 0) drone_freed = f;
    if (seeker_freed < 0 && slot_get(SEEKER, obj::type) == 0) seeker_freed = f;
    // The orbiter counts as gone on any change of type, unlike the others, which must reach type
    // 0.
    if (orbiter_freed < 0 && slot_get(ORBITER, obj::type) != ORBITER_TYPE) orbiter_freed = f;
    if (f == 44) {
      for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(slot_get(ORBITER + k, obj::type), REWARD_TYPE);
        // The items stand in one column at y 64, 100, 136, 172 and 208, 36 apart, and at x 332
        // after one move from 336.
        EXPECT_EQ(slot_get(ORBITER + k, obj::y), static_cast<uint32_t>(64 + 36 * (k - 1)) << 16);
        EXPECT_EQ(slot_get(ORBITER + k, obj::x), (336u - 4u) << 16) << "moved once in the frame of release";
      }
    }
  }
  EXPECT_EQ(drone_freed, 24) << "20 frames after the frame of its destruction";
  EXPECT_EQ(seeker_freed, 26);
  EXPECT_EQ(orbiter_freed, 44) << "37 frames after the frame of its destruction";
  // The drone and the seeker each make one award; the orbiter makes none.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0439, 0x0439, 0x0470}));
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{DRONE_TYPE, SEEKER_TYPE}));
  int reward_runs = 0;
  for (const StubCall& c : calls()) reward_runs += c.address == handler(REWARD_TYPE);
  // Five items run in each of frames 44 to 49: 5 × 6 = 30 calls.
  EXPECT_EQ(reward_runs, 5 * 6) << "five items, run from the frame of release on";
}

}  // namespace VXM_TEST_FILE
}  // namespace

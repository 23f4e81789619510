// The plane-B body's handler, its opening states and its fight substates:
// what every frame places, when the picture jumps home, the emptied slot,
// the park wait on a fresh stage and after a retry, the band opening, the
// pause, the hop with its weak point and the glide to rest.
#include <cstring>

#include "plane_b_fight_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace plane_b_fight;

class PlaneBBodyStatesTest : public PlaneBFightWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    plane_b_world();
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS | SVC_POINTS);
    install();
  }
  // A body in its park wait with a long timer, so the state step only counts.
  SlotBuilder parked() {
    // The body's true position is kept in body_x and body_y. The slot's x and y are the drawn
    // picture.
    return SlotBuilder(BODY).type(299).state(3).timer(500).field(obj::body_x, FX(3000)).field(obj::body_y, FX(200));
  }
  // State 5 is the fight. Its substate chooses the fight step run by actor_plane_body_fight.
  SlotBuilder fight(uint16_t substate) { return SlotBuilder(BODY).type(299).state(5).substate(substate); }
  uint16_t substate() { return static_cast<uint16_t>(slot_get(BODY, obj::substate)); }
};

// One frame in the park wait moves body_x and body_y by the velocity, giving (3001.5, 198). It
// places plane B, the companion at y+8, the band and the box at y+38 from that position. It also
// counts the flash timer from 6 to 5 and the park timer from 500 to 499.
TEST_F(PlaneBBodyStatesTest, EveryFramePlacesPlaneBCompanionBandAndBoxFromTheBody) {
  parked().vel(FX(1.5), FX(-2)).field(obj::flash_timer, 6);
  ram_w16(ram::screen_origin, 2900);
  ram_w16(ram::screen_origin + 4, 100);
  ram_w16(ram::frame_counter, 1);
  run_body(at::actor_plane_body);
  const int32_t bx = FX(3001.5), by = FX(198);
  EXPECT_EQ(slot_get_signed(BODY, obj::body_x), bx);
  EXPECT_EQ(slot_get_signed(BODY, obj::body_y), by);
  EXPECT_EQ(slot_get_signed(BODY, obj::x), bx) << "a flash keeps the picture at the body";
  EXPECT_EQ(slot_get_signed(BODY, obj::y), by);
  ASSERT_EQ(plane_b.size(), 1u);
  // Plane B uses pixel words only: x is 3001 - 2900 - 192 = -91, and y is -(198 - 100) - 80 =
  // -178.
  EXPECT_EQ(plane_b[0], (PlaneB{3001 - 2900 - 192, static_cast<int16_t>(-(198 - 100) - 80)}));
  EXPECT_EQ(ram16(slot_field(COMPANION, obj::x)), 3001u);
  EXPECT_EQ(ram16(slot_field(COMPANION, obj::y)), 206u);
  // The band centre is body y minus origin y minus 128, so 198 - 100 - 128 = -30.
  EXPECT_EQ(band_centres, std::vector<int16_t>{198 - 100 - 128});
  EXPECT_EQ(ram16(slot_field(BOX, obj::x)), 3001u);
  EXPECT_EQ(ram16(slot_field(BOX, obj::y)), 236u);
  EXPECT_EQ(ram16(slot_field(BOX, obj::hp)), 0xFFFFu);
  EXPECT_EQ(slot_get(BODY, obj::flash_timer), 5u);
  EXPECT_EQ(ram16(ram::palette_line_1), 0x0100u) << "flash palette 5 & 3 = 1";
  EXPECT_EQ(slot_get(BODY, obj::timer), 499u);

  // 16-bit arithmetic: a body 192 pixels right of the origin scrolls plane B to 0.
  parked().field(obj::body_x, FX(192)).field(obj::body_y, FX(0));
  ram_w16(ram::screen_origin, 0);
  ram_w16(ram::screen_origin + 4, 0xFFF0);
  ram_w16(ram::frame_counter, 2);
  run_body(at::actor_plane_body);
  // The y origin 0xFFF0 is -16 as a 16-bit word, so y is -(0 - (-16)) - 80 = -96.
  EXPECT_EQ(plane_b.back(), (PlaneB{0, -96}));
}

// The picture goes to HOME_X and HOME_Y only when all of these hold: the frame is odd, bit 0x10 of
// the box flags is clear, the flash timer is 0, and raster_step is 0 or 3. Otherwise the picture
// stays at the body's position.
TEST_F(PlaneBBodyStatesTest, ThePictureJumpsHomeOnOddFramesOnlyWhileTheBodyIsHarmless) {
  struct Case {
    bool box_hurts;
    uint16_t flash, raster_step, frame;
    bool home;
  } cases[] = {
      {false, 0, 0, 1, true},  {false, 0, 3, 7, true},  {false, 0, 0, 2, false},
      {true, 0, 0, 1, false},  {false, 4, 0, 1, false}, {false, 0, 1, 1, false},
      {false, 0, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box_hurts << " " << c.flash << " " << c.raster_step << " " << c.frame);
    parked().field(obj::flash_timer, c.flash);
    ram_w8(slot_field(BOX, obj::flags), c.box_hurts ? 0x10 : 0);
    ram_w16(ram::raster_step, c.raster_step);
    ram_w16(ram::frame_counter, c.frame);
    plane_b.clear();
    run_body(at::actor_plane_body);
    EXPECT_EQ(slot_get(BODY, obj::x), c.home ? HOME_X : static_cast<uint32_t>(FX(3000)));
    EXPECT_EQ(slot_get(BODY, obj::y), c.home ? HOME_Y : static_cast<uint32_t>(FX(200)));
    EXPECT_EQ(ram16(slot_field(BOX, obj::x)), 3000u) << "the box follows the body, not the picture";
  }
}

// Once substate 9's routine empties the slot, the rest of the frame is skipped. Plane B, the band
// and the companion get no update, and the flash timer is not counted down.
TEST_F(PlaneBBodyStatesTest, AnEmptiedSlotBecomesTheSuccessorAndSkipsTheRestOfTheFrame) {
  fight(9).field(obj::body_x, FX(3100)).field(obj::flash_timer, 3);
  ram_w16(slot_field(COMPANION, obj::x), 77);
  defeat_frees = true;
  run_body(at::actor_plane_body);
  EXPECT_EQ(defeat_calls, 1) << "substate 9 goes to whatever the table names";
  EXPECT_EQ(slot_get(BODY, obj::type), 350u);
  EXPECT_TRUE(plane_b.empty());
  EXPECT_TRUE(band_centres.empty());
  EXPECT_EQ(ram16(slot_field(COMPANION, obj::x)), 77u);
  EXPECT_EQ(slot_get(BODY, obj::flash_timer), 3u);
}

// With no retries the park wait lasts 721 calls and plays 0x06B7. After a retry it lasts 65 calls
// and plays nothing.
TEST_F(PlaneBBodyStatesTest, OpeningDrawsParksWaitsAndComesHome) {
  struct Case {
    uint16_t retries;
    int wait_calls;  // park-wait calls, the park's own included
    std::vector<uint16_t> park_sound;
  } cases[] = {{0, 721, {0x06B7}}, {2, 65, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retries);
    // The range from 0xC000 is zeroed between cases, so the second case does not start from the
    // first case's final state.
    std::memset(g_machine.m68k_ram + 0xC000, 0, 0x2000);
    ram_w16(ram::stage_retry_count, c.retries);
    ram_w16(ram::raster_step, 2);
    ram_w16(ram::raster_hold, 9);
    SlotBuilder(BODY).type(299);
    SlotBuilder(COMPANION).type(77).timer(5);
    services().sounds.clear();
    plane_b.clear();
    run_body(at::actor_plane_body);  // state 0
    // The first frame draws from the slot's zeroed position with origin 0: 0 - 0 - 192 and -(0 -
    // 0) - 80.
    EXPECT_EQ(plane_b[0], (PlaneB{-192, -80})) << "the first frame shows the slot's old position";
    EXPECT_EQ(slot_get(BODY, obj::state), 1u);
    EXPECT_EQ(slot_get(BODY, obj::hidden), 1u);
    EXPECT_EQ(slot_get(BODY, obj::body_x), HOME_X);
    EXPECT_EQ(slot_get(BODY, obj::contact_damage), 12u);
    EXPECT_EQ(slot_get(COMPANION, obj::type), 348u);
    EXPECT_EQ(slot_get(COMPANION, obj::timer), 0u) << "the companion's slot is cleared first";
    EXPECT_EQ(slot_get(BOX, obj::type), 1u);
    EXPECT_EQ(ram16(ram::raster_step), 0u);
    EXPECT_EQ(ram16(ram::raster_hold), 0u);

    run_body(at::actor_plane_body);  // draw: starts the block script
    EXPECT_EQ(ram32(ram::anim_b_script), rom::BGBODY_BLOCK_SCRIPT);
    EXPECT_EQ(ram32(ram::anim_b_defs), rom::BGBODY_BLOCK_DEFS);
    EXPECT_EQ(slot_get(BODY, obj::substate), 1u);
    run_body(at::actor_plane_body);  // still drawing
    EXPECT_EQ(slot_get(BODY, obj::state), 1u);
    // Clearing the script pointer stands for the block script ending. The next call then moves to
    // state 2 and clears the definitions pointer.
    ram_w32(ram::anim_b_script, 0);
    run_body(at::actor_plane_body);  // the script has ended
    EXPECT_EQ(slot_get(BODY, obj::state), 2u);
    EXPECT_EQ(ram32(ram::anim_b_defs), 0u);
    EXPECT_TRUE(services().sounds.empty());

    run_body(at::actor_plane_body);  // park, and the first wait call
    EXPECT_EQ(services().sounds, c.park_sound);
    EXPECT_EQ(slot_get(BODY, obj::state), 3u);
    EXPECT_EQ(slot_get(BODY, obj::body_x), PARK_X);
    EXPECT_EQ(slot_get(BODY, obj::body_y), PARK_Y);
    EXPECT_EQ(slot_get(COMPANION, obj::hold_hidden), 0u) << "shown while parked";
    // The park call was the first wait call, so this loop brings the count to one short of
    // wait_calls. The call after it is the last.
    for (int k = 1; k < c.wait_calls - 1; ++k) run_body(at::actor_plane_body);
    EXPECT_EQ(slot_get(BODY, obj::state), 3u) << "one call before the end";
    EXPECT_EQ(slot_get(BODY, obj::timer), 0u);
    run_body(at::actor_plane_body);
    EXPECT_EQ(slot_get(BODY, obj::state), 4u);
    EXPECT_EQ(slot_get(BODY, obj::body_x), HOME_X);
    EXPECT_EQ(slot_get(BODY, obj::timer), 0u);
    EXPECT_EQ(slot_get(COMPANION, obj::hold_hidden), 1u);

    services().sounds.clear();
    // State 4 moves to state 5 and runs substate 0 in the same call. That call plays two sounds,
    // opens the band (raster_step 1) and sets hits_left from difficulty 0.
    run_body(at::actor_plane_body);  // start the fight and its substate 0 in one call
    EXPECT_EQ(slot_get(BODY, obj::state), 5u);
    EXPECT_EQ(slot_get(BODY, obj::substate), 1u);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06AF, 0x0091}));
    EXPECT_EQ(ram16(ram::raster_step), 1u);
    EXPECT_EQ(slot_get(BODY, obj::hits_left), 1u) << "difficulty 0";
  }
}

// Substate 1 moves the body to the park point and goes to substate 2. Substate 2 opens the band
// over 15 calls, setting raster_hold to band_height(k) on each and closing the step to 3 on the
// last. Substates 3 and 4 then take 33 calls to reach substate 5.
TEST_F(PlaneBBodyStatesTest, TheBandOpensOverFifteenFramesThenThePauseLastsThirtyThreeCalls) {
  fight(1);
  run_body(at::actor_plane_body_fight);
  EXPECT_EQ(slot_get(BODY, obj::body_x), PARK_X);
  EXPECT_EQ(slot_get(BODY, obj::body_y), PARK_Y);
  EXPECT_EQ(substate(), 2u);
  for (int k = 0; k < 15; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(substate(), 2u);
    run_body(at::actor_plane_body_fight);
    EXPECT_EQ(ram16(ram::raster_hold), band_height(k));
    EXPECT_EQ(ram16(ram::raster_step), k < 14 ? 0u : 3u);
  }
  EXPECT_EQ(substate(), 3u);
  for (int k = 0; k < 33; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NE(substate(), 5u);
    run_body(at::actor_plane_body_fight);
  }
  EXPECT_EQ(substate(), 5u);
  ram_w16(ram::random_value, 1);
  // keep edits the slot in place. The non-zero velocity and weak_step 5 show that the hop start
  // resets them.
  SlotBuilder(BODY, SlotBuilder::keep).vel(FX(3), FX(4)).field(obj::weak_step, 5);
  run_body(at::actor_plane_body_fight);  // the hop starts
  EXPECT_EQ(substate(), 6u);
  EXPECT_EQ(slot_get(BODY, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(BODY, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(BODY, obj::timer), 512u);
  EXPECT_EQ(slot_get(BODY, obj::weak_step), 0u);
  // A random value of 1 gives direction 5 here.
  EXPECT_EQ(ram16(ram::bgbody_ext_dir), 5u);
  EXPECT_EQ(ram16(slot_field(BOX, obj::events)), 0x00D0u);
  EXPECT_EQ(slot_get(COMPANION, obj::hold_hidden), 0u);

  // Substate 8 goes back to substate 4 within the same call and loads the pause timer with 31.
  fight(8);  // the repeat goes back to the pause in the same call
  run_body(at::actor_plane_body_fight);
  EXPECT_EQ(substate(), 4u);
  EXPECT_EQ(slot_get(BODY, obj::timer), 31u);
}

// A destroyed weak point (negative hp) ends the hop at once, whatever the timer. Otherwise the
// timer counts down and stops at -1. When it is out and the weak point's cycle is at step 5, the
// hop ends in substate 8. While the hop continues, a finished cycle is restarted at step 0 and the
// body is steered toward the player.
TEST_F(PlaneBBodyStatesTest, TheHopEndsOnADestroyedWeakPointOrWhenItsTimeIsOutAtTheEndOfACycle) {
  struct Case {
    const char* what;
    int16_t weak_hp;
    uint16_t timer, weak_step;
    uint16_t substate, weak_step_after;
    int16_t timer_after, hits_after;
    bool steered, hit;
  } cases[] = {
      {"destroyed", -1, 100, 2, 7, 4, 100, 0, false, true},
      {"destroyed as time runs out", -4, 0, 2, 7, 4, 0, 0, false, true},
      {"time out, cycle over", 0, 0, 5, 8, 5, -1, 1, false, false},
      {"time out, cycle running", 0, 0xFFFF, 2, 6, 2, -1, 1, true, false},
      {"cycle over in time", 0, 40, 5, 6, 0, 39, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(g_machine.m68k_ram + 0xC000, 0, 0x2000);
    services().sounds.clear();
    services().awards.clear();
    fight(6).timer(c.timer).field(obj::weak_step, c.weak_step).field(obj::exposure_timer, 50)
        .field(obj::hits_left, 1).field(obj::body_x, FX(3200)).field(obj::body_y, FX(300)).vel(0, 0);
    ram_w16(slot_field(WEAK_POINT, obj::hp), static_cast<uint16_t>(c.weak_hp));
    ram_w16(slot_field(WEAK_POINT, obj::type), 332);
    ram_w16(ram::bgbody_ext_dir, 3);
    ram_w16(ram::bgbody_ext_reach, 15);
    ram_w16(slot_field(BOX, obj::events), 0x00D0);
    ram_w32(ram::player_x, static_cast<uint32_t>(FX(3400)));
    run_body(at::actor_plane_body_fight);
    EXPECT_EQ(substate(), c.substate);
    EXPECT_EQ(slot_get(BODY, obj::weak_step), c.weak_step_after);
    EXPECT_EQ(static_cast<int16_t>(slot_get(BODY, obj::timer)), c.timer_after);
    EXPECT_EQ(static_cast<int16_t>(slot_get(BODY, obj::hits_left)), c.hits_after);
    const int32_t xv = slot_get_signed(BODY, obj::x_vel);
    if (c.hit) {
      EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0292});
      EXPECT_EQ(services().awards, std::vector<uint16_t>{332});
      EXPECT_EQ(xv, FX(0)) << "knock-back of direction 3, then damped toward 0";
      EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), FX(-3) + 0x1000);
      EXPECT_EQ(slot_get(COMPANION, obj::state), 2u);
    } else {
      EXPECT_TRUE(services().awards.empty());
      // Steering adds 1/2048 of the 200-pixel gap. The x velocity starts at 0, so it becomes
      // FX(200) >> 11 = 0x1900.
      EXPECT_EQ(xv, c.steered ? (FX(200) >> 11) : 0) << "steering toward the player";
    }
    // Substates 7 and 8 both clear the box's events and hide the companion again.
    const bool ended = c.substate >= 7;
    EXPECT_EQ(ram16(slot_field(BOX, obj::events)), ended ? 0u : 0x00D0u);
    EXPECT_EQ(slot_get(COMPANION, obj::hold_hidden), ended ? 1u : 0u);
  }
}

// The glide (substate 7) ends only when the x velocity is damped to 0 on this call and the weak
// point has reached step 5. Negative hits_left then leads to substate 9, and any other value leads
// to substate 8. A body at the right wall 0x0D08 (3336) with zero velocity, or at the left wall
// 0x0C58 (3160) moving left, bounces with sound 0x0254.
TEST_F(PlaneBBodyStatesTest, TheGlideEndsAtRestWithTheCycleOverAndLeadsToTheDefeatWithoutHits) {
  struct Case {
    int32_t x_vel, y_vel;
    uint32_t body_x;
    uint16_t weak_step;
    int16_t hits;
    uint16_t substate;
    std::vector<uint16_t> sounds;
  } cases[] = {
      {0x1000, 0, FX(3200), 5, 0, 8, {}},                       // damped to rest this call
      {0x1001, 0, FX(3200), 5, 0, 7, {}},                       // still moving
      {0, 0, FX(3200), 4, 0, 7, {}},                            // the weak point still retracts
      {0, 0, FX(3200), 5, -1, 9, {}},                           // no hits left
      {0, 0, 0x0D080000, 5, 0, 8, {0x0254}},                    // resting on the right edge bounces
      {-0x3000, 0, 0x0C580000, 5, 0, 7, {0x0254}},              // the left edge reverses it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x_vel << " " << c.weak_step << " " << c.hits);
    services().sounds.clear();
    fight(7).vel(c.x_vel, c.y_vel).field(obj::body_x, c.body_x).field(obj::body_y, FX(300))
        .field(obj::weak_step, c.weak_step).field(obj::hits_left, static_cast<uint16_t>(c.hits));
    ram_w16(ram::bgbody_ext_reach, 3);
    run_body(at::actor_plane_body_fight);
    EXPECT_EQ(substate(), c.substate);
    EXPECT_EQ(services().sounds, c.sounds);
  }
}

// Each call moves y_vel 0x1000 (1/16 pixel) toward zero and never past it, returns the result in
// D0, and leaves x_vel alone.
TEST_F(PlaneBBodyStatesTest, DampingMovesYVelocityToZeroBySixteenthsOfAPixel) {
  const int32_t cases[][2] = {{0, 0},          {0x1000, 0},      {-0x1000, 0},     {0x1001, 1},
                              {-0x1001, -1},   {0x0FFF, 0},      {-0x0800, 0},     {FX(-2), FX(-2) + 0x1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    SlotBuilder(BODY).y_vel(c[0]).x_vel(0x12345);
    run_body(at::actor_damp_y_velocity);
    EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), c[1]);
    EXPECT_EQ(static_cast<int32_t>(cpu().d[0]), c[1]) << "D0 holds the new velocity";
    EXPECT_EQ(slot_get(BODY, obj::x_vel), 0x12345u);
  }
  SlotBuilder(BODY).y_vel(0x00018000);
  int calls = 0;
  while (slot_get(BODY, obj::y_vel) != 0 && calls < 100) {
    run_body(at::actor_damp_y_velocity);
    ++calls;
  }
  // 0x18000 / 0x1000 = 24 steps to zero.
  EXPECT_EQ(calls, 24);
}

}  // namespace VXM_TEST_FILE
}  // namespace

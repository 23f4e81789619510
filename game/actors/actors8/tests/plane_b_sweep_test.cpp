// The plane-B sweep's handler, its opening (set-up, start, the first wave
// with its effect stream), its wait and pause, the second wave, the close
// and its end; and the walker's explosion exit.
#include "sweep_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace sweep_test;

// State 0 runs on the first frame and state 1 on the second, and each frame's results are checked
// before the next frame runs.
TEST_F(SweepTest, SetUpThenStartPrepareTheScene) {
  place(0);
  // A foreign type 0x99 and all flag bits set show that the set-up writes both. Events at 0xAB
  // must come through unchanged. Hidden and priority start at 0 so their new values show.
  SlotBuilder(SWEEP, SlotBuilder::keep).type(0x99).flags(0xFF).field(obj::events, 0xAB).field(obj::anim_timer, 5)
      .field(obj::anim_delay, 6).field(obj::hidden, 0).field(obj::priority, 0);
  // Nonzero plane steps give the set-up something to clear.
  ram_w32(ram::plane_b_x_step, 0x12345);
  ram_w32(ram::plane_b_y_step, 0x6789A);
  run_sweep();
  EXPECT_EQ(blanks, 1);
  EXPECT_EQ(ram32(ram::plane_b_x_step), 0u);
  EXPECT_EQ(ram32(ram::plane_b_y_step), 0u);
  EXPECT_EQ(field(obj::type), SWEEP_TYPE);
  EXPECT_EQ(field(obj::state), 1u);
  EXPECT_EQ(slot_get(SWEEP, obj::anim_script), rom::PLANE_B_SWEEP_ANIM);
  EXPECT_EQ(field(obj::anim_timer), 0u);
  EXPECT_EQ(field(obj::anim_delay), 0u);
  EXPECT_EQ(field(obj::hidden), 1u);
  EXPECT_EQ(field(obj::priority), 0xFFu);
  EXPECT_EQ(field(obj::events), 0xABu);
  // From 0xFF, bits 0x40, 0x10, 0x02 and 0x01 end clear. 0x10 is the bit the train tests read as
  // the hurting box.
  EXPECT_EQ(field(obj::flags), 0xACu) << "not moved, not culled, harmless, not attackable";
  EXPECT_EQ(field(obj::box_w), 16u);
  EXPECT_EQ(field(obj::box_h), 192u);

  // Nonzero scroll-mode and raster steps show that the start zeroes both.
  ram_w16(ram::scroll_mode_step, 9);
  ram_w16(ram::raster_step, 7);
  run_sweep();
  EXPECT_EQ(type_clears, 1);
  EXPECT_EQ(ram16(ram::scroll_mode), 4u);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0u);
  EXPECT_EQ(ram16(ram::raster_step), 0u);
  // The start writes a hold of 70, and state 6 writes the same hold before the second wave.
  EXPECT_EQ(ram16(ram::raster_hold), 70u);
  EXPECT_EQ(palette_scripts, std::vector<uint32_t>{rom::PLANE_B_SWEEP_PALETTE_START});
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0074});
  EXPECT_EQ(field(obj::state), 2u) << "A1 kept across the script start";
  // The start itself makes no call to the wave routine.
  EXPECT_EQ(wave_calls, 0);
}

// The end test is a signed compare of the raster step with 5. Steps 4 and 0xFFFF (-1) keep the
// wave running, while 5 and 9 end it. While running, states 3 and 7 call the wave routine once and
// leave the substate at 2. The wait's end zeroes the substate on the way to state 4, but the
// second wave's end keeps it at 2.
TEST_F(SweepTest, WaitPauseSecondWaveAndEnd) {
  struct Case {
    const char* name;
    uint16_t state, raster;
    uint16_t state_after, substate_after;
    int wave_calls;
    bool closed;  // scroll mode 0, register 3 written, second script
  } cases[] = {
      {"wave on", 3, 4, 3, 2, 1, false},
      {"wave ended", 3, 5, 4, 0, 0, false},
      {"step far past the end", 3, 9, 4, 0, 0, false},
      {"negative step is still running", 3, 0xFFFF, 3, 2, 1, false},
      {"pause", 4, 0, 5, 0, 0, false},
      {"second wave on", 7, 4, 7, 2, 1, false},
      {"second wave ended", 7, 5, 8, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wave_ends_by_hold = false;
    wave_calls = 0;
    palette_scripts.clear();
    clear_log();
    place(c.state, 2);
    ram_w16(ram::raster_step, c.raster);
    ram_w16(ram::scroll_mode, 4);
    // The close writes 0x8B04 straight to the VDP control port at 0xC00004 and leaves the RAM
    // shadow alone. The shadow is seeded with a different value so the two can be told apart.
    ram_w16(ram::vdp_mode3_shadow, 0x8B07);
    run_sweep();
    EXPECT_EQ(field(obj::state), c.state_after);
    EXPECT_EQ(field(obj::substate), c.substate_after);
    EXPECT_EQ(wave_calls, c.wave_calls);
    EXPECT_EQ(ram16(ram::scroll_mode), c.closed ? 0u : 4u);
    EXPECT_EQ(ram16(ram::vdp_mode3_shadow), 0x8B07u);
    if (c.closed) {
      EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', 0xC00004, 0x8B04}}));
      EXPECT_EQ(palette_scripts, std::vector<uint32_t>{rom::PLANE_B_SWEEP_PALETTE_END});
    } else {
      EXPECT_TRUE(log().empty());
      EXPECT_TRUE(palette_scripts.empty());
    }
  }
}

// State 6 clears the raster step, sets the hold of 70 and goes to state 7 within one frame. State
// 8 frees the slot by zeroing only its type word.
TEST_F(SweepTest, SecondWaveSetUpAndEndFreeTheSlot) {
  place(6);
  ram_w16(ram::raster_step, 5);
  run_sweep();
  EXPECT_EQ(field(obj::state), 7u);
  EXPECT_EQ(ram16(ram::raster_step), 0u);
  EXPECT_EQ(ram16(ram::raster_hold), 70u);

  place(8);
  set(plane_sweep::column_x, 0x1234);
  run_sweep();
  EXPECT_EQ(field(obj::type), 0u);
  EXPECT_EQ(field(plane_sweep::column_x), 0x1234u) << "the type's own bytes stay";
}

// One frame of the stream: the countdown, the frame mask, the slot search
// and the new random number decide whether an effect comes.
TEST_F(SweepTest, StreamSpawnFrames) {
  // Sparse frames (substate 1, mask 15) spawn only when frame & 15 is 0, so frame 32 spawns and
  // frames 8 and 33 do not. Dense frames (substate 2, mask 1) spawn on even frames. Every frame
  // with a nonzero countdown takes one off it. A frame that finds the countdown at 0 spawns
  // nothing, reloads 25, sets the mask to 1 and moves to the next substate.
  struct Case {
    const char* name;
    uint16_t substate, countdown, mask, frame;
    int slot;  // the effect slot the search answers
    bool spawned;
    uint16_t countdown_after, mask_after, substate_after;
  } cases[] = {
      {"sparse, frame a multiple of 16", 1, 10, 15, 32, 50, true, 9, 15, 1},
      {"sparse, other frame", 1, 10, 15, 33, 50, false, 9, 15, 1},
      {"sparse, frame 8", 1, 10, 15, 8, 50, false, 9, 15, 1},
      {"sparse, no free slot", 1, 10, 15, 32, NO_SLOT, false, 9, 15, 1},
      {"sparse, last frame", 1, 0, 15, 32, 50, false, 25, 1, 2},
      {"dense, even frame", 2, 3, 1, 2, 51, true, 2, 1, 2},
      {"dense, odd frame", 2, 3, 1, 3, 51, false, 2, 1, 2},
      {"dense, last frame", 2, 0, 1, 2, 51, false, 25, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wave_ends_by_hold = false;
    fill_effect_pool(0);
    // The slot search answers with the case's slot. With NO_SLOT nothing is placed, so the check
    // below looks for an empty type in slot 50.
    services().free_slots = {c.slot};
    services().random_calls = 0;
    services().random = {0x2222};
    clear_hooks();
    record_hooks();
    place(2, c.substate);
    set(plane_sweep::countdown, c.countdown);
    set(plane_sweep::spawn_mask, c.mask);
    set(plane_sweep::saved_random, 0);
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::random_value, 0x1357);
    run_sweep();
    // Only a counting frame copies the current random value into saved_random, whether or not an
    // effect comes. The random service is called only for a spawn.
    const bool counted = c.countdown != 0;
    EXPECT_EQ(field(plane_sweep::saved_random), counted ? 0x1357u : 0u);
    EXPECT_EQ(services().random_calls, c.spawned ? 1u : 0u);
    const int effect = c.slot == NO_SLOT ? 50 : c.slot;
    EXPECT_EQ(slot_get(effect, obj::type), c.spawned ? EFFECT_TYPE : 0u);
    EXPECT_EQ(hooks().size(), c.spawned ? 1u : 0u) << "the hook sees only a spawned effect";
    if (c.spawned && !hooks().empty()) {
      // The spawned effect is handed to the hook at 0x03027C in A2.
      EXPECT_EQ(hooks()[0].address, 0x03027Cu);
      EXPECT_EQ(hooks()[0].a2, slot::address(c.slot));
    }
    EXPECT_EQ(field(plane_sweep::countdown), c.countdown_after);
    EXPECT_EQ(field(plane_sweep::spawn_mask), c.mask_after);
    EXPECT_EQ(field(obj::substate), c.substate_after);
    EXPECT_EQ(field(obj::state), 2u);
  }
}

// The effect's speed comes from the number before the new one; its height
// and y speed from the new one.
TEST_F(SweepTest, StreamEffectFromTheTwoRandomNumbers) {
  // Worked: before 0x0123 gives an x speed of -(0x123*4) - 0x18000 = -0x1848C. The new number's
  // low five bits add to the height 1648, so 0x4566 gives +6. Its low bit picks the y speed's
  // sign: even gives negative, odd gives positive.
  struct Case {
    uint16_t before, after;
    int32_t x_vel, y_vel;
    int16_t y;
  } cases[] = {
      {0x0123, 0x4566, -(0x123 * 4) - 0x18000, -(0x4566 * 4), 1648 + 6},
      {0x0123, 0x4567, -(0x123 * 4) - 0x18000, 0x4567 * 4, 1648 + 7},
      {0xFFFF, 0xFFFF, -(0xFFFF * 4) - 0x18000, 0xFFFF * 4, 1648 + 31},
      {0x0000, 0x0020, -0x18000, -(0x20 * 4), 1648},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.after);
    wave_ends_by_hold = false;
    SlotBuilder(54);
    services().free_slots = {54};
    services().random = {c.after};
    services().random_calls = 0;
    camera(1000, 1500);
    place(2, 2);
    set(plane_sweep::countdown, 5);
    set(plane_sweep::spawn_mask, 1);
    ram_w16(ram::frame_counter, 4);
    ram_w16(ram::random_value, c.before);
    run_sweep();
    EXPECT_EQ(slot_get(54, obj::type), EFFECT_TYPE);
    // The effect starts at camera x + 320 = 1320. Its base height of 1648 is 148 below the
    // camera's 1500.
    EXPECT_EQ(slot_get(54, obj::x), fx(1320));
    EXPECT_EQ(slot_get(54, obj::y), fx(c.y));
    EXPECT_EQ(slot_get(54, obj::x_vel), static_cast<uint32_t>(c.x_vel));
    EXPECT_EQ(slot_get(54, obj::y_vel), static_cast<uint32_t>(c.y_vel));
    EXPECT_EQ(slot_get(54, obj::anim_script), EFFECT_ANIM);
    // The effect's longs at +84 and +88 get fixed values. The train's effect writes 0x33 at +84
    // instead.
    EXPECT_EQ(ram32(slot::address(54) + 84), 0x11u);
    EXPECT_EQ(ram32(slot::address(54) + 88), 0x22u);
    EXPECT_EQ(slot_get(54, obj::timer), EFFECT_LIFE);
  }
}

// Substate 0 places the plane at x 320 and at camera y - 1536 + 96, then runs the spawn step in
// the same frame. Frame 0x40 is a multiple of 16, so an effect comes, and the countdown shows one
// already taken off: 44.
TEST_F(SweepTest, StreamSetUpRunsTheFirstSpawnFrame) {
  wave_ends_by_hold = false;
  services().random = {0x0001};
  // The plane's height is a 32-bit sum: a camera near the top wraps it.
  struct Case {
    uint32_t camera_y, plane_y;
  } cases[] = {{fx(1500) | 0x8000, fx(1500 - 1536 + 96) | 0x8000}, {fx(100), fx(100 - 1440)}};
  for (const Case& c : cases) {
    SlotBuilder(52);
    services().free_slots = {52};
    ram_w32(ram::camera_y, c.camera_y);
    place(2, 0);
    ram_w16(ram::frame_counter, 0x40);
    run_sweep();
    EXPECT_EQ(ram32(ram::plane_b_x), fx(320));
    EXPECT_EQ(ram32(ram::plane_b_y), c.plane_y);
    EXPECT_EQ(field(plane_sweep::countdown), 44u);
    EXPECT_EQ(field(plane_sweep::spawn_mask), 15u);
    EXPECT_EQ(field(obj::substate), 1u);
    EXPECT_EQ(slot_get(52, obj::type), EFFECT_TYPE) << "the spawn step ran in the same frame";
  }
}

// Substate 3 clears the mask, zeroes the substate, calls the wave routine once and goes to state
// 3, whose wait then runs in the same frame. With raster 0 the wait calls the wave again (two
// calls) and stays. With raster 5 it moves to state 4 after the one call.
TEST_F(SweepTest, StreamEndGoesOnToTheWaitInTheSameFrame) {
  struct Case {
    uint16_t raster;
    uint16_t state_after;
    int wave_calls;
  } cases[] = {{0, 3, 2}, {5, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raster);
    wave_ends_by_hold = false;
    wave_calls = 0;
    place(2, 3);
    set(plane_sweep::spawn_mask, 1);
    ram_w16(ram::raster_step, c.raster);
    run_sweep();
    EXPECT_EQ(field(obj::state), c.state_after);
    EXPECT_EQ(field(obj::substate), 0u);
    EXPECT_EQ(field(plane_sweep::spawn_mask), 0u);
    EXPECT_EQ(wave_calls, c.wave_calls);
  }
}

// The walker's destroyed exit: its own slot becomes the explosion and keeps
// 1 and 0 in +92 and +94.
class ExplosionExitTest : public GameTest {
 protected:
  // Only the two explosion routines run as real code. Sounds and points are recorded by the test's
  // service hooks.
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::actor_become_explosion_flag1, actor_become_explosion_flag1},
              {at::obj_become_explosion, obj_become_explosion}});
    stand_in_services(SVC_SOUND | SVC_POINTS);
    install();
  }
};

TEST_F(ExplosionExitTest, OwnSlotBecomesTheExplosionWithFlagOne) {
  // Junk written through two of the sweep's field names lets the test see the values the exit
  // writes into the explosion's parameter words.
  SlotBuilder(12).type(20).pos(300, 120).field(obj::hp, 0xFFFF).field(plane_sweep::spawn_mask, 0x7777)
      .field(plane_sweep::columns_left, 0x8888);
  // Both address registers carry 0xFF in the top byte, which the 68000's 24-bit bus ignores. The
  // exit works on A1's slot and leaves A2's slot 30 unmade.
  cpu().a[1] = 0xFF000000u | slot::address(12);
  cpu().a[2] = 0xFF000000u | slot::address(30);
  call(at::actor_become_explosion_flag1);
  EXPECT_EQ(slot_get(12, obj::type), 89u);
  EXPECT_EQ(ram16(slot_field(12, explosion::param_a)), 1u);
  EXPECT_EQ(ram16(slot_field(12, explosion::param_b)), 0u);
  EXPECT_EQ(slot_x(12), 300);
  EXPECT_EQ(slot_get(30, obj::type), 0u) << "A2 is replaced by the own slot";
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0403});
  // The award equals the slot's type, 20.
  EXPECT_EQ(services().awards, std::vector<uint16_t>{20});
}

}  // namespace VXM_TEST_FILE
}  // namespace

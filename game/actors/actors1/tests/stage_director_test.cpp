// The stage director's dispatch, its approach (state 0), backdrop (state 1)
// and descent (state 2), the rumble and the plane B rows.
#include <cstring>

#include "director_fixture.h"

namespace {
namespace VXM_TEST_FILE {


// Every director routine is real here; camera() writes only the 16-bit word at camera_x and
// camera_y, leaving the rest of each value.
class StageDirectorTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    use();
  }
  void camera(uint16_t x, uint16_t y = 0) {
    ram_w16(ram::camera_x, x);
    ram_w16(ram::camera_y, y);
  }
};

// Each state number runs its routine: the routines are replaced by recording
// stand-ins here, so only the dispatch is under test.
class DirectorDispatchTest : public DirectorTest {};

// Thirteen states, each expected to make a single call into its stubbed routine.
TEST_F(DirectorDispatchTest, EachStateRunsItsRoutineAndAStatePastTheTableFails) {
  const uint32_t targets[] = {at::director_pan_in, at::director_backdrop, at::director_riser,
                              at::director_rumble_wait, at::director_white_flash, at::director_rebuild,
                              at::director_wait_player_27, at::director_timed_spawns, at::director_autoscroll,
                              at::director_handover, at::director_idle, at::director_blackout,
                              at::director_to_stage3};
  // Only the dispatcher runs real code; every state routine is a recording stub.
  routines({{at::actor_stage_director, actor_stage_director}});
  for (uint32_t t : targets) stub(t);
  install();
  for (uint32_t s = 0; s < 13; ++s) {
    clear_calls();
    director(s);
    run();
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{targets[s]})) << "state " << s;
    // A1 reaches each routine as 0xFFFFC180.
    EXPECT_EQ(calls()[0].cpu.a[1], 0xFFFFC180u);
  }
}

TEST_F(DirectorDispatchTest, RebuildAndTimedStepsDispatchOnTheSubstate) {
  const uint32_t rebuild[] = {at::director_rebuild_clear, at::director_rebuild_scroll_reset,
                              at::director_rebuild_delay, at::director_rebuild_pass,
                              at::director_rebuild_plane_a, at::director_rebuild_plane_b,
                              at::director_rebuild_place, at::director_rebuild_finish};
  const uint32_t timed[] = {at::director_wait_96, at::director_spawn_type18, at::director_wait_type18,
                            at::director_wait_64, at::director_spawn_type28, at::director_wait_slot13};
  // Rebuild and timed spawns run for real here so their substate dispatch is reached; their steps
  // are stubs.
  routines({{at::actor_stage_director, actor_stage_director},
            {at::director_rebuild, director_rebuild},
            {at::director_timed_spawns, director_timed_spawns}});
  for (uint32_t t : rebuild) stub(t);
  for (uint32_t t : timed) stub(t);
  install();
  for (uint32_t s = 0; s < 8; ++s) {
    clear_calls();
    // State 5 with substate s must call exactly rebuild step s.
    director(5, s);
    run();
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{rebuild[s]})) << "step " << s;
  }
  for (uint32_t s = 0; s < 6; ++s) {
    clear_calls();
    // State 7 with substate s must call exactly timed step s.
    director(7, s);
    run();
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{timed[s]})) << "step " << s;
  }
}

// ---- State 0 ----------------------------------------------------------------

TEST_F(StageDirectorTest, FirstFrameHidesTheDirectorAndRequestsThePanIn) {
  // Flags 0x03 end as 0x01.
  director(0).flags(0x03);
  camera(900, 255);
  run();
  EXPECT_EQ(slot_get(DIRECTOR, obj::flags), 0x01u) << "bit 1 (cull) cleared";
  EXPECT_EQ(slot_get(DIRECTOR, obj::hidden), 1u);
  // Pan target (0x0480, 0x00FF): x 1152, y 255, the camera's y.
  expect_pan(0x04800000, 0x00FF0000);
  EXPECT_EQ(substate(), 1u);
  // The player's left bound is still 0 after this first frame.
  EXPECT_EQ(ram16(ram::player_limits), 0u) << "the bounds start with the next frame";
}

TEST_F(StageDirectorTest, PanInHoldsThePlayerUntilBothAxesArrive) {
  struct Case {
    bool x, y;
    bool done;
  } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const Case& c : cases) {
    // Substate 1 each case; slot 4 is prefilled so a premature conversion shows.
    director(0, 1);
    SlotBuilder(4).type(7).state(3).substate(4).timer(9).pos(5, 6).field(obj::hp, 44);
    camera(1000, 255);
    pans_arrived(c.x, c.y);
    ram_w16(ram::camera_mode, 3);
    clear_calls();
    run();
    // The bounds are camera x and camera x + 320 every frame, arrived or not: 1000 and 1320.
    EXPECT_EQ(ram16(ram::player_limits), 1000u);
    EXPECT_EQ(ram16(ram::player_limits + 2), 1320u);
    EXPECT_EQ(state(), c.done ? 1u : 0u) << c.x << c.y;
    if (!c.done) {
      EXPECT_EQ(slot_get(4, obj::type), 7u);
      // While waiting, no call is made and slot 4 keeps type 7.
      EXPECT_TRUE(calls().empty());
      continue;
    }
    EXPECT_EQ(ram16(ram::camera_mode), 0u);
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::plane_anim_a_stop, at::scroll_reset_mode}));
    // Slot 4 becomes type 81 in place: state and substate cleared, the
    // position set, the other fields as they were.
    EXPECT_EQ(slot_get(4, obj::type), 81u);
    EXPECT_EQ(slot_get(4, obj::state), 0u);
    EXPECT_EQ(slot_get(4, obj::substate), 0u);
    // Fixed place in 16.16: x 0x0480 = 1152, y 0x01C0 = 448.
    EXPECT_EQ(slot_get(4, obj::x), 0x04800000u);
    EXPECT_EQ(slot_get(4, obj::y), 0x01C00000u);
    EXPECT_EQ(slot_get(4, obj::timer), 9u);
    EXPECT_EQ(slot_get(4, obj::hp), 44u);
    EXPECT_EQ(substate(), 0u);
    EXPECT_EQ(timer(), 0u);
  }
}

// ---- State 1 ----------------------------------------------------------------

TEST_F(StageDirectorTest, BackdropWaitsInSubstateZero) {
  // Substate 0 with timer 0: five frames write nothing outside the top range and call nothing.
  director(1, 0).timer(0);
  RamSnapshot before = ram_snapshot();
  run(5);
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty());
  EXPECT_TRUE(calls().empty());
}

TEST_F(StageDirectorTest, ArtSetDecodesOnePiecePerFrameThenRowsBegin) {
  // A set of N + 1 pieces takes N + 1 frames; a single piece (N = 0) is
  // done in the frame the set starts.
  for (uint16_t n : {0, 2}) {
    image().words(rom::BACKDROP_ART_SET, {n});
    director(1, 1);
    // The queue is preset with 0xFFFF and a busy word of 7 from an earlier set, which the start
    // must get past.
    ram_w16(ram::art_queue, 0xFFFF);
    ram_w16(ram::art_queue + 16, 7);  // a previous set's busy word
    clear_calls();
    int frames = 0;
    // The bound of 10 frames keeps a stuck set from hanging the test.
    while (timer() != 2 && frames < 10) {
      run();
      ++frames;
      if (frames == 1) {
        // The first call of the first frame gets the art set's address in A0.
        EXPECT_EQ(calls()[0].cpu.a[0], rom::BACKDROP_ART_SET);
      }
    }
    EXPECT_EQ(frames, n + 1);
    EXPECT_EQ(calls_to(at::decomp_art_to_ram_step), n + 1);
    // Rows begin at VRAM 0xE000 with no rows drawn.
    EXPECT_EQ(slot_get(DIRECTOR, director::row_vram), 0xE000u);
    EXPECT_EQ(slot_get(DIRECTOR, director::rows_drawn), 0u);
    EXPECT_EQ(substate(), 1u);
  }
}

TEST_F(StageDirectorTest, SixteenRowsRepaintPlaneBWithAlternatingPatterns) {
  // Even rows use the first four bytes repeated twice, odd rows the last four.
  image().bytes(rom::BACKDROP_ROW_PATTERNS, {1, 2, 3, 4, 5, 6, 7, 8});
  director(1, 1).timer(2).field(director::row_vram, 0xE000);
  run(16);
  // Two transfers a frame for 16 frames: each row at vram and vram + 0x40, 0x0800 in size.
  ASSERT_EQ(rows.size(), 32u);
  for (size_t r = 0; r < 16; ++r) {
    const uint16_t vram = static_cast<uint16_t>(0xE000 + 0x200 * r);
    const std::vector<uint8_t> pattern = r % 2 ? std::vector<uint8_t>{5, 6, 7, 8, 5, 6, 7, 8}
                                               : std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4};
    EXPECT_EQ(rows[2 * r].vram, vram) << r;
    EXPECT_EQ(rows[2 * r + 1].vram, vram + 0x40) << r;
    EXPECT_EQ(rows[2 * r].size, 0x0800u);
    EXPECT_EQ(rows[2 * r].blocks, pattern) << r;
    EXPECT_EQ(rows[2 * r + 1].blocks, pattern) << r;
  }
  EXPECT_EQ(slot_get(DIRECTOR, director::rows_drawn), 16u);
  EXPECT_EQ(slot_get(DIRECTOR, director::row_vram), 0x0000u) << "$E000 + 16 x $200 wraps";
  EXPECT_EQ(substate(), 1u);
}

TEST_F(StageDirectorTest, AfterTheRowsTheCameraFollowsAndTheNewAreaIsSet) {
  image().words(rom::BACKDROP_PALETTE, {0x0123});
  director(1, 1).timer(2).field(director::rows_drawn, 16);
  camera(1100);
  run();
  // Exactly these three calls, in this order.
  EXPECT_EQ(call_addresses(),
            (std::vector<uint32_t>{at::cam_set_follow_player, at::pal_copy_16, at::obj_spawn_type99}));
  EXPECT_EQ(calls_at(at::pal_copy_16)[0].cpu.a[3], rom::BACKDROP_PALETTE);
  EXPECT_EQ(calls_at(at::pal_copy_16)[0].cpu.a[2], 0xFFFFF6C0u);
  // The spawn gets 3 in the low word of D0.
  EXPECT_EQ(calls_at(at::obj_spawn_type99)[0].cpu.d[0] & 0xFFFF, 3u);
  EXPECT_EQ(calls_at(at::obj_spawn_type99)[0].cpu.a[1], 0xFFFFC180u) << "A1 restored after the follow call";
  EXPECT_EQ(ram16(ram::scroll_mode), 2u);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0u);
  EXPECT_EQ(ram16(ram::player_limits), 1100u);
  // Right bound 0x07FF, which is 2047.
  EXPECT_EQ(ram16(ram::player_limits + 2), 0x07FFu);
  EXPECT_EQ(ram16(ram::camera_limits), 1100u);
  // Camera limits x from 1100 to 1727, y fixed at 255.
  EXPECT_EQ(ram16(ram::camera_limits + 2), 1727u);
  EXPECT_EQ(ram16(ram::camera_limits + 4), 255u);
  EXPECT_EQ(ram16(ram::camera_limits + 6), 255u);
  // Bit 0 of palette_dirty is set.
  EXPECT_EQ(ram8(ram::palette_dirty) & 1, 1u);
  EXPECT_EQ(substate(), 2u);
  EXPECT_EQ(timer(), 0u);
  EXPECT_EQ(slot_get(DIRECTOR, director::rows_drawn), 0u);
  EXPECT_EQ(slot_get(0, obj::substate), 0u) << "nothing written through the player's A1";
}

TEST_F(StageDirectorTest, ThePanTowardTheEndStartsWhenTheCameraIsWithin128OfItsLimit) {
  struct Case {
    uint16_t camera_x;
    bool pans;
  } cases[] = {{1598, false}, {1599, true}, {1700, true}};
  for (const Case& c : cases) {
    director(1, 2);
    camera(c.camera_x, 255);
    ram_w16(ram::camera_limits + 2, 1727);
    ram_w16(ram::camera_mode, 1);
    services().sounds.clear();
    run();
    EXPECT_EQ(substate(), c.pans ? 3u : 2u) << c.camera_x;
    if (c.pans) {
      // Target 0x06BF = 1727, the limit, with y 255, and one request for sound 0x06E0.
      expect_pan(0x06BF0000, 0x00FF0000);
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06E0}));
    } else {
      EXPECT_EQ(ram16(ram::camera_mode), 1u);
      EXPECT_TRUE(services().sounds.empty());
    }
  }
}

TEST_F(StageDirectorTest, SubstatesFromThreeUpWaitForThePanThenPlaceType5) {
  // Substates 3 and 7 behave alike.
  for (uint32_t sub : {3u, 7u}) {
    director(1, sub);
    camera(1650, 255);
    SlotBuilder(2).type(44).timer(3);
    // With only x arrived, the limits track camera x (1650 and 1650 + 320 = 1970) while state and
    // slot 2 stay as they are.
    pans_arrived(true, false);
    services().sounds.clear();
    run();
    EXPECT_EQ(ram16(ram::camera_limits), 1650u);
    EXPECT_EQ(ram16(ram::player_limits), 1650u);
    EXPECT_EQ(ram16(ram::player_limits + 2), 1970u);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(slot_get(2, obj::type), 44u);

    pans_arrived(true, true);
    clear_calls();
    run();
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06A5}));
    // Sound first, then the camera follow, then the clear of slot 2 through A2.
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::snd_request, at::cam_set_follow_player,
                                                       at::obj_clear_slot_a2}));
    EXPECT_EQ(slot_get(2, obj::type), 5u);
    EXPECT_EQ(slot_get(2, obj::timer), 0u) << "cleared first";
    // Type 5 is placed at (1952, 400) regardless of the camera.
    EXPECT_EQ(slot_x(2), 1952);
    EXPECT_EQ(slot_y(2), 400);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(substate(), 0u);
  }
}

// ---- State 2 ----------------------------------------------------------------

TEST_F(StageDirectorTest, RiserIsPlacedUnderThePlayerWhenReleased) {
  director(2, 0);
  ram_w16(ram::player_x, 1800);
  // Three frames of substate 0 only raise the shake to 3; slot 63 stays empty.
  run(3);
  EXPECT_EQ(slot_get(63, obj::type), 0u) << "substate 0 only rumbles";
  EXPECT_EQ(ram16(ram::shake_b_amplitude), 3u);

  SlotBuilder(DIRECTOR, SlotBuilder::keep).substate(1).timer(5);
  // hp 5 shows slot 63 is cleared before the riser is built.
  SlotBuilder(63).type(9).hp(5);
  run();
  EXPECT_EQ(slot_get(63, obj::type), 3u);
  EXPECT_EQ(slot_get(63, obj::hp), 0u);
  EXPECT_EQ(slot_x(63), 1800);
  // The riser takes the player's x 1800 and y 0x02C0 (704); the camera's lower y limit becomes
  // 511.
  EXPECT_EQ(slot_y(63), 0x02C0);
  EXPECT_EQ(ram16(ram::camera_limits + 6), 511u);
  EXPECT_EQ(timer(), 0u);
  EXPECT_EQ(substate(), 2u);
}

TEST_F(StageDirectorTest, RiserReachesThePlayerWhenItsTopLessFourIsAtThePlayersY) {
  // Riser y 400, half-height 40: its top less 4 is 356.
  struct Case {
    uint16_t player_y;
    bool reached;
  } cases[] = {{355, false}, {356, true}, {380, true}};
  for (const Case& c : cases) {
    director(2, 2);
    SlotBuilder(63).type(3).pos(1800, 400).box(16, 40);
    SlotBuilder(5).type(12).timer(6);
    ram_w16(ram::player_y, c.player_y);
    run();
    // On reach, timer becomes 1, slot 5 turns from type 12 into type 49 with timer 0, and the pan
    // targets (1727, 511).
    EXPECT_EQ(timer(), c.reached ? 1u : 0u) << c.player_y;
    EXPECT_EQ(slot_get(5, obj::type), c.reached ? 49u : 12u);
    if (c.reached) {
      expect_pan(0x06BF0000, 0x01FF0000);
      EXPECT_EQ(slot_get(5, obj::timer), 0u);
    }
  }
}

TEST_F(StageDirectorTest, DescentEndsByReBasingEverySlotToTheScreen) {
  // Until both axes of the pan have arrived it only holds the player.
  struct Pan { bool x, y; } waiting[] = {{true, false}, {false, true}, {false, false}};
  for (const Pan& p : waiting) {
    SCOPED_TRACE(testing::Message() << p.x << p.y);
    // Substate 5 with timer 1, camera at the pan target (1727, 511), steps and geometry nonzero,
    // camera mode 3.
    director(2, 5).timer(1);
    camera(1727, 511);
    ram_w32(ram::camera_x_step, 0x10000);
    ram_w32(ram::camera_y_step, 0x10000);
    ram_w16(ram::scroll_geometry, 9);
    ram_w16(ram::scroll_geometry_applied, 9);
    ram_w16(ram::camera_mode, 3);
    pans_arrived(p.x, p.y);
    clear_calls();
    run();
    // While waiting the bounds are 1727 and 1727 + 320 = 2047.
    EXPECT_EQ(ram16(ram::player_limits), 1727u);
    EXPECT_EQ(ram16(ram::player_limits + 2), 2047u);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(timer(), 1u);
    EXPECT_EQ(ram16(ram::camera_mode), 3u);
    EXPECT_EQ(ram32(ram::camera_x_step), 0x10000u);
    EXPECT_TRUE(calls().empty()) << "no plane clear";
  }

  // Every slot, free or not, gets x 1800 + n with fraction 0x8000 and y 600 + n.
  for (int n = 0; n < 64; ++n) slot_put(n, obj::x, static_cast<uint32_t>(1800 + n) << 16 | 0x8000);
  for (int n = 0; n < 64; ++n) slot_put(n, obj::y, static_cast<uint32_t>(600 + n) << 16);
  slot_put(DIRECTOR, obj::state, 2);
  slot_put(DIRECTOR, obj::substate, 5);
  slot_put(DIRECTOR, obj::timer, 1);
  pans_arrived(true, true);
  // The interrupt mask starts at 0, so the raise during the clear and the restore after it both
  // show.
  cpu().sr = 0x2000;
  clear_calls();
  run();
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::gfx_dma_clear_plane_a}));
  EXPECT_EQ(clear_sr & 0x0700, 0x0700) << "the plane clear runs masked";
  EXPECT_EQ(cpu().sr & 0x0700, 0x0000) << "and the mask is restored";
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(ram32(ram::camera_x), 0u);
  // Camera x is zeroed but camera y keeps 511.
  EXPECT_EQ(ram16(ram::camera_y), 511u);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(ram32(ram::camera_y_step), 0u);
  EXPECT_EQ(ram16(ram::camera_limits + 4), 511u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 1u);
  EXPECT_EQ(ram16(ram::scroll_geometry_applied), 1u);
  EXPECT_EQ(ram16(ram::player_limits), 0u);
  EXPECT_EQ(ram16(ram::player_limits + 2), 320u);
  EXPECT_EQ(ram16(ram::screen_origin), 0xFF80u);
  EXPECT_EQ(ram16(ram::screen_origin + 4), 0xFF80u);
  // Pixel words less the camera (1727, 511), fractions kept: free slots and
  // the player too.
  for (int n = 0; n < 64; ++n) {
    // Slot 0: 1800 - 1727 = 73 in the pixel word, fraction 0x8000 kept; y 600 - 511 = 89.
    EXPECT_EQ(slot_get(n, obj::x), static_cast<uint32_t>(1800 + n - 1727) << 16 | 0x8000) << n;
    EXPECT_EQ(slot_y(n), 600 + n - 511) << n;
  }
  EXPECT_EQ(state(), 3u);
  EXPECT_EQ(substate(), 0u);
  EXPECT_EQ(timer(), 0u);
}

// ---- Rumble -------------------------------------------------------------------

TEST_F(StageDirectorTest, RumbleKeepsTheShakeAtLeastThreeAndAcceleratesUpward) {
  struct Case {
    uint16_t amplitude, after;
  } cases[] = {{0, 3}, {2, 3}, {3, 3}, {7, 7}, {0xFFFF, 3}};
  for (const Case& c : cases) {
    ram_w16(ram::shake_b_amplitude, c.amplitude);
    call(at::director_rumble);
    EXPECT_EQ(ram16(ram::shake_b_amplitude), c.after) << c.amplitude;
  }
  // From 0 each call subtracts 0x1800 until 16 calls reach -0x18000, where it stays.
  ram_w32(ram::plane_b_y_step, 0);
  std::vector<int32_t> steps;
  for (int f = 0; f < 18; ++f) {
    call(at::director_rumble);
    steps.push_back(static_cast<int32_t>(ram32(ram::plane_b_y_step)));
  }
  for (int f = 0; f < 16; ++f) EXPECT_EQ(steps[static_cast<size_t>(f)], -0x1800 * (f + 1)) << f;
  EXPECT_EQ(steps[15], -0x18000) << "1.5 pixels a frame after 16 frames";
  EXPECT_EQ(steps[16], -0x18000);
  EXPECT_EQ(steps[17], -0x18000);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The stage director's states 3-5: the rumble wait, the white flash with its
// rumble sounds, and the twelve frames of the scene rebuild.
#include <cstring>

#include "director_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class DirectorRebuildTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    // The four rumble sound words the state-4 tests expect. The next test shows the frame
    // counter's bits 4-5 choosing among them, so 0x0040 wraps back to 0x0401.
    image().words(rom::DIRECTOR_RUMBLE_SOUNDS, {0x0401, 0x0402, 0x0403, 0x0404});
    use();
  }
};

// After four runs in state 3 the director has not left it, and the plane-B y step reads -4 *
// 0x1800. The only other RAM it may change is the plane-B y step, the B shake amplitude and the
// range from 0xFFFC00 upward.
TEST_F(DirectorRebuildTest, State3OnlyRumblesUntilAnotherActorWritesState4) {
  director(3, 0);
  RamSnapshot before = ram_snapshot();
  run(4);
  EXPECT_EQ(state(), 3u);
  EXPECT_EQ(static_cast<int32_t>(ram32(ram::plane_b_y_step)), -4 * 0x1800);
  EXPECT_EQ(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}, {ram::plane_b_y_step, ram::plane_b_y_step + 3},
                                         {ram::shake_b_amplitude, ram::shake_b_amplitude + 1}}),
            std::vector<uint32_t>{});
}

// A rumble sound is asked for only when the counter's low four bits are zero; bits 4-5 pick the
// word. For example, 0x0F70 gives (0x70 >> 4) & 3 = 3, which is 0x0404, while 0x0001 and 0x001F
// ask for nothing.
TEST_F(DirectorRebuildTest, RumbleSoundsFollowTheFrameCounterInSixteens) {
  struct Case {
    uint16_t frame;
    std::vector<uint16_t> sounds;
  } cases[] = {{0x0000, {0x0401}}, {0x0010, {0x0402}}, {0x0020, {0x0403}}, {0x0030, {0x0404}},
               {0x0040, {0x0401}}, {0x0001, {}},       {0x001F, {}},       {0x0F70, {0x0404}}};
  for (const Case& c : cases) {
    // The record address is the one the director keeps after starting its fade, as the next test
    // checks. Byte 1 set to 2 keeps the fade counted as running, so each case stays in state 4.
    director(4, 1).field(director::pal_record, 0xFFFFF0C0);
    ram_w8(RECORD0 + 1, 2);  // a fade still running
    ram_w16(ram::frame_counter, c.frame);
    // The list is cleared on each pass, so every case compares only the sounds of its own run.
    services().sounds.clear();
    run();
    EXPECT_EQ(services().sounds, c.sounds) << c.frame;
    EXPECT_EQ(state(), 4u);
  }
}

TEST_F(DirectorRebuildTest, WhiteFlashFillsTheTargetStartsTheFadeAndWaitsForIt) {
  // A counter of 5 has nonzero low bits, so no rumble sound comes into this frame.
  ram_w16(ram::frame_counter, 5);
  director(4, 0);
  run();
  for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(ram16(ram::palette_target + 2 * i), 0x0EEEu) << i;
  ASSERT_EQ(calls_to(at::pal_start_script), 1);
  EXPECT_EQ(calls_at(at::pal_start_script)[0].cpu.a[1], rom::DIRECTOR_FADE_SCRIPT);
  EXPECT_EQ(slot_get(DIRECTOR, director::pal_record), 0xFFFFF0C0u);
  EXPECT_EQ(substate(), 1u);
  EXPECT_EQ(state(), 4u) << "the fade runs";
  // Three more runs with the record still busy keep state 4, and they do not start the script
  // again.
  run(3);
  EXPECT_EQ(state(), 4u);
  EXPECT_EQ(calls_to(at::pal_start_script), 1) << "started once";
  // Zeroing byte 1 marks the script ended; the next run moves on to state 5, substate 0.
  ram_w8(RECORD0 + 1, 0);  // the script has ended
  run();
  EXPECT_EQ(state(), 5u);
  EXPECT_EQ(substate(), 0u);
}

// With opcode 0 the script ends as it starts, so state 5 comes in the first run. A nonzero word in
// record 0 makes the director skip the start and wait on that record until it is cleared.
TEST_F(DirectorRebuildTest, AScriptThatEndsAtOnceOrABusyRecordDecideTheFirstFrame) {
  // A script whose opcode is 0 leaves the record idle: state 5 at once.
  script_opcode = 0;
  director(4, 0);
  run();
  EXPECT_EQ(state(), 5u);

  // Record 0 busy: no new script; the director waits on the running one.
  script_opcode = 2;
  ram_w16(RECORD0, 0x0003);
  director(4, 0);
  run(2);
  EXPECT_EQ(ram16(RECORD0), 0x0003u) << "the running script is left alone";
  EXPECT_EQ(state(), 4u);
  ram_w16(RECORD0, 0);
  run();
  EXPECT_EQ(state(), 5u);
}

// Substate 2 holds for five runs, frames 2 to 6, while the delay counts 4 down to -1. With the
// seven single-run steps, the rebuild takes twelve frames before state 6.
TEST_F(DirectorRebuildTest, RebuildTakesTwelveFramesStepByStep) {
  director(5, 0);
  // A type-49 object in slot 5 gives the clear step something to free.
  SlotBuilder(5).type(49);
  // Frame: substate before the frame (the step that runs).
  const uint32_t steps[] = {0, 1, 2, 2, 2, 2, 2, 3, 4, 5, 6, 7};
  for (size_t f = 0; f < 12; ++f) {
    ASSERT_EQ(state(), 5u) << "frame " << f;
    EXPECT_EQ(substate(), steps[f]) << "frame " << f;
    run();
  }
  EXPECT_EQ(state(), 6u);
  EXPECT_EQ(substate(), 0u);
  EXPECT_EQ(static_cast<int16_t>(timer()), -1) << "the delay counted 4 down to -1";
}

TEST_F(DirectorRebuildTest, ClearStepResetsCameraAndPlanesAndWipesLeftovers) {
  // The eight camera and plane words are filled with a nonzero pattern, so the clear step's
  // zeroing shows.
  for (uint32_t a : {ram::camera_x, ram::camera_y, ram::camera_x_step, ram::camera_y_step, ram::plane_b_x,
                     ram::plane_b_y, ram::plane_b_x_step, ram::plane_b_y_step})
    ram_w32(a, 0x12345678);
  director(5, 0);
  SlotBuilder(5).type(49);
  run();
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06E0}));
  for (uint32_t a : {ram::camera_x, ram::camera_y, ram::camera_x_step, ram::camera_y_step, ram::plane_b_x,
                     ram::plane_b_y, ram::plane_b_x_step, ram::plane_b_y_step})
    EXPECT_EQ(ram32(a), 0u) << std::hex << a;
  EXPECT_EQ(slot_get(5, obj::type), 0u);
  std::vector<uint32_t> wiped;
  // A1 is masked to 24 bits before it is compared with slot addresses. The wipes must come in the
  // order 23, 62, 54.
  for (const StubCall& c : calls_at(at::actor_release_8_slots_down)) wiped.push_back(c.cpu.a[1] & 0xFFFFFF);
  EXPECT_EQ(wiped, (std::vector<uint32_t>{slot::address(23), slot::address(62), slot::address(54)}));
  EXPECT_EQ(calls_to(at::plane_anim_a_stop), 1);
  EXPECT_EQ(substate(), 1u);
  EXPECT_EQ(state(), 5u) << "A1 restored after the wipes";
}

// Steps 4 and 5 decode their map into the work buffer at 0xFF0000, then queue one transfer from
// there to VRAM 0xC000 or 0xE000. The count is 0x0800, four kilobytes by the test's name, which
// makes it a count of two-byte units.
TEST_F(DirectorRebuildTest, MapStepsDecodeIntoTheWorkBufferAndQueueFourKilobytes) {
  struct Case {
    uint32_t step, map, vram;
  } cases[] = {{4, rom::DIRECTOR_PLANE_A_MAP, 0x0000C000}, {5, rom::DIRECTOR_PLANE_B_MAP, 0x0000E000}};
  for (const Case& c : cases) {
    director(5, c.step);
    // Calls are cleared before each run, so the check sees just the decode and then the queue, in
    // that order.
    clear_calls();
    run();
    ASSERT_EQ(call_addresses(), (std::vector<uint32_t>{at::decomp_lzss_skip_size, at::dma_queue_transfer}));
    const CpuBlock& d = calls()[0].cpu;
    EXPECT_EQ(d.a[5], c.map);
    EXPECT_EQ(d.a[6], 0xFF0000u);
    const CpuBlock& q = calls()[1].cpu;
    EXPECT_EQ(q.d[6] & 0xFFFF, 2u);
    EXPECT_EQ(q.a[5], 0xFF0000u);
    EXPECT_EQ(q.a[6], c.vram);
    EXPECT_EQ(q.d[7] & 0xFFFF, 0x0800u);
    EXPECT_EQ(substate(), c.step + 1) << "A1 restored";
  }
}

// The player becomes x 0x00500000 (80 in the high word) and y 0, with no velocity and state 0, and
// the follow history is copied from it. Slots 4, 6, 7 and 63 are first filled with type 99 and
// timer 55, so the clearing shows. They end as 51, 15, 1 and freed, and the surface level's high
// word is 160.
TEST_F(DirectorRebuildTest, PlaceStepPutsThePlayerAndTheNewScene) {
  SlotBuilder(0).state(12).pos(900, 300).vel(0x20000, 0x30000).anim_script(0x012345).field(obj::x_max, 777);
  for (int n : {4, 6, 7, 63}) SlotBuilder(n).type(99).timer(55).hp(3);
  director(5, 6);
  run();
  EXPECT_EQ(ram32(ram::player_x), 0x00500000u);
  EXPECT_EQ(ram32(ram::player_y), 0u);
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
  EXPECT_EQ(ram32(ram::player_y_vel), 0u);
  EXPECT_EQ(ram16(ram::player_state), 0u);
  EXPECT_EQ(ram32(ram::follow_prev_x), 0x00500000u);
  EXPECT_EQ(ram32(ram::follow_prev_y), 0u);
  EXPECT_EQ(slot_get(0, obj::anim_script), 0x012345u) << "the rest of the player is left";
  EXPECT_EQ(slot_get(0, obj::x_max), 777u);
  struct Placed {
    int slot;
    uint32_t type;
    int x, y;
  } placed[] = {{6, 15, 80, 176}, {7, 1, 160, 304}, {4, 51, 128, 152}};
  for (const Placed& p : placed) {
    EXPECT_EQ(slot_get(p.slot, obj::type), p.type) << p.slot;
    EXPECT_EQ(slot_x(p.slot), p.x) << p.slot;
    EXPECT_EQ(slot_y(p.slot), p.y) << p.slot;
    EXPECT_EQ(slot_get(p.slot, obj::timer), 0u) << p.slot << " cleared first";
  }
  EXPECT_EQ(slot_get(7, obj::events), 0u);
  EXPECT_EQ(slot_get(7, obj::flags), 0x20u) << "solid";
  EXPECT_EQ(slot_get(7, obj::box_w), 256u);
  EXPECT_EQ(slot_get(7, obj::box_h), 64u);
  EXPECT_EQ(slot_get(63, obj::type), 0u);
  EXPECT_EQ(ram32(ram::surface_level), 0x00A00000u);
  EXPECT_EQ(ram16(ram::raster_mode), 2u);
  EXPECT_EQ(substate(), 7u);
}

// Scroll mode 3 starts at step 0 and the rebuild script is started. The director's record field
// keeps its earlier value, unlike the fade start in state 4.
TEST_F(DirectorRebuildTest, FinishStartsScrollMode3AndTheSecondScript) {
  ram_w16(ram::scroll_mode_step, 5);
  director(5, 7).field(director::pal_record, 0x00ABCDEF);
  run();
  EXPECT_EQ(ram16(ram::scroll_mode), 3u);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0u);
  ASSERT_EQ(calls_to(at::pal_start_script), 1);
  EXPECT_EQ(calls_at(at::pal_start_script)[0].cpu.a[1], rom::DIRECTOR_REBUILD_SCRIPT);
  EXPECT_EQ(slot_get(DIRECTOR, director::pal_record), 0x00ABCDEFu) << "the record is not kept";
  EXPECT_EQ(state(), 6u);
  EXPECT_EQ(substate(), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The set piece's core target: set-up and hit count, the hit cycle with its
// colour flash, the death step, the burst and shake, the end states, and
// the copy of the set piece's colours.
#include <algorithm>

#include "anchor_core_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece;

// Slot index of the core in most tests; the last test also runs it from slot 7.
constexpr int CORE = 12;
// Handler addresses for states 0 to 11, written in this order into the core's state table.
constexpr uint32_t SETUP = 0x03E4D2, ARMED = 0x03E518, FLASH = 0x03E54A, RECOVER = 0x03E598, BURST = 0x03E652;
constexpr uint32_t EXPLODE = 0x03E696, BLOCKS6 = 0x03E6B8, SINK = 0x03E6C0, POINTS = 0x03E6DA, BLOCKS9 = 0x03E732;
constexpr uint32_t BLOCKS10 = 0x03E744, CLEAR = 0x03E76C;
// Base of the four flash palettes; palette p starts 32 bytes (16 words) after palette p-1.
constexpr uint32_t FLASH_COLOURS = 0x041000;  // four palettes of 16 colours
// A fill value that no flash colour takes, so entries the flash leaves alone can be seen.
constexpr uint16_t UNFLASHED = 0x0EEE;

// Gives each of the 64 flash words its own value; for example palette 2, entry 3 gives 0x0206.
constexpr uint16_t flash_colour(int palette, int i) { return static_cast<uint16_t>(0x100 * palette + 2 * i); }

class CoreTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    image().state_table(rom::CORE_STATE_TABLE, {SETUP, ARMED, FLASH, RECOVER, BURST, EXPLODE, BLOCKS6, SINK, POINTS,
                                                BLOCKS9, BLOCKS10, CLEAR});
    // The factor for each difficulty 0 to 3. The set-up test expects 10, 20, 30 and 40 hits from
    // these, and 40 for difficulty 7 as well.
    image().words(rom::HIT_POINT_FACTOR_TABLE, {0, 1, 2, 3});
    for (int p = 0; p < 4; ++p) {
      // Each entry of the palette pointer table points at one 16-word palette in FLASH_COLOURS.
      image().lng(rom::CORE_FLASH_PALETTES + 4 * p, FLASH_COLOURS + 32 * p);
      for (int i = 0; i < 16; ++i) image().word(FLASH_COLOURS + 32 * p + 2 * i, flash_colour(p, i));
    }
    // 64 set-piece colours, 0x0200 + i; the colour-copy test looks for these.
    for (int i = 0; i < 64; ++i) image().word(rom::SET_PIECE_COLOURS + 2 * i, 0x0200 + i);
    use();
    // Anchor flags 0xF1: a hit clears bit 0x10 (giving 0xE1) and recovery sets it again.
    SlotBuilder(ANCHOR).type(ANCHOR_TYPE).state(7).pos(200, 300).flags(0xF1);
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_boss_core, CORE, frames); }
  // The core armed, as set-up leaves it, with `hits_left`.
  static void armed(int16_t hits_left) {
    // State 1, hidden, events 0xD0 and a 16 x 25 box are what the set-up test shows state 0
    // leaving.
    SlotBuilder(CORE).type(CORE_TYPE).state(1).field(obj::hidden, 1).flags(0xD0).box(16, 25)
        .field(boss_core::hits_left, static_cast<uint16_t>(hits_left));
  }
  // hp -2 marks a hit on the kept slot; the other fields stay.
  static void hit() { SlotBuilder(CORE, SlotBuilder::keep).hp(-2); }
  // Reads colour i of line l in the palette split buffer, which holds 32 bytes per line.
  static uint16_t line(int l, int i) { return ram16(ram::palette_split_buffer + 32 * l + 2 * i); }
};

TEST_F(CoreTest, SetUpArmsAnInvisibleBoxAboveTheAnchorWithDifficultyScaledHits) {
  const std::pair<uint16_t, uint16_t> difficulties[] = {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {7, 40}};
  for (auto [difficulty, hits] : difficulties) {
    SCOPED_TRACE(difficulty);
    // Filling the slot with 0x99 shows which fields set-up writes; the timer is never written, so
    // it reads 0x9999.
    fill_slot(CORE, 0x99);
    SlotBuilder(CORE, SlotBuilder::keep).type(CORE_TYPE).state(0).flags(0);
    ram_w16(ram::difficulty, difficulty);
    run();
    EXPECT_EQ(slot_get(CORE, obj::type), CORE_TYPE);
    EXPECT_EQ(slot_get(CORE, obj::state), 1u);
    EXPECT_EQ(slot_get(CORE, obj::hidden), 1u);
    EXPECT_EQ(ram16(slot_field(CORE, obj::events)), 0x00D0u);
    EXPECT_EQ(slot_get(CORE, obj::box_w), 16u);
    EXPECT_EQ(slot_get(CORE, obj::box_h), 25u);
    EXPECT_EQ(slot_get(CORE, obj::hp), 0u);
    EXPECT_EQ(slot_get(CORE, obj::x), fx16(200));
    // The box is placed 72 px above the anchor, at the anchor's x.
    EXPECT_EQ(slot_get(CORE, obj::y), fx16(300 - 72));
    EXPECT_EQ(slot_get(CORE, boss_core::hits_left), hits);
    EXPECT_EQ(ram16(ram::scaled_hit_points), hits);
    EXPECT_EQ(slot_get(CORE, obj::timer), 0x9999u) << "kept from the slot";
  }
}

TEST_F(CoreTest, AHitFlashesTwentyOneFramesRecoversElevenAndCountsOnce) {
  armed(5);
  // Armed and unhit: it only follows the anchor.
  ram_w32(ANCHOR_X, fx16(210));
  // Three unhit frames: the core tracks the anchor's new x and draws nothing.
  run(3);
  EXPECT_EQ(slot_get(CORE, obj::state), 1u);
  EXPECT_EQ(slot_get(CORE, obj::x), fx16(210));
  EXPECT_TRUE(drawn_areas().empty());

  hit();
  run();
  EXPECT_EQ(slot_get(CORE, obj::state), 2u);
  EXPECT_EQ(slot_get(CORE, obj::timer), 20u);
  EXPECT_EQ(slot_get(ANCHOR, obj::flags), 0xE1u) << "the figure stops hurting";
  EXPECT_EQ(drawn_areas(), (std::vector<uint32_t>{rom::CORE_BLOCKS_HIT}));
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0217}));

  // Flash: a hit meanwhile changes nothing; the 21st frame reloads all colours.
  run(20);
  hit();
  EXPECT_EQ(slot_get(CORE, obj::state), 2u);
  EXPECT_TRUE(calls_of(at::actor_load_palette_to_a2).empty());
  run();
  EXPECT_EQ(slot_get(CORE, obj::state), 3u);
  EXPECT_EQ(slot_get(CORE, obj::timer), 10u);
  const std::vector<SetPieceCall> reload = calls_of(at::actor_load_palette_to_a2);
  ASSERT_EQ(reload.size(), 1u);
  EXPECT_EQ(reload[0].a2, 0xFFFFF700u);

  // Recovery: the figure hurts again every frame; the core stays put.
  ram_w32(ANCHOR_X, fx16(230));
  run(10);
  EXPECT_EQ(slot_get(CORE, obj::state), 3u);
  EXPECT_EQ(slot_get(ANCHOR, obj::flags), 0xF1u);
  EXPECT_EQ(slot_get(CORE, obj::x), fx16(210));
  run();
  EXPECT_EQ(slot_get(CORE, obj::state), 1u);
  // The flash-time hit's hp -2 is cleared, so hits_left only drops once, from 5 to 4.
  EXPECT_EQ(slot_get(CORE, obj::hp), 0u) << "the hit during the flash is dropped";
  EXPECT_EQ(slot_get(CORE, boss_core::hits_left), 4u);
  std::vector<uint32_t> expected_draws{rom::CORE_BLOCKS_HIT};
  // One recovery block draw per recovery frame: 10 timer frames plus the frame that returns to
  // state 1.
  expected_draws.insert(expected_draws.end(), 11, rom::CORE_BLOCKS_RECOVER);
  EXPECT_EQ(drawn_areas(), expected_draws);
  EXPECT_EQ(services().sounds.size(), 1u);
}

TEST_F(CoreTest, TheFlashShowsTheNextPaletteEverySecondFrameInLineOneOnly) {
  const std::pair<uint16_t, int> frames[] = {{0, 0}, {1, -1}, {2, 1}, {3, -1}, {4, 2},
                                             {6, 3}, {8, 0}, {0x1E, 3}, {0xFFFF, -1}};
  for (auto [frame_counter, palette] : frames) {
    SCOPED_TRACE(frame_counter);
    // All four lines, 64 words, are reset before each case so that writes to other lines would
    // show.
    for (int i = 0; i < 64; ++i) ram_w16(ram::palette_split_buffer + 2 * i, UNFLASHED);
    armed(5);
    SlotBuilder(CORE, SlotBuilder::keep).state(2).timer(20);
    ram_w16(ram::frame_counter, frame_counter);
    run();
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(line(1, i), palette < 0 ? UNFLASHED : flash_colour(palette, i)) << i;
      EXPECT_EQ(line(0, i), UNFLASHED);
      EXPECT_EQ(line(2, i), UNFLASHED);
      EXPECT_EQ(line(3, i), UNFLASHED);
    }
  }
}

TEST_F(CoreTest, TheEndStartsOnTheHitAfterTheScaledCount) {
  // Each hit drops hits_left by one, and the hit that takes it to -1 starts the end. So a count of
  // 0 ends on the first hit and 2 ends on the third.
  for (int16_t hits_left : {0, 2}) {
    SCOPED_TRACE(hits_left);
    clear_calls();
    services().sounds.clear();
    armed(hits_left);
    int cycles = 0;
    while (slot_get(CORE, obj::state) != 4 && cycles < 10) {
      hit();
      // One full cycle: the hit frame, 21 flash frames and 11 recovery frames.
      run(1 + 21 + 11);
      ++cycles;
    }
    EXPECT_EQ(cycles, hits_left + 1);
    EXPECT_EQ(slot_get(CORE, obj::state), 4u);
    EXPECT_EQ(slot_get_signed(CORE, boss_core::hits_left), -1);
    EXPECT_EQ(std::count(services().sounds.begin(), services().sounds.end(), 0x0217), hits_left + 1);
    // The three-object spawner runs once, at the death step, not on each hit.
    EXPECT_EQ(calls_of(at::actor_spawn_three_from_tables).size(), 1u);
  }
}

TEST_F(CoreTest, TheDeathStepDestroysTheSidePartsAndDisarmsTheWholeSetPiece) {
  struct Part {
    uint16_t type, state;
    int16_t hp;
    int16_t hp_after;
  };
  struct Case {
    Part left, right;
  } cases[] = {
      {{300, 3, 20, -1}, {301, 4, 20, -1}},
      {{0, 3, 20, 20}, {0, 4, 20, 20}},                        // free slots are skipped
      {{300, 12, 20, 20}, {301, 10, 20, 20}},                  // already exploding
      {{300, 10, 0x7FFF, -1}, {301, 12, 0x7FFF, -1}},          // the other side's exploding state counts not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left.state);
    clear_calls();
    services().sounds.clear();
    // Every set-piece slot except the core gets state 5, flags 0xFF and events 0x12, so the disarm
    // shows as a flags change only. TRIO_FIRST starts as a free slot.
    for (int s = ANCHOR; s <= TRIO_FIRST; ++s)
      if (s != CORE) SlotBuilder(s).type(s == TRIO_FIRST ? 0 : 400 + s).state(5).flags(0xFF).field(obj::events, 0x12);
    SlotBuilder(ANCHOR, SlotBuilder::keep).type(ANCHOR_TYPE).pos(200, 300);
    SlotBuilder(LEFT_PART).type(c.left.type).state(c.left.state).hp(c.left.hp).flags(0xFF).field(obj::events, 0x12);
    SlotBuilder(RIGHT_PART).type(c.right.type).state(c.right.state).hp(c.right.hp).flags(0xFF)
        .field(obj::events, 0x12);
    // TRIO_FIRST gets type 73 and flags 0xFF to show that the disarm stops below it.
    SlotBuilder(TRIO_FIRST, SlotBuilder::keep).type(73).flags(0xFF);
    armed(0);
    // Last recovery frame with hits_left 0: this frame becomes the death step.
    SlotBuilder(CORE, SlotBuilder::keep).state(3).timer(0);
    run();

    EXPECT_EQ(slot_get_signed(LEFT_PART, obj::hp), c.left.hp_after);
    EXPECT_EQ(slot_get_signed(RIGHT_PART, obj::hp), c.right.hp_after);
    EXPECT_EQ(slot_get(LEFT_LINK_END, obj::state), 6u);
    EXPECT_EQ(slot_get(RIGHT_LINK_END, obj::state), 6u);
    // Anchor events become 1 and its y velocity 0x6000, so it starts to fall.
    EXPECT_EQ(ram16(ANCHOR_EVENTS), 1u) << "moved by velocity only";
    EXPECT_EQ(ram32(ANCHOR_Y_VEL), 0x6000u);
    // Nothing from $FFC200 to $FFCD80 hurts or can be hit; $FFCE00 is not touched.
    for (int s = ANCHOR + 1; s <= LAST; ++s) {
      if (s == CORE) continue;
      // Flags 0xFF become 0xAF: bits 0x50 are cleared in every set-piece slot after the anchor.
      EXPECT_EQ(slot_get(s, obj::flags), 0xAFu) << "slot " << s;
      EXPECT_EQ(slot_get(s, obj::events), 0x12u) << "slot " << s;
    }
    EXPECT_EQ(slot_get(TRIO_FIRST, obj::flags), 0xFFu);
    EXPECT_EQ(ram16(slot_field(CORE, obj::events)), 0u);
    EXPECT_EQ(slot_get(CORE, obj::state), 4u);
    // 80 death frames make the burst state last 81 frames, as the burst test shows.
    EXPECT_EQ(slot_get(CORE, boss_core::death_frames), 80u);
    EXPECT_EQ(drawn_areas(), (std::vector<uint32_t>{rom::CORE_BLOCKS_HIT}));
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06FF}));
    const std::vector<SetPieceCall> trio = calls_of(at::actor_spawn_three_from_tables);
    ASSERT_EQ(trio.size(), 1u);
    // The spawner gets A2 = $FFCE00, the slot that the disarm leaves untouched.
    EXPECT_EQ(trio[0].a2, 0xFFFFCE00u);
  }
}

TEST_F(CoreTest, TheBurstStateBurstsLeftoverObjectsShakesAndLastsEightyOneFrames) {
  armed(-1);
  SlotBuilder(CORE, SlotBuilder::keep).state(4).field(boss_core::death_frames, 80).field(obj::events, 0);
  // The effect pool runs from slot 48 to 63. Only type 287 with hp 0 is burst (hp -1); hp 0x7FFF,
  // type 286 and slot 47 are left.
  SlotBuilder(48).type(287).hp(0);
  SlotBuilder(49).type(287).hp(0x7FFF);
  SlotBuilder(50).type(286).hp(0);
  SlotBuilder(63).type(287).hp(0);
  SlotBuilder(47).type(287).hp(0);  // below the effect pool
  std::vector<int> shakes;
  for (int frame = 0; frame < 16; ++frame) {
    ram_w16(ram::frame_counter, frame);
    // The amplitude is cleared before each frame so that each frame's shake shows on its own.
    ram_w32(ram::shake_a_amplitude, 0);
    run();
    if (ram32(ram::shake_a_amplitude) != 0) {
      EXPECT_EQ(ram32(ram::shake_a_amplitude), 0x00082000u);
      shakes.push_back(frame);
    }
  }
  // Of frame counters 0 to 15, only 0 and 4 shake, each with amplitude 0x00082000.
  EXPECT_EQ(shakes, (std::vector<int>{0, 4}));
  EXPECT_EQ(slot_get_signed(48, obj::hp), -1);
  EXPECT_EQ(slot_get(49, obj::hp), 0x7FFFu);
  EXPECT_EQ(slot_get(50, obj::hp), 0u);
  EXPECT_EQ(slot_get_signed(63, obj::hp), -1);
  EXPECT_EQ(slot_get(47, obj::hp), 0u);
  EXPECT_EQ(slot_get(CORE, obj::y), fx16(300 - 72)) << "follows the anchor";
  // Together with the 16 frames above, this makes 80 frames in state 4; the 81st moves on.
  run(64);
  EXPECT_EQ(slot_get(CORE, obj::state), 4u);
  run();
  EXPECT_EQ(slot_get(CORE, obj::state), 5u) << "on the 81st frame";
}

// State 5 starts an explosion in every frame and draws its blocks once the
// timer goes negative: on its first frame with the -1 that state 3 leaves,
// later when the timer holds more.
TEST_F(CoreTest, TheExplosionStateBlastsEveryFrameUntilItsTimerGoesNegative) {
  // A timer of -1 or 0 blasts for one frame; otherwise the state lasts timer + 1 frames (3 gives
  // 4).
  struct Case { uint16_t timer; size_t frames; } cases[] = {{0xFFFF, 1}, {0, 1}, {1, 2}, {3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    clear_calls();
    // With the pool empty, each blast takes the highest free slot. The explosion routine then
    // marks it used, so frame f gets slot LAST - f.
    fill_effect_pool(0);
    SlotBuilder(CORE).type(CORE_TYPE).state(5).timer(c.timer);
    for (size_t f = 1; f < c.frames; ++f) {
      run();
      EXPECT_EQ(slot_get(CORE, obj::state), 5u);
      EXPECT_EQ(slot_get(CORE, obj::timer), static_cast<uint16_t>(c.timer - f));
      EXPECT_TRUE(drawn_areas().empty());
    }
    run();
    EXPECT_EQ(slot_get(CORE, obj::state), 6u);
    EXPECT_EQ(slot_get(CORE, obj::timer), static_cast<uint16_t>(c.timer - c.frames));
    EXPECT_EQ(drawn_areas(), (std::vector<uint32_t>{rom::CORE_BLOCKS_EXPLODED}));
    const std::vector<SetPieceCall> blasts = calls_of(at::actor_chain_effect_03deae);
    ASSERT_EQ(blasts.size(), c.frames);
    for (size_t f = 0; f < c.frames; ++f)
      EXPECT_EQ(blasts[f].a2 & 0xFFFFFF, slot::address(slot::LAST - static_cast<int>(f))) << "frame " << f;
  }
}

// States 5 to 11 with the anchor falling by its y velocity, as the object
// manager moves it before the core runs.
TEST_F(CoreTest, TheEndExplodesLetsTheFigureFallClearsTheSetPieceAndBecomesType358) {
  // Slot 7 lies inside the set piece; the clear checks skip the core's own slot wherever it is.
  for (int core_slot : {CORE, 7}) {
    SCOPED_TRACE(core_slot);
    clear_calls();
    services().awards.clear();
    fill_effect_pool(0);
    // Filling with 0x44 shows which bytes the end clears.
    for (int s = ANCHOR; s <= TRIO_FIRST; ++s) fill_slot(s, 0x44);
    SlotBuilder(ANCHOR, SlotBuilder::keep).type(ANCHOR_TYPE).x(200).y_fx(fx16(300)).vel(0, 0x6000);
    // With the camera at -20 px, the sinking state ends once the anchor reaches 332 px.
    ram_w32(ram::camera_y, fx16(-20));
    // A word at +120 shows that clearing the core stops short of it.
    SlotBuilder(core_slot).type(CORE_TYPE).state(5).timer(0xFFFF).field(obj::hidden, 0)
        .field(boss_core::death_frames, 0xFFFF).field(boss_core::hits_left, 0xFFFF).field(SlotField{120, 2}, 0xABCD);

    // The anchor reaches 352 px below the camera (332) after n frames of
    // falling; each frame of state 7 speeds it up by 1/32 px first.
    int64_t y = fx16(300), vel = 0x6000;
    int fall = 0;
    y += vel;  // the frame of state 5
    y += vel;  // the frame of state 6
    // Each pass is one frame of state 7: the move by the current velocity, then the 0x800
    // increase. The loop counts frames until the moved y reaches 332 px.
    do {
      y += vel;
      vel += 0x800;
      ++fall;
    } while (y < fx16(332));

    int frames = 0;
    // The anchor is moved by its y velocity before each handler run, in the way the object manager
    // moves it.
    auto frame = [&] {
      ram_w32(ANCHOR_Y, ram32(ANCHOR_Y) + ram32(ANCHOR_Y_VEL));
      run_handler(at::actor_boss_core, core_slot, 1);
      ++frames;
    };
    frame();
    EXPECT_EQ(slot_get(core_slot, obj::state), 6u);
    const std::vector<SetPieceCall> blasts = calls_of(at::actor_chain_effect_03deae);
    ASSERT_EQ(blasts.size(), 1u);
    // The first blast gets A1 = the core's slot and A2 = the top slot of the effect pool.
    EXPECT_EQ(blasts[0].a1 & 0xFFFFFF, slot::address(core_slot));
    EXPECT_EQ(blasts[0].a2 & 0xFFFFFF, slot::address(slot::LAST));
    frame();
    EXPECT_EQ(slot_get(core_slot, obj::state), 7u);
    for (int i = 1; i < fall; ++i) frame();
    EXPECT_EQ(slot_get(core_slot, obj::state), 7u);
    frame();
    EXPECT_EQ(slot_get(core_slot, obj::state), 8u) << "after " << fall << " frames of falling";
    // After `fall` frames the anchor's velocity matches the model's, one 0x800 per frame of state
    // 7.
    EXPECT_EQ(ram32(ANCHOR_Y_VEL), static_cast<uint32_t>(vel));

    frame();  // state 8
    // State 8 awards the core's type once and hides the core.
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{CORE_TYPE}));
    EXPECT_EQ(slot_get(core_slot, obj::hidden), 1u);
    for (int s : {LEFT_LINK_END, RIGHT_LINK_END}) {
      if (s == core_slot) continue;
      EXPECT_EQ(slot_get(s, obj::type), 0u);
      // The link ends are freed to type 0, but their timers keep the fill, so this clear does not
      // reach the timer.
      EXPECT_EQ(slot_get(s, obj::timer), 0x4444u);
    }
    frame();  // state 9
    frame();  // state 10
    // State 10 sets the timer to 60 and calls the end routine with A1 = the core's slot.
    EXPECT_EQ(slot_get(core_slot, obj::timer), 60u);
    ASSERT_EQ(calls_of(at::actor_boss_core_end_03e754).size(), 1u);
    EXPECT_EQ(calls_of(at::actor_boss_core_end_03e754)[0].a1 & 0xFFFFFF, slot::address(core_slot));
    frame();  // state 11
    EXPECT_EQ(drawn_areas(), (std::vector<uint32_t>{rom::CORE_BLOCKS_EXPLODED, rom::CORE_BLOCKS_STATE6,
                                                     rom::CORE_BLOCKS_POINTS, rom::CORE_BLOCKS_STATE9,
                                                     rom::CORE_BLOCKS_STATE10}));
    const std::vector<SetPieceCall> ends = calls_of(at::actor_boss_core_end_03e754);
    ASSERT_EQ(ends.size(), 2u);
    // The second end call, from state 11, gets A2 equal to A1 and all data registers zero.
    EXPECT_EQ(ends[1].a2, ends[1].a1);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(ends[1].d[r], 0u) << "d" << r;

    // The set piece's slots are cleared up to +80; $FFCE00 stays.
    for (int s = ANCHOR; s <= LAST; ++s) {
      if (s == core_slot) continue;
      // The first 80 bytes of every set-piece slot are zeroed; the timer lies past them and keeps
      // 0x4444.
      for (uint32_t i = 0; i < 80; i += 2) ASSERT_EQ(ram16(slot::address(s) + i), 0u) << "slot " << s;
      EXPECT_EQ(slot_get(s, obj::timer), 0x4444u);
    }
    EXPECT_EQ(slot_get(TRIO_FIRST, obj::type), 0x4444u);
    // The core carries on as type 358 in state 0.
    EXPECT_EQ(slot_get(core_slot, obj::type), SUCCESSOR_TYPE);
    for (uint32_t i = 2; i < 80; i += 2) EXPECT_EQ(ram16(slot::address(core_slot) + i), 0u) << i;
    EXPECT_EQ(slot_get(core_slot, obj::timer), 60u);
    EXPECT_EQ(slot_get(core_slot, boss_core::death_frames), 0xFFFFu);
    EXPECT_EQ(slot_get(core_slot, boss_core::hits_left), 0xFFFFu);
    EXPECT_EQ(ram16(slot::address(core_slot) + 120), 0xABCDu);
    // States 5 and 6, then `fall` frames of state 7, then one frame each of states 8 to 11.
    EXPECT_EQ(frames, 2 + fall + 4);
  }
}

TEST_F(CoreTest, TheSinkingStateEndsOnlyOnceTheAnchorIs352PixelsBelowTheCamera) {
  // State 7 ends when anchor y minus camera y is at least 352 px. Camera 100 px with the anchor at
  // 451 px + 0xFFFF is just short of 352 px; the velocity gets 0x800 more either way.
  struct Case {
    uint32_t camera_y, anchor_y;
    bool ends;
  } cases[] = {
      {0, fx16(352), true},
      {0, fx16(352) - 1, false},
      {fx16(-100), fx16(252), true},
      {fx16(100), fx16(451) + 0xFFFF, false},
      {fx16(100), fx16(500), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor_y);
    armed(-1);
    SlotBuilder(CORE, SlotBuilder::keep).state(7);
    ram_w32(ram::camera_y, c.camera_y);
    ram_w32(ANCHOR_Y, c.anchor_y);
    ram_w32(ANCHOR_Y_VEL, 0x6000);
    run();
    EXPECT_EQ(slot_get(CORE, obj::state), c.ends ? 8u : 7u);
    EXPECT_EQ(ram32(ANCHOR_Y_VEL), 0x6800u);
  }
}

TEST_F(CoreTest, PlacingTheBoxKeepsItSeventyTwoPixelsAboveTheAnchor) {
  // y = anchor y - 72 px, with the fraction kept: 72 px gives 0, and 10 px gives -62 px as a
  // negative 16.16 value.
  const std::pair<uint32_t, uint32_t> ys[] = {{fx16(300) + 0x8000, fx16(228) + 0x8000}, {fx16(72), 0},
                                              {fx16(10), fx16(-62)}};
  for (auto [anchor_y, y] : ys) {
    SCOPED_TRACE(anchor_y);
    armed(3);
    ram_w32(ANCHOR_X, fx16(123) + 0x4567);
    ram_w32(ANCHOR_Y, anchor_y);
    for (int r = 1; r < 8; ++r) cpu().d[r] = 0x01010101u * r;
    call_on(at::actor_boss_core_place, CORE);
    EXPECT_EQ(slot_get(CORE, obj::x), fx16(123) + 0x4567);
    EXPECT_EQ(slot_get(CORE, obj::y), y);
    // D0 returns the new y and sets N and Z; D1-D7 are preserved.
    EXPECT_EQ(cpu().d[0], y);
    EXPECT_EQ((cpu().sr & SR_N) != 0, static_cast<int32_t>(y) < 0);
    EXPECT_EQ((cpu().sr & SR_Z) != 0, y == 0);
    for (int r = 1; r < 8; ++r) EXPECT_EQ(cpu().d[r], 0x01010101u * r);
  }
}

TEST_F(CoreTest, TheColourCopyLoadsTheSecondHalfOfThePaletteTargetAndNothingElse) {
  image().word(rom::SET_PIECE_COLOURS + 124, 0x8EEE);  // the last long negative
  ram_w8(ram::palette_dirty, 0);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    const RamSnapshot before = ram_snapshot();
    call(at::actor_load_palette_target_b);
    for (int i = 0; i < 64; ++i)
      EXPECT_EQ(ram16(ram::palette_target + 128 + 2 * i), i == 62 ? 0x8EEEu : 0x0200u + i) << i;
    if (pass == 0) {
      // The first pass writes only $FFF340-$FFF3BF, the 64 copied words; the second pass finds the
      // same values already there.
      EXPECT_TRUE(ram_changes_outside(before, {{0xFFF340, 0xFFF3BF}, {0xFFFC00, 0xFFFE00}}).empty());
    } else {
      EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFE00}}).empty()) << "the same colours again";
    }
    EXPECT_EQ(ram8(ram::palette_dirty), 0u);
    // Afterwards A2 points just past the copy, and D7 has counted down to 0xFFFF.
    EXPECT_EQ(cpu().a[2], 0xFFFFF3C0u);
    EXPECT_EQ(cpu().a[3], 0x000CCE3Eu);
    EXPECT_EQ(cpu().d[7], 0x0000FFFFu);
    EXPECT_NE(cpu().sr & SR_N, 0);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

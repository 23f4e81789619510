// The opening scene: a whole synthetic scene played frame by frame through
// scene_dispatch, then each kind of state on its own: the set-up screens,
// the flat-colour fades, the timed waits (a countdown of n lasting n + 1
// frames), the band slides, the sprite's moves and the closing texts.
#include <initializer_list>
#include <vector>

#include "scenes_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t SPRITE = ram::set_piece_slot_3;
constexpr int SPRITE_SLOT = 3;
constexpr int BAND_A_SLOT = 18;
constexpr int BAND_B_SLOT = 19;
constexpr uint32_t VDP_CONTROL = vdp::CONTROL;

// Colour i of a synthetic palette line is base + i.
void palette_line(RomImage& img, uint32_t at, uint16_t base) {
  for (uint32_t i = 0; i < 16; ++i) img.word(at + 2 * i, base + i);
}

class SequencerTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    art_pieces() = 2;
    palette_line(image(), rom::FIGURE_FLASH_PALETTE, 0x0100);
    palette_line(image(), rom::SCENE_PALETTE_LINE1, 0x0200);
    palette_line(image(), rom::SCENE_PALETTE_LINE2, 0x0300);
    palette_line(image(), rom::SCENE_PALETTE_LINE2_FLASH, 0x0400);
    // Palette scripts: only their first byte (the opcode) is read here.
    image().bytes(rom::SCENE_PALETTE_SCRIPT_ONE, {0x01, 0x00});
    image().bytes(rom::SCENE_PALETTE_SCRIPT_TWO, {0x02, 0x00});
    image().bytes(rom::SCENE_PALETTE_SCRIPT_THREE, {0x03, 0x00});
    image().words(rom::SCENE_TEXT_NUMBERS, {0x0021, 0x0022, 0x0023});
    install();
  }
  void states(std::initializer_list<uint32_t> order) { image().state_table(rom::SCENE_STATE_TABLE, order); }
  void frame() { call(at::scene_dispatch); }
  // Runs `at` directly with the timer and state given; answers whether the
  // state advanced.
  void run_state(uint32_t at, uint16_t timer) {
    ram_w16(ram::scene_state, 5);
    ram_w16(ram::scene_timer, timer);
    call(at);
  }
  static uint16_t state() { return ram16(ram::scene_state); }
  static bool line_is(uint32_t line, uint16_t base) {
    for (uint32_t i = 0; i < 16; ++i)
      if (ram16(line + 2 * i) != base + i) return false;
    return true;
  }
  static bool band_is(uint32_t band, int16_t v) {
    for (uint32_t i = 0; i < 8; ++i)
      if (word_at(band + 2 * i) != v) return false;
    return true;
  }
};

// A whole scene in a synthetic order: how many frames each state lasts as
// scene_dispatch runs one state per frame, and what the screen holds when
// the texts are up.
TEST_F(SequencerTest, WholeSceneFrameByFrame) {
  struct Step {
    uint32_t routine;
    int frames;
  };
  const Step steps[] = {
      {at::scene_request_sound, 1},
      {at::scene_setup, 1},
      {at::scene_show_sprite, 1},        // scene_timer = 0
      {at::scene_fade_down, 1},          // 0 - 1 is negative at once; scene_timer = 32
      {at::scene_fade_up, 33},           // 32 lasts 33 frames
      {at::scene_start_script_one, 1},
      {at::scene_wait_start_script_three, 1},  // the timer is already negative; then 1
      {at::scene_wait_line2, 2},         // 1 lasts 2 frames; then 8
      {at::scene_start_script_two, 1},
      {at::scene_fade_down, 9},          // 8 lasts 9 frames; then 32
      {at::scene_band_a_start, 1},       // 296 -> 288
      {at::scene_band_a_slide, 9},       // nine steps of -32
      {at::scene_band_b_start, 1},       // -272 -> -256
      {at::scene_band_b_slide, 8},       // eight steps of +32
      {at::scene_start_art, 1},
      {at::scene_art_wait, 3},           // two pieces, then the count goes negative
      {at::scene_sprite_move_left, 27},  // 400 - 27 * 17 = -59, the first below -56
      {at::scene_sprite_move_right, 29}, // -59 + 29 * 16 = 405
      {at::scene_plane_b_settle, 16},    // -32 + 16 * 2 = 0
      {at::scene_wait_timer, 16},        // 16 reaches 0 on the 16th frame
      {at::scene_sprite_land, 1},
      {at::scene_sprite_final_anim, 17}, // 16 lasts 17 frames
      {at::scene_draw_texts, 1},
  };
  std::vector<uint32_t> order;
  for (const Step& s : steps) order.push_back(s.routine);
  for (size_t i = 0; i < order.size(); ++i)
    image().word(rom::SCENE_STATE_TABLE + 2 * static_cast<uint32_t>(i), (order[i] - rom::SCENE_STATE_TABLE) & 0xFFFF);
  palette_line(image(), rom::SCENE_PALETTE_LINE2, 0x0000);  // colour 0 starts black
  ram_w16(ram::scene_state, 0);
  ram_w16(ram::scene_done, 0);

  uint16_t peak_colour = 0;
  for (size_t s = 0; s < std::size(steps); ++s) {
    SCOPED_TRACE(s);
    for (int f = 0; f < steps[s].frames; ++f) {
      ASSERT_EQ(state(), s) << "frame " << f;
      ASSERT_EQ(ram16(ram::scene_done), 0u);
      frame();
      if (ram16(ram::palette_buffer) > peak_colour) peak_colour = ram16(ram::palette_buffer);
    }
    if (s + 1 < std::size(steps)) {
      EXPECT_EQ(state(), s + 1);
    }
  }
  EXPECT_EQ(ram16(ram::scene_done), 1u);
  EXPECT_EQ(state(), std::size(steps) - 1);  // the texts state does not advance

  // The fades went up to white and back to black, line 3 along with them.
  EXPECT_EQ(peak_colour, 0x0EEEu);
  EXPECT_EQ(ram16(ram::palette_buffer), 0u);
  EXPECT_EQ(ram16(ram::palette_line_3 + 30), 0u);
  EXPECT_TRUE(line_is(ram::palette_line_2, 0x0400));  // the flash line replaced line 2
  // Both bands home, their sprites gone off either side.
  EXPECT_TRUE(band_is(ram::scene_band_a_hscroll, 0));
  EXPECT_TRUE(band_is(ram::scene_band_b_hscroll, 0));
  EXPECT_EQ(slot_x(BAND_A_SLOT), 32 - 8 - 9 * 32);
  EXPECT_EQ(slot_x(BAND_B_SLOT), 288 + 16 + 8 * 32);
  // The sprite landed and took its final animation; plane B is back at 0.
  EXPECT_EQ(slot_x(SPRITE_SLOT), 224);
  EXPECT_EQ(slot_y(SPRITE_SLOT), 192);
  EXPECT_EQ(slot_get(SPRITE_SLOT, obj::anim_script), rom::SCENE_ANIM_FINAL);
  EXPECT_EQ(word_at(ram::plane_b_y), 0);
  EXPECT_EQ(ram8(ram::vdp_mode2_low) & 0x40, 0x40);
  // Sounds: the opening request, the music stop, the flash.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0269, 0x06FE, 0x0483}));
  std::vector<uint32_t> texts;
  for (const StubCall& c : calls_at(at::gfx_draw_text_plain)) texts.push_back(c.cpu.d[7] & 0xFFFF);
  EXPECT_EQ(texts, (std::vector<uint32_t>{0x21, 0x22, 0x23}));
}

// scene_dispatch runs the routine that the table entry of scene_state names,
// the offset taken signed from the table.
TEST_F(SequencerTest, DispatchFollowsTheTableEntryOfTheState) {
  states({at::scene_idle, at::scene_request_sound, at::scene_wait_timer});
  for (uint16_t s : {0, 1, 2}) {
    SCOPED_TRACE(s);
    clear_calls();
    services().sounds.clear();
    ram_w16(ram::scene_state, s);
    ram_w16(ram::scene_timer, 1);
    frame();
    EXPECT_EQ(services().sounds.size(), s == 1 ? 1u : 0u);
    EXPECT_EQ(state(), s == 0 ? 0u : s + 1u);  // the idle state never advances
  }
}

// The set-up screen: its services in order, the 40-cell mode, the four
// tile sets unpacked into VRAM through the RAM buffer.
TEST_F(SequencerTest, SetupClearsAndUnpacksInOrder) {
  ram_w16(ram::scene_state, 1);
  call(at::scene_setup);
  EXPECT_EQ(call_addresses(),
            (std::vector<uint32_t>{at::pal_clear_buffer, at::pal_upload, at::util_clear_objects,
                                   at::pal_clear_scripts, at::snd_stop_music, at::cam_reset,
                                   at::scroll_set_geometry, at::gfx_dma_clear_plane_a, at::decomp_to_vram,
                                   at::decomp_to_vram, at::decomp_to_vram, at::decomp_to_vram}));
  const uint32_t packed[] = {rom::SCENE_TILES_A, rom::TALLY_ART_A, rom::TALLY_ART_B, rom::SCENE_TILES_D};
  const auto unpacks = calls_at(at::decomp_to_vram);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(unpacks[i].cpu.a[5], packed[i]);
    EXPECT_EQ(unpacks[i].cpu.a[4], 0x2000u * i);
    EXPECT_EQ(unpacks[i].cpu.a[6], ram::work_buffer);
  }
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', VDP_CONTROL, 0x8C81}}));
  EXPECT_EQ(ram16(ram::screen_width_request), 2u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 1u);
  EXPECT_EQ(state(), 2u);
}

// The sprite and band set-up: slot 3 enters from the right, the bands start
// apart with their sprites at their edges, plane B 32 lines up, palettes
// loaded with colour 0 from each line's first colour, script two started.
TEST_F(SequencerTest, ShowSpriteSetsUpSpriteBandsPlaneBAndPalettes) {
  ram_w16(ram::scene_state, 2);
  ram_w16(ram::scene_timer, 7);
  ram_w16(ram::scene_done, 1);
  SlotBuilder(SPRITE_SLOT).type(9).hp(5);  // cleared first
  call(at::scene_show_sprite);
  EXPECT_EQ(slot_get(SPRITE_SLOT, obj::type), 1u);
  EXPECT_EQ(slot_x(SPRITE_SLOT), 400);
  EXPECT_EQ(slot_y(SPRITE_SLOT), 128);
  EXPECT_EQ(slot_get(SPRITE_SLOT, obj::hp), 0u);
  EXPECT_EQ(slot_get(SPRITE_SLOT, obj::anim_script), rom::SCENE_ANIM_ENTER);
  EXPECT_EQ(slot_get(SPRITE_SLOT, obj::flags), 1u);
  for (int s : {BAND_A_SLOT, BAND_B_SLOT}) {
    EXPECT_EQ(slot_get(s, obj::type), 1u);
    EXPECT_EQ(slot_get(s, obj::frame), 797u);
    EXPECT_EQ(slot_get(s, obj::flags), 1u);
  }
  EXPECT_EQ(slot_x(BAND_A_SLOT), 32);
  EXPECT_EQ(slot_y(BAND_A_SLOT), 96);
  EXPECT_EQ(slot_x(BAND_B_SLOT), 288);
  EXPECT_EQ(slot_y(BAND_B_SLOT), 160);
  EXPECT_TRUE(band_is(ram::scene_band_a_hscroll, 296));
  EXPECT_TRUE(band_is(ram::scene_band_b_hscroll, -272));
  EXPECT_EQ(ram16(ram::scroll_mode), 20u);
  EXPECT_EQ(word_at(ram::plane_b_y), -32);
  EXPECT_EQ(ram16(ram::scene_timer), 0u);
  EXPECT_EQ(ram16(ram::scene_done), 0u);
  EXPECT_EQ(state(), 3u);
  const auto unpacks = calls_at(at::decomp_to_vram);
  ASSERT_EQ(unpacks.size(), 1u);
  EXPECT_EQ(unpacks[0].cpu.a[4], 0xE000u);
  EXPECT_EQ(unpacks[0].cpu.a[5], rom::TALLY_ART_C);
  // Palettes: three lines, colour 0 from the last line loaded.
  EXPECT_EQ(ram16(ram::palette_buffer), 0x0300u);
  EXPECT_EQ(ram16(ram::palette_buffer + 2), 0x0101u);
  EXPECT_TRUE(line_is(ram::palette_line_1, 0x0200));
  EXPECT_TRUE(line_is(ram::palette_line_2, 0x0300));
  EXPECT_EQ(calls_at(at::pal_upload).size(), 1u);
  EXPECT_EQ(ram8(ram::palette_scripts + 1), 0x02u);
}

// The flat-colour fades, one frame each: the colour moves one level per
// channel until its end colour (by equality, so a colour off the grey scale
// runs on with carries), line 3 follows, and the state ends only when the
// timer goes negative.
TEST_F(SequencerTest, FlatColourFadesOneFrame) {
  struct Row {
    uint32_t routine;
    uint16_t colour, timer;
    uint16_t colour_after;
    bool upload;
    bool advances;
    uint16_t timer_after;
  };
  const Row rows[] = {
      {at::scene_fade_up, 0x0000, 5, 0x0222, true, false, 4},
      {at::scene_fade_up, 0x0CCC, 1, 0x0EEE, true, false, 0},
      {at::scene_fade_up, 0x0EEE, 5, 0x0EEE, false, false, 4},
      {at::scene_fade_up, 0x0E0E, 5, 0x1030, true, false, 4},
      {at::scene_fade_up, 0x0000, 0, 0x0000, false, true, 0xFFFF},
      {at::scene_fade_down, 0x0EEE, 5, 0x0CCC, true, false, 4},
      {at::scene_fade_down, 0x0222, 5, 0x0000, true, false, 4},
      {at::scene_fade_down, 0x0000, 5, 0x0000, false, false, 4},
      {at::scene_fade_down, 0x0EEE, 0, 0x0EEE, false, true, 32},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.routine << " " << r.colour << " " << r.timer);
    ram_w16(ram::palette_buffer, r.colour);
    for (uint32_t i = 0; i < 16; ++i) ram_w16(ram::palette_line_3 + 2 * i, 0x0555);
    ram_w8(ram::palette_dirty, 0);
    run_state(r.routine, r.timer);
    EXPECT_EQ(ram16(ram::palette_buffer), r.colour_after);
    for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(ram16(ram::palette_line_3 + 2 * i), r.upload ? r.colour_after : 0x0555u);
    EXPECT_EQ(ram8(ram::palette_dirty), r.upload ? 1u : 0u);
    EXPECT_EQ(state(), r.advances ? 6u : 5u);
    EXPECT_EQ(ram16(ram::scene_timer), r.timer_after);
  }
}

// The timed waits: frames until the state advances for a given timer, and
// the timer they leave. scene_wait_timer advances when its count reaches 0,
// the others when it goes below 0.
TEST_F(SequencerTest, TimedWaitsLastTheirCount) {
  struct Row {
    uint32_t routine;
    uint16_t timer;
    int frames;
    uint16_t timer_after;
  };
  const Row rows[] = {
      {at::scene_wait_start_script_three, 0, 1, 1},
      {at::scene_wait_start_script_three, 3, 4, 1},
      {at::scene_wait_line2, 0, 1, 8},
      {at::scene_wait_line2, 2, 3, 8},
      {at::scene_sprite_final_anim, 0, 1, 0xFFFF},
      {at::scene_sprite_final_anim, 4, 5, 0xFFFF},
      {at::scene_wait_timer, 1, 1, 0},
      {at::scene_wait_timer, 16, 16, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.routine << " timer " << std::dec << r.timer);
    ram_w16(ram::scene_state, 5);
    ram_w16(ram::scene_timer, r.timer);
    int frames = 0;
    while (state() == 5 && frames < 100) {
      call(r.routine);
      ++frames;
    }
    EXPECT_EQ(frames, r.frames);
    EXPECT_EQ(ram16(ram::scene_timer), r.timer_after);
  }
  // scene_wait_timer from 0 wraps to $FFFF and waits on.
  run_state(at::scene_wait_timer, 0);
  EXPECT_EQ(state(), 5u);
  EXPECT_EQ(ram16(ram::scene_timer), 0xFFFFu);
}

// What the waits do as they end: the third script and the flash line with
// its sound, the final animation.
TEST_F(SequencerTest, WaitEndsStartScriptFlashLineAndFinalAnimation) {
  run_state(at::scene_wait_start_script_three, 0);
  EXPECT_EQ(ram8(ram::palette_scripts + 1), 0x03u);
  ram_w8(ram::palette_dirty, 0x80);
  run_state(at::scene_wait_line2, 0);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0483}));
  EXPECT_EQ(ram8(ram::palette_dirty), 0x81u);
  EXPECT_TRUE(line_is(ram::palette_line_2, 0x0400));
  SlotBuilder(SPRITE_SLOT).type(1).anim_script(0x123456);
  run_state(at::scene_sprite_final_anim, 0);
  EXPECT_EQ(slot_get(SPRITE_SLOT, obj::anim_script), rom::SCENE_ANIM_FINAL);
  // Not yet: nothing but the count.
  SlotBuilder(SPRITE_SLOT).type(1).anim_script(0x123456);
  run_state(at::scene_sprite_final_anim, 1);
  EXPECT_EQ(slot_get(SPRITE_SLOT, obj::anim_script), 0x123456u);
}

// The band slides: all eight words and the sprite move by the step; the
// state advances (with the timer at 32) on the step that brings the first
// word to 0, and a start state advances a second time when its one step
// already does.
TEST_F(SequencerTest, BandStepsMoveWordsAndSprite) {
  struct Row {
    uint32_t routine;
    uint32_t band;
    int slot;
    int16_t before;
    int16_t after;
    uint16_t state_after;
  };
  const Row rows[] = {
      {at::scene_band_a_start, ram::scene_band_a_hscroll, BAND_A_SLOT, 296, 288, 6},
      {at::scene_band_a_start, ram::scene_band_a_hscroll, BAND_A_SLOT, 8, 0, 7},
      {at::scene_band_a_slide, ram::scene_band_a_hscroll, BAND_A_SLOT, 64, 32, 5},
      {at::scene_band_a_slide, ram::scene_band_a_hscroll, BAND_A_SLOT, 32, 0, 6},
      {at::scene_band_a_slide, ram::scene_band_a_hscroll, BAND_A_SLOT, 16, -16, 5},  // passes 0: slides on
      {at::scene_band_b_start, ram::scene_band_b_hscroll, BAND_B_SLOT, -272, -256, 6},
      {at::scene_band_b_start, ram::scene_band_b_hscroll, BAND_B_SLOT, -16, 0, 7},
      {at::scene_band_b_slide, ram::scene_band_b_hscroll, BAND_B_SLOT, -32, 0, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.routine << std::dec << " from " << r.before);
    for (uint32_t i = 0; i < 8; ++i) ram_w16(r.band + 2 * i, static_cast<uint16_t>(r.before));
    SlotBuilder(r.slot).type(1).x(100);
    ram_w16(ram::scene_timer, 3);
    ram_w16(ram::scene_state, 5);
    call(r.routine);
    EXPECT_TRUE(band_is(r.band, r.after));
    EXPECT_EQ(slot_x(r.slot), 100 + (r.after - r.before));
    EXPECT_EQ(state(), r.state_after);
    EXPECT_EQ(ram16(ram::scene_timer), r.after == 0 ? 32u : 3u);
  }
}

// The sprite's moves: left by 17 until its x word is below -56 (signed),
// right by 16 until it is 400 or more, each then placing it for the next.
TEST_F(SequencerTest, SpriteMovesEndAtTheirEdges) {
  struct Row {
    uint32_t routine;
    int16_t x;
    int16_t x_after;
    bool advances;
  };
  const Row rows[] = {
      {at::scene_sprite_move_left, -39, -56, false},
      {at::scene_sprite_move_left, -40, -57, true},
      {at::scene_sprite_move_left, 400, 383, false},
      {at::scene_sprite_move_right, 383, 399, false},
      {at::scene_sprite_move_right, 384, 224, true},
      {at::scene_sprite_move_right, -59, -43, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.routine << std::dec << " x " << r.x);
    SlotBuilder(SPRITE_SLOT).type(1).x(r.x).y(128).facing(0).field(obj::anim_timer, 9).anim_script(0x123456);
    slot_put(SPRITE_SLOT, obj::hidden, 1);
    ram_w16(ram::scene_state, 5);
    ram_w8(ram::vdp_mode2_low, 0x04);
    call(r.routine);
    EXPECT_EQ(slot_x(SPRITE_SLOT), r.x_after);
    EXPECT_EQ(state(), r.advances ? 6u : 5u);
    const bool left = r.routine == at::scene_sprite_move_left;
    if (left) {
      EXPECT_EQ(ram8(ram::vdp_mode2_low), 0x44u);
    }
    if (left && r.advances) {
      EXPECT_EQ(slot_y(SPRITE_SLOT), 160);
      EXPECT_EQ(slot_get(SPRITE_SLOT, obj::facing), 1u);
      EXPECT_EQ(slot_get(SPRITE_SLOT, obj::hidden), 1u);
    } else if (!left && r.advances) {
      EXPECT_EQ(slot_y(SPRITE_SLOT), 0);
      EXPECT_EQ(slot_get(SPRITE_SLOT, obj::facing), 0u);
      EXPECT_EQ(slot_get(SPRITE_SLOT, obj::hidden), 1u);
      EXPECT_EQ(ram32(SPRITE + obj::anim_timer.offset), 0u);
      EXPECT_EQ(slot_get(SPRITE_SLOT, obj::anim_script), rom::SCENE_ANIM_DROP);
    } else {
      EXPECT_EQ(slot_y(SPRITE_SLOT), 128);
      EXPECT_EQ(slot_get(SPRITE_SLOT, obj::hidden), left ? 1u : 0u);
      EXPECT_EQ(slot_get(SPRITE_SLOT, obj::anim_script), 0x123456u);
    }
  }
}

// Plane B settles two lines a frame; the sprite drops 16 a frame and stops
// only on 192 exactly.
TEST_F(SequencerTest, PlaneBSettlesAndSpriteDropsToRest) {
  struct Row {
    int16_t plane, y;
    int16_t y_after;
    bool advances;
  };
  const Row rows[] = {
      {-32, 0, 16, false}, {-2, 176, 192, true}, {-4, 192, 192, false}, {-2, 200, 216, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.plane << " " << r.y);
    SlotBuilder(SPRITE_SLOT).type(1).x(224).y(r.y);
    slot_put(SPRITE_SLOT, obj::hidden, 1);
    ram_w16(ram::plane_b_y, static_cast<uint16_t>(r.plane));
    ram_w16(ram::scene_timer, 3);
    ram_w16(ram::scene_state, 5);
    call(at::scene_plane_b_settle);
    EXPECT_EQ(word_at(ram::plane_b_y), r.plane + 2);
    EXPECT_EQ(slot_y(SPRITE_SLOT), r.y_after);
    EXPECT_EQ(slot_get(SPRITE_SLOT, obj::hidden), r.y == 192 ? 1u : 0u);
    EXPECT_EQ(state(), r.advances ? 6u : 5u);
    EXPECT_EQ(ram16(ram::scene_timer), r.advances ? 16u : 3u);
  }
}

// The art wait decodes one piece a frame and ends when the queue's count
// has gone negative.
TEST_F(SequencerTest, ArtLoadsPieceByPiece) {
  art_pieces() = 1;
  ram_w16(ram::scene_state, 5);
  call(at::scene_start_art);
  EXPECT_EQ(calls_at(at::decomp_art_begin).at(0).cpu.a[0], rom::SCENE_ART_SET);
  EXPECT_EQ(state(), 6u);
  call(at::scene_art_wait);
  EXPECT_EQ(state(), 6u);
  call(at::scene_art_wait);
  EXPECT_EQ(state(), 7u);
  EXPECT_EQ(ram16(ram::scene_timer), 32u);
  EXPECT_EQ(calls_at(at::decomp_art_step).size(), 2u);
}

// The closing texts: the mode register 3 shadow to the VDP first, the three
// texts in table order even though the drawing clobbers D0, plane B at 0,
// scene_done raised, the state left where it is.
TEST_F(SequencerTest, DrawTextsRaisesDone) {
  ram_w16(ram::vdp_mode3_shadow, 0x8B03);
  ram_w16(ram::plane_b_y, 0xFFFE);
  ram_w16(ram::scene_state, 5);
  call(at::scene_draw_texts);
  EXPECT_EQ(log(), (std::vector<DevAccess>{{'W', VDP_CONTROL, 0x8B03}}));
  std::vector<uint32_t> texts;
  for (const StubCall& c : calls_at(at::gfx_draw_text_plain)) texts.push_back(c.cpu.d[7] & 0xFFFF);
  EXPECT_EQ(texts, (std::vector<uint32_t>{0x21, 0x22, 0x23}));
  EXPECT_EQ(ram16(ram::plane_b_y), 0u);
  EXPECT_EQ(ram16(ram::scene_done), 1u);
  EXPECT_EQ(state(), 5u);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The area transition zone through its state table: the touch, the fade-out,
// the hook, the move with its twelve steps, the hand-back of the camera, the
// fade-in and the end; and the limits and options of its record.
#include "journeys_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ZONE = 20;
// The record has 14 words at offsets 0-27: box size, fade colour, player state, position, bounds,
// camera, geometry and stage. Eight longs follow at 28-59: layout, colour-0 address, four
// palette-line addresses, hook and step target. Twelve step words follow at 60-83.
constexpr uint32_t RECORD = 0x040000;
constexpr uint32_t LINES = 0x040100;      // four 16-colour lines
constexpr uint32_t COLOUR0 = 0x040180;
constexpr uint32_t HOOK = 0x040200;
// The move writes its step words here; the record's last long, at offset 56, points to it.
constexpr uint32_t STEP_TARGET = ram::scroll_mode_step;
// Written into all 128 palette-target words at the touch, and left in every colour that the
// fade-in does not bring back.
constexpr uint16_t FADE = 0x0E0E;

// The defaults take zero geometry, stage, layout and hook, which the tests below show leave those
// settings alone and skip the hook.
struct Record {
  uint16_t box_w = 16, box_h = 32, fade = FADE, player_state = 2, x = 700, y = 400;
  uint16_t x_min = 600, x_max = 1500, y_min = 300, y_max = 800, camera_x = 610, camera_y = 310;
  uint16_t geometry = 0, stage = 0;
  uint32_t layout = 0, hook = 0;
};

class AreaTransitionTest : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    // Routes object type 97 through the type table to the area-transition handler.
    image().lng(rom::object_type_table + 4 * 97, at::actor_area_transition);
    for (uint32_t i = 0; i < 64; ++i) image().word(LINES + 2 * i, 0x0100 + i);
    image().word(COLOUR0, 0x0ACE);
    // Records A1 and A2 at each call. On the third call it writes 4 into the state of the object
    // A1 points to, masked to 24 bits, which moves the zone on.
    stub(HOOK, [this] {
      hook_calls.push_back({tr_a(1), tr_a(2)});
      if (hook_calls.size() == 3) ram_w16((tr_a(1) & 0xFFFFFF) + obj::state, 4);
    });
    use();
    put(Record{});
    // Nonzero velocities and state 5 let the touch be seen to zero the velocities and set state
    // 30.
    SlotBuilder(slot::PLAYER).pos(100, 100).vel(0x18000, 0x8000).hp(16).state(5);
    // The fractions 0x8000 and 0x4000 let the move be seen to replace only the whole part of the
    // camera.
    ram_w32(ram::camera_x, 0x00400000 | 0x8000);
    ram_w32(ram::camera_y, 0x00200000 | 0x4000);
    // Nonzero values that a record naming no geometry, stage or layout must leave as they are.
    ram_w16(ram::camera_mode, 1);
    ram_w16(ram::scroll_geometry, 4);
    ram_w16(ram::stage_id, 5);
    ram_w32(ram::layout_ptr, 0x00FF4000);
  }
  void put(const Record& r) {
    // Fourteen words fill offsets 0-27, so the longs that follow start at RECORD + 28.
    image().words(RECORD, {r.box_w, r.box_h, r.fade, r.player_state, r.x, r.y, r.x_min, r.x_max, r.y_min, r.y_max,
                           r.camera_x, r.camera_y, r.geometry, r.stage});
    image().longs(RECORD + 28, {r.layout, COLOUR0, LINES, LINES + 32, LINES + 64, LINES + 96, r.hook, STEP_TARGET});
    // Step words 0x0A00 to 0x0A0B, one per move frame.
    for (uint32_t k = 0; k < 12; ++k) image().word(RECORD + 60 + 2 * k, 0x0A00 + k);
  }
  // Flags start at 0x03 so the set-up can be seen to clear bit 1, leaving 0x01.
  void make_zone() { SlotBuilder(ZONE).type(97).pos(200, 120).flags(0x03).field(obj::transition_record, RECORD); }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_area_transition, ZONE, frames); }
  // Runs the zone into state 4 (touch, fade ended, no hook).
  void run_to_move() {
    // Frame 1 touches and reaches state 2. After end_fade, frame 2 goes straight on to state 4
    // because the record has no hook. The ASSERT stops the test if that path changes.
    make_zone();
    touching = true;
    run();
    end_fade();
    run();
    ASSERT_EQ(slot_get(ZONE, obj::state), 4u);
  }

  std::vector<std::pair<uint32_t, uint32_t>> hook_calls;
};

TEST_F(AreaTransitionTest, TheWholeJourneyFrameByFrame) {
  make_zone();
  // 0xFFFF differs from every step word, so the first write is visible.
  ram_w16(STEP_TARGET, 0xFFFF);
  struct Frame {
    bool touch, fade_ends;
    uint16_t state, substate, step_index, step_word;
  };
  // Frame 1 sets up and waits; 2 touches and starts the fade; 3 waits on it;
  // 4 passes the hook; 5-16 move and write steps 0-11; 17 fades in; 18 ends.
  std::vector<Frame> frames = {
      {false, false, 1, 0, 0, 0xFFFF}, {true, false, 2, 0, 0, 0xFFFF}, {true, false, 2, 0, 0, 0xFFFF},
      {true, true, 4, 0, 0, 0xFFFF},
  };
  // Frames 5-15: substate 1, index k + 1, and the word just written is 0x0A00 + k.
  for (uint16_t k = 0; k < 11; ++k) frames.push_back({false, false, 4, 1, uint16_t(k + 1), uint16_t(0x0A00 + k)});
  // Frame 16 writes the twelfth word, 0x0A0B, and ends the move in state 5. Frame 17 fades in,
  // reaches state 6 and writes no step.
  frames.push_back({false, false, 5, 0, 0, 0x0A0B});
  frames.push_back({false, false, 6, 0, 0, 0x0A0B});
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    touching = f.touch;
    if (f.fade_ends) end_fade();
    HandlerRun r = run();
    ASSERT_FALSE(r.freed) << "frame " << i + 1;
    EXPECT_EQ(slot_get(ZONE, obj::state), f.state) << "frame " << i + 1;
    EXPECT_EQ(slot_get(ZONE, obj::substate), f.substate) << "frame " << i + 1;
    EXPECT_EQ(slot_get(ZONE, zone::step_index), f.step_index) << "frame " << i + 1;
    EXPECT_EQ(ram16(STEP_TARGET), f.step_word) << "frame " << i + 1;
    // Hidden from the touch in frame 2 until the move in frame 5 shows the player again.
    EXPECT_EQ(ram8(ram::player_hidden), i >= 1 && i < 4 ? 1u : 0u) << "frame " << i + 1;
  }
  EXPECT_TRUE(run().freed) << "state 6 frees the slot";
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(ZONE)}));
  // Two fade scripts are started: one out at the touch and one in at state 5.
  EXPECT_EQ(scripts, (std::vector<uint32_t>{rom::PALETTE_FADE_SCRIPT, rom::PALETTE_FADE_SCRIPT}));
  EXPECT_EQ(calls_to(at::cam_set_follow_player), 1);
  EXPECT_EQ(ram16(ram::camera_mode), 1u) << "the camera follows the moved player";
}

TEST_F(AreaTransitionTest, SetUpAndTouch) {
  make_zone();
  // keep adds animation fields to the built slot so the set-up can be seen to clear them.
  SlotBuilder(ZONE, SlotBuilder::keep).anim_script(0x012345).field(obj::anim_timer, 3).field(obj::anim_delay, 4);
  run(2);
  EXPECT_EQ(slot_get(ZONE, obj::flags), 0x01u) << "never culled";
  EXPECT_EQ(slot_get(ZONE, obj::hidden), 1u);
  EXPECT_EQ(slot_get(ZONE, obj::anim_script), 0u);
  EXPECT_EQ(slot_get(ZONE, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(ZONE, obj::anim_delay), 0u);
  EXPECT_EQ(slot_get(ZONE, obj::box_w), 16u);
  EXPECT_EQ(slot_get(ZONE, obj::box_h), 32u);
  EXPECT_EQ(slot_get(ZONE, obj::priority), 255u);
  EXPECT_EQ(ram16(ram::player_state), 5u) << "untouched player";
  EXPECT_TRUE(scripts.empty());

  touching = true;
  run();
  EXPECT_EQ(ram16(ram::player_state), 30u);
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
  EXPECT_EQ(ram32(ram::player_y_vel), 0u);
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  // 128 words, eight lines of 16 colours.
  for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), FADE) << i;
  EXPECT_EQ(slot_get(ZONE, zone::pal_record), 0xFF000000u | FADE_RECORD);
  EXPECT_EQ(slot_get(ZONE, obj::state), 2u) << "waits on its fade in the touch frame already";
}

TEST_F(AreaTransitionTest, ABusyScriptRecordStartsNoFadeButIsWaitedFor) {
  // A nonzero byte at FADE_RECORD + 1 marks a running script. The zone starts no fade of its own,
  // yet it still waits until end_fade.
  ram_w8(FADE_RECORD + 1, 3);  // another script runs
  make_zone();
  touching = true;
  run(4);
  EXPECT_EQ(slot_get(ZONE, obj::state), 2u);
  EXPECT_EQ(ram8(FADE_RECORD + 1), 3u) << "nothing started";
  end_fade();
  run();
  EXPECT_EQ(slot_get(ZONE, obj::state), 4u);
}

TEST_F(AreaTransitionTest, TheHookRunsEveryFrameUntilItMovesTheZoneOn) {
  Record r;
  r.hook = HOOK;
  put(r);
  make_zone();
  touching = true;
  // Frame 1 touches. After end_fade, the next two frames reach state 3 and call the hook once
  // each. The third call, in a further frame, sets state 4, and the move itself waits for the
  // frame after that.
  run();
  end_fade();
  run(2);
  EXPECT_EQ(slot_get(ZONE, obj::state), 3u);
  EXPECT_EQ(slot_get(ZONE, obj::substate), 0u);
  ASSERT_EQ(hook_calls.size(), 2u) << "the fade frame reaches the hook too";
  // A1 holds the zone's slot address with the high byte set; A2 holds the record.
  EXPECT_EQ(hook_calls[0], std::make_pair(0xFF000000u | slot::address(ZONE), RECORD));
  run();
  EXPECT_EQ(hook_calls.size(), 3u);
  EXPECT_EQ(slot_get(ZONE, obj::state), 4u);
  EXPECT_EQ(ram16(ram::player_state), 30u) << "no move before state 4 runs";
  run();
  EXPECT_EQ(ram16(ram::player_state), 2u);
}

TEST_F(AreaTransitionTest, TheMoveSetsPlayerBoundsAndCamera) {
  run_to_move();
  ram_w16(ram::plane_stream_flag, 0x1234);
  run();
  EXPECT_EQ(ram8(ram::player_hidden), 0u);
  EXPECT_EQ(ram16(ram::player_state), 2u);
  EXPECT_EQ(ram32(ram::player_x), 700u << 16) << "fraction cleared";
  EXPECT_EQ(ram32(ram::player_y), 400u << 16);
  EXPECT_EQ(ram32(ram::follow_prev_x), 700u << 16);
  EXPECT_EQ(ram32(ram::follow_prev_y), 400u << 16);
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
  EXPECT_EQ(ram32(ram::player_y_vel), 0u);
  EXPECT_EQ(slot_get(slot::PLAYER, obj::x_min), 600u);
  EXPECT_EQ(slot_get(slot::PLAYER, obj::x_max), 1500u);
  EXPECT_EQ(slot_get(slot::PLAYER, obj::y_min), 300u);
  EXPECT_EQ(slot_get(slot::PLAYER, obj::y_max), 800u);
  EXPECT_EQ(ram32(ram::camera_x), (610u << 16) | 0x8000) << "the fraction stays";
  EXPECT_EQ(ram32(ram::camera_y), (310u << 16) | 0x4000);
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  // A record with no geometry, stage or layout leaves them alone.
  EXPECT_EQ(ram16(ram::scroll_geometry), 4u);
  EXPECT_EQ(ram16(ram::stage_id), 5u);
  EXPECT_EQ(ram32(ram::layout_ptr), 0x00FF4000u);
  EXPECT_EQ(calls_to(at::scroll_set_geometry), 0);
  EXPECT_EQ(calls_to(at::obj_clear_spawn_flags), 0);
  EXPECT_EQ(ram16(ram::plane_stream_flag), 0x1234u);
}

// right = x_max - 320 and bottom = y_max - 256, falling back to the minimum only on a borrow. For
// example, 1500 - 320 = 1180 and 800 - 256 = 544. 319 - 320 borrows, so right becomes 40. 600 -
// 320 = 280 stays even though it is below 400. 0x8100 - 320 = 0x7FC0 does not borrow.
TEST_F(AreaTransitionTest, CameraLimitsFallBackOnlyWhenTheSubtractionGoesNegative) {
  struct Case {
    uint16_t x_min, x_max, y_min, y_max;
    uint16_t right, bottom;
  } cases[] = {
      {600, 1500, 300, 800, 1180, 544},
      {40, 320, 20, 256, 0, 0},         // exactly the screen: 0 is not negative
      {40, 319, 20, 255, 40, 20},       // below the screen: the minimum
      {400, 600, 100, 300, 280, 44},    // right limit below the left one: kept
      {50, 0x8100, 20, 0x8080, 0x7FC0, 0x7F80},  // no sign test: $8100 - 320 wraps to positive
  };
  for (const Case& c : cases) {
    // Each case rewrites the record and rebuilds the zone, so no state carries over from the case
    // before.
    Record r;
    r.x_min = c.x_min, r.x_max = c.x_max, r.y_min = c.y_min, r.y_max = c.y_max;
    put(r);
    run_to_move();
    run();
    EXPECT_EQ(ram16(ram::camera_limits), c.x_min);
    EXPECT_EQ(ram16(ram::camera_limits + 4), c.y_min);
    EXPECT_EQ(ram16(ram::camera_limits + 2), c.right) << c.x_max;
    EXPECT_EQ(ram16(ram::camera_limits + 6), c.bottom) << c.y_max;
  }
}

TEST_F(AreaTransitionTest, GeometryLayoutAndStageWhenTheRecordNamesThem) {
  Record r;
  r.geometry = 7, r.stage = 12, r.layout = 0x00FF5000;
  put(r);
  run_to_move();
  ram_w16(ram::plane_stream_flag, 0x0101);
  run();
  EXPECT_EQ(ram16(ram::scroll_geometry), 7u);
  EXPECT_EQ(ram16(ram::scroll_geometry_applied), 7u);
  EXPECT_EQ(calls_to(at::scroll_set_geometry), 1);
  // The flag is written before the move and must survive the geometry's set-up call.
  EXPECT_EQ(ram16(ram::plane_stream_flag), 0x0101u) << "kept across the geometry's set-up";
  EXPECT_EQ(ram32(ram::layout_ptr), 0x00FF5000u);
  EXPECT_EQ(ram16(ram::stage_id), 12u);
  EXPECT_EQ(calls_to(at::obj_clear_spawn_flags), 1);
  // Type 97 read back through the slot shows that A1 still points at the zone after the calls.
  EXPECT_EQ(slot_get(ZONE, obj::type), 97u) << "A1 survives the calls";
}

TEST_F(AreaTransitionTest, WithoutStreamingTheCameraStaysWhereTheRecordPutIt) {
  for (uint16_t geometry : {0, 1}) {
    ram_w16(ram::scroll_geometry, geometry);
    ram_w16(ram::camera_mode, 1);
    // Clears the call counts so each geometry is counted on its own.
    clear_calls();
    run_to_move();
    run(12);
    EXPECT_EQ(slot_get(ZONE, obj::state), 5u);
    EXPECT_EQ(calls_to(at::cam_set_follow_player), 1);
    EXPECT_EQ(ram16(ram::camera_mode), 0u);
    // ram16 reads the high word, the whole part, so 610 is the record's camera_x unchanged.
    EXPECT_EQ(ram16(ram::camera_x), 610u);
  }
}

TEST_F(AreaTransitionTest, FadeInBringsUpTheRecordsPaletteOverTheFadeColour) {
  run_to_move();
  run(12);
  ASSERT_EQ(slot_get(ZONE, obj::state), 5u);
  ram_w8(ram::palette_dirty, 0x40);
  scripts.clear();
  run();
  for (uint32_t line = 0; line < 8; ++line)
    for (uint32_t c = 0; c < 16; ++c) {
      uint16_t want = FADE;
      if (line < 4 && c > 0) want = static_cast<uint16_t>(0x0100 + 16 * line + c);
      if (line == 0 && c == 0) want = 0x0ACE;
      EXPECT_EQ(ram16(ram::palette_target + 32 * line + 2 * c), want) << "line " << line << " colour " << c;
    }
  // Bit 0 is set and the 0x40 already there is kept.
  EXPECT_EQ(ram8(ram::palette_dirty), 0x41u);
  EXPECT_EQ(scripts, (std::vector<uint32_t>{rom::PALETTE_FADE_SCRIPT}));
  EXPECT_EQ(slot_get(ZONE, obj::state), 6u);
  EXPECT_EQ(slot_get(ZONE, obj::type), 97u) << "A1 and A2 restored after the script start";
}

TEST_F(AreaTransitionTest, CopyOfColoursOneToFifteen) {
  for (uint32_t i = 0; i < 16; ++i) ram_w16(ram::palette_buffer + 2 * i, 0x0EEE);
  cpu().a[3] = LINES + 32;
  cpu().a[4] = 0xFF000000u | ram::palette_buffer;
  cpu().d[1] = 0x12340000;
  call(at::pal_copy_colours_1_15);
  EXPECT_EQ(ram16(ram::palette_buffer), 0x0EEEu) << "colour 0 kept";
  for (uint32_t c = 1; c < 16; ++c) EXPECT_EQ(ram16(ram::palette_buffer + 2 * c), 0x0110 + c) << c;
  EXPECT_EQ(ram16(ram::palette_line_1), 0u) << "no further";
  EXPECT_EQ(cpu().a[3], LINES + 64);
  EXPECT_EQ(cpu().a[4], 0xFF000000u | ram::palette_line_1);
  // D1's high word is cleared and its low word is left at 0xFFFF.
  EXPECT_EQ(cpu().d[1], 0x0000FFFFu);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The long opening scene from the descent on: the trembling player and the
// rising effects, the camera steps and the held, trembling camera height,
// the three effect streams, the flash, the fades to white and black, the
// end on stage 5, and the whole scene run through its state table.
#include "long_scene_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Adds two helpers to the long-scene fixture: one fills the effect pool with chosen slots left
// free, and one drives a single frame of the stopping camera's stream. It also names the slot
// index where a spawned effect is read back.
class LongSceneRunTest : public LongSceneTest {
 protected:
  // This is the slot the tests read a new effect from. With the pool emptied the spawn lands here,
  // and pool_taken({48}) frees only this slot.
  static constexpr int POOL = 48;
  // Every effect slot but the ones listed taken.
  static void pool_taken(std::initializer_list<int> free = {}) {
    // The fill has to come first, because a free slot written before it would be overwritten.
    fill_effect_pool(1);
    // A zero first word marks a slot as free, the same write the tests use to empty slot A.
    for (int n : free) ram_w16(slot::address(n), 0);
  }
  // One frame of the stopping camera with an empty pool and +92 at 100.0.
  void stop_stream_frame(uint32_t camera_x, uint16_t frame_no, uint16_t random) {
    // The pool is emptied so that any spawn lands in slot POOL.
    fill_effect_pool(0);
    ram_w32(ram::camera_x, camera_x);
    ram_w16(ram::frame_counter, frame_no);
    ram_w16(ram::random_value, random);
    // Countdown 9 keeps the end of the countdown out of this single frame. The entry is called
    // directly, so the state number only matters to that end.
    actor(36, 9);
    // SlotBuilder::keep leaves what actor() just wrote and only adds stream_x at 100.0, the x the
    // effect flies from.
    SlotBuilder(ACTOR, SlotBuilder::keep).field(e934::stream_x, fx(100));
    frame(at::scene_e934_camera_stop_stream);
  }
};

TEST_F(LongSceneRunTest, DescentTremblesThePlayerAndSendsEffectsUp) {
  struct Case {
    uint16_t frame;
    uint16_t y_word;
    bool spawn;
  } cases[] = {{6, 163, false}, {8, 160, true}, {2, 161, false}, {4, 162, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    fill_effect_pool(0);
    SlotBuilder(0).type(1).y_fx(0x00101234);
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::random_value, 330);
    ram_w32(ram::camera_x, fx(1000));
    ram_w32(ram::camera_y, fx(50));
    // The counter is reset so the count below covers this frame alone, one draw per effect made.
    services().random_calls = 0;
    // With state 27 and countdown 9 the descent acts without reaching its last frame.
    actor(27, 9);
    frame();
    EXPECT_EQ(ram16(ram::shake_b_amplitude), 7u);
    EXPECT_EQ(get(obj::y, 0), (uint32_t(c.y_word) << 16) | 0x1234) << "fraction kept";
    EXPECT_EQ(get(obj::type, POOL), c.spawn ? 85u : 0u);
    EXPECT_EQ(services().random_calls, c.spawn ? 1u : 0u);
    if (!c.spawn) continue;
    EXPECT_EQ(get(obj::x, POOL), fx(1010)) << "330 - 320 pixels right of the camera";
    // 290 is the camera's 50 plus 240 below it.
    EXPECT_EQ(get(obj::y, POOL), fx(290));
    EXPECT_EQ(get(obj::x_vel, POOL), 0u);
    // 0xFFF60000 is -10.0 in 16.16, the same upward speed the rising stream gives its effects.
    EXPECT_EQ(get(obj::y_vel, POOL), 0xFFF60000u);
    // The fixture stores record + 0x100 as each effect record's third long, so this value shows
    // the animation came from the descent record.
    EXPECT_EQ(get(obj::anim_script, POOL), rom::E934_DESCENT_RECORD + 0x100);
  }
  // A full pool: nothing made, no random step, the countdown goes on.
  pool_taken();
  services().random_calls = 0;
  ram_w16(ram::frame_counter, 8);
  // Countdown 0 makes this the state's last frame, so it moves on to 28.
  actor(27, 0);
  frame();
  EXPECT_EQ(services().random_calls, 0u);
  EXPECT_EQ(get(obj::state), 28u);
  // On the last frame y is set as a whole to 160.0 and the fraction is dropped, unlike the
  // trembling frames that rewrite only the high word.
  EXPECT_EQ(get(obj::y, 0), 0x00A00000u) << "the whole long on the last frame";
  EXPECT_EQ(get(obj::x_vel, 0), 0u);
  EXPECT_EQ(get(obj::anim_script, 0), rom::E934_PLAYER_SHAKE_ANIM);
}

TEST_F(LongSceneRunTest, CameraStepsAndTheirShakeWords) {
  // Each row runs one entry with countdown 9. The slow step takes 0x800 from the y step. Settling
  // zeroes a positive y step (0xE000), raises a negative one by 0x500 (0xFFFF7800 to 0xFFFF7D00),
  // and lands exactly on 0 from -0x500. The stopping x step holds 0x5000 and the push adds 0x800.
  // The pull takes 0x2000 but not past -16.0, so 0xFFF01000 is clamped to 0xFFF00000 and -16.0
  // stays.
  struct Case {
    uint32_t entry;
    uint32_t x_step, y_step;  // before
    uint32_t want_x, want_y;  // after one frame (countdown not run out)
    uint16_t shake;
  } cases[] = {
      {at::scene_e934_slow_camera_y, 0, 0x13800, 0, 0x13000, 5},
      {at::scene_e934_settle_camera_y, 0, 0xE000, 0, 0, 2},
      {at::scene_e934_settle_camera_y, 0, 0xFFFF7800, 0, 0xFFFF7D00, 2},
      {at::scene_e934_settle_camera_y, 0, 0xFFFFFB00, 0, 0, 2},
      {at::scene_e934_stop_camera_x, 0x5000, 0, 0x5000, 0, 1},
      {at::scene_e934_push_camera_x, 0x1000, 0, 0x1800, 0, 2},
      {at::scene_e934_pull_camera_left, 0xFFFF1000, 0, 0xFFFEF000, 0, 3},
      {at::scene_e934_pull_camera_left, 0xFFF00000, 0, 0xFFF00000, 0, 3},
      {at::scene_e934_pull_camera_left, 0xFFF01000, 0, 0xFFF00000, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.entry << " " << c.x_step << " " << c.y_step);
    ram_w32(ram::camera_x_step, c.x_step);
    ram_w32(ram::camera_y_step, c.y_step);
    // The entry is called directly, so the state number is never dispatched, and countdown 9 keeps
    // the state's transition out of the frame.
    actor(1, 9);
    frame(c.entry);
    EXPECT_EQ(ram32(ram::camera_x_step), c.want_x);
    EXPECT_EQ(ram32(ram::camera_y_step), c.want_y);
    EXPECT_EQ(ram16(ram::shake_b_amplitude), c.shake);
  }
  // Transition writes: the held height, the stopped x step, the push's sound.
  ram_w32(ram::camera_y, 0x01234567);
  // Countdown 0 runs the settle state's transition, which copies the camera's whole y long into
  // hold_camera_y for the trembling camera to return to.
  actor(29, 0);
  frame(at::scene_e934_settle_camera_y);
  EXPECT_EQ(get(e934::hold_camera_y), 0x01234567u);
  // A nonzero x step shows that the stopping state's transition clears it.
  ram_w32(ram::camera_x_step, 0x5000);
  actor(30, 0);
  frame(at::scene_e934_stop_camera_x);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  // The list is cleared so only the push transition's sound is compared.
  services().sounds.clear();
  actor(31, 0);
  frame(at::scene_e934_push_camera_x);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0489});
  EXPECT_EQ(get(obj::anim_script, 0), rom::PLAYER_ANIM_BRACE);
}

TEST_F(LongSceneRunTest, HeldCameraTremblesOnePixelFourFramesInEight) {
  // Eight frames cover one full cycle of bit 2 of the frame counter.
  for (uint16_t f = 0; f < 8; ++f) {
    SCOPED_TRACE(f);
    ram_w16(ram::frame_counter, f);
    actor(30, 9);
    // The held value carries a fraction, so the comparison shows the whole long is written back
    // and not only its pixel word.
    SlotBuilder(ACTOR, SlotBuilder::keep).field(e934::hold_camera_y, 0x00405555);
    frame(at::scene_shake_camera);
    // Frames 4 to 7 add one pixel (0x10000) to the held height, and frames 0 to 3 restore it
    // exactly.
    EXPECT_EQ(ram32(ram::camera_y), 0x00405555u + (f & 4 ? 0x10000u : 0u));
  }
}

TEST_F(LongSceneRunTest, StreamsSpawnWithTheCameraAndTheRandomValue) {
  ram_w32(ram::camera_x, fx(500));
  ram_w32(ram::camera_y, fx(100));
  // A camera x step of -8.0 is the base the effect speeds below are read against.
  ram_w32(ram::camera_x_step, 0xFFF80000);
  // Rising: x offset 330 - 320, 240 below the camera, 2.0 slower than the camera.
  fill_effect_pool(0);
  ram_w16(ram::random_value, 330);
  ram_w16(ram::frame_counter, 4);
  // The player's speed starts at 0x1000, and the rising stream takes 0x500 from it.
  SlotBuilder(0).type(1).vel(0x1000, 0);
  actor(32, 9);
  frame(at::scene_e934_rising_stream);
  EXPECT_EQ(get(obj::x, POOL), fx(510));
  // 340 is the camera's 100 plus 240.
  EXPECT_EQ(get(obj::y, POOL), fx(340));
  EXPECT_EQ(get(obj::x_vel, POOL), 0xFFF80000u - 0x20000u);
  EXPECT_EQ(get(obj::y_vel, POOL), 0xFFF60000u);
  EXPECT_EQ(get(obj::anim_script, POOL), rom::E934_RISING_RECORD + 0x100);
  EXPECT_EQ(get(obj::x_vel, 0), 0x1000u - 0x500u);
  EXPECT_EQ(ram16(ram::shake_b_amplitude), 3u) << "ran on into the pull";
  // Side: 311 right of the camera, 32 + (200 - 192) below it.
  fill_effect_pool(0);
  ram_w16(ram::random_value, 200);
  ram_w16(ram::frame_counter, 8);
  ram_w32(ram::camera_y, fx(100));  // the shake held it at +96 meanwhile
  actor(33, 9);
  frame(at::scene_e934_side_stream);
  // 811 is the camera's 500 plus 311.
  EXPECT_EQ(get(obj::x, POOL), fx(811));
  EXPECT_EQ(get(obj::y, POOL), fx(140));
  // The pull already took 0x2000 from the camera step, and the side effect then runs 3.0 (0x30000)
  // slower than that step.
  EXPECT_EQ(get(obj::x_vel, POOL), 0xFFF80000u - 0x2000u - 0x30000u) << "after the first pull";
  EXPECT_EQ(get(obj::y_vel, POOL), 0u);
  // Not on frames off the fourth, and not with a full pool.
  for (uint16_t f : {5, 8}) {
    pool_taken(f == 5 ? std::initializer_list<int>{48} : std::initializer_list<int>{});
    services().random_calls = 0;
    ram_w16(ram::frame_counter, f);
    actor(33, 9);
    frame(at::scene_e934_side_stream);
    // Frame 5 leaves the free slot at 0, and frame 8 leaves the taken slot at 1.
    EXPECT_EQ(get(obj::type, POOL), 1u - (f == 5));
    EXPECT_EQ(services().random_calls, 0u);
  }
}

TEST_F(LongSceneRunTest, SideStreamSpeedsThePlayerUpTo1375) {
  struct Case {
    uint32_t vel, after;
  } cases[] = {{0, 0x3D0}, {0x15C00, 0x15FD0}, {0x15C30, 0x16000}, {0x20000, 0x16000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vel);
    SlotBuilder(0).type(1).vel(c.vel, 0);
    // Frame 1 is off the fourth, so no effect is made.
    ram_w16(ram::frame_counter, 1);
    actor(33, 9);
    frame(at::scene_e934_side_stream);
    EXPECT_EQ(get(obj::x_vel, 0), c.after);
  }
}

TEST_F(LongSceneRunTest, CameraStopsAtMinus179AndEffectsFlyFromTheMovingX) {
  // At exactly -179.0 the camera stops, while a fraction above it keeps moving. Effects are made
  // only while camera x, as a signed value, is below 125.0: 0x007CFFFF makes one and 0x007D0000
  // does not.
  struct Case {
    uint32_t camera_x;
    bool stops;
    bool spawns;
  } cases[] = {
      {0xFF4D0000, true, true},   // -179.0
      {0xFF4D0001, false, true},  // a fraction above
      {0x007D0000, false, false},  // 125.0
      {0x007CFFFF, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.camera_x);
    // An x step of -1.0 and a y step of 0.5 show, on a moving row, the pull's -0x2000 and an
    // untouched y step. On the stop both become 0.
    ram_w32(ram::camera_x_step, 0xFFFF0000);
    ram_w32(ram::camera_y_step, 0x8000);
    stop_stream_frame(c.camera_x, 2, 0x0025);  // s = 5, t = 5
    EXPECT_EQ(ram16(ram::shake_b_amplitude), 4u);
    // On the stop, camera x is written as 0xFF3D0000 and stream_x moves from 100 to 116, the x the
    // new effect then takes.
    EXPECT_EQ(ram32(ram::camera_x), c.stops ? 0xFF3D0000u : c.camera_x);
    EXPECT_EQ(ram32(ram::camera_x_step), c.stops ? 0u : 0xFFFF0000u - 0x2000u);
    EXPECT_EQ(ram32(ram::camera_y_step), c.stops ? 0u : 0x8000u);
    EXPECT_EQ(get(e934::stream_x), fx(c.stops ? 116 : 100));
    EXPECT_EQ(get(obj::type, POOL), c.spawns ? 85u : 0u);
    if (!c.spawns) continue;
    EXPECT_EQ(get(obj::x, POOL), fx(c.stops ? 116 : 100));
    // On even frames y is 553 plus s.
    EXPECT_EQ(get(obj::y, POOL), fx(553 + 5));
    // The effect's x speed is -(0xA8000 + t * 0x10000), with t = 5 here and t = 7 on the odd frame
    // below.
    EXPECT_EQ(get(obj::x_vel, POOL), static_cast<uint32_t>(-(0xA8000 + 0x50000)));
    EXPECT_EQ(get(obj::priority, POOL), 0u);
  }
  // Odd frames: 48 pixels further left and 64 higher.
  stop_stream_frame(0, 3, 0x001F);  // s = 31, t = 7
  // 52 is stream_x 100 less 48.
  EXPECT_EQ(get(obj::x, POOL), fx(52));
  EXPECT_EQ(get(obj::y, POOL), fx(489 + 31));
  EXPECT_EQ(get(obj::x_vel, POOL), static_cast<uint32_t>(-(0xA8000 + 0x70000)));
  // The step is limited to -16.0.
  ram_w32(ram::camera_x_step, 0xFFF01000);
  actor(36, 9);
  frame(at::scene_e934_camera_stop_stream);
  EXPECT_EQ(ram32(ram::camera_x_step), 0xFFF00000u);
}

TEST_F(LongSceneRunTest, FlashStartsItsScriptWithTheActorKept) {
  // With countdown 0 this frame is the flash state's transition.
  actor(34, 0);
  services().sounds.clear();
  frame(at::scene_e934_flash);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0087});
  // The stub records A1 at each pal_start_script call, so this is the script the flash passed.
  EXPECT_EQ(scripts, std::vector<uint32_t>{rom::E934_FLASH_SCRIPT});
  EXPECT_EQ(get(obj::anim_script, 0), rom::PLAYER_ANIM_BRACE);
  EXPECT_EQ(get(obj::timer), 16u);
  EXPECT_EQ(ram16(ram::shake_b_amplitude), 4u) << "ran on into the stopping camera, with A1 restored";
}

TEST_F(LongSceneRunTest, FadesWaitForTheRecordAndFlingThePlayer) {
  // Whitening the lines: colours 1-15 keep their target.
  for (uint32_t i = 0; i < 64; ++i) ram_w16(ram::palette_target + 2 * i, 0x0123);
  SlotBuilder(0).type(1).vel(0, 0);
  // Countdown 0 runs the line-whitening state's transition.
  actor(35, 0);
  frame(at::scene_e934_whiten_lines);
  // The player is flung with x speed -0x4800 and y speed -0x2000.
  EXPECT_EQ(get(obj::x_vel, 0), 0xFFFFB800u);
  EXPECT_EQ(get(obj::y_vel, 0), 0xFFFFE000u);
  // Colour 0 and colours 16 to 63 get 0x0EEE from the routine itself, since the plain-fade stub
  // writes no palette.
  EXPECT_EQ(ram16(ram::palette_target), 0x0EEEu);
  for (uint32_t i = 1; i < 16; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), 0x0123u) << i;
  for (uint32_t i = 16; i < 64; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), 0x0EEEu) << i;
  // ~0 marks a call to the plain scene_start_fade stub, not the colour fade.
  EXPECT_EQ(fades, std::vector<uint32_t>{~0u});
  // The fade stub stores palette_scripts at actor +100, and fade_record reads it back.
  EXPECT_EQ(get(e934::fade_record), ram::palette_scripts);

  // Whitening all and blackening act on the first frame with the countdown
  // out and the record idle, whatever the countdown has reached.
  struct Case {
    // Whitening all starts a plain fade and writes countdown 40. Blackening fades to colour 0,
    // plays 0x06E1 and writes -3.
    uint32_t entry;
    uint16_t state;
    int next;
    std::vector<uint32_t> fade;
    std::vector<uint16_t> sounds;
  } cases[] = {
      {at::scene_e934_whiten_all, 36, 40, {~0u}, {}},
      {at::scene_e934_blacken, 37, -3, {0}, {0x06E1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    fades.clear();
    services().sounds.clear();
    // Countdown 1 runs out by the second frame, and the third frame shows it keeps falling while
    // the record's script runs.
    actor(c.state, 1);
    SlotBuilder(ACTOR, SlotBuilder::keep).field(e934::fade_record, ram::palette_scripts);
    ram_w8(ram::palette_scripts + 1, 3);  // a script still runs
    // With the script running the state holds while the countdown goes 1, 0, -1, -2.
    for (int f = 0; f < 3; ++f) frame(c.entry);
    EXPECT_EQ(get(obj::state), c.state);
    EXPECT_EQ(sget(obj::timer), -2);
    ram_w8(ram::palette_scripts + 1, 0);
    // With byte +1 of the record at zero, the state acts on this frame.
    frame(c.entry);
    EXPECT_EQ(get(obj::state), c.state + 1u);
    EXPECT_EQ(sget(obj::timer), c.next);
    EXPECT_EQ(fades, c.fade);
    EXPECT_EQ(services().sounds, c.sounds);
  }
  // The blackening fade to colour 0 leaves all 64 targets at 0 through the colour-fade stub.
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(ram16(ram::palette_target + 2 * i), 0u);
}

TEST_F(LongSceneRunTest, EndInstallsStage5OnceTheFadeHasEnded) {
  // Status 7 is set to show that the end leaves it alone.
  ram_w16(ram::stage_end_status, 7);
  ram_w16(ram::stage_id, 2);
  // A nonzero mode_step makes its clearing visible.
  ram_w32(ram::mode_step, 0x00030004);
  actor(38, 0);
  // The fade record points at palette_scripts, whose byte +1 is the running flag the end waits on.
  SlotBuilder(ACTOR, SlotBuilder::keep).field(e934::fade_record, ram::palette_scripts);
  ram_w8(ram::palette_scripts + 1, 3);
  frame(at::scene_e934_end);
  // While the script runs the actor keeps type 300 and the stage stays at 2.
  EXPECT_EQ(get(obj::type), 300u);
  EXPECT_EQ(ram16(ram::stage_id), 2u);
  ram_w8(ram::palette_scripts + 1, 0);
  frame(at::scene_e934_end);
  // Type 0 means the actor's slot is freed, which also ends the whole-scene loop below.
  EXPECT_EQ(get(obj::type), 0u);
  EXPECT_EQ(ram16(ram::stage_id), 5u);
  EXPECT_EQ(ram32(ram::mode_step), 0u);
  EXPECT_EQ(ram16(ram::stage_end_status), 7u);
}

// The whole scene through its state table, as the object manager runs it.
TEST_F(LongSceneRunTest, WholeSceneRunsFromSetUpToStage5) {
  // An empty pool and frame 0 give the same start each run.
  fill_effect_pool(0);
  ram_w16(ram::frame_counter, 0);
  actor(0, 0);
  std::vector<uint16_t> seen;
  int frames = 0;
  // The 4000-frame limit caps a run that never reaches the end. The loop stops as soon as the end
  // frees the actor.
  while (frames < 4000 && get(obj::type) != 0) {
    uint16_t s = static_cast<uint16_t>(get(obj::state));
    // Only changes of state are recorded, so a state held over many frames shows once.
    if (seen.empty() || seen.back() != s) seen.push_back(s);
    frame();
    // The pool is emptied each frame so every stream finds slots.
    fill_effect_pool(0);
    ++frames;
  }
  EXPECT_EQ(get(obj::type), 0u);
  EXPECT_EQ(ram16(ram::stage_id), 5u);
  std::vector<uint16_t> all;
  // States 0 to 38 appear in order, each once, so no state was skipped and nothing jumped to 43.
  for (uint16_t s = 0; s <= 38; ++s) all.push_back(s);
  EXPECT_EQ(seen, all);
  // One frame for each at-once state plus every countdown + 1.
  EXPECT_GT(frames, 1000);
}

}  // namespace VXM_TEST_FILE
}  // namespace

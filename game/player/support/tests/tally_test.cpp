// The stage-clear tally's steps frame by frame, and its support routines.
#include <map>
#include <string>
#include <vector>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The step routines in substate order, from 0 (set-up) to 13 (end). A routine's index here is the
// substate that selects it.
const uint32_t kSteps[] = {at::hud_tally_setup, at::hud_tally_come_to_rest, at::hud_tally_build_screen,
                           at::hud_tally_show_bonuses, at::hud_tally_colours, at::hud_tally_count_stage_bonus,
                           at::hud_tally_count_health_bonus, at::hud_tally_pause, at::hud_tally_refill,
                           at::hud_tally_pose, at::hud_tally_tile_effect, at::hud_tally_start_run,
                           at::hud_tally_run_off, at::hud_tally_end};

class TallyTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    // The tally, its steps and the helpers they call all run for real, each paired with its
    // address.
    routines({{at::hud_bonus_tally, hud_bonus_tally},
              {at::hud_tally_setup, hud_tally_setup},
              {at::hud_tally_come_to_rest, hud_tally_come_to_rest},
              {at::hud_tally_build_screen, hud_tally_build_screen},
              {at::hud_tally_show_bonuses, hud_tally_show_bonuses},
              {at::hud_tally_colours, hud_tally_colours},
              {at::hud_tally_count_stage_bonus, hud_tally_count_stage_bonus},
              {at::hud_tally_count_health_bonus, hud_tally_count_health_bonus},
              {at::hud_tally_pause, hud_tally_pause},
              {at::hud_tally_refill, hud_tally_refill},
              {at::hud_tally_pose, hud_tally_pose},
              {at::hud_tally_tile_effect, hud_tally_tile_effect},
              {at::hud_tally_start_run, hud_tally_start_run},
              {at::hud_tally_run_off, hud_tally_run_off},
              {at::hud_tally_end, hud_tally_end},
              {at::obj_ease_x_vel, obj_ease_x_vel},
              {at::obj_ease_y_vel, obj_ease_y_vel},
              {at::math_bcd_sub_scratch, math_bcd_sub_scratch},
              {at::hud_draw_tally_values, hud_draw_tally_values},
              {at::hud_draw_bcd7, hud_draw_bcd7},
              {at::hud_add_score_now, hud_add_score_now},
              {at::hud_add_score, hud_add_score},
              {at::hud_add_life, hud_add_life},
              {at::math_bcd_add_long, math_bcd_add_long}});
    // Graphics, palette, effect and stage-advance routines are stubbed, so the tests see these
    // calls without their work.
    for (uint32_t a : {at::raster_off, at::scroll_reset_mode, at::plane_anim_a_stop, at::gfx_fill_plane_b_bottom,
                       at::gfx_fill_plane_a_top, at::decomp_to_vram, at::gfx_draw_tile_strings, at::pal_copy_15,
                       at::pal_fill_15, at::pal_start_script, at::tile_build_patterns, at::obj_emit_type365,
                       at::obj_emit_type366, at::player_spawn_trail_effect, at::stage_advance})
      stub(a);
    // Sound requests are recorded in services().sounds, which the tests below count.
    stand_in_services(SVC_SOUND | SVC_MATHS);
    install();
    for (size_t i = 0; i < std::size(kSteps); ++i)
      image().word(rom::TALLY_STEP_TABLE + 2 * i, (kSteps[i] - rom::TALLY_STEP_TABLE) & 0xFFFF);
    // Byte n of this table is 0x30 + n, so the digits drawn from it appear as ASCII characters in
    // the records checked below.
    for (uint32_t n = 0; n < 16; ++n) image().byte(rom::SOUND_TEST_DIGITS + n, 0x30 + n);
  }
  // One frame of the tally state as the player's update runs it.
  void frame() {
    // The counter's value picks which frames tick, and the player's timer is what the timed steps
    // wait on. Both therefore advance before the tally runs.
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
    slot_put(0, obj::timer, slot_get(0, obj::timer) + 1);
    call_on(at::hud_bonus_tally, 0);
  }
  uint32_t substate() { return slot_get(0, obj::substate); }
  int16_t hp() { return static_cast<int16_t>(slot_get(0, obj::hp)); }
};

TEST_F(TallyTest, AWholeTallyStepByStep) {
  // Screen coordinates carry a 128 offset; the set-up checks below expect x 100 and y 150 from
  // them.
  SlotBuilder(0).type(1).hp(63).field(obj::screen_x, 128 + 100).field(obj::screen_y, 128 + 150).vel(0x8000, -0x4000)
      .field(obj::blink_timer, 50).field(obj::hidden, 1).timer(99);
  // Each slot gets its own x, so a clear wider than the type word would show.
  for (int s = 2; s < 64; ++s) SlotBuilder(s).type(40).x(s);
  ram_w32(ram::score, 0);
  ram_w32(ram::extra_life_score, 0x00020000);
  ram_w16(ram::lives, 3);
  ram_w16(ram::frame_counter, 3);  // the first tally frame is frame 4
  std::map<uint32_t, int> entered;  // substate -> frame in which it was first seen after a frame
  std::vector<uint16_t> all_sounds;
  // Stops at the end step or after 1200 frames; the ASSERT after the loop catches the second case.
  for (int f = 1; f <= 1200 && substate() < 13; ++f) {
    services().sounds.clear();
    frame();
    all_sounds.insert(all_sounds.end(), services().sounds.begin(), services().sounds.end());
    // Records the first frame after which each substate held. A step entered and left within one
    // frame is never recorded.
    if (!entered.count(substate())) entered[substate()] = f;
    if (f == 1) {
      EXPECT_EQ(substate(), 1u) << "the set-up runs on into the next step";
      EXPECT_EQ(slot_x(0), 100);
      EXPECT_EQ(slot_y(0), 150);
      EXPECT_EQ(slot_get(0, obj::x_max), 320u);
      EXPECT_EQ(slot_get(0, obj::blink_timer), 0u);
      for (int s = 2; s < 64; ++s) {
        EXPECT_EQ(slot_get(s, obj::type), 0u) << s;
        EXPECT_EQ(slot_x(s), s) << "only the type word is cleared";
      }
    }
  }
  ASSERT_EQ(substate(), 13u);
  // Come to rest: timer 0 after the set-up, 128 frames later the next step.
  EXPECT_EQ(entered[2], 129);
  // With palette_scripts at 0, the screen is built on the step's first frame.
  EXPECT_EQ(entered[3], 130) << "no palette script running";
  EXPECT_EQ(entered[4], 131);
  // Colours wait 128 frames; the stage bonus 9000 takes 129 frames (128 x 70 + 40).
  EXPECT_EQ(entered[5], 131 + 128);
  // Every frame pays 70 (BCD) whatever the counter. So 128 frames pay 8960 and the 129th pays the
  // remaining 40; only the sound waits for multiples of 4.
  EXPECT_EQ(entered[6], entered[5] + 129);
  // The health bonus: 64 ticks every 4 frames; the hit points drain to -1.
  // frame_counter = f + 3: the ticks fall on the frames it is a multiple of 4 (of 2 for the refill).
  auto first_after = [](int f, int every) {
    do ++f; while ((f + 3) % every != 0);
    return f;
  };
  // 63 hit points are worth 0x12800, 200 a point from 63 down to 0. They are paid in 64 ticks
  // while the hit points fall to -1.
  EXPECT_EQ(entered[7], first_after(entered[6], 4) + 63 * 4) << "64 ticks";
  EXPECT_EQ(entered[8], entered[7] + 64);
  // The refill goes from -1 back up to 63, one point every second frame.
  EXPECT_EQ(entered[9], first_after(entered[8], 2) + 63 * 2) << "64 refill steps from -1";
  EXPECT_EQ(hp(), 63);
  EXPECT_EQ(entered[10], entered[9] + 64);
  EXPECT_EQ(entered[11], entered[10] + 32) << "the tile effect runs the timer 4 a frame";
  EXPECT_EQ(entered[12], entered[11] + 64);
  EXPECT_EQ(entered[13], entered[12] + 96);
  // The score got both bonuses, with one extra life at 20,000.
  EXPECT_EQ(ram32(ram::score), 0x00021800u);
  EXPECT_EQ(ram32(ram::score_shown), 0x00021800u);
  EXPECT_EQ(ram16(ram::lives), 4u);
  EXPECT_EQ(ram32(ram::tally_stage_bonus), 0u);
  EXPECT_EQ(ram32(ram::tally_health_bonus), 0u);
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
  // Once the end step is reached, the player is hidden with 0xFF and x_max is widened to 0x7FFF.
  EXPECT_EQ(slot_get(0, obj::hidden), 0xFFu);
  EXPECT_EQ(slot_get(0, obj::x_max), 0x7FFFu);
  std::map<uint16_t, int> count;
  for (uint16_t s : all_sounds) count[s] += 1;
  EXPECT_EQ(count[0x06E1], 1);
  EXPECT_EQ(count[0x06AE], 1);
  EXPECT_EQ(count[0x0050], 64);
  EXPECT_EQ(count[0x001C], 1);
  EXPECT_EQ(count[0x0269], 1);
  int stage_ticks = 0;
  // Counts the frames in (entered[5], entered[6]] whose counter, f + 3, is a multiple of 4.
  for (int f = entered[5] + 1; f <= entered[6]; ++f) stage_ticks += (f + 3) % 4 == 0;
  EXPECT_EQ(count[0x0409], stage_ticks + 64) << "stage ticks on frames divisible by 4, all 64 health ticks";
  // The end step does nothing, every frame.
  uint32_t timer = slot_get(0, obj::timer);
  frame();
  EXPECT_EQ(substate(), 13u);
  EXPECT_EQ(slot_get(0, obj::timer), timer + 1);
}

struct BonusCase {
  std::string what;
  int16_t hp;
  uint32_t bonus;   // BCD health bonus computed
  // Counts frames in which the score changed while the health bonus was being counted.
  int ticks;
  int16_t hp_after;
};

// The show-bonuses step sets the stage bonus to 9000 in every case. The health bonus follows the
// hit points: 200 a point down to 0, and none at -1.
TEST_F(TallyTest, HealthBonusFromTheHitPoints) {
  const BonusCase cases[] = {
      {"63 hit points", 63, 0x00012800, 64, -1},
      {"0 hit points", 0, 0x00000200, 1, -1},
      {"-1: no bonus, still one tick of 200", -1, 0x00000000, 1, -1},
  };
  for (const BonusCase& c : cases) {
    SlotBuilder(0).type(1).hp(c.hp).substate(3);
    call_on(at::hud_tally_show_bonuses, 0);
    EXPECT_EQ(ram32(ram::tally_stage_bonus), 0x00009000u) << c.what;
    EXPECT_EQ(ram32(ram::tally_health_bonus), c.bonus) << c.what;
    ram_w32(ram::score, 0);
    // A threshold this score never reaches keeps extra lives out of the check.
    ram_w32(ram::extra_life_score, 0x99999999);
    // Jumps straight to the health count (substate 6) and runs it until the substate changes or
    // 1000 calls pass.
    slot_put(0, obj::substate, 6);
    int ticks = 0;
    for (int f = 0; f < 1000 && substate() == 6; ++f) {
      // With the counter at f, the ticks land on f = 0, 4, 8 and so on.
      ram_w16(ram::frame_counter, static_cast<uint32_t>(f));
      uint32_t before = ram32(ram::score);
      call_on(at::hud_tally_count_health_bonus, 0);
      if (ram32(ram::score) != before) ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks) << c.what;
    // In every case the hit points drain to -1 and the bonus to 0.
    EXPECT_EQ(hp(), c.hp_after) << c.what;
    EXPECT_EQ(ram32(ram::tally_health_bonus), 0u) << c.what;
  }
}

TEST_F(TallyTest, StageBonusTicksOfSeventyAndTheRestPaidWhole) {
  struct Case { uint32_t left; uint32_t paid; uint32_t after; };
  // In BCD, 0x70 and 0x40 are paid whole and end the step. 0x100 pays 0x70 and keeps 0x30, so the
  // step stays in substate 5.
  const Case cases[] = {{0x00000070, 0x70, 0}, {0x00000040, 0x40, 0}, {0x00000100, 0x70, 0x00000030}};
  for (const Case& c : cases) {
    SlotBuilder(0).type(1).substate(5);
    ram_w32(ram::tally_stage_bonus, c.left);
    ram_w32(ram::score, 0);
    ram_w32(ram::extra_life_score, 0x99999999);
    // Counter 1 is not a multiple of 4, so the payment is seen without its sound.
    ram_w16(ram::frame_counter, 1);
    services().sounds.clear();
    call_on(at::hud_tally_count_stage_bonus, 0);
    EXPECT_EQ(ram32(ram::score), c.paid) << std::hex << c.left;
    EXPECT_EQ(ram32(ram::tally_stage_bonus), c.after) << std::hex << c.left;
    EXPECT_EQ(substate(), c.after ? 5u : 6u) << std::hex << c.left;
    EXPECT_TRUE(services().sounds.empty()) << "no tick on a frame not divisible by 4";
  }
}

TEST_F(TallyTest, ComeToRestStopsBelowTheFloorLine) {
  // 0x00C00001 is pixel 192 plus one fraction step, which is past the line. So y is cut back to
  // 0x00C00000 and the x velocity is zeroed.
  SlotBuilder(0).type(1).substate(1).y_fx(0x00C00001).vel(0x3000, 0x3000);
  call_on(at::hud_tally_come_to_rest, 0);
  EXPECT_EQ(slot_get(0, obj::y), 0x00C00000u);
  EXPECT_EQ(slot_get(0, obj::x_vel), 0u);
  // At exactly 0x00C00000 the player is not past the line and keeps easing: x goes from 0x3000 to
  // 0x2000 and y from -0x3000 to -0x1000.
  SlotBuilder(0).type(1).substate(1).y_fx(0x00C00000).vel(0x3000, -0x3000);
  call_on(at::hud_tally_come_to_rest, 0);
  EXPECT_EQ(slot_get(0, obj::x_vel), 0x2000u);
  EXPECT_EQ(slot_get_signed(0, obj::y_vel), -0x1000);
}

// The screen is built only once no palette script runs: until then the step
// returns at once, every frame, and touches nothing.
TEST_F(TallyTest, BuildScreenWaitsForThePaletteScripts) {
  SlotBuilder(0).type(1).substate(2);
  // A nonzero camera_x shows whether the waiting step touches it; building the screen sets it to
  // 0.
  ram_w32(ram::camera_x, 0x00123456);
  ram_w16(ram::palette_scripts, 1);
  clear_calls();
  call_on(at::hud_tally_build_screen, 0);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(slot_get(0, obj::substate), 2u);
  EXPECT_EQ(ram32(ram::camera_x), 0x00123456u);
  ram_w16(ram::palette_scripts, 0);
  call_on(at::hud_tally_build_screen, 0);
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls().front().address, at::gfx_fill_plane_b_bottom);
  EXPECT_EQ(slot_get(0, obj::substate), 3u);
  EXPECT_EQ(ram32(ram::camera_x), 0u);
}

TEST_F(TallyTest, SupportRoutines) {
  struct Ease { int32_t before, after; };
  // The x velocity moves 0x1000 toward zero and stops at zero: -0x800 gives 0 and -0x1800 gives
  // -0x800. The result is also left in D0.
  for (const Ease& e : {Ease{-0x800, 0}, Ease{-0x1800, -0x800}, Ease{0x1000, 0}, Ease{0, 0}}) {
    SlotBuilder(5).vel(e.before, 0);
    call_on(at::obj_ease_x_vel, 5);
    EXPECT_EQ(slot_get_signed(5, obj::x_vel), e.after) << e.before;
    EXPECT_EQ(static_cast<int32_t>(cpu().d[0]), e.after);
  }
  SlotBuilder(5).vel(0, -0x3000);
  call_on(at::obj_ease_y_vel, 5);
  EXPECT_EQ(slot_get_signed(5, obj::y_vel), -0x1000);
  struct Sub { uint32_t a, b, r; bool borrow; };
  // BCD 9000 - 70 = 8930 with no borrow. 0 - 1 wraps to 99999999 and sets both carry and extend.
  for (const Sub& s : {Sub{0x00009000, 0x00000070, 0x00008930, false}, Sub{0, 1, 0x99999999, true}}) {
    ram_w32(ram::scratch_words, s.a);
    ram_w32(ram::scratch_words + 4, s.b);
    call(at::math_bcd_sub_scratch);
    EXPECT_EQ(ram32(ram::scratch_words), s.r);
    EXPECT_EQ(carry(), s.borrow);
    EXPECT_EQ(extend(), s.borrow);
  }
  // 9,000 drawn as seven digits 0009000 at column 5, row 17.
  ram_w32(ram::tally_stage_bonus, 0x12009000);
  ram_w32(ram::tally_health_bonus, 0x00000200);
  clear_calls();
  // A1 is seeded to check that the routine gives it back unchanged.
  cpu().a[1] = 0x1234;
  call(at::hud_draw_tally_values);
  ASSERT_EQ(calls().size(), 2u);
  // D0 packs the column in the high byte and the row in the low byte: 0x05, and 0x11 = 17.
  EXPECT_EQ(calls()[0].cpu.d[0] & 0xFFFF, 0x0511u) << "the stage bonus first, at column 5, row 17";
  EXPECT_EQ(cpu().a[1], 0x1234u);
  // The health bonus is the last record built, so its bytes remain. They are header 0x1C11 (column
  // 28, row 17 by the same packing), a 0x20 byte, the seven digits 0000200 from the digit table,
  // and 0xFF to close.
  EXPECT_EQ(ram16(ram::scratch_words), 0x1C11u);
  std::vector<uint8_t> record;
  for (int i = 0; i < 11; ++i) record.push_back(static_cast<uint8_t>(ram8(ram::scratch_words + i)));
  EXPECT_EQ(record, (std::vector<uint8_t>{0x1C, 0x11, 0x20, 0x30, 0x30, 0x30, 0x30, 0x32, 0x30, 0x30, 0xFF}));
  ram_w32(ram::tally_health_bonus, 0);
  call(at::hud_draw_tally_values);  // the first record: stage bonus, digits 2009000 (the eighth dropped)
  // calls()[2] is the first call of this second draw.
  EXPECT_EQ(calls()[2].cpu.d[4] & 0xFFFF, 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

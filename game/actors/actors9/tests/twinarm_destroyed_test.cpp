// The twin-arm destroyed sequence: points once, the wide-open swing, the
// blackout and the burst run by the interpreted code, the fade-out, the
// palette lines restored and the effect pool freed; and the arm fling step.
#include <map>

#include "twinarm_fixture.h"

using namespace twin_test;

namespace {
namespace VXM_TEST_FILE {

class TwinArmDestroyedTest : public TwinArmTest {
 protected:
  void defeated_body() {
    body(STATE_D, 3, 12);
    put16(BODY, obj::hp, 0xFFF0);
    put16(BODY, obj::events, 0x00C1);
    ram_w8(field(BODY, obj::palette_override), 0x80);
    for (int n = TIP1; n <= BASE2; ++n) ram_w8(field(n, obj::priority), 0xFF);
    for (int n = TIP1; n <= BODY; ++n) ram_w8(field(n, obj::hidden), 1);
    for (int i = 0; i < 16; ++i) SlotBuilder(slot::EFFECT_POOL_FIRST + i).type(85).field(obj::timer, 0x4444);
    for (uint32_t a = ram::palette_buffer; a < ram::palette_buffer + 0x80; a += 2) ram_w16(a, 0x0EEE);
  }
  std::vector<uint32_t> d0_of(uint32_t address) const {
    std::vector<uint32_t> out;
    for (const StubCall& c : calls_at(address)) out.push_back(c.cpu.d[0]);
    return out;
  }
};

TEST_F(TwinArmDestroyedTest, FirstFrameAwardsPointsDisarmsAndStartsTheSwing) {
  defeated_body();
  frame();
  EXPECT_EQ(services().awards.size(), 1u);
  EXPECT_EQ(ram16(field(BODY, obj::state)), STATE_DESTROYED);
  EXPECT_EQ(ram16(field(BODY, obj::substate)), 1);  // the swing's first frame ran too
  EXPECT_EQ(ram32(field(BODY, obj::damage)), 0x7FFF7FFFu);
  EXPECT_EQ(ram16(field(BODY, obj::events)), 0);
  EXPECT_EQ(ram8(field(BODY, obj::palette_override)), 0);
  EXPECT_EQ(ram16(ram::flash_timer), 3);
  EXPECT_EQ(ram16(field(BODY, obj::hit_flash)), 30);
  EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 29);
  EXPECT_EQ(ram16(field(BODY, twinarm::sway_step)), 4);  // the motion's hit-point test restored it
  EXPECT_EQ(ram32(field(ANCHOR, obj::anim_script)), rom::TWINARM_ANCHOR_ANIM_HIT);
  EXPECT_EQ(ram32(field(TOP1, twinarm_arm::arm_angle_goal)), 0xFFC80000u);
  EXPECT_EQ(ram32(field(TOP2, twinarm_arm::arm_bend_goal)), 0xFFE80000u);
  for (int n = TIP1; n <= BASE2; ++n) {
    EXPECT_EQ(ram8(field(n, obj::priority)), 0) << n;
    EXPECT_EQ(ram8(field(n, obj::flags)) & 0x10, 0) << n;  // the tips are never re-armed
  }
  frame();  // state 8 from now on: no second award
  EXPECT_EQ(services().awards.size(), 1u);
}

// Frames: 1 set-up + swing; 31 the swing's last; 32 the blackout and the
// first burst frame; 56 the burst's 25th and last; 57-65 the fade-out.
TEST_F(TwinArmDestroyedTest, TheSequenceRunsItsFramesAndFreesTheEffectPool) {
  defeated_body();
  std::map<int, int> substate_at;
  std::map<int, int16_t> level_at;
  for (int f = 1; f <= 66; ++f) {
    frame();
    substate_at[f] = ram16(field(BODY, obj::substate));
    level_at[f] = get16(BODY, twinarm::burst_level);
    if (f == 31) {
      EXPECT_EQ(ram16(ram::palette_buffer), 0x0EEE) << "no blackout yet";
    }
    if (f == 32) {
      EXPECT_EQ(ram16(ram::palette_buffer), 0);
      EXPECT_EQ(ram16(ram::palette_buffer + 2 * 40), 0);
      EXPECT_EQ(ram16(ram::palette_buffer + 2 * 63), 0);
      EXPECT_EQ(ram16(ram::palette_buffer + 2 * 39), 0x0EEE);
      EXPECT_EQ(ram8(ram::palette_dirty) & 1, 1);
      EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0272});
      EXPECT_EQ(d0_of(BURST_EDGE), std::vector<uint32_t>{0});
    }
    if (f == 64) {
      EXPECT_EQ(calls_to(at::pal_load_line), 0);
    }
  }
  EXPECT_EQ(substate_at[30], 1);
  EXPECT_EQ(substate_at[31], 2);
  EXPECT_EQ(substate_at[32], 3);
  EXPECT_EQ(substate_at[55], 3);
  EXPECT_EQ(substate_at[56], 4);
  EXPECT_EQ(substate_at[64], 4);
  EXPECT_EQ(substate_at[65], 5);
  EXPECT_EQ(level_at[32], 0x7366 - 0x400);
  EXPECT_EQ(level_at[55], 4966);   // still above $1020
  EXPECT_EQ(level_at[56], 3942);
  EXPECT_EQ(level_at[64], 358);    // the bottom, as the step turns
  EXPECT_EQ(level_at[65], 486);
  // Burst code: the edge call at the start (D0 0) and end (D0 1) of the
  // burst, the two drawing calls on each of its 34 frames.
  EXPECT_EQ(d0_of(BURST_EDGE), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(calls_to(BURST_DRAW_A), 34);
  EXPECT_EQ(calls_to(BURST_DRAW_B), 34);
  // Palette lines 2 and 3 restored, the pool freed, the parts shown again.
  std::vector<std::pair<uint32_t, uint32_t>> loads;
  for (const StubCall& c : calls())
    if (c.address == at::pal_load_line) loads.push_back({c.cpu.a[3], c.cpu.a[2] & 0xFFFFFF});
  EXPECT_EQ(loads, (std::vector<std::pair<uint32_t, uint32_t>>{
                       {rom::TWINARM_PALETTE_LINE_2, ram::palette_line_2},
                       {rom::TWINARM_PALETTE_LINE_3, ram::palette_line_3}}));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(slot_get(slot::EFFECT_POOL_FIRST + i, obj::type), 0u) << i;
    EXPECT_EQ(slot_get(slot::EFFECT_POOL_FIRST + i, obj::timer), 0x4444u) << i;  // beyond +80 kept
  }
  for (int n = TIP1; n <= ANCHOR; ++n) EXPECT_EQ(ram8(field(n, obj::hidden)), 0) << n;
  EXPECT_EQ(ram8(field(BODY, obj::hidden)), 1);
  EXPECT_EQ(ram16(field(BODY, twinarm::body_timer)), 120);
  // Frame 66: substate 5 leads where the ROM's table says.
  EXPECT_EQ(calls_to(AFTER_BURST), 1);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);  // the clearing loop's pushes all popped
}

// The base follows its path point and circles it at an eighth of the wave
// value; its arm hangs at the base's spin plus D1.
TEST_F(TwinArmDestroyedTest, FlingMovesTheBaseAlongItsPathAndHangsTheArmFromIt) {
  no_segment_offsets();
  SlotBuilder(BASE2).type(87)
      .field(twinarm_base::spin, 0x3F0000).field(twinarm_base::spin_step, 0x10000)
      .field(twinarm_base::path_x, fx(300)).field(twinarm_base::path_y, fx(200))
      .field(twinarm_base::path_y_step, 0xFFFF8000);
  put32(TOP2, twinarm_arm::arm_bend, 0x10000);
  cpu().a[2] = slot_at(BASE2);
  cpu().a[3] = slot_at(TOP2);
  cpu().d[0] = 0x28000;
  cpu().d[1] = 0x50000;
  call(at::twinarm_fling_arm);
  // Spin 64: the cosine is 0, the sine 127.
  EXPECT_EQ(get32(BASE2, twinarm_base::path_x), static_cast<int32_t>(fx(302) + 0x8000));
  EXPECT_EQ(get32(BASE2, twinarm_base::path_y), static_cast<int32_t>(fx(199) + 0x8000));
  EXPECT_EQ(get32(BASE2, obj::x), static_cast<int32_t>(fx(302) + 0x8000));
  EXPECT_EQ(get32(BASE2, obj::y), static_cast<int32_t>(fx(199) + 0x8000) + (127 << 13));
  EXPECT_EQ(get32(TOP2, twinarm_arm::arm_angle), 0x450000);
  EXPECT_EQ(get32(TIP2, twinarm_arm::arm_angle), 0x490000);  // spread
  EXPECT_EQ(get32(TIP2, obj::y), get32(BASE2, obj::y));       // built from the base
}

// The line-F word among the sequence's data: the trap's 34 cycles, then the
// stop with its address and opcode; nothing else changes.
TEST_F(TwinArmDestroyedTest, TheDataWordAfterTheSequenceTrapsAsLineF) {
  routines({{at::twinarm_trap_entry, twinarm_trap_entry}});
  install();
  const RamSnapshot before = ram_snapshot();
  const uint64_t cycles = g_machine.frame_cycles;
  ASSERT_TRUE(fails_once_with([&] { run(at::twinarm_trap_entry); }, "illegal instruction $FFFD at $03336A"));
  EXPECT_EQ(g_machine.frame_cycles - cycles, 34u);
  EXPECT_EQ(ram_changes_outside(before, {STACK_BYTES}), std::vector<uint32_t>{});
}

}  // namespace VXM_TEST_FILE
}  // namespace

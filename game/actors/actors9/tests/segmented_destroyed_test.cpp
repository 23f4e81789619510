// The segmented set piece's destroyed sequence: the first frame's points,
// protection and set-up of the bursts, then a pair of bursts every fourth
// frame from segment 11 forward to the head, and the next state.
#include <deque>

#include "segmented_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class SegmentedDestroyedTest : public SegmentedTest {
 protected:
  uint32_t c() const { return slot_at(CONTROLLER); }
  uint16_t word(const SlotField& f) const { return ram16(c() + f.offset); }
};

// The first frame, from any state: points, hp and damage $7FFF, flash 7,
// then with substate 0 the burst set-up in the same frame: all 24 slots
// shown as type 87, the direction from the player to segment 11.
TEST_F(SegmentedDestroyedTest, FirstFrameProtectsShowsAllPartsAndAimsTheBursts) {
  controller(6);
  SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::hp, 0xFFF0).field(obj::substate, 0);
  SlotBuilder(TAIL).pos(1234, 567);
  ram_w32(ram::player_x, fx(1100));
  ram_w32(ram::player_y, fx(600));
  for (int n = 0; n < 12; ++n) {
    ram_w16(part(n), 0);
    ram_w16(companion(n), 0);
  }
  ram_w16(companion(12), 0x0042);
  frame();
  EXPECT_EQ(word(obj::state), 8);
  EXPECT_EQ(services().awards, std::vector<uint16_t>{91});
  EXPECT_EQ(word(obj::hp), 0x7FFF);
  EXPECT_EQ(word(obj::damage), 0x7FFF);
  EXPECT_EQ(ram16(ram::flash_timer), 7);
  EXPECT_EQ(calls_at(LAST_FRAME_EFFECT).size(), 1u);
  const std::vector<StubCall> dir = calls_at(at::math_direction);
  ASSERT_EQ(dir.size(), 1u);
  EXPECT_EQ(dir[0].cpu.d[4] & 0xFFFF, 1234u);
  EXPECT_EQ(dir[0].cpu.d[5] & 0xFFFF, 567u);
  EXPECT_EQ(dir[0].cpu.d[6] & 0xFFFF, 1100u);
  EXPECT_EQ(dir[0].cpu.d[7] & 0xFFFF, 600u);
  EXPECT_EQ(word(segmented::burst_dir), 10);
  EXPECT_EQ(ram32(c() + segmented::burst_offset.offset), 0x580u);
  EXPECT_EQ(word(obj::timer), 11);
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ram16(part(n)), 87);
    EXPECT_EQ(ram16(companion(n)), 87);
  }
  EXPECT_EQ(ram16(companion(12)), 0x0042);
  EXPECT_EQ(word(obj::substate), 1);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x06E0});
  EXPECT_EQ(calls_at(BURST_FRAME).size(), 0u);
}

// From the second frame the state table leads state 8 back here. Every
// frame runs $0344A8; every fourth a pair of bursts goes off, segment 11 and
// its companion first, the head and the first companion last; the pair's
// second burst points the other way and the direction turns by 5 (the
// velocity service sees the unmasked word). After the twelfth pair: state
// 9, timer 180, substate 0.
TEST_F(SegmentedDestroyedTest, TwelvePairsOfBurstsEveryFourthFrame) {
  controller(8);
  SlotBuilder(CONTROLLER, SlotBuilder::keep)
      .field(obj::hp, 0x7FFF).substate(1).field(obj::timer, 11)
      .field(segmented::burst_dir, 60).field(segmented::burst_offset, 0x580);
  for (int n = 0; n < 12; ++n) {
    SlotBuilder(HEAD + n).type(87).pos(100 + n, 200 + n);
    SlotBuilder(FIRST_COMPANION + n).type(87).pos(300 + n, 400 + n);
  }
  int pairs = 0, frames = 0;
  for (uint16_t counter = 1; frames < 60 && word(obj::state) == 8; ++counter, ++frames) {
    ram_w16(ram::frame_counter, counter);
    ram_w16(ram::flash_timer, 0);
    clear_calls();
    services().sounds.clear();
    frame();
    ASSERT_EQ(calls_at(BURST_FRAME).size(), 1u);
    const std::vector<StubCall> bursts = calls_at(at::obj_spawn_effect_from_record);
    if (counter % 4 != 0) {
      EXPECT_TRUE(bursts.empty()) << counter;
      EXPECT_EQ(ram16(ram::flash_timer), 0);
      continue;
    }
    SCOPED_TRACE(pairs);
    ASSERT_EQ(bursts.size(), 2u);
    const int n = 11 - pairs;  // part index: 11 = segment 11 ... 0 = head
    const std::vector<StubCall> vel = calls_at(at::math_velocity_from_direction);
    ASSERT_EQ(vel.size(), 2u);
    const uint32_t dir = 60 + 5u * static_cast<uint32_t>(pairs);
    EXPECT_EQ(vel[0].cpu.d[4] & 0xFFFF, dir);
    EXPECT_EQ(vel[1].cpu.d[4] & 0xFFFF, dir + 32);
    EXPECT_EQ(vel[0].cpu.d[5] & 0xFFFF, 232u);
    const uint32_t where[2] = {part(n), companion(n)};
    for (int b = 0; b < 2; ++b) {
      const CpuBlock& r = bursts[b].cpu;
      EXPECT_EQ(r.a[2] & 0xFFFFFF, where[b]);
      EXPECT_EQ(r.d[0], ram32(where[b] + obj::x.offset));
      EXPECT_EQ(r.d[1], ram32(where[b] + obj::y.offset));
      EXPECT_EQ(r.d[2], (((dir + 32u * b) & 63) << 8) << 3);
      EXPECT_EQ(r.d[3], (0u - 232u) << 3);
      EXPECT_EQ(r.a[3], rom::SEGMENTED_BURST_RECORD);
    }
    EXPECT_EQ(ram16(ram::flash_timer), 2);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0473});
    ++pairs;
  }
  EXPECT_EQ(pairs, 12);
  EXPECT_EQ(frames, 48);
  EXPECT_EQ(word(obj::state), 9);
  EXPECT_EQ(word(obj::timer), 180);
  EXPECT_EQ(word(obj::substate), 0);
  EXPECT_EQ(static_cast<int32_t>(ram32(c() + segmented::burst_offset.offset)), -128);
  EXPECT_EQ(word(segmented::burst_dir), 60 + 5 * 12);
}

// The entries inside the burst code's JSR, inside the layer-toggle probe
// and on the animation data, each run on its own: what their bytes do.
constexpr uint32_t PROBE_CALLER = 0x030100;  // stands for the toggle probe's start
constexpr uint32_t SAVED_LAYOUT = 0xFFFF7000;

// The toggle probe's start as far as the tail needs it: the layout pointer
// saved on the stack, then on into the tail with the stack so moved.
void probe_caller() {
  TrEntry e = tr_enter();
  op_move_l(AbsW(ram::layout_ptr), PreDec(7));
  TR_TAIL_TRACKED(e, at::segmented_probe_tail, 0);
}

class SegmentedStrayTest : public SegmentedDestroyedTest {
 protected:
  struct Probe {
    uint32_t d2, d4, d5, layout;
  };
  std::vector<Probe> probes;
  std::deque<uint32_t> answers;  // D2 from each probe

  void SetUp() override {
    SegmentedDestroyedTest::SetUp();
    routines({{at::segmented_destroyed_tail_copy, segmented_destroyed_tail_copy},
              {at::segmented_probe_tail, segmented_probe_tail},
              {at::segmented_anim_scripts, segmented_anim_scripts},
              {PROBE_CALLER, probe_caller}});
    stub(at::terrain_probe_d4d5, [this] {
      CpuBlock& r = g_machine.cpu;
      probes.push_back({r.d[2], r.d[4], r.d[5], ram32(ram::layout_ptr)});
      r.d[2] = answers.empty() ? 0 : answers.front();
      if (!answers.empty()) answers.pop_front();
    });
    install();
  }
};

TEST_F(SegmentedStrayTest, TailCopyTakesTheNextPairAndEndsAfterTheTwelfth) {
  struct Case { uint16_t timer, timer_after, state_after, substate_after; } cases[] = {
      {5, 4, 8, 1},
      {0, 180, 9, 0},
  };
  for (const Case& k : cases) {
    controller(8);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).substate(1).field(obj::timer, k.timer)
        .field(segmented::burst_offset, 0x200);
    cpu().a[1] = 0xFF000000u | c();
    cpu().d[3] = 0x12345601;
    services().sounds.clear();
    clear_calls();
    call(at::segmented_destroyed_tail_copy);
    EXPECT_EQ(cpu().d[3], 0x1234569Fu);
    EXPECT_EQ(ram32(c() + segmented::burst_offset.offset), 0x180u);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0473});
    EXPECT_EQ(word(obj::timer), k.timer_after);
    EXPECT_EQ(word(obj::state), k.state_after);
    EXPECT_EQ(word(obj::substate), k.substate_after);
    EXPECT_TRUE(calls_at(at::obj_spawn_effect_from_record).empty());
  }
}

// The probe at D4/D5 (D2 first ANDed with A2); where its class word is 0 a
// second at the head on the step layout; where that too is 0 the head's
// layer flag toggles and X and C are set, else both are cleared. The saved
// layout pointer comes back from the stack either way.
TEST_F(SegmentedStrayTest, ProbeTailTogglesTheHeadsLayerWhereBothProbesFindNothing) {
  struct Case {
    const char* what;
    std::vector<uint32_t> answers;
    uint8_t flag, flag_after;
    size_t probes;
    bool carry;
  } cases[] = {
      {"first finds a class", {0x00010000}, 0, 0, 1, false},
      {"a kind without a class is nothing; the second finds", {0x00000005, 0x00020003}, 0, 0, 2, false},
      {"neither finds: 0 -> $FF", {0, 0}, 0, 0xFF, 2, true},
      {"neither finds: $FF -> 0", {0, 0}, 0xFF, 0, 2, true},
      {"neither finds: 1 -> 0", {0, 0x00000007}, 1, 0, 2, true},
  };
  for (const Case& k : cases) {
    SlotBuilder(HEAD).type(87).x_fx(0x01234000).y_fx(0x00567000).field(segmented_part::layer_flag, k.flag);
    ram_w32(ram::layout_ptr, SAVED_LAYOUT);
    answers.assign(k.answers.begin(), k.answers.end());
    probes.clear();
    cpu().d[2] = 0xF0F0F0F0;
    cpu().a[2] = 0x0FF00FF0;
    cpu().d[4] = 0x00110000;
    cpu().d[5] = 0x00220000;
    cpu().sr = k.carry ? 0x2700 : 0x2711;  // the opposite of what must come out
    const uint32_t sp = 0xFFFFFE00;
    call(PROBE_CALLER, sp);
    ASSERT_EQ(probes.size(), k.probes) << k.what;
    EXPECT_EQ(probes[0].d2, 0x00F000F0u) << k.what;
    EXPECT_EQ(probes[0].d4, 0x00110000u) << k.what;
    EXPECT_EQ(probes[0].d5, 0x00220000u) << k.what;
    EXPECT_EQ(probes[0].layout, SAVED_LAYOUT) << k.what;
    if (k.probes == 2) {
      EXPECT_EQ(probes[1].d4, 0x01234000u) << k.what;
      EXPECT_EQ(probes[1].d5, 0x00567000u) << k.what;
      EXPECT_EQ(probes[1].layout, 0xFFFF7800u) << k.what;
    }
    EXPECT_EQ(ram8(part(0) + segmented_part::layer_flag.offset), k.flag_after) << k.what;
    EXPECT_EQ(ram32(ram::layout_ptr), SAVED_LAYOUT) << k.what;
    EXPECT_EQ(cpu().sr & 0x11, k.carry ? 0x11 : 0x00) << k.what;
    EXPECT_EQ(cpu().a[7], sp) << k.what;
  }
}

// The two animation scripts read as ORI.B to D1 (one to D0) up to the
// $FFFF word, where the line-F stop comes.
TEST_F(SegmentedStrayTest, AnimationScriptsOrIntoD1AndD0ThenStop) {
  cpu().d[0] = 0x11111100;
  cpu().d[1] = 0x22222200;
  cpu().d[2] = 0x33333333;
  ASSERT_TRUE(fails_once_with([&] { call(at::segmented_anim_scripts); }, "illegal instruction $FFFF at $03458A"));
  EXPECT_EQ(cpu().d[0], 0x111111BAu);
  EXPECT_EQ(cpu().d[1], 0x222222BFu);  // $B8|$B9|$BA|$24|...|$2A
  EXPECT_EQ(cpu().d[2], 0x33333333u);
  EXPECT_EQ(cpu().sr & 0x0F, 0x08) << "N of the last ORI";
}

}  // namespace VXM_TEST_FILE
}  // namespace

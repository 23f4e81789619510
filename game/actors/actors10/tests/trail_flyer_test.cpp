// The trail flyer: its fixed slots, the entry run's substates and their
// boundary frames, the attacks and their released pairs, the retreat, the
// destroyed branch and the death run down to the hand-over of the homing
// flyers.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The flyer always runs from slot 22. A type-232 object set up in any other slot moves here and
// frees its own slot (see the second test). flyer(), get(), state_word() and frame() all default
// to this slot.
constexpr int FLYER = 22;        // $FFCB00
// The set-up test checks five slots from here, SEGMENT to SEGMENT+4, so the fifth of them is
// HIDDEN_PART. Only that fifth one is expected hidden and without a flicker count.
constexpr int SEGMENT = 23;      // 23-26
// It gets a 96 by 128 box and x 0 at set-up. The fourth entry substate clears its 0x10 flag bit
// (0x13 becomes 0x03), and the destroyed branch frees the slot.
constexpr int HIDDEN_PART = 27;  // $FFCD80
// The attacks count type-227 objects in this range to see pairs released. APairNeedsTwoFreeSlots
// shows one free slot here is not enough.
constexpr int PAIR_POOL_FIRST = 34, PAIR_POOL_LAST = 47;

// The handler addresses the image's jump tables hold, in index order, so entry substates 0-6,
// attack substates 0-5 and death substates 0-2 each reach their own handler.
constexpr uint32_t ENTRY_SUBSTATES[7] = {0x038B00, 0x038B3E, 0x038B9E, 0x038BD6, 0x038D0C, 0x038D82, 0x038DBE};
constexpr uint32_t ATTACK_SUBSTATES[6] = {0x0388D8, 0x038916, 0x03893C, 0x038976, 0x0389EC, 0x038A18};
constexpr uint32_t DEATH_SUBSTATES[3] = {0x038EAA, 0x038F10, 0x038F94};

// Installs the flyer's handler and stubs every routine it calls. The stubs record the registers
// each call gets and answer with the values the tests set in the fields below.
class TrailFlyerTest : public FlyerTest {
 protected:
  // The image's routines: the run step answers D1 (added to y in the hold);
  // the stop test answers carry; the homing flyer's ending may move the
  // scan on.
  int32_t run_step_d1 = 0;
  // Read by the stop-test stub on every call, so a test can flip it between frames to end a drift
  // or an approach.
  bool stopped = false;
  std::vector<uint32_t> run_step_x;        // D3 of each run-step call
  std::vector<uint32_t> ended_flyers;      // A3 of each call at $0384FC
  std::function<void()> end_homing_flyer;  // extra effect of that routine

  // The top-level table has five entries, for states 0-4; the entry, attack and death tables are
  // then indexed by the substate. The stubs are registered before install() so the handler's calls
  // land on them.
  void SetUp() override {
    FlyerTest::SetUp();
    image()
        .state_table(rom::TRAIL_FLYER_STATE_TABLE, {0x038800, 0x038AE0, 0x0388BA, 0x038A40, 0x038E96})
        .state_table(rom::TRAIL_FLYER_ENTRY_TABLE, {ENTRY_SUBSTATES[0], ENTRY_SUBSTATES[1], ENTRY_SUBSTATES[2],
                                                    ENTRY_SUBSTATES[3], ENTRY_SUBSTATES[4], ENTRY_SUBSTATES[5],
                                                    ENTRY_SUBSTATES[6]})
        .state_table(rom::TRAIL_FLYER_ATTACK_TABLE, {ATTACK_SUBSTATES[0], ATTACK_SUBSTATES[1], ATTACK_SUBSTATES[2],
                                                     ATTACK_SUBSTATES[3], ATTACK_SUBSTATES[4], ATTACK_SUBSTATES[5]})
        .state_table(rom::TRAIL_FLYER_DEATH_TABLE, {DEATH_SUBSTATES[0], DEATH_SUBSTATES[1], DEATH_SUBSTATES[2]});
    routines({{at::actor_trail_flyer, actor_trail_flyer}});
    // CLOBBER in D0, D1 and A2 makes any test fail whose handler still reads those registers after
    // this call, as the image's routine may change them.
    stub(at::actor_trail_update_b, [this] { cpu().d[0] = cpu().d[1] = cpu().a[2] = CLOBBER; });
    // Records only the low word of D3, the pixel x it is given, e.g. 258 on the last call of the
    // entry run. It answers run_step_d1 in D1, which the hold adds to y.
    stub(at::trail_flyer_run_step, [this] {
      run_step_x.push_back(cpu().d[3] & 0xFFFF);
      cpu().d[0] = CLOBBER;
      cpu().d[1] = static_cast<uint32_t>(run_step_d1);
    });
    // Touches only the carry bit of SR, leaving the other flags as the handler had them, so a
    // branch on carry after the call sees just the stop answer.
    stub(at::trail_flyer_stop_test, [this] {
      cpu().sr = static_cast<uint16_t>((cpu().sr & ~SR_C) | (stopped ? SR_C : 0));
    });
    stub(at::trail_flyer_death_step, [this] { cpu().d[0] = cpu().d[2] = CLOBBER; });
    // A3 is masked to 24 bits before it is compared with slot::address values, then the optional
    // hook may move A3 to change where the scan goes on.
    stub(at::homing_flyer_routine_0384FC, [this] {
      ended_flyers.push_back(cpu().a[3] & 0xFFFFFF);
      if (end_homing_flyer) end_homing_flyer();
    });
    install();
  }

  // State and substate are written separately; hp 0x7FFF and flags 0xD1 are the values set-up
  // leaves. The builder is returned so callers can chain pos, hp or vel on it.
  SlotBuilder flyer(uint16_t state, uint16_t substate) {
    SlotBuilder f(FLYER);
    f.type(232).state(state).substate(substate).hp(0x7FFF).flags(0xD1);
    return f;
  }
  int32_t get(SlotField f, int n = FLYER) const { return slot_get_signed(n, f); }
  // State and substate read as one long, state in the high word: flyer(1, 2) gives 0x00010002. One
  // comparison therefore catches a change of either.
  uint32_t state_word() const { return ram32(slot::address(FLYER) + obj::state); }
  // Runs the handler and applies the movement, unlike the call_on used in single-step tests.
  void frame() { run_handler(at::actor_trail_flyer, FLYER); }
  // Frames until the state or substate changes, run as the object manager
  // runs the flyer (it moves by its velocity).
  int frames_until_change(int limit = 400) {
    // The returned count includes the frame on which the word changed. With limit 400 it returns
    // -1 if nothing changed in 400 frames.
    const uint32_t at_start = state_word();
    for (int n = 1; n <= limit; ++n) {
      frame();
      if (state_word() != at_start) return n;
    }
    return -1;
  }
};

// Every word of slots 23-27 is filled with 0x5A5A first, so each field checked below must have
// been written by set-up and is not a leftover zero.
TEST_F(TrailFlyerTest, SetUpTakesTheFixedSlotsAndFillsTheTrail) {
  for (int n = SEGMENT; n <= HIDDEN_PART; ++n)
    for (int i = 0; i < 128; i += 2) ram_w16(slot::address(n) + i, 0x5A5A);
  SlotBuilder f(FLYER);
  f.type(232).x_fx(0x01601234).y_fx(0x00505678).field(obj::events, 0);
  // Clearing the recorded calls first means the scan below sees only this set-up's calls to the
  // trail update.
  clear_calls();
  call_on(at::actor_trail_flyer, FLYER);
  EXPECT_EQ(slot_get(FLYER, obj::type), 232u);
  // State 1, substate 0: set-up hands on to the entry run.
  EXPECT_EQ(state_word(), 0x00010000u);
  EXPECT_EQ(slot_get(FLYER, obj::x), 0x01601234u);  // the longs as the controller left them
  EXPECT_EQ(slot_get(FLYER, obj::y), 0x00505678u);
  EXPECT_EQ(get(obj::hp), 0x7FFF);
  // This flag marks that the entry run's pause still has to give the hit points. The entry test
  // sees it cleared once they are given.
  EXPECT_EQ(slot_get(FLYER, trail_flyer::set_hp_once), 1u);
  EXPECT_EQ(slot_get(FLYER, obj::flags), 0xD1u);
  EXPECT_EQ(slot_get(FLYER, obj::box_w), 16u);
  EXPECT_EQ(slot_get(FLYER, obj::box_h), 32u);
  EXPECT_EQ(slot_get(FLYER, obj::contact_damage), 16u);
  EXPECT_EQ(slot_get(FLYER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::TRAIL_FLYER_ANIM);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(slot_get(SEGMENT + k, obj::type), 87u);
    EXPECT_EQ(slot_get(SEGMENT + k, obj::anim_script), rom::TRAIL_FLYER_ANIM);
    EXPECT_EQ(slot_get(SEGMENT + k, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(SEGMENT + k, obj::hidden), k == 4 ? 1u : 0u);
    if (k < 4) {
      // The four visible segments get flicker counts 2, 3, 4 and 5, one more for each slot along.
      EXPECT_EQ(slot_get(SEGMENT + k, trail::flicker_count), 2u + k);
    }
  }
  EXPECT_EQ(slot_get(HIDDEN_PART, obj::box_w), 96u);
  EXPECT_EQ(slot_get(HIDDEN_PART, obj::box_h), 128u);
  EXPECT_EQ(slot_get(HIDDEN_PART, obj::x), 0u);
  // The loop keeps the last call to the trail update, so the values checked are from its final
  // call.
  const StubCall* update = nullptr;
  for (const StubCall& c : calls())
    if (c.address == at::actor_trail_update_b) update = &c;
  ASSERT_NE(update, nullptr);
  // The pixel words of the flyer's position: 0x01601234 has high word 0x0160 = 352, and 0x00505678
  // has 0x0050 = 80.
  EXPECT_EQ(update->cpu.d[2] & 0xFFFF, 352u);
  EXPECT_EQ(update->cpu.d[3] & 0xFFFF, 80u);
  EXPECT_EQ(update->cpu.d[0] & 0xFFFF, 0u);
  EXPECT_EQ(update->cpu.d[4], 12u);
  EXPECT_EQ(update->cpu.a[0], rom::TRAIL_FLYER_TRAIL_LIST);
}

// A type-232 object elsewhere moves into slot 22 and frees its own slot; the
// trail then reads the freed slot's zeros.
TEST_F(TrailFlyerTest, SetUpInAnotherSlotMovesIntoSlotTwentyTwo) {
  // Slot 30 stands for any slot other than 22. The trail update then sees zeros in D1 and D2
  // because it reads the slot just freed.
  constexpr int OTHER = 30;
  SlotBuilder o(OTHER);
  o.type(232).pos(200, 60).frame(3);
  clear_calls();
  call_on(at::actor_trail_flyer, OTHER);
  EXPECT_EQ(slot_get(OTHER, obj::type), 0u);
  EXPECT_EQ(slot_get(FLYER, obj::type), 232u);
  EXPECT_EQ(slot_get(FLYER, obj::x), fx(200));
  EXPECT_EQ(slot_get(FLYER, obj::y), fx(60));
  EXPECT_EQ(state_word(), 0x00010000u);
  for (const StubCall& c : calls())
    if (c.address == at::actor_trail_update_b) {
      EXPECT_EQ(c.cpu.d[1] & 0xFFFF, 0u);
      EXPECT_EQ(c.cpu.d[2] & 0xFFFF, 0u);
    }
}

// The whole entry run, substate by substate, as the object manager runs it.
TEST_F(TrailFlyerTest, EntryRunFliesInHoldsSwoopsAndGivesHitPointsOnce) {
  // Difficulty 0 and difficulty 2 run the same path; they differ only in the hit points given, 192
  // against 384.
  for (uint16_t difficulty : {0, 2}) {
    SCOPED_TRACE(difficulty);
    ram_w16(ram::difficulty, difficulty);
    services().sounds.clear();
    run_step_x.clear();
    ram_w32(ram::camera_y, 0x00301234);
    ram_w32(ram::plane_b_x, 0x11112222);
    ram_w32(ram::plane_b_x_step, 0x00003333);
    ram_w32(ram::plane_b_y, 0x00405555);
    // A non-zero camera x lets the first frames show that substate 0 zeroes it.
    ram_w32(ram::camera_x, 0x01000000);
    // Set so that the pause at substate 6 gives the hit points once and clears this flag.
    flyer(1, 0).pos(352, 80).field(trail_flyer::set_hp_once, 1);
    SlotBuilder{HIDDEN_PART}.type(87).flags(0x13);
    // A non-zero answer so the hold visibly adds D1 to y.
    run_step_d1 = 0x100;
    // Each phase names the state word it must reach and how many frames that takes. The list ends
    // at 0x00020000, where after 101 frames of pause the flyer starts its first attack.
    struct Phase {
      uint32_t after;
      int frames;  // -1: not checked here (eased approaches)
    } phases[] = {{0x00010001, 1}, {0x00010002, -1}, {0x00010003, 49}, {0x00010004, -1},
                  {0x00010005, 81}, {0x00010006, -1}, {0x00020000, 101}};
    std::vector<uint16_t> delays;
    for (const Phase& p : phases) {
      SCOPED_TRACE(testing::Message() << std::hex << p.after);
      const uint32_t before = state_word();
      int n = 0;
      // The 600-frame cap stops a phase that never ends; the state check after the loop then fails
      // instead of hanging.
      while (state_word() == before && n < 600) {
        frame();
        ++n;
        // One sample per hover frame, taken before the check, so it holds the delay that frame
        // set.
        if (before == 0x00010002) delays.push_back(static_cast<uint16_t>(slot_get(FLYER, obj::anim_delay)));
        // The handler zeroes the camera x and plane B's height here. The test puts non-zero values
        // back each frame so the later check after substate 4 can show that only their integer
        // words were cleared.
        if (before == 0x00010000) {  // the camera and plane B's height start from 0
          EXPECT_EQ(ram32(ram::camera_x), 0u);
          EXPECT_EQ(ram32(ram::plane_b_y), 0u);
          ram_w32(ram::camera_y, 0x00301234);  // as if the run step had moved them
          ram_w32(ram::plane_b_y, 0x00405555);
        }
        // Overwriting plane B's x during substate 3 proves the value checked after substate 4
        // comes from the copy saved at its start (0x11112222), not from what is left in RAM.
        if (before == 0x00010003) ram_w32(ram::plane_b_x, 0x77778888);
      }
      EXPECT_EQ(state_word(), p.after);
      if (p.frames >= 0) {
        EXPECT_EQ(n, p.frames);
      }
      if (p.after == 0x00010002) {
        EXPECT_EQ(slot_get(FLYER, obj::x), fx(112));
        EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::TRAIL_FLYER_HOVER_ANIM);
      }
      if (p.after == 0x00010003) {
        EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x026C}));
        EXPECT_EQ(slot_get(FLYER, trail_flyer::saved_plane_b_x), 0x11112222u);
      }
      if (p.after == 0x00010004) {
        EXPECT_EQ(slot_get(FLYER, obj::x), fx(258));
      }
      if (p.after == 0x00010005) {
        // Given back: plane B's scroll; the integer words of the heights cleared.
        EXPECT_EQ(ram32(ram::plane_b_x), 0x11112222u);
        EXPECT_EQ(ram32(ram::plane_b_x_step), 0x00003333u);
        // 0x00301234 becomes 0x00001234: the high (integer) word is cleared, the fraction kept.
        EXPECT_EQ(ram32(ram::camera_y), 0x00001234u);
        EXPECT_EQ(ram32(ram::plane_b_y), 0x00005555u);
        EXPECT_EQ(slot_get(HIDDEN_PART, obj::flags), 0x03u);
        EXPECT_EQ(slot_get(FLYER, obj::flags) & 0x50, 0u);
      }
      if (p.after == 0x00010006) {
        EXPECT_EQ(slot_get(FLYER, obj::x), fx(384));
        EXPECT_EQ(slot_get(FLYER, obj::y), fx(136));
        EXPECT_EQ(slot_get(FLYER, obj::flags) & 0x50, 0u);
      }
    }
    // The hover's animation delay: the timer's sixteenths, read before the count.
    std::vector<uint16_t> want = {3};
    // 1 + 3 × 16 = 49 values, one for each of the hover's 49 frames.
    for (int v : {2, 1, 0}) want.insert(want.end(), 16, static_cast<uint16_t>(v));
    EXPECT_EQ(delays, want);
    // The last run-step call gets x 258, the position the swoop snaps to at the end of substate 3.
    EXPECT_EQ(run_step_x.back(), 258u);
    EXPECT_EQ(get(obj::hp), difficulty ? 384 : 192);
    EXPECT_EQ(slot_get(FLYER, trail_flyer::set_hp_once), 0u);
    // The 0x50 flag bits, cleared in substates 4 and 5, are set again by the end of the entry run.
    EXPECT_EQ(slot_get(FLYER, obj::flags) & 0x50, 0x50u);
    // A later pause leaves the hit points as they stand.
    SlotBuilder again(FLYER, SlotBuilder::keep);
    again.state(1).substate(6).timer(0).hp(17);
    frame();
    EXPECT_EQ(get(obj::hp), 17);
  }
}

// Each case is one call in its substate. Substate 1 snaps at fx(113) or less but not one unit
// above it, so the whole long is compared. Substate 3 needs more than fx(256). Substate 5 snaps at
// fx(385) but not at fx(384)+0xFFFF, so only the pixel word counts there.
TEST_F(TrailFlyerTest, EntryRunSnapsOnItsBoundaryFrames) {
  struct Case {
    uint16_t substate;
    uint32_t x;
    bool snaps;
  } cases[] = {
      {1, fx(113), true},        {1, fx(113) + 1, false}, {1, fx(40), true},
      {3, fx(256) + 1, true},    {3, fx(256), false},
      {5, fx(385), true},        {5, fx(384) + 0xFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.substate << " " << std::hex << c.x);
    flyer(1, c.substate).x_fx(c.x).y(152);
    call_on(at::actor_trail_flyer, FLYER);
    EXPECT_EQ(slot_get(FLYER, obj::substate), c.snaps ? c.substate + 1u : c.substate);
  }
}

// The player is 200 pixels to the left at the same height. Each attack runs substates 1 to 5 and
// releases one pair; the third attack leaves after substate 4 for state 3, the retreat.
TEST_F(TrailFlyerTest, AttacksHomeBrakeReleasePairsThreeTimesThenRetreat) {
  player_at(100, 100);
  flyer(2, 0).pos(300, 100).hp(192);
  std::vector<std::pair<uint32_t, int>> seen;  // state word and frames, per phase
  std::vector<int> pairs_made;
  // The 40-phase cap stops a loop that never leaves state 2.
  while (slot_get(FLYER, obj::state) == 2 && seen.size() < 40) {
    const uint32_t before = state_word();
    int made = 0;
    int n = 0;
    while (state_word() == before && n < 400) {
      // Counts the pool before and after each frame, so made adds up the type-227 objects that
      // appeared during one phase.
      const size_t used = [] {
        size_t k = 0;
        for (int s = PAIR_POOL_FIRST; s <= PAIR_POOL_LAST; ++s) k += slot_get(s, obj::type) == 227;
        return k;
      }();
      frame();
      ++n;
      size_t now = 0;
      for (int s = PAIR_POOL_FIRST; s <= PAIR_POOL_LAST; ++s) now += slot_get(s, obj::type) == 227;
      made += static_cast<int>(now - used);
    }
    seen.push_back({before, n});
    // Only substate 3 is recorded; it releases exactly two objects each time.
    if (before == 0x00020003) pairs_made.push_back(made);
  }
  const std::vector<std::pair<uint32_t, int>> want = {
      {0x00020000, 1},  {0x00020001, 81}, {0x00020002, 8}, {0x00020003, 6}, {0x00020004, 41}, {0x00020005, 8},
      {0x00020001, 81}, {0x00020002, 8},  {0x00020003, 6}, {0x00020004, 41}, {0x00020005, 8},
      {0x00020001, 81}, {0x00020002, 8},  {0x00020003, 6}, {0x00020004, 41}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(pairs_made, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(state_word(), 0x00030000u);
  // The pairs: at the flyer, hidden, phases 0 and 32.
  EXPECT_EQ(slot_get(PAIR_POOL_FIRST, obj::timer), 0u);
  EXPECT_EQ(slot_get(PAIR_POOL_FIRST + 1, obj::timer), 32u);
  EXPECT_EQ(slot_get(PAIR_POOL_FIRST, obj::hidden), 1u);
}

TEST_F(TrailFlyerTest, APairNeedsTwoFreeSlots) {
  // Slot 40 is the only free slot in the pool.
  for (int s = PAIR_POOL_FIRST; s <= PAIR_POOL_LAST; ++s) SlotBuilder{s}.type(s == 40 ? 0 : 99);
  flyer(2, 3).pos(300, 100).timer(0);
  call_on(at::actor_trail_flyer, FLYER);
  // With only one free slot no object is placed, yet the attack still goes on to substate 4 with
  // timer 40.
  EXPECT_EQ(slot_get(40, obj::type), 0u);
  EXPECT_EQ(state_word(), 0x00020004u);
  EXPECT_EQ(get(obj::timer), 40);
}

TEST_F(TrailFlyerTest, RetreatStepsFromTheFirstFrameAndWaitsAtTheEdge) {
  // Direction 0 for every call fixes the retreat's heading, so its step is 255 × 48 = 12240.
  services().direction = [](int32_t, int32_t) -> uint8_t { return 0; };
  flyer(3, 0).pos(380, 100).vel(0, 0);
  call_on(at::actor_trail_flyer, FLYER);
  // x_vel equals the step after one call from 0, so the step is added on the set-up frame itself.
  EXPECT_EQ(get(obj::x_vel), 255 * 48);  // the step, added once already
  EXPECT_EQ(get(flyer::accel_x), 255 * 48);
  EXPECT_EQ(slot_get(FLYER, obj::flags) & 0x50, 0u);
  EXPECT_EQ(state_word(), 0x00030001u);
  for (int x : {383, 384}) {
    SCOPED_TRACE(x);
    // Each pass resets substate 1, x and velocity. At 383 it keeps running; at 384 it reaches the
    // edge and goes to substate 2.
    SlotBuilder f(FLYER, SlotBuilder::keep);
    f.substate(1).x(x).vel(0x10000, 0);
    call_on(at::actor_trail_flyer, FLYER);
    EXPECT_EQ(state_word(), x >= 384 ? 0x00030002u : 0x00030001u);
  }
  // Reaching the edge stops the flyer.
  EXPECT_EQ(get(obj::x_vel), 0);
  // The wait takes 151 frames and ends in a new entry run, state 1 substate 0, with the 0x50 flag
  // bits set again.
  EXPECT_EQ(frames_until_change(), 151);
  EXPECT_EQ(state_word(), 0x00010000u);
  EXPECT_EQ(slot_get(FLYER, obj::flags) & 0x50, 0x50u);
}

// One case per live state. Only when plane B's height has a non-zero integer word does the branch
// put back the saved scroll: 0x00104444 and 0x00014444 do, 0x00004444 leaves plane B's x at 0x99.
TEST_F(TrailFlyerTest, DestroyedBranchScoresGivesBackTheScreenAndHeadsForTheMiddle) {
  struct Case {
    uint16_t state;
    uint32_t plane_b_y;
    bool stopped;
    uint32_t anim;
  } cases[] = {
      {1, 0x00100000, false, rom::TRAIL_FLYER_ENTRY_ANIM},
      {2, 0x00000000, false, rom::TRAIL_FLYER_ANIM},
      {3, 0x00010000, true, rom::TRAIL_FLYER_ANIM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    stopped = c.stopped;
    ram_w16(ram::frame_counter, 1);
    ram_w32(ram::camera_x, 0x01234567);
    ram_w32(ram::camera_y, 0x00564321);
    ram_w32(ram::plane_b_x, 0x99);
    // 0x4444 in the fraction word shows the branch clears only the integer word: 0x00104444
    // becomes 0x00004444.
    ram_w32(ram::plane_b_y, c.plane_b_y | 0x4444);
    flyer(c.state, 3).pos(320, 128).hp(-5).vel(0x10000, 0x10000)
        .field(trail_flyer::saved_plane_b_x, 0xAAAA0000).field(trail_flyer::saved_plane_b_x_step, 0xBBBB);
    SlotBuilder{HIDDEN_PART}.type(87);
    services().awards.clear();
    clear_calls();
    call_on(at::actor_trail_flyer, FLYER);
    EXPECT_EQ(state_word(), c.stopped ? 0x00040001u : 0x00040000u);
    EXPECT_EQ(slot_get(FLYER, obj::anim_script), c.anim);
    EXPECT_EQ(get(obj::hp), 0x7FFF);
    EXPECT_EQ(slot_get(FLYER, obj::facing), 1u);
    EXPECT_EQ(slot_get(FLYER, obj::flags) & 0x50, 0u);
    EXPECT_EQ(services().awards.size(), 1u);
    EXPECT_EQ(slot_get(HIDDEN_PART, obj::type), 0u);
    // 0x01234567 becomes 0x00004567 and 0x00564321 becomes 0x00004321: both integer words cleared.
    EXPECT_EQ(ram32(ram::camera_x), 0x00004567u);
    EXPECT_EQ(ram32(ram::camera_y), 0x00004321u);
    if (c.plane_b_y) {
      EXPECT_EQ(ram32(ram::plane_b_x), 0xAAAA0000u);
      EXPECT_EQ(ram32(ram::plane_b_x_step), 0xBBBBu);
      EXPECT_EQ(ram32(ram::plane_b_y), 0x4444u);
    } else {
      EXPECT_EQ(ram32(ram::plane_b_x), 0x99u);
    }
    // Toward (160, 128) from (320, 128): straight left at 192 x 8, unless
    // the stop test says it is there. The death run's first frame ran on.
    if (c.stopped) {
      EXPECT_EQ(get(obj::x_vel), -0x20000);  // and the drift already started
    } else {
      // 255 × 192 × 8 = 391680, taken leftward because the target (160, 128) is straight left of
      // (320, 128).
      EXPECT_EQ(get(obj::x_vel), -255 * 192 * 8);
      EXPECT_EQ(get(obj::y_vel), 0);
    }
    // The same call ran the stop test twice in each case.
    int stop_tests = 0;
    for (uint32_t a : call_addresses()) stop_tests += a == at::trail_flyer_stop_test;
    EXPECT_EQ(stop_tests, 2);
  }
}

TEST_F(TrailFlyerTest, DeathRunDriftsBurstsThenLeavesAndEndsTheHomingFlyers) {
  // The four trail segments, which must still be there after a frame that is not stopped and be
  // freed by the stopping frame.
  for (int k = 0; k < 4; ++k) SlotBuilder{SEGMENT + k}.type(87);
  flyer(4, 0).pos(160, 128);
  stopped = false;
  ram_w16(ram::frame_counter, 4);
  clear_calls();
  call_on(at::actor_trail_flyer, FLYER);
  // On even frame 4 the first call is the death step.
  EXPECT_EQ(call_addresses().front(), at::trail_flyer_death_step);
  EXPECT_EQ(state_word(), 0x00040000u);
  EXPECT_EQ(slot_get(SEGMENT, obj::type), 87u);
  stopped = true;
  ram_w16(ram::frame_counter, 5);
  clear_calls();
  call_on(at::actor_trail_flyer, FLYER);
  // On odd frame 5 the death step is skipped. The stop answer frees slots 23-26, sets the drift
  // velocity (-0x20000, 0x10000) and moves on to substate 1.
  EXPECT_EQ(call_addresses().front(), at::actor_trail_place_b);  // no death step on this frame
  for (int k = 0; k < 4; ++k) EXPECT_EQ(slot_get(SEGMENT + k, obj::type), 0u);
  EXPECT_EQ(get(obj::x_vel), -0x20000);
  EXPECT_EQ(get(obj::y_vel), 0x10000);
  EXPECT_EQ(state_word(), 0x00040001u);
  // Debris on even frames; the sound whenever random & 7 is 0.
  std::vector<std::pair<size_t, size_t>> per_frame;
  int n = 0;
  while (state_word() == 0x00040001u && n < 100) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(n));
    // 8 has its low three bits clear and 3 does not, so a sound is expected on every frame where n
    // % 3 is 0: frames 0, 3, …
    ram_w16(ram::random_value, static_cast<uint16_t>(n % 3 == 0 ? 8 : 3));
    services().sounds.clear();
    clear_calls();
    call_on(at::actor_trail_flyer, FLYER);
    per_frame.push_back({effects().size(), services().sounds.size()});
    ++n;
  }
  // The drift lasts 61 calls here, counting the one that leaves it.
  EXPECT_EQ(n, 61);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(per_frame[i].first, i % 2 == 0 ? 1u : 0u) << i;
    EXPECT_EQ(per_frame[i].second, i % 3 == 0 ? 1u : 0u) << i;
  }
  // The limits and accelerations written by the end of the drift, which then apply to the leaving
  // flight.
  EXPECT_EQ(slot_get(FLYER, flyer::speed_limit_x), 0x30000u);
  EXPECT_EQ(slot_get(FLYER, flyer::accel_x), 0x1000u);
  EXPECT_EQ(slot_get(FLYER, flyer::speed_limit_y), 0x10000u);
  EXPECT_EQ(slot_get(FLYER, flyer::accel_y), 0x2000u);
  // Leaving: short of 352 nothing ends.
  SlotBuilder f(FLYER, SlotBuilder::keep);
  // At 351 the flyer has not reached 352, so the scan is not run and the slot stays type 232.
  f.x(351);
  call_on(at::actor_trail_flyer, FLYER);
  EXPECT_EQ(slot_get(FLYER, obj::type), 232u);
  // At 352: every type-231 object of slots 2-23 is ended, the side slots
  // included, then the flyer frees its slot.
  for (int s : {2, 10, 16, 23}) SlotBuilder{s}.type(231);
  // Slot 24 is type 231 but is never passed to the ending routine: the scan stops at slot 23. Slot
  // 23, a side slot, is included.
  SlotBuilder{24}.type(231);  // past the scan
  f.x(352);
  call_on(at::actor_trail_flyer, FLYER);
  EXPECT_EQ(ended_flyers, (std::vector<uint32_t>{slot::address(2), slot::address(10), slot::address(16),
                                                 slot::address(23)}));
  EXPECT_EQ(slot_get(FLYER, obj::type), 0u);
}

// The scan goes on from the slot and count the image's routine hands back.
TEST_F(TrailFlyerTest, ScanResumesFromTheRegistersTheEndingReturns) {
  // The hook moves A3 two slots on when slot 3 is ended. The scan then goes on from the A3 it gets
  // back, skipping slot 5 and ending slot 9 next.
  for (int s : {3, 5, 9}) SlotBuilder{s}.type(231);
  end_homing_flyer = [this] {
    if ((cpu().a[3] & 0xFFFFFF) == slot::address(3)) cpu().a[3] += 256;  // on at slot 6: slot 5 is passed over
  };
  flyer(4, 2).pos(400, 128);
  call_on(at::actor_trail_flyer, FLYER);
  EXPECT_EQ(ended_flyers, (std::vector<uint32_t>{slot::address(3), slot::address(9)}));
  EXPECT_EQ(slot_get(FLYER, obj::type), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

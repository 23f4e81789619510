// The hovering body's limbs: the bend steps and their asymmetric limits,
// the limb states (lean, bend, sweep, shed, idle), the set-up and the
// chain placement's lists and lags.
#include <algorithm>
#include <vector>

#include "hover_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace hover_world;

constexpr int BODY = 2;

struct Chain {
  uint32_t list;
  uint16_t angle, bend, x, y, bend_lag, place_lag;
  bool operator==(const Chain&) const = default;
};

class HoverLimbsTest : public HoverWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    hover_world({at::actor_trail_update_a, at::actor_trail_place_a});
    stand_in_services(SVC_SLOT_CLEARS | SVC_SOUND);
    // The chain routines keep their contract: registers in, nothing out.
    auto record = [this](std::vector<Chain>& into) {
      return [this, &into] {
        const CpuBlock& c = cpu();
        into.push_back({c.a[0] & 0xFFFFFF, static_cast<uint16_t>(c.d[0]), static_cast<uint16_t>(c.d[1]),
                        static_cast<uint16_t>(c.d[2]), static_cast<uint16_t>(c.d[3]), static_cast<uint16_t>(c.d[4]),
                        static_cast<uint16_t>(c.d[5])});
      };
    };
    stub(at::actor_trail_update_a, record(inits));
    stub(at::actor_trail_place_a, record(places));
    install();
  }
  void run(uint32_t entry) {
    call_on(entry, BODY);
  }
  SlotBuilder body(int16_t bend_a, int16_t bend_b) {
    SlotBuilder b(BODY);
    b.type(BODY_TYPE).state(3).pos(120, 80);
    b.field(hover::limb_a_bend, static_cast<uint16_t>(bend_a)).field(hover::limb_b_bend, static_cast<uint16_t>(bend_b));
    return b;
  }
  int16_t bend_a() { return static_cast<int16_t>(slot_get(BODY, hover::limb_a_bend)); }
  int16_t bend_b() { return static_cast<int16_t>(slot_get(BODY, hover::limb_b_bend)); }
  std::vector<Chain> inits, places;
};

TEST_F(HoverLimbsTest, BendStepsKeepTheAsymmetricLimitsAndSetTheBaseAngles) {
  struct Case {
    const char* name;
    uint32_t routine;
    int16_t a, b, a_after, b_after;
  } cases[] = {
      {"A down, B up", at::actor_limbs_bend_a_dec_b_inc, 0, 0, -1, 1},
      {"A down, B up at the limits", at::actor_limbs_bend_a_dec_b_inc, -12, 12, -12, 12},
      {"A down, B up onto the limits", at::actor_limbs_bend_a_dec_b_inc, -11, 11, -12, 12},
      {"A up, B down", at::actor_limbs_bend_a_inc_b_dec, 0, 0, 1, -1},
      {"A up, B down at the limits", at::actor_limbs_bend_a_inc_b_dec, 8, -8, 8, -8},
      {"A up, B down from the far limits", at::actor_limbs_bend_a_inc_b_dec, -12, 12, -11, 11},
      {"both down", at::actor_limbs_bend_both_dec, 0, 0, -1, -1},
      {"both down at the limits", at::actor_limbs_bend_both_dec, -12, -8, -12, -8},
      {"both up", at::actor_limbs_bend_both_inc, 0, 0, 1, 1},
      {"both up at the limits", at::actor_limbs_bend_both_inc, 8, 12, 8, 12},
      {"relax toward 0", at::actor_limbs_relax, -3, 3, -2, 2},
      {"relax keeps 0", at::actor_limbs_relax, 0, 0, 0, 0},
      {"relax from one step", at::actor_limbs_relax, 1, -1, 0, 0},
      {"relax from the limits", at::actor_limbs_relax, -12, 12, -11, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body(c.a, c.b);
    run(c.routine);
    EXPECT_EQ(bend_a(), c.a_after);
    EXPECT_EQ(bend_b(), c.b_after);
    EXPECT_EQ(slot_get(BODY, hover::limb_a_angle), static_cast<uint16_t>(c.a_after + 208));
    EXPECT_EQ(slot_get(BODY, hover::limb_b_angle), static_cast<uint16_t>(c.b_after + 48));
  }
}

TEST_F(HoverLimbsTest, LeanFollowsTheSignOfTheVerticalVelocity) {
  struct Case {
    uint32_t y_vel;
    int16_t a_after, b_after;
  } cases[] = {
      {0, 1, 1},            // still: relax
      {0xFFFFFFFF, 3, 1},   // moving up: A up, B down
      {0x80000000, 3, 1},
      {0x00000001, 1, 3},   // moving down: A down, B up
      {0x00010000, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y_vel);
    body(2, 2).field(obj::y_vel, c.y_vel);
    run(at::actor_limbs_lean);
    EXPECT_EQ(bend_a(), c.a_after);
    EXPECT_EQ(bend_b(), c.b_after);
  }
}

TEST_F(HoverLimbsTest, LimbStatesStepAndPlaceTheChains) {
  struct Case {
    const char* name;
    uint16_t state, phase;
    int16_t count;
    uint32_t y_vel;
    // after
    uint16_t state_after, phase_after;
    int16_t count_after, a_after, b_after;
    size_t placements;
    std::vector<uint16_t> sounds;
  } cases[] = {
      {"lean, still", 1, 0, 5, 0, 1, 0, 5, 1, 1, 2, {}},
      {"bend", 2, 0, 5, 0x10000, 2, 0, 5, 1, 3, 2, {}},
      {"sweep start masks the phase", 3, 2, 9, 0, 4, 0, 63, 3, 3, 2, {0x0223}},
      {"sweep start, odd phase", 3, 7, 9, 0, 4, 1, 63, 1, 1, 2, {0x0223}},
      {"sweep", 4, 1, 1, 0, 4, 1, 0, 1, 1, 2, {}},
      {"sweep's last frame", 4, 0, 0, 0, 3, 1, -1, 3, 3, 2, {}},
      {"idle", 6, 0, 5, 0x10000, 6, 0, 5, 2, 2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    places.clear();
    services().sounds.clear();
    body(2, 2)
        .field(hover::limb_state, c.state)
        .field(hover::sweep_phase, c.phase)
        .field(hover::sweep_count, static_cast<uint16_t>(c.count))
        .field(obj::y_vel, c.y_vel);
    run(at::actor_limbs_update);
    EXPECT_EQ(slot_get(BODY, hover::limb_state), c.state_after);
    EXPECT_EQ(slot_get(BODY, hover::sweep_phase), c.phase_after);
    EXPECT_EQ(static_cast<int16_t>(slot_get(BODY, hover::sweep_count)), c.count_after);
    EXPECT_EQ(bend_a(), c.a_after);
    EXPECT_EQ(bend_b(), c.b_after);
    EXPECT_EQ(places.size(), c.placements);
    EXPECT_EQ(services().sounds, c.sounds);
  }
}

TEST_F(HoverLimbsTest, SetUpBuildsTwelveSegmentsAndThePlacementAlternatesLists) {
  struct Case {
    uint16_t frame;
    uint32_t list_a, list_b;
  } cases[] = {{0, rom::LIMB_A_SETUP_LIST, rom::LIMB_B_SETUP_LIST}, {7, LIMB_A_ODD_LIST, LIMB_B_ODD_LIST}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    inits.clear();
    places.clear();
    for (int k = 0; k < 2 * LIMB_SEGMENTS; ++k) SlotBuilder(LIMB_A + k).type(77).state(4).pos(9, 9).timer(3);
    SlotBuilder(LIMB_B + LIMB_SEGMENTS).type(77);
    body(5, -5).field(hover::limb_state, 0);
    ram_w16(ram::frame_counter, c.frame);
    run(at::actor_limbs_update);
    for (int k = 0; k < 2 * LIMB_SEGMENTS; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(slot_get(LIMB_A + k, obj::type), LIMB_TYPE);
      EXPECT_EQ(slot_get(LIMB_A + k, obj::events), 0x00u);
      EXPECT_EQ(slot_get(LIMB_A + k, obj::flags), 0x10u);
      EXPECT_EQ(slot_get(LIMB_A + k, obj::box_w), 3u);
      EXPECT_EQ(slot_get(LIMB_A + k, obj::box_h), 6u);
      EXPECT_EQ(slot_get(LIMB_A + k, obj::state), 0u);
      EXPECT_EQ(slot_get(LIMB_A + k, obj::timer), 0u);
    }
    EXPECT_EQ(slot_get(LIMB_B + LIMB_SEGMENTS, obj::type), 77u) << "twelve only";
    EXPECT_EQ(inits, (std::vector<Chain>{{rom::LIMB_A_SETUP_LIST, 208, 0, 120, 80, 4, 0},
                                         {rom::LIMB_B_SETUP_LIST, 48, 0, 120, 80, 4, 0}}));
    // Limb state 1 runs in the same frame: still, so the bends stay 0.
    EXPECT_EQ(slot_get(BODY, hover::limb_state), 1u);
    EXPECT_EQ(places, (std::vector<Chain>{{c.list_a, 208, 0, 120, 64, 4, 2}, {c.list_b, 48, 0, 120, 64, 4, 2}}));
  }
}

TEST_F(HoverLimbsTest, ShedTurnsTwelveSlotsIntoDebrisWhateverTheyHold) {
  for (int k = 0; k < 2 * LIMB_SEGMENTS; ++k)
    SlotBuilder(LIMB_A + k).type(k == 3 ? 0 : LIMB_TYPE).pos(10 * k, 20).vel(0x12345, 0x6789).flags(0x10).box(3, 6);
  SlotBuilder(LIMB_B + LIMB_SEGMENTS).type(LIMB_TYPE).vel(5, 5);
  body(0, 0).field(hover::limb_state, 5);
  run(at::actor_limbs_update);
  EXPECT_EQ(slot_get(BODY, hover::limb_state), 6u);
  for (int k = 0; k < 2 * LIMB_SEGMENTS; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(slot_get(LIMB_A + k, obj::type), DEBRIS_TYPE);
    EXPECT_EQ(slot_get(LIMB_A + k, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(LIMB_A + k, obj::y_vel), 0xFFF80000u);
    EXPECT_EQ(slot_x(LIMB_A + k), 10 * k);
    EXPECT_EQ(slot_get(LIMB_A + k, obj::flags), 0x10u);
    EXPECT_EQ(slot_get(LIMB_A + k, obj::box_h), 6u);
  }
  EXPECT_EQ(slot_get(LIMB_B + LIMB_SEGMENTS, obj::type), LIMB_TYPE);
  EXPECT_EQ(slot_get(LIMB_B + LIMB_SEGMENTS, obj::y_vel), 5u);
  EXPECT_TRUE(places.empty());
  EXPECT_TRUE(services().cleared_slots.empty()) << "no slot is cleared";
}

TEST_F(HoverLimbsTest, SweepLastsSixtyFiveFramesAndReversesEachTime) {
  body(0, 0).field(hover::limb_state, 3).field(hover::sweep_phase, 0);
  std::vector<int> sweep_starts;
  std::vector<int16_t> a_at_end;
  for (int f = 0; f < 200; ++f) {
    const size_t sounds = services().sounds.size();
    run(at::actor_limbs_update);
    if (services().sounds.size() != sounds) sweep_starts.push_back(f);
    if (slot_get(BODY, hover::limb_state) == 3) a_at_end.push_back(bend_a());
  }
  EXPECT_EQ(sweep_starts, (std::vector<int>{0, 65, 130, 195}));
  // The first sweep bends both up (A to its limit 8), the next both down
  // (A to -12), then up again.
  EXPECT_EQ(a_at_end, (std::vector<int16_t>{8, -12, 8}));
}

// The limbs with the real follower routines behind them.
class HoverLimbChainTest : public HoverWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    hover_world();
    stand_in_services(SVC_SLOT_CLEARS | SVC_SOUND);
    install();
  }
};

// The chain set-up keeps A0 as a word between its four passes (movem.w), and
// a word restored into an address register is sign-extended: only the first
// pass (bend entry 12, position entry 0) reads the set-up lists $0206D6 and
// $02071E; the other three (bend entries 13-15, position entries 1-3) read
// the lists at $0006D6 and $00071E in the image and write into the rings
// those name. The first placements read the bend four placements back, so
// up to frame 4k segment k shows the set-up bend on frames 1, 5, 9 ... and,
// on the others, a bend that one of its limb's rings held before; from frame
// 4k + 1 on it shows the limb's bend of 4k frames before.
TEST_F(HoverLimbChainTest, OnlyTheFirstSetUpPassPrimesTheLimbRings) {
  constexpr uint32_t RING_BYTES = 98;
  constexpr uint32_t LIMB_RINGS[2] = {LIMB_A_RINGS, LIMB_B_RINGS};
  auto stale_bend = [](int limb, uint32_t ring, uint32_t e) {
    return static_cast<int16_t>(0x100 * (limb + 1) + 16 * ring + e);
  };
  // What the limbs' rings hold from before: a bend of their own in every entry.
  for (int limb = 0; limb < 2; ++limb) {
    for (uint32_t r = 0; r < LIMB_SEGMENTS; ++r) {
      const uint32_t ring = LIMB_RINGS[limb] + r * RING_BYTES;
      for (uint32_t e = 0; e < 16; ++e) {
        ram_w16(ring + 6 * e, static_cast<uint16_t>(stale_bend(limb, r, e)));
        ram_w16(ring + 6 * e + 2, 3000);
        ram_w16(ring + 6 * e + 4, 4000);
      }
      ram_w16(ring + 96, 9);
    }
  }
  // The lists the later passes find at the restored addresses: one ring
  // each, which the test puts in work RAM.
  const uint32_t restored_lists[2] = {rom::LIMB_A_SETUP_LIST & 0xFFFF, rom::LIMB_B_SETUP_LIST & 0xFFFF};
  const uint32_t other_rings[2] = {ram::work_buffer + 0x1000, ram::work_buffer + 0x1080};
  for (int limb = 0; limb < 2; ++limb) {
    follower_list(restored_lists[limb], slot::address(50), other_rings[limb], 1);
    for (uint32_t a = other_rings[limb]; a < other_rings[limb] + RING_BYTES; a += 2) ram_w16(a, 0x7777);
  }

  // Rising all the time: limb A's bend grows by one a frame up to 8, limb B's
  // falls to -8; the set-up records both at 0.
  SlotBuilder(BODY).type(BODY_TYPE).state(3).pos(120, 80).field(hover::limb_state, 0).field(obj::y_vel, 0xFFFF0000);
  auto bend_at = [](int limb, int frame) { return static_cast<int16_t>((limb == 0 ? 1 : -1) * std::min(frame, 8)); };
  const RamSnapshot before = ram_snapshot();
  constexpr int FRAMES = 4 * LIMB_SEGMENTS + 2;
  std::vector<std::vector<int16_t>> shown(1);  // shown[f]: the bend word of every segment after frame f
  for (int f = 1; f <= FRAMES; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint32_t>(f));
    call_on(at::actor_limbs_update, BODY);
    std::vector<int16_t> row;
    for (int k = 0; k < 2 * LIMB_SEGMENTS; ++k) row.push_back(static_cast<int16_t>(slot_get(LIMB_A + k, segment::turn)));
    shown.push_back(row);
    if (f == 1) {
      for (int limb = 0; limb < 2; ++limb) {
        SCOPED_TRACE(limb);
        for (uint32_t r = 0; r < LIMB_SEGMENTS; ++r) {
          const uint32_t ring = LIMB_RINGS[limb] + r * RING_BYTES;
          EXPECT_EQ(ram16(ring + 6 * 12), 0u) << r;
          for (uint32_t e = 13; e < 16; ++e)
            EXPECT_EQ(static_cast<int16_t>(ram16(ring + 6 * e)), stale_bend(limb, r, e)) << r << " not primed";
          EXPECT_EQ(ram16(ring + 96), 1u) << "set to 0, then one placement";
        }
        // The flat wave keeps every segment of the set-up on the anchor (120, 80).
        const uint32_t other = other_rings[limb];
        for (uint32_t e = 13; e < 16; ++e) EXPECT_EQ(ram16(other + 6 * e), 0u) << e;
        for (uint32_t e = 1; e < 4; ++e) {
          EXPECT_EQ(ram16(other + 6 * e + 2), 120u) << e;
          EXPECT_EQ(ram16(other + 6 * e + 4), 80u) << e;
        }
        EXPECT_EQ(ram16(other + 6 * 12), 0x7777u);
        EXPECT_EQ(ram16(other + 2), 0x7777u) << "position entry 0";
        EXPECT_EQ(ram16(other + 96), 0u);
      }
      EXPECT_EQ(ram_changes_outside(before, {{slot::address(BODY), slot::address(BODY) + 127},
                                             {slot::address(LIMB_A), slot::address(LIMB_B + LIMB_SEGMENTS) - 1},
                                             {LIMB_A_RINGS, LIMB_A_RINGS + LIMB_SEGMENTS * RING_BYTES - 1},
                                             {LIMB_B_RINGS, LIMB_B_RINGS + LIMB_SEGMENTS * RING_BYTES - 1},
                                             {other_rings[0], other_rings[1] + RING_BYTES - 1},
                                             {ram::scratch_words, ram::scratch_words + 3},
                                             {ram::frame_counter, ram::frame_counter + 1},
                                             STACK_BYTES}),
                std::vector<uint32_t>{});
    }
  }
  for (int f = 1; f <= FRAMES; ++f) {
    for (int limb = 0; limb < 2; ++limb) {
      for (int k = 1; k <= LIMB_SEGMENTS; ++k) {
        int16_t want;
        const int r = (f - 1) % 4;
        if (f > 4 * k) {
          want = bend_at(limb, f - 4 * k);
        } else if (r == 0) {
          want = 0;
        } else {
          want = stale_bend(limb, static_cast<uint32_t>(k - 1 - (f - 1) / 4), static_cast<uint32_t>(12 + r));
        }
        EXPECT_EQ(shown[static_cast<size_t>(f)][static_cast<size_t>(limb * LIMB_SEGMENTS + k - 1)], want)
            << "frame " << f << ", limb " << limb << ", segment " << k;
      }
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The rectangle crawlers: the two handlers, the entries from above and
// below, the crawl steps' choice of edge, the snaps' corner tests, and the
// end of a crawler; then both circuits followed round frame by frame.
#include "cue_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace cue_test;

// The slot the crawler occupies in every test here.
constexpr int CRAWLER = 20;

// The fixture runs the crawler routines listed below, so calls between them reach the real code.
// The box test and the emitter are replaced by stubs.
class CrawlerTest : public CueTest {
 protected:
  // As gtest builds a new fixture for each test, this list starts empty in every test.
  std::vector<uint32_t> puffs;  // A1 of every actor_emit_type45 call with D0 = 0

  void SetUp() override {
    prepare();
    routines({{at::actor_crawler_dispatch, actor_crawler_dispatch},
              {at::actor_crawler_dispatch_sound, actor_crawler_dispatch_sound},
              {at::actor_crawler_init, actor_crawler_init},
              {at::actor_crawler_fall_in, actor_crawler_fall_in},
              {at::actor_crawler_rise_in, actor_crawler_rise_in},
              {at::actor_crawler_rect_test, actor_crawler_rect_test},
              {at::actor_crawler_step_slow, actor_crawler_step_slow},
              {at::actor_crawler_step_fast, actor_crawler_step_fast},
              {at::actor_crawler_edge_entry_025b16, actor_crawler_edge_entry_025b16},
              {at::actor_crawler_edge_entry_025b26, actor_crawler_edge_entry_025b26},
              {at::actor_crawler_snap_top, actor_crawler_snap_top},
              {at::actor_crawler_edge_entry_025b60, actor_crawler_edge_entry_025b60},
              {at::actor_crawler_edge_entry_025b70, actor_crawler_edge_entry_025b70},
              {at::actor_crawler_snap_bottom, actor_crawler_snap_bottom},
              {at::actor_crawler_edge_entry_025baa, actor_crawler_edge_entry_025baa},
              {at::actor_crawler_edge_entry_025bba, actor_crawler_edge_entry_025bba},
              {at::actor_crawler_snap_left, actor_crawler_snap_left},
              {at::actor_crawler_edge_entry_025bf4, actor_crawler_edge_entry_025bf4},
              {at::actor_crawler_edge_entry_025c04, actor_crawler_edge_entry_025c04},
              {at::actor_crawler_snap_right, actor_crawler_snap_right},
              {at::actor_crawler_destroyed, actor_crawler_destroyed},
              {at::actor_crawler_free, actor_crawler_free}});
    // The two tables share entries 0, 3 and 4: initialise, destroyed and free. The slow table
    // enters by falling and crawls with the slow step; the fast one rises in and uses the fast
    // step.
    const std::initializer_list<uint32_t> states = {at::actor_crawler_init, at::actor_crawler_fall_in,
                                                    at::actor_crawler_step_slow, at::actor_crawler_destroyed,
                                                    at::actor_crawler_free};
    image().state_table(rom::CRAWLER_STATE_TABLE, states);
    image().state_table(rom::CRAWLER_FAST_STATE_TABLE,
                        {at::actor_crawler_init, at::actor_crawler_rise_in, at::actor_crawler_step_fast,
                         at::actor_crawler_destroyed, at::actor_crawler_free});
    // The box test: 1 where the point (A5, A6) lies strictly outside each
    // bound D0-D3, signed words; nothing else is touched.
    stub(at::actor_box_test, [this] {
      // w keeps the low word as a signed 16-bit value, so 0xFFFF is -1.
      auto w = [](uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); };
      const int16_t x = w(cpu().a[5]), y = w(cpu().a[6]);
      cpu().d[4] = x < w(cpu().d[0]);
      cpu().d[5] = x > w(cpu().d[1]);
      cpu().d[6] = y < w(cpu().d[2]);
      cpu().d[7] = y > w(cpu().d[3]);
    });
    // Only emissions with D0's low word 0 are recorded; other kinds are ignored.
    stub(at::actor_emit_type45, [this] {
      if ((cpu().d[0] & 0xFFFF) == 0) puffs.push_back(cpu().a[1] & 0xFFFFFF);
    });
    install();
  }
  void run(uint32_t entry) { call_on(entry, CRAWLER); }
  // Facing goes in the high byte and flip_v in the low. 0x0101 means both are 1, and 0x0707 means
  // the routine left the case's 7s untouched.
  uint32_t facing_word() { return slot_get(CRAWLER, obj::facing) << 8 | slot_get(CRAWLER, obj::flip_v); }
};

// The flags gain 0x10 (1 becomes 0x11), the box is 4 by 3 with the slow flat animation, and state
// 1 follows.
TEST_F(CrawlerTest, InitialiseSetsBoxAnimationAndHurts) {
  SlotBuilder(CRAWLER).type(0x50).flags(1);
  run(at::actor_crawler_init);
  EXPECT_EQ(slot_get(CRAWLER, obj::anim_script), rom::CRAWLER_SLOW_FLAT_ANIM);
  EXPECT_EQ(slot_get(CRAWLER, obj::box_w), 4u);
  EXPECT_EQ(slot_get(CRAWLER, obj::box_h), 3u);
  EXPECT_EQ(slot_get(CRAWLER, obj::flags), 0x11u);
  EXPECT_EQ(slot_get(CRAWLER, obj::state), 1u);
}

// Sound 0x041B is requested on frames 0, 32 and 0x1FE0, whose low five bits are 0, and not on 1 or
// 31. The handler also runs state 0, which initialises the crawler and moves it to state 1.
TEST_F(CrawlerTest, SoundHandlerRequestsItsSoundEveryThirtyTwoFrames) {
  for (uint16_t frame : {0, 1, 31, 32, 0x1FE0}) {
    SCOPED_TRACE(frame);
    services().sounds.clear();
    ram_w16(ram::frame_counter, frame);
    SlotBuilder(CRAWLER).type(0x50).flags(1);
    run(at::actor_crawler_dispatch_sound);
    EXPECT_EQ(services().sounds, (frame & 0x1F) ? std::vector<uint16_t>{} : std::vector<uint16_t>{0x041B});
    EXPECT_EQ(slot_get(CRAWLER, obj::state), 1u) << "state 0 initialises";
  }
}

// The next position is the pixel word plus the velocity's high word; the
// crawl steps take the first side in the order top, bottom, left, right.
TEST_F(CrawlerTest, CrawlStepsSnapOntoTheFirstSideLeft) {
  // The cases place the rectangle at x 20 to 298 and y 71 to 185, with slow speed 1.0 and fast
  // speed 3.0. For example, fast at (20, 72) with y -2.0 looks at y 70, above 71. So y snaps to 71
  // and, at the left corner, the crawler runs right at +3.0 with the flat animation. At the
  // bottom, y 185 with y velocity 0x18000 looks at 186 and stays at 185.
  struct Case {
    const char* what;
    bool fast;
    int16_t x, y;
    int32_t x_vel, y_vel;
    int16_t x_after, y_after;
    int32_t x_vel_after, y_vel_after;
    uint32_t anim, face;
  } cases[] = {
      {"inside: nothing", false, 100, 100, 0x10000, 0, 100, 100, 0x10000, 0, 0x1234, 0x0707},
      {"on the line: inside", false, 21, 71, -0x10000, 0, 21, 71, -0x10000, 0, 0x1234, 0x0707},
      {"top, away from the corner", false, 100, 71, 0, -0x10000, 100, 71, -0x10000, 0,
       rom::CRAWLER_SLOW_FLAT_ANIM, 0x0001},
      {"top at the left corner", true, 20, 72, 0, -0x20000, 20, 71, 0x30000, 0, rom::CRAWLER_FAST_FLAT_ANIM, 0x0101},
      {"bottom", false, 150, 185, 0, 0x18000, 150, 185, -0x10000, 0, rom::CRAWLER_SLOW_FLAT_ANIM, 0x0000},
      {"bottom at the left corner", true, 20, 185, 0, 0x10000, 20, 185, 0x30000, 0,
       rom::CRAWLER_FAST_FLAT_ANIM, 0x0100},
      {"left at y 72 runs up", false, 20, 72, -0x10000, 0, 20, 72, 0, -0x10000, rom::CRAWLER_SLOW_SIDE_ANIM, 0},
      {"left at the top corner", true, 19, 71, -0x10000, 0, 20, 71, 0, 0x30000, rom::CRAWLER_FAST_SIDE_ANIM, 1},
      {"right", false, 298, 150, 0x10000, 0, 298, 150, 0, -0x10000, rom::CRAWLER_SLOW_SIDE_ANIM, 0x0100},
      {"right at the top corner", true, 299, 71, 0x10000, 0, 298, 71, 0, 0x30000, rom::CRAWLER_FAST_SIDE_ANIM,
       0x0101},
      {"corner: top before left", false, 20, 71, -0x10000, -0x10000, 20, 71, 0x10000, 0,
       rom::CRAWLER_SLOW_FLAT_ANIM, 0x0101},
      {"corner: bottom before right", false, 298, 185, 0x10000, 0x10000, 298, 185, -0x10000, 0,
       rom::CRAWLER_SLOW_FLAT_ANIM, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pixel goes in the high word. The fractions 0x8000 and 0x4000 must survive a snap, which
    // replaces only the pixel word.
    SlotBuilder(CRAWLER).type(0x50).state(2).x_fx(uint32_t(uint16_t(c.x)) << 16 | 0x8000)
        .y_fx(uint32_t(uint16_t(c.y)) << 16 | 0x4000).vel(c.x_vel, c.y_vel).anim_script(0x1234)
        .field(obj::facing, 7).field(obj::flip_v, 7);
    run(c.fast ? at::actor_crawler_step_fast : at::actor_crawler_step_slow);
    EXPECT_EQ(slot_x(CRAWLER), c.x_after);
    EXPECT_EQ(slot_y(CRAWLER), c.y_after);
    EXPECT_EQ(slot_get(CRAWLER, obj::x) & 0xFFFF, 0x8000u) << "fractions stay";
    EXPECT_EQ(slot_get(CRAWLER, obj::y) & 0xFFFF, 0x4000u);
    EXPECT_EQ(slot_get_signed(CRAWLER, obj::x_vel), c.x_vel_after);
    EXPECT_EQ(slot_get_signed(CRAWLER, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_get(CRAWLER, obj::anim_script), c.anim);
    EXPECT_EQ(facing_word(), c.face);
    EXPECT_EQ(slot_get(CRAWLER, obj::state), 2u);
  }
}

// The slow step leaves for state 3 on the signal and stays with a negative hp. The fast step
// leaves on a negative hp and stays with the signal up. At x 19 moving left a snap would give 20,
// so an unchanged 19 shows that a leaving step does not snap.
TEST_F(CrawlerTest, CrawlStepsLeaveOnSignalOrDestruction) {
  struct Case {
    bool fast;
    uint16_t signal;
    int32_t hp;
    uint32_t state_after;
  } cases[] = {{false, 1, -1, 3}, {false, 0, -1, 2}, {true, 1, 0, 2}, {true, 0, -1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fast << " " << c.signal << " " << c.hp);
    ram_w16(cue_work::signal, c.signal);
    SlotBuilder(CRAWLER).type(0x50).state(2).pos(19, 100).vel(-0x10000, 0).hp(c.hp);
    run(c.fast ? at::actor_crawler_step_fast : at::actor_crawler_step_slow);
    EXPECT_EQ(slot_get(CRAWLER, obj::state), c.state_after);
    EXPECT_EQ(slot_x(CRAWLER), c.state_after == 3 ? 19 : 20) << "leaving: no snap";
  }
}

// Fall-in: landing point against the player, and the signal in the same
// frame.
TEST_F(CrawlerTest, FallInLandsAndCrawlsTowardThePlayer) {
  // The crawler sits at x 100, falling at 4.0. From y 180 the next y, 184, is inside, so it falls
  // on with 0x3000 added. From 182 it would pass 185, so it lands at 185 and stops falling. It
  // then runs +1.0 when the player's unsigned x is 100 or more, and -1.0 otherwise. With the
  // signal up it goes to state 3 instead, keeping y 182 and its fall, though the facing is still
  // set.
  struct Case {
    const char* what;
    int16_t y;
    uint16_t player_x, signal;
    uint32_t state;
    int32_t x_vel, y_vel;
    int16_t y_after;
    uint32_t face;
  } cases[] = {
      {"still falling", 180, 500, 0, 1, 0x10000, 0x43000, 180, 0x0707},
      {"lands left of the player", 182, 101, 0, 2, 0x10000, 0, 185, 0x0100},
      {"lands at the player's x", 182, 100, 0, 2, 0x10000, 0, 185, 0x0100},
      {"lands right of the player", 182, 99, 0, 2, -0x10000, 0, 185, 0x0000},
      {"unsigned: a player at x -1 is far right", 182, 0xFFFF, 0, 2, 0x10000, 0, 185, 0x0100},
      {"signal in the landing frame", 182, 500, 1, 3, 0x10000, 0x40000, 182, 0x0100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ram_w16(cue_work::signal, c.signal);
    ram_w16(ram::player_x, c.player_x);
    SlotBuilder(CRAWLER).type(0x50).state(1).pos(100, c.y).vel(0x10000, 0x40000).field(obj::facing, 7)
        .field(obj::flip_v, 7);
    run(at::actor_crawler_fall_in);
    EXPECT_EQ(slot_get(CRAWLER, obj::state), c.state);
    EXPECT_EQ(slot_get_signed(CRAWLER, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(CRAWLER, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_y(CRAWLER), c.y_after);
    EXPECT_EQ(facing_word(), c.face);
  }
}

// Each frame takes 0x1000 off the y velocity, whether rising (-0x20000 becomes -0x21000) or
// falling (0x20000 becomes 0x1F000). Facing is set while rising and left alone while falling. From
// y 72 at -2.0 the next y, 70, passes 71: the crawler snaps to 71, runs right at 3.0, gains flag
// 0x40, and hp and damage are cleared. With hp -1 it goes to state 3 unsnapped, its y velocity
// unchanged.
TEST_F(CrawlerTest, RiseInReachesTheTopAttackableAndRunsRight) {
  struct Case {
    const char* what;
    int16_t x, y;
    int32_t y_vel, hp;
    uint32_t state;
    int32_t x_vel, y_vel_after;
    int16_t x_after, y_after;
    uint32_t face, flags;
  } cases[] = {
      {"rising, below the top", 100, 90, -0x20000, 5, 1, 0x7000, -0x21000, 100, 90, 0x0101, 0x11},
      {"falling back: no facing", 100, 90, 0x20000, 5, 1, 0x7000, 0x1F000, 100, 90, 0x0707, 0x11},
      {"reaches the top", 100, 72, -0x20000, 5, 2, 0x30000, 0, 100, 71, 0x0101, 0x51},
      {"reaches the top at the corner", 20, 72, -0x20000, 5, 2, 0x30000, 0, 20, 71, 0x0101, 0x51},
      {"already destroyed: no snap", 100, 72, -0x20000, -1, 3, 0x30000, -0x20000, 100, 72, 0x0101, 0x51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotBuilder(CRAWLER).type(0x50).state(1).pos(c.x, c.y).vel(0x7000, c.y_vel).hp(c.hp).flags(0x11)
        .field(obj::damage, 0xFFF0).field(obj::facing, 7).field(obj::flip_v, 7);
    run(at::actor_crawler_rise_in);
    EXPECT_EQ(slot_get(CRAWLER, obj::state), c.state);
    EXPECT_EQ(slot_get_signed(CRAWLER, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(CRAWLER, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_x(CRAWLER), c.x_after);
    EXPECT_EQ(slot_y(CRAWLER), c.y_after);
    EXPECT_EQ(facing_word(), c.face);
    EXPECT_EQ(slot_get(CRAWLER, obj::flags), c.flags);
    // State 3 counts as arrived too, so the destroyed case must also have cleared hp and damage.
    const bool arrived = c.state >= 2;
    EXPECT_EQ(slot_get(CRAWLER, obj::hp), arrived ? 0u : static_cast<uint32_t>(c.hp) & 0xFFFF);
    EXPECT_EQ(slot_get(CRAWLER, obj::damage), arrived ? 0u : 0xFFF0u);
  }
}

// State 3 stops the crawler, clears flag 0x10, raises the signal, emits one puff from its own slot
// and moves to state 4. The next dispatch frees the slot and leaves type 0.
TEST_F(CrawlerTest, DestroyedCrawlerRaisesTheSignalLeavesAPuffAndIsFreed) {
  SlotBuilder(CRAWLER).type(0x50).state(3).vel(0x30000, 0x10).flags(0x51).pos(70, 80);
  run(at::actor_crawler_dispatch);
  EXPECT_EQ(slot_get(CRAWLER, obj::state), 4u);
  EXPECT_EQ(slot_get(CRAWLER, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(CRAWLER, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(CRAWLER, obj::flags), 0x41u);
  EXPECT_EQ(ram16(cue_work::signal), 1u);
  EXPECT_EQ(puffs, std::vector<uint32_t>{slot::address(CRAWLER)});
  run(at::actor_crawler_dispatch);
  EXPECT_EQ(slot_get(CRAWLER, obj::type), 0u);
  EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(CRAWLER)});
}

// Both circuits frame by frame with the manager's move between frames: the
// crawler runs round the rectangle and arrives at each corner as planned.
TEST_F(CrawlerTest, CrawlersCircleTheRectangleEitherWay) {
  // A turn is recorded wherever the animation script changes, and the first turn, at (200, 185),
  // is the landing. From x 200, with the player at 100, the crawler runs left to (20, 185), up to
  // (20, 71), right along the top and back down. From x 100 it goes round the other way.
  struct Circuit {
    int16_t x0;
    uint16_t player_x;
    std::vector<std::pair<int16_t, int16_t>> corners;  // where each new edge starts
  } circuits[] = {
      {200, 100, {{200, 185}, {20, 185}, {20, 71}, {298, 71}, {298, 185}}},
      {100, 200, {{100, 185}, {298, 185}, {298, 71}, {20, 71}, {20, 185}}},
  };
  for (const Circuit& c : circuits) {
    SCOPED_TRACE(c.x0);
    ram_w16(cue_work::signal, 0);
    ram_w16(ram::player_x, c.player_x);
    SlotBuilder(CRAWLER).type(0x50).state(1).pos(c.x0, 150).vel(0, 0x40000).flags(1);
    std::vector<std::pair<int16_t, int16_t>> turns;
    uint32_t anim = 0;
    // The 1200-frame cap ends a run that misses a corner. Otherwise the loop stops as soon as the
    // expected number of turns is seen.
    for (int f = 0; f < 1200 && turns.size() < c.corners.size(); ++f) {
      run(at::actor_crawler_dispatch);
      if (slot_get(CRAWLER, obj::anim_script) != anim) {
        anim = slot_get(CRAWLER, obj::anim_script);
        turns.push_back({static_cast<int16_t>(slot_x(CRAWLER)), static_cast<int16_t>(slot_y(CRAWLER))});
      }
      // The test does the manager's move itself: keep leaves the slot's other fields, and each
      // 16.16 velocity is added to its position.
      SlotBuilder(CRAWLER, SlotBuilder::keep)
          .x_fx(slot_get(CRAWLER, obj::x) + slot_get(CRAWLER, obj::x_vel))
          .y_fx(slot_get(CRAWLER, obj::y) + slot_get(CRAWLER, obj::y_vel));
    }
    EXPECT_EQ(turns, c.corners);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

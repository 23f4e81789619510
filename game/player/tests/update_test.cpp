// The per-frame update: bookkeeping, sensor table, state dispatch, the
// shared tail (surface dispatch, x clamp, fall-out, start_health) and the
// redispatch within a frame.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "game/player/tests/player_fixture.h"

namespace {
namespace VXM_TEST_FILE {

namespace {
constexpr uint32_t HANDOVER = 0x013000;   // state 7: sets state 8 and redispatches
constexpr uint32_t RECEIVER = 0x013040;   // state 8: counts its runs
constexpr uint32_t PING = 0x013080;       // state 9: sets state 10 and redispatches
constexpr uint32_t PONG = 0x0130C0;       // state 10: sets state 9 and redispatches
int g_receiver_runs = 0;
int g_pingpong_runs = 0;
}  // namespace

VXM_ROUTINE(0x013000, test_handover) {
  op_move_w(Imm(8), Fld(1, obj::state));
  TR_JMP_L(at::player_redispatch);
}
VXM_ROUTINE(0x013040, test_receiver) {
  ++g_receiver_runs;
  TR_RTS();
}
VXM_ROUTINE(0x013080, test_ping) {
  ++g_pingpong_runs;
  op_move_w(Imm(10), Fld(1, obj::state));
  TR_JMP_L(at::player_redispatch);
}
VXM_ROUTINE(0x0130C0, test_pong) {
  ++g_pingpong_runs;
  op_move_w(Imm(9), Fld(1, obj::state));
  TR_JMP_L(at::player_redispatch);
}

class UpdateTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    routines({{HANDOVER, test_handover}, {RECEIVER, test_receiver}, {PING, test_ping}, {PONG, test_pong}});
    stub(0x013100);  // state 3: a recording handler
    state_handlers({{3, 0x013100}, {7, HANDOVER}, {8, RECEIVER}, {9, PING}, {10, PONG}});
    g_receiver_runs = 0;
    g_pingpong_runs = 0;
  }
};

TEST_F(UpdateTest, BlinkHidesOnOddCountsAndEndsShown) {
  struct Case { int16_t blink; uint8_t hidden; int16_t after; } cases[] = {
      {0, 0, 0},        // no blink: hidden untouched
      {1, 0, 0},        // the last frame: shown again at once
      {2, 0, 1},
      {3, 1, 2},
      {132, 0, 131},
      {-1, 0, 0},       // a negative timer is cleared
  };
  for (const Case& c : cases) {
    player(0).field(obj::blink_timer, static_cast<uint16_t>(c.blink));
    update();
    EXPECT_EQ(field_b(obj::hidden), c.hidden) << c.blink;
    EXPECT_EQ(static_cast<int16_t>(field_w(obj::blink_timer)), c.after) << c.blink;
  }
}

TEST_F(UpdateTest, ReleaseEdgeLastsOneFrameAndTimerCounts) {
  player(0).timer(0xFFFF);
  struct Frame { uint8_t held; uint8_t released; } frames[] = {
      {0x40, 0x00}, {0x40, 0x00}, {0x00, 0x40}, {0x00, 0x00}, {0x60, 0x00}, {0x20, 0x40},
  };
  for (const Frame& f : frames) {
    ram_w8(ram::pad_held, f.held);
    update();
    EXPECT_EQ(field_b(obj::pad_released), f.released);
    EXPECT_EQ(field_b(obj::pad_last), f.held);
  }
  EXPECT_EQ(field_w(obj::timer), 5u);  // wrapped from $FFFF
}

TEST_F(UpdateTest, SensorTableFollowsTheSignOfYVelAndTheState) {
  struct Case { int state; int32_t y_vel; bool rising; } cases[] = {
      {3, 0, false}, {3, 0x00000001, false}, {3, -1, true}, {3, static_cast<int32_t>(0x80000000), true},
      {8, -0x8000, true}, {8, 0x50000, false},
  };
  for (const Case& c : cases) {
    player(c.state).y_vel(c.y_vel).flags(0);
    update();
    EXPECT_EQ(static_cast<uint32_t>(field_l(obj::sensor_table)), pt::sensor_list(c.rising, c.state))
        << c.state << " " << c.y_vel;
  }
}

TEST_F(UpdateTest, HandlerIsCalledThroughTheStateTableWithItsSensorTableInA0) {
  player(3);
  install_once();
  clear_calls();
  update();
  std::vector<uint32_t> order = call_addresses();
  ASSERT_EQ(order, (std::vector<uint32_t>{0x013100, at::player_surface_dispatch, at::player_clamp_x}));
  const StubCall& h = calls()[0];
  EXPECT_EQ(h.return_pc, 0x00C6F4u);
  EXPECT_EQ(h.cpu.a[0] & 0xFFFFFF, pt::sensor_list(false, 3));
  EXPECT_EQ(h.cpu.d[0] & 0xFFFF, (0x013100u - rom::PLAYER_STATE_TABLE) & 0xFFFF);  // the state table's word
  EXPECT_EQ(h.cpu.a[1], 0xFFFFC000u);
  EXPECT_EQ(field_w(obj::timer), 1u);  // advanced before the handler
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

TEST_F(UpdateTest, StateWithoutHandlerStillGetsTheSharedTail) {
  player(20);
  ram_w16(slot::address(0) + obj::hp, static_cast<uint16_t>(-3));
  install_once();
  clear_calls();
  update();
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::player_surface_dispatch, at::player_clamp_x}));
  EXPECT_EQ(ram16(ram::start_health), 0xFFFDu);
}

TEST_F(UpdateTest, FallOutBelowTheLowerBoundFreesTheSlot) {
  // y_max 300: the next pixel y (y + y_vel) minus 8 must pass it.
  struct Case { int32_t y; int32_t y_vel; int16_t hp; bool out; bool sound; } cases[] = {
      {300, 0x80000, 5, false, false},   // next 308: 300, not beyond
      {300, 0x90000, 5, true, true},     // next 309
      {309, 0, 0, true, true},           // hit points 0 still cry out
      {309, 0, -1, true, false},         // already dead: no sound, still a life lost
      {308, 0xFFFF, 5, false, false},    // fraction does not count
  };
  for (const Case& c : cases) {
    player(20).y(c.y).y_vel(c.y_vel).field(obj::y_max, 300).hp(c.hp);
    install_once();
    clear_calls();
    services().sounds.clear();
    update();
    EXPECT_EQ(field_w(obj::type), c.out ? 0u : 1u) << c.y << " " << c.y_vel;
    EXPECT_EQ(field_b(obj::hidden), c.out ? 0xFFu : 0u);
    EXPECT_EQ(calls_to(at::player_lose_life), c.out ? 1 : 0);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0087} : std::vector<uint16_t>{});
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::start_health)), c.hp);
  }
}

TEST_F(UpdateTest, RedispatchRunsTheNewStatesHandlerInTheSameFrame) {
  player(7).y_vel(-0x10000).timer(4);
  update();
  EXPECT_EQ(g_receiver_runs, 1);
  EXPECT_EQ(state(), 8u);
  EXPECT_EQ(field_w(obj::timer), 5u);  // advanced once
  EXPECT_EQ(static_cast<uint32_t>(field_l(obj::sensor_table)), pt::sensor_list(true, 8));
  EXPECT_EQ(calls_to(at::player_surface_dispatch), 1);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

TEST_F(UpdateTest, EndlessRedispatchChainStopsInTheLastStateSet) {
  player(9);
  update();
  EXPECT_GT(g_pingpong_runs, 2);
  EXPECT_LT(g_pingpong_runs, 1000);
  // The state the last handler set stands, with its sensor table, and the
  // rest of the update ran.
  int last = state();
  EXPECT_TRUE(last == 9 || last == 10);
  EXPECT_EQ(static_cast<uint32_t>(field_l(obj::sensor_table)), pt::sensor_list(false, last));
  EXPECT_EQ(calls_to(at::player_surface_dispatch), 1);
  EXPECT_EQ(calls_to(at::player_clamp_x), 1);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  // The bound is per frame: the next frame runs the chain again.
  int first = g_pingpong_runs;
  update();
  EXPECT_EQ(g_pingpong_runs, 2 * first);
}

TEST_F(UpdateTest, StateTableHoleFailsTheTest) {
  // A table word the image lacks reads $4AFC: the dispatch lands off any entry.
  image().illegal(rom::PLAYER_STATE_TABLE + 2 * 5, 2);
  player(5);
  install_once();
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    update();
  }
  ASSERT_GE(failures.size(), 1);
  // $00C74C + $4AFC = $011248.
  EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr("dispatch miss at $011248"));
}

}  // namespace VXM_TEST_FILE
}  // namespace

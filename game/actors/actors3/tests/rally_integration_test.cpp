// The rally set piece fought to its end, run by the object manager through
// the type table: the volley phase, the walk, the arms' exchange with the
// docked part, a hit that recalls the part home, a second walk and exchange,
// and the last hit that ends the set piece. The frames of each step follow
// from the set piece's timers and motions; the exchange's depend on where
// the arms and the part are, and are worked out from those positions.
#include <algorithm>
#include <map>
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "rally_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace rally_kit;

constexpr int COMPANION = 2;
constexpr int MARK_SLOT = 27;
constexpr int VOLLEY_END_SLOT = 39;

constexpr uint16_t T_CONTROLLER = 300, T_DOCK = 301, T_ARM = 302, T_COMPANION = 303, T_SATELLITE = 304;
constexpr uint16_t T_SHOT = 0x13, T_MARK = 0x135, T_VOLLEY_END = 0x141;

// The controller's states and the arms' modes in the fixture's tables.
enum : uint16_t { S_BEGIN, S_VOLLEYS, S_WALK_BEGIN, S_WALK, S_SPARE, S_SERVE, S_AWAIT, S_WALK_BEGIN_2, S_WALK_2 };
enum : uint16_t { M_HOLD = 4, M_PART_BEGIN, M_PART, M_FIRST_CATCH, M_BAT_UP, M_CATCH_TOP, M_BAT_DOWN, M_CATCH_BOTTOM,
                  M_RETURN_BEGIN, M_RETURN };
// The docked part's states; the last routine, another type's work, is a
// stand-in that moves the part to state 7.
enum : uint16_t { D_NEW, D_DOCKED, D_SERVED, D_FLYING, D_HIT, D_RETURNING, D_SPENT, D_DONE };
constexpr uint32_t DOCK_SPENT_ROUTINE = 0x01CE30;

// The satellite stand-in keeps the dock 32 px left of this point.
constexpr int16_t SATELLITE_DX = -8, SATELLITE_DY = -56;
constexpr int16_t HIT = -8;

class RallyIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RomImage& rom = image();
    put_wave(rom);
    rom.state_table(rom::rally_state_table,
                    {at::act_rally_begin, at::act_rally_volley_phase, at::act_rally_walk_begin, at::act_rally_walk,
                     at::act_rally_walk, at::act_rally_serve_begin, at::act_rally_await_dock,
                     at::act_rally_walk_begin, at::act_rally_walk});
    rom.state_table(rom::rally_arms_mode_table,
                    {at::act_rally_arms_idle, at::act_rally_arms_idle, at::act_rally_arms_idle,
                     at::act_rally_arms_idle, at::act_rally_arms_attach, at::act_rally_arms_part_begin,
                     at::act_rally_arms_part, at::act_rally_first_catch, at::act_rally_bat_up,
                     at::act_rally_catch_top, at::act_rally_bat_down, at::act_rally_catch_bottom,
                     at::act_rally_arms_return_begin, at::act_rally_arms_return});
    rom.state_table(rom::dockpart_state_table,
                    {at::act_dockpart_hold, at::act_dockpart_hold, at::act_dockpart_launch, at::act_dockpart_bounce,
                     at::act_dockpart_recall, at::act_dockpart_return, DOCK_SPENT_ROUTINE, at::act_dockpart_nop});
    rom.words(rom::rally_volley_dirs_5, {0, 16, 32, 48, 8}).words(rom::rally_volley_dirs_4, {4, 20, 36, 52});
    rom.lng(rom::object_type_table + 4 * T_CONTROLLER, at::act_rally_update);
    rom.lng(rom::object_type_table + 4 * T_DOCK, at::act_dockpart);
    for (const DispatchEntry& e : controller_routines()) routines({e});
    routines({{at::act_rally_fire_volley, act_rally_fire_volley},
              {at::act_rally_make_shot, act_rally_make_shot},
              {at::act_rally_swing_satellite, act_rally_swing_satellite},
              {at::act_rally_swing_limbs, act_rally_swing_limbs},
              {at::act_dockpart, act_dockpart},
              {at::act_dockpart_hold, act_dockpart_hold},
              {at::act_dockpart_launch, act_dockpart_launch},
              {at::act_dockpart_bounce, act_dockpart_bounce},
              {at::act_dockpart_recall, act_dockpart_recall},
              {at::act_dockpart_return, act_dockpart_return},
              {at::act_dockpart_nop, act_dockpart_nop},
              {at::obj_find_free_slot_down, obj_find_free_slot_down}});
    for (const DispatchEntry& e : arms_routines()) routines({e});
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS);
    stub(at::rally_end_routine);
    // The placements of the satellite and the limbs belong to other types'
    // work: the satellite is kept at a fixed offset from the controller.
    stub(at::actor_place_satellite_pair, [] {
      const uint32_t c = slot::address(CONTROLLER);
      ram_w16(slot::address(SATELLITE) + obj::x, ram16(c + obj::x) + SATELLITE_DX);
      ram_w16(slot::address(SATELLITE) + obj::y, ram16(c + obj::y) + SATELLITE_DY);
    });
    stub(at::actor_place_twin_limbs);
    stub(at::actor_place_twin_chains);
    stub(DOCK_SPENT_ROUTINE, [] { ram_w16(slot::address(DOCK) + obj::state, D_DONE); });
    for (uint16_t t : {T_ARM, T_COMPANION, T_SATELLITE, T_SHOT, T_MARK, T_VOLLEY_END}) handler_stub(t);
    install();
  }
};

struct Events {
  std::map<uint16_t, std::vector<int>> controller_state;  // frames a state was entered
  std::map<uint16_t, std::vector<int>> arms_mode;
  std::map<uint16_t, std::vector<int>> dock_state;
  std::vector<int> volleys, bats, recalls;
  int mark = -1, volley_end = -1, end = -1;
};

// The frame offset, from the serve's set-up frame, of the first frame in
// which both arms are held on their rows: each accelerates by 1/8 px per
// frame per frame and is tested before the manager moves it.
int serve_delay(uint32_t right_y, uint32_t left_y) {
  auto frames = [](int64_t distance) {
    int k = 0;
    while (static_cast<int64_t>(0x2000) * k * (k + 1) / 2 < distance) ++k;
    return k;
  };
  return std::max(frames(static_cast<int32_t>(right_y) - static_cast<int64_t>(TOP_ROW)),
                  frames(static_cast<int64_t>(BOTTOM_ROW) - static_cast<int32_t>(left_y)));
}

// Moves of the docked part at its launch velocity until it reaches the top row.
int moves_to_top(uint32_t y, int32_t y_vel) {
  int n = 0;
  for (int64_t at = static_cast<int32_t>(y); at > static_cast<int32_t>(TOP_ROW); at += y_vel) ++n;
  return n;
}

TEST_F(RallyIntegrationTest, FoughtToItsEnd) {
  ram_w16(ram::screen_origin, 0xFF80);
  ram_w16(ram::screen_origin + 4, 0xFF80);
  ram_w16(ram::random_value, 0x1234);
  SlotBuilder(slot::PLAYER).pos(120, 200);
  SlotBuilder(COMPANION).type(T_COMPANION).state(3);
  SlotBuilder(CONTROLLER).type(T_CONTROLLER).x_fx(0x01000000).y_fx(0x00A80000).flags(0x01)
      .field(rally::satellite_step, 1).field(rally::limb_step, 1);
  SlotBuilder(SATELLITE).type(T_SATELLITE);
  SlotBuilder(ARM_LEFT).type(T_ARM);
  SlotBuilder(ARM_RIGHT).type(T_ARM);
  SlotBuilder(DOCK).type(T_DOCK).field(dockpart::hits_left, 1);

  Events ev;
  uint16_t last_state = 0xFFFF, last_mode = 0xFFFF, last_dock = 0xFFFF;
  // Worked out as the run reaches each step.
  int serve_setup[2] = {-1, -1}, serve[2] = {-1, -1}, first_catch[2] = {-1, -1}, hit[2] = {-1, -1};
  int exchange = 0;
  int dropped_hit_frames[2] = {100, -1};
  for (int f = 0; f < 2400 && ev.end < 0; ++f) {
    SCOPED_TRACE(f);
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    // The player's attack leaves its damage in the part; only the hits in
    // flight count.
    if (f == dropped_hit_frames[0] || f == dropped_hit_frames[1] || f == hit[0] || f == hit[1])
      ram_w16(slot::address(DOCK) + obj::damage, static_cast<uint16_t>(HIT));
    const size_t sounds = services().sounds.size();
    int shots_before = 0;
    for (int s = 0; s < slot::COUNT; ++s) shots_before += slot_get(s, obj::type) == T_SHOT;
    // The arms' heights as the serve's set-up frame begins.
    const uint32_t right_y = slot_get(ARM_RIGHT, obj::y), left_y = slot_get(ARM_LEFT, obj::y);
    const uint32_t dock_y = slot_get(DOCK, obj::y);
    const bool dock_moves = slot_get(DOCK, obj::flags) & 1;

    call(at::obj_run_all);

    int shots = 0;
    for (int s = 0; s < slot::COUNT; ++s) shots += slot_get(s, obj::type) == T_SHOT;
    if (shots > shots_before) ev.volleys.push_back(f);
    for (size_t i = sounds; i < services().sounds.size(); ++i) {
      if (services().sounds[i] == 0x0448) ev.bats.push_back(f);
      if (services().sounds[i] == 0x0217) ev.recalls.push_back(f);
    }
    if (ev.mark < 0 && slot_get(MARK_SLOT, obj::type) == T_MARK) ev.mark = f;
    if (ev.volley_end < 0 && slot_get(VOLLEY_END_SLOT, obj::type) == T_VOLLEY_END) ev.volley_end = f;
    if (slot_get(CONTROLLER, obj::type) == 0) {
      ev.end = f;
      break;
    }
    const uint16_t state = static_cast<uint16_t>(slot_get(CONTROLLER, obj::state));
    const uint16_t mode = static_cast<uint16_t>(slot_get(CONTROLLER, rally::arms_mode));
    const uint16_t dock = static_cast<uint16_t>(slot_get(DOCK, obj::state));
    if (state != last_state) ev.controller_state[state].push_back(f);
    if (mode != last_mode) ev.arms_mode[mode].push_back(f);
    if (dock != last_dock) ev.dock_state[dock].push_back(f);

    // The exchange's frames, from the positions the arms' motions start from.
    if (state == S_AWAIT && last_state != S_AWAIT) {
      serve_setup[exchange] = f;
      serve[exchange] = f + serve_delay(right_y, left_y);
    }
    if (f == serve[exchange]) {
      // The controller runs first: a part already moved by its velocity
      // (flags bit 0 left from the first launch) makes its first move in the
      // serve's own frame, a fresh one from the next.
      EXPECT_EQ(mode, M_FIRST_CATCH) << "served";
      first_catch[exchange] = f + (dock_moves ? 0 : 1) + moves_to_top(dock_y, slot_get_signed(DOCK, obj::y_vel));
    }
    if (f == first_catch[exchange]) {
      EXPECT_EQ(mode, M_BAT_DOWN) << "first catch";
    }
    // The player strikes the part in flight after its fourth catch on the
    // bottom row.
    if (hit[exchange] < 0 && first_catch[exchange] >= 0 && f > first_catch[exchange] &&
        slot_get(CONTROLLER, rally::count) == 4) {
      hit[exchange] = f + 10;
      if (exchange == 0) dropped_hit_frames[1] = hit[0] + 10;  // during the glide home
    }
    if (dock == D_DOCKED && last_dock == D_RETURNING) ++exchange;
    if (hit[0] >= 0 && f == hit[0] + 1) {
      EXPECT_EQ(ram16(ram::planebody_flash_count), 31u) << "the part's hit flash, mirrored into slot 2";
    }
    // Invariants of every frame: a part held at the dock sits 32 px left of
    // the satellite; the controller never sinks below its floor row.
    if ((dock == D_DOCKED || dock == D_NEW) && dock == last_dock) {
      EXPECT_EQ(slot_x(DOCK), slot_x(SATELLITE) - 32);
      EXPECT_EQ(slot_y(DOCK), slot_y(SATELLITE));
    }
    EXPECT_LE(slot_get_signed(CONTROLLER, obj::y), 0x00A80000);
    last_state = state;
    last_mode = mode;
    last_dock = dock;
  }

  // The volley phase: the mark in frame 0, ten volleys 33 frames apart from
  // frame 64, the end object in 394 and the walk set up in 651.
  EXPECT_EQ(ev.mark, 0);
  std::vector<int> volleys;
  for (int i = 0; i < 10; ++i) volleys.push_back(64 + 33 * i);
  EXPECT_EQ(ev.volleys, volleys);
  EXPECT_EQ(ev.volley_end, 394);
  EXPECT_EQ(ev.controller_state[S_WALK_BEGIN], std::vector<int>{650});
  EXPECT_EQ(ev.controller_state[S_WALK], std::vector<int>{651});
  // The walk, 384 frames from its set-up: state 5 in 1035, the serve set up
  // in the next frame; the arms glide home over the walk's first 32 frames.
  ASSERT_EQ(ev.controller_state[S_SERVE].size(), 2u);
  EXPECT_EQ(ev.controller_state[S_SERVE][0], 651 + 384);
  EXPECT_EQ(serve_setup[0], 651 + 385);
  EXPECT_EQ(ev.arms_mode[M_RETURN].front(), 651);
  EXPECT_EQ(ev.arms_mode[M_HOLD][1], 651 + 31);

  // Each exchange: the serve, its first catch, the bats after every catch.
  for (int x = 0; x < 2; ++x) {
    SCOPED_TRACE(testing::Message() << "exchange " << x);
    EXPECT_EQ(ev.arms_mode[M_PART][x], serve_setup[x]);
    EXPECT_EQ(ev.arms_mode[M_FIRST_CATCH][x], serve[x]);
    EXPECT_NE(std::find(ev.arms_mode[M_BAT_DOWN].begin(), ev.arms_mode[M_BAT_DOWN].end(), first_catch[x]),
              ev.arms_mode[M_BAT_DOWN].end());
    EXPECT_EQ(ev.dock_state[D_FLYING][x], serve[x]) << "launched in the frame it is served";
  }
  EXPECT_GT(first_catch[0], serve[0] + 1);
  // Each exchange aims two launches at the player: those after the third
  // catch on the bottom row. The others aim 32 px left of the controller;
  // both with the same spread from random_value.
  const uint32_t spread = (0x1234 & 0x3F) - 16;
  int at_player = 0, beside = 0;
  for (const StubCall& c : calls()) {
    if (c.address != at::math_direction || c.cpu.d[5] == 48u + 0x400) continue;
    const uint32_t aim_x = (c.cpu.d[4] & 0xFFFF) - 0x400 - spread;
    at_player += aim_x == 120;
    beside += aim_x == 256 - 32;
  }
  EXPECT_EQ(at_player, 4);
  EXPECT_GE(beside, 12);
  // Every bat after the serves comes the frame after a catch.
  for (int b : ev.bats) {
    if (b == serve[0] || b == serve[1]) continue;
    bool after_catch = false;
    for (uint16_t m : {M_BAT_UP, M_BAT_DOWN})
      for (int f : ev.arms_mode[m]) after_catch |= f == b - 1;
    EXPECT_TRUE(after_catch) << "bat in frame " << b;
  }

  // The first hit: counted in the frame after it, then the part is recalled
  // and glides home in 32 frames; the controller walks again after it.
  EXPECT_EQ(ev.recalls, std::vector<int>{hit[0] + 1});
  EXPECT_EQ(ev.dock_state[D_RETURNING].front(), hit[0] + 1);
  EXPECT_EQ(ev.dock_state[D_DOCKED], std::vector<int>{hit[0] + 32});
  EXPECT_EQ(ev.controller_state[S_WALK_BEGIN_2], std::vector<int>{hit[0] + 33});
  EXPECT_EQ(ev.arms_mode[M_RETURN][1], hit[0] + 34);
  EXPECT_EQ(ev.controller_state[S_SERVE][1], hit[0] + 34 + 384);
  EXPECT_EQ(serve_setup[1], hit[0] + 34 + 385);
  // The hits while docked and while gliding home were dropped.
  EXPECT_EQ(ev.dock_state[D_HIT].size(), 0u) << "the hit state runs on into the return within its call";

  // The second hit uses up the part: it is spent in the frame after it and
  // the controller ends the set piece in the next.
  EXPECT_EQ(ev.dock_state[D_DONE], std::vector<int>{hit[1] + 1});
  EXPECT_EQ(ev.end, hit[1] + 2);
  EXPECT_EQ(slot_get(COMPANION, obj::state), 4u);
  EXPECT_EQ(services().awards, std::vector<uint16_t>{T_CONTROLLER});
  int end_calls = 0;
  for (const StubCall& c : calls()) end_calls += c.address == at::rally_end_routine;
  EXPECT_EQ(end_calls, 1);
  EXPECT_EQ(slot_get_signed(DOCK, dockpart::hits_left), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The contest's families through the real object manager: both sides strike
// in the first frame, the impact mark follows the player, the recoils move
// the scene and the player (whom the gate stops), the rival's second strike
// ends its hits, and the end states remove the cast, move the player on,
// award the points and free the set piece's slot. The set piece's own
// handler is a stand-in that runs the contest's per-frame calls and its state
// counts; everything else is the real routines. Frames worked out from the
// routines' rules.
#include <map>
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "setpiece_parts_fixture.h"

namespace setpiece_test {
namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t CAST_TYPE = 213, GATE_TYPE = 214, MARK_TYPE = 216;
constexpr int RIVAL = setpiece::RIVAL_SLOT, MARK = setpiece::IMPACT_SLOT, GATE = setpiece::GATE_SLOT;
constexpr int WRAP_FIRST = 25;
constexpr int LAST = 203;

class SetpieceIntegrationTest : public SetpieceWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    SetpieceWorld<ObjectsTest>::SetUp();
    handler_stub(CAST_TYPE);
    rom_w32(rom::object_type_table + 4 * GATE_TYPE, at::setpiece_gate_dispatch);
    rom_w32(rom::object_type_table + 4 * MARK_TYPE, at::setpiece_impact_dispatch);
    rom_w32(rom::object_type_table + 4 * 212, at::setpiece_main);
    stub(at::setpiece_main, [this] { contest_frame(); });
    image().state_table(rom::SETPIECE_GATE_STATES, {at::setpiece_gate_setup, at::setpiece_gate_hold,
                                                    at::setpiece_gate_rise, at::setpiece_gate_idle});
    image().state_table(rom::SETPIECE_IMPACT_STATES, {at::setpiece_impact_spawn, at::setpiece_impact_follow});
    image().state_table(rom::SETPIECE_COMMAND_SOURCES, {at::setpiece_command_none, at::setpiece_command_forward,
                                                        at::setpiece_command_sense, at::setpiece_command_none});
    image().state_table(rom::SETPIECE_GROUP_B_STATES,
                        {0x02B830, 0x02B85C, 0x02B862, 0x02B868, 0x02B86E, 0x02B8AC, 0x02B8D8});
    for (int i = 0; i < 4; ++i)
      image().lng(rom::SETPIECE_WRAP_PART_SLOTS + 4 * i, 0xFF000000u | slot::address(WRAP_FIRST + i));
    // What the cartridge's code at the strike test's A6 does for the player.
    on_impact_spawn = [this] {
      const uint32_t s = setpiece::impact_slot;
      for (uint32_t i = 0; i < slot::BYTES; i += 2) ram_w16(s + i, 0);
      ram_w16(s + obj::type, MARK_TYPE);
      ram_w16(s + obj::x, cpu().d[5]);
      ram_w16(s + obj::y, cpu().d[6] - 16);
      ram_w16(s + obj::substate, 12);
      ram_w8(s + obj::priority, 0xFF);
      ram_w16(s + obj::state, 1);
    };
    prepare({}, SVC_SOUND | SVC_POINTS);
  }

  // The set piece's contest frame (states 15 and 16: both sides, the
  // position handler and the scroll sequence) and its end states.
  void contest_frame() {
    const uint32_t self = cpu().a[1];
    auto jsr = [self](uint32_t target) {
      cpu_a1() = self;
      tr_call(nullptr, 0x02AA80, target, 0x02AA84, 0, true);
    };
    const uint16_t state = ram16(ram::general_pool + obj::state);
    if (state >= 17) {
      static const uint32_t end[4] = {at::setpiece_end_launch_rival, at::setpiece_end_rival_fall,
                                      at::setpiece_end_whiteout, at::setpiece_end_finish};
      jsr(end[state - 17]);
      return;
    }
    static const uint32_t rival_side[3] = {at::setpiece_strike_test_rival, at::setpiece_rival_struck,
                                           at::setpiece_rival_recoil};
    static const uint32_t player_side[3] = {at::setpiece_strike_test_player, at::setpiece_player_struck,
                                            at::setpiece_player_recoil};
    static const uint32_t positions[4] = {at::setpiece_pos0_update, at::setpiece_pos1_update,
                                          at::setpiece_pos2_update, at::setpiece_pos3_update};
    jsr(rival_side[ram16(ram::setpiece_rival_struck_count)]);
    jsr(player_side[ram16(ram::setpiece_player_struck_count)]);
    jsr(positions[ram16(ram::general_pool + setpiece::position)]);
    jsr(at::setpiece_scroll_sequence);
    cpu_a1() = self;
    if (state == 15 && ram16(ram::setpiece_rival_hits_left) == 0) {
      ram_w16(ram::general_pool + obj::state, 16);
      ram_w16(ram::general_pool + obj::substate, 48);
    } else if (state == 16) {
      ram_w16(ram::general_pool + obj::substate, ram16(ram::general_pool + obj::substate) - 1);
      if (ram16(ram::general_pool + obj::substate) == 0) ram_w16(ram::general_pool + obj::state, 17);
    }
  }
  static uint32_t& cpu_a1() { return g_machine.cpu.a[1]; }
};

struct Frame {
  int frame;
  int16_t state;  // -1: slot freed
  uint16_t hits, rival_count, player_count;
  int16_t player_x, player_hp, scene_x, camera_x;
  int16_t mark;  // substate, -1: no mark
};

TEST_F(SetpieceIntegrationTest, ContestStrikesRecoilsAndEnd) {
  SlotBuilder(SETPIECE_SLOT).type(212).state(15).field(obj::hidden, 1).field(setpiece::scene_x, 1000)
      .field(setpiece::group_b_state, 2).field(setpiece::group_d_state, 2);
  SlotBuilder(slot::PLAYER).state(30).pos(100, 200).x_vel(0x00010000).field(obj::hp, 100);
  SlotBuilder(setpiece::PLAYER_STRIKER_SLOT).type(CAST_TYPE).field(obj::hidden, 1).pos(100, 180);
  SlotBuilder(RIVAL).type(CAST_TYPE).field(obj::hidden, 1).pos(300, 150);
  SlotBuilder(setpiece::RIVAL_STRIKER_SLOT).type(CAST_TYPE).field(obj::hidden, 1).pos(330, 140);
  SlotBuilder(setpiece::PARTNER_HIGH_SLOT).type(CAST_TYPE).field(obj::hidden, 1);
  SlotBuilder(GATE).type(GATE_TYPE).state(1).field(obj::hidden, 1).pos(0, 448);
  for (int i = 0; i < 4; ++i) SlotBuilder(WRAP_FIRST + i).type(CAST_TYPE).field(obj::hidden, 1);
  ram_w16(ram::setpiece_rival_hits_left, 2);
  ram_w16(ram::player_special_flag, 1);
  ram_w32(ram::camera_x, 0);

  std::map<int, Frame> seen;
  std::map<int, std::vector<uint16_t>> sounds;
  std::vector<int> rival_effects;
  for (int f = 1; f <= LAST; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    services().sounds.clear();
    clear_calls();
    call(at::obj_run_all);
    if (!services().sounds.empty()) sounds[f] = services().sounds;
    for (uint32_t a : call_addresses())
      if (a == at::setpiece_rival_strike_effect) rival_effects.push_back(f);
    const bool alive = slot_get(SETPIECE_SLOT, obj::type) == 212;
    const bool mark = slot_get(MARK, obj::type) == MARK_TYPE;
    seen[f] = {f,
               static_cast<int16_t>(alive ? slot_get(SETPIECE_SLOT, obj::state) : -1),
               ram16(ram::setpiece_rival_hits_left),
               ram16(ram::setpiece_rival_struck_count),
               ram16(ram::setpiece_player_struck_count),
               static_cast<int16_t>(slot_x(slot::PLAYER)),
               static_cast<int16_t>(ram16(ram::player_hp)),
               static_cast<int16_t>(ram16(ram::general_pool + setpiece::scene_x)),
               static_cast<int16_t>(ram16(ram::camera_x)),
               static_cast<int16_t>(mark ? slot_get(MARK, obj::substate) : -1)};
    if (mark) {
      EXPECT_EQ(slot_x(MARK), slot_x(slot::PLAYER) + 64) << f;
    }
    if (f == 9) {
      EXPECT_EQ(ram32(ram::player_x_vel), 0u);  // the gate stopped the player
    }
    if (!alive) break;
  }

  // Both sides strike in frame 1 and take their toll in frame 2; the
  // recoils run frames 3-23 (player -14, -14, -13 ...; the rival's scene +14,
  // +13, +13 ...), the gate at x 0 holds the player at 16 from frame 9. The
  // rival's count is back to 0 in frame 23, its second strike lands in frame
  // 24 and takes its last hit in frame 25: 48 frames of recoil and of
  // state 16, then the launch (frame 74), 80 frames of fall, the whiteout
  // (frame 155) and 48 frames of pause; frame 203 frees the slot.
  const Frame expect[] = {
      {1, 15, 2, 1, 1, 100, 100, 1000, 0, 11},    {2, 15, 1, 2, 2, 100, 84, 1000, 0, 10},
      {3, 15, 1, 2, 2, 86, 84, 1014, 14, 9},      {4, 15, 1, 2, 2, 72, 84, 1027, 28, 8},
      {8, 15, 1, 2, 2, 22, 84, 1075, 78, 4},      {9, 15, 1, 2, 2, 16, 84, 1086, 89, 3},
      {11, 15, 1, 2, 2, 16, 84, 1106, 110, 1},    {12, 15, 1, 2, 2, 16, 84, 1115, 120, -1},
      {23, 15, 1, 0, 0, 16, 84, 1184, 194, -1},   {24, 15, 1, 1, 0, 16, 84, 1184, 194, -1},
      {25, 16, 0, 2, 0, 16, 84, 1184, 194, -1},   {26, 16, 0, 2, 0, 16, 84, 1198, 194, -1},
      {72, 16, 0, 2, 0, 16, 84, 1380, 194, -1},   {73, 17, 0, 0, 0, 16, 84, 1380, 194, -1},
      {74, 18, 0, 0, 0, 16, 84, 1380, 194, -1},   {153, 18, 0, 0, 0, 16, 84, 1380, 194, -1},
      {154, 19, 0, 0, 0, 16, 84, 1380, 194, -1},  {155, 20, 0, 0, 0, 16, 84, 1380, 194, -1},
      {202, 20, 0, 0, 0, 16, 84, 1380, 194, -1},  {203, -1, 0, 0, 0, 16, 84, 0, 194, -1},
  };
  for (const Frame& e : expect) {
    SCOPED_TRACE(e.frame);
    ASSERT_TRUE(seen.count(e.frame));
    const Frame& s = seen[e.frame];
    EXPECT_EQ(s.state, e.state);
    EXPECT_EQ(s.hits, e.hits);
    EXPECT_EQ(s.rival_count, e.rival_count);
    EXPECT_EQ(s.player_count, e.player_count);
    EXPECT_EQ(s.player_x, e.player_x);
    EXPECT_EQ(s.player_hp, e.player_hp);
    EXPECT_EQ(s.scene_x, e.scene_x);
    EXPECT_EQ(s.camera_x, e.camera_x);
    EXPECT_EQ(s.mark, e.mark);
  }
  EXPECT_EQ(seen.rbegin()->first, LAST);
  EXPECT_EQ(sounds, (std::map<int, std::vector<uint16_t>>{{1, {0x047F, 0x047F}}, {24, {0x047F}}}));
  EXPECT_EQ(rival_effects, (std::vector<int>{1, 24}));
  // The fall's end removed the wrapping parts; the finish removed the cast
  // listed with step group a onwards, moved the player on and awarded 212.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slot_get(WRAP_FIRST + i, obj::type), 0u);
  EXPECT_EQ(slot_get(setpiece::PLAYER_STRIKER_SLOT, obj::type), 0u);
  EXPECT_EQ(slot_get(setpiece::PARTNER_HIGH_SLOT, obj::type), 0u);
  EXPECT_EQ(ram16(ram::player_state), 36u);
  EXPECT_EQ(ram8(ram::player_priority), 0xFFu);
  EXPECT_EQ(ram16(ram::player_special_flag), 0u);
  EXPECT_EQ(services().awards, std::vector<uint16_t>{212});
  EXPECT_EQ(spawns, (std::vector<uint32_t>{ram::set_piece_slot_4, ram::set_piece_slot_4}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace setpiece_test

// The walker lead's handler and its state routines: the companion follows
// or is lost, the claims of the two group positions, the parts and the
// companion made, the reset beside the player and the walk states.
#include "walker_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace walker_test;

// A is the companion made and placed for a type 47 lead, and B is the one for other types, as the
// create and handler cases show.
constexpr int COMPANION_A = 50;  // $FFD900
constexpr int COMPANION_B = 51;  // $FFD980
// Slot 20 is neither group position (LEAD or 14), so the handler and the free-slot claim run on a
// lead outside both.
constexpr int FREE_LEAD = 20;

class WalkerLeadTest : public WalkerWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    // State 3 is the plain state step; the others are not reached here.
    walker_world({at::actor_walker_next_state, at::actor_walker_next_state, at::actor_walker_next_state,
                  at::actor_walker_next_state});
    install();
  }
  // The lead also gets screen_x 150 and both bound fields before the parts are laid out after it.
  void group(int32_t x, int32_t y, uint16_t type = 47) {
    SlotBuilder(LEAD).type(type).pos(x, y).field(obj::group_lead, slot::address(LEAD)).field(obj::screen_x, 150)
        .field(obj::bound_right, BOUND_RIGHT).field(obj::bound_left, BOUND_LEFT);
    for (int k = 1; k <= PARTS; ++k) SlotBuilder(LEAD + k).type(FIRST_PART_TYPE - 1 + k).pos(x, y);
  }
  // Every byte of a slot set to `v`.
  static void fill_slot(int s, uint8_t v) {
    // Used to show that creation clears each slot: after 0x5A fills every byte, x reads back as 0.
    for (uint32_t i = 0; i < slot::BYTES; ++i) ram_w8(slot::address(s) + i, v);
  }
};

// The entry picks the companion whose palette_override the lead copies (main_a uses slot 50,
// main_b uses slot 51). The lead's type picks the companion that is placed at the lead's x and y +
// 32: (300, 152). A companion with hp -1 is not placed, the state becomes 16 instead of 4, and its
// flags drop bits 4 and 6 (0xFF becomes 0xAF).
TEST_F(WalkerLeadTest, HandlerRunsTheStateAndKeepsTheCompanionBelowOrLosesIt) {
  struct Case {
    const char* what;
    uint32_t entry;
    uint16_t type;
    int16_t hp;
    int palette_from, placed;  // companion slots; -1 = not placed
    uint16_t state_out;
    uint8_t flags_out;
  } cases[] = {
      {"type 47, hp 0", at::actor_walker_lead_main_a, 47, 0, COMPANION_A, COMPANION_A, 4, 0xFF},
      {"other type", at::actor_walker_lead_main_b, 64, 0, COMPANION_B, COMPANION_B, 4, 0xFF},
      {"hp -1: state 16, harmless", at::actor_walker_lead_main_a, 47, -1, COMPANION_A, -1, 16, 0xAF},
      {"palette by entry, place by type", at::actor_walker_lead_main_b, 47, 5, COMPANION_B, COMPANION_A, 4, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    // State 3 runs next_state, which on its own takes the state to 4.
    SlotBuilder(FREE_LEAD).type(c.type).state(3).pos(300, 120);
    for (int s : {COMPANION_A, COMPANION_B})
      SlotBuilder(s).type(112).pos(7, 7).hp(c.hp).flags(0xFF).field(obj::palette_override, 0x80 + s);
    on_lead(c.entry, FREE_LEAD);
    EXPECT_EQ(slot_get(FREE_LEAD, obj::palette_override), 0x80u + static_cast<uint32_t>(c.palette_from));
    EXPECT_EQ(slot_get(FREE_LEAD, obj::state), c.state_out);
    for (int s : {COMPANION_A, COMPANION_B}) {
      SCOPED_TRACE(s);
      const bool placed = s == c.placed;
      EXPECT_EQ(slot_x(s), placed ? 300 : 7);
      EXPECT_EQ(slot_y(s), placed ? 152 : 7);
      // Only the companion the palette came from is held to flags_out; the other one keeps 0xFF.
      EXPECT_EQ(slot_get(s, obj::flags), s == c.palette_from ? c.flags_out : 0xFFu);
    }
  }
}

// A claim copies the lead and the slot after it to `to` and `to` + 1. The new lead gets its own
// address as group_lead, flags 0x06 become 0x05, frame 0, hidden 1, both bounds, and
// power_on_timer 1. The state rises by 2 for the $FFC200 claim and by 1 for the $FFC700 one.
TEST_F(WalkerLeadTest, ClaimsMoveTheLeadAndTheSlotAfterIt) {
  struct Case {
    const char* what;
    int from;
    uint32_t entry;
    int to;
    uint16_t state_rise;
    bool freed;
  } cases[] = {
      {"$FFC700 to $FFC200", 14, at::actor_walker_claim_slot_c200, LEAD, 2, false},
      {"$FFC200 onto itself", LEAD, at::actor_walker_claim_slot_c200, LEAD, 2, false},
      {"a free slot to $FFC700", FREE_LEAD, at::actor_walker_claim_slot_c700, 14, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    services_.cleared_slots.clear();
    // Scripts 0x11110000 + k mark the ten target slots so that their clearing shows.
    for (int k = 0; k < 10; ++k) SlotBuilder(c.to + k).anim_script(0x11110000u + static_cast<uint32_t>(k));
    SlotBuilder(c.from).type(47).state(1).pos(6000, 90).frame(0x55).flags(0x06).anim_script(0x22220000)
        .field(obj::hidden, 0);
    SlotBuilder(c.from + 1).type(99).pos(1, 2);
    on_lead(c.entry, c.from);
    EXPECT_EQ(slot_get(c.to, obj::type), 47u);
    EXPECT_EQ(slot_get(c.to, obj::state), 1u + c.state_rise);
    EXPECT_EQ(slot_x(c.to), 6000);
    EXPECT_EQ(slot_get(c.to, obj::group_lead), slot::address(c.to));
    EXPECT_EQ(slot_get(c.to, obj::flags), 0x05u) << "bit 1 cleared, bit 0 set";
    EXPECT_EQ(slot_get(c.to, obj::frame), 0u);
    EXPECT_EQ(slot_get(c.to, obj::hidden), 1u);
    EXPECT_EQ(slot_get(c.to, obj::bound_right), BOUND_RIGHT);
    EXPECT_EQ(slot_get(c.to, obj::bound_left), BOUND_LEFT);
    EXPECT_EQ(slot_get(c.to + 1, obj::type), 99u);
    EXPECT_EQ(ram16(ram::power_on_timer), 1u);
    // The ten target slots lose their scripts before the copy brings the
    // moved pair's (cleared too when the lead sat inside the ten).
    const bool inside = c.from >= c.to && c.from < c.to + 10;
    // A lead moving from 14 to LEAD sits inside the ten target slots, so its script is cleared
    // too. From slot 20, the 0x22220000 script arrives with the copy.
    EXPECT_EQ(slot_get(c.to, obj::anim_script), inside ? 0u : 0x22220000u);
    for (int k = 2; k < 10; ++k) {
      if (c.to + k == c.from) continue;
      EXPECT_EQ(slot_get(c.to + k, obj::anim_script), 0u) << k;
    }
    // Only the claim from a free slot clears the old slot through the service, and only that slot;
    // the slot after it keeps type 99.
    if (c.freed) {
      EXPECT_EQ(services_.cleared_slots, std::vector<uint32_t>{slot::address(c.from)});
      EXPECT_EQ(slot_get(c.from, obj::type), 0u);
      EXPECT_EQ(slot_get(c.from + 1, obj::type), 99u) << "the slot after it stays";
    } else {
      EXPECT_TRUE(services_.cleared_slots.empty());
      if (c.from != c.to) {
        EXPECT_EQ(slot_get(c.from, obj::type), 47u);
      }
    }
  }
}

// Parts 1 to PARTS get types 34 + k, hidden 1 and flags 1, with palette_override 0xFE on parts 6
// and up only. The companion is slot 50 with type 112 for lead type 47, or slot 51 with type 113
// for type 64, and gets frame 0x39, priority 0xFF and timer 3. The lead ends in state 7 with A1
// back on it.
TEST_F(WalkerLeadTest, CreatePartsAndTheCompanionOfEachLeadType) {
  for (auto [type, companion, companion_type] : {std::tuple<uint16_t, int, uint16_t>{47, COMPANION_A, 112},
                                                 {64, COMPANION_B, 113}}) {
    SCOPED_TRACE(type);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    for (int k = 1; k <= PARTS; ++k) fill_slot(LEAD + k, 0x5A);
    fill_slot(companion, 0x5A);
    SlotBuilder(LEAD).type(type).state(2).pos(100, 100);
    on_lead(at::actor_walker_create_parts);
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(LEAD));
    EXPECT_EQ(slot_get(LEAD, obj::state), 7u);
    EXPECT_EQ(slot_get(LEAD, obj::frame), FRAME_PART_FIVE);
    for (int k = 1; k <= PARTS; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(slot_get(part(k), obj::type), 34u + static_cast<uint32_t>(k));
      EXPECT_EQ(slot_get(part(k), obj::hidden), 1u);
      EXPECT_EQ(slot_get(part(k), obj::flags), 0x01u);
      EXPECT_EQ(slot_get(part(k), obj::palette_override), k >= 6 ? 0xFEu : 0u);
      EXPECT_EQ(slot_get(part(k), obj::x), 0u) << "cleared";
    }
    EXPECT_EQ(slot_get(companion, obj::type), companion_type);
    EXPECT_EQ(slot_get(companion, obj::frame), 0x39u);
    EXPECT_EQ(slot_get(companion, obj::events), 0u);
    EXPECT_EQ(slot_get(companion, obj::flags), 1u);
    EXPECT_EQ(slot_get(companion, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(companion, obj::hidden), 1u);
    EXPECT_EQ(slot_get(companion, obj::timer), 3u);
    EXPECT_EQ(slot_get(companion, obj::hp), 0u);
  }
}

// The lead is placed 368 from the player: left with facing 1 for type 64 (6500 - 368 = 6132),
// right with facing 0 for type 47 (7000 + 368 = 7368). If that reaches the edge, which is 5872 or
// 7424 in these cases, it goes 464 the other way instead: a player at 6240 gives 6240 + 464 =
// 6704, while one at 6241 gives 5873.
TEST_F(WalkerLeadTest, ResetPutsTheLeadBesideThePlayer) {
  struct Case {
    uint16_t type;
    int16_t player_x;
    int16_t lead_x;
    uint8_t facing;
  } cases[] = {
      {64, 6500, 6132, 1},
      {64, 5872 + 368, 6704, 1},   // at the bound: 464 to the other side
      {64, 5872 + 369, 5873, 1},
      {47, 7000, 7368, 0},
      {47, 7424 - 368, 6592, 0},
      {47, 7424 - 369, 7423, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " player " << c.player_x);
    group(6000, 150, c.type);
    SlotBuilder(LEAD, SlotBuilder::keep).state(7).timer(77).field(obj::walk_phase_b, 5)
        .field(obj::tip_a_prev_x, 9).field(obj::tip_b_prev_x, 9).field(obj::walk_mode, 2)
        .field(obj::priority, 0xFF).hp(-3).field(obj::damage, 0xFFFE).facing(0x42);
    SlotBuilder(TIP_B_SLOT, SlotBuilder::keep).field(obj::support_tip, 1);
    SlotBuilder(slot::PLAYER).type(1).pos(c.player_x, 100);
    on_lead(at::actor_walker_reset_02338e);
    // The reset also sets y to 80 and zeroes the walk fields, priority, hp and damage. It sets
    // phase B to PHASE_B_START, gathers both tips at the lead's x, and leaves that x in the low
    // word of D0.
    EXPECT_EQ(slot_get(LEAD, obj::state), 8u);
    EXPECT_EQ(slot_x(LEAD), c.lead_x);
    EXPECT_EQ(slot_y(LEAD), 80);
    EXPECT_EQ(slot_get(LEAD, obj::facing), c.facing);
    EXPECT_EQ(slot_x(TIP_A_SLOT), c.lead_x);
    EXPECT_EQ(slot_x(TIP_B_SLOT), c.lead_x);
    EXPECT_EQ(slot_get(TIP_B_SLOT, obj::support_tip), 0u);
    EXPECT_EQ(slot_get(LEAD, obj::timer), 0u);
    EXPECT_EQ(slot_get(LEAD, obj::walk_phase_b), PHASE_B_START);
    EXPECT_EQ(slot_get(LEAD, obj::tip_a_prev_x), 0u);
    EXPECT_EQ(slot_get(LEAD, obj::tip_b_prev_x), 0u);
    EXPECT_EQ(slot_get(LEAD, obj::walk_mode), 0u);
    EXPECT_EQ(slot_get(LEAD, obj::priority), 0u);
    EXPECT_EQ(slot_get(LEAD, obj::hp), 0u);
    EXPECT_EQ(slot_get(LEAD, obj::damage), 0u);
    EXPECT_EQ(cpu().d[0] & 0xFFFF, static_cast<uint16_t>(c.lead_x));
  }
}

// Each case starts in state 9 with walk_mode 3. The walk state ends its pause on the near bit,
// dropping the bit and taking state 10. Otherwise it counts substate down, and once substate is 0
// it steps in mode 0. Mode 1 steps by 8 and rises to state 10 once if either phase reaches 48. The
// first step turns 0x04 into 0x08 and takes state 10.
TEST_F(WalkerLeadTest, WalkStates) {
  struct Case {
    const char* what;
    uint32_t entry;
    uint8_t bits_in;
    uint16_t pause, phase_a, phase_b;
    uint16_t state_out, pause_out;
    uint8_t bits_out;
    bool stepped;
    uint16_t mode_out;
  } cases[] = {
      {"walk: near bit wins over the pause", at::actor_walker_walk, 0x18, 5, 0, 96, 10, 5, 0x08, false, 3},
      {"walk: pause counts down", at::actor_walker_walk, 0x08, 5, 0, 96, 9, 4, 0x08, false, 3},
      {"walk: steered step in mode 0", at::actor_walker_walk, 0x08, 0, 0, 96, 9, 0, 0x08, true, 0},
      {"first step: then move right", at::actor_walker_first_step, 0x04, 0, 0, 96, 10, 0, 0x08, true, 3},
      {"mode 1: phase A reaches 48", at::actor_walker_mode1_step, 0x08, 0, 40, 96, 10, 0, 0x08, true, 1},
      {"mode 1: phase B reaches 48", at::actor_walker_mode1_step, 0x08, 0, 0, 40, 10, 0, 0x08, true, 1},
      {"mode 1: both at 48 rise once", at::actor_walker_mode1_step, 0x08, 0, 40, 40, 10, 0, 0x08, true, 1},
      {"mode 1: neither", at::actor_walker_mode1_step, 0x08, 0, 0, 96, 9, 0, 0x08, true, 1},
      {"next state", at::actor_walker_next_state, 0x08, 3, 0, 96, 10, 3, 0x08, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    SlotBuilder(slot::PLAYER).type(1).pos(100, 100);  // far off: no near bit from the steering
    group(1000, 100);
    SlotBuilder(LEAD, SlotBuilder::keep).state(9).substate(c.pause).field(obj::steer_bits, c.bits_in)
        .timer(c.phase_a).field(obj::walk_phase_b, c.phase_b).field(obj::walk_mode, 3);
    on_lead(c.entry);
    EXPECT_EQ(slot_get(LEAD, obj::state), c.state_out);
    EXPECT_EQ(slot_get(LEAD, obj::substate), c.pause_out);
    EXPECT_EQ(slot_get(LEAD, obj::steer_bits), c.bits_out);
    EXPECT_EQ(slot_get(LEAD, obj::walk_mode), c.mode_out);
    // Tip B's frame is FRAME_TIP only after a phase step; otherwise it stays 0 from the memset.
    EXPECT_EQ(slot_get(TIP_B_SLOT, obj::frame), c.stepped ? FRAME_TIP : 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

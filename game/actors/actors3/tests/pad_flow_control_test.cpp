// The pad-driven flow: the flow from Up and Down, the lift out at or below
// the object's line, player state 22 turned into 3, and the speed limit with
// the player states it skips.
#include <cstring>
#include <vector>

#include "game/testing/game_kit.h"

// Routine under test; SetUp binds it to at::actor_pad_flow_control, so a call at that address runs
// this function on the slot held in A1.
void actor_pad_flow_control();

namespace {
namespace VXM_TEST_FILE {

// Slot the routine runs on. frame() checks that A1 still points at this slot when the routine
// returns.
constexpr int FLOW = 11;
constexpr uint8_t UP = 1, DOWN = 2;
// Second long word of the flow vector, the vertical flow. The first long word at ram::flow_vector
// is the horizontal flow, which every case checks is left alone.
constexpr uint32_t FLOW_Y = ram::flow_vector + 4;
// The object's line as a 16.16 value, 448 pixels. The first call writes 0x01C0 = 448 into the
// object's y pixel word, and the lift compares the player's y against this value.
constexpr uint32_t LINE = 448u << 16;

class PadFlowTest : public GameTest {
 protected:
  // RAM is zeroed after install(), so each test starts with the player at y 0, above the line,
  // with no pad bits and in state 0.
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::actor_pad_flow_control, actor_pad_flow_control}});
    // Stands in for the state-setting routine. It writes 3 into the state word of the object that
    // A1 points at, masked to 24 bits. A lift is therefore visible both in ram::player_state and
    // as a recorded call.
    stub(at::player_set_state_3, [] { ram_w16((g_machine.cpu.a[1] & 0xFFFFFF) + obj::state, 3); });
    install();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  }
  // One call of the routine on the flow object. The check afterwards requires that A1 is restored
  // to the object, whatever the routine used it for in between.
  void frame() {
    call_on(at::actor_pad_flow_control, FLOW);
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(FLOW));
  }
};

// State 0 is the placement call. It overwrites only the pixel words, with x 0x0CA0 (3232) and y
// 0x01C0 (448), and keeps the fraction words 0x1234 and 0x5678. It then advances the state to 1.
TEST_F(PadFlowTest, FirstCallPlacesTheObjectKeepingItsFractions) {
  SlotBuilder(FLOW).type(300).x_fx(0x00001234).y_fx(0x00005678);
  frame();
  EXPECT_EQ(slot_get(FLOW, obj::x), 0x0CA01234u);
  EXPECT_EQ(slot_get(FLOW, obj::y), 0x01C05678u);
  EXPECT_EQ(slot_get(FLOW, obj::state), 1u);
}

// The flow is -0.5 (0xFFFF8000) for Up alone, +0.5 (0x8000) for Down alone, and 0 for both or
// neither. A lift happens only when the player's y is at or past LINE with Up held and not in
// state 8. The lift moves the player up one pixel (0x10000) through the state-3 call. State 9
// clamps |y_vel| above 3.0 to 3.0 and clears the vertical flow.
TEST_F(PadFlowTest, FlowLiftAndSpeedLimit) {
  struct Case {
    const char* name;
    uint32_t player_y;
    uint8_t pad;
    uint16_t state;
    int32_t y_vel;
    uint16_t state_after;
    uint32_t player_y_after;
    int32_t y_vel_after;
    uint32_t flow;
    int lifts;
  } cases[] = {
      {"on the line with Up: lifted a pixel", LINE, UP, 5, 0, 3, LINE - 0x10000, 0, 0xFFFF8000, 1},
      {"just above the line: not lifted", LINE - 1, UP, 5, 0, 5, LINE - 1, 0, 0xFFFF8000, 0},
      {"below in state 8: no lift, flow still up", LINE + 0x100000, UP, 8, 0, 8, LINE + 0x100000, 0, 0xFFFF8000, 0},
      {"below without Up", LINE + 0x100000, DOWN, 5, 0, 5, LINE + 0x100000, 0, 0x8000, 0},
      {"state 22 always becomes 3", 0, 0, 22, 0, 3, 0, 0, 0, 1},
      {"Up and Down: no flow", 0, UP | DOWN, 5, 0, 5, 0, 0, 0, 0},
      {"3.5 in state 9: held at 3.0, flow cleared", 0, DOWN, 9, 0x38000, 9, 0, 0x30000, 0, 0},
      {"3.5 in state 10: left alone", 0, DOWN, 10, 0x38000, 10, 0, 0x38000, 0x8000, 0},
      {"exactly 3.0 kept", 0, DOWN, 9, 0x30000, 9, 0, 0x30000, 0x8000, 0},
      {"-3.5 held at -3.0", 0, UP, 9, -0x38000, 9, 0, -0x30000, 0, 0},
      {"exactly -3.0 kept", 0, UP, 9, -0x30000, 9, 0, -0x30000, 0xFFFF8000, 0},
      {"lifted from state 6: the limit sees state 3", LINE, UP, 6, 0x38000, 3, LINE - 0x10000, 0x30000, 0, 1},
  };
  // In each skipped state the routine leaves a speed of 5.0 as it is. The player's y stays 0 from
  // SetUp, so no lift can change the state first.
  for (uint16_t skipped : {6, 7, 8, 11}) {
    SCOPED_TRACE(skipped);
    ram_w16(ram::player_state, skipped);
    ram_w32(ram::player_y_vel, 0x50000);
    ram_w8(ram::pad_held, DOWN);
    // state(1) skips the placement call, so the routine goes straight to the flow and limit logic.
    SlotBuilder(FLOW).type(300).state(1).y_fx(LINE);
    frame();
    EXPECT_EQ(ram32(ram::player_y_vel), 0x50000u);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call log is cleared per case, so its size counts only this case's lifts.
    clear_calls();
    ram_w32(ram::player_y, c.player_y);
    ram_w8(ram::pad_held, c.pad);
    ram_w16(ram::player_state, c.state);
    ram_w32(ram::player_y_vel, static_cast<uint32_t>(c.y_vel));
    // Non-zero values in both flow words. A horizontal word that must survive and a vertical word
    // that every case expects to be overwritten, even with 0.
    ram_w32(ram::flow_vector, 0x12345678);
    ram_w32(FLOW_Y, 0x0BADF00D);
    SlotBuilder(FLOW).type(300).state(1).y_fx(LINE);
    frame();
    EXPECT_EQ(ram16(ram::player_state), c.state_after);
    EXPECT_EQ(ram32(ram::player_y), c.player_y_after);
    EXPECT_EQ(static_cast<int32_t>(ram32(ram::player_y_vel)), c.y_vel_after);
    EXPECT_EQ(ram32(FLOW_Y), c.flow);
    EXPECT_EQ(ram32(ram::flow_vector), 0x12345678u) << "the horizontal flow is not touched";
    // Each lift, and the forced state-22 change, makes exactly one call to the state-3 routine.
    // Cases without a lift make none.
    EXPECT_EQ(static_cast<int>(calls().size()), c.lifts);
    // The player object is passed in A1 as the full long 0xFFFFC000. The stub masks it to 24 bits
    // before writing.
    for (const StubCall& call : calls()) EXPECT_EQ(call.cpu.a[1], 0xFFFFC000u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

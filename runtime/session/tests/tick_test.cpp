// The session tick on the smoke cartridge: the kept input record, the
// post-frame hook's stop, and the record's accessors.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/exec/machine.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/session/tick.h"
#include "state_machine_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace state_test;

// Both ports' button words and six-button flags as the bus holds them; the defaulted == lets a
// whole vector of snapshots be compared at once.
struct PortView {
  uint16_t buttons[2];
  uint8_t six[2];
  bool operator==(const PortView&) const = default;
};
std::vector<PortView> g_seen;

// Used as pre_frame, which session_tick calls after loading the ports, so g_seen gets one snapshot
// per tick of what the bus received.
void record_ports(void*) {
  const BusIo& b = g_chip.bus;
  g_seen.push_back({{b.pad_buttons[0], b.pad_buttons[1]}, {b.pad_six_button[0], b.pad_six_button[1]}});
}

// One byte of 68000 RAM that the test only checks for being nonzero after a press and unchanged
// afterwards.
uint8_t pad_held_byte() { return g_machine.m68k_ram[0xB070]; }

// One tick with input, then two with none: the kept record is reused, so the bus and the game see
// identical buttons three times and the record still equals in byte for byte.
TEST_F(StateTest, TicksWithoutInputPresentTheLastRecordAgain) {
  TickInput in{};
  in.pads[0] = 0x80 | 0x40;  // Start and A
  in.pads[1] = 0x0100;       // X, on a six-button pad
  in.six_button[1] = 1;
  in.active_players = 3;
  const TickHooks hooks{record_ports, nullptr, nullptr, nullptr, nullptr};
  g_seen.clear();
  ASSERT_EQ(session_tick(&in, nullptr, &hooks), 1);
  const uint8_t held = pad_held_byte();
  EXPECT_NE(held, 0) << "the game saw the buttons";
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(session_tick(nullptr, nullptr, &hooks), 1);
    EXPECT_EQ(pad_held_byte(), held) << "tick " << i;
  }
  // Only pads 0 and 1 and their six-button flags reach the bus, so want holds 0xC0 and 0x0100 with
  // flags 0 and 1.
  const PortView want{{0xC0, 0x0100}, {0, 1}};
  EXPECT_EQ(g_seen, std::vector<PortView>(3, want));
  EXPECT_EQ(std::memcmp(session_input_block(), &in, sizeof in), 0);
}

// Chosen per case, so one hook function can answer 0, 1 or -1.
int g_answer;
int answer_post_frame(void*) { return g_answer; }

// Only the answer 0 makes the tick return 0 and adds nothing to the tick count or the machine's
// frame_count; 1 and -1 both add one to each.
TEST_F(StateTest, APostFrameHookAnsweringZeroEndsTheTickUncounted) {
  struct Case {
    int answer;
    int result;
    uint32_t counted;  // ticks and execution-core frames added
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {-1, 1, 1}};
  for (const Case& c : cases) {
    g_answer = c.answer;
    const TickHooks hooks{nullptr, nullptr, nullptr, answer_post_frame, nullptr};
    const uint32_t ticks = session_tick_count();
    const uint64_t frames = g_machine.frame_count;
    EXPECT_EQ(session_tick(nullptr, nullptr, &hooks), c.result) << c.answer;
    EXPECT_EQ(session_tick_count(), ticks + c.counted) << c.answer;
    EXPECT_EQ(g_machine.frame_count, frames + c.counted) << c.answer;
  }
}

// A null record is ignored, so the record set just before stays byte for byte.
TEST_F(StateTest, SettingTheInputRecordFromNothingChangesNothing) {
  TickInput in{};
  in.pads[5] = 0x0FFF;
  in.active_players = 0x3F;
  session_set_input_block(&in);
  session_set_input_block(nullptr);
  EXPECT_EQ(std::memcmp(session_input_block(), &in, sizeof in), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace

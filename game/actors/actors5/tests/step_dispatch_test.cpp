// The step dispatcher's table jump, the clearing of the step work area and
// the step command machine: string loading and record fetches.
#include <vector>

#include "step_fixture.h"

namespace steps {
namespace {
namespace VXM_TEST_FILE {

// ROM addresses where these tests place a command string and its records; the string and record
// pointer tables are aimed here.
constexpr uint32_t STRINGS = 0x031000, RECORDS = 0x032000;
constexpr int OBJ = 20;

class StepDispatchTest : public StepTest {};

// Each case points one table row at a target and stores that row in the object's step_routine
// byte. The dispatch must then reach the target exactly once, with A1 holding the object's slot
// address. Rows 0x7F and 0xFF reaching their targets show the byte is used as an unsigned index up
// to the last row, with two bytes per row.
TEST_F(StepDispatchTest, DispatchJumpsThroughTheTableByAnyStepIndex) {
  struct Case {
    uint8_t row;
    uint32_t target;
  } cases[] = {{2, STEP_STUB}, {0x7F, STEP_STUB_B}, {0xFF, STEP_STUB}, {3, 0x026000}};
  stub(0x026000, [this] { steps_seen.push_back({low24(cpu().a[1]), 0}); });
  install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    step_row(c.row, c.target);
    steps_seen.clear();
    slot_put(OBJ, obj::step_routine, c.row);
    // The high byte of A1 is set to 0xFF, but the recorder keeps only the low 24 bits, so the
    // check compares addresses alone.
    cpu().a[1] = 0xFF000000u | slot::address(OBJ);
    cpu().a[2] = 0xFFFFC300;
    // D7 starts with a pattern so the check below shows the dispatcher overwrites all 32 bits: the
    // expected value has a zero high word.
    cpu().d[7] = 0x12345678;
    call(at::actor_dispatch_byte98);
    ASSERT_EQ(steps_seen.size(), 1u);
    EXPECT_EQ(steps_seen[0].a1, slot::address(OBJ));
    // D7 ends holding the row's table word, which is the target's offset from the table start,
    // masked to 16 bits.
    EXPECT_EQ(cpu().d[7], (c.target - rom::STEP_ROUTINE_TABLE) & 0xFFFF);
  }
  // The final case's target is the last call recorded.
  EXPECT_EQ(call_addresses().back(), 0x026000u);
}

// Fills a span around the work area with 0xAA, then clears it. The count byte and the log bytes
// from ram::step_log up to 0xFF29B8 must become zero. The listed addresses lie outside both
// cleared ranges and must keep 0xAA.
TEST_F(StepDispatchTest, ClearWorkZeroesTheLogAndItsCountOnly) {
  for (uint32_t a = 0xFF2868; a < 0xFF29C0; ++a) ram_w8(a, 0xAA);
  cpu().d[0] = 0x55550000;
  call(at::actor_clear_work_2870);
  EXPECT_EQ(ram8(ram::step_log_count), 0);
  for (uint32_t a : {0xFF2871u, 0xFF2872u, 0xFF2873u, 0xFF29B8u, 0xFF286Fu}) EXPECT_EQ(ram8(a), 0xAA) << std::hex << a;
  for (uint32_t a = ram::step_log; a < 0xFF29B8; ++a) ASSERT_EQ(ram8(a), 0) << std::hex << a;
  // Only D0's low word changes, ending at 0xFFFF; the 0x5555 high word survives.
  EXPECT_EQ(cpu().d[0], 0x5555FFFFu);
  // A2 is left just past the last cleared byte.
  EXPECT_EQ(low24(cpu().a[2]), 0xFF29B8u);
}

// D0's low word 3 picks the fourth pointer of STEP_COMMAND_STRINGS (4 bytes each). Bytes are
// copied up to the 0xFF mark, which is not itself copied, and never more than 16. D0's low word
// ends at 15 minus the count copied: three bytes give 15 - 3 = 12, and sixteen give -1 = 0xFFFF.
TEST_F(StepDispatchTest, LoadCopiesAtMostSixteenBytesBeforeTheEndMark) {
  struct Case {
    const char* name;
    std::vector<uint8_t> string;
    size_t copied;
    uint16_t d0;
  } cases[] = {
      {"empty", {0xFF}, 0, 15},
      {"three", {1, 2, 3, 0xFF}, 3, 12},
      {"sixteen fill the buffer", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xFF}, 16, 0xFFFF},
      {"longer strings are cut", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0xFF}, 16, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rom_w32(rom::STEP_COMMAND_STRINGS + 4 * 3, STRINGS);
    rom_bytes(STRINGS, c.string);
    // The buffer is pre-filled two bytes past its 16-byte limit with 0xEE, so an overrun or a
    // copied end mark would show.
    for (int i = 0; i < 18; ++i) ram_w8(ram::step_command_buffer + i, 0xEE);
    // A nonzero index shows that loading resets it to 0.
    ram_w16(ram::step_command_index, 9);
    cpu().d[0] = 0xABCD0003;
    call(at::actor_load_step_commands);
    for (size_t i = 0; i < 18; ++i)
      EXPECT_EQ(ram8(ram::step_command_buffer + i), i < c.copied ? c.string[i] : 0xEE) << i;
    EXPECT_EQ(ram16(ram::step_command_index), 0);
    EXPECT_EQ(cpu().d[0], 0xABCD0000u | c.d0);
  }
}

// The string {7, 2} is loaded, then each fetch looks up the current command's record through
// STEP_COMMAND_RECORDS at 4 × code. Record bytes 0 to 9 land in counter (also step_byte_95 and
// step_byte_92), step_low, step_high, phase_shift, step_below, step_above, step_routine,
// step_delay, frame_set and mirror_set.
TEST_F(StepDispatchTest, FetchFillsTheStepFieldsFromTheCommandsRecord) {
  rom_w32(rom::STEP_COMMAND_STRINGS, STRINGS);
  rom_bytes(STRINGS, {7, 2, 0xFF});
  rom_w32(rom::STEP_COMMAND_RECORDS + 4 * 7, RECORDS);
  rom_w32(rom::STEP_COMMAND_RECORDS + 4 * 2, RECORDS + 16);
  rom_bytes(RECORDS, {0x90, 0x11, 0x22, 3, 0x44, 0x55, ROW_STUB_B, 9, 1, 0});
  rom_bytes(RECORDS + 16, {0x20, 1, 2, 4, 5, 6, ROW_STUB, 8, 0, 1});
  cpu().d[0] = 0;
  call(at::actor_load_step_commands);
  // Nonzero fields are preset so the checks below can tell which ones the fetch clears and which
  // it leaves.
  SlotBuilder(OBJ).field(obj::step, 0x77).field(obj::hold, 1).field(obj::step_byte_100, 5);
  ram_w8(ram::step_log_count, 9);
  ram_w16(ram::step_log_mark, 0x1234);
  cpu().a[1] = 0xFF000000u | slot::address(OBJ);
  // Pattern values in D0, D1 and A2 check that the fetch hands them back unchanged.
  cpu().d[0] = 0x01010101;
  cpu().d[1] = 0x02020202;
  cpu().a[2] = 0x03030303;
  call(at::actor_next_step_command);
  EXPECT_EQ(slot_get(OBJ, obj::step_code), 7u);
  for (SlotField f : {obj::counter, obj::step_byte_95, obj::step_byte_92}) EXPECT_EQ(slot_get(OBJ, f), 0x90u);
  EXPECT_EQ(slot_get(OBJ, obj::step_low), 0x11u);
  EXPECT_EQ(slot_get(OBJ, obj::step_high), 0x22u);
  EXPECT_EQ(slot_get(OBJ, obj::phase_shift), 3u);
  EXPECT_EQ(slot_get(OBJ, obj::step_below), 0x44u);
  EXPECT_EQ(slot_get(OBJ, obj::step_above), 0x55u);
  EXPECT_EQ(slot_get(OBJ, obj::step_routine), ROW_STUB_B);
  EXPECT_EQ(slot_get(OBJ, obj::step_delay), 9u);
  EXPECT_EQ(slot_get(OBJ, obj::frame_set), 1u);
  EXPECT_EQ(slot_get(OBJ, obj::mirror_set), 0u);
  EXPECT_EQ(slot_get(OBJ, obj::step), 0x77u) << "the fetch leaves obj.step alone";
  EXPECT_EQ(slot_get(OBJ, obj::hold), 0u);
  EXPECT_EQ(slot_get(OBJ, obj::step_byte_100), 0u);
  EXPECT_EQ(ram8(ram::step_log_count), 0);
  EXPECT_EQ(ram16(ram::step_log_mark), 0);
  // The fetch advances the command index by one per call.
  EXPECT_EQ(ram16(ram::step_command_index), 1);
  EXPECT_EQ(cpu().d[0], 0x01010101u);
  EXPECT_EQ(cpu().d[1], 0x02020202u);
  EXPECT_EQ(cpu().a[2], 0x03030303u);
  // The next dispatch runs the record's step routine; the next fetch reads
  // the string's second command.
  call(at::actor_dispatch_byte98);
  EXPECT_EQ(call_addresses().back(), STEP_STUB_B);
  // The second fetch uses index 1, reading code 2 and its record at RECORDS + 16.
  call(at::actor_next_step_command);
  EXPECT_EQ(slot_get(OBJ, obj::step_code), 2u);
  EXPECT_EQ(slot_get(OBJ, obj::counter), 0x20u);
  EXPECT_EQ(slot_get(OBJ, obj::mirror_set), 1u);
  EXPECT_EQ(ram16(ram::step_command_index), 2);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace steps

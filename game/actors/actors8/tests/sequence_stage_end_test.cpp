// The Start check, the stage end that happens at most once and never while a
// palette script runs, and the debris trail behind the player.
#include "sequence_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;

// Each case resets the stage to 5, clears the sounds and advances, then checks that only
// stage_end_status, stage_id and stack bytes changed.
TEST_F(SequenceTest, StartEndsTheStageOnlyWhenNothingHoldsItBack) {
  struct Case {
    const char* name;
    uint32_t entry;
    uint8_t pressed;
    uint16_t palette_script, status;
    bool ends;
  } cases[] = {
      {"start pressed", at::seq_check_skip, 0x80, 0, 0, true},
      {"start with other buttons", at::seq_check_skip, 0xFF, 0, 0, true},
      {"no start", at::seq_check_skip, 0x7F, 0, 0, false},
      {"palette script running", at::seq_check_skip, 0x80, 0x0100, 0, false},
      {"stage already ended", at::seq_check_skip, 0x80, 0, 1, false},
      {"a life lost ends it otherwise", at::seq_check_skip, 0x80, 0, 0xFFFF, false},
      {"end asked for directly", at::seq_end_stage, 0, 0, 0, true},
      {"end asked for under a palette script", at::seq_end_stage, 0, 0x0001, 0, false},
      {"end asked for twice", at::seq_end_stage, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    advances = 0;
    ram_w16(ram::stage_id, 5);
    ram_w8(ram::pad_pressed, c.pressed);
    ram_w16(ram::palette_scripts, c.palette_script);
    ram_w16(ram::stage_end_status, c.status);
    // Taken before the call, so ram_changes_outside lists any write made outside the allowed
    // ranges.
    const RamSnapshot before = ram_snapshot();
    call_on(c.entry, 3);
    EXPECT_EQ(advances, c.ends ? 1 : 0);
    EXPECT_EQ(ram16(ram::stage_id), c.ends ? NEXT_STAGE : 5u);
    EXPECT_EQ(ram16(ram::stage_end_status), c.ends ? 1u : c.status);
    EXPECT_EQ(services().sounds, c.ends ? S{0x06E0} : S{});
    // A1 comes back as call_on set it: the slot address with the top byte 0xFF.
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(3));
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
    EXPECT_TRUE(ram_changes_outside(before, {{ram::stage_end_status, ram::stage_end_status + 1},
                                             {ram::stage_id, ram::stage_id + 1},
                                             STACK_BYTES}).empty());
  }
}

// A Start press under a palette script is not remembered: the next frame
// without Start does nothing, a later press ends the stage.
TEST_F(SequenceTest, StartPressUnderPaletteScriptIsNotRemembered) {
  // The frames run in order on one fixture and advances is never reset. The fourth press finds
  // stage_end_status left at 1 by the third, so advances stays 1 and only one sound plays.
  const struct {
    uint8_t pressed;
    uint16_t palette_script;
    int advances;
  } frames[] = {{0x80, 1, 0}, {0x00, 0, 0}, {0x80, 0, 1}, {0x80, 0, 1}};
  for (const auto& f : frames) {
    ram_w8(ram::pad_pressed, f.pressed);
    ram_w16(ram::palette_scripts, f.palette_script);
    call(at::seq_check_skip);
    EXPECT_EQ(advances, f.advances);
  }
  EXPECT_EQ(services().sounds, S{0x06E0});
}

TEST_F(SequenceTest, PlayerTrailAsksForOneDebrisObjectBehindThePlayer) {
  // D1 holds a marked value; it is not part of the debris record, so it does not reach the
  // expected record.
  cpu().d[1] = 0x11111111;
  call_on(at::seq_player_trail, 4);
  ASSERT_EQ(debris.size(), 1u);
  // The recorded A1 is slot 0's address, not slot 4's: the trail points A1 at slot 0 for the spawn
  // call, then restores it.
  EXPECT_EQ(debris[0], (DebrisCall{slot::address(0), 1, 0xFFF0, 1, 0xFFFFF000u, 0x00001000u, 1, 1}));
  EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(4)) << "restored";
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

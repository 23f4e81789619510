// The set pieces' shared steps: state step with cue clear, animation set,
// one-sided speed limits on both axes, the priority strips.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

// The slot every step works on; A1 is pointed at it in SetUp, and the strips test checks A1 still
// points here afterwards.
constexpr int OBJ = 7;
// The RAM record the strip drawer builds and hands to the tile-string drawer; the stub fails the
// test if A0 points anywhere else.
constexpr uint32_t STRIP_RECORD = ram::effect_offset;

class SetPieceStepsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_next_state_clear82, actor_next_state_clear82},
              {at::actor_set_anim_script, actor_set_anim_script},
              {at::actor_apply_acceleration, actor_apply_acceleration},
              {at::actor_apply_acceleration_y, actor_apply_acceleration_y},
              {at::actor_draw_priority_strips, actor_draw_priority_strips}});
    // The tile-string drawer: records the row of the record it was given.
    stub(at::gfx_draw_tile_strings, [this] {
      // Only the low 24 bits of A0 form the address, so the high byte is masked off before
      // comparing or reading.
      const uint32_t a0 = cpu().a[0] & 0xFFFFFF;
      EXPECT_EQ(a0, STRIP_RECORD);
      EXPECT_EQ(cpu().d[4], 0u);
      rows.push_back(ram8(a0 + 1));
      // Clobbering D0 and A1 here means the later checks on both registers pass only if the strips
      // routine restores or sets them after each draw.
      cpu().d[0] = CLOBBER;  // the routine keeps D0 itself
      cpu().a[1] = CLOBBER;
    });
    image();
    install();
    cpu().a[1] = 0xFF000000u | slot::address(OBJ);
  }
  std::vector<uint8_t> rows;
};

// State 3 becomes 4, the substate and cue go to 0, and D0 is filled with a pattern to show the
// step leaves it alone.
TEST_F(SetPieceStepsTest, StateStepClearsSubstateAndAPendingCue) {
  SlotBuilder(OBJ).type(300).state(3).substate(5).field(obj::cue, 1);
  cpu().d[0] = 0x12345678;
  call(at::actor_next_state_clear82);
  EXPECT_EQ(slot_get(OBJ, obj::state), 4u);
  EXPECT_EQ(slot_get(OBJ, obj::substate), 0u);
  EXPECT_EQ(slot_get(OBJ, obj::cue), 0u);
  EXPECT_EQ(cpu().d[0], 0x12345678u);
}

TEST_F(SetPieceStepsTest, AnimationSetRestartsTheScriptFromItsFirstEntry) {
  // The old timer, delay and script are nonzero, so zeros afterwards show the step resets both
  // counters and replaces the script.
  SlotBuilder(OBJ).type(300).field(obj::anim_timer, 5).field(obj::anim_delay, 2).anim_script(0x011111);
  cpu().d[0] = 0x00021108;
  call(at::actor_set_anim_script);
  EXPECT_EQ(slot_get(OBJ, obj::anim_script), 0x00021108u);
  EXPECT_EQ(slot_get(OBJ, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(OBJ, obj::anim_delay), 0u);
  EXPECT_EQ(cpu().d[0], 0x00021108u);
}

// Thrust is added to the speed, and only the bound on the thrust's side is enforced: negative
// thrust clamps at -limit, zero or positive at +limit. For example, -$7C00 + -$800 = -$8400 is
// below -$8000 and becomes -$8000, while $20000 + -$800 = $1F800 is kept. Afterwards D1 holds the
// thrust and D0 the signed bound that was used.
TEST_F(SetPieceStepsTest, ThrustIsBoundedOnlyOnTheSideItPointsTo) {
  struct Axis {
    const char* name;
    uint32_t entry;
    SlotField vel, thrust, limit;
  } axes[] = {
      {"x", at::actor_apply_acceleration, obj::x_vel, obj::thrust_x, obj::thrust_limit_x},
      {"y", at::actor_apply_acceleration_y, obj::y_vel, obj::thrust_y, obj::thrust_limit_y},
  };
  struct Case {
    const char* name;
    int32_t thrust, limit, vel, after;
  } cases[] = {
      {"negative thrust clamps at -limit", -0x800, 0x8000, -0x7C00, -0x8000},
      {"negative thrust leaves a fast positive speed", -0x800, 0x8000, 0x20000, 0x1F800},
      {"within the bound", -0x800, 0x8000, 0, -0x800},
      {"zero thrust caps at +limit", 0, 0x8000, 0x9000, 0x8000},
      {"zero thrust leaves below -limit", 0, 0x8000, -0x9000, -0x9000},
      {"positive thrust only raises a fast negative speed", 0x100, 0x8000, -0x20000, -0x1FF00},
      {"limit 0 keeps the speed at or below 0", 0x100, 0, 0x50, 0},
      {"exactly at the limit", 0x20, 0x1000, 0xFE0, 0x1000},
  };
  // Each case runs on both axes from a freshly built slot, so no speed carries over from one case
  // to the next.
  for (const Axis& a : axes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << a.name << ": " << c.name);
      SlotBuilder(OBJ)
          .type(300)
          .field(a.vel, static_cast<uint32_t>(c.vel))
          .field(a.thrust, static_cast<uint32_t>(c.thrust))
          .field(a.limit, static_cast<uint32_t>(c.limit));
      call(a.entry);
      EXPECT_EQ(slot_get_signed(OBJ, a.vel), c.after);
      EXPECT_EQ(cpu().d[1], static_cast<uint32_t>(c.thrust));
      EXPECT_EQ(cpu().d[0], static_cast<uint32_t>(c.thrust < 0 ? -c.limit : c.limit));
    }
  }
}

// The eight table bytes are drawn last to first, so row 3 comes first and again last. The record
// is built at the same address for every row, and D0's low word ends at $FFFF after the eighth
// draw.
TEST_F(SetPieceStepsTest, StripsDrawEveryRowOfTheTableLastEntryFirst) {
  // A row listed twice is drawn twice.
  image().bytes(rom::STRIP_ROW_TABLE, {0, 1, 2, 3, 24, 25, 26, 3});
  const RamSnapshot before = ram_snapshot();
  // A nonzero D4 on entry makes the stub's D4 check prove the routine clears it before each draw.
  cpu().d[4] = 0x55;
  call(at::actor_draw_priority_strips);
  EXPECT_EQ(rows, (std::vector<uint8_t>{3, 26, 25, 24, 3, 2, 1, 0}));
  EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(OBJ));
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(cpu().d[4], 0u);
  // The record: column 0, the last row, attribute $80, 64 tiles $3B, the end mark.
  EXPECT_EQ(ram8(STRIP_RECORD), 0u);
  EXPECT_EQ(ram8(STRIP_RECORD + 1), 0u);
  EXPECT_EQ(ram8(STRIP_RECORD + 2), 0x80u);
  for (uint32_t i = 3; i < 67; ++i) ASSERT_EQ(ram8(STRIP_RECORD + i), 0x3Bu) << i;
  EXPECT_EQ(ram8(STRIP_RECORD + 67), 0xFFu);
  // Only the 68-byte record and the stack may change anywhere in RAM.
  EXPECT_TRUE(ram_changes_outside(before, {{STRIP_RECORD, STRIP_RECORD + 67}, STACK_BYTES}).empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace

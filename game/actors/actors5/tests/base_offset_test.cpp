// The base-and-offset object: its move into the ground slot from any slot,
// the frame step's position from base and offsets, and the stage set while
// the player is down.
#include "cue_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace cue_test;

// Addresses the mover reaches for its x and y offsets; both are stubbed so each test picks the
// offsets and records A1.
constexpr uint32_t OFFSETS_A = 0x025D32, OFFSETS_B = 0x025D5A;

class BaseOffsetTest : public CueTest {
 protected:
  // Offsets the stubs write into the object on the next frame.
  int16_t next_dx = 0, next_dy = 0;
  std::vector<uint32_t> offset_calls;  // A1 at each interpreted routine

  void SetUp() override {
    prepare();
    routines({{at::actor_base_offset_mover, actor_base_offset_mover}});
    image().state_table(rom::BASE_OFFSET_STATE_TABLE, {0x025CCC, 0x025D08});
    // The stage's routines leave the offsets; A1 comes back unchanged.
    stub(OFFSETS_A, [this] {
      offset_calls.push_back(cpu().a[1] & 0xFFFFFF);
      ram_w16((cpu().a[1] & 0xFFFFFF) + base_offset::x_offset.offset, static_cast<uint16_t>(next_dx));
      // D0 and D1 are overwritten here, so the values checked after the frame must have been set
      // after this call.
      cpu().d[0] = cpu().d[1] = CLOBBER;
    });
    stub(OFFSETS_B, [this] {
      offset_calls.push_back(cpu().a[1] & 0xFFFFFF);
      ram_w16((cpu().a[1] & 0xFFFFFF) + base_offset::y_offset.offset, static_cast<uint16_t>(next_dy));
    });
    install();
  }
  void frame(int slot) { call_on(at::actor_base_offset_mover, slot); }
};

// From slot 5 the ground slot is cleared first and then slot 5, freeing it; from the ground slot
// itself only one clear happens.
TEST_F(BaseOffsetTest, MoveSettlesInTheGroundSlotFromAnySlot) {
  for (int start : {5, GROUND_SLOT}) {
    SCOPED_TRACE(start);
    services().cleared_slots.clear();
    SlotBuilder(GROUND_SLOT).type(0x33).hp(7).state(6);
    // The type ($4F = 79) follows the object into the ground slot, but its flags and the ground
    // slot's old hp are not kept: both end at 0.
    SlotBuilder(start).type(0x4F).pos(10, 20).flags(0x51);
    frame(start);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::type), 79u);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::frame), 153u);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::x), 208u << 16);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::y), 944u << 16);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::timer), 1u);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::events), 0u);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::flags), 0u);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::hp), 0u);
    EXPECT_EQ(slot_get(GROUND_SLOT, base_offset::base_x), 208u);
    EXPECT_EQ(slot_get(GROUND_SLOT, base_offset::base_y), 944u);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::state), 1u);
    if (start != GROUND_SLOT) {
      EXPECT_EQ(slot_get(start, obj::type), 0u) << "the first slot is freed";
      EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(GROUND_SLOT), slot::address(start)}));
    } else {
      EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(GROUND_SLOT)});
    }
    // A1 still holds the starting slot after the move, even when that slot was freed.
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(start));
  }
}

TEST_F(BaseOffsetTest, FrameStepStandsAtBasePlusOffsets) {
  struct Case {
    int16_t dx, dy;
    int32_t x, y;
  } cases[] = {{0, 0, 208, 944}, {-8, 16, 200, 960}, {-300, -1000, -92, -56}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    offset_calls.clear();
    next_dx = c.dx;
    next_dy = c.dy;
    SlotBuilder(GROUND_SLOT).type(79).state(1).x_fx(0x00011234).y_fx(0x00025678)
        .field(base_offset::base_x, 208).field(base_offset::base_y, 944);
    frame(GROUND_SLOT);
    // Each offset routine runs once per frame with A1 at the ground slot.
    EXPECT_EQ(offset_calls, (std::vector<uint32_t>{slot::address(GROUND_SLOT), slot::address(GROUND_SLOT)}));
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::x), (static_cast<uint32_t>(c.x) << 16) | 0x1234u) << "fractions stay";
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::y), (static_cast<uint32_t>(c.y) << 16) | 0x5678u);
    EXPECT_EQ(slot_get(GROUND_SLOT, obj::state), 1u);
    // D0 is left holding the y offset and D1 the new integer y.
    EXPECT_EQ(cpu().d[0] & 0xFFFF, static_cast<uint16_t>(c.dy));
    EXPECT_EQ(cpu().d[1] & 0xFFFF, static_cast<uint16_t>(c.y));
  }
}

TEST_F(BaseOffsetTest, StageIsSetEveryFrameWhileThePlayerIsDown) {
  struct Case {
    int start, state;
    int16_t player_hp;
    uint16_t stage_after;
  } cases[] = {{5, 0, -1, 11}, {GROUND_SLOT, 1, -1, 11}, {GROUND_SLOT, 1, 0, 3}, {5, 0, 12, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " hp " << c.player_hp);
    ram_w16(ram::stage_id, 3);
    ram_w16(ram::player_hp, static_cast<uint16_t>(c.player_hp));
    SlotBuilder(c.start).type(79).state(static_cast<uint32_t>(c.state));
    frame(c.start);
    EXPECT_EQ(ram16(ram::stage_id), c.stage_after);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

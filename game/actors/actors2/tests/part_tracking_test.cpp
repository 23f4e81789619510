// The body's build state, the table-driven part creator and the tracking
// routines every part starts its frame with.
#include "set_piece_parts_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece_test;

// Tests the body's build state, the routine that creates parts from ROM tables, and the follow
// routines that parts run each frame. Each test writes its tables into the image before install().
// The fixture's body(), part() and record() then place the body, a part slot and a four-word
// record (x, y, box width, box height). A part in state 0 reads its record once into its velocity
// and box fields and takes the body's events as its mask. After that it tracks the body's
// position, facing and events.
class PartTrackingTest : public SetPiecePartsTest {
 protected:
  void SetUp() override {
    SetPiecePartsTest::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS);
  }
};

// Slots the synthetic spawn tables fill: seven small parts, four gun parts.
constexpr int SMALL_SLOTS[] = {7, 8, 9, 11, 12, 13, 14};
constexpr int GUN_SLOTS[] = {20, 21, 22, 23};

TEST_F(PartTrackingTest, BuildPlacesTheBodyAndCreatesEveryPartFromTheTables) {
  for (int i = 0; i < 7; ++i) {
    const uint32_t e = rom::PLANEBODY_PARTS + 14 * i;
    // Each small-part entry is 14 bytes: a slot address long, a type word, then four record words.
    // The part created from it is given entry + 6 as its record. Gun entries are 36 bytes apart
    // and share the first six-byte layout.
    image().lng(e, slot::address(SMALL_SLOTS[i])).word(e + 4, 300 + i).words(e + 6, {uint16_t(i), 0, 8, 8});
  }
  for (int i = 0; i < 4; ++i) {
    const uint32_t e = rom::PLANEBODY_GUN_PARTS + 36 * i;
    image().lng(e, slot::address(GUN_SLOTS[i])).word(e + 4, 310 + i);
  }
  install();
  SlotBuilder(BODY).type(299).state(4).substate(3).timer(9).x_fx(0x12345678).y_fx(0x0000ABCD);
  SlotBuilder(SMALL_SLOTS[2]).type(77).hp(5).x_vel(0x1234).timer(3);  // an occupant the build wipes
  SlotBuilder(16).type(88).field(obj::anim_script, 0x1111);
  for (uint32_t a : {ram::camera_x_step, ram::camera_y_step, ram::plane_b_x_step, ram::plane_b_y_step})
    ram_w32(a, 0x11112222);
  ram_w32(ram::camera_y, 0x00334444);
  ram_w32(ram::plane_b_y, 0x00554444);
  ram_w32(ram::anim_a_script, 0x0000AAAA);
  ram_w16(ram::anim_a_timer, 7);

  run_handler(at::act_planebody_build, BODY);

  EXPECT_EQ(slot_get(BODY, obj::hidden), 1u);
  EXPECT_EQ(events_word(BODY), 0x00D0u);
  EXPECT_EQ(slot_get(BODY, obj::box_w), 0u);
  EXPECT_EQ(slot_get(BODY, obj::box_h), 0u);
  EXPECT_EQ(slot_get(BODY, obj::x), 0x00B05678u) << "only the pixel words are set";
  EXPECT_EQ(slot_get(BODY, obj::y), 0x01B0ABCDu);
  EXPECT_EQ(slot_get(BODY, obj::state), 5u);
  EXPECT_EQ(slot_get(BODY, obj::substate), 0u);
  EXPECT_EQ(slot_get(BODY, obj::timer), 0u);
  for (uint32_t a : {ram::camera_x_step, ram::camera_y_step, ram::plane_b_x_step, ram::plane_b_y_step})
    EXPECT_EQ(ram32(a), 0u) << std::hex << a;
  // Camera y and plane B y get pixel 0x0100 while their fractions 0x4444 are kept.
  EXPECT_EQ(ram32(ram::camera_y), 0x01004444u);
  EXPECT_EQ(ram32(ram::plane_b_y), 0x01004444u);
  EXPECT_EQ(ram32(ram::anim_a_script), 0x00003564u);
  EXPECT_EQ(ram16(ram::anim_a_timer), 0u);

  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(testing::Message() << "small part " << i);
    EXPECT_EQ(slot_get(SMALL_SLOTS[i], obj::type), 300u + i);
    EXPECT_EQ(slot_get(SMALL_SLOTS[i], obj::contact_damage), 32u);
    EXPECT_EQ(slot_get(SMALL_SLOTS[i], obj::part_record), rom::PLANEBODY_PARTS + 14 * i + 6);
  }
  EXPECT_EQ(slot_get(SMALL_SLOTS[2], obj::hp), 0u) << "the slot was cleared first";
  EXPECT_EQ(slot_get(SMALL_SLOTS[2], obj::x_vel), 0u);
  EXPECT_EQ(slot_get(SMALL_SLOTS[2], obj::timer), 0u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(slot_get(GUN_SLOTS[i], obj::type), 310u + i);
    EXPECT_EQ(slot_get(GUN_SLOTS[i], obj::part_record), rom::PLANEBODY_GUN_PARTS + 36 * i + 6);
  }
  // Slots 15 to 18 always get type 307 with records 8 bytes apart from their own table; slot 16's
  // old animation script is gone because the slot is cleared first.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(slot_get(15 + i, obj::type), 307u);
    EXPECT_EQ(slot_get(15 + i, obj::contact_damage), 32u);
    EXPECT_EQ(slot_get(15 + i, obj::part_record), rom::PLANEBODY_TYPE307_RECORDS + 8 * i);
  }
  EXPECT_EQ(slot_get(16, obj::anim_script), 0u);
}

TEST_F(PartTrackingTest, SpawnPartsLeavesItsRegistersAsCallersSeeThem) {
  for (int i = 0; i < 2; ++i) image().lng(RECORDS + 10 * i, slot::address(40 + i)).word(RECORDS + 10 * i + 4, 5);
  install();
  cpu().a[0] = RECORDS;
  cpu().d[0] = 1;
  cpu().d[1] = 10;
  call(at::act_planebody_spawn_parts);
  // Two entries 10 bytes apart: A0 ends 20 past the start, and D0 counts down past 0 to 0xFFFF. A2
  // is left on the last slot made, 41, whose record is its entry RECORDS + 10, plus 6.
  EXPECT_EQ(cpu().a[0], RECORDS + 20);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(cpu().d[1] & 0xFFFF, 4u);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(41));
  EXPECT_EQ(slot_get(41, obj::part_record), RECORDS + 16);
}

// The first frame reads the record and takes the mask; later frames only track.
TEST_F(PartTrackingTest, FirstFrameReadsTheRecordAndLaterFramesTrackTheBody) {
  const uint32_t rec = record(0, {20, -12, 24, 10});
  install();
  body(500, 300, 0, 0x00D0);
  part(30, rec);
  slot_put(30, obj::anim_timer, 5);
  slot_put(30, obj::anim_delay, 6);
  run_handler(at::act_planebody_part_follow, 30);
  EXPECT_EQ(slot_get(30, obj::x_vel), 20u << 16) << "whole pixels; fraction from the slot clear";
  EXPECT_EQ(slot_get(30, obj::y_vel), 0xFFF40000u);
  EXPECT_EQ(slot_get(30, obj::box_w), 24u);
  EXPECT_EQ(slot_get(30, obj::box_h), 10u);
  EXPECT_EQ(slot_get(30, obj::part_record), rec + 8);
  EXPECT_EQ(slot_get(30, obj::part_mask), 0x00D0u);
  EXPECT_EQ(slot_get(30, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(30, obj::anim_delay), 0u);
  EXPECT_EQ(slot_get(30, obj::state), 0u) << "the part handler leaves state 0 itself";
  // Position is body plus record offset: 500 + 20 = 520 and 300 - 12 = 288.
  EXPECT_EQ(pixel(slot_get(30, obj::x)), 520);
  EXPECT_EQ(pixel(slot_get(30, obj::y)), 288);

  // Tracking from then on: facing mirrors x only; flags through the mask.
  struct Case { uint8_t facing; uint16_t body_events, mask; int x, y; uint16_t events; };
  const Case cases[] = {
      {0, 0x00D0, 0x00D0, 620, 188, 0x00D0},
      {1, 0x00D0, 0x00D0, 580, 188, 0x00D0},   // mirrored: 20 left of the body
      {0, 0x12FF, 0x0010, 620, 188, 0x123F},   // bits 6 and 7 not in the mask
      {0, 0x12FF, 0x0000, 620, 188, 0x122F},
      {0xFF, 0x0040, 0x00D0, 580, 188, 0x0040},
  };
  // Events are the body's word with bits 0xD0 cleared, plus those of the body's bits 0xD0 that the
  // mask also holds. For example 0x12FF with mask 0x10 gives 0x122F | 0x10 = 0x123F. Any nonzero
  // facing, such as 0xFF, mirrors the x offset.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << int(c.facing) << " events " << std::hex << c.body_events);
    body(600, 200, c.facing, c.body_events);
    slot_put(30, obj::state, 1);
    slot_put(30, obj::part_mask, c.mask);
    run_handler(at::act_planebody_part_follow, 30);
    EXPECT_EQ(pixel(slot_get(30, obj::x)), c.x);
    EXPECT_EQ(pixel(slot_get(30, obj::y)), c.y);
    EXPECT_EQ(events_word(30), c.events);
    EXPECT_EQ(slot_get(30, obj::part_record), rec + 8) << "read once";
  }
}

TEST_F(PartTrackingTest, SlotFourVariantStartsFromTheBodyThenFollowsSlotFour) {
  const uint32_t rec = record(0, {10, 4, 8, 8});
  install();
  body(300, 100, 0, 0x00D0);
  SlotBuilder(LEAD).type(5).pos(1000, 500).facing(1);
  put_events(LEAD, 0x0310);
  part(30, rec);
  run_handler(at::act_planebody_part_follow_s4, 30);
  EXPECT_EQ(pixel(slot_get(30, obj::x)), 310);
  EXPECT_EQ(pixel(slot_get(30, obj::y)), 104);
  EXPECT_EQ(events_word(30), 0x00D0u);
  slot_put(30, obj::state, 1);
  slot_put(30, obj::part_mask, 0x0010);
  run_handler(at::act_planebody_part_follow_s4, 30);
  // In its first frame the part is placed from the body, 300 + 10 and 100 + 4. After that it
  // follows slot 4's position and facing, 1000 - 10 and 500 + 4. Its events come from slot 4
  // through the mask: 0x0310 keeps bit 0x10.
  EXPECT_EQ(pixel(slot_get(30, obj::x)), 990) << "slot 4's facing mirrors the offset";
  EXPECT_EQ(pixel(slot_get(30, obj::y)), 504);
  EXPECT_EQ(events_word(30), 0x0310u);
}

// Body flags bit 6, mask bit 6 → pending damage, hit flash and palette
// override dropped or kept.
TEST_F(PartTrackingTest, GuardedVariantDropsHitsWhileTheBodyCannotBeAttacked) {
  const uint32_t rec = record(0, {0, 0, 8, 8});
  install();
  struct Case { uint16_t body_events, mask; bool dropped; };
  const Case cases[] = {{0x0090, 0x00D0, true}, {0x00D0, 0x00D0, false},
                        {0x0090, 0x0090, false}, {0x00D0, 0x0090, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.body_events << " mask " << c.mask);
    body(100, 100, 0, c.body_events);
    part(30, rec + 8);
    SlotBuilder(30, SlotBuilder::keep).state(1).field(obj::part_mask, c.mask)
        .field(obj::damage, 0xFFF0).field(obj::hit_flash, 32).field(obj::palette_override, 0x82);
    run_handler(at::act_planebody_part_follow_guarded, 30);
    // Only the first case drops: body 0x0090 lacks bit 0x40 while mask 0x00D0 has it, so damage,
    // hit flash and palette override are all cleared.
    EXPECT_EQ(slot_get(30, obj::damage), c.dropped ? 0u : 0xFFF0u);
    EXPECT_EQ(slot_get(30, obj::hit_flash), c.dropped ? 0u : 32u);
    EXPECT_EQ(slot_get(30, obj::palette_override), c.dropped ? 0u : 0x82u);
    EXPECT_EQ(pixel(slot_get(30, obj::x)), 100) << "tracked either way";
  }
  // State 0 reads the record whatever the flags.
  body(100, 100, 0, 0x0090);
  part(31, rec);
  slot_put(31, obj::damage, 0xFFF0);
  run_handler(at::act_planebody_part_follow_guarded, 31);
  EXPECT_EQ(slot_get(31, obj::part_record), rec + 8);
  // A part in state 0 keeps its pending damage even with body flags 0x0090.
  EXPECT_EQ(slot_get(31, obj::damage), 0xFFF0u);
}

TEST_F(PartTrackingTest, FlightEndSoundIsServiceFourSound86) {
  install();
  // One call makes exactly one sound request, 0x0486.
  call(at::snd_request_0486);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0486}));
}

}  // namespace VXM_TEST_FILE
}  // namespace

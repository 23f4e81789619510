// The rig's set-up states: the move into $FFC780 with the slot record, the
// three parts, and the landing with the parts placed around it.
#include <vector>

#include "rig_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// BEYOND is the first slot after the three parts; relocate clears its animation script and
// make_parts must leave it alone.
constexpr int UPPER = 16, MIDDLE = 17, LOWER = 18, BEYOND = 19;

class RigSetupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const DispatchEntry& e : rig_test::setup_routines()) routines({e});
    stand_in_services(SVC_SLOT_CLEARS);
    // Ground from `ground_y` down: the probe reports the kind's bit 0 there
    // with the surface at `surface_y`; above it, no terrain.
    stub(at::terrain_probe_at, [this] {
      // Records the y each probe is asked about, so the tests can count probes and check their
      // spacing.
      probes.push_back(cpu().a[5]);
      // Signed compare; ground_y's default 0x7FFF0000 lies below any y used here, so there is no
      // ground unless a case sets it.
      const bool ground = static_cast<int32_t>(cpu().a[5]) >= ground_y;
      cpu().d[2] = ground ? 0x00010007u : 0;
      // On a miss D5 is clobbered, so a caller cannot take a surface from a probe that found none.
      cpu().d[5] = ground ? static_cast<uint32_t>(surface_y) : CLOBBER;
      cpu().d[4] = cpu().a[4];
    });
    stub(at::terrain_slope_by_kind);
    // Counts script starts; land must start the input script exactly once.
    stub(at::actor_rig_script_start, [this] { ++script_starts; });
    image();
    install();
  }
  int32_t ground_y = 0x7FFF0000;
  int32_t surface_y = 0;
  std::vector<uint32_t> probes;
  int script_starts = 0;
};

TEST_F(RigSetupTest, RelocateRecordsTheSlotsAndCopiesTheRigIntoC780) {
  struct Case {
    const char* name;
    int from;
    bool freed;             // the old slot is freed
    uint32_t next_in_c800;  // the marker $FFC800 holds afterwards
  } cases[] = {
      {"already there", rig::RIG_SLOT, false, 0x0A0B},
      {"just below, overlapping copy", 14, true, 0x5151},
      {"far below", 6, true, 0x0707},
      {"above", 30, true, 0x1F1F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each of slots 2 to 39 gets its own animation script, 0x1000 plus the slot, so the clearing
    // can be seen to stop after BEYOND.
    for (int s = 2; s < 40; ++s) SlotBuilder(s).type(0).field(obj::anim_script, 0x1000 + s);
    // Markers in the rig's slot and the next one show what the copy overwrote.
    SlotBuilder(rig::RIG_SLOT).type(7).field(obj::timer, 0x0A0A);
    SlotBuilder(UPPER).type(8).field(obj::timer, 0x0A0B);
    // The rig, and a marker in the slot after it that the copy carries along.
    SlotBuilder(c.from + 1).type(c.from + 1 == rig::RIG_SLOT ? 7 : 9).field(obj::timer, 0x0101 * (c.from + 1));
    SlotBuilder(c.from)
        .type(120).state(0).substate(3).frame(5).flags(0x06).x(300).y(100).field(obj::timer, 0x5151);
    // With the rig in 14, slot 15 holds 0x0F0F, yet UPPER ends with the rig's own 0x5151, because
    // the copy writes slot 15 before reading it as the second slot.
    if (c.from == 14) SlotBuilder(15).field(obj::timer, 0x0F0F);
    // When the rig already stands in $FFC780, UPPER keeps its own 0x0A0B.
    if (c.from == rig::RIG_SLOT) SlotBuilder(UPPER).field(obj::timer, 0x0A0B);
    // The toggle starts at 1 so its reset to 0 shows.
    ram_w16(rig::BUTTON_TOGGLE, 1);
    call_on(at::actor_rig_relocate, c.from);
    EXPECT_EQ(ram32(rig::SLOTS), 0xFF000000u | ram::set_piece_slot_15);
    EXPECT_EQ(ram32(rig::UPPER_SLOT), 0xFF000000u | ram::right_part_slot);
    EXPECT_EQ(ram32(rig::MIDDLE_SLOT), 0xFF000000u | ram::set_piece_slot_17);
    EXPECT_EQ(ram32(rig::LOWER_SLOT), 0xFF000000u | ram::rally_arm_left);
    EXPECT_EQ(ram16(rig::BUTTON_TOGGLE), 0u);
    // The rig, as changed before the copy, now in $FFC780.
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::type), 120u);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::state), 1u);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::substate), 0u);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::frame), 0u);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::hidden), 1u);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::flags), 0x05u);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::x), 300u << 16);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::timer), 0x5151u);
    EXPECT_EQ(slot_get(UPPER, obj::timer), c.next_in_c800);
    // Only a rig that moved frees its old slot.
    EXPECT_EQ(slot_get(c.from, obj::type), c.freed ? 0u : 120u);
    // Animation scripts cleared in the four slots after $FFC780 (before the
    // copy, so the copied rig keeps its own).
    EXPECT_EQ(slot_get(MIDDLE, obj::anim_script), 0u);
    EXPECT_EQ(slot_get(LOWER, obj::anim_script), 0u);
    EXPECT_EQ(slot_get(BEYOND, obj::anim_script), 0u);
    EXPECT_EQ(slot_get(BEYOND + 1, obj::anim_script), 0x1000u + BEYOND + 1);
  }
}

TEST_F(RigSetupTest, MakePartsCreatesTheThreePartsAfterTheRig) {
  // make_parts reads the upper part's slot from this long.
  ram_w32(rig::UPPER_SLOT, 0xFF000000u | ram::right_part_slot);
  SlotBuilder(rig::RIG_SLOT).type(120).state(1);
  // The part slots start with leftover fields, so the checks below show make_parts resetting type,
  // state, x, hp and flags.
  SlotBuilder(UPPER).type(120).state(4).hp(9).flags(0x42);
  SlotBuilder(MIDDLE).type(0);
  SlotBuilder(LOWER).type(33).x(5);
  SlotBuilder(BEYOND).type(21);
  call_on(at::actor_rig_make_parts, rig::RIG_SLOT);
  const int parts[] = {UPPER, MIDDLE, LOWER};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slot_get(parts[i], obj::type), 66u + i);
    EXPECT_EQ(slot_get(parts[i], obj::hidden), 1u);
    EXPECT_EQ(slot_get(parts[i], obj::flags), 0x01u);
    EXPECT_EQ(slot_get(parts[i], obj::state), 0u);
    EXPECT_EQ(slot_get(parts[i], obj::x), 0u);
    EXPECT_EQ(slot_get(parts[i], obj::hp), 0u);
  }
  // The slot after the three parts is left as it was.
  EXPECT_EQ(slot_get(BEYOND, obj::type), 21u);
  EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::frame), 57u);
  EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::state), 2u);
  EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(rig::RIG_SLOT));
  // D1's low word ends at 69, one past the last type written (68).
  EXPECT_EQ(cpu().d[1] & 0xFFFF, 69u);
}

TEST_F(RigSetupTest, LandDropsOntoTheFirstGroundAndPlacesTheParts) {
  struct Case {
    const char* name;
    int32_t ground_y, surface_y;
    size_t probes;
    int16_t landed_y;  // pixel word
  } cases[] = {
      {"ground at its feet", 0x00640000, 0x00688000, 1, 0x68},
      {"ground 40 px lower", 0x008C0000, 0x00900000, 4, 0x90},
      {"ground exactly one step lower", 0x00740000, 0x00760000, 2, 0x76},
      // The search gives up at its bound and the rig stays at its own y.
      {"no ground below", 0x7FFF0000, 0x00644000, 256, 0x64},
  };
  // land reads the three part slots from these longs to place the parts.
  ram_w32(rig::UPPER_SLOT, 0xFF000000u | ram::right_part_slot);
  ram_w32(rig::MIDDLE_SLOT, 0xFF000000u | ram::set_piece_slot_17);
  ram_w32(rig::LOWER_SLOT, 0xFF000000u | ram::rally_arm_left);
  // Probes go 16 px apart from the rig's own y until one reaches ground_y: with ground at 140 px
  // they ask at 100.25, 116.25, 132.25 and 148.25, four probes, while ground at 100 is met by the
  // first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probes.clear();
    script_starts = 0;
    ground_y = c.ground_y;
    surface_y = c.surface_y;
    // The rig starts at x 256.5 px and y 100.25 px, the y the first probe asks about.
    SlotBuilder(rig::RIG_SLOT).type(120).state(2).x_fx(0x01008000).y_fx(0x00644000);
    SlotBuilder(UPPER).type(66).field(obj::hidden, 1).x_fx(0x1111).y_fx(0x2222);
    SlotBuilder(MIDDLE).type(67).field(obj::hidden, 1).x_fx(0x3333).y_fx(0x4444);
    SlotBuilder(LOWER).type(68).field(obj::hidden, 1);
    call_on(at::actor_rig_land, rig::RIG_SLOT);
    ASSERT_EQ(probes.size(), c.probes);
    EXPECT_EQ(probes[0], 0x00644000u);  // from its own position down, 16 px a probe
    EXPECT_EQ(probes.back(), 0x00644000u + 0x00100000u * static_cast<uint32_t>(c.probes - 1));
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::y), static_cast<uint32_t>(c.surface_y));
    // The rig moves 80 px right (0x0100 to 0x0150) and keeps its fraction.
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::x), 0x01508000u);
    EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::state), 3u);
    struct Part {
      int slot;
      uint16_t frame, x, y;
      uint8_t hidden;
      uint16_t fraction_x, fraction_y;
    } parts[] = {
        {UPPER, 57, 0x0150 - 4, static_cast<uint16_t>(c.landed_y - 64), 1, 0x1111, 0x2222},
        {MIDDLE, 122, 0x0150, static_cast<uint16_t>(c.landed_y - 28), 0, 0x3333, 0x4444},
        {LOWER, 124, 0x0150, static_cast<uint16_t>(c.landed_y), 0, 0, 0},
    };
    // Upper sits 4 px left and 64 px up and stays hidden, middle 28 px up and shown, lower on the
    // landed y; upper and middle keep the fractions they had before the call.
    for (const Part& p : parts) {
      SCOPED_TRACE(p.slot);
      EXPECT_EQ(slot_get(p.slot, obj::frame), p.frame);
      EXPECT_EQ(slot_get(p.slot, obj::x), static_cast<uint32_t>(p.x) << 16 | p.fraction_x);
      EXPECT_EQ(slot_get(p.slot, obj::y), static_cast<uint32_t>(p.y) << 16 | p.fraction_y);
      EXPECT_EQ(slot_get(p.slot, obj::hidden), p.hidden);
      EXPECT_EQ(slot_get(p.slot, obj::priority), 0xFFu);
    }
    EXPECT_EQ(script_starts, 1);
    EXPECT_EQ(cpu().a[2], 0xFF000000u | ram::set_piece_slot_17);
    EXPECT_EQ(cpu().d[0], 0u);
    // D1's low word 0xFFE4 is -28, the middle part's y offset.
    EXPECT_EQ(cpu().d[1] & 0xFFFF, 0xFFE4u);
  }
}

TEST_F(RigSetupTest, GroundSearchWithoutGroundStopsInsteadOfHanging) {
  SlotBuilder(rig::RIG_SLOT).type(120).y(100);
  cpu().a[1] = 0xFF000000u | slot::address(rig::RIG_SLOT);
  // A5 holds 100 px as a 16.16 value, the y the search starts from.
  cpu().a[5] = 0x00640000;
  call(at::actor_rig_ground_probe);
  // Without ground the search stops after 256 probes, the same bound the land test meets.
  EXPECT_EQ(probes.size(), 256u);
  EXPECT_EQ(cpu().d[5], 0u) << "no vertical move";
  EXPECT_EQ(slot_get(rig::RIG_SLOT, obj::y), 100u << 16);
}

}  // namespace VXM_TEST_FILE
}  // namespace

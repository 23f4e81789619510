// The descending object: its placement, the sinking with debris in slots
// 37-47 and its end just over four pixels above the aim, the three wave
// cycles of trembling, the type-275 object made in the slot before its own,
// and the 60-frame pulse; and the still sprite's one set-up frame.
#include "ordinary_actors_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot of the descending object in every test except the still sprite's, which uses the fixture's
// ACTOR slot.
constexpr int DESCENDER = 30;
// Slot just before DESCENDER; it receives the type-275 object when the trembling ends.
constexpr int BELOW = 29;
// Lowest slot searched for debris; the search stops at 47, as the checks on slot 48 show.
constexpr int FIRST_DEBRIS = 37;

class DescendingObjectTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    OrdinaryActorsTest::SetUp();
    install();
  }
  // Fresh type-240 object in DESCENDER with the given state; tests then add fields through
  // SlotBuilder::keep.
  void descender(uint16_t state) { SlotBuilder(DESCENDER).type(240).state(state); }
};

TEST_F(DescendingObjectTest, PlacedAtItsStagePositionWithASound) {
  // Every field the placement clears or replaces is preset to a nonzero value, so the checks below
  // prove it is written; flags 0xF0 must come back as exactly 1, not 0xF1.
  SlotBuilder(DESCENDER).type(240).pos(5, 5).vel(1, 2).field(obj::priority, 1).field(obj::hidden, 1).facing(1).flags(
      0xF0);
  step(at::actor_descend_settle, DESCENDER);
  EXPECT_EQ(uget(obj::state, DESCENDER), 1u);
  // 0x07000000 and 0x01FC0000 are 1792.0 and 508.0 in 16.16 fixed point; 508.0 is also where the
  // sinking case below starts.
  EXPECT_EQ(uget(obj::x, DESCENDER), 0x07000000u);
  EXPECT_EQ(uget(obj::y, DESCENDER), 0x01FC0000u);
  EXPECT_EQ(uget(obj::x_vel, DESCENDER), 0u);
  EXPECT_EQ(uget(obj::y_vel, DESCENDER), 0u);
  EXPECT_EQ(uget(obj::priority, DESCENDER), 0u);
  EXPECT_EQ(uget(obj::hidden, DESCENDER), 0u);
  EXPECT_EQ(uget(obj::facing, DESCENDER), 0u);
  EXPECT_EQ(uget(obj::anim_script, DESCENDER), rom::DESCEND_ANIM);
  EXPECT_EQ(uget(obj::flags, DESCENDER), 1u);
  // The placement step plays exactly one sound, 0x027E.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x027E}));
}

TEST_F(DescendingObjectTest, SinkingSlowsTowardTheAimAndEndsAt636) {
  // y_vel is the distance to the aim 0x027E0000 (638.0) shifted right by 6, so from 508.0 it is
  // 130 << 16 >> 6 = 0x20800; a distance of 0x40040 still sinks at 0x1001, while 0x4003F, one unit
  // less, ends, as does any y at or past the aim.
  struct Case {
    uint32_t y;
    bool ends;
    uint32_t y_vel;
  } cases[] = {
      {0x01FC0000, false, (0x027E0000u - 0x01FC0000u) >> 6},
      {0x027E0000 - 0x40040, false, 0x1001},
      {0x027E0000 - 0x4003F, true, 0},
      {0x027E0000, true, 0},
      {0x02900000, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.y);
    descender(1);
    // phase and wraps_left are preset to 9 to show that only the ending step resets them, to 0 and
    // 2.
    SlotBuilder(DESCENDER, SlotBuilder::keep).y_fx(c.y).field(settle::phase, 9).field(settle::wraps_left, 9);
    step(at::actor_descend_settle, DESCENDER);
    EXPECT_EQ(uget(obj::state, DESCENDER), c.ends ? 2u : 1u);
    EXPECT_EQ(uget(obj::y_vel, DESCENDER), c.y_vel);
    // A sinking step sets only the velocity and leaves y unchanged; the ending step snaps y to
    // 636.0.
    EXPECT_EQ(uget(obj::y, DESCENDER), c.ends ? 0x027C0000u : c.y);
    EXPECT_EQ(uget(settle::phase, DESCENDER), c.ends ? 0u : 9u);
    EXPECT_EQ(uget(settle::wraps_left, DESCENDER), c.ends ? 2u : 9u);
  }
}

TEST_F(DescendingObjectTest, DebrisGoesToTheFirstFreeSlotOf37To47) {
  struct Case {
    std::vector<int> free;
    int debris;  // slot of the new effect, -1 none
  } cases[] = {{{FIRST_DEBRIS}, FIRST_DEBRIS}, {{42, 44}, 42}, {{47}, 47}, {{}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debris);
    // Every debris slot is occupied first, then the listed ones are cleared; an empty list leaves
    // no room, so no debris is made.
    fill_slots(FIRST_DEBRIS, 48);
    for (int n : c.free) ram_w16(slot::address(n), 0);
    ram_w16(slot::address(48), 0);  // the effect pool is not searched
    ram_w16(ram::random_value, 0x0A25);
    descender(1);
    // y 508 keeps the object far from the aim, so the step is still sinking when it makes the
    // debris.
    SlotBuilder(DESCENDER, SlotBuilder::keep).y(508);
    step(at::actor_descend_settle, DESCENDER);
    EXPECT_EQ(uget(obj::y_vel, DESCENDER), (0x027E0000u - 0x01FC0000u) >> 6) << "the sinking goes on";
    EXPECT_EQ(slot_get(48, obj::type), 0u);
    if (c.debris < 0) continue;
    EXPECT_EQ(slot_get(c.debris, obj::type), 85u);
    // random $0A25: x (0x25 & 63) - 31 = 6, y (0x0A & 15) - 7 = 3.
    EXPECT_EQ(slot_get(c.debris, obj::x), fx(1798));
    EXPECT_EQ(slot_get(c.debris, obj::y), fx(642));
    // 0xFFFEF000 is -0x11000, about -1.06 pixels per frame in x; 0x8000 is +0.5 pixel per frame in
    // y.
    EXPECT_EQ(slot_get(c.debris, obj::x_vel), 0xFFFEF000u);
    EXPECT_EQ(slot_get(c.debris, obj::y_vel), 0x8000u);
    EXPECT_EQ(slot_get(c.debris, obj::priority), 0u);
  }
}

// Phases 0, 32, ... 224 three times; wraps_left 2, 1, 0, -1 after the 8th,
// 16th and 24th frames; the 24th frame ends the state at 636.0.
TEST_F(DescendingObjectTest, TremblesThreeWaveCyclesThenMakesTheObjectBelow) {
  std::vector<uint8_t> phases;
  // The wave stub logs every phase it is asked for and answers 0x7F at 64, 0x80 at 192 and 0x10
  // elsewhere, so the y offsets below are known.
  services().wave = [&](uint8_t i) {
    phases.push_back(i);
    return static_cast<uint8_t>(i == 64 ? 0x7F : i == 192 ? 0x80 : 0x10);
  };
  // Slot 29's 128 bytes are filled with 0x5A5A, so any field the spawn does not write keeps that
  // pattern.
  for (uint32_t i = 0; i < 128; i += 2) ram_w16(slot::address(BELOW) + i, 0x5A5A);
  descender(2);
  // x has a half-pixel fraction to show that the new object copies x exactly; y starts at 636.0,
  // where the sinking ended.
  SlotBuilder(DESCENDER, SlotBuilder::keep).x_fx(0x07008000).y_fx(0x027C0000).field(settle::wraps_left, 2).flags(1);
  std::vector<int32_t> ys;
  int ended = -1;
  // Stops at the first frame on which state 3 is seen, or after 30 frames.
  for (int f = 1; f <= 30 && ended < 0; ++f) {
    step(at::actor_descend_settle, DESCENDER);
    ys.push_back(sget(obj::y, DESCENDER));
    if (uget(obj::state, DESCENDER) == 3) ended = f;
  }
  EXPECT_EQ(ended, 24);
  ASSERT_EQ(phases.size(), 24u);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(phases[i], (i % 8) * 32) << i;
  // The offset is the signed wave byte shifted left by 9: 0x10 gives 0x2000 (0.125), 0x7F gives
  // 0xFE00, and 0x80, read as -128, gives -0x10000.
  EXPECT_EQ(ys[0], 0x027C0000 + (0x10 << 9));
  EXPECT_EQ(ys[2], 0x027C0000 + (0x7F << 9)) << "+0.99";
  EXPECT_EQ(ys[6], 0x027C0000 - 0x10000) << "-1.0";
  EXPECT_EQ(ys[23], 0x027C0000) << "the last trembling y replaced";
  EXPECT_EQ(uget(obj::flags, DESCENDER), 0u);
  EXPECT_EQ(uget(settle::phase, DESCENDER), 0u);
  EXPECT_EQ(uget(obj::anim_script, DESCENDER), rom::DESCEND_ANIM);
  EXPECT_EQ(slot_get(BELOW, obj::type), 275u);
  EXPECT_EQ(slot_get(BELOW, obj::x), 0x07008000u);
  // 0x02BC0000 is 700.0, 64 pixels below the rest y of 636.0.
  EXPECT_EQ(slot_get(BELOW, obj::y), 0x02BC0000u);
  EXPECT_EQ(slot_get(BELOW, obj::events), 0u);
  EXPECT_EQ(slot_get(BELOW, obj::flags), 0u);
  EXPECT_EQ(slot_get(BELOW, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(BELOW, obj::state), 0x5A5Au) << "nothing else of that slot is written";
  EXPECT_EQ(slot_get(BELOW, obj::hidden), 0x5Au);
}

TEST_F(DescendingObjectTest, PulsesEvery30FramesWithASoundOnTheSwitchToTheSecondAnimation) {
  descender(3);
  std::vector<std::pair<int, uint32_t>> switches;
  std::vector<int> sound_frames;
  for (int f = 1; f <= 130; ++f) {
    // anim_timer is forced to 5 every frame, so a 0 after the step marks a frame on which the
    // script was switched.
    SlotBuilder(DESCENDER, SlotBuilder::keep).field(obj::anim_timer, 5);
    size_t sounds = services().sounds.size();
    step(at::actor_descend_settle, DESCENDER);
    if (uget(obj::anim_timer, DESCENDER) == 0) switches.push_back({f, uget(obj::anim_script, DESCENDER)});
    if (services().sounds.size() != sounds) sound_frames.push_back(f);
  }
  EXPECT_EQ(switches, (std::vector<std::pair<int, uint32_t>>{{30, rom::DESCEND_PULSE_ANIM},
                                                              {60, rom::DESCEND_ANIM},
                                                              {90, rom::DESCEND_PULSE_ANIM},
                                                              {120, rom::DESCEND_ANIM}}));
  // Only the switches to the pulse script make a sound; the returns to the plain script at 60 and
  // 120 are silent.
  EXPECT_EQ(sound_frames, (std::vector<int>{30, 90}));
  for (uint16_t s : services().sounds) EXPECT_EQ(s, 0x0427);
}

TEST_F(DescendingObjectTest, StillSpriteSetsItselfUpOnce) {
  // Nonzero priority, hidden, facing, flags and anim_timer show which fields the set-up clears.
  SlotBuilder(ACTOR).type(241).field(obj::priority, 1).field(obj::hidden, 1).facing(1).flags(0x13).field(
      obj::anim_timer, 4);
  step(at::actor_still_sprite_init);
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(obj::priority), 0u);
  EXPECT_EQ(uget(obj::hidden), 0u);
  EXPECT_EQ(uget(obj::facing), 0u);
  EXPECT_EQ(uget(obj::flags), 0u);
  EXPECT_EQ(uget(obj::anim_timer), 0u);
  EXPECT_EQ(uget(obj::anim_script), rom::DESCEND_ANIM);
  // With state now 1 the routine changes nothing, so the hidden flag and anim_script set by hand
  // survive the second step.
  SlotBuilder(ACTOR, SlotBuilder::keep).field(obj::hidden, 1).field(obj::anim_script, 7);
  step(at::actor_still_sprite_init);
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(obj::hidden), 1u);
  EXPECT_EQ(uget(obj::anim_script), 7u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The dashing head's states one frame at a time: set-up and its tail, the
// aim at the end of a wait, the stops at the dash rectangle and at the end of
// the dash time, the vanish and the segments' own handler.
#include "dasher_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index the dasher update is called on in every test; the tail segments sit in their own
// slots from TAIL_FIRST on.
constexpr int HEAD = 20;
// 255 * 192 * 8 = 391680, just under six pixels a frame in 16.16; the aim and dash tests compare
// the velocity words against it, with the sign giving the direction.
constexpr int32_t FULL = 255 * 192 * 8;  // a cardinal direction at the dash speed, 16.16

class DashingHeadTest : public DasherWorld<GameTest> {
 protected:
  // install() comes last, after the image, the dasher world and the services are set, so every
  // test starts from the same installed machine.
  void SetUp() override {
    GameTest::SetUp();
    image();
    dasher_world();
    stand_in_services(SVC_MATHS | SVC_SLOT_CLEARS | SVC_SOUND);
    install();
  }
  // One call of the dasher update on the head slot, which is one frame for the head.
  void step() {
    call_on(at::actor_dasher_update, HEAD);
  }
  // A head in a running state with its tail made and the rings primed.
  void running_head(uint16_t state, uint16_t timer, uint16_t dashes_left) {
    SlotBuilder(HEAD).type(321).pos(100, 100);
    step();
    SlotBuilder(HEAD, SlotBuilder::keep).state(state).timer(timer).field(dash_head::dashes_left, dashes_left);
  }
};

TEST_F(DashingHeadTest, SetUpWritesTheHeadMakesTheTailAndRunsTheFirstWaitStep) {
  // Whatever the tail slots held is overwritten where create writes and
  // kept where it does not.
  for (int k = 0; k < TAIL_COUNT; ++k)
    SlotBuilder(TAIL_FIRST + k).type(99).state(5).hp(7).field(obj::hidden, 1).field(obj::palette_override, 0x80).flags(0x13).anim_script(0x1234);
  // Facing 0, a non-zero anim timer and a non-zero anim script are set so the test can see which
  // of them the set-up clears or changes.
  SlotBuilder(HEAD).type(321).pos(77, 120).facing(0).field(obj::anim_timer, 9).anim_script(0x00050000);
  step();

  EXPECT_EQ(slot_get(HEAD, obj::state), 1u);
  EXPECT_EQ(slot_get(HEAD, obj::timer), 31u) << "32, then the first wait step in the same frame";
  EXPECT_EQ(slot_get(HEAD, dash_head::dashes_left), 2u);
  EXPECT_EQ(slot_get(HEAD, obj::events), 0x00u);
  // Flags come out as 0x11 whatever the slot held, while the tail slots' flags are zeroed.
  EXPECT_EQ(slot_get(HEAD, obj::flags), 0x11u);
  EXPECT_EQ(slot_get(HEAD, obj::box_w), 8u);
  EXPECT_EQ(slot_get(HEAD, obj::box_h), 16u);
  EXPECT_EQ(slot_get(HEAD, obj::contact_damage), 12u);
  EXPECT_EQ(slot_get(HEAD, obj::frame), 48u);
  EXPECT_EQ(slot_get(HEAD, obj::anim_script), 0u);
  EXPECT_EQ(slot_get(HEAD, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(HEAD, obj::facing), 0xFFu) << "complemented by the wait step";
  for (int k = 0; k < TAIL_COUNT; ++k) {
    const int s = TAIL_FIRST + k;
    SCOPED_TRACE(s);
    EXPECT_EQ(slot_get(s, obj::type), SEGMENT_TYPE);
    EXPECT_EQ(slot_get(s, obj::events), 0u);
    EXPECT_EQ(slot_get(s, obj::flags), 0u);
    EXPECT_EQ(slot_get(s, obj::hidden), 0u);
    EXPECT_EQ(slot_get(s, obj::palette_override), 0u);
    EXPECT_EQ(slot_get(s, obj::anim_script), 0u);
    EXPECT_EQ(slot_get(s, obj::state), 5u) << "fields create does not write keep their values";
    EXPECT_EQ(slot_get(s, obj::hp), 7u);
    // Primed rings: every segment starts on the head's set-up record
    // (facing still 0 when the record was taken).
    EXPECT_EQ(slot_x(s), 77);
    EXPECT_EQ(slot_y(s), 120);
    EXPECT_EQ(slot_get(s, obj::frame), 48u);
  }
  // Each ring is 130 bytes: 16 entries of 8 bytes, then a word counter at +128. After the first
  // frame every counter is 1, as the primed-ring test explains: reset to 0, then one placement.
  for (int k = 0; k < TAIL_COUNT; ++k) EXPECT_EQ(ram16(TAIL_RINGS + 130 * k + 128), 1u) << "ring " << k;
}

// The ring set-up keeps A0 as a word between its three passes (movem.w), and
// a word restored into an address register is sign-extended: only the first
// pass (entry 14) reads the tail list at $01D368; the other two (entries 15
// and 0) read the list at $FFD368 in work RAM and write through the ring
// address at $FFD36C. So up to frame 2k segment k shows the set-up record on
// odd frames and, on even frames, the entry 15 that one of the tail's rings
// held before; from frame 2k + 1 on it shows the head of 2k frames before.
TEST_F(DashingHeadTest, OnlyTheFirstSetUpPassPrimesTheTailRings) {
  // One 8-byte ring entry: mirror word, frame word, then the x and y pixel words, in the order
  // they sit in memory.
  struct Record {
    uint16_t mirror, frame;
    int16_t x, y;
    bool operator==(const Record&) const = default;
  };
  // Reads entry e of a ring. The entries are 8 bytes apart, so entry 15 starts at ring + 120.
  auto ring_entry = [](uint32_t ring, uint32_t e) {
    const uint32_t a = ring + 8 * e;
    return Record{ram16(a), ram16(a + 2), static_cast<int16_t>(ram16(a + 4)), static_cast<int16_t>(ram16(a + 6))};
  };
  // The same four words as they stand in a slot: the facing word, the frame, and the first word of
  // x and of y, which is the pixel word of each 16.16 position.
  auto shown = [](int s) {
    const uint32_t a = slot::address(s);
    return Record{ram16(a + obj::facing), ram16(a + obj::frame), static_cast<int16_t>(ram16(a + obj::x)),
                  static_cast<int16_t>(ram16(a + obj::y))};
  };
  constexpr uint32_t RING_BYTES = 130;
  // A record unique to each ring and entry. Ring 1, entry 15 gives v = 31, so mirror 0x011F, frame
  // 0x5F, x 1031 and y 2031; a stale value seen later names the ring and entry it came from.
  auto stale = [](uint32_t ring, uint32_t e) {
    const uint32_t v = 16 * ring + e;
    return Record{static_cast<uint16_t>(0x0100 | v), static_cast<uint16_t>(0x40 + v), static_cast<int16_t>(1000 + v),
                  static_cast<int16_t>(2000 + v)};
  };
  // What the tail's rings hold from before: a record of their own in every entry.
  for (uint32_t r = 0; r < TAIL_COUNT; ++r) {
    const uint32_t ring = TAIL_RINGS + r * RING_BYTES;
    for (uint32_t e = 0; e < 16; ++e) {
      const Record s = stale(r, e);
      ram_w16(ring + 8 * e, s.mirror);
      ram_w16(ring + 8 * e + 2, s.frame);
      ram_w16(ring + 8 * e + 4, static_cast<uint16_t>(s.x));
      ram_w16(ring + 8 * e + 6, static_cast<uint16_t>(s.y));
    }
    // The counter starts at 9 so that its reset to 0 during set-up can be seen.
    ram_w16(ring + 128, 9);
  }
  // The list the later passes find at the restored address: one ring, which
  // the test puts in work RAM.
  const uint32_t restored_list = 0xFF0000u | (rom::DASHER_TAIL_LIST & 0xFFFF);
  const uint32_t other_ring = TAIL_RINGS + 0x400;
  ram_w32(restored_list, slot::address(50));
  ram_w32(restored_list + 4, other_ring);
  ram_w16(restored_list + 8, 0);
  ram_w16(restored_list + 10, 0xFFFF);
  // Filling other_ring with 0x7777 makes any entry the set-up did not write easy to spot.
  for (uint32_t a = other_ring; a < other_ring + RING_BYTES; a += 2) ram_w16(a, 0x7777);

  SlotBuilder(HEAD).type(321).pos(100, 100);
  const RamSnapshot before = ram_snapshot();
  // x is 101 because the loop moves the head to 101 before the first step runs.
  const Record setup{0x0000, 48, 101, 100};  // taken before the wait step complements the facing
  // Two frames past 2 * TAIL_COUNT, so that even the last segment reaches the frames where it
  // shows the head's older records.
  constexpr int FRAMES = 2 * TAIL_COUNT + 2;
  // head[0] is never used, so the index of each record equals its frame number.
  std::vector<Record> head(1);  // head[f]: the record placed in frame f
  std::vector<std::vector<Record>> segments(1);
  for (int f = 1; f <= FRAMES; ++f) {
    // The head moves one pixel right each frame, so each frame's record differs from the others by
    // its x.
    ram_w16(slot::address(HEAD) + obj::x, static_cast<uint32_t>(100 + f));
    step();
    head.push_back(shown(HEAD));
    std::vector<Record> row;
    for (int k = 0; k < TAIL_COUNT; ++k) row.push_back(shown(TAIL_FIRST + k));
    segments.push_back(row);
    if (f == 1) {
      for (uint32_t r = 0; r < TAIL_COUNT; ++r) {
        SCOPED_TRACE(r);
        const uint32_t ring = TAIL_RINGS + r * RING_BYTES;
        EXPECT_EQ(ring_entry(ring, 14), setup);
        EXPECT_EQ(ring_entry(ring, 15), stale(r, 15)) << "not primed";
        // Ring 0 takes the head as it shows after this frame, and every other ring takes the
        // set-up record.
        EXPECT_EQ(ring_entry(ring, 0), r == 0 ? head[1] : setup) << "this frame's push";
        EXPECT_EQ(ram16(ring + 128), 1u) << "set to 0, then one placement";
      }
      // Each of the two later passes wrote the set-up record into other_ring, at entries 15 and 0,
      // but left its counter and the entries around them untouched.
      for (uint32_t e : {15u, 0u}) EXPECT_EQ(ring_entry(other_ring, e), setup) << e;
      EXPECT_EQ(ring_entry(other_ring, 14).x, 0x7777);
      EXPECT_EQ(ring_entry(other_ring, 1).x, 0x7777);
      EXPECT_EQ(ram16(other_ring + 128), 0u);
      // Outside the head slot, the tail slots, the rings, other_ring and the stack, the first
      // frame writes nothing.
      EXPECT_EQ(ram_changes_outside(before, {{slot::address(HEAD), slot::address(HEAD) + 127},
                                             {slot::address(TAIL_FIRST), slot::address(TAIL_FIRST + TAIL_COUNT) - 1},
                                             {TAIL_RINGS, TAIL_RINGS + TAIL_COUNT * RING_BYTES - 1},
                                             {other_ring, other_ring + RING_BYTES - 1},
                                             STACK_BYTES}),
                std::vector<uint32_t>{});
    }
  }
  // The facing word is 0xFF00 because the wait step complements the facing, while the set-up
  // record was taken with facing 0.
  EXPECT_EQ(head[1], (Record{0xFF00, 48, 101, 100}));
  EXPECT_EQ(head[2].x, 102);
  // Worked for segment 2: frame 2 shows stale(1, 15), frame 3 shows the set-up record, frame 4
  // shows stale(0, 15), and frame 5 shows head[1].
  for (int f = 1; f <= FRAMES; ++f) {
    for (int k = 1; k <= TAIL_COUNT; ++k) {
      Record want;
      if (f > 2 * k) {
        want = head[static_cast<size_t>(f - 2 * k)];
      } else if (f % 2 == 1) {
        want = setup;
      } else {
        want = stale(static_cast<uint32_t>(k - f / 2), 15);
      }
      const Record& got = segments[static_cast<size_t>(f)][static_cast<size_t>(k - 1)];
      EXPECT_EQ(got, want) << "frame " << f << ", segment " << k << ": got x " << got.x << ", want x " << want.x;
    }
  }
}

// Timer 1 is counted down to 0 and the head keeps waiting. Timer 0 goes negative, so the head aims
// along one axis toward the player, switches to the dash state and reloads the timer with 32. The
// head sits at (100, 100), so a player at (300, 100) means right, (100, 20) means up and (10, 100)
// means left.
TEST_F(DashingHeadTest, WaitAimsAtThePlayerOnlyWhenItsTimerGoesNegative) {
  struct Case {
    const char* name;
    uint16_t timer;
    int player_x, player_y;
    uint16_t state;
    int32_t x_vel, y_vel;
    uint16_t timer_after;
  } cases[] = {
      {"timer 1 keeps waiting", 1, 300, 100, 1, 0, 0, 0},
      {"timer 0 aims right", 0, 300, 100, 2, FULL, 0, 32},
      {"timer 0 aims up", 0, 100, 20, 2, 0, -FULL, 32},
      {"timer 0 aims left", 0, 10, 100, 2, -FULL, 0, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    running_head(1, c.timer, 2);
    SlotBuilder(slot::PLAYER).type(1).pos(c.player_x, c.player_y);
    // Facing is read before the step because every wait step complements it, whether or not the
    // head aims.
    const uint32_t facing = slot_get(HEAD, obj::facing);
    step();
    EXPECT_EQ(slot_get(HEAD, obj::state), c.state);
    EXPECT_EQ(slot_get_signed(HEAD, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(HEAD, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(HEAD, obj::timer), c.timer_after);
    EXPECT_EQ(slot_get(HEAD, obj::facing), facing ^ 0xFF);
    // After the handler returns, A1 still holds the head's slot address.
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(HEAD));
  }
}

// The bounds are x 0 to 320 and y 32 to 232, and a coordinate counts as out when it reaches a
// bound. x is checked before y, and a frame stops at the first bound it meets, so x 400 with y 10
// clamps x only. A timer at 0 stops the dash before any bound is checked. The handler does not
// move the head itself: a head inside the box keeps its position.
TEST_F(DashingHeadTest, DashStopsAtTheFirstBoundItMeetsOrAtTheEndOfItsTime) {
  struct Case {
    const char* name;
    int16_t x, y;
    uint16_t timer;
    bool stops;
    int16_t x_after, y_after;
  } cases[] = {
      {"inside", 160, 100, 5, false, 160, 100},
      {"x 0 clamps", 0, 100, 5, true, 0, 100},
      {"x -3 clamps to 0", -3, 100, 5, true, 0, 100},
      {"x 1 free", 1, 100, 5, false, 1, 100},
      {"x 320 clamps", 320, 100, 5, true, 320, 100},
      {"x 319 free", 319, 100, 5, false, 319, 100},
      {"y 32 clamps", 160, 32, 5, true, 160, 32},
      {"y 33 free", 160, 33, 5, false, 160, 33},
      {"y 240 clamps to 232", 160, 240, 5, true, 160, 232},
      {"x wins over y: one coordinate a frame", 400, 10, 5, true, 320, 10},
      {"timer runs out inside", 160, 100, 0, true, 160, 100},
      {"timer first: no clamp", 400, 100, 0, true, 400, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    running_head(2, c.timer, 2);
    // The fraction words 0x4321 and 0x8765 are set so that the test can show a clamp rewrites only
    // the pixel word.
    SlotBuilder(HEAD, SlotBuilder::keep)
        .x_fx((static_cast<uint32_t>(static_cast<uint16_t>(c.x)) << 16) | 0x4321)
        .y_fx((static_cast<uint32_t>(static_cast<uint16_t>(c.y)) << 16) | 0x8765)
        .vel(FULL, -FULL);
    step();
    EXPECT_EQ(static_cast<int16_t>(slot_get(HEAD, obj::x) >> 16), c.x_after);
    EXPECT_EQ(static_cast<int16_t>(slot_get(HEAD, obj::y) >> 16), c.y_after);
    EXPECT_EQ(slot_get(HEAD, obj::x) & 0xFFFF, 0x4321u) << "clamps write the pixel word only";
    EXPECT_EQ(slot_get(HEAD, obj::y) & 0xFFFF, 0x8765u);
    // A stop zeroes both velocities, takes one dash off dashes_left (2 becomes 1) and returns to
    // the wait state with timer 32.
    if (c.stops) {
      EXPECT_EQ(slot_get(HEAD, obj::state), 1u);
      EXPECT_EQ(slot_get(HEAD, dash_head::dashes_left), 1u);
      EXPECT_EQ(slot_get(HEAD, obj::x_vel), 0u);
      EXPECT_EQ(slot_get(HEAD, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(HEAD, obj::timer), 32u);
    } else {
      EXPECT_EQ(slot_get(HEAD, obj::state), 2u);
      EXPECT_EQ(slot_get(HEAD, dash_head::dashes_left), 2u);
      EXPECT_EQ(slot_get_signed(HEAD, obj::x_vel), FULL);
      EXPECT_EQ(slot_get(HEAD, obj::timer), static_cast<uint32_t>(c.timer - 1));
    }
  }
}

// With dashes_left at 0, this stop takes it to -1, which starts the vanish (state 3) instead of
// another wait. The head is hidden with frame 0, its velocity zeroed and its timer set to 32.
TEST_F(DashingHeadTest, TheThirdStopHidesTheHeadAndStartsTheVanish) {
  running_head(2, 0, 0);
  SlotBuilder(HEAD, SlotBuilder::keep).vel(FULL, FULL);
  step();
  EXPECT_EQ(slot_get(HEAD, obj::state), 3u);
  EXPECT_EQ(slot_get_signed(HEAD, dash_head::dashes_left), -1);
  EXPECT_EQ(slot_get(HEAD, obj::frame), 0u);
  EXPECT_EQ(slot_get(HEAD, obj::hidden), 1u);
  EXPECT_EQ(slot_get(HEAD, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(HEAD, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(HEAD, obj::timer), 32u);
  EXPECT_EQ(slot_get(HEAD, obj::flags), 0x11u) << "the hidden head keeps hurting until freed";
}

// Once the head is past set-up, only the timer decides the vanish: timer 0 frees the head for
// every state value tried, and timer 1 or 4 only counts down. Only the head's slot address goes
// through the slot-clear service. The tail slots still end up with type, position, frame and
// facing zero.
TEST_F(DashingHeadTest, VanishFreesHeadAndTailWhenItsTimerGoesNegativeWhateverTheStateValue) {
  struct Case {
    uint16_t state, timer;
    bool freed;
  } cases[] = {{3, 1, false}, {3, 0, true}, {7, 0, true}, {0xFFFF, 0, true}, {0x8000, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    running_head(c.state, c.timer, 0);
    const uint32_t facing = slot_get(HEAD, obj::facing);
    services().cleared_slots.clear();
    step();
    if (c.freed) {
      EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(HEAD)}));
      for (int k = 0; k < TAIL_COUNT; ++k) {
        const int s = TAIL_FIRST + k;
        EXPECT_EQ(slot_get(s, obj::type), 0u) << s;
        EXPECT_EQ(slot_get(s, obj::x) >> 16, 0u);
        EXPECT_EQ(slot_get(s, obj::y) >> 16, 0u);
        EXPECT_EQ(slot_get(s, obj::frame), 0u);
        EXPECT_EQ(slot_get(s, obj::facing), 0u);
      }
    } else {
      EXPECT_TRUE(services().cleared_slots.empty());
      EXPECT_EQ(slot_get(HEAD, obj::facing), facing) << "the vanish leaves the facing alone";
      EXPECT_EQ(slot_get(HEAD, obj::timer), static_cast<uint32_t>(c.timer - 1));
      EXPECT_EQ(slot_get(TAIL_FIRST, obj::type), SEGMENT_TYPE);
    }
  }
}

TEST_F(DashingHeadTest, TheTrailRecordIsTheHeadsDisplayWords) {
  SlotBuilder(HEAD).pos(0x1234, 0x0567).frame(0x0030).facing(0xFF).field(obj::flip_v, 0x01);
  // The high words are loaded with 0xABCD so the test can show that the routine writes the low
  // words only.
  cpu().d[0] = cpu().d[1] = cpu().d[2] = cpu().d[3] = cpu().d[4] = 0xABCD0000;
  call_on(at::actor_dasher_trail_record, HEAD);
  // D0's low word is the facing byte 0xFF followed by the flip_v byte 0x01. D1, D2 and D3 get the
  // frame, x and y. D4 gets 2, and A0 gets the tail list address.
  EXPECT_EQ(cpu().d[0], 0xABCDFF01u) << "only the low words are written";
  EXPECT_EQ(cpu().d[1], 0xABCD0030u);
  EXPECT_EQ(cpu().d[2], 0xABCD1234u);
  EXPECT_EQ(cpu().d[3], 0xABCD0567u);
  EXPECT_EQ(cpu().d[4], 0xABCD0002u);
  EXPECT_EQ(cpu().a[0], rom::DASHER_TAIL_LIST);
}

TEST_F(DashingHeadTest, ASegmentHidesExactlyWhileItShowsFrameZero) {
  for (uint16_t frame : {0, 1, 48, 0x8000}) {
    SCOPED_TRACE(frame);
    // hidden starts at the opposite of what the handler should leave, so every case changes it.
    // Frame 0 sets hidden to 1, and every other frame clears it, even the 7 set here.
    SlotBuilder(TAIL_FIRST).type(SEGMENT_TYPE).frame(frame).field(obj::hidden, frame == 0 ? 0 : 7);
    call_on(at::actor_dasher_tail_segment, TAIL_FIRST);
    EXPECT_EQ(slot_get(TAIL_FIRST, obj::hidden), frame == 0 ? 1u : 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

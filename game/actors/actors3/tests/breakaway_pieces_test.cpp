// Breakaway pieces: each type's set-up and rest, the launch from outside
// with its random speeds, the flight's pull and its 180-frame end, and the
// spinners' frames.
#include <vector>

#include "rally_fixture.h"

// Native routines that the test installs by address, so that run_handler reaches each one through
// its cartridge entry.
void act_piece_plain();
void act_piece_wide();
void act_piece_square();
void act_piece_narrow();
void act_piece_launch();
void act_piece_fly();
void act_piece_spinner_a();
void act_piece_spinner_b();
void act_piece_spin_frame_01cfb6();
void act_piece_spin_frame_01d09c();

namespace {
namespace VXM_TEST_FILE {

// Slot used for the piece in every test.
constexpr int PIECE = 40;

// What each piece type's set-up must leave in the slot. box packs width above height; a box of 0
// means the set-up leaves the box and contact damage as planted.
struct Type {
  uint32_t handler;
  uint16_t events_flags;
  uint32_t box;
  uint16_t contact_damage;
  // spinner frame table, or 0 with a fixed frame
  uint32_t frames;  // spinner frame table, or 0 with a fixed frame
  uint16_t frame;
};
// One row per type. The plain piece gets no box and no events. The two spinners take their frame
// from their table by angle, so their fixed frame is unused.
const Type TYPES[] = {
    {at::act_piece_plain, 0x0000, 0, 0, 0, 460},
    {at::act_piece_wide, 0x0010, 0x00200010, 16, 0, 456},
    {at::act_piece_square, 0x0010, 0x00180018, 16, 0, 517},
    {at::act_piece_narrow, 0x0010, 0x00080010, 16, 0, 451},
    {at::act_piece_spinner_a, 0x0010, 0x00080010, 16, at::piece_spin_frames_a, 0},
    {at::act_piece_spinner_b, 0x0010, 0x00080010, 16, at::piece_spin_frames_b, 0},
};
// The spinners' table entries: frame 0x100 + 16 t + i for table t, entry i.
uint16_t spin_frame_of(uint32_t table, uint16_t angle) {
  // Uses bits 4 to 7 of the angle as the table index. For example, angle 0x0135 gives (0x135 >> 4)
  // & 15 = 3, so table a yields 0x103, and angle 0x00F7 gives 15, so 0x10F. This matches the words
  // SetUp writes.
  return static_cast<uint16_t>((table == at::piece_spin_frames_a ? 0x100 : 0x110) + ((angle >> 4) & 15));
}

class BreakawayPiecesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_piece_plain, act_piece_plain},
              {at::act_piece_wide, act_piece_wide},
              {at::act_piece_square, act_piece_square},
              {at::act_piece_narrow, act_piece_narrow},
              {at::act_piece_launch, act_piece_launch},
              {at::act_piece_fly, act_piece_fly},
              {at::act_piece_spinner_a, act_piece_spinner_a},
              {at::act_piece_spinner_b, act_piece_spinner_b},
              {at::act_piece_spin_frame_01cfb6, act_piece_spin_frame_01cfb6},
              {at::act_piece_spin_frame_01d09c, act_piece_spin_frame_01d09c}});
    stand_in_services(SVC_RANDOM | SVC_SLOT_CLEARS);
    // Fills both spin tables before install(), so that the frames the handlers read agree with
    // spin_frame_of.
    for (uint16_t i = 0; i < 16; ++i) {
      image().word(at::piece_spin_frames_a + 2 * i, 0x100 + i);
      image().word(at::piece_spin_frames_b + 2 * i, 0x110 + i);
    }
    install();
  }
  static uint16_t frame_for(const Type& t, uint16_t angle) {
    return t.frames ? spin_frame_of(t.frames, angle) : t.frame;
  }
};

TEST_F(BreakawayPiecesTest, SetUpThenRestShowingItsFrame) {
  for (const Type& t : TYPES) {
    SCOPED_TRACE(testing::Message() << std::hex << t.handler);
    for (uint16_t angle : {0x0000, 0x00F7, 0x0135}) {
      // The 0x5555 and 0x7777 fields are planted so that the test can tell which fields the set-up
      // overwrites.
      SlotBuilder(PIECE).type(200).state(0).pos(90, 70).field(piece::spin_angle, angle)
          .field(obj::events, 0x5555).field(obj::box_w, 0x7777).field(obj::contact_damage, 0x7777);
      HandlerRun r = run_handler(t.handler, PIECE, 1);
      EXPECT_EQ(slot_get(PIECE, obj::state), 1u);
      // Events is the high byte and flags the low byte, compared as one word with events_flags.
      EXPECT_EQ(slot_get(PIECE, obj::events) << 8 | slot_get(PIECE, obj::flags), t.events_flags);
      // A type with no box keeps the planted width and reads 0 height.
      EXPECT_EQ(slot_get(PIECE, obj::box_w) << 16 | slot_get(PIECE, obj::box_h), t.box ? t.box : 0x77770000u);
      EXPECT_EQ(slot_get(PIECE, obj::contact_damage), t.box ? t.contact_damage : 0x7777u);
      EXPECT_EQ(slot_get(PIECE, obj::priority), 0xFFu);
      EXPECT_EQ(slot_get(PIECE, obj::frame), frame_for(t, angle));
      // Resting: the same frame, nothing moves or counts.
      slot_put(PIECE, obj::frame, 0);
      RamSnapshot before = ram_snapshot();
      r = run_handler(t.handler, PIECE, 30);
      EXPECT_FALSE(r.freed);
      EXPECT_EQ(slot_get(PIECE, obj::frame), frame_for(t, angle));
      const uint32_t frame_word = slot::address(PIECE) + obj::frame.offset;
      // Over 30 resting calls, only the frame word and the stack may change.
      EXPECT_EQ(ram_changes_outside(before, {{frame_word, frame_word + 1}, STACK_BYTES}),
                std::vector<uint32_t>{});
    }
  }
}

// Launched from outside: random speeds up and to the right, harmless, then
// pulled left and down; the 180th call from the launch frees the slot.
TEST_F(BreakawayPiecesTest, LaunchedFliesOffAndIsFreedAfterItsTime) {
  // Expected velocities once the launch call has also applied its first pull. With r 0 the result
  // is 0x40000 right minus 0x6000. With 0xFFFF the x speed gains 127 steps of 0x1000 and the y
  // speed 63 steps upward. With 0x813F x gains only 1 step while y still gains 63.
  struct Random {
    uint16_t r;
    int32_t x_vel, y_vel;  // after the launch call
  } randoms[] = {
      {0x0000, 0x40000 - 0x6000, -0x20000 + 0x1800},
      {0xFFFF, 0x40000 + 127 * 0x1000 - 0x6000, -0x20000 - 63 * 0x1000 + 0x1800},
      {0x813F, 0x40000 + 1 * 0x1000 - 0x6000, -0x20000 - 63 * 0x1000 + 0x1800},
  };
  for (const Type& t : TYPES)
    for (const Random& rnd : randoms) {
      SCOPED_TRACE(testing::Message() << std::hex << t.handler << " r " << rnd.r);
      services().random = {rnd.r};
      // The velocity and timer are planted values, which the launch must overwrite.
      SlotBuilder(PIECE).type(200).state(1).pos(90, 70).flags(0x10).field(piece::spin_angle, 0x00F0)
          .vel(0x123456, 0x123456).timer(77);
      run_handler(t.handler, PIECE, 1);  // resting
      // State 2 is the launch request from outside.
      slot_put(PIECE, obj::state, 2);
      run_handler(t.handler, PIECE, 1);
      EXPECT_EQ(slot_get(PIECE, obj::state), 3u);
      EXPECT_EQ(slot_get(PIECE, obj::events) << 8 | slot_get(PIECE, obj::flags), 0x0001u) << "no longer hurts";
      EXPECT_EQ(slot_get(PIECE, obj::timer), 1u) << "the launch call is flight frame 1";
      EXPECT_EQ(slot_get_signed(PIECE, obj::x_vel), rnd.x_vel);
      EXPECT_EQ(slot_get_signed(PIECE, obj::y_vel), rnd.y_vel);
      if (t.frames) {
        // The angle moves by 8 in the launch call, from 0x00F0 to 0x00F8.
        EXPECT_EQ(slot_get(PIECE, obj::frame), spin_frame_of(t.frames, 0x00F8));
      }
      int calls_made = 1;
      HandlerRun r;
      // The cap of 200 ends the loop if the slot is never freed.
      while (calls_made < 200 && !r.freed) {
        const int32_t x = slot_get_signed(PIECE, obj::x), vx = slot_get_signed(PIECE, obj::x_vel);
        r = run_handler(t.handler, PIECE, 1);
        ++calls_made;
        if (r.freed) break;
        // The manager adds the old velocity before the handler pulls it.
        EXPECT_EQ(slot_get_signed(PIECE, obj::x), x + vx) << "moved by the manager";
        EXPECT_EQ(slot_get_signed(PIECE, obj::x_vel), vx - 0x6000);
        if (t.frames) {
          // calls_made counts the launch call too, so after n calls the angle is 0x00F0 + 8n.
          const uint16_t angle = static_cast<uint16_t>(0x00F0 + 8 * calls_made);
          EXPECT_EQ(slot_get(PIECE, piece::spin_angle), angle);
          EXPECT_EQ(slot_get(PIECE, obj::frame), spin_frame_of(t.frames, angle));
        }
      }
      // 180 calls in all: the launch call plus 179 flight calls, the last of which frees the slot.
      EXPECT_EQ(calls_made, 180);
      EXPECT_EQ(slot_get(PIECE, obj::type), 0u);
    }
}

TEST_F(BreakawayPiecesTest, OtherStatesFlyAtOnceWithWhatTheSlotHolds) {
  struct Case {
    uint16_t state, timer;
    bool freed;
  } cases[] = {{5, 10, false}, {0xFFFF, 10, false}, {3, 179, true}, {7, 0x7FFF, false}, {4, 200, true}};
  for (const Type& t : TYPES)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << t.handler << " state " << c.state << " timer " << c.timer);
      services().random_calls = 0;
      SlotBuilder(PIECE).type(200).state(c.state).timer(c.timer).vel(0x10000, 0x10000).flags(0x10);
      // With the manager's move off, the position is left out and only the handler's own changes
      // are checked.
      HandlerRun r = run_handler(t.handler, PIECE, 1, ManagerRegs{.move = false});
      EXPECT_EQ(r.freed, c.freed);
      EXPECT_EQ(services().random_calls, 0u) << "no launch";
      if (!c.freed) {
        EXPECT_EQ(slot_get(PIECE, obj::timer), static_cast<uint16_t>(c.timer + 1));
        // Each flight call pulls x_vel by 0x6000 and adds 0x1800 to y_vel.
        EXPECT_EQ(slot_get_signed(PIECE, obj::x_vel), 0x10000 - 0x6000);
        EXPECT_EQ(slot_get_signed(PIECE, obj::y_vel), 0x10000 + 0x1800);
        EXPECT_EQ(slot_get(PIECE, obj::flags), 0x10u) << "flags untouched without the launch";
      }
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace

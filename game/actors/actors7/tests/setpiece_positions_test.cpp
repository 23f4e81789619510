// The command sources and the four position handlers: which source runs, the
// sensing source's rules, the steps through the positions with their rumble,
// the scene following its partner, and catching a player who comes too close.
#include "setpiece_parts_fixture.h"

namespace setpiece_test {
namespace {
namespace VXM_TEST_FILE {

// Short names for the three routine addresses a command source can be. Both fixtures fill the
// four-entry source table with them, and the word at setpiece::command_source indexes that table.
constexpr uint32_t COMMAND_NONE = at::setpiece_command_none, COMMAND_FORWARD = at::setpiece_command_forward,
                   COMMAND_SENSE = at::setpiece_command_sense;

// Runs the real command dispatch over a table where indices 0 and 3 both name the none routine, 1
// names the forward routine and 2 the sensing routine.
class CommandTest : public SetpieceTest {
 protected:
  void SetUp() override {
    SetpieceTest::SetUp();
    image().state_table(rom::SETPIECE_COMMAND_SOURCES, {COMMAND_NONE, COMMAND_FORWARD, COMMAND_SENSE, COMMAND_NONE});
    prepare();
  }
};

// The word read back holds the commands byte in its high half and the byte after it in its low
// half. From 0x4455, source 0 clears only the high byte, giving 0x0055. Source 1 writes the whole
// word, giving 0x0400, so the following byte is lost. Source 3 shares source 0's routine, so
// 0x0C01 becomes 0x0001.
TEST_F(CommandTest, TheSourceIndexChoosesNoneForwardOrSensing) {
  struct Case {
    uint16_t source;
    uint16_t before, after;  // +98/+99 as a word
  } cases[] = {{0, 0x4455, 0x0055}, {1, 0x4455, 0x0400}, {3, 0x0C01, 0x0001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    set_piece(6);
    // keep leaves the slot's other fields as set_piece left them. The two byte fields are filled
    // from the word's halves, so 0x4455 puts 0x44 at +98 and 0x55 at +99.
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep).field(obj::step_routine, c.before >> 8).field(obj::step_delay, c.before & 0xFF);
    ram_w16(setpiece::command_source, c.source);
    call(at::setpiece_command_dispatch);
    EXPECT_EQ(ram16(ram::general_pool + setpiece::commands_b), c.after);
  }
}

// Sensing writes 0x04 for forward, 0x08 for back and 0x40 for move, and writes nothing when the
// rival has no hits left, is in its move sequence or is being struck. At 3 hits, frame bit 8 picks
// forward over back, and this comes before the buttons. At 4 hits, frame bit 7 set suppresses
// forward. At 5 or more hits, forward runs unless both buttons are held; then frame bit 11 picks
// back over move. Move is added when the two x values are near: 170 apart counts at 5 hits but not
// at 6, where 135 does.
TEST_F(CommandTest, SensingSourceRules) {
  struct Case {
    const char* name;
    uint16_t hits, struck, seq, frame;
    uint8_t pad;
    int16_t rival_x, player_x;
    uint8_t commands;
  } cases[] = {
      {"no hits left", 0, 0, 0, 0, 0x50, 300, 290, 0x00},
      {"rival in its move sequence", 1, 0, 1, 0, 0, 300, 290, 0x00},
      {"rival being struck", 5, 1, 0, 0, 0, 300, 290, 0x00},
      {"3 hits, bit 8 clear: back", 3, 0, 0, 0x0005, 0, 300, 100, 0x08},
      {"3 hits, near: back and move", 3, 0, 0, 0x0005, 0, 300, 200, 0x48},
      {"3 hits, bit 8 set: forward", 3, 0, 0, 0x0105, 0, 300, 100, 0x04},
      {"4 hits, frame bit 7 set: none", 4, 0, 0, 0x0080, 0, 300, 100, 0x00},
      {"4 hits, frame bit 7 clear: forward", 4, 0, 0, 0x0040, 0, 300, 100, 0x04},
      {"5 hits: forward every frame", 5, 0, 0, 0x0180, 0, 300, 100, 0x04},
      {"5 hits, 170 apart is near", 5, 0, 0, 0x0180, 0, 300, 130, 0x44},
      {"6 hits, 170 apart is not near", 6, 0, 0, 0x0180, 0, 300, 130, 0x04},
      {"6 hits, 135 apart is near", 6, 0, 0, 0x0180, 0, 130, 265, 0x44},
      {"both buttons, frame bit 11 set: back", 5, 0, 0, 0x0800, 0x50, 300, 100, 0x08},
      {"both buttons, frame bit 11 clear: move", 5, 0, 0, 0x0000, 0x50, 300, 100, 0x40},
      {"one button only", 5, 0, 0, 0x0800, 0x40, 300, 100, 0x04},
      {"3 hits: back before the buttons", 3, 0, 0, 0x0000, 0x50, 300, 100, 0x08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_piece(6);
    // commands_b starts at 0xFF so that every expected value, 0x00 included, shows the routine
    // wrote the byte.
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep).field(setpiece::group_b_state, c.seq).field(setpiece::commands_b, 0xFF);
    // The pixel x goes in the high word of the 32-bit position.
    SlotBuilder(setpiece::RIVAL_SLOT).field(obj::x, static_cast<uint32_t>(c.rival_x) << 16);
    SlotBuilder(slot::PLAYER).field(obj::x, static_cast<uint32_t>(c.player_x) << 16);
    ram_w16(ram::setpiece_rival_hits_left, c.hits);
    ram_w16(ram::setpiece_rival_struck_count, c.struck);
    ram_w16(ram::frame_counter, c.frame);
    // 0x50 sets both button bits, which are tested together; 0x40 alone counts as one button and
    // changes nothing.
    ram_w8(ram::pad_pressed, c.pad);
    // Index 2 selects the sensing routine in the table set up above.
    ram_w16(setpiece::command_source, 2);
    call(at::setpiece_command_dispatch);
    EXPECT_EQ(get(setpiece::commands_b), c.commands);
  }
}

// The position handlers with the step groups and the rival's move sequence
// as recording stand-ins.
class PositionTest : public SetpieceTest {
 protected:
  // Calls to group a, the group state routine and the dispatch are handed to on_stand_in and
  // recorded with their selectors, so the handlers run against fixed commands.
  void SetUp() override {
    SetpieceTest::SetUp();
    image().state_table(rom::SETPIECE_COMMAND_SOURCES, {COMMAND_NONE, COMMAND_FORWARD, COMMAND_SENSE, COMMAND_NONE});
    prepare({at::stepgroup_run_a, at::setpiece_group_state, at::setpiece_command_dispatch});
  }
  // The command source stand-in writes these bits.
  uint8_t commands = 0;
  // Optional hook run each time group a is called, so a test can change RAM between the handler's
  // steps.
  std::function<void()> on_group_a;
  // The base call comes first so the call is recorded. Then the dispatch writes the test's
  // commands byte where sensing would, and group a runs the hook if one is set.
  void on_stand_in(uint32_t address) override {
    SetpieceTest::on_stand_in(address);
    if (address == at::setpiece_command_dispatch) ram_w8(ram::general_pool + setpiece::commands_b, commands);
    if (address == at::stepgroup_run_a && on_group_a) on_group_a();
  }
};

// A command of 0x04 steps forward and 0x08 steps back, wrapping 3 to 0 and 0 to 3; forward wins
// when both are set. Group a's selector is 9 when idle, the old position plus one going forward (3
// gives 4), and the old position plus five going back. This holds even when the move is refused.
TEST_F(PositionTest, StepsThroughThePositionsWithTheirRumble) {
  constexpr uint32_t handlers[4] = {at::setpiece_pos0_update, at::setpiece_pos1_update, at::setpiece_pos2_update,
                                    at::setpiece_pos3_update};
  // The group state selector is 2 at positions 0 and 1 and 3 at positions 2 and 3, switching to
  // the other value when back is commanded, refused or not.
  struct Case {
    const char* name;
    uint16_t position;
    uint8_t commands;
    uint16_t busy, rumble;
    uint16_t selector_a, selector_b;
    uint16_t position_after, rumble_after, busy_after;
  } cases[] = {
      {"0 idle", 0, 0x00, 0, 0, 9, 2, 0, 0, 0},
      {"0 forward is silent", 0, 0x04, 0, 0, 1, 2, 1, 0, 0xFFFF},
      {"0 forward and back: forward", 0, 0x0C, 0, 0, 1, 2, 1, 0, 0xFFFF},
      {"0 forward refused, rumble runs on", 0, 0x04, 0xFF00, 5, 1, 2, 0, 4, 0xFF00},
      {"0 back wraps to 3 with rumble", 0, 0x08, 0, 0, 5, 3, 3, 8, 0xFFFF},
      {"0 back refused", 0, 0x08, 0x00FF, 0, 5, 3, 0, 0, 0x00FF},
      {"1 idle", 1, 0x00, 0, 3, 9, 2, 1, 2, 0},
      {"1 forward rumbles", 1, 0x04, 0, 0, 2, 2, 2, 8, 0xFFFF},
      {"1 back is silent", 1, 0x08, 0, 0, 6, 3, 0, 0, 0xFFFF},
      {"1 back refused, rumble runs on", 1, 0x08, 0xFFFF, 3, 6, 3, 1, 2, 0xFFFF},
      {"2 idle", 2, 0x00, 0, 0, 9, 3, 2, 0, 0},
      {"2 forward is silent", 2, 0x04, 0, 0, 3, 3, 3, 0, 0xFFFF},
      {"2 back rumbles", 2, 0x08, 0, 0, 7, 2, 1, 8, 0xFFFF},
      {"3 idle", 3, 0x00, 0, 0, 9, 3, 3, 0, 0},
      {"3 forward wraps to 0 with rumble", 3, 0x04, 0, 0, 4, 3, 0, 8, 0xFFFF},
      {"3 back is silent", 3, 0x08, 0, 0, 8, 2, 2, 0, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case so the size check sees only this call's three recorded routines.
    stand_in_d7.clear();
    services().sounds.clear();
    set_piece(6);
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep).field(setpiece::position, c.position);
    commands = c.commands;
    // Any nonzero busy word refuses a move, whichever byte is set (0xFF00 and 0x00FF both refuse).
    // A move that is made sets busy to 0xFFFF, and with no command busy stays as it was.
    ram_w16(setpiece::busy, c.busy);
    // The steps 0 to 3, 1 to 2, 2 to 1 and 3 to 0 set rumble to 8. A rumble already running counts
    // down by one per frame: 5 to 4, 3 to 2.
    ram_w16(setpiece::rumble, c.rumble);
    ram_w16(setpiece::caught_latch, 0xFFFF);  // the catch has its own test
    // Zeroed so that the 2 the rumble writes can be seen.
    ram_w16(ram::shake_a_amplitude, 0);
    // The handler is chosen by the starting position; the handlers differ in which moves rumble
    // and which partner they follow.
    call(handlers[c.position]);
    const std::vector<Seen> expect = {{at::setpiece_command_dispatch, 0},
                                      {at::stepgroup_run_a, c.selector_a},
                                      {at::setpiece_group_state, c.selector_b}};
    // The dispatch, group a and the group state routine are each called once, in that order,
    // whether or not a move happens.
    ASSERT_EQ(stand_in_d7.size(), 3u);
    EXPECT_EQ(stand_in_d7[0].address, expect[0].address);  // D7 is not set up for the dispatch
    EXPECT_EQ(stand_in_d7[1], expect[1]);
    EXPECT_EQ(stand_in_d7[2], expect[2]);
    EXPECT_EQ(get(setpiece::position), c.position_after);
    EXPECT_EQ(ram16(setpiece::rumble), c.rumble_after);
    EXPECT_EQ(ram16(setpiece::busy), c.busy_after);
    // The rumble shakes and sounds only in a frame that starts with it.
    EXPECT_EQ(services().sounds, c.rumble ? std::vector<uint16_t>{0x0037} : std::vector<uint16_t>{});
    // Only the starting rumble decides the sound and the shake, so a move that sets rumble to 8 is
    // still silent in its own frame.
    EXPECT_EQ(ram16(ram::shake_a_amplitude), c.rumble ? 2u : 0u);
    // Positions 0 and 1 follow slot 19, 2 and 3 slot 11.
    EXPECT_EQ(synced_partner.back(), c.position < 2 ? setpiece::partner_high : setpiece::partner_low);
  }
}

// The partner's x is read before group a runs, and the scene x moves the other way by the change:
// partner 500 to 506 takes the scene from 1000 to 994. The scene y goes from -16 to -12, four
// more, as the partner stands 4 below partner_y_base.
TEST_F(PositionTest, SceneMovesOppositeToItsPartner) {
  set_piece(6);
  SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep)
      .field(setpiece::position, 2)
      .field(setpiece::scene_x, 1000)
      .field(setpiece::scene_y, 0xFFF0)
      .field(setpiece::partner_y_base, 100);
  SlotBuilder(setpiece::PARTNER_LOW_SLOT).pos(500, 104);
  // A set latch keeps the catch check from acting in this frame.
  ram_w16(setpiece::caught_latch, 0xFFFF);
  // The partner steps 6 pixels right while the step groups run.
  on_group_a = [] { ram_w16(setpiece::partner_low + obj::x, 506); };
  call(at::setpiece_pos2_update);
  // partner_x holds the x from before the hook ran: 500, not 506.
  EXPECT_EQ(get(setpiece::partner_x), 500u);
  EXPECT_EQ(sget(setpiece::scene_x), 994);
  EXPECT_EQ(sget(setpiece::scene_y), -12);
  EXPECT_EQ(synced_partner, std::vector<uint32_t>{setpiece::partner_low});
  EXPECT_EQ(placed_shift.size(), 1u);
}

// The check compares the player's x plus 48 with the scene x, but the add is made on the low byte,
// so a carry is lost. 0x0110 + 48 is 0x0140, at or past 0x0130, so the player is caught. 0x00D0 +
// 48 gives 0x0000, below 0x0100, so the player is not. A catch sets player state 35, hp 0xFFFF,
// command source 0 and the latch; a latch that is already nonzero stops the catch.
TEST_F(PositionTest, APlayerWhoReachesTheSceneIsCaught) {
  struct Case {
    const char* name;
    int16_t player_x, scene_x;
    uint16_t latch;
    bool caught;
  } cases[] = {
      {"byte sum reaches the scene", 0x0110, 0x0130, 0, true},
      {"byte sum wraps below the scene", 0x00D0, 0x0100, 0, false},
      {"48 short exactly", 100, 148, 0, true},
      {"one pixel short", 100, 149, 0, false},
      {"already caught", 0x0110, 0x0130, 0xFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_piece(6);
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep).field(setpiece::scene_x, static_cast<uint16_t>(c.scene_x));
    // State 4 and hp 50 are the values an uncaught player keeps.
    SlotBuilder(slot::PLAYER).state(4).field(obj::x, static_cast<uint32_t>(c.player_x) << 16).field(obj::hp, 50);
    ram_w16(setpiece::caught_latch, c.latch);
    ram_w16(setpiece::command_source, 2);
    call(at::setpiece_check_player);
    EXPECT_EQ(ram16(ram::player_state), c.caught ? 35u : 4u);
    EXPECT_EQ(ram16(ram::player_hp), c.caught ? 0xFFFFu : 50u);
    EXPECT_EQ(ram16(setpiece::command_source), c.caught ? 0u : 2u);
    EXPECT_EQ(ram16(setpiece::caught_latch), c.caught ? 0xFFFFu : c.latch);
    if (c.caught) {
      // A1 pointed at the slot table while the catch ran.
      EXPECT_EQ(caught_a1 & 0xFFFFFF, slot::TABLE);
      EXPECT_EQ(cpu().a[1], 0xFF000000u | ram::general_pool);  // restored sign-extended from its low word
    }
  }
}

// Both records: the snapshot of the record's x (its flags those of the word
// move), then the camera following the record's x movement and keeping its
// y distance.
TEST_F(PositionTest, CameraVariantFollowsTheRecord) {
  // The snapshot is a word move of the record's x, so it clears V and C and sets N and Z from the
  // word: 700 gives 0, 0xFFF0 gives N (0x8) and 0 gives Z (0x4).
  struct Case {
    uint32_t record, snap, follow;
    uint16_t x, x_after;
    uint16_t ccr;  // N and Z of the snapshot's word
  } cases[] = {
      {setpiece::record_4480, at::setpiece_snap_x_4480, at::setpiece_camera_follow_4480, 700, 690, 0x0},
      {setpiece::record_4080, at::setpiece_snap_x_4080, at::setpiece_camera_follow_4080, 700, 690, 0x0},
      {setpiece::record_4080, at::setpiece_snap_x_4080, at::setpiece_camera_follow_4080, 0xFFF0, 0x0000, 0x8},
      {setpiece::record_4080, at::setpiece_snap_x_4080, at::setpiece_camera_follow_4080, 0, 0x0014, 0x4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.record << " x " << c.x);
    set_piece(6);
    SlotBuilder(SETPIECE_SLOT, SlotBuilder::keep)
        .field(setpiece::record_y_base, 200)
        .field(setpiece::camera_y_base, 40);
    ram_w16(c.record + obj::x, c.x);
    ram_w16(c.record + obj::y, 230);
    ram_w16(ram::camera_x, 600);
    ram_w16(ram::camera_y, 0);
    cpu().sr = 0x2703;  // V and C set: the move clears them
    call(c.snap);
    // A2 is left on the record, as a sign-extended address.
    EXPECT_EQ(cpu().a[2], 0xFF000000u | c.record);
    EXPECT_EQ(get(setpiece::record_x), c.x);
    EXPECT_EQ(cpu().sr & 0x0F, c.ccr);
    EXPECT_EQ(ram16(ram::camera_x), 600u) << "the snapshot alone moves nothing";
    ram_w16(c.record + obj::x, c.x_after);
    // The follow adds the record's x change to the camera x in 16 bits. 700 to 690 takes 600 to
    // 590, and 0xFFF0 to 0 is +16, giving 616.
    call(c.follow);
    EXPECT_EQ(cpu().a[2], 0xFF000000u | c.record);
    EXPECT_EQ(ram16(ram::camera_y), 70u);  // 230 - 200 + 40
    EXPECT_EQ(ram16(ram::camera_x), static_cast<uint16_t>(600 + c.x_after - c.x));
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace setpiece_test

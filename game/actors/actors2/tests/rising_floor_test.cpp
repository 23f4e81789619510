// The rising floor: its set-up and the wait for slot 3, the 128-frame
// shake, the climb's timer and sound, and the player conditions of the
// climb: where it is solid, when it stops the player rising, and when it
// crushes the player.
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

namespace {
namespace VXM_TEST_FILE {

// Slot the floor runs in; every test builds the floor here and runs its handler on it.
constexpr int FLOOR = 6;
// Slot whose emptying the floor waits for; its set-up puts a type 289 object here itself, so the
// floor stays in state 1 while that object remains.
constexpr int GATE = 3;  // $FFC180
// Screen y word of the object table's first record, which these tests treat as the player's screen
// y.
constexpr uint32_t SCREEN_Y = ram::object_table + obj::screen_y.offset;
// Class and kind words of the first terrain probe record; the crush test writes them to choose
// whether a standing player dies.
constexpr uint32_t SENSOR_CLASS = ram::sensor_records + terrain_probe::class_;
constexpr uint32_t SENSOR_KIND = ram::sensor_records + terrain_probe::kind;

class RisingFloorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::act_rising_floor, act_rising_floor}});
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS);
    // The player's death keeps nothing of the caller's A1.
    stub(at::player_set_state_35, [] { g_machine.cpu.a[1] = CLOBBER; });
    install();
    // Eight hit points, so the crush test can see them replaced by 0xFFFF on a death.
    SlotBuilder(slot::PLAYER).type(1).pos(100, 500).hp(8);
    // Screen y 300 lies below the 192 line, so the rule that stops the player rising stays off
    // unless a test lowers it.
    ram_w16(SCREEN_Y, 300);
  }
  // Runs the floor's handler n times on slot 6.
  HandlerRun frame(int n = 1) { return run_handler(at::act_rising_floor, FLOOR, n, ManagerRegs{.move = false}); }
  // Counts the death stub's calls since the last clear_calls, so a test clears first to count one
  // frame's deaths.
  int deaths() const {
    int n = 0;
    for (const StubCall& c : calls()) n += c.address == at::player_set_state_35;
    return n;
  }
  // Climbing at y 1000, past its quiet first 128 frames.
  static void climbing(uint8_t events = 0) {
    // Velocity -0x10000 is -1.0 px a frame in 16.16; the tests then set the timer they need
    // through SlotBuilder::keep.
    SlotBuilder(FLOOR).type(70).state(3).pos(192, 1000).field(obj::events, events).flags(0x01).y_vel(-0x10000);
  }
};

TEST_F(RisingFloorTest, SetUpTakesTheCameraAndWaitsForSlotThreeToEmpty) {
  SlotBuilder(FLOOR).type(70).field(obj::x, 0x11112222).field(obj::y, 0x33334444);
  SlotBuilder(GATE).type(5).state(3).timer(40);
  ram_w16(ram::camera_mode, 6);
  ram_w32(ram::camera_x_step, 0x12345);
  ram_w32(ram::camera_y_step, 0x6789A);
  frame();
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(ram32(ram::camera_y_step), 0u);
  EXPECT_EQ(slot_get(FLOOR, obj::hidden), 0xFFu);
  EXPECT_EQ(slot_get(FLOOR, obj::events), 0x00u);
  EXPECT_EQ(slot_get(FLOOR, obj::flags), 0x21u);
  EXPECT_EQ(slot_get(FLOOR, obj::box_w), 160u);
  EXPECT_EQ(slot_get(FLOOR, obj::box_h), 64u);
  // Only the pixel word is replaced: 0x11112222 becomes 192 (0x00C0) with its fraction word 0x2222
  // kept, and y becomes 2560 (0x0A00) in the same way.
  EXPECT_EQ(slot_get(FLOOR, obj::x), 0x00C02222u);
  EXPECT_EQ(slot_get(FLOOR, obj::y), 0x0A004444u);
  // The floor's set-up replaces slot 3's object, so slot 3 is not free on the next frames either.
  EXPECT_EQ(slot_get(GATE, obj::type), 289u);
  EXPECT_EQ(slot_get(GATE, obj::timer), 0u);
  EXPECT_EQ(slot_get(FLOOR, obj::state), 1u) << "the new object is there: the wait goes on";
  frame(5);
  EXPECT_EQ(slot_get(FLOOR, obj::state), 1u);
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 0u);
}

TEST_F(RisingFloorTest, ShakesFor129FramesThenClimbsWithTheCamera) {
  SlotBuilder(FLOOR).type(70).state(1).pos(192, 2560).flags(0x21);
  frame();  // slot 3 is free: the shake starts in this frame
  EXPECT_EQ(slot_get(FLOOR, obj::state), 2u);
  EXPECT_EQ(slot_get(FLOOR, obj::timer), 127u);
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 7u);
  EXPECT_EQ(ram16(ram::shake_b_amplitude), 7u);
  // After 1 + 127 frames the timer is 0 but the state is still 2, so the shake's 129th frame is
  // the one that ends it.
  frame(127);
  EXPECT_EQ(slot_get(FLOOR, obj::state), 2u);
  EXPECT_EQ(slot_get(FLOOR, obj::timer), 0u);
  EXPECT_TRUE(services().sounds.empty());
  // Preset values show which halves the last shake frame writes: all of shake_a's word, and only
  // the high word of shake_b, whose low word 0x0123 stays.
  ram_w32(ram::shake_a_amplitude, 0);
  ram_w32(ram::shake_b_amplitude, 0x00000123);
  frame();  // the timer runs out
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 7u) << "written in the last frame too";
  EXPECT_EQ(ram32(ram::shake_b_amplitude), 0x00070123u) << "only the high word";
  // -1.0 px a frame in 16.16, written both to the camera's step and to the floor's own velocity.
  EXPECT_EQ(ram32(ram::camera_y_step), 0xFFFF0000u);
  EXPECT_EQ(slot_get(FLOOR, obj::y_vel), 0xFFFF0000u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x027E});
  EXPECT_EQ(slot_get(FLOOR, obj::state), 3u);
  EXPECT_EQ(slot_get(FLOOR, obj::timer), 127u) << "the climb's first frame runs at once";
}

TEST_F(RisingFloorTest, ClimbSoundsEvery128FramesOnceItsDelayIsOver) {
  struct Case {
    uint16_t timer, frame_counter, timer_after;
    bool sound;
  } cases[] = {{5, 0x0000, 4, false}, {0, 0x0100, 0, true}, {0, 0x0180, 0, true},
               {0, 0x0181, 0, false}, {0, 0x0040, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame_counter);
    climbing();
    SlotBuilder(FLOOR, SlotBuilder::keep).timer(c.timer);
    ram_w16(ram::frame_counter, c.frame_counter);
    services().sounds.clear();
    frame();
    EXPECT_EQ(slot_get(FLOOR, obj::timer), c.timer_after);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0433} : std::vector<uint16_t>{});
  }
}

TEST_F(RisingFloorTest, SolidOnlyWhileThePlayerIsWithin64PixelsAbove) {
  struct Case {
    int player_y;
    uint8_t flags, events;
  } cases[] = {{936, 0x21, 0x20}, {935, 0x01, 0x00}, {1200, 0x21, 0x20}, {-32000, 0x01, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_y);
    climbing(0x20);
    // Flags are reset to 0x01 each case, so a 0x20 seen afterwards was set by this frame.
    SlotBuilder(FLOOR, SlotBuilder::keep).timer(50).flags(0x01);
    SlotBuilder(slot::PLAYER, SlotBuilder::keep).y(c.player_y);
    frame();
    EXPECT_EQ(slot_get(FLOOR, obj::flags), c.flags);
    EXPECT_EQ(slot_get(FLOOR, obj::events) & 0x20, c.events);
  }
}

TEST_F(RisingFloorTest, StopsThePlayerRisingNearTheTopOfTheScreen) {
  struct Case {
    int16_t screen_y;
    int32_t y_vel, y_vel_after;
  } cases[] = {{191, -0x4000, 0}, {192, -0x4000, -0x4000}, {191, -0x10000, 0},
               {191, 0, 0},       {191, 0xC000, 0xC000},   {-20, -0x28000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen_y);
    climbing();
    SlotBuilder(FLOOR, SlotBuilder::keep).timer(50);
    // -20 is stored as 0xFFEC; its case shows it is read as signed and so lies above the 192 line.
    ram_w16(SCREEN_Y, static_cast<uint16_t>(c.screen_y));
    ram_w32(ram::player_y_vel, static_cast<uint32_t>(c.y_vel));
    frame();
    EXPECT_EQ(static_cast<int32_t>(ram32(ram::player_y_vel)), c.y_vel_after);
  }
}

TEST_F(RisingFloorTest, CrushesAPlayerStandingOnItAgainstTerrain) {
  struct Case {
    uint8_t events;
    uint16_t sensor_class, sensor_kind;
    bool dies;
  } cases[] = {{0x20, 1, 0, true},  {0x20, 0, 0, false}, {0x20, 1, 12, false}, {0x20, 1, 13, false},
               {0x20, 1, 14, true}, {0x00, 1, 0, false}, {0x20, 0xFFFF, 11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.events) << " " << c.sensor_class << " " << c.sensor_kind);
    climbing(c.events);
    SlotBuilder(FLOOR, SlotBuilder::keep).timer(50);
    SlotBuilder(slot::PLAYER, SlotBuilder::keep).y(1000).hp(8);
    ram_w16(SENSOR_CLASS, c.sensor_class);
    ram_w16(SENSOR_KIND, c.sensor_kind);
    clear_calls();
    // Uses call_on rather than frame so that the CPU's A1 after the handler can be checked.
    call_on(at::act_rising_floor, FLOOR);
    EXPECT_EQ(deaths(), c.dies ? 1 : 0);
    EXPECT_EQ(ram16(ram::player_hp), c.dies ? 0xFFFFu : 8u);
    // The death stub clobbers A1, so this value shows the handler restores the floor's address
    // around that call.
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(FLOOR)) << "A1 kept around the call";
    if (c.dies) {
      // The death routine is entered with A1 on the player's slot.
      EXPECT_EQ(calls().back().cpu.a[1] & 0xFFFFFF, slot::address(slot::PLAYER));
    }
  }
  // Not guarded by the player's hit points: every such frame kills again.
  climbing(0x20);
  SlotBuilder(FLOOR, SlotBuilder::keep).timer(50);
  ram_w16(SENSOR_CLASS, 1);
  ram_w16(SENSOR_KIND, 0);
  clear_calls();
  // Three frames with the same terrain give three deaths.
  frame(3);
  EXPECT_EQ(deaths(), 3);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The plane-scrolled body's frame routine and the flight states' edges that
// the set piece's run does not reach.
#include "game/testing/game_kit.h"

// Routines under test, registered at their addresses in SetUp so the interpreter runs them
// directly.
void act_planebody_body();
void act_planebody_wait16();
void act_planebody_loop_path();
void act_planebody_rise_to_144();
void act_planebody_sink_to_224();
void act_planebody_hover();
void snd_request_0486();

namespace {
namespace VXM_TEST_FILE {

// Slot indices: the body, the slot whose use holds the hover in place, the hatch the loop path's
// end sets, and the slot whose hit flash is relayed.
constexpr int BODY = 3, SINKING = 8, HATCH = 9, RELAY = 10;
constexpr uint32_t STATES = rom::PLANEBODY_BODY_STATES;

// Fixture that runs the body's frame routine and its five flight states, with hit sound and plane
// A scroll stubbed and the state list written to ROM in state order.
class PlaneScrolledBodyTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_planebody_body, act_planebody_body},
              {at::act_planebody_wait16, act_planebody_wait16},
              {at::act_planebody_loop_path, act_planebody_loop_path},
              {at::act_planebody_rise_to_144, act_planebody_rise_to_144},
              {at::act_planebody_sink_to_224, act_planebody_sink_to_224},
              {at::act_planebody_hover, act_planebody_hover},
              {at::snd_request_0486, snd_request_0486}});
    stand_in_services(SVC_SOUND);
    stub(at::obj_hit_sound);
    stub(at::cam_scroll_plane_a);
    image().longs(STATES, {at::act_planebody_wait16, at::act_planebody_loop_path, at::act_planebody_rise_to_144,
                           at::act_planebody_sink_to_224, at::act_planebody_hover});
    install();
  }
  // Sets up the body in a given state and substate with 16.16 position and velocity.
  void body(int state, int substate, uint32_t x, uint32_t y, int32_t vx, int32_t vy, uint8_t facing = 0) {
    SlotBuilder(BODY).type(299).state(state).substate(substate).x_fx(x).y_fx(y).vel(vx, vy).facing(facing);
  }
  void frame() { run_handler(at::act_planebody_body, BODY); }
};

// Facing → plane A's camera for the same body position.
TEST_F(PlaneScrolledBodyTest, FrameMovesTheBodyAndDerivesPlaneAsCamera) {
  struct Case { uint8_t facing; uint32_t camera_x; };
  // Camera x is 140 - x when facing 0 and 116 - x when facing 1, for x = 100.5 after the move.
  for (const Case& c : {Case{0, 0x008C0000u - 0x00648000u}, Case{1, 0x00740000u - 0x00648000u}}) {
    // Moves by +0.5 x and -0.5 y, giving 0x00648000 and 0x00FF8000 after one frame.
    body(0, 0, 0x00640000, 0x01000000, 0x8000, -0x8000, c.facing);
    slot_put(RELAY, obj::hit_flash, 17);
    ram_w32(ram::camera_x, 0x12345678);
    frame();
    EXPECT_EQ(slot_get(BODY, obj::x), 0x00648000u) << "the handler moves the body itself";
    EXPECT_EQ(slot_get(BODY, obj::y), 0x00FF8000u);
    EXPECT_EQ(ram32(ram::camera_x), c.camera_x);
    // Camera y is 144 - y.
    EXPECT_EQ(ram32(ram::camera_y), 0x00900000u - 0x00FF8000u);
    EXPECT_EQ(ram16(slot::address(2) + 126), 17u) << "the controller's flash count";
    EXPECT_EQ(slot_get(BODY, obj::timer), 1u) << "the pause state ran";
  }
  const std::deque<StubCall> c = calls();
  ASSERT_GE(c.size(), 2u);
  // The relay slot's hit sound is requested before plane A is scrolled.
  EXPECT_EQ(c[0].address, at::obj_hit_sound);
  EXPECT_EQ(c[0].cpu.a[0] & 0xFFFFFF, slot::address(RELAY));
  EXPECT_EQ(c[1].address, at::cam_scroll_plane_a);
}

TEST_F(PlaneScrolledBodyTest, PauseEndsOnItsSixteenthFrame) {
  body(0, 0, 0, 0, 0, 0);
  // Fifteen frames keep it in state 0, and the sixteenth moves it to state 1 with the timer reset.
  for (int f = 1; f < 16; ++f) frame();
  EXPECT_EQ(slot_get(BODY, obj::state), 0u);
  frame();
  EXPECT_EQ(slot_get(BODY, obj::state), 1u);
  EXPECT_EQ(slot_get(BODY, obj::timer), 0u);
}

// Substates past the last leg take the last entry of the routine's list.
TEST_F(PlaneScrolledBodyTest, OutOfRangeSubstatesRunTheLastEntry) {
  // Substate 9 is past the loop's legs, and the last leg finishes at once, moving the body to
  // state 2 and the hatch to state 2.
  body(1, 9, 0x00C00000, 0x00940000, 0x8000, 0);
  frame();
  EXPECT_EQ(slot_get(BODY, obj::state), 2u) << "the loop's last leg ended";
  EXPECT_EQ(ram16(slot_field(HATCH, obj::state)), 2u);
  body(4, 7, 0, 0x00600000, 0, 0);
  // A slot 8 in use keeps the hover bobbing, here with y velocity -0x400.
  SlotBuilder(SINKING).type(301);
  frame();
  EXPECT_EQ(slot_get(BODY, obj::state), 4u) << "bobbing while slot 8 is used";
  EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), -0x400);
}

TEST_F(PlaneScrolledBodyTest, RiseAndSinkEndOnTheirBoundWithoutSnap) {
  struct Case { int state; uint32_t y; int32_t vy; bool ends; };
  // Reaching exactly 144 (0x00900000) ends the rise and exactly 224 (0x00E00000) ends the sink;
  // one step short does not.
  const Case cases[] = {{2, 0x00900001, -0x8000, false}, {2, 0x00900000, -0x8000, true},
                        {3, 0x00DFFFFF, 0x8000, false},  {3, 0x00E00000, 0x8000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " y " << std::hex << c.y);
    services().sounds.clear();
    body(c.state, 0, 0, c.y, 0, c.vy);
    frame();
    EXPECT_EQ(slot_get(BODY, obj::state), uint32_t(c.state + (c.ends ? 1 : 0)));
    // Flags read 0xD0 while moving and 0 on the frame that ends the state, which also plays one
    // sound.
    EXPECT_EQ(slot_get(BODY, obj::flags), c.ends ? 0u : 0xD0u);
    EXPECT_EQ(slot_get(BODY, obj::y), uint32_t(c.y + c.vy)) << "kept its velocity";
    EXPECT_EQ(services().sounds.size(), c.ends ? 1u : 0u);
  }
}

// The hover leaves only on a frame whose new y velocity is not 0.
TEST_F(PlaneScrolledBodyTest, HoverWaitsAFrameWhenTheVelocityPassesThroughZero) {
  // y 91 is below 92, so the velocity climbs from -0x400 to 0 and the hover waits a frame before
  // state 5 and sound 0x0486.
  body(4, 2, 0, 0x005B0000, 0, -0x400);  // below 92: the velocity rises to 0
  frame();
  EXPECT_EQ(slot_get(BODY, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(BODY, obj::state), 4u) << "slot 8 is free, yet the frame waits";
  frame();
  EXPECT_EQ(slot_get(BODY, obj::state), 5u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0486}));
}

}  // namespace VXM_TEST_FILE
}  // namespace

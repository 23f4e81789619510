// The ride cart's and the flash cart's state machines, motion bookkeeping,
// launch and motion sounds.
#include "carts_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int CART = 20;
constexpr uint32_t X = 300u << 16;          // the cart's x
constexpr int32_t X_VEL = 0x28000;          // 2.5 pixels per frame
constexpr uint32_t PLAYER_X_VEL = 0x12345;  // the player's x velocity before the frame
// A marker script, so a state that leaves the animation alone can be told from one that sets it.
constexpr uint32_t SCRIPT_BEFORE = 0x0A0B0C;

class CartStateTest : public CartTest {
 protected:
  void SetUp() override {
    CartTest::SetUp();
    // The state word indexes these tables: nine ride cart states from set-up (0) to held empty
    // (8), and four flash cart states.
    image().state_table(rom::CART_STATE_TABLE,
                        {at::cart_setup, at::cart_parked, at::cart_ridden, at::cart_rider_off, at::cart_released,
                         at::cart_ride_end_ridden, at::cart_ride_end_empty, at::cart_held_ridden,
                         at::cart_held_empty});
    image().state_table(rom::FLASH_CART_STATE_TABLE,
                        {at::flash_cart_setup, at::flash_cart_parked, at::flash_cart_ridden, at::flash_cart_empty});
  }
  // A cart at rest in `state` with the player on it or not; no vertical motion.
  static void cart(uint16_t type, uint16_t state, bool on) {
    // Last x and y equal the cart's position, so the bookkeeping sees no displacement. The speed
    // limit starts at 0xC0000, 12 pixels per frame.
    SlotBuilder(CART)
        .type(type)
        .state(state)
        .x_fx(X)
        .y(96)
        .vel(X_VEL, 0)
        .flags(0x01)
        .anim_script(SCRIPT_BEFORE)
        .field(cart::last_x, X)
        .field(cart::last_y, 96u << 16)
        .field(cart::speed_limit, 0xC0000);
    // Standing sets or clears bit 0x20 of the cart's events byte.
    standing(CART, on);
    // The player's x velocity is nonzero, so a state can be seen to zero it, copy the cart's X_VEL
    // or leave it.
    ram_w32(ram::player_x, 0x01000000);
    ram_w32(ram::player_x_vel, PLAYER_X_VEL);
    ram_w16(ram::player_state, 1);
    ram_w16(ram::frame_counter, 1);
    // With a lower camera limit of 200, the carts are freed below y 456 (200 + 256).
    ram_w16(ram::camera_limits + 6, 200);
  }
};

TEST_F(CartStateTest, RideCartStatesAsATable) {
  // Roll and settle are only recorded here, so each case counts how often a state calls them.
  use(SVC_SOUND | SVC_SLOT_CLEARS, {at::cart_roll_step, at::cart_settle_here});
  enum Pin { NONE, PINNED, HELD };
  struct Case {
    uint16_t state;
    bool on;
    bool tile;  // the player's right sensor met a tile
    uint16_t next;
    uint32_t script;
    uint32_t player_x_vel;
    int rolls, settles;
    Pin pin;
  } cases[] = {
      {1, false, false, 1, SCRIPT_BEFORE, PLAYER_X_VEL, 0, 1, NONE},
      {1, true, false, 2, rom::CART_ANIM_EMPTY, 0, 1, 0, PINNED},
      {2, true, false, 2, SCRIPT_BEFORE, PLAYER_X_VEL, 1, 0, PINNED},
      {2, false, false, 3, rom::CART_ANIM_EMPTY, X_VEL, 1, 0, PINNED},
      {2, true, true, 4, rom::CART_ANIM_EMPTY, PLAYER_X_VEL, 1, 0, PINNED},
      {3, false, false, 3, SCRIPT_BEFORE, PLAYER_X_VEL, 1, 0, PINNED},
      {3, true, false, 2, rom::CART_ANIM_RIDDEN, 0, 1, 0, PINNED},
      {3, false, true, 4, rom::CART_ANIM_EMPTY, PLAYER_X_VEL, 1, 0, PINNED},
      {4, false, false, 4, SCRIPT_BEFORE, PLAYER_X_VEL, 1, 0, NONE},
      {4, true, true, 2, rom::CART_ANIM_RIDDEN, 0, 1, 0, NONE},
      {5, true, false, 5, SCRIPT_BEFORE, PLAYER_X_VEL, 1, 0, NONE},
      {5, false, false, 6, rom::CART_ANIM_EMPTY, X_VEL, 1, 0, NONE},
      {6, false, false, 6, SCRIPT_BEFORE, PLAYER_X_VEL, 1, 0, NONE},
      {6, true, false, 5, rom::CART_ANIM_RIDDEN, PLAYER_X_VEL, 1, 0, NONE},
      {7, true, false, 7, SCRIPT_BEFORE, PLAYER_X_VEL, 0, 0, HELD},
      {7, false, false, 8, rom::CART_ANIM_EMPTY, PLAYER_X_VEL, 0, 0, HELD},
      {8, false, false, 8, SCRIPT_BEFORE, PLAYER_X_VEL, 0, 0, HELD},
      {8, true, false, 7, rom::CART_ANIM_RIDDEN, PLAYER_X_VEL, 0, 0, HELD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << (c.on ? " standing" : " empty")
                                    << (c.tile ? " tile" : ""));
    cart(2, c.state, c.on);
    // A nonzero terrain class on sensor 1 stands for the player's right sensor meeting a tile.
    ram_w16(ram::sensor1_terrain_class, c.tile ? 0x0123 : 0);
    clear_calls();
    HandlerRun r = run_handler(at::actor_ride_cart, CART);
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(slot_get(CART, obj::state), c.next);
    EXPECT_EQ(slot_get(CART, obj::anim_script), c.script);
    EXPECT_EQ(ram32(ram::player_x_vel), c.player_x_vel);
    EXPECT_EQ(calls_to(at::cart_roll_step), c.rolls);
    EXPECT_EQ(calls_to(at::cart_settle_here), c.settles);
    // Bit 0x20 of the flags is set in every case except an empty cart in state 1.
    EXPECT_EQ(slot_get(CART, obj::flags) & 0x20, c.state == 1 && !c.on ? 0u : 0x20u) << "solid from state 2 on";
    uint32_t cart_x = slot_get(CART, obj::x);
    switch (c.pin) {
      case NONE: EXPECT_EQ(ram32(ram::player_x), 0x01000000u); break;
      // PINNED: the player's x equals the cart's x before the manager's move of X_VEL, that is,
      // the new x less 2.5 pixels.
      case PINNED: EXPECT_EQ(ram32(ram::player_x), cart_x - X_VEL) << "the cart's x before its move"; break;
      case HELD:
        // HELD: the cart's pixel word is copied from the player's 0x0100, and its fraction comes
        // from the moved cart, 0x8000.
        EXPECT_EQ(cart_x, (0x0100u << 16) | ((X + X_VEL) & 0xFFFF)) << "pixel word from the player's";
        break;
    }
    // No ride cart state plays a sound on frame 1.
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{});
  }
}

TEST_F(CartStateTest, BoardingSlowsTheAnimationAndStopsThePlayer) {
  use(SVC_SOUND | SVC_SLOT_CLEARS, {at::cart_roll_step, at::cart_settle_here});
  cart(2, 0, false);
  run_handler(at::actor_ride_cart, CART);
  EXPECT_EQ(slot_get(CART, obj::state), 1u) << "set-up runs the parked state in the same frame";
  // Set-up leaves flags 0x21, clears the events byte and the x velocity, and sets a 16 x 30 box.
  EXPECT_EQ(slot_get(CART, obj::flags), 0x21u);
  EXPECT_EQ(slot_get(CART, obj::events), 0u);
  EXPECT_EQ(slot_get(CART, obj::anim_script), rom::CART_ANIM_PARKED);
  EXPECT_EQ(slot_get(CART, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(CART, obj::box_w), 16u);
  EXPECT_EQ(slot_get(CART, obj::box_h), 30u);
  EXPECT_EQ(slot_get(CART, cart::speed_limit), 0xC0000u);
  EXPECT_EQ(calls_to(at::cart_settle_here), 1);
  standing(CART, true);
  // `keep` leaves the cart's fields as they are and adds an animation timer of 7 and a delay of 3.
  // Boarding then sets them to 0 and 9.
  SlotBuilder(CART, SlotBuilder::keep).field(obj::anim_timer, 7).field(obj::anim_delay, 3);
  run_handler(at::actor_ride_cart, CART);
  EXPECT_EQ(slot_get(CART, obj::state), 2u);
  EXPECT_EQ(slot_get(CART, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(CART, obj::anim_delay), 9u);
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
}

TEST_F(CartStateTest, RideEndStatesFlashSoundAndLowerTheSpeedLimitToThree) {
  // Only the roll step is recorded, so the real settle, flash and sound routines run.
  use(SVC_SOUND | SVC_SLOT_CLEARS, {at::cart_roll_step});
  cart(2, 5, true);
  int frames = 0;
  for (; frames < 40; ++frames) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(frames));
    standing(CART, true);
    // The manager does not move the cart, so its position stays fixed over the 40 ridden frames.
    run_handler(at::actor_ride_cart, CART, 1, ManagerRegs{.move = false});
    if (frames == 35) {
      // The limit falls by 0x4000 a frame: 0xC0000 - 35 × 0x4000 = 0x34000, and one frame later it
      // reaches 0x30000 and stops there.
      EXPECT_EQ(slot_get(CART, cart::speed_limit), 0x30000u) << "after 36 frames";
    }
    if (frames == 34) {
      EXPECT_EQ(slot_get(CART, cart::speed_limit), 0x34000u);
    }
    if (frames == 2) {
      // The flash value is 0x80 | (frame & 3), which is 0x82 on frame 2.
      EXPECT_EQ(slot_get(CART, obj::palette_override), 0x82u);
    }
  }
  EXPECT_EQ(slot_get(CART, cart::speed_limit), 0x30000u);
  // The sound plays on frames that are multiples of 16, so 0, 16 and 32 within the 40 frames.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x028E, 0x028E, 0x028E})) << "frames 0, 16 and 32";
  services().sounds.clear();
  standing(CART, false);
  // Frame 48 is a sound frame; the cart sounds as it leaves state 5 and then goes to state 6.
  ram_w16(ram::frame_counter, 48);
  run_handler(at::actor_ride_cart, CART, 1, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(CART, obj::state), 6u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x028E})) << "still ridden at the state's start";
  services().sounds.clear();
  // The frame counter is still 48, yet the empty cart in state 6 plays nothing.
  run_handler(at::actor_ride_cart, CART, 1, ManagerRegs{.move = false});
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{}) << "the empty cart is silent";
}

TEST_F(CartStateTest, RideEndAndFlashCartsAreFreedOnePixelPastTheLimit) {
  use(SVC_SOUND | SVC_SLOT_CLEARS, {at::cart_roll_step});
  // handler, state, y -> freed. The lower limit is 200, so the line is 456.
  struct Case {
    uint32_t handler;
    uint16_t type, state;
    int y;
    bool freed;
  } cases[] = {
      {at::actor_ride_cart, 2, 5, 456, false}, {at::actor_ride_cart, 2, 5, 457, true},
      {at::actor_ride_cart, 2, 6, 457, true},  {at::actor_ride_cart, 2, 2, 5000, false},
      {at::actor_flash_cart, 3, 2, 456, false}, {at::actor_flash_cart, 3, 2, 457, true},
      {at::actor_flash_cart, 3, 3, 457, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.y);
    // The cart is ridden only in the states that need a rider, 2 and 5.
    cart(c.type, c.state, c.state == 2 || c.state == 5);
    // Last y follows y, so the move causes no displacement.
    SlotBuilder(CART, SlotBuilder::keep).y(c.y).field(cart::last_y, static_cast<uint32_t>(c.y) << 16);
    clear_calls();
    HandlerRun r = run_handler(c.handler, CART, 1, ManagerRegs{.move = false});
    EXPECT_EQ(r.freed, c.freed);
    EXPECT_EQ(calls_to(at::cart_roll_step), c.freed ? 0 : 1);
  }
}

TEST_F(CartStateTest, FlashCartStatesAsATable) {
  use(SVC_SOUND | SVC_SLOT_CLEARS, {at::cart_roll_step, at::cart_settle_here});
  struct Case {
    uint16_t state;
    bool on;
    uint16_t frame;
    uint16_t next;
    uint32_t script;
    uint32_t player_x_vel;
    int rolls, settles;
    std::vector<uint16_t> sounds;
  } cases[] = {
      {1, false, 16, 1, SCRIPT_BEFORE, PLAYER_X_VEL, 0, 1, {}},
      {1, true, 16, 2, rom::CART_ANIM_RIDDEN, PLAYER_X_VEL, 1, 0, {0x028E}},
      {2, true, 17, 2, SCRIPT_BEFORE, PLAYER_X_VEL, 1, 0, {}},
      {2, false, 32, 3, rom::CART_ANIM_EMPTY, X_VEL, 1, 0, {0x028E}},
      {3, false, 32, 3, SCRIPT_BEFORE, PLAYER_X_VEL, 1, 0, {}},
      {3, true, 32, 2, rom::CART_ANIM_RIDDEN, PLAYER_X_VEL, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << (c.on ? " standing" : " empty"));
    cart(3, c.state, c.on);
    ram_w16(ram::frame_counter, c.frame);
    services().sounds.clear();
    clear_calls();
    run_handler(at::actor_flash_cart, CART);
    EXPECT_EQ(slot_get(CART, obj::state), c.next);
    EXPECT_EQ(slot_get(CART, obj::anim_script), c.script);
    EXPECT_EQ(ram32(ram::player_x_vel), c.player_x_vel);
    EXPECT_EQ(calls_to(at::cart_roll_step), c.rolls);
    EXPECT_EQ(calls_to(at::cart_settle_here), c.settles);
    EXPECT_EQ(services().sounds, c.sounds);
    // The flash value is 0x80 | (frame & 3) in every state.
    EXPECT_EQ(slot_get(CART, obj::palette_override), 0x80u | (c.frame & 3u)) << "flashes in every state";
    EXPECT_EQ(ram32(ram::player_x), 0x01000000u) << "never pins the player";
  }
  // Flash cart set-up sets a speed limit of 0x40000 and moves to the parked state within the same
  // run.
  cart(3, 0, false);
  run_handler(at::actor_flash_cart, CART);
  EXPECT_EQ(slot_get(CART, cart::speed_limit), 0x40000u);
  EXPECT_EQ(slot_get(CART, obj::state), 1u);
}

// ---- Motion bookkeeping, launch and sounds ---------------------------------------------

class CartMotionTest : public CartTest {
 protected:
  void SetUp() override {
    CartTest::SetUp();
    // Every cart routine runs as real code, with the default sound and slot services.
    use();
  }
  void run(uint32_t entry) {
    call_on(entry, CART);
  }
};

TEST_F(CartMotionTest, TracksTheLastTwoDisplacements) {
  // A new cart has a last position of 0, so its first displacement is its whole position.
  SlotBuilder(CART).type(2).x_fx(0x00640000).y_fx(0x00508000);  // a new cart: last position 0
  run(at::cart_track_motion);
  EXPECT_EQ(slot_get(CART, cart::dx), 0x00640000u);
  EXPECT_EQ(slot_get(CART, cart::dy), 0x00508000u);
  // This second move gives dx = 0x668000 - 0x640000 = 0x28000 and dy = 0x4F8000 - 0x508000 =
  // -0x10000. The first displacements shift into the prev fields.
  SlotBuilder(CART, SlotBuilder::keep).x_fx(0x00668000).y_fx(0x004F8000);
  run(at::cart_track_motion);
  EXPECT_EQ(slot_get(CART, cart::prev_dx), 0x00640000u);
  EXPECT_EQ(slot_get(CART, cart::prev_dy), 0x00508000u);
  EXPECT_EQ(slot_get(CART, cart::dx), 0x00028000u);
  EXPECT_EQ(slot_get_signed(CART, cart::dy), -0x10000);
  EXPECT_EQ(slot_get(CART, cart::last_x), 0x00668000u);
  EXPECT_EQ(slot_get(CART, cart::last_y), 0x004F8000u);
}

TEST_F(CartMotionTest, MotionSoundsOnAChangeOfVerticalMotion) {
  struct Case {
    int32_t dy, prev;
    std::vector<uint16_t> sounds;
  } cases[] = {
      {-1, 0, {0x041E}},    {-1, 5, {0x041E}}, {-1, -1, {}},    {1, 0, {0x001F}}, {1, -5, {0x001F}},
      {1, 1, {}},           {0, 3, {0x046A}},  {0, -3, {0x046A}}, {0, 0, {}},
  };
  for (const Case& c : cases) {
    SlotBuilder(CART).type(2).field(cart::dy, static_cast<uint32_t>(c.dy)).field(cart::prev_dy,
                                                                                static_cast<uint32_t>(c.prev));
    services().sounds.clear();
    run(at::cart_motion_sound);
    EXPECT_EQ(services().sounds, c.sounds) << c.dy << " after " << c.prev;
  }
}

TEST_F(CartMotionTest, LaunchesTheRiderAtACrestWithThePreviousFramesMotion) {
  struct Case {
    uint16_t player_state;
    int32_t dy, prev;
    bool launched;
  } cases[] = {
      {1, -0x8000, -0x20000, true},  // rising less steeply
      {1, 0, -0x10000, true},        // rise ends
      {1, 0xFFFF, 0, true},          // less than a pixel down, more than before
      {1, 0x10000, 0, false},        // a pixel or more down
      {1, 0, 0, false},              // level ground
      {1, -0x20000, -0x10000, false},
      {12, 0, -0x10000, false},      // player state 12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dy << " after " << c.prev);
    SlotBuilder(CART)
        .type(2)
        .flags(0x21)
        .field(cart::dy, static_cast<uint32_t>(c.dy))
        .field(cart::prev_dy, static_cast<uint32_t>(c.prev))
        .field(cart::prev_dx, 0x30000);
    ram_w16(ram::player_state, c.player_state);
    // Both velocities start as markers, so a launch shows as prev_dx and prev_dy taking their
    // place.
    ram_w32(ram::player_x_vel, 7);
    ram_w32(ram::player_y_vel, 9);
    run(at::cart_launch_rider);
    EXPECT_EQ(ram32(ram::player_x_vel), c.launched ? 0x30000u : 7u);
    EXPECT_EQ(ram32(ram::player_y_vel), c.launched ? static_cast<uint32_t>(c.prev) : 9u);
    // A launch also clears bit 0x20 of the cart's flags.
    EXPECT_EQ(slot_get(CART, obj::flags), c.launched ? 0x01u : 0x21u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

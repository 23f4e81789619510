// The looping scroll section: set-up by variant, arming and start of the
// loop, the waves of walkers, the closing wall, the wrap and the way back.
#include "actors2_cart_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Tests the looping scroll-section controller, which runs in slot 10 beside the player and a cart
// in slot 11. SetUp gives variants A and B one six-entry state table that differs only in its
// first routine. It also writes sixteen spawn x positions and stubs the geometry, plane-stream and
// camera-follow routines. Each test puts the controller straight into a state with controller(),
// writes camera and player RAM, runs frames of the handler and checks the state and RAM. The table
// lists set-up, wait, start test, waves, closing and wait-for-wrap routines in that order.
constexpr int CTRL = 10;
constexpr int CART = 11;
// The start clears type words from the slot after this one up to slot 47, so this slot is the
// boundary the start test checks on both sides.
constexpr int AFTER_CART = 12;
// Word of the camera limits that arming zeroes and the loop's end refills from scroll_max_x + 2.
constexpr uint32_t CAMERA_BOTTOM = ram::camera_limits + 6;
// Word of the camera limits that the loop's end refills from scroll_max_x.
constexpr uint32_t CAMERA_RIGHT = ram::camera_limits + 2;

class LoopSectionTest : public Actors2CartTest {
 protected:
  void SetUp() override {
    Actors2CartTest::SetUp();
    // The waves state asks the free-slot service for walker slots, and the end clears the
    // controller's own slot through the slot-clear service.
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
    // Only the first entry differs, so a state number names the same step in both variants.
    for (uint32_t table : {rom::LOOP_A_STATE_TABLE, rom::LOOP_B_STATE_TABLE}) {
      image().state_table(table, {table == rom::LOOP_A_STATE_TABLE ? at::loop_section_a_setup : at::loop_section_b_setup,
                                  at::loop_section_wait, at::loop_section_start_test, at::loop_section_waves,
                                  at::loop_section_closing, at::loop_section_wait_wrap});
    }
    // Sixteen x positions, 16 apart, indexed by loop::spawn_index, which wraps from 15 to 0.
    std::initializer_list<uint16_t> xs = {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240};
    image().words(rom::LOOP_SPAWN_X_TABLE, xs);
    stub(at::loop_section_start_test);  // cartridge code, run by the interpreter
    // Copies the requested geometry into the applied word, then clobbers D0 and A0, so the handler
    // cannot rely on them after the call.
    stub(at::scroll_set_geometry, [] {
      ram_w16(ram::scroll_geometry_applied, ram16(ram::scroll_geometry));
      g_machine.cpu.d[0] = CLOBBER;
      g_machine.cpu.a[0] = CLOBBER;
    });
    // Clobbers A1; the end test checks that A1 again holds the controller's address by the
    // slot-clear call.
    stub(at::plane_stream, [] { g_machine.cpu.a[1] = CLOBBER; });
    // Points A1 elsewhere and sets camera mode 1, which the end test expects to find after the
    // loop returns to the world.
    stub(at::cam_set_follow_player, [] {
      g_machine.cpu.a[1] = 0xFFFFC000;
      ram_w16(ram::camera_mode, 1);
    });
    install();
    SlotBuilder(slot::PLAYER).type(1).pos(2000, 100);
    // The cart moves at 0x48000, 4.5 px per frame in 16.16; the start hands this speed to the
    // camera.
    SlotBuilder(CART).type(2).state(2).pos(2050, 120).vel(0x48000, 0);
  }
  // Movement by the manager is off, so positions change only where the handler writes them.
  HandlerRun frame(uint32_t handler = at::actor_loop_section_b, int frames = 1) {
    return run_handler(handler, CTRL, frames, ManagerRegs{.move = false});
  }
  // A controller of variant B, set up and in `state`.
  void controller(uint16_t state, uint16_t timer = 0) {
    // These are variant B's constants, the same values set-up writes in the first test, so later
    // tests can start in any state without running set-up.
    SlotBuilder(CTRL)
        .type(60)
        .state(state)
        .timer(timer)
        .field(loop::arm_x, 0x1600)
        .field(loop::exit_dx, 0x1800)
        .field(loop::start_x, 0x18C0)
        .field(loop::loop_layout, 0xFFFF70C0)
        .field(loop::exit_layout, 0xFFFF7000)
        .field(loop::wave_time, 0x0708)
        .field(loop::close_time, 120);
  }
};

TEST_F(LoopSectionTest, SetUpWritesEachVariantsConstantsAndWaitsInTheSameFrame) {
  struct Case {
    uint32_t handler;
    uint16_t arm, exit_dx, start;
    uint32_t loop_layout, exit_layout;
    uint16_t waves;
  } cases[] = {
      {at::actor_loop_section_a, 0x1A00, 0x1C00, 0x1CC0, 0xFFFF70E0, 0xFFFF5000, 0x04EC},
      {at::actor_loop_section_b, 0x1600, 0x1800, 0x18C0, 0xFFFF70C0, 0xFFFF7000, 0x0708},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    // Flags and events start at 0xFF so the checks show that set-up zeroes both.
    SlotBuilder(CTRL).type(60).flags(0xFF).field(obj::events, 0xFF);
    // Camera pixel 0x1000 is below both arm positions (0x1A00 and 0x1600), so the wait that runs
    // in the same frame leaves the state at 1.
    ram_w32(ram::camera_x, 0x10000000);
    frame(c.handler);
    EXPECT_EQ(slot_get(CTRL, obj::state), 1u);
    EXPECT_EQ(slot_get(CTRL, obj::events), 0u);
    EXPECT_EQ(slot_get(CTRL, obj::flags), 0u);
    EXPECT_EQ(slot_get(CTRL, obj::hidden), 0xFFu);
    EXPECT_EQ(slot_get(CTRL, loop::arm_x), c.arm);
    EXPECT_EQ(slot_get(CTRL, loop::exit_dx), c.exit_dx);
    EXPECT_EQ(slot_get(CTRL, loop::start_x), c.start);
    EXPECT_EQ(slot_get(CTRL, loop::loop_layout), c.loop_layout);
    EXPECT_EQ(slot_get(CTRL, loop::exit_layout), c.exit_layout);
    EXPECT_EQ(slot_get(CTRL, loop::wave_time), c.waves);
    EXPECT_EQ(slot_get(CTRL, loop::close_time), 120u);
  }
}

TEST_F(LoopSectionTest, VariantAHoldsThePlayerAtOrBelowFortyEightInEveryState) {
  // handler, player y -> y long after, y velocity after.
  struct Case {
    uint32_t handler;
    int16_t y;
    uint32_t y_after, vel_after;
  } cases[] = {
      {at::actor_loop_section_a, 47, 0x00300000, 0},
      {at::actor_loop_section_a, -3, 0x00300000, 0},
      {at::actor_loop_section_a, 48, 0x00308000, 0x12345},
      {at::actor_loop_section_b, 47, 0x002F8000, 0x12345},
  };
  // The clamp holds in the wait state 1 and the closing state 4 alike; state 4 is given timer 100
  // so it does not finish in the frame.
  for (uint16_t state : {1, 4}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.y << " state " << state);
      controller(state, 100);
      ram_w32(ram::camera_x, 0);
      // The y pixel gets half a pixel of fraction, so a clamp shows as lost fraction: 47.5 becomes
      // exactly 48.0 (0x00300000) with the velocity zeroed, while 48.5 and variant B are left
      // untouched.
      ram_w32(ram::player_y, (static_cast<uint32_t>(static_cast<uint16_t>(c.y)) << 16) | 0x8000);
      ram_w32(ram::player_y_vel, 0x12345);
      frame(c.handler);
      EXPECT_EQ(ram32(ram::player_y), c.y_after);
      EXPECT_EQ(ram32(ram::player_y_vel), c.vel_after);
    }
  }
}

TEST_F(LoopSectionTest, ArmsAndStartsAtTheirCameraPositions) {
  // state, camera x -> state after. 0x1600 arms, 0x18C0 starts.
  struct Case {
    uint16_t state;
    uint16_t camera;
    uint16_t after;
    bool armed;
  } cases[] = {
      {1, 0x15FF, 1, false}, {1, 0x1600, 2, true}, {1, 0x18BF, 2, true}, {1, 0x18C0, 3, true}, {1, 0x2000, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera);
    controller(c.state);
    ram_w32(ram::camera_x, static_cast<uint32_t>(c.camera) << 16);
    ram_w16(CAMERA_BOTTOM, 0x300);
    ram_w32(ram::camera_y, 0x01230000);
    ram_w32(ram::camera_y_step, 0x8000);
    frame();
    EXPECT_EQ(slot_get(CTRL, obj::state), c.after);
    // Arming zeroes the bottom limit, camera y and camera y step together; below 0x1600 all three
    // keep their values. From state 1, 0x18C0 passes both tests in one frame and reaches state 3.
    EXPECT_EQ(ram16(CAMERA_BOTTOM), c.armed ? 0u : 0x300u);
    EXPECT_EQ(ram32(ram::camera_y), c.armed ? 0u : 0x01230000u);
    EXPECT_EQ(ram32(ram::camera_y_step), c.armed ? 0u : 0x8000u);
  }
  // State 2 goes to the cartridge's code at the second camera test.
  controller(2);
  clear_calls();
  frame();
  EXPECT_EQ(calls_to(at::loop_section_start_test), 1);
}

TEST_F(LoopSectionTest, StartTurnsThePlayerAndTheCartToScreenPositionsAndClearsTheSlotsBehind) {
  for (bool standing : {false, true}) {
    SCOPED_TRACE(standing);
    controller(1);
    // Events bit 0x20 picks the cart's new state and script: set gives state 8 with the empty
    // script, clear gives state 7 with the ridden script.
    SlotBuilder(CART).type(2).state(2).x_fx(0x08021234).y_fx(0x00785678).vel(0x48000, 0).anim_script(1)
        .field(obj::screen_x, 300).field(obj::screen_y, 250).field(obj::events, standing ? 0x20 : 0);
    SlotBuilder(slot::PLAYER).type(1).x_fx(0x07D0AAAA).y_fx(0x0064BBBB).vel(0x30000, 0)
        .field(obj::screen_x, 280).field(obj::screen_y, 240);
    for (int s = AFTER_CART; s < 64; ++s) SlotBuilder(s).type(90).state(3);
    // Camera pixel 0x18C5 is past start_x 0x18C0, so state 1 arms and starts within this single
    // frame.
    ram_w32(ram::camera_x, 0x18C54321);
    ram_w32(ram::layout_ptr, 0x00FF6000);
    ram_w16(ram::scroll_geometry, 5);
    ram_w16(ram::scroll_geometry_applied, 5);
    ram_w16(ram::camera_mode, 1);
    frame();
    EXPECT_EQ(ram32(ram::player_x), 0x0098AAAAu) << "screen x - 128, fraction kept";
    // Same rule as x: 240 - 128 = 112 = 0x70 with fraction 0xBBBB kept; follow_prev_x and the long
    // after it take the player's new x and y.
    EXPECT_EQ(ram32(ram::player_y), 0x0070BBBBu);
    EXPECT_EQ(ram32(ram::player_x_vel), 0u);
    EXPECT_EQ(ram32(ram::follow_prev_x), 0x0098AAAAu);
    EXPECT_EQ(ram32(ram::follow_prev_x + 4), 0x0070BBBBu);
    // The player is confined to screen x 0 to 320 for the loop.
    EXPECT_EQ(ram16(ram::player_limits), 0u);
    EXPECT_EQ(ram16(ram::player_limits + 2), 320u);
    // 0x18C5 & 0x1FF = 0xC5; the fraction 0x4321 is not touched.
    EXPECT_EQ(ram32(ram::camera_x), 0x00C54321u) << "pixel word modulo 512";
    EXPECT_EQ(ram32(ram::camera_x_step), 0x48000u) << "the camera takes over the cart's speed";
    EXPECT_EQ(slot_get(CART, obj::x_vel), 0u);
    // The cart uses the same rule: x 300 - 128 = 172 = 0xAC and y 250 - 128 = 122 = 0x7A, each
    // keeping its fraction. Its velocity is zeroed because the camera now carries the motion.
    EXPECT_EQ(slot_get(CART, obj::x), 0x00AC1234u);
    EXPECT_EQ(slot_get(CART, obj::y), 0x007A5678u);
    EXPECT_EQ(slot_get(CART, obj::state), standing ? 8u : 7u);
    EXPECT_EQ(slot_get(CART, obj::anim_script), standing ? rom::CART_ANIM_EMPTY : rom::CART_ANIM_RIDDEN);
    // The layout pointer takes loop_layout, geometry 1 reaches both words through the stub, and
    // camera mode 0 leaves the camera unfollowed.
    EXPECT_EQ(ram32(ram::layout_ptr), 0xFFFF70C0u);
    EXPECT_EQ(ram16(ram::scroll_geometry), 1u);
    EXPECT_EQ(ram16(ram::scroll_geometry_applied), 1u);
    EXPECT_EQ(ram16(ram::camera_mode), 0u);
    EXPECT_EQ(slot_get(CTRL, obj::state), 3u);
    // The waves state starts with timer wave_time, 0x0708 frames.
    EXPECT_EQ(slot_get(CTRL, obj::timer), 0x0708u);
    EXPECT_EQ(slot_get(AFTER_CART, obj::type), 90u) << "the slot after the cart survives";
    for (int s = AFTER_CART + 1; s < 48; ++s) {
      EXPECT_EQ(slot_get(s, obj::type), 0u) << s;
      EXPECT_EQ(slot_get(s, obj::state), 3u) << "only the type word is cleared";
    }
    for (int s = 48; s < 64; ++s) EXPECT_EQ(slot_get(s, obj::type), 90u) << "the effect pool is untouched";
  }
}

TEST_F(LoopSectionTest, WavesSpawnAWalkerEveryHundredTwentyEightFramesThenRetireThem) {
  controller(3, 300);
  SlotBuilder(CART).type(2).state(7).pos(100, 77);
  // Slots 12 to 47 are rebuilt empty so the walkers' placement depends only on the free slots and
  // slot 20.
  for (int s = AFTER_CART; s < 48; ++s) SlotBuilder{s};
  SlotBuilder(20).type(90).state(1);  // another object among the walker slots
  std::vector<uint16_t> xs;
  int frames = 0;
  for (; frames < 400 && slot_get(CTRL, obj::state) == 3; ++frames) {
    // The frame counter equals the loop count, so the spawn frames can be named exactly.
    ram_w16(ram::frame_counter, static_cast<uint16_t>(frames));
    frame();
  }
  EXPECT_EQ(frames, 301) << "300 spawner frames, the retire on the next";
  // Frames 31, 159 and 287 spawn, into the highest free walker slots.
  for (int s : {24, 23, 22}) {
    EXPECT_EQ(slot_get(s, obj::type), 150u) << s;
    EXPECT_EQ(slot_get(s, obj::state), 2u) << "retired";
    EXPECT_EQ(slot_y(s), 77) << "at the cart's height";
  }
  // The index is stepped before the table is read, so the three spawns take entries 1, 2 and 3,
  // giving x 16, 32 and 48.
  EXPECT_EQ(slot_x(24), 16);
  EXPECT_EQ(slot_x(23), 32);
  EXPECT_EQ(slot_x(22), 48);
  EXPECT_EQ(slot_get(CTRL, loop::spawn_index), 3u);
  EXPECT_EQ(slot_get(21, obj::type), 0u);
  EXPECT_EQ(slot_get(20, obj::state), 1u) << "only walkers are retired";
  EXPECT_EQ(slot_get(CTRL, obj::state), 4u);
  // The closing state begins with timer close_time, 120.
  EXPECT_EQ(slot_get(CTRL, obj::timer), 120u);
}

TEST_F(LoopSectionTest, SpawnerWrapsItsIndexAndSkipsAPeriodWhenTheWalkerSlotsAreFull) {
  controller(3, 1000);
  SlotBuilder(CTRL, SlotBuilder::keep).field(loop::spawn_index, 15);
  ram_w16(ram::frame_counter, 31 + 128);
  // The free-slot service answers with no slot for the first request.
  services().free_slots = {NO_SLOT};
  frame();
  EXPECT_EQ(slot_get(CTRL, loop::spawn_index), 15u) << "not advanced without a slot";
  // The failed request is still made with D0 = 7 and A2 = the last walker slot, with 0xFF in its
  // top byte.
  EXPECT_EQ(calls().back().cpu.d[0] & 0xFFFF, 7u);
  EXPECT_EQ(calls().back().cpu.a[2], 0xFF000000u | slot::address(slot::LOOP_WALKERS_LAST));
  // The counter still reads 159, so the next frame spawns again: the index wraps from 15 to 0 and
  // the walker takes entry 0, x 0.
  frame();
  EXPECT_EQ(slot_get(CTRL, loop::spawn_index), 0u);
  EXPECT_EQ(slot_x(24), 0) << "entry 0 after 15";
  EXPECT_EQ(slot_get(24, obj::type), 150u);
}

TEST_F(LoopSectionTest, ClosingWallPushesThePlayerBackFromTheRightEdge) {
  // timer, player x, x velocity -> player x, x velocity after.
  struct Case {
    uint16_t timer;
    int16_t x;
    int32_t vel;
    int16_t x_after;
    int32_t vel_after;
  } cases[] = {
      {65, 330, 0x10000, 330, 0x10000}, {64, 330, 0x10000, 320, 0},       {64, 320, 0x10000, 320, 0x10000},
      {64, 321, -0x10000, 320, -0x10000}, {0, 300, 0, 256, 0},             {0, 200, 0x10000, 200, 0x10000},
  };
  // At timer 64 a player past x 320 is put back on 320, and at timer 0 the limit is 256; at timer
  // 65 nobody is pushed. A rightward velocity is zeroed and a leftward one is kept. Timer 0 also
  // moves the controller to state 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timer << " " << c.x);
    controller(4, c.timer);
    SlotBuilder(slot::PLAYER).type(1).pos(c.x, 100).vel(c.vel, 0);
    frame();
    EXPECT_EQ(slot_x(slot::PLAYER), c.x_after);
    EXPECT_EQ(slot_get_signed(slot::PLAYER, obj::x_vel), c.vel_after);
    EXPECT_EQ(slot_get(CTRL, obj::state), c.timer == 0 ? 5u : 4u);
  }
}

TEST_F(LoopSectionTest, EndsWhenTheCameraWrapsAndReturnsEverythingToTheWorld) {
  // camera x (pixel word) -> loop ended.
  struct Case {
    uint16_t camera;
    bool ended;
  } cases[] = {{191, false}, {0x0200 + 191, false}, {0x0200 + 190, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera);
    controller(5);
    SlotBuilder(slot::PLAYER).type(1).x_fx(0x01028888).y_fx(0x00509999).vel(0x10000, 0);
    SlotBuilder(CART).type(2).state(7).x_fx(0x00F01111).y_fx(0x00602222).vel(0x8000, 0);
    // Only 0x200 + 190 ends the loop. Its low nine bits, 190, are what the end adds to exit_dx:
    // the new camera pixel is 0x1800 + 190.
    ram_w32(ram::camera_x, (static_cast<uint32_t>(c.camera) << 16) | 0x4444);
    ram_w32(ram::camera_y, 0x00200000);
    ram_w32(ram::camera_x_step, 0x00068000);
    ram_w16(ram::scroll_max_x, 0x3000);
    ram_w16(ram::scroll_max_x + 2, 0x0400);
    clear_calls();
    HandlerRun r = frame();
    // When the loop ends, the controller frees its own slot through obj_clear_slot_a1.
    EXPECT_EQ(r.freed, c.ended);
    EXPECT_EQ(slot_x(slot::PLAYER), c.ended ? 256 + 0x1800 + 190 : 256) << "held at 256";
    if (!c.ended) {
      // While the loop runs, the camera is left alone and the player is held at x 256 with no x
      // velocity.
      EXPECT_EQ(ram32(ram::camera_x), (191u << 16) | 0x4444);
      EXPECT_EQ(slot_get(slot::PLAYER, obj::x_vel), 0u);
      continue;
    }
    EXPECT_EQ(ram16(CAMERA_RIGHT), 0x3000u);
    EXPECT_EQ(ram16(CAMERA_BOTTOM), 0x0400u);
    EXPECT_EQ(ram32(ram::camera_x), ((0x1800u + 190) << 16) | 0x4444);
    // Player and cart move by the same amount as the camera in x. In y each gains the camera's
    // pixel 0x20, and every fraction is kept.
    EXPECT_EQ(ram32(ram::player_x), ((256u + 0x1800 + 190) << 16) | 0x8888);
    EXPECT_EQ(ram32(ram::player_y), ((0x50u + 0x20) << 16) | 0x9999);
    EXPECT_EQ(ram16(ram::player_limits), 0u);
    // The player's right limit is the world's right edge plus one screen width, 0x3000 + 320.
    EXPECT_EQ(ram16(ram::player_limits + 2), 0x3000u + 320);
    EXPECT_EQ(slot_get(CART, obj::x_vel), 0x00068000u) << "the camera's speed back to the cart";
    EXPECT_EQ(slot_get(CART, obj::x), ((0xF0u + 0x1800 + 190) << 16) | 0x1111);
    EXPECT_EQ(slot_get(CART, obj::y), ((0x60u + 0x20) << 16) | 0x2222);
    EXPECT_EQ(slot_get(CART, obj::state), 3u);
    // Everything the start set is reversed: exit_layout, geometry 3, camera mode 1 through the
    // follow stub, and cart state 3.
    EXPECT_EQ(ram32(ram::layout_ptr), 0xFFFF7000u);
    EXPECT_EQ(ram16(ram::scroll_geometry), 3u);
    EXPECT_EQ(ram16(ram::scroll_geometry_applied), 3u);
    EXPECT_EQ(ram16(ram::camera_mode), 1u);
    EXPECT_EQ(ram32(ram::camera_x_step), 0x00068000u);
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::scroll_set_geometry, at::plane_stream,
                                                        at::cam_set_follow_player, at::obj_clear_slot_a1}));
    EXPECT_EQ(calls().back().cpu.a[1], 0xFF000000u | slot::address(CTRL)) << "A1 restored around the calls";
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

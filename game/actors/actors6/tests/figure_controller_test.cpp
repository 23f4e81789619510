// The figure controller: its handler's destruction and hit steps, the
// palette flash, the controller's creation fields, the countdown arm, the
// shake-and-spawn step and the seven-frame reveal.
#include "game/actors/actors6/tests/figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

class FigureControllerTest : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    use();
    figure_states({{1, at::actor_figure_arm_countdown_028cec},
                   {2, at::actor_figure_shake_and_spawn_028cf8},
                   {3, at::actor_figure_reveal_028d56}},
                  [this] { dispatched_.push_back(ram16((cpu().a[1] & 0xFFFFFF) + obj::state.offset)); });
    install();
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_figure_028c0e, CONTROLLER, frames); }
  std::vector<uint16_t> dispatched_;
};

// Destruction is handled once (hp ends at 0, not negative); a hit pending on
// that frame does not start the flash; state 0 skips both tests.
TEST_F(FigureControllerTest, HandlerDestructionAndHitSteps) {
  struct Case {
    uint16_t state; int16_t hp, damage; uint8_t count;
    uint16_t state_after; int16_t hp_after; uint8_t count_after; bool dasher_cleared;
  } cases[] = {
      {0, -5, -3, 0, 0, -5, 0, false},
      {5, -1, 0, 0, 41, 0, 0, true},
      {5, -1, -4, 0, 41, 0, 0, true},
      {5, 10, -4, 0, 5, 10, 7, false},
      {5, 10, -4, 3, 5, 10, 7, false},
      {5, 10, 0, 3, 5, 10, 2, false},
      {5, 0, 0, 0, 5, 0, 0, false},
      {41, 0, -2, 0, 41, 0, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " hp " << c.hp << " damage " << c.damage);
    services().cleared_slots.clear();
    dispatched_.clear();
    ram_w8(FLASH_COUNT, c.count);
    SlotBuilder(DASHER).type(99).state(2);
    SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(c.state).field(obj::hp, static_cast<uint16_t>(c.hp))
        .field(obj::damage, static_cast<uint16_t>(c.damage));
    run();
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), c.state_after);
    EXPECT_EQ(slot_get_signed(CONTROLLER, obj::hp), c.hp_after);
    EXPECT_EQ(ram8(FLASH_COUNT), c.count_after);
    EXPECT_EQ(slot_get(DASHER, obj::type), c.dasher_cleared ? 0u : 99u);
    EXPECT_EQ(services().cleared_slots,
              c.dasher_cleared ? std::vector<uint32_t>{slot::address(DASHER)} : std::vector<uint32_t>{});
    EXPECT_EQ(dispatched_, std::vector<uint16_t>{c.state_after});
  }
}

// A hit shows the flash colours on the frame it is seen and on every other
// frame after it, eight frames in all; a new hit restarts the count.
TEST_F(FigureControllerTest, HitFlashAlternatesForEightFramesAndRestarts) {
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(10).field(obj::hp, 100).field(obj::damage, 0xFFFC);
  const bool flash[] = {true, false, true, false, true, false, true, false, false, false};
  for (int f = 0; f < 10; ++f) {
    SCOPED_TRACE(f);
    ram_w8(ram::palette_dirty, 0);
    run();
    ram_w16(slot_field(CONTROLLER, obj::damage), 0);
    EXPECT_EQ(palette(2), flash[f] ? flash_colours() : normal_colours());
    EXPECT_EQ(ram8(ram::palette_dirty), 1u);
    EXPECT_EQ(ram8(FLASH_COUNT), f < 8 ? 7u - f : 0u);
  }
  // Two frames into a flash, a second hit starts it again from 8.
  ram_w16(slot_field(CONTROLLER, obj::damage), 0xFFFF);
  run();
  ram_w16(slot_field(CONTROLLER, obj::damage), 0);
  run();
  ram_w16(slot_field(CONTROLLER, obj::damage), 0xFFFF);
  run();
  EXPECT_EQ(ram8(FLASH_COUNT), 7u);
  EXPECT_EQ(palette(2), flash_colours());
}

TEST_F(FigureControllerTest, DeadPlayerLeavesThePaletteButTheCountRunsDown) {
  ram_w16(ram::player_hp, 0xFFFF);
  ram_w8(FLASH_COUNT, 8);
  for (int i = 0; i < 16; ++i) ram_w16(palette_line(2) + 2 * i, 0x0444);
  ram_w8(ram::palette_dirty, 0);
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(10).field(obj::hp, 100);
  run(3);
  EXPECT_EQ(ram8(FLASH_COUNT), 5u);
  EXPECT_EQ(palette(2), std::vector<uint16_t>(16, 0x0444));
  EXPECT_EQ(ram8(ram::palette_dirty), 0u);
}

// The arm leaves substate 1, so the shake-and-spawn step acts on its first
// frame; with a longer countdown it renews the shake (1) every frame first.
TEST_F(FigureControllerTest, ArmThenShakeAndSpawn) {
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(1).field(figure::area, 4);
  run();
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 2u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 1u);

  ram_w16(slot_field(CONTROLLER, obj::substate), 3);
  ram_w32(ram::plane_b_x, 0x00105555);
  ram_w32(ram::plane_b_y, 0x00207777);
  for (int f = 0; f < 2; ++f) {
    ram_w16(ram::shake_a_amplitude, 0);
    ram_w16(ram::shake_b_amplitude, 0);
    run();
    EXPECT_EQ(ram16(ram::shake_a_amplitude), 1u);
    EXPECT_EQ(ram16(ram::shake_b_amplitude), 1u);
    EXPECT_EQ(slot_get(SPAWNED, obj::type), 0u);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), 2u);
  }
  run();
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 3u);
  EXPECT_EQ(slot_get(SPAWNED, obj::type), 73u);
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 5u);
  EXPECT_EQ(ram16(ram::shake_b_amplitude), 5u);
  EXPECT_EQ(ram32(ram::plane_b_x), 0x00C05555u);  // integer words only
  EXPECT_EQ(ram32(ram::plane_b_y), 0x00707777u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::area), 0u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0071}));
}

// The type-73 object: only D3's low byte is loaded, so its y word keeps
// D3's second byte from before the call.
TEST_F(FigureControllerTest, SpawnedObjectTakesTheHighByteOfD3) {
  struct Case { uint32_t d3; uint32_t y; } cases[] = {{0x00000000, 48}, {0x1234AB7F, 0xAB30}, {0xFFFF00FF, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d3);
    SlotBuilder(SPAWNED).type(12).vel(0x10000, 0x10000).field(obj::anim_script, 0x123456);
    SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(2).field(obj::substate, 1);
    cpu().d[3] = c.d3;
    run_state(at::actor_figure_shake_and_spawn_028cf8);
    struct Field { SlotField f; uint32_t v; } fields[] = {
        {obj::type, 73}, {obj::frame, 0}, {obj::events, 0}, {obj::flags, 0x01}, {obj::priority, 0xFF},
        {obj::hidden, 1}, {obj::facing, 0}, {obj::timer, 4}, {obj::x, 11761u << 16}, {obj::y, c.y << 16},
        {obj::x_vel, 0}, {obj::y_vel, 0}, {obj::anim_script, 0},
    };
    for (const Field& f : fields) EXPECT_EQ(slot_get(SPAWNED, f.f), f.v) << "offset " << int(f.f.offset);
  }
}

// Areas 0-6 on seven consecutive frames, the state advancing on the seventh
// with the index back at 0.
TEST_F(FigureControllerTest, RevealDrawsSevenAreasThenAdvances) {
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(3);
  run(6);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 3u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::area), 6u);
  run();
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 4u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::area), 0u);
  std::vector<uint32_t> expected;
  for (int n = 0; n <= 6; ++n) expected.push_back(area_descriptor(n));
  EXPECT_EQ(a0_at(at::plane_draw_blocks_ff8000), expected);
}

TEST_F(FigureControllerTest, BlockAreaDrawerTakesTheIndexedDescriptor) {
  for (int n : {0, 7, 9}) {
    clear_calls();
    SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).field(figure::area, static_cast<uint32_t>(n));
    run_state(at::actor_figure_draw_block_area_028d74);
    EXPECT_EQ(a0_at(at::plane_draw_blocks_ff8000), std::vector<uint32_t>{area_descriptor(n)});
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

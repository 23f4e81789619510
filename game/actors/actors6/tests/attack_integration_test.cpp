// The real object manager running the attack families through the type
// table, frame by frame: the figure's vulnerable window releases the dasher,
// which makes its five passes and bursts while the figure waits, and the
// cycle closes back to state 22; the steered platform is built, ridden and
// steered by hits on its zones, abandoned and landed on again.
#include <algorithm>

#include "attack_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t FIGURE_TYPE = 172;
constexpr uint16_t DASHER_TYPE = 174;
constexpr uint16_t ZONE_TYPE = 73;  // also the dasher's shots
constexpr uint16_t PLATFORM_TYPE = 210;
constexpr int MARKER = 10;  // a visible object drawn before the dasher
constexpr uint32_t ZONE_HANDLER = 0x030000;

// The figure controller's dispatch through its state table, as its own
// handler ends; the hit and palette work before it belongs to its family.
void figure_controller_stand_in() {
  uint32_t state_routine = state_table_target(FIGURE_STATE_TABLE);
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));
}

class AttackIntegrationTest : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    routines_behind(manager_routine_entries());
    routines({{at::actor_figure_028c0e, figure_controller_stand_in}});
    stub(ZONE_HANDLER);
    image()
        .lng(rom::object_type_table + 4 * FIGURE_TYPE, at::actor_figure_028c0e)
        .lng(rom::object_type_table + 4 * DASHER_TYPE, at::actor_dasher_029558)
        .lng(rom::object_type_table + 4 * ZONE_TYPE, ZONE_HANDLER)
        .lng(rom::object_type_table + 4 * PLATFORM_TYPE, at::actor_platform_from_128_029ac0);
    dasher_table();
    platform_tables();
    // Every animation holds frame 0.
    for (uint32_t script : {rom::DASHER_ANIM_APPEAR, rom::DASHER_ANIM_DROP_2, rom::DASHER_ANIM_DROP_4,
                            rom::DASHER_ANIM_DROP_8, rom::PLATFORM_ANIM_LEVEL, rom::PLATFORM_ANIM_DESCEND,
                            rom::PLATFORM_ANIM_ASCEND})
      image().words(script, {0x0000, 0x0000});
    // Mapping: every frame up to the shots' 275 is one 8 x 8 piece.
    constexpr uint32_t FRAMES = 276;
    const uint32_t data = rom::OBJECT_MAPPING_TABLE + 2 * FRAMES;
    for (uint32_t f = 0; f < FRAMES; ++f) rom_w16(rom::OBJECT_MAPPING_TABLE + 2 * f, data - rom::OBJECT_MAPPING_TABLE);
    image().words(data, {0x0000, 0x0000, 0x0000, 0x0000, 0x0001});
    image().bytes(rom::DASHER_SHOT_DIRECTIONS, {0, 5, 10, 16, 21, 26, 32, 37, 42, 48, 53, 58, 63});
    // The figure's states of its vulnerable window and the cycle's end.
    const uint32_t states[] = {at::actor_figure_vulnerable_0294d8, at::actor_figure_release_dasher_0294f6,
                               at::actor_figure_wait_dasher_0294e8, at::actor_figure_guarded_029508,
                               at::actor_count_substate_029254,     at::actor_figure_set_wait32_02945a,
                               at::actor_figure_cycle_end_02951e};
    for (uint32_t i = 0; i < 7; ++i) rom_w16(FIGURE_STATE_TABLE + 2 * (22 + i), states[i] - FIGURE_STATE_TABLE);
    for (uint16_t i = 0; i < 16; ++i) rom_w16(rom::FIGURE_PALETTE + 2 * i, 0x0200 + i);
    install();
    ram_w16(ram::screen_origin, 0);
    ram_w16(ram::screen_origin + 4, 0);
    ram_w16(ram::camera_x, 100);
    ram_w16(ram::player_hp, 10);
  }
  void run_frame(int f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
  }
};

TEST_F(AttackIntegrationTest, FigureReleasesTheDasherAndWaitsForItsBurst) {
  SlotBuilder(FIGURE).type(FIGURE_TYPE).state(22).pos(300, 120).field(obj::hidden, 1);
  SlotBuilder(MARKER).type(ZONE_TYPE).pos(200, 100);
  struct Mark {
    int frame;
    uint16_t figure_state, figure_substate;
    uint16_t dasher_type, dasher_state, dasher_runs;
    uint16_t live;
  };
  const Mark marks[] = {
      {0, 23, 0, 0, 0, 0, 0},          {1, 24, 0, DASHER_TYPE, 2, 0, 1},   // released, appears at once
      {25, 24, 0, DASHER_TYPE, 3, 0, 1}, {49, 24, 0, DASHER_TYPE, 1, 1, 1},  // harmful; first run over
      {245, 24, 0, DASHER_TYPE, 4, 5, 1}, {246, 24, 0, 0, 0, 0, 0},         // fifth run over; burst
      {247, 25, 0, 0, 0, 0, 0},        {248, 26, 16, 0, 0, 0, 0},           // figure goes on a frame later
      {264, 27, 0, 0, 0, 0, 0},        {265, 28, 32, 0, 0, 0, 0},
      {296, 28, 1, 0, 0, 0, 0},        {297, 22, 48, 0, 0, 0, 0},           // the cycle closes
  };
  size_t next = 0;
  for (int f = 0; f <= 297; ++f) {
    if (f == 25) {
      for (uint32_t i = 0; i < 80; ++i) ram_w8(ram::sprite_table_buffer + 80 + i, 0);
    }
    run_frame(f);
    if (f == 25) {
      // The harmful word lands 68 bytes past the cursor the manager handed
      // the dasher: sprite entry 11, after the marker's piece in entry 10.
      EXPECT_EQ(ram16(ram::sprite_table_buffer + 8 * 11 + 68), 16u);
      EXPECT_EQ(slot_get(DASHER, obj::contact_damage), 0u);
      EXPECT_EQ(slot_get(DASHER, obj::flags) & 0x10, 0x10u);
    }
    if (f == 246) {
      // 13 shots from the release point, moved once by the manager in the
      // same frame, since their slots come after the dasher's.
      int shots = 0;
      for (int n = DASHER + 1; n < slot::COUNT; ++n) {
        if (slot_get(n, obj::type) != ZONE_TYPE) continue;
        ++shots;
        EXPECT_EQ(slot_get(n, obj::x), (300u << 16) + slot_get(n, obj::x_vel));
        EXPECT_EQ(slot_get(n, obj::y), (120u << 16) + slot_get(n, obj::y_vel));
      }
      EXPECT_EQ(shots, 13);
    }
    if (next < std::size(marks) && marks[next].frame == f) {
      const Mark& m = marks[next++];
      SCOPED_TRACE(f);
      EXPECT_EQ(slot_get(FIGURE, obj::state), m.figure_state);
      EXPECT_EQ(slot_get(FIGURE, obj::substate), m.figure_substate);
      EXPECT_EQ(slot_get(DASHER, obj::type), m.dasher_type);
      if (m.dasher_type) {
        EXPECT_EQ(slot_get(DASHER, obj::state), m.dasher_state);
        EXPECT_EQ(slot_get(DASHER, dasher::runs), m.dasher_runs);
      }
      EXPECT_EQ(ram16(attack::DASHER_LIVE), m.live);
    }
  }
  EXPECT_EQ(next, std::size(marks));
  EXPECT_EQ(services().sounds, std::vector<uint16_t>(5, 0x0493));
  EXPECT_EQ(slot_get(FIGURE, obj::flags), 0x00u);
  EXPECT_EQ(ram16(ram::palette_buffer + 2 * 32), 0x0200u);
  EXPECT_EQ(ram16(ram::palette_buffer + 2 * 47), 0x020Fu);
}

TEST_F(AttackIntegrationTest, PlatformIsRiddenSteeredAbandonedAndLandedOnAgain) {
  using namespace attack;
  SlotBuilder(2).type(PLATFORM_TYPE).state(0);
  auto stand = [] { ram_w8(slot::address(PLATFORM_SLOT) + obj::events.offset, 0x20); };
  auto hit = [](int zone) { ram_w16(slot::address(zone) + obj::damage.offset, 0xFFFF); };
  for (int f = 0; f < 70; ++f) {
    if (f >= 1 && f < 30) stand();
    if (f >= 40) stand();
    if (f == 10) hit(RIGHT_ZONE_SLOT);
    if (f == 20) hit(LEFT_ZONE_SLOT);
    if (f == 25) {
      hit(LEFT_ZONE_SLOT);
      hit(RIGHT_ZONE_SLOT);
    }
    if (f == 50) ram_w16(ram::player_state, 5);
    run_frame(f);
    SCOPED_TRACE(f);
    if (f == 0) {
      EXPECT_EQ(slot_get(2, obj::type), 0u);
      EXPECT_EQ(slot_get(PLATFORM_SLOT, obj::state), 1u);
      EXPECT_EQ(slot_x(PLATFORM_SLOT), 128);
    }
    if (f == 1) {
      EXPECT_EQ(slot_get(PLATFORM_SLOT, obj::state), 2u);
    }
    if (f == 9) {
      // Moving right since frame 2; zones 96 pixels either side, 32 up.
      EXPECT_EQ(slot_x(PLATFORM_SLOT), 128 + 8);
      EXPECT_EQ(slot_x(LEFT_ZONE_SLOT), 128 + 8 - 96);
      EXPECT_EQ(slot_x(RIGHT_ZONE_SLOT), 128 + 8 + 96);
      EXPECT_EQ(slot_y(RIGHT_ZONE_SLOT), 3784 - 32);
    }
    if (f == 10) {
      EXPECT_EQ(slot_get(PLATFORM_SLOT, obj::substate), 3u);  // sinking
      EXPECT_EQ(slot_get_signed(RIGHT_ZONE_SLOT, obj::hp), 0);
      EXPECT_EQ(slot_get(RIGHT_ZONE_SLOT, obj::hit_flash), 0u);
    }
    if (f == 19) {
      EXPECT_EQ(slot_y(PLATFORM_SLOT), 3784 + 9);
    }
    if (f == 20) {
      EXPECT_EQ(slot_get(PLATFORM_SLOT, obj::substate), 1u);  // stopped
      EXPECT_EQ(slot_get_signed(PLATFORM_SLOT, obj::y_vel), 0);
    }
    if (f == 25) {
      // Both zones hit: the left one rules, the right one's damage is left
      // to the manager.
      EXPECT_EQ(slot_get(PLATFORM_SLOT, obj::substate), 5u);  // rising
      EXPECT_EQ(slot_get_signed(RIGHT_ZONE_SLOT, obj::hp), -1);
      EXPECT_EQ(slot_get(RIGHT_ZONE_SLOT, obj::hit_flash), 31u);
    }
    if (f == 30) {
      EXPECT_EQ(slot_get(PLATFORM_SLOT, obj::state), 5u);
      EXPECT_EQ(slot_get(PLATFORM_SLOT, obj::timer), 96u);
    }
    if (f == 40) {
      EXPECT_EQ(slot_get(PLATFORM_SLOT, obj::state), 2u);  // landed again while solid
      EXPECT_EQ(slot_get(PLATFORM_SLOT, obj::substate), 5u);
      EXPECT_EQ(slot_get_signed(PLATFORM_SLOT, obj::y_vel), -0x10000);
    }
  }
  // Drifted right on every frame from the third; sank 10, rose 44 (the
  // abandoned frames included).
  EXPECT_EQ(slot_x(PLATFORM_SLOT), 128 + 68);
  EXPECT_EQ(slot_y(PLATFORM_SLOT), 3784 + 10 - 44);
  EXPECT_EQ(ram16(ram::player_hp), 0xFFFFu);
  // Frame 32 fell in the abandoned stretch: only frame 64's rise sounds.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0235}));
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The orbiting layer platforms and the layer platform.
#include <vector>

#include "game/testing/game_kit.h"

// Tests the orbiting platform, type 140, and the layer platform, type 141, by running the listed
// routines natively against a 320-byte wave table written into the image. On its first frame the
// platform sets itself up and copies itself into the next three slots with phases a quarter turn
// apart. Each frame every part steps its phases by its rates, sits at home plus the wave offset of
// its x and y angles, and picks a high or low layer from its layer phase and contact with the
// player. A layer change places debris and starts a 128-frame countdown that sheds debris on the
// high layer. The layer platform's own set-up and motion are stubs, so its tests check only its
// sounds and debris.
void actor_orbit_platform();
void orbit_platform_init();
void orbit_platform_update();
void obj_copy_slot_a1_to_a2();
void math_wave_signed();
void math_wave_signed_cos();
void actor_layer_platform();
void orbit_platform_shed_debris();
void obj_spawn_layer_debris_at_player();
void obj_spawn_layer_debris();

namespace {
namespace VXM_TEST_FILE {

constexpr int PART = 20;  // the platform; its copies take 21-23
constexpr uint16_t PLATFORM_TYPE = 140;

// Byte i of the test's wave table (320 bytes: one period and its first 64
// again, as the cartridge continues it), with a mark in the last byte.
int8_t wave(int i) {
  // Byte 319 is the last one a y angle can read (255 + 64), and -100 marks it so a test can see it
  // was read.
  if (i == 319) return -100;
  return static_cast<int8_t>(((i & 0xFF) * 29 + 5) & 0xFF);
}
// Pixel offset of one orbit axis for a phase word: the wave byte times
// $6000, its high word.
int16_t axis(int index) { return static_cast<int16_t>((wave(index) * 0x6000) >> 16); }

class OrbitPlatformsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // These addresses run the native routines; every other routine the tests see is stubbed.
    routines({{at::actor_orbit_platform, actor_orbit_platform},
              {at::orbit_platform_init, orbit_platform_init},
              {at::orbit_platform_update, orbit_platform_update},
              {at::obj_copy_slot_a1_to_a2, obj_copy_slot_a1_to_a2},
              {at::math_wave_signed, math_wave_signed},
              {at::math_wave_signed_cos, math_wave_signed_cos},
              {at::actor_layer_platform, actor_layer_platform},
              {at::orbit_platform_shed_debris, orbit_platform_shed_debris},
              {at::obj_spawn_layer_debris_at_player, obj_spawn_layer_debris_at_player},
              {at::obj_spawn_layer_debris, obj_spawn_layer_debris}});
    // The debris routines record their inputs; placing writes the type.
    stub(at::obj_place_debris, [] { ram_w16(g_machine.cpu.a[2], g_machine.cpu.a[3]); });
    stub(at::obj_spawn_debris);
    // The layer platform's own set-up and motion run from the cartridge.
    stub(at::actor_layer_platform_setup);
    // Each test sets motion to decide what the layer platform's motion leaves in its slot; with
    // none set the stub does nothing.
    stub(at::actor_layer_platform_motion, [this] {
      if (motion) motion();
    });
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
    std::vector<uint8_t> table;
    for (int i = 0; i < 320; ++i) table.push_back(static_cast<uint8_t>(wave(i)));
    // The type table entry for type 140 points at actor_orbit_platform, so run_type reaches it the
    // way the object manager would.
    image().bytes(rom::WAVE_TABLE, table).lng(rom::object_type_table + 4 * PLATFORM_TYPE, at::actor_orbit_platform);
    install();
  }
  // A running part: state 1, its phases, home (300, 200), low layer.
  static void part(int n, uint16_t layer_phase, uint16_t phase) {
    SlotBuilder(n).type(PLATFORM_TYPE).state(1).pos(300, 200).box(16, 32).flags(0x20)
        .field(obj::orbit_phase, layer_phase).field(orbit::x_phase, phase).field(orbit::y_phase, phase)
        .field(orbit::layer_rate, 0xD0).field(orbit::x_rate, 0x100).field(orbit::y_rate, 0x100)
        .field(orbit::home_x, 300).field(orbit::home_y, 200);
  }
  std::function<void()> motion;
};

// Slots 21 to 23 are cleared and then filled with copies of the platform, phases 0x4000, 0x8000
// and 0xC000; only slot 20 is stepped this frame, by 0x100 in x and y and 0xD0 in layer. Its new
// angle is 1, so it sits at 300 + 12 in x and at 200 + axis(65) in y.
TEST_F(OrbitPlatformsTest, FirstFrameSetsUpThePlatformAndCopiesItIntoTheNextThreeSlots) {
  SlotBuilder(PART).type(PLATFORM_TYPE).pos(300, 200).flags(0x03).field(obj::events, 0x20);
  for (int n = 21; n <= 23; ++n) SlotBuilder(n).type(77).state(5).timer(9).field(obj::hidden, 1);
  ram_w8(ram::player_priority, 0xFF);
  HandlerRun r = run_handler(at::actor_orbit_platform, PART, 1, ManagerRegs{.move = false});
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(services().cleared_slots,
            (std::vector<uint32_t>{slot::address(21), slot::address(22), slot::address(23)}));
  const uint16_t phases[] = {0, 0x4000, 0x8000, 0xC000};
  for (int k = 0; k < 4; ++k) {
    int n = PART + k;
    EXPECT_EQ(slot_get(n, obj::type), PLATFORM_TYPE) << n;
    EXPECT_EQ(slot_get(n, obj::state), 1u) << n;
    EXPECT_EQ(slot_get(n, obj::anim_script), rom::ORBIT_PLATFORM_ANIMATION);
    EXPECT_EQ(slot_get(n, obj::box_w), 16u);
    EXPECT_EQ(slot_get(n, obj::box_h), 32u);
    EXPECT_EQ(slot_get(n, orbit::home_x), 300u);
    EXPECT_EQ(slot_get(n, orbit::home_y), 200u);
    EXPECT_EQ(slot_get(n, orbit::layer_rate), 0xD0u);
    EXPECT_EQ(slot_get(n, orbit::x_rate), 0x100u);
    EXPECT_EQ(slot_get(n, orbit::y_rate), 0x100u);
    EXPECT_EQ(slot_get(n, obj::hidden), 0u) << "the copy replaced the slot";
    uint16_t moved = k == 0 ? 0x100 : 0;  // only the platform's own part stepped
    EXPECT_EQ(slot_get(n, orbit::x_phase), static_cast<uint16_t>(phases[k] + moved)) << n;
    EXPECT_EQ(slot_get(n, orbit::y_phase), static_cast<uint16_t>(phases[k] + moved)) << n;
    EXPECT_EQ(slot_get(n, obj::orbit_phase), static_cast<uint16_t>(phases[k] + (k == 0 ? 0xD0 : 0))) << n;
  }
  EXPECT_EQ(slot_get(PART, obj::facing), 0xFFu);
  EXPECT_EQ(slot_get(PART, obj::events), 0u) << "events cleared at set-up, so no contact rule";
  EXPECT_EQ(slot_get(PART, obj::flags), 0u) << "solid set, then cleared: the player is on the high layer";
  EXPECT_EQ(slot_x(PART), 300 + axis(1));
  EXPECT_EQ(slot_y(PART), 200 + axis(1 + 64));
  EXPECT_EQ(slot_get(PART, orbit::prev_layer), 0u);
  EXPECT_EQ(calls_to(at::obj_place_debris), 0) << "no layer change in the first frame";
}

// Each layer phase is read after this frame's step of 0xD0: 0x7F40 becomes 0x8010, the upper half
// and so priority 0xFF, while 0x7F2F becomes 0x7FFF and stays low. With contact the player's
// priority follows the part and the layout pointer's low word becomes 0x7800 for low or 0x7000 for
// high. Without contact the player is left alone and the part is solid only when the player's
// priority byte shares the top bit of the part's, so 0x80 counts as high.
TEST_F(OrbitPlatformsTest, LayerRuleByContactAndLayerPhase) {
  struct Case {
    bool contact;
    uint16_t layer_phase;  // before this frame's step of $D0
    uint8_t player_priority;
    uint8_t priority, player_after;
    uint16_t layout_low;
    bool solid;
  } cases[] = {
      {true, 0x1000, 0xFF, 0x00, 0x00, 0x7800, true},  {true, 0x7F40, 0x00, 0xFF, 0xFF, 0x7000, true},
      {false, 0x1000, 0x00, 0x00, 0x00, 0x1234, true}, {false, 0x1000, 0xFF, 0x00, 0xFF, 0x1234, false},
      {false, 0x9000, 0x80, 0xFF, 0x80, 0x1234, true}, {false, 0x9000, 0x00, 0xFF, 0x00, 0x1234, false},
      {false, 0x7F2F, 0x00, 0x00, 0x00, 0x1234, true},
  };
  for (const Case& c : cases) {
    part(PART, c.layer_phase, 0);
    // Contact leaves the solid flag as it was; otherwise it is rewritten.
    SlotBuilder(PART, SlotBuilder::keep).field(obj::events, c.contact ? 0x20 : 0).flags(c.contact || !c.solid ? 0x20 : 0);
    ram_w8(ram::player_priority, c.player_priority);
    ram_w32(ram::layout_ptr, 0x00FF1234);
    call_on(at::orbit_platform_update, PART);
    EXPECT_EQ(slot_get(PART, obj::priority), c.priority) << std::hex << c.layer_phase;
    EXPECT_EQ(ram8(ram::player_priority), c.player_after) << std::hex << c.layer_phase;
    EXPECT_EQ(ram16(ram::layout_ptr_low), c.layout_low) << std::hex << c.layer_phase;
    EXPECT_EQ(ram16(ram::layout_ptr), 0x00FFu) << "the layout's high word stays";
    EXPECT_EQ((slot_get(PART, obj::flags) & 0x20) != 0, c.solid) << std::hex << c.layer_phase;
  }
}

// The angle is the high byte of each phase after a step of 0x100: 0xFF00 wraps to angle 0, and
// 0xFE00 gives angle 0xFF, whose y index 319 is the marked byte, so y ends at 200 - 38. The
// integer pixel is replaced while the low word of x and y is kept; each velocity's high word
// becomes the new pixel minus the old one with its low word kept. For p = 0 the angle is 1, x is
// 312 and the x velocity's high word is 312 - 0x123 = 21.
TEST_F(OrbitPlatformsTest, OrbitStepMovesByTheWaveAndKeepsTheFractions) {
  // Phases before the step -> angles after it; the y angle reads past the
  // table's 256 bytes without wrapping.
  const uint16_t phases[] = {0x0000, 0x3F00, 0x7E80, 0xFF00, 0xFE00};
  for (uint16_t p : phases) {
    part(PART, 0, p);
    SlotBuilder(PART, SlotBuilder::keep).x_fx(0x01238000).y_fx(0x00504000).vel(0x00074444, 0x00085555);
    call_on(at::orbit_platform_update, PART);
    int angle = ((p + 0x100) & 0xFFFF) >> 8;
    int16_t nx = static_cast<int16_t>(300 + axis(angle));
    int16_t ny = static_cast<int16_t>(200 + axis(angle + 64));
    EXPECT_EQ(slot_get(PART, obj::x), (static_cast<uint32_t>(static_cast<uint16_t>(nx)) << 16) | 0x8000) << std::hex << p;
    EXPECT_EQ(slot_get(PART, obj::y), (static_cast<uint32_t>(static_cast<uint16_t>(ny)) << 16) | 0x4000) << std::hex << p;
    EXPECT_EQ(slot_get(PART, obj::x_vel), (static_cast<uint32_t>(static_cast<uint16_t>(nx - 0x0123)) << 16) | 0x4444);
    EXPECT_EQ(slot_get(PART, obj::y_vel), (static_cast<uint32_t>(static_cast<uint16_t>(ny - 0x0050)) << 16) | 0x5555);
  }
  EXPECT_EQ(axis(319), static_cast<int16_t>((-100 * 0x6000) >> 16)) << "the last byte read";
  EXPECT_EQ(slot_y(PART), 200 + axis(319));
}

// Phase 0x7F40 steps to 0x8010, so the part goes from low to high this frame. Debris is searched
// from slot 27 down with D0 7 and placed from the part into slot 26 as type 378, 32 pixels above,
// with 0x10000 in D5. With contact a second piece is placed at the player and one sound plays. The
// countdown starts at 128 and sheds once in the same frame, which happened with random value 8 but
// not with 3.
TEST_F(OrbitPlatformsTest, LayerChangeDropsDebrisAndStartsTheShedCountdown) {
  // The part goes from the low to the high layer this frame.
  struct Case { bool contact; uint16_t random; int place_calls; int sounds; int sheds; } cases[] = {
      {false, 0x0008, 1, 0, 1}, {true, 0x0008, 2, 1, 1}, {false, 0x0003, 1, 0, 0}};
  for (const Case& c : cases) {
    clear_calls();
    services().sounds.clear();
    part(PART, 0x7F40, 0);
    SlotBuilder(PART, SlotBuilder::keep).field(obj::events, c.contact ? 0x20 : 0);
    SlotBuilder(slot::PLAYER).type(1).field(obj::priority, 0);
    ram_w8(ram::player_priority, 0xFF);
    ram_w16(ram::random_value, c.random);
    services().free_slots = {26, 25};
    run_handler(at::actor_orbit_platform, PART, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(PART, obj::priority), 0xFFu);
    std::vector<StubCall> searches = calls_at(at::obj_find_free_slot_down);
    std::vector<StubCall> places = calls_at(at::obj_place_debris);
    ASSERT_EQ(static_cast<int>(places.size()), c.place_calls);
    EXPECT_EQ(searches[0].cpu.a[2] & 0xFFFFFF, slot::address(27)) << "a high-layer part: slots 27 down";
    EXPECT_EQ(searches[0].cpu.d[0] & 0xFFFF, 7u);
    const StubCall& p = places[0];
    EXPECT_EQ(p.cpu.a[1] & 0xFFFFFF, slot::address(PART));
    EXPECT_EQ(p.cpu.a[2] & 0xFFFFFF, slot::address(26));
    EXPECT_EQ(p.cpu.a[3] & 0xFFFF, 378u);
    EXPECT_EQ(p.cpu.d[2] & 0xFFFF, 0u);
    EXPECT_EQ(p.cpu.d[3] & 0xFFFF, 0xFFE0u) << "32 pixels above";
    EXPECT_EQ(p.cpu.d[4], 0u);
    EXPECT_EQ(p.cpu.d[5], 0x00010000u);
    EXPECT_EQ(p.cpu.d[6] & 0xFFFF, 1u);
    EXPECT_EQ(p.cpu.d[7] & 0xFFFF, 1u);
    if (c.contact) {
      EXPECT_EQ(places[1].cpu.a[1] & 0xFFFFFF, slot::address(slot::PLAYER)) << "debris at the player too";
      EXPECT_EQ(searches[1].cpu.a[2] & 0xFFFFFF, slot::address(27)) << "by the player's layer word, now high too";
    }
    EXPECT_EQ(services().sounds.size(), static_cast<size_t>(c.sounds));
    if (c.sounds) {
      EXPECT_EQ(services().sounds[0], 0x003Du);
    }
    EXPECT_EQ(slot_get(PART, orbit::shed_count), 127u) << "128, then the shed step of this frame";
    EXPECT_EQ(slot_get(PART, orbit::prev_layer), 0xFF00u);
    std::vector<StubCall> sheds = calls_at(at::obj_spawn_debris);
    ASSERT_EQ(static_cast<int>(sheds.size()), c.sheds);
    if (c.sheds) {
      const StubCall& s = sheds[0];
      EXPECT_EQ(s.cpu.d[0] & 0xFFFF, 0u);
      EXPECT_EQ(s.cpu.d[2] & 0xFFFF, 0u);
      EXPECT_EQ(s.cpu.d[3] & 0xFFFF, 0xFFE4u);
      EXPECT_EQ(s.cpu.d[4], 0u);
      EXPECT_EQ(s.cpu.d[5], 0u);
      EXPECT_EQ(s.cpu.d[6] & 0xFFFF, 31u);
      EXPECT_EQ(s.cpu.d[7] & 0xFFFF, 1u);
      EXPECT_EQ(s.cpu.a[3] & 0xFFFF, 10u);
    }
  }
}

// On the high layer a count of 3 falls to 0 within the five frames and then stays there, and only
// the frames at counts 2 and 1 shed debris. On the low layer the count of 50 does not change and
// nothing is shed.
TEST_F(OrbitPlatformsTest, ShedCountdownRunsOnlyOnTheHighLayerAndStopsAtZero) {
  ram_w16(ram::random_value, 0);
  ram_w8(ram::player_priority, 0xFF);
  // High layer for the whole run (the phase stays in its upper half).
  part(PART, 0x8000, 0);
  SlotBuilder(PART, SlotBuilder::keep).field(obj::priority, 0xFF).field(orbit::prev_layer, 0xFF00)
      .field(orbit::shed_count, 3);
  run_handler(at::actor_orbit_platform, PART, 5, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(PART, orbit::shed_count), 0u);
  EXPECT_EQ(calls_to(at::obj_spawn_debris), 2) << "counts 2 and 1 shed; 0 does not";
  // Low layer: no shedding and the countdown stays.
  clear_calls();
  part(PART, 0x1000, 0);
  SlotBuilder(PART, SlotBuilder::keep).field(orbit::shed_count, 50);
  ram_w8(ram::player_priority, 0);
  run_handler(at::actor_orbit_platform, PART, 3, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(PART, orbit::shed_count), 50u);
  EXPECT_EQ(calls_to(at::obj_spawn_debris), 0);
}

// With no free slot the search runs once and nothing is placed, yet the countdown still starts at
// 128 and falls to 127.
TEST_F(OrbitPlatformsTest, NoFreeSlotForLayerDebrisPlacesNothing) {
  part(PART, 0x7F40, 0);
  ram_w8(ram::player_priority, 0xFF);
  ram_w16(ram::random_value, 1);
  services().free_slots = {NO_SLOT};
  run_handler(at::actor_orbit_platform, PART, 1, ManagerRegs{.move = false});
  EXPECT_EQ(calls_to(at::obj_find_free_slot_down), 1);
  EXPECT_EQ(calls_to(at::obj_place_debris), 0);
  EXPECT_EQ(slot_get(PART, orbit::shed_count), 127u);
}

// The copy moves 128 bytes from A1 to A2, hands A2 back unchanged, leaves A0 just past the source
// and the low word of D0 at 0xFFFF. The wave helpers read only the low byte of D0 and return the
// table byte sign-extended to a word; the cos form reads from table + 64 and leaves that in A0, so
// 0xFF reads index 0x13F and 0x10 reads 0x50.
TEST_F(OrbitPlatformsTest, CopyAndWaveHelpersKeepTheirRegisterContracts) {
  SlotBuilder(30).type(9).state(2).pos(11, 22).timer(5).field(obj::body_x, 0xCAFEBABE);
  SlotBuilder(31).type(4).field(obj::hidden, 1);
  cpu().a[1] = 0xFF000000u | slot::address(30);
  cpu().a[2] = 0xFF000000u | slot::address(31);
  call(at::obj_copy_slot_a1_to_a2);
  for (uint32_t b = 0; b < 128; b += 2) EXPECT_EQ(ram16(slot::address(31) + b), ram16(slot::address(30) + b)) << b;
  EXPECT_EQ(cpu().a[2], 0xFF000000u | slot::address(31));
  EXPECT_EQ(cpu().a[0], (0xFF000000u | slot::address(30)) + 128);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);

  struct Case { uint32_t routine; uint32_t d0; int index; uint32_t a0; } cases[] = {
      {at::math_wave_signed, 0x12340080, 0x80, rom::WAVE_TABLE},
      {at::math_wave_signed, 0xFFFF01FF, 0xFF, rom::WAVE_TABLE},
      {at::math_wave_signed_cos, 0x000000FF, 0xFF + 64, rom::WAVE_TABLE + 64},
      {at::math_wave_signed_cos, 0x00000010, 0x50, rom::WAVE_TABLE + 64}};
  for (const Case& c : cases) {
    cpu().d[0] = c.d0;
    call(c.routine);
    EXPECT_EQ(static_cast<int16_t>(cpu().d[0]), wave(c.index)) << c.index;
    EXPECT_EQ(cpu().a[0], c.a0);
  }
}

// The first frame only calls the set-up; from state 1 each frame runs the motion stub and then
// reacts to what it left. A sound plays only when the events byte goes from 0 to 0x20, and each
// layer change places debris, two pieces when the part is in contact with the player and one when
// it is not. Both bytes are kept in the high byte of prev_events and prev_layer for the next
// frame's comparison.
TEST_F(OrbitPlatformsTest, LayerPlatformSoundsOnLandingAndDropsDebrisOnLayerChanges) {
  SlotBuilder(slot::PLAYER).type(1);
  SlotBuilder(PART).type(141).pos(50, 60);
  run_handler(at::actor_layer_platform, PART, 1, ManagerRegs{.move = false});
  EXPECT_EQ(calls_to(at::actor_layer_platform_setup), 1);
  EXPECT_EQ(calls_to(at::actor_layer_platform_motion), 0);
  SlotBuilder(PART, SlotBuilder::keep).state(1);
  // What the cartridge's motion leaves each frame: events byte, layer word.
  struct Frame { uint8_t events; uint8_t layer; int sounds; int places; } frames[] = {
      {0x00, 0x00, 0, 0}, {0x20, 0x00, 1, 0}, {0x20, 0x00, 1, 0}, {0x00, 0x00, 1, 0},
      {0x20, 0xFF, 2, 2}, {0x20, 0xFF, 2, 2}, {0x00, 0x00, 2, 3}};
  for (const Frame& f : frames) {
    motion = [f] {
      ram_w8(slot::address(PART) + obj::events, f.events);
      ram_w8(slot::address(PART) + obj::priority, f.layer);
    };
    run_handler(at::actor_layer_platform, PART, 1, ManagerRegs{.move = false});
    EXPECT_EQ(static_cast<int>(services().sounds.size()), f.sounds) << int(f.events) << " " << int(f.layer);
    EXPECT_EQ(calls_to(at::obj_place_debris), f.places) << int(f.events) << " " << int(f.layer);
    EXPECT_EQ(slot_get(PART, orbit::prev_events), static_cast<uint32_t>(f.events) << 8);
    EXPECT_EQ(slot_get(PART, orbit::prev_layer), static_cast<uint32_t>(f.layer) << 8);
  }
  EXPECT_EQ(slot_get(PART, orbit::shed_count), 0u) << "no shed countdown here";
  EXPECT_EQ(calls_to(at::obj_spawn_debris), 0);
}

// Forty frames through the type table: slot 20 makes its copies in frame 0, and the copies then
// run in that same frame, so every part steps 40 times and each x phase is 0x4000 * k + 0x2800.
// Facing is inverted each frame, so after 40 frames it is 0 for every part.
TEST_F(OrbitPlatformsTest, FourPartsCircleTheirCentreAQuarterTurnApartThroughTheTypeTable) {
  SlotBuilder(PART).type(PLATFORM_TYPE).pos(300, 200);
  ram_w8(ram::player_priority, 0);
  for (int frame = 0; frame < 40; ++frame) {
    for (int n = PART; n < PART + 4; ++n) run_type(n, 1, ManagerRegs{.move = false});
  }
  for (int k = 0; k < 4; ++k) {
    int n = PART + k;
    uint16_t x_phase = static_cast<uint16_t>(0x4000 * k + 0x100 * 40);
    EXPECT_EQ(slot_get(n, orbit::x_phase), x_phase) << n;
    EXPECT_EQ(slot_x(n), 300 + axis(x_phase >> 8)) << n;
    EXPECT_EQ(slot_y(n), 200 + axis((x_phase >> 8) + 64)) << n;
    EXPECT_EQ(slot_get(n, obj::facing), 0u) << "inverted 40 times";
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

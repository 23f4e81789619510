#include "player_b_fixture.h"

#include <algorithm>

namespace {
namespace VXM_TEST_FILE {

uint32_t field(SlotField f) { return slot_get(0, f); }
int32_t sfield(SlotField f) { return slot_get_signed(0, f); }
void put(SlotField f, uint32_t v) { slot_put(0, f, v); }

// C and X are set or cleared together, and every other status bit is kept as it was.
void set_carry(bool c) {
  g_machine.cpu.sr = static_cast<uint16_t>((g_machine.cpu.sr & ~(SR_C | SR_X)) | (c ? (SR_C | SR_X) : 0));
}

// Steps a velocity by the pad as the slow pad steps do: +-$8000, a step past
// +-3.0 refused; `plus` wins when both bits are held.
void pad_step(SlotField f, bool plus, bool minus) {
  int32_t v = sfield(f);
  if (plus) {
    // A refused step leaves the velocity unchanged rather than clamping it: from 0x2C000 a plus
    // step would give 0x34000, which is past 0x30000, so 0x2C000 stays.
    if (v + 0x8000 <= 0x30000) put(f, static_cast<uint32_t>(v + 0x8000));
  } else if (minus) {
    if (v - 0x8000 >= -0x30000) put(f, static_cast<uint32_t>(v - 0x8000));
  }
}

void decay(SlotField f) {
  // Moves the velocity 0x4000 toward zero without crossing it: -0x2000 becomes 0, 0x10000 becomes
  // 0xC000, and 0 stays 0.
  int32_t v = sfield(f);
  if (v < 0) v = std::min(v + 0x4000, 0);
  else v = std::max(v - 0x4000, 0);
  put(f, static_cast<uint32_t>(v));
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

void PlayerBTest::SetUp() {
  GameTest::SetUp();
  // RAM is cleared before the image and the stubs are built, so pad bytes, terrain words and the
  // slot start at zero in every test.
  std::fill(std::begin(g_machine.m68k_ram), std::end(g_machine.m68k_ram), 0);
  // Each table gets seven targets; only entries 2 and 3 of the landing table and entry 1 of the
  // two floor tables lead anywhere but the none handlers, and the climb floor's entry 1 is the
  // pad-conditioned return to state 0.
  image()
      .state_table(rom::PLAYER_WATER_LANDING_TABLE,
                   {at::player_water_land_none, at::player_water_land_none, at::player_water_land_state_20,
                    at::player_water_land_state_20, at::player_water_land_none, at::player_water_land_none,
                    at::player_water_land_none})
      .state_table(rom::PLAYER_WATER_FLOOR_TABLE,
                   {at::player_water_floor_none, at::player_water_floor_state_31, at::player_water_floor_none,
                    at::player_water_floor_none, at::player_water_floor_none, at::player_water_floor_none,
                    at::player_water_floor_none})
      .state_table(rom::PLAYER_CLIMB_FLOOR_TABLE,
                   {at::player_climb_floor_none, at::player_set_state_0_if_pad_x, at::player_climb_floor_none,
                    at::player_climb_floor_none, at::player_climb_floor_none, at::player_climb_floor_none,
                    at::player_climb_floor_none})
      .words(rom::PLAYER_DEATH_SPIN_TABLE, {0x0000, 0x0001, 0x0101, 0x0100});
  routines({{at::player_state_flight_take_off, player_state_flight_take_off},
            {at::player_state_flight, player_state_flight},
            {at::player_state_flight_attack, player_state_flight_attack},
            {at::player_accel_x_from_pad_fast, player_accel_x_from_pad_fast},
            {at::player_accel_y_from_pad_fast, player_accel_y_from_pad_fast},
            {at::player_decay_x_vel_fast, player_decay_x_vel_fast},
            {at::player_decay_y_vel_fast, player_decay_y_vel_fast},
            {at::player_carried_handler, player_carried_handler},
            {at::player_carried_hurt, player_carried_hurt},
            {at::player_set_state_43, player_set_state_43},
            {at::player_death_fall, player_death_fall},
            {at::player_stage_clear_handler, player_stage_clear_handler},
            {at::player_surface_idle, player_surface_idle},
            {at::player_surface_attack, player_surface_attack},
            {at::player_underwater_swim, player_underwater_swim},
            {at::player_underwater_attack, player_underwater_attack},
            {at::player_surface_move, player_surface_move},
            {at::player_water_knockback, player_water_knockback},
            {at::player_underwater_stand, player_underwater_stand},
            {at::player_underwater_stand_resume, player_underwater_stand_resume},
            {at::player_underwater_stand_to_attack, player_underwater_stand_to_attack},
            {at::player_water_floor_state_31, player_water_floor_state_31},
            {at::player_water_floor_none, player_water_floor_none},
            {at::player_underwater_ground_attack, player_underwater_ground_attack},
            {at::player_underwater_ground_attack_floor, player_underwater_ground_attack_floor},
            {at::player_underwater_ground_attack_hurt, player_underwater_ground_attack_hurt},
            {at::player_underwater_ground_attack_end, player_underwater_ground_attack_end},
            {at::player_underwater_walk, player_underwater_walk},
            {at::player_underwater_walk_resume, player_underwater_walk_resume},
            {at::player_underwater_walk_to_attack, player_underwater_walk_to_attack},
            {at::player_underwater_sink, player_underwater_sink},
            {at::player_underwater_sink_misentry, player_underwater_sink_misentry},
            {at::player_underwater_sink_move, player_underwater_sink_move},
            {at::player_underwater_sink_land, player_underwater_sink_land},
            {at::player_underwater_sink_hurt, player_underwater_sink_hurt},
            {at::player_underwater_sink_end, player_underwater_sink_end},
            {at::player_underwater_sink_to_attack, player_underwater_sink_to_attack},
            {at::player_water_land_state_20, player_water_land_state_20},
            {at::player_water_land_none, player_water_land_none},
            {at::player_underwater_rise, player_underwater_rise},
            {at::player_climb_hold, player_climb_hold},
            {at::player_climb_jump_off, player_climb_jump_off},
            {at::player_climb_move, player_climb_move},
            {at::player_climb_floor_none, player_climb_floor_none}});
  stand_in_services(SVC_SOUND);

  // Setters: the state, and the state timer zeroed, plus what the handlers'
  // later steps read.
  struct Setter {
    // kSetters pairs each plain setter's address with the state number it writes.
    uint32_t address;
    uint16_t state;
  };
  static const Setter kSetters[] = {
      {at::player_set_state_0, 0},   {at::player_set_state_2, 2},   {at::player_set_state_3, 3},
      {at::player_set_state_15, 15}, {at::player_set_state_16, 16}, {at::player_set_state_18, 18},
      {at::player_set_state_19, 19}, {at::player_set_state_20, 20}, {at::player_set_state_23, 23},
      {at::player_set_state_28, 28}, {at::player_set_state_29, 29}, {at::player_set_state_31, 31},
      {at::player_set_state_32, 32}, {at::player_set_state_33, 33}, {at::player_set_state_35, 35},
      {at::player_set_state_37, 37}, {at::player_set_state_38, 38}, {at::player_set_state_40, 40},
      {at::player_set_state_41, 41}, {at::player_set_state_42, 42}};
  for (const Setter& s : kSetters) {
    uint16_t n = s.state;
    // n is captured by value so each stub keeps its own state number; `this` is captured for
    // `setters`.
    stub(s.address, [this, n] {
      setters.push_back(n);
      put(obj::state, n);
      // The timer is zeroed for every setter except 35, which leaves it running and resets
      // obj.substate instead.
      if (n != 35) put(obj::timer, 0);
      // State 18 starts with a charge of 63, the same cap that charge_fill keeps.
      if (n == 18) put(obj::charge, 63);
      if (n == 23 || n == 32 || n == 33 || n == 37) put(obj::attack_step, 0);
      if (n == 35) put(obj::substate, 0);
      // State 40 saves the y pixel, the high word of the 16.16 y: y = 0x00780000 saves 120.
      if (n == 40) put(obj::saved_y, field(obj::y) >> 16);
      if (n == 41 || n == 42) put(obj::facing, 0);
    });
  }
  // The launch records state 2 and also moves y up by the launch velocity at once, so y is already
  // 5.25 pixels higher before the next frame's motion.
  stub(at::player_launch_up, [this] {
    setters.push_back(2);
    put(obj::y_vel, static_cast<uint32_t>(-0x54000));
    put(obj::y, field(obj::y) - 0x54000);
    put(obj::state, 2);
    put(obj::timer, 0);
  });
  // Both numbered knockbacks throw away from the facing: facing nonzero gives x_vel +4.0 and
  // facing 0 gives -4.0, and both set blink_timer to 132. State 34 sets y_vel +5.0; state 5 sets
  // -5.0 and lifts y 6 pixels at once.
  stub(at::player_knockback_34, [this] {
    setters.push_back(34);
    put(obj::x_vel, field(obj::facing) ? 0x40000u : static_cast<uint32_t>(-0x40000));
    put(obj::y_vel, 0x50000);
    put(obj::state, 34);
    put(obj::timer, 0);
    put(obj::blink_timer, 132);
  });
  stub(at::player_knockback_5, [this] {
    setters.push_back(5);
    put(obj::x_vel, field(obj::facing) ? 0x40000u : static_cast<uint32_t>(-0x40000));
    put(obj::y_vel, static_cast<uint32_t>(-0x50000));
    put(obj::y, field(obj::y) - 0x60000);
    put(obj::state, 5);
    put(obj::timer, 0);
    put(obj::blink_timer, 132);
  });
  // The state-keeping knockback sets x_vel to -8.0 whatever the facing, sets y_vel to +5.0, and
  // adds nothing to `setters`.
  stub(at::player_knockback_keep_state, [] {
    put(obj::x_vel, 0xFFF80000u);
    put(obj::y_vel, 0x50000);
    put(obj::blink_timer, 132);
  });
  // The push adds 2.0 to the existing x_vel rather than replacing it.
  stub(at::player_attack_push, [this] {
    setters.push_back(23);
    put(obj::x_vel, field(obj::x_vel) + 0x20000);
    put(obj::state, 23);
    put(obj::timer, 0);
    put(obj::attack_step, 0);
  });
  stub(at::player_set_state_0_if_pad_x, [this] {
    // Returns to state 0 only while left or right (0x04 or 0x08) is held; otherwise nothing is
    // written or recorded.
    if (ram8(ram::pad_held) & 0x0C) {
      setters.push_back(0);
      put(obj::state, 0);
      put(obj::timer, 0);
    }
  });
  auto hurt = [this] {
    bool hit = support.hurt && field(obj::blink_timer) == 0;
    if (hit) put(obj::hp, static_cast<uint32_t>(sfield(obj::hp) - support.hurt_damage));
    set_carry(hit);
  };
  stub(at::player_hurt_test_full, hurt);
  stub(at::player_hurt_test_entry, hurt);
  // Leaves the configured terrain answers in RAM for the handler to read and adds terrain_y_push
  // to the 16.16 y, so a push of 0x10000 moves y by one pixel.
  stub(at::player_terrain_step, [this] {
    ram_w16(ram::terrain_result, support.terrain_result);
    ram_w16(ram::sensor3_terrain_class, support.sensor3_class);
    put(obj::y, field(obj::y) + static_cast<uint32_t>(support.terrain_y_push));
  });
  stub(at::player_charged_move_b, [this] {
    // The charge is compared as signed, so a charge below 59, negative included, leaves the state
    // alone.
    if (sfield(obj::charge) >= 59) put(obj::state, support.charged_state);
  });
  // Adds one and stops at 63. The drain below subtracts 4 and stops at 0 (3 drains to 0), and it
  // also resets charge_time.
  stub(at::player_charge_fill, [] { put(obj::charge, std::min<uint32_t>(field(obj::charge) + 1, 63)); });
  stub(at::player_charge_drain, [] {
    put(obj::charge, static_cast<uint32_t>(std::max(sfield(obj::charge) - 4, 0)));
    put(obj::charge_time, 0);
  });
  stub(at::player_decay_x_vel, [] { decay(obj::x_vel); });
  stub(at::player_decay_y_vel, [] { decay(obj::y_vel); });
  // Pad bits: x adds on 0x08 and subtracts on 0x04; y adds on 0x02 and subtracts on 0x01.
  stub(at::player_accel_x_from_pad, [] {
    uint8_t p = ram8(ram::pad_held);
    pad_step(obj::x_vel, p & 8, p & 4);
  });
  stub(at::player_accel_y_from_pad, [] {
    uint8_t p = ram8(ram::pad_held);
    pad_step(obj::y_vel, p & 2, p & 1);
  });
  // Left (0x04) sets facing 1 and wins over right (0x08), which sets 0; with neither held, the
  // facing is kept.
  stub(at::player_face_from_pad, [] {
    uint8_t p = ram8(ram::pad_held);
    if (p & 4) put(obj::facing, 1);
    else if (p & 8) put(obj::facing, 0);
  });
  // Each call subtracts 0x3800 from y_vel.
  stub(at::player_rise, [] { put(obj::y_vel, field(obj::y_vel) - 0x3800); });
  stub(at::player_limit_y_vel, [] {
    int32_t v = sfield(obj::y_vel);
    // Speeds beyond 2.0 either way are pulled back 0.5 per call toward 2.0 without overshooting,
    // then capped at 5.0; anything between -2.0 and 2.0 is left alone. From -0x60000: -0x58000,
    // then capped to -0x50000. From -0x24000, -0x1C000 would pass -2.0, so the result is -0x20000.
    if (v <= -0x20000) {
      v = v + 0x8000 < -0x20000 ? v + 0x8000 : -0x20000;
      if (v <= -0x50000) v = -0x50000;
    } else if (v >= 0x20000) {
      v = v - 0x8000 > 0x20000 ? v - 0x8000 : 0x20000;
      if (v >= 0x50000) v = 0x50000;
    }
    put(obj::y_vel, static_cast<uint32_t>(v));
  });
  // These get empty stubs: their calls are recorded, but they write nothing.
  for (uint32_t a : {at::player_update_charge, at::player_solid_test, at::player_solid_stop,
                     at::player_surface_splash, at::player_spawn_effect_b, at::player_clamp_y,
                     at::player_place_attack, at::player_place_attack_object, at::player_place_attack_object_b,
                     at::player_attack_test_entry, at::player_terrain_x, at::player_sensor3_tile_action,
                     at::player_lose_life, at::hud_bonus_tally, at::player_redispatch}) {
    stub(a);
  }
  // The image and the stubs are installed before the slot is built; the player starts in slot 0 at
  // pixel (160, 100) with hp 10 and flags bit 0 set, so frame() moves it.
  install();
  SlotBuilder(PLAYER).type(1).flags(1).pos(160, 100).hp(10);
}

void PlayerBTest::run(uint32_t handler) {
  // The handler is entered with A1 on the player slot and must return with A1 unchanged; the check
  // runs after every call, including each one made by frame().
  cpu().a[1] = A1;
  call(handler);
  EXPECT_EQ(cpu().a[1], A1) << "the handler must keep A1 on the player slot";
}

void PlayerBTest::frame() {
  // Motion applies only while flags bit 0 is set; the velocities are added as 16.16 values, so
  // x_vel 0x8000 moves half a pixel.
  if (field(obj::flags) & 1) {
    put(obj::x, field(obj::x) + field(obj::x_vel));
    put(obj::y, field(obj::y) + field(obj::y_vel));
  }
  // The timer is advanced before the handler runs, so after a setter zeroes it, the next frame's
  // handler sees 1.
  put(obj::timer, field(obj::timer) + 1);
  uint16_t s = state();
  if (state_table.empty()) {
    // Through the image's state table, as the update dispatches.
    uint32_t at_word = rom::PLAYER_STATE_TABLE + 2u * s;
    // Each entry is a big-endian signed 16-bit offset from the table base: for state 3 the word at
    // base + 6 is read, and an offset of 0x0120 runs the code at base + 0x120.
    auto offset = static_cast<int16_t>((g_machine.rom_image[at_word] << 8) | g_machine.rom_image[at_word + 1]);
    run(rom::PLAYER_STATE_TABLE + static_cast<uint32_t>(static_cast<int32_t>(offset)));
    return;
  }
  // The first entry for the state is used; an unmapped state fails the test and returns from
  // frame() without running any handler.
  auto it = std::find_if(state_table.begin(), state_table.end(), [s](const auto& e) { return e.first == s; });
  ASSERT_NE(it, state_table.end()) << "no handler for state " << s;
  run(it->second);
}

// Counts every recorded call to the address, setter calls included.
int PlayerBTest::count(uint32_t address) const {
  auto a = call_addresses();
  return static_cast<int>(std::count(a.begin(), a.end(), address));
}

std::vector<std::pair<uint32_t, uint32_t>> PlayerBTest::attack_tests() const {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const StubCall& c : calls())
    if (c.address == at::player_attack_test_entry) out.push_back({c.cpu.d[0] & 0xFFFF, c.cpu.a[0] & 0xFFFFFF});
  return out;
}

#include "game/player/tests/player_fixture.h"

#include "game/testing/stage_world.h"

namespace {
namespace VXM_TEST_FILE {
// Every helper here addresses slot 0 directly in RAM, at the start of the object table.
constexpr uint32_t PLAYER = ram::object_table;  // slot 0

uint32_t rd32(uint32_t field) { return ram32(PLAYER + field); }
void wr32(uint32_t field, uint32_t v) { ram_w32(PLAYER + field, v); }
void wr16(uint32_t field, uint32_t v) { ram_w16(PLAYER + field, v); }
void wr8(uint32_t field, uint32_t v) { ram_w8(PLAYER + field, v); }
uint8_t held() { return ram8(ram::pad_held); }
bool facing_left() { return ram8(PLAYER + obj::facing) != 0; }
void clobber(int dn) { g_machine.cpu.d[dn] = CLOBBER; }
void carry(bool set) {
  uint16_t& sr = g_machine.cpu.sr;
  // Only C changes; unlike set_carry in player_b_fixture.cpp, X is left as it was.
  sr = static_cast<uint16_t>(set ? (sr | SR_C) : (sr & ~SR_C));
}
}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

void PlayerTest::SetUp() {
  GameTest::SetUp();
  image();
  std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
// Each routine named by PLAYER_ROUTINES is registered under its own address.
#define PLAYER_ENTRY(name) routines({{at::name, name}});
  PLAYER_ROUTINES(PLAYER_ENTRY)
#undef PLAYER_ENTRY
  state_handlers({});
  std::vector<uint32_t> falling, rising;
  for (int s = 0; s < STATES; ++s) {
    falling.push_back(pt::sensor_list(false, s));
    rising.push_back(pt::sensor_list(true, s));
  }
  for (int s = 0; s < STATES; ++s) {
    // Each table word holds the offset of that state's sensor list from the table's base, with
    // falling and rising kept in separate tables.
    image().word(rom::PLAYER_SENSOR_TABLE_FALLING + 2 * s, pt::sensor_list(false, s) - rom::PLAYER_SENSOR_TABLE_FALLING);
    image().word(rom::PLAYER_SENSOR_TABLE_RISING + 2 * s, pt::sensor_list(true, s) - rom::PLAYER_SENSOR_TABLE_RISING);
  }
  stand_in_services(SVC_SOUND);

  // State setters: the state, obj.timer 0 and the fields their lines name
  // that the handlers' tests look at.
  auto setter = [this](uint32_t address, int st, std::function<void()> more = nullptr) {
    // Order inside a setter: state, timer 0, the extra writes, the record in states_set, then D1
    // clobbered.
    stub(address, [this, st, more] {
      wr16(obj::state, static_cast<uint32_t>(st));
      wr16(obj::timer, 0);
      if (more) more();
      states_set.push_back(st);
      clobber(1);
    });
  };
  setter(at::player_set_state_0, 0);
  setter(at::player_set_state_1, 1);
  setter(at::player_set_state_3, 3);
  setter(at::player_set_state_4, 4, [] { wr16(obj::attack_step, 0); });
  setter(at::player_set_state_12, 12);
  setter(at::player_set_state_13, 13);
  setter(at::player_set_state_14, 14);
  setter(at::player_set_state_17, 17, [] {
    wr32(obj::anim_script, pt::ANIM_STATE_17);
    wr16(obj::anim_timer, 0);
    wr16(obj::anim_delay, 8);
  });
  // Saves the high word of the 16.16 y, which is the pixel: y pixel 123 saves 123.
  setter(at::player_set_state_21, 21, [] { wr16(obj::saved_y, ram16(PLAYER + obj::y)); });
  setter(at::player_set_state_22, 22);
  setter(at::player_set_state_23, 23, [] { wr16(obj::attack_step, 0); });
  setter(at::player_set_state_24, 24, [] { wr16(obj::attack_step, 0); });
  setter(at::player_set_state_25, 25);
  setter(at::player_set_state_9, 9, [] { wr16(obj::aux_mode, 0); });
  // The launch goes through the setter path, so it also records 2, zeroes the timer and clobbers
  // D1, while moving y up 5.25 pixels at once.
  setter(at::player_launch_up, 2, [] {
    wr32(obj::y_vel, static_cast<uint32_t>(-0x54000));
    wr32(obj::y, rd32(obj::y) - 0x54000);
  });
  auto thrown = [](int32_t speed, int32_t up) {
    return [speed, up] {
      // Throws away from the facing: facing left gives +speed and facing right -speed, and y_vel
      // is set to `up` as given. States 28 and 29 throw at 3.5 and -3.5; knockback_5 throws at 4.0
      // and -5.0, lifts y 6 pixels and sets blink_timer to 132.
      wr32(obj::x_vel, static_cast<uint32_t>(facing_left() ? speed : -speed));
      wr32(obj::y_vel, static_cast<uint32_t>(up));
    };
  };
  setter(at::player_set_state_28, 28, thrown(0x38000, -0x38000));
  setter(at::player_set_state_29, 29, thrown(0x38000, -0x38000));
  setter(at::player_knockback_5, 5, [thrown] {
    thrown(0x40000, -0x50000)();
    wr32(obj::y, rd32(obj::y) - 0x60000);
    wr16(obj::blink_timer, 132);
  });

  // Motion from the pad, as their lines give it.
  stub(at::player_accel_x_from_pad, [] {
    int32_t v = static_cast<int32_t>(rd32(obj::x_vel));
    // Right (0x08) adds 0.5 and wins over left (0x04); a step past 3.0 either way is refused, not
    // clamped, so 0x2C000 stays 0x2C000 while right is held.
    if (held() & 0x08) {
      if (v + 0x8000 <= 0x30000) wr32(obj::x_vel, static_cast<uint32_t>(v + 0x8000));
    } else if (held() & 0x04) {
      if (v - 0x8000 >= -0x30000) wr32(obj::x_vel, static_cast<uint32_t>(v - 0x8000));
    }
    clobber(1);
  });
  auto face = [] {
    if (held() & 0x04) wr8(obj::facing, 1);
    else if (held() & 0x08) wr8(obj::facing, 0);
  };
  stub(at::player_face_from_pad, face);
  stub(at::player_turn_from_pad, face);
  // Gravity adds 0x7000 to y_vel on each call.
  stub(at::player_apply_gravity, [] { wr32(obj::y_vel, rd32(obj::y_vel) + 0x7000); });

  // Terrain: the answers configured.
  stub(at::player_terrain_step_full, [this] {
    ram_w16(ram::terrain_result, answers.terrain_result);
    ram_w16(ram::sensor3_kind, answers.sensor3_kind);
    clobber(1);
    clobber(2);
  });
  stub(at::player_terrain_step, [this] { ram_w16(ram::terrain_result, answers.terrain_result); });
  stub(at::player_probe_4, [this] { ram_w16(ram::sensor4_result, answers.sensor4_result); });
  setter(at::player_set_state_6, 6, [] {
    wr32(obj::x_vel, 0);
    // 0xFFF60000 is -10.0 in 16.16.
    wr32(obj::y_vel, 0xFFF60000u);
  });
  setter(at::player_set_state_20, 20);
  setter(at::player_set_state_26, 26);
  // State 35 leaves the timer and the animation as they are.
  stub(at::player_set_state_35, [this] {
    wr16(obj::state, 35);
    wr16(obj::substate, 0);
    wr16(obj::blink_timer, 0);
    // Unlike the setters above, this one leaves D1 as it was.
    states_set.push_back(35);
  });
  stub(at::player_charge_drain, [] {
    // The drain works in signed 16 bits: 3 - 4 = -1 is stored as 0.
    int16_t c = static_cast<int16_t>(ram16(PLAYER + obj::charge) - 4);
    wr16(obj::charge, static_cast<uint16_t>(c < 0 ? 0 : c));
    wr16(obj::charge_time, 0);
  });
  stub(at::player_rise, [] { wr32(obj::y_vel, rd32(obj::y_vel) - 0x3800); });
  // limit_y_vel does nothing here, so handler velocities are checked without any limit applied.
  stub(at::player_limit_y_vel);
  // Facing becomes 1 exactly when x_vel is negative; an x_vel of zero gives facing 0.
  stub(at::player_face_from_velocity, [] { wr8(obj::facing, (rd32(obj::x_vel) & 0x80000000u) ? 1 : 0); });
  stub(at::player_restart_animation, [] {
    wr16(obj::anim_timer, 0);
    wr16(obj::anim_delay, 0);
  });
  // The probes leave their classes where the test put them.
  for (uint32_t a : {at::player_spawn_trail_effect, at::player_probe_all, at::player_probe_0, at::player_probe_1,
                     at::player_probe_2, at::player_probe_3, at::player_probe_3_resolve, at::player_probe_3_resolve_b,
                     at::player_probe_0_resolve, at::player_terrain_x, at::player_terrain_y}) {
    stub(a);
  }
  for (uint32_t a : {at::player_sensor3_tile_action, at::player_sensor4_tile_action, at::player_probe_4_resolve,
                     at::player_solid_test, at::player_solid_stop, at::player_place_attack,
                     at::player_place_attack_object, at::player_surface_dispatch, at::player_clamp_x,
                     at::player_lose_life}) {
    stub(a);
  }

  // Charge: charge_time at full when asked.
  stub(at::player_update_charge, [this] {
    // 1800 is written only when charge_full_time is set; otherwise charge_time keeps its value.
    if (answers.charge_full_time) wr16(obj::charge_time, 1800);
    clobber(2);
  });
  // The charged moves keep D0 and set their state at a charge of 59 or more.
  auto charged = [this] {
    // Below 59 it returns before touching D1 or the state; a negative charged_move_state leaves
    // the state as it is.
    if (static_cast<int16_t>(ram16(PLAYER + obj::charge)) < 59) return;
    if (answers.charged_move_state >= 0) wr16(obj::state, static_cast<uint32_t>(answers.charged_move_state));
    clobber(1);
  };
  stub(at::player_charged_move_a, charged);
  stub(at::player_charged_move_b, charged);

  stub(at::player_hurt_test_full, [this] { carry(answers.hurt); });
  // Both attack tests answer in D7 with answers.attack_d7.
  stub(at::player_attack_test_entry, [this] { g_machine.cpu.d[7] = answers.attack_d7; });
  stub(at::player_attack_test, [this] { g_machine.cpu.d[7] = answers.attack_d7; });
}

void PlayerTest::state_handlers(std::initializer_list<std::pair<int, uint32_t>> handlers) {
  StageWorld::player_states(image(), handlers);
}

SlotBuilder PlayerTest::player(int st) {
  SlotBuilder b(0);
  // Builds slot 0 in the given state at pixel (200, 100) with hp 20, y_max 400 and x bounds 0 to
  // 1000. The builder is returned so a test can chain velocities, timer and facing onto it.
  b.type(1).state(static_cast<uint32_t>(st)).flags(1).pos(200, 100).hp(20);
  b.field(obj::y_max, 400).field(obj::x_min, 0).field(obj::x_max, 1000);
  return b;
}

void PlayerTest::update() {
  // install_once() puts the image and the stubs in place before the update runs.
  install_once();
  cpu().a[1] = 0xFF000000u | PLAYER;
  call(at::player_update);
}

void PlayerTest::run_state_handler(uint32_t handler) {
  install_once();
  // Select the state's sensor table as player_update does, then the handler.
  cpu().a[1] = 0xFF000000u | PLAYER;
  call(at::player_select_sensor_table);
  // A1 is set again before the handler, so it points at the slot whatever the selection call left
  // in it.
  cpu().a[1] = 0xFF000000u | PLAYER;
  call(handler);
}


// Every state setter's writes to the player slot as one table: the slot is
// filled with a marker first, so a byte the row does not name must keep it.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Every slot byte starts as this marker, so any byte a row does not list must still read 0xA5
// after the call.
constexpr uint8_t MARK = 0xA5;

// field supplies an offset and a byte count. value is laid out big-endian with its top byte at the
// lowest offset, so a two-byte field takes the value's low 16 bits.
struct Write {
  SlotField field;
  uint32_t value;
};

// One setter and everything it may touch: the expected slot writes, the sound requests in order
// and the other calls in order.
struct SetterRow {
  std::string what;
  uint32_t entry;
  uint8_t facing;   // written before the call
  uint8_t pad;      // pad_held
  std::vector<Write> writes;
  std::vector<uint16_t> sounds;
  std::vector<uint32_t> calls;  // stand-ins other than the sound request, in order
};

// The common record's pieces.
std::vector<Write> rec(uint32_t w, uint32_t h, int16_t dy, uint32_t state, uint32_t script, bool keep30 = false,
                       uint32_t delay = 0) {
  // The common record: box width, height and signed y offset, state, animation script and delay,
  // with timer zeroed. The anim_timer write is left out when keep30 is set, so that field must
  // keep its marker.
  std::vector<Write> v = {{obj::box_w, w}, {obj::box_h, h}, {obj::box_dy, static_cast<uint16_t>(dy)},
                          {obj::state, state}, {obj::anim_script, script}, {obj::anim_delay, delay},
                          {obj::timer, 0}};
  if (!keep30) v.push_back({obj::anim_timer, 0});
  return v;
}
// Appends b after a's writes. Later entries overwrite earlier ones in the expected bytes because
// they are applied in order.
std::vector<Write> plus(std::vector<Write> a, std::initializer_list<Write> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// A record without the box (hit reactions and state 26).
std::vector<Write> nobox(uint32_t state, uint32_t script) {
  return {{obj::state, state}, {obj::anim_script, script}, {obj::anim_timer, 0}, {obj::anim_delay, 0}, {obj::timer, 0}};
}

// AS0 zeroes attack_step, and BLINK sets blink_timer to 132.
const Write AS0{obj::attack_step, 0};
const Write BLINK{obj::blink_timer, 132};
// The y field starts as all markers, so an upward move is the marker long minus the amount:
// 0xA5A5A5A5 - 0x60000 = 0xA59FA5A5.
uint32_t y_minus(uint32_t amount) { return (static_cast<uint32_t>(MARK) * 0x01010101u) - amount; }

class SetterTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    routines({{at::player_set_state_0_if_pad_x, player_set_state_0_if_pad_x},
              {at::player_attack_push, player_attack_push},
              {at::player_set_state_41, player_set_state_41},
              {at::player_set_state_42, player_set_state_42},
              {at::player_set_state_15, player_set_state_15},
              {at::player_set_state_31, player_set_state_31},
              {at::player_set_state_32, player_set_state_32},
              {at::player_set_state_33, player_set_state_33},
              {at::player_set_state_16, player_set_state_16},
              {at::player_knockback_34, player_knockback_34},
              {at::player_set_state_20, player_set_state_20},
              {at::player_set_state_37, player_set_state_37},
              {at::player_set_state_38, player_set_state_38},
              {at::player_set_state_40, player_set_state_40},
              {at::player_restart_animation, player_restart_animation},
              {at::player_set_state_0, player_set_state_0},
              {at::player_set_state_1, player_set_state_1},
              {at::player_set_state_21, player_set_state_21},
              {at::player_launch_up, player_launch_up},
              {at::player_set_state_2, player_set_state_2},
              {at::player_set_state_3, player_set_state_3},
              {at::player_set_state_4, player_set_state_4},
              {at::player_set_state_13, player_set_state_13},
              {at::player_set_state_14, player_set_state_14},
              {at::player_set_state_23, player_set_state_23},
              {at::player_set_state_24, player_set_state_24},
              {at::player_set_state_12, player_set_state_12},
              {at::player_set_state_17, player_set_state_17},
              {at::player_set_state_25, player_set_state_25},
              {at::player_set_state_18, player_set_state_18},
              {at::player_set_state_19, player_set_state_19},
              {at::player_set_state_28, player_set_state_28},
              {at::player_set_state_29, player_set_state_29},
              {at::player_knockback_5, player_knockback_5},
              {at::player_knockback_keep_state, player_knockback_keep_state},
              {at::player_set_state_26, player_set_state_26},
              {at::player_set_state_35, player_set_state_35}});
    // These entries are stubbed, and each row lists under calls the ones its setter must reach, in
    // order.
    for (uint32_t a : {at::player_accel_x_from_pad, at::player_accel_y_from_pad, at::player_face_from_pad,
                       at::player_spawn_effect_a, at::player_spawn_effect_b, at::player_place_attack})
      stub(a);
    // Sound requests are collected in services().sounds and compared per row.
    stand_in_services(SVC_SOUND);
    install();
  }
};

TEST_F(SetterTest, EverySetterWritesExactlyItsRow) {
  // Y is the marker long, the starting value of any four-byte field.
  const uint32_t Y = static_cast<uint32_t>(MARK) * 0x01010101u;
  // Pad bits as the row names use them: 0x04 is left, 0x08 is right, and 0x03 holds neither.
  // States 2 and 3 pick their script from these bits. Facing 0 gives knockbacks and states 28 and
  // 29 a negative x velocity and facing 1 a positive one, and state 29 treats 7 like 1. attack
  // push adds 0x20000 to the marker x_vel rather than storing a fresh value.
  const SetterRow rows[] = {
      {"state 0", at::player_set_state_0, 1, 0, rec(12, 32, 0, 0, 0xFBE0), {}, {}},
      {"state 1", at::player_set_state_1, 1, 0, rec(12, 32, 0, 1, 0xFB5C), {}, {at::player_accel_x_from_pad}},
      {"state 2, no pad", at::player_set_state_2, 1, 0x03, rec(12, 32, 0, 2, 0xFCD4), {0x0208}, {}},
      {"state 2, left and right", at::player_set_state_2, 1, 0x0C, rec(12, 32, 0, 2, 0xFCE4), {0x0208}, {}},
      {"state 3, no pad", at::player_set_state_3, 1, 0, rec(12, 32, 0, 3, 0xFCD8), {}, {}},
      {"state 3, right", at::player_set_state_3, 1, 0x08, rec(12, 32, 0, 3, 0xFCE8), {}, {}},
      {"state 4", at::player_set_state_4, 1, 0, plus(rec(12, 32, 0, 4, 0xFCBE), {AS0}), {0x0001}, {}},
      {"knockback 5 facing right", at::player_knockback_5, 0, 0,
       plus(nobox(5, 0xFE4E), {{obj::x_vel, 0xFFFC0000}, {obj::y_vel, 0xFFFB0000}, {obj::y, y_minus(0x60000)}, BLINK}),
       {0x020B}, {}},
      {"knockback 5 facing left", at::player_knockback_5, 1, 0,
       plus(nobox(5, 0xFE4E), {{obj::x_vel, 0x00040000}, {obj::y_vel, 0xFFFB0000}, {obj::y, y_minus(0x60000)}, BLINK}),
       {0x020B}, {}},
      {"state 12", at::player_set_state_12, 1, 0, rec(12, 16, 0, 12, 0xFB92), {}, {}},
      {"state 13", at::player_set_state_13, 1, 0, rec(12, 32, -8, 13, 0xFCF4), {}, {}},
      {"state 14 keeps +30", at::player_set_state_14, 1, 0, rec(16, 20, -16, 14, 0xFD30, true), {}, {}},
      {"state 15", at::player_set_state_15, 1, 0, rec(12, 32, 4, 15, 0xEA72), {}, {}},
      {"state 16", at::player_set_state_16, 1, 0, rec(12, 24, 0, 16, 0xEADE), {},
       {at::player_accel_x_from_pad, at::player_face_from_pad}},
      {"state 17: delay 8", at::player_set_state_17, 1, 0, rec(12, 32, 0, 17, 0xFBA0, false, 8), {}, {}},
      {"state 18: full charge", at::player_set_state_18, 1, 0, plus(rec(12, 8, -6, 18, 0xFE22), {{obj::charge, 63}}), {}, {}},
      {"state 19: sound, attack step kept", at::player_set_state_19, 1, 0, rec(12, 8, -6, 19, 0xFE38), {0x0001}, {}},
      {"state 20", at::player_set_state_20, 1, 0, rec(12, 24, 0, 20, 0xEA88), {}, {}},
      {"state 21 saves y", at::player_set_state_21, 1, 0x04,
       plus(rec(12, 32, 0, 21, 0xFCE8), {{obj::saved_y, Y >> 16}}), {}, {}},
      {"state 21 saves y, no left or right", at::player_set_state_21, 1, 0x03,
       plus(rec(12, 32, 0, 21, 0xFCD8), {{obj::saved_y, Y >> 16}}), {}, {}},
      {"state 23", at::player_set_state_23, 1, 0, plus(rec(12, 32, 0, 23, 0xFCBE), {AS0}), {0x0001}, {}},
      {"state 24", at::player_set_state_24, 1, 0, plus(rec(12, 32, 0, 24, 0xFE0C), {AS0}), {0x0001}, {}},
      {"state 25", at::player_set_state_25, 1, 0, rec(12, 32, 0, 25, 0xFD1A), {}, {}},
      {"state 26 keeps the box", at::player_set_state_26, 1, 0, nobox(26, 0xFE52), {0x046D}, {}},
      {"state 28 facing right", at::player_set_state_28, 0, 0,
       plus(rec(12, 32, 0, 28, 0xFEFA), {{obj::x_vel, 0xFFFC8000}, {obj::y_vel, 0xFFFC8000}}), {0x0037},
       {at::player_spawn_effect_a}},
      {"state 28 facing left", at::player_set_state_28, 1, 0,
       plus(rec(12, 32, 0, 28, 0xFEFA), {{obj::x_vel, 0x00038000}, {obj::y_vel, 0xFFFC8000}}), {0x0037},
       {at::player_spawn_effect_a}},
      {"state 29 facing left", at::player_set_state_29, 7, 0,
       plus(rec(12, 32, -8, 29, 0xFEFE), {{obj::x_vel, 0x00038000}, {obj::y_vel, 0xFFFC8000}}), {},
       {at::player_spawn_effect_a}},
      {"state 29 facing right", at::player_set_state_29, 0, 0,
       plus(rec(12, 32, -8, 29, 0xFEFE), {{obj::x_vel, 0xFFFC8000}, {obj::y_vel, 0xFFFC8000}}), {},
       {at::player_spawn_effect_a}},
      {"state 31 keeps +30", at::player_set_state_31, 1, 0, rec(12, 24, 0, 31, 0xEADE, true), {}, {}},
      {"state 32", at::player_set_state_32, 1, 0, plus(rec(12, 24, 0, 32, 0xFCBE), {AS0}), {0x0001}, {}},
      {"state 33", at::player_set_state_33, 1, 0, plus(rec(12, 24, 0, 33, 0xFCBE), {AS0}), {0x0001}, {}},
      {"knockback 34 facing right", at::player_knockback_34, 0, 0,
       plus(nobox(34, 0xFE4E), {{obj::x_vel, 0xFFFC0000}, {obj::y_vel, 0x00050000}, BLINK}), {0x020B}, {}},
      {"knockback 34 facing left", at::player_knockback_34, 1, 0,
       plus(nobox(34, 0xFE4E), {{obj::x_vel, 0x00040000}, {obj::y_vel, 0x00050000}, BLINK}), {0x020B}, {}},
      {"state 35", at::player_set_state_35, 1, 0,
       {{obj::state, 35}, {obj::substate, 0}, {obj::blink_timer, 0}}, {0x0087}, {}},
      {"state 37", at::player_set_state_37, 1, 0, plus(rec(12, 32, 0, 37, 0xEAAE), {AS0}), {0x0001}, {}},
      {"state 38 keeps +30", at::player_set_state_38, 1, 0, rec(16, 20, 0, 38, 0xEAC4, true), {}, {}},
      {"state 40 saves y", at::player_set_state_40, 1, 0x0C,
       plus(rec(12, 32, 0, 40, 0xFCD4), {{obj::saved_y, Y >> 16}}), {}, {}},
      {"state 41 faces right", at::player_set_state_41, 1, 0, plus(rec(24, 24, 0, 41, 0xE812), {{obj::facing, 0}}), {}, {}},
      {"state 42 faces right", at::player_set_state_42, 1, 0, plus(rec(24, 24, 0, 42, 0xE828), {{obj::facing, 0}}), {},
       {at::player_accel_y_from_pad}},
      {"knockback keeping the state, facing left", at::player_knockback_keep_state, 1, 0,
       {{obj::x_vel, 0xFFF80000}, {obj::y_vel, 0x00050000}, BLINK}, {0x020B}, {at::player_spawn_effect_b}},
      {"attack push", at::player_attack_push, 1, 0,
       plus(rec(12, 32, 0, 23, 0xFCBE), {AS0, {obj::x_vel, Y + 0x00020000}}), {0x0001},
       {at::player_place_attack}},
      {"launch up", at::player_launch_up, 1, 0,
       plus(rec(12, 32, 0, 2, 0xFCD4), {{obj::y_vel, 0xFFFAC000}, {obj::y, y_minus(0x54000)}}), {0x0208}, {}},
      {"restart animation", at::player_restart_animation, 1, 0, {{obj::anim_timer, 0}, {obj::anim_delay, 0}}, {}, {}},
      {"state 0 if pad x: up and down only", at::player_set_state_0_if_pad_x, 1, 0x03, {}, {}, {}},
      {"state 0 if pad x: left", at::player_set_state_0_if_pad_x, 1, 0x04, rec(12, 32, 0, 0, 0xFBE0), {}, {}},
  };
  for (const SetterRow& r : rows) {
    // The expected bytes are markers, then the preset facing, then each write in row order.
    std::array<uint8_t, 128> expect;
    expect.fill(MARK);
    expect[obj::facing] = r.facing;
    for (const Write& w : r.writes)
      for (int i = 0; i < w.field.bytes; ++i)
        expect[w.field.offset + i] = static_cast<uint8_t>(w.value >> (8 * (w.field.bytes - 1 - i)));
    // The slot is filled word by word, so each even address is written twice with the same value.
    for (uint32_t i = 0; i < 128; ++i) ram_w16(slot::address(0) + (i & ~1u), MARK * 0x0101u);
    // facing goes into the high byte of its word with the marker in the low byte, which places it
    // at an even offset.
    ram_w16(slot::address(0) + obj::facing, (static_cast<uint32_t>(r.facing) << 8) | MARK);
    // The row's pad byte becomes the high byte of pad_held.
    ram_w16(ram::pad_held, static_cast<uint32_t>(r.pad) << 8);
    services().sounds.clear();
    // Both logs are cleared so each row compares only its own sounds and calls.
    clear_calls();
    call_on(r.entry, 0);
    for (uint32_t i = 0; i < 128; ++i)
      EXPECT_EQ(ram8(slot::address(0) + i), expect[i]) << r.what << ": byte +" << i;
    EXPECT_EQ(services().sounds, r.sounds) << r.what;
    std::vector<uint32_t> others;
    // Sound requests are compared separately, so they are dropped from the call list.
    for (uint32_t a : call_addresses())
      if (a != at::snd_request) others.push_back(a);
    EXPECT_EQ(others, r.calls) << r.what;
    // Every setter leaves A1 at the player slot's base.
    EXPECT_EQ(cpu().a[1], reg(0)) << r.what;
  }
}

TEST_F(SetterTest, PadChosenRowsSetD0ToThePadsLeftRightBits) {
  // With every pad bit held, D0's low word becomes 0x000C, only the left and right bits, while its
  // high word 0x1234 is kept.
  cpu().d[0] = 0x12345678;
  ram_w16(ram::pad_held, 0xFF00);
  call_on(at::player_set_state_3, 0);
  EXPECT_EQ(cpu().d[0], 0x1234000Cu);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// Fixture of the contest set piece's tests: the routines under test by
// address, recording stand-ins for the owners' routines they call, and step
// group tables whose step codes say which group, selector and member they
// came from.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "game/actors/actors7/setpiece.h"
#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace setpiece_test {

constexpr int SETPIECE_SLOT = 2;
constexpr uint32_t SELECTOR_BYTES = 0x070000;  // group g, selector s: 10 bytes at + g*0x400 + s*16
// The partner records sit in the second layout's area, which these tests
// never load: group g, member i at + g*0x100 + i*16.
constexpr uint32_t PARTNER_RECORDS = ram::alt_layout;

// The ten member slots of each group (a, b, c, d).
inline int member_slot(int group, int i) {
  static const int first[4] = {5, 15, 44, 54};
  return first[group] + i;
}
// The step code a member gets: selector in the high nibble, member in the low.
inline uint8_t step_code(int selector, int i) { return static_cast<uint8_t>(selector << 4 | i); }

inline const std::vector<DispatchEntry>& setpiece_part_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::stepgroup_run_a, stepgroup_run_a},
      {at::stepgroup_run_b, stepgroup_run_b},
      {at::stepgroup_run_c, stepgroup_run_c},
      {at::stepgroup_run_d, stepgroup_run_d},
      {at::stepgroup_run, stepgroup_run},
      {at::setpiece_group_state, setpiece_group_state},
      {at::stepgroup_d_countdown, stepgroup_d_countdown},
      {at::stepgroup_d_wait_input, stepgroup_d_wait_input},
      {at::stepgroup_d_run_1, stepgroup_d_run_1},
      {at::stepgroup_d_advance, stepgroup_d_advance},
      {at::stepgroup_d_clear_done, stepgroup_d_clear_done},
      {at::stepgroup_d_run_2, stepgroup_d_run_2},
      {at::stepgroup_d_run_3, stepgroup_d_run_3},
      {at::stepgroup_d_run_4, stepgroup_d_run_4},
      {at::stepgroup_d_restart, stepgroup_d_restart},
      {at::stepgroup_d_run_until_done, stepgroup_d_run_until_done},
      {at::stepgroup_d_run_until_done_sound, stepgroup_d_run_until_done_sound},
      {at::setpiece_command_dispatch, setpiece_command_dispatch},
      {at::setpiece_command_none, setpiece_command_none},
      {at::setpiece_command_forward, setpiece_command_forward},
      {at::setpiece_command_sense, setpiece_command_sense},
      {at::setpiece_rumble_tick, setpiece_rumble_tick},
      {at::setpiece_pos0_update, setpiece_pos0_update},
      {at::setpiece_pos1_update, setpiece_pos1_update},
      {at::setpiece_pos2_update, setpiece_pos2_update},
      {at::setpiece_pos3_update, setpiece_pos3_update},
      {at::setpiece_pos0_back, setpiece_pos0_back},
      {at::setpiece_pos_forward, setpiece_pos_forward},
      {at::setpiece_pos_back, setpiece_pos_back},
      {at::setpiece_pos_step, setpiece_pos_step},
      {at::setpiece_snap_x_c580, setpiece_snap_x_c580},
      {at::setpiece_snap_x_c980, setpiece_snap_x_c980},
      {at::setpiece_snap_x_4080, setpiece_snap_x_4080},
      {at::setpiece_snap_x_4480, setpiece_snap_x_4480},
      {at::setpiece_follow_c580, setpiece_follow_c580},
      {at::setpiece_follow_c980, setpiece_follow_c980},
      {at::setpiece_follow_partner, setpiece_follow_partner},
      {at::setpiece_camera_follow_4080, setpiece_camera_follow_4080},
      {at::setpiece_camera_follow_4480, setpiece_camera_follow_4480},
      {at::setpiece_camera_follow, setpiece_camera_follow},
      {at::setpiece_check_player, setpiece_check_player},
      {at::setpiece_scroll_sequence, setpiece_scroll_sequence},
      {at::setpiece_apply_player_shift, setpiece_apply_player_shift},
      {at::setpiece_apply_scene_shift, setpiece_apply_scene_shift},
      {at::setpiece_parts_set_0, setpiece_parts_set_0},
      {at::setpiece_parts_set_1, setpiece_parts_set_1},
      {at::setpiece_parts_apply, setpiece_parts_apply},
      {at::setpiece_shift_parts_x, setpiece_shift_parts_x},
      {at::setpiece_strike_test_player, setpiece_strike_test_player},
      {at::setpiece_strike_test_rival, setpiece_strike_test_rival},
      {at::setpiece_strike_test, setpiece_strike_test},
      {at::setpiece_player_struck, setpiece_player_struck},
      {at::setpiece_rival_struck, setpiece_rival_struck},
      {at::setpiece_player_recoil, setpiece_player_recoil},
      {at::setpiece_rival_recoil, setpiece_rival_recoil},
      {at::setpiece_recoil_flash, setpiece_recoil_flash},
      {at::setpiece_pad_gate, setpiece_pad_gate},
      {at::setpiece_gate_dispatch, setpiece_gate_dispatch},
      {at::setpiece_gate_hold, setpiece_gate_hold},
      {at::setpiece_gate_rise, setpiece_gate_rise},
      {at::setpiece_gate_idle, setpiece_gate_idle},
      {at::setpiece_impact_dispatch, setpiece_impact_dispatch},
      {at::actor_state_dispatch_2c2be, actor_state_dispatch_2c2be},
      {at::setpiece_clear_listed_slots, setpiece_clear_listed_slots},
      {at::setpiece_end_launch_rival, setpiece_end_launch_rival},
      {at::setpiece_end_rival_fall, setpiece_end_rival_fall},
      {at::setpiece_end_whiteout, setpiece_end_whiteout},
      {at::setpiece_end_finish, setpiece_end_finish},
  };
  return list;
}

// One step-entry run as the step dispatcher saw it.
struct MemberStep {
  int slot;
  uint8_t code;
  uint32_t partner;
};

// A stand-in of a routine under test and the D7.w it was called with.
struct Seen {
  uint32_t address;
  uint16_t d7;
  bool operator==(const Seen&) const = default;
};

template <class Base>
class SetpieceWorld : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    this->image();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  }

  // Registers the routines (those in `stand_ins` as recording stand-ins
  // instead), the owners' routines as stand-ins, the step-group tables, and
  // installs the table.
  void prepare(std::set<uint32_t> stand_ins = {}, unsigned services = SVC_SOUND | SVC_SLOT_CLEARS | SVC_POINTS) {
    for (const DispatchEntry& e : setpiece_part_entries()) {
      if (stand_ins.count(e.address)) {
        this->stub(e.address, [this, a = e.address] { on_stand_in(a); });
      } else {
        this->routines({e});
      }
    }
    this->stand_in_services(services);
    // The step entries may change D0-D4, D7 and A0-A3.
    this->stub(at::actor_dispatch_byte98, [this] {
      const uint32_t a1 = this->cpu().a[1];
      steps.push_back({slot::index(a1), ram8(a1 + obj::step_routine), this->cpu().a[2] & 0xFFFFFF});
      if (on_step) on_step(slot::index(a1));
      for (int r : {0, 1, 2, 3, 4, 7}) this->cpu().d[r] = CLOBBER;
      for (int r : {0, 1, 2, 3}) this->cpu().a[r] = CLOBBER;
    });
    this->stub(at::setpiece_sync_plane_b, [this] { synced_partner.push_back(this->cpu().a[2] & 0xFFFFFF); });
    this->stub(at::setpiece_place_parts, [this] { placed_shift.push_back(static_cast<int16_t>(this->cpu().d[4])); });
    this->stub(at::player_set_state_35, [this] {
      ram_w16(ram::player_state, 35);
      caught_a1 = this->cpu().a[1];
    });
    this->stub(at::pal_copy_16, [this] { palette_copies.push_back({this->cpu().a[3], this->cpu().a[2] & 0xFFFFFF}); });
    this->stub(at::pal_start_script);
    this->stub(at::actor_spawn_three_from_tables, [this] {
      spawns.push_back(this->cpu().a[2] & 0xFFFFFF);
      for (int r : {0, 1, 2, 3, 7}) this->cpu().d[r] = CLOBBER;
      for (int r : {2, 3, 4, 5}) this->cpu().a[r] = CLOBBER;
    });
    this->stub(at::setpiece_rival_strike_effect);
    if (!stand_ins.count(at::setpiece_impact_spawn))
      this->stub(at::setpiece_impact_spawn, [this] {
        if (on_impact_spawn) on_impact_spawn();
      });
    group_tables();
    this->install();
  }

  // Lets a test see the stand-ins of routines under test.
  virtual void on_stand_in(uint32_t address) { stand_in_d7.push_back({address, static_cast<uint16_t>(this->cpu().d[7])}); }

  void group_tables() {
    static const uint32_t members[4] = {rom::STEPGROUP_A_MEMBERS, rom::STEPGROUP_B_MEMBERS,
                                        rom::STEPGROUP_C_MEMBERS, rom::STEPGROUP_D_MEMBERS};
    static const uint32_t partners[4] = {rom::STEPGROUP_A_PARTNERS, rom::STEPGROUP_B_PARTNERS,
                                         rom::STEPGROUP_C_PARTNERS, rom::STEPGROUP_D_PARTNERS};
    static const uint32_t selectors[4] = {rom::STEPGROUP_A_SELECTORS, rom::STEPGROUP_B_SELECTORS,
                                          rom::STEPGROUP_C_SELECTORS, rom::STEPGROUP_D_SELECTORS};
    for (int g = 0; g < 4; ++g) {
      for (int i = 0; i < 10; ++i) {
        this->image().lng(members[g] + 4 * i, 0xFF000000u | slot::address(member_slot(g, i)));
        this->image().lng(partners[g] + 4 * i, 0xFF000000u | (PARTNER_RECORDS + 0x100 * g + 16 * i));
      }
      // Each group's selector table runs into the next group's: a and c
      // hold 11 selectors, b 9; d's is cut at $02BC00.
      for (int s = 0; s < 11; ++s) {
        const uint32_t bytes = SELECTOR_BYTES + 0x400 * g + 16 * s;
        if (selectors[g] + 4 * s < (g == 3 ? 0x02BC00u : selectors[g + 1])) this->image().lng(selectors[g] + 4 * s, bytes);
        for (int i = 0; i < 10; ++i) this->image().byte(bytes + i, step_code(s, i));
      }
    }
  }

  void set_piece(uint16_t state) {
    SlotBuilder(SETPIECE_SLOT).type(212).state(state);
    this->cpu().a[1] = 0xFF000000u | ram::general_pool;
  }
  uint32_t get(SlotField f) { return slot_get(SETPIECE_SLOT, f); }
  int32_t sget(SlotField f) { return slot_get_signed(SETPIECE_SLOT, f); }

  // Selectors of one group as the members saw them (one per ten steps).
  std::vector<int> selectors_of(int group) const {
    std::vector<int> out;
    for (size_t k = 0; k < steps.size(); ++k)
      if (steps[k].slot == member_slot(group, 0)) out.push_back(steps[k].code >> 4);
    return out;
  }

  std::vector<MemberStep> steps;
  std::function<void(int slot)> on_step;
  std::function<void()> on_impact_spawn;  // the cartridge code that builds the mark
  std::vector<Seen> stand_in_d7;
  std::vector<uint32_t> synced_partner;
  std::vector<int16_t> placed_shift;
  std::vector<std::pair<uint32_t, uint32_t>> palette_copies;  // colours, line
  std::vector<uint32_t> spawns;
  uint32_t caught_a1 = 0;
};


using SetpieceTest = SetpieceWorld<GameTest>;

inline void PrintTo(const Seen& s, std::ostream* os) {
  *os << std::hex << "$" << s.address << " d7=" << std::dec << s.d7;
}

}  // namespace setpiece_test

// Shared set-up of the contest set piece's tests: its routines by address,
// the real slot filling, the state, position, program and jump tables in
// the image, the group, part and wrap tables, and recording stand-ins for
// the step groups, the catch test, the fixed-part placers, the scroll and
// strike steps, the later states and the cartridge code it calls by address.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "game/actors/actors7/setpiece.h"
#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace setpiece_test {

namespace w = setpiece;

constexpr int SETPIECE = 2, GATE = 4, RIVAL = 30, PARTNER = 11, TYPE99_SLOT = 63;
constexpr uint16_t SETPIECE_TYPE = 212, PART_TYPE = 213, GATE_TYPE = 214;

// The state code the table serves, in state order.
constexpr uint32_t STATE_CODE[21] = {0x02ACCE, 0x02AD68, 0x02ADD6, 0x02AE20, 0x02AE5C, 0x02AEAC, 0x02AF0C,
                                     0x02A78C, 0x02A830, 0x02A878, 0x02A8AE, 0x02A946, 0x02A962, 0x02A96A,
                                     0x02AA0C, 0x02AAAE, 0x02AA22,
                                     at::setpiece_end_launch_rival, at::setpiece_end_rival_fall,
                                     at::setpiece_end_whiteout, at::setpiece_end_finish};
constexpr uint32_t POSITION_HANDLER[4] = {at::setpiece_pos0_update, at::setpiece_pos1_update, at::setpiece_pos2_update,
                                          at::setpiece_pos3_update};
constexpr uint32_t PROGRAM_ROUTINE[2] = {0x030100, 0x030120};
constexpr uint32_t PAD_GATE = at::setpiece_pad_gate;
constexpr uint32_t RIVAL_STEPS[3] = {at::setpiece_strike_test_rival, at::setpiece_rival_struck,
                                     at::setpiece_rival_recoil};
constexpr uint32_t PLAYER_STEPS[3] = {at::setpiece_strike_test_player, at::setpiece_player_struck,
                                      at::setpiece_player_recoil};

// The six groups: first slots and frame words $100 g + member, priority
// bytes $10 g + member.
constexpr int GROUP_FIRST_SLOT[6] = {5, 10, 15, 20, 40, 45};
constexpr uint32_t GROUP_FRAMES[6] = {rom::SETPIECE_GROUP1_FRAMES, rom::SETPIECE_GROUP2_FRAMES,
                                      rom::SETPIECE_GROUP3_FRAMES, rom::SETPIECE_GROUP4_FRAMES,
                                      rom::SETPIECE_GROUP5_FRAMES, rom::SETPIECE_GROUP6_FRAMES};
constexpr uint32_t GROUP_PRIORITIES[6] = {rom::SETPIECE_GROUP1_PRIORITIES, rom::SETPIECE_GROUP2_PRIORITIES,
                                          rom::SETPIECE_GROUP3_PRIORITIES, rom::SETPIECE_GROUP4_PRIORITIES,
                                          rom::SETPIECE_GROUP5_PRIORITIES, rom::SETPIECE_GROUP6_PRIORITIES};
inline uint16_t group_frame(int g, int m) { return static_cast<uint16_t>(0x100 * (g + 1) + m); }
inline uint8_t group_priority(int g, int m) { return static_cast<uint8_t>(0x10 * (g + 1) + m); }

// The 22 scene parts (slots 31-52), the five hidden parts (slots 53-57,
// offsets 10 i and 20 + i) and the four wrapping parts (slots 58-61).
constexpr int SCENE_PART_FIRST = 31, SCENE_PARTS = 22, HIDDEN_FIRST = 53, WRAP_FIRST = 58;
inline int16_t hidden_dx(int i) { return static_cast<int16_t>(10 * i); }
inline int16_t hidden_dy(int i) { return static_cast<int16_t>(20 + i); }

inline uint32_t reg(int slot) { return 0xFF000000u | slot::address(slot); }

}  // namespace setpiece_test

template <class Base>
class SetpieceWorld : public Base {
 protected:
  uint16_t hit_point_factor = 3;  // util_scale_hit_points' k: value x (k + 1) / 4
  std::vector<uint32_t> emitters;  // A1 of every actor_emit_type45 call with D0 = 0
  std::function<void()> on_first_rival_step;  // what the rival's first strike step does

  void SetUp() override {
    prepare();
    this->install();
  }

  void prepare(unsigned services = SVC_SOUND | SVC_SLOT_CLEARS) {
    using namespace setpiece_test;
    Base::SetUp();
    this->routines({{at::setpiece_main, setpiece_main},
                    {at::setpiece_spawn_groups, setpiece_spawn_groups},
                    {at::setpiece_spawn_five_facing_left, setpiece_spawn_five_facing_left},
                    {at::setpiece_spawn_five_facing_right, setpiece_spawn_five_facing_right},
                    {at::setpiece_spawn_five, setpiece_spawn_five},
                    {at::setpiece_spawn_wrap_parts, setpiece_spawn_wrap_parts},
                    {at::setpiece_gate_setup, setpiece_gate_setup},
                    {at::setpiece_place_parts, setpiece_place_parts},
                    {at::setpiece_scene_update, setpiece_scene_update},
                    {at::setpiece_sync_scene, setpiece_sync_scene},
                    {at::setpiece_sync_hidden_parts, setpiece_sync_hidden_parts},
                    {at::setpiece_sync_plane_b, setpiece_sync_plane_b},
                    {at::setpiece_place_rival, setpiece_place_rival},
                    {at::setpiece_place_hidden_parts, setpiece_place_hidden_parts},
                    {at::setpiece_pad_gate_dispatch, setpiece_pad_gate_dispatch},
                    {at::setpiece_rival_side_dispatch, setpiece_rival_side_dispatch},
                    {at::setpiece_player_side_dispatch, setpiece_player_side_dispatch},
                    {at::obj_init_from_registers, obj_init_from_registers},
                    {at::obj_spawn_return, obj_spawn_return}});
    RomImage& im = this->image();
    im.state_table(rom::SETPIECE_STATE_TABLE, {STATE_CODE[0], STATE_CODE[1], STATE_CODE[2], STATE_CODE[3],
                                               STATE_CODE[4], STATE_CODE[5], STATE_CODE[6], STATE_CODE[7],
                                               STATE_CODE[8], STATE_CODE[9], STATE_CODE[10], STATE_CODE[11],
                                               STATE_CODE[12], STATE_CODE[13], STATE_CODE[14], STATE_CODE[15],
                                               STATE_CODE[16], STATE_CODE[17], STATE_CODE[18], STATE_CODE[19],
                                               STATE_CODE[20]});
    im.state_table(rom::SETPIECE_POSITION_TABLE,
                   {POSITION_HANDLER[0], POSITION_HANDLER[1], POSITION_HANDLER[2], POSITION_HANDLER[3]});
    im.longs(rom::setpiece_program_table, {PROGRAM_ROUTINE[0], PROGRAM_ROUTINE[1]});
    im.state_table(rom::SETPIECE_PAD_GATE_TABLE, {PAD_GATE});
    im.state_table(rom::SETPIECE_RIVAL_SIDE_TABLE, {RIVAL_STEPS[0], RIVAL_STEPS[1], RIVAL_STEPS[2]});
    im.state_table(rom::SETPIECE_PLAYER_SIDE_TABLE, {PLAYER_STEPS[0], PLAYER_STEPS[1], PLAYER_STEPS[2]});
    for (int g = 0; g < 6; ++g)
      for (int m = 0; m < 5; ++m) {
        const uint32_t u = static_cast<uint32_t>(m);
        im.word(GROUP_FRAMES[g] + 2 * u, group_frame(g, m)).byte(GROUP_PRIORITIES[g] + u, group_priority(g, m));
      }
    for (int i = 0; i < SCENE_PARTS; ++i)
      im.lng(rom::SETPIECE_SCENE_PART_SLOTS + 4u * static_cast<uint32_t>(i), slot::address(SCENE_PART_FIRST + i));
    for (int i = 0; i < 5; ++i) {
      const uint32_t u = static_cast<uint32_t>(i);
      im.lng(rom::SETPIECE_HIDDEN_PART_SLOTS + 4 * u, slot::address(HIDDEN_FIRST + i));
      im.word(rom::SETPIECE_HIDDEN_PART_X + 2 * u, static_cast<uint16_t>(hidden_dx(i)));
      im.word(rom::SETPIECE_HIDDEN_PART_Y + 2 * u, static_cast<uint16_t>(hidden_dy(i)));
    }
    for (int i = 0; i < 4; ++i)
      im.lng(rom::SETPIECE_WRAP_PART_SLOTS + 4u * static_cast<uint32_t>(i), slot::address(WRAP_FIRST + i));

    // The step groups and the catch test: D0-D4, D7 and A0, A2, A3 are
    // theirs to change.
    auto group_clobber = [this] {
      CpuBlock& c = this->cpu();
      for (int r : {0, 1, 2, 3, 4, 7}) c.d[r] = CLOBBER;
      for (int r : {0, 2, 3}) c.a[r] = CLOBBER;
    };
    for (uint32_t a : {at::stepgroup_run_a, at::stepgroup_run_b, at::stepgroup_run_c, at::stepgroup_run_d,
                       at::setpiece_group_state, at::setpiece_check_player, at::setpiece_parts_set_0,
                       at::setpiece_parts_set_1, at::setpiece_shift_parts_x, at::setpiece_scroll_sequence})
      this->stub(a, group_clobber);
    for (uint32_t a : {w::CONTEST_PRELUDE, w::POSITION_JUMP, w::PLAYER_SHIFT_PRELUDE, w::AFTER_GROUP_SPAWN,
                       w::PARTS_SET_1_SECOND, w::AFTER_GROUP_D, w::CAMERA_RISE_STEP, w::CONTEST_VIEW_STEP})
      this->stub(a, group_clobber);
    for (uint32_t a : POSITION_HANDLER) this->stub(a);
    for (uint32_t a : PROGRAM_ROUTINE) this->stub(a);
    this->stub(PAD_GATE);
    this->stub(RIVAL_STEPS[0], [this] {
      if (on_first_rival_step) on_first_rival_step();
    });
    for (uint32_t a : {RIVAL_STEPS[1], RIVAL_STEPS[2]}) this->stub(a);
    for (uint32_t a : PLAYER_STEPS) this->stub(a);
    for (int s = 17; s <= 20; ++s) this->stub(STATE_CODE[s]);
    this->stub(at::util_scale_hit_points, [this] {
      ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * (hit_point_factor + 1) / 4);
    });
    // A free effect slot becomes a puff only when D0 is 0; A1 is kept.
    this->stub(at::actor_emit_type45, [this] {
      if ((this->cpu().d[0] & 0xFFFF) == 0) emitters.push_back(this->cpu().a[1] & 0xFFFFFF);
      this->cpu().a[2] = this->cpu().a[3] = CLOBBER;
    });
    // The type-99 object in the last slot, +84 from D0 & 3.
    this->stub(at::obj_spawn_type99_flagged, [this] {
      const uint32_t s = slot::address(setpiece_test::TYPE99_SLOT);
      for (uint32_t i = 0; i < slot::BYTES; i += 2) ram_w16(s + i, 0);
      ram_w16(s + 84, this->cpu().d[0] & 3);
      ram_w16(s, 99);
      ram_w16(s + 96, 1);
      this->cpu().a[2] = 0xFF000000u | s;
    });
    this->stand_in_services(services);
  }

  // One frame of the set piece in slot 2 as the manager runs it.
  void run(uint32_t state, uint32_t substate) {
    SlotBuilder(setpiece_test::SETPIECE, SlotBuilder::keep).type(212).state(state).substate(substate);
    this->call_on(at::setpiece_main, setpiece_test::SETPIECE);
  }
  uint32_t state() const { return slot_get(setpiece_test::SETPIECE, obj::state); }
  uint32_t substate() const { return slot_get(setpiece_test::SETPIECE, obj::substate); }
  // The stand-in calls without the shared services: the set piece's story.
  std::vector<uint32_t> story() {
    std::vector<uint32_t> out;
    for (uint32_t a : this->call_addresses())
      if (a != at::snd_request && a != at::obj_clear_slot_a1 && a != at::obj_clear_slot_a2 &&
          a != at::actor_emit_type45 && a != at::util_scale_hit_points && a != at::obj_spawn_type99_flagged)
        out.push_back(a);
    return out;
  }
};

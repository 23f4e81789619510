// Shared fixture of the scripted-sequence tests: the routines by address,
// the services as recording stand-ins, and stand-ins for the stage advance,
// the debris spawner and the art decoders that keep their contracts.
#pragma once
#include <cstdint>
#include <iterator>
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

// The list is built once on the first call and the same reference is returned afterwards. Each
// entry pairs an address with the routine that runs there.
inline const std::vector<DispatchEntry>& sequence_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::seq_check_skip, seq_check_skip},
      {at::seq_end_stage, seq_end_stage},
      {at::seq_return, seq_return},
      {at::seq_player_trail, seq_player_trail},
      {at::seq267_dispatch, seq267_dispatch},
      {at::seq267_create_objects, seq267_create_objects},
      {at::seq267_state_take_player, seq267_state_take_player},
      {at::seq267_state_walk_player, seq267_state_walk_player},
      {at::seq267_state_pose_player, seq267_state_pose_player},
      {at::seq267_state_wait, seq267_state_wait},
      {at::seq267_state_props_start, seq267_state_props_start},
      {at::seq267_state_props_arrive, seq267_state_props_arrive},
      {at::seq267_state_turn_player, seq267_state_turn_player},
      {at::seq267_state_player_pose_b, seq267_state_player_pose_b},
      {at::seq267_state_player_pose_c, seq267_state_player_pose_c},
      {at::seq267_state_prop_turn, seq267_state_prop_turn},
      {at::seq267_state_prop_jump, seq267_state_prop_jump},
      {at::seq267_state_prop_fall, seq267_state_prop_fall},
      {at::seq267_state_prop_face_right, seq267_state_prop_face_right},
      {at::seq267_state_player_jump, seq267_state_player_jump},
      {at::seq267_state_player_rise, seq267_state_player_rise},
      {at::seq267_state_player_drop, seq267_state_player_drop},
      {at::seq267_state_player_launch, seq267_state_player_launch},
      {at::seq267_state_launch_trail, seq267_state_launch_trail},
      {at::seq267_state_idle, seq267_state_idle},
      {at::seq267_setup, seq267_setup},
      {at::seq268_dispatch, seq268_dispatch},
      {at::seq268_create_controller, seq268_create_controller},
      {at::seq268_state_next, seq268_state_next},
      {at::seq268_state_fly_player, seq268_state_fly_player},
      {at::seq268_state_hide_player, seq268_state_hide_player},
      {at::seq268_state_debris, seq268_state_debris},
      {at::seq268_state_idle, seq268_state_idle},
      {at::seq268_setup, seq268_setup},
      {at::seq266_dispatch, seq266_dispatch},
      {at::seq266_state_place_props, seq266_state_place_props},
      {at::seq266_state_scroll, seq266_state_scroll},
      {at::seq266_state_wait, seq266_state_wait},
      {at::seq266_state_anim_a, seq266_state_anim_a},
      {at::seq266_state_anim_b, seq266_state_anim_b},
      {at::seq266_state_anim_c, seq266_state_anim_c},
      {at::seq266_state_hold, seq266_state_hold},
      {at::seq266_state_raster_start, seq266_state_raster_start},
      {at::seq266_state_raster_run, seq266_state_raster_run},
      {at::seq266_raster_fill, seq266_raster_fill},
      {at::seq266_state_flash_prop, seq266_state_flash_prop},
      {at::seq266_state_remove_prop, seq266_state_remove_prop},
      {at::seq266_state_final_wait, seq266_state_final_wait},
      {at::seq266_state_countdown_end, seq266_state_countdown_end},
      {at::seq266_state_bob_camera, seq266_state_bob_camera},
      {at::seq266_setup, seq266_setup},
  };
  return list;
}

// The state routines of the walk-and-launch controller, states 0-19.
inline const std::vector<uint32_t>& seq267_states() {
  // Order matters: index i is state i, since SequenceTest writes entry i at SEQ267_STATE_TABLE +
  // 2*i. The 20 entries fill states 0-19.
  static const std::vector<uint32_t> list = {
      at::seq267_create_objects,       at::seq267_state_take_player,    at::seq267_state_walk_player,
      at::seq267_state_pose_player,    at::seq267_state_wait,           at::seq267_state_props_start,
      at::seq267_state_props_arrive,   at::seq267_state_turn_player,    at::seq267_state_player_pose_b,
      at::seq267_state_player_pose_c,  at::seq267_state_prop_turn,      at::seq267_state_prop_jump,
      at::seq267_state_prop_fall,      at::seq267_state_prop_face_right, at::seq267_state_player_jump,
      at::seq267_state_player_rise,    at::seq267_state_player_drop,    at::seq267_state_player_launch,
      at::seq267_state_launch_trail,   at::seq267_state_idle};
  return list;
}

// What a stand-in saw of the registers it relies on.
struct DebrisCall {
  // A1 is kept to its low 24 bits and the word registers to their low 16, so a stale high half in
  // the caller's register does not change the record.
  uint32_t a1;
  uint16_t d0, d2, d3;
  uint32_t d4, d5;
  uint16_t d6, d7;
  // The defaulted comparison compares every field, so EXPECT_EQ can match a whole recorded call
  // against an expected one.
  bool operator==(const DebrisCall&) const = default;
};
struct DecodeCall {
  // entry tells which decoder was called; A4 is kept to 16 bits, A5 and A6 to 24.
  uint32_t entry, a4, a5, a6;
  bool operator==(const DecodeCall&) const = default;
};

// Every stage the stubbed advance moves past becomes this id. The stage-end tests start from stage
// 5 so that an end is visible as the change from 5 to this value.
constexpr uint16_t NEXT_STAGE = 0x0017;

// Registers: A1 and the stack are the caller's, the rest stand-in values.
template <class Base>
class SequenceWorld : public Base {
 protected:
  // services is a mask of SVC_ flags for stand_in_services. This must run before install(), as
  // SequenceTest::SetUp does.
  void prepare(unsigned services, bool real_stage_advance = false) {
    for (const DispatchEntry& e : sequence_entries()) this->routines({e});
    this->stand_in_services(services);
    // D0 kept, A1 untouched; the next stage of any stage is NEXT_STAGE.
    if (real_stage_advance) {
      // With real_stage_advance the stage_advance routine itself runs, and advances stays 0.
      this->routines({{at::stage_advance, stage_advance}});
    } else {
      // Counts each call in advances and writes NEXT_STAGE, leaving D0 and A1 as they were.
      this->stub(at::stage_advance, [this] {
        ++advances;
        ram_w16(ram::stage_id, NEXT_STAGE);
      });
    }
    // A1 kept; A2, A3 and the data registers are its own.
    this->stub(at::obj_spawn_debris312, [this] {
      CpuBlock& c = this->cpu();
      // The record is taken before the registers are overwritten, so it holds what the caller
      // passed.
      debris.push_back({c.a[1] & 0xFFFFFF, static_cast<uint16_t>(c.d[0]), static_cast<uint16_t>(c.d[2]),
                        static_cast<uint16_t>(c.d[3]), c.d[4], c.d[5], static_cast<uint16_t>(c.d[6]),
                        static_cast<uint16_t>(c.d[7])});
      // Overwriting D0-D7, A2 and A3 makes any caller that relies on them surviving the call
      // produce wrong results in the test.
      for (int r = 0; r < 8; ++r) c.d[r] = CLOBBER;
      c.a[2] = c.a[3] = CLOBBER;
    });
    // Both decoders share one lambda body; the captured entry tells their records apart.
    for (uint32_t entry : {at::decomp_to_vram, at::decomp_lzss_skip_size}) {
      this->stub(entry, [this, entry] {
        CpuBlock& c = this->cpu();
        decodes.push_back({entry, c.a[4] & 0xFFFF, c.a[5] & 0xFFFFFF, c.a[6] & 0xFFFFFF});
        // Only A0 is overwritten; every other register is left as the caller set it.
        c.a[0] = CLOBBER;
      });
    }
  }

  // Counters and records accumulate over a test; cases that loop reset advances themselves.
  int advances = 0;
  std::vector<DebrisCall> debris;
  std::vector<DecodeCall> decodes;
};

class SequenceTest : public SequenceWorld<GameTest> {
 protected:
  // The order is GameTest set-up, then routines and services, then the state tables and plane-A
  // stubs, with install() last.
  void SetUp() override {
    GameTest::SetUp();
    prepare(SVC_SOUND | SVC_SLOT_CLEARS | SVC_MATHS);
    // Each table word is the state routine's address minus the table's start, so the entry for
    // state i lives at table + 2*i.
    for (size_t i = 0; i < seq267_states().size(); ++i)
      image().word(rom::SEQ267_STATE_TABLE + 2 * static_cast<uint32_t>(i), seq267_states()[i] - rom::SEQ267_STATE_TABLE);
    // The six seq268 states, 0-5, in dispatch order.
    image().state_table(rom::SEQ268_STATE_TABLE,
                        {at::seq268_create_controller, at::seq268_state_next, at::seq268_state_fly_player,
                         at::seq268_state_hide_player, at::seq268_state_debris, at::seq268_state_idle});
    // The fast-scroll table in the order the states are listed.
    const uint32_t seq266[] = {at::seq266_state_place_props,  at::seq266_state_scroll,     at::seq266_state_anim_a,
                               at::seq266_state_wait,         at::seq266_state_anim_b,     at::seq266_state_anim_c,
                               at::seq266_state_wait,         at::seq266_state_hold,       at::seq266_state_wait,
                               at::seq266_state_raster_start, at::seq266_state_raster_run, at::seq266_state_flash_prop,
                               at::seq266_state_remove_prop,  at::seq266_state_final_wait, at::seq266_state_countdown_end,
                               at::seq266_state_bob_camera};
    // Sixteen entries. The wait routine serves states 3, 6 and 8, and seq266_raster_fill is
    // registered as a routine but is not a state here.
    for (size_t i = 0; i < std::size(seq266); ++i)
      image().word(rom::SEQ266_STATE_TABLE + 2 * static_cast<uint32_t>(i), seq266[i] - rom::SEQ266_STATE_TABLE);
    // The two plane-A fills do nothing; they are called only so the calls can be seen.
    stub(at::gfx_fill_plane_a_top);
    stub(at::gfx_fill_plane_a_bottom);
    install();
  }
  // Only writes the frame counter; it runs no routine.
  void frame(uint16_t counter) { ram_w16(ram::frame_counter, counter); }
};

// The tests of one sequence: its controller's slot and type.
template <int SLOT, uint16_t TYPE>
class ControllerTest : public SequenceTest {
 protected:
  // Runs `entry` on the controller as its dispatch finds it: the type, state
  // and timer (the substate word) written over the slot as it stands, A1 =
  // the slot.
  void run_controller(uint32_t entry, uint16_t state, int16_t timer) {
    // keep leaves the slot's other fields as they stand; only type, state and substate are
    // written. A negative timer is stored in two's complement, so -1 becomes 0xFFFF.
    SlotBuilder(SLOT, SlotBuilder::keep).type(TYPE).state(state).substate(static_cast<uint16_t>(timer));
    call_on(entry, SLOT);
  }
  // The state is read back narrowed to a word.
  static uint16_t state() { return static_cast<uint16_t>(slot_get(SLOT, obj::state)); }
  // The substate is read as signed, so 0xFFFF reads back as -1, matching the timer run_controller
  // wrote.
  static int16_t timer() { return static_cast<int16_t>(slot_get(SLOT, obj::substate)); }
};

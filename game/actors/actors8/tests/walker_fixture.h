// Fixture of the walker family's tests: the walker's routines, the shared
// movers and the object library's routines they reach (facing and x tests,
// speed cap, puffs, thrown and dropped objects, slot searches, the explosion)
// by address on a synthetic image that holds the walker's word tables;
// stand-ins for sounds, points, maths, the random generator and the terrain
// probes, and recording stand-ins for the routines other families own.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

// Routine addresses paired with their implementations, built once on first use; WalkerTest's SetUp
// registers each pair. Several entries, such as actor_hop_enter, actor_hop_flip_timer and
// actor_player_zone, appear in no state table and are reached only by their address.
inline const std::vector<DispatchEntry>& walker_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_walker_main, actor_walker_main},
      {at::actor_walker_dispatch, actor_walker_dispatch},
      {at::actor_walker_init_030a18, actor_walker_init_030a18},
      {at::actor_drop_in, actor_drop_in},
      {at::actor_settle_dispatch, actor_settle_dispatch},
      {at::actor_settle_start, actor_settle_start},
      {at::actor_settle_wait, actor_settle_wait},
      {at::actor_settle_fall_wait, actor_settle_fall_wait},
      {at::actor_state_by_zone, actor_state_by_zone},
      {at::actor_substate_by_facing, actor_substate_by_facing},
      {at::actor_react_dispatch, actor_react_dispatch},
      {at::actor_react_face_1, actor_react_face_1},
      {at::actor_react_face_0, actor_react_face_0},
      {at::actor_react_skip_to_pause, actor_react_skip_to_pause},
      {at::actor_react_pause_start, actor_react_pause_start},
      {at::actor_react_pause, actor_react_pause},
      {at::actor_react_hop_start, actor_react_hop_start},
      {at::actor_react_hop, actor_react_hop},
      {at::actor_goto_state_10, actor_goto_state_10},
      {at::actor_goto_state_7, actor_goto_state_7},
      {at::actor_react_throw_enter, actor_react_throw_enter},
      {at::actor_react_throw_start, actor_react_throw_start},
      {at::actor_react_throw, actor_react_throw},
      {at::actor_stroll, actor_stroll},
      {at::actor_jump, actor_jump},
      {at::actor_charge_dispatch, actor_charge_dispatch},
      {at::actor_charge_start, actor_charge_start},
      {at::actor_charge_step, actor_charge_step},
      {at::actor_charge_leap, actor_charge_leap},
      {at::actor_charge_leap_step, actor_charge_leap_step},
      {at::actor_charge_resume, actor_charge_resume},
      {at::actor_coast_dispatch, actor_coast_dispatch},
      {at::actor_coast_start, actor_coast_start},
      {at::actor_coast_step, actor_coast_step},
      {at::actor_coast_wait, actor_coast_wait},
      {at::actor_next_state, actor_next_state},
      {at::actor_choose_by_zone, actor_choose_by_zone},
      {at::actor_state_by_facing, actor_state_by_facing},
      {at::actor_set_state_7, actor_set_state_7},
      {at::actor_set_state_2, actor_set_state_2},
      {at::actor_set_state_2_alt, actor_set_state_2_alt},
      {at::actor_trek_dispatch, actor_trek_dispatch},
      {at::actor_trek_start, actor_trek_start},
      {at::actor_trek_step, actor_trek_step},
      {at::actor_trek_leap, actor_trek_leap},
      {at::actor_trek_leap_step, actor_trek_leap_step},
      {at::actor_trek_resume, actor_trek_resume},
      {at::actor_swoop_start, actor_swoop_start},
      {at::actor_swoop_step, actor_swoop_step},
      {at::actor_hop_enter, actor_hop_enter},
      {at::actor_hop_dispatch, actor_hop_dispatch},
      {at::actor_hop_start, actor_hop_start},
      {at::actor_hop_launch, actor_hop_launch},
      {at::actor_hop_rise, actor_hop_rise},
      {at::actor_hop_fall, actor_hop_fall},
      {at::actor_hop_flip_timer, actor_hop_flip_timer},
      {at::actor_patrol_dispatch, actor_patrol_dispatch},
      {at::actor_patrol_start, actor_patrol_start},
      {at::actor_patrol_step, actor_patrol_step},
      {at::actor_patrol_leap, actor_patrol_leap},
      {at::actor_patrol_leap_step, actor_patrol_leap_step},
      {at::actor_patrol_resume, actor_patrol_resume},
      {at::actor_ambush_dispatch, actor_ambush_dispatch},
      {at::actor_ambush_hide, actor_ambush_hide},
      {at::actor_ambush_watch, actor_ambush_watch},
      {at::actor_ambush_leap, actor_ambush_leap},
      {at::actor_ambush_leap_right, actor_ambush_leap_right},
      {at::actor_ambush_return, actor_ambush_return},
      {at::actor_ambush_emerge, actor_ambush_emerge},
      {at::actor_ambush_fall, actor_ambush_fall},
      {at::actor_ambush_enter_fall, actor_ambush_enter_fall},
      {at::actor_player_zone, actor_player_zone},
      {at::actor_walk_step, actor_walk_step},
      {at::actor_probe_ahead, actor_probe_ahead},
      {at::actor_probe_next_x, actor_probe_next_x},
      {at::actor_probe_offset, actor_probe_offset},
      {at::actor_probe_clear, actor_probe_clear},
      {at::actor_probe_blocked, actor_probe_blocked},
      {at::actor_probe_here, actor_probe_here},
      {at::actor_fall_countdown, actor_fall_countdown},
      {at::actor_leap_start, actor_leap_start},
      {at::actor_leap_step, actor_leap_step},
      // The object library's routines, for real.
      {at::obj_become_explosion, obj_become_explosion},
      {at::obj_facing_player_test, obj_facing_player_test},
      {at::obj_x_vs_player, obj_x_vs_player},
      {at::obj_compare_x_with_player, obj_compare_x_with_player},
      {at::obj_limit_x_vel, obj_limit_x_vel},
      {at::obj_spawn_type21_from_actor, obj_spawn_type21_from_actor},
      {at::obj_spawn_type21_thrown, obj_spawn_type21_thrown},
      {at::obj_clear_long_88, obj_clear_long_88},
      {at::obj_spawn_type23_child, obj_spawn_type23_child},
      {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
      {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
      {at::obj_return_carry_set, obj_return_carry_set},
      {at::obj_return_carry_clear, obj_return_carry_clear},
  };
  // The list is a function-local static, so every test shares one copy.
  return list;
}

// The states of the walker, in the order of their heads.
enum WalkerState : uint16_t {
  // Values 0 to 16 follow the order of the WALKER_STATES table built in put_walker_tables, so each
  // enum value is the index of its routine there; reordering either breaks the other.
  W_INIT, W_DROP_IN, W_SETTLE, W_FACING_CHOICE, W_REACT, W_STROLL, W_JUMP, W_CHARGE, W_COAST, W_ZONE_CHOICE,
  W_TREK, W_SWOOP_START, W_SWOOP, W_HOP, W_PATROL, W_AMBUSH, W_AMBUSH_FALL,
};

// The synthetic ROM's choices (the real ones are the cartridge's).
constexpr uint16_t START_STATES[4] = {W_INIT + 1, W_AMBUSH, W_AMBUSH_FALL, W_PATROL};
// Walker states stored at WALKER_ZONE_STATES. START_STATES opens with W_INIT + 1, which is
// W_DROP_IN.
constexpr uint16_t ZONE_STATES[4] = {W_FACING_CHOICE, W_CHARGE, W_JUMP, W_STROLL};
// Words stored at WALKER_FACING_REACTIONS; all are below the react table's 14 entries.
constexpr uint16_t FACING_REACTIONS[8] = {0, 8, 1, 5, 9, 0, 8, 1};
// Eight walker states stored at WALKER_FACING_STATES, one word each.
constexpr uint16_t FACING_STATES[8] = {W_CHARGE, W_TREK, W_HOP, W_SWOOP_START, W_STROLL, W_JUMP, W_SETTLE, W_PATROL};

// The walker's word tables in the image: every state and substate routine
// at its table word, and the synthetic choices above.
inline void put_walker_tables(RomImage& image) {
  // Each list's position is the state or substate number the dispatcher uses. In the react table,
  // actor_goto_state_10 sits at 2 and 10 and actor_goto_state_7 at 7 and 11, so two numbers lead
  // to each.
  image
      .state_table(rom::WALKER_STATES,
                   {at::actor_walker_init_030a18, at::actor_drop_in, at::actor_settle_dispatch,
                    at::actor_substate_by_facing, at::actor_react_dispatch, at::actor_stroll, at::actor_jump,
                    at::actor_charge_dispatch, at::actor_coast_dispatch, at::actor_choose_by_zone,
                    at::actor_trek_dispatch, at::actor_swoop_start, at::actor_swoop_step, at::actor_hop_dispatch,
                    at::actor_patrol_dispatch, at::actor_ambush_dispatch, at::actor_ambush_enter_fall})
      .state_table(rom::WALKER_SETTLE_SUBSTATES,
                   {at::actor_settle_start, at::actor_settle_wait, at::actor_settle_fall_wait, at::actor_state_by_zone})
      .state_table(
          rom::WALKER_REACT_SUBSTATES,
          {at::actor_react_face_1, at::actor_react_skip_to_pause, at::actor_goto_state_10, at::actor_react_pause_start,
           at::actor_react_pause, at::actor_react_hop_start, at::actor_react_hop, at::actor_goto_state_7,
           at::actor_react_face_0, at::actor_react_throw_enter, at::actor_goto_state_10, at::actor_goto_state_7,
           at::actor_react_throw_start, at::actor_react_throw})
      .state_table(rom::WALKER_CHARGE_SUBSTATES, {at::actor_charge_start, at::actor_charge_step, at::actor_charge_leap,
                                                  at::actor_charge_leap_step, at::actor_charge_resume})
      .state_table(rom::WALKER_COAST_SUBSTATES,
                   {at::actor_coast_start, at::actor_coast_step, at::actor_coast_wait, at::actor_next_state})
      .state_table(rom::WALKER_ZONE_CHOICES,
                   {at::actor_state_by_facing, at::actor_set_state_7, at::actor_set_state_2, at::actor_set_state_2_alt})
      .state_table(rom::WALKER_TREK_SUBSTATES, {at::actor_trek_start, at::actor_trek_step, at::actor_trek_leap,
                                                at::actor_trek_leap_step, at::actor_trek_resume})
      .state_table(rom::WALKER_HOP_SUBSTATES,
                   {at::actor_hop_start, at::actor_hop_launch, at::actor_hop_rise, at::actor_hop_fall})
      .state_table(rom::WALKER_PATROL_SUBSTATES, {at::actor_patrol_start, at::actor_patrol_step, at::actor_patrol_leap,
                                                  at::actor_patrol_leap_step, at::actor_patrol_resume})
      .state_table(rom::WALKER_AMBUSH_SUBSTATES,
                   {at::actor_ambush_hide, at::actor_ambush_watch, at::actor_ambush_emerge, at::actor_ambush_fall});
  // The start and zone tables are four words each, written two bytes apart.
  for (int i = 0; i < 4; ++i) {
    image.word(rom::WALKER_START_STATES + 2 * i, START_STATES[i]);
    image.word(rom::WALKER_ZONE_STATES + 2 * i, ZONE_STATES[i]);
  }
  // The facing tables are eight words each.
  for (int i = 0; i < 8; ++i) {
    image.word(rom::WALKER_FACING_REACTIONS + 2 * i, FACING_REACTIONS[i]);
    image.word(rom::WALKER_FACING_STATES + 2 * i, FACING_STATES[i]);
  }
}

class WalkerTest : public GameTest {
 protected:
  // The walker occupies slot 10 with type 120. COUNTED_TYPE is the only type actor_count_type's
  // stub accepts in D0.
  static constexpr int WALKER = 10;
  static constexpr uint16_t WALKER_TYPE = 120;
  static constexpr uint16_t COUNTED_TYPE = 0x16;

  // Each spawn call records A1's low 24 bits, the address of the slot that asked.
  std::vector<uint32_t> riser_spawns;   // actor_spawn_type25_child: the walker's slot
  // Tests set counted to steer whatever the walker does with the count in D1.
  uint16_t counted = 1;                 // actor_count_type's answer

  // The image tables and every routine, service and stub are registered before install() is
  // called.
  void SetUp() override {
    GameTest::SetUp();
    put_walker_tables(image());
    for (const DispatchEntry& e : walker_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_POINTS | SVC_MATHS | SVC_RANDOM | SVC_TERRAIN);
    // actor_init_box_8x40 is registered on its own, apart from the walker_entries list.
    routines({{at::actor_init_box_8x40, actor_init_box_8x40}});
    // Counts type D0.w; A3 and A4 changed.
    stub(at::actor_count_type, [this] {
      // A count of any other type fails the test.
      EXPECT_EQ(g_machine.cpu.d[0] & 0xFFFF, COUNTED_TYPE);
      g_machine.cpu.d[1] = counted;
      // A3 and A4 are overwritten, so a caller that expects them to survive the count goes wrong
      // visibly.
      g_machine.cpu.a[3] = CLOBBER;
      g_machine.cpu.a[4] = CLOBBER;
    });
    stub(at::actor_spawn_type25_child, [this] { riser_spawns.push_back(g_machine.cpu.a[1] & 0xFFFFFF); });
    install();
  }

  // A walker in the given state and substate, flags bits 0 and 1.
  SlotBuilder walker(uint16_t state, uint16_t substate = 0) {
    // Flags 0x03 sets bits 0 and 1 for every walker built here.
    SlotBuilder b(WALKER);
    b.type(WALKER_TYPE).state(state).substate(substate).flags(0x03);
    return b;
  }
  // Runs a routine as a JSR with A1 = the walker.
  void step(uint32_t routine) {
    call_on(routine, WALKER);
  }
  // n frames of the handler, with frame_counter counting from `first`.
  void frames(int n, int first = 0) {
    // frame_counter takes first + f, cut to 16 bits, before each call of the main handler.
    for (int f = 0; f < n; ++f) {
      ram_w16(ram::frame_counter, static_cast<uint16_t>(first + f));
      step(at::actor_walker_main);
    }
  }
  // Signed and unsigned slot reads that default to the walker's slot.
  int32_t sget(SlotField f, int n = WALKER) const { return slot_get_signed(n, f); }
  uint32_t uget(SlotField f, int n = WALKER) const { return slot_get(n, f); }
  // Pixels are turned to fixed point by fx before being written, and facing goes into the player
  // slot's facing byte.
  static void player_at(int32_t x, int32_t y, uint8_t facing = 0) {
    ram_w32(ram::player_x, fx(x));
    ram_w32(ram::player_y, fx(y));
    ram_w8(player_field(obj::facing), facing);
  }
  // The probe answers (D2 words), in order, in place of any left over; the
  // probe log starts afresh. GROUND (class 0, kind 4) neither blocks nor
  // refuses a landing.
  void terrain(std::initializer_list<uint32_t> d2s) {
    // The queued answers are replaced, not added to, and the probe log is cleared so a test sees
    // only its own probes.
    services().terrain.clear();
    for (uint32_t d2 : d2s) services().terrain.push_back(answer(d2));
    services().probes.clear();
  }
  // A probe's answer and what the slope response then does.
  static TerrainAnswer answer(uint32_t d2, std::optional<uint32_t> slope_y = {}, int32_t push = 0) {
    TerrainAnswer t;
    t.d2 = d2;
    t.slope_y = slope_y;
    t.slope_x_vel = push;
    return t;
  }
  // Slots 2 through slot::LAST are scanned, matching the word at each slot's start; slots 0 and 1
  // are never returned.
  static std::vector<int> slots_of_type(uint16_t type) {
    std::vector<int> found;
    for (int n = 2; n <= slot::LAST; ++n)
      if (ram16(slot::address(n)) == type) found.push_back(n);
    return found;
  }
};

// D2 words hold the class in the high word and the kind in the low word.
constexpr uint32_t GROUND = 0x00000004;        // class 0, kind 4: lands, never blocks
// Class 1, kind 1.
constexpr uint32_t WALL = 0x00010001;          // kind 1: blocks
constexpr uint32_t HIGH_KIND = 0x0001000C;     // class 1, kind 12
// Class 2, kind 0x10.
constexpr uint32_t CLASS_2 = 0x00020010;

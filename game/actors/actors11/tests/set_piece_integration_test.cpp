// The set piece's side parts, chains, emitters and aimers run together by
// the object manager through the type table, around a test-driven anchor in
// $FFC200 that sinks slowly: the parts hold and then take to their orbits,
// the chains hang between a side part and an emitter, the attack destroys
// the left part and its chain comes down link by link, the right part turns
// to its hard cycle, and once both side parts are gone the emitters release.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "game/objects/tests/objects_fixture.h"
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece;

constexpr int EMITTER_LEFT = 15;
constexpr int EMITTER_RIGHT = 21;
constexpr int CHAIN_A_FIRST = 9, CHAIN_A_LAST = 14;
constexpr int CHAIN_B_FIRST = 17, CHAIN_B_LAST = 20;
constexpr uint16_t ANCHOR_TYPE = 285;
constexpr uint32_t ANCHOR_SINK = 0x1000;  // 1/16 px per frame

// The frames of the run: the fight starts once the chains have settled; the
// hits come from the test.
constexpr int FIGHT = 60;                    // anchor state 7 before this frame
constexpr int LEFT_HIT = FIGHT + 10;         // -300 on the left part (gliding in)
constexpr int LEFT_GONE = LEFT_HIT + 1 + 15; // destroyed a frame later, 16 frames of explosion
constexpr int RIGHT_HIT = LEFT_GONE + 94;    // in its pause before the lunge
constexpr int RIGHT_GONE = RIGHT_HIT + 1 + 12;
constexpr int FRAMES = RIGHT_GONE + 1 + 70 + 6;

class SetPieceIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RomImage& rom = image();
    put_side_part_state_tables(rom);
    put_aim_tables(rom);
    rom.words(rom::SIDE_PART_CIRCLE_TIMES, {40, 40, 40})
        .words(rom::SIDE_PART_CHASE_TIMES, {20, 20})
        .words(rom::SIDE_PART_CHASE_SHIFTS, {5, 5});
    // Every script the pieces start: an end mark showing frame 0.
    for (uint32_t script : {rom::SIDE_PART_ANIM_CIRCLE, rom::SIDE_PART_ANIM_GLIDE, rom::SIDE_PART_ANIM_WINDUP,
                            rom::SIDE_PART_ANIM_SPRAY, rom::CHAIN_LINK_ANIM, rom::AIMER_ANIM})
      rom.words(script, {0x0000, 0x0000});
    for (uint32_t k = 0; k < 16; ++k) {
      // Aim script k shows frame k (left) or 16 + k (right).
      rom.words(AIM_SCRIPTS_LEFT + 4 * k, {0x0010, static_cast<uint16_t>(k)});
      rom.words(AIM_SCRIPTS_RIGHT + 4 * k, {0x0010, static_cast<uint16_t>(16 + k)});
    }
    for (const DispatchEntry& e : set_piece_parts_routine_entries()) routines({e});
    routines({{at::obj_find_free_effect_slot, obj_find_free_effect_slot},
              {at::obj_find_free_effect_slot_down, obj_find_free_effect_slot_down},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_find_free_slot_down_to, obj_find_free_slot_down_to},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear}});
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS);
    services().wave = [](uint8_t i) { return static_cast<uint8_t>(i * 3); };
    stub(at::actor_chain_explode_step, chain_explode_step_stand_in);
    for (auto [type, handler] : {std::pair{LEFT_PART_TYPE, at::actor_orbit_part_left},
                                 std::pair{RIGHT_PART_TYPE, at::actor_orbit_part_right},
                                 std::pair{LINK_A_TYPE, at::actor_chain_link_3e18c},
                                 std::pair{LINK_B_TYPE, at::actor_chain_link_3e234},
                                 std::pair{EMITTER_LEFT_TYPE, at::actor_emitter_3e29e},
                                 std::pair{EMITTER_RIGHT_TYPE, at::actor_emitter_3e352},
                                 std::pair{AIMER_LEFT_TYPE, at::actor_aimer_pair}})
      rom.lng(rom::object_type_table + 4 * type, handler);
    handler_stub(ANCHOR_TYPE, [] { ram_w32(ram::set_piece_slot_4 + obj::y, ram32(ram::set_piece_slot_4 + obj::y) + ANCHOR_SINK); });
    handler_stub(AIMER_RIGHT_TYPE);
    handler_stub(RELEASED_TYPE);
    install();
  }

  // The aim script index the direction stand-in leads to for (dx, dy).
  static uint32_t aim_index(int dx, int dy) {
    const long dir = std::lround(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 64.0 / (2.0 * M_PI));
    return static_cast<uint32_t>(dir & 63) >> 2;
  }
  static int32_t anchor_y() { return static_cast<int32_t>(ram32(ram::set_piece_slot_4 + obj::y)); }
};

TEST_F(SetPieceIntegrationTest, PiecesHoldFightAndComeDownLinkByLink) {
  ram_w16(ram::screen_origin, 0);
  ram_w16(ram::screen_origin + 4, 0);
  SlotBuilder(slot::PLAYER).pos(160, 40);  // far above the anchor: the right part never chases
  SlotBuilder(ANCHOR).type(ANCHOR_TYPE).pos(160, 200);
  SlotBuilder(AIMER_LEFT).type(AIMER_LEFT_TYPE);
  SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE);
  for (int s = CHAIN_A_FIRST; s <= CHAIN_A_LAST; ++s) SlotBuilder(s).type(LINK_A_TYPE);
  SlotBuilder(EMITTER_LEFT).type(EMITTER_LEFT_TYPE);
  SlotBuilder(RIGHT_PART).type(RIGHT_PART_TYPE);
  for (int s = CHAIN_B_FIRST; s <= CHAIN_B_LAST; ++s) SlotBuilder(s).type(LINK_B_TYPE);
  SlotBuilder(EMITTER_RIGHT).type(EMITTER_RIGHT_TYPE);
  ram_w16(ram::core_hit_count, 40);

  int first_release = -1, second_release = -1;
  for (int f = 0; f < FRAMES; ++f) {
    SCOPED_TRACE(f);
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (f == FIGHT) ram_w16(ram::set_piece_slot_4 + obj::state, 7);                   // the fight starts
    if (f == FIGHT + 2) ram_w16(slot::address(11) + obj::damage, 0xFF9C);              // a hit on a link
    if (f == LEFT_HIT) ram_w16(slot::address(LEFT_PART) + obj::damage, 0xFED4);      // -300 on the left part
    if (f == RIGHT_HIT) ram_w16(slot::address(RIGHT_PART) + obj::damage, 0xFED4);     // and on the right one
    const int before = released_objects();
    call(at::obj_run_all);
    if (released_objects() > before) (first_release < 0 ? first_release : second_release) = f;

    if (f == 0) {
      // Everything set up in its first frame and placed on the anchor.
      EXPECT_EQ(slot_x(LEFT_PART), 160 - 104);
      EXPECT_EQ(slot_x(RIGHT_PART), 160 + 104);
      EXPECT_EQ(slot_x(CHAIN_A_FIRST), 160 - 104) << "a link starts on its chain's end";
      EXPECT_EQ(slot_x(CHAIN_B_FIRST), 160 + 104);
      EXPECT_EQ(slot_x(EMITTER_LEFT), 160 - 54);
      EXPECT_EQ(slot_x(EMITTER_RIGHT), 160 + 54);
      EXPECT_EQ(slot_get(AIMER_LEFT, obj::state), 1u);
      EXPECT_EQ(slot_get(AIMER_RIGHT, obj::type), AIMER_RIGHT_TYPE);
      EXPECT_EQ(slot_x(AIMER_RIGHT), 160 + 32);
    }
    if (f == FIGHT - 1) {
      // Holding on the sinking anchor; the aimers look up at the player.
      EXPECT_EQ(slot_get(LEFT_PART, obj::state), 1u);
      EXPECT_EQ(slot_get_signed(LEFT_PART, obj::y), anchor_y() - 0x00580000);
      EXPECT_EQ(slot_get_signed(EMITTER_RIGHT, obj::y), anchor_y() - 0x00450000);
      EXPECT_EQ(slot_get_signed(AIMER_LEFT, obj::y), anchor_y() - 0x004F0000);
      const int sprite_y = (anchor_y() - 0x004F0000) >> 16;
      EXPECT_EQ(slot_get(AIMER_LEFT, obj::frame), aim_index(160 - 128, 40 - sprite_y));
      EXPECT_EQ(slot_get(AIMER_RIGHT, obj::frame), 16 + aim_index(160 - 192, 40 - sprite_y));
      // The chains hang between their side part and their emitter.
      for (auto [first, last, from, to] : {std::tuple{CHAIN_A_FIRST, CHAIN_A_LAST, LEFT_PART, EMITTER_LEFT},
                                           std::tuple{CHAIN_B_FIRST, CHAIN_B_LAST, RIGHT_PART, EMITTER_RIGHT}}) {
        const int lo = std::min(slot_x(from), slot_x(to)), hi = std::max(slot_x(from), slot_x(to));
        for (int s = first; s <= last; ++s) {
          EXPECT_GE(slot_x(s), lo) << "slot " << s;
          EXPECT_LE(slot_x(s), hi) << "slot " << s;
        }
        EXPECT_NE(slot_x(last), slot_x(first)) << "pulled apart from the end slot they started on";
      }
    }
    if (f == FIGHT) {
      EXPECT_EQ(slot_get(LEFT_PART, obj::state), 2u);
      EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 2u);
    }
    if (f == FIGHT + 3) {
      EXPECT_EQ(slot_get(11, obj::hp), 0u) << "the attack never wears a link down";
      EXPECT_EQ(slot_get(11, obj::state), 1u);
    }
    if (f == LEFT_HIT + 1) {
      EXPECT_EQ(slot_get(LEFT_PART, obj::state), 12u);
      EXPECT_EQ(ram16(ram::core_hit_count), 20u);
    }
    if (f == LEFT_GONE - 1) {
      EXPECT_EQ(slot_get(LEFT_PART, obj::type), LEFT_PART_TYPE);
    }
    if (f == LEFT_GONE) {
      // The left part is gone; its first link starts exploding in the same frame,
      // and the right part turns to its hard cycle.
      EXPECT_EQ(slot_get(LEFT_PART, obj::type), 0u);
      EXPECT_EQ(slot_get(CHAIN_A_FIRST, obj::state), 2u);
      EXPECT_EQ(slot_get(CHAIN_A_FIRST + 1, obj::state), 1u);
      EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 6u);
    }
    // Each link of chain A lives 12 frames from its destruction.
    for (int s = CHAIN_A_FIRST; s <= CHAIN_A_LAST; ++s) {
      const int gone = LEFT_GONE + 11 * (s - CHAIN_A_FIRST + 1);
      if (f == gone - 1) {
        EXPECT_EQ(slot_get(s, obj::type), LINK_A_TYPE) << "slot " << s;
      }
      if (f == gone) {
        EXPECT_EQ(slot_get(s, obj::type), 0u) << "slot " << s;
      }
    }
    if (f == LEFT_GONE + 91) {
      EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 7u);
    }
    if (f == RIGHT_HIT + 1) {
      EXPECT_EQ(slot_get(RIGHT_PART, obj::state), 10u);
      EXPECT_EQ(ram16(ram::core_hit_count), 5u);
    }
    // Chain B follows the right part: 11 frames a link.
    for (int s = CHAIN_B_FIRST; s <= CHAIN_B_LAST; ++s) {
      const int gone = RIGHT_GONE + 10 * (s - CHAIN_B_FIRST + 1);
      if (f == gone - 1) {
        EXPECT_EQ(slot_get(s, obj::type), LINK_B_TYPE) << "slot " << s;
      }
      if (f == gone) {
        EXPECT_EQ(slot_get(s, obj::type), 0u) << "slot " << s;
      }
    }
    if (f == RIGHT_GONE - 1) {
      EXPECT_EQ(slot_get(RIGHT_PART, obj::type), RIGHT_PART_TYPE);
    }
    if (f == RIGHT_GONE) {
      EXPECT_EQ(slot_get(RIGHT_PART, obj::type), 0u);
    }
  }
  // The right emitter, run after the right part, sees both slots free from
  // the frame the part goes and releases in its 36th such frame; the left
  // one, run before it, from the next frame, in its 71st.
  EXPECT_EQ(first_release, RIGHT_GONE + 35);
  EXPECT_EQ(second_release, RIGHT_GONE + 1 + 70);
  EXPECT_EQ(released_objects(), 2);
  EXPECT_EQ(slot_get(EMITTER_LEFT, obj::type), EMITTER_LEFT_TYPE) << "the emitters never free themselves";
  EXPECT_EQ(slot_get(EMITTER_LEFT, obj::hp), 0xFFFFu) << "handed on by chain A's last link, and ignored";
  EXPECT_EQ(slot_get_signed(EMITTER_LEFT, obj::y), anchor_y() - 0x00450000);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{LEFT_PART_TYPE, RIGHT_PART_TYPE}));
  const std::vector<uint16_t>& sounds = services().sounds;
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0022), 2);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0220), 2);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The contest set piece's first frame and cast, and the routines that place
// its scene: plane B, the rival and the hidden parts from the scene position,
// the scene shift over the 22 scene parts, and the jump routines of the
// contest.
#include <gtest/gtest.h>

#include "setpiece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace setpiece_test;

// Uses the shared set-piece world with no extra setup; each test writes the slots and words it
// checks.
class SetpieceCastTest : public SetpieceWorld<GameTest> {};

// The object starts in the gate slot, rebuilds itself in the set-piece slot and turns the gate
// slot into the gate. Every slot and word is first filled with values the frame must overwrite or
// keep.
TEST_F(SetpieceCastTest, TheFirstFrameMovesToSlotTwoAndBuildsTheCast) {
  // The gate slot starts as the set piece itself, with a scene_x of 0x1111 that the frame clears
  // to 0.
  SlotBuilder(GATE).type(SETPIECE_TYPE).field(setpiece::scene_x, 0x1111);
  // Odd fractions on the rival show that only its pixel words are rewritten.
  SlotBuilder(RIVAL).type(77).x_fx(0x12345678).y_fx(0x9ABCDEF0).frame(5).hp(40);
  // Type 9, hp 3 and the timer in the set-piece slot must all give way to the new cast.
  SlotBuilder(SETPIECE).type(9).hp(3).timer(0x4242);
  for (int i = 0; i < 4; ++i) SlotBuilder(WRAP_FIRST + i).type(50).hp(7);
  // Set to 0x3333 so that their clearing to 0 is visible.
  for (uint32_t a : {w::command_source, w::frozen_camera_y, w::caught_latch, w::engaged}) ram_w16(a, 0x3333);
  ram_w32(ram::plane_b_y, 0x00450000);
  // call_on runs the main routine with the gate's slot as the object's own.
  call_on(at::setpiece_main, GATE);

  EXPECT_EQ(slot_get(SETPIECE, obj::type), SETPIECE_TYPE);
  EXPECT_EQ(slot_get(SETPIECE, obj::state), 1u);
  EXPECT_EQ(slot_get(SETPIECE, obj::substate), 48u);
  EXPECT_EQ(slot_get(SETPIECE, obj::frame), 386u);
  EXPECT_EQ(slot_get(SETPIECE, obj::hidden), 1u);
  EXPECT_EQ(slot_get(SETPIECE, obj::events), 0u);
  EXPECT_EQ(slot_get(SETPIECE, obj::flags), 1u);
  EXPECT_EQ(slot_get(SETPIECE, obj::box_w), 16u);
  EXPECT_EQ(slot_get(SETPIECE, obj::box_h), 336u);
  EXPECT_EQ(slot_get(SETPIECE, setpiece::scene_x), 8096u) << "the 3 that the register set-up left is overwritten";
  // 0xFE80 is -384 as a signed word.
  EXPECT_EQ(slot_get(SETPIECE, setpiece::scene_y), 0xFE80u);
  EXPECT_EQ(slot_get(SETPIECE, obj::hp), 0u) << "cleared";

  EXPECT_EQ(slot_get(GATE, obj::type), GATE_TYPE);
  EXPECT_EQ(slot_get(GATE, obj::state), 1u);
  EXPECT_EQ(slot_get(GATE, obj::substate), 17u);
  EXPECT_EQ(slot_get(GATE, obj::frame), 569u);
  // Positions keep the pixel in the high word: 7880 and 448.
  EXPECT_EQ(slot_get(GATE, obj::x), 7880u << 16);
  EXPECT_EQ(slot_get(GATE, obj::y), 448u << 16);
  EXPECT_EQ(slot_get(GATE, setpiece::scene_x), 0u);

  EXPECT_EQ(slot_get(RIVAL, obj::type), PART_TYPE);
  EXPECT_EQ(slot_get(RIVAL, obj::frame), 385u);
  // 0x1F50 is 8016 and 0x01C0 is 448; the low words 0x5678 and 0xDEF0 are the rival's own
  // fractions.
  EXPECT_EQ(slot_get(RIVAL, obj::x), 0x1F505678u) << "the rival keeps its fractions";
  EXPECT_EQ(slot_get(RIVAL, obj::y), 0x01C0DEF0u);
  EXPECT_EQ(slot_get(RIVAL, obj::hp), 40u) << "the rival's slot is not cleared";

  // Six groups of five members each take their frames and priorities from their group's tables;
  // only groups 4 and 5 face the other way.
  for (int g = 0; g < 6; ++g)
    for (int m = 0; m < 5; ++m) {
      SCOPED_TRACE(g * 10 + m);
      const int s = GROUP_FIRST_SLOT[g] + m;
      EXPECT_EQ(slot_get(s, obj::type), PART_TYPE);
      EXPECT_EQ(slot_get(s, obj::frame), group_frame(g, m));
      EXPECT_EQ(slot_get(s, obj::priority), group_priority(g, m));
      EXPECT_EQ(slot_get(s, obj::facing), g >= 4 ? 1u : 0u);
    }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slot_get(WRAP_FIRST + i, obj::type), PART_TYPE);
    EXPECT_EQ(slot_get(WRAP_FIRST + i, obj::hp), 0u);
    EXPECT_EQ(slot_get(WRAP_FIRST + i, obj::anim_script), rom::SETPIECE_WRAP_PART_ANIM);
    // Parts are placed starting from the last listed: part 3 at 4096, then 128 further for each,
    // so part 0 lands at 4480.
    EXPECT_EQ(slot_x(WRAP_FIRST + i), 4096 + 128 * (3 - i)) << "the last listed is placed first";
    EXPECT_EQ(slot_y(WRAP_FIRST + i), 112);
  }

  EXPECT_EQ(ram16(ram::player_special_flag), 1u);
  EXPECT_EQ(ram16(ram::plane_b_x), 8096u);
  EXPECT_EQ(ram32(ram::plane_b_y), 0u);
  for (uint32_t a : {w::command_source, w::frozen_camera_y, w::caught_latch, w::engaged}) {
    EXPECT_EQ(ram16(a), 0u) << std::hex << a;
  }
  // The player's left bound matches the gate's x, 7880, and the camera limit sits 56 further left,
  // at 7824.
  EXPECT_EQ(ram16(slot_field(slot::PLAYER, obj::x_min)), 7880u);
  EXPECT_EQ(ram16(ram::camera_limits), 7824u);
  EXPECT_EQ(story(), std::vector<uint32_t>{at::setpiece_parts_set_1});
  // The slots cleared, in order: itself, slot 2, the 30 members, the wrapping
  // parts (last listed first), then slot 4 again for the gate.
  std::vector<uint32_t> cleared = {slot::address(GATE), slot::address(SETPIECE)};
  // Members are cleared group by group, five per group, in slot order.
  for (int g = 0; g < 6; ++g)
    for (int m = 0; m < 5; ++m) cleared.push_back(slot::address(GROUP_FIRST_SLOT[g] + m));
  for (int i = 3; i >= 0; --i) cleared.push_back(slot::address(WRAP_FIRST + i));
  cleared.push_back(slot::address(GATE));
  std::vector<uint32_t> seen;
  // Only the low 24 bits of each recorded address are compared, so a high byte on an address does
  // not matter.
  for (uint32_t a : services().cleared_slots) seen.push_back(a & 0xFFFFFF);
  EXPECT_EQ(seen, cleared);
}

// Each spawner places five members and leaves A2 five slots (640 bytes) further on, D5 at 5 and
// D7's low word at -1 from its counted loop. Facing right clears all of D4; facing left sets only
// its low byte to 1 and keeps 0xAAAAAA above it.
TEST_F(SetpieceCastTest, SpawnersLeaveTheirRegistersAsCallersExpect) {
  struct Case {
    uint32_t entry;
    uint8_t facing;
  } cases[] = {{at::setpiece_spawn_five_facing_right, 0}, {at::setpiece_spawn_five_facing_left, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    cpu().a[2] = reg(GROUP_FIRST_SLOT[2]);
    cpu().a[3] = GROUP_FRAMES[2];
    cpu().a[4] = GROUP_PRIORITIES[2];
    // The right-facing case starts with 0x55 in D4's low byte so that a full clear to 0 shows.
    cpu().d[4] = 0xAAAAAA00u | (c.facing ? 0u : 0x55u);
    call(c.entry);
    EXPECT_EQ(cpu().a[2], reg(GROUP_FIRST_SLOT[2]) + 640);
    EXPECT_EQ(cpu().d[5], 5u);
    EXPECT_EQ(cpu().d[7] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(cpu().d[4], c.facing ? 0xAAAAAA01u : 0u) << "facing left sets the low byte only";
    for (int m = 0; m < 5; ++m) EXPECT_EQ(slot_get(GROUP_FIRST_SLOT[2] + m, obj::facing), c.facing);
  }
  // The wrap spawner leaves D5 at 4608: the 4480 of its last part plus one more step of 128.
  call(at::setpiece_spawn_wrap_parts);
  EXPECT_EQ(cpu().d[5] & 0xFFFF, 4608u);
  EXPECT_EQ(cpu().d[7] & 0xFFFF, 0xFFFFu);
  // Gate setup leaves A2 on the gate slot.
  call(at::setpiece_gate_setup);
  EXPECT_EQ(cpu().a[2], reg(GATE));
}

// Plane B follows the scene: on the camera (frozen y 0) it is the scene x
// less the camera x, at most 416, and the player's right bound follows the
// scene; on the screen it is the scene x itself.
TEST_F(SetpieceCastTest, PlaneBFollowsTheScene) {
  // With a frozen y of 0, plane B's x is the scene x less the camera x, capped at 416 (500 becomes
  // 416; 585 gives 415). Its y is the scene y plus the camera y (-112 + 30 = -82), and x_max
  // becomes the scene x less 32 (968). With a nonzero frozen y, the x is the scene x and the y is
  // the scene y plus the frozen y (5 + -3 = 2).
  struct Case {
    int16_t scene_x, scene_y, camera_x, camera_y, frozen;
    int16_t plane_x, plane_y;
    int16_t x_max;  // 0x7777: untouched
  } cases[] = {
      {1000, -112, 500, 30, 0, 416, -82, 968},    {1000, -112, 700, 30, 0, 300, -82, 968},
      {1000, 0, 584, 0, 0, 416, 0, 968},          {1000, 0, 585, 0, 0, 415, 0, 968},
      {416, -112, 4000, 20, 20, 416, -92, 0x7777}, {-50, 5, 0, 7, -3, -50, 2, 0x7777},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera_x);
    SlotBuilder(SETPIECE).type(SETPIECE_TYPE).field(setpiece::scene_x, static_cast<uint16_t>(c.scene_x))
        .field(setpiece::scene_y, static_cast<uint16_t>(c.scene_y));
    ram_w16(ram::camera_x, static_cast<uint16_t>(c.camera_x));
    ram_w16(ram::camera_y, static_cast<uint16_t>(c.camera_y));
    ram_w16(w::frozen_camera_y, static_cast<uint16_t>(c.frozen));
    // The long holds 0x1234 in its low word, which must survive the write of the pixel word.
    ram_w32(ram::plane_b_x, 0x00001234);
    ram_w16(slot_field(slot::PLAYER, obj::x_max), 0x7777);
    call_on(at::setpiece_sync_plane_b, SETPIECE);
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::plane_b_x)), c.plane_x);
    EXPECT_EQ(ram16(ram::plane_b_x + 2), 0x1234u) << "pixel words only";
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::plane_b_y)), c.plane_y);
    EXPECT_EQ(static_cast<int16_t>(ram16(slot_field(slot::PLAYER, obj::x_max))), c.x_max);
  }
}

// The rival and the hidden parts are placed from plane B as it stood before
// this call's plane-B update, with the camera while the camera y is not
// frozen.
TEST_F(SetpieceCastTest, TheRivalAndTheHiddenPartsArePlacedFromPlaneB) {
  // The rival's x is plane B's x plus 8 and its y is 16 less plane B's y, each with the camera
  // added when the frozen y is 0. That gives 300 + 1000 + 8 = 1308 and 16 - 40 + 60 = 36; frozen,
  // 308 and -24; and 16 - (-100) = 116. The hidden parts sit at their own offsets from the rival's
  // pixel, less 8 in x and less 16 in y.
  struct Case {
    int16_t frozen;
    int16_t plane_x, plane_y, camera_x, camera_y;
    int16_t rival_x, rival_y;
  } cases[] = {
      {0, 300, 40, 1000, 60, 1308, 36},
      {48, 300, 40, 1000, 60, 308, -24},
      {0, -20, -100, 0, 0, -12, 116},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frozen * 1000 + c.plane_x);
    SlotBuilder(SETPIECE).type(SETPIECE_TYPE).field(setpiece::scene_x, 9000).field(setpiece::scene_y, 0);
    SlotBuilder(RIVAL).type(PART_TYPE).x_fx(0x00005555);
    for (int i = 0; i < 5; ++i) SlotBuilder(HIDDEN_FIRST + i).type(PART_TYPE);
    ram_w16(w::frozen_camera_y, static_cast<uint16_t>(c.frozen));
    ram_w16(ram::plane_b_x, static_cast<uint16_t>(c.plane_x));
    ram_w16(ram::plane_b_y, static_cast<uint16_t>(c.plane_y));
    ram_w16(ram::camera_x, static_cast<uint16_t>(c.camera_x));
    ram_w16(ram::camera_y, static_cast<uint16_t>(c.camera_y));
    call_on(at::setpiece_sync_scene, SETPIECE);
    EXPECT_EQ(slot_x(RIVAL), c.rival_x);
    EXPECT_EQ(slot_y(RIVAL), c.rival_y);
    EXPECT_EQ(slot_get(RIVAL, obj::x) & 0xFFFF, 0x5555u);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(slot_x(HIDDEN_FIRST + i), c.rival_x - 8 + hidden_dx(i));
      EXPECT_EQ(slot_y(HIDDEN_FIRST + i), c.rival_y - 16 + hidden_dy(i));
      EXPECT_EQ(slot_get(HIDDEN_FIRST + i, obj::hidden), 1u);
    }
    // Unfrozen, D0 ends as the scene x less 32 (8968, the right-bound value); frozen, it ends as
    // the frozen y.
    const uint32_t d0 = c.frozen == 0 ? 9000 - 32 : static_cast<uint16_t>(c.frozen);
    EXPECT_EQ(cpu().d[0] & 0xFFFF, d0) << "D0 as plane B's update left it";
  }
  // The routines' own register results.
  call(at::setpiece_place_rival);
  // Called on its own, place_rival leaves A2 on the rival and D1 holding the rival's y.
  EXPECT_EQ(cpu().a[2], reg(RIVAL));
  EXPECT_EQ(cpu().d[1] & 0xFFFF, static_cast<uint32_t>(slot_y(RIVAL)) & 0xFFFF);
  call(at::setpiece_place_hidden_parts);
  // place_hidden_parts ends with its counter at -1 and A2 back on the first hidden part.
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(HIDDEN_FIRST));
}

// The scene shift moves the scene x, plane B and the 22 parts by the same
// number of pixels, clears itself and runs groups a and b.
TEST_F(SetpieceCastTest, TheSceneShiftMovesEverythingOfTheScene) {
  // Each shift, whether negative, zero or positive, is added to the scene x, plane B's x and every
  // scene part, and then the shift word is zeroed.
  for (int16_t shift : {int16_t{-1}, int16_t{0}, int16_t{3}}) {
    SCOPED_TRACE(shift);
    SlotBuilder(SETPIECE).type(SETPIECE_TYPE).field(setpiece::scene_x, 416);
    // Each part gets a half-pixel fraction, 0x8000, that the shift must keep.
    for (int i = 0; i < SCENE_PARTS; ++i) SlotBuilder(SCENE_PART_FIRST + i).x_fx((static_cast<uint32_t>(200 + i) << 16) | 0x8000).y(60);
    // Slot 62 is not among the scene parts and must stay at x 10.
    SlotBuilder(62).pos(10, 10);
    ram_w16(w::scene_shift, static_cast<uint16_t>(shift));
    // A nonzero frozen y puts plane B in screen coordinates, so its x equals the scene x.
    ram_w16(w::frozen_camera_y, 48);
    clear_calls();
    call_on(at::setpiece_scene_update, SETPIECE);
    EXPECT_EQ(ram16(w::scene_shift), 0u);
    EXPECT_EQ(static_cast<int16_t>(slot_get(SETPIECE, setpiece::scene_x)), 416 + shift);
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::plane_b_x)), 416 + shift);
    for (int i = 0; i < SCENE_PARTS; ++i) {
      EXPECT_EQ(slot_x(SCENE_PART_FIRST + i), 200 + i + shift) << i;
      EXPECT_EQ(slot_get(SCENE_PART_FIRST + i, obj::x) & 0xFFFF, 0x8000u);
      EXPECT_EQ(slot_y(SCENE_PART_FIRST + i), 60) << "no y shift from the update";
    }
    EXPECT_EQ(slot_x(62), 10) << "only the listed parts";
    EXPECT_EQ(story(), (std::vector<uint32_t>{at::stepgroup_run_a, at::stepgroup_run_b}));
    // Both groups are entered with D7's low word at 0.
    EXPECT_EQ(calls()[0].cpu.d[7] & 0xFFFF, 0u);
    EXPECT_EQ(calls()[1].cpu.d[7] & 0xFFFF, 0u);
  }
  // A positive D6 moves the parts up; D6 comes back negated, D7 at -1.
  for (int i = 0; i < SCENE_PARTS; ++i) SlotBuilder(SCENE_PART_FIRST + i).pos(100, 60);
  // D4's low word, 2, is the x step, and D6's low word, 5, moves the parts up: part 0 goes from x
  // 100 to 102, and part 21 from y 60 to 55.
  cpu().d[4] = 0xFFFF0002;
  cpu().d[6] = 0x00010005;
  call(at::setpiece_place_parts);
  EXPECT_EQ(slot_x(SCENE_PART_FIRST), 102);
  EXPECT_EQ(slot_y(SCENE_PART_FIRST + 21), 55);
  // D6 comes back with its low word negated, 5 to 0xFFFB, and its high word kept.
  EXPECT_EQ(cpu().d[6], 0x0001FFFBu);
  EXPECT_EQ(cpu().d[7] & 0xFFFF, 0xFFFFu);
}

// The three jump routines go where their index words and tables lead.
TEST_F(SetpieceCastTest, JumpRoutinesFollowTheirIndexWords) {
  // Each case sets an index word and expects one recorded call, to the entry that word selects:
  // the pad-gate index, the rival's struck count into RIVAL_STEPS, or the player's into
  // PLAYER_STEPS.
  struct Case {
    uint32_t entry, index_word;
    uint16_t index;
    uint32_t target;
  } cases[] = {
      {at::setpiece_pad_gate_dispatch, w::pad_gate_index, 0, PAD_GATE},
      {at::setpiece_rival_side_dispatch, w::rival_struck_count, 0, RIVAL_STEPS[0]},
      {at::setpiece_rival_side_dispatch, w::rival_struck_count, 2, RIVAL_STEPS[2]},
      {at::setpiece_player_side_dispatch, w::player_struck_count, 1, PLAYER_STEPS[1]},
      {at::setpiece_player_side_dispatch, w::player_struck_count, 2, PLAYER_STEPS[2]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    ram_w16(c.index_word, c.index);
    clear_calls();
    call_on(c.entry, SETPIECE);
    EXPECT_EQ(story(), std::vector<uint32_t>{c.target});
    EXPECT_EQ(calls()[0].a7 & 0xFFFFFF, 0xFFFDFCu) << "a jump: the target returns to the caller";
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

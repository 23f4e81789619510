// Overlap tests at their boundary pixels, and the player comparisons.
#include <string>

#include "library_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// hit() builds slot 5 again on every call, so one case carries no state into the next; player()
// does the same for slot::PLAYER.
class OverlapTest : public LibraryTest {
 protected:
  // Player at (100, 200), half-width 10, height 20, box_dy as given.
  void player(int16_t hp = 1, int16_t box_dy = 0) {
    // box_dy goes in as a 16-bit word, so a negative shift is stored in two's complement.
    SlotBuilder(slot::PLAYER).pos(100, 200).box(10, 20).hp(hp).field(obj::box_dy, static_cast<uint16_t>(box_dy));
  }
  // Slot 5 is the actor and is passed in A1, with a default box of half-width 4 and height 6. Its
  // 16.16 x gets the fraction $FFFF, so each edge must still hold a full fraction below the next
  // pixel. Carry clear means a hit.
  bool hit(uint32_t entry, int ax, int ay, int aw = 4, int ah = 6) {
    SlotBuilder(5).pos(ax, ay).box(aw, ah).x_fx((static_cast<uint32_t>(ax) << 16) | 0xFFFF);
    cpu().a[1] = reg(5);
    // X starts set and C clear. For X to follow C, a hit must clear X and a miss must set C.
    cpu().sr = 0x2000 | SR_X;
    call(entry);
    // obj_overlap_object is the only entry not held to X matching C.
    if (entry != at::obj_overlap_object) {
      EXPECT_EQ(extend(), carry()) << "X follows C";
    }
    return !carry();
  }
};

// One boundary case: a label for the failure message, the actor's pixel position, and whether it
// must hit.
struct Edge {
  std::string what;
  int ax, ay;
  bool hit;
};

// An actor box of half-width 4 and height 6 around a box at x 100, y 200 of
// half-width 10 and height 20: the same edges for every own-box test.
const Edge kOwnBoxEdges[] = {
    {"right edge", 114, 200, true},  {"past right", 115, 200, false},
    {"left edge", 86, 200, true},    {"past left", 85, 200, false},
    {"top edge", 100, 180, true},    {"above", 100, 179, false},
    {"bottom edge", 100, 206, true}, {"below", 100, 207, false},
};

// The fixed box ignores hit()'s width and height. The right edge at 118 = 110 + 8 touches and 119
// misses; y 216 puts the box top (216 - 16) on the player's bottom at 200.
TEST_F(OverlapTest, TouchPlayerFixedBoxAtItsEdges) {
  // Actor box 16 x 16 (x - 8..x + 8, y - 16..y); player 90..110, 180..200.
  player();
  const Edge edges[] = {
      {"right edge touches", 118, 200, true},   {"one pixel right", 119, 200, false},
      {"left edge touches", 82, 200, true},     {"one pixel left", 81, 200, false},
      {"top edge touches", 100, 180, true},     {"one pixel above", 100, 179, false},
      {"bottom edge touches", 100, 216, true},  {"one pixel below", 100, 217, false},
  };
  for (const Edge& e : edges) EXPECT_EQ(hit(at::obj_touch_player, e.ax, e.ay), e.hit) << e.what;
}

// With the actor's own 4 x 6 box, x 114 = 100 + 10 + 4 touches and 115 misses; y 206 puts the
// actor's top (206 - 6) on the player's bottom at 200.
TEST_F(OverlapTest, TouchPlayerBoxUsesTheActorsOwnBox) {
  player();
  for (const Edge& e : kOwnBoxEdges) EXPECT_EQ(hit(at::obj_touch_player_box, e.ax, e.ay), e.hit) << e.what;
}

TEST_F(OverlapTest, BoxDyShiftsOnlyTheTouchTestsAndADestroyedPlayerIsNeverTouched) {
  player(1, 8);  // the player's box moves down to 188..208
  // A box of height 0 at y 187 lies one pixel above the shifted top at 188.
  EXPECT_FALSE(hit(at::obj_touch_player_box, 100, 187, 4, 0)) << "above the shifted box";
  EXPECT_TRUE(hit(at::obj_touch_player_box, 100, 208 + 6, 4, 6));
  // The fixed box's top is 224 - 16 = 208, which is the shifted bottom.
  EXPECT_TRUE(hit(at::obj_touch_player, 100, 208 + 16)) << "fixed box: the top edge on the shifted bottom";
  EXPECT_FALSE(hit(at::obj_touch_player, 100, 187)) << "fixed box: just above the shifted box";
  // The actor spans 201..207. That is inside the shifted box but below the unshifted bottom at
  // 200, so a miss shows box_dy is not added.
  EXPECT_FALSE(hit(at::obj_overlap_player, 100, 207, 4, 6)) << "overlap_player ignores box_dy";
  // With hp -1, both touch tests miss even at the player's centre.
  player(-1);
  EXPECT_FALSE(hit(at::obj_touch_player, 100, 200));
  EXPECT_FALSE(hit(at::obj_touch_player_box, 100, 200));
  EXPECT_TRUE(hit(at::obj_overlap_player, 100, 200)) << "overlap_player has no hp test";
}

TEST_F(OverlapTest, OverlapPlayerAtItsEdges) {
  player();
  for (const Edge& e : kOwnBoxEdges) EXPECT_EQ(hit(at::obj_overlap_player, e.ax, e.ay), e.hit) << e.what;
}

TEST_F(OverlapTest, OverlapObjectAtItsEdgesAndWithItself) {
  // A2: x 100, y 200, w 10, h 20. A1: w 4, h 6.
  SlotBuilder(6).pos(100, 200).box(10, 20);
  for (const Edge& e : kOwnBoxEdges) {
    cpu().a[2] = reg(6);
    EXPECT_EQ(hit(at::obj_overlap_object, e.ax, e.ay), e.hit) << e.what;
  }
  // A zero-size box at a negative x is passed as both A1 and A2.
  SlotBuilder(5).pos(-300, 7).box(0, 0);
  cpu().a[1] = cpu().a[2] = reg(5);
  call(at::obj_overlap_object);
  EXPECT_FALSE(carry()) << "an object overlaps itself";
}

TEST_F(OverlapTest, FacingCodeAndSideOfThePlayer) {
  struct Case {
    int actor_facing, player_facing;
    uint32_t actor_x, player_x;  // 16.16
    uint32_t code;
  } cases[] = {
      {0, 0, 0x00640000, 0x00640000, 0},  // same x: not left
      {1, 0, 0x0063FFFF, 0x00640000, 5},  // left by one fraction step
      {0, 1, 0x00650000, 0x00640000, 2},
      {3, 3, 0xFFF00000, 0x00100000, 7},  // signed comparison
  };
  for (const Case& c : cases) {
    SlotBuilder(slot::PLAYER).x_fx(c.player_x).facing(static_cast<uint32_t>(c.player_facing));
    SlotBuilder(5).x_fx(c.actor_x).facing(static_cast<uint32_t>(c.actor_facing));
    cpu().a[1] = reg(5);
    // D0 starts as all ones, so any bit the routine leaves unwritten breaks the code check.
    cpu().d[0] = 0xFFFFFFFF;
    call(at::obj_facing_player_test);
    EXPECT_EQ(d(0), c.code);
    EXPECT_EQ(d(1), c.actor_x);

    // D7 is cleared, so its value after the call comes only from obj_compare_x_with_player.
    cpu().d[7] = 0;
    call(at::obj_compare_x_with_player);
    // The values are compared as signed 16.16 numbers: $FFF00000 is -16.0, which lies left of 16.0
    // even though it is larger unsigned.
    bool left = static_cast<int32_t>(c.actor_x) < static_cast<int32_t>(c.player_x);
    EXPECT_EQ(carry(), left);
    EXPECT_EQ(extend(), left);
    // Left of the player, D7 gets the whole actor x. Otherwise it gets only the integer word with
    // the fraction cleared, and Z is set as well.
    EXPECT_EQ(d(7), left ? c.actor_x : (c.actor_x & 0xFFFF0000u));
    if (!left) {
      EXPECT_TRUE(zero());
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

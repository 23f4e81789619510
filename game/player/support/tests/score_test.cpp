// The packed-BCD score, extra lives, top score, lives and points by type.
#include <string>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class ScoreTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    // Binds each at:: entry to its routine so call() can run it. math_bcd_add_long is bound
    // alongside the HUD entries because the add cases expect decimal carries across digit pairs.
    routines({{at::hud_add_life, hud_add_life},
              {at::hud_remove_life, hud_remove_life},
              {at::hud_award_points, hud_award_points},
              {at::hud_award_points_for_object, hud_award_points_for_object},
              {at::hud_points_for_object_type, hud_points_for_object_type},
              {at::hud_points_by_category, hud_points_by_category},
              {at::hud_add_score, hud_add_score},
              {at::hud_add_score_now, hud_add_score_now},
              {at::math_bcd_add_long, math_bcd_add_long}});
    stand_in_services(SVC_MATHS);  // math_bin_to_bcd
    install();
  }
  // Seeds the four counters as packed BCD. Score, next extra-life threshold and top score are
  // longs, and lives is a word, so 0x00020000 reads as 20,000 and 0x99 as 99 lives.
  void block(uint32_t score, uint32_t extra, uint32_t top, uint32_t lives) {
    ram_w32(ram::score, score);
    ram_w32(ram::extra_life_score, extra);
    ram_w32(ram::top_score, top);
    ram_w16(ram::lives, lives);
  }
};

struct AddCase {
  std::string what;
  // points is the BCD amount passed to the routine in D0, and the *_after fields are the counters
  // expected afterwards.
  uint32_t score, extra, top, lives, points;
  uint32_t score_after, extra_after, top_after, lives_after;
};

TEST_F(ScoreTest, AddScoreCapsGivesExtraLivesAndRaisesTheTopScore) {
  // Worked row: 0x00059000 + 0x00002000 = 0x00061000 passes the 60,000 threshold, so lives go from
  // 3 to 4 and the threshold moves to 120,000. Adding 50,000 to 19,000 passes both 20,000 and
  // 60,000, yet the row still expects a single life. At the cap the sum overflows eight digits,
  // and score, threshold and top all end at 99999999 with no life given.
  const AddCase cases[] = {
      {"plain add below the threshold", 0x00001000, 0x00020000, 0x00005000, 0x03, 0x00000250,
       0x00001250, 0x00020000, 0x00005000, 0x03},
      {"top score follows a higher score", 0x00004900, 0x00020000, 0x00005000, 0x03, 0x00000200,
       0x00005100, 0x00020000, 0x00005100, 0x03},
      {"decimal carry through every digit pair", 0x00999990, 0x01000000, 0, 0x03, 0x00000010,
       0x01000000, 0x01060000, 0x01000000, 0x04},
      {"reaching 20,000 gives a life, next at 60,000", 0x00019990, 0x00020000, 0, 0x03, 0x00000010,
       0x00020000, 0x00060000, 0x00020000, 0x04},
      {"60,000 then every 60,000", 0x00059000, 0x00060000, 0, 0x03, 0x00002000,
       0x00061000, 0x00120000, 0x00061000, 0x04},
      {"two thresholds in one call give one life", 0x00019000, 0x00020000, 0, 0x03, 0x00050000,
       0x00069000, 0x00080000, 0x00069000, 0x04},
      {"the cap: carry out of the eighth digit", 0x99999990, 0x99999999, 0x99999990, 0x03, 0x00000100,
       0x99999999, 0x99999999, 0x99999999, 0x03},
      {"an extra life at 99 lives keeps 99", 0x00019990, 0x00020000, 0, 0x99, 0x00000010,
       0x00020000, 0x00060000, 0x00020000, 0x99},
  };
  for (const AddCase& c : cases) {
    block(c.score, c.extra, c.top, c.lives);
    // Distinct markers in every data register and in A2–A6 show what the routine spares. D0 must
    // still hold the points, and D1–D6 and A2–A6 must keep their markers, while D7, A0 and A1 go
    // unchecked.
    for (int r = 0; r < 8; ++r) cpu().d[r] = 0x11110000u + r;
    for (int r = 2; r < 7; ++r) cpu().a[r] = 0x22220000u + r;
    cpu().d[0] = c.points;
    call(at::hud_add_score);
    EXPECT_EQ(ram32(ram::score), c.score_after) << c.what;
    EXPECT_EQ(ram32(ram::extra_life_score), c.extra_after) << c.what;
    EXPECT_EQ(ram32(ram::top_score), c.top_after) << c.what;
    EXPECT_EQ(ram16(ram::lives), c.lives_after) << c.what;
    EXPECT_EQ(cpu().d[0], c.points) << c.what;
    for (int r = 1; r < 7; ++r) EXPECT_EQ(cpu().d[r], 0x11110000u + r) << c.what << " d" << r;
    for (int r = 2; r < 7; ++r) EXPECT_EQ(cpu().a[r], 0x22220000u + r) << c.what << " a" << r;
  }
}

TEST_F(ScoreTest, AddScoreNowShowsTheScoreAtOnce) {
  block(0x00001000, 0x00020000, 0, 0x03);
  ram_w32(ram::score_shown, 0x00000500);
  cpu().d[0] = 0x00000300;
  // Besides the add, score_shown jumps straight to the new score (0x1000 + 0x300 = 0x1300) rather
  // than keeping 0x500.
  call(at::hud_add_score_now);
  EXPECT_EQ(ram32(ram::score), 0x00001300u);
  EXPECT_EQ(ram32(ram::score_shown), 0x00001300u);
}

struct LifeCase {
  uint32_t entry;
  uint32_t before, after;
  // carry is the C flag expected after the call, and it is checked only for the remove routine.
  bool carry;
};

TEST_F(ScoreTest, LivesCountInBcdFromZeroToNinetyNine) {
  // Lives count in BCD: 0x09 + 1 gives 0x10 and 0x10 - 1 gives 0x09. Adding at 0x99 and removing
  // at 0x00 leave the count alone, and removing at zero sets C.
  const LifeCase cases[] = {
      {at::hud_add_life, 0x00, 0x01, false},    {at::hud_add_life, 0x09, 0x10, false},
      {at::hud_add_life, 0x98, 0x99, false},    {at::hud_add_life, 0x99, 0x99, true},
      {at::hud_remove_life, 0x10, 0x09, false}, {at::hud_remove_life, 0x01, 0x00, false},
      {at::hud_remove_life, 0x00, 0x00, true},
  };
  for (const LifeCase& c : cases) {
    ram_w16(ram::lives, c.before);
    // Entering with X and C set means a clear carry afterwards can only come from the routine
    // itself.
    cpu().sr = 0x2700 | SR_X | SR_C;  // the routines clear X and C first
    call(c.entry);
    std::string what = (c.entry == at::hud_add_life ? "add to $" : "take from $") + std::to_string(c.before);
    EXPECT_EQ(ram16(ram::lives), c.after) << what;
    if (c.entry == at::hud_remove_life) {
      EXPECT_EQ(carry(), c.carry) << what;
      if (c.carry) {
        // An underflow is reported through Z and X as well as C.
        EXPECT_TRUE(zero() && extend()) << what;
      }
    } else {
      // The add path leaves A0 one past lives and A2 one past scratch_words, with 0xFF in the top
      // byte, and these register results are pinned too.
      EXPECT_EQ(cpu().a[0], 0xFF000000u | (ram::lives + 1)) << what;
      EXPECT_EQ(cpu().a[2], 0xFF000000u | (ram::scratch_words + 1)) << what;
    }
  }
}

TEST_F(ScoreTest, InfiniteLivesCheatKeepsTheCountThroughTheHook) {
  // With the cheat on, removing a life keeps every count, 0x00 included, and C stays clear where
  // the plain routine sets it at zero.
  cheat_set_enabled(CHEAT_INFINITE_LIVES, 1);
  for (uint32_t lives : {0x03u, 0x09u, 0x10u, 0x00u}) {
    ram_w16(ram::lives, lives);
    call(at::hud_remove_life);
    EXPECT_EQ(ram16(ram::lives), lives) << lives;
    EXPECT_FALSE(carry()) << lives;
  }
}

TEST_F(ScoreTest, PointsByTypeAreTheTableByteTimesTen) {
  // Table bytes for types 7, 8 and 9, each scoring its byte times ten in BCD. 25 gives 0x250, so
  // 0x1000 becomes 0x1250. 0 adds nothing. 255 gives 0x2550, so the score becomes 0x3550.
  image().byte(rom::POINTS_BY_TYPE_TABLE + 7, 25).byte(rom::POINTS_BY_TYPE_TABLE + 8, 0)
      .byte(rom::POINTS_BY_TYPE_TABLE + 9, 255);
  struct Case { uint32_t type, score_after; } cases[] = {{7, 0x00001250}, {8, 0x00001000}, {9, 0x00003550}};
  for (const Case& c : cases) {
    block(0x00001000, 0x00020000, 0, 0x03);
    SlotBuilder(5).type(c.type);
    cpu().d[7] = 0x77777777;
    cpu().a[2] = 0x2222;
    cpu().a[3] = 0x3333;
    // The object is slot 5. Afterwards A1 must hold that slot's base, and D7, A2 and A3 must keep
    // their markers.
    call_on(at::hud_award_points_for_object, 5);
    EXPECT_EQ(ram32(ram::score), c.score_after) << c.type;
    EXPECT_EQ(cpu().d[7], 0x77777777u) << c.type;
    EXPECT_EQ(cpu().a[1], reg(5)) << c.type;
    EXPECT_EQ(cpu().a[2], 0x2222u) << c.type;
    EXPECT_EQ(cpu().a[3], 0x3333u) << c.type;
  }
  // By category: D6 is the index, kept.
  block(0x00001000, 0x00020000, 0, 0x03);
  cpu().d[6] = 7;
  // hud_award_points reads the same table through the index in D6: 7 gives 25, so 250 points are
  // added.
  call(at::hud_award_points);
  EXPECT_EQ(ram32(ram::score), 0x00001250u);
  EXPECT_EQ(cpu().d[6], 7u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

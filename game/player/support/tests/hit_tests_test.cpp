// The attack test against the attackable list and the hurt tests with the
// damage rule of the difficulty, with the cheats acting through the hook.
#include <string>
#include <vector>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The tests write four words here: left and top offsets from the attacker, then width and height.
// The record 10, -20, 20, 20 for an attacker at (100, 200) spans x 110..130 and y 180..200.
constexpr uint32_t BOX = 0x030000;        // an attack BoxRecord
// The attack entry takes this table in a0 and an index in d0. With d0 = 2 it uses the longword at
// BOX_TABLE + 8 and leaves a0 pointing at that record.
constexpr uint32_t BOX_TABLE = 0x030100;  // pointers to BoxRecords

class HitTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    routines({{at::player_attack_test_entry, player_attack_test_entry},
              {at::player_attack_test, player_attack_test},
              {at::player_hurt_test_entry, player_hurt_test_entry},
              {at::player_hurt_test_full, player_hurt_test_full},
              {at::player_hurt_test, player_hurt_test},
              {at::player_hurt_none, player_hurt_none},
              {at::player_hurt_by_object, player_hurt_by_object},
              {at::player_hurt_fixed_damage, player_hurt_fixed_damage},
              {at::player_take_damage, player_take_damage},
              {at::player_hurt_done, player_hurt_done}});
    stand_in_services(SVC_SOUND);
    install();
    // Writes one scale word per difficulty, 0 to 3. The expected losses in the damage cases fit d
    // + d * word / 2, rounded down: a damage of 6 becomes 6, 9 and 12 at difficulties 1 to 3, and
    // 5 becomes 7 at difficulty 2.
    image().words(rom::DAMAGE_SCALE_TABLE, {0, 1, 2, 3});
  }
  // Writes the slot addresses as longwords from head onward and ends them with a zero longword. An
  // empty slot list leaves only that terminator, so the routine sees no objects.
  void list(uint32_t head, std::initializer_list<int> slots) {
    uint32_t a = head;
    for (int s : slots) {
      ram_w32(a, slot::address(s));
      a += 4;
    }
    ram_w32(a, 0);
  }
  // Player at (100, 200) with a 12 x 32 box, hit points 40.
  void player() {
    SlotBuilder(slot::PLAYER).pos(100, 200).box(12, 32).hp(40);
  }
  // The keep form changes fields of a slot that is already built. A test can call player() for the
  // base and then alter only the hit points, the velocity or one field.
  static SlotBuilder amend(int n) { return SlotBuilder(n, SlotBuilder::keep); }
  // Hit points are the signed word at offset 64 of slot 0. From the starting 40, a value of 34
  // reads as a loss of 6.
  int16_t hp_lost() { return static_cast<int16_t>(40 - static_cast<int16_t>(ram16(slot::address(0) + 64))); }
};

// ---- The damage rule ------------------------------------------------------

struct DamageCase {
  std::string what;
  int difficulty;
  int16_t contact;  // 0: the fixed 6; negative: a hurt without damage; -1 below: no object
  // Whether slot 5 is put on the hurts-player list at all.
  bool object;
  bool hurt;
  // The expected loss with the cheat off. With infinite health the test expects a loss of 0 while
  // still expecting the same carry.
  int16_t lost;
};

TEST_F(HitTest, DamageRuleByDifficultyWithAndWithoutInfiniteHealth) {
  const DamageCase cases[] = {
      {"no object: not hurt", 2, 0, false, false, 0},
      {"fixed 6 at n=1", 1, 0, true, true, 6},
      {"fixed 6 at n=2", 2, 0, true, true, 9},
      {"fixed 6 at n=3", 3, 0, true, true, 12},
      {"5 at n=2 rounds down", 2, 5, true, true, 7},
      {"n=0 costs 64 whatever the damage", 0, 1, true, true, 64},
      {"negative contact damage: hurt without damage", 3, -1, true, true, 0},
  };
  for (int cheat = 0; cheat < 2; ++cheat) {
    cheat_set_enabled(CHEAT_INFINITE_HEALTH, cheat);
    for (const DamageCase& c : cases) {
      player();
      ram_w16(ram::difficulty, c.difficulty);
      // The 8 x 8 object sits on the player's position, so it always touches when it is listed.
      // The contact value is stored as its raw word, so -1 becomes $FFFF.
      SlotBuilder(5).pos(100, 200).box(8, 8).field(obj::contact_damage, static_cast<uint16_t>(c.contact));
      if (c.object) list(ram::box_list_hurts_player, {5}); else list(ram::box_list_hurts_player, {});
      call_on(at::player_hurt_test_entry, 0);
      std::string what = c.what + (cheat ? " (infinite health)" : "");
      // A set carry means the player was hurt.
      EXPECT_EQ(carry(), c.hurt) << what;
      EXPECT_EQ(hp_lost(), cheat ? 0 : c.lost) << what;
      // Bit 4 of the byte at offset 38 is expected set on the object whenever it is listed,
      // including when a negative contact value costs nothing.
      EXPECT_EQ((ram8(slot::address(5) + 38) >> 4) & 1, c.object ? 1 : 0) << what;
    }
  }
}

// At difficulty 0 the loss is 64 whatever the object's damage, so hit points 3 fall to -61 with no
// floor at zero. Slot 6 is the first listed object in reach; slot 7 also touches but keeps byte 38
// clear, so only the first touching object counts.
TEST_F(HitTest, OnlyTheFirstTouchingObjectCountsAndHitPointsAreNotClamped) {
  player();
  amend(slot::PLAYER).hp(3);
  ram_w16(ram::difficulty, 0);
  SlotBuilder(5).pos(300, 200).box(8, 8);                              // away
  SlotBuilder(6).pos(100, 200).box(8, 8).field(obj::contact_damage, 2);  // first touching
  SlotBuilder(7).pos(100, 200).box(8, 8).field(obj::contact_damage, 20);
  list(ram::box_list_hurts_player, {5, 6, 7});
  call_on(at::player_hurt_test_entry, 0);
  EXPECT_TRUE(carry());
  EXPECT_EQ(static_cast<int16_t>(ram16(slot::address(0) + 64)), 3 - 64);
  EXPECT_EQ(ram8(slot::address(5) + 38), 0u);
  EXPECT_EQ(ram8(slot::address(6) + 38), 0x10u);
  EXPECT_EQ(ram8(slot::address(7) + 38), 0u);
}

// ---- The hurt test's box --------------------------------------------------

TEST_F(HitTest, HurtBoxIsTheNextFramesBoxWithEdgesIncluded) {
  // Player box next frame: x 100 +- 12, y from 200 + dy - 32 to 200 + dy.
  // The object's box: x +- 4, y - 6 .. y.
  struct Case { std::string what; int ox, oy; int32_t xv, yv; int16_t dy; bool hurt; };
  // The player spans x 88..112 and the object is 8 wide, so touching needs ox in 84..116. In y the
  // player spans 168..200 against the object's oy - 6..oy, so touching needs oy in 168..206. A
  // velocity of 4.0 shifts the player box first: ox 120 then meets x 92..116, and oy 210 meets y
  // 172..204. A box_dy of 4 moves both y edges, so 210 touches and 171 misses the new top at 172.
  const Case cases[] = {
      {"right edge", 116, 200, 0, 0, 0, true},   {"one past right", 117, 200, 0, 0, 0, false},
      {"left edge", 84, 200, 0, 0, 0, true},     {"one past left", 83, 200, 0, 0, 0, false},
      {"top edge", 100, 168, 0, 0, 0, true},     {"one above", 100, 167, 0, 0, 0, false},
      {"bottom edge", 100, 206, 0, 0, 0, true},  {"one below", 100, 207, 0, 0, 0, false},
      {"x velocity looks ahead", 120, 200, 0x00040000, 0, 0, true},
      {"y velocity looks ahead", 100, 210, 0, 0x00040000, 0, true},
      {"box_dy moves the bottom edge", 100, 210, 0, 0, 4, true},
      {"box_dy moves the top edge", 100, 171, 0, 0, 4, false},
  };
  ram_w16(ram::difficulty, 1);
  for (const Case& c : cases) {
    player();
    amend(slot::PLAYER).vel(c.xv, c.yv).field(obj::box_dy, static_cast<uint16_t>(c.dy));
    SlotBuilder(5).pos(c.ox, c.oy).box(4, 6);
    list(ram::box_list_hurts_player, {5});
    // The inner test is called directly, with difficulty 1 and no blink set, so only the box
    // geometry varies between cases.
    call_on(at::player_hurt_test, 0);
    EXPECT_EQ(carry(), c.hurt) << c.what;
  }
}

TEST_F(HitTest, BlinkingOrTheInvincibleCheatSkipEveryCheck) {
  ram_w16(ram::difficulty, 1);
  struct Case { std::string what; uint32_t entry; uint16_t blink; bool cheat; bool hurt; };
  const Case cases[] = {
      {"entry, blinking", at::player_hurt_test_entry, 5, false, false},
      {"full, blinking", at::player_hurt_test_full, 5, false, false},
      {"entry, invincible", at::player_hurt_test_entry, 0, true, false},
      {"full, invincible", at::player_hurt_test_full, 0, true, false},
      {"full, neither", at::player_hurt_test_full, 0, false, true},
  };
  for (const Case& c : cases) {
    cheat_set_enabled(CHEAT_INVINCIBLE, c.cheat);
    player();
    amend(slot::PLAYER).field(obj::blink_timer, c.blink);
    // Terrain class 6 under sensor 3 gives the full test a second cause of hurt, so a case
    // expected to give no carry shows that the terrain is passed over too.
    ram_w16(ram::sensor3_terrain_class, 6);
    SlotBuilder(5).pos(100, 200).box(8, 8);
    list(ram::box_list_hurts_player, {5});
    call_on(c.entry, 0);
    EXPECT_EQ(carry(), c.hurt) << c.what;
    // The loss of 6 is the fixed damage at difficulty 1, whether it comes from the contact-0
    // object or from the terrain.
    EXPECT_EQ(hp_lost(), c.hurt ? 6 : 0) << c.what;
  }
}

TEST_F(HitTest, HurtingTerrainUnderAnySensorCostsTheFixedDamageInTheFullTestOnly) {
  ram_w16(ram::difficulty, 2);
  const uint32_t sensors[] = {ram::sensor0_terrain_class, ram::sensor1_terrain_class,
                              ram::sensor2_terrain_class, ram::sensor3_terrain_class};
  // The empty list leaves terrain as the only thing that can hurt the player.
  list(ram::box_list_hurts_player, {});
  for (uint32_t s : sensors) {
    // Every sensor is reset to class 1 first, so that only sensor s holds the hurting class 6.
    for (uint32_t z : sensors) ram_w16(z, 1);
    ram_w16(s, 6);
    player();
    call_on(at::player_hurt_test_full, 0);
    EXPECT_TRUE(carry()) << std::hex << s;
    // Difficulty 2 scales the fixed 6 up to 9.
    EXPECT_EQ(hp_lost(), 9) << std::hex << s;
    // Hit points are rebuilt to 40 so the short test starts from the same state.
    player();
    call_on(at::player_hurt_test_entry, 0);
    EXPECT_FALSE(carry()) << "the short test ignores terrain " << std::hex << s;
  }
}

// ---- The attack test -------------------------------------------------------

TEST_F(HitTest, AttackBoxCountsHitsSoundsAndHitStop) {
  // Box 10..30 x, -20..0 y from the attacker at (100, 200): spans 110..130, 180..200.
  image().words(BOX, {10, static_cast<uint16_t>(-20), 20, 20});
  struct Case { std::string what; std::vector<int> reacts_alive, reacts_dead, plain; int hits; bool sound, stop; };
  const Case cases[] = {
      {"three, two reacting, one of them destroyed", {5}, {6}, {7}, 3, true, true},
      {"destroyed reacting objects only: sound, no hit stop", {}, {5, 6}, {}, 2, true, false},
      {"objects that do not react: counted only", {}, {}, {5, 6}, 2, false, false},
      {"nothing under the box", {}, {}, {}, 0, false, false},
  };
  for (const Case& c : cases) {
    services().sounds.clear();
    ram_w16(ram::attack_hit_stop, 0);
    SlotBuilder(slot::PLAYER).pos(100, 200).field(obj::attack_power, 4);
    std::vector<int> all;
    // Reacting objects carry flag $80. Every listed object sits at (120, 195) with a 4 x 4 box,
    // inside the attack box, and starts with the damage word $FFFE.
    for (int s : c.reacts_alive) { SlotBuilder(s).pos(120, 195).box(4, 4).flags(0x80).hp(3).field(obj::damage, 0xFFFE); all.push_back(s); }
    for (int s : c.reacts_dead) { SlotBuilder(s).pos(120, 195).box(4, 4).flags(0x80).hp(-1).field(obj::damage, 0xFFFE); all.push_back(s); }
    for (int s : c.plain) { SlotBuilder(s).pos(120, 195).box(4, 4).hp(3).field(obj::damage, 0xFFFE); all.push_back(s); }
    // Slot 9 is listed with the reacting flag but lies at x 300, so it adds no hit and its word at
    // offset 62 stays 0.
    SlotBuilder(9).pos(300, 195).box(4, 4).flags(0x80).hp(3);  // never under the box
    all.push_back(9);
    uint32_t a = ram::box_list_attackable;
    // The list is written here rather than with list() because the slot set differs per case. A
    // zero longword ends it.
    for (int s : all) { ram_w32(a, slot::address(s)); a += 4; }
    ram_w32(a, 0);
    cpu().a[0] = BOX;
    call_on(at::player_attack_test, 0);
    // d7 returns the hit count in its low word, a sound flag in bit 31 and a hit-stop flag in bit
    // 30, with bits 16 to 29 clear.
    EXPECT_EQ(cpu().d[7] & 0xFFFF, static_cast<uint32_t>(c.hits)) << c.what;
    EXPECT_EQ((cpu().d[7] >> 31) & 1, c.sound ? 1u : 0u) << c.what;
    EXPECT_EQ((cpu().d[7] >> 30) & 1, c.stop ? 1u : 0u) << c.what;
    EXPECT_EQ(cpu().d[7] & 0x3FFF0000u, 0u) << c.what;
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0202} : std::vector<uint16_t>{}) << c.what;
    // A hit on any reacting object plays the sound once. Only a reacting object left alive at hit
    // points 3 sets the 16-frame hit stop; destroyed ones at -1 give the sound alone.
    EXPECT_EQ(ram16(ram::attack_hit_stop), c.stop ? 16u : 0u) << c.what;
    for (int s : all) {
      if (s == 9) EXPECT_EQ(ram16(slot::address(s) + 62), 0u) << c.what;
      else EXPECT_EQ(ram16(slot::address(s) + 62), 0xFFFAu) << c.what << " slot " << s;  // -2 - 4
    }
    EXPECT_EQ(cpu().a[0], BOX) << "the record pointer is kept";
    // Building each slot with no fields clears it, so slots set in one case do not carry over into
    // the next.
    for (int s : all) SlotBuilder{s};  // cleared for the next case
  }
}

TEST_F(HitTest, AttackBoxEdgesAndMirroring) {
  // Box spans 110..130 x and 180..200 y facing right; mirrored: 70..90.
  image().words(BOX, {10, static_cast<uint16_t>(-20), 20, 20});
  image().lng(BOX_TABLE + 8, BOX);
  struct Case { std::string what; uint32_t word26; int ox, oy; bool hit; };
  const Case cases[] = {
      {"left edge", 0, 106, 195, true},         {"one short of the left edge", 0, 105, 195, false},
      {"right edge", 0, 134, 195, true},        {"one past the right edge", 0, 135, 195, false},
      {"top edge", 0, 120, 180, true},          {"one above", 0, 120, 179, false},
      {"bottom edge", 0, 120, 204, true},       {"one below", 0, 120, 205, false},
      {"facing left mirrors", 0x0100, 80, 195, true}, {"facing left misses the right", 0x0100, 120, 195, false},
      {"flip_v alone mirrors", 0x0001, 80, 195, true},
  };
  for (const Case& c : cases) {
    SlotBuilder(slot::PLAYER).pos(100, 200).field(obj::attack_power, 1);
    // Setting bit 8 or bit 0 of the word at offset 26 mirrors the box about the attacker, turning
    // x 110..130 into 70..90.
    ram_w16(slot::address(0) + 26, c.word26);
    // The 4 x 4 object box rests on oy, so a hit needs ox in 106..134 and oy in 180..204. The edge
    // cases test one unit on either side of these limits.
    SlotBuilder(5).pos(c.ox, c.oy).box(4, 4);
    list(ram::box_list_attackable, {5});
    cpu().a[0] = BOX_TABLE;
    cpu().d[0] = 2;
    call_on(at::player_attack_test_entry, 0);
    EXPECT_EQ(cpu().d[7] & 0xFFFF, c.hit ? 1u : 0u) << c.what;
    EXPECT_EQ(cpu().a[0], BOX) << c.what;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace

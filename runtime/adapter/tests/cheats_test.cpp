/*
 * Tests the cheat table and each cheat's hook through adapter_address_hook, on the fixture's clean
 * machine. The cases poke RAM or CPU registers, call the hook at a game-code address with the
 * cheat off and then on, and check the memory or flags it leaves. Further cases check that other
 * addresses change nothing and how vxm-video.ini lines set the flags and start stage.
 */
#include "adapter_test_support.h"
#include "runtime/adapter/cheats.h"

namespace {
namespace VXM_TEST_FILE {

class CheatTest : public AdapterTest {};

CpuBlock& cpu() { return g_machine.cpu; }

TEST_F(CheatTest, TableOperations) {
  EXPECT_EQ(cheat_count(), 4);
  const char* ids[] = {"start-stage", "infinite-lives", "infinite-health", "invincible"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(cheat_id(i), ids[i]);
    EXPECT_EQ(cheat_index(ids[i]), i);
  }
  // Indexes outside 0..3 give null ids and empty labels and descriptions, and ids match only with
  // exact case.
  EXPECT_EQ(cheat_id(4), nullptr);
  EXPECT_EQ(cheat_id(-1), nullptr);
  EXPECT_STREQ(cheat_label(-1), "");
  EXPECT_STREQ(cheat_description(7), "");
  EXPECT_EQ(cheat_index("Invincible"), -1);
  EXPECT_EQ(cheat_index(nullptr), -1);
  // Any non-zero flag is stored as 1, and out-of-range indexes are ignored.
  cheat_set_enabled(2, 5);
  EXPECT_EQ(cheat_enabled(2), 1);
  cheat_set_enabled(-1, 1);
  cheat_set_enabled(4, 1);
  EXPECT_EQ(cheat_enabled(4), 0);
  // Only a bare digit from 1 to 7 is accepted, and each rejection leaves the stage at 1.
  for (const char* bad : {"0", "8", "12", "", "1 ", "a", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(cheat_parse_start_stage(bad), 0);
    EXPECT_EQ(cheat_get_start_stage(), 1);
  }
  EXPECT_EQ(cheat_parse_start_stage("7"), 1);
  EXPECT_EQ(cheat_get_start_stage(), 7);
  // Clearing drops the flags but keeps the chosen stage.
  cheats_clear();
  EXPECT_EQ(cheat_enabled(2), 0);
  EXPECT_EQ(cheat_get_start_stage(), 7);
}

TEST_F(CheatTest, StartStageRewritesTheNewGameStage) {
  struct Case {
    int enabled, stage;
    uint16_t expected;
  };
  // With the cheat off, or at stage 1, the stage id stays 0x002C; stages 2 to 7 replace it with
  // the listed ids.
  const Case cases[] = {{0, 3, 0x002C}, {1, 1, 0x002C}, {1, 2, 0x0004}, {1, 3, 0x0028},
                        {1, 4, 0x002D}, {1, 5, 0x0030}, {1, 6, 0x0031}, {1, 7, 0x002F}};
  for (const Case& c : cases) {
    put16(ram::stage_id, 0x002C);
    cheat_set_enabled(CHEAT_START_STAGE, c.enabled);
    cheat_start_stage = c.stage;
    EXPECT_EQ(adapter_address_hook(0x000A94), 0);
    EXPECT_EQ(get16(ram::stage_id), c.expected) << c.stage;
  }
}

TEST_F(CheatTest, InvincibleClearsZeroAtBothHurtTests) {
  for (uint32_t a : {0x00F45Eu, 0x00F46Au}) {
    // Z, C and X are set on top of 0x2700 so the test shows that only Z is cleared.
    cpu().sr = 0x2700 | SR_Z | SR_C | SR_X;
    EXPECT_EQ(adapter_address_hook(a), 0);
    EXPECT_EQ(cpu().sr, 0x2700 | SR_Z | SR_C | SR_X);  // off: untouched
    cheat_set_enabled(CHEAT_INVINCIBLE, 1);
    EXPECT_EQ(adapter_address_hook(a), 0);
    EXPECT_EQ(cpu().sr, 0x2700 | SR_C | SR_X);
    cheat_set_enabled(CHEAT_INVINCIBLE, 0);
  }
}

TEST_F(CheatTest, InfiniteHealthPreAddsTheDamage) {
  struct Case {
    uint16_t hp;
    uint32_t d1;
    uint16_t expected;
  };
  // The game then subtracts D1.w, leaving the hit points as they were.
  const Case cases[] = {{10, 64, 74}, {0xFFF0, 0x20, 0x0010}, {5, 0xABCD0003, 8}};
  // Only D1's low word counts: 0xABCD0003 adds 3, and 0xFFF0 + 0x20 wraps to 0x0010, so the hit
  // points at A1 + 64 minus D1.w come back to the starting value.
  for (const Case& c : cases) {
    cpu().a[1] = 0xFFC000;
    cpu().d[1] = c.d1;
    put16(0xFFC000 + 64, c.hp);
    EXPECT_EQ(adapter_address_hook(0x00F54A), 0);
    EXPECT_EQ(get16(0xFFC040), c.hp);  // flag off
    cheat_set_enabled(CHEAT_INFINITE_HEALTH, 1);
    EXPECT_EQ(adapter_address_hook(0x00F54A), 0);
    EXPECT_EQ(get16(0xFFC040), c.expected);
    EXPECT_EQ(static_cast<uint16_t>(get16(0xFFC040) - c.d1), c.hp);
    cheat_set_enabled(CHEAT_INFINITE_HEALTH, 0);
  }
}

TEST_F(CheatTest, InfiniteLivesAddsOneInBcd) {
  // Lives count up in BCD: 0x09 becomes 0x10 and 0x89 becomes 0x90, while 0x99 is left at 0x99.
  const uint8_t cases[][2] = {{0x05, 0x06}, {0x09, 0x10}, {0x19, 0x20}, {0x00, 0x01},
                              {0x89, 0x90}, {0x98, 0x99}, {0x99, 0x99}};
  cheat_set_enabled(CHEAT_INFINITE_LIVES, 1);
  for (const auto& c : cases) {
    put16(ram::lives, c[0]);
    EXPECT_EQ(adapter_address_hook(0x01189E), 0);
    EXPECT_EQ(get16(ram::lives), c[1]) << std::hex << int(c[0]);
  }
  cheat_set_enabled(CHEAT_INFINITE_LIVES, 0);
  put16(ram::lives, 0x05);
  EXPECT_EQ(adapter_address_hook(0x01189E), 0);
  EXPECT_EQ(get16(ram::lives), 0x05);
}

TEST_F(CheatTest, OtherHookAddressesChangeNothing) {
  for (int i = 0; i < 4; ++i) cheat_set_enabled(i, 1);
  cheat_start_stage = 3;
  put16(ram::stage_id, 0x2C);
  put16(ram::lives, 5);
  cpu().sr = 0x2704;
  // cheat_hook is called directly here with every cheat on and stage 3 chosen, and these addresses
  // leave stage, lives and SR as they were.
  for (uint32_t a : {0x000A90u, 0x00F45Cu, 0x0116B0u, 0x002358u, 0x03D2A2u}) {
    EXPECT_EQ(cheat_hook(a), 0);
  }
  EXPECT_EQ(get16(ram::stage_id), 0x2C);
  EXPECT_EQ(get16(ram::lives), 5);
  EXPECT_EQ(cpu().sr, 0x2704);
}

TEST_F(CheatTest, IniLines) {
  struct Case {
    const char* line;
    int flags[4];
    int stage;
  };
  // Keys compare exactly, and any non-zero value enables. A start_stage value outside 1..7 or not
  // a number is ignored, and malformed or overlong lines change nothing.
  const Case cases[] = {
      {"invincible=1\n", {0, 0, 0, 1}, 1},
      {" invincible=1\n", {0, 0, 0, 0}, 1},  // keys compare exactly
      {"Invincible=1\n", {0, 0, 0, 0}, 1},
      {"infinite_lives=7\n", {0, 1, 0, 0}, 1},
      {"infinite_health=1", {0, 0, 1, 0}, 1},
      {"start_stage_enabled=5", {1, 0, 0, 0}, 1},
      {"start_stage=4", {0, 0, 0, 0}, 4},
      {"start_stage=9", {0, 0, 0, 0}, 1},
      {"start_stage=0", {0, 0, 0, 0}, 1},
      {"start_stage=x", {0, 0, 0, 0}, 1},
      {"=1", {0, 0, 0, 0}, 1},
      {"invincible", {0, 0, 0, 0}, 1},
      {"a_key_that_is_far_longer_than_thirty_one_characters=1", {0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    cheats_clear();
    cheat_start_stage = 1;
    cheats_parse_ini_line(c.line);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cheat_enabled(i), c.flags[i]) << i;
    EXPECT_EQ(cheat_get_start_stage(), c.stage);
  }
  cheat_set_enabled(CHEAT_INVINCIBLE, 1);
  // A zero value turns a set flag off, and a null line is tolerated.
  cheats_parse_ini_line("invincible=0");
  EXPECT_EQ(cheat_enabled(CHEAT_INVINCIBLE), 0);
  cheats_parse_ini_line(nullptr);
}

}  // namespace VXM_TEST_FILE
}  // namespace

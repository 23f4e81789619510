#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "adapter_test_support.h"
#include "launcher/core/launcher_types.h"
#include "runtime/adapter/cheats.h"
#include "runtime/adapter/mods.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
}

class ModsTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    char pattern[] = "/tmp/vxm_mods_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    settings_ = dir_ + "/settings.ini";
    ini_ = dir_ + "/vxm-video.ini";
  }
  void TearDown() override {
    std::remove(ini_.c_str());
    std::remove((ini_ + ".tmp").c_str());
    rmdir(dir_.c_str());
    AdapterTest::TearDown();
  }
  std::string dir_, settings_, ini_;
};

TEST_F(ModsTest, SettingsPathBesideSettingsIni) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"/opt/game/settings.ini", "/opt/game/vxm-video.ini"},
      {"C:\\games\\settings.ini", "C:\\games\\vxm-video.ini"},
      {"C:\\games/sub\\settings.ini", "C:\\games/sub\\vxm-video.ini"},
      {"settings.ini", "vxm-video.ini"},
      {"/", "/vxm-video.ini"},
      {"", "vxm-video.ini"},
      {nullptr, "vxm-video.ini"},
  };
  for (const Case& c : cases) {
    mods_load_settings(c.in);
    EXPECT_STREQ(mods_settings_path, c.out);
  }
  // A path longer than the buffer is truncated, never overrun.
  std::string longer(2000, 'a');
  longer += "/settings.ini";
  mods_load_settings(longer.c_str());
  EXPECT_LT(std::strlen(mods_settings_path), sizeof mods_settings_path);
}

TEST_F(ModsTest, MissingFileGivesDefaults) {
  widescreen_set_spawn_range("original");
  cheat_set_enabled(CHEAT_INFINITE_LIVES, 1);
  mods_load_settings(settings_.c_str());
  EXPECT_STREQ(widescreen_get_spawn_range(), "expanded");
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_LIVES), 1);  // not reset before reading
}

TEST_F(ModsTest, ReadingTolerantFile) {
  write_file(ini_,
             "invincible=1\n"
             "spawn_range=wide\n"
             "garbage line\n"
             " infinite_lives=1\n"
             "start_stage=9\n"
             "start_stage_enabled=5\n" +
                 std::string(300, 'x') + "\n");
  mods_load_settings(settings_.c_str());
  EXPECT_STREQ(widescreen_get_spawn_range(), "expanded");
  EXPECT_EQ(cheat_enabled(CHEAT_INVINCIBLE), 1);
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_LIVES), 0);
  EXPECT_EQ(cheat_enabled(CHEAT_START_STAGE), 1);
  EXPECT_EQ(cheat_get_start_stage(), 1);
  // Saving repairs the file: six clean lines, the junk gone.
  ASSERT_EQ(mods_save_settings(), 1);
  EXPECT_EQ(read_file(ini_),
            "spawn_range=expanded\nstart_stage_enabled=1\ninfinite_lives=0\ninfinite_health=0\ninvincible=1\n"
            "start_stage=1\n");
  write_file(ini_, "spawn_range=original\n");
  mods_load_settings(settings_.c_str());
  EXPECT_STREQ(widescreen_get_spawn_range(), "original");
}

TEST_F(ModsTest, WriteThenReadRoundTrip) {
  mods_load_settings(settings_.c_str());
  widescreen_set_spawn_range("original");
  cheat_set_enabled(CHEAT_START_STAGE, 1);
  cheat_set_enabled(CHEAT_INFINITE_HEALTH, 1);
  cheat_start_stage = 6;
  ASSERT_EQ(mods_save_settings(), 1);
  EXPECT_EQ(read_file(ini_),
            "spawn_range=original\nstart_stage_enabled=1\ninfinite_lives=0\ninfinite_health=1\ninvincible=0\n"
            "start_stage=6\n");
  EXPECT_NE(access((ini_ + ".tmp").c_str(), F_OK), 0);  // renamed, not left behind
  widescreen_set_spawn_range("expanded");
  cheats_clear();
  cheat_start_stage = 1;
  mods_load_settings(settings_.c_str());
  EXPECT_STREQ(widescreen_get_spawn_range(), "original");
  EXPECT_EQ(cheat_enabled(CHEAT_START_STAGE), 1);
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_LIVES), 0);
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_HEALTH), 1);
  EXPECT_EQ(cheat_enabled(CHEAT_INVINCIBLE), 0);
  EXPECT_EQ(cheat_get_start_stage(), 6);
}

TEST_F(ModsTest, FailedWriteKeepsTheOldFile) {
  write_file(ini_, "invincible=1\n");
  mods_load_settings((dir_ + "/missing-dir/settings.ini").c_str());
  EXPECT_EQ(mods_save_settings(), 0);
  EXPECT_STREQ(mods_error_text, "Unable to save VXM mod settings");
  // Target is a directory: the rename fails and the temporary file goes away.
  std::string as_dir = dir_ + "/blocked";
  ASSERT_EQ(mkdir(as_dir.c_str(), 0700), 0);
  std::snprintf(mods_settings_path, sizeof mods_settings_path, "%s", as_dir.c_str());
  EXPECT_EQ(mods_save_settings(), 0);
  EXPECT_NE(access((as_dir + ".tmp").c_str(), F_OK), 0);
  rmdir(as_dir.c_str());
  EXPECT_EQ(read_file(ini_), "invincible=1\n");
}

TEST_F(ModsTest, SyncStringWrittenAndParsed) {
  char text[96];
  cheat_set_enabled(CHEAT_START_STAGE, 1);
  cheat_start_stage = 3;
  cheat_set_enabled(CHEAT_INFINITE_LIVES, 1);
  mods_write_sync(text, sizeof text);
  EXPECT_STREQ(text, "vxm.spawn_range=expanded;cheats=3,1,0,0");
  char small[10];
  mods_write_sync(small, sizeof small);
  EXPECT_STREQ(small, "vxm.spawn");

  // Round trip: the start stage travels only while its cheat is on.
  cheats_clear();
  cheat_start_stage = 5;
  cheat_set_enabled(CHEAT_INVINCIBLE, 1);
  widescreen_set_spawn_range("original");
  mods_write_sync(text, sizeof text);
  EXPECT_STREQ(text, "vxm.spawn_range=original;cheats=0,0,0,1");
  widescreen_set_spawn_range("expanded");
  cheats_clear();
  cheat_start_stage = 2;
  EXPECT_EQ(mods_parse_sync(text), 0);
  EXPECT_STREQ(widescreen_get_spawn_range(), "original");
  EXPECT_EQ(cheat_enabled(CHEAT_INVINCIBLE), 1);
  EXPECT_EQ(cheat_get_start_stage(), 2);

  struct Case {
    const char* text;
    int result;
    const char* range;
    int flags[4];
    int stage;
  };
  const Case cases[] = {
      {"other=1", 0, "expanded", {1, 1, 1, 1}, 4},
      {"vxm.spawn_range=original", 0, "original", {0, 0, 0, 0}, 4},
      {"vxm.spawn_range=original;cheats=8,0,0,0", -1, "original", {1, 1, 1, 1}, 4},
      {"vxm.spawn_range=original;cheats=-1,0,0,0", -1, "original", {1, 1, 1, 1}, 4},
      {"vxm.spawn_range=original;cheats=1,2", -1, "original", {1, 1, 1, 1}, 4},
      {"vxm.spawn_range=wide;cheats=0,0,0,0", -1, "expanded", {1, 1, 1, 1}, 4},
      {"vxm.spawn_range=expandedexpanded;cheats=0,0,0,0", -1, "expanded", {1, 1, 1, 1}, 4},
      {"vxm.spawn_range=original;cheats=7,0,1,0", 0, "original", {1, 0, 1, 0}, 7},
      {"vxm.spawn_range=expanded;cheats=0,1,0,0", 0, "expanded", {0, 1, 0, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    widescreen_set_spawn_range("expanded");
    for (int i = 0; i < 4; ++i) cheat_set_enabled(i, 1);
    cheat_start_stage = 4;
    EXPECT_EQ(mods_parse_sync(c.text), c.result);
    EXPECT_STREQ(widescreen_get_spawn_range(), c.range);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cheat_enabled(i), c.flags[i]) << i;
    EXPECT_EQ(cheat_get_start_stage(), c.stage);
  }
  EXPECT_EQ(mods_parse_sync(nullptr), 0);
}

// ---- Decorator over a host table of one package and one feature ------------------

struct BaseHost {
  int apply_result = 1;
  int applied = 0;
  int set_feature_calls = 0;
  const char* error = "base error";
};
BaseHost g_host;

int base_count(void*) { return 1; }
int base_feature_info(void* user, int index, ModFeatureInfo* out, int) {
  EXPECT_EQ(user, &g_host);
  if (index != 0 || !out) return 0;
  std::memset(out, 0, sizeof *out);
  std::snprintf(out->id, sizeof out->id, "widescreen");
  std::snprintf(out->name, sizeof out->name, "Widescreen");
  std::snprintf(out->package, sizeof out->package, "custom-widescreen");
  std::snprintf(out->description, sizeof out->description, "base text");
  out->enabled = 1;
  return 1;
}
int base_package_info(void*, int index, ModPackageInfo* out) {
  if (index != 0 || !out) return 0;
  std::memset(out, 0, sizeof *out);
  std::snprintf(out->id, sizeof out->id, "custom-widescreen");
  std::snprintf(out->description, sizeof out->description, "base text");
  return 1;
}
int base_set_feature(void*, int, int) { return ++g_host.set_feature_calls; }
int base_apply(void*, const char*) {
  ++g_host.applied;
  return g_host.apply_result;
}
const char* base_last_error(void*) { return g_host.error; }
int base_failed_count(void*) { return 42; }

ModsService make_base() {
  ModsService s{};
  s.user_data = &g_host;
  s.feature_count = base_count;
  s.feature_info = base_feature_info;
  s.set_feature = base_set_feature;
  s.package_count = base_count;
  s.package_info = base_package_info;
  s.apply = base_apply;
  s.last_error = base_last_error;
  s.failed_count = base_failed_count;
  s.lock_flag = 1;
  return s;
}

TEST_F(ModsTest, DecoratorListsCheatsAndSpawnRange) {
  g_host = BaseHost{};
  ModsService base = make_base();
  EXPECT_EQ(mods_install_decorator(nullptr), nullptr);
  ModsService* s = mods_install_decorator(&base);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->failed_count, base.failed_count);  // copied unchanged
  EXPECT_EQ(s->lock_flag, 1u);
  ASSERT_EQ(s->package_count(s->user_data), 5);
  ASSERT_EQ(s->feature_count(s->user_data), 6);

  ModPackageInfo p{};
  ASSERT_EQ(s->package_info(s->user_data, 0, &p), 1);
  EXPECT_STREQ(p.id, "custom-widescreen");
  EXPECT_NE(std::strstr(p.description, "Wider Vexmarrow scenery"), nullptr);
  const char* ids[] = {"vxm-start-stage", "vxm-infinite-lives", "vxm-infinite-health", "vxm-invincible"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(s->package_info(s->user_data, 1 + i, &p), 1);
    EXPECT_STREQ(p.id, ids[i]);
    EXPECT_STREQ(p.name, cheat_label(i));
    EXPECT_STREQ(p.version, "1");
  }
  EXPECT_EQ(s->package_info(s->user_data, 5, &p), 0);
  EXPECT_EQ(s->package_info(s->user_data, -1, &p), 0);
  EXPECT_EQ(s->package_info(s->user_data, 2, nullptr), 0);

  ModFeatureInfo f{};
  ASSERT_EQ(s->feature_info(s->user_data, 0, &f, 0), 1);
  EXPECT_NE(std::strstr(f.description, "Draw the wider Vexmarrow world"), nullptr);
  ASSERT_EQ(s->feature_info(s->user_data, 1, &f, 0), 1);
  EXPECT_STREQ(f.id, "spawn-range");
  EXPECT_STREQ(f.package, "custom-widescreen");
  EXPECT_EQ(f.enabled, 1);
  ASSERT_EQ(s->feature_info(s->user_data, 5, &f, 0), 1);
  EXPECT_STREQ(f.id, "invincible");
  EXPECT_STREQ(f.package, "vxm-invincible");
  EXPECT_EQ(f.enabled, 0);
  EXPECT_EQ(s->feature_info(s->user_data, 6, &f, 0), 0);

  // Switching: cheats by package or feature, the spawn range by its feature,
  // the base's own feature through the base.
  EXPECT_EQ(s->set_package(s->user_data, 2, 1), 1);
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_LIVES), 1);
  EXPECT_EQ(s->set_feature(s->user_data, 5, 1), 1);
  EXPECT_EQ(cheat_enabled(CHEAT_INVINCIBLE), 1);
  EXPECT_EQ(s->set_feature(s->user_data, 1, 0), 1);
  EXPECT_STREQ(widescreen_get_spawn_range(), "original");
  EXPECT_EQ(s->set_feature(s->user_data, 0, 0), 1);
  EXPECT_EQ(g_host.set_feature_calls, 1);
  EXPECT_EQ(s->set_package(s->user_data, 0, 1), 0);  // base has no package switch
  EXPECT_EQ(s->set_feature(s->user_data, 9, 1), 0);
}

TEST_F(ModsTest, DecoratorApplyWritesTheFileAfterTheBase) {
  g_host = BaseHost{};
  ModsService base = make_base();
  ModsService* s = mods_install_decorator(&base);
  mods_load_settings(settings_.c_str());
  cheat_set_enabled(CHEAT_INFINITE_HEALTH, 1);
  ASSERT_EQ(s->apply(s->user_data, "/rom.bin"), 1);
  EXPECT_EQ(g_host.applied, 1);
  EXPECT_NE(read_file(ini_).find("infinite_health=1\n"), std::string::npos);
  EXPECT_STREQ(s->last_error(s->user_data), "base error");

  // The base refuses: no file write, the base's text.
  std::remove(ini_.c_str());
  g_host.apply_result = 0;
  EXPECT_EQ(s->apply(s->user_data, nullptr), 0);
  EXPECT_NE(access(ini_.c_str(), F_OK), 0);
  EXPECT_STREQ(s->last_error(s->user_data), "base error");

  // Our write fails: our text, until the next good apply.
  g_host.apply_result = 1;
  std::snprintf(mods_settings_path, sizeof mods_settings_path, "%s/none/vxm-video.ini", dir_.c_str());
  EXPECT_EQ(s->apply(s->user_data, nullptr), 0);
  EXPECT_STREQ(s->last_error(s->user_data), "Unable to save VXM mod settings");
  mods_load_settings(settings_.c_str());
  EXPECT_EQ(s->apply(s->user_data, nullptr), 1);
  EXPECT_STREQ(s->last_error(s->user_data), "base error");
}

// A host table with empty slots is treated as having none of those features.
TEST_F(ModsTest, DecoratorToleratesNullHostOperations) {
  ModsService base{};
  ModsService* s = mods_install_decorator(&base);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->package_count(s->user_data), 4);
  EXPECT_EQ(s->feature_count(s->user_data), 5);
  ModPackageInfo p{};
  EXPECT_EQ(s->package_info(s->user_data, 0, &p), 1);
  EXPECT_STREQ(p.id, "vxm-start-stage");
  mods_load_settings(settings_.c_str());
  EXPECT_EQ(s->apply(s->user_data, nullptr), 1);  // no base apply: only our file
  EXPECT_STREQ(s->last_error(s->user_data), "");
  // A base whose counts exist but whose info, switch and error slots do not.
  base.feature_count = base_count;
  base.package_count = base_count;
  s = mods_install_decorator(&base);
  ModFeatureInfo f{};
  EXPECT_EQ(s->feature_info(s->user_data, 0, &f, 0), 0);
  EXPECT_EQ(s->package_info(s->user_data, 0, &p), 0);
  EXPECT_EQ(s->set_feature(s->user_data, 0, 1), 0);
  EXPECT_EQ(s->package_info(s->user_data, 1, &p), 1);
}

}  // namespace

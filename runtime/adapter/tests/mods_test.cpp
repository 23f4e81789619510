/*
 * Tests the adapter's mod settings. They cover where vxm-video.ini is placed beside a given
 * settings path, a tolerant read followed by a save that rewrites the file, the netplay sync
 * string's writer and parser, and the decorator that wraps a host ModsService table. Each ModsTest
 * works in its own scratch folder. Tests that save call mods_load_settings with settings_ first,
 * so that mods_settings_path points into that folder. The decorator tests build a base table over
 * g_host, a global record of what the base callbacks received, and reset it before use. The base
 * shows one package and one feature, and the decorator lists four cheat entries after them.
 */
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
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

// A file that cannot be opened yields an empty string, so a check against expected text also fails
// when the file is absent.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates, so each call replaces the whole file rather than appending to what an earlier step
// wrote.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
}

class ModsTest : public AdapterTest {
 protected:
  // The base SetUp runs before the paths are built. The assert matters: with an empty scratch
  // path, settings_ would become "/settings.ini" and the tests would read and write in the
  // filesystem root.
  void SetUp() override {
    AdapterTest::SetUp();
    ASSERT_FALSE(scratch_.path().empty());
    dir_ = scratch_.path();
    settings_ = dir_ + "/settings.ini";
    ini_ = dir_ + "/vxm-video.ini";
  }
  vxm_test::ScratchDir scratch_{"vxm_mods"};
  std::string dir_, settings_, ini_;
};

// The ini path is the input cut after its last '/' with vxm-video.ini appended. For example
// "/opt/game\\settings.ini" has its last '/' after "opt", giving "/opt/vxm-video.ini". An input
// with no '/' at all, or an empty or null one, gives the bare file name.
TEST_F(ModsTest, SettingsPathBesideSettingsIni) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"/opt/game/settings.ini", "/opt/game/vxm-video.ini"},
      // Only '/' separates folders: a backslash is part of a name.
      {"/opt/vex\\marrow/settings.ini", "/opt/vex\\marrow/vxm-video.ini"},
      {"/opt/game\\settings.ini", "/opt/vxm-video.ini"},
      {"C:\\games/sub\\settings.ini", "C:\\games/vxm-video.ini"},
      {"settings.ini", "vxm-video.ini"},
      {"/", "/vxm-video.ini"},
      {"", "vxm-video.ini"},
      {nullptr, "vxm-video.ini"},
  };
  // Each load overwrites mods_settings_path, so no case depends on the one before it.
  for (const Case& c : cases) {
    mods_load_settings(c.in);
    EXPECT_EQ(mods_settings_path, c.out);
  }
  // However long the folder, the file stays in it: a cut path would name
  // another file.
  const std::string longer(2000, 'a');
  // A 2000-character folder checks that the stored path is not cut to a fixed-size buffer.
  mods_load_settings((longer + "/settings.ini").c_str());
  EXPECT_EQ(mods_settings_path, longer + "/vxm-video.ini");
}

TEST_F(ModsTest, MissingFileGivesDefaults) {
  widescreen_set_spawn_range("original");
  cheat_set_enabled(CHEAT_INFINITE_LIVES, 1);
  // No vxm-video.ini exists in the fresh scratch folder, so the spawn range falls back to expanded
  // while the cheat flag set just before survives.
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
  // Trace of the file: "wide" is not a known range, so the range stays expanded. The line with a
  // leading space is not read as infinite_lives. start_stage=9 is outside 1..7, leaving the stage
  // at 1. start_stage_enabled=5 still turns that cheat on. The bare and overlong lines are
  // skipped.
  mods_load_settings(settings_.c_str());
  EXPECT_STREQ(widescreen_get_spawn_range(), "expanded");
  EXPECT_EQ(cheat_enabled(CHEAT_INVINCIBLE), 1);
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_LIVES), 0);
  EXPECT_EQ(cheat_enabled(CHEAT_START_STAGE), 1);
  EXPECT_EQ(cheat_get_start_stage(), 1);
  // Saving repairs the file: six clean lines, the junk gone.
  ASSERT_EQ(mods_save_settings(), 1);
  // The save writes every key in a fixed order, whatever order or junk the file held: spawn range,
  // then the four cheat switches, then the stage.
  EXPECT_EQ(read_file(ini_),
            "spawn_range=expanded\nstart_stage_enabled=1\ninfinite_lives=0\ninfinite_health=0\ninvincible=1\n"
            "start_stage=1\n");
  // A file naming only the spawn range is enough to change it; the keys it omits are not required.
  write_file(ini_, "spawn_range=original\n");
  mods_load_settings(settings_.c_str());
  EXPECT_STREQ(widescreen_get_spawn_range(), "original");
}

TEST_F(ModsTest, WriteThenReadRoundTrip) {
  // Loading first points mods_settings_path at the scratch folder so the save below lands there.
  mods_load_settings(settings_.c_str());
  widescreen_set_spawn_range("original");
  cheat_set_enabled(CHEAT_START_STAGE, 1);
  cheat_set_enabled(CHEAT_INFINITE_HEALTH, 1);
  cheat_start_stage = 6;
  ASSERT_EQ(mods_save_settings(), 1);
  EXPECT_EQ(read_file(ini_),
            "spawn_range=original\nstart_stage_enabled=1\ninfinite_lives=0\ninfinite_health=1\ninvincible=0\n"
            "start_stage=6\n");
  // The save goes through a temporary file that is renamed into place; the check confirms no
  // temporary is left in the folder.
  EXPECT_FALSE(vxm_test::temporary_file_left(dir_));  // renamed, not left behind
  // Every value is put back to its default before reading, so what the asserts see can only have
  // come from the file.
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
  // The settings path points into a folder that does not exist, so the save fails with 0 and sets
  // the error text. The vxm-video.ini already in dir_ is a different file and must stay as it was.
  mods_load_settings((dir_ + "/missing-dir/settings.ini").c_str());
  EXPECT_EQ(mods_save_settings(), 0);
  EXPECT_STREQ(mods_error_text, "Unable to save VXM mod settings");
  // Target is a directory: refused, and nothing is left behind.
  std::string as_dir = dir_ + "/blocked";
  ASSERT_EQ(mkdir(as_dir.c_str(), 0700), 0);
  // The target is set directly to an existing directory, so the final step of the save cannot
  // replace it.
  mods_settings_path = as_dir;
  EXPECT_EQ(mods_save_settings(), 0);
  EXPECT_FALSE(vxm_test::temporary_file_left(dir_));
  // rmdir succeeds only on an empty directory, which proves the failed save wrote nothing inside
  // it.
  EXPECT_EQ(rmdir(as_dir.c_str()), 0);  // still the empty folder it was
  EXPECT_EQ(read_file(ini_), "invincible=1\n");
}

// The sync string has the form "vxm.spawn_range=<range>;cheats=<a>,<b>,<c>,<d>". The four fields
// are the start stage, then infinite lives, infinite health and invincible as 0 or 1. The first
// field holds the stage number when its cheat is on and 0 when it is off; here stage 3 with the
// cheat on gives "3".
TEST_F(ModsTest, SyncStringWrittenAndParsed) {
  char text[96];
  cheat_set_enabled(CHEAT_START_STAGE, 1);
  cheat_start_stage = 3;
  cheat_set_enabled(CHEAT_INFINITE_LIVES, 1);
  mods_write_sync(text, sizeof text);
  EXPECT_STREQ(text, "vxm.spawn_range=expanded;cheats=3,1,0,0");
  char small[10];
  // With only 10 bytes, the output is cut to nine characters plus the terminator rather than
  // overrunning.
  mods_write_sync(small, sizeof small);
  EXPECT_STREQ(small, "vxm.spawn");

  // Round trip: the start stage travels only while its cheat is on.
  cheats_clear();
  // Stage 5 is set with its cheat off, so the written first field is 0 and the stage number does
  // not travel.
  cheat_start_stage = 5;
  cheat_set_enabled(CHEAT_INVINCIBLE, 1);
  widescreen_set_spawn_range("original");
  mods_write_sync(text, sizeof text);
  EXPECT_STREQ(text, "vxm.spawn_range=original;cheats=0,0,0,1");
  widescreen_set_spawn_range("expanded");
  cheats_clear();
  // The local stage is 2 before parsing. A received 0 turns the start-stage cheat off and leaves
  // that local number as it is.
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
  // Each row gives the text, the parse result, and the range, flags and stage afterwards. A string
  // without the vxm prefix is ignored with 0. A range alone clears all four flags but keeps the
  // stage. A refused cheats part (stage 8 or -1, too few fields) returns -1 and leaves flags and
  // stage untouched, though a valid range before it is already applied. An unknown or overlong
  // range is refused with nothing changed.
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
  // Every case starts from expanded, all four flags on and stage 4, so any change the parse makes
  // shows up against those values.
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
  // A null string is accepted as having nothing to apply.
  EXPECT_EQ(mods_parse_sync(nullptr), 0);
}

// ---- Decorator over a host table of one package and one feature ------------------

struct BaseHost {
  // The value base_apply returns; tests set it to 0 to make the base refuse.
  int apply_result = 1;
  int applied = 0;
  std::string applied_path;
  int set_feature_calls = 0;
  int set_option_calls = 0;
  // Holds only the last forwarded switch or option, in the form package/feature=value or
  // package/feature/option=value.
  std::string last_set;  // "package/feature/option=value" of the last forwarded change
  const char* error = "base error";
};
// The callbacks see only user_data, so they record into this global. Tests that use it assign a
// fresh BaseHost first.
BaseHost g_host;

// Ids as the decorator forwards them: bounded by their record fields.
std::string id_text(const char* id, size_t field) { return id ? std::string(id, strnlen(id, field)) : "(null)"; }

// Serves as both the base's feature count and its package count: one of each.
int base_count(void*) { return 1; }
// The user check proves the decorator passes the base's own user_data through. The memset leaves
// every field not written here zeroed.
int base_get_feature(void* user, int index, ModFeatureInfo* out) {
  EXPECT_EQ(user, &g_host);
  if (index != 0 || !out) return 0;
  std::memset(out, 0, sizeof *out);
  std::snprintf(out->id, sizeof out->id, "widescreen");
  std::snprintf(out->name, sizeof out->name, "Widescreen");
  std::snprintf(out->package_id, sizeof out->package_id, "custom-widescreen");
  std::snprintf(out->description, sizeof out->description, "base text");
  std::snprintf(out->group, sizeof out->group, "Presentation");
  std::snprintf(out->status, sizeof out->status, "base status");
  out->enabled = 1;
  out->option_count = 1;
  return 1;
}
// The single base package. Its one option is raised to two by the decorator's spawn-range option.
int base_get_package(void*, int index, ModPackageInfo* out) {
  if (index != 0 || !out) return 0;
  std::memset(out, 0, sizeof *out);
  std::snprintf(out->id, sizeof out->id, "custom-widescreen");
  std::snprintf(out->description, sizeof out->description, "base text");
  out->option_count = 1;
  return 1;
}
// Answers only index 0 of the widescreen feature in custom-widescreen. Any other request returns
// 0, so a forwarded call for a cheat would show up as a failure.
int base_get_option(void* user, const char* package, const ModFeatureInfo* feature, int index, ModOptionInfo* out) {
  EXPECT_EQ(user, &g_host);
  if (!out || index != 0 || id_text(package, 96) != "custom-widescreen" || !feature ||
      id_text(feature->id, 96) != "widescreen")
    return 0;
  std::memset(out, 0, sizeof *out);
  std::snprintf(out->id, sizeof out->id, "aspect");
  std::snprintf(out->value, sizeof out->value, "fit");
  out->type = 1;
  out->choice_count = 4;
  return 1;
}
// Only choice 2 of aspect exists. Its distinct value "21:9" shows when a choice came from the
// base.
int base_get_choice(void*, const char*, const ModFeatureInfo*, const ModOptionInfo* option, int index,
                    ModChoiceInfo* out) {
  if (!out || !option || id_text(option->id, 96) != "aspect" || index != 2) return 0;
  std::snprintf(out->value, sizeof out->value, "21:9");
  return 1;
}
// Counts calls so tests can tell whether the decorator handled a switch itself or forwarded it.
int base_set_feature_enabled(void*, const char* package, const char* feature, int enabled) {
  ++g_host.set_feature_calls;
  g_host.last_set = id_text(package, 96) + "/" + id_text(feature, 96) + "=" + std::to_string(enabled);
  return 1;
}
int base_set_option(void*, const char* package, const ModFeatureInfo* feature, const ModOptionInfo* option,
                    const char* value) {
  ++g_host.set_option_calls;
  g_host.last_set = id_text(package, 96) + "/" + id_text(feature ? feature->id : nullptr, 96) + "/" +
                    id_text(option ? option->id : nullptr, 96) + "=" + (value ? value : "(null)");
  return 1;
}
// A fixed 3 that the decorator's own answer for cheats, 0, cannot be mistaken for.
int base_validation_count(void*, const char*, const ModFeatureInfo*) { return 3; }
// A null path is recorded as "(null)" so the check can tell it apart from an empty one.
int base_apply(void*, const char* path) {
  ++g_host.applied;
  g_host.applied_path = path ? path : "(null)";
  return g_host.apply_result;
}
const char* base_last_error(void*) { return g_host.error; }
// An arbitrary 42 that passes through untouched only if the decorator keeps the base's slot.
int base_load_failure_count(void*) { return 42; }

// Value-initialised, so set_package_enabled stays null: the base has no package switches.
ModsService make_base() {
  ModsService s{};
  s.user_data = &g_host;
  s.feature_count = base_count;
  s.get_feature = base_get_feature;
  s.get_feature_option = base_get_option;
  s.get_feature_option_choice = base_get_choice;
  s.set_feature_enabled = base_set_feature_enabled;
  s.set_feature_option = base_set_option;
  s.validation_issue_count = base_validation_count;
  s.package_count = base_count;
  s.get_package = base_get_package;
  s.apply = base_apply;
  s.last_error = base_last_error;
  s.load_failure_count = base_load_failure_count;
  s.package_extension = ".genmod";
  s.package_filter_label = "Tessary mod package";
  s.lock = 1;
  return s;
}

// Fills only the package and feature ids, the fields the decorator tells cheats from base features
// by.
ModFeatureInfo feature_record(const char* package, const char* id) {
  ModFeatureInfo f{};
  std::snprintf(f.package_id, sizeof f.package_id, "%s", package);
  std::snprintf(f.id, sizeof f.id, "%s", id);
  return f;
}

ModOptionInfo option_record(const char* id) {
  ModOptionInfo o{};
  std::snprintf(o.id, sizeof o.id, "%s", id);
  return o;
}

TEST_F(ModsTest, DecoratorListsCheatPackagesAfterTheBase) {
  g_host = BaseHost{};
  ModsService base = make_base();
  // A null base yields no table.
  EXPECT_EQ(mods_install_decorator(nullptr), nullptr);
  ModsService* s = mods_install_decorator(&base);
  ASSERT_NE(s, nullptr);
  // What the decorator does not handle is the base's own.
  EXPECT_EQ(s->user_data, base.user_data);
  EXPECT_EQ(s->load_failure_count, base.load_failure_count);
  EXPECT_STREQ(s->package_extension, ".genmod");
  EXPECT_STREQ(s->package_filter_label, "Tessary mod package");
  EXPECT_EQ(s->lock, 1u);
  // Five packages: the base's one at index 0, then four cheats.
  ASSERT_EQ(s->package_count(s->user_data), 5);

  ModPackageInfo p{};
  ASSERT_EQ(s->get_package(s->user_data, 0, &p), 1);
  EXPECT_STREQ(p.id, "custom-widescreen");
  // The base's option count of 1 plus the spawn-range option makes 2.
  EXPECT_EQ(p.option_count, 2);
  EXPECT_STREQ(p.description,
               "Wider Vexmarrow scenery and actors without stretching. On by default; disable it for the original "
               "4:3 view.");
  const char* ids[] = {"vxm-start-stage", "vxm-infinite-lives", "vxm-infinite-health", "vxm-invincible"};
  cheat_set_enabled(CHEAT_INFINITE_HEALTH, 1);
  for (int i = 0; i < 4; ++i) {
    // Filling with 0x5a first exposes any field the decorator fails to write or clear.
    std::memset(&p, 0x5a, sizeof p);  // every field not named is cleared
    // Package index 1 + i is cheat i, in the order start stage, infinite lives, infinite health,
    // invincible.
    ASSERT_EQ(s->get_package(s->user_data, 1 + i, &p), 1);
    EXPECT_STREQ(p.id, ids[i]);
    EXPECT_STREQ(p.name, cheat_label(i));
    EXPECT_STREQ(p.version, "1");
    EXPECT_STREQ(p.author, "Tessary contributors");
    EXPECT_STREQ(p.description, cheat_description(i));
    EXPECT_EQ(p.enabled, i == CHEAT_INFINITE_HEALTH ? 1 : 0);
    EXPECT_EQ(p.option_count, 0);
    EXPECT_STREQ(p.license, "");
    EXPECT_EQ(p.removable, 0);
  }
  // Indices past the end or negative are refused, as is a null output.
  for (int bad : {5, -1}) EXPECT_EQ(s->get_package(s->user_data, bad, &p), 0) << bad;
  EXPECT_EQ(s->get_package(s->user_data, 2, nullptr), 0);

  // Package switches: cheats here, anything else to the base (which has none).
  EXPECT_EQ(s->set_package_enabled(s->user_data, "vxm-infinite-lives", 1), 1);
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_LIVES), 1);
  EXPECT_EQ(s->set_package_enabled(s->user_data, "vxm-infinite-lives", 0), 1);
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_LIVES), 0);
  // Not a cheat, so the call is forwarded, and the base's switch slot is null, so 0.
  EXPECT_EQ(s->set_package_enabled(s->user_data, "custom-widescreen", 1), 0);
  EXPECT_EQ(s->set_package_enabled(s->user_data, "vxm-no-such-cheat", 1), 0);
  EXPECT_EQ(s->set_package_enabled(s->user_data, nullptr, 1), 0);
}

TEST_F(ModsTest, DecoratorFeaturesCarryTheCheatsAndTheSpawnRangeOption) {
  g_host = BaseHost{};
  ModsService base = make_base();
  ModsService* s = mods_install_decorator(&base);
  // Five features: the base's widescreen one at index 0, then the four cheats.
  ASSERT_EQ(s->feature_count(s->user_data), 5);

  ModFeatureInfo f{};
  ASSERT_EQ(s->get_feature(s->user_data, 0, &f), 1);
  EXPECT_STREQ(f.description,
               "Draw the wider Vexmarrow world without stretching. Adaptive fits the window; choose when offscreen "
               "enemies become active.");
  // The decorator's status and description replace the base's "base status" and "base text".
  EXPECT_STREQ(f.status, "Enabled");
  EXPECT_EQ(f.option_count, 2);
  EXPECT_STREQ(f.group, "Presentation");  // the rest stays the base's

  cheat_start_stage = 1;
  for (int i = 0; i < 4; ++i) {
    std::memset(&f, 0x5a, sizeof f);
    ASSERT_EQ(s->get_feature(s->user_data, 1 + i, &f), 1);
    EXPECT_STREQ(f.id, cheat_id(i));
    EXPECT_EQ(std::string(f.package_id), std::string("vxm-") + cheat_id(i));
    EXPECT_STREQ(f.package_version, "1");
    EXPECT_STREQ(f.name, cheat_label(i));
    EXPECT_STREQ(f.package_name, cheat_label(i));
    EXPECT_STREQ(f.group, "Cheats");
    EXPECT_STREQ(f.status, "Disabled");
    // Only the start-stage cheat carries an option, its stage number.
    EXPECT_EQ(f.option_count, i == CHEAT_START_STAGE ? 1 : 0);
    EXPECT_EQ(f.camera_controls, 0);
    EXPECT_EQ(f.optional, 0);
    EXPECT_EQ(f.author_link_count, 0);
  }
  EXPECT_EQ(s->get_feature(s->user_data, 5, &f), 0);

  // Feature switches: a cheat by its own package and id; the rest to the base.
  EXPECT_EQ(s->set_feature_enabled(s->user_data, "vxm-invincible", "invincible", 1), 1);
  EXPECT_EQ(cheat_enabled(CHEAT_INVINCIBLE), 1);
  ASSERT_EQ(s->get_feature(s->user_data, 4, &f), 1);
  EXPECT_STREQ(f.status, "Enabled");
  EXPECT_EQ(s->set_feature_enabled(s->user_data, "custom-widescreen", "widescreen", 0), 1);
  EXPECT_EQ(g_host.last_set, "custom-widescreen/widescreen=0");
  // The package is a cheat's but the feature id is another cheat's, so it is not treated as a
  // cheat. The call goes to the base, which makes the count 2, and no flag changes.
  EXPECT_EQ(s->set_feature_enabled(s->user_data, "vxm-invincible", "infinite-lives", 1), 1);  // not the cheat's own
  EXPECT_EQ(g_host.set_feature_calls, 2);
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_LIVES), 0);

  // Options of the widescreen feature: 0 is the base's aspect, 1 the spawn range.
  ModFeatureInfo ws = feature_record("custom-widescreen", "widescreen");
  ModOptionInfo o{};
  ASSERT_EQ(s->get_feature_option(s->user_data, ws.package_id, &ws, 0, &o), 1);
  EXPECT_STREQ(o.id, "aspect");
  // Setting the range to original first shows that the option's value reports the current range,
  // not the default.
  ASSERT_TRUE(widescreen_set_spawn_range("original"));
  std::memset(&o, 0x5a, sizeof o);
  ASSERT_EQ(s->get_feature_option(s->user_data, ws.package_id, &ws, 1, &o), 1);
  EXPECT_STREQ(o.id, "spawn-range");
  EXPECT_STREQ(o.label, "Enemy activation");
  EXPECT_STREQ(o.value, "original");
  EXPECT_STREQ(o.default_value, "expanded");
  EXPECT_EQ(o.type, 1);
  EXPECT_EQ(o.step, 1);
  EXPECT_EQ(o.choice_count, 2);
  EXPECT_STREQ(o.section, "");
  EXPECT_EQ(o.read_only, 0);
  EXPECT_EQ(s->get_feature_option(s->user_data, ws.package_id, &ws, 1, nullptr), 0);
  // Option 1 is the last of the widescreen feature's two.
  EXPECT_EQ(s->get_feature_option(s->user_data, ws.package_id, &ws, 2, &o), 0);

  ModOptionInfo spawn = option_record("spawn-range");
  ModChoiceInfo c{};
  struct Choice {
    int index;
    int result;
    const char* value;
    const char* label;
  } spawn_choices[] = {{0, 1, "expanded", "Expanded Spawn Range"}, {1, 1, "original", "Original Spawn Range"},
                       {2, 0, "", ""}, {-1, 0, "", ""}};
  for (const Choice& want : spawn_choices) {
    c = ModChoiceInfo{};
    EXPECT_EQ(s->get_feature_option_choice(s->user_data, ws.package_id, &ws, &spawn, want.index, &c), want.result);
    EXPECT_STREQ(c.value, want.value) << want.index;
    EXPECT_STREQ(c.label, want.label) << want.index;
  }
  ModOptionInfo aspect = option_record("aspect");
  ASSERT_EQ(s->get_feature_option_choice(s->user_data, ws.package_id, &ws, &aspect, 2, &c), 1);
  EXPECT_STREQ(c.value, "21:9");  // from the base

  // The spawn-range option is handled without the base. An unknown value returns 0 and keeps the
  // range.
  EXPECT_EQ(s->set_feature_option(s->user_data, ws.package_id, &ws, &spawn, "expanded"), 1);
  EXPECT_STREQ(widescreen_get_spawn_range(), "expanded");
  EXPECT_EQ(s->set_feature_option(s->user_data, ws.package_id, &ws, &spawn, "wide"), 0);
  EXPECT_STREQ(widescreen_get_spawn_range(), "expanded");
  EXPECT_EQ(s->set_feature_option(s->user_data, ws.package_id, &ws, &aspect, "32:9"), 1);
  EXPECT_EQ(g_host.last_set, "custom-widescreen/widescreen/aspect=32:9");
  // One forwarded option, the aspect; the spawn-range writes above never reached the base.
  EXPECT_EQ(g_host.set_option_calls, 1);

  // Validation: none for a cheat, the base's count otherwise.
  ModFeatureInfo lives = feature_record("vxm-infinite-lives", "infinite-lives");
  EXPECT_EQ(s->validation_issue_count(s->user_data, lives.package_id, &lives), 0);
  EXPECT_EQ(s->validation_issue_count(s->user_data, ws.package_id, &ws), 3);
}

TEST_F(ModsTest, DecoratorStartStageOption) {
  g_host = BaseHost{};
  ModsService base = make_base();
  ModsService* s = mods_install_decorator(&base);
  ModFeatureInfo stage = feature_record("vxm-start-stage", "start-stage");
  // Stage 3 is expected to appear as the option's text value "3".
  cheat_start_stage = 3;
  ModOptionInfo o{};
  ASSERT_EQ(s->get_feature_option(s->user_data, stage.package_id, &stage, 0, &o), 1);
  EXPECT_STREQ(o.id, "stage");
  EXPECT_STREQ(o.label, "Stage");
  EXPECT_STREQ(o.description, "Stage a new game begins at.");
  EXPECT_STREQ(o.value, "3");
  EXPECT_STREQ(o.default_value, "1");
  EXPECT_EQ(o.choice_count, 7);
  EXPECT_EQ(s->get_feature_option(s->user_data, stage.package_id, &stage, 1, &o), 0);
  ModFeatureInfo lives = feature_record("vxm-infinite-lives", "infinite-lives");
  EXPECT_EQ(s->get_feature_option(s->user_data, lives.package_id, &lives, 0, &o), 0);  // no options of its own

  ModOptionInfo stage_option = option_record("stage");
  ModChoiceInfo c{};
  // Choice i is stage i + 1, so indices 0..6 cover stages 1..7 and index 7 is refused.
  for (int i = 0; i < 7; ++i) {
    ASSERT_EQ(s->get_feature_option_choice(s->user_data, stage.package_id, &stage, &stage_option, i, &c), 1);
    EXPECT_EQ(std::string(c.value), std::to_string(i + 1));
    EXPECT_EQ(std::string(c.label), "Stage " + std::to_string(i + 1));
  }
  EXPECT_EQ(s->get_feature_option_choice(s->user_data, stage.package_id, &stage, &stage_option, 7, &c), 0);
  ModOptionInfo other = option_record("level");
  EXPECT_EQ(s->get_feature_option_choice(s->user_data, stage.package_id, &stage, &other, 0, &c), 0);

  struct Set {
    const char* option;
    const char* value;
    int result;
    int stage_after;
  } sets[] = {{"stage", "5", 1, 5}, {"stage", "8", 0, 5}, {"stage", "0", 0, 5},
              {"stage", "12", 0, 5}, {"stage", nullptr, 0, 5}, {"level", "2", 0, 5}};
  // Only "5" is accepted. Values outside 1..7, a null value and an option other than stage return
  // 0, and the stage stays at 5 throughout.
  for (const Set& set : sets) {
    ModOptionInfo opt = option_record(set.option);
    EXPECT_EQ(s->set_feature_option(s->user_data, stage.package_id, &stage, &opt, set.value), set.result)
        << set.option << "=" << (set.value ? set.value : "(null)");
    EXPECT_EQ(cheat_get_start_stage(), set.stage_after);
  }
  EXPECT_EQ(g_host.set_option_calls, 0);  // cheats never reach the base
}

TEST_F(ModsTest, DecoratorApplyWritesTheFileAfterTheBase) {
  g_host = BaseHost{};
  ModsService base = make_base();
  ModsService* s = mods_install_decorator(&base);
  // Points mods_settings_path at the scratch folder so the apply's file write can be checked.
  mods_load_settings(settings_.c_str());
  cheat_set_enabled(CHEAT_INFINITE_HEALTH, 1);
  // The base applies with the given path, then the decorator writes vxm-video.ini. Success leaves
  // the base's error text in place.
  ASSERT_EQ(s->apply(s->user_data, "/rom.bin"), 1);
  EXPECT_EQ(g_host.applied, 1);
  EXPECT_EQ(g_host.applied_path, "/rom.bin");
  EXPECT_NE(read_file(ini_).find("infinite_health=1\n"), std::string::npos);
  EXPECT_STREQ(s->last_error(s->user_data), "base error");

  // The base refuses: no file write, the base's text.
  std::remove(ini_.c_str());
  // With the base refusing, the decorator returns 0 and does not write the file, which was removed
  // above.
  g_host.apply_result = 0;
  EXPECT_EQ(s->apply(s->user_data, nullptr), 0);
  EXPECT_NE(access(ini_.c_str(), F_OK), 0);
  EXPECT_STREQ(s->last_error(s->user_data), "base error");

  // Our write fails (a read-only folder): the settings hold for the game
  // about to start, so Play goes on; our text stays until the next good apply.
  g_host.apply_result = 1;
  // A path in a missing folder makes the decorator's write fail. Apply still returns 1 and the
  // error text becomes the decorator's own.
  mods_settings_path = dir_ + "/none/vxm-video.ini";
  EXPECT_EQ(s->apply(s->user_data, nullptr), 1);
  EXPECT_STREQ(s->last_error(s->user_data), "Unable to save VXM mod settings");
  EXPECT_EQ(cheat_enabled(CHEAT_INFINITE_HEALTH), 1);
  // Reloading restores the scratch path. The next successful apply hands the error text back to
  // the base.
  mods_load_settings(settings_.c_str());
  EXPECT_EQ(s->apply(s->user_data, nullptr), 1);
  EXPECT_STREQ(s->last_error(s->user_data), "base error");
}

// A host table with empty slots is treated as having none of those features.
TEST_F(ModsTest, DecoratorToleratesNullHostOperations) {
  // Every slot is null, so the decorator acts as if the base has no packages or features and only
  // the four cheats remain.
  ModsService base{};
  ModsService* s = mods_install_decorator(&base);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->package_count(s->user_data), 4);
  EXPECT_EQ(s->feature_count(s->user_data), 4);
  ModPackageInfo p{};
  EXPECT_EQ(s->get_package(s->user_data, 0, &p), 1);
  EXPECT_STREQ(p.id, "vxm-start-stage");
  mods_load_settings(settings_.c_str());
  // With no base apply, only the decorator's file write decides the result.
  EXPECT_EQ(s->apply(s->user_data, nullptr), 1);  // no base apply: only our file
  EXPECT_STREQ(s->last_error(s->user_data), "");
  // A base whose counts exist but whose info, switch and error slots do not.
  base.feature_count = base_count;
  base.package_count = base_count;
  s = mods_install_decorator(&base);
  ModFeatureInfo f{};
  EXPECT_EQ(s->get_feature(s->user_data, 0, &f), 0);
  EXPECT_EQ(s->get_package(s->user_data, 0, &p), 0);
  EXPECT_EQ(s->set_feature_enabled(s->user_data, "custom-widescreen", "widescreen", 1), 0);
  EXPECT_EQ(s->set_package_enabled(s->user_data, "custom-widescreen", 1), 0);
  ModFeatureInfo ws = feature_record("custom-widescreen", "widescreen");
  ModOptionInfo aspect = option_record("aspect");
  ModOptionInfo o{};
  ModChoiceInfo c{};
  EXPECT_EQ(s->get_feature_option(s->user_data, ws.package_id, &ws, 0, &o), 0);
  EXPECT_EQ(s->get_feature_option_choice(s->user_data, ws.package_id, &ws, &aspect, 0, &c), 0);
  EXPECT_EQ(s->set_feature_option(s->user_data, ws.package_id, &ws, &aspect, "fit"), 0);
  EXPECT_EQ(s->validation_issue_count(s->user_data, ws.package_id, &ws), 0);
  EXPECT_EQ(s->get_package(s->user_data, 1, &p), 1);
  EXPECT_EQ(s->get_feature(s->user_data, 1, &f), 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace

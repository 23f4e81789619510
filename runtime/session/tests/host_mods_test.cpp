// The host's mod service for the launcher: the widescreen package and
// feature with its aspect option, what apply writes into settings.ini, and
// the same table as the game's decorator wraps it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "launcher/core/launcher_types.h"
#include "runtime/adapter/cheats.h"
#include "runtime/files/atomic_file.h"
#include "runtime/adapter/mods.h"
#include "runtime/adapter/widescreen.h"
#include "runtime/adapter/widescreen_ops.h"
#include "runtime/session/input_config.h"
#include "runtime/session/launcher_handover.h"
#include "runtime/session/settings.h"
#include "test_support.h"

using session_test::read_file;
using session_test::TempDir;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

// snprintf truncates to the field and always NUL-terminates. Only the two ids are set, and the
// rest stays zero.
ModFeatureInfo feature_record(const char* package, const char* id) {
  ModFeatureInfo f{};
  std::snprintf(f.package_id, sizeof f.package_id, "%s", package);
  std::snprintf(f.id, sizeof f.id, "%s", id);
  return f;
}

// Builds an option record with only its id set, which is all the lookups below match on.
ModOptionInfo option_record(const char* id) {
  ModOptionInfo o{};
  std::snprintf(o.id, sizeof o.id, "%s", id);
  return o;
}

class HostMods : public ::testing::Test {
 protected:
  // The widescreen default and the global settings are reset first, because the service reads and
  // writes g_settings directly and earlier tests leave it changed.
  void SetUp() override {
    widescreen_default_parse("fit");
    settings_defaults();
    input_config_defaults();
    settings_ = dir_.file("settings.ini");
    s_ = host_mods_create(&ops_, settings_.c_str());
    ASSERT_NE(s_, nullptr);
  }
  TempDir dir_;
  std::string settings_;
  // Zero-initialised ops: a non-null table is enough for host_mods_create to build the service.
  WidescreenOps ops_{};
  ModsService* s_ = nullptr;
  ModFeatureInfo ws_ = feature_record("custom-widescreen", "widescreen");
  ModOptionInfo aspect_ = option_record("aspect");
};

// Without widescreen operations the service is not built at all.
TEST_F(HostMods, NoTableWithoutWidescreen) { EXPECT_EQ(host_mods_create(nullptr, "settings.ini"), nullptr); }

TEST_F(HostMods, TableSuppliesTheWidescreenOperationsOnly) {
  // The host table ignores user_data, which is why every call below passes nullptr.
  EXPECT_EQ(s_->user_data, nullptr);
  EXPECT_EQ(s_->lock, 0u);
  EXPECT_STREQ(s_->package_extension, ".genmod");
  EXPECT_STREQ(s_->package_filter_label, "Tessary mod package");
  for (bool present : {s_->package_count != nullptr, s_->get_package != nullptr, s_->apply != nullptr,
                       s_->last_error != nullptr, s_->feature_count != nullptr, s_->get_feature != nullptr,
                       s_->get_feature_option != nullptr, s_->get_feature_option_choice != nullptr,
                       s_->set_feature_enabled != nullptr, s_->set_feature_option != nullptr})
    EXPECT_TRUE(present);
  // Operations the host does not support are left null rather than stubbed.
  EXPECT_EQ(s_->get_package_option, nullptr);
  EXPECT_EQ(s_->install_package, nullptr);
  EXPECT_EQ(s_->remove_package, nullptr);
  EXPECT_EQ(s_->set_package_enabled, nullptr);
  EXPECT_EQ(s_->package_version_count, nullptr);
  EXPECT_EQ(s_->validation_issue_count, nullptr);
  EXPECT_EQ(s_->file_slot_count, nullptr);
  EXPECT_EQ(s_->load_failure_count, nullptr);
  EXPECT_EQ(s_->apply_lobby_mods, nullptr);
  // A fresh service reports an empty last_error, not null.
  EXPECT_STREQ(s_->last_error(nullptr), "");
}

TEST_F(HostMods, PackageAndFeatureRecords) {
  EXPECT_EQ(s_->package_count(nullptr), 1);
  ModPackageInfo p;
  // Fill with 0x5a so that any field get_package did not write shows up as non-zero or
  // unterminated.
  std::memset(&p, 0x5a, sizeof p);  // every field not named is cleared
  ASSERT_EQ(s_->get_package(nullptr, 0, &p), 1);
  EXPECT_STREQ(p.id, "custom-widescreen");
  EXPECT_STREQ(p.version, "1");
  EXPECT_STREQ(p.name, "Widescreen");
  EXPECT_STREQ(p.author, "Tessary contributors");
  EXPECT_EQ(p.author_link_count, 0);
  EXPECT_STREQ(p.description, "Custom scene renderer with expanded scenery, objects and screen-anchored HUD.");
  EXPECT_STRNE(p.license, "");
  EXPECT_EQ(p.enabled, 1);
  EXPECT_EQ(p.option_count, 1);
  EXPECT_EQ(p.removable, 0);
  EXPECT_EQ(p.warning, 0);
  EXPECT_STREQ(p.link_url, "");
  // Only index 0 exists, and a null output record is refused.
  EXPECT_EQ(s_->get_package(nullptr, 1, &p), 0);
  EXPECT_EQ(s_->get_package(nullptr, 0, nullptr), 0);

  EXPECT_EQ(s_->feature_count(nullptr), 1);
  ModFeatureInfo f;
  std::memset(&f, 0x5a, sizeof f);
  ASSERT_EQ(s_->get_feature(nullptr, 0, &f), 1);
  EXPECT_STREQ(f.id, "widescreen");
  EXPECT_STREQ(f.package_id, "custom-widescreen");
  EXPECT_STREQ(f.package_version, "1");
  EXPECT_STREQ(f.package_name, "Widescreen");
  EXPECT_STREQ(f.name, "Widescreen");
  EXPECT_STREQ(f.group, "Presentation");
  EXPECT_STREQ(f.status, "Enabled (experimental)");
  EXPECT_EQ(f.option_count, 1);
  for (int32_t flag : {f.warning, f.camera_controls, f.optional, f.stability}) EXPECT_EQ(flag, 0);
  // Negative indexes are refused, not wrapped.
  EXPECT_EQ(s_->get_feature(nullptr, -1, &f), 0);

  // Enabling or disabling writes g_settings.mods_widescreen_enabled at once, and the feature's
  // status text follows it.
  ASSERT_EQ(s_->set_feature_enabled(nullptr, "custom-widescreen", "widescreen", 0), 1);
  EXPECT_EQ(g_settings.mods_widescreen_enabled, 0);
  ASSERT_EQ(s_->get_feature(nullptr, 0, &f), 1);
  EXPECT_STREQ(f.status, "Disabled (native renderer)");
  EXPECT_EQ(f.enabled, 0);
  // A wrong feature id, a wrong package id, or null ids are all refused and leave the setting
  // alone.
  EXPECT_EQ(s_->set_feature_enabled(nullptr, "custom-widescreen", "other", 1), 0);
  EXPECT_EQ(s_->set_feature_enabled(nullptr, "vxm-invincible", "widescreen", 1), 0);
  EXPECT_EQ(s_->set_feature_enabled(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(g_settings.mods_widescreen_enabled, 0);
}

TEST_F(HostMods, AspectOptionAndItsChoices) {
  // Aspect index 2 maps to "21:9"; 0 is fit, 1 is 16:9, and 3 is 32:9.
  g_settings.mods_widescreen_aspect = 2;
  ModOptionInfo o{};
  ASSERT_EQ(s_->get_feature_option(nullptr, "custom-widescreen", &ws_, 0, &o), 1);
  EXPECT_STREQ(o.id, "aspect");
  EXPECT_STREQ(o.label, "Aspect ratio");
  EXPECT_STREQ(o.description, "Fixed 16:9, 21:9, 32:9, or Adaptive to fit the window. Pixels are not stretched.");
  EXPECT_STREQ(o.value, "21:9");
  EXPECT_STREQ(o.default_value, "fit");
  EXPECT_EQ(o.type, 1);
  EXPECT_EQ(o.step, 1);
  EXPECT_EQ(o.choice_count, 4);
  // The feature has one option, so index 1 is refused. So is a feature other than widescreen, or a
  // null feature.
  EXPECT_EQ(s_->get_feature_option(nullptr, "custom-widescreen", &ws_, 1, &o), 0);
  ModFeatureInfo other = feature_record("custom-widescreen", "other");
  EXPECT_EQ(s_->get_feature_option(nullptr, "custom-widescreen", &other, 0, &o), 0);
  EXPECT_EQ(s_->get_feature_option(nullptr, "custom-widescreen", nullptr, 0, &o), 0);

  const char* values[] = {"fit", "16:9", "21:9", "32:9"};
  for (int i = 0; i < 4; ++i) {
    ModChoiceInfo c{};
    ASSERT_EQ(s_->get_feature_option_choice(nullptr, "custom-widescreen", &ws_, &aspect_, i, &c), 1);
    EXPECT_STREQ(c.value, values[i]);
    // Only choice 0 gets a label different from its value.
    EXPECT_STREQ(c.label, i == 0 ? "Adaptive (fit window)" : values[i]);
  }
  ModChoiceInfo c{};
  EXPECT_EQ(s_->get_feature_option_choice(nullptr, "custom-widescreen", &ws_, &aspect_, 4, &c), 0);
  ModOptionInfo spawn = option_record("spawn-range");
  // spawn-range is not the host's option, so the host refuses its choices.
  EXPECT_EQ(s_->get_feature_option_choice(nullptr, "custom-widescreen", &ws_, &spawn, 0, &c), 0);

  struct Case {
    const char* value;
    int result;
    int32_t aspect;
  } cases[] = {{"16:9", 1, 1}, {"adaptive", 1, 0}, {"32:9", 1, 3}, {"4:3", 0, 3},
               {"fit", 1, 0},  {"21:9", 1, 2},     {"", 0, 2},     {nullptr, 0, 2}};
  for (const Case& k : cases) {
    EXPECT_EQ(s_->set_feature_option(nullptr, "custom-widescreen", &ws_, &aspect_, k.value), k.result)
        << (k.value ? k.value : "(null)");
    EXPECT_EQ(g_settings.mods_widescreen_aspect, k.aspect);
  }
  // A value that is good for aspect is still refused under a different option id.
  EXPECT_EQ(s_->set_feature_option(nullptr, "custom-widescreen", &ws_, &spawn, "16:9"), 0);
  EXPECT_EQ(g_settings.mods_widescreen_aspect, 2);
}

TEST_F(HostMods, ApplyWritesTheTwoChoicesIntoSettingsIni) {
  // The file's volume of 37 must survive even though g_settings.volume is changed to 90.
  write_file(settings_, "[audio]\nvolume = 37\n[mods.widescreen]\nenabled = 1\naspect = fit\n");
  g_settings.volume = 90;  // launcher edits of other settings are not the mods' to save
  ASSERT_EQ(s_->set_feature_enabled(nullptr, "custom-widescreen", "widescreen", 0), 1);
  ASSERT_EQ(s_->set_feature_option(nullptr, "custom-widescreen", &ws_, &aspect_, "32:9"), 1);
  ASSERT_EQ(s_->apply(nullptr, "/roms/game.bin"), 1);
  std::string ini = read_file(settings_);
  // Apply rewrites only the two keys of [mods.widescreen] in the file.
  EXPECT_NE(ini.find("[mods.widescreen]\nenabled = 0\naspect = 32:9\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("volume = 37\n"), std::string::npos) << ini;
  // "32:9" is aspect index 3.
  EXPECT_EQ(g_settings.mods_widescreen_aspect, 3);

  // A folder that takes no file (read-only): the choice still holds for the
  // game about to start, so Play goes on; stderr names the file and the
  // reason, and last_error keeps the note until the next good apply.
  FileWriteFault fault{FileWriteStep::Create, EROFS, "settings.ini"};
  // The fault makes the write fail at file creation with EROFS, so the old file is left in place.
  atomic_file_set_fault_for_test(&fault);
  ASSERT_EQ(s_->set_feature_option(nullptr, "custom-widescreen", &ws_, &aspect_, "21:9"), 1);
  testing::internal::CaptureStderr();
  // Apply still returns 1 when the write fails, because the choice already holds in g_settings.
  EXPECT_EQ(s_->apply(nullptr, "/roms/game.bin"), 1);
  std::string err = testing::internal::GetCapturedStderr();
  atomic_file_set_fault_for_test(nullptr);
  EXPECT_NE(err.find("could not write " + settings_ + ": Read-only file system"), std::string::npos) << err;
  EXPECT_STREQ(s_->last_error(nullptr), "Unable to save widescreen settings.ini");
  EXPECT_EQ(g_settings.mods_widescreen_aspect, 2);
  EXPECT_NE(read_file(settings_).find("aspect = 32:9\n"), std::string::npos);  // the old file stays
  // The ROM path may be null. A successful apply clears the earlier error note.
  ASSERT_EQ(s_->apply(nullptr, nullptr), 1);
  EXPECT_STREQ(s_->last_error(nullptr), "");
}

TEST_F(HostMods, ApplyOverAnUnreadableSettingsFileKeepsItFirst) {
  // Content that cannot be read as settings, starting with a DEL byte.
  const std::string garbage = "\x7f" "ELF binary, not settings\n";
  write_file(settings_, garbage);
  testing::internal::CaptureStderr();
  // stderr is captured only to keep the test quiet.
  ASSERT_EQ(s_->apply(nullptr, nullptr), 1);
  testing::internal::GetCapturedStderr();
  // The unreadable file is copied whole to settings.ini.bak before a fresh settings.ini with the
  // widescreen section is written.
  EXPECT_EQ(read_file(settings_ + ".bak"), garbage);
  EXPECT_NE(read_file(settings_).find("[mods.widescreen]\n"), std::string::npos);
}

// The table as the launcher receives it in this program.
TEST_F(HostMods, DecoratedTableShowsTheAspectAndSpawnRangeOptions) {
  // The decorator's features depend on the mod settings and cheat state, so both are reset first.
  mods_load_settings(settings_.c_str());
  cheats_clear();
  // The decorator wraps the host table and keeps its package extension. It lists five features and
  // passes its own user_data.
  ModsService* s = mods_install_decorator(s_);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->package_extension, ".genmod");
  ASSERT_EQ(s->feature_count(s->user_data), 5);
  ModFeatureInfo f{};
  ASSERT_EQ(s->get_feature(s->user_data, 0, &f), 1);
  // Through the decorator the widescreen feature gains spawn-range as a second option, and its
  // status drops the experimental note.
  EXPECT_EQ(f.option_count, 2);
  EXPECT_STREQ(f.status, "Enabled");
  EXPECT_STREQ(f.group, "Presentation");

  const char* ids[] = {"aspect", "spawn-range"};
  const char* first_labels[] = {"Adaptive (fit window)", "Expanded Spawn Range"};
  for (int i = 0; i < 2; ++i) {
    ModOptionInfo o{};
    ASSERT_EQ(s->get_feature_option(s->user_data, f.package_id, &f, i, &o), 1) << i;
    EXPECT_STREQ(o.id, ids[i]);
    ModChoiceInfo c{};
    ASSERT_EQ(s->get_feature_option_choice(s->user_data, f.package_id, &f, &o, 0, &c), 1);
    EXPECT_STREQ(c.label, first_labels[i]);
  }

  // Apply writes settings.ini through the host, then vxm-video.ini.
  ModOptionInfo spawn = option_record("spawn-range");
  // Spawn range, the aspect, and a cheat from a different package are each set through the same
  // decorated table.
  ASSERT_EQ(s->set_feature_option(s->user_data, f.package_id, &f, &spawn, "original"), 1);
  ASSERT_EQ(s->set_feature_option(s->user_data, f.package_id, &f, &aspect_, "16:9"), 1);
  ASSERT_EQ(s->set_feature_enabled(s->user_data, "vxm-infinite-lives", "infinite-lives", 1), 1);
  ASSERT_EQ(s->apply(s->user_data, nullptr), 1);
  EXPECT_NE(read_file(settings_).find("aspect = 16:9\n"), std::string::npos);
  std::string vxm = read_file(dir_.file("vxm-video.ini"));
  EXPECT_NE(vxm.find("spawn_range=original\n"), std::string::npos) << vxm;
  EXPECT_NE(vxm.find("infinite_lives=1\n"), std::string::npos) << vxm;
  // Cheats and the spawn range are put back so later tests start from the state they expect.
  cheats_clear();
  widescreen_set_spawn_range("expanded");
}

}  // namespace VXM_TEST_FILE
}  // namespace

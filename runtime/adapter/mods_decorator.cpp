// Wraps the host's mod list so the launcher also shows the cheats (one
// package and one feature each) and the widescreen feature's spawn-range
// option, and so applying the list also saves vxm-video.ini. Anything else
// goes to the wrapped table.
#include <cstdio>
#include <cstring>

#include "launcher/core/launcher_types.h"
#include "runtime/adapter/cheats.h"
#include "runtime/adapter/mods.h"
#include "runtime/adapter/widescreen.h"

namespace {

constexpr const char* WIDESCREEN_PACKAGE = "custom-widescreen";
constexpr const char* WIDESCREEN_FEATURE = "widescreen";
constexpr const char* SPAWN_OPTION = "spawn-range";
constexpr const char* STAGE_OPTION = "stage";
constexpr const char* CHEAT_PREFIX = "vxm-";
constexpr const char* CHEAT_AUTHOR = "Tessary contributors";
// Length of the fixed id field, used as the comparison bound in same_id and as the size of the
// cheat id parsed out of a package id.
constexpr size_t ID_FIELD = sizeof ModFeatureInfo{}.id;

// The wrapped table and the decorated copy handed back to the host live for the whole run, and a
// second install replaces both.
ModsService* mods_base_service = nullptr;
ModsService mods_decorated_service{};

// Every forwarded call passes the base's own user_data, since the decorated functions ignore the
// pointer the host gives them.
void* base_user() { return mods_base_service ? mods_base_service->user_data : nullptr; }

int base_feature_count() {
  // Zero when there is no base or it lacks the count, so the cheats then start at index 0.
  return mods_base_service && mods_base_service->feature_count ? mods_base_service->feature_count(base_user()) : 0;
}

int base_package_count() {
  return mods_base_service && mods_base_service->package_count ? mods_base_service->package_count(base_user()) : 0;
}

// A null id never matches, and at most ID_FIELD characters are compared.
bool same_id(const char* id, const char* want) { return id && !std::strncmp(id, want, ID_FIELD); }

// The cheat a package id names ("vxm-" + cheat id), or -1.
int cheat_of_package(const char* package_id) {
  // The 4 is the length of CHEAT_PREFIX.
  if (!package_id || std::strncmp(package_id, CHEAT_PREFIX, 4) != 0) return -1;
  char id[ID_FIELD];
  // Copies at most ID_FIELD - 5 characters after the prefix, so the copy fits with its terminator.
  // "vxm-invincible" gives "invincible", which cheat_index maps to 3, and an unknown name gives
  // -1.
  std::snprintf(id, sizeof id, "%.*s", static_cast<int>(strnlen(package_id + 4, ID_FIELD - 5)), package_id + 4);
  return cheat_index(id);
}

// The cheat of a package and feature pair when the feature is that cheat's own.
int cheat_of(const char* package_id, const char* feature_id) {
  // Both halves must agree: package "vxm-invincible" with feature "invincible" is cheat 3, while
  // the same package with a different feature id is -1.
  int c = cheat_of_package(package_id);
  return c >= 0 && same_id(feature_id, cheat_id(c)) ? c : -1;
}

bool is_widescreen(const char* package_id, const char* feature_id) {
  return same_id(package_id, WIDESCREEN_PACKAGE) && same_id(feature_id, WIDESCREEN_FEATURE);
}

// Index split: the base's items first, then one per cheat.
bool base_index(int index, int base_count) { return index >= 0 && index < base_count; }
// With 5 base items and a cheat_count() of 4, index 7 is cheat 2 and index 9 gives -1.
int cheat_slot(int index, int base_count) {
  int c = index - base_count;
  return index >= base_count && c < cheat_count() ? c : -1;
}

int mods_package_count(void*) { return base_package_count() + cheat_count(); }

// A base index is only possible when base_package_count() is above zero, which needs a base
// service, so mods_base_service is non-null in that branch. The widescreen package keeps the
// base's fields apart from its option count and description.
int mods_get_package(void*, int index, ModPackageInfo* out) {
  int n = base_package_count();
  if (base_index(index, n)) {
    if (!mods_base_service->get_package) return 0;
    int r = mods_base_service->get_package(base_user(), index, out);
    if (r && out && same_id(out->id, WIDESCREEN_PACKAGE)) {
      out->option_count = 2;
      std::snprintf(out->description, sizeof out->description, "%s",
                    "Wider Vexmarrow scenery and actors without stretching. On by default; disable it for the "
                    "original 4:3 view.");
    }
    return r;
  }
  int c = cheat_slot(index, n);
  if (c < 0 || !out) return 0;
  // Clearing first leaves every field the cheat rows do not set at zero or empty.
  std::memset(out, 0, sizeof *out);
  std::snprintf(out->id, sizeof out->id, "%s%s", CHEAT_PREFIX, cheat_id(c));
  std::snprintf(out->version, sizeof out->version, "1");
  std::snprintf(out->name, sizeof out->name, "%s", cheat_label(c));
  std::snprintf(out->author, sizeof out->author, "%s", CHEAT_AUTHOR);
  std::snprintf(out->description, sizeof out->description, "%s", cheat_description(c));
  out->enabled = cheat_enabled(c);
  return 1;
}

// Cheat packages are switched here and always report success. Anything else goes to the base, or
// fails with 0 when the base has no handler.
int mods_set_package_enabled(void*, const char* package_id, int enabled) {
  int c = cheat_of_package(package_id);
  if (c >= 0) {
    cheat_set_enabled(c, enabled);
    return 1;
  }
  if (!mods_base_service || !mods_base_service->set_package_enabled) return 0;
  return mods_base_service->set_package_enabled(base_user(), package_id, enabled);
}

int mods_feature_count(void*) { return base_feature_count() + cheat_count(); }

int mods_get_feature(void*, int index, ModFeatureInfo* out) {
  int n = base_feature_count();
  if (base_index(index, n)) {
    if (!mods_base_service->get_feature) return 0;
    int r = mods_base_service->get_feature(base_user(), index, out);
    // Unlike the package branch, this needs a result of exactly 1 before it rewrites the
    // widescreen feature, and its status follows the base's enabled flag.
    if (r == 1 && out && is_widescreen(out->package_id, out->id)) {
      out->option_count = 2;
      std::snprintf(out->description, sizeof out->description, "%s",
                    "Draw the wider Vexmarrow world without stretching. Adaptive fits the window; choose when "
                    "offscreen enemies become active.");
      std::snprintf(out->status, sizeof out->status, "%s", out->enabled ? "Enabled" : "Disabled (original 4:3 view)");
    }
    return r;
  }
  int c = cheat_slot(index, n);
  if (c < 0 || !out) return 0;
  std::memset(out, 0, sizeof *out);
  std::snprintf(out->id, sizeof out->id, "%s", cheat_id(c));
  std::snprintf(out->package_id, sizeof out->package_id, "%s%s", CHEAT_PREFIX, cheat_id(c));
  std::snprintf(out->package_version, sizeof out->package_version, "1");
  std::snprintf(out->package_name, sizeof out->package_name, "%s", cheat_label(c));
  std::snprintf(out->name, sizeof out->name, "%s", cheat_label(c));
  std::snprintf(out->author, sizeof out->author, "%s", CHEAT_AUTHOR);
  std::snprintf(out->description, sizeof out->description, "%s", cheat_description(c));
  std::snprintf(out->group, sizeof out->group, "Cheats");
  out->enabled = cheat_enabled(c);
  // Only the start-stage cheat has an option, the stage choice.
  out->option_count = c == CHEAT_START_STAGE ? 1 : 0;
  std::snprintf(out->status, sizeof out->status, "%s", out->enabled ? "Enabled" : "Disabled");
  return 1;
}

int mods_get_feature_option(void*, const char* package_id, const ModFeatureInfo* feature, int index,
                            ModOptionInfo* out) {
  const char* feature_id = feature ? feature->id : nullptr;
  int c = cheat_of(package_id, feature_id);
  // A cheat feature never falls through to the base: for any cheat but start-stage, or any index
  // but 0, the answer is 0.
  if (c >= 0) {
    if (c != CHEAT_START_STAGE || index != 0 || !out) return 0;
    std::memset(out, 0, sizeof *out);
    std::snprintf(out->id, sizeof out->id, "%s", STAGE_OPTION);
    std::snprintf(out->label, sizeof out->label, "Stage");
    std::snprintf(out->description, sizeof out->description, "Stage a new game begins at.");
    std::snprintf(out->value, sizeof out->value, "%d", cheat_get_start_stage());
    std::snprintf(out->default_value, sizeof out->default_value, "1");
    out->type = 1;
    out->step = 1;
    out->choice_count = 7;
    return 1;
  }
  // Only the widescreen feature's second option is supplied here; its index 0 and other features'
  // options come from the base.
  if (feature && is_widescreen(package_id, feature_id) && index == 1) {
    if (!out) return 0;
    std::memset(out, 0, sizeof *out);
    std::snprintf(out->id, sizeof out->id, "%s", SPAWN_OPTION);
    std::snprintf(out->label, sizeof out->label, "Enemy activation");
    std::snprintf(out->description, sizeof out->description, "%s",
                  "Expanded activates enemies across the wider view. Original keeps the original screen's spawn "
                  "and despawn timing.");
    std::snprintf(out->value, sizeof out->value, "%s", widescreen_get_spawn_range());
    std::snprintf(out->default_value, sizeof out->default_value, "expanded");
    out->type = 1;
    out->step = 1;
    out->choice_count = 2;
    return 1;
  }
  if (!mods_base_service || !mods_base_service->get_feature_option) return 0;
  return mods_base_service->get_feature_option(base_user(), package_id, feature, index, out);
}

int mods_get_feature_option_choice(void*, const char* package_id, const ModFeatureInfo* feature,
                                   const ModOptionInfo* option, int index, ModChoiceInfo* out) {
  const char* feature_id = feature ? feature->id : nullptr;
  const char* option_id = option ? option->id : nullptr;
  // Index is cast to unsigned so negatives also fail the range check. Index 2 gives value "3" and
  // label "Stage 3", covering stages 1 to 7.
  if (cheat_of(package_id, feature_id) >= 0) {
    if (!out || !same_id(option_id, STAGE_OPTION) || static_cast<unsigned>(index) > 6u) return 0;
    std::memset(out, 0, sizeof *out);
    std::snprintf(out->value, sizeof out->value, "%d", index + 1);
    std::snprintf(out->label, sizeof out->label, "Stage %d", index + 1);
    return 1;
  }
  // Choice 0 is expanded and 1 is original, matching the option's default of expanded.
  if (feature && is_widescreen(package_id, feature_id) && same_id(option_id, SPAWN_OPTION)) {
    if (!out || static_cast<unsigned>(index) > 1u) return 0;
    std::memset(out, 0, sizeof *out);
    std::snprintf(out->value, sizeof out->value, "%s", index == 0 ? "expanded" : "original");
    std::snprintf(out->label, sizeof out->label, "%s", index == 0 ? "Expanded Spawn Range" : "Original Spawn Range");
    return 1;
  }
  if (!mods_base_service || !mods_base_service->get_feature_option_choice) return 0;
  return mods_base_service->get_feature_option_choice(base_user(), package_id, feature, option, index, out);
}

// A cheat's feature toggles the same flag as its package, so either switch changes both rows.
int mods_set_feature_enabled(void*, const char* package_id, const char* feature_id, int enabled) {
  int c = cheat_of(package_id, feature_id);
  if (c >= 0) {
    cheat_set_enabled(c, enabled);
    return 1;
  }
  if (!mods_base_service || !mods_base_service->set_feature_enabled) return 0;
  return mods_base_service->set_feature_enabled(base_user(), package_id, feature_id, enabled);
}

int mods_set_feature_option(void*, const char* package_id, const ModFeatureInfo* feature,
                            const ModOptionInfo* option, const char* value) {
  const char* feature_id = feature ? feature->id : nullptr;
  const char* option_id = option ? option->id : nullptr;
  // Returns whatever cheat_parse_start_stage reports, 0 for text it rejects, in which case the
  // stage is unchanged.
  if (cheat_of(package_id, feature_id) >= 0) {
    if (!same_id(option_id, STAGE_OPTION)) return 0;
    return cheat_parse_start_stage(value);
  }
  if (feature && is_widescreen(package_id, feature_id) && same_id(option_id, SPAWN_OPTION))
    return widescreen_set_spawn_range(value);
  if (!mods_base_service || !mods_base_service->set_feature_option) return 0;
  return mods_base_service->set_feature_option(base_user(), package_id, feature, option, value);
}

int mods_validation_issue_count(void*, const char* package_id, const ModFeatureInfo* feature) {
  // Cheat packages report no validation issues without asking the base.
  if (cheat_of_package(package_id) >= 0) return 0;
  if (!mods_base_service || !mods_base_service->validation_issue_count) return 0;
  return mods_base_service->validation_issue_count(base_user(), package_id, feature);
}

// The base's apply (settings.ini); true without a base apply.
bool base_apply(const char* launch_path) {
  // Clearing the text here drops an error left by an earlier settings write, so mods_last_error
  // reports only the latest attempt.
  mods_error_text[0] = '\0';
  return !mods_base_service || !mods_base_service->apply || mods_base_service->apply(base_user(), launch_path);
}

// The table's apply, called as the player chooses Play: the base's, then
// vxm-video.ini. The settings are in effect for the game whether or not the
// file takes them, so a file that cannot be written (a read-only folder) does
// not keep the game from starting: the write has said which file and why.
int mods_apply(void*, const char* launch_path) {
  if (!base_apply(launch_path)) return 0;
  // A failure here leaves SAVE_ERROR in mods_error_text, which mods_last_error reports before the
  // base's error.
  mods_write_settings_file();
  return 1;
}

// Never returns null: the adapter's own error comes first, then the base's, else an empty string.
const char* mods_last_error(void*) {
  if (mods_error_text[0]) return mods_error_text;
  if (mods_base_service && mods_base_service->last_error) {
    const char* text = mods_base_service->last_error(base_user());
    return text ? text : "";
  }
  return "";
}

}  // namespace

// Runs the base apply with no launch path. When it fails, the file is not written and 0 comes
// back; otherwise the result is the file write's.
int mods_save_settings() { return base_apply(nullptr) ? mods_write_settings_file() : 0; }

// A null base gives null and leaves the earlier state as it was. The base table is copied whole,
// so slots not replaced below keep the base's functions and user_data, and the replaced ones reach
// the base through mods_base_service.
ModsService* mods_install_decorator(ModsService* base) {
  if (!base) return nullptr;
  mods_base_service = base;
  mods_decorated_service = *base;
  ModsService& s = mods_decorated_service;
  s.package_count = mods_package_count;
  s.get_package = mods_get_package;
  s.set_package_enabled = mods_set_package_enabled;
  s.apply = mods_apply;
  s.last_error = mods_last_error;
  s.feature_count = mods_feature_count;
  s.get_feature = mods_get_feature;
  s.get_feature_option = mods_get_feature_option;
  s.get_feature_option_choice = mods_get_feature_option_choice;
  s.set_feature_enabled = mods_set_feature_enabled;
  s.set_feature_option = mods_set_feature_option;
  s.validation_issue_count = mods_validation_issue_count;
  return &s;
}

// Wraps the host's mod list so the launcher also shows the cheats (one
// package and one feature each) and the spawn-range choice, and so applying
// the list also saves vxm-video.ini. Anything else goes to the wrapped table.
#include <cstdio>
#include <cstring>

#include "launcher/core/launcher_types.h"
#include "runtime/adapter/cheats.h"
#include "runtime/adapter/mods.h"
#include "runtime/adapter/widescreen.h"

namespace {

constexpr const char* WIDESCREEN_PACKAGE = "custom-widescreen";
constexpr const char* WIDESCREEN_FEATURE = "widescreen";
constexpr const char* SPAWN_FEATURE = "spawn-range";
constexpr const char* CHEAT_PREFIX = "vxm-";

ModsService* mods_base_service = nullptr;
ModsService mods_decorated_service{};

void* base_user() { return mods_base_service ? mods_base_service->user_data : nullptr; }

int base_feature_count() {
  return mods_base_service && mods_base_service->feature_count ? mods_base_service->feature_count(base_user()) : 0;
}

int base_package_count() {
  return mods_base_service && mods_base_service->package_count ? mods_base_service->package_count(base_user()) : 0;
}

// Features: the base's, then the spawn-range switch, then the four cheats.
enum class Item { BASE, SPAWN, CHEAT, NONE };

Item feature_item(int index, int* sub) {
  int n = base_feature_count();
  if (index < 0) return Item::NONE;
  if (index < n) {
    *sub = index;
    return Item::BASE;
  }
  if (index == n) return Item::SPAWN;
  int c = index - n - 1;
  if (c < cheat_count()) {
    *sub = c;
    return Item::CHEAT;
  }
  return Item::NONE;
}

Item package_item(int index, int* sub) {
  int n = base_package_count();
  if (index < 0) return Item::NONE;
  if (index < n) {
    *sub = index;
    return Item::BASE;
  }
  int c = index - n;
  if (c < cheat_count()) {
    *sub = c;
    return Item::CHEAT;
  }
  return Item::NONE;
}

int mods_feature_count(void*) { return base_feature_count() + 1 + cheat_count(); }

int mods_feature_info(void*, int index, ModFeatureInfo* out, int flags) {
  int sub = 0;
  switch (feature_item(index, &sub)) {
    case Item::BASE: {
      if (!mods_base_service->feature_info) return 0;
      int r = mods_base_service->feature_info(base_user(), sub, out, flags);
      if (r && out && !std::strncmp(out->package, WIDESCREEN_PACKAGE, sizeof out->package) &&
          !std::strncmp(out->id, WIDESCREEN_FEATURE, sizeof out->id))
        std::snprintf(out->description, sizeof out->description, "%s",
                      "Draw the wider Vexmarrow world without stretching. Adaptive fits the window; choose when "
                      "offscreen enemies become active.");
      return r;
    }
    case Item::SPAWN:
      if (!out) return 0;
      std::memset(out, 0, sizeof *out);
      std::snprintf(out->id, sizeof out->id, "%s", SPAWN_FEATURE);
      std::snprintf(out->name, sizeof out->name, "%s", "Expanded Spawn Range");
      std::snprintf(out->package, sizeof out->package, "%s", WIDESCREEN_PACKAGE);
      std::snprintf(out->description, sizeof out->description, "%s",
                    "Expanded activates enemies across the wider view. Original keeps the original screen's "
                    "spawn and despawn timing.");
      out->enabled = g_widescreen.expanded ? 1 : 0;
      return 1;
    case Item::CHEAT:
      if (!out) return 0;
      std::memset(out, 0, sizeof *out);
      std::snprintf(out->id, sizeof out->id, "%s", cheat_id(sub));
      std::snprintf(out->name, sizeof out->name, "%s", cheat_label(sub));
      std::snprintf(out->package, sizeof out->package, "%s%s", CHEAT_PREFIX, cheat_id(sub));
      std::snprintf(out->description, sizeof out->description, "%s", cheat_description(sub));
      out->enabled = cheat_enabled(sub);
      return 1;
    case Item::NONE:
      break;
  }
  return 0;
}

int mods_set_feature(void*, int index, int enabled) {
  int sub = 0;
  switch (feature_item(index, &sub)) {
    case Item::BASE:
      return mods_base_service->set_feature ? mods_base_service->set_feature(base_user(), sub, enabled) : 0;
    case Item::SPAWN:
      return widescreen_set_spawn_range(enabled ? "expanded" : "original");
    case Item::CHEAT:
      cheat_set_enabled(sub, enabled);
      return 1;
    case Item::NONE:
      break;
  }
  return 0;
}

int mods_package_count(void*) { return base_package_count() + cheat_count(); }

int mods_package_info(void*, int index, ModPackageInfo* out) {
  int sub = 0;
  switch (package_item(index, &sub)) {
    case Item::BASE: {
      if (!mods_base_service->package_info) return 0;
      int r = mods_base_service->package_info(base_user(), sub, out);
      if (r && out && !std::strncmp(out->id, WIDESCREEN_PACKAGE, sizeof out->id))
        std::snprintf(out->description, sizeof out->description, "%s",
                      "Wider Vexmarrow scenery and actors without stretching. On by default; disable it for the "
                      "original 4:3 view.");
      return r;
    }
    case Item::CHEAT:
      if (!out) return 0;
      std::memset(out, 0, sizeof *out);
      std::snprintf(out->id, sizeof out->id, "%s%s", CHEAT_PREFIX, cheat_id(sub));
      std::snprintf(out->name, sizeof out->name, "%s", cheat_label(sub));
      std::snprintf(out->version, sizeof out->version, "%s", "1");
      std::snprintf(out->description, sizeof out->description, "%s", cheat_description(sub));
      out->enabled = cheat_enabled(sub);
      return 1;
    default:
      break;
  }
  return 0;
}

int mods_set_package(void*, int index, int enabled) {
  int sub = 0;
  switch (package_item(index, &sub)) {
    case Item::BASE:
      return mods_base_service->set_package ? mods_base_service->set_package(base_user(), sub, enabled) : 0;
    case Item::CHEAT:
      cheat_set_enabled(sub, enabled);
      return 1;
    default:
      break;
  }
  return 0;
}

int mods_apply(void*, const char* media_path) {
  mods_error_text[0] = '\0';
  if (mods_base_service && mods_base_service->apply && !mods_base_service->apply(base_user(), media_path)) return 0;
  return mods_write_settings_file();
}

const char* mods_last_error(void*) {
  if (mods_error_text[0]) return mods_error_text;
  if (mods_base_service && mods_base_service->last_error) {
    const char* text = mods_base_service->last_error(base_user());
    return text ? text : "";
  }
  return "";
}

}  // namespace

int mods_save_settings() { return mods_apply(nullptr, nullptr); }

ModsService* mods_install_decorator(ModsService* base) {
  if (!base) return nullptr;
  mods_base_service = base;
  mods_decorated_service = *base;
  mods_decorated_service.feature_count = mods_feature_count;
  mods_decorated_service.feature_info = mods_feature_info;
  mods_decorated_service.set_feature = mods_set_feature;
  mods_decorated_service.package_count = mods_package_count;
  mods_decorated_service.package_info = mods_package_info;
  mods_decorated_service.set_package = mods_set_package;
  mods_decorated_service.apply = mods_apply;
  mods_decorated_service.last_error = mods_last_error;
  return &mods_decorated_service;
}

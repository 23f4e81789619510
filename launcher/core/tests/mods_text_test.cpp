#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "launcher_model.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

struct Feature {
    const char* package;
    int enabled, optional;
};

const Feature kFeatures[] = {{"wide", 1, 1}, {"wide", 0, 1}, {"core", 1, 0}, {"cheats", 1, 1}};
int g_count = 4;

int count(void*) { return g_count; }
int info(void*, int i, ModFeatureInfo* out) {
    if (i == 1) return 0;   // an unreadable feature is skipped
    std::snprintf(out->package_id, sizeof out->package_id, "%s", kFeatures[i].package);
    out->enabled = kFeatures[i].enabled;
    out->optional = kFeatures[i].optional;
    return 1;
}

}  // namespace

TEST(LauncherText, PassesTextThrough) {
    const char* s = "PLAY";
    EXPECT_EQ(launcher_text(s), s);
    EXPECT_STREQ(launcher_text(nullptr), "");
}

TEST(ModFeatures, LockHoldsOptionalFeatures) {
    ModsService svc{};
    svc.feature_count = count;
    svc.get_feature = info;
    ModFeatureInfo optional_on{};
    optional_on.enabled = 1;
    optional_on.optional = 1;
    ModFeatureInfo required{};
    required.optional = 0;

    EXPECT_TRUE(launcher_mod_feature_active(&svc, &optional_on));
    EXPECT_FALSE(launcher_mod_feature_locked(&svc, &optional_on));
    EXPECT_EQ(launcher_mod_active_count(&svc), 3);   // wide (on), core, cheats; the unreadable one is skipped
    EXPECT_TRUE(launcher_mod_package_free(&svc, "cheats"));

    svc.lock = 1;
    EXPECT_FALSE(launcher_mod_feature_active(&svc, &optional_on));
    EXPECT_TRUE(launcher_mod_feature_locked(&svc, &optional_on));
    EXPECT_TRUE(launcher_mod_feature_active(&svc, &required));
    EXPECT_FALSE(launcher_mod_feature_active(&svc, nullptr));
    EXPECT_EQ(launcher_mod_active_count(&svc), 1);
    EXPECT_FALSE(launcher_mod_package_free(&svc, "cheats"));
    EXPECT_TRUE(launcher_mod_package_free(&svc, "core"));
    EXPECT_TRUE(launcher_mod_package_free(&svc, "nothing"));

    g_count = -1;
    EXPECT_EQ(launcher_mod_active_count(&svc), 0);
    g_count = 4;
    EXPECT_EQ(launcher_mod_active_count(nullptr), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace

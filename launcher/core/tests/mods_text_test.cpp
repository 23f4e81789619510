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

// Each byte that is no part of a well-formed character shows as one U+FFFD;
// every valid letter around it stays.
TEST(LauncherText, ShownTextMarksEachInvalidByte) {
#define BAD "\xEF\xBF\xBD"
    struct Case {
        const char* what;
        const char* raw;
        const char* shown;
    } cases[] = {
        {"Latin-1 letter", "lat\xE9n.bin", "lat" BAD "n.bin"},
        {"valid letters of 2, 3 and 4 bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"3-byte letter cut short", "a\xE2\x82" "b", "a" BAD BAD "b"},
        {"4-byte letter cut short at the end", "a\xF0\x9F\x98", "a" BAD BAD BAD},
        {"stray continuation bytes", "\x80\xBF" "x", BAD BAD "x"},
        {"overlong 2-byte", "\xC0\xAF\xC1\xBF", BAD BAD BAD BAD},
        {"overlong 3-byte", "\xE0\x80\xAF", BAD BAD BAD},
        {"overlong 4-byte", "\xF0\x8F\xBF\xBF", BAD BAD BAD BAD},
        {"surrogate", "\xED\xA0\x80" "z", BAD BAD BAD "z"},
        {"last letter before the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", BAD BAD BAD BAD},
        {"U+10FFFF itself", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"bytes no letter starts with", "\xF5\xFF\xFE", BAD BAD BAD},
        {"plain ASCII", "game.bin", "game.bin"},
        {"empty", "", ""},
    };
#undef BAD
    for (const Case& c : cases) EXPECT_EQ(launcher_shown_text(c.raw), c.shown) << c.what;
    EXPECT_EQ(launcher_shown_text(nullptr), "");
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

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// A shown text copied into a fixed buffer is cut between characters: a mark
// or a letter is whole or absent, never a piece that would show as more marks.
TEST(LauncherText, ShownCopyCutsBetweenCharacters) {
#define BAD "\xEF\xBF\xBD"
    struct Case {
        const char* raw;
        size_t cap;
        const char* out;
    } cases[] = {
        {"lat\xE9n.bin", 64, "lat" BAD "n.bin"},
        {"lat\xE9n.bin", 6, "lat"},            // the mark does not fit whole
        {"lat\xE9n.bin", 7, "lat" BAD},
        {"caf\xC3\xA9!", 5, "caf"},           // nor does the valid letter
        {"caf\xC3\xA9!", 6, "caf\xC3\xA9"},
        {"abc", 1, ""},
    };
    for (const Case& c : cases) {
        char out[64];
        size_t n = launcher_shown_copy(c.raw, out, c.cap);
        EXPECT_STREQ(out, c.out) << c.raw << " in " << c.cap;
        EXPECT_EQ(n, std::strlen(c.out));
    }
    char one = 'x';
    EXPECT_EQ(launcher_shown_copy("abc", &one, 0), 0u);
    EXPECT_EQ(one, 'x');
#undef BAD
}

// A field showing a name that is not UTF-8 is edited in its shown form; the
// edit lands on the real bytes, and what the user did not touch keeps them.
TEST(LauncherText, ShownEditKeepsTheBytesTheEditLeftAlone) {
#define BAD "\xEF\xBF\xBD"
    struct Case {
        const char* what;
        const char* raw;
        const char* edited;   // the shown text after the edit
        const char* real;     // the bytes it stands for
    } cases[] = {
        {"typed at the end", "lat\xE9n.bin", "lat" BAD "n.bin2", "lat\xE9n.bin2"},
        {"typed at the start", "lat\xE9n.bin", "/x/lat" BAD "n.bin", "/x/lat\xE9n.bin"},
        {"letter deleted after the mark", "lat\xE9n.bin", "lat" BAD ".bin", "lat\xE9.bin"},
        {"letter deleted before the mark", "lat\xE9n.bin", "la" BAD "n.bin", "la\xE9n.bin"},
        {"the mark deleted", "lat\xE9n.bin", "latn.bin", "latn.bin"},
        {"the mark typed over", "lat\xE9n.bin", "lat\xC3\xA9n.bin", "lat\xC3\xA9n.bin"},
        {"a mark typed by the user is its own bytes", "ab", "a" BAD "b", "a\xEF\xBF\xBD" "b"},
        {"one of two marks deleted", "a\xE9\xE8z", "a" BAD "z", "a\xE9z"},
        {"every byte of a cut-short letter kept", "a\xE2\x82" "b", "a" BAD BAD "bc", "a\xE2\x82" "bc"},
        {"a valid letter changed to one sharing its lead byte", "\xC3\xA9\xFF", "\xC3\xA8" BAD,
         "\xC3\xA8\xFF"},
        {"pieces met by deleting between them stay apart", "\xE2\x82X\xAC", BAD BAD BAD, "\xE2\x82\xAC"},
        {"the same letter twice, one deleted", "\xE9" "aa\xE9", BAD "a" BAD, "\xE9" "a\xE9"},
        {"all replaced", "\xE9\xE9", "new", "new"},
        {"all deleted", "lat\xE9n", "", ""},
        {"nothing there before", "", "typed", "typed"},
    };
#undef BAD
    for (const Case& c : cases) {
        std::vector<ShownPiece> before = launcher_shown_pieces(c.raw);
        EXPECT_EQ(launcher_pieces_text(before, true), c.raw) << c.what;
        EXPECT_EQ(launcher_pieces_text(before, false), launcher_shown_text(c.raw)) << c.what;
        std::vector<ShownPiece> after = launcher_shown_edit(before, c.edited);
        EXPECT_EQ(launcher_pieces_text(after, true), c.real) << c.what;
        EXPECT_EQ(launcher_pieces_text(after, false), c.edited) << c.what;
    }
    // Pieces met by an edit stay apart in the next edit too.
    std::vector<ShownPiece> met = launcher_shown_edit(launcher_shown_pieces("\xE2\x82X\xAC"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    met = launcher_shown_edit(met, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.bin");
    EXPECT_EQ(launcher_pieces_text(met, true), "\xE2\x82\xAC.bin");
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

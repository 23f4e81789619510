// Pure rules of the second-half screens: binding texts, the auto-map
// sequence, row labels, mod search and option values, link checks and the
// handling of text that comes from peers.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "s2_fixture.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Wraps input_code_text with a 96-byte buffer so that each case can compare its result as a
// std::string.
std::string code_text(BindingCode code) {
    char out[96];
    input_code_text(code, out, sizeof out);
    return out;
}

}  // namespace

// The cases show that codes of 0 or below read "(unbound)", low codes name one button, and 100 and
// 101 name SDL's first axis with "-" and "+". From 1000 up, each set bit adds a button to a chord
// joined by " + ", and 1000 with no bits reads "(unbound)". A code far past SDL's named axes falls
// back to the bare word "axis" with its sign.
TEST(InputCodeText, NamesButtonsAxesAndChords) {
    std::string axis0 = SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_LEFTX);
    struct Case {
        BindingCode code;
        std::string want;
    } cases[] = {
        {0, "(unbound)"},     {-5, "(unbound)"},      {1, "a"},
        {11, "r1"},           {5, "select"},          {8, "l3"},
        {101, axis0 + "+"},   {100, axis0 + "-"},
        {1003, "a + b"},      {1000, "(unbound)"},    {1000 + (1 << 6) + (1 << 4), "select + start"},
        {100 + 2 * 40, "axis-"},
    };
    // The code is streamed after each failure so that a failing case can be told apart from the
    // others.
    for (const Case& c : cases) EXPECT_EQ(code_text(c.code), c.want) << c.code;
}

TEST(InputCodeText, CutsToTheCallersBuffer) {
    char small[4];
    // A 4-byte buffer holds three characters and the terminator, so "a + b" is cut to "a +" and is
    // not overrun.
    input_code_text(1003, small, sizeof small);
    EXPECT_STREQ(small, "a +");
}

TEST(ShortcutPadText, AddsTheSelectChordOnlyOnPsx) {
    S2Model gen;
    char out[112];
    // The model's default profile is not "psx", so code 5 comes back with no extra chord.
    shortcut_pad_text(gen.get(), 5, out);
    EXPECT_STREQ(out, "select");

    // A copy of the profile is changed so that only platform_id differs. The model points at this
    // local copy, which lives until the end of the test.
    PlatformProfile psx = *gen->platform_profile;
    psx.platform_id = "psx";
    gen->platform_profile = &psx;
    shortcut_pad_text(gen.get(), 5, out);
    EXPECT_STREQ(out, "select + select");
    shortcut_pad_text(gen.get(), 1003, out);   // a chord already names its buttons
    EXPECT_STREQ(out, "a + b");
}

TEST(ControllerShortcuts, OnPsxNeedPlayerOnesConnectedPad) {
    S2Model m;
    // With the default profile the shortcuts are on no matter how player 1 is set up.
    EXPECT_TRUE(controller_shortcuts_enabled(m.get()));
    PlatformProfile psx = *m->platform_profile;
    psx.platform_id = "psx";
    m->platform_profile = &psx;
    EXPECT_FALSE(controller_shortcuts_enabled(m.get()));   // keyboard player 1
    // Choosing a pad device for player 1 is still not enough while no pad is connected.
    m->settings.device[0] = 2;
    EXPECT_FALSE(controller_shortcuts_enabled(m.get()));   // no pad connected
}

class AutoMap : public ::testing::Test {
protected:
    // auto_map_next and auto_map_player are globals. Stopping before and after each test keeps one
    // test's sequence from leaking into the next.
    void SetUp() override { auto_map_stop(); }
    void TearDown() override { auto_map_stop(); }
};

TEST_F(AutoMap, KeyboardSequenceCapturesEverySlotInOrderThenStops) {
    // Setting the globals by hand starts a run at slot 0 for player 1 without going through the
    // screen.
    auto_map_next = 0;
    auto_map_player = 0;
    AutoMapInput in{};
    in.count = 8;
    for (int want = 0; want < 8; ++want) {
        int32_t pos = -1;
        // Each advance with no capture open hands out the slot in auto_map_next and moves it on by
        // one. Eight advances therefore give positions 0 to 7 in order.
        ASSERT_EQ(auto_map_advance(in, &pos), AUTO_MAP_CAPTURE);
        EXPECT_EQ(pos, want);
        EXPECT_EQ(auto_map_next, want + 1);
        in.capture_active = true;   // waits while the capture is open
        EXPECT_EQ(auto_map_advance(in, &pos), AUTO_MAP_WAIT);
        in.capture_active = false;
    }
    // Once every slot up to count has been handed out, the next advance stops and resets both
    // globals to -1. This is why a null position pointer is accepted here.
    EXPECT_EQ(auto_map_advance(in, nullptr), AUTO_MAP_STOP);
    EXPECT_EQ(auto_map_next, -1);
    EXPECT_EQ(auto_map_player, -1);
}

TEST_F(AutoMap, PadSideWaitsForTheReleaseAndEscapeStops) {
    auto_map_next = 3;
    auto_map_player = 1;
    AutoMapInput in{};
    in.count = 12;
    in.pad_side = true;
    in.pad_connected = true;
    in.pad_idle = false;
    // On the pad side, a pad that is connected but not idle holds the sequence. auto_map_next
    // stays at 3 because no slot was handed out.
    EXPECT_EQ(auto_map_advance(in, nullptr), AUTO_MAP_WAIT);
    EXPECT_EQ(auto_map_next, 3);
    in.pad_side = false;   // the keyboard side never waits for the pad
    int32_t pos = -1;
    EXPECT_EQ(auto_map_advance(in, &pos), AUTO_MAP_CAPTURE);
    EXPECT_EQ(pos, 3);
    // Escape ends the run at once, even with slots still left.
    in.escape = true;
    EXPECT_EQ(auto_map_advance(in, nullptr), AUTO_MAP_STOP);
    EXPECT_EQ(auto_map_next, -1);
}

// The wait for the pad to be let go ends when it is, or once it has lasted
// PAD_RELEASE_WAIT_SECONDS all the same; each wait is timed from its own start.
TEST_F(AutoMap, TheWaitForThePadNeverLastsForGood) {
    auto_map_next = 0;
    auto_map_player = 0;
    AutoMapInput in{};
    in.count = 12;
    in.pad_side = true;
    in.pad_connected = true;
    // The steps are timed against this limit, so they stay right if the constant changes.
    const double limit = PAD_RELEASE_WAIT_SECONDS;
    struct Step {
        const char* what;
        bool capture_active, idle;
        double now;
        AutoMapStep want;
    } steps[] = {
        {"held as the wait starts", false, false, 100.0, AUTO_MAP_WAIT},
        {"still held, just short of the limit", false, false, 100.0 + limit - 0.01, AUTO_MAP_WAIT},
        {"still held at the limit", false, false, 100.0 + limit, AUTO_MAP_CAPTURE},
        {"the capture is open", true, false, 200.0, AUTO_MAP_WAIT},
        {"a new wait starts from now", false, false, 300.0, AUTO_MAP_WAIT},
        {"let go", false, true, 300.5, AUTO_MAP_CAPTURE},
        {"the next wait", false, false, 301.0, AUTO_MAP_WAIT},
        {"the clock starts over (a new interface)", false, false, 1.0, AUTO_MAP_WAIT},
        {"timed from there", false, false, 1.0 + limit, AUTO_MAP_CAPTURE},
    };
    // Each step sets the capture flag, the pad state and the clock, then advances once. Captures
    // happen at 100 + limit, at the release at 300.5, and at 1.0 + limit. That makes three slots,
    // from 0 to 3. The step at 1.0 has a clock below the last wait's start, and it opens a new
    // wait rather than ending the old one.
    for (const Step& s : steps) {
        in.capture_active = s.capture_active;
        in.pad_idle = s.idle;
        in.now = s.now;
        EXPECT_EQ(auto_map_advance(in, nullptr), s.want) << s.what;
    }
    // Three captures in the table move the next slot from 0 to 3.
    EXPECT_EQ(auto_map_next, 3);
}

TEST(SettingLabels, DeadzoneRangeScaleAndFullscreenLabels) {
    // Up to 50 the slider ends at 50, and from 51 it widens to 100, so a stored deadzone always
    // fits on the slider.
    EXPECT_EQ(deadzone_slider_max(0), 50);
    EXPECT_EQ(deadzone_slider_max(50), 50);
    EXPECT_EQ(deadzone_slider_max(51), 100);
    EXPECT_EQ(deadzone_slider_max(70), 100);
    // Index 0 reads "1x", so labels count from 1x. Indexes past the known scales, such as 7, and
    // past the fullscreen modes, such as 3, give an empty string rather than failing.
    EXPECT_STREQ(window_scale_label(0), "1x");
    EXPECT_STREQ(window_scale_label(4), "4x");
    EXPECT_STREQ(window_scale_label(7), "");
    EXPECT_STREQ(fullscreen_mode_label(1), "Borderless");
    EXPECT_STREQ(fullscreen_mode_label(3), "");
}

// With the profile's mask at 0, solar_offered alone gives bits 11 to 13. With no profile at all,
// the low eleven bits are offered. The launcher hotkey adds bit 16 on top.
TEST(HotkeysOffered, MaskFollowsProfileSolarAndLauncherHotkey) {
    S2Model m;
    const PlatformProfile* prof = m->platform_profile;
    PlatformProfile none_mask = *prof;
    none_mask.hotkey_mask = 0;
    m->platform_profile = &none_mask;
    m->solar_offered = true;
    EXPECT_EQ(hotkeys_offered_mask(m.get()), (1u << 11) | (1u << 12) | (1u << 13));
    m->platform_profile = nullptr;
    m->solar_offered = false;
    EXPECT_EQ(hotkeys_offered_mask(m.get()), 0x7FFu);
    m->open_launcher_hotkey_offered = true;
    EXPECT_EQ(hotkeys_offered_mask(m.get()), 0x7FFu | (1u << 16));
}

// Every field is filled so that each query below can only match through one field.
TEST(ModSearch, MatchesAnyFieldIgnoringCase) {
    ModFeatureInfo f{};
    std::strcpy(f.id, "infinite-lives");
    std::strcpy(f.name, "Infinite Lives");
    std::strcpy(f.package_id, "vxm-infinite-lives");
    std::strcpy(f.package_name, "Lives Pack");
    std::strcpy(f.group, "Cheats");
    std::strcpy(f.author, "Tessary contributors");
    std::strcpy(f.status, "Disabled");
    std::strcpy(f.description, "Never lose a life.");
    struct Case {
        const char* query;
        bool want;
    } cases[] = {{"", true},          {"LIVES", true},       {"vxm-inf", true},   {"lose a", true},
                 {"cheats", true},    {"tessary", true},     {"lives pack", true}, {"disabled", true},
                 {"widescreen", false}, {"life never", false}, {"experimental", false}};
    for (const Case& c : cases) EXPECT_EQ(mod_feature_matches(c.query, f), c.want) << c.query;
    // The stability word is part of the searched text.
    f.stability = 1;
    EXPECT_TRUE(mod_feature_matches("Experimental", f));
    f.stability = 2;
    EXPECT_TRUE(mod_feature_matches("developer", f));
    EXPECT_FALSE(mod_feature_matches("experimental", f));

    ModPackageInfo p{};
    std::strcpy(p.id, "custom-widescreen");
    std::strcpy(p.name, "Widescreen");
    std::strcpy(p.author, "Tessary contributors");
    std::strcpy(p.description, "Wider scenery.");
    EXPECT_TRUE(mod_package_matches("SCENERY", p));
    // Name, id, author and description run together with single spaces.
    EXPECT_TRUE(mod_package_matches("widescreen tessary contributors wider", p));
    EXPECT_FALSE(mod_package_matches("volume", p));
}

// A typed value ends on the largest point min + k*step that is no more than the value clamped to
// [min, max]. For example, 11 is clamped to 10 and lands on 9, 7 lands on 6, and -4 is raised to
// 0.
TEST(ModIntegerOption, CommitsOntoTheStepGridWithinTheRange) {
    ModOptionInfo o{};
    o.min = 0;
    o.max = 10;
    o.step = 3;
    struct Case {
        int64_t typed, want;
    } cases[] = {{11, 9}, {7, 6}, {12, 9}, {-4, 0}, {9, 9}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(mod_integer_commit_value(o, c.typed), c.want) << c.typed;
    o.min = 5;
    o.max = 2;   // a min above max gives min
    EXPECT_EQ(mod_integer_commit_value(o, 100), 5);
    EXPECT_EQ(mod_integer_commit_value(o, -100), 5);
    // max - min over the full int64 range cannot be held in an int64, so the commit has to reach
    // 42 and INT64_MAX without working out that span.
    o.min = INT64_MIN;
    o.max = INT64_MAX;
    o.step = 0;   // a step below 1 counts as 1, and the full range does not overflow
    EXPECT_EQ(mod_integer_commit_value(o, 42), 42);
    EXPECT_EQ(mod_integer_commit_value(o, INT64_MAX), INT64_MAX);
}

// Only text that is wholly a number in range is taken. Trailing letters, empty text, words and
// values past int64 all fall back to min, which is -3 here.
TEST(ModIntegerOption, TextThatIsNoNumberStartsFromMin) {
    ModOptionInfo o{};
    o.min = -3;
    o.max = 10;
    struct Case {
        const char* text;
        int64_t want;
    } cases[] = {{"7", 7}, {"-2", -2}, {"7x", -3}, {"", -3}, {"abc", -3}, {"99999999999999999999", -3}};
    for (const Case& c : cases) {
        std::strcpy(o.value, c.text);
        EXPECT_EQ(mod_integer_parse(o), c.want) << c.text;
    }
}

TEST(ModChoiceOption, PreviewIsTheMatchingLabelOrTheRawValue) {
    ModOptionInfo o{};
    o.choice_count = 3;
    // The choice function answers false outside indexes 0 to 2, which marks the end of the list.
    // The second label is empty on purpose.
    ModChoiceFn choices = [](int i, ModChoiceInfo* out) {
        static const char* values[] = {"fit", "16:9", "21:9"};
        static const char* labels[] = {"Adaptive (fit window)", "", "21:9"};
        if (i < 0 || i > 2) return false;
        std::strcpy(out->value, values[i]);
        std::strcpy(out->label, labels[i]);
        return true;
    };
    char out[128];
    mod_choice_preview(o, choices, "fit", out, sizeof out);
    EXPECT_STREQ(out, "Adaptive (fit window)");
    mod_choice_preview(o, choices, "16:9", out, sizeof out);   // no label: the value
    EXPECT_STREQ(out, "16:9");
    mod_choice_preview(o, choices, "4:3", out, sizeof out);
    EXPECT_STREQ(out, "4:3");
    // An empty ModChoiceFn means there are no choices to search, so the stored value is shown as
    // it is.
    mod_choice_preview(o, ModChoiceFn(), "fit", out, sizeof out);   // no choice operation
    EXPECT_STREQ(out, "fit");
}

// The scheme is matched without regard to letter case, and a host must follow "//". Spaces, line
// breaks, null and empty text are refused. A bare "--help" is refused too, so nothing that is not
// a full http(s) URL reaches the opener.
TEST(ModLinks, OnlyHttpAndHttpsUrlsAreOpened) {
    struct Case {
        const char* url;
        bool want;
    } cases[] = {
        {"https://example.org/mods", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"--help", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(mod_link_allowed(c.url), c.want) << (c.url ? c.url : "(null)");
}

TEST(ModLinks, TheUrlReachesTheOpenerAsOneArgumentWithoutAShell) {
    // The script appends each argument it gets to args.txt in brackets, one line per argument. A
    // URL split by a shell would show up as several lines.
    std::string dir = s2_temp_dir();
    std::string script = dir + "/opener.sh";
    std::string out = dir + "/args.txt";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << out << "'; done\n";
    }
    ::chmod(script.c_str(), 0755);
    // The override makes mods_open_link run this script instead of the desktop opener until it is
    // reset to null.
    mods_link_opener_override(script.c_str());
    // Shell metacharacters stay part of the one argument.
    const char* url = "https://example.org/x;touch${IFS}pwned&y=$(id)";
    EXPECT_TRUE(mods_open_link(url));
    // A refused URL returns false before the opener runs, so args.txt can hold only the first URL.
    EXPECT_FALSE(mods_open_link("file:///etc/passwd"));
    std::string got;
    // The file may not be written yet when mods_open_link returns. The loop polls for up to 200 ×
    // 10 ms, which is 2 seconds.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        got = s2_read_file(out);
    }
    // The override is reset before the checks so that it does not outlast this test.
    mods_link_opener_override(nullptr);
    EXPECT_EQ(got, std::string("[") + url + "]\n");
    // If the ";" or "$(...)" in the URL had been run by a shell, the touch would have created this
    // file.
    EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
}

TEST(ModAuthorLine, EarliestNameInTheTextDecidesNotTheLinkOrder) {
    ModAuthorLink links[3] = {};
    std::strcpy(links[0].name, "Beta");
    std::strcpy(links[0].url, "https://beta.example");
    std::strcpy(links[1].name, "Alpha");
    std::strcpy(links[1].url, "https://alpha.example");
    std::strcpy(links[2].name, "Gamma");   // no URL: ignored
    ModAuthorPiece pieces[8];
    const char* author = "Alpha and Beta, with Gamma";
    // The author text is cut into runs of plain text and linked names. A link index of -1 marks
    // plain text. Which name comes first is decided by where it appears in the text, so "Alpha"
    // (link 1) comes before "Beta" (link 0).
    int n = mod_author_pieces(author, links, 3, pieces, 8);
    ASSERT_EQ(n, 4);
    auto text = [&](int i) { return std::string(pieces[i].text, pieces[i].length); };
    EXPECT_EQ(text(0), "Alpha");
    EXPECT_EQ(pieces[0].link, 1);
    EXPECT_EQ(text(1), " and ");
    EXPECT_EQ(pieces[1].link, -1);
    EXPECT_EQ(text(2), "Beta");
    EXPECT_EQ(pieces[2].link, 0);
    // "Gamma" has a name but no URL, so it stays inside the plain run.
    EXPECT_EQ(text(3), ", with Gamma");
    EXPECT_EQ(pieces[3].link, -1);

    // With no links the whole text is a single plain piece, and empty text gives no pieces at all.
    EXPECT_EQ(mod_author_pieces("Solo", links, 0, pieces, 8), 1);
    EXPECT_EQ(mod_author_pieces("", links, 3, pieces, 8), 0);
    // Two links with the same name: the earlier one in the array wins.
    std::strcpy(links[1].name, "Beta");
    n = mod_author_pieces("Beta", links, 2, pieces, 8);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(pieces[0].link, 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace

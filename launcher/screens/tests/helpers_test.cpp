// Text fitting, path helpers, shader presets and other pure helpers.
#include <gtest/gtest.h>
#include <imgui.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "emoji.h"
#include "launcher_files.h"
#include "launcher_screens.h"
#include "screen_pages.h"
#include "screens1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Compared by bytes only; its strlen tells the tests how much to strip from the front of a result.
const char* const kEllipsis = "\xE2\x80\xA6";

// CalcTextSize needs the font that NewFrame sets up, so this is called only from inside frame
// bodies.
float width_of(const std::string& s) { return ImGui::CalcTextSize(s.c_str()).x; }

}  // namespace

TEST(ExeRelativePath, ResolvesAgainstTheBaseAndKeepsAbsolutePaths) {
    struct Case {
        const char* base;
        const char* path;
        const char* expected;
    } cases[] = {
        {"/opt/vxm/", "assets/img/boxart.tga", "/opt/vxm/assets/img/boxart.tga"},
        {"/opt/vxm", "assets/img/boxart.tga", "/opt/vxm/assets/img/boxart.tga"},   // one slash added
        {"/opt/vxm/", "", "/opt/vxm/"},                                            // the base itself
        {"/opt/vxm/", nullptr, "/opt/vxm/"},
        {"/opt/vxm/", "/etc/x.ini", "/etc/x.ini"},
        {"", "a.txt", "a.txt"},
        // Only '/' separates folders and only a leading '/' is absolute: a
        // backslash or a drive-like "C:" is part of a name, kept as it is.
        {"/opt/vxm/", "C:\\games\\rom.bin", "/opt/vxm/C:\\games\\rom.bin"},
        {"/opt/vxm/", "C:/games/rom.bin", "/opt/vxm/C:/games/rom.bin"},
        {"/opt/vxm/", "C:", "/opt/vxm/C:"},
        {"/opt/vxm/", "sub\\dir\\f.png", "/opt/vxm/sub\\dir\\f.png"},
        {"/opt/vex\\marrow/", "a.txt", "/opt/vex\\marrow/a.txt"},
        {"/opt/vex\\", "a.txt", "/opt/vex\\/a.txt"},   // a folder whose name ends in a backslash
    };
    for (const Case& c : cases) {
        exe_relative_base_override(c.base);
        // Streaming a null char pointer is undefined, so the message prints (null) for it instead.
        EXPECT_EQ(exe_relative_path(c.path), c.expected) << (c.path ? c.path : "(null)");
    }
    // Passed nullptr afterwards, as the fixtures' TearDown does, so the last case's base is not
    // left set for the tests that follow in the process.
    exe_relative_base_override(nullptr);
}

// An asset beside the program is found by its whole path, however deep the
// program's folder (here past 1,300 characters): beside the program first,
// then the source tree's copy, else the name beside the program, which then
// fails to load where it was looked for.
TEST(LauncherAssetPath, BuildsThePathWholeBesideTheProgram) {
    const std::string top = make_temp_dir();
    std::string deep = top;
    // 24 folders of 55 letters, each with a slash, add 24 × 56 = 1344 characters, so the check
    // below holds before any lookup runs.
    for (int i = 0; i < 24; ++i) deep += "/" + std::string(55, char('a' + i));
    ASSERT_GT(deep.size(), 1300u);
    std::filesystem::create_directories(deep + "/assets/img");
    write_file(deep + "/assets/img/only_beside.tga", "x");
    write_file(deep + "/assets/img/flags.png", "x");
    // Lookups resolve against this folder until the override is cleared at the end of the test.
    launcher_set_base_dir_override(deep.c_str());
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"assets/img/only_beside.tga", deep + "/assets/img/only_beside.tga"},
        {"assets/img/flags.png", deep + "/assets/img/flags.png"},   // the source tree has one too
        {"assets/img/nowhere.tga", deep + "/assets/img/nowhere.tga"},
        {"/etc/hostname", "/etc/hostname"},
        {"", ""},
        {nullptr, ""},
    };
    // Stderr is captured so the test also fails if any lookup prints a message, the lookup of the
    // missing file included.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) EXPECT_EQ(launcher_asset_path(c.name), c.expected) << (c.name ? c.name : "(null)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    launcher_set_base_dir_override(nullptr);
    remove_tree(top);
}

TEST(EllipsizeText, KeepsTheEndOfALongPathBehindAnEllipsis) {
    HeadlessImGui ui;
    ui.frame([] {
        const char* path = "/home/player/games/genesis/collections/originals/Vexmarrow (USA).bin";
        char out[256];
        float max = 200.0f;
        ellipsize_text(path, out, sizeof out, max);
        std::string r = out;
        // An ASSERT inside the body returns from the lambda only; frame() still ends and renders.
        ASSERT_EQ(r.rfind(kEllipsis, 0), 0u) << r;
        EXPECT_NE(r.find("Vexmarrow (USA).bin"), std::string::npos) << r;
        EXPECT_LE(width_of(r), max);
        // The longest tail that fits: one more byte would not.
        std::string tail = r.substr(std::strlen(kEllipsis));
        // at is where the kept tail starts in path. Taking one more byte, from at - 1, must no
        // longer fit, which shows the tail is the longest that does.
        size_t at = std::strlen(path) - tail.size();
        // The index at - 1 used below is only valid when at is above 0.
        ASSERT_GT(at, 0u);
        EXPECT_GT(width_of(std::string(kEllipsis) + (path + at - 1)), max);

        ellipsize_text("short.bin", out, sizeof out, 500.0f);
        EXPECT_STREQ(out, "short.bin");
        ellipsize_text("abcdef", out, sizeof out, 1.0f);   // not even the last byte fits
        EXPECT_STREQ(out, kEllipsis);
        // A cap of 4 leaves room for three bytes and the terminator, even though the width would
        // allow all six.
        ellipsize_text("abcdef", out, 4, 500.0f);          // output cut to its buffer
        EXPECT_STREQ(out, "abc");
        // A multi-byte character is never cut in half.
        std::string accents = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
        // Widths 5, 8, ... 77 are tried, 25 in all. At each width, the first byte after the
        // leading kEllipsis (or byte 0 when none was added) must not have the top bits 10 that
        // mark a UTF-8 continuation byte.
        for (float w = 5.0f; w < 80.0f; w += 3.0f) {
            ellipsize_text(accents.c_str(), out, sizeof out, w);
            std::string s = out;
            size_t body = s.rfind(kEllipsis, 0) == 0 ? std::strlen(kEllipsis) : 0;
            if (body < s.size()) {
                EXPECT_NE(static_cast<unsigned char>(s[body]) & 0xC0, 0x80) << w;
            }
        }
    });
}

TEST(FitNameTailCut, CutsTheEndAndFallsBackToTheEllipsisAlone) {
    HeadlessImGui ui;
    ui.frame([] {
        EXPECT_EQ(fit_name_tail_cut("game.srm", 500.0f), "game.srm");
        std::string cut = fit_name_tail_cut("a-very-long-battery-save-name.srm", 80.0f);
        EXPECT_EQ(cut.rfind("a-very", 0), 0u) << cut;
        // The three-byte tail must equal kEllipsis, so the cut keeps the front of the name and
        // puts the mark at the end.
        EXPECT_EQ(cut.substr(cut.size() - 3), kEllipsis);
        EXPECT_LE(width_of(cut), 80.0f);
        // When nothing fits beside the mark, the result is the mark alone.
        EXPECT_EQ(fit_name_tail_cut("abc", 1.0f), kEllipsis);
    });
}

TEST(ButtonShortName, UsesShortNamesForShoulderStickAndBack) {
    struct Case {
        int button;
        const char* name;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_BACK, "select"},          {SDL_CONTROLLER_BUTTON_A, "a"},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, "l3"},         {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "r3"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "l1"},      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "r1"},
        {SDL_CONTROLLER_BUTTON_START, "start"},          {-1, "button"},
        {SDL_CONTROLLER_BUTTON_MAX, "button"},
    };
    // -1 and the MAX count both fall outside the controller's buttons and get the generic name.
    for (const Case& c : cases) EXPECT_STREQ(button_short_name(c.button), c.name) << c.button;
}

TEST(TextContainsNocase, MatchesAsciiCaseInsensitively) {
    struct Case {
        const char* text;
        const char* needle;
        bool expected;
    } cases[] = {
        {"Sony PlayStation", "PLAYSTATION", true}, {"psx", "PSX", true},  {"SEGA GENESIS", "psx", false},
        {"", "", false},                           {nullptr, "a", false}, {"abc", "", true},
        {"abc", nullptr, true},                    {"ab", "abc", false},  {"xxGBAxx", "gba", true},
    };
    // From the table: an empty or null needle matches "abc", an empty needle does not match an
    // empty text, and a null text gives false.
    for (const Case& c : cases)
        EXPECT_EQ(text_contains_nocase(c.text, c.needle), c.expected)
            << (c.text ? c.text : "(null)") << " / " << (c.needle ? c.needle : "(null)");
}

TEST(ShortcutHint, NeverShowsOnGenesis) {
    HeadlessImGui ui;
    GenesisModel m;
    m->shortcut_count = 2;
    m->settings.shortcut_pads[0] = 5;   // a single button
    ui.frame([&] {
        ImVec2 before = ImGui::GetCursorPos();
        draw_shortcut_hint(m.get(), m.theme);
        // An unchanged cursor height means the hint laid out nothing, even with two shortcuts and
        // a single-button pad set on this model.
        EXPECT_EQ(ImGui::GetCursorPos().y, before.y);
    });
}

TEST(PlayerDisplayName, IsTheSettingsNameEvenWhenEmpty) {
    GenesisModel m;
    EXPECT_STREQ(player_display_name(m.get()), "");
    std::strcpy(m->settings.player_name, "Ana");
    EXPECT_STREQ(player_display_name(m.get()), "Ana");
    // A null model still yields an empty string, not a null pointer.
    EXPECT_STREQ(player_display_name(nullptr), "");
}

TEST(JobStatus, CutsToTwoLinesOnWholeCharactersAndSpotsWarnings) {
    HeadlessImGui ui(480, 400);
    ui.frame([] {
        float width = 300.0f;
        // Two wrapped lines at this width, plus one pixel of room for rounding.
        float limit = 2.0f * ImGui::GetTextLineHeight() + 1.0f;
        std::string one = "Downloading toolchain";
        EXPECT_EQ(job_status_fit(one.c_str(), width), one);
        std::string longer;
        // Twelve repeats of a phrase with multi-byte characters, far more than two lines of 300
        // pixels can hold.
        for (int i = 0; i < 12; ++i) longer += "\xC3\xA9t\xC3\xA9 build step ";
        std::string fit = job_status_fit(longer.c_str(), width);
        EXPECT_LE(ImGui::CalcTextSize(fit.c_str(), nullptr, false, width).y, limit);
        ASSERT_GE(fit.size(), 3u);
        EXPECT_EQ(fit.substr(fit.size() - 3), kEllipsis);
        size_t body = fit.size() - 3;
        if (body > 0) {
            // A byte with top bits 110 starts a two-byte UTF-8 character; it must not sit right
            // before kEllipsis with its second byte cut off.
            EXPECT_NE(static_cast<unsigned char>(fit[body - 1]) & 0xE0, 0xC0) << "cut inside a character";
        }
        // The kept body is a byte-for-byte prefix of the input.
        EXPECT_EQ(longer.compare(0, body, fit, 0, body), 0);
    });
    struct Case {
        const char* text;
        bool warning;
    } cases[] = {{"WARNING: disk full", true},
                 {"Working", false},
                 {"Please DO NOT unplug", true},
                 {"Do not close the window", true},
                 {"warning lower case", false},
                 {nullptr, false}};
    // Upper-case "WARNING" and "DO NOT" count as warnings, and so does the mixed-case "Do not".
    // Lower-case "warning" and a null text do not.
    for (const Case& c : cases) EXPECT_EQ(job_status_is_warning(c.text), c.warning) << (c.text ? c.text : "(null)");
}

// ---------------------------------------------------------------------------
// Shader presets.

class ShaderPresets : public ::testing::Test {
protected:
    // Each test gets a fresh temporary tree holding a crt subfolder and an _include folder.
    // Presets are scanned from root_, and relative names resolve against dir_.
    void SetUp() override {
        dir_ = make_temp_dir();
        root_ = dir_ + "/assets/shaders";
        std::filesystem::create_directories(root_ + "/crt");
        std::filesystem::create_directories(root_ + "/_include");
        shader_root_override(root_.c_str());
        exe_relative_base_override((dir_ + "/").c_str());
    }
    void TearDown() override {
        // Both overrides are cleared before the folder they point at is removed.
        shader_root_override(nullptr);
        exe_relative_base_override(nullptr);
        remove_tree(dir_);
    }
    std::string dir_, root_;
};

TEST_F(ShaderPresets, ListsVisibleGlslFilesWithLabelsInByteOrder) {
    write_file(root_ + "/crt/crt-lottes.glslp", "x");
    write_file(root_ + "/Scanlines.GLSL", "x");
    write_file(root_ + "/_include/common.glsl", "x");
    write_file(root_ + "/.hidden.glsl", "x");
    write_file(root_ + "/notes.txt", "x");
    write_file(root_ + "/CRT-easymode.glslp", "x");
    write_file(root_ + "/crt-royale.glslp", "x");
    write_file(root_ + "/scanlines_soft.glsl", "x");
    // A link to a file that does not exist; the scan must skip it, as it skips the hidden file,
    // the .txt file and _include.
    std::filesystem::create_symlink(root_ + "/missing.glsl", root_ + "/broken.glsl");
    const auto& list = scan_shader_presets();
    std::vector<std::string> labels;
    for (const ShaderPreset& p : list) labels.push_back(p.label);
    // Labels follow byte order, so "CRT Easymode" sorts before the "Crt" labels because upper-case
    // R comes before lower-case r. A file in a subfolder gets the folder name in front, and an
    // upper-case extension still counts.
    EXPECT_EQ(labels, (std::vector<std::string>{"CRT Easymode", "Crt Crt Lottes", "Crt Royale", "Scanlines",
                                                "Scanlines Soft"}));
    for (const ShaderPreset& p : list) EXPECT_EQ(p.path.rfind(root_, 0), 0u) << p.path;
}

TEST_F(ShaderPresets, MissingFolderGivesAnEmptyList) {
    remove_tree(root_);
    EXPECT_TRUE(scan_shader_presets().empty());
}

TEST_F(ShaderPresets, StoredPathMatchesInAnyFormOfTheSameFile) {
    write_file(root_ + "/crt/crt-lottes.glslp", "x");
    std::string preset = root_ + "/crt/crt-lottes.glslp";
    EXPECT_TRUE(same_shader_file(preset.c_str(), preset.c_str()));
    // A name relative to the program's folder, which the fixture set to dir_.
    EXPECT_TRUE(same_shader_file(preset.c_str(), "assets/shaders/crt/crt-lottes.glslp"));   // beside the executable
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // From dir_, a name relative to the working directory, even one with a ".." step, reaches the
    // same file.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    EXPECT_TRUE(same_shader_file(preset.c_str(), "./assets/shaders/crt/../crt/crt-lottes.glslp"));
    EXPECT_EQ(shader_preset_value(preset.c_str(), "SEGA GENESIS"), "assets/shaders/crt/crt-lottes.glslp");
    EXPECT_EQ(shader_preset_value(preset.c_str(), "SUPER NINTENDO"), "assets/shaders/crt/crt-lottes.glslp");
    // With root_ as the working directory, one console name gets a value relative to it, while the
    // other keeps the program-relative value.
    ASSERT_EQ(chdir(root_.c_str()), 0);
    EXPECT_EQ(shader_preset_value(preset.c_str(), "SEGA GENESIS"), "crt/crt-lottes.glslp");
    EXPECT_EQ(shader_preset_value(preset.c_str(), "SUPER NINTENDO"), "assets/shaders/crt/crt-lottes.glslp");
    // The working directory is put back before the remaining checks run.
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_FALSE(same_shader_file(preset.c_str(), ""));
    EXPECT_FALSE(same_shader_file(preset.c_str(), nullptr));
    // An empty name, a null name and a name of no existing file never match.
    EXPECT_FALSE(same_shader_file(preset.c_str(), (root_ + "/deleted.glslp").c_str()));
}

// A program folder with a backslash in its name: the presets found there are
// named by their real paths, and a stored name beside the program finds them.
TEST_F(ShaderPresets, AFolderNameWithABackslashIsKeptWhole) {
    const std::string folder = dir_ + "/vex\\marrow";
    const std::string root = folder + "/assets/shaders";
    std::filesystem::create_directories(root);
    write_file(root + "/crt.glsl", "x");
    // These replace the fixture's overrides; TearDown clears them as usual.
    shader_root_override(root.c_str());
    exe_relative_base_override((folder + "/").c_str());
    const auto& list = scan_shader_presets();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, root + "/crt.glsl");
    // The file really exists under the listed path, backslash included.
    EXPECT_TRUE(std::filesystem::is_regular_file(list[0].path)) << list[0].path;
    EXPECT_TRUE(same_shader_file(list[0].path.c_str(), "assets/shaders/crt.glsl"));
}

TEST(EmojiText, ClustersBecomeCodePointsOnceTheirPictureIsReady) {
    const char* flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";   // regional indicators D E
    // Both asserts stop the test if the sheet or its picture for D and E is missing.
    ASSERT_EQ(kui_flag_sheet_load(launcher_asset_path("assets/img/flags.png").c_str()), 1);
    ASSERT_TRUE(kui_flag_sheet_has('D', 'E'));
    std::string src = std::string("ab") + flag + "cd";
    char out[64];
    prepare_emoji_text("plain text", out, sizeof out);
    EXPECT_STREQ(out, "plain text");
    prepare_emoji_text(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "");
    // Before the first font build the text stays as it is.
    launcher_emoji_set_pixel_size(0);
    prepare_emoji_text(src.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), src);
    // Once fonts are built the flag has a picture and one private code point
    // of three bytes stands for it, the same one each time.
    launcher_emoji_set_pixel_size(20);
    prepare_emoji_text(src.c_str(), out, sizeof out);
    std::string r = out;
    // The eight-byte flag pair becomes one three-byte code point: 2 + 3 + 2 = 7 bytes.
    ASSERT_EQ(r.size(), 2u + 3u + 2u);
    EXPECT_EQ(r.substr(0, 2), "ab");
    EXPECT_EQ(r.substr(5), "cd");
    prepare_emoji_text(src.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), r);
    // The code point does not fit: the output ends before it.
    char small[4];
    // Writing "ab" and the code point would need 2 + 3 + 1 = 6 bytes with the terminator, which is
    // more than 4.
    prepare_emoji_text(src.c_str(), small, sizeof small);
    EXPECT_STREQ(small, "ab");
    // Without an emoji provider a pictograph has no picture and stays; a text
    // input still gets a code point for it.
    if (!kui_emoji_available()) {
        const char* grin = "\xF0\x9F\x98\x80";
        prepare_emoji_text(grin, out, sizeof out);
        EXPECT_STREQ(out, grin);
        prepare_emoji_input_text(grin, out, sizeof out);
        EXPECT_EQ(std::strlen(out), 3u);
    }
    // Set back to 0 so that later tests in the process start before the first font build.
    launcher_emoji_set_pixel_size(0);
}

TEST(EmojiText, FlagCodesNeedTwoLetters) {
    HeadlessImGui ui;
    LauncherTheme theme = launcher_theme_for_platform("genesis");
    ui.frame([&] {
        float x = ImGui::GetCursorPosX(), y = ImGui::GetCursorPosY();
        // A code with a digit, an empty code, a single letter and a three-character code each
        // leave the cursor where it was.
        for (const char* code : {"d1", "", "x", "1de"}) {
            country_flag_text(theme, code);
            EXPECT_EQ(ImGui::GetCursorPosX(), x) << code;
            EXPECT_EQ(ImGui::GetCursorPosY(), y) << code;
        }
        country_flag_text(theme, "de");   // drawn, then the line continues
        EXPECT_GT(ImGui::GetCursorPosX(), x);
    });
}

}  // namespace VXM_TEST_FILE
}  // namespace

// The system page's BIOS and FMV rows and the display page's shader row,
// drawn headless and clicked where the frame drew their labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "s2_fixture.h"
#include "screen_pages.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Substring test used for every check against the text a frame drew.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

template <size_t N>
void put(char (&field)[N], const char* text) {
    // N comes from the array itself, so snprintf cuts the text to N-1 characters and always ends
    // it with a null; for example, a char[4] given "abcdef" holds "abc".
    std::snprintf(field, N, "%s", text);
}

// Hovers a drawn label long enough for a delayed tooltip; the last frame's text.
std::string hover_label(S2ClickGui& ui, const std::string& label, int frames = 30) {
    ImVec2 at;
    // Returns a marker string instead of failing, so the caller's EXPECT prints which label was
    // missing.
    if (!s2_find_label(label, &at)) return "(not drawn: " + label + ")";
    ui.mouse(at, false);
    std::string text = ui.frames(frames);
    // Parks the mouse off-screen and runs two frames so the tooltip closes before the next hover
    // or click.
    ui.mouse(ImVec2(-100, -100), false);
    ui.frames(2);
    return text;
}

}  // namespace

class SystemPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Copies the model's profile first and then points the model at the copy, so cases can
        // change platform_id without touching the original.
        profile_ = *m_->platform_profile;
        m_->platform_profile = &profile_;
        // Each frame the harness runs redraws just the system page from the model.
        ui_.body = [this] { draw_system_page(m_.get(), m_.theme); };
    }
    S2Model m_;
    PlatformProfile profile_{};
    S2ClickGui ui_;
};

TEST_F(SystemPage, BiosRowsFollowThePlatformAndTheChoice) {
    struct Case {
        const char* platform;
        const char* bios;
        const char* value;
        const char* button;     // the second line's button, or null
        bool button_enabled;
        const char* tip;
    } cases[] = {
        {"psx", "", "OpenBIOS", "Use OpenBIOS", false, "OpenBIOS is already selected."},
        {"psx", "/bios/scph.bin", "/bios/scph.bin", "Use OpenBIOS", true, "Switch to bundled OpenBIOS (no rebuild)."},
        {"gba", "", "Retail GBA BIOS required", nullptr, false, nullptr},
        {"gba", "/bios/gba_bios.bin", "/bios/gba_bios.bin", "Clear", true,
         "Remove this selection. A retail GBA BIOS is required before the game can launch."},
        {"genesis", "/bios/boot.bin", "/bios/boot.bin", "Clear", true,
         "Stop using this BIOS and go back to the one included with this build."},
    };
    // Only the platform and bios_path are set per case; the click at the end of a case may empty
    // bios_path, but the next case overwrites it.
    for (const Case& c : cases) {
        profile_.platform_id = c.platform;
        put(m_->settings.bios_path, c.bios);
        std::string drawn = ui_.frames(2);
        EXPECT_TRUE(has(drawn, c.value)) << c.platform << "\n" << drawn;
        EXPECT_TRUE(has(s2_drawn_lines(), "SYSTEM"));
        EXPECT_TRUE(has(drawn, "Browse"));
        for (const char* other : {"Use OpenBIOS", "Clear"})
            EXPECT_EQ(has(drawn, other), c.button && std::string(other) == c.button) << c.platform << " " << other;
        if (!c.button) continue;
        // The tip is checked for disabled buttons too, such as "Use OpenBIOS" when OpenBIOS is
        // already chosen.
        EXPECT_TRUE(has(hover_label(ui_, c.button, 3), c.tip)) << c.platform << " " << c.bios;
        ImVec2 at;
        ASSERT_TRUE(s2_find_label(c.button, &at));
        ui_.click_at(at);
        // After the click the path is empty if the button was enabled (it cleared the path) or if
        // it was empty already; psx with "" stays empty, psx with "/bios/scph.bin" is emptied.
        EXPECT_EQ(m_->settings.bios_path[0] == '\0', c.button_enabled || !c.bios[0]) << c.platform << " " << c.bios;
    }
}

TEST_F(SystemPage, FmvOptimizeRowOnlyWithTheHostsJobAndAPlayableDisc) {
    profile_.platform_id = "psx";
    // With no optimize_fmv_playback hook set, the row is not drawn at all.
    EXPECT_FALSE(has(ui_.frames(2), "Optimize FMV Playback"));
    m_->optimize_fmv_playback = [](const char*, char*, size_t, char*, size_t, JobProgressFn, LauncherJob*) { return 1; };
    struct Case {
        bool media, job;
        const char* tip;
        bool opens;
    } cases[] = {
        {false, false, "Select a disc image first.", false},
        {true, true, "A build job is already running.", false},
        {true, false, "Instrument \xE2\x86\x92 play intro (~3 min) \xE2\x86\x92 rebuild with PGO.", true},
    };
    for (const Case& c : cases) {
        m_->media_selected = c.media;
        put(m_->media_path, c.media ? "/discs/game.cue" : "");
        put(m_->media_size_text, c.media ? "600 MB" : "--");
        m_->job_running = c.job;
        // Cleared each case so a prompt opened by an earlier click cannot pass for this one.
        m_->fmv_optimize_prompt = false;
        std::string drawn = ui_.frames(2);
        EXPECT_TRUE(has(drawn, "Train this PC on the intro FMV")) << drawn;
        EXPECT_TRUE(has(hover_label(ui_, "Optimize FMV Playback", 3), c.tip)) << c.tip;
        ImVec2 at;
        ASSERT_TRUE(s2_find_label("Optimize FMV Playback", &at));
        ui_.click_at(at);
        // Only the case with a disc and no running job opens the prompt; the other two show their
        // reason as a tooltip.
        EXPECT_EQ(m_->fmv_optimize_prompt, c.opens) << c.tip;
    }
}

// ---------------------------------------------------------------------------
// Shader row.

class ShaderRow : public ::testing::Test {
protected:
    void SetUp() override {
        // Builds a temporary asset tree with one preset in a subfolder and one loose shader, then
        // points shader lookup and the exe-relative base at it.
        dir_ = s2_temp_dir();
        root_ = dir_ + "/assets/shaders";
        std::filesystem::create_directories(root_ + "/crt");
        std::ofstream(root_ + "/crt/crt-lottes.glslp") << "x";
        std::ofstream(root_ + "/scanlines.glsl") << "x";
        shader_root_override(root_.c_str());
        exe_relative_base_override((dir_ + "/").c_str());
        ui_.body = [this] { draw_shader_row(m_.get(), m_.theme); };
    }
    void TearDown() override {
        // Resets both overrides to null so later tests use the default paths.
        shader_root_override(nullptr);
        exe_relative_base_override(nullptr);
    }
    std::string dir_, root_;
    S2Model m_;
    S2ClickGui ui_;
};

TEST_F(ShaderRow, PicksClearsAndNamesTheStoredPreset) {
    // While shader_offered is false the row draws nothing, not even its label.
    EXPECT_FALSE(has(ui_.frames(2), "Shader"));   // not offered: nothing at all
    m_->shader_offered = true;
    std::string drawn = ui_.frames(2);
    EXPECT_TRUE(has(drawn, "Shader"));
    EXPECT_TRUE(has(drawn, "None"));
    for (const char* button : {"Browse", "Folder", "Clear"}) EXPECT_TRUE(has(drawn, button)) << button;

    ASSERT_TRUE(ui_.click("None"));
    std::string open = ui_.frame();
    // Display names come from the file names, and the entry from the subfolder must be listed
    // before the loose file.
    size_t crt = open.find("Crt Lottes"), scan = open.find("Scanlines");
    ASSERT_NE(crt, std::string::npos) << open;
    ASSERT_NE(scan, std::string::npos) << open;
    EXPECT_LT(crt, scan);
    ASSERT_TRUE(ui_.click("Scanlines"));
    // Compared with what shader_preset_value makes of the path, so the stored format is not
    // hard-coded here.
    EXPECT_EQ(std::string(m_->settings.shader_preset),
              shader_preset_value((root_ + "/scanlines.glsl").c_str(), "SEGA GENESIS"));
    EXPECT_TRUE(has(ui_.frames(2), "Scanlines"));
    // The combo's tooltip names the stored path after the delay.
    EXPECT_TRUE(has(hover_label(ui_, "Scanlines"), m_->settings.shader_preset));

    // A stored file that is gone reads "Custom", also as a disabled entry.
    put(m_->settings.shader_preset, (dir_ + "/gone.glsl").c_str());
    drawn = ui_.frames(2);
    EXPECT_TRUE(has(drawn, "Custom")) << drawn;
    ASSERT_TRUE(ui_.click("Custom"));
    // Index 1 is the second "Custom", the disabled entry inside the open list.
    ASSERT_TRUE(ui_.click("Custom", 1));   // the disabled entry changes nothing
    EXPECT_EQ(std::string(m_->settings.shader_preset), dir_ + "/gone.glsl");
    // A click at the far left, away from the list, closes it so "Clear" can be reached.
    ui_.click_at(ImVec2(3.0f, 300.0f));   // closes the list
    ASSERT_TRUE(ui_.click("Clear"));
    EXPECT_STREQ(m_->settings.shader_preset, "");

    // "Folder" makes a missing preset folder.
    std::filesystem::remove_all(root_);
    ui_.frames(2);
    // Clicked after the folder was deleted; the button must create it again.
    ASSERT_TRUE(ui_.click("Folder"));
    EXPECT_TRUE(std::filesystem::is_directory(root_));
}

}  // namespace VXM_TEST_FILE
}  // namespace

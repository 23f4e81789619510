// Test support of the second-half screens: a headless Dear ImGui context
// that records the text each frame draws, and a genesis model.
#pragma once

#include <imgui.h>

#include <functional>
#include <memory>
#include <string>

#include "headless_gui.h"
#include "launcher_model.h"
#include "launcher_types.h"

// Taller than a window by default: whole pages fit without scrolling.
class S2Gui : public HeadlessImGui {
public:
    explicit S2Gui(float width = 1280.0f, float height = 2400.0f) : HeadlessImGui(width, height) {}
};

struct S2Model {
    LauncherSettings settings{};
    LauncherConfig config{};
    std::unique_ptr<LauncherModel> model;
    LauncherTheme theme{};
    explicit S2Model(const char* bindings_path = nullptr);
    LauncherModel* operator->() { return model.get(); }
    LauncherModel* get() { return model.get(); }
};

std::string s2_temp_dir();
std::string s2_read_file(const std::string& path);
// The glyphs the last frame drew, one line per run of text; spaces are not
// drawn, so they are missing. Headings drawn letter by letter show here.
std::string s2_drawn_lines();

// Where the n-th (0 first) drawing of a label on one line lies in the last
// frame; spaces are not drawn, so they are not compared. `part`, when given,
// is a piece of the label whose place is wanted.
bool s2_find_label_box(const std::string& label, ImVec2* min, ImVec2* max, int nth = 0, const std::string& part = "");
bool s2_find_label(const std::string& label, ImVec2* at, int nth = 0, const std::string& part = "");

// Moves the mouse to `at`, its left button down or up.
void s2_mouse(ImVec2 at, bool down);
// A click at `at`: hover, press and release there one frame each (`frame`
// runs one frame), then the mouse leaves the window for two more frames.
void s2_click_at(ImVec2 at, const std::function<void()>& frame);

// A headless frame runner that can click where a label was drawn.
struct S2ClickGui {
    S2Gui gui{1280.0f, 1400.0f};
    std::function<void()> body;
    std::string last;
    std::string frame() { return last = gui.frame(body); }
    std::string frames(int n) {
        for (int i = 0; i < n; ++i) frame();
        return last;
    }
    void mouse(ImVec2 at, bool down) { s2_mouse(at, down); }
    // Hover, press and release over the label as drawn by the last frame.
    bool click(const std::string& label, int nth = 0) {
        ImVec2 at;
        if (!s2_find_label(label, &at, nth)) return false;
        click_at(at);
        return true;
    }
    // Clicks the piece `part` of a line drawn as `line`.
    bool click_part(const std::string& line, const std::string& part) {
        ImVec2 at;
        if (!s2_find_label(line, &at, 0, part)) return false;
        click_at(at);
        return true;
    }
    void click_at(ImVec2 at) {
        s2_click_at(at, [this] { frame(); });
    }
    // Clicks a label-less box drawn just left of a label (one item spacing
    // and half a frame height before the label's first glyph).
    bool click_box_left_of(const std::string& label) {
        ImVec2 min, max;
        if (!s2_find_label_box(label, &min, &max)) return false;
        float dx = ImGui::GetStyle().ItemSpacing.x + ImGui::GetFrameHeight() * 0.5f + 1.0f;
        click_at(ImVec2(min.x - dx, (min.y + max.y) * 0.5f));
        return true;
    }
    // Clicks a text field at the right of its text, so typing appends.
    bool click_after(const std::string& label) {
        ImVec2 min, max;
        if (!s2_find_label_box(label, &min, &max)) return false;
        click_at(ImVec2(max.x + 30.0f, (min.y + max.y) * 0.5f));
        return true;
    }
    void type(const char* text) {
        for (const char* p = text; *p; ++p) ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(*p));
        frame();
    }
};

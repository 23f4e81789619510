// What the headless screen tests share: a Dear ImGui context without a
// window, whose frames record the text they draw, and this program's
// launcher settings and host description.
#pragma once

#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "launcher_types.h"

class HeadlessImGui {
public:
    explicit HeadlessImGui(float width = 1280.0f, float height = 800.0f);
    ~HeadlessImGui();
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;
    // Runs body in a full-viewport root window for one frame, rendered to
    // draw lists only, and returns every text the frame drew, one per line.
    std::string frame(const std::function<void()>& body);
    // Several frames, for layouts that settle one frame late; the last
    // frame's text.
    std::string frames(int n, const std::function<void()>& body);
    // Moves the mouse to `at` for one frame and, with click set, presses and
    // releases it there over two more; the last frame's text.
    std::string mouse_at(ImVec2 at, bool click, const std::function<void()>& body);
    // Off: the body is drawn without the full-viewport root window (for
    // bodies that draw their own root, which would otherwise sit under it).
    bool root_window = true;

private:
    ImGuiContext* ctx_;
};

// One glyph of the last rendered frame, found in its draw data (ASCII glyphs
// of the default font), so tests can click where a label was drawn.
struct DrawnGlyph {
    char c;
    ImVec2 min, max;
    float line;   // the top of the text line (glyph quads start at their own offset)
};

// The glyphs of the last rendered frame as runs of text on one line, in
// drawing order. A new line or a step back starts a new run, and so does a
// gap wider than split_gap pixels when it is above 0 (controls side by side).
std::vector<std::vector<DrawnGlyph>> headless_drawn_runs(float split_gap = 0.0f);

// The centre of the nth (0 first) drawing of an ASCII label in the last
// rendered frame (spaces are not drawn and not compared); runs split at gaps
// wider than 10 pixels, so controls side by side are told apart.
bool headless_find_label(const std::string& label, ImVec2* center, int nth = 0);
// The runs of the last rendered frame, each followed by "|" (for failure messages).
std::string headless_runs_text();

// The settings and host description this program hands to the launcher
// (title, region, console, platform, media noun, two players, keyboard for
// player 1), as the screen tests start from.
void genesis_test_defaults(LauncherSettings& settings, LauncherConfig& config);

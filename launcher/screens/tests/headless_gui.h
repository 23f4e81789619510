// What the headless screen tests share: a Dear ImGui context without a
// window, whose frames record the text they draw, and this program's
// launcher settings and host description.
#pragma once

#include <imgui.h>

#include <functional>
#include <string>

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

private:
    ImGuiContext* ctx_;
};

// The settings and host description this program hands to the launcher
// (title, region, console, platform, media noun, two players, keyboard for
// player 1), as the screen tests start from.
void genesis_test_defaults(LauncherSettings& settings, LauncherConfig& config);

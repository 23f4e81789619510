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

// Test support: a headless Dear ImGui context, a genesis model and temporary
// folders.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "headless_gui.h"
#include "launcher_model.h"
#include "launcher_types.h"

// Sets an environment variable for the scope and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

struct GenesisModel {
    LauncherSettings settings{};
    LauncherConfig config{};
    std::unique_ptr<LauncherModel> model;
    LauncherTheme theme{};
    GenesisModel();
    LauncherModel* operator->() { return model.get(); }
    LauncherModel* get() { return model.get(); }
};

std::string make_temp_dir();
void write_file(const std::string& path, const std::string& content);
void remove_tree(const std::string& path);

// A zeroed launcher model (no player has a pad) pointing at a platform profile of a given id.
#pragma once

#include "launcher_types.h"

#include <memory>
#include <string>

struct ModelFixture {
    explicit ModelFixture(const char* platform_id) {
        model = std::make_unique<LauncherModel>();
        for (int32_t& pad : model->pad_index) pad = LAUNCHER_PAD_NONE;   // as the model starts
        profile = PlatformProfile{};
        profile.platform_id = platform_id;
        if (platform_id) model->platform_profile = &profile;
    }
    LauncherModel* operator->() { return model.get(); }
    LauncherModel* get() { return model.get(); }

    std::unique_ptr<LauncherModel> model;
    PlatformProfile profile;
};

// Runs a block in another working directory and goes back afterwards.
class WorkingDir {
public:
    explicit WorkingDir(const std::string& dir);
    ~WorkingDir();

private:
    std::string old_;
};

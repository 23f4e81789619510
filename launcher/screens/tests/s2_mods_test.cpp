// The mods screens drawn headless over a service of our own that offers every
// operation: the detail sections, the option editors, files, validation,
// versions, removal, installing and load failures. Clicks go to the places
// where the frame drew a label, found from the glyphs in its draw data.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "binds.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "s2_fixture.h"
#include "screen_pages.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Returns true when piece occurs anywhere in text, which is how the drawn frame text is searched.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

template <size_t N>
void put(char (&field)[N], const std::string& text) {
    // snprintf cuts the text to the field's size and always ends it with a terminator, so long
    // strings cannot overrun the fixed info fields.
    std::snprintf(field, N, "%s", text.c_str());
}

using ModsGui = S2ClickGui;
// nth picks a later occurrence when the same label is drawn more than once.
bool find_label(const std::string& label, ImVec2* at, int nth = 0) { return s2_find_label(label, at, nth); }

// ---------------------------------------------------------------------------
// A service that offers every operation and records the changing calls.
struct RichMods {
    // Each call that changes something is recorded here as one text line, such as "feature
    // ui-pack/clock=1". The tests compare these lines.
    std::vector<std::string> calls;
    // When set, change() answers 0, so every call that goes through it is refused. The call is
    // still recorded.
    bool fail_changes = false;
    // last_error returns this text. Clearing it lets the tests see the screen's own fallback
    // message.
    std::string error = "The service said no.";
    // Sets how many load failures the service reports. get_load_failure numbers them from 1.
    int load_failures = 1;
    // install_package succeeds only when this is set and change() also succeeds.
    bool install_ok = true;

    // In the data below, type 0 is an on/off value stored as "true" or "false", 1 a choice, 2 an
    // integer with min, max and step, and 3 free text.
    struct Option {
        const char* id;
        const char* label;
        const char* section;
        int type;
        std::string value;
        int read_only;
        // Each pair is a value and its label, in that order.
        std::vector<std::pair<const char*, const char*>> choices;
        int64_t min = 0, max = 0, step = 0;
        const char* description = "";
    };
    struct Feature {
        const char* id;
        const char* package;
        const char* name;
        const char* group;
        int enabled;
        int optional;
        int stability;
        std::vector<Option> options;
    };
    std::vector<Feature> features;
    struct Slot {
        const char* id;
        const char* label;
        const char* kind;
        const char* extensions;
        const char* filter;
        int required;
        std::string path;
    };
    std::vector<Slot> slots;

    struct Package {
        const char* id;
        const char* name;
        std::string version;
        std::vector<std::string> versions;
        int removable;
        std::vector<Option> options;
    };
    std::vector<Package> packages;
    // Every operation in the table gets a pointer back to this object through user_data.
    ModsService service{};

    RichMods() {
        // "Secret" is optional, off and in its own group, so the list leaves it out. "Turbo" has
        // no group and no package name, and its stability of 2 gives the DEV badge. "HUD Overlay"
        // has one option of each type plus a read-only seed.
        features = {
            {"hud", "ui-pack", "HUD Overlay", "Interface", 1, 0, 1,
             {{"show", "Show clock", "", 0, "true", 0, {}},
              {"mode", "Clock mode", "Look", 1, "full", 0, {{"compact", "Compact"}, {"full", "Full width"}}},
              {"size", "Clock size", "Look", 2, "6", 0, {}, 0, 10, 3},
              {"title", "Caption", "Text", 3, "Hello", 0, {}},
              {"seed", "Seed", "Text", 2, "42", 1, {}, 0, 100, 1, "Fixed by the pack."}}},
            {"clock", "ui-pack", "Clock", "Interface", 0, 0, 0, {}},
            {"secret", "hidden-pack", "Secret", "Hidden", 0, 1, 0, {}},
            {"turbo", "speed-pack", "Turbo", "", 0, 0, 2, {}},
        };
        // The font slot's extension list has empty pieces that the screen must drop. The cache
        // slot already has a path, so it reads as valid.
        slots = {{"font", "Clock font", "file", "*.ttf,,*.otf,", "Fonts", 1, ""},
                 {"cache", "Cache folder", "folder", "", "", 0, "/tmp/cache/dir"}};
        // "UI Pack" has two versions and options in two sections, one of them unnamed. "Solo" has
        // one version and cannot be removed. "Third" has one version but can be removed.
        packages = {
            {"ui-pack", "UI Pack", "2.1", {"2.1", "2.0"}, 1,
             {{"volume", "Volume", "Audio", 2, "5", 0, {}, 0, 10, 1, "Loudness of the ticks."},
              {"music", "Music", "Audio", 0, "false", 0, {}},
              {"lang", "Language", "", 1, "en", 0, {{"en", "English"}, {"de", "Deutsch"}}, 0, 0, 0,
               "Text language."}}},
            {"solo", "Solo", "1.0", {"1.0"}, 0, {}},
            {"third", "Third", "3.0", {"3.0"}, 1, {}},
        };
        ModsService& s = service;
        s.user_data = this;
        s.package_count = [](void* u) { return int(self(u)->packages.size()); };
        s.get_package = [](void* u, int i, ModPackageInfo* out) { return self(u)->get_package(i, out); };
        // Answers 0 for an unknown package or an index past its options, the same way the screen
        // sees an unreadable entry.
        s.get_package_option = [](void* u, const char* package, int i, ModOptionInfo* out) {
            Package* p = self(u)->package(package);
            if (!p || i < 0 || i >= int(p->options.size())) return 0;
            fill(p->options[size_t(i)], out);
            return 1;
        };
        // The choice is found by the option's id, so the id in the info passed in is what ties it
        // back to the data here.
        s.get_package_option_choice = [](void* u, const char* package, const ModOptionInfo* o, int i,
                                         ModChoiceInfo* out) {
            Package* p = self(u)->package(package);
            Option* opt = p ? find_option(p->options, o->id) : nullptr;
            return choice(opt, i, out);
        };
        s.package_version_count = [](void* u, const char* package) {
            Package* p = self(u)->package(package);
            return p ? int(p->versions.size()) : 0;
        };
        // current is set when this entry equals the package's version, so the marked version
        // follows select_package_version.
        s.get_package_version = [](void* u, const char* package, int i, ModVersionInfo* out) {
            Package* p = self(u)->package(package);
            if (!p || i < 0 || i >= int(p->versions.size())) return 0;
            put(out->version, p->versions[size_t(i)]);
            out->current = p->versions[size_t(i)] == p->version;
            return 1;
        };
        s.install_package = [](void* u, const char* path) {
            // The call is recorded even when install_ok is off, so a refused install still shows
            // up in calls.
            return self(u)->change(std::string("install ") + path) && self(u)->install_ok ? 1 : 0;
        };
        s.remove_package = [](void* u, const char* package, const char* version) {
            return self(u)->change(std::string("remove ") + package + " " + version);
        };
        s.set_package_enabled = [](void* u, const char* package, int on) {
            return self(u)->change(std::string("package ") + package + "=" + std::to_string(on));
        };
        s.select_package_version = [](void* u, const char* package, const char* version) {
            if (!self(u)->change(std::string("version ") + package + " " + version)) return 0;
            // The version changes only after the call has been accepted. This later makes the
            // removal of UI Pack name "2.0".
            self(u)->package(package)->version = version;
            return 1;
        };
        s.set_package_option = [](void* u, const char* package, const ModOptionInfo* o, const char* value) {
            return self(u)->change(std::string("package option ") + package + "/" + o->id + "=" + value);
        };
        // apply always answers 1 and records nothing.
        s.apply = [](void*, const char*) { return 1; };
        s.last_error = [](void* u) { return self(u)->error.c_str(); };
        s.feature_count = [](void* u) { return int(self(u)->features.size()); };
        s.get_feature = [](void* u, int i, ModFeatureInfo* out) { return self(u)->get_feature(i, out); };
        s.get_feature_option = [](void* u, const char* package, const ModFeatureInfo* f, int i, ModOptionInfo* out) {
            Feature* feature = self(u)->feature(package, f->id);
            if (!feature || i < 0 || i >= int(feature->options.size())) return 0;
            fill(feature->options[size_t(i)], out);
            return 1;
        };
        s.get_feature_option_choice = [](void* u, const char* package, const ModFeatureInfo* f,
                                         const ModOptionInfo* o, int i, ModChoiceInfo* out) {
            Feature* feature = self(u)->feature(package, f->id);
            return choice(feature ? find_option(feature->options, o->id) : nullptr, i, out);
        };
        s.set_feature_enabled = [](void* u, const char* package, const char* id, int on) {
            // The enabled flag changes only when the call is accepted, so a refused click leaves
            // the row unticked. The next click asks for =1 again.
            if (!self(u)->change(std::string("feature ") + package + "/" + id + "=" + std::to_string(on))) return 0;
            self(u)->feature(package, id)->enabled = on;
            return 1;
        };
        s.set_feature_option = [](void* u, const char* package, const ModFeatureInfo* f, const ModOptionInfo* o,
                                  const char* value) {
            if (!self(u)->change(std::string("option ") + package + "/" + f->id + "/" + o->id + "=" + value))
                return 0;
            // A refused store leaves the option's old value in place, which the refusal check in
            // the option editor test relies on.
            find_option(self(u)->feature(package, f->id)->options, o->id)->value = value;
            return 1;
        };
        s.validation_issue_count = [](void*, const char*, const ModFeatureInfo* f) {
            // "hud" reports three issues, but only two of them can be read.
            return std::strcmp(f->id, "hud") ? 0 : 3;
        };
        s.get_validation_issue = [](void*, const char*, const ModFeatureInfo*, int i, ModValidationIssue* out) {
            if (i == 0) {
                out->severity = 2;
                put(out->message, "Font file missing");
                put(out->resource, "fonts/clock.ttf");
                put(out->related[0], "hud");
                put(out->related[1], "clock");
            } else if (i == 1) {
                out->severity = 1;
                put(out->message, "Old manifest format");
                put(out->related[1], "legacy");
            } else {
                return 0;   // an unreadable issue is skipped
            }
            return 1;
        };
        s.package_extension = ".testmod";
        s.package_filter_label = "Test mod package";
        // Only "hud" has file slots. Every other feature shows no Files section.
        s.file_slot_count = [](void*, const char*, const ModFeatureInfo* f) {
            return std::strcmp(f->id, "hud") ? 0 : 2;
        };
        s.get_file_slot = [](void* u, const char*, const ModFeatureInfo*, int i, ModFileSlot* out) {
            if (i < 0 || i >= int(self(u)->slots.size())) return 0;
            const Slot& slot = self(u)->slots[size_t(i)];
            put(out->id, slot.id);
            put(out->label, slot.label);
            put(out->kind, slot.kind);
            put(out->extensions, slot.extensions);
            put(out->filter_label, slot.filter);
            put(out->path, slot.path);
            out->required = slot.required;
            // A slot counts as valid exactly when it has a path, and only a valid slot gets a
            // display line.
            out->valid = !slot.path.empty();
            if (out->valid) put(out->display, "Using " + slot.path);
            return 1;
        };
        s.set_file_slot = [](void* u, const char* package, const char* feature, const char* slot, const char* path) {
            return self(u)->change(std::string("file ") + package + "/" + feature + "/" + slot + "=" + path);
        };
        s.load_failure_count = [](void* u) { return self(u)->load_failures; };
        s.get_load_failure = [](void*, int i, ModLoadFailure* out) {
            put(out->name, "broken-pack" + std::to_string(i + 1));
            put(out->error, "manifest.toml: missing name");
            return 1;
        };
    }

    static RichMods* self(void* u) { return static_cast<RichMods*>(u); }
    // Records the call first, then answers by fail_changes, so refused calls are still recorded.
    int change(const std::string& call) {
        calls.push_back(call);
        return fail_changes ? 0 : 1;
    }
    // Finds a feature by package and id, returning null when there is no match.
    Feature* feature(const char* package, const char* id) {
        for (Feature& f : features)
            if (!std::strcmp(f.package, package) && !std::strcmp(f.id, id)) return &f;
        return nullptr;
    }
    Package* package(const char* id) {
        for (Package& p : packages)
            if (!std::strcmp(p.id, id)) return &p;
        return nullptr;
    }
    static Option* find_option(std::vector<Option>& options, const char* id) {
        for (Option& o : options)
            if (!std::strcmp(o.id, id)) return &o;
        return nullptr;
    }
    // Copies one option into the info the screen reads. choice_count comes from the length of the
    // choice list.
    static void fill(const Option& o, ModOptionInfo* out) {
        put(out->id, o.id);
        put(out->label, o.label);
        put(out->section, o.section);
        put(out->value, o.value);
        put(out->description, o.description);
        out->type = o.type;
        out->read_only = o.read_only;
        out->choice_count = int(o.choices.size());
        out->min = o.min;
        out->max = o.max;
        out->step = o.step;
    }
    // Answers 0 for a missing option or an index past its choices, which ends the screen's walk
    // over the choices.
    static int choice(const Option* o, int i, ModChoiceInfo* out) {
        if (!o || i < 0 || i >= int(o->choices.size())) return 0;
        put(out->value, o->choices[size_t(i)].first);
        put(out->label, o->choices[size_t(i)].second);
        return 1;
    }
    // Every package gets the author text "Alpha and Beta" with its links listed Beta first. The
    // drawn order therefore has to follow the text, not the links. Only index 0 has the warning
    // and the status text.
    int get_package(int i, ModPackageInfo* out) {
        if (i < 0 || i >= int(packages.size())) return 0;
        const Package& p = packages[size_t(i)];
        put(out->id, p.id);
        put(out->name, p.name);
        put(out->version, p.version);
        put(out->author, "Alpha and Beta");
        put(out->author_links[0].name, "Beta");
        put(out->author_links[0].url, "https://beta.example/");
        put(out->author_links[1].name, "Alpha");
        put(out->author_links[1].url, "https://alpha.example/");
        out->author_link_count = 2;
        put(out->description, std::string("About ") + p.name + ".");
        put(out->license, "MIT");
        put(out->link_url, "https://example.org/" + std::string(p.id));
        out->removable = p.removable;
        out->option_count = int(p.options.size());
        out->warning = i == 0;
        put(out->status, i == 0 ? "Update available" : "");
        return 1;
    }
    // Feature 0 alone has camera controls, the warning and a status line. It also claims one
    // option more than it can read, so the screen must skip an option that fails to load.
    int get_feature(int i, ModFeatureInfo* out) {
        if (i < 0 || i >= int(features.size())) return 0;
        const Feature& f = features[size_t(i)];
        put(out->id, f.id);
        put(out->package_id, f.package);
        put(out->package_name, std::string(f.package) == "ui-pack" ? "UI Pack" : "");
        put(out->package_version, "2.1");
        put(out->name, f.name);
        put(out->group, f.group);
        put(out->author, "Alpha and Beta");
        put(out->author_links[0].name, "Beta");
        put(out->author_links[0].url, "https://beta.example/");
        put(out->author_links[1].name, "Alpha");
        put(out->author_links[1].url, "https://alpha.example/");
        out->author_link_count = 2;
        put(out->description, std::string("About ") + f.name + ".");
        put(out->link_url, "https://example.org/hud");
        out->enabled = f.enabled;
        out->optional = f.optional;
        out->stability = f.stability;
        out->option_count = int(f.options.size()) + (i == 0 ? 1 : 0);   // one more than it can read
        out->camera_controls = i == 0;
        out->warning = i == 0;
        put(out->status, i == 0 ? "Needs its font file" : "");
        return 1;
    }
};

// Desktop picker stand-in: records what it was asked and answers the path.
struct PickerCall {
    // kind is "file" or "folder". title, filter and patterns are what the screen passed to the
    // picker.
    std::string kind, title, filter;
    std::vector<std::string> patterns;
};
// These are globals because the picker operations are plain function pointers and cannot capture
// anything.
std::vector<PickerCall> picker_calls;
std::string picker_answer;   // "" = cancelled

// Answers 0 when picker_answer is empty, which the screen takes as a cancelled dialog. Otherwise
// it copies the path into the caller's buffer, cut to its capacity.
int answer(char* out, size_t capacity) {
    if (picker_answer.empty()) return 0;
    std::snprintf(out, capacity, "%s", picker_answer.c_str());
    return 1;
}

// The first entry always answers true. The file and folder entries record their call and answer
// picker_answer. The third entry always answers 0 and records nothing.
const DesktopPickerOps fake_picker = {
    []() { return true; },
    [](const char* title, const char* const* patterns, int count, const char* filter, char* out, size_t cap) {
        PickerCall call{"file", title ? title : "", filter ? filter : "", {}};
        for (int i = 0; i < count; ++i) call.patterns.push_back(patterns[i]);
        picker_calls.push_back(call);
        return answer(out, cap);
    },
    [](const char*, const char* const*, int, const char*, char*, size_t) { return 0; },
    [](const char* title, char* out, size_t cap) {
        picker_calls.push_back({"folder", title ? title : "", "", {}});
        return answer(out, cap);
    },
};

class ModsScreens : public ::testing::Test {
protected:
    // Installs the pickers and clears what they recorded, points the model at this file's service,
    // and draws the mods screen on every frame.
    void SetUp() override {
        file_dialog_set_desktop_ops(&fake_picker);
        picker_calls.clear();
        picker_answer.clear();
        m->mods_service = &mods.service;
        ui.body = [this] { draw_mods_screen(m.get(), m.theme); };
    }
    // The desktop picker operations are reset to null so that later tests do not reach these
    // globals.
    void TearDown() override { file_dialog_set_desktop_ops(nullptr); }
    // mods is declared before m, so m is destroyed first while its mods_service pointer into mods
    // is still valid.
    RichMods mods;
    S2Model m;
    ModsGui ui;
};

}  // namespace

TEST_F(ModsScreens, FeatureDetailShowsEverySectionInOrder) {
    // Three frames are drawn and their text is gathered into one string.
    std::string drawn = ui.frames(3);
    // The list: runs by group (an empty group is "General"), hidden optional
    // features left out, badges and the warning mark on their rows.
    EXPECT_FALSE(has(drawn, "Secret")) << drawn;
    EXPECT_TRUE(has(drawn, "General"));
    EXPECT_TRUE(has(drawn, "HUD Overlay\nUI Pack  2.1")) << drawn;
    EXPECT_TRUE(has(drawn, "Turbo\nspeed-pack  2.1")) << drawn;   // no package name: the id
    EXPECT_TRUE(has(drawn, "EXP"));
    EXPECT_TRUE(has(drawn, "DEV"));
    EXPECT_EQ(m->mod_feature_selected, 0);

    const char* order[] = {"HUD Overlay", "EXPERIMENTAL", "Interface", "From UI Pack 2.1", "by: ", "Alpha", " and ",
                           "Beta", "Source: ", "Project page", "Works, but has not been validated",
                           "About HUD Overlay.", "3D camera controls", "This mod adds live camera input.",
                           "Review Camera Bindings", "Files", "Clock font", "Not selected", "Select file",
                           "Cache folder (optional)", "Using /tmp/cache/dir", "dir", "Change folder",
                           "Clear selection", "Needs its font file", "Validation", "Font file missing",
                           "Resource: fonts/clock.ttf", "Also involved: hud / clock", "Old manifest format",
                           "Also involved: legacy", "Show clock", "Look", "Clock mode", "Full width", "Clock size",
                           "Text", "Caption", "Seed"};
    // The search starts after "Install .testmod", so the order is checked in the detail panel
    // rather than the list. If the detail is missing, it starts at 0 and the first lookup fails.
    size_t at = drawn.find("About HUD Overlay.") == std::string::npos ? 0 : drawn.find("Install .testmod");
    for (const char* piece : order) {
        size_t found = drawn.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\n" << drawn;
        at = found + 1;
    }
    EXPECT_FALSE(has(drawn, "Configuration"));   // the first options have no section: no heading
    // A resource line is only written when the issue has a resource.
    EXPECT_FALSE(has(drawn, "Resource: \n"));    // the second issue has no resource line

    // A disabled camera feature asks to be enabled; the button opens the
    // binding editor of player 1.
    m->selected_player = 3;
    // The button selects player 1 (index 0) and switches to screen 2.
    ASSERT_TRUE(ui.click("Review Camera Bindings"));
    EXPECT_EQ(m->selected_player, 0);
    EXPECT_EQ(m->current_screen, 2);
    // The test moves back to screen 4 before drawing again and turns the camera feature off.
    m->current_screen = 4;
    mods.features[0].enabled = 0;
    drawn = ui.frames(2);
    EXPECT_TRUE(has(drawn, "Enable this feature to expose its camera bindings on the Controller page."));
    EXPECT_FALSE(has(drawn, "Review Camera Bindings"));
}

TEST_F(ModsScreens, FeatureRowsSwitchThroughTheServiceAndReportRefusals) {
    // Each click on Clock asks to enable it. The service leaves it off whenever the call is
    // refused, so all three clicks below send the same request.
    ui.frames(3);
    // The unticked "Clock" row: its box sits left of its name.
    ASSERT_TRUE(ui.click_box_left_of("Clock"));
    ASSERT_EQ(mods.calls.size(), 1u);
    EXPECT_EQ(mods.calls[0], "feature ui-pack/clock=1");
    EXPECT_STREQ(m->mod_status, "");
    mods.fail_changes = true;
    ASSERT_TRUE(ui.click_box_left_of("Clock"));
    EXPECT_STREQ(m->mod_status, "The service said no.");
    mods.error.clear();
    ASSERT_TRUE(ui.click_box_left_of("Clock"));
    // With last_error empty, the screen shows its own fallback message.
    EXPECT_STREQ(m->mod_status, "The mod operation failed.");

    // Selecting a row shows its detail; a selection past the end is repaired.
    ASSERT_TRUE(ui.click("Turbo"));
    EXPECT_EQ(m->mod_feature_selected, 3);
    EXPECT_TRUE(has(ui.frame(), "DEVELOPER"));
    // An index past the last row is pulled back to the last feature, which is index 3.
    m->mod_feature_selected = 40;
    ui.frame();
    EXPECT_EQ(m->mod_feature_selected, 3);
    // A search that matches nothing keeps the selection and its detail.
    std::strcpy(m->mod_search, "no such thing");
    std::string drawn = ui.frame();
    EXPECT_TRUE(has(drawn, "No matching features.")) << drawn;
    EXPECT_TRUE(has(drawn, "About Turbo."));
    EXPECT_EQ(m->mod_feature_selected, 3);
    // "experimental" finds the stability-1 feature; letter case does not matter.
    std::strcpy(m->mod_search, "ExPeRiMeNtAl");
    drawn = ui.frame();
    EXPECT_TRUE(has(drawn, "HUD Overlay\nUI Pack")) << drawn;
    EXPECT_FALSE(has(drawn, "Clock\nUI Pack"));
}

TEST_F(ModsScreens, FeatureOptionEditorsStoreTheirValuesAsText) {
    ui.frames(3);
    // On/off: the box carries the label.
    ASSERT_TRUE(ui.click("Show clock"));
    ASSERT_FALSE(mods.calls.empty());
    EXPECT_EQ(mods.calls.back(), "option ui-pack/hud/show=false");

    // Choice: open the box at its preview, pick the other label.
    ASSERT_TRUE(ui.click("Full width"));
    ui.frames(2);
    ASSERT_TRUE(ui.click("Compact"));
    EXPECT_EQ(mods.calls.back(), "option ui-pack/hud/mode=compact");

    // Integer with step 3 from 6: "+" gives 9 at once.
    size_t before = mods.calls.size();
    ImVec2 plus;
    ASSERT_TRUE(find_label("+", &plus));
    ui.click_at(plus);
    ASSERT_EQ(mods.calls.size(), before + 1);
    EXPECT_EQ(mods.calls.back(), "option ui-pack/hud/size=9");
    // From 9, "+" gives 12, which is stored as 9 (the range ends at 10).
    ASSERT_TRUE(find_label("+", &plus));
    ui.click_at(plus);
    EXPECT_EQ(mods.calls.back(), "option ui-pack/hud/size=9");

    // Free text: nothing is stored while typing, the whole text once on leaving.
    before = mods.calls.size();
    // click_after clicks just right of the drawn text, which puts the focus in its field.
    ASSERT_TRUE(ui.click_after("Hello"));
    ui.type(" there");
    EXPECT_EQ(mods.calls.size(), before);
    // Clicking an empty spot takes the focus away, and the text is stored only then.
    ui.click_at(ImVec2(600.0f, 1380.0f));   // somewhere empty
    ASSERT_EQ(mods.calls.size(), before + 1);
    EXPECT_EQ(mods.calls.back(), "option ui-pack/hud/title=Hello there");
    // Leaving the field again without a change stores nothing.
    ASSERT_TRUE(ui.click_after("Hello there"));
    ui.click_at(ImVec2(600.0f, 1380.0f));
    EXPECT_EQ(mods.calls.size(), before + 1);

    // The read-only seed is never stored.
    before = mods.calls.size();
    // Typing into the read-only seed must not lead to any store when the focus leaves it.
    ASSERT_TRUE(ui.click_after("42"));
    ui.type("7");
    ui.click_at(ImVec2(600.0f, 1380.0f));
    EXPECT_EQ(mods.calls.size(), before);

    // A refused store shows the service's text and the old value again.
    mods.fail_changes = true;
    ASSERT_TRUE(ui.click("Show clock"));
    EXPECT_STREQ(m->mod_status, "The service said no.");
    // The service kept its value, and the box shows "false" again.
    EXPECT_EQ(mods.features[0].options[0].value, "false");
}

TEST_F(ModsScreens, FileSlotsUseThePickersAndStoreOrClearThePath) {
    ui.frames(3);
    picker_answer = "/home/p/fonts/clock.ttf";
    // The picker is titled with the slot's label. Its patterns come from the extension list with
    // the empty pieces dropped, and its filter name comes from filter_label.
    ASSERT_TRUE(ui.click("Select file"));
    ASSERT_EQ(picker_calls.size(), 1u);
    EXPECT_EQ(picker_calls[0].kind, "file");
    EXPECT_EQ(picker_calls[0].title, "Clock font");
    EXPECT_EQ(picker_calls[0].patterns, (std::vector<std::string>{"*.ttf", "*.otf"}));   // empty pieces dropped
    EXPECT_EQ(picker_calls[0].filter, "Fonts");
    ASSERT_FALSE(mods.calls.empty());
    EXPECT_EQ(mods.calls.back(), "file ui-pack/hud/font=/home/p/fonts/clock.ttf");
    EXPECT_STREQ(m->mod_status, "Clock font verified. Changes apply on PLAY.");

    // A slot of kind "folder" opens the folder picker instead of the file picker.
    picker_answer = "/srv/cache";
    ASSERT_TRUE(ui.click("Change folder"));
    ASSERT_EQ(picker_calls.size(), 2u);
    EXPECT_EQ(picker_calls[1].kind, "folder");
    EXPECT_EQ(picker_calls[1].title, "Cache folder");
    EXPECT_EQ(mods.calls.back(), "file ui-pack/hud/cache=/srv/cache");

    // Cancelling the dialog changes nothing.
    size_t before = mods.calls.size();
    picker_answer.clear();
    ASSERT_TRUE(ui.click("Select file"));
    EXPECT_EQ(mods.calls.size(), before);

    // Clearing sends the slot an empty path and reports it with the slot's label.
    ASSERT_TRUE(ui.click("Clear selection"));
    EXPECT_EQ(mods.calls.back(), "file ui-pack/hud/cache=");
    EXPECT_STREQ(m->mod_status, "Cache folder selection cleared. Changes apply on PLAY.");
    mods.fail_changes = true;
    ASSERT_TRUE(ui.click("Clear selection"));
    EXPECT_STREQ(m->mod_status, "The service said no.");
}

TEST_F(ModsScreens, FileSlotCallbackKeepsItsOwnCopies) {
    std::string package = "ui-pack", feature = "hud", slot = "font", label = "Clock font";
    // The strings are changed right after binding, so the call that follows proves the callback
    // holds its own copies of the package, slot and label.
    auto callback = bind_file_slot_result(m.get(), &mods.service, package.c_str(), feature.c_str(), slot.c_str(),
                                          label.c_str());
    package.assign("xxxxxxx");
    label.assign("yyyyyyyyyy");
    // A null path means the dialog was cancelled, and nothing is sent.
    callback(nullptr);   // cancelled: nothing
    EXPECT_TRUE(mods.calls.empty());
    callback("/f.ttf");
    ASSERT_EQ(mods.calls.size(), 1u);
    EXPECT_EQ(mods.calls[0], "file ui-pack/hud/font=/f.ttf");
    EXPECT_STREQ(m->mod_status, "Clock font verified. Changes apply on PLAY.");
}

TEST_F(ModsScreens, InstallingAPackageFileFromEitherView) {
    // Both views have the install button and must behave the same. Each pass starts with an empty
    // record.
    for (int view = 0; view < 2; ++view) {
        m->mods_view = view;
        picker_calls.clear();
        mods.calls.clear();
        mods.install_ok = true;
        ui.frames(3);
        picker_answer = "/downloads/new.testmod";
        ASSERT_TRUE(ui.click("Install .testmod")) << view;
        ASSERT_EQ(picker_calls.size(), 1u);
        EXPECT_EQ(picker_calls[0].title, "Install Mod Package");
        EXPECT_EQ(picker_calls[0].patterns, std::vector<std::string>{"*.testmod"});
        EXPECT_EQ(picker_calls[0].filter, "Test mod package");
        ASSERT_EQ(mods.calls, std::vector<std::string>{"install /downloads/new.testmod"});
        EXPECT_STREQ(m->mod_status, "Package installed. Changes apply when you press PLAY.");

        mods.install_ok = false;
        ASSERT_TRUE(ui.click("Install .testmod"));
        EXPECT_STREQ(m->mod_status, "The service said no.");
        // Cancelled: nothing called, nothing said.
        m->mod_status[0] = '\0';
        picker_answer.clear();
        ASSERT_TRUE(ui.click("Install .testmod"));
        // The two calls are the earlier accepted and refused installs. The cancelled dialog added
        // none.
        EXPECT_EQ(mods.calls.size(), 2u);
        EXPECT_STREQ(m->mod_status, "");
    }
    // Without an extension, a filter label or an install operation.
    mods.service.package_extension = "";
    mods.service.package_filter_label = nullptr;
    mods.service.install_package = nullptr;
    mods.error.clear();
    picker_calls.clear();
    picker_answer = "/x.corvmod";
    ui.frames(2);
    ASSERT_TRUE(ui.click("Install .corvmod"));
    ASSERT_EQ(picker_calls.size(), 1u);
    EXPECT_EQ(picker_calls[0].patterns, std::vector<std::string>{"*.corvmod"});
    EXPECT_EQ(picker_calls[0].filter, "Corvane mod package (.corvmod)");
    EXPECT_STREQ(m->mod_status, "The mod operation failed.");
}

TEST_F(ModsScreens, EnableAllSetsBackItsChangesWhenOneFails) {
    // Every feature is off; the second change fails, so the first is set back.
    mods.features[0].enabled = 0;
    int sets = 0;
    // The replacement operation is a captureless lambda, so it reaches the local count through a
    // static pointer.
    static int* counter = nullptr;
    counter = &sets;
    mods.service.set_feature_enabled = [](void* u, const char* package, const char* id, int on) {
        auto* self = RichMods::self(u);
        self->calls.push_back(std::string(package) + "/" + id + "=" + std::to_string(on));
        // The second call is refused. The first change, hud=1, is then undone with hud=0, and
        // nothing after Clock is tried.
        if (++*counter == 2) return 0;
        self->feature(package, id)->enabled = on;
        return 1;
    };
    mods_set_all_features(m.get(), true);
    EXPECT_EQ(mods.calls, (std::vector<std::string>{"ui-pack/hud=1", "ui-pack/clock=1", "ui-pack/hud=0"}));
    EXPECT_EQ(mods.features[0].enabled, 0);
    EXPECT_STREQ(m->mod_status, "The service said no.");

    // With nothing to change nothing is called, and the action still reports.
    for (RichMods::Feature& f : mods.features) f.enabled = 0;
    mods.calls.clear();
    mods_set_all_features(m.get(), false);
    EXPECT_TRUE(mods.calls.empty());
    EXPECT_STREQ(m->mod_status, "All mod features disabled. Changes apply on PLAY.");
    // A feature that cannot be read stops the action before any change.
    mods.service.get_feature = [](void* u, int i, ModFeatureInfo* out) {
        return i == 2 ? 0 : RichMods::self(u)->get_feature(i, out);
    };
    mods_set_all_features(m.get(), true);
    EXPECT_TRUE(mods.calls.empty());
    EXPECT_STREQ(m->mod_status, "The service said no.");
}

TEST_F(ModsScreens, PackagesViewWithVersionsRemovalAndOptions) {
    // Without set_feature_option the screen opens on the packages view, where packages are
    // switched and configured.
    mods.service.set_feature_option = nullptr;   // no feature mode: packages switch and configure here
    std::string drawn = ui.frames(3);
    EXPECT_EQ(m->mods_view, 1);
    EXPECT_FALSE(has(drawn, "Installed packages"));
    EXPECT_TRUE(has(drawn, "UI Pack\n2.1  [enabled]") || has(drawn, "UI Pack\n2.1  [disabled]")) << drawn;
    EXPECT_TRUE(has(drawn, "Update available"));
    const char* order[] = {"UI Pack", "2.1", "by: ", "Alpha", "Beta", "About UI Pack.", "Source: ",
                           "Project page", "License: MIT", "Enabled", "2.1", "Remove", "Audio", "Volume",
                           "Music", "General", "Language", "English"};
    // Starting after "Third", the last row of the list, checks the order inside the detail panel.
    size_t at = drawn.find("Third");
    for (const char* piece : order) {
        size_t found = drawn.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\n" << drawn;
        at = found + 1;
    }

    // Switch, option and version changes go to the service with the package id.
    ASSERT_TRUE(ui.click("Enabled"));
    EXPECT_EQ(mods.calls.back(), "package ui-pack=1");
    ASSERT_TRUE(ui.click("Music"));
    EXPECT_EQ(mods.calls.back(), "package option ui-pack/music=true");
    ASSERT_TRUE(ui.click("English"));
    ui.frames(2);
    ASSERT_TRUE(ui.click("Deutsch"));
    EXPECT_EQ(mods.calls.back(), "package option ui-pack/lang=de");
    // The row reads "Enabled 2.1 Remove", and only its "2.1" part is clicked to open the version
    // box.
    ASSERT_TRUE(ui.click_part("Enabled 2.1 Remove", "2.1"));   // the version box beside the switch
    ui.frames(2);
    ASSERT_TRUE(ui.click("2.0"));
    // The service now holds 2.0 as UI Pack's current version.
    EXPECT_EQ(mods.calls.back(), "version ui-pack 2.0");

    // Search narrows the options by label, description or section.
    std::strcpy(m->mod_search, "loudness");
    drawn = ui.frame();
    EXPECT_TRUE(has(drawn, "Volume"));
    EXPECT_FALSE(has(drawn, "Music"));
    m->mod_search[0] = '\0';
    ui.frame();

    // A package with one version has no version box and no remove button.
    ASSERT_TRUE(ui.click("Solo"));
    EXPECT_EQ(m->mod_package_selected, 1);
    drawn = ui.frame();
    EXPECT_FALSE(has(drawn, "Remove")) << drawn;

    // Removing the package at index 2 moves the selection to 1; a refusal
    // keeps it and says why; at index 0 the selection stays 0.
    ASSERT_TRUE(ui.click("Third"));
    ASSERT_EQ(m->mod_package_selected, 2);
    ASSERT_TRUE(ui.click("Remove"));
    drawn = ui.frames(2);
    ImVec2 question;
    ASSERT_TRUE(find_label("Remove Third 3.0 from this installation?", &question));
    mods.fail_changes = true;
    ASSERT_TRUE(ui.click_part("Cancel Remove", "Remove"));
    EXPECT_EQ(mods.calls.back(), "remove third 3.0");
    EXPECT_EQ(m->mod_package_selected, 2);
    EXPECT_STREQ(m->mod_status, "The service said no.");
    mods.fail_changes = false;
    ASSERT_TRUE(ui.click("Remove"));
    ui.frames(2);
    ASSERT_TRUE(ui.click_part("Cancel Remove", "Remove"));
    EXPECT_EQ(mods.calls.back(), "remove third 3.0");
    EXPECT_EQ(m->mod_package_selected, 1);
    ASSERT_TRUE(ui.click("UI Pack"));
    ASSERT_TRUE(ui.click("Remove"));
    ui.frames(2);
    // Cancel closes the question without a call, so the last call is still the removal of Third.
    ASSERT_TRUE(ui.click("Cancel"));
    EXPECT_EQ(mods.calls.back(), "remove third 3.0");
    ASSERT_TRUE(ui.click("Remove"));
    ui.frames(2);
    ASSERT_TRUE(ui.click_part("Cancel Remove", "Remove"));
    // The version is 2.0 because the version picked earlier was stored by the service.
    EXPECT_EQ(mods.calls.back(), "remove ui-pack 2.0");
    EXPECT_EQ(m->mod_package_selected, 0);
}

TEST_F(ModsScreens, LoadFailuresAreListedAboveTheViews) {
    std::string drawn = ui.frames(2);
    // The heading uses "package" for one failure and "packages" for more.
    EXPECT_TRUE(has(drawn, "1 mod package could not be loaded")) << drawn;
    EXPECT_TRUE(has(drawn, "broken-pack1"));
    EXPECT_TRUE(has(drawn, "manifest.toml: missing name"));
    mods.load_failures = 2;
    drawn = ui.frame();
    EXPECT_TRUE(has(drawn, "2 mod packages could not be loaded"));
    EXPECT_TRUE(has(drawn, "broken-pack2"));
    mods.load_failures = 0;
    EXPECT_FALSE(has(ui.frame(), "could not be loaded"));
}

TEST_F(ModsScreens, AServiceWithNothingInstalled) {
    mods.features.clear();
    mods.packages.clear();
    // A selection past an empty list is reset to 0.
    m->mod_feature_selected = 5;
    std::string drawn = ui.frames(2);
    EXPECT_TRUE(has(drawn, "No mod features installed."));
    EXPECT_TRUE(has(drawn, "Install or select a feature to configure it."));
    EXPECT_EQ(m->mod_feature_selected, 0);
    m->mods_view = 1;
    drawn = ui.frames(2);
    EXPECT_TRUE(has(drawn, "No matching packages."));
    EXPECT_TRUE(has(drawn, "Install or select a package to configure it."));
}

TEST_F(ModsScreens, BindingEditorShowsCameraKeysWhileACameraFeatureIsOn) {
    std::string dir = s2_temp_dir();
    std::string settings = dir + "/settings.ini";
    // The bindings are loaded from a settings file in a fresh temp directory, so no stored file
    // affects this test.
    binds_load(m.get(), nullptr, settings.c_str());
    ui.body = [this] { draw_controller_config(m.get(), m.theme); };
    // The key text of camera action 6 is set so that its row shows "Keypad +", which the order
    // check and the click below depend on.
    std::snprintf(m->camera_key_text[6], sizeof m->camera_key_text[6], "Keypad +");
    m->selected_player = 0;
    std::string drawn = ui.frames(2);
    EXPECT_TRUE(has(s2_drawn_lines(), "3DCAMERA"));
    const char* order[] = {"Active while the enabled Voxel mod is running.", "Action", "Keyboard",
                           "Gamepad default", "Look up", "Right stick up", "Zoom in", "Keypad +",
                           "Toggle Voxel 3D", "Reset Camera Bindings"};
    size_t at = 0;
    for (const char* piece : order) {
        size_t found = drawn.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\n" << drawn;
        at = found + 1;
    }
    // Its key button starts a camera capture for that action.
    ASSERT_TRUE(ui.click("Keypad +"));
    // Clicking the key button starts a camera capture for action 6.
    EXPECT_TRUE(m->camera_capture);
    EXPECT_EQ(m->camera_key, 6);
    drawn = ui.frame();
    EXPECT_TRUE(has(drawn, "[ press a key... ]"));
    EXPECT_TRUE(has(drawn, "Listening... (Esc cancels, Backspace unbinds)"));
    // The capture is ended so that the frames below are not drawn in listening mode.
    model_end_camera_capture(m.get());

    // Only for player 1, only while the feature is on, only with camera input.
    m->selected_player = 1;
    EXPECT_FALSE(has(ui.frame(), "Active while the enabled Voxel mod is running."));
    m->selected_player = 0;
    mods.features[0].enabled = 0;
    EXPECT_FALSE(has(ui.frame(), "Active while the enabled Voxel mod is running."));
    mods.features[0].enabled = 1;
    // The section also needs a feature that reports camera controls. Removing get_feature
    // altogether hides it as well.
    mods.service.get_feature = [](void* u, int i, ModFeatureInfo* out) {
        int ok = RichMods::self(u)->get_feature(i, out);
        out->camera_controls = 0;
        return ok;
    };
    EXPECT_FALSE(has(ui.frame(), "Active while the enabled Voxel mod is running."));
    mods.service.get_feature = nullptr;
    EXPECT_FALSE(has(ui.frame(), "Active while the enabled Voxel mod is running."));
}

}  // namespace VXM_TEST_FILE
}  // namespace

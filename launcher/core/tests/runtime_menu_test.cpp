/*
 * Tests the runtime settings menu through fake hosts whose callbacks keep values by item id and
 * count each call. The Fixture builds six items whose first use gives four sections. The item with
 * no section lands in the default "Settings" one. Tests drive the menu through kui_menu_input and
 * read back its cursors, toast text and frame count, and the host counters. Later tests cover text
 * items through a separate text host, the catalogue builder that turns feature flags and app items
 * into a menu, and the overlay drawn into a 32-bit frame, checked by fixed pixels and a CRC
 * digest.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hashes.h"
#include "runtime_menu.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// A host with values kept by item id, counting its callbacks.
struct Host {
    std::map<std::string, int32_t> values;
    int sets = 0, changed = 0, actions = 0, opens = 0, closes = 0;
    // Returned by host_action, so a test can make an action report failure.
    bool action_result = true;
    bool keeps_changes = true;  // what the changed callback answers
    // Id of the one item host_visible reports as unavailable; an empty string matches no item.
    std::string hidden;
};

// Returns 0 for an id with no stored value, leaving *out untouched.
int host_get(void* u, const RuntimeMenuItem* it, int32_t* out) {
    Host* h = static_cast<Host*>(u);
    auto f = h->values.find(it->id);
    if (f == h->values.end()) return 0;
    *out = f->second;
    return 1;
}
// The fourth argument is ignored; each set is stored and counted.
int host_set(void* u, const RuntimeMenuItem* it, int32_t v, int32_t) {
    Host* h = static_cast<Host*>(u);
    h->values[it->id] = v;
    ++h->sets;
    return 1;
}
int host_action(void* u, const RuntimeMenuItem*) {
    Host* h = static_cast<Host*>(u);
    ++h->actions;
    return h->action_result;
}
int host_visible(void* u, const RuntimeMenuItem* it) { return static_cast<Host*>(u)->hidden != it->id; }
// The return value says whether the host kept the change; the menu shows "Saved" or "Save failed"
// from it.
int host_changed(void* u) {
    Host* h = static_cast<Host*>(u);
    ++h->changed;
    return h->keeps_changes;
}
// A nonzero open counts an open, zero counts a close.
void host_open(void* u, int open) { ++(open ? static_cast<Host*>(u)->opens : static_cast<Host*>(u)->closes); }

const char* const kThree[] = {"Windowed", "Borderless", "Exclusive"};
// Only misc.mode uses these, so its stored value is matched against 0, 1, 2 rather than used as an
// index.
const int32_t kValues[] = {0, 1, 2};

// Section order comes from first use: Display, Audio, System, then the default for misc.mode's
// null section; each section keeps its items in this order.
std::vector<RuntimeMenuItem> items() {
    return {
        {"display.fullscreen", "Display", "Fullscreen", "Pick output.", KUI_ITEM_CHOICE, 0, 2, 1, kThree, 3, nullptr},
        {"display.scale", "Display", "Window scale", nullptr, KUI_ITEM_RANGE, 1, 8, 1, nullptr, 0, nullptr},
        {"audio.volume", "Audio", "Volume", nullptr, KUI_ITEM_RANGE, 0, 100, 5, nullptr, 0, nullptr},
        {"audio.on", "Audio", "Audio", nullptr, KUI_ITEM_BOOL, 0, 1, 1, nullptr, 0, nullptr},
        {"system.resume", "System", "Resume game", nullptr, KUI_ITEM_ACTION, 0, 0, 0, nullptr, 0, nullptr},
        {"misc.mode", nullptr, "Mode", nullptr, KUI_ITEM_CHOICE, 0, 2, 1, kThree, 3, kValues},
    };
}

struct Fixture {
    Host host;
    // Kept as a member so cfg.items points at storage that lives as long as the menu; the
    // destructor body destroys the menu before this vector goes.
    std::vector<RuntimeMenuItem> list = items();
    RuntimeMenu* menu = nullptr;
    Fixture() {
        // Start values sit at edges: scale at its max 8, volume 97 so one step of 5 must clamp,
        // and misc.mode 7, which is none of its values.
        host.values = {{"display.fullscreen", 2}, {"display.scale", 8}, {"audio.volume", 97},
                       {"audio.on", 1},           {"misc.mode", 7}};
        RuntimeMenuConfig cfg{};
        cfg.title = "Vexmarrow";
        cfg.subtitle = "Genesis runtime settings";
        cfg.items = list.data();
        cfg.item_count = list.size();
        cfg.user = &host;
        cfg.get = host_get;
        cfg.set = host_set;
        cfg.action = host_action;
        cfg.visible = host_visible;
        cfg.changed = host_changed;
        cfg.open_changed = host_open;
        cfg.platform_id = "genesis";
        // May return null, which SectionsInOrderOfFirstUse checks; the other tests assume it did
        // not.
        menu = kui_menu_create(&cfg);
    }
    ~Fixture() { kui_menu_destroy(menu); }
    // Opens the menu and enters section s with the cursor on item n.
    void select(uint64_t s, uint64_t n) {
        // The menu press is sent only while closed, so calling select again on an open menu just
        // switches section.
        if (!kui_menu_is_open(menu)) kui_menu_input(menu, KUI_INPUT_MENU, 1, 0);
        kui_menu_enter_section(menu, s);
        // Sets the cursor directly instead of moving it with input.
        menu->item_cursor = n;
    }
};

}  // namespace

TEST(RuntimeMenu, SectionsInOrderOfFirstUse) {
    Fixture f;
    ASSERT_NE(f.menu, nullptr);
    // Audio is section 1 with two items, so item index 2 is null; section 9 does not exist and has
    // size 0.
    ASSERT_EQ(f.menu->section_count, 4u);
    EXPECT_STREQ(f.menu->sections[0], "Display");
    EXPECT_STREQ(f.menu->sections[3], "Settings");   // the item without a section
    EXPECT_EQ(kui_menu_section_size(f.menu, 0), 2u);
    EXPECT_EQ(kui_menu_section_item(f.menu, 1, 1)->id, std::string("audio.on"));
    EXPECT_EQ(kui_menu_section_item(f.menu, 1, 2), nullptr);
    EXPECT_EQ(kui_menu_section_size(f.menu, 9), 0u);
    RuntimeMenuConfig empty{};
    // A config with no items gives no menu.
    EXPECT_EQ(kui_menu_create(&empty), nullptr);
}

TEST(RuntimeMenu, ClosedMenuOnlyOpensOnAMenuPress) {
    Fixture f;
    struct Case {
        int code, pressed, repeat;
    };
    // A release, a repeated press of code 0, and fresh presses of codes 6 and 2 are all ignored
    // while closed: each returns 0.
    for (Case c : {Case{0, 0, 0}, Case{0, 1, 1}, Case{6, 1, 0}, Case{2, 1, 0}}) {
        EXPECT_EQ(kui_menu_input(f.menu, c.code, c.pressed, c.repeat), 0);
        EXPECT_FALSE(kui_menu_is_open(f.menu));
    }
    // Only a fresh press of code 0 opens the menu, returns 1 and tells the host once.
    EXPECT_EQ(kui_menu_input(f.menu, 0, 1, 0), 1);
    EXPECT_TRUE(kui_menu_is_open(f.menu));
    EXPECT_EQ(f.host.opens, 1);
    kui_menu_open(f.menu);   // already open: back to the section list, no second notice
    EXPECT_EQ(f.host.opens, 1);
    EXPECT_EQ(kui_menu_input(f.menu, 9, 1, 0), 1);   // unknown code swallowed
    EXPECT_EQ(kui_menu_input(f.menu, KUI_INPUT_BACK, 1, 0), 1);
    EXPECT_FALSE(kui_menu_is_open(f.menu));
    EXPECT_EQ(f.host.closes, 1);
}

// UP from section 0 wraps to the last, section 3; DOWN from there wraps to 0, even as a repeat.
TEST(RuntimeMenu, CursorsWrapBothWays) {
    Fixture f;
    kui_menu_input(f.menu, 0, 1, 0);
    kui_menu_input(f.menu, KUI_INPUT_UP, 1, 0);
    EXPECT_EQ(f.menu->section_cursor, 3u);
    kui_menu_input(f.menu, KUI_INPUT_DOWN, 1, 1);   // repeats move too
    EXPECT_EQ(f.menu->section_cursor, 0u);
    kui_menu_input(f.menu, KUI_INPUT_ACCEPT, 1, 0);
    EXPECT_EQ(f.menu->in_section, 1);
    // Display holds two items, so UP from item 0 wraps to item 1.
    kui_menu_input(f.menu, KUI_INPUT_UP, 1, 0);
    EXPECT_EQ(f.menu->item_cursor, 1u);
    kui_menu_input(f.menu, KUI_INPUT_DOWN, 1, 0);
    EXPECT_EQ(f.menu->item_cursor, 0u);
    // BACK inside a section returns to the section list and leaves the menu open.
    kui_menu_input(f.menu, KUI_INPUT_BACK, 1, 0);
    EXPECT_EQ(f.menu->in_section, 0);
    EXPECT_TRUE(kui_menu_is_open(f.menu));
}

TEST(RuntimeMenu, AdjustRulesByItemType) {
    struct Case {
        const char* name;
        uint64_t section, item;
        int code, repeat;
        int32_t before, after;
        int toasts;   // 1 when "Saved" is expected
    };
    // Each case starts on a fresh Fixture. For example, volume 97 plus step 5 makes 102, clamped
    // to 100, set and saved, while scale already at 8 sends no set and no toast.
    const Case cases[] = {
        {"range clamps at max without set", 0, 1, KUI_INPUT_RIGHT, 0, 8, 8, 0},
        {"range steps by 5 up to max", 1, 0, KUI_INPUT_RIGHT, 0, 97, 100, 1},
        {"choice wraps right", 0, 0, KUI_INPUT_RIGHT, 0, 2, 0, 1},
        {"choice wraps left", 0, 0, KUI_INPUT_LEFT, 0, 0, 2, 1},
        {"choice with values from unknown", 3, 0, KUI_INPUT_RIGHT, 0, 7, 1, 1},
        {"bool toggles on left", 1, 1, KUI_INPUT_LEFT, 0, 1, 0, 1},
        {"bool toggles on accept", 1, 1, KUI_INPUT_ACCEPT, 0, 0, 1, 1},
        {"bool ignores repeats", 1, 1, KUI_INPUT_RIGHT, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.select(c.section, c.item);
        const RuntimeMenuItem* it = kui_menu_section_item(f.menu, c.section, c.item);
        f.host.values[it->id] = c.before;
        kui_menu_input(f.menu, c.code, 1, c.repeat);
        EXPECT_EQ(f.host.values[it->id], c.after) << c.name;
        // The changed callback runs once exactly when a toast is expected, and a change toast
        // lasts 90 frames.
        EXPECT_EQ(f.host.changed, c.toasts) << c.name;
        EXPECT_EQ(f.menu->toast_frames, c.toasts ? 90 : 0) << c.name;
    }
}

// A change the host could not keep (its settings file was not written) is
// reported as such, never as saved; the next kept change says saved again.
TEST(RuntimeMenu, AChangeTheHostCouldNotKeepShowsSaveFailed) {
    Fixture f;
    // Volume is at 97; RIGHT still sets 100 even though the host then reports it could not keep
    // the change.
    f.select(1, 0);
    f.host.keeps_changes = false;
    kui_menu_input(f.menu, KUI_INPUT_RIGHT, 1, 0);
    EXPECT_EQ(f.host.values["audio.volume"], 100);
    EXPECT_EQ(f.host.changed, 1);
    EXPECT_STREQ(f.menu->toast_text, "Save failed");
    EXPECT_EQ(f.menu->toast_frames, 90);
    f.host.keeps_changes = true;
    // LEFT from 100 gives 95, which the host keeps, so the toast goes back to "Saved".
    kui_menu_input(f.menu, KUI_INPUT_LEFT, 1, 0);
    EXPECT_STREQ(f.menu->toast_text, "Saved");
}

TEST(RuntimeMenu, ActionsAndUnavailableItems) {
    Fixture f;
    // System holds only the action item; RIGHT and a held ACCEPT leave it alone.
    f.select(2, 0);
    kui_menu_input(f.menu, KUI_INPUT_RIGHT, 1, 0);
    kui_menu_input(f.menu, KUI_INPUT_ACCEPT, 1, 1);
    EXPECT_EQ(f.host.actions, 0);   // only a fresh accept runs an action
    kui_menu_input(f.menu, KUI_INPUT_ACCEPT, 1, 0);
    EXPECT_EQ(f.host.actions, 1);
    EXPECT_STREQ(f.menu->toast_text, "Done");
    // Running an action shows "Done" but does not call the changed callback.
    EXPECT_EQ(f.host.changed, 0);

    // With volume unavailable, RIGHT on it must leave 97 unchanged.
    f.host.hidden = "audio.volume";
    f.select(1, 0);
    kui_menu_input(f.menu, KUI_INPUT_RIGHT, 1, 0);
    EXPECT_EQ(f.host.values["audio.volume"], 97);
    kui_menu_input(f.menu, KUI_INPUT_DOWN, 1, 0);   // the cursor still passes over it
    EXPECT_EQ(f.menu->item_cursor, 1u);
}

namespace {

// A host with text values by item id; a value "reject" is refused on set.
struct TextHost {
    std::map<std::string, std::string> texts;
    int changed = 0;
};

// On a missing id it writes text into buf and returns 0, so the test can check the menu discards
// it.
int text_get(void* u, const RuntimeMenuItem* it, char* buf, size_t cap) {
    auto& t = static_cast<TextHost*>(u)->texts;
    auto f = t.find(it->id);
    if (f == t.end()) {
        std::snprintf(buf, cap, "junk left by a refusing host");
        return 0;
    }
    std::snprintf(buf, cap, "%s", f->second.c_str());
    return 1;
}

// Refuses "reject" without storing it.
int text_set(void* u, const RuntimeMenuItem* it, const char* text) {
    if (std::strcmp(text, "reject") == 0) return 0;
    static_cast<TextHost*>(u)->texts[it->id] = text;
    return 1;
}

int text_changed(void* u) {
    ++static_cast<TextHost*>(u)->changed;
    return 1;
}

}  // namespace

// Text items: accepting one loads its text for editing; committing goes
// through the host and says "Saved" only when the host took it.
TEST(RuntimeMenu, TextItems) {
    // Both items share the Network section; this config gives only text callbacks, with no numeric
    // get or set.
    RuntimeMenuItem list[] = {
        {"net.name", "Network", "Name", nullptr, KUI_ITEM_TEXT, 0, 0, 0, nullptr, 0, nullptr},
        {"net.room", "Network", "Room", nullptr, KUI_ITEM_TEXT, 0, 0, 0, nullptr, 0, nullptr},
    };
    TextHost host;
    host.texts["net.name"] = std::string(200, 'n');
    RuntimeMenuConfig cfg{};
    cfg.items = list;
    cfg.item_count = 2;
    cfg.user = &host;
    cfg.get_text = text_get;
    cfg.set_text = text_set;
    cfg.changed = text_changed;
    RuntimeMenu* menu = kui_menu_create(&cfg);
    ASSERT_NE(menu, nullptr);

    char buf[16] = "old";
    // The 200-character name must come back cut to 15 characters plus the terminator in a 16-byte
    // buffer.
    kui_menu_item_text(menu, &list[0], buf, sizeof buf);
    EXPECT_EQ(std::string(buf), std::string(15, 'n'));  // cut, terminated
    kui_menu_item_text(menu, &list[1], buf, sizeof buf);
    EXPECT_STREQ(buf, "");  // the host had no text: its scribbles go
    kui_menu_item_text(menu, &list[0], nullptr, 16);  // no buffer: nothing

    EXPECT_EQ(kui_menu_is_editing_text(menu), 0);
    kui_menu_input(menu, KUI_INPUT_MENU, 1, 0);
    kui_menu_enter_section(menu, 0);
    kui_menu_input(menu, KUI_INPUT_ACCEPT, 1, 1);  // a held key starts no editor
    EXPECT_EQ(kui_menu_is_editing_text(menu), 0);
    kui_menu_input(menu, KUI_INPUT_ACCEPT, 1, 0);
    EXPECT_EQ(kui_menu_is_editing_text(menu), 1);
    // The editor takes at most 127 of the 200 characters.
    EXPECT_EQ(std::string(menu->edit_buffer), std::string(127, 'n'));
    // Editing is ended and the cursor moved by hand, and the buffer is filled with stale text, so
    // the next accept must replace it with the Room item's empty text.
    menu->editing_text = 0;
    menu->item_cursor = 1;
    std::strcpy(menu->edit_buffer, "stale");
    kui_menu_input(menu, KUI_INPUT_ACCEPT, 1, 0);
    EXPECT_EQ(kui_menu_is_editing_text(menu), 1);
    EXPECT_STREQ(menu->edit_buffer, "");

    struct Commit {
        const char* text;
        int result;
        const char* stored;
    } commits[] = {{"Lobby 7", 1, "Lobby 7"}, {"reject", 0, "Lobby 7"}, {nullptr, 0, "Lobby 7"}};
    for (const Commit& c : commits) {
        // Clearing the toast first lets each case see 0 frames when nothing was saved.
        kui_menu_show_toast(menu, "");
        int changed = host.changed;
        EXPECT_EQ(kui_menu_set_item_text(menu, &list[1], c.text), c.result) << (c.text ? c.text : "(null)");
        EXPECT_EQ(host.texts["net.room"], c.stored);
        EXPECT_EQ(host.changed, changed + c.result);
        EXPECT_STREQ(menu->toast_text, c.result ? "Saved" : "");
        EXPECT_EQ(menu->toast_frames, c.result ? 90 : 0);
    }
    kui_menu_close(menu);
    // Closing the menu also ends text editing.
    EXPECT_EQ(menu->editing_text, 0);
    kui_menu_destroy(menu);
}

TEST(RuntimeMenu, ToastTextAndOpacity) {
    Fixture f;
    kui_menu_show_toast(f.menu, std::string(60, 'x').c_str());
    // A 60-character toast is cut to 47 characters and shows for 180 frames, twice a change toast;
    // an empty one clears it.
    EXPECT_EQ(std::strlen(f.menu->toast_text), 47u);
    EXPECT_EQ(f.menu->toast_frames, 180);
    kui_menu_show_toast(f.menu, "");
    EXPECT_EQ(f.menu->toast_frames, 0);
    // Both opacities are clamped into 0..1.
    kui_menu_set_opacity(f.menu, -1.0f, 3.0f);
    EXPECT_EQ(f.menu->backdrop_opacity, 0.0f);
    EXPECT_EQ(f.menu->panel_opacity, 1.0f);
}

// Built-in items come first in a fixed order, then the app items in their own order; the
// window-scale item takes max 8 from window_scale_max -1, and volume steps by 5.
TEST(RuntimeMenuCatalogue, BuildsTheHostRequest) {
    Host host;
    RuntimeMenuItem app[2] = {
        {"mods.widescreen.enabled", "Mods", "Widescreen", nullptr, KUI_ITEM_BOOL, 0, 1, 1, nullptr, 0, nullptr},
        {"states.slot", "Save states", "Slot", nullptr, KUI_ITEM_RANGE, 1, 9, 1, nullptr, 0, nullptr},
    };
    RuntimeMenuCatalogue req{};
    req.base.user = &host;
    req.features = 0x1823;
    req.view_modes = 7;
    req.window_scale_max = -1;
    req.app_items = app;
    req.app_item_count = 2;
    RuntimeMenu* m = kui_menu_build_catalogue(&req);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->config.item_count, 7u);
    const char* ids[] = {"display.fullscreen", "display.window_scale", "graphics.linear_filter", "audio.volume",
                         "system.resume", "mods.widescreen.enabled", "states.slot"};
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(m->config.items[i].id, ids[i]);
    EXPECT_EQ(m->config.items[1].max, 8);
    EXPECT_EQ(m->config.items[3].step, 5);
    const char* sections[] = {"Display", "Graphics", "Audio", "System", "Mods", "Save states"};
    ASSERT_EQ(m->section_count, 6u);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(m->sections[i], sections[i]);
    kui_menu_destroy(m);

    RuntimeMenuCatalogue views{};
    // With only this feature bit and view_modes 4, the first item is a two-option choice whose
    // second option is "Adaptive" with value 2.
    views.features = 1ull << 2;
    views.view_modes = 4;
    m = kui_menu_build_catalogue(&views);
    ASSERT_NE(m, nullptr);
    const RuntimeMenuItem& v = m->config.items[0];
    ASSERT_EQ(v.choice_count, 2u);
    EXPECT_STREQ(v.choice_labels[1], "Adaptive");
    EXPECT_EQ(v.choice_values[1], 2);
    kui_menu_destroy(m);

    // App items alone still make a menu; no features and no app items give none.
    RuntimeMenuCatalogue only_app{};
    only_app.app_items = app;
    only_app.app_item_count = 2;
    m = kui_menu_build_catalogue(&only_app);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->config.item_count, 2u);
    kui_menu_destroy(m);
    RuntimeMenuCatalogue nothing{};
    EXPECT_EQ(kui_menu_build_catalogue(&nothing), nullptr);
}

TEST(RuntimeMenuOverlay, LeavesBufferAloneWhenItCannotDraw) {
    Fixture f;
    std::vector<uint32_t> frame(320 * 224, 0x12345678u);
    // The frame must stay untouched while the menu is closed, with a zero width, or with a pitch
    // one byte short of width times four.
    kui_menu_draw(f.menu, frame.data(), 320, 224, 320 * 4);   // closed
    kui_menu_input(f.menu, 0, 1, 0);
    kui_menu_draw(f.menu, frame.data(), 0, 224, 0);
    kui_menu_draw(f.menu, frame.data(), 320, 224, 320 * 4 - 1);
    for (uint32_t p : frame) ASSERT_EQ(p, 0x12345678u);
}

TEST(RuntimeMenuOverlay, ToastCountsDownOnDrawnFrames) {
    Fixture f;
    std::vector<uint32_t> frame(320 * 224);
    // Accepting the Audio bool toggles it and starts a 90-frame toast; the 200 cap stops the loop
    // if the count never reaches 0.
    f.select(1, 1);
    kui_menu_input(f.menu, KUI_INPUT_ACCEPT, 1, 0);
    int shown = 0;
    while (f.menu->toast_frames > 0 && shown < 200) {
        kui_menu_draw(f.menu, frame.data(), 320, 224, 320 * 4);
        ++shown;
    }
    EXPECT_EQ(shown, 90);
}

TEST(RuntimeMenuOverlay, ScaleFollowsFrameHeight) {
    Fixture f;
    kui_menu_input(f.menu, 0, 1, 0);
    // The panel's top border sits at 6s: row 12 at scale 2, row 6 at scale 1.
    for (auto [h, row] : {std::pair{448, 12}, {447, 6}}) {
        std::vector<uint32_t> frame(size_t(400) * h, 0);
        kui_menu_draw(f.menu, frame.data(), 400, h, 400 * 4);
        EXPECT_EQ(frame[size_t(row) * 400 + 200], 0xFF16A1E6u) << h;
    }
    // A narrow frame narrows the panel to W - 12s and keeps it centred.
    std::vector<uint32_t> narrow(size_t(200) * 224, 0);
    kui_menu_draw(f.menu, narrow.data(), 200, 224, 200 * 4);
    EXPECT_EQ(narrow[size_t(100) * 200 + 6], 0xFF16A1E6u);   // left border at x = 6
    EXPECT_EQ(narrow[size_t(100) * 200 + 5], 0xFF000000u);   // darkened backdrop outside
}

TEST(RuntimeMenuOverlay, GoldenFrame) {
    Fixture f;
    kui_menu_input(f.menu, 0, 1, 0);
    kui_menu_input(f.menu, KUI_INPUT_ACCEPT, 1, 0);   // Display
    std::vector<uint32_t> frame(320 * 224);
    // A varied pattern instead of a plain fill lets the digest cover how the overlay blends with
    // every backdrop pixel.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    kui_menu_draw(f.menu, frame.data(), 320, 224, 320 * 4);
    uint32_t digest = crc32(frame.data(), frame.size() * 4);
    // Reviewed by eye once (title, subtitle, rows, help line); any change to the
    // overlay's drawing shows up here.
    EXPECT_EQ(digest, 0x995A24ACu) << std::hex << digest;
    // Fixed colours of the layout: the separator row and the title's first pixel column.
    EXPECT_EQ(frame[size_t(30) * 320 + 160], 0xFF25344Bu);
    // The same colour on row 186 marks the separator near the bottom of the panel.
    EXPECT_EQ(frame[size_t(186) * 320 + 160], 0xFF25344Bu);
}

}  // namespace VXM_TEST_FILE
}  // namespace

// Model-side operations of the other consoles: display texts, captures and
// resets per platform id, Super Nintendo pad profiles, remembered gamepads
// and the NES camera keys.
#include "binding_stores.h"
#include "binds.h"

#include "gb_keys.h"
#include "keybinds.h"
#include "model_fixture.h"
#include "n64_input.h"
#include "nes_keybinds.h"
#include "pad_binds.h"
#include "psx_keybinds.h"
#include "test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
namespace VXM_TEST_FILE {

// Checks the launcher model's binding operations for each platform id (snes, psx, n64, nes, gbc
// and none) against both the model's display texts and the files the operations write. Every test
// builds a ModelFixture for a platform and calls binds_load first, so the model knows which config
// and key files to use. It then drives captures, resets, profile and pad-assignment calls and
// reads the files back as text. The PlatformModel fixture gives each test its own scratch
// directory as working directory and drops the cached binding stores before and after, so no file
// contents carry from one test into the next. Stdout is captured and discarded around some loads
// and resets.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// forget_binding_stores runs on both ends so a test starts from what is on disk, not from stores a
// previous test left in memory.
class PlatformModel : public ::testing::Test {
protected:
    void SetUp() override { forget_binding_stores(); }
    void TearDown() override { forget_binding_stores(); }
    ScratchDir dir;
    // dir is declared before cwd, so the scratch directory exists before the chdir. Since members
    // are destroyed in reverse order, the old directory is restored before the scratch one is
    // removed.
    WorkingDir cwd{dir.dir()};  // files named without a directory land in the scratch area
};

// Value-initialises the gamepad so fields not set here are zero; tests pass an empty name or GUID
// to model a pad that reports none.
LauncherGamepad pad(int id, const char* name, const char* guid) {
    LauncherGamepad g{};
    g.instance_id = id;
    strcpy(g.name, name);
    strcpy(g.guid, guid);
    return g;
}

// Device 2 is the gamepad setting: forgetting a pad switches its holders back to 1, the keyboard.
// Only the stored GUID is set, not a pad index or name.
void use_pad(LauncherModel* m, int player, const char* guid) {
    m->settings.device[player] = 2;
    strcpy(m->settings.pad_guid[player], guid);
}

// ---------------------------------------------------------------------------
// Super Nintendo.

TEST_F(PlatformModel, SnesDefaultListAndReset) {
    ModelFixture m("snes");
    testing::internal::CaptureStdout();
    // Null paths make the loader use its default file names, which resolve in the scratch working
    // directory; the reset below writes config.ini there.
    binds_load(m.get(), nullptr, nullptr);
    EXPECT_STREQ(m->pad_text[0][0], "D-Pad Up");
    EXPECT_STREQ(m->pad_text[0][4], "B");      // slot 4 -> position 6
    EXPECT_STREQ(m->pad_text[1][8], "L1");     // slot 8 -> position 10 (Lb)
    EXPECT_STREQ(m->pad_text[1][10], "Start"); // slot 10 -> position 5
    EXPECT_STREQ(m->pad_text[1][11], "Back");
    // Only player 2 is reset, so the file gets a single ControlsP2 key holding the full default
    // list in position order: position 6 is B, 10 is Lb, 5 is Start and 4 is Back, matching the
    // slot texts above.
    binds_reset_defaults(m.get(), 2);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(read_text(dir.path("config.ini")),
              "[GamepadMap]\nControlsP2 = DpadUp, DpadDown, DpadLeft, DpadRight, Back, Start, B, A, Y, X, Lb, Rb\n");
}

TEST_F(PlatformModel, SnesPartialListsAndLabels) {
    std::string cfg = dir.path("config.ini");
    // The section and key match case-insensitively, the commented line is skipped, the trailing "#
    // rest" is cut and entries are trimmed. The empty third entry stays empty, and the later
    // "Controls = ignored" does not replace the first.
    write_text(cfg, "[gamepadmap]\n# Controls = x\ncontrols = a, b ,,  RB , x # rest\nControls = ignored\n");
    char names[12][48];
    ModelFixture m("snes");
    testing::internal::CaptureStdout();
    binds_load(m.get(), cfg.c_str(), dir.path("k.ini").c_str());
    testing::internal::GetCapturedStdout();
    binds_snes_read_controls(0, names);
    // Five entries are given, so positions 5 to 11 fall back to the defaults.
    const char* want[12] = {"a", "b", "", "RB", "x", "Start", "B", "A", "Y", "X", "Lb", "Rb"};
    for (int i = 0; i < 12; i++) EXPECT_STREQ(names[i], want[i]) << i;
    // Slot 2 reads the empty position 2, slot 3 shows "RB" as R1, and slot 11 reads position 4,
    // which holds "x".
    EXPECT_STREQ(m->pad_text[0][2], "(unbound)");
    EXPECT_STREQ(m->pad_text[0][3], "R1");
    EXPECT_STREQ(m->pad_text[0][11], "x");

    // Known names map to labels regardless of case, unknown names come back unchanged, and an
    // empty name reads as unbound.
    const struct {
        const char* name;
        const char* label;
    } labels[] = {{"lb", "L1"},  {"L1", "L1"}, {"r2", "R2"}, {"dpadleft", "D-Pad Left"}, {"guide", "Guide"},
                  {"Custom", "Custom"}, {"", "(unbound)"}};
    for (const auto& l : labels) {
        char out[32];
        binds_snes_control_label(l.name, out);
        EXPECT_STREQ(out, l.label);
    }
}

TEST_F(PlatformModel, SnesPadCaptures) {
    std::string cfg = dir.path("config.ini");
    ModelFixture m("snes");
    testing::internal::CaptureStdout();
    binds_load(m.get(), cfg.c_str(), dir.path("k.ini").c_str());
    testing::internal::GetCapturedStdout();
    // Arguments are player (1-based), slot, input kind, index and direction; kind 2 is an axis
    // here. Slot 8 writes to position 10, so L2 replaces Lb in the saved list.
    binds_store_pad(m.get(), 1, 8, 2, 4, 1);  // left trigger pulled -> "L2" at position 10
    EXPECT_STREQ(m->pad_text[0][8], "L2");
    EXPECT_TRUE(contains(read_text(cfg), "Controls = DpadUp, DpadDown, DpadLeft, DpadRight, Back, Start, B, A, Y, X, L2, Rb\n"));
    // Each rejected capture below must leave the file byte for byte unchanged.
    std::string before = read_text(cfg);
    binds_store_pad(m.get(), 1, 8, 2, 4, -1);  // negative direction: nothing
    binds_store_pad(m.get(), 1, 8, 2, 0, 1);   // left stick: nothing
    binds_store_pad(m.get(), 1, 8, 1, 15, 0);  // unknown button: nothing
    // Only players 1 and 2 have SNES lists (Controls and ControlsP2), so player 3 is ignored.
    binds_store_pad(m.get(), 3, 0, 1, 0, 0);   // player 3: nothing
    EXPECT_EQ(read_text(cfg), before);
    // Kind 0 clears the slot, and the cleared position is written as an empty entry.
    binds_store_pad(m.get(), 1, 0, 0, 0, 0);
    EXPECT_STREQ(m->pad_text[0][0], "(unbound)");
    binds_store_pad(m.get(), 1, 1, 1, 13, 0);
    EXPECT_STREQ(m->pad_text[0][1], "D-Pad Left");
    // Capturing DpadLeft into slot 1 does not remove it from position 2, so the SNES list keeps
    // duplicates, unlike the Game Boy keys below.
    EXPECT_TRUE(contains(read_text(cfg), "Controls = , DpadLeft, DpadLeft,"));
}

TEST_F(PlatformModel, SnesProfiles) {
    std::string cfg = dir.path("config.ini");
    ModelFixture m("snes");
    testing::internal::CaptureStdout();
    binds_load(m.get(), cfg.c_str(), dir.path("k.ini").c_str());
    testing::internal::GetCapturedStdout();
    // A profile is keyed by the player's pad GUID, so the player needs one before saving.
    use_pad(m.get(), 0, "abcd");
    strcpy(m->pad_names[0], "Pad");
    m->settings.stick_deadzone[0] = 250;
    binds_store_pad(m.get(), 1, 0, 1, 0, 0);
    binds_snes_profile_save(m.get(), 1);
    std::string text = read_text(cfg);
    EXPECT_TRUE(contains(text, "[Controller.abcd]\nControls = A, DpadDown,"));
    // The deadzone of 250 is saved as 100, and the name comes from pad_names.
    EXPECT_TRUE(contains(text, "Deadzone = 100\nName = Pad\n"));
    EXPECT_TRUE(binds_snes_has_profile(m.get(), 1));

    binds_snes_profile_rename(m.get(), 1, "Renamed");
    EXPECT_STREQ(m->pad_names[0], "Renamed");
    // Renaming marks the name as custom with NameCustom = 1.
    EXPECT_TRUE(contains(read_text(cfg), "Name = Renamed\nNameCustom = 1\n"));

    binds_snes_reset_controls(0);
    m->settings.stick_deadzone[0] = 0;
    // Loading the profile restores both the controls cleared by the reset and the saved deadzone.
    binds_snes_profile_load(m.get(), 1);
    EXPECT_STREQ(m->pad_text[0][0], "A");
    EXPECT_EQ(m->settings.stick_deadzone[0], 100);

    binds_snes_profile_delete(m.get(), 1);
    // Deleting blanks the profile's keys but leaves the section header in place.
    EXPECT_TRUE(contains(read_text(cfg), "[Controller.abcd]\nControls = \nDeadzone = \nName = \nNameCustom = 0\n"));
    EXPECT_FALSE(binds_snes_has_profile(m.get(), 1));
    binds_snes_reset_controls(0);
    std::string map_before = read_text(cfg);
    // Loading a deleted profile leaves the map untouched but still sets the deadzone, to 10.
    binds_snes_profile_load(m.get(), 1);
    EXPECT_EQ(read_text(cfg), map_before);
    EXPECT_EQ(m->settings.stick_deadzone[0], 10);

    char value[8];
    // An empty GUID and a GUID with no section both report no value.
    EXPECT_FALSE(binds_read_profile_value("", "Name", value, sizeof value));
    EXPECT_FALSE(binds_read_profile_value("nobody", "Name", value, sizeof value));
}

TEST_F(PlatformModel, SnesAssignsConnectedPads) {
    std::string cfg = dir.path("config.ini");
    write_text(cfg, "[Controller.g2]\nName = Stored Two\nDeadzone = 30\n");
    ModelFixture m("snes");
    testing::internal::CaptureStdout();
    binds_load(m.get(), cfg.c_str(), dir.path("k.ini").c_str());
    testing::internal::GetCapturedStdout();
    m->settings.device[0] = 2;
    m->settings.device[1] = 2;
    // The first pad has no GUID and is skipped, so player 1 gets instance 8 and player 2 gets
    // instance 9.
    LauncherGamepad pads[] = {pad(7, "", ""), pad(8, "One", "g1"), pad(9, "Two", "g2")};
    binds_snes_assign_pads(m.get(), pads, 3);
    EXPECT_STREQ(m->settings.pad_guid[0], "g1");
    EXPECT_EQ(m->pad_index[0], 8);
    EXPECT_STREQ(m->pad_names[0], "One");
    EXPECT_STREQ(m->settings.pad_guid[1], "g2");
    // The stored profile's name wins over the connected pad's own name "Two", and its deadzone is
    // applied.
    EXPECT_STREQ(m->pad_names[1], "Stored Two");
    EXPECT_EQ(m->settings.stick_deadzone[1], 30);
}

// ---------------------------------------------------------------------------
// PlayStation.

TEST_F(PlatformModel, PsxTextsCapturesAndReset) {
    std::string keys = dir.path("keybinds.ini");
    ModelFixture m("psx");
    // Without a config path the pad mapping lives in input.ini, which the load creates in the
    // working directory.
    binds_load(m.get(), nullptr, keys.c_str());
    EXPECT_STREQ(m->key_text[0][4], "A");
    EXPECT_STREQ(m->key2_text[0][4], "(unbound)");
    EXPECT_STREQ(m->pad_text[0][4], "y");
    // Eight players have key slots, and a player with no section in the new key file reads as
    // unbound.
    EXPECT_STREQ(m->key_text[7][0], "(unbound)");  // players 6-8 have no keys in the file
    EXPECT_TRUE(file_exists(dir.path("input.ini")));

    binds_store_key(m.get(), 2, 6, SDL_SCANCODE_SPACE);
    // Both keys of a slot share one line, with the name padded to a fixed column, as the file
    // check below shows.
    binds_store_key2(m.get(), 2, 6, 1, 515);
    EXPECT_STREQ(m->key_text[1][6], "Space");
    EXPECT_STREQ(m->key2_text[1][6], "Mouse3");
    EXPECT_TRUE(contains(read_text(keys), "[player2]\n"));
    EXPECT_TRUE(contains(read_text(keys), "cross     = Space, Mouse3\n"));

    // A pad capture needs the player's GUID to pick a mapping section, so without one the text
    // stays at its default.
    binds_store_pad(m.get(), 1, 4, 1, 0, 0);  // no GUID: nothing
    EXPECT_STREQ(m->pad_text[0][4], "y");
    use_pad(m.get(), 0, "guid-a");
    strcpy(m->pad_names[0], "Stick");
    binds_store_pad(m.get(), 1, 4, 1, 0, 0);
    EXPECT_STREQ(m->pad_text[0][4], "a");
    std::string ini = read_text(dir.path("input.ini"));
    // The capture records the pad's name under [gamepads] and its mapping in a section of its own.
    EXPECT_TRUE(contains(ini, "[gamepads]\nguid-a = Stick\n"));
    EXPECT_TRUE(contains(ini, "[mapping.guid-a]\n"));

    binds_reset_defaults(m.get(), 1);  // with a GUID: the device mapping
    EXPECT_STREQ(m->pad_text[0][4], "y");
    binds_reset_defaults(m.get(), 2);  // without: the keyboard keys
    EXPECT_STREQ(m->key_text[1][6], "X");
    EXPECT_STREQ(m->key2_text[1][6], "(unbound)");
}

TEST_F(PlatformModel, PsxAssignsPadsToGamepadPlayers) {
    std::string keys = dir.path("keybinds.ini");
    ModelFixture m("psx");
    m->player_count = 2;
    binds_load(m.get(), nullptr, keys.c_str());
    m->settings.device[0] = 2;
    m->settings.device[1] = 2;
    LauncherGamepad one[] = {pad(0, "Pad", "g1")};   // SDL's first pad
    binds_psx_assign_pads(m.get(), one, 1);
    EXPECT_STREQ(m->settings.pad_guid[0], "g1");
    // With one pad and two gamepad players, the second shares it. pad_number is 1 for instance 0
    // here and 0 when nothing is connected, as the next test shows.
    EXPECT_STREQ(m->settings.pad_guid[1], "g1");  // nothing free: the first pad again
    EXPECT_EQ(m->pad_index[1], 0);
    EXPECT_EQ(m->settings.pad_number[1], 1);
    binds_psx_assign_pads(m.get(), nullptr, 0);   // unplugged: no pad, the GUID kept
    EXPECT_EQ(m->pad_index[1], LAUNCHER_PAD_NONE);
    EXPECT_STREQ(m->settings.pad_guid[1], "g1");
}

TEST_F(PlatformModel, PsxTakesRememberedRecordsWhenNothingIsConnected) {
    std::string keys = dir.path("keybinds.ini");
    // Only the [gamepads] entries r1 and r2 are remembered pads; the [mapping] section holds no
    // GUID record.
    write_text(dir.path("input.ini"), "[gamepads]\nr1 = First\nr2 = Gamepad\n[mapping]\nls_up = lefty-\n");
    ModelFixture m("psx");
    m->player_count = 2;
    binds_load(m.get(), nullptr, keys.c_str());
    use_pad(m.get(), 0, "r1");
    m->settings.device[1] = 2;
    // With no pads connected, player 2 takes the first remembered record not held by another
    // player, r2, and gets no pad index.
    binds_psx_assign_pads(m.get(), nullptr, 0);
    EXPECT_STREQ(m->settings.pad_guid[1], "r2");
    EXPECT_EQ(m->pad_index[1], LAUNCHER_PAD_NONE);
    EXPECT_EQ(m->settings.pad_number[1], 0);
    // The stored name "Gamepad" is not used and a name built from the GUID takes its place, while
    // player 1 keeps its stored "First".
    EXPECT_STREQ(m->pad_names[1], "Controller r2");
    EXPECT_STREQ(m->pad_names[0], "First");
}

TEST_F(PlatformModel, PsxGamepadNamedGamepadKeepsAUsefulName) {
    std::string keys = dir.path("keybinds.ini");
    ModelFixture m("psx");
    binds_load(m.get(), nullptr, keys.c_str());
    use_pad(m.get(), 0, "0300000099998888");
    LauncherGamepad pads[] = {pad(3, "Gamepad", "0300000099998888")};
    binds_psx_assign_pads(m.get(), pads, 1);
    EXPECT_EQ(m->pad_index[0], 3);
    EXPECT_STREQ(m->pad_names[0], "");  // the placeholder name is not taken
    // Naming fills empty names from the GUID: a fixed prefix followed by its last eight
    // characters.
    binds_psx_name_pads(m.get());
    EXPECT_STREQ(m->pad_names[0], "Controller \xE2\x80\xA6" "99998888");
}

TEST_F(PlatformModel, PsxForgetSwitchesEveryHolderToKeyboard) {
    std::string keys = dir.path("keybinds.ini");
    ModelFixture m("psx");
    binds_load(m.get(), nullptr, keys.c_str());
    use_pad(m.get(), 0, "shared");
    use_pad(m.get(), 2, "shared");
    use_pad(m.get(), 1, "other");
    // Only player 1's pad is saved, so one known pad is recorded even though player 3 shares its
    // GUID.
    binds_psx_save_profile(m.get(), 1);
    EXPECT_EQ(binds_known_pad_count(), 1);
    EXPECT_FALSE(binds_pad_name_is_custom(""));
    binds_psx_rename_pad(m.get(), 1, "Mine");
    EXPECT_TRUE(binds_pad_name_is_custom("shared"));
    // Forgetting a pad affects every player holding its GUID: players 1 and 3 go to the keyboard
    // and player 3's GUID is cleared, while player 2 keeps its other pad.
    binds_psx_forget_pad(m.get(), 1);
    EXPECT_EQ(m->settings.device[0], 1);
    EXPECT_EQ(m->settings.device[2], 1);
    EXPECT_STREQ(m->settings.pad_guid[2], "");
    EXPECT_EQ(m->settings.device[1], 2);
    EXPECT_EQ(binds_known_pad_count(), 0);
}

// Where the host pairs device and pad type, giving a player a pad or taking
// it away goes through the model's device setter: gamepad 1, keyboard 2.
TEST_F(PlatformModel, AssigningAndForgettingPadsKeepsThePadType) {
    std::string keys = dir.path("keybinds.ini");
    struct Case {
        const char* name;
        bool linked;
        int type_after_assign, type_after_forget;
    } cases[] = {{"linked", true, 1, 2}, {"not linked", false, 7, 7}};
    for (const Case& c : cases) {
        ModelFixture m("psx");
        m->player_count = 2;
        m->controller_types_offered = m->pad_type_choice_offered = c.linked;
        binds_load(m.get(), nullptr, keys.c_str());
        m->settings.device[0] = 2;
        m->settings.pad_type[0] = 7;
        LauncherGamepad one[] = {pad(5, "Pad", "g1")};
        binds_psx_assign_pads(m.get(), one, 1);
        ASSERT_STREQ(m->settings.pad_guid[0], "g1") << c.name;
        EXPECT_EQ(m->settings.pad_type[0], c.type_after_assign) << c.name;
        binds_psx_save_profile(m.get(), 1);
        binds_psx_forget_pad(m.get(), 1);
        EXPECT_EQ(m->settings.device[0], 1) << c.name;
        EXPECT_EQ(m->settings.pad_type[0], c.type_after_forget) << c.name;
    }
}

TEST_F(PlatformModel, PsxSavePadsOnLeaving) {
    std::string keys = dir.path("keybinds.ini");
    ModelFixture m("psx");
    binds_load(m.get(), nullptr, keys.c_str());
    m->settings.device[0] = 2;
    m->settings.device[1] = 2;
    m->settings.stick_deadzone[1] = 33;
    LauncherGamepad pads[] = {pad(1, "Alpha", "ga"), pad(2, "Beta", "gb")};
    // Saving on leaving assigns the connected pads to the gamepad players in order, records both
    // and writes each player's deadzone against its GUID.
    binds_psx_save_pads(m.get(), pads, 2);
    EXPECT_STREQ(m->settings.pad_guid[0], "ga");
    EXPECT_STREQ(m->settings.pad_guid[1], "gb");
    EXPECT_EQ(binds_known_pad_count(), 2);
    EXPECT_EQ(psx_pad_binds_device_deadzone(dir.path("input.ini").c_str(), "gb"), 33);
    char name[64];
    ASSERT_TRUE(binds_known_pad(1, nullptr, 0, name, sizeof name));
    EXPECT_STREQ(name, "Beta");
}

// ---------------------------------------------------------------------------
// Nintendo 64, NES, Game Boy.

TEST_F(PlatformModel, N64KeysAndPads) {
    std::string cfg = dir.path("input.cfg");
    ModelFixture m("n64");
    // N64 keeps keys and pad inputs in one input.cfg, with keyboard lines under kb. and pad lines
    // under pad.
    binds_load(m.get(), nullptr, cfg.c_str());
    EXPECT_STREQ(m->key_text[0][0], "X");
    EXPECT_STREQ(m->pad_text[0][2], "lefttrigger+");
    // The key is written as its scancode number on the kb.A.0 line.
    binds_store_key(m.get(), 3, 0, SDL_SCANCODE_V);
    EXPECT_STREQ(m->key_text[0][0], "V");  // one keyboard set: every player shows it
    EXPECT_TRUE(contains(read_text(cfg), "kb.A.0=key:25\n"));

    use_pad(m.get(), 1, "n64pad");
    // Kind 2 is an axis: index 1 with direction -1 shows as "lefty-" and is written as axis-:1.
    binds_store_pad(m.get(), 2, 0, 2, 1, -1);
    EXPECT_STREQ(m->pad_text[1][0], "lefty-");
    EXPECT_TRUE(contains(read_text(cfg), "pad.A.0=axis-:1\n"));
    binds_store_n64_input(m.get(), 2, 1, 1, 2, 3);  // a gamepad player's button goes to the pad side
    EXPECT_TRUE(contains(read_text(cfg), "pad.B.1=button:3\n"));
    // Resetting a gamepad player restores only the pad side, so the stored keyboard key stays.
    binds_reset_defaults(m.get(), 2);
    EXPECT_TRUE(contains(read_text(cfg), "pad.A.0=button:0\n"));
    EXPECT_TRUE(contains(read_text(cfg), "kb.A.0=key:25\n"));
    // Resetting a keyboard player restores the keys.
    binds_reset_defaults(m.get(), 1);
    EXPECT_STREQ(m->key_text[0][0], "X");
}

TEST_F(PlatformModel, NesKeysZapperAndCamera) {
    std::string keys = dir.path("keybinds.ini");
    // Zapper flags accept words such as false and yes, and player 1 binds only its a slot.
    write_text(keys, "[zapper]\nmouse = false\ncrosshair = yes\n[player1]\na = Q\n");
    ModelFixture m("nes");
    binds_load(m.get(), nullptr, keys.c_str());
    EXPECT_FALSE(m->zapper_mouse);
    EXPECT_TRUE(m->zapper_crosshair);
    // Slot 4 holds a; player 3 has no section and reads as unbound.
    EXPECT_STREQ(m->key_text[0][4], "Q");
    EXPECT_STREQ(m->key_text[2][4], "(unbound)");
    EXPECT_STREQ(m->camera_key_text[0], "Keypad 8");
    // A missing camera section is written to the file with its defaults during the load.
    EXPECT_TRUE(contains(read_text(keys), "[camera]\nlook_up = Keypad 8\n"));

    // A key value of 0 unbinds camera key 5, which is written as None.
    binds_store_camera_key(m.get(), 5, 0);
    EXPECT_STREQ(m->camera_key_text[5], "(unbound)");
    EXPECT_TRUE(contains(read_text(keys), "roll_right = None\n"));
    binds_store_camera_key(m.get(), 12, 4);
    // Reset restores every camera key, including index 5.
    binds_reset_camera_keys(m.get());
    EXPECT_STREQ(m->camera_key_text[5], "Keypad 9");
    // The flags are written back as true and false.
    binds_write_zapper(1, 0);
    EXPECT_TRUE(contains(read_text(keys), "mouse = true\ncrosshair = false\n"));
    // Player 8, slot 7 is in range, so NES texts cover eight players.
    binds_store_key(m.get(), 8, 7, SDL_SCANCODE_M);
    EXPECT_STREQ(m->key_text[7][7], "M");
    // Resetting player 1 restores its default, Z, replacing the Q from the file.
    binds_reset_defaults(m.get(), 1);
    EXPECT_STREQ(m->key_text[0][4], "Z");
}

TEST_F(PlatformModel, NesResetCameraKeysWithoutAFile) {
    ModelFixture m("nes");
    std::string keys = dir.path("keybinds.ini");
    binds_load(m.get(), nullptr, keys.c_str());
    // The file is removed and its cached copy forgotten, so the reset has to build the camera
    // section from nothing.
    std::remove(keys.c_str());
    nes_keybinds_forget();
    binds_reset_camera_keys(m.get());
    std::string text = read_text(keys);
    EXPECT_TRUE(contains(text, "[camera]"));
    EXPECT_TRUE(contains(text, "toggle = Keypad 0\n"));
    // Index 11 is the toggle key.
    EXPECT_STREQ(m->camera_key_text[11], "Keypad 0");
}

TEST_F(PlatformModel, GameBoyTwoKeysForPlayerOneOnly) {
    std::string prefs = dir.path("runtime_prefs.ini");
    ModelFixture m("gbc");
    binds_load(m.get(), nullptr, prefs.c_str());
    // Player 1 has two keys per slot, defaulting to Up and W for slot 0.
    EXPECT_STREQ(m->key_text[0][0], "Up");
    EXPECT_STREQ(m->key2_text[0][0], "W");
    EXPECT_STREQ(m->key2_text[0][6], "(unbound)");
    binds_store_key(m.get(), 1, 6, SDL_SCANCODE_UP);  // takes Up away from "up"
    EXPECT_STREQ(m->key_text[0][6], "Up");
    // Unlike the SNES list, a key captured into a new slot is taken away from the slot that held
    // it.
    EXPECT_STREQ(m->key_text[0][0], "(unbound)");
    binds_store_key2(m.get(), 2, 0, 0, SDL_SCANCODE_A);  // player 2: nothing
    binds_store_key2(m.get(), 1, 8, 0, SDL_SCANCODE_A);  // slot 8: nothing
    // The prefs file stores keys as keyboard.<action>.<n> lines.
    EXPECT_TRUE(contains(read_text(prefs), "keyboard.start.0=key:82\n"));
    // Resetting player 1 gives Up back to slot 0.
    binds_reset_defaults(m.get(), 1);
    EXPECT_STREQ(m->key_text[0][0], "Up");
}

TEST_F(PlatformModel, NoPlatformUsesTheDefaultKeybindsForTwoPlayers) {
    ModelFixture m(nullptr);
    testing::internal::CaptureStdout();
    // Without a platform, the default key file is used for two players.
    binds_load(m.get(), nullptr, nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ(m->key_text[0][0], "Up");
    EXPECT_STREQ(m->key_text[1][11], "Right Shift");
    // Player 3 has no slots at all, so its text is empty rather than "(unbound)".
    EXPECT_STREQ(m->key_text[2][0], "");
    EXPECT_TRUE(file_exists(dir.path("keybinds.ini")));
}

}  // namespace VXM_TEST_FILE
}  // namespace

// Keyboard formats of the other consoles: PlayStation keybinds and memory
// card, Nintendo 64 input.cfg, NES keybinds, Game Boy preferences and the
// default keybinds file.
#include "binds_io.h"
#include "gb_keys.h"
#include "keybinds.h"
#include "n64_input.h"
#include "nes_keybinds.h"
#include "psx_keybinds.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>

#include <cstring>
#include <string>
#include <vector>

namespace {
namespace VXM_TEST_FILE {

// Substring test used by the file-text checks; an empty part always matches, since find of an
// empty string returns 0.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---------------------------------------------------------------------------
// PlayStation keybinds.

class PsxKeys : public ::testing::Test {
protected:
    // The PlayStation module keeps its table between calls, so clearing it here keeps one test's
    // loaded or edited bindings from showing up in the next.
    void SetUp() override { psx_keybinds_forget(); }
    // Declared before file on purpose: members are built in declaration order, and file's
    // initializer calls dir.path.
    ScratchDir dir;
    std::string file = dir.path("keybinds.ini");
};

// With no file on disk, load writes the default text: the header, a [player1] block whose up line
// is Up and whose right-stick right is None, and sections up to [player5] but no sixth.
TEST_F(PsxKeys, MissingFileIsWrittenWithDefaults) {
    psx_keybinds_load(file.c_str());
    std::string text = read_text(file);
    // rfind with start position 0 can only match at the beginning, so this checks that the header
    // is the very first line.
    EXPECT_EQ(text.rfind("# Corvane Keyboard Keybinds (keyboard -> DualShock).\n", 0), 0u);
    EXPECT_TRUE(contains(text, "# Use SDL key names, or \"None\" to leave an input unbound.\n\n[player1]\nup        = Up\n"));
    EXPECT_TRUE(contains(text, "select    = Right Shift\n"));
    EXPECT_TRUE(contains(text, "rs_right  = None\n\n[player2]\n"));
    EXPECT_TRUE(contains(text, "[player5]\n"));
    EXPECT_FALSE(contains(text, "[player6]"));
}

// set takes player, input, slot (0 primary, 1 alternate) and code; forgetting and reloading proves
// the edits reached the file, and the check below shows code 514 written as Mouse2 after the
// untouched primary X (27).
TEST_F(PsxKeys, RoundTripWithAlternatesAndMouse) {
    psx_keybinds_load(file.c_str());
    psx_keybinds_set(file.c_str(), 0, 6, 1, 514);
    psx_keybinds_set(file.c_str(), 4, 23, 0, 44);
    // Code 0 clears player 3's primary up, which then reads 0 after the reload instead of the
    // default 82.
    psx_keybinds_set(file.c_str(), 2, 0, 0, 0);
    psx_keybinds_forget();
    psx_keybinds_load(file.c_str());
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 6, 0), 27);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 6, 1), 514);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 4, 23, 0), 44);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 2, 0, 0), 0);
    EXPECT_TRUE(contains(read_text(file), "cross     = X, Mouse2\n"));
}

// Names and keys are matched without regard to case or padding, "x , mouse2" gives primary and
// alternate, and rmb is a mouse alias.
TEST_F(PsxKeys, ReadingRules) {
    write_text(file,
               "[player1]\n"
               "  CROSS = x , mouse2\n"
               "triangle = Left Shift\n"
               "circle = rmb\n"
               "square = bogus-key\n"
               "[player 1]\n"
               "l1 = F1\n"
               "[player6]\n"
               "l1 = F2\n"
               "[player0]\n"
               "l1 = F3\n"
               "[player2]\n"
               "start = esc, lalt\n");
    psx_keybinds_load(file.c_str());
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 6, 0), 27);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 6, 1), 514);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 4, 0), 225);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 5, 0), 515);
    // Square (input 7) held "bogus-key": an unknown name binds nothing rather than keeping the
    // default.
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 7, 0), 0);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 8, 0), 20);  // sections "player 1", player6 and player0 set nothing
    // Player 2's start gets esc (41) as primary and lalt (226) as alternate; lalt is accepted
    // here, unlike in the NES reader.
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 1, 14, 0), 41);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 1, 14, 1), 226);
    // Player 3 has no section: it keeps the default primaries.
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 2, 0, 0), 82);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 2, 0, 1), 0);
    // Out of range reads 0.
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 5, 0, 0), 0);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 24, 0), 0);
}

// Values in a file of this shape are not kept: up reads the default 82 instead of W, and the file
// is rewritten with the header.
TEST_F(PsxKeys, OldLayoutIsRegenerated) {
    write_text(file, "[player1]\nup = W\nl2 = F\nstart = Space\nselect = Tab\n");
    psx_keybinds_load(file.c_str());
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 0, 0), 82);
    EXPECT_TRUE(contains(read_text(file), "# Corvane Keyboard Keybinds"));
}

// Start's primary defaults to Return (40); the sequence shows a key moving between slots rather
// than being held twice, and clearing the alternate leaves the primary alone.
TEST_F(PsxKeys, PrimaryAndAlternateNeverHoldTheSameKey) {
    psx_keybinds_load(file.c_str());
    psx_keybinds_set(file.c_str(), 0, 14, 1, 40);  // start: alternate := Return
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 14, 0), 0);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 14, 1), 40);
    // Putting 40 back in the primary clears the alternate that held it.
    psx_keybinds_set(file.c_str(), 0, 14, 0, 40);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 14, 1), 0);
    psx_keybinds_set(file.c_str(), 0, 14, 1, 0);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 14, 0), 40);
    // Reset restores player 1's defaults, so start's primary is Return again.
    psx_keybinds_reset_player(file.c_str(), 0);
    EXPECT_EQ(psx_keybinds_get(file.c_str(), 0, 14, 0), 40);
}

// Names match without regard to case; mouse1 to mouse5 map to 513 to 517, lmb and MMB are button
// aliases, and mouse6, a bare "mouse", None, empty and null all give 0.
TEST(PsxKeyNames, Aliases) {
    const struct {
        const char* name;
        BindingCode code;
    } cases[] = {{"Return", 40}, {"enter", 40}, {"ESC", 41},   {"lctrl", 224}, {"ralt", 230}, {"mouse1", 513},
                 {"Mouse5", 517}, {"mouse6", 0}, {"mouse", 0}, {"lmb", 513},   {"MMB", 514},  {"None", 0},
                 {"", 0},         {nullptr, 0},  {"Keypad 8", 96}};
    // A null name cannot be streamed into the failure message, so "null" is printed in its place.
    for (const auto& c : cases) EXPECT_EQ(psx_key_from_name(c.name), c.code) << (c.name ? c.name : "null");
}

// The other formats take the short aliases but not the alt and mouse names.
TEST(NesKeyNames, NarrowAliasSet) {
    const struct {
        const char* name;
        BindingCode code;
    } cases[] = {{"enter", 40}, {"esc", 41}, {"rshift", 229}, {"lalt", 0}, {"lmb", 0}, {"mouse1", 0}, {"", 0}};
    // Same table shape as the PlayStation test; enter, esc and rshift resolve, while lalt and the
    // mouse names give 0.
    for (const auto& c : cases) EXPECT_EQ(nes_key_from_name(c.name), c.code) << c.name;
}

// The image is checked in 128-byte frames: frame 0 starts with "MC", is zero through byte 126 and
// ends in 0x0E; frames 1 to 15 share one pattern, 16 to 35 another, 36 to 62 are zero and frame 63
// repeats frame 0.
TEST(PsxMemcard, BlankImageLayout) {
    std::vector<unsigned char> img(PSX_MEMCARD_BYTES);
    psx_build_blank_memcard(img.data());
    EXPECT_EQ(img[0], 'M');
    EXPECT_EQ(img[1], 'C');
    for (int i = 2; i < 127; i++) ASSERT_EQ(img[i], 0) << i;
    EXPECT_EQ(img[127], 0x0E);
    for (int f = 1; f <= 15; f++) {
        EXPECT_EQ(img[f * 128], 0xA0);
        EXPECT_EQ(img[f * 128 + 8], 0xFF);
        EXPECT_EQ(img[f * 128 + 9], 0xFF);
        EXPECT_EQ(img[f * 128 + 127], 0xA0);
    }
    for (int f = 16; f <= 35; f++) {
        EXPECT_EQ(img[f * 128], 0xFF);
        EXPECT_EQ(img[f * 128 + 127], 0x00);
    }
    for (int i = 36 * 128; i < 63 * 128; i++) ASSERT_EQ(img[i], 0) << i;
    EXPECT_EQ(memcmp(img.data() + 63 * 128, img.data(), 128), 0);
    // 8192 is 64 frames of 128 bytes, so every byte after the first 64 frames is 0xFF.
    for (int i = 8192; i < PSX_MEMCARD_BYTES; i++) ASSERT_EQ(img[i], 0xFF) << i;

    ScratchDir dir;
    std::string card = dir.path("card.mcd");
    // The file writer must produce the same bytes as the in-memory builder; it returns 0 on
    // success and -1 for an empty path, a null path or a path whose folders do not exist.
    EXPECT_EQ(launcher_write_blank_memcard(card.c_str()), 0);
    std::string disk = read_text(card);
    // ASSERT stops the test on a short file, so the memcmp below never reads past the end of disk.
    ASSERT_EQ(disk.size(), static_cast<size_t>(PSX_MEMCARD_BYTES));
    EXPECT_EQ(memcmp(disk.data(), img.data(), PSX_MEMCARD_BYTES), 0);
    EXPECT_EQ(launcher_write_blank_memcard(""), -1);
    EXPECT_EQ(launcher_write_blank_memcard(nullptr), -1);
    EXPECT_EQ(launcher_write_blank_memcard(dir.path("no/such/dir/card.mcd").c_str()), -1);
}

// ---------------------------------------------------------------------------
// Nintendo 64 input.cfg.

class N64Cfg : public ::testing::Test {
protected:
    // As with the other fixtures, the cached N64 table is cleared so each test starts from the
    // defaults.
    void SetUp() override { n64_input_forget(); }
    ScratchDir dir;
    std::string file = dir.path("input.cfg");
    // Seeds both outputs with 99 so a call that leaves them untouched is told apart from one that
    // reports a binding; device 0 is written as kb. lines and device 1 as pad. lines.
    std::pair<int, int> get(int dev, int input, int slot) {
        int t = 99, v = 99;
        n64_input_get(file.c_str(), dev, input, slot, &t, &v);
        return {t, v};
    }
};

// set takes device, input, slot, type and value; type 1 is written as key:, type 6 as joyaxis+:,
// and a type the writer doesn't know (9) as none.
TEST_F(N64Cfg, RoundTripAndExactLines) {
    n64_input_reload(file.c_str());
    EXPECT_FALSE(file_exists(file));  // loading does not create it
    n64_input_set(file.c_str(), 0, 0, 1, 1, 44);
    n64_input_set(file.c_str(), 1, 5, 0, 6, 3);
    n64_input_set(file.c_str(), 1, 6, 0, 9, 3);  // unknown type: written as none
    std::string text = read_text(file);
    EXPECT_EQ(text.rfind("# Harrowmere input bindings - managed by the launcher's\n", 0), 0u);
    // The keyboard block follows the header comment directly: A's primary is the default 27, its
    // alternate the new 44, then B's primary.
    EXPECT_TRUE(contains(text, "\nkb.A.0=key:27\nkb.A.1=key:44\nkb.B.0=key:29\n"));
    EXPECT_TRUE(contains(text, "kb.Z.1=key:44\n"));
    EXPECT_TRUE(contains(text, "pad.DPAD_DOWN.0=joyaxis+:3\npad.DPAD_LEFT.0=none\n"));
    EXPECT_TRUE(contains(text, "pad.C_UP.0=axis-:3\n"));
    // No blank lines anywhere: the writer emits one line per bound slot with nothing between
    // blocks.
    EXPECT_FALSE(contains(text, "\n\n"));
    n64_input_forget();
    n64_input_reload(file.c_str());
    EXPECT_EQ(get(0, 0, 1), std::make_pair(1, 44));
    EXPECT_EQ(get(1, 5, 0), std::make_pair(6, 3));
    EXPECT_EQ(get(1, 6, 0), std::make_pair(0, -1));  // "none" reads as unbound
}

// set with type 0 and value -1 unbinds; the slot's line is dropped from the file, so a reload sees
// nothing for it and the default comes back.
TEST_F(N64Cfg, UnboundSlotFallsBackToItsDefaultAfterReload) {
    n64_input_reload(file.c_str());
    n64_input_set(file.c_str(), 0, 0, 0, 0, -1);  // A slot 0 (default key X)
    n64_input_set(file.c_str(), 0, 1, 1, 0, -1);  // B slot 1 (default unbound)
    EXPECT_FALSE(contains(read_text(file), "kb.A.0="));
    n64_input_forget();
    n64_input_reload(file.c_str());
    EXPECT_EQ(get(0, 0, 0), std::make_pair(1, 27));
    EXPECT_EQ(get(0, 1, 1), std::make_pair(0, -1));
}

TEST_F(N64Cfg, ReadingRules) {
    write_text(file,
               "kb.A.0 = key:4\n"        // spaces: skipped
               "kb.a.0=key:5\n"          // case matters
               "KB.A.0=key:6\n"
               "kb.B.2=key:7\n"
               "kb.B.-1=key:8\n"
               "kb.B=key:9\n"            // needs two dots
               "kb.L.1=key:10\n"         // slot 1 before slot 0 is lost
               "kb.L.0=key:11\n"
               "kb.R.0=key:12\n"
               "kb.R.1=key:13\n"
               "pad.START.0=joybtn:4\r\n"
               "pad.Z.0=thing:3\n"
               "pad.Z.1=button\n"
               "# kb.START.0=key:1\n"
               "kb.C_UP.0=none\n");
    n64_input_reload(file.c_str());
    EXPECT_EQ(get(0, 0, 0), std::make_pair(1, 27));
    EXPECT_EQ(get(0, 1, 0), std::make_pair(1, 29));
    // B has no valid line (slot 2, slot -1 and a name without a slot are all rejected), so its
    // alternate keeps its unbound default.
    EXPECT_EQ(get(0, 1, 1), std::make_pair(0, -1));
    EXPECT_EQ(get(0, 8, 0), std::make_pair(1, 11));
    EXPECT_EQ(get(0, 8, 1), std::make_pair(0, -1));
    // R's lines come in slot order, so unlike L both of its slots hold the file's keys.
    EXPECT_EQ(get(0, 9, 1), std::make_pair(1, 13));
    // The CRLF line reads fine: the pad's START takes joybtn:4 as type 5, index 4.
    EXPECT_EQ(get(1, 3, 0), std::make_pair(5, 4));
    // Z's "thing:3" and "button" (no colon) are both rejected, so Z keeps its defaults of type 3
    // with indexes 4 and 5.
    EXPECT_EQ(get(1, 2, 0), std::make_pair(3, 4));
    EXPECT_EQ(get(1, 2, 1), std::make_pair(3, 5));
    // The commented-out START line is skipped, leaving the keyboard default 40.
    EXPECT_EQ(get(0, 3, 0), std::make_pair(1, 40));
    // "none" unbinds C_UP's keyboard primary outright instead of falling back to a default.
    EXPECT_EQ(get(0, 10, 0), std::make_pair(0, -1));
    // Device 2 and input 18 are outside the table; both report type 0, value -1, overwriting the
    // 99 seeds.
    EXPECT_EQ(get(2, 0, 0), std::make_pair(0, -1));
    EXPECT_EQ(get(0, 18, 0), std::make_pair(0, -1));
}

// Reset touches only the named device: the keyboard's A keeps 4 while the pad's A goes back to
// type 2, index 0.
TEST_F(N64Cfg, ResetRestoresOneDevice) {
    n64_input_reload(file.c_str());
    n64_input_set(file.c_str(), 0, 0, 0, 1, 4);
    n64_input_set(file.c_str(), 1, 0, 0, 2, 3);
    n64_input_reset_device(file.c_str(), 1);
    EXPECT_EQ(get(0, 0, 0), std::make_pair(1, 4));
    EXPECT_EQ(get(1, 0, 0), std::make_pair(2, 0));
}

// Type 1 uses a key name when it has one and "Key N" otherwise; 2 names pad buttons up to D-Pad
// Right and falls back to "Button"; 3 and 4 name stick and trigger directions, with "Axis+" past
// the known ones; 5 to 7 print raw numbers; type 0 and unknown types share one placeholder.
TEST(N64Text, BindingTexts) {
    const struct {
        int type, value;
        const char* text;
    } cases[] = {{1, 4, "A"},           {1, 300, "Key 300"},  {1, -1, "Key -1"},  {2, 0, "A"},
                 {2, 9, "LB"},          {2, 14, "D-Pad Right"}, {2, 20, "Button"}, {3, 0, "L-Stick Right"},
                 {3, 7, "Axis+"},       {4, 1, "L-Stick Up"}, {4, 5, "RT"},       {5, 3, "Btn 3"},
                 {6, 2, "Axis 2+"},     {7, 2, "Axis 2-"},    {0, -1, "\xE2\x80\x94"}, {9, 0, "\xE2\x80\x94"}};
    for (const auto& c : cases) {
        char out[32];
        n64_binding_text(c.type, c.value, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.type << ":" << c.value;
    }
    char path[64];
    // The pad bindings file is input.ini beside the given input.cfg; with no path it is a bare
    // "input.ini".
    n64_pad_binds_path("/x/y/input.cfg", path, sizeof path);
    EXPECT_STREQ(path, "/x/y/input.ini");
    n64_pad_binds_path(nullptr, path, sizeof path);
    EXPECT_STREQ(path, "input.ini");
}

// ---------------------------------------------------------------------------
// NES keybinds.ini.

class NesKeys : public ::testing::Test {
protected:
    // Clears the NES module's cache so each test reads its own scratch file.
    void SetUp() override { nes_keybinds_forget(); }
    ScratchDir dir;
    std::string file = dir.path("keybinds.ini");
};

// Saving with no file writes the defaults: players 1 and 2 only, a zapper section with the mouse
// on, camera keys, and gamepad rows such as "a = a,b".
TEST_F(NesKeys, DefaultFileAndRoundTrip) {
    nes_keybinds_save(file.c_str());
    std::string text = read_text(file);
    EXPECT_EQ(text.rfind("# NES Controller Keybinds\n", 0), 0u);
    // "select = \\" in the source is a single backslash in the file, the name of that key.
    EXPECT_TRUE(contains(text, "[player1]\na = Z\nb = X\nselect = \\\nstart = Return\nup = Up\n"));
    EXPECT_TRUE(contains(text, "[player2]\na = K\nb = L\nselect = Right Shift\nstart = \\\n"));
    EXPECT_TRUE(contains(text, "[zapper]\n# Mouse as the Zapper"));
    EXPECT_TRUE(contains(text, "mouse = true\n"));
    EXPECT_TRUE(contains(text, "[camera]\n# Optional Voxel/3D camera keys. Gamepad look defaults to the right stick.\nlook_up = Keypad 8\n"));
    EXPECT_TRUE(contains(text, "[gamepad2]\na = a,b\n"));
    EXPECT_FALSE(contains(text, "[player3]"));

    // set_key takes player, input and code; a player past 2 gets a new section, starting with the
    // up key just set, and code 513, outside SDL's scancodes, is written as None.
    nes_keybinds_set_key(file.c_str(), 0, 4, 44);
    nes_keybinds_set_key(file.c_str(), 2, 0, 82);   // adds a player-3 section
    nes_keybinds_set_key(file.c_str(), 1, 6, 513);  // outside SDL's scancodes: None
    // Camera input 5 is roll_right, written as None for code 0; zapper_set takes the mouse flag
    // then the crosshair flag.
    nes_camera_set_key(file.c_str(), 5, 0);
    nes_zapper_set(file.c_str(), 0, 1);
    text = read_text(file);
    EXPECT_TRUE(contains(text, "[player3]\nup = Up\n"));
    EXPECT_TRUE(contains(text, "roll_right = None\n"));
    EXPECT_TRUE(contains(text, "\nstart = None\n"));
    EXPECT_TRUE(contains(text, "mouse = false\n"));

    // After forgetting, save reads the existing file before writing, so the gets below see the
    // stored keys and the text comes back unchanged.
    nes_keybinds_forget();
    nes_keybinds_save(file.c_str());
    EXPECT_EQ(nes_keybinds_get_key(file.c_str(), 0, 4), 44);
    EXPECT_EQ(nes_keybinds_get_key(file.c_str(), 2, 0), 82);
    EXPECT_EQ(nes_keybinds_get_key(file.c_str(), 1, 6), 0);
    EXPECT_EQ(nes_camera_get_key(file.c_str(), 5), 0);
    int mouse = 9, cross = 9;
    nes_zapper_get(file.c_str(), &mouse, &cross);
    EXPECT_EQ(mouse, 0);
    EXPECT_EQ(cross, 1);
    EXPECT_EQ(read_text(file), text);  // every camera key was there: nothing added
}

// save keeps what the file holds: missing camera keys go right after the present ones inside
// [camera], an empty zoom_in stays empty and reads 0, and player 1's a = Q reads 20.
TEST_F(NesKeys, MissingCameraKeysAreAdded) {
    write_text(file, "[player1]\na = Q\n[camera]\nlook_up = W\nzoom_in = \n");
    nes_keybinds_save(file.c_str());
    std::string text = read_text(file);
    EXPECT_TRUE(contains(text, "[camera]\nlook_up = W\nzoom_in = \nlook_down = Keypad 2\nlook_left = Keypad 4\n"));
    EXPECT_TRUE(contains(text, "toggle = Keypad 0\n"));
    EXPECT_EQ(nes_camera_get_key(file.c_str(), 0), 26);
    EXPECT_EQ(nes_camera_get_key(file.c_str(), 6), 0);
    EXPECT_EQ(nes_keybinds_get_key(file.c_str(), 0, 4), 20);
}

TEST_F(NesKeys, ReadingRules) {
    write_text(file,
               "a = Q\n"
               "[zapper]\nmouse = Yes\ncrosshair = on\n"
               "[player5]\na = W\n"
               "[gamepad1]\nup = E\n"
               "[Player2]\nup = R\n"
               "[player2]\nUP = lshift\nstart = None\nselect = Keypad 8\n");
    nes_keybinds_save(file.c_str());
    int mouse = 0, cross = 9;
    nes_zapper_get(file.c_str(), &mouse, &cross);
    // "Yes" turns the mouse on, but "on" does not set the crosshair, whose seed 9 becomes 0.
    EXPECT_EQ(mouse, 1);
    EXPECT_EQ(cross, 0);
    // The "a = Q" before any header binds nothing, so player 1's a keeps Z (29).
    EXPECT_EQ(nes_keybinds_get_key(file.c_str(), 0, 4), 29);
    // UP in [player2] matches without case and lshift resolves to 225; the final value comes from
    // the [player2] lines.
    EXPECT_EQ(nes_keybinds_get_key(file.c_str(), 1, 0), 225);
    // "start = None" unbinds, and select takes Keypad 8 as 96.
    EXPECT_EQ(nes_keybinds_get_key(file.c_str(), 1, 6), 0);
    EXPECT_EQ(nes_keybinds_get_key(file.c_str(), 1, 7), 96);
    // Player index 4 reads 0: the [player5] line gives no binding.
    EXPECT_EQ(nes_keybinds_get_key(file.c_str(), 4, 0), 0);
}

// Changing the zapper flags before any load appends only a [zapper] section, after one blank line,
// and writes no player keys.
TEST_F(NesKeys, ZapperSetBeforeLoadTouchesOnlyTheFlags) {
    write_text(file, "[player1]\na = Q\n");
    nes_zapper_set(file.c_str(), 1, 0);
    EXPECT_EQ(read_text(file), "[player1]\na = Q\n\n[zapper]\nmouse = true\ncrosshair = false\n");
}

// Player 4 has no default keys, so resetting after a change writes all eight keys as None, in the
// fixed order up, down, left, right, a, b, start, select.
TEST_F(NesKeys, ResetWritesThePlayersEightKeys) {
    nes_keybinds_save(file.c_str());
    nes_keybinds_set_key(file.c_str(), 3, 0, 4);
    nes_keybinds_reset_player(file.c_str(), 3);
    EXPECT_TRUE(contains(read_text(file), "[player4]\nup = None\ndown = None\nleft = None\nright = None\na = None\nb = None\nstart = None\nselect = None\n"));
    // Camera reset brings look_up back from 4 to its default 96.
    nes_camera_set_key(file.c_str(), 0, 4);
    nes_camera_reset(file.c_str());
    EXPECT_EQ(nes_camera_get_key(file.c_str(), 0), 96);
}

// ---------------------------------------------------------------------------
// Game Boy keys in runtime_prefs.ini.

class GbKeys : public ::testing::Test {
protected:
    // Clears the Game Boy cache between tests.
    void SetUp() override { gb_keys_forget(); }
    ScratchDir dir;
    std::string file = dir.path("runtime_prefs.ini");
};

// Other lines are kept, CRLF becomes LF and a missing final newline is added; the sixteen keyboard
// lines follow as eight buttons times two slots, in button order.
TEST_F(GbKeys, SixteenLinesAreAppendedAndOthersKept) {
    write_text(file, "volume=80\r\n\n# note\nscale=3");
    gb_keys_load(file.c_str());
    // Start's alternate is set to 44; every other value in the expected table is a default.
    gb_keys_set(file.c_str(), 6, 1, 44);
    std::string want = "volume=80\n\n# note\nscale=3\n";
    const char* names[] = {"up", "down", "left", "right", "a", "b", "start", "select"};
    const char* values[8][2] = {{"key:82", "key:26"}, {"key:81", "key:22"}, {"key:80", "key:4"}, {"key:79", "key:7"},
                                {"key:29", "key:13"}, {"key:27", "key:14"}, {"key:40", "key:44"}, {"key:42", "key:229"}};
    for (int b = 0; b < 8; b++)
        for (int s = 0; s < 2; s++) want += std::string("keyboard.") + names[b] + "." + std::to_string(s) + "=" + values[b][s] + "\n";
    EXPECT_EQ(read_text(file), want);
    gb_keys_forget();
    gb_keys_load(file.c_str());
    EXPECT_EQ(gb_keys_get(file.c_str(), 6, 1), 44);
}

// Reading takes padded lines and any number, turns "none" into 0, falls back to the default for an
// unreadable value and ignores a name with the wrong case; writing refuses 600 and mouse codes.
TEST_F(GbKeys, ReadingAndRewritingLines) {
    write_text(file, "  keyboard.up.0 = key:600\nkeyboard.down.1=none\nkeyboard.left.0=bogus\nkeyboard.Right.0=key:5\n");
    gb_keys_load(file.c_str());
    EXPECT_EQ(gb_keys_get(file.c_str(), 0, 0), 600);  // no range check when reading
    EXPECT_EQ(gb_keys_get(file.c_str(), 1, 1), 0);
    EXPECT_EQ(gb_keys_get(file.c_str(), 2, 0), 80);
    EXPECT_EQ(gb_keys_get(file.c_str(), 3, 0), 79);
    gb_keys_set(file.c_str(), 0, 0, 600);  // refused
    EXPECT_EQ(gb_keys_get(file.c_str(), 0, 0), 600);
    gb_keys_set(file.c_str(), 7, 0, 513);  // mouse codes refused
    EXPECT_EQ(gb_keys_get(file.c_str(), 7, 0), 42);
    // An accepted set rewrites every key line it matched with the table's value in compact form:
    // bogus becomes key:80 and the padding goes, while keyboard.Right.0, never matched, stays as
    // written.
    gb_keys_set(file.c_str(), 0, 1, 9);
    std::string text = read_text(file);
    EXPECT_EQ(text.rfind("keyboard.up.0=key:600\nkeyboard.down.1=none\nkeyboard.left.0=key:80\nkeyboard.Right.0=key:5\n", 0), 0u)
        << text;
}

// With one key in two lines the later line wins on read, and a set rewrites both, so a reload
// still reads 9.
TEST_F(GbKeys, DuplicateLinesAllTakeTheNewKey) {
    write_text(file, "keyboard.b.0=key:5\nother=1\nkeyboard.b.0 = key:6\n");
    gb_keys_load(file.c_str());
    EXPECT_EQ(gb_keys_get(file.c_str(), 5, 0), 6);
    gb_keys_set(file.c_str(), 5, 0, 9);
    EXPECT_EQ(read_text(file).rfind("keyboard.b.0=key:9\nother=1\nkeyboard.b.0=key:9\n", 0), 0u);
    gb_keys_forget();
    gb_keys_load(file.c_str());
    EXPECT_EQ(gb_keys_get(file.c_str(), 5, 0), 9);
}

// A null path keeps the table in memory only: the set works and no file appears.
TEST_F(GbKeys, OneKeyOneSlot) {
    gb_keys_load(nullptr);
    gb_keys_set(nullptr, 6, 1, 40);  // start slot 1 := Return, which slot 0 held
    EXPECT_EQ(gb_keys_get(nullptr, 6, 0), 0);
    EXPECT_EQ(gb_keys_get(nullptr, 6, 1), 40);
    EXPECT_FALSE(file_exists(file));
}

// In every case here the first line in the file keeps its key, and any other slot holding it,
// default or read later, reads 0.
TEST_F(GbKeys, DuplicatesAreResolvedOnLoad) {
    const struct {
        const char* text;
        int button, slot;
        BindingCode keeps;
        std::vector<std::pair<int, int>> cleared;
    } cases[] = {
        {"keyboard.up.0=key:9\nkeyboard.up.1=key:9\n", 0, 0, 9, {{0, 1}}},
        {"keyboard.a.0=key:82\n", 4, 0, 82, {{0, 0}}},
        {"keyboard.b.0=key:4\nkeyboard.a.1=key:4\n", 5, 0, 4, {{4, 1}, {2, 1}}},
        {"keyboard.start.1=key:50\nkeyboard.select.1=key:50\n", 6, 1, 50, {{7, 1}}},
    };
    for (const auto& c : cases) {
        // Each case loads into a cleared table rather than one the previous case edited.
        gb_keys_forget();
        write_text(file, c.text);
        gb_keys_load(file.c_str());
        EXPECT_EQ(gb_keys_get(file.c_str(), c.button, c.slot), c.keeps) << c.text;
        for (auto [b, s] : c.cleared) EXPECT_EQ(gb_keys_get(file.c_str(), b, s), 0) << c.text << b << s;
    }
}

// ---------------------------------------------------------------------------
// Default keybinds file.

class DefaultKeys : public ::testing::Test {
protected:
    // The module remembers a path and a table; clearing before and after keeps a test from
    // inheriting or leaving either.
    void SetUp() override { keybinds_forget(); }
    void TearDown() override { keybinds_forget(); }
    ScratchDir dir;
};

// load takes a reference file and uses keybinds.ini in that file's folder, printing whether it
// wrote the defaults or loaded an existing one.
TEST_F(DefaultKeys, CreatedThenLoaded) {
    std::string ref = dir.path("settings.ini");
    testing::internal::CaptureStdout();
    keybinds_load(ref.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    std::string file = dir.path("keybinds.ini");
    EXPECT_EQ(out, "[Keybinds] Wrote " + file + "\n");
    std::string text = read_text(file);
    EXPECT_TRUE(contains(text, "# put BOTH players on the keyboard -- rebind one if you do.\n\n[player1]\na       = X\n"));
    EXPECT_TRUE(contains(text, "select  = Right Shift\n"));
    EXPECT_TRUE(contains(text, "r3      = None\n\n[player2]\n"));

    // Players are numbered from 1 here; save takes no path and writes to the file load chose.
    keybinds_set_key(2, 3, 44);
    testing::internal::CaptureStdout();
    keybinds_save();
    // The save's own message is captured and dropped to keep the test output quiet.
    testing::internal::GetCapturedStdout();
    keybinds_forget();
    testing::internal::CaptureStdout();
    keybinds_load(ref.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Keybinds] Loaded " + file + "\n");
    EXPECT_EQ(keybinds_get_key(2, 3), 44);
    // Player 1's slot 3 keeps its default 4.
    EXPECT_EQ(keybinds_get_key(1, 3), 4);
}

TEST_F(DefaultKeys, ReadingRulesAndPaths) {
    std::string file = dir.path("keybinds.ini");
    write_text(file,
               "a = Q\n"
               "[player3]\nb = W\n"
               "[player1]\n  A = Left Shift  \nb = lshift\nx = Mouse1\ny =\nstart = None\nbogus = E\n"
               "[player2]\nup = esc\n");
    // Only '/' separates folders: "sub\\game.exe" is a file in dir.
    std::string ref = dir.dir() + "/sub\\game.exe";
    testing::internal::CaptureStdout();
    keybinds_load(ref.c_str());
    testing::internal::GetCapturedStdout();
    // keybinds_path is the part before the last '/' plus keybinds.ini.
    EXPECT_STREQ(keybinds_path(), (dir.dir() + "/keybinds.ini").c_str());

    keybinds_forget();
    testing::internal::CaptureStdout();
    // Loads again through a reference file in the same folder to read the values back.
    keybinds_load((dir.dir() + "/game").c_str());
    testing::internal::GetCapturedStdout();
    // "  A = Left Shift  " is trimmed and matched without case, and lshift names the same key.
    EXPECT_EQ(keybinds_get_key(1, 0), 225);
    EXPECT_EQ(keybinds_get_key(1, 1), 225);
    // Mouse1 is not a key in this format, and an empty "y =" and None both unbind; "bogus = E"
    // names no slot and changes nothing.
    EXPECT_EQ(keybinds_get_key(1, 2), 0);
    EXPECT_EQ(keybinds_get_key(1, 3), 0);
    EXPECT_EQ(keybinds_get_key(1, 6), 0);
    EXPECT_EQ(keybinds_get_key(0, 0), 225);  // player 0 reads player 1
    EXPECT_EQ(keybinds_get_key(3, 0), 225);
    // Player 2's up (slot 8) reads esc as 41.
    EXPECT_EQ(keybinds_get_key(2, 8), 41);
    EXPECT_EQ(keybinds_get_key(2, 1), 29);   // player3 section ignored
    // Slot 16 is past the sixteen slots and reads 0.
    EXPECT_EQ(keybinds_get_key(1, 16), 0);
    keybinds_reset_player(1);
    // Resetting player 1 restores a to X (27).
    EXPECT_EQ(keybinds_get_key(1, 0), 27);
}

// keybinds_snes_mask turns a key-state array indexed by scancode into one player's button bits:
// here a sets bit 3 and select bit 9, while Q's row sets nothing.
TEST(DefaultKeysHelpers, MaskTrimAndPatchKinds) {
    keybinds_forget();
    uint8_t state[512] = {};
    state[27] = 1;   // X: row a
    state[229] = 1;  // Right Shift: row select
    state[20] = 1;   // Q: row l2, not part of the mask
    EXPECT_EQ(keybinds_snes_mask(state, 1), (1u << 3) | (1u << 9));
    EXPECT_EQ(keybinds_snes_mask(nullptr, 1), 0u);
    // Player 2's b also defaults to Z, so it is cleared first; then Z sets bit 11 for player 1
    // only.
    keybinds_set_key(2, 1, 0);
    state[29] = 1;  // Z: row b of player 1 only
    EXPECT_EQ(keybinds_snes_mask(state, 1) & (1u << 11), 1u << 11);
    EXPECT_EQ(keybinds_snes_mask(state, 2) & (1u << 11), 0u);
    keybinds_forget();

    char text[] = " \t padded \n";
    // trim works in place and strips the spaces, tab and newline at both ends.
    keybinds_trim(text);
    EXPECT_STREQ(text, "padded");
    // Sixteen named slots: index 15 is r3 and anything past the end is "?".
    EXPECT_EQ(keybinds_count(), 16);
    EXPECT_STREQ(keybinds_slot_name(15), "r3");
    EXPECT_STREQ(keybinds_slot_name(16), "?");

    // patch_kind reads the leading magic within size: PATCH gives 1, IPS32 gives 2, BPS1 gives 3;
    // a size shorter than the magic gives 0 even when the bytes match, as "PATCH" with size 4
    // shows.
    const struct {
        const char* bytes;
        size_t size;
        int kind;
    } cases[] = {{"PATCHxx", 7, 1}, {"IPS32xx", 7, 2}, {"BPS1", 4, 3}, {"PATC", 4, 0},
                 {"PATCH", 4, 0},   {"BPS1xyz", 7, 3}, {"xyz", 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(patch_kind(reinterpret_cast<const uint8_t*>(c.bytes), c.size), c.kind) << c.bytes;
    // A null buffer gives 0 whatever size is passed.
    EXPECT_EQ(patch_kind(nullptr, 10), 0);
}

// The binding files' numbers: what atoi took before (blanks, a sign, the
// digits before anything else), now read by the one number reader and held
// to 32 bits however many digits there are.
TEST(BindingNumbers, ReadAsBeforeAndHeldTo32Bits) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},           {" 7x", 7},          {"+5", 5},     {"-3", -3},     {"-0", 0},
        {"007", 7},           {"-007", -7},        {"abc", 0},    {"", 0},        {"-", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN}, {"99999999999999999999999", INT_MAX},
    };
    // Out-of-range values clamp by sign, so "2147483648" gives INT_MAX and twenty negative digits
    // give INT_MIN; text without leading digits gives 0, as does null.
    for (const Case& c : cases) EXPECT_EQ(binds_parse_int(c.text), c.value) << c.text;
    EXPECT_EQ(binds_parse_int(nullptr), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace

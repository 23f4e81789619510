// Every reader meets the same hostile file: truncated lines, stray brackets
// and equals signs, numbers out of range, NUL bytes and very long lines. It
// must not crash, and the formats that rewrite a file in place must keep
// every line they do not own.
#include "binding_stores.h"
#include "gb_keys.h"
#include "genesis_binds.h"
#include "ini_writer.h"
#include "keybinds.h"
#include "n64_input.h"
#include "nes_keybinds.h"
#include "pad_binds.h"
#include "psx_keybinds.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {
namespace VXM_TEST_FILE {

std::string hostile_lines() {
    std::string s;
    const char* pieces[] = {
        "[", "]", "[]", "[[", "=", "==", "= =", "key.", "key.Up", "key.Up =", "pad.Up = axis:", "pad.Up = axis:-",
        "pad.Up = button:99999999999999999999", "key.Up = -99999999999999999999", "keyboard.up.0=key:",
        "keyboard.up.0=key:-1", "kb.A.=key:1", "kb..0=key:1", "..=", "kb.A.0=:", "kb.A.0=key", "mapping", "[mapping.",
        "[mapping.]", "[gamepads", "up = ,", "up = ,,,,", "#", ";", "\t\t", "a\rb", "player1]", "[player99999999999]",
        "[input.p1]x", "[input.p0]", "[camera", "look_up = ", "mouse = maybe",
    };
    uint32_t seed = 12345;
    for (int round = 0; round < 40; round++)
        for (const char* p : pieces) {
            seed = seed * 1103515245u + 12345u;
            s += p;
            if ((seed >> 16) % 7 == 0) s += std::string(1 + (seed >> 8) % 900, static_cast<char>('a' + seed % 26));
            if ((seed >> 20) % 11 == 0) s += std::string("\0\x01\xff", 3);
            s += "\n";
        }
    s += std::string(70000, 'L') + "\n";
    return s;
}

class Malformed : public ::testing::Test {
protected:
    void SetUp() override { forget(); }
    void TearDown() override { forget(); }
    void forget() { forget_binding_stores(); }
    ScratchDir dir;
    std::string junk = hostile_lines();
    // A lone CR in it ends a line, which a rewrite gives back with LF.
    std::string junk_rewritten = with_lf_line_ends(junk);
};

TEST_F(Malformed, GenesisKeepsEveryForeignLine) {
    std::string file = dir.path("settings.ini");
    write_text(file, junk);
    genesis_binds_defaults(file.c_str());
    genesis_binds_set_key(file.c_str(), 3, 0, 4);
    std::string text = read_text(file);
    // "[input.p1]x" opened player 1 on read, but the player-4 section is new
    // and goes at the end; everything before it is the old file.
    ASSERT_GT(text.size(), junk_rewritten.size());
    EXPECT_EQ(text.compare(0, junk_rewritten.size(), junk_rewritten), 0);
}

TEST_F(Malformed, IniWriterKeepsEveryForeignLine) {
    std::string file = dir.path("config.ini");
    write_text(file, junk);
    ASSERT_TRUE(binds_write_ini_value(file.c_str(), "KeyMap", "Reset", "R"));
    std::string text = read_text(file);
    EXPECT_EQ(text.compare(0, junk_rewritten.size(), junk_rewritten), 0);
    EXPECT_EQ(text.substr(junk_rewritten.size()), "\n[KeyMap]\nReset = R\n");
}

TEST_F(Malformed, GameBoyKeepsEveryForeignLine) {
    std::string file = dir.path("runtime_prefs.ini");
    write_text(file, junk);
    gb_keys_load(file.c_str());
    gb_keys_set(file.c_str(), 1, 1, 9);
    std::string text = read_text(file);
    // Only the sixteen keyboard lines may change; the hostile ones for up.0
    // are rewritten in place, the rest appended.
    size_t lines_before = 0, lines_after = 0;
    for (char c : junk_rewritten) lines_before += c == '\n';
    for (char c : text) lines_after += c == '\n';
    EXPECT_EQ(lines_after, lines_before + 15);
    EXPECT_NE(text.find(std::string(70000, 'L') + "\n"), std::string::npos);
}

TEST_F(Malformed, PadStoreKeepsForeignSectionsAndReadsTheRest) {
    std::string file = dir.path("input.ini");
    write_text(file, "[runner]\nspeed = 2\n" + junk);
    psx_pad_binds_reload(file.c_str());
    EXPECT_TRUE(psx_pad_binds_set_pad_source(file.c_str(), "g", 0, 1, 0, 0));
    std::string text = read_text(file);
    EXPECT_EQ(text.rfind("[runner]\nspeed = 2\n", 0), 0u);
    EXPECT_NE(text.find("[mapping.g]\n"), std::string::npos);
}

TEST_F(Malformed, WholeFileFormatsLoadAndWriteCleanly) {
    std::string psx = dir.path("keybinds.ini");
    write_text(psx, junk + "[player1]\ncross = Q\n");
    psx_keybinds_load(psx.c_str());
    EXPECT_EQ(psx_keybinds_get(psx.c_str(), 0, 6, 0), 20);

    std::string cfg = dir.path("input.cfg");
    write_text(cfg, junk + "kb.A.0=key:4\n");
    n64_input_reload(cfg.c_str());
    int type = 0, value = 0;
    n64_input_get(cfg.c_str(), 0, 0, 0, &type, &value);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(value, 4);

    std::string nes = dir.path("nes.ini");
    write_text(nes, junk + "[player1]\na = Q\n");
    nes_keybinds_save(nes.c_str());
    EXPECT_EQ(nes_keybinds_get_key(nes.c_str(), 0, 4), 20);
    // The camera keys the file lacks are added inside its (broken) "[camera"
    // section; every other line stays.
    std::string text = read_text(nes);
    size_t before = 2, after = 0;  // "[player1]" and "a = Q" follow the junk
    for (char c : junk_rewritten) before += c == '\n';
    for (char c : text) after += c == '\n';
    EXPECT_EQ(after, before + 11);
    EXPECT_NE(text.find(std::string(70000, 'L') + "\n"), std::string::npos);

    std::string kb = dir.path("keybinds.ini");
    write_text(kb, junk + "[player1]\na = Q\n");
    testing::internal::CaptureStdout();
    keybinds_load(kb.c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(keybinds_get_key(1, 0), 20);
}

}  // namespace VXM_TEST_FILE
}  // namespace

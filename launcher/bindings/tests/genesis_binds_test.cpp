/*
 * Checks the Genesis binding table and how it is kept in the [input.pN] sections of a settings
 * file. genesis_binds_defaults(path) resets the shared table to the defaults and applies what the
 * file holds; the get functions read the table, the set functions change it and write that
 * player's section, and genesis_binds_save rewrites one player's 24 key. and pad. lines. Matching
 * lines are replaced in place, missing ones go after the section's last filled line, and a player
 * without a section gets one appended. Other lines are kept, line ends become LF, and a failed
 * write leaves a note for launcher_take_write_failure.
 */
#include "genesis_binds.h"

#include "binds.h"
#include "binds_io.h"
#include "model_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {
namespace VXM_TEST_FILE {

// The 24 lines the launcher writes for a player with the given keys/pads.
std::string default_lines(int player) {
    // Builds the twelve key lines, then the twelve pad lines, in slot order; pads are written as
    // button:N because every default pad is a button, as the defaults test checks. Player 0 slot 0
    // gives "key.Up = 82".
    std::string s;
    for (int i = 0; i < GENESIS_BIND_SLOTS; i++)
        s += std::string("key.") + GENESIS_SLOT_NAMES[i] + " = " + std::to_string(genesis_default_key(player, i)) + "\n";
    for (int i = 0; i < GENESIS_BIND_SLOTS; i++)
        s += std::string("pad.") + GENESIS_SLOT_NAMES[i] + " = button:" + std::to_string(genesis_default_pad(i).index) + "\n";
    return s;
}

// Replaces only the first match and returns s unchanged when from is absent, so an expected text
// built with a wrong target silently equals the input.
std::string replace_once(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Players 1 and 2 have keyboard rows, players 3 and 4 none, and all four share one pad layout made
// only of buttons.
TEST(GenesisBinds, DefaultsMatchTheSessionHost) {
    ScratchDir dir;
    genesis_binds_defaults(dir.path("settings.ini").c_str());
    const BindingCode p1[12] = {82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42};
    const BindingCode p2[12] = {12, 14, 13, 15, 17, 16, 54, 229, 24, 18, 19, 56};
    const int pads[12] = {11, 12, 13, 14, 1, 0, 2, 6, 3, 9, 10, 4};
    for (int s = 0; s < 12; s++) {
        EXPECT_EQ(genesis_binds_table().keys[0][s], p1[s]);
        EXPECT_EQ(genesis_binds_table().keys[1][s], p2[s]);
        EXPECT_EQ(genesis_binds_table().keys[2][s], 0);
        EXPECT_EQ(genesis_binds_table().keys[3][s], 0);
        for (int p = 0; p < 4; p++) {
            EXPECT_EQ(genesis_binds_table().pads[p][s].kind, 1);
            EXPECT_EQ(genesis_binds_table().pads[p][s].index, pads[s]);
        }
    }
}

// set_key on a missing file writes only that player's section: player index 1 becomes [input.p2],
// and slot 5, B, carries the new key.
TEST(GenesisBinds, FirstCaptureCreatesTheFileWithOnePlayerSection) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    genesis_binds_defaults(file.c_str());
    genesis_binds_set_key(file.c_str(), 1, 5, 44);
    std::string want = "[input.p2]\n" + replace_once(default_lines(1), "key.B = 16", "key.B = 44");
    EXPECT_EQ(read_text(file), want);
}

// A file the game wrote, with other sections, extra per-player keys, an inline comment and
// incomplete binding sets for both players.
const char* kHostFile =
    "# written by the game\n"
    "[launcher]\n"
    "skip = 0\n"
    "\n"
    "[input.p1]\n"
    "device = 1 # keyboard\n"
    "pad_type = 1\n"
    "deadzone = 25\n"
    "key.Up = 82\n"
    "key.Start = 40\n"
    "pad.Up = button:11\n"
    "\n"
    "[input.p2]\n"
    "device = 2\n"
    "key.Start = 229\n";

// Once player 1's section holds all 24 lines, a key change alters exactly one line; the device
// line with its comment and player 2's short section stay byte for byte.
TEST(GenesisBinds, ChangingOneKeyRewritesOnlyItsLine) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    std::string full = kHostFile;
    // A complete host section: add the remaining 21 lines of player 1 and 23 of player 2.
    write_text(file, full);
    genesis_binds_defaults(file.c_str());
    genesis_binds_save(file.c_str(), 0);  // bring player 1's section to all 24 keys
    std::string before = read_text(file);
    genesis_binds_set_key(file.c_str(), 0, 7, 44);
    std::string after = read_text(file);
    EXPECT_EQ(after, replace_once(before, "key.Start = 40", "key.Start = 44"));
    EXPECT_NE(after.find("device = 1 # keyboard\n"), std::string::npos);
    EXPECT_NE(after.find("[input.p2]\ndevice = 2\nkey.Start = 229\n"), std::string::npos);
}

// Missing lines go after deadzone, the last non-blank line of [input.p1], so the blank line still
// separates it from [rewind].
TEST(GenesisBinds, MissingKeysGoAfterTheLastFilledLineOfTheSection) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    write_text(file, "[input.p1]\ndevice = 1\ndeadzone = 20\n\n[rewind]\non = 1\n");
    genesis_binds_defaults(file.c_str());
    genesis_binds_save(file.c_str(), 0);
    EXPECT_EQ(read_text(file), "[input.p1]\ndevice = 1\ndeadzone = 20\n" + default_lines(0) + "\n[rewind]\non = 1\n");
}

// The file ends without a newline; the writer completes the last line, leaves one blank line and
// appends [input.p3] for player index 2.
TEST(GenesisBinds, NewSectionIsAppendedAfterOneBlankLine) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    write_text(file, "[launcher]\nrom = x.bin");
    genesis_binds_defaults(file.c_str());
    genesis_binds_save(file.c_str(), 2);
    EXPECT_EQ(read_text(file), "[launcher]\nrom = x.bin\n\n[input.p3]\n" + default_lines(2));
}

// An indented line and one without blanks around '=' both count as key.Up; key.Up2 only shares a
// prefix and is not matched.
TEST(GenesisBinds, IndentedAndSimilarKeys) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    write_text(file, "[input.p1]\n  key.Up=5\nkey.Up2 = 9\nkey.Up = 6\n");
    genesis_binds_defaults(file.c_str());
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 0), 6);  // the later line wins on read
    genesis_binds_save(file.c_str(), 0);
    std::string text = read_text(file);
    // Both key.Up lines are replaced (the indented one loses its
    // indentation); key.Up2 is another key and stays.
    EXPECT_EQ(text.rfind("[input.p1]\nkey.Up = 6\nkey.Up2 = 9\nkey.Up = 6\n", 0), 0u) << text;
    genesis_binds_set_key(file.c_str(), 0, 0, 7);
    EXPECT_EQ(read_text(file).rfind("[input.p1]\nkey.Up = 7\nkey.Up2 = 9\nkey.Up = 7\n", 0), 0u);
    // Reloading from the file shows the capture landed in the line the reader takes.
    genesis_binds_defaults(file.c_str());
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 0), 7);  // the capture is what the next read sees
}

// A player's section may appear twice, or be interrupted by a '[' line
// without ']' (no header to any reader): the save changes the line the next
// read takes, and keeps the file's other lines where they were.
TEST(GenesisBinds, SaveReachesTheLineTheReaderTakes) {
    struct Case {
        const char* name;
        const char* file;
        const char* after;
    } cases[] = {
        {"repeated section", "[input.p1]\nkey.Start = 40\n\n[input.p1]\nkey.Start = 40\n",
         "[input.p1]\nkey.Start = 44\n\n[input.p1]\nkey.Start = 44\n"},
        {"stray header", "[input.p1]\nkey.Start = 40\n[input.p1 \nkey.Start = 40\n",
         "[input.p1]\nkey.Start = 44\n[input.p1 \nkey.Start = 44\n"},
        {"other section between", "[input.p1]\nkey.Start = 40\n[input.p2]\nkey.Start = 41\n[input.p1]\nkey.Start = 40\n",
         "[input.p1]\nkey.Start = 44\n[input.p2]\nkey.Start = 41\n[input.p1]\nkey.Start = 44\n"},
    };
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    for (const Case& c : cases) {
        write_text(file, c.file);
        // The same path is rewritten for each case, and defaults reloads the table from the new
        // text each time.
        genesis_binds_defaults(file.c_str());
        ASSERT_TRUE(genesis_binds_save(file.c_str(), 0)) << c.name;  // bring the section to all 24 keys
        genesis_binds_set_key(file.c_str(), 0, 7, 44);
        std::string text = read_text(file);
        std::string stripped;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            at = end + 1;
            // Only the lines the case is about: the other 23 keys were added.
            if (line.empty() || line[0] == '[' || line.rfind("key.Start", 0) == 0) stripped += line + "\n";
        }
        EXPECT_EQ(stripped, c.after) << c.name;
        genesis_binds_defaults(file.c_str());
        EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 7), 44) << c.name;
    }
}

// A binding that cannot be saved (a read-only folder) leaves one note for
// the screen: which file and the system's reason.
TEST(GenesisBinds, FailedSaveLeavesANoteForTheScreen) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    write_text(file, "[input.p1]\nkey.Start = 40\n");
    genesis_binds_defaults(file.c_str());
    char note[256];
    // Drains notes left by earlier tests so only this test's failure is counted.
    while (launcher_take_write_failure(note, sizeof note)) {
    }
    // Makes creating the file fail with EROFS, so the writer gives up before settings.ini is
    // replaced.
    FileWriteFault fault{FileWriteStep::Create, EROFS, "settings.ini"};
    atomic_file_set_fault_for_test(&fault);
    // The set changes the table and attempts a write under the fault; the explicit save then fails
    // too, yet only one note is queued.
    genesis_binds_set_key(file.c_str(), 0, 7, 44);
    EXPECT_FALSE(genesis_binds_save(file.c_str(), 0));
    atomic_file_set_fault_for_test(nullptr);
    EXPECT_EQ(read_text(file), "[input.p1]\nkey.Start = 40\n");
    ASSERT_TRUE(launcher_take_write_failure(note, sizeof note));
    // The note names the full path and the system's text for EROFS.
    EXPECT_EQ(std::string(note), "Could not write " + file + ": Read-only file system");
    EXPECT_FALSE(launcher_take_write_failure(note, sizeof note));  // said once
    // With the fault removed the save succeeds and leaves no note.
    EXPECT_TRUE(genesis_binds_save(file.c_str(), 0));
    EXPECT_FALSE(launcher_take_write_failure(note, sizeof note));
}

// Expected reading of one pad value: kind 0 is none, 1 a button and 2 an axis, with its index and
// sign.
struct PadCase {
    const char* value;
    int kind, index, sign;
};

// Axes take their sign from an optional third field, + by default; buttons report sign 0; a value
// without a known prefix, even a bare number, is none; a missing or non-numeric index reads 0, and
// an oversized one clamps to 2147483647.
TEST(GenesisBinds, ValueGrammar) {
    const PadCase cases[] = {
        {"axis:2:-", 2, 2, -1}, {"axis:2", 2, 2, 1},       {"axis:3:+", 2, 3, 1}, {"button:5", 1, 5, 0},
        {"none", 0, 0, 0},      {"7", 0, 0, 0},            {"", 0, 0, 0},         {"button:", 1, 0, 0},
        {"axis:x:-", 2, 0, -1}, {"button:99999999999", 1, 2147483647, 0},
    };
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    for (const auto& c : cases) {
        // Each case is the only pad.A line (slot 4) of player 1's section.
        write_text(file, std::string("[input.p1]\npad.A = ") + c.value + "\n");
        genesis_binds_defaults(file.c_str());
        int kind = -1, index = -1, sign = -1;
        genesis_binds_get_pad(file.c_str(), 0, 4, &kind, &index, &sign);
        EXPECT_EQ(kind, c.kind) << c.value;
        EXPECT_EQ(index, c.index) << c.value;
        EXPECT_EQ(sign, c.sign) << c.value;
    }
}

TEST(GenesisBinds, LinesThatChangeNothing) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    write_text(file,
               "key.Up = 1\n"                      // before any header
               "[input.p1]\n"
               "pad.Q = button:3\n"                // no such slot
               "key.up = 2\n"                      // names are case-sensitive
               "# key.Down = 3\n"
               "; key.Down = 3\n"
               "key.Left\n"                        // no '='
               "[input.p1\n"                       // broken header: still player 1
               "key.Right = 4\n"
               "[input.p5]\n"
               "key.Down = 5\n"
               "[Input.p2]\n"
               "key.Down = 6\n");
    genesis_binds_defaults(file.c_str());
    // Up and Down keep 82 and 81: the line before any header, the lowercase key.up and both
    // comment styles are ignored.
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 0), 82);
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 1), 81);
    // key.Right = 4 after the broken header still lands in player 1.
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 3), 4);
    // Player 2's Down keeps 14, since [Input.p2] is not its header and [input.p5] names no player.
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 1, 1), 14);
    int kind = 0, index = 0;
    // A null output pointer is allowed for a field the caller doesn't need; pad.Q changed nothing,
    // so A stays button 1.
    genesis_binds_get_pad(file.c_str(), 0, 4, &kind, &index, nullptr);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(index, 1);
}

// Keys are read as numbers without range checks: text gives 0 rather than the default, -7 is kept,
// junk after 12 is dropped, and a repeated section still applies its lines.
TEST(GenesisBinds, KeyValuesAndRepeatedSections) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    write_text(file, "[input.p1]\nkey.Up = abc\nkey.Down = -7\nkey.A = 12junk\n[input.p1]\nkey.B = 300\n");
    genesis_binds_defaults(file.c_str());
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 0), 0);
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 1), -7);
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 4), 12);
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 5), 300);
}

// A byte-order mark before the first header (some editors write one) hides
// nothing: the launcher shows what the game reads, and a capture edits that
// section instead of adding another.
TEST(GenesisBinds, AByteOrderMarkIsNoPartOfTheFirstHeader) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    write_text(file, "\xEF\xBB\xBF[input.p1]\nkey.A = 44\n");
    genesis_binds_defaults(file.c_str());
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 4), 44);
    genesis_binds_set_key(file.c_str(), 0, 5, 45);
    const std::string text = read_text(file);
    // find and rfind agree only when there is a single [input.p1] header.
    EXPECT_EQ(text.find("[input.p1]"), text.rfind("[input.p1]")) << text;
    // The file now starts with the header itself, so the mark is not written back.
    EXPECT_EQ(text.rfind("[input.p1]\nkey.A = 44\n", 0), 0u) << text;
}

// Sections for players 5 and 6 are kept and player 1's is appended after them; players outside 0
// to 3 and slot 12 read as unbound, and setting or resetting them leaves the file unchanged.
TEST(GenesisBinds, OtherPlayersAndRangesAreLeftAlone) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    const std::string tail = "[input.p5]\nkey.Up = 9\n[input.p6]\npad.Up = axis:0:-\n";
    write_text(file, tail);
    genesis_binds_defaults(file.c_str());
    genesis_binds_save(file.c_str(), 0);
    EXPECT_EQ(read_text(file), tail + "\n[input.p1]\n" + default_lines(0));
    for (int p : {4, 5, 6, 7, -1}) {
        EXPECT_EQ(genesis_binds_get_key(file.c_str(), p, 0), 0);
        int kind = 9;
        genesis_binds_get_pad(file.c_str(), p, 0, &kind, nullptr, nullptr);
        EXPECT_EQ(kind, 0);
    }
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 12), 0);
    std::string before = read_text(file);
    genesis_binds_set_key(file.c_str(), 4, 0, 5);
    genesis_binds_set_pad(file.c_str(), 0, 12, 1, 1, 0);
    genesis_binds_reset_player(file.c_str(), 4);
    EXPECT_EQ(read_text(file), before);
}

TEST(GenesisBinds, RoundTripOfEveryKind) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    genesis_binds_defaults(file.c_str());
    for (int p = 0; p < 4; p++) {
        genesis_binds_set_key(file.c_str(), p, 0, 100 + p);
        genesis_binds_set_key(file.c_str(), p, 11, 0);
        // set_pad takes kind, index and sign, and only the sign's direction is kept: -5 reads back
        // -1, 0 on an axis reads +1, and any sign on a button reads 0.
        genesis_binds_set_pad(file.c_str(), p, 1, 2, 3, -5);
        genesis_binds_set_pad(file.c_str(), p, 2, 2, 4, 0);
        genesis_binds_set_pad(file.c_str(), p, 3, 0, 0, 0);
        genesis_binds_set_pad(file.c_str(), p, 4, 1, 20, 7);
    }
    // A copy, because back below is a reference to the same table that the next calls overwrite.
    GenesisBindings saved = genesis_binds_table();
    genesis_binds_defaults(dir.path("other.ini").c_str());  // scramble the table
    genesis_binds_defaults(file.c_str());
    const GenesisBindings& back = genesis_binds_table();
    for (int p = 0; p < 4; p++)
        for (int s = 0; s < 12; s++) {
            EXPECT_EQ(back.keys[p][s], saved.keys[p][s]);
            EXPECT_EQ(back.pads[p][s].kind, saved.pads[p][s].kind);
            EXPECT_EQ(back.pads[p][s].index, saved.pads[p][s].index);
            EXPECT_EQ(back.pads[p][s].sign, saved.pads[p][s].sign);
        }
    EXPECT_EQ(back.pads[0][1].sign, -1);
    EXPECT_EQ(back.pads[0][2].sign, 1);
    EXPECT_EQ(back.pads[0][4].sign, 0);
}

// Whatever editor wrote the file: each line end (LF, CRLF, an old Mac's lone
// CR) and a leading byte-order mark read alike, and the rewrite gives the
// lines back whole with LF.
TEST(GenesisBinds, EveryLineEndAndLongLinesAreKeptWhole) {
    struct Case {
        const char* what;
        const char* mark;
        const char* end;
    } cases[] = {
        {"LF", "", "\n"},
        {"CRLF", "", "\r\n"},
        {"lone CR", "", "\r"},
        {"lone CR after a byte-order mark", "\xEF\xBB\xBF", "\r"},
    };
    // Lines of over 2000 and 700 characters come back whole, and the "key.Up = 1" at the end of
    // the comment must not be read.
    std::string long_comment = "# " + std::string(2000, 'c') + " key.Up = 1";
    std::string long_value = "name = " + std::string(700, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::string file = dir.path("settings.ini");
        std::string e = c.end;
        write_text(file, c.mark + ("[launcher]" + e + long_comment + e + long_value + e + "[input.p1]" + e +
                                   "key.Up = 3" + e));
        genesis_binds_defaults(file.c_str());
        // Up reads 3 from the real line, not 1 from the comment.
        EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 0), 3);
        genesis_binds_save(file.c_str(), 0);
        std::string text = read_text(file);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        // The rewrite starts at [launcher]: the byte-order mark is not kept and every line end
        // becomes LF.
        EXPECT_EQ(text.rfind("[launcher]\n" + long_comment + "\n" + long_value + "\n[input.p1]\nkey.Up = 3\n", 0), 0u);
    }
}

// What could not be read is never written over: a folder refuses the write,
// a file too large to read is kept aside first and the section starts a new
// file; when it cannot be kept aside, nothing is written.
TEST(GenesisBinds, UnreadableSettingsAreNeverWrittenOver) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    mkdir(file.c_str(), 0700);  // stands in for any file that cannot be read
    genesis_binds_defaults(file.c_str());
    EXPECT_FALSE(genesis_binds_save(file.c_str(), 0));
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The folder is still there: nothing is written over what could not be read.
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    std::string big = dir.path("big.ini");
    // 17 MiB of filler after the section makes the file too large to read.
    std::string huge = "[input.p1]\nkey.Up = 1\n" + std::string(17u * 1024u * 1024u, '#');
    write_text(big, huge);
    // Failing the rename to big.ini.bak means the file cannot be kept aside, so the save must
    // stop.
    FileWriteFault fault{FileWriteStep::Rename, EIO, "big.ini.bak"};
    atomic_file_set_fault_for_test(&fault);
    genesis_binds_defaults(big.c_str());
    genesis_binds_set_key(big.c_str(), 0, 0, 5);
    EXPECT_FALSE(genesis_binds_save(big.c_str(), 0));
    atomic_file_set_fault_for_test(nullptr);
    // The set still changed the table, but neither the file nor a backup was touched.
    EXPECT_EQ(genesis_binds_get_key(big.c_str(), 0, 0), 5);  // the table keeps the new value
    EXPECT_EQ(read_text(big), huge);
    EXPECT_FALSE(file_exists(big + ".bak"));

    // Without the fault the original goes to big.ini.bak, and big.ini starts over with only player
    // 1's section.
    EXPECT_TRUE(genesis_binds_save(big.c_str(), 0));
    EXPECT_EQ(read_text(big + ".bak"), huge);
    EXPECT_EQ(read_text(big), "[input.p1]\n" + replace_once(default_lines(0), "key.Up = 82", "key.Up = 5"));
}

TEST(GenesisBinds, JunkBytesReadWithoutHarm) {
    ScratchDir dir;
    std::string file = dir.path("settings.ini");
    std::string junk;
    // 131 is odd, so (i * 131 + 7) & 0xFF runs through all 256 byte values in every 256 steps,
    // including NUL, CR and '['.
    for (int i = 0; i < 5000; i++) junk += static_cast<char>((i * 131 + 7) & 0xFF);
    write_text(file, junk + "\n[input.p1]\nkey.Up = 9\n" + junk);
    genesis_binds_defaults(file.c_str());
    EXPECT_EQ(genesis_binds_get_key(file.c_str(), 0, 0), 9);
    // Saving player index 1 appends [input.p2]; the junk before the section comes back with only
    // its line ends changed to LF.
    genesis_binds_save(file.c_str(), 1);
    std::string text = read_text(file);
    EXPECT_EQ(text.rfind(with_lf_line_ends(junk), 0), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace

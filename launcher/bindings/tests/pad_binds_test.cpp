/*
 * Tests the gamepad binding stores for the PSX, N64 and SNES specs. Each store is loaded from an
 * INI file with a global [mapping] section and per-device [mapping.<guid>] records. It can then be
 * looked up by input index, edited and saved back. The fixture clears every store before and after
 * each test, so a reload builds its store from the file and not from one left over from an earlier
 * test. The tests fix the layout that gets written and how source values are normalised and
 * duplicate directions repaired. They also fix when an upgrade forces a rewrite, how devices are
 * named and given dead zones, the store, device and path-length limits, and the sibling_path and
 * SNES lookup helpers.
 */
#include "pad_binds.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace {
namespace VXM_TEST_FILE {

// Fills a PAD_BINDS_SOURCE_BYTES buffer with the source bound to one input and returns it as a
// string. A guid of "" asks for the global mapping.
std::string source(const PadBindsSpec* spec, const std::string& path, const char* guid, int input) {
    char out[PAD_BINDS_SOURCE_BYTES];
    pad_binds_get_source(spec, path.c_str(), guid, input, out, sizeof out);
    return out;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class PadBinds : public ::testing::Test {
protected:
    // Stores persist across calls within the process, so both ends of each test empty them.
    void SetUp() override { pad_binds_clear_stores(); }
    void TearDown() override { pad_binds_clear_stores(); }
    ScratchDir dir;
};

// Reloading an absent file writes a header, a [controller] block and the default [mapping]. No
// [gamepads] section appears while no device is known.
TEST_F(PadBinds, MissingFileIsCreatedWithHeaderAndDefaults) {
    std::string ini = dir.path("input.ini");
    psx_pad_binds_reload(ini.c_str());
    std::string text = read_text(ini);
    // rfind at position 0 checks that the text begins with the header.
    EXPECT_EQ(text.rfind("; Corvane input mapping.", 0), 0u);
    EXPECT_TRUE(contains(text, "[controller]\nenabled = true\ndevice = 0\ndeadzone = 3277\n\n[mapping]\n"));
    EXPECT_TRUE(contains(text, "up        = dpup\n"));
    EXPECT_TRUE(contains(text, "rs_right  = rightx+\n\n"));
    EXPECT_FALSE(contains(text, "\n[gamepads]\n"));
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "", 4), "y");
}

TEST_F(PadBinds, RoundTripOfGlobalAndDeviceMappings) {
    std::string ini = dir.path("input.ini");
    // set_pad_source takes guid, input index, then a kind (0 none, 1 button, 2 axis), a button or
    // axis number and a direction, as the notes on each call show.
    n64_pad_binds_reload(ini.c_str());
    n64_pad_binds_set_pad_source(ini.c_str(), "guid-one", 0, 1, 3, 0);    // a := y
    n64_pad_binds_set_pad_source(ini.c_str(), "guid-one", 14, 2, 1, -1);  // stick_up := lefty-
    n64_pad_binds_set_pad_source(ini.c_str(), "guid-one", 2, 0, 0, 0);    // z unbound
    // The 1 is read back by name_is_custom as true, and 40 becomes the device's dead zone.
    n64_pad_binds_set_device(ini.c_str(), "guid-two", "Second Pad", 1, 40);
    std::string first = read_text(ini);

    // After clearing, the reload must rebuild everything from the text saved above.
    pad_binds_clear_stores();
    n64_pad_binds_reload(ini.c_str());
    EXPECT_EQ(source(&N64_PAD_SPEC, ini, "guid-one", 0), "y");
    EXPECT_EQ(source(&N64_PAD_SPEC, ini, "guid-one", 14), "lefty-");
    EXPECT_EQ(source(&N64_PAD_SPEC, ini, "guid-one", 2), "lefttrigger+");  // empty slot falls back to the global one
    EXPECT_EQ(n64_pad_binds_device_deadzone(ini.c_str(), "guid-two"), 40);
    EXPECT_TRUE(n64_pad_binds_name_is_custom(ini.c_str(), "guid-two"));
    char name[64];
    n64_pad_binds_device_name(ini.c_str(), "guid-two", name, sizeof name);
    EXPECT_STREQ(name, "Second Pad");
    // One record for each guid used above.
    EXPECT_EQ(n64_pad_binds_device_count(ini.c_str()), 2);
    // Named records are read first from [gamepads], so the record order may
    // change once; after that a load and save cycle is stable.
    PadBindsStore* store = pad_binds_store_for(&N64_PAD_SPEC, ini.c_str());
    ASSERT_NE(store, nullptr);
    pad_binds_save(store, ini.c_str());
    std::string second = read_text(ini);
    pad_binds_clear_stores();
    store = n64_pad_binds_reload(ini.c_str());
    ASSERT_NE(store, nullptr);
    pad_binds_save(store, ini.c_str());
    // second is the text after one save of the reloaded store. A further clear, reload and save
    // must give the same bytes.
    EXPECT_EQ(read_text(ini), second);
    // guid-one's record gets a dead zone of 15 and name_custom 0 although neither was set, and its
    // unbound slot is written as none.
    EXPECT_TRUE(contains(first, "[mapping.guid-one]\ndeadzone    = 15\nname_custom = 0\na           = y\nb           = b\nz           = none\n"));
    // Only guid-two, the named record, is listed in [gamepads], which is written before the global
    // [mapping].
    EXPECT_TRUE(contains(first, "[gamepads]\nguid-two = Second Pad\n\n[mapping]\n"));
}

TEST_F(PadBinds, SourceValuesAreNormalised) {
    std::string ini = dir.path("input.ini");
    // Keys match without regard to case, values are lowercased, and only the first item of a comma
    // list is kept, so UP gives dpdown. NONE and disabled both leave a slot unbound. An unknown
    // key such as bogus is ignored, and a 200-character value is cut short.
    write_text(ini,
               "[mapping]\n"
               "UP = DPDOWN, dpup\n"
               "down = NONE\n"
               "left = disabled\n"
               "bogus = a\n"
               "right = " + std::string(200, 'q') + "\n"
               "ls_up = lefty-\n");
    psx_pad_binds_reload(ini.c_str());
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "", 0), "dpdown");
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "", 1), "dpdown");  // unbound globally: the default shows
    // 47 of the 200 characters survive, which is the most a stored source keeps.
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "", 3), std::string(47, 'q'));
    PadBindsStore* store = pad_binds_store_for(&PSX_PAD_SPEC, ini.c_str());
    ASSERT_NE(store, nullptr);
    // The store keeps down as an empty string; the default dpdown exists only in what the lookup
    // shows.
    EXPECT_STREQ(store->mapping[1], "");
    pad_binds_save(store, ini.c_str());
    // An unbound slot is saved as none, whichever spelling it was read with.
    EXPECT_TRUE(contains(read_text(ini), "down      = none\nleft      = none\n"));
}

TEST_F(PadBinds, DuplicateDirectionIsRepairedAndSaved) {
    std::string ini = dir.path("input.ini");
    // Here down keeps its default dpdown, so up's dpdown takes Down's button; the load puts dpup
    // back and writes the repaired line.
    write_text(ini, "[mapping]\nup = dpdown\nls_up = lefty-\n");
    psx_pad_binds_reload(ini.c_str());
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "", 0), "dpup");
    EXPECT_TRUE(contains(read_text(ini), "up        = dpup\n"));
}

TEST_F(PadBinds, UpgradeMarkersDecideWhetherTheFileIsRewritten) {
    std::string old_file = dir.path("old.ini");
    // A PSX file without an ls_up line is rewritten with the full mapping.
    write_text(old_file, "[controller]\nenabled = true\n[mapping]\nup = dpup\n");
    psx_pad_binds_reload(old_file.c_str());
    EXPECT_TRUE(contains(read_text(old_file), "ls_up     = lefty-\n"));

    pad_binds_clear_stores();
    std::string current = dir.path("current.ini");
    // ls_up is present, even indented and beside a foreign comment, so this file must come back
    // byte for byte.
    const std::string text = "# mine\n[mapping]\n  ls_up = lefty-\n";
    write_text(current, text);
    psx_pad_binds_reload(current.c_str());
    EXPECT_EQ(read_text(current), text);

    pad_binds_clear_stores();
    std::string snes = dir.path("snes.ini");
    write_text(snes, text);
    snes_pad_binds_reload(snes.c_str());  // no markers: an unchanged file is left alone
    EXPECT_EQ(read_text(snes), text);
}

TEST_F(PadBinds, ForeignSectionsSurviveAndStoreSectionsMoveToTheEnd) {
    std::string ini = dir.path("input.ini");
    write_text(ini,
               "[mapping]\nup = dpup\n; lost comment\n"
               "[controller]\r\nenabled = true\n\n\ndevice = 1\n"
               "[gamepads]\nabc = Pad\n"
               "[runner]\nspeed = 2\n");
    psx_pad_binds_reload(ini.c_str());
    // Noting a device saves the file. Foreign sections come first in their order, with CRLF made
    // LF and blank lines dropped. The store's [gamepads] and [mapping] follow them. The comment
    // inside the old [mapping] goes with that section.
    psx_pad_binds_note_device(ini.c_str(), "abc", "Pad", 20);
    std::string text = read_text(ini);
    // The CRLF line comes back with LF, as every rewritten line does.
    EXPECT_EQ(text.rfind("[controller]\nenabled = true\ndevice = 1\n[runner]\nspeed = 2\n[gamepads]\nabc = Pad\n\n[mapping]\n", 0),
              0u)
        << text;
    EXPECT_FALSE(contains(text, "lost comment"));
}

TEST_F(PadBinds, GuidsAndNames) {
    std::string ini = dir.path("input.ini");
    // The guid is lowercased on load, and the [gamepads] name wins over the name line in the
    // record. Dead zones are clamped to 0..100, so -5 becomes 0 and 250 becomes 100. A nonzero
    // name_custom counts as true.
    write_text(ini,
               "[gamepads]\nABCDEF = From Gamepads\n"
               "[mapping.ABCDEF]\nname = From Section\ndeadzone = -5\nname_custom = 7\n"
               "[mapping.fedcba]\nname = Only Here\ndeadzone = 250\n");
    psx_pad_binds_reload(ini.c_str());
    char guid[40], name[64];
    ASSERT_EQ(psx_pad_binds_device_at(ini.c_str(), 0, guid, sizeof guid, name, sizeof name), 1);
    EXPECT_STREQ(guid, "abcdef");
    EXPECT_STREQ(name, "From Gamepads");
    EXPECT_EQ(psx_pad_binds_device_deadzone(ini.c_str(), "abcdef"), 0);
    EXPECT_TRUE(psx_pad_binds_name_is_custom(ini.c_str(), "abcdef"));
    ASSERT_EQ(psx_pad_binds_device_at(ini.c_str(), 1, guid, sizeof guid, name, sizeof name), 1);
    EXPECT_STREQ(name, "Only Here");
    EXPECT_EQ(psx_pad_binds_device_deadzone(ini.c_str(), "fedcba"), 100);
    // device_at returns 1 for a valid index and 0 past the last record.
    EXPECT_EQ(psx_pad_binds_device_at(ini.c_str(), 2, guid, sizeof guid, name, sizeof name), 0);
    // An unknown or empty guid gets the default dead zone of 10.
    EXPECT_EQ(psx_pad_binds_device_deadzone(ini.c_str(), "nobody"), 10);
    EXPECT_EQ(psx_pad_binds_device_deadzone(ini.c_str(), ""), 10);
}

TEST_F(PadBinds, DisplayNameOfUnnamedRecords) {
    std::string ini = dir.path("input.ini");
    psx_pad_binds_reload(ini.c_str());
    // The placeholder name Gamepad is not stored, and a dead zone of -1 leaves the default of 10.
    psx_pad_binds_set_device(ini.c_str(), "0300000012345678", "Gamepad", 0, -1);
    psx_pad_binds_set_device(ini.c_str(), "short12", nullptr, 0, -1);
    char name[64];
    psx_pad_binds_device_at(ini.c_str(), 0, nullptr, 0, name, sizeof name);
    // Without a name the record shows a fixed prefix and the last eight characters of its guid;
    // the 7-character "short12" below shows only "Controller".
    EXPECT_STREQ(name, "Controller \xE2\x80\xA6" "12345678");
    psx_pad_binds_device_at(ini.c_str(), 1, nullptr, 0, name, sizeof name);
    EXPECT_STREQ(name, "Controller");
    EXPECT_EQ(psx_pad_binds_device_deadzone(ini.c_str(), "short12"), 10);
}

TEST_F(PadBinds, NotedNamesAndDeadZones) {
    std::string ini = dir.path("input.ini");
    psx_pad_binds_reload(ini.c_str());
    psx_pad_binds_note_device(ini.c_str(), "g1", "Pad One", 250);
    char name[64];
    psx_pad_binds_device_name(ini.c_str(), "g1", name, sizeof name);
    EXPECT_STREQ(name, "Pad One");
    // 250 is clamped to 100.
    EXPECT_EQ(psx_pad_binds_device_deadzone(ini.c_str(), "g1"), 100);
    psx_pad_binds_note_device(ini.c_str(), "g1", "Gamepad", -1);  // placeholder names are not taken
    psx_pad_binds_device_name(ini.c_str(), "g1", name, sizeof name);
    EXPECT_STREQ(name, "Pad One");
    psx_pad_binds_rename_device(ini.c_str(), "g1", "Mine");
    // After a rename, a name noted from the device no longer replaces the user's, and a dead zone
    // of -1 leaves 100 unchanged.
    psx_pad_binds_note_device(ini.c_str(), "g1", "SDL Name", -1);  // a user's name stays
    psx_pad_binds_device_name(ini.c_str(), "g1", name, sizeof name);
    EXPECT_STREQ(name, "Mine");
    EXPECT_EQ(psx_pad_binds_device_deadzone(ini.c_str(), "g1"), 100);
    psx_pad_binds_forget_device(ini.c_str(), "g1");
    EXPECT_EQ(psx_pad_binds_device_count(ini.c_str()), 0);
    // Forgetting removes the record from the store and its section from the file.
    EXPECT_FALSE(contains(read_text(ini), "[mapping.g1]"));
}

TEST_F(PadBinds, DeviceNamesStayOnOneLine) {
    std::string ini = dir.path("input.ini");
    psx_pad_binds_reload(ini.c_str());
    psx_pad_binds_rename_device(ini.c_str(), "g1", "Evil\n[mapping]\nup = a");
    std::string text = read_text(ini);
    // Each line break in the name becomes a space, so the name cannot open a [mapping] section or
    // add a key.
    EXPECT_TRUE(contains(text, "[gamepads]\ng1 = Evil [mapping] up = a\n\n[mapping]\n"));
    pad_binds_clear_stores();
    psx_pad_binds_reload(ini.c_str());
    // After a reload, global up is still its default, so the text inside the name did nothing.
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "", 0), "dpup");
}

TEST_F(PadBinds, SeventeenthGuidGetsNoRecord) {
    std::string ini = dir.path("input.ini");
    psx_pad_binds_reload(ini.c_str());
    // Fills every device slot; the count check below assumes PAD_BINDS_MAX_DEVICES is 16.
    for (int i = 0; i < PAD_BINDS_MAX_DEVICES; i++)
        psx_pad_binds_note_device(ini.c_str(), ("g" + std::to_string(i)).c_str(), "Pad", -1);
    std::string before = read_text(ini);
    // A seventeenth guid gets no record, the file stays as it was, and a bind for that guid is
    // refused.
    psx_pad_binds_note_device(ini.c_str(), "g16", "Pad", -1);
    EXPECT_FALSE(psx_pad_binds_set_pad_source(ini.c_str(), "g16", 0, 1, 0, 0));
    EXPECT_EQ(read_text(ini), before);
    EXPECT_EQ(psx_pad_binds_device_count(ini.c_str()), 16);
}

TEST_F(PadBinds, CaptureAndResetOfOneDevice) {
    std::string ini = dir.path("input.ini");
    psx_pad_binds_reload(ini.c_str());
    // An empty guid cannot take a device bind, and 24 is past the last PSX input.
    EXPECT_FALSE(psx_pad_binds_set_pad_source(ini.c_str(), "", 0, 1, 0, 0));
    EXPECT_FALSE(psx_pad_binds_set_pad_source(ini.c_str(), "g", 24, 1, 0, 0));
    EXPECT_TRUE(psx_pad_binds_set_pad_source(ini.c_str(), "g", 5, 2, 5, 1));
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "g", 5), "righttrigger+");
    // Axis 40 has no name of its own, so it reads back as "axis-".
    EXPECT_TRUE(psx_pad_binds_set_pad_source(ini.c_str(), "g", 6, 2, 40, -1));
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "g", 6), "axis-");
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "other", 5), "b");
    // Resetting drops the device's own binds, so input 5 falls back to the global b.
    psx_pad_binds_reset_device(ini.c_str(), "g");
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "g", 5), "b");
}

TEST_F(PadBinds, SourceLookupLimits) {
    std::string ini = dir.path("input.ini");
    psx_pad_binds_reload(ini.c_str());
    char out[8] = "xxxxxxx";
    // With a size of 1 only the terminator fits, so out becomes "".
    pad_binds_get_source(&PSX_PAD_SPEC, ini.c_str(), "", 0, out, 1);
    EXPECT_STREQ(out, "");
    // Input 24 is out of range and gives "(unbound)", cut to 7 characters plus the NUL of the
    // 8-byte buffer.
    pad_binds_get_source(&PSX_PAD_SPEC, ini.c_str(), "", 24, out, sizeof out);
    EXPECT_STREQ(out, "(unboun");
    EXPECT_EQ(source(&SNES_PAD_SPEC, dir.path("snes.ini"), "", 12), "(unbound)");
    EXPECT_EQ(source(&SNES_PAD_SPEC, dir.path("snes.ini"), "", 11), "rightshoulder");
}

TEST_F(PadBinds, FifthSpecGetsNoStore) {
    static const char* const names[] = {"x"};
    static const char* const defs[] = {"a"};
    // Together with the PSX store, these three distinct specs fill the four slots this test
    // depends on.
    static const PadBindsSpec extra1 = {names, defs, 1, 0, 5, 0, "", nullptr, 0};
    static const PadBindsSpec extra2 = {names, defs, 1, 0, 5, 0, "", nullptr, 0};
    static const PadBindsSpec extra3 = {names, defs, 1, 0, 5, 0, "", nullptr, 0};
    std::string ini = dir.path("input.ini");
    ASSERT_NE(pad_binds_store_for(&PSX_PAD_SPEC, ini.c_str()), nullptr);
    ASSERT_NE(pad_binds_store_for(&extra1, dir.path("1.ini").c_str()), nullptr);
    ASSERT_NE(pad_binds_store_for(&extra2, dir.path("2.ini").c_str()), nullptr);
    ASSERT_NE(pad_binds_store_for(&extra3, dir.path("3.ini").c_str()), nullptr);
    testing::internal::CaptureStderr();
    // The fifth request returns null, names KUI_PAD_MAX_STORES on stderr, and creates no file. The
    // PSX store is still served afterwards.
    EXPECT_EQ(pad_binds_store_for(&N64_PAD_SPEC, dir.path("n.ini").c_str()), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "[pad_binds] no free store for spec"));
    EXPECT_TRUE(contains(err, "KUI_PAD_MAX_STORES"));
    EXPECT_FALSE(file_exists(dir.path("n.ini")));
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "", 0), "dpup");
}

TEST_F(PadBinds, UnreadableFileKeepsItsContent) {
    std::string ini = dir.path("input.ini");
    // A directory at the path: reload still returns a store, but the save must fail and leave the
    // directory in place.
    mkdir(ini.c_str(), 0700);
    PadBindsStore* store = psx_pad_binds_reload(ini.c_str());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(pad_binds_save(store, ini.c_str()));
    struct stat st;
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A save rewrites only the mapping sections: the runner's other lines stay,
// whichever line end (LF, CRLF, a lone CR) the file was written with, and come
// back with LF.
TEST_F(PadBinds, SaveKeepsTheOtherSectionsWhateverTheLineEnds) {
    const std::string ini = dir.path("input.ini");
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string e = end;
        // SCOPED_TRACE labels each failure with the line end being tested.
        SCOPED_TRACE(e == "\n" ? "LF" : e == "\r" ? "lone CR" : "CRLF");
        pad_binds_clear_stores();
        // "up = dpdown" takes Down's button: repaired, and so saved.
        write_text(ini, "[mapping]" + e + "up = dpdown" + e + "[controller]" + e + "enabled = false" + e +
                            "deadzone = 1234" + e);
        psx_pad_binds_reload(ini.c_str());
        const std::string text = read_text(ini);
        // Every rewritten line comes back with LF, and exactly one [mapping] section remains.
        EXPECT_TRUE(contains(text, "[controller]\nenabled = false\ndeadzone = 1234\n")) << text;
        EXPECT_EQ(text.find('\r'), std::string::npos) << text;
        EXPECT_EQ(text.find("[mapping]"), text.rfind("[mapping]")) << text;
        EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "", 0), "dpup");
    }
}

TEST_F(PadBinds, MalformedLinesAreIgnored) {
    std::string ini = dir.path("input.ini");
    std::string junk(3000, '=');
    // A key before any section is ignored. The "[mapping" header without ']' still names the
    // global section, so up = b is taken. "[mapping.]" creates no device and its up = x is not
    // taken. A line of 3000 '=' and lines with no key are skipped.
    write_text(ini, "up = dpleft\n[mapping\nup = b\n[mapping.]\nup = x\n" + junk + "\n[mapping]\nno equals here\n=\nls_up = lefty-\n");
    psx_pad_binds_reload(ini.c_str());
    EXPECT_EQ(source(&PSX_PAD_SPEC, ini, "", 0), "b");  // "[mapping" names the section
    EXPECT_EQ(psx_pad_binds_device_count(ini.c_str()), 0);
}

// A file deeper than the store can name is refused with one line, said once:
// nothing is loaded from or saved to its name cut short.
TEST_F(PadBinds, PathLongerThanTheStoreHoldsIsRefused) {
    std::string deep = dir.path("");
    // Builds nested directories of 200-character names until the path is at least 1500 characters
    // long.
    while (deep.size() < 1500) {
        deep += std::string(200, 'd') + "/";
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    const std::string ini = deep + "input.ini";
    testing::internal::CaptureStderr();
    EXPECT_EQ(psx_pad_binds_reload(ini.c_str()), nullptr);
    EXPECT_FALSE(psx_pad_binds_set_pad_source(ini.c_str(), "guid1", 0, 1, 0, 0));
    std::string err = testing::internal::GetCapturedStderr();
    // Two calls for the same path, yet exactly one line on stderr.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(contains(err, ini)) << err;
    struct stat st;
    EXPECT_NE(stat(ini.c_str(), &st), 0);
    // The first 1023 characters are where a name cut to a 1024-byte buffer would point. No file
    // may appear there.
    EXPECT_NE(stat(ini.substr(0, 1023).c_str(), &st), 0);
    char out[1024];
    sibling_path(ini.c_str(), "keybinds.ini", out, sizeof out);
    EXPECT_STREQ(out, "");
}

TEST(PadBindsHelpers, SiblingPathAndSnesLookups) {
    char out[64];
    // The new name replaces everything after the last '/', or the whole path when there is no '/'
    // or no path.
    sibling_path("/a/b/keybinds.ini", "input.ini", out, sizeof out);
    EXPECT_STREQ(out, "/a/b/input.ini");
    sibling_path("keybinds.ini", "input.ini", out, sizeof out);
    EXPECT_STREQ(out, "input.ini");
    sibling_path(nullptr, "input.ini", out, sizeof out);
    EXPECT_STREQ(out, "input.ini");
    sibling_path("/a/", "", out, sizeof out);
    EXPECT_STREQ(out, "");
    // A name the buffer cannot hold is refused, never cut to another file's.
    testing::internal::CaptureStderr();
    // "/abcdef/input.ini" is 17 characters, more than the 5 a 6-byte buffer can hold, so out
    // becomes "" and one line on stderr says why.
    sibling_path("/abcdef/x", "input.ini", out, 6);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[pad_binds] not using /abcdef/input.ini: its path is 17 characters long, more than the 5 kept for it\n");

    // Aliases match without regard to case; unknown, empty or overlong names give null.
    EXPECT_STREQ(snes_pad_alias("DpadUp"), "dpup");
    EXPECT_STREQ(snes_pad_alias("LB"), "leftshoulder");
    EXPECT_STREQ(snes_pad_alias("r2"), "righttrigger");
    EXPECT_EQ(snes_pad_alias(""), nullptr);
    EXPECT_EQ(snes_pad_alias("unknown"), nullptr);
    EXPECT_EQ(snes_pad_alias("aaaaaaaaaaaaaaaaaaaaaaaaaaaa"), nullptr);
    // Maps SNES slots 0..11 to input indices, for example slot 4 to input 6 and slot 11 to input
    // 4; slots outside that range give -1.
    const int want[12] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};
    for (int s = 0; s < 12; s++) EXPECT_EQ(snes_pad_slot_input(s), want[s]);
    EXPECT_EQ(snes_pad_slot_input(12), -1);
    EXPECT_EQ(snes_pad_slot_input(-1), -1);
}

}  // namespace VXM_TEST_FILE
}  // namespace

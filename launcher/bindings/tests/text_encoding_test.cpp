// A binding file saved as UTF-16 or UTF-32 text, or with two byte-order
// marks, is one the launcher cannot read: a capture never writes UTF-8 lines
// into it. The writers that keep the old file's other lines leave it as it is;
// those that write their file whole keep it aside first, as the Genesis save
// keeps a settings.ini it cannot read.
#include "binding_stores.h"
#include "binding_text.h"
#include "binds.h"
#include "gb_keys.h"
#include "keybinds.h"
#include "model_fixture.h"
#include "n64_input.h"
#include "nes_keybinds.h"
#include "pad_binds.h"
#include "psx_keybinds.h"
#include "test_support.h"

#include "runtime/files/text_lines.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
namespace VXM_TEST_FILE {

struct Encoding {
    const char* name;
    std::string (*encode)(const std::string& ascii);
    const char* reason;
};

std::string utf16_le(const std::string& ascii) {
    std::string out("\xFF\xFE", 2);
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

std::string utf32_le(const std::string& ascii) {
    std::string out("\xFF\xFE\0\0", 4);
    for (char c : ascii) out += std::string{c, '\0', '\0', '\0'};
    return out;
}

std::string two_marks(const std::string& ascii) { return "\xEF\xBB\xBF\xEF\xBB\xBF" + ascii; }

const Encoding kEncodings[] = {
    {"UTF-16 LE", utf16_le, "it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read"},
    {"UTF-32 LE", utf32_le, "it is UTF-32 text (it starts with the byte-order mark FF FE 00 00), not UTF-8; not read"},
    {"two marks", two_marks,
     "it starts with two byte-order marks (EF BB BF, then EF BB BF), not plain UTF-8 text; not read"},
};

enum class Edit { Key, Hotkey, Pad };

struct Place {
    const char* console;
    const char* bindings;  // the bindings file binds_load is given
    const char* file;      // the file in another encoding
    Edit edit;
    bool kept_aside;  // else nothing is written
    const char* text;
};

constexpr const char* kGuid = "030000005e0400008e02000010010000";
constexpr BindingCode kQ = 20;

const Place kPlaces[] = {
    {"genesis", "settings.ini", "settings.ini", Edit::Key, true, "[video]\nscale = 3\n[input.p1]\nkey.Up = 9\n"},
    // Read from the working folder, whichever bindings file is named.
    {"snes", "keybinds.ini", "keybinds.ini", Edit::Key, true, "[player1]\nup = W\n"},
    {"psx", "keybinds.ini", "keybinds.ini", Edit::Key, true, "[player1]\nup = W\n"},
    {"n64", "input.cfg", "input.cfg", Edit::Key, true, "kb.A.0=key:9\n"},
    {"nes", "keybinds.ini", "keybinds.ini", Edit::Key, false, "[player1]\nup = W\n"},
    {"gb", "runtime_prefs.ini", "runtime_prefs.ini", Edit::Key, false, "speed=2\nkeyboard.up.0=key:9\n"},
    {"snes", "keybinds.ini", "config.ini", Edit::Hotkey, false, "[KeyMap]\nReset = Ctrl+T\n"},
    {"psx", "keybinds.ini", "input.ini", Edit::Pad, false, "[runner]\nspeed = 2\n"},
};

void load(ModelFixture& m, const ScratchDir& dir, const Place& p) {
    m->settings.device[0] = 2;
    std::strcpy(m->settings.pad_guid[0], kGuid);
    std::strcpy(m->pad_names[0], "Pad");
    binds_load(m.get(), dir.path("config.ini").c_str(), dir.path(p.bindings).c_str());
}

// Load, one capture, and what stderr said meanwhile.
std::string load_and_capture(const ScratchDir& dir, const Place& p) {
    ModelFixture m(p.console);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    load(m, dir, p);
    if (p.edit == Edit::Key) binds_store_key(m.get(), 1, 0, kQ);
    if (p.edit == Edit::Hotkey) binds_store_hotkey(m.get(), 1, SDLK_q, KMOD_LCTRL);
    if (p.edit == Edit::Pad) binds_store_pad(m.get(), 1, 0, 1, 3, 1);
    std::string said = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return said;
}

TEST(BindingFilesNotInUtf8, AreNeverWrittenInto) {
    for (const Place& p : kPlaces)
        for (const Encoding& e : kEncodings) {
            SCOPED_TRACE(std::string(p.console) + " " + p.file + ", " + e.name);
            forget_binding_stores();
            ScratchDir dir;
            WorkingDir in(dir.dir());
            const std::string file = dir.path(p.file);
            const std::string original = e.encode(p.text);
            write_text(file, original);
            // The file of the working folder is named as the launcher opens it.
            const std::string shown = !std::strcmp(p.console, "snes") && p.edit == Edit::Key ? p.file : file;

            const std::string said = load_and_capture(dir, p);
            const std::string refusal = "launcher: could not read " + shown + ": " + e.reason + "\n";
            if (!p.kept_aside) {
                EXPECT_EQ(said, refusal);
                EXPECT_EQ(read_text(file), original);
                EXPECT_FALSE(file_exists(file + ".bak"));
                continue;
            }
            EXPECT_EQ(said, refusal + "launcher: " + shown + " could not be read; kept it as " + shown + ".bak\n");
            EXPECT_EQ(read_text(file + ".bak"), original);
            const std::string saved = read_text(file);
            EXPECT_EQ(text_not_utf8(saved), "");
            EXPECT_EQ(saved.find('\0'), std::string::npos);
            // The new file is read again, and holds the capture.
            forget_binding_stores();
            ModelFixture again(p.console);
            testing::internal::CaptureStdout();
            load(again, dir, p);
            testing::internal::GetCapturedStdout();
            char q[BINDS_TEXT_BYTES];
            binds_key_text(kQ, q);
            EXPECT_STREQ(again->key_text[0][0], q);
        }
    forget_binding_stores();
}

}  // namespace VXM_TEST_FILE
}  // namespace

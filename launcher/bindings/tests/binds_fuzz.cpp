// libFuzzer entry on the launcher's binding files, through the calls the
// launcher makes: binds_load for the console the first byte picks, then one
// capture, reset or pad-profile edit. An input is six header bytes (console,
// layout flags, operation and its three arguments) and then up to three files
// cut apart by launcher_fuzz::kCut: the bindings file, config.ini and the
// gamepad mapping file beside the bindings. A flag puts a folder where a file
// should be, the one kind of file the readers refuse; nothing may replace it,
// loading may never touch config.ini, and no run may leave a file the
// launcher does not keep (a temporary, a stray name). A file that is not
// UTF-8 text (a UTF-16 or UTF-32 mark, two marks) is never written into: it
// stays as it was, or is kept aside whole as NAME.bak before a new one takes
// its name.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "binding_stores.h"
#include "binds.h"
#include "fuzz_files.h"
#include "gb_keys.h"
#include "keybinds.h"
#include "launcher_types.h"
#include "n64_input.h"
#include "nes_keybinds.h"
#include "pad_binds.h"
#include "psx_keybinds.h"
#include "runtime/files/text_lines.h"

namespace {

using launcher_fuzz::Scratch;
using launcher_fuzz::Snapshot;

const char* const kConsoles[] = {"genesis", "snes", "gba", "nes", "psx", "n64", "gb", "gbc", "smsgg"};
constexpr int kConsoleCount = sizeof kConsoles / sizeof kConsoles[0];
constexpr const char* kGuid = "030000005e0400008e02000010010000";
constexpr const char* kOtherGuid = "0300000045060000ee0c000011010000";

// The name each console keeps its bindings under (the launcher's defaults).
const char* bindings_name(const char* console) {
    if (!std::strcmp(console, "genesis")) return "settings.ini";
    if (!std::strcmp(console, "n64")) return "input.cfg";
    if (!std::strcmp(console, "gb") || !std::strcmp(console, "gbc")) return "runtime_prefs.ini";
    return "keybinds.ini";
}

enum Flags : uint8_t {
    kBindingsFolder = 1,   // the bindings file is a folder
    kConfigFolder = 2,     // config.ini is a folder
    kPadFolder = 4,        // input.ini is a folder
    kKeyboardPlayer = 8,   // player 1 plays on the keyboard, not a gamepad
};

struct Run {
    PlatformProfile profile{};
    LauncherModel model{};
};

void set_up_model(Run& run, const char* console, uint8_t flags) {
    run.profile = PlatformProfile{};
    run.profile.platform_id = console;
    std::memset(&run.model, 0, sizeof run.model);
    LauncherModel& m = run.model;
    m.platform_profile = &run.profile;
    m.player_count = 4;
    m.settings.multitap = 1;
    for (int p = 0; p < LAUNCHER_MAX_PLAYERS; ++p) {
        m.settings.device[p] = 1;
        m.settings.stick_deadzone[p] = 10;
    }
    if (!(flags & kKeyboardPlayer)) {
        m.settings.device[0] = 2;
        std::strcpy(m.settings.pad_guid[0], kGuid);
        std::strcpy(m.pad_names[0], "Gamepad");
    }
    m.settings.device[1] = 2;  // a gamepad not chosen yet
}

// One launcher operation, its arguments from the header.
void operate(LauncherModel* m, uint8_t op, uint8_t a, uint8_t b, uint8_t c) {
    int player = 1 + (a & 7);
    int slot = b % 26;
    BindingCode code = BindingCode(c) | (BindingCode(a >> 3) << 8);
    LauncherGamepad pads[2]{};
    pads[0].instance_id = 3;
    std::strcpy(pads[0].guid, kGuid);
    std::strcpy(pads[0].name, "Pad One");
    pads[1].instance_id = 4;
    std::strcpy(pads[1].guid, kOtherGuid);
    std::strcpy(pads[1].name, "Pad Two");
    std::string name = "Named " + std::to_string(c);
    if (c & 1) name += "\r\n[mapping]\nup = none";
    switch (op % 14) {
        case 0:
            break;
        case 1:
            binds_store_key(m, player, slot, code);
            break;
        case 2:
            binds_store_key2(m, player, slot, c & 1, code);
            break;
        case 3:
            binds_store_pad(m, player, slot, c % 3, (c >> 2) % 20, (c & 2) ? -1 : 1);
            break;
        case 4:
            binds_store_hotkey(m, b % BINDS_HOTKEY_COUNT, SDLK_a + (c % 26), uint16_t(a & 0x3));
            break;
        case 5:
            binds_reset_defaults(m, player);
            break;
        case 6:
            binds_snes_profile_save(m, player);
            binds_snes_profile_load(m, player);
            binds_snes_assign_pads(m, pads, 2);
            break;
        case 7:
            binds_snes_profile_rename(m, player, name.c_str());
            binds_snes_profile_delete(m, 2);
            break;
        case 8:
            binds_psx_assign_pads(m, (c & 1) ? pads : nullptr, (c & 1) ? 2 : 0);
            binds_psx_save_pads(m, pads, 2);
            binds_psx_pad_profile(m, player - 1);
            break;
        case 9:
            binds_psx_rename_pad(m, player, name.c_str());
            binds_psx_save_profile(m, player);
            binds_psx_save_keys(m, player);
            break;
        case 10:
            binds_psx_forget_pad(m, player);
            binds_n64_profile_delete(m, player);
            break;
        case 11:
            binds_n64_profile_save(m, player);
            binds_n64_profile_rename(m, player, name.c_str());
            binds_store_n64_input(m, player, slot % 18, c & 1, c % 5, b);
            break;
        case 12:
            binds_write_zapper(c & 1, c & 2);
            binds_store_camera_key(m, b % 8, code);
            if (c & 4) binds_reset_camera_keys(m);
            break;
        case 13:
            binds_snes_store_pad(m, (a & 1), b % 12, c % 3, (c >> 2) % 16, (c & 2) ? -1 : 1);
            for (int i = 0; i < binds_known_pad_count() && i < 64; ++i) {
                char guid[40], label[64];
                binds_known_pad(i, guid, sizeof guid, label, sizeof label);
                binds_pad_name_is_custom(guid);
            }
            break;
    }
}

struct Layout {
    std::string bindings, config, pad;
};

Layout layout_for(const Scratch& dir, const char* console) {
    Layout l;
    l.bindings = bindings_name(console);
    l.config = "config.ini";
    l.pad = "input.ini";
    (void)dir;
    return l;
}

// A file laid out in an encoding the readers refuse.
struct NotUtf8 {
    std::string name, bytes;
};

void expect_never_written_into(const Scratch& dir, const std::vector<NotUtf8>& files, const char* when) {
    for (const NotUtf8& f : files) {
        const std::string backup = f.name + ".bak";
        std::error_code ec;
        const bool kept = std::filesystem::exists(dir.file(backup), ec);
        if (kept && launcher_fuzz::read_file(dir.file(backup)) != f.bytes)
            launcher_fuzz::fail(when, "kept " + f.name + " aside, but not whole");
        const bool there = std::filesystem::is_regular_file(dir.file(f.name), ec);
        const std::string now = there ? launcher_fuzz::read_file(dir.file(f.name)) : std::string();
        if (there && now == f.bytes) continue;
        if (!kept) launcher_fuzz::fail(when, "wrote over " + f.name + ", which is not UTF-8, without keeping it");
        if (there && !text_not_utf8(now).empty()) launcher_fuzz::fail(when, "the new " + f.name + " is not UTF-8 text");
    }
}

Scratch& scratch() {
    static Scratch dir("vxm_binds_fuzz");
    return dir;
}

// Each seed is the files the launcher itself wrote for one console after a
// load and a few captures, starting from no files at all.
void write_seeds(const std::string& folder) {
    Scratch& dir = scratch();
    launcher_fuzz::InFolder in(dir.path());
    for (int ci = 0; ci < kConsoleCount; ++ci) {
        const char* console = kConsoles[ci];
        static const uint8_t ops[] = {1, 3, 6, 8, 11, 12};
        std::vector<std::string> written;
        for (uint8_t op : ops) {
            forget_binding_stores();
            dir.clear();
            Layout l = layout_for(dir, console);
            Run run;
            set_up_model(run, console, 0);
            binds_load(&run.model, dir.file(l.config).c_str(), dir.file(l.bindings).c_str());
            operate(&run.model, op, 0, 2, 9);
            operate(&run.model, 4, 0, 3, 4);
            Snapshot files = dir.snapshot();
            std::string header = {char(ci), 0, char(op), 0, 5, 7};
            std::vector<std::string> pieces = {files[l.bindings].bytes, files[l.config].bytes, files[l.pad].bytes};
            while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
            std::string files_text = launcher_fuzz::join(pieces);
            bool seen = false;
            for (const auto& w : written) seen = seen || w == files_text;
            if (seen) continue;  // this operation wrote nothing new for this console
            written.push_back(files_text);
            launcher_fuzz::write_seed(folder, std::string(console) + "_op" + std::to_string(op),
                                      header + files_text);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string seeds = launcher_fuzz::seed_folder();
    if (!seeds.empty()) {
        write_seeds(seeds);
        std::exit(0);
    }
    launcher_fuzz::silence_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    Scratch& dir = scratch();
    const char* console = kConsoles[data[0] % kConsoleCount];
    uint8_t flags = data[1];
    std::vector<std::string> files = launcher_fuzz::split(data + 6, size - 6, 3);
    Layout l = layout_for(dir, console);

    // The default keybinds file is read from the working folder.
    launcher_fuzz::InFolder in(dir.path());
    forget_binding_stores();
    dir.clear();
    const std::string* contents[3] = {&l.bindings, &l.config, &l.pad};
    const uint8_t folders[3] = {kBindingsFolder, kConfigFolder, kPadFolder};
    for (size_t i = 0; i < 3; ++i) {
        // Two names may be one file (the default keybinds file): the first wins.
        if (i == 2 && l.pad == l.bindings) continue;
        if (flags & folders[i])
            dir.put_dir(*contents[i]);
        else if (i < files.size())
            dir.put(*contents[i], files[i]);
    }
    std::vector<std::string> keeps = {l.bindings, l.pad, "keybinds.ini"};
    std::vector<NotUtf8> not_utf8;
    for (size_t i = 0; i < 3 && i < files.size(); ++i)
        if (!(flags & folders[i]) && !text_not_utf8(files[i]).empty()) {
            if (i == 2 && l.pad == l.bindings) continue;
            not_utf8.push_back({*contents[i], files[i]});
            // Loading never touches config.ini, nor keeps it aside.
            if (i != 1) keeps.push_back(*contents[i] + ".bak");
        }

    Snapshot before = dir.snapshot();
    Run run;
    set_up_model(run, console, flags);
    binds_load(&run.model, dir.file(l.config).c_str(), dir.file(l.bindings).c_str());
    Snapshot loaded = dir.snapshot();
    launcher_fuzz::expect_only(before, loaded, keeps, "loading the bindings");
    expect_never_written_into(dir, not_utf8, "loading the bindings");

    keeps.push_back(l.config);
    keeps.push_back(l.config + ".bak");
    operate(&run.model, data[2], data[3], data[4], data[5]);
    launcher_fuzz::expect_only(loaded, dir.snapshot(), keeps, "a binding edit");
    expect_never_written_into(dir, not_utf8, "a binding edit");
    return 0;
}

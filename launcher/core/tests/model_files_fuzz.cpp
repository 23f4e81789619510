// libFuzzer entry on the files the launcher model reads when it opens: the
// remembered ROM path (rom.cfg, disc.cfg or the host's own name), the ROM it
// names, which the model identifies, and the password record (a record inside
// the battery save, or a text file). Then the player saves a password, the one
// write among them. An input is four header bytes (which remembered file,
// where the password lives, the record's offset, what is typed) and then up
// to three files cut apart by launcher_fuzz::kCut: the remembered file, the
// ROM and the password store. Opening may change no file; saving a password
// may change only the password store, and in a battery save only the record's
// own bytes, adding zeros up to the save's size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "hashes.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "launcher_types.h"

namespace {

using launcher_fuzz::Scratch;
using launcher_fuzz::Snapshot;

const char* const kRemembered[] = {"rom.cfg", "disc.cfg", "game.cfg"};
const char* const kTyped[] = {"1234-5678-1234", "8888 8888 8888", "12345678123", "", "1234-5678-9999"};

Scratch& scratch() {
    static Scratch dir("vxm_model_fuzz");
    return dir;
}

struct Setup {
    std::string remembered;     // file name of the remembered path
    int password_mode;          // 0 none, 1 text file, 2 record in the battery save
    int offset;                 // record offset
    const char* typed;
};

Setup setup_of(const uint8_t* h) {
    Setup s;
    s.remembered = kRemembered[h[0] % 3];
    s.password_mode = h[1] % 3;
    s.offset = h[2] * 8;
    s.typed = kTyped[h[3] % 5];
    return s;
}

void open_model(LauncherModel* m, const Setup& s, const std::string& rom) {
    static std::string save, text;
    Scratch& dir = scratch();
    save = dir.file("game.srm");
    text = dir.file("password.txt");
    LauncherConfig c{};
    c.console_name = "SEGA GENESIS";
    c.platform_id = "genesis";
    c.remembered_media_file = s.remembered.c_str();
    c.expected_crc32 = crc32(rom.data(), rom.size());
    c.has_expected_crc32 = 1;
    if (s.password_mode == 1) c.password_text_path = text.c_str();
    if (s.password_mode == 2) {
        c.password_save_path = save.c_str();
        c.password_record_offset = s.offset;
        c.password_min_save_size = 2048;
    }
    init_launcher_model(m, nullptr, &c, nullptr);
}

const char* store_name(const Setup& s) { return s.password_mode == 1 ? "password.txt" : "game.srm"; }

// The files the launcher itself writes: the remembered path of a verified ROM
// and a saved password, in each store.
void write_seeds(const std::string& folder) {
    Scratch& dir = scratch();
    launcher_fuzz::InFolder in(dir.path());
    launcher_set_base_dir_override(dir.path().c_str());
    std::string rom;
    for (int i = 0; i < 1024 + 512; ++i) rom += char(i * 13 + 1);  // a copier header before 1 KiB
    const uint8_t headers[][4] = {{0, 0, 0, 0}, {1, 1, 0, 1}, {2, 2, 0, 0}, {0, 2, 40, 1}};
    int n = 0;
    for (const auto& h : headers) {
        dir.clear();
        Setup s = setup_of(h);
        dir.put("game.md", rom);
        static LauncherModel m;
        write_line_file(dir.path().c_str(), s.remembered.c_str(), "game.md");
        if (s.password_mode) {
            open_model(&m, s, rom);
            write_password_record(&m, s.typed);
        }
        Snapshot files = dir.snapshot();
        std::vector<std::string> pieces = {files[s.remembered].bytes, files["game.md"].bytes};
        if (s.password_mode) pieces.push_back(files[store_name(s)].bytes);
        launcher_fuzz::write_seed(folder, "model_" + std::to_string(n++),
                                  std::string(reinterpret_cast<const char*>(h), 4) + launcher_fuzz::join(pieces));
    }
    launcher_set_base_dir_override(nullptr);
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
    if (size < 4) return 0;
    Setup s = setup_of(data);
    std::vector<std::string> files = launcher_fuzz::split(data + 4, size - 4, 3);
    Scratch& dir = scratch();
    // Remembered paths are relative to the working folder, as a user may write them.
    launcher_fuzz::InFolder in(dir.path());
    launcher_set_base_dir_override(dir.path().c_str());
    dir.clear();
    dir.put(s.remembered, files[0]);
    std::string rom = files.size() > 1 ? files[1] : std::string();
    if (files.size() > 1) dir.put("game.md", rom);
    if (files.size() > 2 && s.password_mode) dir.put(store_name(s), files[2]);

    Snapshot before = dir.snapshot();
    static LauncherModel m;
    open_model(&m, s, rom);
    Snapshot opened = dir.snapshot();
    launcher_fuzz::expect_only(before, opened, {}, "opening the model");
    if (std::strlen(m.password_text) >= sizeof m.password_text) launcher_fuzz::fail("password text unterminated");

    if (s.password_mode) {
        write_password_record(&m, s.typed);
        Snapshot saved = dir.snapshot();
        std::string name = store_name(s);
        launcher_fuzz::expect_only(opened, saved, {name}, "saving a password");
        if (s.password_mode == 2 && opened.count(name) && saved.count(name)) {
            const std::string& was = opened[name].bytes;
            const std::string& now = saved[name].bytes;
            if (now.size() < was.size()) launcher_fuzz::fail("the battery save shrank");
            for (size_t i = 0; i < now.size(); ++i) {
                bool record = i >= size_t(s.offset) && i < size_t(s.offset) + 22;
                if (record) continue;
                char expect = i < was.size() ? was[i] : '\0';
                if (now[i] != expect) launcher_fuzz::fail("the battery save changed outside the record");
            }
        }
    }
    launcher_set_base_dir_override(nullptr);
    return 0;
}

// libFuzzer entry on ROM patch files, through the launcher's own calls: the
// model opens the ROM, the player picks the patch, and the launcher builds the
// patched-ROM cache (and, for an MSU-1 patch, writes the patched copy beside
// the ROM). An input is one flag byte, then the ROM and the patch cut apart by
// launcher_fuzz::kCut. Flag 1 fills in a BPS patch's source and patch
// checksums, so that the fuzzer gets past them into the patch body; flag 2
// also offers the patch as the MSU-1 patch. A refused patch may leave no file
// at all; an accepted one exactly the one it announces, holding what the
// launcher says it holds.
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
#include "rom_patch.h"

namespace {

using launcher_fuzz::Scratch;
using launcher_fuzz::Snapshot;

enum Flags : uint8_t { kFixBpsChecksums = 1, kMsu1 = 2 };
constexpr size_t kLargestWrittenOutput = 4u << 20;

Scratch& scratch() {
    static Scratch dir("vxm_patch_fuzz");
    return dir;
}

void put_le32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}

std::string sha1_text(const std::string& bytes) {
    uint8_t d[20];
    char hex[41];
    sha1(bytes.data(), bytes.size(), d);
    sha1_hex(d, hex);
    return hex;
}

// BPS patches for the seeds, written as the format lays them out.
struct Bps {
    std::string body = "BPS1";
    void number(uint64_t v) {
        for (;;) {
            uint8_t x = v & 0x7F;
            v >>= 7;
            if (v == 0) {
                body += char(0x80 | x);
                return;
            }
            body += char(x);
            v--;
        }
    }
    void action(int kind, uint64_t length) { number(((length - 1) << 2) | uint64_t(kind)); }
    void offset(int64_t d) { number((uint64_t(d < 0 ? -d : d) << 1) | (d < 0 ? 1 : 0)); }
    std::string finish(const std::string& src, const std::string& target) {
        std::string p = body + std::string(12, '\0');
        put_le32(p, p.size() - 12, crc32(src.data(), src.size()));
        put_le32(p, p.size() - 8, crc32(target.data(), target.size()));
        put_le32(p, p.size() - 4, crc32(p.data(), p.size() - 4));
        return p;
    }
};

std::string ips_record(uint32_t offset, const std::string& bytes, bool wide = false) {
    std::string r;
    if (wide) r += char(offset >> 24);
    r += char(offset >> 16);
    r += char(offset >> 8);
    r += char(offset);
    r += char(bytes.size() >> 8);
    r += char(bytes.size());
    return r + bytes;
}

std::string ips_rle(uint32_t offset, uint16_t run, char fill) {
    std::string r = {char(offset >> 16), char(offset >> 8), char(offset), 0, 0, char(run >> 8), char(run), fill};
    return r;
}

void write_seeds(const std::string& folder) {
    std::string rom;
    for (int i = 0; i < 96; ++i) rom += char(i * 37 + 5);
    auto seed = [&](const char* name, uint8_t flags, const std::string& patch) {
        uint8_t* out = nullptr;
        size_t out_size = 0;
        if (!apply_patch(reinterpret_cast<const uint8_t*>(rom.data()), rom.size(),
                         reinterpret_cast<const uint8_t*>(patch.data()), patch.size(), &out, &out_size))
            launcher_fuzz::fail("a seed patch does not apply", name);
        std::free(out);
        launcher_fuzz::write_seed(folder, name, std::string(1, char(flags)) + launcher_fuzz::join({rom, patch}));
    };
    seed("ips_records", kMsu1, "PATCH" + ips_record(4, "\xde\xad") + ips_record(120, "grow") + "EOF");
    seed("ips_rle", 0, "PATCH" + ips_rle(8, 40, '\x55') + "EOF");
    seed("ips32", 0, "IPS32" + ips_record(2, "wide", true) + "EEOF");
    seed("ips_empty", kMsu1, "PATCHEOF");

    // Every action once: the first 16 ROM bytes, 9 new ones, 30 ROM bytes
    // from offset 40, 12 bytes of the output from its start, 4 new ones.
    std::string expect = rom.substr(0, 16) + "new bytes" + rom.substr(40, 30);
    expect += expect.substr(0, 12) + "tail";
    Bps b;
    b.number(rom.size());
    b.number(expect.size());
    b.number(4);
    b.body += "meta";
    b.action(0, 16);
    b.action(1, 9);
    b.body += "new bytes";
    b.action(2, 30);
    b.offset(40);
    b.action(3, 12);
    b.offset(0);
    b.action(1, 4);
    b.body += "tail";
    seed("bps_all_actions", kFixBpsChecksums, b.finish(rom, expect));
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
    if (size < 1) return 0;
    uint8_t flags = data[0];
    std::vector<std::string> files = launcher_fuzz::split(data + 1, size - 1, 2);
    if (files.size() < 2) return 0;
    std::string rom = files[0], patch = files[1];
    if ((flags & kFixBpsChecksums) && patch.size() >= 19 && patch.compare(0, 4, "BPS1") == 0) {
        put_le32(patch, patch.size() - 12, crc32(rom.data(), rom.size()));
        put_le32(patch, patch.size() - 4, crc32(patch.data(), patch.size() - 4));
    }

    // The patch is applied here first, as the launcher will. An output of many
    // megabytes is parsed in full but not also hashed, written and read back
    // several times over, which under the sanitizers would take the fuzzer's
    // whole time limit for one input.
    uint8_t* applied = nullptr;
    size_t applied_size = 0;
    bool applies = apply_patch(reinterpret_cast<const uint8_t*>(rom.data()), rom.size(),
                               reinterpret_cast<const uint8_t*>(patch.data()), patch.size(), &applied, &applied_size);
    std::free(applied);
    if (applies && applied_size > kLargestWrittenOutput) return 0;

    Scratch& dir = scratch();
    dir.clear();
    dir.put("game.md", rom);
    dir.put("fix.ips", patch);
    dir.put_dir("cache");
    std::string rom_path = dir.file("game.md"), patch_path = dir.file("fix.ips"), cache = dir.file("cache");
    std::string rom_sha1 = sha1_text(rom);
    const char* sha1_list[1] = {rom_sha1.c_str()};

    LauncherConfig config{};
    config.console_name = "SEGA GENESIS";
    config.platform_id = "genesis";
    config.rom_patch_offered = 1;
    config.patch_cache_dir = cache.c_str();
    config.expected_crc32 = crc32(rom.data(), rom.size());
    config.has_expected_crc32 = 1;
    config.sha1_list = sha1_list;
    config.sha1_count = 1;
    if (flags & kMsu1) {
        config.msu1_offered = 1;
        config.msu1_patch_path = patch_path.c_str();
    }
    launcher_set_base_dir_override(dir.path().c_str());
    static LauncherModel model;
    init_launcher_model(&model, nullptr, &config, rom_path.c_str());
    Snapshot before = dir.snapshot();

    model_set_rom_patch(&model, patch_path.c_str());
    bool built = build_patched_rom_cache(&model);
    Snapshot after = dir.snapshot();
    if (!built) {
        launcher_fuzz::expect_only(before, after, {}, "a refused patch");
    } else {
        std::string cached = model.patched_rom_path;
        if (cached.compare(0, cache.size() + 1, cache + "/") != 0) launcher_fuzz::fail("cache outside its folder", cached);
        std::string name = cached.substr(dir.path().size() + 1);
        launcher_fuzz::expect_only(before, after, {name}, "building the patched ROM");
        if (!after.count(name)) launcher_fuzz::fail("no patched ROM", name);
        std::string out = launcher_fuzz::read_file(cached);
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", crc32(out.data(), out.size()));
        if (std::strcmp(crc, model.settings.patched_crc32) != 0) launcher_fuzz::fail("patched ROM differs from its CRC");
    }

    if (flags & kMsu1) {
        before = after;
        bool prompted = model.msu1_prompt;
        write_msu1_patched_rom(&model);
        after = dir.snapshot();
        if (!model.msu1_applied || !prompted) {
            launcher_fuzz::expect_only(before, after, {}, "a refused MSU-1 patch");
        } else {
            launcher_fuzz::expect_only(before, after, {"game.msu1.md"}, "writing the MSU-1 copy");
            if (!after.count("game.msu1.md")) launcher_fuzz::fail("no MSU-1 copy");
        }
    }
    launcher_set_base_dir_override(nullptr);
    return 0;
}

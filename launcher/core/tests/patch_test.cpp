/*
 * Tests the ROM patchers and the launcher's patched-copy cache. The IPS cases build patches byte
 * by byte with small helpers. The BPS cases use a writer that encodes numbers, actions and
 * trailing checksums in BPS form. Every patch runs through `run`, which calls a patch function,
 * copies its output into a vector and frees the buffer. The cache fixture writes a ROM and an IPS
 * patch into a scratch folder. It points a LauncherConfig at them, builds the patched copy and
 * then checks the launch path, the status text and the cache folder's contents.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "binds_io.h"
#include "hashes.h"
#include "launcher_model.h"
#include "rom_patch.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

using Bytes = std::vector<uint8_t>;

// Result of one patch call: whether it succeeded, and the output bytes (left empty on failure).
struct Applied {
    bool ok;
    Bytes data;
};

// Shared by apply_patch, apply_ips and apply_bps, since all three take source, patch and
// out-parameters in the same shape.
Applied run(bool (*fn)(const uint8_t*, size_t, const uint8_t*, size_t, uint8_t**, size_t*), const Bytes& src,
            const Bytes& patch) {
    uint8_t* out = nullptr;
    size_t size = 0;
    // An empty source is passed as a null pointer, so each patcher is exercised with a null source
    // of size zero.
    bool ok = fn(src.empty() ? nullptr : src.data(), src.size(), patch.data(), patch.size(), &out, &size);
    Applied a{ok, {}};
    // Output is copied before the free below, so `Applied` owns its bytes and the patcher's buffer
    // is released whether or not the call succeeded.
    if (ok) a.data.assign(out, out + size);
    std::free(out);
    if (!ok) {
        // On failure the patchers must leave the out pointer null; the free above is then a no-op.
        EXPECT_EQ(out, nullptr);
    }
    return a;
}

Bytes str(const char* s) { return Bytes(s, s + std::strlen(s)); }

void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// IPS record: big-endian offset of `width` bytes, size, data.
Bytes ips_record(uint32_t offset, const Bytes& data, int width = 3) {
    Bytes r;
    // Writes the offset most significant byte first. For example, offset 7 with width 4 gives 00
    // 00 00 07, which is the IPS32 form.
    for (int i = width - 1; i >= 0; --i) r.push_back(uint8_t(offset >> (8 * i)));
    // The two-byte big-endian size. A size of zero would turn the record into RLE, so callers pass
    // at least one data byte.
    r.push_back(uint8_t(data.size() >> 8));
    r.push_back(uint8_t(data.size()));
    append(r, data);
    return r;
}

Bytes ips_rle(uint32_t offset, uint16_t run, uint8_t fill) {
    // RLE record: a 3-byte offset, a zero size marking RLE, a 2-byte run length and the fill byte.
    // Only the 3-byte IPS form is produced, so IPS32 RLE records are written out by hand.
    return {uint8_t(offset >> 16), uint8_t(offset >> 8), uint8_t(offset), 0, 0, uint8_t(run >> 8), uint8_t(run), fill};
}

// BPS writer for hand-made patches.
struct Bps {
    // The BPS magic; finish() later appends the three checksums to a copy of this body.
    Bytes body = str("BPS1");
    // BPS variable-length number: 7 bits per byte, low bits first, with the high bit marking the
    // last byte. One is subtracted after each non-final byte. For example, 127 becomes 0xFF, and
    // 128 becomes 0x00 0x80 (x=0, v=1, v-- gives 0, then the final 0x80).
    void number(uint64_t v) {
        for (;;) {
            uint8_t x = v & 0x7F;
            v >>= 7;
            if (v == 0) {
                body.push_back(0x80 | x);
                break;
            }
            body.push_back(x);
            v--;
        }
    }
    // The length minus one goes in the upper bits and the action kind (0 to 3) in the low two. For
    // example, action(0, 4) encodes 12, a single byte 0x8C.
    void action(int kind, uint64_t length) { number(((length - 1) << 2) | uint64_t(kind)); }
    // A signed relative offset, with its magnitude shifted left and the sign in bit 0. So
    // offset(6) encodes 12 and offset(0) encodes 0.
    void offset(int64_t d) { number((uint64_t(d < 0 ? -d : d) << 1) | (d < 0 ? 1 : 0)); }
    Bytes finish(const Bytes& src, const Bytes& target) {
        // Works on a copy, so `body` is left untouched and finish can be called again.
        Bytes p = body;
        auto le = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) p.push_back(uint8_t(v >> (8 * i)));
        };
        le(crc32(src.data(), src.size()));
        le(crc32(target.data(), target.size()));
        // The patch checksum covers everything before it, including the source and target CRCs
        // just appended.
        le(crc32(p.data(), p.size()));
        return p;
    }
};

// Writes the source size, the target size and a metadata length of zero. The returned copy of the
// body is not used by the callers.
Bytes bps_header(Bps& b, size_t src, size_t tgt) {
    b.number(src);
    b.number(tgt);
    b.number(0);
    return b.body;
}

}  // namespace

// Each case patches the same 8-byte source and must succeed with exactly the expected bytes.
TEST(IpsPatch, AppliesRecordsAndGrows) {
    Bytes src = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* name;
        Bytes patch;
        Bytes expect;
    };
    Bytes rec_then_eof = str("PATCH");
    append(rec_then_eof, ips_record(2, {0xAA, 0xBB}));
    append(rec_then_eof, str("EOF"));
    Bytes beyond = str("PATCH");
    // A record at offset 10 on an 8-byte source grows the output to 11 bytes, with positions 8 and
    // 9 zero-filled.
    append(beyond, ips_record(10, {0xCC}));
    append(beyond, str("EOF"));
    Bytes rle = str("PATCH");
    append(rle, ips_rle(0, 3, 0xFF));
    append(rle, str("EOF"));
    Bytes no_trailer = str("PATCH");
    append(no_trailer, ips_record(0, {9}));
    Bytes ips32 = str("IPS32");
    // IPS32 uses 4-byte offsets and "EEOF" as its trailer. Offset 7 overwrites the last source
    // byte and extends the output by one.
    append(ips32, ips_record(7, {0x11, 0x22}, 4));
    append(ips32, str("EEOF"));
    Bytes after_trailer = rec_then_eof;
    append(after_trailer, {0x00, 0x00, 0x04});   // a truncation size is ignored
    const Case cases[] = {
        {"empty patch copies", str("PATCHEOF"), src},
        {"record", rec_then_eof, {1, 2, 0xAA, 0xBB, 5, 6, 7, 8}},
        {"beyond end zero-fills", beyond, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0xCC}},
        {"rle", rle, {0xFF, 0xFF, 0xFF, 4, 5, 6, 7, 8}},
        {"missing trailer accepted", no_trailer, {9, 2, 3, 4, 5, 6, 7, 8}},
        {"ips32", ips32, {1, 2, 3, 4, 5, 6, 7, 0x11, 0x22}},
        {"bytes after trailer ignored", after_trailer, {1, 2, 0xAA, 0xBB, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        Applied a = run(apply_patch, src, c.patch);
        EXPECT_TRUE(a.ok) << c.name;
        EXPECT_EQ(a.data, c.expect) << c.name;
    }
}

TEST(IpsPatch, RejectsMalformedPatches) {
    Bytes src = {1, 2, 3, 4};
    Bytes cut = str("PATCH");
    append(cut, {0, 0, 1, 0, 4, 0xAA});   // declares 4 data bytes, holds 1
    Bytes cut_rle = str("PATCH");
    // A record at offset 1 with size zero, which means RLE, but with its run length and fill byte
    // missing.
    append(cut_rle, {0, 0, 1, 0, 0, 0});
    const Bytes cases[] = {str("PATC"), str("PATCHEO") /* shorter than 8 */, str("JUNK12345"), cut, cut_rle};
    for (const Bytes& p : cases) EXPECT_FALSE(run(apply_patch, src, p).ok);
}

TEST(IpsPatch, RefusesOutputBeyondTheLimitWithoutAllocating) {
    // An IPS32 record far past any sane ROM size must be refused up front.
    Bytes p = str("IPS32");
    // The output would have to reach about 0xF0000001 bytes. The call must fail, not try to
    // allocate that much.
    append(p, ips_record(0xF0000000u, {1}, 4));
    append(p, str("EEOF"));
    EXPECT_FALSE(run(apply_ips, {1, 2, 3}, p).ok);
    Bytes rle = str("IPS32");
    // A hand-written IPS32 RLE record at offset 0x7FFFFF00 with a run of 0xFFFF. It has no "EEOF"
    // trailer, which the missing-trailer case shows is accepted, so the refusal has to come from
    // the size.
    append(rle, {0x7F, 0xFF, 0xFF, 0x00, 0, 0, 0xFF, 0xFF, 0x01});
    EXPECT_FALSE(run(apply_ips, {1, 2, 3}, rle).ok);
}

TEST(BpsPatch, AllFourActions) {
    Bytes src = {10, 11, 12, 13, 14, 15, 16, 17};
    // Target: source read 4, literal 2, source copy of 2 from offset 6, target copy of 3 from 0.
    Bytes target = {10, 11, 12, 13, 0xA0, 0xA1, 16, 17, 10, 11, 12};
    Bps b;
    bps_header(b, src.size(), target.size());
    // Source read: copies the source bytes at the same positions as the output, here 10..13.
    b.action(0, 4);
    b.action(1, 2);
    b.body.push_back(0xA0);
    b.body.push_back(0xA1);
    // Source copy: the relative source offset moves from 0 to 6, copying 16 and 17.
    b.action(2, 2);
    b.offset(6);
    // Target copy: reads from the output already written, at position 0, giving 10, 11, 12.
    b.action(3, 3);
    b.offset(0);
    Bytes patch = b.finish(src, target);
    Applied a = run(apply_patch, src, patch);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.data, target);
}

TEST(BpsPatch, ChecksumsAndBoundsAreEnforced) {
    Bytes src = {1, 2, 3, 4};
    Bytes target = {1, 2, 9, 9};
    Bps b;
    bps_header(b, src.size(), target.size());
    b.action(0, 2);
    b.action(1, 2);
    b.body.push_back(9);
    b.body.push_back(9);
    Bytes good = b.finish(src, target);
    ASSERT_TRUE(run(apply_bps, src, good).ok);

    Bytes flipped = good;
    // The last 12 bytes are the three CRCs, so this flips the first literal 9 in the body.
    flipped[flipped.size() - 14] ^= 0x01;   // a body byte: the patch checksum no longer matches
    EXPECT_FALSE(run(apply_bps, src, flipped).ok);
    // The patch is intact, but the source CRC recorded in it no longer matches.
    EXPECT_FALSE(run(apply_bps, {1, 2, 3, 5}, good).ok);   // a different source

    // Source read past the source's end.
    Bps over;
    bps_header(over, src.size(), 6);
    over.action(0, 6);
    Bytes t6(6, 0);
    EXPECT_FALSE(run(apply_bps, src, over.finish(src, t6)).ok);

    // Target copy reading bytes not written yet.
    Bps ahead;
    bps_header(ahead, src.size(), 2);
    // A target copy at output position 0 would read the very bytes it is about to write.
    ahead.action(3, 2);
    ahead.offset(0);
    EXPECT_FALSE(run(apply_bps, src, ahead.finish(src, Bytes(2, 0))).ok);

    // A declared target far beyond any ROM is refused before allocating it.
    Bps huge;
    // The declared target size is 2^40 bytes; the checksums are computed over a 1-byte target, so
    // only the declared size is out of range.
    bps_header(huge, src.size(), uint64_t(1) << 40);
    huge.action(0, 1);
    EXPECT_FALSE(run(apply_bps, src, huge.finish(src, Bytes(1, 1))).ok);
}

// Each test starts from a 2048-byte pattern ROM named game.md, an IPS patch writing DE AD at
// offset 4, and an empty cache folder. The config is set up so that the ROM passes its CRC32 and
// SHA-1 checks.
class PatchedCache : public ::testing::Test {
public:
    void SetUp() override {
        rom_ = dir_.write("game.md", pattern_bytes(2048));
        Bytes ips = str("PATCH");
        append(ips, ips_record(4, {0xDE, 0xAD}));
        append(ips, str("EOF"));
        patch_ = dir_.write("fix.ips", ips);
        mkdir_cache();
        std::vector<unsigned char> rom = pattern_bytes(2048);
        uint8_t d[20];
        sha1(rom.data(), rom.size(), d);
        sha1_hex(d, rom_sha1_);
        // `config_` keeps pointers into `sha1_list_`, `rom_sha1_` and `cache_dir_`. These members
        // must outlive every model built from it, and reassigning `cache_dir_` needs
        // `patch_cache_dir` pointed at it again.
        sha1_list_[0] = rom_sha1_;
        config_.console_name = "SEGA GENESIS";
        config_.rom_patch_offered = 1;
        config_.patch_cache_dir = cache_dir_.c_str();
        config_.expected_crc32 = crc32(rom.data(), rom.size());
        config_.has_expected_crc32 = 1;
        config_.sha1_list = sha1_list_;
        config_.sha1_count = 1;
    }
    void mkdir_cache() {
        cache_dir_ = dir_.file("cache");
        // Goes through the shell's mkdir -p, so an existing folder is not an error. The ASSERT
        // only ends this helper, not the calling test.
        std::string cmd = "mkdir -p '" + cache_dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    int cache_entries() {
        int n = 0;
        DIR* d = opendir(cache_dir_.c_str());
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
        return n;
    }
    // A build of the patched copy that is refused: what sets it up, and the
    // status it leaves.
    struct Refusal {
        const char* name;
        void (*prepare)(PatchedCache&);
        const char* message;
    };
    // From a fresh set-up: the refusal's status, and play goes on from the
    // unpatched ROM.
    void expect_refused(const Refusal& c) {
        // Re-runs the whole set-up so each case starts from the default ROM, patch and config,
        // whatever the previous case changed. The scratch folder itself is reused, so cache files
        // from earlier cases would still be counted.
        SetUp();
        c.prepare(*this);
        init_launcher_model(&model_, nullptr, &config_, rom_.c_str());
        model_set_rom_patch(&model_, patch_.c_str());
        EXPECT_FALSE(build_patched_rom_cache(&model_)) << c.name;
        // Cleared straight after the build, so an injected write fault cannot affect the checks
        // below or the next case.
        atomic_file_set_fault_for_test(nullptr);
        EXPECT_STREQ(model_.patch_status_text, c.message) << c.name;
        // A refusal still leaves the model launching the original ROM path.
        EXPECT_STREQ(model_launch_path(&model_), rom_.c_str()) << c.name;
    }
    ScratchDir dir_;
    std::string rom_, patch_, cache_dir_;
    char rom_sha1_[41];
    const char* sha1_list_[1];
    LauncherConfig config_{};
    LauncherModel model_{};
};

TEST_F(PatchedCache, BuildsVerifiedCopyUnderContentName) {
    init_launcher_model(&model_, nullptr, &config_, rom_.c_str());
    model_set_rom_patch(&model_, patch_.c_str());
    ASSERT_TRUE(build_patched_rom_cache(&model_)) << model_.patch_status_text;
    std::string path = model_launch_path(&model_);
    // The name starts with the folder, a slash, the ROM's 40-hex-digit SHA-1 and a dash, which is
    // 42 characters after the folder.
    EXPECT_EQ(path.substr(0, cache_dir_.size() + 42), cache_dir_ + "/" + rom_sha1_ + "-");
    EXPECT_EQ(path.substr(path.size() - 3), ".md");
    EXPECT_STREQ(model_.patch_status_text, "Patch prepared and checksum-verified.");
    uint8_t* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(read_whole_file(path.c_str(), &data, &size));
    Bytes expect = pattern_bytes(2048);
    expect[4] = 0xDE;
    expect[5] = 0xAD;
    EXPECT_EQ(Bytes(data, data + size), expect);
    char crc[9];
    // Eight lowercase hex digits plus the terminator fit the 9-byte buffer.
    std::snprintf(crc, sizeof crc, "%08x", crc32(expect.data(), expect.size()));
    EXPECT_STREQ(model_.settings.patched_crc32, crc);
    std::free(data);
    // A second Play rewrites the same file and leaves no temporary behind.
    ASSERT_TRUE(build_patched_rom_cache(&model_));
    // One entry means the rebuilt copy replaced the first under the same name, with no temporary
    // file left beside it.
    EXPECT_EQ(cache_entries(), 1);
}

TEST_F(PatchedCache, RefusalsKeepPlayFromStarting) {
    const Refusal cases[] = {
        {"unverified rom", [](PatchedCache& t) { t.config_.expected_crc32 ^= 1; },
         "The source ROM must verify before applying a patch."},
        {"no cache dir", [](PatchedCache& t) { t.config_.patch_cache_dir = ""; },
         "Patch file or cache directory is unavailable."},
        {"patch for another rom", [](PatchedCache& t) { t.patch_ = t.dir_.write_text("bad.ips", "JUNK"); },
         "Patch rejected: wrong source, invalid data, or checksum failure."},
        {"other release", [](PatchedCache& t) { t.config_.expected_patched_sha1 = "0000000000000000000000000000000000000000"; },
         "This executable was built for a different patch release."},
    };
    for (const Refusal& c : cases) {
        expect_refused(c);
        // None of the refusals may leave a file in the cache folder.
        EXPECT_EQ(cache_entries(), 0) << c.name;
    }
}

// The cache copy keeps the ROM's extension when it has a short one; ".rom"
// otherwise.
TEST_F(PatchedCache, CacheNameTakesTheRomExtension) {
    struct Case {
        const char* rom;
        const char* ending;
    } cases[] = {
        {"game.md", ".md"},
        {"game", ".rom"},
        {"game.abcdefghijk", ".abcdefghijk"},  // 12 characters with the dot
        {"game.abcdefghijkl", ".rom"},         // 13
        {"v1.2/game", ".rom"},                 // a dot in the folder only
        {"game.tar.gen", ".gen"},
    };
    for (const Case& c : cases) {
        // Only the "v1.2/game" case needs its parent folder created before the ROM can be written.
        std::string sub = std::string(c.rom).find('/') != std::string::npos ? dir_.file("v1.2") : "";
        if (!sub.empty()) {
            ASSERT_EQ(std::system(("mkdir -p '" + sub + "'").c_str()), 0);
        }
        std::string rom = dir_.write(c.rom, pattern_bytes(2048));
        init_launcher_model(&model_, nullptr, &config_, rom.c_str());
        model_set_rom_patch(&model_, patch_.c_str());
        ASSERT_TRUE(build_patched_rom_cache(&model_)) << c.rom << ": " << model_.patch_status_text;
        std::string path = model_launch_path(&model_);
        size_t n = std::strlen(c.ending);
        EXPECT_EQ(path.substr(path.size() - n), c.ending) << c.rom;
        // The first dot anywhere in the path must be the extension's dot. This also checks that
        // the dot in "v1.2" is not taken as the extension.
        EXPECT_EQ(path.find('.'), path.size() - n) << c.rom;  // the cache folder has no dot
    }
}

// The messages of the refusals the other test does not reach.
TEST_F(PatchedCache, ReadWriteAndToggleMessages) {
    const Refusal cases[] = {
        {"patch file gone", [](PatchedCache& t) { t.patch_ = t.dir_.file("gone.ips"); },
         "Could not read the source ROM or patch file."},
        {"cache path too long",
         [](PatchedCache& t) {
             // About 400 characters in two nested folders, created for real so that only the
             // path's length can cause the refusal.
             t.cache_dir_ = t.dir_.path() + "/" + std::string(200, 'c') + "/" + std::string(200, 'd');
             ASSERT_EQ(std::system(("mkdir -p '" + t.cache_dir_ + "'").c_str()), 0);
             // Needed because `cache_dir_` was just reassigned and `config_` keeps the old
             // string's pointer.
             t.config_.patch_cache_dir = t.cache_dir_.c_str();
         },
         "The patched-ROM cache path is too long."},
        {"cache not writable",
         [](PatchedCache&) {
             // Static, because the fault is registered by pointer and must outlive this lambda
             // until expect_refused clears it after the build.
             static FileWriteFault f{FileWriteStep::Create, EROFS, "cache/"};
             atomic_file_set_fault_for_test(&f);
         },
         "Could not write the patched-ROM cache."},
        {"cache not published",
         [](PatchedCache&) {
             static FileWriteFault f{FileWriteStep::Rename, EACCES, "cache/"};
             atomic_file_set_fault_for_test(&f);
         },
         "Could not publish the patched-ROM cache."},
    };
    for (const Refusal& c : cases) expect_refused(c);
    char note[256];
    // Takes every queued write-failure note, left behind by the two injected faults, until none
    // remain.
    while (launcher_take_write_failure(note, sizeof note)) {
    }

    init_launcher_model(&model_, nullptr, &config_, rom_.c_str());
    // An empty patch path leaves patching off, and toggling cannot turn it on without a file.
    model_set_rom_patch(&model_, "");
    EXPECT_EQ(model_.settings.patch_enabled, 0);
    model_toggle_rom_patch(&model_);
    EXPECT_EQ(model_.settings.patch_enabled, 0);
    EXPECT_STREQ(model_.patch_status_text, "Select a patch file first.");
    // Choosing a patch file turns patching on and clears the earlier message.
    model_set_rom_patch(&model_, patch_.c_str());
    EXPECT_EQ(model_.settings.patch_enabled, 1);
    EXPECT_STREQ(model_.patch_status_text, "");
    model_toggle_rom_patch(&model_);
    EXPECT_EQ(model_.settings.patch_enabled, 0);
}

TEST_F(PatchedCache, WithoutPatchingPlayGoesOnUnpatched) {
    config_.rom_patch_offered = 0;
    init_launcher_model(&model_, nullptr, &config_, rom_.c_str());
    // With patching not offered, the build succeeds without writing anything, and the launch path
    // is the ROM itself.
    EXPECT_TRUE(build_patched_rom_cache(&model_));
    EXPECT_STREQ(model_launch_path(&model_), rom_.c_str());
    EXPECT_STREQ(model_.settings.patched_source_path, rom_.c_str());
}

}  // namespace VXM_TEST_FILE
}  // namespace

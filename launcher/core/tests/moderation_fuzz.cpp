// libFuzzer entry on moderation.ini, through the launcher's own calls: the
// list is loaded when the launcher opens and saved when the player ignores or
// blocks someone. The input is the file. Loading may change no file; what was
// loaded is saved and loaded again unchanged, so a damaged file never turns
// into different entries, or into lines of another section, once saved. A
// file that is not UTF-8 text (a UTF-16 or UTF-32 mark, two marks) is not
// read, and the save keeps it whole as moderation.ini.bak before writing the
// new list.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz_files.h"
#include "moderation.h"
#include "runtime/files/text_lines.h"

namespace {

using launcher_fuzz::Scratch;
using Entry = std::tuple<std::string, std::string, int>;

Scratch& scratch() {
    static Scratch dir("vxm_moderation_fuzz");
    return dir;
}

std::vector<Entry> entries() {
    std::vector<Entry> out;
    int n = moderation_count();
    for (int i = 0; i < n; ++i) {
        char id[40], label[64];
        int kind = 0;
        moderation_entry(i, id, sizeof id, label, sizeof label, &kind);
        if (!id[0] || kind < 1 || kind > 2) launcher_fuzz::fail("a loaded entry without id or kind");
        for (const char* p = id; *p; ++p)
            if (static_cast<unsigned char>(*p) < 0x20) launcher_fuzz::fail("a control character in an id");
        out.emplace_back(id, label, kind);
    }
    // The file keeps the ignored before the blocked, whatever order it had.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return std::get<2>(a) < std::get<2>(b); });
    return out;
}

void write_seeds(const std::string& folder) {
    Scratch& dir = scratch();
    dir.clear();
    moderation_load(dir.path().c_str());
    moderation_set("acct-0001", "Loud Player", 1);
    moderation_set("acct-0002", "Griefer = not nice", 2);
    moderation_set("acct-0003", "", 1);
    moderation_save();
    launcher_fuzz::write_seed(folder, "saved_list", launcher_fuzz::read_file(dir.file("moderation.ini")));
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
    Scratch& dir = scratch();
    dir.clear();
    dir.put("moderation.ini", std::string(reinterpret_cast<const char*>(data), size));
    launcher_fuzz::Snapshot before = dir.snapshot();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool not_utf8 = !text_not_utf8(input).empty();
    moderation_load(dir.path().c_str());
    launcher_fuzz::expect_only(before, dir.snapshot(), {}, "loading the moderation list");
    std::vector<Entry> loaded = entries();
    if (not_utf8 && !loaded.empty()) launcher_fuzz::fail("read entries from a file that is not UTF-8");
    if (moderation_save() != 0) launcher_fuzz::fail("cannot save the moderation list");
    launcher_fuzz::Snapshot saved = dir.snapshot();
    std::vector<std::string> may_change = {"moderation.ini"};
    if (not_utf8) may_change.push_back("moderation.ini.bak");
    launcher_fuzz::expect_only(before, saved, may_change, "saving the moderation list");
    if (not_utf8 && launcher_fuzz::read_file(dir.file("moderation.ini.bak")) != input)
        launcher_fuzz::fail("the list that is not UTF-8 was not kept whole");
    moderation_load(dir.path().c_str());
    if (entries() != loaded) launcher_fuzz::fail("the saved list reads back differently");
    return 0;
}

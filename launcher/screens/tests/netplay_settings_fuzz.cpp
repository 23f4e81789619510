// libFuzzer entry on the network-play settings file, through the lobby's own
// calls: read_network_settings when the lobby opens and save_network_settings
// when the player changes the server or address. The input is the file. Reading
// may change no file; what was read is saved and read again unchanged, so a
// damaged value never becomes another key once saved. A file that is not
// UTF-8 text (a UTF-16 or UTF-32 mark, two marks) is not read, and the save
// keeps it whole as "network settings.bak" before writing the new one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_files.h"
#include "netplay_service.h"
#include "runtime/files/text_lines.h"

namespace {

using launcher_fuzz::Scratch;
constexpr const char* kFile = "saves/netplay/network settings";

Scratch& scratch() {
    static Scratch dir("vxm_netplay_settings_fuzz");
    return dir;
}

std::string values(const NetplayUi& ui) {
    return std::string(ui.lobby_url_edit) + '\x01' + ui.lan_ip + '\x01' + ui.preferred_ip + '\x01' + ui.lan_port;
}

void write_seeds(const std::string& folder) {
    Scratch& dir = scratch();
    launcher_fuzz::InFolder in(dir.path());
    dir.clear();
    auto ui = std::make_unique<NetplayUi>();
    std::strcpy(ui->lobby_url_edit, "wss://lobby.example.test:7000/v1");
    std::strcpy(ui->lan_ip, "192.0.2.15");
    std::strcpy(ui->lan_port, "7845");
    save_network_settings(ui.get());
    launcher_fuzz::write_seed(folder, "saved_settings", launcher_fuzz::read_file(dir.file(kFile)));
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
    // The file lives under the working folder, as the lobby keeps it.
    launcher_fuzz::InFolder in(dir.path());
    dir.clear();
    dir.put_dir("saves/netplay");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool not_utf8 = !text_not_utf8(input).empty();
    const std::string backup = std::string(kFile) + ".bak";
    dir.put(kFile, input);
    launcher_fuzz::Snapshot before = dir.snapshot();
    static NetplayUi ui;
    ui = NetplayUi{};
    read_network_settings(&ui);
    launcher_fuzz::expect_only(before, dir.snapshot(), {}, "reading the network settings");
    std::string read = values(ui);
    if (not_utf8 && read != values(NetplayUi{})) launcher_fuzz::fail("read values from a file that is not UTF-8");
    save_network_settings(&ui);
    std::vector<std::string> may_change = {kFile};
    if (not_utf8) may_change.push_back(backup);
    launcher_fuzz::expect_only(before, dir.snapshot(), may_change, "saving the network settings");
    if (not_utf8 && launcher_fuzz::read_file(dir.file(backup)) != input)
        launcher_fuzz::fail("the settings that are not UTF-8 were not kept whole");
    static NetplayUi again;
    again = NetplayUi{};
    read_network_settings(&again);
    // A saved preferred address is also the LAN address it was read as.
    std::strcpy(again.lan_ip, ui.lan_ip);
    if (values(again) != read) launcher_fuzz::fail("the saved settings read back differently");
    return 0;
}

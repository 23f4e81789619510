#include "screens1_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "launcher_files.h"

HeadlessImGui::HeadlessImGui(float width, float height) {
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
}

HeadlessImGui::~HeadlessImGui() { ImGui::DestroyContext(ctx_); }

void HeadlessImGui::frame(const std::function<void()>& body) {
    ImGui::NewFrame();
    ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    ImGui::Begin("##root", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    body();
    ImGui::End();
    ImGui::Render();
}

void HeadlessImGui::frames(int n, const std::function<void()>& body) {
    for (int i = 0; i < n; ++i) frame(body);
}

GenesisModel::GenesisModel() {
    settings.window_scale = 3;
    settings.sample_rate = 48000;
    settings.volume = 80;
    settings.device[0] = 1;
    config.title = "Vexmarrow";
    config.region_text = "NTSC-U (USA)";
    config.console_name = "SEGA GENESIS";
    config.platform_id = "genesis";
    config.media_noun = "ROM";
    config.rewind_offered = 1;
    config.controller_types_offered = 1;
    config.pad_type_choice_offered = 1;
    config.player_count = 2;
    config.has_expected_crc32 = 1;
    config.expected_crc32 = 0x12345678u;
    model = std::make_unique<LauncherModel>();
    init_launcher_model(model.get(), &settings, &config, nullptr);
    theme = launcher_theme_for_platform("genesis");
}

std::string make_temp_dir() {
    char tmpl[] = "/tmp/screens1_XXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? std::string(d) : std::string("/tmp");
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

void remove_tree(const std::string& path) {
    std::error_code ec;
    // Make unreadable folders removable again first.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
    ::chmod(path.c_str(), 0755);
    std::filesystem::remove_all(path, ec);
}

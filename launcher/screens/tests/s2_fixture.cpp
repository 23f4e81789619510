#include "s2_fixture.h"

#include <imgui_internal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/scratch_dir.h"

S2Model::S2Model(const char* bindings_path) {
    genesis_test_defaults(settings, config);
    settings.rewind_enabled = 1;
    settings.rewind_buffer = 100;
    settings.rewind_interval = 4;
    config.bindings_path = bindings_path;
    model = std::make_unique<LauncherModel>();
    init_launcher_model(model.get(), &settings, &config, nullptr);
    theme = launcher_theme_for_platform("genesis");
}

// A fresh folder inside the process's own scratch folder, which goes (with
// every folder made here) when the process exits.
std::string s2_temp_dir() {
    static const vxm_test::ScratchDir root("screens2");
    std::string tmpl = root.file("dir_XXXXXX");
    return mkdtemp(tmpl.data()) ? tmpl : root.path();
}

std::string s2_read_file(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string s2_drawn_lines() {
    std::string out;
    for (const std::vector<DrawnGlyph>& run : headless_drawn_runs()) {
        for (const DrawnGlyph& g : run) out += g.c;
        out += '\n';
    }
    return out;
}

void s2_mouse(ImVec2 at, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    io.MouseDown[0] = down;
}

void s2_click_at(ImVec2 at, const std::function<void()>& frame) {
    s2_mouse(at, false);
    frame();
    s2_mouse(at, true);
    frame();
    s2_mouse(at, false);
    frame();
    s2_mouse(ImVec2(-100.0f, -100.0f), false);
    frame();
    frame();
}

static std::string without_spaces(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// Where the n-th (0 first) drawing of a label on one line lies; spaces are
// not drawn, so they are not compared. `part`, when given, is a piece of the
// label whose place is wanted (a control drawn beside a known neighbour).
bool s2_find_label_box(const std::string& label, ImVec2* min, ImVec2* max, int nth, const std::string& part) {
    std::string want = without_spaces(label);
    std::string piece = without_spaces(part.empty() ? label : part);
    for (const std::vector<DrawnGlyph>& run : headless_drawn_runs()) {
        std::string text;
        for (const DrawnGlyph& g : run) text += g.c;
        for (size_t pos = text.find(want); pos != std::string::npos; pos = text.find(want, pos + 1)) {
            if (nth-- > 0) continue;
            size_t from = pos + want.find(piece);
            *min = run[from].min;
            *max = run[from + piece.size() - 1].max;
            return true;
        }
    }
    return false;
}

bool s2_find_label(const std::string& label, ImVec2* at, int nth, const std::string& part) {
    ImVec2 min, max;
    if (!s2_find_label_box(label, &min, &max, nth, part)) return false;
    *at = ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    return true;
}


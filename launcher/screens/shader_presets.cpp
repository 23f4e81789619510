// The shader row: GLSL presets found under assets/shaders beside the
// executable, any shader file through a dialog, or none.
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "imgui_compat.h"
#include "launcher_model.h"
#include "screen_pages.h"

namespace fs = std::filesystem;

namespace {

// The vector is created on first use and never deleted, and every scan clears and refills this one
// vector, so a reference returned by an earlier scan sees the newest contents.
std::vector<ShaderPreset>& presets() {
    static std::vector<ShaderPreset>* list = new std::vector<ShaderPreset>();
    return *list;
}

// Set by shader_root_override; while it is true, shader_root returns g_root_override even when
// that string is empty.
bool g_root_overridden = false;
std::string g_root_override;

// The executable-relative default is computed once and cached in root. An override bypasses the
// cache without touching it, so ending the override brings the cached default back.
const std::string& shader_root() {
    static std::string root;
    if (g_root_overridden) return g_root_override;
    if (root.empty()) root = exe_relative_path("assets/shaders");
    return root;
}

// Takes its own copy and turns every backslash into a forward slash, so the label code below
// splits folders on '/' alone.
std::string slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Empty paths are refused before the filesystem is asked. fs::equivalent reports an error when a
// path does not exist, and that error counts as a mismatch rather than being thrown.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (a.empty() || b.empty()) return false;
    bool same = fs::equivalent(fs::path(a), fs::path(b), ec);
    return !ec && same;
}

ImVec4 v4(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// A non-empty header_note wins over console_name, and a null console_name becomes "", so
// shader_preset_value never compares a null pointer.
const char* console_name_of(const LauncherModel* m) {
    if (m->header_note && *m->header_note) return m->header_note;
    return m->console_name ? m->console_name : "";
}

}  // namespace

// A null path ends the override; any other string, even "", becomes the root.
void shader_root_override(const char* path) {
    g_root_overridden = path != nullptr;
    g_root_override = path ? path : "";
}

// Example: "crt/easy_mode-v2.glslp" loses its extension to give "crt/easy_mode-v2", then its
// separators to give "crt easy mode v2", then is capitalised after each space to give "Crt Easy
// Mode V2".
std::string shader_preset_label(const std::string& relative_path) {
    std::string rel = slashes(relative_path);
    size_t slash = rel.find_last_of('/');
    size_t dot = rel.find_last_of('.');
    // Only a dot after the last slash counts as an extension, so a dot in a folder name is kept.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) rel.erase(dot);
    for (char& c : rel)
        if (c == '-' || c == '_' || c == '/') c = ' ';
    bool start = true;
    for (char& c : rel) {
        if (start) c = char(std::toupper(static_cast<unsigned char>(c)));
        // The next character is capitalised only when this one is whitespace, so the first
        // character and each character after a space are raised.
        start = std::isspace(static_cast<unsigned char>(c)) != 0;
    }
    return rel;
}

// A missing or unreadable root gives an empty list. Otherwise the walk keeps regular .glsl and
// .glslp files whose relative path has no hidden part, and the list ends sorted by label.
const std::vector<ShaderPreset>& scan_shader_presets() {
    std::vector<ShaderPreset>& list = presets();
    list.clear();
    const fs::path root(shader_root());
    std::error_code ec;
    if (!fs::exists(root, ec) || ec) return list;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
    // increment(ec) ends the walk at the first error instead of throwing, and the entries found up
    // to that point are kept.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code sec;
        // symlink_status reports a link as a link. Links and statuses it cannot determine fall
        // back to is_regular_file, which follows the link, so a link to a shader file is listed
        // and a broken link is not.
        fs::file_status st = e.symlink_status(sec);
        bool regular = false;
        if (!sec && st.type() != fs::file_type::symlink && st.type() != fs::file_type::unknown &&
            st.type() != fs::file_type::none) {
            regular = st.type() == fs::file_type::regular;
        } else {
            regular = fs::is_regular_file(e.path(), sec) && !sec;
        }
        if (!regular) continue;
        std::string ext = e.path().extension().string();
        // The extension is lowered so that ".GLSL" and ".Glslp" match as well.
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".glsl" && ext != ".glslp") continue;
        std::error_code rec;
        fs::path rel = fs::relative(e.path(), root, rec);
        if (rec || rel.empty()) continue;
        bool hidden = false;
        // Any component starting with '_' or '.' hides the file, so a folder such as "_wip" hides
        // everything below it.
        for (const fs::path& part : rel) {
            std::string s = part.string();
            if (!s.empty() && (s[0] == '_' || s[0] == '.')) hidden = true;
        }
        if (hidden) continue;
        // The path as found: a backslash in a folder's name is part of that name.
        list.push_back({shader_preset_label(rel.generic_string()), e.path().generic_string()});
    }
    // std::sort is not stable, so presets with equal labels may come in any order; the combo keeps
    // them apart by path.
    std::sort(list.begin(), list.end(), [](const ShaderPreset& a, const ShaderPreset& b) { return a.label < b.label; });
    return list;
}

// The stored value is tried first as given, which is relative to the current directory, and then
// against the executable's folder. These are the two forms shader_preset_value writes.
bool same_shader_file(const char* preset_path, const char* stored_path) {
    if (!stored_path || !*stored_path || !preset_path) return false;
    if (same_file(preset_path, stored_path)) return true;
    return same_file(preset_path, exe_relative_path(stored_path));
}

// For the console named exactly "SUPER NINTENDO", the value is relative to the shader root and
// carries an "assets/shaders/" prefix. Example: /app/assets/shaders/crt/a.glsl gives
// "assets/shaders/crt/a.glsl". Other consoles get a path relative to the current directory. Any
// failure returns preset_path unchanged.
std::string shader_preset_value(const char* preset_path, const char* console_name) {
    bool snes = console_name && std::strcmp(console_name, "SUPER NINTENDO") == 0;
    std::error_code ec;
    fs::path base = snes ? fs::path(shader_root()) : fs::current_path(ec);
    if (ec) return preset_path;
    fs::path rel = fs::relative(fs::path(preset_path), base, ec);
    if (ec || rel.empty()) return preset_path;
    std::string value = rel.generic_string();
    return snes ? "assets/shaders/" + value : value;
}

void draw_shader_row(LauncherModel* m, const LauncherTheme& t) {
    if (!m || !m->shader_offered) return;
    const char* stored = m->settings.shader_preset;
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t.text_dim));
    ImGui::TextUnformatted(launcher_text("Shader"));
    ImGui::PopStyleColor();
    ImGui::SameLine(0, t.space_m);
    // This leaves room for the Browse, Folder and Clear buttons (78, 72 and 64 px) and three gaps,
    // with a floor of 120. Example: 500 px available and space_s 8 give 500 - 214 - 24 = 262.
    float width = ImGui::GetContentRegionAvail().x - 78.0f - 72.0f - 64.0f - 3.0f * t.space_s;
    ImGui::SetNextItemWidth(width < 120.0f ? 120.0f : width);
    const std::vector<ShaderPreset>& list = scan_shader_presets();
    // Any stored value previews as Custom and an empty one as None, until a preset that matches
    // the stored file replaces the preview.
    std::string preview = stored[0] ? launcher_text("Custom") : launcher_text("None");
    bool custom = stored[0] != '\0';
    for (const ShaderPreset& p : list)
        if (same_shader_file(p.path.c_str(), stored)) {
            preview = launcher_shown_text(p.label.c_str());   // labels come from file names
            custom = false;
            break;
        }
    if (ImGui::BeginCombo("##shader_preset", preview.c_str())) {
        // The loop walks its own copy, independent of the shared list that later scans rewrite.
        std::vector<ShaderPreset> current = scan_shader_presets();
        if (ImGui::Selectable(launcher_text("None"), stored[0] == '\0')) model_clear_shader_preset(m);
        for (const ShaderPreset& p : current) {
            // Two names that show alike stay two items: the real path is the id.
            const std::string label = launcher_shown_text(p.label.c_str()) + "##" + p.path;
            // Selection is checked against the live setting, so an item picked in this frame shows
            // as selected at once.
            if (ImGui::Selectable(label.c_str(), same_shader_file(p.path.c_str(), m->settings.shader_preset))) {
                std::string value = shader_preset_value(p.path.c_str(), console_name_of(m));
                model_set_shader_preset(m, value.c_str());
            }
            if (kui_item_hovered_delayed()) ImGui::SetTooltip("%s", launcher_shown_text(p.path.c_str()).c_str());
        }
        // The disabled Custom entry appears only when the stored path matched no preset when the
        // preview was built.
        if (m->settings.shader_preset[0] && custom) {
            ImGui::BeginDisabled();
            ImGui::Selectable(launcher_text("Custom"), true);
            ImGui::EndDisabled();
        }
        ImGui::EndCombo();
    }
    if (m->settings.shader_preset[0] && kui_item_hovered_delayed())
        ImGui::SetTooltip("%s", launcher_shown_text(m->settings.shader_preset).c_str());
    ImGui::SameLine(0, t.space_s);
    if (ImGui::Button(launcher_text("Browse"), ImVec2(78, 30)))
        request_file_picker(m, "Select GLSL shader", {"*.glsl", "*.glslp"}, "GLSL shader (.glsl .glslp)",
                            [m](const char* path) {
                                // A null path means the dialog was cancelled, and the setting is
                                // left as it was.
                                if (path) model_set_shader_preset(m, path);
                            });
    ImGui::SameLine(0, t.space_s);
    if (ImGui::Button(launcher_text("Folder"), ImVec2(72, 30))) {
        std::error_code ec;
        // Creates the root and any missing parents; failures are swallowed through ec.
        fs::create_directories(shader_root(), ec);
        // This release has no open-in-shell hook, so the folder is only made.
    }
    if (kui_item_hovered_delayed()) ImGui::SetTooltip("%s", launcher_text("Open assets/shaders to add presets."));
    ImGui::SameLine(0, t.space_s);
    // Clear is greyed out while no shader is stored.
    ImGui::BeginDisabled(m->settings.shader_preset[0] == '\0');
    if (ImGui::Button(launcher_text("Clear"), ImVec2(64, 30))) model_clear_shader_preset(m);
    ImGui::EndDisabled();
}

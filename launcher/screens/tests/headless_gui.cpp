/*
 * Drives a Dear ImGui context that has no window or renderer, and reads back what each frame drew.
 * frame() makes the context current and can open a full-viewport root window. While the body runs,
 * it sends ImGui's text log through the clipboard hook into a string, then renders to draw data
 * only. mouse_at and frames call frame() again and again, setting mouse state between calls. The
 * run readers map the last frame's vertex texture coordinates back to default-font glyphs.
 */
#include "headless_gui.h"

#include <imgui_internal.h>

#include <cmath>
#include <map>
#include <utility>

HeadlessImGui::HeadlessImGui(float width, float height) {
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No ini file is read or written, so window layout never carries over from one run to the
    // next.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Building the atlas gives NewFrame a ready font and fixes the glyph texture coordinates that
    // headless_drawn_runs matches; the pixels themselves are never uploaded.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
}

HeadlessImGui::~HeadlessImGui() { ImGui::DestroyContext(ctx_); }

namespace {
namespace VXM_TEST_FILE {
// The frame's log goes out through the clipboard hook: ending a popup or
// another top-level window flushes what was logged so far (a plain buffer
// would be emptied there), so the texts of dialogs are kept too.
std::string* g_log_sink = nullptr;
void log_sink(void*, const char* text) {
    if (g_log_sink && text) *g_log_sink += text;
}
}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

std::string HeadlessImGui::frame(const std::function<void()>& body) {
    // Set first, since every ImGui call below acts on whichever context is current.
    ImGui::SetCurrentContext(ctx_);
    ImGui::GetIO().SetClipboardTextFn = log_sink;
    ImGui::NewFrame();
    ImGuiViewport* vp = ImGui::GetMainViewport();
    if (root_window) {
        ImGui::SetNextWindowPos(vp->Pos);
        ImGui::SetNextWindowSize(vp->Size);
        ImGui::Begin("##root", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    }
    std::string text;
    g_log_sink = &text;
    ImGui::LogToClipboard();
    body();
    ImGui::LogFinish();
    // Cleared right after LogFinish, so no later call of the hook appends to the string that is
    // returned.
    g_log_sink = nullptr;
    if (root_window) ImGui::End();
    ImGui::Render();
    return text;
}

std::string HeadlessImGui::mouse_at(ImVec2 at, bool click, const std::function<void()>& body) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    io.MouseDown[0] = false;
    std::string last = frame(body);
    if (!click) return last;
    io.MouseDown[0] = true;
    // The button goes down in one frame and up in the next. A default ImGui button reports its
    // click on release, so the body sees the click in the third frame, whose text is returned.
    frame(body);
    io.MouseDown[0] = false;
    return frame(body);
}

std::string HeadlessImGui::frames(int n, const std::function<void()>& body) {
    std::string last;
    for (int i = 0; i < n; ++i) last = frame(body);
    return last;
}

void genesis_test_defaults(LauncherSettings& settings, LauncherConfig& config) {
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
}

std::vector<std::vector<DrawnGlyph>> headless_drawn_runs(float split_gap) {
    // Every visible glyph quad of the default font starts with the glyph's
    // top-left texture corner, so the draw data spells out the frame's text.
    std::map<std::pair<float, float>, const ImFontGlyph*> by_uv;
    ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    for (const ImFontGlyph& g : font->Glyphs)
        if (g.Visible && g.Codepoint < 128) by_uv[{g.U0, g.V0}] = &g;
    std::vector<std::vector<DrawnGlyph>> runs;
    ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        std::vector<DrawnGlyph> run;
        // A vertex starts a glyph quad when its texture corner matches a glyph and the next vertex
        // has the same V. The vertex after those two holds the bottom-right corner, and v += 3
        // together with the loop's ++v steps past all four. Example: with split_gap 10, a glyph
        // that starts 15 pixels after the previous glyph's right edge on the same line begins a
        // new run.
        for (int v = 0; v + 2 < list->VtxBuffer.Size; ++v) {
            const ImDrawVert& a = list->VtxBuffer[v];
            auto it = by_uv.find({a.uv.x, a.uv.y});
            if (it == by_uv.end() || list->VtxBuffer[v + 1].uv.y != a.uv.y) continue;
            DrawnGlyph g{char(it->second->Codepoint), a.pos, list->VtxBuffer[v + 2].pos, a.pos.y - it->second->Y0};
            if (!run.empty() && (std::fabs(run.back().line - g.line) > 0.5f || g.min.x < run.back().min.x ||
                                 (split_gap > 0.0f && g.min.x - run.back().max.x > split_gap))) {
                runs.push_back(run);
                run.clear();
            }
            run.push_back(g);
            v += 3;
        }
        if (!run.empty()) runs.push_back(run);
    }
    return runs;
}

bool headless_find_label(const std::string& label, ImVec2* center, int nth) {
    std::string want;
    for (char c : label)
        if (c != ' ') want += c;
    if (want.empty()) return false;
    std::vector<std::vector<DrawnGlyph>> runs = headless_drawn_runs(10.0f);
    // A run that is the label alone (a button's) wins over one that holds it
    // inside a longer text.
    for (int exact = 1; exact >= 0; --exact) {
        int skip = nth;
        for (const std::vector<DrawnGlyph>& run : runs) {
            std::string text;
            for (const DrawnGlyph& g : run) text += g.c;
            for (size_t pos = text.find(want); pos != std::string::npos; pos = text.find(want, pos + 1)) {
                if (exact && text != want) break;
                if (skip-- > 0) continue;
                const DrawnGlyph& a = run[pos];
                const DrawnGlyph& b = run[pos + want.size() - 1];
                *center = ImVec2((a.min.x + b.max.x) * 0.5f, (a.min.y + b.max.y) * 0.5f);
                return true;
            }
        }
    }
    return false;
}

std::string headless_runs_text() {
    std::string out;
    for (const std::vector<DrawnGlyph>& run : headless_drawn_runs(10.0f)) {
        for (const DrawnGlyph& g : run) out += g.c;
        out += '|';
    }
    return out;
}

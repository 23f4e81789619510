// The "Setup progress" window shown while a background job runs.
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher_model.h"
#include "screen_pages.h"

namespace {

// Draws the body of the modal "Setup progress" popup while a model job runs: heading, a wait line,
// a status held to two lines, a progress bar and any extra messages. open_job_progress_modal opens
// and centres the popup and calls draw_job_progress only when BeginPopupModal succeeds, and
// draw_job_progress ends that popup itself. job_status_fit cuts long statuses by binary search so
// the bar below keeps a fixed place. kEllipsis is the suffix added to a cut status.
const char* const kEllipsis = "\xE2\x80\xA6";

ImVec4 v4(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

float wrapped_height(const std::string& text, float width) {
    // Height of the text wrapped at width; the false argument means a "##" inside the text is
    // measured rather than hidden.
    return ImGui::CalcTextSize(text.c_str(), nullptr, false, width).y;
}

}  // namespace

// True when the status starts with "WARNING" or contains either phrase; the match is
// case-sensitive, and null is never a warning.
bool job_status_is_warning(const char* text) {
    if (!text) return false;
    return std::strncmp(text, "WARNING", 7) == 0 || std::strstr(text, "Do not close") || std::strstr(text, "DO NOT");
}

std::string job_status_fit(const char* text, float wrap_width) {
    // A job's status may name the file it works on: fitted in its shown form.
    const std::string full = launcher_shown_text(text);
    // Two line heights plus one pixel of slack; the same limit places the progress bar in
    // draw_job_progress.
    float limit = 2.0f * ImGui::GetTextLineHeight() + 1.0f;
    if (wrapped_height(full, wrap_width) <= limit) return full;
    // Binary search over byte lengths for the longest prefix that still fits within the limit once
    // kEllipsis is added. If no prefix fits, best stays 0 and the result is kEllipsis alone.
    size_t lo = 0, hi = full.size(), best = 0;
    while (lo <= hi) {
        size_t mid = (lo + hi) / 2;
        size_t cut = mid;
        while (cut > 0 && (static_cast<unsigned char>(full[cut]) & 0xC0) == 0x80) --cut;   // whole characters
        std::string probe = full.substr(0, cut) + kEllipsis;
        if (wrapped_height(probe, wrap_width) <= limit) {
            best = cut;
            lo = mid + 1;
        } else {
            // mid and hi are unsigned, so stopping at 0 keeps hi from wrapping to a huge value.
            if (mid == 0) break;
            hi = mid - 1;
        }
    }
    return full.substr(0, best) + kEllipsis;
}

// Until the host reports a fraction the bar runs the poll's spinner phase.
float job_bar_fraction(const LauncherModel* m) {
    if (!m) return 0.0f;
    // Any negative job_progress counts as no fraction yet; zero is shown as a real, empty bar.
    return m->job_progress >= 0.0f ? m->job_progress : m->job_spinner;
}

void draw_job_progress(LauncherModel* m, const LauncherTheme& t) {
    // The heading falls back from the job title to the generate label, and then to "Setup".
    const char* heading = m->job_title[0]                                ? m->job_title
                          : (m->generate_label && m->generate_label[0]) ? m->generate_label
                                                                        : "Setup";
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t.accent));
    ImGui::TextUnformatted(launcher_shown_text(heading).c_str());
    ImGui::PopStyleColor();
    const char* game = (m->title && m->title[0]) ? m->title : "this game";
    char line[256];
    // snprintf cuts the line at 255 bytes if the title is long.
    std::snprintf(line, sizeof line, "Please wait \xE2\x80\x94 %s is working. Do not close this window.", game);
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t.text_dim));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(line);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0, 14));

    const char* status = m->job_label[0] ? m->job_label : "Working\xE2\x80\xA6";
    bool warning = job_status_is_warning(status);
    float width = ImGui::GetContentRegionAvail().x;
    std::string shown = job_status_fit(status, width);
    float limit = 2.0f * ImGui::GetTextLineHeight() + 1.0f;
    // Where the status starts; the bar is placed from here rather than after the status's drawn
    // height.
    ImVec2 at = ImGui::GetCursorPos();
    ImGui::PushStyleColor(ImGuiCol_Text, v4(warning ? t.warning : t.accent));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(shown.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    // The bar keeps its place whatever the status's real height.
    ImGui::SetCursorPos(ImVec2(at.x, at.y + limit));
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::ProgressBar(job_bar_fraction(m), ImVec2(-1, 14), "");
    // The model's message and the jobs' own error line, each in full.
    for (const char* message : {m->status_message, m->setup_status_text}) {
        // Skips empty messages, and skips setup_status_text when it equals status_message so the
        // same line is not shown twice.
        if (!message[0] || (message == m->setup_status_text && std::strcmp(message, m->status_message) == 0)) continue;
        ImGui::Dummy(ImVec2(0, 8));
        ImGui::PushStyleColor(ImGuiCol_Text, v4(t.warning));
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(launcher_shown_text(message).c_str());   // may name a file
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    }
    // Closes the popup that open_job_progress_modal began, so callers must not call EndPopup
    // again.
    ImGui::EndPopup();
    // While a job runs, a popup found closed here is opened again.
    if (m->job_running && !ImGui::IsPopupOpen("Setup progress")) ImGui::OpenPopup("Setup progress");
}

void open_job_progress_modal(LauncherModel* m, const LauncherTheme& t) {
    const char* id = "Setup progress";
    // Opened on any frame it is not open; it is kept centred, 480 pixels wide, with auto height,
    // and cannot be moved, resized or collapsed.
    if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(480, 0));
    if (ImGui::BeginPopupModal(id, nullptr,
                               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_AlwaysAutoResize))
        draw_job_progress(m, t);
}

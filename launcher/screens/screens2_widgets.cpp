#include "screens2_widgets.h"

#include <cstdio>
#include <cstring>

#include "launcher_model.h"

namespace s2 {

void text_in(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, col(c));
    ImGui::TextUnformatted(text ? text : "");
    ImGui::PopStyleColor();
}

void text_wrapped_in(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, col(c));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text ? text : "");
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

namespace {
// Keys of the open fit children (they may nest a little).
ImGuiID fit_stack[8];
int fit_depth = 0;
}  // namespace

void begin_fit_child(const char* id) {
    ImGuiID key = ImGui::GetID(id);
    float h = ImGui::GetStateStorage()->GetFloat(key, 0.0f);
    if (h <= 0.0f) h = 40.0f;
    if (fit_depth < 8) fit_stack[fit_depth] = key;
    ++fit_depth;
    ImGui::BeginChild(id, ImVec2(0, h), true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
}

void end_fit_child() {
    // Content height plus the child's own padding, kept for the next frame.
    float content = ImGui::GetCursorPosY() + ImGui::GetStyle().WindowPadding.y - ImGui::GetStyle().ItemSpacing.y;
    ImGui::EndChild();
    if (fit_depth <= 0) return;
    --fit_depth;
    if (fit_depth < 8) ImGui::GetStateStorage()->SetFloat(fit_stack[fit_depth], content);
}

void copy(char* dst, size_t size, const char* src) {
    if (!dst || !size) return;
    if (!src) src = "";
    size_t n = std::strlen(src);
    if (n >= size) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

}  // namespace s2

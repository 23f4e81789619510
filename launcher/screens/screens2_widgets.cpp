#include "screens2_widgets.h"

#include <cstdio>
#include <cstring>

#include "launcher_model.h"

namespace s2 {

// Every text drawn here may hold a file name or a message naming one: drawn
// in its shown form.
void text_in(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, col(c));
    ImGui::TextUnformatted(launcher_shown_text(text).c_str());
    ImGui::PopStyleColor();
}

void text_wrapped_in(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, col(c));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(launcher_shown_text(text).c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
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

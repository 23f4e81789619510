// The few places where the launcher screens need something this Dear ImGui
// release spells differently: gathered here so the screens read the same.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

// Navigation cursor colour slot.
#define KUI_COL_NAV_CURSOR ImGuiCol_NavHighlight

// Characters are 16-bit here, so colour emoji and flag clusters are given
// private-use code points as custom glyphs of the font atlas.
constexpr ImWchar KUI_EMOJI_PUA_FIRST = 0xE000;
constexpr ImWchar KUI_EMOJI_PUA_LAST = 0xF8FF;

// This release has no rasteriser density: fonts are built at size x density
// and drawn at 1 / density, which gives the same crisp result.
inline float kui_font_build_size(float size, float density) { return size * (density > 0 ? density : 1.0f); }
inline void kui_apply_font_density(float density) { ImGui::GetIO().FontGlobalScale = 1.0f / (density > 0 ? density : 1.0f); }

// Key presses by SDL scancode (the SDL back end indexes KeysDown by scancode).
inline bool kui_key_pressed(int sdl_scancode, bool repeat = false) { return ImGui::IsKeyPressed(sdl_scancode, repeat); }

// Gamepad face buttons as navigation inputs of this release.
inline bool kui_nav_pressed(ImGuiNavInput input) {
    const ImGuiIO& io = ImGui::GetIO();
    return io.NavInputs[input] > 0.0f && io.NavInputsDownDuration[input] == 0.0f;
}

// Child regions whose height follows their content (later releases spell it
// ImGuiChildFlags_AutoResizeY): the height measured at the end of the last
// frame sizes the region, so it settles one frame after its content changes.
// A region not measured yet takes the height left below it (at least a
// frame's), so its first frame shows its content instead of a sliver; that
// frame it is drawn without background and border, and what follows it is
// placed as if it had its measured height already.
struct KuiFitChild {
    bool first;
    float top, line_before, max_before;   // the parent's cursor as the region began
};
inline KuiFitChild kui_fit_children[16];
inline int kui_fit_depth = 0;

inline bool kui_begin_child_auto_y(const char* id, float width, bool border, ImGuiWindowFlags flags = 0) {
    ImGuiWindow* parent = ImGui::GetCurrentWindow();
    float h = ImGui::GetStateStorage()->GetFloat(ImGui::GetID(id), 0.0f);
    const bool first = h <= 0.0f;
    if (first) {
        h = ImGui::GetContentRegionAvail().y;
        if (h < ImGui::GetFrameHeightWithSpacing()) h = ImGui::GetFrameHeightWithSpacing();
        ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(0, 0, 0, 0));
    }
    if (kui_fit_depth < 16)
        kui_fit_children[kui_fit_depth] = {first, parent->DC.CursorPos.y, parent->DC.CurrLineSize.y,
                                           parent->DC.CursorMaxPos.y};
    ++kui_fit_depth;
    bool drawn = ImGui::BeginChild(id, ImVec2(width, h), border, flags | ImGuiWindowFlags_NoScrollbar);
    if (first) ImGui::PopStyleColor(2);
    return drawn;
}
// Ends a region begun by kui_begin_child_auto_y with the same id; `drawn` is
// what the begin returned (a skipped region keeps its last height).
inline void kui_end_child_auto_y(const char* id, bool drawn = true) {
    // Content end in the child's own coordinates plus a bottom margin equal
    // to the top one.
    float content = ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + ImGui::GetCursorStartPos().y;
    if (content < 1.0f) content = 1.0f;
    ImGui::EndChild();
    KuiFitChild region{false, 0.0f, 0.0f, 0.0f};
    if (kui_fit_depth > 0 && --kui_fit_depth < 16) region = kui_fit_children[kui_fit_depth];
    if (!drawn) return;
    ImGui::GetStateStorage()->SetFloat(ImGui::GetID(id), content);
    if (!region.first) return;
    // The parent's layout after the region, redone with the measured height
    // (as ItemSize lays out an item).
    ImGuiWindow* parent = ImGui::GetCurrentWindow();
    float line = region.line_before > content ? region.line_before : content;
    parent->DC.CursorPos.y = IM_FLOOR(region.top + line + ImGui::GetStyle().ItemSpacing.y);
    parent->DC.PrevLineSize.y = line;
    float bottom = parent->DC.CursorPos.y - ImGui::GetStyle().ItemSpacing.y;
    parent->DC.CursorMaxPos.y = region.max_before > bottom ? region.max_before : bottom;
}

// Tooltips after the usual hover delay (later releases: ImGuiHoveredFlags_DelayNormal).
inline bool kui_item_hovered_delayed(float delay = 0.40f, ImGuiHoveredFlags flags = 0) {
    static ImGuiID last_item = 0;
    static int last_frame = -2;
    static double since = 0.0;
    if (!ImGui::IsItemHovered(flags)) return false;
    // The last item's rectangle identifies it well enough across frames.
    ImVec2 mn = ImGui::GetItemRectMin();
    ImGuiID item = (ImGuiID(int(mn.x)) * 73856093u) ^ (ImGuiID(int(mn.y)) * 19349663u);
    int frame = ImGui::GetFrameCount();
    if (item != last_item || frame > last_frame + 1) {
        last_item = item;
        since = ImGui::GetTime();
    }
    last_frame = frame;
    return ImGui::GetTime() - since >= delay;
}

// Screen 4: the mods the host's service reports, as switchable features
// grouped by package, or as the list of installed packages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "launcher_model.h"
#include "launcher_screens.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

bool has_feature_ops(const ModsService* s) { return s && s->feature_count && s->feature_info && s->set_feature; }
bool has_package_ops(const ModsService* s) { return s && s->package_count && s->package_info; }

// The display name of a package id, when the service lists it.
void package_name_of(const ModsService* s, const char* id, char* out, size_t size) {
    out[0] = '\0';
    if (!id || !*id) return;
    if (has_package_ops(s)) {
        int n = s->package_count(s->user_data);
        for (int i = 0; i < n; ++i) {
            ModPackageInfo p{};
            if (!s->package_info(s->user_data, i, &p)) continue;
            p.id[sizeof p.id - 1] = '\0';
            if (std::strcmp(p.id, id) == 0) {
                p.name[sizeof p.name - 1] = '\0';
                s2::copy(out, size, p.name[0] ? p.name : p.id);
                return;
            }
        }
    }
    s2::copy(out, size, id);
}

void terminate(ModFeatureInfo& f) {
    f.id[sizeof f.id - 1] = '\0';
    f.name[sizeof f.name - 1] = '\0';
    f.package[sizeof f.package - 1] = '\0';
    f.description[sizeof f.description - 1] = '\0';
}

void terminate(ModPackageInfo& p) {
    p.id[sizeof p.id - 1] = '\0';
    p.name[sizeof p.name - 1] = '\0';
    p.version[sizeof p.version - 1] = '\0';
    p.description[sizeof p.description - 1] = '\0';
}

void set_feature(LauncherModel* m, int index, bool on) {
    ModsService* s = m->mods_service;
    if (s->set_feature(s->user_data, index, on ? 1 : 0)) {
        s2::copy(m->mod_status, sizeof m->mod_status, "Saved. Changes apply on PLAY.");
    } else {
        mods_report_failure(m);
    }
}

void draw_toolbar(LauncherModel* m, const LauncherTheme& t, bool features) {
    if (features) {
        if (ImGui::Button(launcher_text("Enable all"))) mods_set_all_features(m, true);
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Disable all"))) mods_set_all_features(m, false);
        ImGui::SameLine();
    }
    ImGui::SetNextItemWidth(300.0f);
    ImGui::InputTextWithHint("##mod_search", launcher_text("Search mods and options..."), m->mod_search,
                             sizeof m->mod_search);
    if (m->mod_status[0]) {
        ImGui::SameLine();
        s2::text_in(t.warning, m->mod_status);
    }
    ImGui::Spacing();
}

}  // namespace

void mod_feature_list(const ModsService* s, ModFeatureEntry* out, int* count, int capacity) {
    *count = 0;
    if (!has_feature_ops(s)) return;
    int n = s->feature_count(s->user_data);
    for (int i = 0; i < n && *count < capacity; ++i) {
        ModFeatureEntry& e = out[*count];
        std::memset(&e, 0, sizeof e);
        e.index = i;
        if (!s->feature_info(s->user_data, i, &e.info, 0)) continue;
        terminate(e.info);
        ++*count;
    }
    for (int i = 0; i < *count; ++i) {
        int siblings = 0;
        for (int j = 0; j < *count; ++j)
            if (out[i].info.package[0] && std::strcmp(out[i].info.package, out[j].info.package) == 0) ++siblings;
        if (siblings > 1) package_name_of(s, out[i].info.package, out[i].group, sizeof out[i].group);
        else s2::copy(out[i].group, sizeof out[i].group, "General");
    }
    std::sort(out, out + *count, mod_feature_less);
}

bool mod_feature_less(const ModFeatureEntry& a, const ModFeatureEntry& b) {
    int g = std::strcmp(a.group, b.group);
    if (g != 0) return g < 0;
    int n = strcasecmp(a.info.name, b.info.name);
    if (n != 0) return n < 0;
    return a.index < b.index;
}

void mods_set_all_features(LauncherModel* m, bool enabled) {
    if (!m || !has_feature_ops(m->mods_service)) return;
    ModsService* s = m->mods_service;
    int n = s->feature_count(s->user_data);
    int changed = 0;
    for (int i = 0; i < n; ++i) {
        ModFeatureInfo f{};
        if (!s->feature_info(s->user_data, i, &f, 0)) continue;
        terminate(f);
        if (launcher_mod_feature_locked(s, &f) || (f.enabled != 0) == enabled) continue;
        if (!s->set_feature(s->user_data, i, enabled ? 1 : 0)) {
            mods_report_failure(m);
            return;
        }
        ++changed;
    }
    std::snprintf(m->mod_status, sizeof m->mod_status, "%s", enabled ? "All mods enabled. Changes apply on PLAY."
                                                                      : "All mods disabled. Changes apply on PLAY.");
    (void)changed;
}

void draw_mod_features(LauncherModel* m, const LauncherTheme& t) {
    if (!m || !has_feature_ops(m->mods_service)) return;
    ModsService* s = m->mods_service;
    draw_toolbar(m, t, true);

    int n = s->feature_count(s->user_data);
    std::vector<ModFeatureEntry> list(size_t(n > 0 ? n : 0));
    int listed = 0;
    mod_feature_list(s, list.data(), &listed, int(list.size()));
    list.resize(size_t(listed));
    bool selected_listed = false;
    for (const ModFeatureEntry& e : list)
        if (e.index == m->mod_feature_selected) selected_listed = true;
    if (!selected_listed && !list.empty()) m->mod_feature_selected = list.front().index;

    ImGui::BeginChild("##mod_feature_list", ImVec2(320.0f, 0.0f), true);
    const char* group = nullptr;
    int drawn = 0;
    for (const ModFeatureEntry& e : list) {
        if (!mod_feature_matches(m->mod_search, e.info)) continue;
        if (!group || std::strcmp(group, e.group) != 0) {
            group = e.group;
            if (drawn) ImGui::Spacing();
            s2::text_in(t.accent, launcher_text(e.group));
            ImGui::Separator();
        }
        ImGui::PushID(e.index);
        bool on = e.info.enabled != 0;
        bool locked = launcher_mod_feature_locked(s, &e.info);
        ImGui::BeginDisabled(locked);
        if (ImGui::Checkbox("##en", &on)) set_feature(m, e.index, on);
        ImGui::EndDisabled();
        ImGui::SameLine();
        if (ImGui::Selectable(e.info.name[0] ? e.info.name : e.info.id, e.index == m->mod_feature_selected))
            m->mod_feature_selected = e.index;
        ImGui::PopID();
        ++drawn;
    }
    if (!drawn) s2::text_in(t.text_dim, launcher_text("No matching mods."));
    ImGui::EndChild();

    ImGui::SameLine();
    ImGui::BeginChild("##mod_feature_detail", ImVec2(0.0f, 0.0f), true);
    ModFeatureInfo f{};
    if (m->mod_feature_selected >= 0 && m->mod_feature_selected < n &&
        s->feature_info(s->user_data, m->mod_feature_selected, &f, 0)) {
        terminate(f);
        s2::text_in(t.link, f.name[0] ? f.name : f.id);
        char package[128];
        package_name_of(s, f.package, package, sizeof package);
        if (package[0] && std::strcmp(package, f.name) != 0) {
            ImGui::SameLine();
            s2::text_in(t.text_dim, package);
        }
        if (f.description[0]) s2::text_wrapped_in(t.text, f.description);
        ImGui::Spacing();
        bool locked = launcher_mod_feature_locked(s, &f);
        bool on = f.enabled != 0;
        ImGui::BeginDisabled(locked);
        if (ImGui::Checkbox(launcher_text("Enabled"), &on)) set_feature(m, m->mod_feature_selected, on);
        ImGui::EndDisabled();
        if (locked) s2::text_in(t.text_dim, launcher_text("Locked while the lobby holds the mod set."));
    } else {
        s2::text_in(t.text_dim, launcher_text("Select a mod to see its details."));
    }
    ImGui::EndChild();
}

void draw_mod_packages(LauncherModel* m, const LauncherTheme& t) {
    if (!m || !has_package_ops(m->mods_service)) return;
    ModsService* s = m->mods_service;
    bool feature_mode = has_feature_ops(s);
    draw_toolbar(m, t, false);

    int n = s->package_count(s->user_data);
    int first_listed = -1;
    bool selected_listed = false;
    ImGui::BeginChild("##mod_list", ImVec2(300.0f, 0.0f), true);
    int drawn = 0;
    for (int i = 0; i < n; ++i) {
        ModPackageInfo p{};
        if (!s->package_info(s->user_data, i, &p)) continue;
        terminate(p);
        if (!launcher_mod_package_free(s, p.id)) continue;
        if (first_listed < 0) first_listed = i;
        if (i == m->mod_package_selected) selected_listed = true;
        if (!mod_package_matches(m->mod_search, p)) continue;
        ImGui::PushID(i);
        char label[256];
        if (feature_mode) std::snprintf(label, sizeof label, "%s\n%s", p.name, p.version);
        else std::snprintf(label, sizeof label, "%s\n%s  %s", p.name, p.version, p.enabled ? "[enabled]" : "[disabled]");
        if (ImGui::Selectable(label, i == m->mod_package_selected, 0, ImVec2(0.0f, 52.0f))) m->mod_package_selected = i;
        ImGui::PopID();
        ++drawn;
    }
    if (!drawn) s2::text_in(t.text_dim, launcher_text("No matching packages."));
    ImGui::EndChild();
    if (first_listed >= 0 && !selected_listed) m->mod_package_selected = first_listed;

    ImGui::SameLine();
    ImGui::BeginChild("##mod_detail", ImVec2(0.0f, 0.0f), true);
    ModPackageInfo p{};
    bool ok = m->mod_package_selected >= 0 && m->mod_package_selected < n &&
              s->package_info(s->user_data, m->mod_package_selected, &p);
    if (ok) terminate(p);
    if (!ok || !launcher_mod_package_free(s, p.id)) {
        s2::text_in(t.text_dim, launcher_text("Install or select a package to configure it."));
    } else {
        s2::text_in(t.link, p.name[0] ? p.name : p.id);
        ImGui::SameLine();
        s2::text_in(t.text_dim, p.version);
        if (p.description[0]) s2::text_wrapped_in(t.text, p.description);
        ImGui::Spacing();
        if (!feature_mode) {
            bool on = p.enabled != 0;
            if (ImGui::Checkbox(launcher_text("Enabled"), &on)) {
                if (s->set_package && s->set_package(s->user_data, m->mod_package_selected, on ? 1 : 0))
                    s2::copy(m->mod_status, sizeof m->mod_status, "Saved. Changes apply when you press PLAY.");
                else mods_report_failure(m);
            }
        }
        ImGui::Separator();
    }
    ImGui::EndChild();
}

void draw_mods_screen(LauncherModel* m, const LauncherTheme& t) {
    if (!m || !m->mods_service) {
        if (m && m->current_screen == 4 && !m->rom_patch_offered)
            s2::text_in(t.text_dim, launcher_text("No mods are available for this game."));
        return;
    }
    ModsService* s = m->mods_service;
    bool features = has_feature_ops(s);
    if (features && has_package_ops(s)) {
        if (ImGui::RadioButton(launcher_text("Features"), m->mods_view == 0)) m->mods_view = 0;
        ImGui::SameLine();
        if (ImGui::RadioButton(launcher_text("Installed packages"), m->mods_view == 1)) m->mods_view = 1;
        ImGui::Spacing();
    }
    if (features && (m->mods_view == 0 || !has_package_ops(s))) draw_mod_features(m, t);
    else draw_mod_packages(m, t);
}

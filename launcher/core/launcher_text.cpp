// The translation hook and the lock rule of mod features.
#include <cstring>

#include "launcher_model.h"

const char* launcher_text(const char* text) { return text ? text : ""; }

bool launcher_mod_feature_locked(const ModsService* s, const ModFeatureInfo* f) {
    return s && f && f->optional && s->lock;
}

bool launcher_mod_feature_active(const ModsService* s, const ModFeatureInfo* f) {
    if (!f) return false;
    if (!f->optional) return true;
    if (!s || !s->lock) return f->enabled != 0;
    return false;
}

bool launcher_mod_package_free(const ModsService* s, const char* package) {
    if (!s || !s->feature_count || !s->get_feature || !package || !s->lock) return true;
    int count = s->feature_count(s->user_data);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        ModFeatureInfo info{};
        if (!s->get_feature(s->user_data, i, &info)) continue;
        info.package_id[sizeof info.package_id - 1] = '\0';
        if (std::strcmp(info.package_id, package) != 0) continue;
        any = true;
        if (!info.optional) return true;   // a feature that is not held keeps the package changeable
    }
    return !any;
}

int launcher_mod_active_count(const ModsService* s) {
    if (!s || !s->feature_count || !s->get_feature) return 0;
    int count = s->feature_count(s->user_data);
    int active = 0;
    for (int i = 0; i < count; ++i) {
        ModFeatureInfo info{};
        if (s->get_feature(s->user_data, i, &info) && launcher_mod_feature_active(s, &info)) ++active;
    }
    return active;
}

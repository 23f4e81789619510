// Screen 7: the lobby room's seats and spectator seats, moving members
// between them, the lobby chat and the start of the match.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher_model.h"
#include "netplay_service.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

int clamp_seats(int n) { return n <= 1 ? 2 : (n > 8 ? 8 : n); }

bool yes(int (*op)(void*), NetplayService* s) { return op && op(s->user_data) != 0; }

const LobbyMember* member_at(const LobbySnapshot& snap, int slot, bool* spectator, int* row) {
    if (slot >= 0 && slot < 8 && slot < snap.seat_count && (snap.first_spectator_slot < 1 || slot < snap.first_spectator_slot)) {
        *spectator = false;
        *row = slot;
        return snap.seat_taken[slot] ? &snap.seats[slot] : nullptr;
    }
    int r = slot - snap.first_spectator_slot;
    if (snap.spectator_capacity > 0 && r >= 0 && r < snap.spectator_capacity) {
        *spectator = true;
        *row = r;
        return snap.spectator_taken[r] ? &snap.spectators[r] : nullptr;
    }
    *spectator = false;
    *row = -1;
    return nullptr;
}

void status(NetplayUi* ui, const char* text) { s2::copy(ui->lobby_status, sizeof ui->lobby_status, text); }

void member_name(const LobbyMember& m, char* out, size_t size) {
    char raw[sizeof m.name + 1];
    std::memcpy(raw, m.name, sizeof m.name);
    raw[sizeof m.name] = '\0';
    peer_text_clean(raw, out, size, PEER_NAME_MAX);
}

}  // namespace

bool netplay_port_text_valid(const char* text) {
    if (!text || !*text) return false;
    long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        if (v > 65535) return false;
    }
    return v >= 1;
}

void read_lobby_snapshot(NetplayUi* ui, NetplayService* s, int player_count, LobbySnapshot* out) {
    std::memset(out, 0, sizeof *out);
    if (!s) return;
    out->is_host = yes(s->is_host, s);
    int total = s->member_count ? s->member_count(s->user_data) : 0;
    int max = s->lobby_max_players ? s->lobby_max_players(s->user_data) : 0;
    if (max > 1) {
        ui->lobby_seats = max;
        out->seat_count = max > 8 ? 8 : max;
    } else if (ui->lobby_seats > 0) {
        out->seat_count = clamp_seats(ui->lobby_seats);
    } else {
        out->seat_count = clamp_seats(player_count);
    }
    if (yes(s->has_spectator_seats, s)) {
        int cap = s->spectator_capacity ? s->spectator_capacity(s->user_data) : out->spectator_capacity;
        out->spectator_capacity = cap < 0 ? 0 : (cap > 4 ? 4 : cap);
        out->first_spectator_slot = s->first_spectator_slot ? s->first_spectator_slot(s->user_data, 0) : 0;
        if (out->first_spectator_slot < 1) out->spectator_capacity = 0;
    }
    for (int i = 0; i < total; ++i) {
        LobbyMember m;
        std::memset(&m, 0, sizeof m);
        if (!s->get_member || !s->get_member(s->user_data, i, &m)) continue;
        bool named = m.name[0] != '\0';
        if (m.is_spectator) {
            int r = m.slot - out->first_spectator_slot;
            if (r >= 0 && r < out->spectator_capacity) {
                out->spectators[r] = m;
                out->spectator_taken[r] = named;
            }
        } else if (m.slot >= 0 && m.slot < 8) {
            out->seats[m.slot] = m;
            out->seat_taken[m.slot] = named;
        }
    }
    size_t len = 0;
    for (int i = 0; i < out->seat_count; ++i) {
        if (!out->seat_taken[i]) continue;
        ++out->seated;
        const LobbyMember& m = out->seats[i];
        if (m.is_host || m.ready) continue;
        ++out->not_ready;
        char name[64];
        member_name(m, name, sizeof name);
        int n = std::snprintf(out->not_ready_names + len, sizeof out->not_ready_names - len, "%s%s", len ? ", " : "", name);
        if (n > 0) len = std::min(sizeof out->not_ready_names - 1, len + size_t(n));
    }
    out->console_link = out->seat_count > 3 && ((s->lobby_kind && s->lobby_kind(s->user_data) == 1) ||
                                                yes(s->console_link_available, s));
}

bool lobby_drop_member(NetplayUi* ui, NetplayService* s, const LobbySnapshot& snap, int from, int to) {
    bool src_spec = false, dst_spec = false;
    int src_row = -1, dst_row = -1;
    const LobbyMember* src = member_at(snap, from, &src_spec, &src_row);
    const LobbyMember* dst = member_at(snap, to, &dst_spec, &dst_row);
    if (!src || dst_row < 0) return false;
    char src_name[64], text[200];
    member_name(*src, src_name, sizeof src_name);
    const char* prefix = dst_spec ? "S" : "P";
    bool host = snap.is_host;
    if (!src->is_self) {
        if (!host || from == to || !s->move_member) return false;
        if (s->move_member(s->user_data, from, to) != 0) {
            std::snprintf(text, sizeof text, "Could not move %s to %s%d.", src_name, prefix, dst_row + 1);
            status(ui, text);
            return false;
        }
        return true;
    }
    if (from == to) return false;
    if (host && src->is_host) {
        bool into_spectators = dst_spec || (src_spec && dst);
        bool may = yes(s->host_may_spectate, s);
        if (into_spectators && !may) {
            status(ui, "This room cannot run the match with the host in the spectator table.");
            return false;
        }
        if (may || s->move_member) {
            if (!s->move_member || s->move_member(s->user_data, from, to) != 0) {
                std::snprintf(text, sizeof text, "Could not move %s to %s%d.", src_name, prefix, dst_row + 1);
                status(ui, text);
                return false;
            }
            return true;
        }
    }
    if (!dst) {
        if (!s->request_seat || s->request_seat(s->user_data, to) != 0) {
            std::snprintf(text, sizeof text, "Could not move to %s%d (seat refused by the host).", prefix, dst_row + 1);
            status(ui, text);
            return false;
        }
        return true;
    }
    char dst_name[64];
    member_name(*dst, dst_name, sizeof dst_name);
    if (s->request_swap) {
        if (s->request_swap(s->user_data, to) != 0) {
            std::snprintf(text, sizeof text, "Could not ask %s to swap seats.", dst_name);
            status(ui, text);
            return false;
        }
        return true;
    }
    std::snprintf(text, sizeof text, "%s%d is taken.", prefix, dst_row + 1);
    status(ui, text);
    return false;
}

bool apply_lobby_start(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    (void)ui;
    if (!m || !s || !s->get_start_info) return false;
    uint8_t record[LAUNCHER_NETPLAY_REQUEST_BYTES];
    std::memset(record, 0, sizeof record);
    if (!s->get_start_info(s->user_data, record, int(sizeof record))) return false;
    int32_t valid = 0;
    std::memcpy(&valid, record, sizeof valid);
    if (!valid) return false;
    std::memcpy(m->settings.netplay_request, record, sizeof record);
    if (s->acknowledge_start) s->acknowledge_start(s->user_data);
    m->action_request = 1;
    return true;
}

void draw_lobby_room(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    if (!m || !ui || !s) return;
    if (s->poll) s->poll(s->user_data);
    show_lobby_error(ui, s);
    if (yes(s->start_pending, s)) apply_lobby_start(m, ui, s);
    bool in = s->in_lobby ? s->in_lobby(s->user_data) != 0 : ui->lobby_is_lan;
    if (!in) {
        s2::text_in(t.text_dim, launcher_text("Leaving lobby…"));
        return;
    }
    LobbySnapshot snap;
    read_lobby_snapshot(ui, s, m->player_count, &snap);
    float width = ImGui::GetContentRegionAvail().x;
    bool wide = width >= 920;
    ImGui::BeginChild("lobby_seats", ImVec2(wide ? width - 400 : 0, wide ? 0 : 360), false);
    s2::text_in(t.link, launcher_text("PLAYERS"));
    ImGui::SameLine();
    char seated[48];
    std::snprintf(seated, sizeof seated, "  %d / %d seated", snap.seated, snap.seat_count);
    s2::text_in(t.text_dim, seated);
    if (ui->lobby_status[0]) s2::text_wrapped_in(t.warning, ui->lobby_status);
    for (int table = 0; table < 2; ++table) {
        bool spectators = table == 1;
        int rows = spectators ? snap.spectator_capacity : snap.seat_count;
        if (rows <= 0) continue;
        if (snap.spectator_capacity > 0) s2::text_in(t.text_dim, launcher_text(spectators ? "Spectators" : "Players"));
        if (!ImGui::BeginTable(spectators ? "lobby_spectators" : "lobby_players", 6,
                               ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH))
            continue;
        ImGui::TableSetupColumn("##move", ImGuiTableColumnFlags_WidthFixed, 32);
        ImGui::TableSetupColumn(launcher_text("Slot"), ImGuiTableColumnFlags_WidthFixed, 40);
        ImGui::TableSetupColumn(launcher_text(spectators ? "Spectator" : "Player"), ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn(launcher_text("Status"), ImGuiTableColumnFlags_WidthFixed, 100);
        ImGui::TableSetupColumn(launcher_text("Latency"), ImGuiTableColumnFlags_WidthFixed, 72);
        ImGui::TableSetupColumn(launcher_text("Kick"), ImGuiTableColumnFlags_WidthFixed, 56);
        ImGui::TableHeadersRow();
        for (int r = 0; r < rows; ++r) {
            int slot = spectators ? snap.first_spectator_slot + r : r;
            bool taken = spectators ? snap.spectator_taken[r] : snap.seat_taken[r];
            const LobbyMember& mem = spectators ? snap.spectators[r] : snap.seats[r];
            ImGui::PushID(slot);
            ImGui::TableNextRow(0, 42);
            ImGui::TableNextColumn();
            ImGui::Selectable("##member_row_drop", false, ImGuiSelectableFlags_SpanAllColumns |
                                                              ImGuiSelectableFlags_AllowItemOverlap, ImVec2(0, 42));
            if (ImGui::BeginDragDropTarget()) {
                if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("NETPLAY_MEMBER_SLOT"))
                    if (p->DataSize == int(sizeof(int32_t))) {
                        int32_t from = 0;
                        std::memcpy(&from, p->Data, sizeof from);
                        lobby_drop_member(ui, s, snap, from, slot);
                    }
                ImGui::EndDragDropTarget();
            }
            if (taken && ImGui::BeginDragDropSource()) {
                int32_t from = slot;
                ImGui::SetDragDropPayload("NETPLAY_MEMBER_SLOT", &from, sizeof from);
                ImGui::TextUnformatted(launcher_text("Move"));
                ImGui::EndDragDropSource();
            }
            ImGui::TableNextColumn();
            ImGui::Text("%s%d", spectators ? "S" : "P", r + 1);
            ImGui::TableNextColumn();
            if (taken) {
                char name[64];
                member_name(mem, name, sizeof name);
                ImGui::TextUnformatted(name);
                if (!mem.is_self) {
                    char account[sizeof mem.account_id + 1];
                    std::memcpy(account, mem.account_id, sizeof mem.account_id);
                    account[sizeof mem.account_id] = '\0';
                    draw_player_menu(ui, t, account, name, nullptr);
                }
            } else {
                s2::text_in(t.text_dim, launcher_text(spectators ? "Open seat" : "Open slot"));
            }
            ImGui::TableNextColumn();
            if (!taken) s2::text_in(t.text_dim, launcher_text("Waiting"));
            else if (mem.is_host) s2::text_in(t.success, launcher_text("Host"));
            else if (spectators) s2::text_in(t.text_dim, launcher_text("Watching"));
            else s2::text_in(t.success, launcher_text("Connected"));
            ImGui::TableNextColumn();
            if (!taken || mem.is_self || mem.latency_ms < 0) s2::text_in(t.text_dim, "—");
            else ImGui::Text("%d ms", mem.latency_ms);
            ImGui::TableNextColumn();
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::EndChild();
    if (wide) ImGui::SameLine(0.0f, 20.0f);
    ImGui::BeginChild("lobby_side", ImVec2(wide ? 380 : 0, wide ? 0 : 320), false);
    if (s->send_lobby_chat && s->lobby_chat_count && s->get_lobby_chat_line) {
        ChatChannel ch{s->user_data, s->send_lobby_chat, s->lobby_chat_count, s->get_lobby_chat_line};
        static ChatState lobby_chat{};
        draw_chat(ui, t, ch, "lobby_chat", "CHAT", "Say hello — everyone in the room sees this.", "Message the lobby…",
                  "Chat is not available in this room.", &lobby_chat);
    } else {
        s2::text_in(t.link, launcher_text("CHAT"));
        s2::text_wrapped_in(t.text_dim, launcher_text("This build does not have lobby chat."));
    }
    ImGui::EndChild();
    draw_room_settings(m, ui, s, snap, t);
    draw_lobby_mods(m, ui, s, snap, t);
}

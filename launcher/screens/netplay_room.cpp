// Screen 7: the lobby room's seats and spectator seats, moving members
// between them, the lobby chat and the start of the match.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "emoji.h"
#include "imgui_compat.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "netplay_service.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// Maps any count to a seat count from 2 to 8: 0, 1 or a negative number give 2, 12 gives 8 and 5
// stays 5.
int clamp_seats(int n) { return n <= 1 ? 2 : (n > 8 ? 8 : n); }

// True only when the service supplies the query and it answers non-zero; a missing callback reads
// as false and is never called.
bool yes(int (*op)(void*), NetplayService* s) { return op && op(s->user_data) != 0; }

// Maps a flat slot number to its table and row. A slot below 8, below seat_count and (when
// spectator seats exist) below first_spectator_slot is seat row slot; otherwise the row is slot -
// first_spectator_slot, so with a first spectator slot of 4, slot 6 is spectator row 2. A slot
// that fits neither table gives row -1. An open but valid row returns nullptr with row >= 0, which
// callers use to tell an empty seat from an invalid one.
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

// Writes a message into the fixed status line drawn above the seat tables, bounded by that
// buffer's size.
void status(NetplayUi* ui, const char* text) { s2::copy(ui->lobby_status, sizeof ui->lobby_status, text); }

// Member names are fixed arrays that may fill without a terminator; copying into one extra byte
// guarantees termination before peer_text_clean filters the text down to at most PEER_NAME_MAX.
void member_name(const LobbyMember& m, char* out, size_t size) {
    char raw[sizeof m.name + 1];
    std::memcpy(raw, m.name, sizeof m.name);
    raw[sizeof m.name] = '\0';
    peer_text_clean(raw, out, size, PEER_NAME_MAX);
}

}  // namespace

// Accepts only a non-empty run of decimal digits with a value from 1 to 65535. Checking the bound
// after each digit stops long inputs before they can grow: "70000" fails at its fifth digit, "0"
// and "00" fail the final check and " 80" fails on the space.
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

// Builds the snapshot from the service callbacks. The seat count prefers lobby_max_players,
// remembered in ui->lobby_seats so a later zero answer keeps it, then the remembered value, then
// the local player count, always 2 to 8. Members are placed by their reported slot, and a row
// counts as taken only if its member has a name. Finally it counts seated members and not-ready
// guests and lists the latter's names.
void read_lobby_snapshot(NetplayUi* ui, NetplayService* s, int player_count, LobbySnapshot* out) {
    // Zeroing first leaves every flag, count and row empty, also when the service is null and the
    // function returns at once.
    std::memset(out, 0, sizeof *out);
    if (!s) return;
    out->is_host = yes(s->is_host, s);
    int total = s->member_count ? s->member_count(s->user_data) : 0;
    int max = s->lobby_max_players ? s->lobby_max_players(s->user_data) : 0;
    if (max > 1) {
        ui->lobby_seats = max;
        // Larger rooms are capped at 8 because the seat arrays hold 8 rows.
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
        // Without a first spectator slot of at least 1 the spectator table is switched off, so
        // slot 0 is never read as a spectator slot.
        if (out->first_spectator_slot < 1) out->spectator_capacity = 0;
    }
    for (int i = 0; i < total; ++i) {
        LobbyMember m;
        std::memset(&m, 0, sizeof m);
        // Members the service cannot return are skipped and their rows stay open.
        if (!s->get_member || !s->get_member(s->user_data, i, &m)) continue;
        bool named = m.name[0] != '\0';
        if (m.is_spectator) {
            // Spectator rows are relative to first_spectator_slot; spectators whose row falls
            // outside the capacity are not stored.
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
    // len is the write position in not_ready_names.
    size_t len = 0;
    for (int i = 0; i < out->seat_count; ++i) {
        if (!out->seat_taken[i]) continue;
        ++out->seated;
        const LobbyMember& m = out->seats[i];
        // The host and ready members count as seated but never as not ready.
        if (m.is_host || m.ready) continue;
        ++out->not_ready;
        char name[64];
        member_name(m, name, sizeof name);
        // Names are joined with ", ", giving for example "Ann, Bob".
        int n = std::snprintf(out->not_ready_names + len, sizeof out->not_ready_names - len, "%s%s", len ? ", " : "", name);
        // snprintf returns the length it wanted to write; on truncation len is clamped to size -
        // 1, so later calls still get at least one byte and stay inside the buffer.
        if (n > 0) len = std::min(sizeof out->not_ready_names - 1, len + size_t(n));
    }
    // The console-link layout needs more than three seats and either lobby kind 1 or a console
    // link reported by the service.
    out->console_link = out->seat_count > 3 && ((s->lobby_kind && s->lobby_kind(s->user_data) == 1) ||
                                                yes(s->console_link_available, s));
}

// Turns a drag from slot from onto slot to into one service request and returns true only when it
// was sent without error. Other members are moved only by the host. The host moving themself goes
// direct when the room lets the host spectate. Everyone else asks for an open seat or asks the
// occupant of a taken one to swap. Refusals write a reason to the status line.
bool lobby_drop_member(NetplayUi* ui, NetplayService* s, const LobbySnapshot& snap, int from, int to) {
    bool src_spec = false, dst_spec = false;
    int src_row = -1, dst_row = -1;
    const LobbyMember* src = member_at(snap, from, &src_spec, &src_row);
    const LobbyMember* dst = member_at(snap, to, &dst_spec, &dst_row);
    // An empty source row or a target outside both tables ends here without a message.
    if (!src || dst_row < 0) return false;
    char src_name[64], text[200];
    member_name(*src, src_name, sizeof src_name);
    // With dst_row + 1 this forms the label in messages: spectator row 0 reads "S1", seat row 2
    // reads "P3".
    const char* prefix = dst_spec ? "S" : "P";
    bool host = snap.is_host;
    // Moving someone else needs a host viewer, a different target slot and a move_member callback.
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
        // The host lands in the spectator table when dropped on it, or when dragged from the
        // spectator table onto an occupied row.
        bool into_spectators = dst_spec || (src_spec && dst);
        bool may = yes(s->host_may_spectate, s);
        if (into_spectators && !may) {
            status(ui, "This room cannot run the match with the host in the spectator table.");
            return false;
        }
        // When the room lets the host spectate, the host moves directly; otherwise a host dropped
        // on a player seat continues to the seat and swap requests below.
        if (may) {
            if (!s->move_member || s->move_member(s->user_data, from, to) != 0) {
                std::snprintf(text, sizeof text, "Could not move %s to %s%d.", src_name, prefix, dst_row + 1);
                status(ui, text);
                return false;
            }
            return true;
        }
    }
    // An open target row is requested from the host, so a refusal is reported as the host's.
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
    // A taken row asks its occupant to swap, which they answer in their own swap modal; without
    // swap support the seat is only reported as taken.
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

// Reads the start record while a start is pending. Its first four bytes hold an int32 flag, and
// zero means there is no start yet and nothing changes. Lobby mods are applied before the record
// is copied, so a failure leaves the settings, the acknowledgement and action_request untouched.
// Only on success is the start acknowledged and action_request set to 1.
bool apply_lobby_start(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    if (!m || !s || !s->get_start_info) return false;
    uint8_t record[LAUNCHER_NETPLAY_REQUEST_BYTES];
    std::memset(record, 0, sizeof record);
    // The buffer size is passed so the service fills at most LAUNCHER_NETPLAY_REQUEST_BYTES.
    if (!s->get_start_info(s->user_data, record, int(sizeof record))) return false;
    int32_t valid = 0;
    std::memcpy(&valid, record, sizeof valid);
    if (!valid) return false;
    // Everyone runs the lobby's mods: without them this machine cannot start.
    ModsService* mods = m->mods_service;
    if (mods && mods->apply_lobby_mods && !mods->apply_lobby_mods(mods->user_data, model_media_path(m))) {
        mods_report_failure(m);
        // The line has 64 bytes beyond the status field for the translated prefix; peer_text_clean
        // then fits it into lobby_status.
        char line[sizeof ui->lobby_status + 64];
        std::snprintf(line, sizeof line, launcher_text("Cannot start: %s"),
                      m->mod_status[0] ? m->mod_status : "this lobby's mods could not be applied on this machine.");
        if (ui) peer_text_clean(line, ui->lobby_status, sizeof ui->lobby_status, sizeof ui->lobby_status - 1);
        return false;
    }
    std::memcpy(m->settings.netplay_request, record, sizeof record);
    if (s->acknowledge_start) s->acknowledge_start(s->user_data);
    m->action_request = 1;
    return true;
}

namespace {

// One seat table as draw_seat_row reads it.
struct SeatTable {
    // Row array of the snapshot, seats or spectators, indexed from row 0.
    const LobbyMember* members;
    // One byte per row, non-zero when the row is taken.
    const uint8_t* taken;
    int rows;
    // Flat slot of row 0: 0 for seats, first_spectator_slot for spectators; first_slot + row is
    // the slot passed to move and kick.
    int first_slot;
    // Picks spectator wording for labels, status and tooltips.
    bool spectators;
    const char* prefix;   // "P" seats, "S" spectator seats
};

// False whenever the model, profile or id is missing; otherwise compares the platform id with
// "psx".
bool is_psx(const LauncherModel* m) {
    return m && m->platform_profile && m->platform_profile->platform_id &&
           !std::strcmp(m->platform_profile->platform_id, "psx");
}

void grip(ImDrawList* dl, ImVec2 a, ImU32 c) {
    // Three lines 14 wide, 4 apart, centred in the 28 x 42 handle.
    float x = a.x + 7.0f, y = a.y + 21.0f - 4.0f;
    for (int i = 0; i < 3; ++i) dl->AddLine(ImVec2(x, y + 4.0f * float(i)), ImVec2(x + 14.0f, y + 4.0f * float(i)), c, 1.5f);
}

// Puts the next item of a table cell in the middle of the 42-high row.
void center_in_row(float item_height) {
    float cell_top = ImGui::GetCursorPosY();
    // Cell padding is subtracted so that, for a 16-high text line, the item starts 13 below the
    // row top, minus the padding the cell already adds.
    ImGui::SetCursorPosY(cell_top + (42.0f - item_height) * 0.5f - ImGui::GetStyle().CellPadding.y);
}

// Same wording as the status column, used in the drag preview.
const char* member_status(const LobbyMember& mem, bool spectators) {
    if (mem.is_host) return "Host";
    return spectators ? "Watching" : "Connected";
}

// Draws one 42-high row in six cells: handle, slot, name, status, latency and kick. A full-width
// selectable is the drop target, and an invisible 28 x 42 button laid over its left edge, allowed
// by AllowItemOverlap, is the drag source. The payload is the flat slot as an int32, so a drop
// hands both flat slots and this frame's snapshot to lobby_drop_member.
void draw_seat_row(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t,
                   const LobbySnapshot& snap, const SeatTable& table, int row, bool viewer_host) {
    int slot = table.first_slot + row;
    bool taken = table.taken[row] != 0;
    const LobbyMember& mem = table.members[row];
    char name[64] = "";
    if (taken) member_name(mem, name, sizeof name);
    // The same widget labels repeat on every row and in both tables; pushing the flat slot keeps
    // their IDs distinct.
    ImGui::PushID(slot);
    ImGui::TableNextRow(0, 42);
    ImGui::TableNextColumn();
    ImVec2 row_pos = ImGui::GetCursorScreenPos();
    ImGui::Selectable("##member_row_drop", false,
                      ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap, ImVec2(0, 42));
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("NETPLAY_MEMBER_SLOT"))
            if (p->DataSize == int(sizeof(int32_t))) {
                int32_t from = 0;
                std::memcpy(&from, p->Data, sizeof from);
                lobby_drop_member(ui, s, snap, from, slot);
            }
        ImGui::EndDragDropTarget();
    }
    bool draggable = seat_row_draggable(s, taken, mem, viewer_host);
    // Returning to the row's top left makes the handle overlap the selectable instead of following
    // it.
    ImGui::SetCursorScreenPos(row_pos);
    ImGui::InvisibleButton("##member_drag_handle", ImVec2(28, 42));
    // The grip colour shows whether dragging is possible: dim text when draggable, border colour
    // otherwise.
    grip(ImGui::GetWindowDrawList(), row_pos, ImGui::GetColorU32(s2::col(draggable ? t.text_dim : t.border)));
    if (draggable) {
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        if (ImGui::BeginDragDropSource()) {
            int32_t from = slot;
            ImGui::SetDragDropPayload("NETPLAY_MEMBER_SLOT", &from, sizeof from);
            // Preview text such as "P2  Ann  Connected".
            ImGui::Text("%s%d  %s  %s", table.prefix, row + 1, name, launcher_text(member_status(mem, table.spectators)));
            ImGui::EndDragDropSource();
        }
    }
    float line_h = ImGui::GetTextLineHeight();
    ImGui::TableNextColumn();
    center_in_row(line_h);
    ImGui::Text("%s%d", table.prefix, row + 1);
    ImGui::TableNextColumn();
    center_in_row(line_h);
    if (taken) {
        // Country and account fields get the same one-byte-longer copy as names so they end in a
        // terminator.
        char country[sizeof mem.country + 1];
        std::memcpy(country, mem.country, sizeof mem.country);
        country[sizeof mem.country] = '\0';
        country_flag_text(t, country);
        char shown[128];
        prepare_emoji_text(name, shown, sizeof shown);
        ImGui::TextUnformatted(shown);
        // The player menu is offered for every occupied row except the viewer's own.
        if (!mem.is_self) {
            char account[sizeof mem.account_id + 1];
            std::memcpy(account, mem.account_id, sizeof mem.account_id);
            account[sizeof mem.account_id] = '\0';
            draw_player_menu(ui, t, account, name, nullptr);
        }
    } else {
        s2::text_in(t.text_dim, launcher_text(table.spectators ? "Open seat" : "Open slot"));
    }
    ImGui::TableNextColumn();
    center_in_row(line_h);
    if (!taken) {
        s2::text_in(t.text_dim, launcher_text("Waiting"));
    } else {
        if (mem.is_host) s2::text_in(t.success, launcher_text("Host"));
        else if (table.spectators) s2::text_in(t.text_dim, launcher_text("Watching"));
        else s2::text_in(t.success, launcher_text("Connected"));
        if (ImGui::IsItemHovered()) {
            // On PlayStation the hover shows the member's BIOS choice; elsewhere only non-host
            // spectators get a note on what watching means.
            if (is_psx(m))
                ImGui::SetTooltip("BIOS: %s%s", mem.uses_open_bios ? "OpenBIOS" : "SCPH-1001",
                                  mem.has_retail_bios ? "" : " (no SCPH dump)");
            else if (table.spectators && !mem.is_host)
                ImGui::SetTooltip("%s", launcher_text("Runs the match in sync. Its controllers do not reach the game."));
        }
    }
    ImGui::TableNextColumn();
    center_in_row(line_h);
    // An open row, one's own row or a negative latency shows a dash instead of a number.
    if (!taken || mem.is_self || mem.latency_ms < 0) s2::text_in(t.text_dim, "—");
    else ImGui::Text("%d ms", mem.latency_ms);
    ImGui::TableNextColumn();
    center_in_row(ImGui::GetFrameHeight());
    // A null refusal enables the kick button; otherwise the reason becomes the tooltip of a
    // disabled one.
    const char* refusal = seat_kick_refusal(s, taken, mem, table.spectators, viewer_host);
    char boot[24], kick[40];
    // The boot emoji, or a plain X where no colour emoji can be drawn.
    if (kui_emoji_available()) prepare_emoji_text("\xF0\x9F\xA5\xBE", boot, sizeof boot);
    else s2::copy(boot, sizeof boot, "X");
    // The "##kick" suffix keeps one ID whether the emoji or the X label is shown.
    std::snprintf(kick, sizeof kick, "%s##kick", boot);
    if (!refusal) {
        if (ImGui::Button(kick)) s->kick_member(s->user_data, slot);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_text("Kick player"));
    } else {
        ImGui::BeginDisabled();
        ImGui::Button(kick);
        ImGui::EndDisabled();
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", launcher_text(refusal));
    }
    ImGui::PopID();
}

// Draws rows first_row to first_row + rows - 1 of a table, so one seat array can be split across
// two tables as the console-link layout does. Draws nothing when rows is zero or less or the table
// cannot begin.
void draw_seat_table(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t,
                     const LobbySnapshot& snap, const char* id, const SeatTable& table, int first_row, int rows) {
    if (rows <= 0) return;
    if (!ImGui::BeginTable(id, 6, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH)) return;
    ImGui::TableSetupColumn("##move", ImGuiTableColumnFlags_WidthFixed, 32);
    ImGui::TableSetupColumn(launcher_text("Slot"), ImGuiTableColumnFlags_WidthFixed, 40);
    ImGui::TableSetupColumn(launcher_text(table.spectators ? "Spectator" : "Player"), ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn(launcher_text("Status"), ImGuiTableColumnFlags_WidthFixed, 100);
    ImGui::TableSetupColumn(launcher_text("Latency"), ImGuiTableColumnFlags_WidthFixed, 72);
    ImGui::TableSetupColumn(launcher_text("Kick"), ImGuiTableColumnFlags_WidthFixed, 56);
    ImGui::TableHeadersRow();
    for (int r = first_row; r < first_row + rows; ++r) draw_seat_row(m, ui, s, t, snap, table, r, snap.is_host != 0);
    ImGui::EndTable();
}

// Notes under the seat tables for rooms of other consoles and for a host
// who watches from the spectator table.
void draw_room_notes(LauncherModel* m, const LauncherTheme& t, NetplayService* s, const LobbySnapshot& snap) {
    // Only the first spectator row holding the host adds a note; the break stops a second one.
    for (int r = 0; r < snap.spectator_capacity; ++r) {
        if (!snap.spectator_taken[r] || !snap.spectators[r].is_host) continue;
        s2::text_wrapped_in(t.text_dim, launcher_text(snap.is_host
                                                          ? "You are hosting from the spectator table: you keep save "
                                                            "states and the host controls; your controller is not in "
                                                            "the game."
                                                          : "The host is spectating and still runs the match."));
        break;
    }
    // The BIOS note needs PlayStation, a taken seat 0 and at least one other taken seat.
    if (!is_psx(m) || !snap.seat_taken[0]) return;
    int others = 0;
    bool open_bios = false, all_have = true;
    for (int i = 0; i < snap.seat_count; ++i) {
        if (!snap.seat_taken[i]) continue;
        if (i > 0) ++others;
        const LobbyMember& mem = snap.seats[i];
        // The host's OpenBIOS choice wins; otherwise every member that reported a BIOS must have
        // the retail one. Members that reported nothing never clear all_have.
        if (mem.is_host && mem.uses_open_bios) open_bios = true;
        if (mem.bios_reported && !mem.has_retail_bios) all_have = false;
    }
    (void)s;
    if (!others) return;
    const char* note = "\nNote: Save states are not cross compatible with SCPH1001 and OpenBIOS sessions";
    char text[320];
    if (open_bios) {
        std::snprintf(text, sizeof text, "Host has selected OpenBIOS for this session.%s", note);
        s2::text_wrapped_in(t.success, text);
    } else if (all_have) {
        std::snprintf(text, sizeof text, "All users agree on proprietary BIOS SCPH1001.bin for this session.%s", note);
        s2::text_wrapped_in(t.success, text);
    } else {
        std::snprintf(text, sizeof text,
                      "1 or more users lacks proprietary BIOS, using OpenBIOS for this session instead.%s", note);
        s2::text_wrapped_in(t.warning, text);
    }
}

// Shows an incoming swap request as a modal, checked every frame: the service reports whether one
// is pending, with the requester's name and slot. While the decline window set by room_answer_swap
// runs, a new request is refused at once without a popup. A request that vanishes while the popup
// is open closes it.
void draw_swap_modal(NetplayUi* ui, NetplayService* s, const LauncherTheme& t, int first_spectator_slot) {
    if (!s->pending_swap_request) return;
    char raw[64] = {0};
    int slot = -1;
    bool pending = s->pending_swap_request(s->user_data, raw, sizeof raw, &slot) != 0;
    // The name is terminated whatever the service wrote.
    raw[sizeof raw - 1] = '\0';
    double now = ImGui::GetTime();
    bool open = ImGui::IsPopupOpen("Swap seats?");
    // Automatic declines apply only to requests not yet shown; an open popup waits for the player.
    if (pending && !open && now < ui->swap_decline_until) {
        room_answer_swap(ui, s, false, now);
        return;
    }
    if (pending && !open) ImGui::OpenPopup("Swap seats?");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal("Swap seats?", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    if (!pending) {   // withdrawn or answered elsewhere
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    char name[64], line[200];
    peer_text_clean(raw, name, sizeof name, PEER_NAME_MAX);
    std::snprintf(line, sizeof line, launcher_text("%s wants to swap seats with you."),
                  name[0] ? name : launcher_text("Another player"));
    char shown[256];
    prepare_emoji_text(line, shown, sizeof shown);
    ImGui::TextUnformatted(shown);
    if (slot >= 0) {
        // Splits slots the same way as member_at: with first spectator slot 4, slot 1 reads "P2"
        // and slot 5 reads "S2".
        if (first_spectator_slot < 1 || slot < first_spectator_slot)
            std::snprintf(line, sizeof line, launcher_text("They are in P%d; you would move there."), slot + 1);
        else
            std::snprintf(line, sizeof line,
                          launcher_text("They are watching from S%d; you would move there and they would take your "
                                        "seat."),
                          slot - first_spectator_slot + 1);
        s2::text_in(t.text_dim, line);
    }
    if (ImGui::Button(launcher_text("Swap"), ImVec2(120, 0))) {
        room_answer_swap(ui, s, true, now);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button(launcher_text("Keep my seat"), ImVec2(140, 0))) {
        room_answer_swap(ui, s, false, now);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

}  // namespace

// Open rows are never draggable. The viewer's own row is when the host can move members or the
// service can request seats or swaps; others' rows only for a host with move_member. These are the
// cases lobby_drop_member can act on.
bool seat_row_draggable(NetplayService* s, bool occupied, const LobbyMember& member, bool viewer_host) {
    if (!s || !occupied) return false;
    bool host_moves = viewer_host && s->move_member;
    if (member.is_self) return host_moves || s->request_seat || s->request_swap;
    return host_moves;
}

// Returns the first reason that applies, in order: open row, viewer not host, target is the host,
// no kick callback; nullptr means kicking is allowed.
const char* seat_kick_refusal(NetplayService* s, bool occupied, const LobbyMember& member, bool spectator_table,
                              bool viewer_host) {
    if (!occupied) return spectator_table ? "Open seat" : "Open slot";
    if (!viewer_host) return "Only the host can kick";
    if (member.is_host) return "Cannot kick the host";
    if (!s || !s->kick_member) return "Kick unavailable";
    return nullptr;
}

void room_answer_swap(NetplayUi* ui, NetplayService* s, bool accept, double now) {
    if (s && s->answer_swap_request) s->answer_swap_request(s->user_data, accept ? 1 : 0);
    // Keeping one's seat also turns away the requests of the next 30 s.
    if (!accept && now >= ui->swap_decline_until) ui->swap_decline_until = now + 30.0;
}

// Shown only with more than one view; a stored view out of range is reset to 0 before indexing,
// and null names show as empty.
void draw_netplay_view_combo(LauncherModel* m) {
    if (!m || m->netplay_view_count <= 1 || !m->netplay_views) return;
    int& view = m->settings.netplay_view;
    if (view < 0 || view >= m->netplay_view_count) view = 0;
    ImGui::SetNextItemWidth(200);
    const char* preview = m->netplay_views[view] ? m->netplay_views[view] : "";
    if (ImGui::BeginCombo(launcher_text("Your display##netplay_view"), preview)) {
        for (int i = 0; i < m->netplay_view_count; ++i)
            if (ImGui::Selectable(m->netplay_views[i] ? m->netplay_views[i] : "", i == view)) view = i;
        ImGui::EndCombo();
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", launcher_text("Only changes your view. Other players can use a different size."));
    ImGui::Spacing();
}

// Draws the room each frame. It polls the service first so later reads see fresh state, shares the
// memory card flag, applies a pending start, then stops early once out of the lobby. Otherwise it
// reads a snapshot and draws seats, the chat side panel, room settings, mods and the swap modal.
// From 920 wide, seats take all but 400 and chat sits beside them; narrower windows stack a
// 320-high chat below.
void draw_lobby_room(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    if (!m || !ui || !s) return;
    draw_netplay_view_combo(m);
    if (s->poll) s->poll(s->user_data);
    show_lobby_error(ui, s);
    // PlayStation rooms learn whether this player brings a slot-1 card.
    if (is_psx(m) && s->set_memory_card_share) {
        // A card is shared only when slot 1 is enabled and has a path.
        bool card = m->settings.memcard_enabled[0] != 0 && m->settings.memcard_paths[0][0] != '\0';
        s->set_memory_card_share(s->user_data, card ? 1 : 0, -1);
    }
    // A pending start is handled before the in-lobby check.
    if (yes(s->start_pending, s)) apply_lobby_start(m, ui, s);
    // Without an in_lobby callback the LAN flag decides.
    bool in = s->in_lobby ? s->in_lobby(s->user_data) != 0 : ui->lobby_is_lan;
    if (!in) {
        s2::text_in(t.text_dim, launcher_text("Leaving lobby…"));
        return;
    }
    LobbySnapshot snap;
    read_lobby_snapshot(ui, s, m->player_count, &snap);
    float width = ImGui::GetContentRegionAvail().x;
    bool wide = width >= 920;
    bool seats_drawn = wide ? ImGui::BeginChild("lobby_seats", ImVec2(width - 400, 0), false)
                            : kui_begin_child_auto_y("lobby_seats", 0, false);
    if (seats_drawn) {
        s2::text_in(t.link, launcher_text("PLAYERS"));
        ImGui::SameLine();
        char seated[48];
        std::snprintf(seated, sizeof seated, "  %d / %d seated", snap.seated, snap.seat_count);
        s2::text_in(t.text_dim, seated);
        if (ui->lobby_status[0]) s2::text_wrapped_in(t.warning, ui->lobby_status);
        SeatTable seats{snap.seats, snap.seat_taken, snap.seat_count, 0, false, "P"};
        if (snap.console_link) {
            s2::text_in(t.accent, launcher_text("PSX-Link lobby"));
            ImGui::SameLine(0, 0);
            s2::text_in(t.text_dim, launcher_text(" — two linked consoles, 2 players each"));
            s2::text_in(t.text_dim, launcher_text("Console A — Players 1 & 2"));
            draw_seat_table(m, ui, s, t, snap, "lobby_players_a", seats, 0, 2);
            s2::text_in(t.text_dim, launcher_text("Console B — Players 3 & 4"));
            // Console B shows up to three rows from seat 2: 4 seats give 2 rows, 8 seats give 3.
            int b_rows = snap.seat_count - 2 > 3 ? 3 : snap.seat_count - 2;
            draw_seat_table(m, ui, s, t, snap, "lobby_players_b", seats, 2, b_rows);
            // Console B counts as empty with fewer than 3 seats, with row 2 open in a 3-seat room,
            // or with rows 2 and 3 both open.
            bool b_empty = snap.seat_count < 3 || (snap.seat_count == 3 ? !snap.seat_taken[2]
                                                                         : !snap.seat_taken[2] && !snap.seat_taken[3]);
            if (b_empty)
                s2::text_wrapped_in(t.text_dim, launcher_text("Console B is empty — the match will start as a "
                                                              "standard 2-player race."));
        } else {
            if (snap.spectator_capacity > 0) s2::text_in(t.text_dim, launcher_text("Players"));
            draw_seat_table(m, ui, s, t, snap, "lobby_players", seats, 0, snap.seat_count);
        }
        if (is_psx(m) && snap.seat_count > 1 && snap.seat_taken[1]) {
            const LobbyMember& p2 = snap.seats[1];
            // A missing guest_cards_enabled callback counts as enabled.
            bool guest_cards = !s->guest_cards_enabled || s->guest_cards_enabled(s->user_data);
            if (p2.has_card && p2.card_offered && p2.card_enabled && guest_cards) {
                char name[64], line[200];
                member_name(p2, name, sizeof name);
                std::snprintf(line, sizeof line,
                              launcher_text("P2 (%s) brings their memory card — it is slot 2 for everyone this match."),
                              name);
                s2::text_wrapped_in(t.text_dim, line);
            }
        }
        if (snap.spectator_capacity > 0) {
            s2::text_in(t.text_dim, launcher_text("Spectators"));
            SeatTable watchers{snap.spectators, snap.spectator_taken, snap.spectator_capacity, snap.first_spectator_slot,
                               true, "S"};
            draw_seat_table(m, ui, s, t, snap, "lobby_spectators", watchers, 0, snap.spectator_capacity);
        }
        draw_room_notes(m, t, s, snap);
        // Swap state 1 shows a wait, -1 shows the refusal until OK, and 2 is cleared at once
        // without a message.
        int swap = s->swap_request_state ? s->swap_request_state(s->user_data) : 0;
        if (swap == 1) {
            s2::text_in(t.text_dim, launcher_text("Waiting for the other player to accept the seat swap…"));
        } else if (swap == -1) {
            s2::text_in(t.warning, launcher_text("That player kept their seat."));
            ImGui::SameLine();
            if (ImGui::SmallButton(launcher_text("OK##swapres")) && s->clear_swap_state) s->clear_swap_state(s->user_data);
        } else if (swap == 2 && s->clear_swap_state) {
            s->clear_swap_state(s->user_data);
        }
        double now = ImGui::GetTime();
        if (now < ui->swap_decline_until) {
            char line[96];
            std::snprintf(line, sizeof line, launcher_text("Declining seat requests for another %d s."),
                          int(ui->swap_decline_until - now) + 1);
            s2::text_in(t.text_dim, line);
        }
        if (snap.is_host && (s->move_member || s->kick_member))
            s2::text_wrapped_in(t.text_dim,
                                launcher_text(snap.spectator_capacity > 0
                                                  ? "Drag a row to move a player; drag between the tables to move "
                                                    "somebody in or out of play."
                                                  : "Drag a row to move a player to another seat."));
    }
    // The end call must match the begin call used above; the auto-height form also gets whether
    // the child was drawn.
    if (wide) ImGui::EndChild();
    else kui_end_child_auto_y("lobby_seats", seats_drawn);
    if (wide) ImGui::SameLine(0.0f, 20.0f);
    ImGui::BeginChild("lobby_side", ImVec2(wide ? 380 : 0, wide ? 0 : 320), false);
    // Lobby chat needs all three callbacks.
    if (s->send_lobby_chat && s->lobby_chat_count && s->get_lobby_chat_line) {
        ChatChannel ch{s->user_data, s->send_lobby_chat, s->lobby_chat_count, s->get_lobby_chat_line};
        draw_chat(ui, t, ch, "lobby_chat", "CHAT", "Say hello — everyone in the room sees this.", "Message the lobby…",
                  "Chat is not available in this room.", &ui->lobby_chat);
    } else {
        s2::text_in(t.link, launcher_text("CHAT"));
        s2::text_wrapped_in(t.text_dim, launcher_text("This build does not have lobby chat."));
    }
    ImGui::EndChild();
    draw_room_settings(m, ui, s, snap, t);
    draw_lobby_mods(m, ui, s, snap, t);
    // The modal comes last so it is drawn above the rest of the room.
    draw_swap_modal(ui, s, t, snap.first_spectator_slot);
}

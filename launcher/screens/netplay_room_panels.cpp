// The lobby room's "Lobby Settings" and "Lobby Mods" panels.
#include <cstdio>
#include <cstring>

#include "launcher_model.h"
#include "launcher_screens.h"
#include "netplay_service.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// Copies the text into a 256-byte local buffer because InputText needs a writable buffer even with
// the ReadOnly flag. All three frame states get the same darkened colour, so hovering or clicking
// the field does not change how it looks. A width of zero or less keeps ImGui's default item
// width.
void readonly_field(const char* id, const char* text, float width, const LauncherTheme& t) {
    char buf[256];
    s2::copy(buf, sizeof buf, text);
    // Each colour channel is scaled to 65% and alpha is left as it is. For example, a control
    // channel of 0.40 becomes 0.26.
    ImVec4 bg = s2::col(t.control);
    bg.x *= 0.65f;
    bg.y *= 0.65f;
    bg.z *= 0.65f;
    ImGui::PushStyleColor(ImGuiCol_FrameBg, bg);
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, bg);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, bg);
    ImGui::PushStyleColor(ImGuiCol_Text, s2::col(t.text_dim));
    if (width > 0) ImGui::SetNextItemWidth(width);
    ImGui::InputText(id, buf, sizeof buf, ImGuiInputTextFlags_ReadOnly);
    // Pops the four colours pushed above in one call, so the push count and this count must change
    // together.
    ImGui::PopStyleColor(4);
}

// Clamps v into lo..hi. For example, clampi(25, 2, 20) gives 20 and clampi(0, 2, 16) gives 2.
int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void help_tooltip(const char* text) {
    // Applies to the item drawn just before the call. AllowWhenDisabled keeps the tooltip working
    // inside the BeginDisabled blocks that guests see.
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(360.0f);
    ImGui::TextUnformatted(launcher_text(text));
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

const char* const kDelayHelp =
    "Committed input delay D (send lead / buffer).\n\nWith rollback (Disable Rollback off), auto D from max peer RTT "
    "(§59/§60 WAN-aware):\n  0–50 ms → 3, 50–80 → 4, 80–120 → 6,\n  120–160 → 7, then steps up (floor 3).\nForced "
    "TURN floors at 6 (lobby RTT underestimates the relay path).\n\nWith delay-sync (Disable Rollback on), auto D "
    "covers one-way RTT at 60 Hz plus a 3-frame jitter pad:\n  D = ceil(RTT_ms / 33.3) + 3  (min 3, max 20)\n\nToo "
    "low stalls when packets arrive late. Too high adds input lag for everyone.";

const char* const kPredictionHelp =
    "How far ahead of the remote tip a peer may invent hold-last inputs before stalling (phase_lock).\n\nTip: "
    "prediction should be 4 + delay.\n\nAuto (checkbox off): P = 4 + D (clamped 6..16).\nManual: keep the same "
    "relationship unless you are deliberately tuning.\n\nOutside this window the fast peer freezes until the buffer "
    "refills; sustained freezes raise delay.";

const char* const kPortForwardHelp =
    "Direct IP over the internet needs UDP port forwarding on your router.\n\n1. On your router, forward the Port "
    "shown above (UDP) from the Public IP Address to this PC's LAN IP Address.\n2. Remote friends Join Direct with "
    "your Public IP and that Port.\n3. Players on your local network can keep using the LAN IP Address.\n\nRouter "
    "menus differ (Port Forwarding, Virtual Server, or NAT). Leave the lobby open while they connect.";

// The "Connection type" combo: labels the service names, by id.
void draw_connection_type(NetplayService* s, const LauncherTheme& t) {
    // The combo needs all three service callbacks. If any is missing, or the count is zero or
    // less, neither the label nor the combo is drawn.
    if (!s->connection_type_count || !s->connection_type_label || !s->connection_type) return;
    int count = s->connection_type_count(s->user_data);
    if (count <= 0) return;
    int current = s->connection_type(s->user_data);
    char preview[96];
    // This preview stays if no listed id matches the current one. The loop does not stop at a
    // match, so the last matching label wins.
    s2::copy(preview, sizeof preview, launcher_text("Unsupported connection type"));
    for (int i = 0; i < count; ++i) {
        int id = 0;
        const char* label = s->connection_type_label(s->user_data, i, &id);
        if (label && id == current) peer_text_clean(label, preview, sizeof preview, sizeof preview - 1);
    }
    s2::text_in(t.text_dim, launcher_text("Connection type"));
    ImGui::SetNextItemWidth(260);
    // When the combo is closed, BeginCombo returns false and EndCombo must not be called, so
    // returning here is required.
    if (!ImGui::BeginCombo("##connection_type", preview)) return;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        const char* label = s->connection_type_label(s->user_data, i, &id);
        if (!label) continue;
        char clean[96];
        peer_text_clean(label, clean, sizeof clean, sizeof clean - 1);
        // Pushing the index as an ID keeps two entries with the same cleaned label from sharing
        // one ImGui ID.
        ImGui::PushID(i);
        // Only sends the chosen id to the service. The highlighted entry follows whatever
        // connection_type returns on the next frame.
        if (ImGui::Selectable(clean, id == current)) lobby_set_connection_type(s, id);
        ImGui::PopID();
    }
    ImGui::EndCombo();
}


// The panels are modal while their flag is set; a flag cleared elsewhere (the
// footer, leaving the room) closes them on the next frame.
bool begin_panel(const char* title, bool* open) {
    // Opens the modal on the first frame the flag is set, and the popup stays open while the flag
    // is set.
    if (*open && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    if (!*open) {
        // When the flag was cleared elsewhere but the popup is still open, the popup is begun once
        // more only so it can be closed from inside, which ImGui requires.
        if (ImGui::IsPopupOpen(title) && ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
        return false;
    }
    // Passing the flag lets the modal's title-bar close button clear it. A true result obliges the
    // caller to call end_panel this frame.
    return ImGui::BeginPopupModal(title, open, ImGuiWindowFlags_AlwaysAutoResize);
}

void end_panel(bool open) {
    // Closes the popup on the same frame that a Close button cleared the flag. EndPopup always
    // follows because begin_panel returned true.
    if (!open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

}  // namespace

void lobby_set_connection_type(NetplayService* s, int id) {
    // Without a service or its callback this does nothing. The connection type lives only in the
    // service.
    if (s && s->set_connection_type) s->set_connection_type(s->user_data, id);
}

void lobby_set_multitap_analog(NetplayUi* ui, NetplayService* s, bool on) {
    // The screen's flag changes even without a service, so the checkbox follows the click.
    ui->multitap_analog_on = on;
    if (s && s->set_multitap_analog) s->set_multitap_analog(s->user_data, on ? 1 : 0);
}

void lobby_set_input_delay(NetplayUi* ui, NetplayService* s, int frames) {
    // The value is clamped before it is stored and sent. For example, 25 frames becomes 20 and 0
    // becomes 2.
    ui->input_delay_frames = clampi(frames, 2, 20);
    if (s && s->set_input_delay) s->set_input_delay(s->user_data, ui->input_delay_frames);
}

void lobby_set_input_prediction(NetplayUi* ui, NetplayService* s, int frames) {
    ui->input_prediction_frames = clampi(frames, 2, 16);
    if (s && s->set_input_prediction) s->set_input_prediction(s->user_data, ui->input_prediction_frames);
}

bool lobby_set_mod_feature(LauncherModel* m, NetplayService* s, int index, bool enabled) {
    ModsService* mods = m ? m->mods_service : nullptr;
    ModFeatureInfo f{};
    // Any missing piece or failed step (no mods service, a missing callback, an unreadable
    // feature, a refused change) reports through mods_report_failure and returns false without
    // announcing.
    if (!mods || !mods->get_feature || !mods->set_feature_enabled || !mods->get_feature(mods->user_data, index, &f) ||
        !mods->set_feature_enabled(mods->user_data, f.package_id, f.id, enabled ? 1 : 0)) {
        mods_report_failure(m);
        return false;
    }
    // Peers are told only after the change succeeded.
    if (s && s->announce_mods) s->announce_mods(s->user_data);
    return true;
}

void draw_room_settings(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LobbySnapshot& snap,
                        const LauncherTheme& t) {
    (void)m;
    // Clearing match_loaded while the panel is closed makes the next opening reload the match
    // values from the service.
    if (!ui->room_settings_open) ui->match_loaded = false;
    // A height of 0 lets the auto-resizing modal fit its content, and the width is applied only
    // when the window appears.
    if (ui->room_settings_open) ImGui::SetNextWindowSize(ImVec2(520, 0), ImGuiCond_Appearing);
    if (!begin_panel(launcher_text("Lobby Settings"), &ui->room_settings_open)) return;
    s2::text_in(t.link, launcher_text("ROOM"));
    if (ui->lobby_is_lan) {
        char addr[96];
        s2::copy(addr, sizeof addr, ui->lobby_address);
        // Splits the lobby address at its last colon into IP and port. Without a colon, the whole
        // text is the IP and the port shows 7777.
        char* colon = std::strrchr(addr, ':');
        const char* port = "7777";
        if (colon) {
            *colon = '\0';
            port = colon + 1;
        }
        if (!ui->public_ip_fetched) {
            // Set before the query, so a failed or empty answer shows "Unavailable" and is not
            // asked again each frame.
            ui->public_ip_fetched = true;
            char buf[64] = {0};
            if (s->public_address && s->public_address(s->user_data, buf, sizeof buf) && buf[0])
                peer_text_clean(buf, ui->public_ip, sizeof ui->public_ip, 63);
            else s2::copy(ui->public_ip, sizeof ui->public_ip, "Unavailable");
        }
        s2::text_in(t.text_dim, launcher_text("LAN IP Address"));
        // Puts the Port label on the same row, 96 units left of the content's right edge, so it
        // lines up with the port field below.
        ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 96.0f);
        s2::text_in(t.text_dim, launcher_text("Port"));
        // The port sits under its label, 96 units before the right edge.
        float port_x = ImGui::GetWindowContentRegionMax().x - 96.0f;
        // The IP field fills the space up to the port column, with a minimum of 120. For example,
        // port_x 400, spacing 8 and cursor 8 give a width of 384.
        float ip_w = port_x - ImGui::GetStyle().ItemSpacing.x - ImGui::GetCursorPosX();
        readonly_field("##lobby_ip", addr, ip_w < 120.0f ? 120.0f : ip_w, t);
        ImGui::SameLine(port_x);
        readonly_field("##lobby_port", port, 96, t);
        s2::text_in(t.text_dim, launcher_text("Public IP Address"));
        readonly_field("##lobby_public_ip", ui->public_ip, 300, t);
        ImGui::SameLine();
        ImGui::Button("?##port_forward_help", ImVec2(ImGui::GetFrameHeight(), ImGui::GetFrameHeight()));
        help_tooltip(kPortForwardHelp);
    } else {
        s2::text_in(t.text_dim, launcher_text("Lobby Server"));
        const char* server = s->server_address ? s->server_address(s->user_data) : nullptr;
        char clean[256];
        // The shown server is the service's address if it is non-empty, otherwise the typed URL,
        // otherwise the words "lobby server".
        peer_text_clean(server && *server ? server : (ui->lobby_url_edit[0] ? ui->lobby_url_edit : "lobby server"),
                        clean, sizeof clean, 255);
        readonly_field("##lobby_server", clean, -1, t);
    }
    s2::text_in(t.link, launcher_text("MATCH SETTINGS"));
    if (!snap.is_host) {
        ImGui::SameLine();
        s2::text_in(t.text_dim, launcher_text(" (set by the host)"));
    }
    // Guests reload every frame so their view follows the host's choices. The host loads once per
    // opening so its own edits are not overwritten by the service on each frame.
    if (!snap.is_host || !ui->match_loaded) {
        ui->match_loaded = true;
        if (s->input_delay) ui->input_delay_frames = s->input_delay(s->user_data);
        ui->input_delay_frames = clampi(ui->input_delay_frames, 2, 20);
        if (s->input_prediction) ui->input_prediction_frames = s->input_prediction(s->user_data);
        ui->input_prediction_frames = clampi(ui->input_prediction_frames, 2, 16);
        if (s->rollback_enabled) ui->rollback = s->rollback_enabled(s->user_data) != 0;
        if (s->multitap_analog) ui->multitap_analog_on = s->multitap_analog(s->user_data) != 0;
    }
    // Everything from here to the closing EndDisabled is read-only for guests. The inner blocks
    // add their own disabling on top.
    ImGui::BeginDisabled(!snap.is_host);
    draw_connection_type(s, t);
    s2::text_in(t.text_dim, launcher_text("Manual Input Delay"));
    ImGui::SameLine();
    s2::text_in(t.text_dim, launcher_text("(frames)"));
    ImGui::Checkbox("##manual_input_delay", &ui->manual_input_delay);
    help_tooltip("Off (default): at match start the host sets input delay from the highest peer latency in the "
                 "lobby.\n\nOn: use the frame value to the right for every player.");
    ImGui::SameLine();
    ImGui::BeginDisabled(!ui->manual_input_delay);
    int delay = ui->input_delay_frames;
    ImGui::SetNextItemWidth(140);
    // InputInt reports each step and each typed change, and the clamped value is stored and sent
    // at once. Finishing the edit resends the stored, already clamped value.
    if (ImGui::InputInt("##lobby_input_delay", &delay, 1, 1)) lobby_set_input_delay(ui, s, delay);
    if (ImGui::IsItemDeactivatedAfterEdit()) lobby_set_input_delay(ui, s, ui->input_delay_frames);
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::SmallButton("?##input_delay_help");
    help_tooltip(kDelayHelp);
    // The prediction row is locked when rollback is off.
    ImGui::BeginDisabled(!ui->rollback);
    s2::text_in(t.text_dim, launcher_text("Manual Input Prediction"));
    ImGui::SameLine();
    s2::text_in(t.text_dim, launcher_text("(frames)"));
    ImGui::Checkbox("##manual_input_prediction", &ui->manual_input_prediction);
    help_tooltip("Rollback invent runway P. Off (default): host sets P from peer RTT at match start. On: use the "
                 "frame value to the right.\n\nLocked when Disable Rollback is on (delay-sync).");
    ImGui::SameLine();
    ImGui::BeginDisabled(!ui->manual_input_prediction);
    int pred = ui->input_prediction_frames;
    ImGui::SetNextItemWidth(140);
    if (ImGui::InputInt("##lobby_input_prediction", &pred, 1, 1)) lobby_set_input_prediction(ui, s, pred);
    if (ImGui::IsItemDeactivatedAfterEdit()) lobby_set_input_prediction(ui, s, ui->input_prediction_frames);
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::SmallButton("?##input_prediction_help");
    help_tooltip(kPredictionHelp);
    // Ends the rollback block. The guest block that began earlier ends after the multitap option.
    ImGui::EndDisabled();
    // The multitap option appears only when the model offers it, and it stays inside the
    // guest-disabled block.
    if (model_multitap_analog_offered(m)) {
        bool on = ui->multitap_analog_on;
        if (ImGui::Checkbox(launcher_text("Multitap analog (hack)"), &on)) lobby_set_multitap_analog(ui, s, on);
        help_tooltip("Host-enforced DualShock sticks on multitap tap seats for this match (match_caps.multitap_analog). "
                     "Off = faithful digital taps. Peers apply the host setting at launch.");
    }
    ImGui::EndDisabled();
    // Clearing the flag here lets end_panel close the popup on this same frame.
    if (ImGui::Button(launcher_text("Close"), ImVec2(120, 0))) ui->room_settings_open = false;
    end_panel(ui->room_settings_open);
}

void draw_lobby_mods(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LobbySnapshot& snap,
                     const LauncherTheme& t) {
    ModsService* mods = m ? m->mods_service : nullptr;
    // Without a mods service the panel is not drawn at all, even when its flag is set.
    if (!mods) return;
    if (!begin_panel(launcher_text("Lobby Mods"), &ui->lobby_mods_open)) return;
    // The host gets the editable feature list, and guests see the lobby's mod plan.
    if (snap.is_host) {
        s2::text_wrapped_in(t.text_dim, launcher_text("Everyone in this lobby runs the mods you pick here."));
        ImGui::BeginChild("##lobby_mod_list", ImVec2(480, 260), true);
        int shown = 0;
        int n = mods->feature_count ? mods->feature_count(mods->user_data) : 0;
        for (int i = 0; i < n; ++i) {
            ModFeatureInfo f;
            // Zeroed so any field that get_feature leaves unfilled reads as empty or zero.
            std::memset(&f, 0, sizeof f);
            if (!mods->get_feature || !mods->get_feature(mods->user_data, i, &f)) continue;
            terminate_mod_record(f);
            // Inactive features are skipped and not counted in shown.
            if (!launcher_mod_feature_active(mods, &f)) continue;
            // Two IDs, package and then feature, keep equal feature ids from different packages
            // apart. Both are popped after the separator.
            ImGui::PushID(f.package_id);
            ImGui::PushID(f.id);
            bool on = f.enabled != 0;
            // Sends the change by list index. The checkbox shows the new state only when
            // get_feature reports it on a later frame.
            if (ImGui::Checkbox("##en", &on)) lobby_set_mod_feature(m, s, i, on);
            if (f.warning) {
                ImGui::SameLine();
                s2::text_in(t.warning, "!");
                if (ImGui::IsItemHovered() && f.status[0]) ImGui::SetTooltip("%s", f.status);
            }
            ImGui::SameLine();
            ImGui::TextUnformatted(f.name);
            // Uses the package id when the package has no name. The "(package version)" text
            // appears when either part is non-empty, and snprintf truncates it to 299 characters.
            const char* package = f.package_name[0] ? f.package_name : f.package_id;
            if (package[0] || f.package_version[0]) {
                ImGui::SameLine();
                char pkg[300];
                std::snprintf(pkg, sizeof pkg, "(%s %s)", package, f.package_version);
                s2::text_in(t.text_dim, pkg);
            }
            // Options are listed, indented, only under enabled features that have options, and
            // only when the service can read them.
            if (f.enabled && f.option_count > 0 && mods->get_feature_option) {
                ImGui::Indent(24.0f);
                for (int k = 0; k < f.option_count; ++k) {
                    ModOptionInfo o{};
                    if (!mods->get_feature_option(mods->user_data, f.package_id, &f, k, &o)) continue;
                    terminate_mod_record(o);
                    draw_mod_feature_option(m, f, o);
                }
                ImGui::Unindent(24.0f);
            }
            ImGui::Separator();
            ImGui::PopID();
            ImGui::PopID();
            ++shown;
        }
        // When no active feature was listed, launcher_mod_active_count picks which of the two
        // messages is shown.
        if (!shown)
            s2::text_in(t.text_dim, launcher_text(launcher_mod_active_count(mods) ? "No mods enabled — vanilla match."
                                                                                  : "No mod features installed."));
        ImGui::EndChild();
        if (m->mod_status[0]) s2::text_wrapped_in(t.warning, m->mod_status);
    } else {
        draw_lobby_plan(m, ui, s, t);
    }
    if (ImGui::Button(launcher_text("Close"), ImVec2(120, 0))) ui->lobby_mods_open = false;
    end_panel(ui->lobby_mods_open);
}

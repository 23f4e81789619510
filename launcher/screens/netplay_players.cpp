// The player's network name, the menu on other players (ignore, block,
// report) and the report dialog. Names from peers are cleaned first.
#include <cstdio>
#include <cstring>

#include "launcher_model.h"
#include "moderation.h"
#include "netplay_service.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// key goes to the server in a report, label is what the combo shows.
struct Reason {
    const char* key;
    const char* label;
};
// The index into this table is what report_reason holds. Index 0 is the fallback for any value out
// of range.
constexpr Reason REASONS[7] = {{"harassment", "Harassment"},     {"hate_speech", "Hate speech"},
                               {"threats", "Threats"},           {"sexual_content", "Sexual content"},
                               {"spam", "Spam"},                 {"cheating_claim", "Cheating claim"},
                               {"other", "Something else"}};

// Unlike open_player_name_dialog, this also needs the service to offer sign-in.
bool signed_in(NetplayService* s) {
    return s && s->sign_in_state && s->sign_in_offered && s->sign_in_offered(s->user_data) &&
           s->sign_in_state(s->user_data) == 2;
}

// Clears the flag and the error only. The ImGui popup is closed by the caller.
void close_name_dialog(NetplayUi* ui) {
    ui->name_dialog_open = false;
    ui->name_error[0] = '\0';
}

}  // namespace

// Any index outside 0..6 maps to entry 0: 9 gives "harassment".
const char* report_reason_key(int reason) { return REASONS[(reason >= 0 && reason < 7) ? reason : 0].key; }

// Returns true and closes the dialog on success. It returns false when the cleaned name is empty
// or the service rejects it, and rejection also sets name_error. The name_rejected check runs in
// every sign-in state. A signed-in player's name goes to set_display_name, where a non-zero result
// counts as rejection, and ui->player_name is left alone. A guest's name replaces player_name.
bool player_name_save(NetplayUi* ui, NetplayService* s) {
    char name[64];
    peer_text_clean(ui->name_edit, name, sizeof name, PEER_NAME_MAX);
    if (!name[0]) return false;
    const char* rejected = "That name can't be used. Please pick another one.";
    bool in = signed_in(s);
    if (s) {
        if (s->name_rejected && s->name_rejected(s->user_data, name)) {
            s2::copy(ui->name_error, sizeof ui->name_error, rejected);
            return false;
        }
        if (in) {
            if (s->set_display_name && s->set_display_name(s->user_data, name)) {
                s2::copy(ui->name_error, sizeof ui->name_error, rejected);
                return false;
            }
            if (s->set_player_name) s->set_player_name(s->user_data, name);
            close_name_dialog(ui);
            return true;
        }
    } else if (in) {
        close_name_dialog(ui);
        return true;
    }
    // Guest: a lobby name still at the old default follows the new name.
    char old_default[96];
    // The default is built from the name before it is changed, so it can be recognised.
    std::snprintf(old_default, sizeof old_default, "%s's Lobby", ui->player_name);
    s2::copy(ui->player_name, sizeof ui->player_name, name);
    // "Ana's Lobby" becomes "Bo's Lobby" when Ana renames to Bo, and an empty lobby name gets the
    // new default too. A lobby name the player typed, such as "Fight night", is kept.
    if (!ui->lobby_name[0] || !std::strcmp(ui->lobby_name, old_default))
        std::snprintf(ui->lobby_name, sizeof ui->lobby_name, "%s's Lobby", ui->player_name);
    if (s && s->set_player_name) s->set_player_name(s->user_data, ui->player_name);
    close_name_dialog(ui);
    return true;
}

// The modal is opened again on any frame where name_dialog_open is set but the popup isn't. The
// sign-in section appears only when the service offers sign-in. State 2 shows the account's
// cleaned name and handle with a sign-out button, state 1 a waiting note, and any other state a
// sign-in button. A failed start_sign_in puts the service's error, cleaned, into name_error.
void draw_player_name(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    if (!ui->name_dialog_open) return;
    if (!ImGui::IsPopupOpen("Player Name")) ImGui::OpenPopup("Player Name");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal("Player Name", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    bool support = s && s->sign_in_state && s->sign_in_offered && s->sign_in_offered(s->user_data);
    const char* label = "Player name";
    if (support) {
        int state = s->sign_in_state(s->user_data);
        if (state == 2) {
            s2::text_in(t.text_dim, launcher_text("Signed in as"));
            const char* n = s->signed_in_name ? s->signed_in_name(s->user_data) : nullptr;
            char clean[64], shown[128];
            peer_text_clean(n && *n ? n : "Signed in", clean, sizeof clean, PEER_NAME_MAX);
            prepare_emoji_text(clean, shown, sizeof shown);
            s2::text_in(t.success, shown);
            const char* h = s->signed_in_handle ? s->signed_in_handle(s->user_data) : nullptr;
            if (h && *h) {
                char handle[96], line[100];
                peer_text_clean(h, handle, sizeof handle, 63);
                std::snprintf(line, sizeof line, "@%s", handle);
                s2::text_in(t.text_dim, line);
            }
            if (ImGui::Button(launcher_text("Sign out"), ImVec2(120, 0))) {
                if (s->sign_out) s->sign_out(s->user_data);
                ui->name_error[0] = '\0';
            }
            // When signed in, the edit field is labelled as the display name other players see.
            label = "Display name (other players see this)";
        } else if (state == 1) {
            s2::text_in(t.link, launcher_text("Waiting for Discord…"));
            s2::text_wrapped_in(t.text_dim, launcher_text("Finish signing in on the page that opened in your browser, "
                                                          "then come back here."));
        } else {
            s2::text_wrapped_in(t.text_dim, launcher_text("Sign in with Discord so your name is yours across sessions. "
                                                          "Optional — you can play as a guest."));
            if (ImGui::Button(launcher_text("Sign in with Discord"), ImVec2(200, 0)) && s->start_sign_in) {
                if (s->start_sign_in(s->user_data) != 0) {
                    const char* e = s->sign_in_error ? s->sign_in_error(s->user_data) : nullptr;
                    peer_text_clean(e && *e ? e : "Could not start the sign-in.", ui->name_error, sizeof ui->name_error,
                                    sizeof ui->name_error - 1);
                } else {
                    ui->name_error[0] = '\0';
                }
            }
        }
        ImGui::Spacing();
        ImGui::Separator();
        ImGui::Spacing();
    }
    s2::text_in(t.text_dim, launcher_text(label));
    ImGui::SetNextItemWidth(320.0f);
    bool enter = ImGui::InputText("##player_name", ui->name_edit, sizeof ui->name_edit,
                                  ImGuiInputTextFlags_EnterReturnsTrue);
    // An edit clears the error. The error is drawn only on frames the field wasn't edited.
    if (ImGui::IsItemEdited()) ui->name_error[0] = '\0';
    else if (ui->name_error[0]) s2::text_wrapped_in(t.warning, ui->name_error);
    if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
        // The name the player goes by: the account's when signed in.
        s2::copy(m->settings.player_name, sizeof m->settings.player_name, ui->player_name);
        s2::copy(ui->name_edit, sizeof ui->name_edit, player_display_name(m));
        close_name_dialog(ui);
        // With no name at all the screen can't be used. The prompt flag is reset and screen 0 is
        // selected, so coming back prompts again.
        if (!ui->name_edit[0]) {
            ui->name_prompted = false;
            model_set_screen(m, 0);
        }
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!ui->name_edit[0]);
    bool save = ImGui::Button(launcher_text("Save"), ImVec2(120, 0));
    ImGui::EndDisabled();
    // Enter and Save share one path. The popup closes only when the save succeeds, so a rejected
    // name keeps the dialog open and shows its error.
    if ((save || enter) && ui->name_edit[0] && player_name_save(ui, s)) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// Only in netplay_mode 2. It opens as a context menu on the item drawn just before the call. The
// header shows the cleaned name, or "Player". With no account id there is only an explanation.
void draw_player_menu(NetplayUi* ui, const LauncherTheme& t, const char* account_id, const char* name,
                      const char* message_id) {
    if (ui->netplay_mode != 2) return;
    if (!ImGui::BeginPopupContextItem("##player_menu")) return;
    char clean[96], shown[96];
    peer_text_clean(name && *name ? name : "Player", clean, sizeof clean, 95);
    prepare_emoji_text(clean, shown, sizeof shown);
    s2::text_in(t.text_dim, shown);
    ImGui::Separator();
    if (!account_id || !*account_id) {
        s2::text_in(t.text_dim, launcher_text("Signed-out players cannot be ignored:"));
        s2::text_in(t.text_dim, launcher_text("there is no account to remember."));
        ImGui::EndPopup();
        return;
    }
    // Kind 0 is unlisted, 1 is ignored and 2 is blocked, as moderation_set is called below. Ignore
    // switches between 0 and 1 and is disabled at 2. Block switches between 2 and 0, so unblocking
    // an account also removes its ignore.
    int kind = moderation_kind(account_id);
    ImGui::BeginDisabled(kind == 2);
    if (ImGui::MenuItem(launcher_text("Ignore Player"), nullptr, kind != 0)) moderation_set(account_id, clean, kind == 0 ? 1 : 0);
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", launcher_text(kind == 2 ? "Already blocked, which includes this"
                                                        : "Hide their chat. They can still be in your lobby."));
    if (ImGui::MenuItem(launcher_text("Block Player"), nullptr, kind == 2)) moderation_set(account_id, clean, kind == 2 ? 0 : 2);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", launcher_text("Hide their chat, hide them from the lists, and ask the matchmaker not "
                                              "to pair you."));
    // Report Message appears only for a specific message. It resets the reason to entry 0, clears
    // the note and error, and opens the report dialog.
    if (message_id && *message_id) {
        ImGui::Separator();
        if (ImGui::MenuItem(launcher_text("Report Message..."))) {
            s2::copy(ui->report_message_id, sizeof ui->report_message_id, message_id);
            s2::copy(ui->report_player, sizeof ui->report_player, clean);
            ui->report_note[0] = ui->report_error[0] = '\0';
            ui->report_reason = 0;
            ui->report_open = true;
        }
    }
    ImGui::Separator();
    if (ImGui::MenuItem(launcher_text("Moderation list..."))) ui->moderation_list_open = true;
    ImGui::EndPopup();
}

bool report_send(NetplayUi* ui, NetplayService* s) {
    if (!s || !s->report_messages || !ui->report_message_id[0]) return false;
    // Out-of-range reasons are clamped to 0 before the key is looked up.
    if (ui->report_reason < 0 || ui->report_reason > 6) ui->report_reason = 0;
    const char* ids[1] = {ui->report_message_id};
    // A single message id is sent. A non-zero result keeps the dialog open with an error. Success
    // closes it and reports on the lobby status line.
    if (s->report_messages(s->user_data, ids, 1, report_reason_key(ui->report_reason), ui->report_note) != 0) {
        s2::copy(ui->report_error, sizeof ui->report_error, "Could not send the report. Are you still connected?");
        return false;
    }
    ui->report_open = false;
    s2::copy(ui->lobby_status, sizeof ui->lobby_status, "Report sent to the moderation queue.");
    return true;
}

// report_player was already cleaned by draw_player_menu, so here it is only prepared for emoji.
// The reason is clamped before it indexes REASONS. Send is disabled without a report callback or a
// message id.
void draw_report_message(NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    if (!ui->report_open) return;
    if (!ImGui::IsPopupOpen("Report Message")) ImGui::OpenPopup("Report Message");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(520, 0), ImGuiCond_Appearing);
    if (!ImGui::BeginPopupModal("Report Message", nullptr, 0)) return;
    s2::text_in(t.text_dim, launcher_text("Reporting a message from"));
    ImGui::SameLine();
    char player[96];
    prepare_emoji_text(ui->report_player, player, sizeof player);
    ImGui::TextUnformatted(player);
    if (ui->report_reason < 0 || ui->report_reason > 6) ui->report_reason = 0;
    ImGui::TextUnformatted(launcher_text("Reason"));
    ImGui::SetNextItemWidth(260);
    if (ImGui::BeginCombo("##report_reason", launcher_text(REASONS[ui->report_reason].label))) {
        for (int i = 0; i < 7; ++i)
            if (ImGui::Selectable(launcher_text(REASONS[i].label), i == ui->report_reason)) ui->report_reason = i;
        ImGui::EndCombo();
    }
    ImGui::TextUnformatted(launcher_text("Anything to add (optional)"));
    ImGui::SetNextItemWidth(460);
    ImGui::InputTextWithHint("##report_note", launcher_text("What happened, in a sentence"), ui->report_note,
                             sizeof ui->report_note);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460);
    s2::text_in(t.text_dim, launcher_text("The server already has the message and records its own copy, along with a "
                                          "little of the conversation around it. Nothing is sent from here except the "
                                          "reason and your note."));
    ImGui::PopTextWrapPos();
    if (ui->report_error[0]) s2::text_in(t.warning, ui->report_error);
    if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
        ui->report_open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!(s && s->report_messages && ui->report_message_id[0]));
    if (ImGui::Button(launcher_text("Send Report"), ImVec2(150, 0)) && report_send(ui, s)) ImGui::CloseCurrentPopup();
    ImGui::EndDisabled();
    ImGui::EndPopup();
}

void join_automatch_queue(NetplayUi* ui, NetplayService* s, const char* queue) {
    if (!s || !s->join_queue) return;
    // A null queue is sent as an empty string. On failure the service's message, or a default
    // text, is cleaned into the lobby status. Success clears the status.
    if (s->join_queue(s->user_data, queue ? queue : "") != 0) {
        const char* msg = s->matchmaking_message ? s->matchmaking_message(s->user_data) : nullptr;
        peer_text_clean(msg && *msg ? msg : "Could not join the automatch queue.", ui->lobby_status,
                        sizeof ui->lobby_status, sizeof ui->lobby_status - 1);
    } else {
        ui->lobby_status[0] = '\0';
    }
}

// The return value marks the last five seconds as urgent: 5 gives true, 6 gives false.
bool match_offer_countdown(const MatchOffer& offer, char* out, size_t size) {
    std::snprintf(out, size, "Auto-declines in %ds", offer.seconds_left);
    return offer.seconds_left <= 5;
}

// Has two parts. The queue picker modal runs while automatch_open is set. The match modal follows
// automatch_state every frame: state 2 shows a countdown with Accept and Decline, and state 3
// shows the waiting text.
void draw_automatch(NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    if (!s) return;
    if (ui->automatch_open) {
        if (!ImGui::IsPopupOpen("Automatch")) ImGui::OpenPopup("Automatch");
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        if (ImGui::BeginPopupModal("Automatch", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::PushTextWrapPos(440);
            ImGui::TextUnformatted(launcher_text(
                "Pick a queue. The server owns these settings for the whole match -- both players agreed to them by "
                "queueing here, so neither side can change them once a pair is found."));
            ImGui::PopTextWrapPos();
            int count = s->queue_count ? s->queue_count(s->user_data) : 0;
            if (count <= 0) s2::text_in(t.warning, launcher_text("This server has no automatch queues."));
            for (int i = 0; i < count; ++i) {
                QueueInfo q;
                std::memset(&q, 0, sizeof q);
                if (!s->get_queue || !s->get_queue(s->user_data, i, &q)) continue;
                char id[48], label[64], desc[128], release[48];
                // The cleaned id is the one sent to join_automatch_queue. The label falls back to
                // it when empty.
                peer_text_clean(q.id, id, sizeof id, 47);
                peer_text_clean(q.label, label, sizeof label, 63);
                peer_text_clean(q.description, desc, sizeof desc, 127);
                peer_text_clean(q.release, release, sizeof release, 47);
                ImGui::PushID(i);
                char button[96];
                // "###queue" fixes the button's ID, so the shown label can change without changing
                // the ID. PushID(i) keeps the ID unique per queue.
                std::snprintf(button, sizeof button, "%s###queue", label[0] ? label : id);
                if (ImGui::Button(button, ImVec2(280, 34))) {
                    join_automatch_queue(ui, s, id);
                    ui->automatch_open = false;
                    ImGui::CloseCurrentPopup();
                }
                if (desc[0]) s2::text_in(t.text_dim, desc);
                if (release[0]) {
                    char line[64];
                    std::snprintf(line, sizeof line, "Release %s", release);
                    s2::text_in(t.text_dim, line);
                }
                ImGui::PopID();
            }
            if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
                ui->automatch_open = false;
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    }
    int state = s->automatch_state ? s->automatch_state(s->user_data) : 0;
    if (state != 2 && state != 3) {
        // Any other state resets the flag, so the next offer opens the modal again.
        ui->match_found_open = false;
        return;
    }
    if (!ui->match_found_open) {
        ImGui::OpenPopup("Match found");
        ui->match_found_open = true;
    }
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal("Match found", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    MatchOffer offer;
    std::memset(&offer, 0, sizeof offer);
    bool have = s->get_match_offer && s->get_match_offer(s->user_data, &offer);
    char name[64] = {0};
    if (have) {
        // Offer strings are terminated before they are cleaned.
        offer.name[63] = offer.handle[63] = offer.queue[63] = '\0';
        peer_text_clean(offer.name, name, sizeof name, 63);
        char country[sizeof offer.country + 1];
        std::memcpy(country, offer.country, sizeof offer.country);
        country[sizeof offer.country] = '\0';
        country_flag_text(t, country);
        ImGui::TextUnformatted(name[0] ? name : launcher_text("Opponent"));
        char line[128], clean[64];
        if (offer.handle[0]) {
            peer_text_clean(offer.handle, clean, sizeof clean, 63);
            std::snprintf(line, sizeof line, "@%s", clean);
            s2::text_in(t.text_dim, line);
        }
        if (offer.queue[0]) {
            peer_text_clean(offer.queue, clean, sizeof clean, 63);
            std::snprintf(line, sizeof line, "Queue: %s", clean);
            s2::text_in(t.text_dim, line);
        }
        if (offer.latency_ms < 0) std::snprintf(line, sizeof line, "%s", "Estimated latency: unknown");
        else std::snprintf(line, sizeof line, "Estimated latency: ~%d ms", offer.latency_ms);
        s2::text_in(t.text_dim, line);
    } else {
        ImGui::TextUnformatted(launcher_text("An opponent is ready."));
    }
    if (state == 2) {
        if (have) {
            char line[64];
            // The countdown is shown only when an offer was actually fetched.
            bool urgent = match_offer_countdown(offer, line, sizeof line);
            s2::text_in(urgent ? t.warning : t.text, line);
        }
        // Accept answers 1 and Decline answers 0. Without an answer callback the buttons do
        // nothing.
        if (ImGui::Button(launcher_text("Accept"), ImVec2(140, 34)) && s->answer_match_offer)
            s->answer_match_offer(s->user_data, 1);
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Decline"), ImVec2(140, 34)) && s->answer_match_offer)
            s->answer_match_offer(s->user_data, 0);
        s2::text_in(t.text_dim, launcher_text("Declining or letting this lapse puts you on a short queue cooldown."));
    } else {
        char line[128];
        // Falls back to "the other player" when no name came with the offer.
        std::snprintf(line, sizeof line, "Waiting for %s to accept...", name[0] ? name : "the other player");
        s2::text_in(t.link, line);
        s2::text_in(t.text_dim, launcher_text("If they decline you go back to the front of the queue, not the back."));
    }
    ImGui::EndPopup();
}

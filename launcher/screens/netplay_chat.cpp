// Network-play pieces that handle what peers send: the error line, the chat
// areas and the guest's view of the lobby's mod plan.
#include <cstdio>
#include <cstring>

#include "launcher_model.h"
#include "launcher_screens.h"
#include "moderation.h"
#include "netplay_service.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

struct ErrorText {
    const char* code;
    const char* text;
};

constexpr ErrorText ERROR_TEXTS[] = {
    {"password_invalid", "That password can't be used. Use a shorter one without control characters."},
    {"need_players", "Need two players before starting."},
    {"missing_endpoints", "Peer connection info missing — have guests rejoin, then retry Play."},
    {"relay_unavailable",
     "Lobby UDP SFU is unavailable. Fix INPUT_RELAY_* on the lobby server (online matches require it)."},
    {"host_slot_fixed", "Host stays in seat 1. Rearrange guests among the other seats."},
    {"not_host", "Only the host can start the match."},
    {"not_all_ready", "Lobby server is outdated (ready gate). Retry Play, or redeploy kestrel-net-server main."},
    {"connect_timeout_ice", "Online connection timed out. Allow the game through your firewall, then rejoin and retry."},
    {"connect_timeout_lan",
     "LAN connection timed out. Check the address, firewall, and that both players are still in the lobby."},
    {"peer_disconnected", "The other player stopped responding. Rejoin to retry."},
    {"transport_unavailable", "Online transport could not start. This build must include ICE/NAT traversal."},
    {"netplay_start_failed", "Netplay could not start. Check the log and retry."},
    {"disc_mismatch", "Disc dump does not match the host (TOC / tracks). Mount the same supported .cue dump."},
    {"version_mismatch", "Game version does not match the lobby."},
    {"game_mismatch", "This lobby is for a different game."},
    {"peer_needs_mods",
     "Cannot start yet: a player is missing mods this lobby uses. Open Mods to see who, or turn the mod off."},
    {"need_mods", "This lobby needs mods you do not have. Open Mods to see which, install them, then join again."},
    {"mod_offer_too_large", "Too many mods installed to announce to the lobby. Remove some and try again."},
};

void status(NetplayUi* ui, const char* text) { s2::copy(ui->lobby_status, sizeof ui->lobby_status, text); }

}  // namespace

// Reads the service's pending error code once per call and sends it to one of four places: the
// name dialog, the host dialog, a matchmaking status line, or the lobby status line through the
// ERROR_TEXTS table. Each branch ends by clearing the error in the service, so the same code is
// not handled again on the next frame.
void show_lobby_error(NetplayUi* ui, NetplayService* s) {
    if (!ui || !s || !s->last_error_code) return;
    const char* code = s->last_error_code(s->user_data);
    if (!code || !*code) return;
    char clean[160];
    // The raw code comes from a peer or server, so a cleaned copy is made up front; only the
    // fallback "Lobby error:" line below shows it.
    peer_text_clean(code, clean, sizeof clean, sizeof clean - 1);
    if (!std::strcmp(code, "name_rejected")) {
        // Clearing the stored name and opening the dialog makes the player choose a new name;
        // name_prompted marks that the prompt has already been shown.
        ui->player_name[0] = '\0';
        ui->name_dialog_open = true;
        ui->name_prompted = true;
        s2::copy(ui->name_error, sizeof ui->name_error, "That name can't be used. Please pick another one.");
    } else if (!std::strcmp(code, "lobby_name_rejected")) {
        ui->host_dialog_open = true;
        s2::copy(ui->host_error, sizeof ui->host_error, "That lobby name can't be used. Please rename the lobby.");
    } else if (!std::strcmp(code, "cooldown")) {
        // The server's own cooldown message is preferred; if the hook is missing or returns an
        // empty string, the fixed "Cooldown For Declining" text is used.
        const char* msg = s->matchmaking_message ? s->matchmaking_message(s->user_data) : nullptr;
        char text[160];
        peer_text_clean(msg && *msg ? msg : "Cooldown For Declining", text, sizeof text, sizeof text - 1);
        char line[200];
        std::snprintf(line, sizeof line, "Matchmaking: %s", text);
        // The joined line is cleaned again so the "Matchmaking: " prefix plus the message is cut
        // to fit lobby_status.
        peer_text_clean(line, ui->lobby_status, sizeof ui->lobby_status, sizeof ui->lobby_status - 1);
    } else {
        const ErrorText* found = nullptr;
        // Every entry is compared with no early exit, so if a code appeared twice the later entry
        // would win; each code in the table is listed once.
        for (const ErrorText& e : ERROR_TEXTS)
            if (!std::strcmp(code, e.code)) found = &e;
        if (found) status(ui, launcher_text(found->text));
        else {
            // Cut on a character boundary, never inside one.
            char line[200];
            std::snprintf(line, sizeof line, "Lobby error: %s", clean);
            peer_text_clean(line, ui->lobby_status, sizeof ui->lobby_status, sizeof ui->lobby_status - 1);
        }
    }
    // clear_error is optional; without it the same code stays pending and is handled again on the
    // next call.
    if (s->clear_error) s->clear_error(s->user_data);
}

// Own and system lines always show; other lines are hidden when their account id is on the
// moderation list.
bool chat_line_visible(const ChatLine& line) {
    if (line.is_system || line.is_self) return true;
    // account_id is a fixed array that need not end in a NUL, so it is copied into a buffer one
    // byte longer and terminated before the lookup.
    char account[sizeof line.account_id + 1];
    std::memcpy(account, line.account_id, sizeof line.account_id);
    account[sizeof line.account_id] = '\0';
    return !moderation_is_listed(account);
}

// Copies UTF-8 text into out and swaps each 3-byte sequence that launcher_emoji_cluster recognises
// for the cluster it returns. out must hold at least 1024 bytes, because cap is fixed here and not
// passed in.
void restore_emoji_text(const char* text, char* out) {
    const size_t cap = 1024;
    size_t o = 0;
    if (text) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        size_t len = std::strlen(text), i = 0;
        while (i < len) {
            unsigned char c = p[i];
            // The sequence length comes from the lead byte alone: 110xxxxx gives 2, 1110xxxx gives
            // 3, 11110xxx gives 4, anything else gives 1. Continuation bytes are not checked.
            size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
            // A sequence cut short by the end of the string is copied one byte at a time, so p[i +
            // 1] and p[i + 2] below are read only when both exist.
            if (n > len - i) n = 1;
            const char* piece = text + i;
            size_t piece_len = n;
            if (n == 3) {
                // Rebuilds the 16-bit code point from 4 + 6 + 6 payload bits; for example, bytes
                // E2 9C 93 give 0x2713.
                uint32_t cp = (uint32_t(c & 0x0F) << 12) | (uint32_t(p[i + 1] & 0x3F) << 6) | uint32_t(p[i + 2] & 0x3F);
                size_t cluster_len = 0;
                if (const char* cluster = launcher_emoji_cluster(cp, &cluster_len)) {
                    piece = cluster;
                    piece_len = cluster_len;
                }
            }
            // Copying stops before any piece that would not fit in cap - 1 bytes, so a replacement
            // cluster is never split and the terminator always has room.
            if (o + piece_len > cap - 1) break;
            std::memcpy(out + o, piece, piece_len);
            o += piece_len;
            i += n;
        }
    }
    out[o] = '\0';
}

// Run on every edit of the chat box. It turns the buffer into plain text, then back into the glyph
// form that prepare_emoji_input_text produces, and rewrites the buffer only when that form
// differs.
void emoji_input_edit(ImGuiInputTextCallbackData* data) {
    if (!data || !data->Buf) return;
    char plain[1024], glyphs[1024];
    restore_emoji_text(data->Buf, plain);
    prepare_emoji_input_text(plain, glyphs, sizeof glyphs);
    size_t n = std::strlen(glyphs);
    // No rewrite if nothing changed, which stops the callback from feeding back into itself. No
    // rewrite either if the converted text would not fit in ImGui's buffer, so the typed text is
    // left as is.
    if (!std::strcmp(glyphs, data->Buf) || n >= size_t(data->BufSize)) return;
    // Where the cursor stands in the converted text: convert what lay before it.
    char before[1024];
    // The cursor is clamped to the text length and to the 1023 bytes that before can hold, so the
    // memcpy below stays inside both buffers.
    size_t cursor = data->CursorPos < 0 ? 0 : size_t(data->CursorPos);
    size_t text_len = std::strlen(data->Buf);
    if (cursor > text_len) cursor = text_len;
    if (cursor > 1023) cursor = 1023;
    std::memcpy(before, data->Buf, cursor);
    before[cursor] = '\0';
    char before_plain[1024], before_glyphs[1024];
    restore_emoji_text(before, before_plain);
    prepare_emoji_input_text(before_plain, before_glyphs, sizeof before_glyphs);
    int pos = int(std::strlen(before_glyphs));
    if (pos > int(n)) pos = int(n);
    // Replacing the whole buffer through DeleteChars/InsertChars keeps ImGui's length and dirty
    // flags correct. Setting all three positions then puts the cursor where it stood and drops any
    // selection.
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, glyphs);
    data->CursorPos = data->SelectionStart = data->SelectionEnd = pos;
}

// Only CallbackEdit events are acted on. The callback always returns 0.
int emoji_input_callback(ImGuiInputTextCallbackData* data) {
    if (data && data->EventFlag == ImGuiInputTextFlags_CallbackEdit) emoji_input_edit(data);
    return 0;
}

// Trims spaces only at both ends, expands glyphs back to emoji, cleans the text to PEER_CHAT_MAX,
// and sends it. The input box is cleared only after the channel accepts the line, so a failed send
// leaves the text in place to retry.
bool chat_send_input(NetplayUi* ui, const ChatChannel& ch, const char* failure_text, ChatState* st) {
    const char* start = st->input;
    while (*start == ' ') ++start;
    size_t len = std::strlen(start);
    while (len && start[len - 1] == ' ') --len;
    // A line of only spaces sends nothing and leaves the input as typed.
    if (!len) return false;
    char line[256];
    char trimmed[256];
    std::memcpy(trimmed, start, len);
    trimmed[len] = '\0';
    // Glyph code points go back to the emoji they stand for; what we send
    // is held to the same rules as what we show.
    char restored[1024];
    restore_emoji_text(trimmed, restored);
    peer_text_clean(restored, line, sizeof line, PEER_CHAT_MAX);
    // Cleaning can remove every character; such a line is dropped without any message to the
    // player.
    if (!line[0]) return false;
    // A missing send hook counts as a failure, the same as a non-zero result, and shows
    // failure_text in the lobby status.
    if (!ch.send || ch.send(ch.user_data, line) != 0) {
        status(ui, launcher_text(failure_text));
        return false;
    }
    st->input[0] = '\0';
    return true;
}

// Draws one chat area: a scrolling log filled from the channel's hooks, then an input row with a
// Send button. ChatState keeps the draft, the last sequence seen and a refocus flag from one frame
// to the next.
void draw_chat(NetplayUi* ui, const LauncherTheme& t, const ChatChannel& ch, const char* id, const char* title,
               const char* empty_text, const char* hint, const char* failure_text, ChatState* st) {
    ImGui::PushID(id);
    s2::text_in(t.link, launcher_text(title));
    ImGui::Spacing();
    int count = ch.count ? ch.count(ch.user_data) : 0;
    // The log takes the height that is left after the input row and a 10-pixel gap, but never less
    // than 80 pixels.
    float h = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeight() - 10.0f;
    ImGui::BeginChild("##chat_log", ImVec2(0, h < 80.0f ? 80.0f : h), true);
    ImGui::PushTextWrapPos(0.0f);
    if (count <= 0) {
        s2::text_in(t.text_dim, launcher_text(empty_text));
    } else {
        // last ends up as the sequence of the last line fetched, hidden ones included. A change
        // against the stored value means new traffic and scrolls the log to the bottom once.
        int32_t last = st->last_sequence;
        for (int i = 0; i < count; ++i) {
            ChatLine line;
            // Zeroing the line first means a getter that fills only some fields leaves the rest
            // empty rather than as leftover stack bytes.
            std::memset(&line, 0, sizeof line);
            if (!ch.get_line || !ch.get_line(ch.user_data, i, &line)) continue;
            last = line.sequence;
            if (!chat_line_visible(line)) continue;
            // text, name, account_id and message_id are fixed arrays that may be full to the last
            // byte, so each one is copied and NUL-terminated before use.
            char raw_text[sizeof line.text + 1];
            std::memcpy(raw_text, line.text, sizeof line.text);
            raw_text[sizeof line.text] = '\0';
            char clean_text[256], text[640];
            peer_text_clean(raw_text, clean_text, sizeof clean_text, PEER_CHAT_MAX);
            prepare_emoji_text(clean_text, text, sizeof text);
            if (line.is_system) {
                s2::text_wrapped_in(t.text_dim, text);
                continue;
            }
            char raw_name[sizeof line.name + 1];
            std::memcpy(raw_name, line.name, sizeof line.name);
            raw_name[sizeof line.name] = '\0';
            char clean_name[64], name[128];
            peer_text_clean(raw_name, clean_name, sizeof clean_name, PEER_NAME_MAX);
            prepare_emoji_text(clean_name, name, sizeof name);
            // An empty name, after cleaning, shows as "?" so the line still has a clickable
            // speaker.
            s2::text_in(line.is_self ? t.success : t.accent, name[0] ? name : "?");
            if (!line.is_self) {
                char account[sizeof line.account_id + 1], message[sizeof line.message_id + 1];
                std::memcpy(account, line.account_id, sizeof line.account_id);
                account[sizeof line.account_id] = '\0';
                std::memcpy(message, line.message_id, sizeof line.message_id);
                message[sizeof line.message_id] = '\0';
                // The row index gives each player menu its own ImGui ID, because the same name can
                // speak on many rows.
                ImGui::PushID(i);
                draw_player_menu(ui, t, account, clean_name, message);
                ImGui::PopID();
            }
            ImGui::SameLine();
            ImGui::TextUnformatted(text);
        }
        if (last != st->last_sequence) {
            ImGui::SetScrollHereY(1.0f);
            st->last_sequence = last;
        }
    }
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
    // Leaves room for the 72-pixel Send button and the 8-pixel gap set by SameLine below.
    float w = ImGui::GetContentRegionAvail().x - 72.0f - 8.0f;
    // Focus is set on the frame after Enter, because ImGui drops focus from the box when
    // EnterReturnsTrue fires.
    if (st->refocus) {
        ImGui::SetKeyboardFocusHere();
        st->refocus = false;
    }
    ImGui::SetNextItemWidth(w);
    bool enter = ImGui::InputTextWithHint("##chat_edit", launcher_text(hint), st->input, sizeof st->input,
                                          ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackEdit,
                                          emoji_input_callback);
    if (ImGui::IsItemActive()) emoji_typing_mark();
    ImGui::SameLine(0.0f, 8.0f);
    bool send = ImGui::Button(launcher_text("Send"), ImVec2(72.0f, 0.0f));
    if (enter) st->refocus = true;
    // Enter and the button both go through chat_send_input, which does nothing for blank input.
    if (enter || send) chat_send_input(ui, ch, failure_text, st);
    ImGui::PopID();
}

// Downloads need both checks. A missing mod_download_supported hook counts as supported, but a
// missing mod_download_verified hook counts as not verified, so without it downloads stay off.
bool lobby_downloads_allowed(NetplayService* s) {
    if (!s) return false;
    bool supported = !s->mod_download_supported || s->mod_download_supported(s->user_data) != 0;
    bool verified = s->mod_download_verified && s->mod_download_verified(s->user_data) != 0;
    return supported && verified;
}

// Writes a message for the player into out and returns out; an empty string means the download
// started. A null package asks for every missing mod at once.
const char* lobby_download(NetplayService* s, const char* package, const char* name, char* out, size_t size) {
    out[0] = '\0';
    // The refusal message is written before any hook is called, so nothing is fetched when the
    // lobby's mods cannot be checked.
    if (!lobby_downloads_allowed(s)) {
        s2::copy(out, size, "Mods cannot be downloaded from this lobby: this build cannot check them before they are "
                            "installed. Install them yourself to play.");
        return out;
    }
    char clean[128];
    peer_text_clean(name, clean, sizeof clean, 127);
    if (!package) {
        // A missing hook gives -1, the same as a failed start.
        int r = s->download_all_mods ? s->download_all_mods(s->user_data) : -1;
        if (r != 0)
            s2::copy(out, size, "The download did not start. Leave and re-join to be offered these mods, or install "
                                "them yourself.");
        return out;
    }
    int r = s->download_mod ? s->download_mod(s->user_data, package) : -1;
    // For one mod, -2 means another download is already running.
    if (r == -2) std::snprintf(out, size, "Already downloading — let it finish, then get %s.", clean);
    else if (r != 0) std::snprintf(out, size, "Could not start the download for %s.", clean);
    return out;
}

namespace {

// The download mark at the right edge of a plan row: a square one line
// high plus 4, with an arrow pointing down.
void download_arrow(ImDrawList* dl, ImVec2 a, float side, ImU32 c) {
    float cx = a.x + side * 0.5f;
    dl->AddLine(ImVec2(cx, a.y + side * 0.2f), ImVec2(cx, a.y + side * 0.68f), c, 2.0f);
    dl->AddTriangleFilled(ImVec2(cx - side * 0.22f, a.y + side * 0.5f), ImVec2(cx + side * 0.22f, a.y + side * 0.5f),
                          ImVec2(cx, a.y + side * 0.74f), c);
    dl->AddLine(ImVec2(a.x + side * 0.22f, a.y + side * 0.84f), ImVec2(a.x + side * 0.78f, a.y + side * 0.84f), c, 2.0f);
}

// Draws the last cell of a plan row. It shows a small progress bar while this mod's state is 0–99,
// otherwise a download arrow. The arrow is live when downloads are allowed and dimmed with a
// tooltip when they are not.
void plan_row_download(LauncherModel* m, NetplayService* s, const LauncherTheme& t, const LobbyPlanEntry& e,
                       const char* name, const char* package, int state, bool allowed) {
    float side = ImGui::GetTextLineHeight() + 4.0f;
    float right = ImGui::GetWindowContentRegionMax().x;
    // Right-aligns the cell to the content edge. When the row text already reaches past that
    // point, the cell just follows the text.
    ImGui::SameLine(right - side > ImGui::GetCursorPosX() ? right - side : 0.0f);
    if (state >= 0 && state <= 99) {
        ImGui::ProgressBar(float(state) / 100.0f, ImVec2(side, side), "");
        // %% prints one literal percent sign after the number.
        if (ImGui::IsItemHovered()) ImGui::SetTooltip(launcher_text("Downloading… %d%%"), state);
        return;
    }
    ImVec2 a = ImGui::GetCursorScreenPos();
    if (allowed) {
        // pressed is read before drawing so the arrow can use the hover colour from this same
        // frame.
        bool pressed = ImGui::InvisibleButton("##get", ImVec2(side, side));
        bool hot = ImGui::IsItemHovered();
        download_arrow(ImGui::GetWindowDrawList(), a, side, ImGui::GetColorU32(s2::col(hot ? t.accent : t.text)));
        if (hot)
            ImGui::SetTooltip(launcher_text(e.installed ? "Get %s %s from the host again (replaces your copy — use this "
                                                          "if the mod is not working)"
                                                        : "Download %s %s from the host"),
                              name, package);
        // The stored e.package is passed, not the cleaned copy, so the service gets the exact id
        // it listed; the result goes into the model's mod status line.
        if (pressed) lobby_download(s, e.package, name, m->mod_status, sizeof m->mod_status);
    } else {
        // The dimmed arrow still gets an invisible button of the same size, so the layout does not
        // move and hovering can show the tooltip.
        ImGui::InvisibleButton("##get", ImVec2(side, side));
        ImVec4 c = s2::col(t.text_dim);
        // Cuts the dim text colour to 45% of its alpha.
        c.w *= 0.45f;
        download_arrow(ImGui::GetWindowDrawList(), a, side, ImGui::GetColorU32(c));
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip(launcher_text("%s %s cannot be downloaded from the host in this build"), name, package);
    }
}

}  // namespace

// Guest view of the host's mod plan. It lists each entry with installed state, notes and a
// download cell, then a summary: either what is missing and how to get it, or that everything is
// present. The ui argument is not used.
void draw_lobby_plan(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    if (!m || !s) return;
    (void)ui;
    s2::text_wrapped_in(t.text_dim, launcher_text("The host picks this lobby's mods. You will run this set when the "
                                                  "match starts."));
    int count = s->plan_count ? s->plan_count(s->user_data) : 0;
    int missing = s->plan_missing_count ? s->plan_missing_count(s->user_data) : 0;
    // Overall progress runs 0–99 while downloads are under way; -1, from a missing hook or idle,
    // shows the Download button.
    int progress = s->mod_download_progress ? s->mod_download_progress(s->user_data) : -1;
    bool supported = !s->mod_download_supported || s->mod_download_supported(s->user_data) != 0;
    bool allowed = lobby_downloads_allowed(s);
    // Set when a missing mod's note mentions "image"; the summary then warns that downloading will
    // not help.
    bool other_image = false;
    ImGui::BeginChild("##lobby_plan_list", ImVec2(0, 220.0f), true);
    if (count <= 0)
        s2::text_in(t.text_dim, launcher_text("The host has not enabled any mods — vanilla match."));
    for (int i = 0; i < count; ++i) {
        LobbyPlanEntry e;
        std::memset(&e, 0, sizeof e);
        if (!s->get_plan_entry || !s->get_plan_entry(s->user_data, i, &e)) continue;
        // Each string field is forced to end at its last byte before use, because entries come
        // from the host.
        e.package[sizeof e.package - 1] = e.name[sizeof e.name - 1] = e.note[sizeof e.note - 1] = '\0';
        e.host_note[sizeof e.host_note - 1] = e.version[sizeof e.version - 1] = '\0';
        char package[96], name[128], note[160];
        peer_text_clean(e.package, package, sizeof package, 95);
        peer_text_clean(e.name, name, sizeof name, 127);
        peer_text_clean(e.note, note, sizeof note, 159);
        // Installed entries are listed only when launcher_mod_package_free returns true for the
        // cleaned package; the others are skipped.
        if (e.installed && !launcher_mod_package_free(m->mods_service, package)) continue;
        if (!e.installed && std::strstr(note, "image")) other_image = true;
        ImGui::PushID(i);
        s2::text_in(e.installed ? t.success : t.warning, e.installed ? "OK" : "--");
        ImGui::SameLine();
        ImGui::TextUnformatted(name);
        ImGui::SameLine();
        char line[400];
        int state = s->mod_download_state ? s->mod_download_state(s->user_data, e.package) : -1;
        // The label is chosen in this order: a failed download (state -2), then the host's note,
        // then the plain package for an installed mod, then "not installed".
        if (state == -2) std::snprintf(line, sizeof line, "%s  — %s", package, "download failed");
        else if (note[0]) std::snprintf(line, sizeof line, "%s  — %s", package, note);
        else if (e.installed) std::snprintf(line, sizeof line, "%s", package);
        else std::snprintf(line, sizeof line, "%s  — %s", package, "not installed");
        // The space left is counted from the current length, so the tag is cut rather than
        // overflowing line.
        if (e.built_in) std::strncat(line, "  [built-in]", sizeof line - std::strlen(line) - 1);
        s2::text_in(t.text_dim, line);
        plan_row_download(m, s, t, e, name, package, state, allowed);
        if (e.host_note[0]) {
            // One "host runs:" line per line of the host's note; each is
            // cleaned on its own so the note cannot break the layout.
            ImGui::Indent(24.0f);
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460.0f);
            const char* p = e.host_note;
            while (*p) {
                const char* end = std::strchr(p, '\n');
                size_t len = end ? size_t(end - p) : std::strlen(p);
                // raw and clean are as large as host_note, and host_note was terminated at its
                // last byte, so len always fits.
                char raw[sizeof e.host_note], clean[sizeof e.host_note], shown[320];
                std::memcpy(raw, p, len);
                raw[len] = '\0';
                peer_text_clean(raw, clean, sizeof clean, sizeof clean - 1);
                std::snprintf(shown, sizeof shown, "host runs: %s", clean);
                s2::text_in(t.text_dim, shown);
                // Steps past the newline when there is one; on the last piece p lands on the
                // terminator and the loop ends.
                p += len + (end ? 1 : 0);
            }
            ImGui::PopTextWrapPos();
            ImGui::Unindent(24.0f);
        }
        ImGui::Separator();
        ImGui::PopID();
    }
    ImGui::EndChild();
    // A missing count above zero shows the warnings plus one of three help texts: no download
    // support, downloads not allowed, or the download controls.
    if (missing > 0) {
        char text[200];
        std::snprintf(text, sizeof text, launcher_text("%d mod(s) unavailable. The match cannot start until they are."),
                      missing);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520.0f);
        s2::text_in(t.warning, text);
        if (other_image)
            s2::text_in(t.warning, launcher_text("One or more mods target a different dump of this game than yours. "
                                                 "Downloading will not help — the host and you need the same disc "
                                                 "image."));
        ImGui::PopTextWrapPos();
        if (!supported) {
            s2::text_wrapped_in(t.text_dim, launcher_text("This build cannot download mods from the host yet. Install "
                                                          "them yourself to play. You can stay in the lobby — the "
                                                          "match simply will not start until every player has them."));
        } else if (!allowed) {
            s2::text_wrapped_in(t.text_dim, launcher_text("Mods cannot be downloaded from this lobby: this build "
                                                          "cannot check them before they are installed. Install them "
                                                          "yourself to play. You can stay in the lobby — the match "
                                                          "simply will not start until every player has them."));
        } else {
            std::snprintf(text, sizeof text,
                          launcher_text("Download All fetches the %d missing mod(s) one after another; the arrow beside "
                                        "a row fetches just that one. Downloading runs the host's code on your machine "
                                        "— only accept mods from a host you trust."),
                          missing);
            s2::text_wrapped_in(t.text_dim, text);
            if (progress >= 0 && progress <= 99) {
                ImGui::ProgressBar(float(progress) / 100.0f, ImVec2(320.0f, 0.0f));
                ImGui::SameLine();
                if (ImGui::Button(launcher_text("Cancel"), ImVec2(100.0f, 0.0f)) && s->cancel_mod_downloads)
                    s->cancel_mod_downloads(s->user_data);
            } else if (ImGui::Button(launcher_text(missing == 1 ? "Download" : "Download All"), ImVec2(200.0f, 0.0f))) {
                lobby_download(s, nullptr, nullptr, m->mod_status, sizeof m->mod_status);
            }
        }
        char err[256] = {0};
        // The transfer error is shown only when the hook reports one and the text is not empty; it
        // is cleaned because it comes from the transfer.
        if (s->mod_transfer_error && s->mod_transfer_error(s->user_data, err, sizeof err) && err[0]) {
            char clean[256], shown[300];
            peer_text_clean(err, clean, sizeof clean, 255);
            std::snprintf(shown, sizeof shown, "Transfer failed: %s", clean);
            s2::text_wrapped_in(t.warning, shown);
        }
    } else if (count > 0) {
        s2::text_in(t.success, launcher_text("You have every mod this lobby needs."));
    }
    // The last message from lobby_download or a row arrow stays in the model and is drawn under
    // the plan until something overwrites it.
    if (m->mod_status[0]) s2::text_wrapped_in(t.warning, m->mod_status);
}

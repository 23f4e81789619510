// backend_run: the launcher's Dear ImGui frame loop.
#include <SDL.h>
#include <GL/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "binds.h"
#include "binds_io.h"
#include "emoji.h"
#include "gamepads.h"
#include "imgui_compat.h"
#include "launcher.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "moderation.h"
#include "platform.h"
#include "runtime/files/number_text.h"
#include "screen_pages.h"
#include "screens2.h"

// Runs the launcher's Dear ImGui session on SDL and OpenGL 3. backend_run sets up the context,
// textures and fonts, then loops until the model requests an action or a quit arrives, and tears
// everything down before returning launcher_backend_result. launcher_route_event rescales the
// mouse position in each SDL event. It then passes the event to ImGui, or to the capture handlers
// while a binding, hotkey or camera capture runs. Colour emoji are cached as glyphs with
// private-use code points and copied into the font atlas. A newly rendered glyph marks the atlas
// dirty, so the next frame rebuilds fonts.
const LauncherTheme* current_theme = nullptr;
LauncherTexture boxart_texture, pad_texture, pad_texture_b, pad_texture_c, brand_texture, logo_texture;
LauncherTexture cart_textures[5], tpak_empty_texture, verdict_textures[4], memcard_texture;
LauncherGamepad gamepad_slots[8];
int gamepad_count = 0;
bool gamepad_used = false;

// Set by the event loop for the footer's focus shortcut (Start, face-right or Backspace).
bool g_launcher_focus_play_request = false;

namespace {

// An event type handled exactly like SDL_QUIT in launcher_route_event.
const uint32_t kQuitLike = 0x7FFFFFF0u;

// One cached emoji cluster. text is its UTF-8 bytes and code its private-use code point. pixels
// holds width*height*4 bytes once ready is set. rect is its custom-rect index from the last font
// build, or -1 when it has none.
struct EmojiGlyph {
    std::string text;
    ImWchar code = 0;
    bool ready = false;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int rect = -1;
};

// At most kEmojiCacheMax clusters, each found through g_emoji_index.
constexpr size_t kEmojiCacheMax = 1024;
// Cap on the running total of rendered pixel bytes. Once g_emoji_pixel_bytes exceeds it,
// render_emoji refuses and no new glyphs are cached.
constexpr size_t kEmojiPixelBytesMax = 0x7FFFFF;
std::vector<EmojiGlyph> g_emoji;
std::unordered_map<std::string, size_t> g_emoji_index;
// Zero until the first font build sets it. While zero, drawing lookups return no glyph.
int g_emoji_pixel_size = 0;
size_t g_emoji_pixel_bytes = 0;
// Raised when a new glyph renders. backend_run then rebuilds fonts on the next frame, and
// build_fonts clears it.
bool g_emoji_atlas_dirty = false;
bool g_emoji_reported = false;
// A chat input had the keyboard in the last frame (emoji_typing_mark), so
// typed emoji become their glyph code points before the 16-bit input sees them.
bool g_emoji_typing = false;
// Set during drawing by emoji_typing_mark, then moved into g_emoji_typing after the frame and
// cleared. Events are therefore converted according to the previous frame's state.
bool g_emoji_typing_marked = false;

ImVec4 col(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

std::string asset(const char* rel) { return launcher_asset_path(rel); }

// Loads images from the asset directory, using the profile's pad, brand and wordmark images where
// it names them. The carts and tpak_empty load only when model_pak_ports is positive.
void load_textures(LauncherModel* m) {
    const PlatformProfile* p = m->platform_profile;
    boxart_texture = load_texture(asset((m->boxart_path && *m->boxart_path) ? m->boxart_path : "assets/img/boxart.tga").c_str());
    std::string pad = std::string("assets/img/") + ((p && p->pad_image) ? p->pad_image : "pad.tga");
    std::string pad_path = asset(pad.c_str());
    bool rgba32 = false;
    // Reads the 18-byte TGA header, whose byte 16 is the pixel depth. 32-bit images keep their own
    // alpha; any other depth, or an unreadable header, goes through load_texture_keyed.
    if (FILE* f = launcher_open_read(pad_path.c_str())) {
        unsigned char header[18];
        rgba32 = std::fread(header, 1, 18, f) == 18 && header[16] == 32;
        std::fclose(f);
    }
    pad_texture = rgba32 ? load_texture(pad_path.c_str()) : load_texture_keyed(pad_path.c_str(), 24);
    if (p && p->pad_image_analog) pad_texture_b = load_texture(asset((std::string("assets/img/") + p->pad_image_analog).c_str()).c_str());
    if (p && p->pad_image_digital) pad_texture_c = load_texture(asset((std::string("assets/img/") + p->pad_image_digital).c_str()).c_str());
    const char* brand = p ? p->brand_image : nullptr;
    // A null brand falls back to brand_mark.tga, while an empty string loads no brand image.
    if (!brand || *brand) brand_texture = load_texture(asset((std::string("assets/img/") + (brand ? brand : "brand_mark.tga")).c_str()).c_str());
    if (p && p->wordmark_image && *p->wordmark_image)
        logo_texture = load_texture(asset((std::string("assets/img/") + p->wordmark_image).c_str()).c_str());
    if (model_pak_ports(m) > 0) {
        const char* carts[5] = {"cart_empty.tga", "cart_red.tga", "cart_blue.tga", "cart_yellow.tga", "cart_green.tga"};
        for (int i = 0; i < 5; ++i) cart_textures[i] = load_texture(asset((std::string("assets/img/") + carts[i]).c_str()).c_str());
        tpak_empty_texture = load_texture(asset("assets/img/tpak_empty.tga").c_str());
    }
    const char* verdicts[4] = {"verdict_ok.tga", "verdict_warn.tga", "verdict_bad.tga", "verdict_none.tga"};
    for (int i = 0; i < 4; ++i) verdict_textures[i] = load_texture(asset((std::string("assets/img/") + verdicts[i]).c_str()).c_str());
    memcard_texture = load_texture(asset("assets/img/memcard.tga").c_str());
    if (!kui_flag_sheet_load(asset("assets/img/flags.png").c_str()))
        std::fprintf(stderr, "[kui] no flag sheet at assets/img/flags.png; flags fall back to the emoji provider\n");
}

// Hands every global texture to delete_texture, whether or not load_textures loaded it this run.
void delete_textures() {
    for (LauncherTexture* t : {&boxart_texture, &pad_texture, &pad_texture_b, &pad_texture_c, &brand_texture,
                               &verdict_textures[0], &verdict_textures[1], &verdict_textures[2], &verdict_textures[3],
                               &memcard_texture, &logo_texture, &cart_textures[0], &cart_textures[1],
                               &cart_textures[2], &cart_textures[3], &cart_textures[4], &tpak_empty_texture})
        delete_texture(t);
}

// Starts from a fresh dark style and replaces the whole ImGui style, so earlier style edits are
// lost. build_fonts calls this after every rebuild.
void apply_style(const LauncherTheme& t) {
    ImGuiStyle style;
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = style.ChildRounding = t.radius_l;
    style.FrameRounding = style.GrabRounding = t.radius_s;
    style.WindowPadding = ImVec2(t.space_l, t.space_l);
    style.FramePadding = ImVec2(t.space_m, t.space_s);
    style.ItemSpacing = ImVec2(t.space_m, t.space_s);
    style.ChildBorderSize = style.FrameBorderSize = 1.0f;
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = col(t.text);
    c[ImGuiCol_TextDisabled] = col(t.text_dim);
    c[ImGuiCol_WindowBg] = col(t.bg);
    c[ImGuiCol_ChildBg] = c[ImGuiCol_PopupBg] = c[ImGuiCol_ScrollbarBg] = col(t.panel);
    c[ImGuiCol_Border] = c[ImGuiCol_ScrollbarGrab] = c[ImGuiCol_Separator] = col(t.border);
    c[ImGuiCol_FrameBg] = c[ImGuiCol_Button] = col(t.control);
    c[ImGuiCol_FrameBgHovered] = c[ImGuiCol_FrameBgActive] = c[ImGuiCol_ScrollbarGrabHovered] =
        c[ImGuiCol_ButtonHovered] = c[ImGuiCol_Header] = c[ImGuiCol_HeaderHovered] = col(t.control_hover);
    c[ImGuiCol_CheckMark] = c[ImGuiCol_ButtonActive] = c[ImGuiCol_HeaderActive] = col(t.accent);
    c[KUI_COL_NAV_CURSOR] = col(t.focus);
    // The dark style dims behind prompts with light grey, which washes the
    // dark launcher out; darken instead.
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.55f);
    ImGui::GetStyle() = style;
}

bool file_readable(const std::string& p) { return !p.empty() && file_opens(p.c_str()); }

// A font file read through the launcher's reader and handed to the atlas,
// which keeps the copy (its own loader would open the path with no checks).
ImFont* add_font_file(const std::string& path, float size, const ImFontConfig* cfg, const ImWchar* ranges) {
    std::string bytes;
    // Files that are empty or that the reader refuses (limit 64 MiB) give null. The copy comes
    // from IM_ALLOC, so the atlas can free it with ImGui's allocator.
    if (!launcher_read_file(path.c_str(), &bytes, 64u << 20) || bytes.empty()) return nullptr;
    void* data = IM_ALLOC(bytes.size());
    std::memcpy(data, bytes.data(), bytes.size());
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(data, int(bytes.size()), size, cfg, ranges);
}

// Rebuilds the atlas from scratch. The base font is fonts[0], then a system path, then ImGui's
// default. The second and third fonts are merged in when readable. Each ready emoji gets a custom
// rect on the base font. After Build, the emoji pixels are copied in, the GL texture is recreated
// and the style is reapplied.
void build_fonts(const LauncherTheme& theme, float ui_scale, const std::string fonts[4]) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    // A non-positive ui_scale counts as 1.
    float density = ui_scale > 0 ? ui_scale : 1.0f;
    float size = theme.font_size;
    float build = kui_font_build_size(size, density);
    // U+FFFD stands for each byte of a file name that is not UTF-8.
    static const ImWchar base_ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x21FF,
                                          0x25A0, 0x25FF, 0xFFFD, 0xFFFD, 0};
    static const ImWchar symbol_ranges[] = {0x2000, 0x206F, 0x2190, 0x21FF, 0x2300, 0x23FF, 0x2460, 0x24FF, 0x25A0,
                                            0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0x2B00, 0x2BFF, 0};
    ImFontConfig cfg;
    cfg.OversampleH = cfg.OversampleV = 2;
    ImFont* base = nullptr;
    // The launcher's own font when installed beside it, else a system sans font.
    std::string base_path = file_readable(fonts[0]) ? fonts[0] : std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (file_readable(base_path)) base = add_font_file(base_path, build, &cfg, base_ranges);
    if (!base) {
        ImFontConfig def;
        def.OversampleH = def.OversampleV = 2;
        def.SizePixels = build;
        base = io.Fonts->AddFontDefault(&def);
    }
    if (file_readable(fonts[1])) {
        ImFontConfig m = cfg;
        m.MergeMode = true;
        add_font_file(fonts[1], build, &m, io.Fonts->GetGlyphRangesJapanese());
    }
    if (file_readable(fonts[2])) {
        ImFontConfig m = cfg;
        m.MergeMode = true;
        m.PixelSnapH = true;
        add_font_file(fonts[2], build, &m, symbol_ranges);
    }
    kui_apply_font_density(density);

    launcher_emoji_set_pixel_size(int(build + 0.5f));
    // Rects must be added before Build so the packer places them. The advance is width+1, and the
    // y offset centres the picture vertically: a 20 px glyph at build size 24 sits 2 px down.
    for (EmojiGlyph& g : g_emoji) {
        g.rect = -1;
        if (g.ready && base)
            g.rect = io.Fonts->AddCustomRectFontGlyph(base, g.code, g.width, g.height, float(g.width + 1),
                                                      ImVec2(0, (build - float(g.height)) * 0.5f));
    }
    io.Fonts->Build();
    unsigned char* tex = nullptr;
    int tw = 0, th = 0;
    io.Fonts->GetTexDataAsRGBA32(&tex, &tw, &th);
    for (const EmojiGlyph& g : g_emoji) {
        if (!g.ready || g.rect < 0 || !tex) continue;
        const ImFontAtlasCustomRect* r = io.Fonts->GetCustomRectByIndex(g.rect);
        // An X of 0xFFFF means the packer did not place the rect.
        if (!r || r->X == 0xFFFF) continue;
        // Copies row by row at 4 bytes per texel, clipped to the rect when the glyph is larger
        // than it.
        for (int y = 0; y < g.height && y < r->Height; ++y)
            std::memcpy(tex + (size_t(r->Y + y) * size_t(tw) + r->X) * 4, g.pixels.data() + size_t(y) * size_t(g.width) * 4,
                        size_t(g.width < r->Width ? g.width : r->Width) * 4);
    }
    g_emoji_atlas_dirty = false;
    if (!g_emoji_reported) {
        g_emoji_reported = true;
        std::fprintf(stderr, "[kui] color emoji backend: %s; flags: %s\n", kui_emoji_backend_name(),
                     kui_flag_sheet_loaded() ? "bundled sheet" : "provider");
    }
    // Recreating the GL texture uploads the new atlas, including the emoji pixels copied in above.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    apply_style(theme);
}

bool any_binding_capture(const LauncherModel* m) { return m->capture_active; }
// Hotkey and camera captures go to side_capture_event; binding captures go to
// binding_capture_event.
bool any_side_capture(const LauncherModel* m) { return m->hotkey_capture || m->camera_capture; }

// During auto-map each stored binding advances to the next step; otherwise the capture simply
// ends.
void finish_capture(LauncherModel* m) {
    if (m->automap_active)
        model_step_auto_map(m);
    else
        model_cancel_capture(m);
}

void cancel_all(LauncherModel* m) {
    model_cancel_capture(m);
    model_end_hotkey_capture(m);
    model_end_camera_capture(m);
}

const char* platform_id(const LauncherModel* m) { return m->platform_profile ? m->platform_profile->platform_id : ""; }
// Without a profile, each slot holds one key.
int keys_per_slot(const LauncherModel* m) { return m->platform_profile ? m->platform_profile->keys_per_slot : 1; }

int listening_pad(const LauncherModel* m) { return binding_player_pad(m, m->selected_player); }

// Only key presses count. Escape cancels every capture. Backspace stores 0 for the camera key or
// hotkey and ends that capture. Otherwise a camera capture stores the scancode, and a hotkey
// capture stores the key symbol with the modifier mask.
void side_capture_event(LauncherModel* m, const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN) return;
    SDL_Scancode sc = e.key.keysym.scancode;
    if (sc == SDL_SCANCODE_ESCAPE) {
        cancel_all(m);
        return;
    }
    if (sc == SDL_SCANCODE_BACKSPACE && !e.key.repeat) {
        if (m->camera_capture) {
            binds_store_camera_key(m, m->camera_key, 0);
            model_end_camera_capture(m);
        } else {
            binds_store_hotkey(m, m->hotkey_index, 0, 0);
            model_end_hotkey_capture(m);
        }
        return;
    }
    // A repeat comes from a key held since before the capture began: no
    // answer until it is let go and pressed again, as in every capture.
    if (e.key.repeat) return;
    if (m->camera_capture) {
        binds_store_camera_key(m, m->camera_key, sc);
        model_end_camera_capture(m);
        return;
    }
    // Scancodes 224 to 231 are skipped, so pressing one of them alone leaves the hotkey capture
    // open.
    if (sc >= 224 && sc <= 231) return;
    binds_store_hotkey(m, m->hotkey_index, e.key.keysym.sym, uint16_t(e.key.keysym.mod));
    model_end_hotkey_capture(m);
}

// Players are passed one-based (selected_player + 1). Backspace stores an empty binding of the
// slot's kind, and keyboard captures take only fresh key presses. Multi-key platforms also accept
// mouse buttons 1–5. Pad captures take buttons, or sticks pushed past ±20000.
void binding_capture_event(LauncherModel* m, const SDL_Event& e) {
    int n = m->selected_player + 1;
    int slot = m->capture_slot;
    bool psx = std::strcmp(platform_id(m), "psx") == 0;
    bool n64 = std::strcmp(platform_id(m), "n64") == 0;
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
        cancel_all(m);
        return;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE && !e.key.repeat) {
        if (m->capture_pad_side) {
            if (m->shortcut_capture) model_store_captured_pad(m, 0);
            else binds_store_pad(m, n, slot, 0, 0, 0);
        } else if (m->shortcut_capture) {
            model_store_captured_key(m, 0);
        } else if (keys_per_slot(m) > 1) {
            if (psx) binds_store_key2(m, n, slot, m->capture_alternate, 0);
            else binds_store_n64_input(m, n, slot, m->capture_alternate, 0, -1);
        } else {
            binds_store_key(m, n, slot, 0);
        }
        finish_capture(m);
        return;
    }
    if (!m->capture_pad_side) {
        // A key repeat is a key held since before the capture began.
        if (keys_per_slot(m) <= 1) {
            if (e.type != SDL_KEYDOWN || e.key.repeat) return;
            if (m->host_bindings && m->shortcut_capture) model_store_captured_key(m, e.key.keysym.scancode);
            else binds_store_key(m, n, slot, e.key.keysym.scancode);
            finish_capture(m);
            return;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN && m->capture_mouse_ok && e.button.button >= 1 && e.button.button <= 5) {
            // Mouse buttons are stored offset by 512, so button 1 becomes code 513.
            binds_store_key2(m, n, slot, m->capture_alternate, 512 + e.button.button);
            finish_capture(m);
            return;
        }
        if (e.type != SDL_KEYDOWN || e.key.repeat) return;
        if (m->host_bindings && m->shortcut_capture) model_store_captured_key(m, e.key.keysym.scancode);
        else if (n64) binds_store_n64_input(m, n, slot, m->capture_alternate, 1, e.key.keysym.scancode);
        else binds_store_key2(m, n, slot, m->capture_alternate, e.key.keysym.scancode);
        finish_capture(m);
        return;
    }
    bool pad_event = e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP ||
                     e.type == SDL_CONTROLLERAXISMOTION;
    bool axis = e.type == SDL_CONTROLLERAXISMOTION;
    int which = axis ? e.caxis.which : e.cbutton.which;
    // A button or stick already held when the capture began is not its answer.
    if (pad_event && launcher_gamepad_held_over(which, axis ? 2 : 1, axis ? e.caxis.axis : e.cbutton.button,
                                                axis ? e.caxis.value : (e.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0)))
        return;
    if (m->host_bindings && m->shortcut_capture) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            // The chord is what was pressed since the capture began.
            uint32_t mask = launcher_gamepad_new_buttons(e.cbutton.which);
            // Only button indices below 32 fit the 32-bit mask.
            if (e.cbutton.button < 32) mask |= 1u << e.cbutton.button;
            // A lone Select is the chord key of the single-button shortcuts:
            // it waits for a partner instead of ending the capture.
            if (__builtin_popcount(mask) > 1) {
                // A chord is stored as 1000 plus its button mask: buttons 0 and 6 together give
                // 1000 + 65 = 1065. A single button is stored as its index + 1, which keeps 0 free
                // for an empty binding.
                model_store_captured_pad(m, BindingCode(1000 + mask));
            } else if (std::strcmp(button_short_name(e.cbutton.button), "select") != 0) {
                model_store_captured_pad(m, e.cbutton.button + 1);
            } else {
                return;
            }
            model_cancel_capture(m);
        } else if (e.type == SDL_CONTROLLERAXISMOTION && (e.caxis.value >= 20000 || e.caxis.value <= -20000)) {
            // A stick shortcut is 100 + 2*axis, plus 1 for the positive side. Axis 1 gives 103
            // when positive and 102 when negative.
            model_store_captured_pad(m, 100 + 2 * e.caxis.axis + (e.caxis.value > 0 ? 1 : 0));
            model_cancel_capture(m);
        }
        return;
    }
    if (!pad_event || n64) return;
    int pad = listening_pad(m);
    // When the player is tied to one pad, events from other pads are ignored.
    if (pad != LAUNCHER_PAD_NONE && which != pad) return;
    // After an auto-map step, nothing is taken until the player's pads are idle again.
    if (m->automap_wait_release) {
        if (binding_pads_idle(m, m->selected_player)) m->automap_wait_release = false;
        return;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        int b = e.cbutton.button;
        if (psx) {
            bool dpad = b >= 11 && b <= 14;
            // On psx, slots 0–3 accept only button 11+slot, so slot 2 takes only button 13. Later
            // slots reject buttons 11–14.
            if (slot < 4 ? b != 11 + slot : dpad) return;
        }
        binds_store_pad(m, n, slot, 1, b, 0);
        finish_capture(m);
    } else if (e.type == SDL_CONTROLLERAXISMOTION && (e.caxis.value >= 20000 || e.caxis.value <= -20000)) {
        // On psx, sticks are stored only for slots 16–23 and only on axes 0–3. The direction is
        // kept as -1 or +1.
        if (psx && !(slot >= 16 && slot <= 23 && e.caxis.axis <= 3)) return;
        binds_store_pad(m, n, slot, 2, e.caxis.axis, e.caxis.value < 0 ? -1 : +1);
        finish_capture(m);
    }
}

// Runs once per frame, so the release wait can end and the psx slot 0–3 buttons can be caught
// without any SDL event. It reads the buttons pressed since the capture began.
void pad_capture_poll(LauncherModel* m) {
    if (!m->capture_active || !m->capture_pad_side) return;
    int pad = listening_pad(m);
    if (m->automap_wait_release && binding_pads_idle(m, m->selected_player)) m->automap_wait_release = false;
    if (std::strcmp(platform_id(m), "psx") == 0 && m->capture_slot < 4 && pad != LAUNCHER_PAD_NONE) {
        uint32_t held = launcher_gamepad_new_buttons(pad);
        int b = 11 + m->capture_slot;
        if (held & (1u << b)) {
            binds_store_pad(m, m->selected_player + 1, m->capture_slot, 1, b, 0);
            finish_capture(m);
        }
    }
}

}  // namespace

// Mouse coordinates arrive in window pixels and are divided by window_to_logical. With s = 2, a
// click at (400, 300) reaches ImGui as (200, 150).
void launcher_route_event(LauncherPlatform* p, LauncherModel* m, SDL_Event& e) {
    float s = p->window_to_logical;
    if (s != 1.0f && s > 0) {
        if (e.type == SDL_MOUSEMOTION) {
            e.motion.x = int(float(e.motion.x) / s);
            e.motion.y = int(float(e.motion.y) / s);
            e.motion.xrel = int(float(e.motion.xrel) / s);
            e.motion.yrel = int(float(e.motion.yrel) / s);
        } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            e.button.x = int(float(e.button.x) / s);
            e.button.y = int(float(e.button.y) / s);
        }
    }
    // Quit is recorded in every mode, captures included.
    if (e.type == SDL_QUIT || e.type == kQuitLike) p->quit_requested = 1;
    if (!any_binding_capture(m) && !any_side_capture(m)) {
        // The first pad button outside a capture turns on gamepad navigation for the rest of the
        // session.
        if (e.type == SDL_JOYBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONDOWN) gamepad_used = true;
        if (e.type == SDL_CONTROLLERBUTTONDOWN &&
            (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || e.cbutton.button == SDL_CONTROLLER_BUTTON_B))
            g_launcher_focus_play_request = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE && !e.key.repeat)
            g_launcher_focus_play_request = true;
        if (e.type == SDL_TEXTINPUT && g_emoji_typing) emoji_text_input_convert(e.text.text, sizeof e.text.text);
        ImGui_ImplSDL2_ProcessEvent(&e);
        return;
    }
    if (!any_binding_capture(m)) {
        side_capture_event(m, e);
        return;
    }
    // While a binding capture runs alongside a camera capture, only key presses are passed on.
    if (m->camera_capture && e.type != SDL_KEYDOWN) return;
    binding_capture_event(m, e);
}

void launcher_pad_capture_poll(LauncherModel* m) { pad_capture_poll(m); }

// Gamepad navigation needs no active capture, no pending auto-map step (auto_map_next < 0) and a
// pad button seen since backend_run started.
bool launcher_gamepad_nav_allowed(const LauncherModel* m) {
    bool capture = m->capture_active || m->hotkey_capture || m->camera_capture;
    return !capture && auto_map_next < 0 && gamepad_used;
}

// On drivers whose names start with these prefixes, backend_run reads the mouse position from the
// global cursor instead.
bool launcher_mouse_override_driver(const char* driver) {
    if (!driver) return false;
    for (const char* prefix : {"windows", "cocoa", "x11", "DIVE", "VMAN"})
        if (std::strncmp(driver, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

// A quit with no pending action becomes action 2 when not resuming. When resuming, mods are
// applied and the result is 1 even if applying fails; the failure is only reported. Actions 1 and
// 3 save the psx pad assignments before returning.
int launcher_backend_result(LauncherPlatform* platform, LauncherModel* model) {
    if (platform->quit_requested && model->action_request == 0) {
        if (!model->resume_mode) {
            model->action_request = 2;
            return 2;
        }
        ModsService* svc = model->mods_service;
        if (svc && svc->apply && !svc->apply(svc->user_data, model_launch_path(model))) mods_report_failure(model);
        model->action_request = 1;
    }
    if (model->action_request == 1 || model->action_request == 3)
        binds_psx_save_pads(model, gamepad_slots, gamepad_count);
    return model->action_request;
}

namespace {

// Renders at the current pixel size; on any failure the glyph stays not ready with no pixels. Each
// success adds its bytes to the total checked against kEmojiPixelBytesMax.
bool render_emoji(EmojiGlyph& g) {
    g.pixels.clear();
    g.ready = false;
    if (g_emoji_pixel_size <= 0 || g_emoji_pixel_bytes > kEmojiPixelBytesMax) return false;
    EmojiImage img{};
    if (!kui_emoji_render(g.text.data(), g.text.size(), g_emoji_pixel_size, &img)) return false;
    g.width = img.width;
    g.height = img.height;
    g.pixels.assign(img.pixels, img.pixels + size_t(img.width) * size_t(img.height) * 4);
    g.ready = true;
    g_emoji_pixel_bytes += g.pixels.size();
    kui_emoji_image_free(&img);
    return true;
}

}  // namespace

// A new size re-renders every cached glyph and restarts the byte total. build_fonts calls this
// before adding the rects that place the new pictures.
void launcher_emoji_set_pixel_size(int px) {
    if (px == g_emoji_pixel_size) return;
    g_emoji_pixel_size = px;
    g_emoji_pixel_bytes = 0;
    for (EmojiGlyph& g : g_emoji) render_emoji(g);
}

// Returns the cluster's code point, or 0 when there is none to use. Input callers get the code
// even when rendering failed, so typed clusters still map to a code point. The cache holds at most
// kEmojiCacheMax clusters.
uint32_t launcher_emoji_glyph(const char* cluster, size_t length, bool for_input) {
    if (!cluster || length == 0) return 0;
    // Before the first font build there is nothing to draw a picture with.
    if (g_emoji_pixel_size <= 0 && !for_input) return 0;
    if (g_emoji_index.empty()) g_emoji_index.max_load_factor(1.0f);
    auto found = g_emoji_index.find(std::string(cluster, length));
    if (found != g_emoji_index.end()) {
        const EmojiGlyph& g = g_emoji[found->second];
        return (g.ready || for_input) ? g.code : 0;
    }
    if (g_emoji.size() >= kEmojiCacheMax || g_emoji_pixel_bytes > kEmojiPixelBytesMax) return 0;
    EmojiGlyph g;
    g.text.assign(cluster, length);
    // The code is the first private-use code plus the glyph's index, which launcher_emoji_cluster
    // reverses. The third glyph added gets KUI_EMOJI_PUA_FIRST + 2.
    g.code = ImWchar(KUI_EMOJI_PUA_FIRST + g_emoji.size());
    if (render_emoji(g)) g_emoji_atlas_dirty = true;
    // A glyph that failed to render is cached too, so the cluster is not tried again until the
    // pixel size changes.
    g_emoji_index.emplace(g.text, g_emoji.size());
    g_emoji.push_back(std::move(g));
    const EmojiGlyph& added = g_emoji.back();
    return (added.ready || for_input) ? added.code : 0;
}

// Returns null for codes outside the range or not yet assigned. Otherwise it points into the
// cached glyph's text.
const char* launcher_emoji_cluster(uint32_t code, size_t* length) {
    if (code < KUI_EMOJI_PUA_FIRST || code > KUI_EMOJI_PUA_LAST) return nullptr;
    size_t index = code - KUI_EMOJI_PUA_FIRST;
    if (index >= g_emoji.size()) return nullptr;
    if (length) *length = g_emoji[index].text.size();
    return g_emoji[index].text.data();
}

void emoji_typing_mark() { g_emoji_typing_marked = true; }

// Converts into a 256-byte scratch buffer and copies back only when the result fits the caller's
// buffer and is no longer than the original. Otherwise the text is left unchanged.
void emoji_text_input_convert(char* text, size_t size) {
    if (!text || size == 0) return;
    char converted[256];
    prepare_emoji_input_text(text, converted, sizeof converted);
    // A glyph code point is never longer than the cluster it stands for.
    size_t n = std::strlen(converted);
    if (n < size && n <= std::strlen(text)) std::memcpy(text, converted, n + 1);
}

int backend_run(LauncherPlatform* platform, LauncherModel* model, const LauncherTheme& theme) {
    launcher_boot_mark("kui:backend_run:begin");
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // With no ini file, window layout is not saved between runs.
    io.IniFilename = nullptr;
    // Keep the navigation cursor visible even after mouse use (this release
    // has no setting for it; the context flag is reset each frame instead).
    const char* nav_env = std::getenv("ZEP_NAV_ALWAYS");
    const bool nav_always = nav_env && nav_env[0] == '1';
    gamepad_used = false;
    current_theme = &theme;
    ImGui_ImplSDL2_InitForOpenGL(platform->window, platform->gl_context);
    ImGui_ImplOpenGL3_Init("#version 330");
    launcher_boot_mark("kui:imgui_gl_ready");
    load_textures(model);
    launcher_boot_mark("kui:textures_loaded");
    std::string fonts[4] = {asset("assets/fonts/LatoLatin-Regular.ttf"), asset("assets/fonts/NotoSansJP-Subset.ttf"),
                            asset("assets/fonts/NotoSansSymbols2-Regular.ttf"),
                            asset("assets/fonts/OpenMoji-black-glyf.ttf")};
    launcher_load_debug_script();
    std::string exe_dir;
    moderation_load(launcher_exe_dir(exe_dir) ? exe_dir.c_str() : nullptr);
    long long budget = 0, frames = 0;
    // A value from 1 to INT32_MAX quits after that many frames. When the variable is unset or out
    // of range, budget stays 0 and there is no limit.
    env_whole_number("ZEP_SMOKE_FRAMES", 1, INT32_MAX, OutOfRange::ignore, &budget);
    float built_scale = 0.0f;
    bool swapped = false;

    while (model->action_request == 0 && !platform->quit_requested) {
        if (budget > 0 && ++frames > budget) {
            platform->quit_requested = 1;
            break;
        }
        SDL_Event e;
        // Waits up to 16 ms for the first event, then drains the queue, so an idle launcher still
        // redraws about every 16 ms.
        if (SDL_WaitEventTimeout(&e, 16)) {
            launcher_route_event(platform, model, e);
            while (SDL_PollEvent(&e)) launcher_route_event(platform, model, e);
        }
        if (platform_quit_asked()) platform->quit_requested = 1;
        launcher_update_desktop_scale(platform);
        // Fonts are rebuilt whenever ui_scale differs from the last built value (0 at the start)
        // or a new emoji needs a place in the atlas.
        if (platform->ui_scale != built_scale || g_emoji_atlas_dirty) {
            build_fonts(theme, platform->ui_scale, fonts);
            built_scale = platform->ui_scale;
            if (!swapped) launcher_boot_mark("kui:fonts_built");
        }
        gamepad_count = launcher_poll_gamepads(gamepad_slots, 8, model->motion_offered);
        binds_psx_assign_pads(model, gamepad_slots, gamepad_count);
        binds_snes_assign_pads(model, gamepad_slots, gamepad_count);
        pad_capture_poll(model);
        ImGui_ImplOpenGL3_NewFrame();
        // Gamepad navigation is set again each frame, so a capture that starts turns it off before
        // the next NewFrame.
        if (launcher_gamepad_nav_allowed(model))
            io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
        else
            io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
        ImGui_ImplSDL2_NewFrame();
        float s = platform->window_to_logical;
        // With a scaled window, ImGui gets the logical size and a framebuffer scale of ui_scale. A
        // minimised window reports size 0.
        if (platform->window && s != 1.0f && platform->logical_width > 0 && platform->logical_height > 0) {
            bool minimised = SDL_GetWindowFlags(platform->window) & SDL_WINDOW_MINIMIZED;
            io.DisplaySize = minimised ? ImVec2(0, 0) : ImVec2(float(platform->logical_width), float(platform->logical_height));
            io.DisplayFramebufferScale = ImVec2(platform->ui_scale, platform->ui_scale);
            // While the window has keyboard focus, the position is the global cursor minus the
            // window origin, then scaled. A cursor at (900, 500) with the window at (100, 100) and
            // s = 2 gives (400, 200).
            if (launcher_mouse_override_driver(SDL_GetCurrentVideoDriver()) &&
                SDL_GetKeyboardFocus() == platform->window) {
                int gx, gy, wx, wy;
                SDL_GetGlobalMouseState(&gx, &gy);
                SDL_GetWindowPosition(platform->window, &wx, &wy);
                io.MousePos = ImVec2(float(gx - wx) / s, float(gy - wy) / s);
            }
        }
        ImGui::NewFrame();
        if (nav_always) GImGui->NavDisableHighlight = false;
        draw_launcher_frame(model, theme, platform->logical_width);
        // The focus request and the typing mark last for one drawn frame. A request raised by this
        // frame's events is seen by this frame's footer before it is cleared.
        g_launcher_focus_play_request = false;
        g_emoji_typing = g_emoji_typing_marked;
        g_emoji_typing_marked = false;
        ImGui::Render();
        glViewport(0, 0, platform->drawable_width, platform->drawable_height);
        glClearColor(theme.bg.r, theme.bg.g, theme.bg.b, theme.bg.a);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // The debug script runs after rendering and before the swap.
        launcher_step_debug_script(platform, model);
        platform_swap(platform);
        if (!swapped) {
            swapped = true;
            launcher_boot_mark("kui:first_swap");
        }
    }

    // Teardown runs in reverse order of setup: pads, then textures, then the ImGui backends and
    // context.
    launcher_boot_mark("kui:action_requested");
    launcher_close_gamepads();
    launcher_boot_mark("kui:input_closed");
    delete_textures();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    // Cleared because it points at this call's theme argument.
    current_theme = nullptr;
    launcher_boot_mark("kui:backend_closed");

    return launcher_backend_result(platform, model);
}

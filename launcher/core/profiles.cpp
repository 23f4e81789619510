// Built-in console profiles and launcher themes.
#include <cctype>
#include <cstring>

#include "launcher_files.h"
#include "launcher_model.h"

namespace {

// Each entry pairs a label with its index. The count given to make must equal the array's length,
// as 12, 8, 12, 18, 10 and 24 do for the six tables.
const PlatformButton kButtons12[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4},  {"B", 5},
                                     {"X", 6},  {"Y", 7},    {"L", 8},    {"R", 9},     {"Start", 10}, {"Select", 11}};
const PlatformButton kButtons8[] = {{"Up", 0}, {"Down", 1}, {"Left", 2},  {"Right", 3},
                                    {"A", 4},  {"B", 5},    {"Start", 6}, {"Select", 7}};
const PlatformButton kButtonsGenesis[] = {{"Up", 0}, {"Down", 1}, {"Left", 2},  {"Right", 3},
                                          {"A", 4},  {"B", 5},    {"C", 6},     {"Start", 7},
                                          {"X", 8},  {"Y", 9},    {"Z", 10},    {"Mode", 11}};
const PlatformButton kButtonsN64[] = {
    {"A", 0},         {"B", 1},          {"Z", 2},           {"Start", 3},     {"D-Pad Up", 4},     {"D-Pad Down", 5},
    {"D-Pad Left", 6}, {"D-Pad Right", 7}, {"L", 8},           {"R", 9},         {"C-Up", 10},        {"C-Down", 11},
    {"C-Left", 12},   {"C-Right", 13},   {"Stick Up", 14},   {"Stick Down", 15}, {"Stick Left", 16}, {"Stick Right", 17}};
const PlatformButton kButtonsGba[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4},
                                      {"B", 5},  {"L", 6},    {"R", 7},    {"Start", 8}, {"Select", 9}};
const PlatformButton kButtonsPsx[] = {
    {"Up", 0},          {"Down", 1},          {"Left", 2},          {"Right", 3},          {"Triangle", 4},
    {"Circle", 5},      {"Cross", 6},         {"Square", 7},        {"L1", 8},             {"L2", 9},
    {"R1", 10},         {"R2", 11},           {"L3", 12},           {"R3", 13},            {"Start", 14},
    {"Select", 15},     {"L-Stick Up", 16},   {"L-Stick Down", 17}, {"L-Stick Left", 18},  {"L-Stick Right", 19},
    {"R-Stick Up", 20}, {"R-Stick Down", 21}, {"R-Stick Left", 22}, {"R-Stick Right", 23}};

// The trailing 8 and 12 match the first eight kButtonsGenesis entries (d-pad, A, B, C, Start) and
// all twelve entries. The list's length, 2, is set beside it in the profile.
const ControllerType kGenesisTypes[] = {{0, 0, "3-Button", nullptr, 8}, {1, 0, "6-Button", nullptr, 12}};

// Page lists end with nullptr rather than carrying a count, so a new page must go before the
// terminator.
const char* const kHome[] = {"game", "controller", nullptr};
const char* const kHomeNds[] = {"game", "controller", "identity", nullptr};
const char* const kHomeN64[] = {"game", "controller", "tpak", nullptr};
const char* const kHomePsx[] = {"game", "controller", "save", nullptr};
const char* const kSettings[] = {"video", "audio", nullptr};
const char* const kSettingsHotkeys[] = {"video", "audio", "hotkeys", nullptr};
const char* const kSettingsNds[] = {"video", "audio", "input", nullptr};
const char* const kSettingsGba[] = {"video", "audio", "system", "solar", "hotkeys", nullptr};
const char* const kSettingsPsx[] = {"video", "audio", "input", "system", "hotkeys", nullptr};
const char* const kController[] = {"controller_config", nullptr};

// Model lists keep their count separately in screen_model_count (7 and 5), which must follow any
// change here.
const char* const kGbModels[] = {"DMG", "Game Boy Pocket", "Game Boy Light", "Black & White", "Amber (Phosphor)",
                                 "Super Game Boy", "Super Game Boy (No Border)"};
const char* const kGbaModels[] = {"Raw", "Unlit", "Frontlit", "Backlit", "Classic"};

// Pattern lists likewise keep file_pattern_count beside them. "*.bin" appears for Genesis, GBA and
// PlayStation, so that extension alone does not identify a console.
const char* const kPatNds[] = {"*.nds", "*.srl"};
const char* const kPatGb[] = {"*.gb", "*.gbc", "*.sgb"};
const char* const kPatGenesis[] = {"*.bin", "*.md", "*.gen", "*.smd"};
const char* const kPatNes[] = {"*.nes"};
const char* const kPatN64[] = {"*.z64", "*.n64", "*.v64"};
const char* const kPatGba[] = {"*.gba", "*.agb", "*.bin"};
const char* const kPatPsx[] = {"*.cue", "*.bin", "*.car", "*.sbi", "*.chd"};
const char* const kPatSnes[] = {"*.sfc", "*.smc", "*.fig", "*.swc"};
const char* const kNesRenderers[] = {"Accelerated", "Software"};

// Fills the fields every console shares: the default home, settings and controller pages, one key
// per slot, and pad bindings on. Every other field is value-initialised to zero or null, so each
// entry below overrides only what differs.
PlatformProfile make(const char* id, const char* console, const char* noun, const PlatformButton* buttons, int count,
                     const char* pad, int max_players) {
    PlatformProfile p{};
    p.platform_id = id;
    p.console_name = console;
    p.media_noun = noun;
    p.buttons = buttons;
    p.button_count = count;
    p.pad_image = pad;
    p.max_players = max_players;
    p.home_pages = kHome;
    p.settings_pages = kSettings;
    p.controller_pages = kController;
    p.keys_per_slot = 1;
    p.has_pad_bindings = 1;
    return p;
}

// Eleven profiles in a fixed order. That order is the index launcher_profile_at uses, and 11 is
// also written out in launcher_profile_count, launcher_profile_at and launcher_profile_by_id.
struct ProfileTable {
    PlatformProfile p[11];
    ProfileTable() {
        p[0] = make("vb", "VIRTUAL BOY", "ROM", kButtons12, 12, "pad.tga", 2);
        // Each profile given a hotkey_mask (vb, smsgg, gba, psx, snes) also gets a settings list
        // that includes the "hotkeys" page.
        p[0].hotkey_mask = 0x7FF;
        p[0].settings_pages = kSettingsHotkeys;
        p[1] = make("smsgg", "MASTER SYSTEM", "ROM", kButtons12, 12, "pad.tga", 2);
        p[1].hotkey_mask = 0x7FF;
        p[1].settings_pages = kSettingsHotkeys;
        // NINTENDO DS allows one player and has its own home and settings lists. Like NES, it
        // hides the sample rate.
        p[2] = make("nds", "NINTENDO DS", "ROM", kButtons12, 12, "pad_nds.tga", 1);
        p[2].hide_sample_rate = true;
        p[2].home_pages = kHomeNds;
        p[2].settings_pages = kSettingsNds;
        p[2].file_patterns = kPatNds;
        p[2].file_pattern_count = 2;
        p[2].file_description = "Nintendo DS ROM (.nds .srl)";
        p[2].brand_image = "brand_nds.tga";
        p[3] = make("gbc", "GAME BOY COLOR", "ROM", kButtons8, 8, "pad_gbc.tga", 1);
        p[3].capture_mode = 2;
        p[3].save_kind = 1;
        p[3].save_slot_count = 1;
        p[3].screen_models = kGbModels;
        p[3].screen_model_count = 7;
        p[3].file_patterns = kPatGb;
        p[3].file_pattern_count = 3;
        p[3].file_description = "Game Boy Color ROM (.gbc/.gb)";
        p[3].brand_image = "brand_gbc.tga";
        p[3].keys_per_slot = 2;
        // GAME BOY starts as a full copy of GAME BOY COLOR, so it shares that profile's patterns,
        // screen models, save settings and two keys per slot. Only the id, names and images are
        // replaced.
        p[4] = p[3];
        p[4].platform_id = "gb";
        p[4].console_name = "GAME BOY";
        p[4].pad_image = "pad_gb.tga";
        p[4].file_description = "Game Boy ROM (.gb/.gbc)";
        p[4].brand_image = "brand_gb.tga";
        // Genesis alone sets controller types and cells_offered, and allows up to four players.
        p[5] = make("genesis", "SEGA GENESIS", "ROM", kButtonsGenesis, 12, "pad_genesis.tga", 4);
        p[5].capture_mode = 1;
        p[5].controller_types = kGenesisTypes;
        p[5].controller_type_count = 2;
        p[5].save_kind = 1;
        p[5].save_slot_count = 1;
        p[5].cells_offered = true;
        p[5].file_patterns = kPatGenesis;
        p[5].file_pattern_count = 4;
        p[5].file_description = "Sega Genesis ROM (.bin/.md/.gen/.smd)";
        p[5].brand_image = "brand_genesis.tga";
        // NES is the only profile given renderer_names.
        p[6] = make("nes", "NINTENDO ENTERTAINMENT SYSTEM", "ROM", kButtons8, 8, "pad_nes.tga", 4);
        p[6].save_kind = 1;
        p[6].save_slot_count = 1;
        p[6].hide_sample_rate = true;
        p[6].file_patterns = kPatNes;
        p[6].file_pattern_count = 1;
        p[6].file_description = "NES ROM (.nes)";
        p[6].renderer_names = kNesRenderers;
        p[6].brand_image = "brand_nes.tga";
        // N64 alone sets pak_ports and uses the home list with the "tpak" page.
        p[7] = make("n64", "NINTENDO 64", "ROM", kButtonsN64, 18, "pad_n64.tga", 4);
        p[7].capture_mode = 1;
        p[7].pak_ports = 1;
        p[7].save_kind = 1;
        p[7].save_slot_count = 1;
        p[7].home_pages = kHomeN64;
        p[7].file_patterns = kPatN64;
        p[7].file_pattern_count = 3;
        p[7].file_description = "N64 ROM (.z64 .n64 .v64)";
        p[7].wordmark_image = "wordmark_n64.tga";
        p[7].keys_per_slot = 2;
        // Like vb, smsgg and snes, GBA sets no brand_image, which therefore stays null from make.
        p[8] = make("gba", "GAME BOY ADVANCE", "ROM", kButtonsGba, 10, "pad_gba.tga", 1);
        p[8].save_kind = 1;
        p[8].save_slot_count = 1;
        p[8].hotkey_mask = 0x3F5;
        p[8].settings_pages = kSettingsGba;
        p[8].screen_models = kGbaModels;
        p[8].screen_model_count = 5;
        p[8].file_patterns = kPatGba;
        p[8].file_pattern_count = 3;
        p[8].file_description = "Game Boy Advance ROM (.gba)";
        // PlayStation keeps the generic pad.tga and adds analog and digital pad images. It is the
        // only disc platform, with two save slots and up to 8 players.
        p[9] = make("psx", "PLAYSTATION", "Disc", kButtonsPsx, 24, "pad.tga", 8);
        p[9].pad_image_analog = "pad_analog.tga";
        p[9].pad_image_digital = "pad_digital.tga";
        p[9].capture_mode = 2;
        p[9].save_kind = 2;
        p[9].save_slot_count = 2;
        p[9].is_disc_platform = true;
        p[9].hotkey_mask = 0x2C391;
        p[9].home_pages = kHomePsx;
        p[9].settings_pages = kSettingsPsx;
        p[9].file_patterns = kPatPsx;
        p[9].file_pattern_count = 5;
        p[9].file_description = "PlayStation disc / SBI (.cue/.bin/.car/.sbi/.chd)";
        p[9].brand_image = "brand_psx.tga";
        p[9].keys_per_slot = 2;
        p[10] = make("snes", "SUPER NINTENDO", "ROM", kButtons12, 12, "pad.tga", 2);
        p[10].capture_mode = 1;
        p[10].save_kind = 1;
        p[10].save_slot_count = 1;
        p[10].hotkey_mask = 0xC7FF;
        p[10].settings_pages = kSettingsHotkeys;
        p[10].file_patterns = kPatSnes;
        p[10].file_pattern_count = 4;
        p[10].file_description = "SNES ROM (.sfc .smc .fig .swc)";
    }
};

// Built on the first call as a function-local static, which C++ initialises once even across
// threads. The returned reference, and every profile pointer handed out from it, stays valid until
// exit.
const ProfileTable& table() {
    static const ProfileTable t;
    return t;
}

// Colours made here are always opaque; only the shadow in base_theme uses another alpha.
ThemeColor rgb(float r, float g, float b) { return ThemeColor{r, g, b, 1.0f}; }

// Holds what every theme shares: status colours, spacing, radii, row height, font size and focus
// width. theme_from then fills in the thirteen palette colours.
LauncherTheme base_theme() {
    LauncherTheme t{};
    t.success = rgb(0.275f, 0.89f, 0.608f);
    t.warning = rgb(0.961f, 0.698f, 0.235f);
    t.focus = rgb(0.22f, 0.882f, 0.902f);
    t.shadow = ThemeColor{0, 0, 0, 0.18f};
    t.space_xs = 4;
    t.space_s = 8;
    t.space_m = 16;
    t.space_l = 24;
    t.radius_s = 6;
    t.radius_l = 14;
    t.row_height = 44;
    t.font_size = 18;
    t.reserved_size_a = 34;
    t.reserved_size_b = 13;
    t.focus_width = 2.5f;
    return t;
}

// Thirteen colours per theme, in the record's order up to text_dim.
LauncherTheme theme_from(const float c[13][3], int scanlines) {
    LauncherTheme t = base_theme();
    ThemeColor* dst[13] = {&t.bg,     &t.bg_alt,     &t.panel,  &t.panel_alt, &t.control, &t.control_hover, &t.border,
                           &t.accent, &t.accent_dim, &t.on_accent, &t.link,   &t.text,    &t.text_dim};
    for (int i = 0; i < 13; ++i) *dst[i] = rgb(c[i][0], c[i][1], c[i][2]);
    t.scanline_header = scanlines;
    return t;
}

// Each palette has 13 RGB rows in dst's order. on_accent (row 9) is white in most palettes but
// dark in kGb and kNds, and kGb and kGbc reuse kDefault's link colour.
const float kDefault[13][3] = {{0.039f, 0.051f, 0.086f}, {0.071f, 0.09f, 0.145f},  {0.078f, 0.102f, 0.157f},
                               {0.125f, 0.165f, 0.243f}, {0.106f, 0.137f, 0.208f}, {0.145f, 0.188f, 0.278f},
                               {0.169f, 0.208f, 0.314f}, {0.604f, 0.361f, 1.0f},   {0.431f, 0.247f, 0.812f},
                               {1, 1, 1},                {0.604f, 0.361f, 1.0f},   {0.925f, 0.933f, 0.965f},
                               {0.529f, 0.565f, 0.659f}};
const float kGenesis[13][3] = {{0.035f, 0.047f, 0.075f}, {0.059f, 0.082f, 0.129f}, {0.067f, 0.094f, 0.149f},
                               {0.106f, 0.153f, 0.235f}, {0.082f, 0.114f, 0.176f}, {0.122f, 0.173f, 0.263f},
                               {0.149f, 0.204f, 0.298f}, {0.09f, 0.635f, 0.902f},  {0.055f, 0.451f, 0.702f},
                               {1, 1, 1},                {0.09f, 0.635f, 0.902f},  {0.914f, 0.929f, 0.961f},
                               {0.498f, 0.545f, 0.643f}};
const float kPsx[13][3] = {{0.039f, 0.047f, 0.078f}, {0.063f, 0.078f, 0.122f}, {0.071f, 0.094f, 0.149f},
                           {0.11f, 0.153f, 0.251f},  {0.086f, 0.114f, 0.18f},  {0.129f, 0.176f, 0.271f},
                           {0.157f, 0.196f, 0.282f}, {0.18f, 0.49f, 1.0f},     {0.102f, 0.353f, 0.839f},
                           {1, 1, 1},                {0.18f, 0.49f, 1.0f},     {0.91f, 0.925f, 0.961f},
                           {0.494f, 0.541f, 0.639f}};
const float kGb[13][3] = {{0.043f, 0.055f, 0.031f}, {0.071f, 0.09f, 0.051f},   {0.082f, 0.102f, 0.059f},
                          {0.122f, 0.153f, 0.086f}, {0.098f, 0.125f, 0.071f},  {0.141f, 0.176f, 0.098f},
                          {0.18f, 0.22f, 0.125f},   {0.545f, 0.675f, 0.059f},  {0.376f, 0.51f, 0.098f},
                          {0.043f, 0.055f, 0.031f}, {0.604f, 0.361f, 1.0f},    {0.914f, 0.929f, 0.878f},
                          {0.545f, 0.573f, 0.475f}};
const float kGbc[13][3] = {{0.055f, 0.039f, 0.063f}, {0.09f, 0.063f, 0.102f},  {0.102f, 0.071f, 0.114f},
                           {0.157f, 0.106f, 0.176f}, {0.129f, 0.09f, 0.145f},  {0.18f, 0.125f, 0.204f},
                           {0.235f, 0.161f, 0.263f}, {0.859f, 0.239f, 0.616f}, {0.643f, 0.157f, 0.451f},
                           {1, 1, 1},                {0.604f, 0.361f, 1.0f},   {0.937f, 0.918f, 0.945f},
                           {0.596f, 0.541f, 0.62f}};
const float kGba[13][3] = {{0.047f, 0.043f, 0.09f},  {0.082f, 0.075f, 0.145f}, {0.094f, 0.086f, 0.165f},
                           {0.145f, 0.133f, 0.247f}, {0.118f, 0.11f, 0.2f},    {0.161f, 0.149f, 0.271f},
                           {0.204f, 0.188f, 0.325f}, {0.463f, 0.427f, 0.945f}, {0.325f, 0.29f, 0.741f},
                           {1, 1, 1},                {0.463f, 0.427f, 0.945f}, {0.922f, 0.918f, 0.957f},
                           {0.525f, 0.51f, 0.647f}};
const float kN64[13][3] = {{0.075f, 0.078f, 0.086f}, {0.106f, 0.11f, 0.122f},  {0.098f, 0.102f, 0.114f},
                           {0.145f, 0.153f, 0.169f}, {0.125f, 0.129f, 0.145f}, {0.176f, 0.184f, 0.204f},
                           {0.204f, 0.212f, 0.235f}, {0.878f, 0.227f, 0.184f}, {0.686f, 0.145f, 0.114f},
                           {1, 1, 1},                {0.204f, 0.451f, 0.878f}, {0.929f, 0.933f, 0.945f},
                           {0.541f, 0.557f, 0.596f}};
const float kNds[13][3] = {{0.035f, 0.043f, 0.055f}, {0.059f, 0.071f, 0.086f}, {0.075f, 0.086f, 0.102f},
                           {0.114f, 0.133f, 0.157f}, {0.094f, 0.11f, 0.129f},  {0.133f, 0.165f, 0.192f},
                           {0.204f, 0.235f, 0.267f}, {0.078f, 0.788f, 0.886f}, {0.047f, 0.553f, 0.667f},
                           {0.02f, 0.043f, 0.055f},  {0.329f, 0.573f, 0.929f}, {0.925f, 0.941f, 0.957f},
                           {0.557f, 0.596f, 0.639f}};
const float kNes[13][3] = {{0.051f, 0.055f, 0.063f}, {0.086f, 0.094f, 0.106f}, {0.098f, 0.106f, 0.118f},
                           {0.149f, 0.161f, 0.18f},  {0.125f, 0.137f, 0.153f}, {0.173f, 0.188f, 0.212f},
                           {0.2f, 0.216f, 0.239f},   {0.898f, 0.196f, 0.153f}, {0.659f, 0.118f, 0.09f},
                           {1, 1, 1},                {0.898f, 0.196f, 0.153f}, {0.925f, 0.925f, 0.933f},
                           {0.541f, 0.557f, 0.588f}};

// Letters compared with bit 5 cleared; digits as they stand.
bool id_char(char have, char want) {
    // Clearing bit 5 folds ASCII lower case onto upper case, so 'g' matches 'G'. A digit must
    // match exactly.
    if (want >= '0' && want <= '9') return have == want;
    return (have & ~0x20) == (want & ~0x20);
}

// True when id begins with want, ignoring case for letters: "PSX" matches "ps". An id shorter than
// want fails when it reaches its terminator.
bool id_prefix(const char* id, const char* want) {
    for (size_t i = 0; want[i]; ++i)
        if (!id[i] || !id_char(id[i], want[i])) return false;
    return true;
}

}  // namespace

// Must stay equal to the size of ProfileTable's array.
int launcher_profile_count() { return 11; }

const PlatformProfile* launcher_profile_at(int i) {
    // An out-of-range index gives null rather than reading past the table.
    if (i < 0 || i >= 11) return nullptr;
    return &table().p[i];
}

// An exact, case-sensitive match on platform_id, unlike the case-folding prefix test used for
// themes. A null id gives null.
const PlatformProfile* launcher_profile_by_id(const char* id) {
    if (!id) return nullptr;
    for (int i = 0; i < 11; ++i)
        if (std::strcmp(table().p[i].platform_id, id) == 0) return &table().p[i];
    return nullptr;
}

// Maps a console name, compared without case, to a profile id; "GENESIS" and "NINTENDO" are extra
// aliases for genesis and nes. An empty or unknown name gives null.
const PlatformProfile* launcher_profile_for_console(const char* name) {
    if (!name || !*name) return nullptr;
    struct Alias { const char* name; const char* id; };
    static const Alias order[] = {{"PLAYSTATION", "psx"},
                                  {"SUPER NINTENDO", "snes"},
                                  {"NINTENDO 64", "n64"},
                                  {"SEGA GENESIS", "genesis"},
                                  {"GENESIS", "genesis"},
                                  {"GAME BOY ADVANCE", "gba"},
                                  {"NINTENDO ENTERTAINMENT SYSTEM", "nes"},
                                  {"NINTENDO", "nes"},
                                  {"GAME BOY COLOR", "gbc"},
                                  {"GAME BOY", "gb"},
                                  {"NINTENDO DS", "nds"},
                                  {"MASTER SYSTEM", "smsgg"},
                                  {"VIRTUAL BOY", "vb"}};
    for (const Alias& a : order)
        if (text_equal_nocase(name, a.name)) return launcher_profile_by_id(a.id);
    return nullptr;
}

// The default theme turns the scanline header on.
LauncherTheme launcher_default_theme() { return theme_from(kDefault, 1); }

// Tests run in order and the first prefix wins, so "gba" and "gbc" must be checked before "gb",
// which is a prefix of both. Only the default and Genesis themes turn on the scanline header. vb,
// smsgg, snes and any other id get the default theme.
LauncherTheme launcher_theme_for_platform(const char* id) {
    if (!id || !*id) return launcher_default_theme();
    if (id_prefix(id, "ps")) return theme_from(kPsx, 0);
    if (id_prefix(id, "gba")) return theme_from(kGba, 0);
    if (id_prefix(id, "gbc")) return theme_from(kGbc, 0);
    if (id_prefix(id, "gb")) return theme_from(kGb, 0);
    if (id_prefix(id, "ge")) return theme_from(kGenesis, 1);
    if (id_prefix(id, "nds")) return theme_from(kNds, 0);
    if (id_prefix(id, "n64")) return theme_from(kN64, 0);
    if (id_prefix(id, "nes")) return theme_from(kNes, 0);
    return launcher_default_theme();
}

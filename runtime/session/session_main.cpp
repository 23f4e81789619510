// The program: configuration, start-up, the frame loop and the end of the run.
#include "runtime/session/session_main.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/core/launcher_files.h"
#include "launcher/core/platform.h"
#include "launcher/core/runtime_menu.h"
#include "runtime/adapter/game_descriptor.h"
#include "runtime/adapter/widescreen_ops.h"
#include "runtime/exec/crash_report.h"
#include "runtime/exec/evidence.h"
#include "runtime/exec/game_dispatch.h"
#include "runtime/exec/glue.h"
#include "runtime/exec/machine.h"
#include "runtime/exec/m68k/m68k_interp.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/number_text.h"
#include "runtime/files/read_file.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/hardware/vdp.h"
#include "runtime/session/colour_model.h"
#include "runtime/session/diagnostics.h"
#include "runtime/session/display_loss.h"
#include "runtime/session/frame_pacer.h"
#include "runtime/session/hotkeys.h"
#include "runtime/session/input_config.h"
#include "runtime/session/input_script.h"
#include "runtime/session/launcher_handover.h"
#include "runtime/session/native_state.h"
#include "runtime/session/options.h"
#include "runtime/session/presentation.h"
#include "runtime/session/quit_signals.h"
#include "runtime/session/rom_load.h"
#include "runtime/session/screenshot.h"
#include "runtime/session/session_paths.h"
#include "runtime/session/session_state.h"
#include "runtime/session/settings.h"
#include "runtime/session/sram_file.h"
#include "runtime/session/tick.h"
#include "runtime/sound/audio_output.h"
#include "runtime/sound/chip_write_queue.h"
#include "runtime/sound/fm_chip.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/psg.h"
#include "runtime/sound/wav_capture.h"

namespace {

constexpr double DEFAULT_FPS = 60000.0 / 1001.0;
constexpr uint64_t FM_FRAMES = 4096;
constexpr uint64_t PSG_SAMPLES = 16384;

const GameDescriptor* descriptor() { return exec_game_descriptor(); }

// `--benchmark` alone: a hidden window, no audio, no pacing, no battery save.
bool benchmark_run(const SessionOptions& o) { return o.benchmark_frames != 0 && !o.measure_frames; }

const WidescreenOps* widescreen_ops() {
  const GameDescriptor* d = descriptor();
  return d ? d->widescreen_ops : nullptr;
}

const char* game_title() {
  const GameDescriptor* d = descriptor();
  return d && d->title && d->title[0] ? d->title : nullptr;
}

const char* game_short_name() {
  const GameDescriptor* d = descriptor();
  return d && d->short_name && d->short_name[0] ? d->short_name : "game";
}

int widescreen_check(const char* mode) {
  const WidescreenOps* ops = widescreen_ops();
  return ops && ops->set_mode && ops->set_mode(mode);
}

bool widescreen_mode_on() {
  const WidescreenOps* ops = widescreen_ops();
  return ops && ops->get_mode && ops->get_mode().on;
}

uint64_t now_counter() { return SDL_GetPerformanceCounter(); }

uint32_t micros(uint64_t from, uint64_t to, uint64_t freq) {
  return static_cast<uint32_t>((to - from) * 1000000ull / freq);
}

// Everything the frame loop and the end of the run share.
struct Session {
  SessionOptions opt;
  DebugIni debug;
  std::string settings_path;
  std::string remembered_path;
  std::string rom_path;
  bool remember_rom = false;  // the launcher chose it: remembered once it loads
  RomFile rom;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int audio_ok = 0;
  MenuHostContext menu_ctx{};
  RuntimeMenu* menu = nullptr;
  StreamedFile framelog;
  StreamedFile yield_log;
  double target_fps = DEFAULT_FPS;
  HostTimingRecords timing{};
  uint64_t start_counter = 0;
  double start_cpu = 0;
  uint32_t frame = 0;
  int running = 1;
  bool user_quit = false;
  bool measured = false;
  bool menu_had_keys = false;
  bool live = false;      // the game runs: its battery save is read, and an end writes it
  bool finished = false;  // the end-of-run files are written
  bool result_lost = false;  // the benchmark's result line could not be written
  const char* argv0 = nullptr;
};

void print_usage(const char* argv0) {
  fprintf(stderr, "Usage: %s <rom.bin>  (or install zenity/kdialog for a file picker)\n", argv0 ? argv0 : "vexmarrow");
}

// The desktop file pickers, tried in order. Each command is a fixed text; the
// picked path only comes back on the pipe, read whole however long.
bool run_desktop_pickers(std::string* out) {
  static const char* const COMMANDS[] = {
      "command -v zenity >/dev/null 2>&1 && zenity --file-selection --title='Select Genesis/Mega Drive ROM' "
      "--file-filter='Genesis ROMs | *.bin *.md *.gen *.smd *.BIN *.MD *.GEN *.SMD' --file-filter='All files | *' "
      "2>/dev/null",
      "command -v kdialog >/dev/null 2>&1 && kdialog --getopenfilename \"${HOME:-/}\" '*.bin *.md *.gen *.smd|Genesis/Mega "
      "Drive ROMs' 2>/dev/null",
      "command -v qarma >/dev/null 2>&1 && qarma --file-selection --title='Select Genesis/Mega Drive ROM' 2>/dev/null",
      "command -v osascript >/dev/null 2>&1 && osascript -e 'POSIX path of (choose file with prompt \"Select Genesis "
      "ROM\")' 2>/dev/null",
  };
  for (const char* cmd : COMMANDS) {
    FILE* p = popen(cmd, "r");
    if (!p) continue;
    char* line = nullptr;
    size_t capacity = 0;
    const ssize_t got = getline(&line, &capacity, p);
    std::string picked = got > 0 ? std::string(line, static_cast<size_t>(got)) : std::string();
    free(line);
    int status = pclose(p);
    if (got <= 0) continue;
    while (!picked.empty() && (picked.back() == '\n' || picked.back() == '\r')) picked.pop_back();
    if (!picked.empty() && status == 0) {
      *out = picked;
      return true;
    }
  }
  return false;
}

void dump_ram(const char* name) {
  const std::string whole = session_resolve_path(name);
  const char* path = whole.c_str();
  FileWriteError error;
  if (!atomic_file_write(path, g_machine.m68k_ram, WORK_RAM_SIZE, &error)) {
    fprintf(stderr, error.at_create() ? "[RAMDUMP] failed to open %s: %s\n" : "[RAMDUMP] failed while writing %s: %s\n",
            path, error.reason());
    return;
  }
  fprintf(stderr, "[RAMDUMP] wrote %s\n", path);
}

void dump_vram(const char* name) {
  const std::string whole = session_resolve_path(name);
  const char* path = whole.c_str();
  FileWriteError error;
  if (!atomic_file_write(path, g_chip.vdp.vram, sizeof g_chip.vdp.vram, &error)) {
    fprintf(stderr, error.at_create() ? "[VRAMDUMP] failed to open %s: %s\n" : "[VRAMDUMP] failed while writing %s: %s\n",
            path, error.reason());
    return;
  }
  const uint8_t* r = g_chip.vdp.regs;
  fprintf(stderr, "[VRAMDUMP] wrote %s (planeA=$%04X planeB=$%04X window=$%04X sprites=$%04X hscroll=$%04X)\n", path,
          (r[2] << 10) & 0xE000, (r[4] << 13) & 0xE000, (r[3] << 10) & 0xF800, (r[5] << 9) & 0xFFFF,
          (r[13] << 10) & 0xFFFF);
}

bool menu_open(const Session& s) { return s.menu && kui_menu_is_open(s.menu); }

// One event pass. Returns the screen request (HostScreenRequest). Sets
// menu_had_keys when the runtime menu was open at any moment of the pass.
int handle_events(Session& s) {
  HostEvents events{s.menu, s.window, s.renderer, false, false, HOST_SCREEN_NONE};
  host_event_pass(&events);
  s.menu_had_keys = events.menu_had_keys;
  if (events.quit) {
    s.running = 0;
    s.user_quit = true;
  }
  return events.screen_request;
}

void present_frame(Session& s) {
  Presentation& p = g_present;
  uint32_t* source = p.frame_pixels;
  if (screen_model_on) {
    screen_model_apply(screen_lut, p.frame_pixels, p.frame_scratch, p.frame_width, p.frame_height, p.frame_pitch);
    source = p.frame_scratch;
  }
  if (menu_open(s)) {
    if (source != p.frame_scratch) {
      memcpy(p.frame_scratch, p.frame_pixels, static_cast<size_t>(p.frame_pitch) * FRAME_MAX_LINES * 4);
      source = p.frame_scratch;
    }
    kui_menu_draw(s.menu, p.frame_scratch, p.frame_width, p.frame_height, p.frame_pitch * 4);
  }
  video_set_logical_size(s.renderer);
  SDL_RenderClear(s.renderer);
  SDL_Rect rect{0, 0, p.frame_width, p.frame_height};
  SDL_UpdateTexture(p.texture, p.texture_linear ? nullptr : &rect, source, p.frame_pitch * 4);
  SDL_RenderCopy(s.renderer, p.texture, &rect, nullptr);
}

// The frame loop. Returns -1 when it ended normally or by a user quit, or the
// exit code an input script asked for.
int frame_loop(Session& s) {
  const SessionOptions& o = s.opt;
  const bool benchmark = benchmark_run(o);
  const uint64_t freq = SDL_GetPerformanceFrequency();
  FramePacer pacer;
  frame_pacer_start(&pacer, freq, s.target_fps);
  uint16_t chord_prev = 0, chord_now = 0;
  bool fast_forward = o.turbo;
  const bool digest_every = env_switch_on("GENESIS_RB_DIGEST_EVERY");

  static int16_t fm_buffer[FM_FRAMES * 2];
  static int16_t psg_buffer[PSG_SAMPLES];
  uint64_t fm_produced = 0, psg_produced = 0;
  TickAudioOut audio{fm_buffer, FM_FRAMES, &fm_produced, psg_buffer, PSG_SAMPLES, &psg_produced};
  // The post-frame hook's dumps read the frame's output from these buffers.
  audio_set_frame_buffers(reinterpret_cast<const StereoFrame16*>(fm_buffer), &fm_produced, psg_buffer, &psg_produced);
  const TickHooks hooks{video_pre_frame_watch, host_store_line, nullptr, audio_post_frame_hook, nullptr};

  while (s.running && !(o.max_frames - 1 < s.frame)) {
    const uint64_t frame_start = now_counter();
    uint32_t phase[HOST_PHASES] = {0};

    const int screen_request = handle_events(s);
    if (!s.running) break;
    // The menu's keys are not the game's: while it is open, and until each key
    // it had is released after it closes (Enter on "Resume game" is no Start).
    if (s.menu_had_keys) input_hold_back_keys();

    chord_now = pad_chord_bits();
    if (host_open_screen(host_chord_screen(chord_prev, chord_now, screen_request))) {
      presentation_set_fast_forward(0);  // the screens show at the display's pace
      state_screen_run(s.renderer, g_present.texture, &s.running, fast_forward);
      if (!s.running) {
        s.user_quit = true;
        break;
      }
      chord_prev = chord_now = pad_chord_bits();
      continue;
    }

    host_quick_slot();

    if (o.measure_frames) {
      fast_forward = false;
    } else {
      const uint8_t* keys = SDL_GetKeyboardState(nullptr);
      fast_forward = o.turbo || keys[SDL_SCANCODE_TAB] || pad_fast_forward_held();
    }
    audio_set_running(!fast_forward);
    // Each present would otherwise wait for the display's refresh.
    presentation_set_fast_forward(fast_forward);
    const uint64_t input_end = now_counter();
    phase[0] = micros(frame_start, input_end, freq);

    memset(fm_buffer, 0, static_cast<size_t>(fm_produced) * 4);
    memset(psg_buffer, 0, static_cast<size_t>(psg_produced) * 2);
    fm_produced = psg_produced = 0;
    input_set_frame(s.frame);
    TickInput input;
    input_gather_pads(&input);

    const bool probe = rb_probe_armed();
    if (probe) rb_probe_pre_tick();
    const int ticked = session_tick(&input, &audio, &hooks);
    if (ticked && probe) rb_probe_post_tick();
    if (!ticked) {
      presentation_update_frame_size();
      fprintf(stderr, "[session] tick stopped by the post-drain hook (reverse-debug quit)\n");
      s.running = 0;
      break;
    }
    if (digest_every) rb_digest_every_frame();
    const uint64_t sim_end = now_counter();
    phase[1] = micros(input_end, sim_end, freq);

    presentation_update_frame_size();
    const uint64_t layout_end = now_counter();
    phase[7] = micros(sim_end, layout_end, freq);

    if (FILE* log = s.framelog.get(); log && s.frame <= 9999)
      s.framelog.wrote(frame_log_line(log, s.frame, g_machine.m68k_ram));
    if (o.snd_dump_frame && s.frame == o.snd_dump_frame) {
      // Each says that it is not built in; nothing was dumped, so no line
      // claims it was.
      evq_chip_trace_stub("chip_ring.txt");
      machine_snd_trace_stub("snd_ring.txt");
      machine_z80_dump_stub("z80_ram.bin");
    }
    const uint64_t post_end = now_counter();
    phase[3] = micros(layout_end, post_end, freq);

    if (!fast_forward) {
      audio_deliver_frame(s.frame, 1, reinterpret_cast<StereoFrame16*>(fm_buffer), fm_produced, psg_buffer,
                          psg_produced);
      if (s.debug.present && s.frame != 0 && s.frame % 300 == 0) {
        uint32_t queued = audio_queued_bytes();
        double worth = psg_produced ? queued / (4.0 * static_cast<double>(psg_produced)) : 0.0;
        fprintf(stderr, "[AUDIO-Q] frame=%u  queued=%u bytes (%.1f frames worth)  psg_count=%zu  fm_count=%zu\n",
                s.frame, queued, worth, static_cast<size_t>(psg_produced), static_cast<size_t>(fm_produced));
      }
    } else if (audio_wav_active()) {
      audio_deliver_frame(s.frame, 0, reinterpret_cast<StereoFrame16*>(fm_buffer), fm_produced, psg_buffer,
                          psg_produced);
    }
    const uint64_t audio_end = now_counter();
    phase[4] = micros(post_end, audio_end, freq);

    const uint32_t next = s.frame + 1;
    if (input_script_loaded()) {
      input_script_run_frame(next, glue_peek8, glue_peek16, glue_poke8, glue_poke16, glue_poke32);
      char path[300];
      if (input_script_take_save_state(path, sizeof path)) native_state_save(path);
      if (input_script_take_load_state(path, sizeof path)) native_state_load(path);
      if (input_script_take_dump_ram(path, sizeof path)) dump_ram(path);
      if (input_script_take_dump_vram(path, sizeof path)) dump_vram(path);
      if (input_script_take_screenshot(path, sizeof path)) screenshot_png(path);
      if (input_script_exit_requested()) {
        s.frame = next;
        return input_script_exit_code();
      }
    }
    if (o.hash_frames && next % o.hash_frames == 0)
      fprintf(stderr, "[FBHASH] frame=%u w=%d h=%d hash=0x%016llX\n", next, g_present.frame_width,
              g_present.frame_height, static_cast<unsigned long long>(frame_hash()));

    if (benchmark) {
      s.frame = next;
      continue;
    }

    sram_track(next);
    const uint64_t persist_end = now_counter();
    phase[5] = micros(audio_end, persist_end, freq);

    present_frame(s);

    if (!fast_forward && !o.runtime_uncapped) {
      const uint64_t now = now_counter();
      const uint64_t deadline = frame_pacer_plan(&pacer, now);
      if (now < deadline) {
        // Sleep for all but the last millisecond or two, then watch the counter.
        uint64_t ms = (deadline - now) * 1000 / freq;
        if (ms > 2) SDL_Delay(static_cast<uint32_t>(ms - 1));
        while (now_counter() < deadline) {
        }
      }
    } else {
      frame_pacer_skip(&pacer);
    }
    const uint64_t pacer_end = now_counter();
    phase[8] = micros(persist_end, pacer_end, freq);
    SDL_RenderPresent(s.renderer);
    if (!menu_open(s))
      rewind_frame(g_present.frame_pixels, g_present.frame_pitch, g_present.frame_width, g_present.frame_height);
    const uint64_t present_end = now_counter();
    phase[6] = micros(pacer_end, present_end, freq);

    if (!fast_forward) {
      AudioTimingSnapshot snap{};
      audio_stats_snapshot(&snap);
      host_timing_record(&s.timing, s.frame, micros(frame_start, present_end, freq), phase, snap.conceals,
                         snap.repeated, snap.lock_us, snap.callback_us, snap.fill_us);
    }
    frame_pacer_end_frame(&pacer);
    s.frame = next;
    chord_prev = chord_now;
  }
  return -1;
}

// Configuration from the compiled defaults, settings.ini and the mods file.
void configure(Session& s) {
  s.settings_path = session_exe_path("settings.ini");
  s.remembered_path = session_exe_path((std::string("rom-") + game_short_name() + ".cfg").c_str());
  const GameDescriptor* d = descriptor();
  if (widescreen_ops() && !widescreen_default_parse(d->default_video_mode))
    fprintf(stderr, "[config] ignoring invalid video_default \"%s\"; widescreen stays opt-in\n",
            d->default_video_mode ? d->default_video_mode : "");
  settings_defaults();
  settings_load(s.settings_path.c_str());
  if (d && d->load_mod_settings) d->load_mod_settings(s.settings_path.c_str());
}

// Decides where the ROM path comes from. Returns 0 to go on, or an exit status.
int choose_rom(Session& s) {
  const SessionOptions& o = s.opt;
  if (o.rom_path) {
    s.rom_path = o.rom_path;
    return 0;
  }
  bool skip = options_skip_launcher(o);
  if (!skip && g_settings.skip_launcher && !o.force_launcher) {
    std::string remembered;
    if (remembered_value_read(s.remembered_path.c_str(), &remembered)) {
      // Looked at without waiting on it; what is not a file shows the launcher.
      FileReadError error;
      const int fd = file_open_read_fd(remembered.c_str(), &error);
      if (fd >= 0) {
        close(fd);
        s.rom_path = remembered;
        return 0;
      }
      // The launcher that follows may look at the same path: one line for it.
      if (error.refused()) file_read_say_once("[config] remembered ROM", remembered.c_str(), error);
    }
  }
  if (!skip) {
    // Larger than any path the launcher hands back.
    char chosen[1024] = {0};
    int r = session_launcher_handover(s.settings_path.c_str(), s.remembered_path.c_str(), chosen, sizeof chosen);
    if (r == SESSION_LAUNCHER_QUIT) return 0x100;  // quit before SDL starts: status 0
    if (r == SESSION_LAUNCHER_PLAY && chosen[0]) {
      s.rom_path = chosen;
      s.remember_rom = true;
      return 0;
    }
    // The desktop pickers need a display just as much.
    if (r == SESSION_LAUNCHER_NO_DISPLAY) return 1;
  }
  if (run_desktop_pickers(&s.rom_path)) return 0;
  print_usage(s.argv0);
  return 1;
}

// Benchmark runs and hidden test runs show no window, so they need no display.
bool window_hidden(const SessionOptions& o) {
  const bool benchmark = benchmark_run(o);
  return (getenv("ZEP_SCRIPT") && getenv("ZEP_TEST_HIDDEN")) || benchmark;
}

int create_window(Session& s) {
  const SessionOptions& o = s.opt;
  const bool benchmark = benchmark_run(o);
  int scale = std::clamp(g_settings.window_scale, WINDOW_SCALE_MIN, WINDOW_SCALE_MAX);
  int height = 224 * scale;
  int width = 320 * scale;
  const char* label = "4:3";
  if (const WidescreenOps* ops = widescreen_ops()) {
    if (o.widescreen_mode) {
      int aspect = widescreen_aspect_parse(o.widescreen_mode);
      if (aspect >= 0) g_settings.mods_widescreen_aspect = aspect;
      g_settings.mods_widescreen_enabled = strcmp(o.widescreen_mode, "off") != 0;
      if (ops->set_mode) ops->set_mode(o.widescreen_mode);
    } else {
      widescreen_apply_settings(ops);
    }
    g_classic_widescreen = 0;
    if (widescreen_mode_on()) {
      width = (scale * 3584 + 4) / 9;
      label = "16:9 widescreen";
    }
  }
  uint32_t flags = SDL_WINDOW_RESIZABLE;
  flags |= window_hidden(o) ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (!benchmark) {
    if (g_settings.fullscreen == 2) flags |= SDL_WINDOW_FULLSCREEN;
    else if (g_settings.fullscreen == 1) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  const char* title = game_title() ? game_title() : "Sega Genesis";
  s.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!s.window) {
    fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  fprintf(stderr, "[VIDEO] window %dx%d (%s)\n", width, height, label);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, g_settings.linear_filter ? "1" : "0");
  uint32_t rflags = SDL_RENDERER_ACCELERATED;
  if (!o.runtime_uncapped && !benchmark) rflags |= SDL_RENDERER_PRESENTVSYNC;
  s.renderer = SDL_CreateRenderer(s.window, -1, rflags);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(s.renderer, &info);
  fprintf(stderr, "%s name=%s vsync=%d\n", benchmark ? "TESSARY_BENCHMARK_RENDERER" : "[VIDEO] renderer",
          info.name ? info.name : "(unknown)", (info.flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0);

  presentation_reset();
  g_present.window = s.window;
  g_present.renderer = s.renderer;
  video_set_logical_size(s.renderer);
  // The presentation owns the texture from here on (it may replace it).
  SDL_Texture* texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           g_present.frame_pitch, FRAME_MAX_LINES);
  if (!texture) {
    fprintf(stderr, "SDL_CreateTexture: %s\n", SDL_GetError());
    return 1;
  }
  g_present.texture = texture;
  SDL_ScaleMode mode;
  g_present.texture_linear = SDL_GetTextureScaleMode(texture, &mode) != 0 || mode != SDL_ScaleModeNearest;
  return 0;
}

void build_menu(Session& s) {
  static const char* const ASPECTS[] = {"Adaptive", "16:9", "21:9", "32:9"};
  static const RuntimeMenuItem WS_ITEMS[] = {
      {"mods.widescreen.enabled", "Mods", "Widescreen",
       "Opt-in custom scene renderer with expanded objects and screen-anchored HUD.", KUI_ITEM_BOOL, 0, 1, 1, nullptr,
       0, nullptr},
      {"mods.widescreen.aspect", "Mods", "Aspect ratio", "Adaptive follows the whole window without a 32:9 cap.",
       KUI_ITEM_CHOICE, 0, 3, 1, ASPECTS, 4, nullptr},
  };
  static const RuntimeMenuItem STATE_ITEMS[] = {
      {"states.slot", "Save states", "Slot", "Separate from campaign files. Shift+F1..F9 saves; F1..F9 loads.",
       KUI_ITEM_RANGE, 1, 9, 1, nullptr, 0, nullptr},
      {"states.save", "Save states", "Save state",
       "Capture the next completed gameplay tick in this slot (overwrites its previous quickstate).", KUI_ITEM_ACTION,
       0, 0, 0, nullptr, 0, nullptr},
      {"states.load", "Save states", "Load state",
       "Restore this build's quickstate. Character/mod/video setup must match. Unsaved gameplay is replaced.",
       KUI_ITEM_ACTION, 0, 0, 0, nullptr, 0, nullptr},
  };
  static RuntimeMenuItem items[5];
  uint64_t count = 0;
  const bool ws = widescreen_ops() != nullptr;
  if (ws)
    for (const RuntimeMenuItem& it : WS_ITEMS) items[count++] = it;
  const GameDescriptor* d = descriptor();
  const bool vetoed = d && d->save_blocker && d->save_blocker();
  if (!vetoed)
    for (const RuntimeMenuItem& it : STATE_ITEMS) items[count++] = it;

  s.menu_ctx = MenuHostContext{s.window, s.renderer, 0};
  s.menu_ctx.view_mode = g_classic_widescreen ? 1 : 0;
  if (widescreen_mode_on()) s.menu_ctx.view_mode = 2;

  RuntimeMenuCatalogue cat{};
  cat.base.title = game_title();
  cat.base.subtitle = "Genesis runtime settings";
  cat.base.platform_id = "genesis";
  cat.base.user = &s.menu_ctx;
  cat.base.get = settings_get;
  cat.base.set = settings_set;
  cat.base.action = runtime_menu_action;
  cat.features = ws ? 0x1823 : 0x1827;
  cat.view_modes = ws ? 0 : 7;
  cat.window_scale_max = WINDOW_SCALE_MAX;
  cat.app_items = items;
  cat.app_item_count = count;
  cat.base.changed = settings_save_menu;
  s.menu = kui_menu_build_catalogue(&cat);
  native_state_set_menu(s.menu);  // "Resume" closes the menu through it
  settings_set_menu_host(&s.menu_ctx);
}

void set_interlace(Session& s) {
  const char* mode = s.opt.interlace_mode;
  if (!mode && s.debug.interlace_display[0]) mode = s.debug.interlace_display;
  if (!mode || !mode[0]) return;
  int raw = 0;
  if (!strcmp(mode, "tv") || !strcmp(mode, "original") || !strcmp(mode, "squash")) {
    raw = 0;
  } else if (!strcmp(mode, "raw") || !strcmp(mode, "full") || !strcmp(mode, "expanded")) {
    raw = 1;
  } else {
    fprintf(stderr, "[display] unknown interlace_display=%s (use tv|raw); using tv\n", mode);
  }
  g_present.interlace_raw = raw;
  fprintf(stderr, "[display] interlace_display=%s\n", raw ? "raw" : "tv");
}

void set_pacing(Session& s) {
  const char* mode = s.opt.pacing_mode;
  if (!mode && s.debug.pacing[0]) mode = s.debug.pacing;
  int accurate = 0;  // compiled default: fiber
  if (mode) {
    if (!strcmp(mode, "accurate"))
      accurate = 1;
    else if (strcmp(mode, "fiber") != 0)
      fprintf(stderr, "[pacing] unknown mode '%s' \xE2\x80\x94 using compiled default\n", mode);
  }
  glue_set_pacing_accurate(static_cast<uint32_t>(accurate));
  fprintf(stderr, "[pacing] mode=%s\n", accurate ? "accurate" : "fiber");
}

void open_yield_log(Session& s) {
  const char* env = getenv("GENESIS_YIELD_LOG");
  const bool env_on = env && env[0] && env[0] != '0';
  if (!s.opt.yield_log && !env_on) return;
  const std::string path = env && env[0] && strcmp(env, "1") != 0 && env[0] != '0'
                               ? std::string(env)
                               : session_exe_path("yield_log_native.log");
  if (!s.yield_log.open("[yield-log]", path.c_str(), false, "[yield-log] cannot open")) return;
  s.yield_log.wrote(fprintf(s.yield_log.get(), "# frame cycle_acc v_vblank_count vbla_routine\n") >= 0);
  glue_set_yield_log(&s.yield_log);
  fprintf(stderr, "[yield-log] writing %s\n", path.c_str());
}

void arm_mem_write_log(const char* spec) {
  // This program has no memory-write log; every request is refused, and the
  // line says why, so that it does not read as a fault of the request.
  fprintf(stderr, "[MEM-WRITE-LOG] failed to arm (spec=%.255s): this program has no memory-write log\n", spec);
}

// How a run ended, for the end-of-run reports.
enum class RunEnd {
  Normal,      // frame limit, a stop by the post-frame hook
  UserQuit,    // the window closed, a quit signal, a quit inside a screen
  ScriptExit,  // an input script's EXIT
  Fatal,       // a trap of the execution core or a failed script assertion
  DisplayLost,  // the connection to the display broke
};

// The run the fatal-exit hook reports on.
Session* g_session = nullptr;

void write_exec_coverage(const char* path) {
  int forced = glue_force_interp_enabled();
  AtomicFile file(path);
  FILE* f = file.stream();
  long count = -1;
  if (f) {
    fprintf(f, "# executed-PC coverage from the Tier-3 interpreter (m68k_interp). One word-aligned address per line.\n");
    fprintf(f, "# force_interp=%d \xE2\x80\x94 with GENESIS_FORCE_INTERP=1 this is the\n# complete set for the run; "
               "otherwise it is floor capsules only.\n", forced);
    count = m68k_interp_write_coverage(f);
  }
  if (!file.commit()) {
    fprintf(stderr, file.error().at_create() ? "[EXECCOV] cannot open '%s' for writing: %s\n"
                                           : "[EXECCOV] cannot write '%s': %s\n",
            path, file.error().reason());
  } else if (count < 0) {
    fprintf(stderr, "[EXECCOV] nothing was interpreted this run; '%s' has no addresses. Set GENESIS_FORCE_INTERP=1 "
                    "to interpret the whole program.\n", path);
  } else {
    fprintf(stderr, "[EXECCOV] wrote %ld executed PCs to %s\n", count, path);
  }
}

// The end-of-run lines and files, whichever way the run ended: what a run
// was asked to report is not lost because a script or a trap ended it.
void end_of_run_reports(Session& s, RunEnd end) {
  const SessionOptions& o = s.opt;
  if (env_switch_on("GENESIS_RUN_DONE"))
    fprintf(stderr, "RUN_DONE frames=%u state=%016llx\n", s.frame,
            static_cast<unsigned long long>(machine_state_hash(nullptr)));
  if (const char* shot = getenv("GENESIS_SCREENSHOT_AT_EXIT"); shot && shot[0]) screenshot_png(shot);
  rb_probe_report();
  if (o.max_frames) fprintf(stderr, "[DONE] %u frames completed\n", s.frame);
  if (s.measured) {
    MachineHashRecord rec{};
    uint64_t state = machine_state_hash(&rec);
    uint64_t audio_hash = 0x14650FB0739D0383ull;
    audio_hash = fnv1a64_u64(audio_hash, rec.digest[MH_FM]);
    audio_hash = fnv1a64_u64(audio_hash, rec.digest[MH_PSG]);
    audio_hash = fnv1a64_u64(audio_hash, rec.digest[MH_EVQ]);
    AudioDeliveryStats stats{};
    audio_delivery_stats(&stats);
    uint64_t pushed = 0, drops = 0;
    audio_bridge_counters(&pushed, &drops);
    const uint64_t freq = SDL_GetPerformanceFrequency();
    BenchmarkLine b{};
    b.game = game_short_name();
    b.frames = s.frame;
    b.seconds = static_cast<double>(now_counter() - s.start_counter) / static_cast<double>(freq);
    b.cpu_seconds = process_cpu_seconds() - s.start_cpu;
    b.state_hash = state;
    b.audio_state_hash = audio_hash;
    b.vdp_plane_impl = vdp_plane_impl_name();
    b.workload_scope = o.measure_frames ? (o.runtime_uncapped ? "uncapped-runtime" : "paced-runtime") : "uncapped-core";
    b.requested_frames = o.measure_frames ? o.measure_frames : static_cast<uint32_t>(o.benchmark_frames);
    b.audio_flushes = stats.flushes;
    b.mixed_fm_frames = stats.total_fm_frames;
    b.mixed_psg_frames = stats.total_psg_frames;
    b.audio_pushed_frames = pushed;
    b.audio_overflow_drops = drops;
    // The line is what the run was for: one that cannot be written fails
    // the run. A reader that stopped reading (a closed pipe) has chosen not
    // to have it.
    if (const int error = benchmark_line_print(stdout, b); error && error != EPIPE) {
      fprintf(stderr, "[benchmark] the result line could not be written to the standard output: %s\n",
              strerror(error));
      s.result_lost = true;
    }
  }
  if (!(end == RunEnd::UserQuit && !host_timing_dump_enabled())) {
    fprintf(stderr, "[INTERP] hybrid_jmp/call_interpret: %d total calls, %d unique true-miss addrs, %llu raw miss events\n",
            static_cast<int>(glue_hybrid_jmp_count()), glue_unique_miss_count(),
            static_cast<unsigned long long>(glue_miss_event_count()));
    fprintf(stderr, "[VBLA] cvblank_fires=%llu VBla_Exit=%d VBla_Music=%d loc_B88=%d\n", 0ull, 0, 0, 0);
  }
  if (o.exec_coverage_path) write_exec_coverage(o.exec_coverage_path);
}

// The battery save, then the end-of-run reports, then the files still open:
// once, however the run ended (a quit, the frame limit, a script's EXIT, a
// trap, a lost display). Nothing here touches the display, which may be gone.
void finish_run(Session& s, RunEnd end) {
  if (s.finished) return;
  s.finished = true;
  // A trap in what follows ends the process without coming back here.
  glue_set_fatal_exit_hook(nullptr);
  // First, so that no report stands between the player and the save. A
  // script's EXIT or a trap ends the run inside a frame, before that frame's
  // look at the save, and the display can be lost in the middle of one: what
  // the game wrote since the last look is caught up here. A benchmark never
  // tracks the save, so it writes none.
  if (!benchmark_run(s.opt)) sram_flush_latest();
  end_of_run_reports(s, end);
  s.framelog.close();
  glue_frame_log_close();
  if (audio_wav_active()) audio_wav_stop();
  sound_dumps_close();
  glue_set_yield_log(nullptr);
  s.yield_log.close();
}

// Every trap that ends the process on the spot (watchdogs, runaways, a failed
// script assertion, an illegal instruction) ends the run as any other end
// does, then names a battery save it could not write.
void fatal_exit_hook() {
  if (!g_session || g_session->finished) return;
  finish_run(*g_session, RunEnd::Fatal);
  sram_report_unsaved();
}

// A failed script assertion: a crash report naming the address as a read,
// then the end of the run with status 3.
void script_assert_failed(const char* message, uint32_t address, uint64_t frame) {
  crash_report_write(message, &g_machine.cpu, address, 0, frame);
  glue_fatal_exit(3);
}

const char* signal_name(int sig) {
  switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return "a quit signal";
  }
}

// The display's connection broke (its server ended, a remote display's link
// dropped), or the program cut it because the display did not answer while
// a quit signal waited: the run cannot go on, and no more calls go to the
// display, as the library would end the process in the next one. In the
// launcher and during start-up there is nothing to write yet (the battery
// save is not read). A game that runs ends as a trap ends it, its battery
// save written with the last frame's change and its files as at any end.
// Status 1 either way: the run did not end by the player's choice alone.
[[noreturn]] void display_lost(const char* display, int unanswered) {
  if (unanswered)
    fprintf(stderr, "[session] the display %s did not answer for %d seconds after %s; the run ends here\n", display,
            DISPLAY_ANSWER_SECONDS, signal_name(unanswered));
  else
    fprintf(stderr, "[session] the connection to the display %s was lost; the run ends here\n", display);
  Session* s = g_session;
  if (!s || !s->live) {
    fflush(stderr);
    _exit(1);
  }
  finish_run(*s, RunEnd::DisplayLost);
  sram_report_unsaved();
  fflush(stderr);
  // Not _exit: the evidence files are written at exit.
  std::exit(1);
}

bool quit_signal_came() { return quit_signal_received() != 0; }

// What start_up made before the game's fiber: released at the end of a run,
// and where the fiber cannot be made.
void release_start_up(Session& s) {
  audio_close();
  if (g_present.texture) SDL_DestroyTexture(g_present.texture);
  g_present.texture = nullptr;
  presentation_shutdown();
  pad_close_all();
  settings_set_menu_host(nullptr);
  native_state_set_menu(nullptr);
  kui_menu_destroy(s.menu);
  s.menu = nullptr;
  SDL_DestroyRenderer(s.renderer);
  SDL_DestroyWindow(s.window);
  s.renderer = nullptr;
  s.window = nullptr;
  SDL_Quit();
  // After SDL_Quit: a display lost while it closes the connection is still
  // said, and the status still tells.
  display_loss_unwatch();
}

// Brings the program up after the ROM is known. Returns 0, or an exit status.
int start_up(Session& s) {
  const SessionOptions& o = s.opt;
  const GameDescriptor* d = descriptor();
  if (rom_load_checked(s.rom_path.c_str(), game_title() ? game_title() : "game", d ? d->rom_size : 0,
                       d ? d->rom_crc32 : 0, &s.rom) != 0)
    return 1;
  // Only a ROM the game takes is offered again on the next start.
  if (s.remember_rom) remembered_value_write(s.remembered_path.c_str(), s.rom_path.c_str());
  if (o.input_script_path && !input_script_load(o.input_script_path)) {
    // Running on unscripted would make a test pass or fail for the wrong reason.
    fprintf(stderr, "[input_script] refusing to run without the script %s\n", o.input_script_path);
    rom_file_free(&s.rom);
    return 2;
  }
  const std::string symbols = rom_symbol_table_path(s.rom_path.c_str());
  int nsym = crash_report_load_symbols(symbols.c_str());
  if (nsym > 0) fprintf(stderr, "[crash_report] loaded %d symbols from %s\n", nsym, symbols.c_str());

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    rom_file_free(&s.rom);
    return 1;
  }
  // A shown window on no display would run the game unseen until it is killed.
  if (!window_hidden(o) && platform_video_fell_back_to_no_display()) {
    fprintf(stderr,
            "SDL_Init: no display to show the game on (SDL fell back to its \"%s\" video driver); set DISPLAY or "
            "WAYLAND_DISPLAY, or name a driver in SDL_VIDEODRIVER\n",
            SDL_GetCurrentVideoDriver());
    SDL_Quit();
    rom_file_free(&s.rom);
    return 1;
  }
  pad_open_all(d ? static_cast<int>(d->player_count) : 0);

  g_classic_widescreen = g_settings.widescreen != 0 || [] {
    const char* v = getenv("GENESIS_WIDESCREEN");
    if (!v) return false;
    char c = v[0];
    return c == '1' || c == 'T' || c == 't' || c == 'Y' || c == 'y' ||
           ((c == 'O' || c == 'o') && (v[1] == 'N' || v[1] == 'n'));
  }();
  if (g_settings.widescreen_cells > 0) g_classic_widescreen_columns = g_settings.widescreen_cells;
  // As many columns a side as the launcher offers.
  if (long long n = 0; env_whole_number("GENESIS_WIDESCREEN_COLUMNS", 1, 16, OutOfRange::ignore, &n))
    g_classic_widescreen_columns = static_cast<int>(n);
  presentation_reset();
  if (env_switch_on("GENESIS_WS_BGDIAG")) {
    g_present.ws_plane_b_diag = 1;
    fprintf(stderr, "[VIDEO-WIDESCREEN] Plane B diagnostic ON (constant hscroll + wrap marker)\n");
  }
  const char* bars = getenv("GENESIS_WS_BARS");
  bool backdrop = false;
  if (bars && bars[0]) {
    if (!strcmp(bars, "backdrop"))
      backdrop = true;
    else if (strcmp(bars, "black") != 0)
      fprintf(stderr, "[VIDEO-WIDESCREEN] unknown GENESIS_WS_BARS=%s (use black|backdrop); using black\n", bars);
  }
  g_present.ws_black_bars = backdrop ? 0 : 1;
  if (g_classic_widescreen)
    fprintf(stderr,
            "[VIDEO-WIDESCREEN] requested ON (%d cells/side, %s bars); 16:9 window always (gameplay widened, other "
            "screens pillarboxed); content widening active only for widescreen-capable games in gameplay modes\n",
            g_classic_widescreen_columns, backdrop ? "backdrop" : "black");

  const int ws_bgdiag = g_present.ws_plane_b_diag, ws_bars = g_present.ws_black_bars;
  if (int r = create_window(s)) return r;
  g_present.ws_plane_b_diag = ws_bgdiag;
  g_present.ws_black_bars = ws_bars;

  const bool benchmark = benchmark_run(o);
  if (!benchmark) {
    s.audio_ok = audio_open(223721) == 0;
    if (!s.audio_ok && o.measure_frames) {
      fprintf(stderr, "--measure-runtime requires a working audio device/mixer\n");
      SDL_Quit();
      return 2;
    }
    audio_set_volume(g_settings.volume);
  }
  if (o.psg_vol_div_set) {
    audio_set_psg_divisor(o.psg_vol_div);
    fprintf(stderr, "[audio] PSG vol div = %d\n", o.psg_vol_div);
  }
  build_menu(s);

  machine_init();
  game_dispatch_install();
  // Asked before the execution core opens the evidence files, or it comes too late.
  if (o.fresh_evidence) evidence_request_fresh();
  if (!glue_init(s.rom.data, s.rom.size)) {
    // The game cannot run; the line above says why. The run ends here, before
    // the battery save is even read, so nothing is written over it.
    rom_file_free(&s.rom);
    release_start_up(s);
    return 1;
  }
  mixer_init_chips();
  screen_model_init_from_env();

  bus_sram_from_header(&g_chip.bus);
  if (d && d->sram_start < d->sram_end) bus_sram_set_range(&g_chip.bus, d->sram_start, d->sram_end);
  sram_attach(bus_sram_data(&g_chip.bus), bus_sram_size(&g_chip.bus));
  sram_load(s.rom_path.c_str());
  rom_file_free(&s.rom);
  // A trap that ends the run still writes the battery save, or names it, and
  // the end-of-run reports.
  glue_set_fatal_exit_hook(fatal_exit_hook);
  input_script_set_assert_failure(script_assert_failed);

  debug_ini_read(session_exe_path("debug.ini").c_str(), &s.debug);
  set_interlace(s);
  s.target_fps = o.target_fps > 0 ? o.target_fps : s.debug.target_fps > 0 ? s.debug.target_fps : DEFAULT_FPS;
  fprintf(stderr, "[pacer] target frame rate: %.4f fps\n", s.target_fps);
  set_pacing(s);
  if (o.mem_write_log_spec) arm_mem_write_log(o.mem_write_log_spec);
  if (o.wav_path) {
    FileWriteError error;
    if (audio_wav_start(o.wav_path, &error) != 0)
      fprintf(stderr, "[WAV] failed to open %s: %s\n", o.wav_path, error.reason());
  }
  if (o.framelog_path) s.framelog.open("[framelog]", o.framelog_path, false);
  open_yield_log(s);

  static const TickHooks PROBE_HOOKS{video_pre_frame, nullptr, nullptr, nullptr, nullptr};
  rb_probe_set_hooks(&PROBE_HOOKS);
  const bool vetoed = d && d->save_blocker && d->save_blocker();
  rewind_init(session_exe_dir(), g_settings.rewind_enabled && !vetoed, g_settings.rewind_depth,
              g_settings.rewind_interval);
  audio_set_running(o.turbo ? 0 : 1);
  input_set_script_frames(o.script_start, o.script_right);
  s.measured = o.benchmark_frames != 0 || o.measure_frames != 0;
  if (s.measured) {
    s.start_counter = now_counter();
    s.start_cpu = process_cpu_seconds();
  }
  s.live = true;
  return 0;
}

// End-of-run reports and releases, after the frame loop. Returns the status:
// 1 when the battery save could not be written.
// A script's EXIT gives no loop-ended line; the script's own line says why
// the run ended.
int shut_down(Session& s, bool script_exit) {
  const SessionOptions& o = s.opt;
  if (script_exit) {
    // no loop-ended line
  } else if (s.user_quit) {
    SDL_HideWindow(s.window);
    audio_close();
    if (host_timing_dump_enabled()) {
      host_timing_dump(s.timing, stderr);
      fprintf(stderr, "[session] loop ended: running=%d frame=%u\n", s.running, s.frame);
    }
  } else {
    if (host_timing_dump_enabled()) host_timing_dump(s.timing, stderr);
    fprintf(stderr, "[session] loop ended: running=%d frame=%u\n", s.running, s.frame);
  }
  finish_run(s, script_exit ? RunEnd::ScriptExit : s.user_quit ? RunEnd::UserQuit : RunEnd::Normal);
  rewind_shutdown();
  glue_shutdown();
  release_start_up(s);
  quit_signals_restore();
  // Last, so that it is the line the player sees: a run that lost the
  // battery save did not succeed.
  const bool save_lost = sram_report_unsaved();
  if (!script_exit && o.measure_frames && s.frame != o.measure_frames) return 2;
  return save_lost || s.result_lost ? 1 : 0;
}

// Each of stdin, stdout and stderr that the program was started without is
// opened on /dev/null, stdin for reading, the others for writing.
void standard_descriptors_open() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one, as those below it are open.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened > fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

SessionLauncherHandover session_launcher_handover = session_launcher_run;

int session_main(int argc, char** argv) {
  // Before anything opens a file: a descriptor among 0-2 left closed would
  // go to the first one the program opens (the display connection, a save),
  // and the lines meant for stderr would be written into it.
  standard_descriptors_open();
  // A closed output pipe (the output piped into a command that ended early,
  // a terminal's tee ended by Ctrl+C) never ends the run: writes to it fail
  // quietly and the run goes on to its own end, saves and reports included.
  broken_pipes_ignore();
  // A file-size limit (ulimit -f) makes a write fail like a full disk does,
  // the launcher's included, instead of killing the process mid-write.
  file_size_limit_ignore();
  static Session s;
  g_session = &s;
  s.argv0 = argc > 0 ? argv[0] : nullptr;
  exec_set_game_descriptor(&GAME_DESCRIPTOR);
  session_init_exe_dir(argc > 0 ? argv[0] : nullptr);
  // The evidence files go where every other file of the program goes.
  exec_set_exe_dir(session_exe_dir());
  // The launcher keeps its files (rom.cfg, config.ini, ...) beside the program's.
  launcher_set_base_dir_override(session_exe_dir());
  input_config_defaults();
  if (int r = options_parse(argc, argv, &s.opt, widescreen_check)) return r;
  configure(s);
  // From here on a display may be used, by the launcher or the game: its
  // loss, and a quit signal it keeps the program from acting on, end the run
  // with one line instead of inside the display library.
  quit_signals_install(display_loss_quit_signal);
  platform_set_quit_check(quit_signal_came);
  display_loss_watch(display_lost);
  int r = choose_rom(s);
  if (r == 0x100) return 0;
  if (r != 0) return r;
  if ((r = start_up(s)) != 0) return r;
  int script_exit = frame_loop(s);
  if (script_exit >= 0) {
    // The script's EXIT still ends the run cleanly: reports, saves, WAV.
    if (host_timing_dump_enabled()) host_timing_dump(s.timing, stderr);
    fprintf(stderr, "[input_script] exiting per script directive (code=%d)\n", script_exit);
    s.running = 0;
    int status = shut_down(s, true);
    return script_exit == 0 ? status : script_exit;
  }
  return shut_down(s, false);
}

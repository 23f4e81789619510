// Puts the mods and assist-tools screens into the launcher frame before main
// in every program that links the screens library.
#include "launcher_screens.h"
#include "netplay_service.h"
#include "screen_pages.h"
#include "screens2.h"

void launcher_install_screens2() {
    launcher_register_screen(4, draw_mods_screen);
    launcher_register_screen(5, draw_assist_tools);
    launcher_install_netplay();
}

// Kept by the link options of the screens library, so this object and the
// pages it names are always part of the program.
extern "C" {
int launcher_screens2_anchor = 0;
}

// The registry refers to these pages weakly; naming them here makes the
// linker keep their objects.
using Screens2PageFn = void (*)(LauncherModel*, const LauncherTheme&);
extern const Screens2PageFn launcher_screens2_pages[];
const Screens2PageFn launcher_screens2_pages[] = {draw_video_page,   draw_audio_page,    draw_input_page,
                                                  draw_solar_page,   draw_hotkeys_page,  draw_identity_page,
                                                  draw_controller_config_page};

namespace {
struct InstallScreens2 {
    InstallScreens2() { launcher_install_screens2(); }
} g_install_screens2;
}  // namespace

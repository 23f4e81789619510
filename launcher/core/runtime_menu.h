// The runtime settings menu: model, input machine, software overlay and the
// standard catalogue of items.
#pragma once

#include <cstddef>
#include <cstdint>

#include "launcher_types.h"

// Returns null for a null config or an empty item list. The items array is used in place, not
// copied.
RuntimeMenu* kui_menu_create(const RuntimeMenuConfig* config);
// Accepts null; a menu that is still open reports its close first.
void kui_menu_destroy(RuntimeMenu* menu);
int kui_menu_is_open(const RuntimeMenu* menu);
void kui_menu_open(RuntimeMenu* menu);
void kui_menu_close(RuntimeMenu* menu);
// Returns 1 when the menu consumed the input. A closed menu consumes only a fresh Menu press.
int kui_menu_input(RuntimeMenu* menu, int code, int pressed, int repeat);
// Only the sign of direction matters; accept marks an activation rather than a left or right step.
void kui_menu_adjust(RuntimeMenu* menu, int direction, int accept, int repeat);
int kui_menu_item_visible(const RuntimeMenu* menu, const RuntimeMenuItem* item);
int kui_menu_item_value(const RuntimeMenu* menu, const RuntimeMenuItem* item, int32_t* out_value);
// The buffer is always terminated, and it is empty when no text is available.
void kui_menu_item_text(const RuntimeMenu* menu, const RuntimeMenuItem* item, char* buffer, size_t capacity);
int kui_menu_set_item_text(RuntimeMenu* menu, const RuntimeMenuItem* item, const char* text);
int kui_menu_is_editing_text(const RuntimeMenu* menu);
uint64_t kui_menu_section_size(const RuntimeMenu* menu, uint64_t section);
// Returns null when section or n is out of range.
const RuntimeMenuItem* kui_menu_section_item(const RuntimeMenu* menu, uint64_t section, uint64_t n);
void kui_menu_enter_section(RuntimeMenu* menu, uint64_t section);
void kui_menu_leave_section(RuntimeMenu* menu);
// Null or empty text clears the toast.
void kui_menu_show_toast(RuntimeMenu* menu, const char* text);
// Both values are clamped to 0..1.
void kui_menu_set_opacity(RuntimeMenu* menu, float backdrop, float panel);

// Software overlay over an ARGB8888 frame.
void kui_menu_draw(RuntimeMenu* menu, uint32_t* pixels, int width, int height, int pitch);
void kui_menu_fill_rect(uint32_t* pixels, int width, int height, int pitch, int x, int y, int w, int h,
                        uint32_t rgb, int alpha);
void kui_menu_draw_text(uint32_t* pixels, int width, int height, int pitch, int x, int y, int scale,
                        uint32_t rgb, const char* text, int limit);

// The returned menu owns the item and view-mode arrays it built.
RuntimeMenu* kui_menu_build_catalogue(const RuntimeMenuCatalogue* request);

// Writes rendered pictures to PNG so a person can look at what a fixture shows.
#pragma once
#include <cstdint>
#include <string>

// ARGB8888 pixels, row after row; returns true when the file was written.
bool write_argb_png(const std::string& path, const uint32_t* argb, int width, int height);

// Renders the current frame of g_chip (all visible lines) and writes it.
bool write_frame_png(const std::string& path);

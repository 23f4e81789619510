// PNG screenshots of the frame as the VDP produced it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct FileWriteError;

// Writes an RGB PNG of the ARGB pixels (rows pitch pixels apart), whole or
// not at all. 1 on success; else error, when given, says why.
int png_write_rgb(const char* path, const uint32_t* pixels, int width, int height, int pitch,
                  FileWriteError* error = nullptr);
void png_write_chunk(FILE* file, const char type[4], const uint8_t* data, uint32_t length);
// The current frame (without colour model or menu overlay); relative paths
// resolve beside the executable.
int screenshot_png(const char* path);

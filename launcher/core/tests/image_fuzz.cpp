// libFuzzer entry on the image files the launcher decodes: load_image_rgba and
// the colour key a keyed texture gets (what load_texture_file does before it
// hands the pixels to GL), and the flag sheet with kui_flag_sheet_load and one
// flag drawn from it. The input is the file; its first byte picks the reader
// and the key's tolerance.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "emoji.h"
#include "fuzz_files.h"
#include "platform.h"

namespace {

using launcher_fuzz::Scratch;

Scratch& scratch() {
    static Scratch dir("vxm_image_fuzz");
    return dir;
}

void sink(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// Small images in the formats of the launcher's assets (TGA pads and marks,
// the PNG flag sheet), written with the image writer the launcher's
// screenshots use.
void write_seeds(const std::string& folder) {
    auto image = [](int w, int h) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 29 + (i % 4 == 3 ? 200 : 0));
        return px;
    };
    for (int rle : {0, 1}) {
        std::string out;
        std::vector<uint8_t> px = image(6, 5);
        stbi_write_tga_with_rle = rle;
        stbi_write_tga_to_func(sink, &out, 6, 5, 4, px.data());
        launcher_fuzz::write_seed(folder, rle ? "texture_rle.tga" : "texture.tga", std::string(1, char(0x18)) + out);
    }
    std::string sheet;
    std::vector<uint8_t> px = image(52, 26);
    stbi_write_png_to_func(sink, &sheet, 52, 26, 4, px.data(), 52 * 4);
    launcher_fuzz::write_seed(folder, "flag_sheet.png", std::string(1, char(0x01)) + sheet);
    std::string keyed;
    std::vector<uint8_t> rgb = image(4, 4);
    stbi_write_png_to_func(sink, &keyed, 4, 4, 4, rgb.data(), 16);
    launcher_fuzz::write_seed(folder, "texture.png", std::string(1, char(0x30)) + keyed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string seeds = launcher_fuzz::seed_folder();
    if (!seeds.empty()) {
        write_seeds(seeds);
        std::exit(0);
    }
    launcher_fuzz::silence_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Scratch& dir = scratch();
    std::string path = dir.file("image");
    dir.put("image", std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (data[0] & 1) {
        if (kui_flag_sheet_load(path.c_str())) {
            EmojiImage flag{};
            if (kui_flag_render('D', 'E', 1 + (data[0] >> 1) % 40, &flag)) kui_emoji_image_free(&flag);
        }
    } else {
        int w = 0, h = 0;
        uint8_t* px = load_image_rgba(path.c_str(), &w, &h);
        if (px) {
            if (w <= 0 || h <= 0) launcher_fuzz::fail("an image without size");
            apply_colour_key(px, w, h, data[0] >> 1);
            stbi_image_free(px);
        }
    }
    return 0;
}

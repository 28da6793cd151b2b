/*
 * Turns a drawn frame into a PNG on disk. Save picks the folder through Folder, shrinks the pixels
 * through Halved when the environment asks for it, and hands the result to the image writer. Both
 * environment variables are read again on each call, so no state is kept between saves.
 */
#include "game/testing/screenshot_file.h"

#include <cstdlib>

#include "engine/render/image_file.h"

namespace screenshot_file {

std::filesystem::path Folder(const std::filesystem::path& fallback) {
    const char* dir = std::getenv("TUNDRIX_SCREENSHOT_DIR");
    // A variable that is set but empty counts as unset.
    const std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : fallback;
    std::filesystem::create_directories(folder);
    return folder;
}

// rgba must hold width * height * 4 bytes, as the reads aren't bounds-checked. Integer division
// drops an odd last column or row: 5 x 2 becomes 2 x 1.
std::vector<uint8_t> Halved(const std::vector<uint8_t>& rgba, int width, int height) {
    const int w = width / 2, h = height / 2;
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                 static_cast<size_t>(c)]);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 before dividing rounds to the nearest value: a sum of 401 gives 100,
                // 402 gives 101. The largest sum, 1020, still gives 255.
                out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                    static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

bool Save(const std::string& fileName, const std::vector<uint8_t>& rgba, int width, int height,
          const std::filesystem::path& fallback, std::string* error) {
    const std::string path = (Folder(fallback) / fileName).string();
    const char* half = std::getenv("TUNDRIX_SCREENSHOT_HALF");
    // Only the exact value "1" halves. A side below 2 would shrink to nothing and a short buffer
    // would be read past its end, so such frames go to the writer unchanged.
    const bool halved = half && std::string(half) == "1" && width >= 2 && height >= 2 &&
                        rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    const bool written =
        halved ? engine::ImageFile::WritePng(path, Halved(rgba, width, height), width / 2, height / 2, error)
               : engine::ImageFile::WritePng(path, rgba, width, height, error);
    // The writer's own reason is kept; the general message only fills an empty one.
    if (!written && error && error->empty())
        *error = "cannot write " + path;
    return written;
}

}  // namespace screenshot_file

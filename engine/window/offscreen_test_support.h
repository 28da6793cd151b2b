#pragma once

// Helpers for tests that draw with the real renderer in a window on SDL's offscreen driver (no display needed)
// and compare the result with a small golden image kept beside the test.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/gl_backend.h"
#include "engine/render/image_file.h"
#include "engine/window/window.h"

namespace engine::testing {

// A window on the offscreen driver, or none with the reason (the test then skips).
inline std::unique_ptr<Window> OpenOffscreenWindow(int width, int height, std::string* why) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.resizable = false;
    auto window = Window::Open(options, why);
    if (window) {
        window->PumpEvents();
    }
    return window;
}

struct ImageDifference {
    double meanAbsolute = 0;  // mean over every channel, 0..255
    double badFraction = 0;   // share of pixels with a channel off by more than the tolerance
};

inline ImageDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    ImageDifference d;
    if (a.size() != b.size() || a.empty()) {
        d.meanAbsolute = 255;
        d.badFraction = 1;
        return d;
    }
    double sum = 0;
    size_t bad = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        bool off = false;
        for (size_t c = 0; c < 4; ++c) {
            int diff = std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
            sum += diff;
            off = off || diff > tolerance;
        }
        bad += off ? 1 : 0;
    }
    d.meanAbsolute = sum / static_cast<double>(a.size());
    d.badFraction = static_cast<double>(bad) / static_cast<double>(a.size() / 4);
    return d;
}

// Compares pixels with the golden image testdata/<name>.png next to the calling test; with
// TUNDRIX_UPDATE_GOLDENS=1 in the environment, or when the golden is missing, writes it instead (and fails when
// missing, so a new golden is looked at before it is kept).
inline void ExpectMatchesGolden(const std::vector<uint8_t>& rgba, int width, int height, const std::string& testFile,
                                const std::string& name) {
    namespace fs = std::filesystem;
    fs::path golden = fs::path(testFile).parent_path() / "testdata" / (name + ".png");
    const char* update = std::getenv("TUNDRIX_UPDATE_GOLDENS");
    if ((update && std::string(update) == "1") || !fs::exists(golden)) {
        bool existed = fs::exists(golden);
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(ImageFile::WritePng(golden.string(), rgba, width, height));
        if (!existed) {
            ADD_FAILURE() << "golden image written, check it and run again: " << golden;
        }
        return;
    }
    std::vector<uint8_t> expected;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(ImageFile::ReadPng(golden.string(), expected, w, h, &error)) << error;
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    ImageDifference d = Compare(rgba, expected, 24);
    fs::path actual = fs::temp_directory_path() / ("tundrix-" + name + "-actual.png");
    if (d.meanAbsolute > 3.0 || d.badFraction > 0.02) {
        ImageFile::WritePng(actual.string(), rgba, width, height);
    }
    EXPECT_LE(d.meanAbsolute, 3.0) << "differs from " << golden << "; this frame: " << actual;
    EXPECT_LE(d.badFraction, 0.02) << "differs from " << golden << "; this frame: " << actual;
}

// The pixel at (x, y), y from the top.
inline Color PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

}  // namespace engine::testing

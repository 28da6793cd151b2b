#pragma once

// Where the screenshot tests keep the frames they draw, and how: in $TUNDRIX_SCREENSHOT_DIR when it is set
// (scripts/screenshots points it at docs/screenshots), else in the test's own folder; with
// TUNDRIX_SCREENSHOT_HALF=1 at half their size, small enough to keep in the repository.

#include <filesystem>
#include <string>
#include <vector>

namespace screenshot_file {

// $TUNDRIX_SCREENSHOT_DIR, else fallback; created when missing.
std::filesystem::path Folder(const std::filesystem::path& fallback);

// The frame (RGBA rows from the top) halved in both directions, each pixel the mean of the four it covers.
std::vector<uint8_t> Halved(const std::vector<uint8_t>& rgba, int width, int height);

// Writes the frame as fileName in Folder(fallback), halved when asked; false with the reason in error.
bool Save(const std::string& fileName, const std::vector<uint8_t>& rgba, int width, int height,
          const std::filesystem::path& fallback, std::string* error = nullptr);

}  // namespace screenshot_file

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// PNG files of 8-bit RGBA pixels, rows from the top.
namespace ImageFile {
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error = nullptr);
bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string* error = nullptr);
}  // namespace ImageFile

}  // namespace engine

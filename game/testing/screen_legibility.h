#pragma once

// Reads what the last frame drew on the screen-space canvases and names every text a player could not read: cut
// off at the bottom of its rectangle or by a mask, leaving its rectangle or the screen, too close in colour to the
// panel behind it, standing over the 3D scene without a dark edge, or drawn across another screen's widget.
// The drawn graphics are recorded only while a LegibilityRecording is alive.

#include <string>
#include <vector>

#include "engine/core/color.h"

namespace screen_legibility {

// Least contrast ratio (WCAG's relative luminance) for body text and for large text.
inline constexpr float kBodyContrast = 4.5f;
inline constexpr float kLargeContrast = 3.0f;
// Text this many screen pixels tall or more counts as large.
inline constexpr float kLargeTextPixels = 24.0f;

// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
float ContrastRatio(engine::Color a, engine::Color b);

// The drawn graphics are kept while one lives.
struct LegibilityRecording {
    LegibilityRecording();
    ~LegibilityRecording();
    LegibilityRecording(const LegibilityRecording&) = delete;
    LegibilityRecording& operator=(const LegibilityRecording&) = delete;
};

// One line per fault of the last frame's texts: "Canvas/ResultUI/.../Text \"1st\": white on gold, 1.6:1 < 3:1".
std::vector<std::string> Faults(int screenWidth, int screenHeight);

}  // namespace screen_legibility

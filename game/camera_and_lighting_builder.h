#pragma once

// Builds the main camera with its follow rig and presets, the sun, the sea and the scenery of each time of day.
// The human's body, when the scene already has it, becomes the camera's target.
void BuildCameraAndLighting();

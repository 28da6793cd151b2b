#pragma once

namespace engine {
class Camera;
}

// Builds the main camera with its follow rig and presets, the sun, the sea and the scenery of each time of day.
// The human's body, when the scene already has it, becomes the camera's target. Gives the camera, for the objects
// that see through it (it is the scene's main camera only once the scene has woken).
engine::Camera& BuildCameraAndLighting();

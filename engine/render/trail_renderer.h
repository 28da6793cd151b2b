#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"

namespace engine {

// Leaves a ribbon behind its moving object. Points are dropped after `time` seconds of game time, so a time of 0
// draws nothing; the ribbon turns to face the camera and narrows from startWidth at the head to endWidth.
class TrailRenderer : public Renderer {
  public:
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Clear();
    int positionCount() const { return count; }
    // Point i from the oldest.
    Vector3 GetPosition(int index) const;
    // Appends the ribbon, in world space, turned towards a camera at cameraPosition; returns its triangle count.
    int AppendStrip(const Vector3& cameraPosition, std::vector<UIVertex>& vertices,
                    std::vector<uint32_t>& indices) const;
    BlendMode blendMode() const;

  private:
    struct Point {
        Vector3 position;
        double time;
    };
    void Push(const Vector3& position, double at);
    const Point& At(int indexFromOldest) const;

    std::vector<Point> ring;  // a fixed ring of points; the oldest is overwritten when it is full
    int head = 0;             // where the next point goes
    int count = 0;
    Vector3 current{0};
    double now = 0;
    bool hasCurrent = false;
};

}  // namespace engine

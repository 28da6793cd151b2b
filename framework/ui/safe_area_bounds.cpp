#include "framework/ui/safe_area_bounds.h"

#include <algorithm>

#include "engine/platform/platform.h"
#include "framework/core/application_status_detector.h"

namespace Corvane::UI {

engine::RectTransform* SafeAreaBounds::Container() {
    if (!_container) {
        _container = engine::AsRect(&transform());
    }
    return _container.Get();
}

void SafeAreaBounds::Start() {
    ApplySafeArea();
    if (ApplicationStatusDetector::IsOrientationRotatable()) {
        engine::Ref<SafeAreaBounds> self(this);
        orientationListener =
            ApplicationStatusDetector::Instance().OnChangeOrientation.AddListener([self](engine::DeviceOrientation) {
                if (self) {
                    self->ApplySafeArea();
                }
            });
    }
}

void SafeAreaBounds::OnDestroy() {
    if (orientationListener != 0 && ApplicationStatusDetector::IsInstantiated()) {
        ApplicationStatusDetector::Instance().OnChangeOrientation.RemoveListener(orientationListener);
    }
    orientationListener = 0;
}

void SafeAreaBounds::ApplySafeArea() {
    engine::RectTransform* container = Container();
    if (!container) {
        return;
    }
    if (!anchorMin || !anchorMax) {
        anchorMin = container->anchorMin();
        anchorMax = container->anchorMax();
    }
    const auto& platform = engine::Platform::Values();
    const float w = static_cast<float>(platform.screenWidth);
    const float h = static_cast<float>(platform.screenHeight);
    if (w <= 0 || h <= 0) {
        container->SetAnchors(*anchorMin, *anchorMax);
        return;
    }
    const engine::SafeArea& area = platform.safeArea;
    const engine::Vector2 low(area.x / w, area.y / h);
    const engine::Vector2 high((area.x + area.width) / w, (area.y + area.height) / h);
    auto clamp = [&](const engine::Vector2& v) {
        return engine::Vector2(std::clamp(v.x, low.x, std::max(low.x, high.x)),
                               std::clamp(v.y, low.y, std::max(low.y, high.y)));
    };
    container->SetAnchors(clamp(*anchorMin), clamp(*anchorMax));
}

}  // namespace Corvane::UI

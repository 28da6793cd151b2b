#pragma once

#include "engine/core/scene.h"

// The ad service's templates, loaded by name.
namespace AdPrefabs {

static constexpr const char* DummyAdsTemplateName = "DummyAds";

// The development builds' stand-in ad: a canvas over everything with an opaque panel, the title
// "Background/SafeAreaBounds/Title" and a close button bound to the overlay's close.
engine::GameObject& DummyAds(engine::Transform* parent);

// Registers the templates; the scene calls it once as it is built.
void Register();

}  // namespace AdPrefabs

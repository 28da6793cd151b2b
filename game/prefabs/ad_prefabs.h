#pragma once

#include "engine/core/scene.h"

// The ad service's templates, loaded by name.
namespace AdPrefabs {

static constexpr const char* DummyAdsTemplateName = "DummyAds";
static constexpr const char* BannerBackgroundTemplateName = "BannerBackground";

// The development builds' stand-in ad: a canvas over everything with an opaque panel, the title
// "Background/SafeAreaBounds/Title" and a close button bound to the overlay's close.
engine::GameObject& DummyAds(engine::Transform* parent);

// The strip behind the banner: a canvas under the screens' popups with a safe-area panel holding the inner and
// outer covers, hidden until a banner asks for it.
engine::GameObject& BannerBackground(engine::Transform* parent);

// Registers the templates; the scene calls it once as it is built.
void Register();

}  // namespace AdPrefabs

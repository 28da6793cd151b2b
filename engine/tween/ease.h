#pragma once

namespace engine {

// The easing curves a tween can follow. Unset stands for "the library default", which is OutQuad for tweens and
// Linear for sequences.
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease kDefaultTweenEase = Ease::OutQuad;

// The eased fraction of a curve at t in [0, 1]. Every curve maps 0 to 0 and 1 to 1; the back and elastic curves
// overshoot in between.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
